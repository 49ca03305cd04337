// Checking the maker's update server for a newer version of the plug-in and
// showing the answer in a window built in code. Everything here runs on the
// main thread; the fetch completes there too (a completion from another
// thread is moved back before anything else happens).
#pragma once

#include "platform/Result.h"
#include "platform/SystemVersion.h"

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QFrame;
class QJsonValue;
class QLabel;
class QPushButton;
class QWidget;
class KDXUpdateButton;
struct PluginServices;

// The update document's "currentMajor" member.
struct CurrentMajorInfo {
    QString latestVersion, releaseDate, minimumSystemVersion, downloadURL, whatsNewURL;
};
// The update document's "paidUpgrade" member.
struct PaidUpgradeInfo {
    QString version, releaseDate, minimumSystemVersion, learnMoreURL;
};
// The update document; a member that is missing or not an object is absent.
struct UpdateInfo {
    std::optional<CurrentMajorInfo> currentMajor;
    std::optional<PaidUpgradeInfo> paidUpgrade;
};

// None when the data is empty or not a JSON object.
std::optional<UpdateInfo> ParseUpdateInfo(const QByteArray& data);

// A results section: its text and the address buttons under it.
struct UpdateLink {
    QString title, urlString;
};
struct UpdateSection {
    QString text;
    std::vector<UpdateLink> links;
};
// `running` is the system the requirements are checked against.
UpdateSection CurrentMajorSection(const CurrentMajorInfo& info, const QString& installedVersion,
                                  const SystemVersion& running);
UpdateSection PaidUpgradeSection(const PaidUpgradeInfo& info, const SystemVersion& running);

// "<base>?t=<seconds since 1970>", which defeats caches between us and the
// server.
QUrl UpdateRequestUrl(const QString& updateInfoAddress, double secondsSince1970);

// The failure of a fetch, whatever went wrong; its message says what did.
// The user is shown the same alert for every one.
inline constexpr long kUpdateFetchFailed = -10700;

// Fetches the update document. `done` runs exactly once, on the main thread
// (possibly before fetch returns), with the document or a failure.
using UpdateFetchDone = std::function<void(Result<QByteArray> document)>;
class UpdateFetcher {
public:
    virtual ~UpdateFetcher() = default;
    virtual void fetch(const QUrl& url, UpdateFetchDone done) = 0;
};

// The network fetcher: https only (redirects included), a bounded answer and
// a transfer timeout so the progress sheet cannot hang.
class NetworkUpdateFetcher : public UpdateFetcher {
public:
    static constexpr qint64 kMaxDocumentBytes = 1 << 20;
    static constexpr int kTransferTimeoutMs = 30000;
    void fetch(const QUrl& url, UpdateFetchDone done) override;
};

class KDXUpdateChecker {
public:
    KDXUpdateChecker() = delete;

    // The maker's server; the path of the update document is fixed. The
    // services' fetcher, page opener and system version stand in for the
    // network, the desktop's browser and the running system when set.
    static constexpr const char* kDefaultUpdateServer = "https://www.norvelsoftware.com";
    static constexpr const char* kUpdateDocumentPath = "/updates/LumoraQX18Versions.json";
    // Replaces the services' server (an origin such as "https://host:port");
    // empty restores the default. Only an https address is ever requested.
    static void setUpdateServer(PluginServices& services, const QString& origin);
    static QString updateInfoAddress(const PluginServices& services);

    // The whole check. No window: the application's active window; the
    // progress sheet is shown only when there is one. The services outlive
    // the check.
    static void checkForUpdatesFromWindow(PluginServices& services, QWidget* window);
    static QDialog* showUpdateResults(const PluginServices& services, const UpdateInfo& info, QWidget* window);
    static void showUpdateErrorFromWindow(const PluginServices& services, QWidget* window);

    // 1 when a is the later version, -1 when b is, 0 when they are equal
    // (missing parts count as 0, so 18.1 equals 18.1.0).
    static int compareVersionString(const QString& a, const QString& b);
    static bool systemMeetsMinimumVersionString(const QString& minimum, const SystemVersion& running);
    static SystemVersion currentSystemVersion(const PluginServices& services);
    static QString currentSystemVersionString(const PluginServices& services);
    // The running system's name from os-release ("Debian"), "Linux" when unknown.
    static QString currentSystemName();
    // The plug-in bundle's short version, else its version, else empty.
    static QString installedVersionString();

    // The results window's pieces.
    static QDialog* windowWithViews(const std::vector<QWidget*>& views, QWidget* parent);
    static QLabel* labelWithString(const QString& text, const QFont& font, int width);
    static int heightForString(const QString& text, const QFont& font, int width);
    static QFrame* separatorWithWidth(int width);
    static QWidget* buttonRowWithButtons(const std::vector<QPushButton*>& buttons, int width);
    static KDXUpdateButton* urlButtonWithTitle(const PluginServices& services, const QString& title,
                                               const QString& urlString);
    // Opens the sender's address when it is a valid https address.
    static bool openUpdateURL(const PluginServices& services, const KDXUpdateButton* sender);
    static void closeUpdateWindow(QWidget* sender);

    // Reads a JSON value as the update document does: a string unchanged, a
    // number or a boolean by its text, anything else empty.
    static QString stringValue(const QJsonValue& value);
};

// The options panel's "check now" command: checks from the main window.
void checkForUpdatesMenuAction(PluginServices& services, QWidget* mainWindow);
