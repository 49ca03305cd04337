// Times the tools tab's batches as a user runs them: the plug-in activated
// in-process over a project of N pictures (each box its own file of a given
// size), the window open offscreen in tools mode, Relink All started through
// the tab's dispatcher and waited for. Copy & relink, move & relink (one
// volume) and rename & relink run in turn on the same boxes, each against
// `cp` / `mv` / rename(2) of as many files of the same size in the same run,
// at 500 pictures and at the larger count. The generated pictures and the
// copies of `cp` are flushed to disk before a batch is timed, so that no
// batch's own flushes wait for them. Prints name=value lines, the per-file
// milliseconds and their growth from 500 to the larger count last.
//
// Usage: bench_batches [pictures] [kilobytes]   (defaults 2000, 1024)
#include "browser/BrowserControllers.h"
#include "core/PictureLists.h"
#include "core/host/HostAccess.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "platform/PluginBundle.h"
#include "plugin/LumoraPlugin.h"
#include "plugin/MainXT.h"
#include "tools/ToolsControllers.h"
#include "tools/ToolsTab.h"
#include "tools/batch/ToolsBatchControl.h"
#include "tools/link/LinkBatch.h"
#include "tools/link/LinkTools.h"
#include "tools/rename/RenamePlan.h"
#include "tools/rename/RenameTool.h"
#include "tools/table/ToolsListController.h"
#include "ui/AlertPanel.h"
#include "ui/LumoraWindow.h"
#include "ui/PluginServices.h"

#include <Host.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include <unistd.h>

namespace {

constexpr int kBoxesPerPage = 20;

void print(const QString& name, double value) {
    std::printf("%s=%.2f\n", qPrintable(name), value);
}

// A photograph-sized JPEG (a gradient under some grain, so the host and the
// views decode a real picture), padded after its end to `bytes` when smaller:
// every picture file the same image.
QByteArray pictureBytes(qint64 bytes) {
    QImage image(1600, 1200, QImage::Format_RGB32);
    QRandomGenerator grain(28);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(grain.bounded(48));
            image.setPixel(x, y, qRgb((x / 7 + noise) % 256, (y / 5 + noise) % 256, (x + y) / 12 % 256));
        }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 80);
    if (data.size() < bytes) data.append(QByteArray(bytes - data.size(), '\0'));
    return data;
}

QStringList writePictures(const QString& folder, int count, const QByteArray& bytes) {
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("%1/picture-%2.jpg").arg(folder).arg(i, 5, 10, QLatin1Char('0'));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
        paths << path;
    }
    return paths;
}

QByteArray projectJson(const QStringList& files) {
    QJsonArray spreads;
    QJsonArray boxes;
    int page = 1;
    for (int i = 0; i < files.size(); ++i) {
        boxes.append(QJsonObject{{"id", i + 1},
                                 {"kind", "picture"},
                                 {"page", page},
                                 {"bounds", QJsonArray{72, 72, 144, 144}},
                                 {"picture", QJsonObject{{"path", files[i]}, {"bounds", QJsonArray{0, 0, 256, 256}}}}});
        if (boxes.size() == kBoxesPerPage || i + 1 == files.size()) {
            spreads.append(QJsonObject{{"pages", 1}, {"boxes", boxes}});
            boxes = {};
            ++page;
        }
    }
    const QJsonObject layout{{"name", "Pictures"}, {"spreads", spreads}};
    return QJsonDocument(
               QJsonObject{
                   {"format", "xthost-project"}, {"version", 1}, {"name", "Batches"}, {"layouts", QJsonArray{layout}}})
        .toJson(QJsonDocument::Compact);
}

double runMs(const std::function<void()>& run) {
    QElapsedTimer timer;
    timer.start();
    run();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// `program` over every file of `from` into `to`, as one process.
double toolMs(const QString& program, const QString& from, const QString& to) {
    QDir().mkpath(to);
    QStringList arguments{QStringLiteral("-t"), to};
    for (const QString& name : QDir(from).entryList(QDir::Files)) arguments << from + QLatin1Char('/') + name;
    return runMs([&] {
        if (QProcess::execute(program, arguments) != 0) std::fprintf(stderr, "%s failed\n", qPrintable(program));
    });
}

double renameSyscallMs(const QString& folder) {
    const QStringList names = QDir(folder).entryList(QDir::Files);
    return runMs([&] {
        for (const QString& name : names)
            QFile::rename(folder + QLatin1Char('/') + name, folder + QStringLiteral("/r-") + name);
    });
}

class Bench {
public:
    explicit Bench(const QString& config) {
        qputenv("LUMORA_CONFIG_DIR", config.toLocal8Bit());
        const QString bundle = QStringLiteral(LUMORA_STAGE_DIR "/XTensions/Norvel Lumora 2027.xnt");
        host().reset();
        SetPluginBundlePath(bundle);
        host().addBundle(
            {bundle, QString::fromLatin1(kLumoraBundleIdentifier), QStringLiteral("18.0.0"), QString(), QString()});
        LumoraPlugin::instance().services().alertHandler = [](const AlertRequest& alert) {
            std::fprintf(stderr, "alert: %s\n", qPrintable(alert.message));
            return kAlertFirstButton;
        };
        // as the plug-in library does before it activates
        LumoraPlugin::instance().installFrontEnd(QStringLiteral("browser"), InstallBrowserControllers);
        LumoraPlugin::instance().installFrontEnd(QStringLiteral("tools"), InstallToolsControllers);
        activated_ = host().activate(&LumoraActivate) == 0;
        utilities_.addMenu(&xtensions_)->setProperty("xtTag", 9);
        host().menuBuild(&utilities_);
    }
    ~Bench() {
        host().deactivateAll();
        DeactivateCB(nullptr);
        host().reset();
        ClearHostHandles(HostFunctions());
        LumoraPlugin::instance().services().alertHandler = {};
    }

    bool ready() const { return activated_ && LumoraPlugin::instance().window().mainWindow(); }

    bool open(const QByteArray& json, const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size()) return false;
        file.close();
        QString error;
        if (!host().openProjectFromJson(json, path, &error)) {
            std::fprintf(stderr, "cannot open the project: %s\n", qPrintable(error));
            return false;
        }
        LumoraWindow* window = &LumoraPlugin::instance().window();
        window->mainWindow()->resize(1000, 700);
        window->mainWindow()->show();
        window->resetAndLoadAgain();
        if (auto* tools = window->mainWindow()->findChild<QAbstractButton*>(QStringLiteral("toolsModeButton")))
            tools->click();
        tab_ = window->mainWindow()->findChild<ToolsTab*>();
        return tab_ != nullptr;
    }

    template <class T>
    void set(const Preference<T>& key, const std::type_identity_t<T>& value) {
        settings_.set(key, value);
    }

    // Relink All of `toolsType` on a fresh tools table, waited for; the
    // milliseconds from the click to the batch's end, -1 when it did not
    // end well.
    double relinkAll(long toolsType, long expected) {
        set(SettingsKey::toolsType, qint64(toolsType));
        tab_->controller().forceNewToolsTable();
        QEventLoop loop;
        long done = -1;
        QObject::connect(&tab_->batchControl(), &ToolsBatchControl::finished, &loop,
                         [&](const QString&, long doneCount, long, bool) {
                             done = doneCount;
                             loop.quit();
                         });
        QElapsedTimer timer;
        timer.start();
        if (!tab_->dispatcher().runRelinkAll(toolsType) || !tab_->batchControl().isRunning()) {
            std::fprintf(stderr, "the batch of tool %ld did not start\n", toolsType);
            return -1;
        }
        loop.exec();
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (done != expected) {
            std::fprintf(stderr, "tool %ld: %ld of %ld rows done\n", toolsType, done, expected);
            return -1;
        }
        return ms;
    }

private:
    static xthost::Host& host() { return xthost::Host::instance(); }

    bool activated_ = false;
    QMenu utilities_{QStringLiteral("Utilities")};
    QMenu xtensions_{QStringLiteral("XTensions Tools")};
    PreferenceAccess settings_{LumoraPlugin::instance().settings()};
    ToolsTab* tab_ = nullptr;
};

struct Round {
    double copyMs = -1, cpMs = -1, moveMs = -1, mvMs = -1, renameMs = -1, renameSyscall = -1;
};

// One project of `count` pictures through copy, move and rename.
Round runRound(Bench& bench, const QString& root, int count, const QByteArray& bytes) {
    Round round;
    const QString originals = root + QStringLiteral("/originals");
    const QStringList files = writePictures(originals, count, bytes);
    // On disk before anything is timed: the first flush of a batch's journal
    // would otherwise wait for the set-up's gigabytes too.
    ::sync();
    if (files.size() != count || !bench.open(projectJson(files), root + QStringLiteral("/Batches.json"))) return round;

    round.cpMs = toolMs(QStringLiteral("cp"), originals, root + QStringLiteral("/cp"));
    ::sync();  // nor may the batch's own flushes wait for the copies of `cp`
    const QString copies = root + QStringLiteral("/copies");
    QDir().mkpath(copies);
    bench.set(SettingsKey::linkDestFolderChosen, true);
    bench.set(SettingsKey::linkDestFolderPath, copies);
    round.copyMs = bench.relinkAll(toolsTypeValue(ToolTypeCopy), count);

    // The boxes link the copies now: `mv` takes the originals, the batch the copies.
    round.mvMs = toolMs(QStringLiteral("mv"), originals, root + QStringLiteral("/mv"));
    const QString moved = root + QStringLiteral("/moved");
    QDir().mkpath(moved);
    bench.set(SettingsKey::linkDestFolderPath, moved);
    round.moveMs = bench.relinkAll(toolsTypeValue(ToolTypeMove), count);

    round.renameSyscall = renameSyscallMs(root + QStringLiteral("/mv"));
    bench.set(SettingsKey::renameKind, qint64(RenameKindReplaceText));
    bench.set(SettingsKey::renameReplaceText(1), QStringLiteral("picture"));
    bench.set(SettingsKey::renameReplaceWithText(1), QStringLiteral("image"));
    bench.set(SettingsKey::renameConsentAgreed, true);
    round.renameMs = bench.relinkAll(toolsTypeValue(ToolTypeRename), count);
    return round;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::max(500, std::atoi(argv[1])) : 2000;
    const qint64 kilobytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1024;

    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    if (!work.isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    const QString config = work.filePath(QStringLiteral("config"));
    QDir().mkpath(config);
    Bench bench(config);
    if (!bench.ready()) {
        std::fprintf(stderr, "the plug-in or its window did not load\n");
        return 1;
    }
    const QByteArray bytes = pictureBytes(kilobytes * 1024);

    std::printf("pictures=%d\nfile_kb=%lld\n", count, static_cast<long long>(bytes.size() / 1024));
    Round rounds[2];
    const int counts[2] = {500, count};
    for (int i = 0; i < 2; ++i) {
        const QString root = work.filePath(QStringLiteral("round-%1").arg(counts[i]));
        rounds[i] = runRound(bench, root, counts[i], bytes);
        QDir(root).removeRecursively();
    }
    const Round& small = rounds[0];
    const Round& large = rounds[1];
    const auto perFile = [](double ms, int n) { return ms / n; };
    const auto ratio = [](double a, double b) { return a / std::max(b, 0.001); };
    const QString n = QString::number(count);
    print(QStringLiteral("copy_relink_s_") + n, large.copyMs / 1000);
    print(QStringLiteral("cp_s_") + n, large.cpMs / 1000);
    print(QStringLiteral("copy_ratio_to_cp"), ratio(large.copyMs, large.cpMs));
    // Copy and move relinks wait for the host's breathing time after each
    // relink: a floor no file step can go under.
    print(QStringLiteral("relink_pauses_s_") + n,
          std::chrono::duration<double>(LinkBatchOptions{}.pauseAfterRelink).count() * count);
    print(QStringLiteral("move_relink_s_") + n, large.moveMs / 1000);
    print(QStringLiteral("mv_s_") + n, large.mvMs / 1000);
    print(QStringLiteral("move_ratio_to_mv"), ratio(large.moveMs, large.mvMs));
    print(QStringLiteral("rename_relink_s_") + n, large.renameMs / 1000);
    print(QStringLiteral("rename_syscalls_s_") + n, large.renameSyscall / 1000);
    print(QStringLiteral("rename_ratio_to_syscalls"), ratio(large.renameMs, large.renameSyscall));
    const struct {
        const char* name;
        double smallMs, largeMs;
    } perFileRows[] = {{"copy", small.copyMs, large.copyMs},
                       {"move", small.moveMs, large.moveMs},
                       {"rename", small.renameMs, large.renameMs}};
    for (const auto& row : perFileRows) {
        print(QStringLiteral("%1_ms_per_file_500").arg(row.name), perFile(row.smallMs, 500));
        print(QStringLiteral("%1_ms_per_file_%2").arg(row.name, n), perFile(row.largeMs, count));
        print(QStringLiteral("%1_growth").arg(row.name), ratio(perFile(row.largeMs, count), perFile(row.smallMs, 500)));
    }
    return 0;
}
