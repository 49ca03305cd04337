/*
 * Builds a small fixed dialog of title, version, credit and Close button, and can show itself
 * without blocking the caller. The widgets are children of the sheet and go when it goes.
 */
#include "browser/panels/AboutSheet.h"

#include "ui/update/UpdateCheck.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutSheet::AboutSheet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(QStringLiteral("About Lumora"));
    auto* title = new QLabel(QStringLiteral("Norvel Lumora 2027"), this);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(18);
    title->setFont(bold);
    const QString version = KDXUpdateChecker::installedVersionString();
    // A dash stands in when no installed version can be read, so the label never ends after the
    // word "Version".
    auto* versionLabel =
        new QLabel(QStringLiteral("Version %1").arg(version.isEmpty() ? QStringLiteral("—") : version), this);
    versionLabel->setObjectName(QStringLiteral("aboutVersionTextField"));
    auto* credit = new QLabel(QStringLiteral("Picture management for page layouts.\nNorvel Software, "
                                             "https://www.norvelsoftware.com"),
                              this);
    credit->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("closeAboutWindowButton"));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(versionLabel);
    layout->addWidget(credit);
    layout->addWidget(close, 0, Qt::AlignRight);
}

// open() returns at once, so the sheet has to live on the heap and deletes itself when closed. The
// returned pointer is good only until then; don't keep it.
AboutSheet* AboutSheet::showOver(QWidget* parent) {
    auto* sheet = new AboutSheet(parent);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}
