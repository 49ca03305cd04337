#include "platform/FileKindIcons.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

QImage Drawn(const QIcon& icon) {
    return icon.pixmap(32, 32).toImage();
}

// The tests' desktop has no icon theme of its own: a picture, a PDF and a
// text still get icons of their own kinds from the installed theme.
TEST(FileKindIcons, KindsOfFilesAreToldApart) {
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
    const QIcon picture = platform::fileKindIcon(QStringLiteral("/nowhere/Harbour.tif"));
    const QIcon pdf = platform::fileKindIcon(QStringLiteral("/nowhere/Flyer.pdf"));
    const QIcon text = platform::fileKindIcon(QStringLiteral("/nowhere/Notes.txt"));
    for (const QIcon* icon : {&picture, &pdf, &text}) ASSERT_FALSE(icon->isNull());
    EXPECT_NE(Drawn(picture), Drawn(pdf));
    EXPECT_NE(Drawn(pdf), Drawn(text));
    EXPECT_NE(Drawn(picture), Drawn(text));
}

}  // namespace
