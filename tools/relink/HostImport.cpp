/*
 * Turns a path into a host string, then a URI, then an import into the box, recording how far it
 * got in the answer that imported() sums up.
 */
#include "tools/relink/HostImport.h"

HostImportAnswer ImportFileIntoBox(const HostGroups& host, xtboxid box, const QString& path) {
    HostImportAnswer answer;
    XTHostString* text = nullptr;
    if (!host.xtstr_funchndl || host.xtstr_funchndl->fromText(path.toUtf8().constData(), &text) != 0 || !text)
        return answer;
    answer.madeString = true;
    host.xtstr_funchndl->isEmpty(text, &answer.emptyString);
    if (!answer.emptyString) {
        if (!host.xturi_funchndl || !host.xtfilter_funchndl) {
            answer.result = XT_ERR_PARAM;
        } else {
            XTURI* uri = nullptr;
            answer.result = host.xturi_funchndl->make(text, &uri);
            if (answer.result == 0 && uri) {
                int16_t status = 0;
                answer.result = host.xtfilter_funchndl->importPicture(box, uri, 0, 0, &status);
                answer.status = status;
            }
            // The URI and the string are both disposed of here whether or not the import worked,
            // since neither leaves this function.
            if (uri) host.xturi_funchndl->dispose(uri);
        }
    }
    host.xtstr_funchndl->release(text);
    return answer;
}
