// Helpers for the host library's tests: a linked-in test plug-in that keeps
// its set-up record, and a fixture that starts every test from a clean host.
#pragma once

#include "Host.h"
#include "Model.h"

#include <xt/xtapi.h>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace hosttest {

inline constexpr uint32_t kTestXTension = XT_FOURCC('T', 'E', 'S', 'T');

// The set-up record handed to the last activated test entry.
inline XTSetupRec* gSetup = nullptr;

inline int32_t testSetup(void* record) {
    gSetup = static_cast<XTSetupRec*>(record);
    return gSetup->prepareGlue(gSetup, 5, 219, 0x42BC0000);
}

inline int32_t testEntry(XTActivateRec* rec) {
    if (!rec->accept(rec, kTestXTension, 0, 5, 0x42BC0014, 0)) return XT_ERR_REFUSED;
    if (rec->registerSetup(rec, testSetup, 1, 200, 0) != 0) return XT_ERR_REFUSED;
    rec->finish(rec, 200);
    return 0;
}

// A function group through the set-up record; null when refused.
template <typename Group>
const Group* group(int32_t id) {
    XTGroupHandle handle = nullptr;
    if (!gSetup || gSetup->requestGroup(gSetup, id, &handle) != 0) return nullptr;
    return static_cast<const Group*>(handle);
}

inline QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) ADD_FAILURE() << "cannot write " << path.toStdString();
    f.write(bytes);
    return path;
}

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        host().deactivateAll();
        host().reset();
        gSetup = nullptr;
        ASSERT_TRUE(dir.isValid());
    }
    void TearDown() override {
        host().deactivateAll();
        host().reset();
    }
    static xthost::Host& host() { return xthost::Host::instance(); }
    // Activates the test entry; the groups are then reachable through group<>().
    void activate() { ASSERT_EQ(host().activate(testEntry), 0); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

}  // namespace hosttest
