#pragma once

// Runs the staged host as a user would, with its own settings, cache and
// data folders under `home`, and collects what it printed.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

inline const QString kSampleProject = QStringLiteral(LUMORA_STAGE_DIR "/examples/Sample Project/Sample Project.json");

struct HostRun {
    int exitCode = -1;
    QString out, err;
};

// `extra` adds or replaces variables of the host's environment.
inline HostRun RunHost(const QTemporaryDir& home, const QStringList& arguments,
                       const QProcessEnvironment& extra = QProcessEnvironment()) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath("cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath("data"));
    env.remove(QStringLiteral("LUMORA_CONFIG_DIR"));
    for (const QString& name : extra.keys()) env.insert(name, extra.value(name));
    QProcess host;
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(XTHOST_EXE), arguments);
    HostRun run;
    if (!host.waitForFinished(90000)) {
        host.kill();
        host.waitForFinished();
        return run;
    }
    run.exitCode = host.exitCode();
    run.out = QString::fromUtf8(host.readAllStandardOutput());
    run.err = QString::fromUtf8(host.readAllStandardError());
    return run;
}
