#pragma once

// A small FAT volume mounted through FUSE (mkfs.vfat + fusefat) for tests of
// volumes without POSIX modes, hard links, no-replace or exchanging renames.
// `skipReason()` says why none could be had (a tool missing, no /dev/fuse, a
// refused mount): the test cannot run here (CannotRunHere.h). The volume is
// unmounted when the object goes.

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <sys/stat.h>

class FatVolume {
public:
    FatVolume() {
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.vfat"), {"/usr/sbin", "/sbin"});
        const QString fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
        if (mkfs.isEmpty() || fusefat.isEmpty()) {
            skipReason_ = QStringLiteral("%1 is not installed (scripts/setup.sh installs it)")
                              .arg(mkfs.isEmpty() ? QStringLiteral("mkfs.vfat") : QStringLiteral("fusefat"));
            return;
        }
        if (!QFile::exists(QStringLiteral("/dev/fuse"))) {
            skipReason_ = QStringLiteral("/dev/fuse is missing: FUSE mounts are not possible here");
            return;
        }
        image_ = work_.filePath(QStringLiteral("fat.img"));
        mountPoint_ = work_.filePath(QStringLiteral("mnt"));
        QDir().mkpath(mountPoint_);
        QFile image(image_);
        if (!image.open(QIODevice::WriteOnly) || !image.resize(16 * 1024 * 1024)) {
            skipReason_ = QStringLiteral("cannot make the volume image");
            return;
        }
        image.close();
        if (run(mkfs, {image_}) != 0) {
            skipReason_ = QStringLiteral("mkfs.vfat failed");
            return;
        }
        if (run(fusefat, {QStringLiteral("-o"), QStringLiteral("rw+"), image_, mountPoint_}) != 0 || !mounted()) {
            skipReason_ = QStringLiteral("fusefat could not mount the volume (FUSE refused?)");
            return;
        }
        mountedHere_ = true;
    }
    ~FatVolume() {
        if (!mountedHere_) return;
        for (int attempt = 0; attempt < 20 && mounted(); ++attempt) {
            run(QStringLiteral("fusermount"), {QStringLiteral("-u"), mountPoint_});
            if (mounted()) QThread::msleep(100);
        }
    }

    QString skipReason() const { return skipReason_; }
    QString path() const { return mountPoint_; }

private:
    static int run(const QString& program, const QStringList& arguments) {
        QProcess process;
        process.start(program, arguments);
        if (!process.waitForFinished(20000)) return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // A mount point sits on a device other than its parent's.
    bool mounted() const {
        struct stat here {};
        struct stat parent {};
        return ::stat(QFile::encodeName(mountPoint_).constData(), &here) == 0 &&
               ::stat(QFile::encodeName(work_.path()).constData(), &parent) == 0 && here.st_dev != parent.st_dev;
    }

    QTemporaryDir work_;
    QString image_;
    QString mountPoint_;
    QString skipReason_;
    bool mountedHere_ = false;
};
