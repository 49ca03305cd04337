// Times the file search engine on a generated tree of 200,000 empty files in
// 20,000 folders: locating 1,000 wanted names by exact name, by the default
// "contains" match and by fuzzy match (distance 2), against GNU find piped
// into a fixed-string grep of the same names. Prints name=value lines.
//
// Usage: bench_search [root]   (default: a fresh folder under /tmp, removed at the end)
#include "core/settings/SettingsKeys.h"
#include "tools/search/FileSearchEngine.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kTopFolders = 100;
constexpr int kJobsPerTop = 10;
// Must not exceed the 19 entries of kLeafNames, because buildTree uses the leaf number as an index
// into that array.
constexpr int kLeavesPerJob = 19;  // with the job and top folders: 20,100 folders
constexpr int kFilesPerLeaf = 10;  // 190,000 files in leaves
constexpr int kFilesPerJob = 10;   // + 10,000 beside them
constexpr int kWanted = 1000;

const char* const kWords[] = {"beach",  "sunset", "logo",   "product", "portrait", "team",   "office",   "city",
                              "night",  "forest", "winter", "summer",  "studio",   "detail", "packshot", "hero",
                              "banner", "cover",  "spring", "autumn",  "harbour",  "bridge", "garden",   "kitchen"};
const char* const kLeafNames[] = {"Images", "Scans",  "Final",  "Raw",    "Selects", "Retouched", "Web",
                                  "Print",  "Layout", "Assets", "Export", "Old",     "Proofs",    "Logos",
                                  "Icons",  "Photos", "Misc",   "Review", "Archive"};

// Names as a working studio's disks hold them: camera files, descriptive
// names with serials, versions and dates.
std::string realisticName(std::mt19937& random) {
    // Yields 0 to n - 1, so n must be above zero. Callers add an offset where zero is not wanted:
    // 1 + pick(12) is a month from 1 to 12.
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    auto word = [&] { return std::string(kWords[pick(std::size(kWords))]); };
    // Ample for every pattern below: the longest words have eight letters, so
    // "packshot-packshot-0042-final.png" takes 32 characters.
    char buffer[160];
    switch (pick(8)) {
        case 0:
            std::snprintf(buffer, sizeof buffer, "IMG_%04d.%s", pick(10000), pick(2) ? "JPG" : "jpg");
            break;
        case 1:
            std::snprintf(buffer, sizeof buffer, "DSC%05d.%s", pick(100000), pick(2) ? "NEF" : "jpg");
            break;
        case 2:
            std::snprintf(buffer, sizeof buffer, "%s_%s_%03d.tif", word().c_str(), word().c_str(), pick(1000));
            break;
        case 3:
            // Only 24 * 24 * 9 = 5,184 different names can come from this pattern, while about an
            // eighth of 200,000 files use it. The same name therefore turns up in many folders,
            // and main has to remove duplicates when it picks the wanted names.
            std::snprintf(buffer, sizeof buffer, "%s %s v%d.psd", word().c_str(), word().c_str(), 1 + pick(9));
            break;
        case 4:
            std::snprintf(buffer, sizeof buffer, "Scan %04d-%02d-%02d (%d).pdf", 2015 + pick(10), 1 + pick(12),
                          1 + pick(28), 1 + pick(5));
            break;
        case 5:
            std::snprintf(buffer, sizeof buffer, "logo-%s-%s-%d.eps", word().c_str(), word().c_str(), pick(100));
            break;
        case 6:
            std::snprintf(buffer, sizeof buffer, "P%07d.ORF", pick(10000000));
            break;
        default:
            std::snprintf(buffer, sizeof buffer, "%s-%s-%04d-final.png", word().c_str(), word().c_str(), pick(10000));
            break;
    }
    return buffer;
}

// Mode "w" creates the file, or empties one that is already there. The folder must exist, since
// fopen does not make it; false means the file could not be opened.
bool touch(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) return false;
    std::fclose(file);
    return true;
}

// Builds the tree and returns every file name made.
std::vector<std::string> buildTree(const std::string& root) {
    // A fixed seed, so that repeated runs draw the same sequence of numbers and their timings can
    // be compared.
    std::mt19937 random(20270417);
    std::vector<std::string> names;
    names.reserve(200000);
    auto addFiles = [&](const std::string& folder, int count) {
        for (int f = 0; f < count; ++f) {
            // The name is drawn before the file is made, so a file that fails is left out of the
            // list without shifting the names drawn after it.
            const std::string name = realisticName(random);
            if (touch(folder + "/" + name)) names.push_back(name);
        }
    };
    for (int t = 0; t < kTopFolders; ++t) {
        const std::string top = root + "/Client " + std::to_string(t);
        QDir().mkpath(QString::fromStdString(top));
        for (int j = 0; j < kJobsPerTop; ++j) {
            // Numbers the jobs across all clients: client 3, job 4 becomes Job_2034, and the whole
            // range is 2000 to 2999.
            const std::string job = top + "/Job_" + std::to_string(2000 + t * kJobsPerTop + j);
            // Has to come before addFiles, which cannot write into a folder that is not there.
            QDir().mkpath(QString::fromStdString(job));
            addFiles(job, kFilesPerJob);
            for (int l = 0; l < kLeavesPerJob; ++l) {
                const std::string leaf = job + "/" + kLeafNames[l];
                QDir().mkpath(QString::fromStdString(leaf));
                addFiles(leaf, kFilesPerLeaf);
            }
        }
    }
    return names;
}

// Result of one timed search. It starts at zero, which is also what main prints for a contender
// that was skipped.
struct EngineRun {
    double ms = 0;
    long candidates = 0;
    long found = 0;
};

// The whole engine: wanted names as missing pictures of a tools list, the
// run on its worker, the candidates applied to the rows on this thread.
EngineRun runEngine(const QString& root, const std::vector<std::string>& wanted, QVariantMap options) {
    std::vector<PicInfo> rows;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        PicInfo row;
        row.pictureID = long(i) + 1;
        row.pictureStatus = PictureStatusMissing;
        row.fileNameString = QString::fromStdString(wanted[i]);
        row.filePathString = "/gone/" + row.fileNameString;
        rows.push_back(row);
    }
    // The engine gets pointers to this count and to the rows. Both are complete before it is built
    // and are declared ahead of it, so they outlive it.
    long count = long(rows.size());
    // Starts from the full default preferences and then overrides what the benchmark depends on:
    // the chosen folder, its subfolders, and files of every kind rather than images alone.
    QVariantMap values = LumoraGlobals::defaultPreferences(QDateTime::currentDateTime());
    values.insert(SettingsKey::toolsType, 0);
    values.insert(SettingsKey::searchWhereType, 2);
    values.insert(SettingsKey::searchFolderChosen, true);
    values.insert(SettingsKey::searchFolderPath, root);
    values.insert(SettingsKey::otherMissingImagesSearchSubfolders, true);
    values.insert(SettingsKey::searchOnlyImageFiles, false);
    // Applied last, so the caller's options win over both the defaults and the values set above.
    for (auto it = options.cbegin(); it != options.cend(); ++it) values.insert(it.key(), it.value());
    std::atomic<bool> searching{false};
    FileSearchEnvironment environment;
    environment.toolsRows = &rows;
    environment.toolsCount = &count;
    // Captures the values by copy, so each snapshot is built from the same settings however often
    // the function is called.
    environment.settings = [values] { return PreferencesSnapshot(values); };
    environment.searchInProgress = &searching;
    FileSearchEngine engine(environment);
    bool ended = false;
    // The hooks are filled by position and only the fourth, the end of the run, is set. A change
    // to their order in the engine has to be followed here, or the loop below would never see the
    // end.
    engine.setHooks({{}, {}, {}, [&](const SearchRunEnd&) { ended = true; }, {}, {}});

    QElapsedTimer timer;
    timer.start();
    // The clock starts just before this call, so preparing the rows, the settings and the engine
    // is not timed. The loop below keeps this thread's events moving until the end hook sets the
    // flag; it has no time limit of its own.
    engine.startSearch(QString());
    while (!ended) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    EngineRun run;
    run.ms = timer.nsecsElapsed() / 1e6;
    for (const PicInfo& row : rows) {
        // Adds up all candidates, while found counts the rows that have at least one: lists of 3,
        // 0 and 1 entries give 4 candidates and 2 found.
        run.candidates += row.search_FoundList.size();
        if (!row.search_FoundList.isEmpty()) ++run.found;
    }
    return run;
}

// Times find piped into grep and returns milliseconds. When lines is not null, a second, untimed
// pass stores the number of matching lines there.
double runFind(const QString& root, const QString& namesFile, long* lines) {
    QProcess find, grep;
    // The pipe has to be set up before either process starts.
    find.setStandardOutputProcess(&grep);
    grep.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    find.start("find", {root, "-type", "f"});
    // The wanted names are fixed strings (-F) read from the file (-f), matched without regard to
    // case (-i) anywhere in the printed path.
    grep.start("grep", {"-iF", "-f", namesFile});
    find.waitForFinished(-1);
    grep.waitForFinished(-1);
    const double ms = timer.nsecsElapsed() / 1e6;
    // Counting runs in a separate pipeline after the time has been taken, so it adds nothing to
    // the returned value.
    if (lines) {
        QProcess findAgain, count;
        findAgain.setStandardOutputProcess(&count);
        findAgain.start("find", {root, "-type", "f"});
        count.start("grep", {"-ciF", "-f", namesFile});
        findAgain.waitForFinished(-1);
        count.waitForFinished(-1);
        *lines = count.readAllStandardOutput().trimmed().toLong();
    }
    return ms;
}

// On Linux ru_maxrss is in kilobytes, so 204,800 becomes 200.0. It is the highest value since the
// process started, tree building included, and leaves out the find and grep children.
double peakRssMb() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Made even when a root is given, because the file of wanted names goes here. The default tree
    // lies inside it and is removed with it, while a tree elsewhere stays for the next run.
    QTemporaryDir tempDir(QDir::tempPath() + "/lumora-bench-search-XXXXXX");
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : tempDir.path() + "/tree";
    if (!tempDir.isValid() || !QDir().mkpath(root)) {
        std::fprintf(stderr, "no folder for the tree\n");
        return 1;
    }

    QElapsedTimer build;
    build.start();
    // A tree left by an earlier run (given as the argument) is used as it is.
    std::vector<std::string> names;
    // The first client folder is the sign of an existing tree. In that case build_tree_ms reports
    // the time to list and sort the names instead of creating files.
    if (QDir(root + "/Client 0").exists()) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) names.push_back(QFileInfo(it.next()).fileName().toStdString());
        // Directory listing order is not fixed. Sorting gives the seeded shuffle below the same
        // input on each run over this tree.
        std::sort(names.begin(), names.end());
    } else {
        names = buildTree(root.toStdString());
    }
    std::printf("files=%zu\nbuild_tree_ms=%.0f\n", names.size(), build.nsecsElapsed() / 1e6);

    std::vector<std::string> wanted;
    std::mt19937 random(7);
    std::vector<std::string> shuffled = names;
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    for (const std::string& name : shuffled) {
        // Keeps each name once. The linear search stays cheap because the list stops at 1,000
        // entries; a tree with fewer distinct names gives a shorter list.
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end()) wanted.push_back(name);
        if (int(wanted.size()) == kWanted) break;
    }
    const QString namesFile = tempDir.path() + "/wanted-names.txt";
    {
        // The enclosing block closes the file, and so flushes it, before grep reads it.
        QFile file(namesFile);
        if (!file.open(QIODevice::WriteOnly)) return 1;
        // One name per line, the form grep -f expects.
        for (const std::string& name : wanted) file.write((name + "\n").c_str());
    }

    runFind(root, namesFile, nullptr);  // warm the folder cache for every contender

    // BENCH_ONLY=exact|contains|fuzzy times one contender alone (for a profiler).
    const QString only = qEnvironmentVariable("BENCH_ONLY");
    // An unset or empty variable runs all three engine searches; a value that matches none of the
    // names runs none of them. The find pipeline is timed either way.
    const auto wantedRun = [&](const char* name) { return only.isEmpty() || only == QLatin1String(name); };
    const EngineRun exact =
        wantedRun("exact") ? runEngine(root, wanted, {{SettingsKey::searchMatchNameExactly, true}}) : EngineRun{};
    const EngineRun contains =
        wantedRun("contains") ? runEngine(root, wanted, {{SettingsKey::searchMatchNameExactly, false}}) : EngineRun{};
    // Exact matching is switched off along with turning fuzzy matching on, so the run does not
    // depend on the default of either setting.
    const EngineRun fuzzy = wantedRun("fuzzy") ? runEngine(root, wanted,
                                                           {{SettingsKey::searchMatchNameExactly, false},
                                                            {SettingsKey::searchFuzzyMatch, true},
                                                            {SettingsKey::searchFuzzyThreshold, 1}})
                                               : EngineRun{};
    long findLines = 0;
    const double findMs = runFind(root, namesFile, &findLines);

    std::printf("exact_ms=%.1f\n", exact.ms);
    std::printf("contains_ms=%.1f\n", contains.ms);
    std::printf("fuzzy_ms=%.1f\n", fuzzy.ms);
    std::printf("find_ms=%.1f\n", findMs);
    // Below 1 the engine was faster than find and grep: 50 ms against 100 ms prints 0.50. A
    // skipped contender prints 0.00.
    std::printf("exact_ratio=%.2f\n", exact.ms / findMs);
    std::printf("contains_ratio=%.2f\n", contains.ms / findMs);
    std::printf("fuzzy_ratio=%.2f\n", fuzzy.ms / findMs);
    // Found cannot exceed the number of wanted names, but candidates can, since one name may lie
    // in several folders.
    std::printf("exact_found=%ld\nexact_candidates=%ld\n", exact.found, exact.candidates);
    std::printf("contains_candidates=%ld\nfuzzy_candidates=%ld\n", contains.candidates, fuzzy.candidates);
    // Counts paths, not names: a path that contains two wanted names is one line.
    std::printf("find_matching_lines=%ld\n", findLines);
    std::printf("peak_rss_mb=%.1f\n", peakRssMb());
    return 0;
}
