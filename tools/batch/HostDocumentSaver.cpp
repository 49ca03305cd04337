/*
 * Saves the front document through the host's table of functions and turns the outcome into a
 * Result: a missing function or a nonzero host error becomes a Failure.
 */
#include "tools/batch/HostDocumentSaver.h"

#include "core/host/HostGroups.h"

#include <QCoreApplication>
#include <QThread>

Result<void> HostDocumentSaver::saveFrontDocument() {
    Q_ASSERT_X(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread(),
               "saveFrontDocument", "the host is called on the main thread only");
    const XTFilesGroup* files = host_.xtfile_funchndl;
    // Either the group or its entry can be null, so both are tested before the call.
    if (!files || !files->saveFrontDocument)
        return Failure{-1, QStringLiteral("The host offers no way to save the document")};
    if (const XTError error = files->saveFrontDocument(0, 0); error != 0)
        return Failure{static_cast<long>(error), QStringLiteral("The host could not save the document")};
    return Success();
}
