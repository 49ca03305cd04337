/*
 * Lists applications and hands back the stored reference of the one picked. Each list item carries
 * its reference as user data, so the choice is read from the current item and needs no second
 * lookup.
 */
#include "browser/panels/ApplicationChooserDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// An absolute path is loaded as a file and anything else is looked up in the icon theme. An empty
// or unknown name ends at the generic executable icon.
QIcon applicationIcon(const QString& iconName) {
    if (iconName.isEmpty()) return QIcon::fromTheme("application-x-executable");
    if (QFileInfo(iconName).isAbsolute()) return QIcon(iconName);
    return QIcon::fromTheme(iconName, QIcon::fromTheme("application-x-executable"));
}

ApplicationChooserDialog::ApplicationChooserDialog(const QList<platform::ApplicationEntry>& applications,
                                                   QWidget* parent)
    : QDialog(parent), list_(new QListWidget(this)) {
    setWindowTitle(tr("Choose"));
    list_->setObjectName(QStringLiteral("applicationList"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Choose an Application:"), this));
    for (const platform::ApplicationEntry& application : applications) {
        auto* item = new QListWidgetItem(applicationIcon(application.iconName), application.name, list_);
        item->setData(Qt::UserRole, application.storedReference());
        item->setToolTip(application.filePath);
    }
    layout->addWidget(list_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* choose = buttons->addButton(QStringLiteral("Choose"), QDialogButtonBox::AcceptRole);
    choose->setObjectName(QStringLiteral("chooseApplicationButton"));
    choose->setDefault(true);
    // Nothing is chosen at first, so the button waits for a current row; a row of -1 disables it
    // again.
    choose->setEnabled(false);
    connect(list_, &QListWidget::currentRowChanged, choose, [choose](int row) { choose->setEnabled(row >= 0); });
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

std::optional<QString> ApplicationChooserDialog::chosenApplication() const {
    const QListWidgetItem* item = list_->currentItem();
    if (!item) return std::nullopt;
    return item->data(Qt::UserRole).toString();
}

// The dialog's result is tested before the list is read, because a row can still be current after
// Cancel. Nullopt thus covers both a cancelled dialog and one accepted with no row.
std::optional<QString> ApplicationChooserDialog::choose(QWidget* parent) {
    ApplicationChooserDialog dialog(platform::installedApplicationsOpeningFiles(), parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.chosenApplication();
}
