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

// The host's environment as a user's own: settings, cache and data folders
// under `home`, offscreen.
inline QProcessEnvironment HostEnvironment(const QTemporaryDir& home) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath("config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath("cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath("data"));
    env.remove(QStringLiteral("LUMORA_CONFIG_DIR"));
    return env;
}

// Waits for a started host (killed after 90 s) and collects what it printed.
inline HostRun FinishHost(QProcess& host) {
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

// `extra` adds or replaces variables of the host's environment.
inline HostRun RunHost(const QTemporaryDir& home, const QStringList& arguments,
                       const QProcessEnvironment& extra = QProcessEnvironment()) {
    QProcessEnvironment env = HostEnvironment(home);
    for (const QString& name : extra.keys()) env.insert(name, extra.value(name));
    QProcess host;
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(XTHOST_EXE), arguments);
    return FinishHost(host);
}
