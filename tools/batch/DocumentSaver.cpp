/*
 * Builds the text for a failed save: the cause if known, then the code.
 */
#include "tools/batch/DocumentSaver.h"

QString DocumentSaveFailureText(const Failure& failure) {
    QString text = QStringLiteral("The document could not be saved");
    if (!failure.message.isEmpty()) text += QStringLiteral(": ") + failure.message;
    return text + QStringLiteral(" (%1)").arg(failure.code);
}
