// The host's renderings of the pictures that have no preview of their own
// (EPS, missing, embedded, no disk file), as a user meets them: whichever
// view the window opens in, every rendering the host wrote shows on screen,
// at every opening.
#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "HostRun.h"
#include "core/settings/SettingsKeys.h"

namespace {

// The stand-in host's rendering of a box it cannot read: a flat grey card.
bool IsHostCardGrey(QRgb pixel) {
    return std::abs(qRed(pixel) - 200) <= 4 && std::abs(qGreen(pixel) - 200) <= 4 && std::abs(qBlue(pixel) - 200) <= 4;
}

// Separate grey cards of at least `minArea` pixels in the image.
int CountGreyCards(const QImage& shot, int minArea) {
    const QImage image = shot.convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    int cards = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[size_t(y) * w + x] || !IsHostCardGrey(image.pixel(x, y))) continue;
            int area = 0;
            std::vector<QPoint> stack{{x, y}};
            seen[size_t(y) * w + x] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++area;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + d;
                    if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h) continue;
                    char& mark = seen[size_t(n.y()) * w + n.x()];
                    if (mark || !IsHostCardGrey(image.pixel(n))) continue;
                    mark = 1;
                    stack.push_back(n);
                }
            }
            if (area >= minArea) ++cards;
        }
    return cards;
}

void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.isDir())
            CopyFolder(entry.filePath(), QDir(to).filePath(entry.fileName()));
        else
            QFile::copy(entry.filePath(), QDir(to).filePath(entry.fileName()));
    }
}

QProcessEnvironment HomeEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_CONFIG_HOME", home.filePath("config"));
    env.insert("XDG_CACHE_HOME", home.filePath("cache"));
    env.insert("XDG_DATA_HOME", home.filePath("data"));
    env.remove("LUMORA_CONFIG_DIR");
    return env;
}

struct Opening {
    std::unique_ptr<QTemporaryDir> home = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> host = std::make_unique<QProcess>();
    QString shot() const { return home->filePath("shot.png"); }
    QStringList renderings() const {
        return QDir(home->filePath("cache/com.norvelsoftware.XTension.Lumora/Thumbnails"))
            .entryList({"*.png"}, QDir::Files);
    }
};

// Stores a larger window in the settings, so that the grid shows
// two columns and the gallery six rows.
void WidenWindow(const QString& settingsFile) {
    QFile file(settingsFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject suite = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QJsonObject values = suite["values"].toObject();
    QJsonObject preferences = values[kPreferencesSuiteKey].toObject();
    QJsonObject value = preferences["value"].toObject();
    value[SettingsKey::windowWidth] = QJsonObject{{"type", "real"}, {"value", 1580}};
    value[SettingsKey::windowHeight] = QJsonObject{{"type", "real"}, {"value", 1000}};
    preferences["value"] = value;
    values[kPreferencesSuiteKey] = preferences;
    suite["values"] = values;
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(suite).toJson());
}

struct View {
    const char* button;
    int renderingsInSight;  // pictures needing the host that the view shows
};

class HostThumbnails : public ::testing::TestWithParam<View> {};

TEST_P(HostThumbnails, EveryRenderingShowsAtEveryOpening) {
    // The window opens in the view chosen at the last session.
    QTemporaryDir chosen;
    const HostRun choose =
        RunHost(chosen, {"--project", kSampleProject, "--invoke", "Norvel Lumora…", "--wait", "300", "--click",
                         GetParam().button, "--click", "doneButton", "--wait", "100", "--quit"});
    ASSERT_EQ(choose.exitCode, 0) << choose.err.toStdString();
    WidenWindow(chosen.filePath("config/com.norvelsoftware.XTension.Lumora18.Bundle.json"));

    // Six openings, three hosts at once: an opening spends most of its time
    // waiting for the grab (under a second of processor time), so three share
    // two cores without starving the renderings past the grab, and the test
    // stays well under 20 s there.
    constexpr int kOpenings = 6;
    constexpr int kAtOnce = 3;
    for (int first = 0; first < kOpenings; first += kAtOnce) {
        std::vector<Opening> batch(static_cast<size_t>(kAtOnce));
        for (Opening& opening : batch) {
            CopyFolder(chosen.filePath("config"), opening.home->filePath("config"));
            opening.host->setProcessEnvironment(HomeEnvironment(*opening.home));
            opening.host->start(XTHOST_EXE,
                                {"--project", kSampleProject, "--invoke", "Norvel Lumora…", "--wait", "3000", "--grab",
                                 opening.shot(), "--click", "doneButton", "--wait", "100", "--quit"});
        }
        for (size_t i = 0; i < batch.size(); ++i) {
            Opening& opening = batch[i];
            SCOPED_TRACE(QStringLiteral("opening %1").arg(first + int(i) + 1).toStdString());
            ASSERT_TRUE(opening.host->waitForFinished(60000));
            ASSERT_EQ(opening.host->exitCode(), 0) << opening.host->readAllStandardError().toStdString();
            const QStringList renderings = opening.renderings();
            EXPECT_GE(renderings.size(), GetParam().renderingsInSight) << renderings.join(", ").toStdString();
            const QImage shot(opening.shot());
            ASSERT_FALSE(shot.isNull());
            EXPECT_GE(CountGreyCards(shot, 40), renderings.size()) << renderings.join(", ").toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachView, HostThumbnails,
                         ::testing::Values(View{"listViewButton", 4}, View{"gridViewButton", 2},
                                           View{"galleryViewButton", 1}));

}  // namespace
