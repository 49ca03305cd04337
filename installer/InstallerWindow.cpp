/*
 * Shows the host and the installed plug-in and turns button clicks into calls on InstallerActions.
 * The display derives from two members, applicationPath_ and installedProductPath_: refresh
 * settles the host first and then looks for the plug-in, since the second step depends on the
 * first. The actions and the file-manager links receive the same two paths, so these must match
 * the last scan. Installing and removing end in after, which leaves the window alone, rescans or
 * asks for a relaunch. Becoming the active window also rescans, so changes made elsewhere are
 * picked up.
 */
#include "InstallerWindow.h"

#include "BundleInfo.h"
#include "ChosenHost.h"
#include "Discovery.h"
#include "InstallerNames.h"
#include "LicenseDialog.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace installer {

namespace {

QPixmap messageImage(const QString& name) {
    QSvgRenderer renderer(QStringLiteral(":/installer/%1.svg").arg(name));
    QPixmap pixmap(32, 32);
    // A new pixmap has undefined content, and the image may not cover all of it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}

QPushButton* pathControl(QWidget* parent) {
    auto* control = new QPushButton(parent);
    control->setFlat(true);
    control->setStyleSheet(QStringLiteral("text-align: left"));
    control->setToolTip(QObject::tr("Show in the file manager"));
    return control;
}

}  // namespace

// The argument has been moved into actions_, so the stored host's file is looked up through
// locations(); this needs actions_ to be declared before chosenApplicationPath_ in the class.
// Nothing is scanned here: the controls show no paths until refresh runs.
InstallerWindow::InstallerWindow(InstallerLocations where, UserDialogs& dialogs, Desktop& desktop, QWidget* parent)
    : QWidget(parent),
      actions_(std::move(where), dialogs, desktop),
      desktop_(desktop),
      isRunning_([](const QString& bundle) { return applicationIsRunning(bundle); }),
      chosenApplicationPath_(readChosenHost(actions_.locations().chosenHostFile)) {
    setWindowTitle(tr("Lumora Installer"));
    buildControls();
}

void InstallerWindow::buildControls() {
    auto* hostBox = new QGroupBox(kHostDisplayName, this);
    applicationPathControl_ = pathControl(hostBox);
    applicationNotFound_ = new QLabel(tr("QuarkXPress 2027 was not found."), hostBox);
    applicationSelectButton_ = new QPushButton(tr("Select..."), hostBox);
    auto* hostRow = new QHBoxLayout(hostBox);
    // The path and its not-found label have the same stretch and trade places by visibility, so
    // the row keeps its layout.
    hostRow->addWidget(applicationPathControl_, 1);
    hostRow->addWidget(applicationNotFound_, 1);
    hostRow->addWidget(applicationSelectButton_);

    auto* productBox = new QGroupBox(tr("Norvel Lumora %1").arg(kCarriedVersion), this);
    productPathControl_ = pathControl(productBox);
    productNotFound_ = new QLabel(tr("Not installed."), productBox);
    productVersion_ = new QLabel(productBox);
    installButton_ = new QPushButton(QStringLiteral("Install"), productBox);
    removeButton_ = new QPushButton(tr("Remove"), productBox);
    messageIcon_ = new QLabel(productBox);
    messageText_ = new QLabel(productBox);
    messageText_->setWordWrap(true);
    auto* productColumn = new QVBoxLayout(productBox);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(productPathControl_, 1);
    pathRow->addWidget(productNotFound_, 1);
    pathRow->addWidget(productVersion_);
    productColumn->addLayout(pathRow);
    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(messageIcon_);
    actionRow->addWidget(messageText_, 1);
    actionRow->addWidget(removeButton_);
    actionRow->addWidget(installButton_);
    productColumn->addLayout(actionRow);
    // Hidden from the start, because showMessage leaves both untouched for
    // ProductMessage::Unchanged.
    messageIcon_->hide();
    messageText_->hide();

    auto* appStoreButton = new QPushButton(tr("App Store Version of QuarkXPress..."), this);
    auto* licenseButton = new QPushButton(tr("License Agreement..."), this);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(licenseButton);
    bottomRow->addStretch(1);
    bottomRow->addWidget(appStoreButton);

    auto* column = new QVBoxLayout(this);
    column->addWidget(hostBox);
    column->addWidget(productBox);
    column->addLayout(bottomRow);

    // The names a driven run (--click, --print-text) and the tests use.
    const std::pair<QWidget*, const char*> names[] = {
        {applicationPathControl_, "application1PathControl"},
        {applicationNotFound_, "application1NotFoundTextField"},
        {applicationSelectButton_, "application1SelectButton"},
        {productPathControl_, "product1PathControl"},
        {productNotFound_, "product1NotFoundTextField"},
        {productVersion_, "product1VersionTextField"},
        {installButton_, "product1InstallButton"},
        {removeButton_, "product1RemoveButton"},
        {messageText_, "product1MessageTextField"},
        {messageIcon_, "product1MessageIcon"},
        {appStoreButton, "appleStoreQuarkVersionButton"},
        {licenseButton, "showLicenseAgreementButton"},
    };
    for (const auto& [widget, name] : names) widget->setObjectName(QLatin1String(name));

    connect(applicationSelectButton_, &QPushButton::clicked, this, &InstallerWindow::selectApplication);
    // The lambdas read the paths at the moment of the click, so they follow each rescan.
    connect(applicationPathControl_, &QPushButton::clicked, this, [this] { desktop_.revealItem(applicationPath_); });
    connect(productPathControl_, &QPushButton::clicked, this, [this] { desktop_.revealItem(installedProductPath_); });
    connect(installButton_, &QPushButton::clicked, this, &InstallerWindow::installOrUpdate);
    connect(removeButton_, &QPushButton::clicked, this, &InstallerWindow::removeProduct);
    connect(appStoreButton, &QPushButton::clicked, this, &InstallerWindow::installIntoAppStoreHost);
    connect(licenseButton, &QPushButton::clicked, this, &InstallerWindow::showLicenseAgreement);
}

void InstallerWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The event comes on losing activation as well; only gaining it rescans.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) refresh();
}

void InstallerWindow::refresh() {
    scanApplications();
    updateApplicationsControls();
    updateProductsControls();
}

void InstallerWindow::scanApplications() {
    // A host chosen by hand wins over the search as long as its folder exists. Once gone, it is
    // forgotten for this run only: the stored file is left, and the next start judges it again
    // through readChosenHost.
    if (!chosenApplicationPath_.isEmpty() && QFileInfo(chosenApplicationPath_).isDir()) {
        applicationPath_ = chosenApplicationPath_;
        return;
    }
    chosenApplicationPath_.clear();
    applicationPath_ = findHost(actions_.locations().applicationRoots);
}

void InstallerWindow::updateApplicationsControls() {
    const bool known = !applicationPath_.isEmpty();
    applicationPathControl_->setText(QDir::toNativeSeparators(applicationPath_));
    applicationPathControl_->setVisible(known);
    applicationNotFound_->setVisible(!known);
    if (known) applicationSelectButton_->setText(QStringLiteral("Change..."));
}

void InstallerWindow::updateProductsControls() {
    // Cleared first so that a vanished copy cannot be handed to install or remove.
    installedProductPath_.clear();
    const bool hostKnown = !applicationPath_.isEmpty();
    std::optional<InstalledProduct> installed;
    if (hostKnown) {
        // The whole support folder is searched, not just its XTensions folder, so a copy lying
        // elsewhere in it is found and replaced by an update.
        const QString support = hostSupportFolder(actions_.locations());
        const QString found = support.isEmpty() ? QString() : scanInstalledProduct(support);
        if (!found.isEmpty()) installed = InstalledProduct{found, bundleVersion(found)};
    }
    // isRunning_ is asked only about a known host; an empty path does not reach it.
    const ProductView view = decideProductView(hostKnown, installed, hostKnown && isRunning_(applicationPath_));

    if (installed) installedProductPath_ = installed->path;
    productPathControl_->setText(QDir::toNativeSeparators(installedProductPath_));
    productPathControl_->setVisible(view.pathVisible);
    productNotFound_->setVisible(view.notFoundVisible);
    productVersion_->setText(view.versionText);
    productVersion_->setVisible(!view.versionText.isEmpty());
    // Without a title the button keeps the one it has.
    if (view.installTitle) installButton_->setText(*view.installTitle);
    installButton_->setEnabled(view.installEnabled);
    removeButton_->setEnabled(view.removeEnabled);
    showMessage(view.message);
}

// Unchanged returns before anything is touched. For other values the text is set even when it is
// about to be hidden, while the picture is drawn only when shown: activated for LatestVersion,
// stop for the rest.
void InstallerWindow::showMessage(ProductMessage message) {
    if (message == ProductMessage::Unchanged) return;
    const bool visible = message != ProductMessage::Hidden;
    messageText_->setText(productMessageText(message));
    if (visible)
        messageIcon_->setPixmap(messageImage(message == ProductMessage::LatestVersion ? QStringLiteral("activated")
                                                                                      : QStringLiteral("stop")));
    messageText_->setVisible(visible);
    messageIcon_->setVisible(visible);
}

void InstallerWindow::selectApplication() {
    const QString chosen = actions_.chooseApplication();
    if (chosen.isEmpty()) return;
    // Both are set: applicationPath_ for the two updates below, chosenApplicationPath_ so that the
    // next refresh does not go back to the searched host.
    chosenApplicationPath_ = chosen;
    applicationPath_ = chosen;
    // Kept for the next start too: an update relaunches the installer.
    storeChosenHost(actions_.locations().chosenHostFile, chosen);
    updateApplicationsControls();
    updateProductsControls();
}

void InstallerWindow::installOrUpdate() {
    after(actions_.install(installedProductPath_));
}

void InstallerWindow::removeProduct() {
    after(actions_.remove(installedProductPath_));
}

void InstallerWindow::installIntoAppStoreHost() {
    // No AfterAction comes back, so the controls stay as they are until the next refresh.
    actions_.installIntoAppStoreHost(applicationPath_);
}

void InstallerWindow::showLicenseAgreement() {
    LicenseDialog dialog(this);
    // Any result but acceptance ends the program, even when the agreement was opened just to read
    // it.
    if (dialog.exec() != QDialog::Accepted) QApplication::quit();
}

void InstallerWindow::after(AfterAction next) {
    switch (next) {
        case AfterAction::Nothing:
            break;
        case AfterAction::Refresh:
            refresh();
            break;
        case AfterAction::Relaunch:
            // Only a signal: starting the new process is left to whoever is connected, and no
            // rescan happens here.
            emit relaunchRequested();
            break;
    }
}

}  // namespace installer
