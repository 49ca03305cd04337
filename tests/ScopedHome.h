// Points HOME at a folder of the test's own while it lives, so the hidden
// folders of "the home" are decoys the test made, never the user's.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

class ScopedHome {
public:
    explicit ScopedHome(const QString& home) : saved_(qgetenv("HOME")) { qputenv("HOME", QFile::encodeName(home)); }
    ~ScopedHome() { qputenv("HOME", saved_); }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    QByteArray saved_;
};
