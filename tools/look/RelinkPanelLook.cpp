/*
 * Builds and colours the small widgets of the relink panels: name labels, icon labels and buttons.
 * The make functions return widgets owned by the given parent, with an object name to find them
 * by; the others restyle an existing widget and can be called again when its folder or palette
 * changes.
 */
#include "tools/look/RelinkPanelLook.h"

#include "browser/thumbnails/Thumbnails.h"
#include "tools/look/ToolsSymbols.h"
#include "ui/Appearance.h"
#include "ui/Symbols.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

namespace {
constexpr int kFolderIconEdge = 32;
}  // namespace

QColor relinkPanelWarningColor(const QPalette& palette) {
    return isRunningDarkMode(palette) ? systemYellowColor(palette) : systemRedColor(palette);
}

void setPanelTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    // Labels draw with WindowText and push buttons with ButtonText, so setting both serves either
    // kind. Without a colour group the colour applies to the disabled state too, unlike in
    // tintWithAccent.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    widget->setPalette(palette);
}

QLabel* makeFolderNameLabel(const QString& objectName, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPointSize(11);
    font.setItalic(true);
    label->setFont(font);
    // A long folder name is cut rather than widening the panel past its
    // column; the tooltip holds the whole path.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QPushButton* makePanelButton(const QString& title, const QString& objectName, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setObjectName(objectName);
    return button;
}

QLabel* makeFolderIconLabel(const QString& objectName, QWidget* parent) {
    auto* icon = new QLabel(parent);
    icon->setObjectName(objectName);
    icon->setFixedSize(kFolderIconEdge, kFolderIconEdge);
    // Scales whatever image size arrives to the fixed 32 by 32 square.
    icon->setScaledContents(true);
    return icon;
}

void showFolderIcon(QLabel* icon, const QString& folder, const QPalette& palette) {
    if (!folder.isEmpty()) {
        icon->setPixmap(QPixmap::fromImage(finderIconForPath(folder)));
        // The same label may have shown the missing folder before, so its old description has to
        // be cleared.
        icon->setAccessibleDescription(QString());
        return;
    }
    icon->setPixmap(ToolsSymbolIcon(QStringLiteral("questionmark.folder"), relinkPanelWarningColor(palette))
                        .pixmap(kFolderIconEdge, kFolderIconEdge));
    icon->setAccessibleDescription(QStringLiteral("Missing Folder"));
}

void tintWithAccent(const std::initializer_list<QPushButton*>& buttons) {
    for (QPushButton* button : buttons) {
        // A disabled button keeps its dimmed text.
        QPalette palette = button->palette();
        const QColor accent = colorForButton(palette);
        // Only the Active and Inactive groups are set; the Disabled group stays as it was.
        palette.setColor(QPalette::Active, QPalette::ButtonText, accent);
        palette.setColor(QPalette::Inactive, QPalette::ButtonText, accent);
        button->setPalette(palette);
    }
}
