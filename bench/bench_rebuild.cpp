// Times the window's full rebuild of a large layout against a bare stat() of
// every picture file, then the rebuild as the open window runs it, with the
// browser's view attached (offscreen), at 10,000 and 20,000 boxes, and the
// menu command's opening of the window up to its first paint; reports the
// peak memory of the process; counts the file-status calls of a rebuild of
// a layout where ten boxes share each file; times the whole staged host
// opening and closing the window over such layouts of 10,000 and 20,000
// boxes against the host opening them alone, in turns; and times the EPS
// comment reader against grep. Prints name=value lines, the machine's load
// with the whole-host figures.
//
// Usage: bench_rebuild [boxes] [files] [eps_megabytes] [host_pairs]
// (defaults 10000, 2000, 200, 5; an EPS size of 0 skips the EPS part, 0
// pairs the whole-host part).
#include "bench/EpsBenchSupport.h"
#include "bench/HostOpening.h"
#include "bench/StatCounter.h"
#include "browser/BrowserControllers.h"
#include "core/DisplayFilter.h"
#include "core/PictureLists.h"
#include "core/TableController.h"
#include "core/host/HostAccess.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "platform/PluginBundle.h"
#include "plugin/LumoraPlugin.h"
#include "plugin/MainXT.h"
#include "ui/LumoraWindow.h"

#include <Host.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

constexpr int kTimedRuns = 3;
constexpr int kOpenRounds = 5;
constexpr int kPages = 100;
constexpr int kMasterBoxes = 20;
constexpr int kPasteboardEvery = 40;  // every 40th page box lies on the pasteboard
constexpr int kBoxesPerFile = 10;     // the layouts of the file-status count and the whole-host part

QByteArray encodedImage(const char* format) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// `count` small picture files, PNG, JPEG and TIFF in turn, each encoded once
// and written under its own name.
std::vector<QString> makePictureFiles(const QString& folder, int count) {
    struct Kind {
        const char* format;
        const char* extension;
        QByteArray bytes;
    };
    std::vector<Kind> kinds = {{"PNG", "png", {}}, {"JPEG", "jpg", {}}, {"TIFF", "tif", {}}};
    for (Kind& kind : kinds) kind.bytes = encodedImage(kind.format);

    std::vector<QString> paths;
    paths.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Kind& kind = kinds[static_cast<size_t>(i) % kinds.size()];
        const QString path =
            QStringLiteral("%1/picture-%2.%3").arg(folder).arg(i, 5, 10, QLatin1Char('0')).arg(kind.extension);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(kind.bytes) != kind.bytes.size()) return {};
        paths.push_back(path);
    }
    return paths;
}

QJsonObject pictureBox(qint64 id, const QString& path, int layer) {
    return QJsonObject{{"id", id},
                       {"kind", "picture"},
                       {"bounds", QJsonArray{72, 72, 144, 144}},
                       {"layer", layer},
                       {"picture", QJsonObject{{"path", path}, {"bounds", QJsonArray{0, 0, 8, 8}}}}};
}

// One layout: a master spread, kPages pages in two-page spreads, some boxes on
// the pasteboard, two layers. Box k links file k modulo the file count;
// `boxPaths` receives the file of every box.
QByteArray makeProjectJson(const std::vector<QString>& files, int boxes, std::vector<QString>* boxPaths) {
    QJsonArray masterBoxes;
    std::vector<QJsonArray> spreadBoxes(kPages / 2);
    const int pageBoxes = boxes - kMasterBoxes;
    for (int k = 0; k < boxes; ++k) {
        const QString& path = files[static_cast<size_t>(k) % files.size()];
        boxPaths->push_back(path);
        QJsonObject box = pictureBox(k + 1, path, 1 + k % 2);
        if (k < kMasterBoxes) {
            masterBoxes.append(box);
            continue;
        }
        const int index = k - kMasterBoxes;
        const int page = 1 + static_cast<int>(static_cast<qint64>(index) * kPages / pageBoxes);
        if (index % kPasteboardEvery == 0) {
            box["page"] = 10001;
            box["ownerPage"] = page;
        } else {
            box["page"] = page;
        }
        spreadBoxes[static_cast<size_t>((page - 1) / 2)].append(box);
    }
    QJsonArray spreads;
    for (const QJsonArray& list : spreadBoxes) spreads.append(QJsonObject{{"pages", 2}, {"boxes", list}});
    const QJsonObject layout{{"name", "Catalogue"},
                             {"layers", QJsonArray{QJsonObject{{"id", 1}, {"name", "Default"}},
                                                   QJsonObject{{"id", 2}, {"name", "Pictures"}}}},
                             {"masterSpreads", QJsonArray{QJsonObject{{"boxes", masterBoxes}}}},
                             {"spreads", spreads}};
    const QJsonObject project{
        {"format", "xthost-project"}, {"version", 1}, {"name", "Bench"}, {"layouts", QJsonArray{layout}}};
    return QJsonDocument(project).toJson(QJsonDocument::Compact);
}

// A layout of `boxes` boxes where kBoxesPerFile boxes share each file.
QByteArray sharedFilesProjectJson(const std::vector<QString>& files, int boxes) {
    const size_t count = std::clamp<size_t>(size_t(boxes / kBoxesPerFile), 1, files.size());
    const std::vector<QString> shared(files.begin(), files.begin() + std::ptrdiff_t(count));
    std::vector<QString> unused;
    return makeProjectJson(shared, boxes, &unused);
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Best wall-clock milliseconds of `run`.
double bestMs(const std::function<void()>& run) {
    qint64 best = -1;
    for (int i = 0; i < kTimedRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        const qint64 ns = timer.nsecsElapsed();
        best = best < 0 ? ns : std::min(best, ns);
    }
    return static_cast<double>(best) / 1e6;
}

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB on Linux
}

void print(const char* name, double value) {
    std::printf("%s=%.2f\n", name, value);
}

bool activatePlugin(const QString& configFolder) {
    qputenv("LUMORA_CONFIG_DIR", configFolder.toLocal8Bit());
    const QString bundle = QStringLiteral(LUMORA_STAGE_DIR "/XTensions/Norvel Lumora 2027.xnt");
    auto& host = xthost::Host::instance();
    host.reset();
    SetPluginBundlePath(bundle);
    host.addBundle(
        {bundle, QString::fromLatin1(kLumoraBundleIdentifier), QStringLiteral("18.0.0"), QString(), QString()});
    // as the plug-in library does before it activates
    LumoraPlugin::instance().installFrontEnd(QStringLiteral("browser"), InstallBrowserControllers);
    return host.activate(&LumoraActivate) == 0;
}

void deactivatePlugin() {
    auto& host = xthost::Host::instance();
    host.deactivateAll();
    DeactivateCB(nullptr);
    host.reset();
    ClearHostHandles(HostFunctions());
}

// Milliseconds from the menu command to the end of the window's first paint;
// the window is closed again from its own event loop.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QDialog* window) : window_(window) { window_->installEventFilter(this); }
    ~FirstPaint() override { window_->removeEventFilter(this); }

    double openMs() {
        painted_ = -1;
        painting_ = false;
        timer_.start();
        LumoraPlugin::instance().window().invokeLumora();  // returns once Done ran
        return painted_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint && !painting_ && painted_ < 0) {
            painting_ = true;
            // Runs once this paint (and the children's, in the same pass) is done.
            QTimer::singleShot(0, window_, [this] {
                painted_ = static_cast<double>(timer_.nsecsElapsed()) / 1e6;
                LumoraPlugin::instance().window().doneButtonAction();
            });
        }
        return false;
    }

private:
    QDialog* window_;
    QElapsedTimer timer_;
    double painted_ = -1;
    bool painting_ = false;
};

int argOr(int argc, char** argv, int index, int fallback) {
    return argc > index ? std::max(0, std::atoi(argv[index])) : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const int boxes = std::max(kMasterBoxes + 1, argOr(argc, argv, 1, 10000));
    const int fileCount = std::max(1, argOr(argc, argv, 2, 2000));
    const int epsMegabytes = argOr(argc, argv, 3, 200);
    const int hostPairs = argOr(argc, argv, 4, 5);

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const QString pictures = work.filePath(QStringLiteral("pictures"));
    const QString config = work.filePath(QStringLiteral("config"));
    QDir().mkpath(pictures);
    QDir().mkpath(config);

    const std::vector<QString> files = makePictureFiles(pictures, fileCount);
    if (files.empty()) {
        std::fprintf(stderr, "cannot write the picture files\n");
        return 1;
    }
    std::vector<QString> boxPaths;
    const QByteArray json = makeProjectJson(files, boxes, &boxPaths);

    if (!activatePlugin(config)) {
        std::fprintf(stderr, "the plug-in did not activate\n");
        return 1;
    }
    auto& host = xthost::Host::instance();
    QString error;
    if (!host.openProjectFromJson(json, work.filePath(QStringLiteral("bench.json")), &error)) {
        std::fprintf(stderr, "cannot open the project: %s\n", qPrintable(error));
        return 1;
    }

    PreferenceAccess settings;
    settings.setGlobal(false, SettingsKey::readAdditionalTIFFInfo);
    settings.setGlobal(false, SettingsKey::readAdditionalEPSInfo);

    // The walk, info pass and display list alone, then the window's whole
    // rebuild (document status, layouts, lists and every panel's controls).
    const double walkMs = bestMs([] { (void)LumoraPlugin::instance().tableController().TraverseImages(); });
    const double rebuildMs = bestMs([] { LumoraPlugin::instance().window().resetAndLoadAgain(); });
    const long listed = LumoraPlugin::instance().inventory().fullPicCount;
    const long displayed = LumoraPlugin::instance().inventory().displayPicCount;
    const double rssMb = peakRssMb();

    std::vector<QByteArray> encodedPaths;
    for (const QString& path : boxPaths) encodedPaths.push_back(QFile::encodeName(path));
    const double statMs = bestMs([&encodedPaths] {
        struct stat info {};
        for (const QByteArray& path : encodedPaths) ::stat(path.constData(), &info);
    });

    // The window as the user opens it: the interface loaded, the browser's
    // table showing the model, the walk redrawing it as it goes.
    QMenu utilities(QStringLiteral("Utilities"));
    QMenu xtensions(QStringLiteral("XTensions Tools"));
    utilities.addMenu(&xtensions)->setProperty("xtTag", 9);
    host.menuBuild(&utilities);
    LumoraWindow* window = &LumoraPlugin::instance().window();
    if (!window->mainWindow()) {
        std::fprintf(stderr, "the window did not load\n");
        return 1;
    }
    window->mainWindow()->resize(900, 600);
    // The window as the menu command opens it, closed in between. The two
    // sizes take turns, each opening on its layout freshly opened, so that a
    // busy spell of the machine slows both alike; each size reports the best
    // of its kOpenRounds openings. The first opening of the process
    // (nothing of the window polished or shown yet) is reported apart too.
    std::vector<QString> layoutPaths;
    const QByteArray layouts[2] = {makeProjectJson(files, 10000, &layoutPaths),
                                   makeProjectJson(files, 20000, &layoutPaths)};
    double bestOpen[2] = {-1, -1};
    double firstOpen = -1;
    {
        FirstPaint paint(window->mainWindow());
        for (int round = 0; round < kOpenRounds; ++round) {
            for (int size = 0; size < 2; ++size) {
                QString openError;
                if (!host.openProjectFromJson(layouts[size], work.filePath(QStringLiteral("open.json")), &openError)) {
                    std::fprintf(stderr, "cannot open the layout: %s\n", qPrintable(openError));
                    return 1;
                }
                const double ms = paint.openMs();
                if (firstOpen < 0) firstOpen = ms;
                bestOpen[size] = bestOpen[size] < 0 ? ms : std::min(bestOpen[size], ms);
            }
        }
    }
    const double open10k = bestOpen[0];
    const double open20k = bestOpen[1];
    window->mainWindow()->show();
    auto viewRebuildMs = [&](int viewBoxes) {
        std::vector<QString> unused;
        const QByteArray layout = makeProjectJson(files, viewBoxes, &unused);
        QString openError;
        if (!host.openProjectFromJson(layout, work.filePath(QStringLiteral("view.json")), &openError)) return -1.0;
        const double ms = bestMs([window] { window->resetAndLoadAgain(); });
        if (LumoraPlugin::instance().inventory().fullPicCount != viewBoxes)
            std::fprintf(stderr, "warning: %ld of %d boxes listed\n", LumoraPlugin::instance().inventory().fullPicCount,
                         viewBoxes);
        return ms;
    };
    const double view10k = viewRebuildMs(10000);
    const double view20k = viewRebuildMs(20000);
    window->mainWindow()->hide();

    // The file-status calls of the window's rebuild (the host's answers
    // included) on a layout where ten boxes share each file.
    double statCallsPerBox = -1;
    {
        QString openError;
        if (host.openProjectFromJson(sharedFilesProjectJson(files, 10000), work.filePath(QStringLiteral("shared.json")),
                                     &openError)) {
            const long before = bench::statCalls();
            window->resetAndLoadAgain();
            statCallsPerBox = double(bench::statCalls() - before) /
                              double(std::max(1L, LumoraPlugin::instance().inventory().fullPicCount));
        }
    }

    deactivatePlugin();

    std::printf("boxes=%d\nfiles=%d\npictures_listed=%ld\npictures_displayed=%ld\n", boxes, fileCount, listed,
                displayed);
    print("walk_ms", walkMs);
    print("rebuild_ms", rebuildMs);
    print("stat_pass_ms", statMs);
    print("ratio", rebuildMs / std::max(statMs, 0.001));
    print("peak_rss_mb", rssMb);
    print("rebuild_view_ms_10k", view10k);
    print("rebuild_view_ms_20k", view20k);
    print("growth", view20k / std::max(view10k, 0.001));
    print("open_window_first_ms_10k", firstOpen);
    std::printf("open_window_best_of=%d\n", kOpenRounds);
    print("open_window_ms_10k", open10k);
    print("open_window_ms_20k", open20k);
    print("open_growth", open20k / std::max(open10k, 0.001));
    std::printf("boxes_per_file=%d\n", kBoxesPerFile);
    std::printf("rebuild_stat_calls_per_box=%.3f\n", statCallsPerBox);
    std::fflush(stdout);

    // The whole host, a process per run: alone, then opening and closing
    // the window, in turns.
    if (hostPairs > 0) {
        const QString xthost = QStringLiteral(LUMORA_STAGE_DIR "/xthost");
        const QString home = work.filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        std::printf("host_pairs=%d\n", hostPairs);
        std::printf("load_before=%s\n", qPrintable(loadAverages()));
        double extra[2] = {-1, -1};
        const int sizes[2] = {10000, 20000};
        for (int i = 0; i < 2; ++i) {
            const QString project = work.filePath(QStringLiteral("host-%1.json").arg(sizes[i]));
            if (!writeFile(project, sharedFilesProjectJson(files, sizes[i]))) {
                std::fprintf(stderr, "cannot write the host's project\n");
                return 1;
            }
            const auto cost = measureHostOpening(xthost, project, home, hostPairs);
            if (!cost) {
                std::fprintf(stderr, "the host did not run to its end\n");
                return 1;
            }
            const QByteArray size = sizes[i] == 10000 ? "10k" : "20k";
            print(("host_alone_ms_" + size).constData(), cost->aloneMs);
            print(("host_with_window_ms_" + size).constData(), cost->withMs);
            print(("host_extra_ms_" + size).constData(), cost->extraMs);
            print(("host_extra_cpu_ms_" + size).constData(), cost->extraCpuMs);
            extra[i] = cost->extraMs;
            std::fflush(stdout);
            if (i == 0) {
                const auto calls = hostOpeningExtraStatCalls(xthost, project, home);
                std::printf("host_extra_stat_calls_per_box=%.3f\n", calls ? double(*calls) / sizes[i] : -1.0);
            }
        }
        print("host_extra_growth", extra[1] / std::max(extra[0], 0.001));
        std::printf("load_after=%s\n", qPrintable(loadAverages()));
        std::fflush(stdout);
    }
    if (listed != boxes) std::fprintf(stderr, "warning: %ld of %d boxes listed\n", listed, boxes);

    if (epsMegabytes > 0) {
        const QString eps = work.filePath(QStringLiteral("large.eps"));
        if (!makeLargeEps(eps, epsMegabytes)) {
            std::fprintf(stderr, "cannot write the EPS file\n");
            return 1;
        }
        print("eps_mb_per_s", measureEpsThroughputMBps(eps));
        print("grep_mb_per_s", measureGrepThroughputMBps(eps));
        QFile::remove(eps);
    }
    return 0;
}
