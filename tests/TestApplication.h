// The one application the tests' widgets need, made on first use.
#pragma once

#include <QApplication>

namespace lumora_test {

// Kept for the whole run: destroying it at exit would outlive the widgets' statics.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "lumora_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

}  // namespace lumora_test
