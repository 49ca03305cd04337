#pragma once

// Small file-making helpers shared by the platform tests.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace lumora_test {

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A FIFO nobody writes to: opening it for reading the ordinary way blocks.
inline bool makeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

} // namespace lumora_test
