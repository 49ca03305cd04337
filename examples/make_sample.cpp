// make_sample OUTDIR: writes OUTDIR/"Sample Project"/ with a "Links" folder of
// real picture files and "Sample Project.json" pointing at them.
#include "sample_art.h"
#include "sample_catalog.h"
#include "sample_files.h"
#include "sample_project.h"

#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>

namespace {

using Writer = std::function<void(const QString& path, const sample::PictureFile& file)>;

// Maps a catalog file name to the function that produces that picture. The key is a std::string,
// so lookups compare the text and not the address of the char pointer. Each name in kWrittenFiles
// needs an entry here, because writeLinks looks it up with at(), which throws std::out_of_range
// for a name without one.
const std::map<std::string, Writer>& writers() {
    using namespace sample;
    static const std::map<std::string, Writer> table{
        {kHarbour.name, [](auto& path, auto& f) { writeCameraJpeg(path, drawHarbour(f.pixelWidth, f.pixelHeight)); }},
        {kPortrait.name,
         [](auto& path, auto& f) {
             writeTiff(path, drawPortrait(f.pixelWidth, f.pixelHeight), {false, false, f.dpi});
         }},
        {kBrochure.name,
         [](auto& path, auto& f) {
             writeTiff(path, drawHarbour(f.pixelWidth, f.pixelHeight), {true, false, f.dpi});
         }},
        {kMap.name,
         [](auto& path, auto& f) {
             writeTiff(path, drawMap(f.pixelWidth, f.pixelHeight), {false, true, f.dpi});
         }},
        {kLogo.name, [](auto& path, auto& f) { writePng(path, drawLogo(f.pixelWidth), f.dpi); }},
        {kDiagram.name, [](auto& path, auto&) { writeDiagramEps(path); }},
        {kPhoto.name, [](auto& path, auto&) { writePhotoEps(path); }},
        {kFlyer.name, [](auto& path, auto&) { writeFlyerPdf(path); }},
        {kModified.name,
         [](auto& path, auto& f) { writePlainJpeg(path, drawMap(f.pixelWidth, f.pixelHeight), f.dpi); }},
        {kStamp.name, [](auto& path, auto& f) { writePng(path, drawStamp(f.pixelWidth), f.dpi); }},
    };
    return table;
}

// Whole-second modification times keep the stored dates exact and the
// generated project identical from one build to the next.
void setModificationTime(const QString& path, const QDateTime& time) {
    const timespec stamp{time.toSecsSinceEpoch(), 0};
    // utimensat expects the access time first and the modification time second; both get the same
    // value.
    const timespec times[2]{stamp, stamp};
    if (utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        throw std::runtime_error((path + ": cannot set modification time").toStdString());
}

// Spaces the file times ten minutes apart in catalog order: the first gets 09:30 UTC, the tenth 9
// * 600 s later, at 11:00. Reordering kWrittenFiles therefore changes the dates.
void writeLinks(const QDir& links) {
    const QDateTime firstTime(QDate(2024, 3, 15), QTime(9, 30), Qt::UTC);
    int index = 0;
    for (const auto& file : sample::kWrittenFiles) {
        const QString path = links.absoluteFilePath(file.name);
        writers().at(file.name)(path, file);
        // Has to follow the writer, since writing the file sets its time to now.
        setModificationTime(path, firstTime.addSecs(600 * index++));
    }
    // The project expects this one to be missing, also after a rerun.
    QFile::remove(links.absoluteFilePath(sample::kLost.name));
}

// QSaveFile collects the text in a temporary file and replaces the target only in commit(), so a
// failed write leaves an earlier project file as it was.
void writeProject(const QString& path, const QDir& links) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(sample::buildSampleProject(links)).toJson(QJsonDocument::Indented)) < 0 ||
        !file.commit())
        throw std::runtime_error((path + ": cannot write project").toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing text needs a GUI application, never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen during construction, so the variable has to be set before. The
    // constructor also removes the options it knows from argc and argv, which is why the argument
    // count is checked afterwards.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample OUTDIR\n");
        return 2;
    }
    const QDir project(QDir(QFile::decodeName(argv[1])).absoluteFilePath("Sample Project"));
    const QDir links(project.absoluteFilePath("Links"));
    try {
        // Creates OUTDIR as well if needed and succeeds when the folders exist, so a rerun writes
        // into the same place.
        if (!QDir().mkpath(links.path())) throw std::runtime_error((links.path() + ": cannot create").toStdString());
        writeLinks(links);
        writeProject(project.absoluteFilePath("Sample Project.json"), links);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_sample: %s\n", e.what());
        return 1;
    }
    return 0;
}
