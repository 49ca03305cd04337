#pragma once
// The installer's one window: the host and the installed plug-in with their
// state, and the actions on them. Each activation refreshes what it shows, so
// changes made outside the installer appear when the user comes back.

#include "InstallerActions.h"
#include "ProductView.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;

namespace installer {

class InstallerWindow : public QWidget {
    Q_OBJECT

public:
    InstallerWindow(InstallerLocations where, UserDialogs& dialogs, Desktop& desktop, QWidget* parent = nullptr);

    // Running check for the host bundle; tests replace the process table look-up.
    void setRunningCheck(std::function<bool(const QString&)> isRunning) { isRunning_ = std::move(isRunning); }

    void refresh();
    QString applicationPath() const { return applicationPath_; }
    QString installedProductPath() const { return installedProductPath_; }

signals:
    // An update replaced the running installer's plug-in: start afresh.
    void relaunchRequested();

public slots:
    void selectApplication();
    void installOrUpdate();
    void removeProduct();
    void installIntoAppStoreHost();
    void showLicenseAgreement();

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void scanApplications();
    void updateApplicationsControls();
    void updateProductsControls();
    void showMessage(ProductMessage message);
    void after(AfterAction next);

    InstallerActions actions_;
    Desktop& desktop_;
    std::function<bool(const QString&)> isRunning_;
    QString applicationPath_;
    // The host the user chose by hand (now or at an earlier start): it stays
    // the host while its bundle is there, whatever the scan of the
    // application roots finds.
    QString chosenApplicationPath_;
    QString installedProductPath_;

    QPushButton* applicationPathControl_ = nullptr;
    QLabel* applicationNotFound_ = nullptr;
    QPushButton* applicationSelectButton_ = nullptr;
    QPushButton* productPathControl_ = nullptr;
    QLabel* productNotFound_ = nullptr;
    QLabel* productVersion_ = nullptr;
    QPushButton* installButton_ = nullptr;
    QPushButton* removeButton_ = nullptr;
    QLabel* messageText_ = nullptr;
    QLabel* messageIcon_ = nullptr;
};

}  // namespace installer
