// What the browser's widget tests share: the one application their
// offscreen widgets need, and a display-list record made from a name.
#pragma once

#include "core/PicInfo.h"

#include <QApplication>
#include <QString>

namespace browser_test {

// Kept for the whole run: destroying it at exit would outlive the widgets' statics.
inline QApplication& App() {
    static int argc = 1;
    static char name[] = "browser_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

// A picture in a box of the same id, in a folder that does not exist.
inline PicInfo Picture(long id, const QString& name, bool hilited = false) {
    PicInfo r;
    r.pictureID = id;
    r.theboxid = id;
    r.fileNameString = name;
    r.filePathString = QStringLiteral("/nowhere/") + name;
    r.hilited = hilited;
    return r;
}

}  // namespace browser_test
