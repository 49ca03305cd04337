// Feeds arbitrary bytes to the host's project loader (JSON text). The host
// must refuse or accept without crashing, and whatever it accepts must save
// and read back to the same project.
#include "Host.h"
#include "Model.h"
#include "ProjectFile.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    xthost::Host& host = xthost::Host::instance();
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    QString error;
    if (!host.openProjectFromJson(json, QString(), &error)) {
        if (error.isEmpty()) {
            std::fprintf(stderr, "refused without a message\n");
            std::abort();
        }
        return 0;
    }
    const QByteArray saved = xthost::serializeProject(host.model().project());
    xthost::Project again;
    if (!xthost::parseProject(saved, &again, &error)) {
        std::fprintf(stderr, "saved project does not read back: %s\n%s\n", qPrintable(error), saved.constData());
        std::abort();
    }
    if (xthost::serializeProject(again) != saved) {
        std::fprintf(stderr, "saved project reads back different:\n%s\n", saved.constData());
        std::abort();
    }
    host.closeProject();
    return 0;
}
