/*
 * Fetches a JSON document about available versions, compares it with the installed version and the
 * running system, and shows the outcome in a window. checkForUpdatesFromWindow puts up a progress
 * sheet and hands the fetcher a completion, which closes the sheet, parses the document and shows
 * either results or an error alert. The section functions turn parsed data into text and links
 * without touching widgets; showUpdateResults then builds the views from them. PluginServices
 * carries the server address, the fetcher and the openers, and is held by reference until the
 * fetch completes, so it must outlive the check.
 */
#include "ui/update/UpdateCheck.h"

#include "platform/PluginBundle.h"
#include "ui/AlertPanel.h"
#include "ui/PluginServices.h"
#include "ui/ProgressSpinner.h"
#include "ui/update/KDXUpdateButton.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QSysInfo>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <limits>
#include <tuple>

namespace {

// A fetcher set in the services wins. Otherwise the network one is made at the first check and
// kept in the services, which own it, so the returned reference is valid only while they hold it.
UpdateFetcher& Fetcher(PluginServices& services) {
    if (services.updateFetcher) return *services.updateFetcher;
    auto& network = services.networkUpdateFetcher;
    if (!network) network = std::make_shared<NetworkUpdateFetcher>();
    return *network;
}

bool IsHttps(const QUrl& url) {
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

// Only an https address from the update document is ever opened or offered.
bool IsSafeWebAddress(const QString& address) {
    // Strict parsing makes a malformed address invalid instead of repairing it, so it is refused
    // rather than opened in an altered form.
    return !address.isEmpty() && IsHttps(QUrl(address, QUrl::StrictMode));
}

// The integer at the start of a version part: leading spaces, a sign, then
// digits up to the first non-digit; 0 when there are none. Clamped, so a
// giant part cannot overflow.
long long IntegerValue(QStringView part) {
    qsizetype i = 0;
    while (i < part.size() && part[i].isSpace()) ++i;
    bool negative = false;
    if (i < part.size() && (part[i] == u'-' || part[i] == u'+')) negative = part[i++] == u'-';
    long long value = 0;
    constexpr long long kMax = std::numeric_limits<long long>::max();
    for (; i < part.size() && part[i] >= u'0' && part[i] <= u'9'; ++i) {
        const int digit = part[i].unicode() - u'0';
        // Tests before multiplying: value * 10 + digit fits exactly when value is at most (kMax -
        // digit) / 10. Once at kMax the value stays there for further digits, and its negative
        // still fits.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return negative ? -value : value;
}

// A missing part counts as 0, which makes "2.1" and "2.1.0" equal.
long long PartAt(const QStringList& parts, qsizetype i) {
    return i < parts.size() ? IntegerValue(parts[i]) : 0;
}

QString ObjectString(const QJsonObject& object, const char* key) {
    return KDXUpdateChecker::stringValue(object.value(QLatin1String(key)));
}

QFont SystemFont(qreal pointSize, bool bold = false) {
    QFont font = QApplication::font();
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

constexpr int kTextWidth = 480;
constexpr int kButtonHeight = 28;
constexpr int kMinButtonWidth = 96;

void SizeButton(QPushButton* button) {
    // A size hint of 70 gives a button 96 wide, a hint of 130 gives 130.
    button->resize(std::max(kMinButtonWidth, button->sizeHint().width()), kButtonHeight);
}

// The section's label and, when it has links, their button row.
void AddSection(const PluginServices& services, std::vector<QWidget*>& views, const UpdateSection& section,
                const QFont& font) {
    views.push_back(KDXUpdateChecker::labelWithString(section.text, font, kTextWidth));
    if (section.links.empty()) return;
    std::vector<QPushButton*> buttons;
    for (const UpdateLink& link : section.links)
        buttons.push_back(KDXUpdateChecker::urlButtonWithTitle(services, link.title, link.urlString));
    views.push_back(KDXUpdateChecker::buttonRowWithButtons(buttons, kTextWidth));
}

// The "please wait" sheet over the window; deletes itself when closed.
QDialog* ShowProgressSheet(QWidget* window) {
    // Parented to the top-level window, as the caller may pass any widget inside it, and window
    // modality then blocks that window. It is shown with show(), which returns at once, so the
    // caller can go on to start the fetch.
    auto* sheet = new QDialog(window->window());
    sheet->setObjectName(QStringLiteral("updateProgressSheet"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(sheet);
    auto* message = new QLabel(QStringLiteral("Checking for Updates"), sheet);
    message->setFont(SystemFont(13, true));
    layout->addWidget(message);
    layout->addWidget(new QLabel(QStringLiteral("Please wait while Lumora checks for updates."), sheet));
    auto* spinner = new ProgressSpinner(sheet);
    spinner->setFixedSize(32, 32);
    spinner->startAnimation();  // until the sheet closes
    layout->addWidget(spinner);
    sheet->show();
    return sheet;
}

// Runs the completion once, on the main thread, whatever thread or however
// often the fetcher calls it.
UpdateFetchDone OnMainThreadOnce(UpdateFetchDone done) {
    // The flag is shared because std::function may be copied, and all copies must count as the
    // same completion.
    auto called = std::make_shared<std::atomic_bool>(false);
    return [done = std::move(done), called](Result<QByteArray> document) {
        // exchange returns the previous value in one atomic step, so of two threads calling
        // together only the first sees false and goes on.
        if (called->exchange(true)) return;
        QCoreApplication* app = QCoreApplication::instance();
        // On the main thread the completion runs directly, within the fetcher's call. It also does
        // so when there is no application object, since there is no event loop to queue it on.
        if (!app || QThread::currentThread() == app->thread()) {
            done(std::move(document));
            return;
        }
        QMetaObject::invokeMethod(
            app, [done, document] { done(document); }, Qt::QueuedConnection);
    };
}

Result<QByteArray> FetchFailure(const QString& why) {
    return Failure{kUpdateFetchFailed, why};
}

Result<QByteArray> NotHttpsFailure() {
    return FetchFailure(QStringLiteral("Updates are asked for at an https address only."));
}

// The document of a finished reply: only from an https address (after any
// redirect) and no larger than the fetcher takes.
Result<QByteArray> DocumentOfReply(QNetworkReply& reply) {
    if (reply.error() != QNetworkReply::NoError) return FetchFailure(reply.errorString());
    if (!IsHttps(reply.url())) return FetchFailure(QStringLiteral("The answer did not come from an https address."));
    // Reads one byte more than allowed: a document of exactly the limit passes, and the extra byte
    // shows that there is more without reading the rest.
    const QByteArray data = reply.read(NetworkUpdateFetcher::kMaxDocumentBytes + 1);
    if (data.size() > NetworkUpdateFetcher::kMaxDocumentBytes)
        return FetchFailure(QStringLiteral("The update document is too large."));
    return data;
}

}  // namespace

// Gives nullopt only when the data is no JSON object. A part that is absent or not an object just
// stays unset, so "{}" is a valid answer with nothing in it, which showUpdateResults reports as no
// information rather than as an error.
std::optional<UpdateInfo> ParseUpdateInfo(const QByteArray& data) {
    if (data.isEmpty()) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    const QJsonObject root = document.object();
    UpdateInfo info;
    if (const QJsonValue current = root.value(QLatin1String("currentMajor")); current.isObject()) {
        const QJsonObject o = current.toObject();
        info.currentMajor = CurrentMajorInfo{ObjectString(o, "latestVersion"), ObjectString(o, "releaseDate"),
                                             ObjectString(o, "minimumSystemVersion"), ObjectString(o, "downloadURL"),
                                             ObjectString(o, "whatsNewURL")};
    }
    if (const QJsonValue paid = root.value(QLatin1String("paidUpgrade")); paid.isObject()) {
        const QJsonObject o = paid.toObject();
        info.paidUpgrade = PaidUpgradeInfo{ObjectString(o, "version"), ObjectString(o, "releaseDate"),
                                           ObjectString(o, "minimumSystemVersion"), ObjectString(o, "learnMoreURL")};
    }
    return info;
}

UpdateSection CurrentMajorSection(const CurrentMajorInfo& info, const QString& installedVersion,
                                  const SystemVersion& running) {
    const QString& latest = info.latestVersion;
    if (latest.isEmpty()) return {};
    const bool available =
        !installedVersion.isEmpty() && KDXUpdateChecker::compareVersionString(latest, installedVersion) == 1;
    if (!available)
        return {QStringLiteral("\U00100185 You are up to date. Version %1 is the latest available.").arg(latest), {}};

    const bool meets = KDXUpdateChecker::systemMeetsMinimumVersionString(info.minimumSystemVersion, running);
    UpdateSection section;
    section.text = QStringLiteral("Lumora %1 is available.\nYou have version %2.").arg(latest, installedVersion);
    if (!info.releaseDate.isEmpty()) section.text += u'\n' + QStringLiteral("Released: %1").arg(info.releaseDate);
    if (!info.minimumSystemVersion.isEmpty()) {
        section.text += u'\n' + QStringLiteral("Requires %1 %2 or later.")
                                    .arg(KDXUpdateChecker::currentSystemName(), info.minimumSystemVersion);
        if (!meets) section.text += u'\n' + QStringLiteral("This update cannot be installed on this computer.");
    }
    if (IsSafeWebAddress(info.whatsNewURL)) section.links.push_back({QStringLiteral("What’s New…"), info.whatsNewURL});
    // The download is offered only where the update can be installed; the link to what is new
    // stays either way.
    if (meets && IsSafeWebAddress(info.downloadURL))
        section.links.push_back({QStringLiteral("Download"), info.downloadURL});
    return section;
}

// Unlike the current-major section, this one is not compared with the installed version, and its
// link is kept on a system that is too old, where only a line of text is added.
UpdateSection PaidUpgradeSection(const PaidUpgradeInfo& info, const SystemVersion& running) {
    UpdateSection section;
    section.text =
        info.version.isEmpty()
            ? QStringLiteral("\U001001BF A paid upgrade is also available \U001001BF")
            : QStringLiteral("\U001001BF Lumora %1 is also available as a paid upgrade \U001001BF").arg(info.version);
    if (!info.releaseDate.isEmpty()) section.text += u'\n' + QStringLiteral("Released: %1").arg(info.releaseDate);
    if (!info.minimumSystemVersion.isEmpty()) {
        section.text += u'\n' + QStringLiteral("Requires %1 %2 or later.")
                                    .arg(KDXUpdateChecker::currentSystemName(), info.minimumSystemVersion);
        if (!KDXUpdateChecker::systemMeetsMinimumVersionString(info.minimumSystemVersion, running))
            section.text += u'\n' + QStringLiteral("This upgrade cannot be installed on this computer.");
    }
    if (IsSafeWebAddress(info.learnMoreURL))
        section.links.push_back({QStringLiteral("Learn More…"), info.learnMoreURL});
    return section;
}

QUrl UpdateRequestUrl(const QString& updateInfoAddress, double secondsSince1970) {
    // The time is written with six decimals, as in "?t=1700000000.500000", so checks made at
    // different times ask for different addresses and a cached answer to an earlier one does not
    // match. A malformed address gives an invalid URL, which the caller's https test refuses.
    return QUrl(updateInfoAddress + QString::asprintf("?t=%f", secondsSince1970), QUrl::StrictMode);
}

// For an address that is not https, done is called before fetch returns; otherwise it is called
// later from the event loop.
void NetworkUpdateFetcher::fetch(const QUrl& url, UpdateFetchDone done) {
    if (!IsHttps(url)) {
        done(NotHttpsFailure());
        return;
    }
    // One manager per request, parented to the application so a check still
    // running at shutdown is cleaned up with it.
    auto* manager = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest request(url);
    // Redirects are followed, but not from https to plain http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(kTransferTimeoutMs);
    QNetworkReply* reply = manager->get(request);
    // Stops a transfer that has grown too large while it is still running. abort() makes the reply
    // finish with an error, so done is still called, with a failure.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > kMaxDocumentBytes) reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, manager, [reply, manager, done = std::move(done)] {
        // The document is copied out of the reply first. Both objects are released with
        // deleteLater because this code runs inside a signal of the reply, where deleting it
        // directly is not allowed.
        Result<QByteArray> document = DocumentOfReply(*reply);
        reply->deleteLater();
        manager->deleteLater();
        done(std::move(document));
    });
}

// Trailing slashes are cut because updateInfoAddress joins server and path with nothing between
// them. An origin that is empty, or only slashes, ends up empty and so selects the default server.
void KDXUpdateChecker::setUpdateServer(PluginServices& services, const QString& origin) {
    QString server = origin;
    while (server.endsWith(u'/')) server.chop(1);
    services.updateServer = server;
}

QString KDXUpdateChecker::updateInfoAddress(const PluginServices& services) {
    const QString server =
        services.updateServer.isEmpty() ? QString::fromLatin1(kDefaultUpdateServer) : services.updateServer;
    return server + QLatin1String(kUpdateDocumentPath);
}

void KDXUpdateChecker::checkForUpdatesFromWindow(PluginServices& services, QWidget* window) {
    if (!window) window = QApplication::activeWindow();
    // The user may close the window or the sheet while the fetch runs. Both pointers turn null
    // then, and the completion skips the sheet and shows the results without an owner.
    QPointer<QWidget> owner = window;
    QPointer<QDialog> progress = window ? ShowProgressSheet(window) : nullptr;
    UpdateFetchDone finish = [&services, owner, progress](Result<QByteArray> document) {
        if (progress) progress->close();
        // A failed fetch and a document that does not parse are treated alike: both lead to the
        // same alert.
        const std::optional<UpdateInfo> info = document ? ParseUpdateInfo(*document) : std::nullopt;
        if (info)
            showUpdateResults(services, *info, owner.data());
        else
            showUpdateErrorFromWindow(services, owner.data());
    };
    const QUrl url = UpdateRequestUrl(updateInfoAddress(services), QDateTime::currentMSecsSinceEpoch() / 1000.0);
    if (!IsHttps(url)) {
        // Never ask anything but the maker's https server.
        finish(NotHttpsFailure());
        return;
    }
    Fetcher(services).fetch(url, OnMainThreadOnce(std::move(finish)));
}

// Builds the views from top to bottom in the order they are pushed, with a separator before each
// section and before the Close button. With a window given, the results block that window; without
// one, they are centred on the primary screen and brought to the front.
QDialog* KDXUpdateChecker::showUpdateResults(const PluginServices& services, const UpdateInfo& info, QWidget* window) {
    const QString installed = installedVersionString();
    const SystemVersion running = currentSystemVersion(services);
    std::vector<QWidget*> views;
    views.push_back(labelWithString(QStringLiteral("Lumora Updates"), SystemFont(18, true), kTextWidth));
    views.push_back(labelWithString(QStringLiteral("Installed version: %1\nYour system: %2 %3")
                                        .arg(installed, currentSystemName(), currentSystemVersionString(services)),
                                    SystemFont(12), kTextWidth));
    if (info.currentMajor) {
        views.push_back(separatorWithWidth(kTextWidth));
        AddSection(services, views, CurrentMajorSection(*info.currentMajor, installed, running), SystemFont(13));
    }
    if (info.paidUpgrade) {
        views.push_back(separatorWithWidth(kTextWidth));
        AddSection(services, views, PaidUpgradeSection(*info.paidUpgrade, running), SystemFont(14, true));
    }
    if (!info.currentMajor && !info.paidUpgrade)
        views.push_back(labelWithString(QStringLiteral("No update information is currently available."), SystemFont(13),
                                        kTextWidth));
    views.push_back(separatorWithWidth(kTextWidth));
    auto* close = new QPushButton(QStringLiteral("Close"));
    close->setObjectName(QStringLiteral("updateCloseButton"));
    close->setDefault(true);  // Return closes the window
    SizeButton(close);
    QObject::connect(close, &QPushButton::clicked, close, [close] { closeUpdateWindow(close); });
    views.push_back(close);

    QDialog* results = windowWithViews(views, window ? window->window() : nullptr);
    if (window) {
        results->setWindowModality(Qt::WindowModal);
        results->show();
    } else {
        // move() takes the top left corner, so half the dialog is subtracted from the screen's
        // centre: (959, 519) on an area of 1920 by 1040, less (259, 199) for a dialog of 520 by
        // 400, gives (700, 320).
        if (const QScreen* screen = QApplication::primaryScreen())
            results->move(screen->availableGeometry().center() - results->rect().center());
        results->show();
        results->raise();
        results->activateWindow();
    }
    return results;
}

void KDXUpdateChecker::showUpdateErrorFromWindow(const PluginServices& services, QWidget*) {
    RunAlertPanel(services, QStringLiteral("Could Not Check for Updates"),
                  QStringLiteral("Lumora could not check for updates. Please try again later."), QStringLiteral("OK"),
                  QString());
}

// Returns 1, 0 or -1. Parts are compared as numbers, not as text, so "1.10" is newer than "1.9",
// and the first part that differs decides.
int KDXUpdateChecker::compareVersionString(const QString& a, const QString& b) {
    const QStringList partsA = a.split(u'.');
    const QStringList partsB = b.split(u'.');
    for (qsizetype i = 0; i < std::max(partsA.size(), partsB.size()); ++i) {
        const long long x = PartAt(partsA, i), y = PartAt(partsB, i);
        if (x != y) return x > y ? 1 : -1;
    }
    return 0;
}

// Compares the first three parts in order and ignores further ones. A system at 12.0.0 does not
// meet "12.4", as 0 is below 4, while 13.0.0 does because the first part already decides. An empty
// minimum is met by any system.
bool KDXUpdateChecker::systemMeetsMinimumVersionString(const QString& minimum, const SystemVersion& running) {
    if (minimum.isEmpty()) return true;
    const QStringList parts = minimum.split(u'.');
    const auto have = std::make_tuple<long long, long long, long long>(running.major, running.minor, running.patch);
    return have >= std::make_tuple(PartAt(parts, 0), PartAt(parts, 1), PartAt(parts, 2));
}

SystemVersion KDXUpdateChecker::currentSystemVersion(const PluginServices& services) {
    if (services.systemVersion) return *services.systemVersion;
    // The distribution's release (Debian "12"); an unknown one reads as 0.
    const QStringList parts = QSysInfo::productVersion().split(u'.');
    auto part = [&](qsizetype i) {
        // Clamped to what a long holds, which on some platforms is less than a long long; negative
        // parts become 0.
        return static_cast<long>(std::clamp<long long>(PartAt(parts, i), 0, std::numeric_limits<long>::max()));
    };
    return {part(0), part(1), part(2)};
}

QString KDXUpdateChecker::currentSystemName() {
    // The distribution's own name ("Debian GNU/Linux" reads "Debian").
    QFile release(QStringLiteral("/etc/os-release"));
    QString name;
    if (release.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // At most 64 KiB are read. The test is on the start of the line, so "PRETTY_NAME=" does
        // not match.
        for (const QByteArray& line : release.read(1 << 16).split('\n')) {
            if (!line.startsWith("NAME=")) continue;
            name = QString::fromUtf8(line.mid(5)).trimmed();
            // The length test keeps a lone quote, which is both first and last character, from
            // being taken for a quoted pair.
            if (name.size() >= 2 && (name.startsWith(u'"') || name.startsWith(u'\'')) && name.back() == name.front())
                name = name.mid(1, name.size() - 2);
            name.remove(QStringLiteral(" GNU/Linux"));
        }
    }
    return name.isEmpty() ? QStringLiteral("Linux") : name;
}

QString KDXUpdateChecker::currentSystemVersionString(const PluginServices& services) {
    const SystemVersion v = currentSystemVersion(services);
    // A patch of 0 is left out: 12.4.0 reads "12.4", and a plain 12 reads "12.0".
    return v.patch < 1 ? QString::asprintf("%ld.%ld", v.major, v.minor)
                       : QString::asprintf("%ld.%ld.%ld", v.major, v.minor, v.patch);
}

// Empty when the file cannot be opened, is not valid JSON or has no usable version: a failed parse
// gives an empty object, whose missing value stringValue turns into an empty string.
QString KDXUpdateChecker::installedVersionString() {
    QFile file(PluginBundlePath() + QStringLiteral("/Contents/Info.json"));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return stringValue(QJsonDocument::fromJson(file.read(1 << 16)).object().value(QLatin1String("version")));
}

// Lets a document give a version as text or as a number. The shortest exact form turns 12.0 into
// "12" and 12.5 into "12.5", but a number written 2.10 becomes "2.1", so a version that ends in
// zero has to be text. Null, arrays, objects and missing values give an empty string.
QString KDXUpdateChecker::stringValue(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::String:
            return value.toString();
        case QJsonValue::Double:
            return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        case QJsonValue::Bool:
            return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        default:
            return {};
    }
}

void checkForUpdatesMenuAction(PluginServices& services, QWidget* mainWindow) {
    KDXUpdateChecker::checkForUpdatesFromWindow(services, mainWindow);
}

// The address is tested again at the click, since a button's urlString can be set at any time
// after the section offered it. False means that there was no button, the address was refused, or
// the opener failed.
bool KDXUpdateChecker::openUpdateURL(const PluginServices& services, const KDXUpdateButton* sender) {
    if (!sender || !IsSafeWebAddress(sender->urlString())) return false;
    const QUrl url(sender->urlString(), QUrl::StrictMode);
    return services.updateUrlOpener ? services.updateUrlOpener(url) : QDesktopServices::openUrl(url);
}
