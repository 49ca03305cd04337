#include "platform/FolderCase.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <random>

FolderCase ProbeFolderCase(const QString& folder) {
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        // Letters only, so the flipped name differs in every character.
        QString name = QStringLiteral(".lumora-case-");
        for (int i = 0; i < 12; ++i) name += QChar('a' + random() % 26);
        const QByteArray lower = QFile::encodeName(QDir(folder).filePath(name));
        const QByteArray upper = QFile::encodeName(QDir(folder).filePath(name.toUpper()));
        struct stat info {};
        // The flipped name must not exist on its own, or its answer would
        // say nothing about the folder.
        if (::lstat(upper.constData(), &info) == 0) continue;
        const int fd = ::open(lower.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return FolderCase::Unknown;
        }
        ::close(fd);
        // Found under the flipped name: the folder folds case. Inode numbers
        // are not compared: FUSE volumes may give each looked-up name its own.
        const FolderCase answer =
            ::lstat(upper.constData(), &info) == 0 ? FolderCase::Insensitive : FolderCase::Sensitive;
        ::unlink(lower.constData());
        return answer;
    }
    return FolderCase::Unknown;
}
