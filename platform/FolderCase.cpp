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
        const int fd = ::open(lower.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return FolderCase::Unknown;
        }
        ::close(fd);
        struct stat a {
        }, b{};
        FolderCase answer = FolderCase::Sensitive;
        if (::stat(upper.constData(), &b) == 0 && ::stat(lower.constData(), &a) == 0 && a.st_dev == b.st_dev &&
            a.st_ino == b.st_ino)
            answer = FolderCase::Insensitive;
        ::unlink(lower.constData());
        return answer;
    }
    return FolderCase::Unknown;
}

bool NamesCollideInFolder(const QString& a, const QString& b, FolderCase folderCase) {
    if (a == b) return true;
    if (folderCase == FolderCase::Sensitive) return false;
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
