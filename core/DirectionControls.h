#pragma once

// File names as the views show them. A name may carry the invisible
// characters that set the direction of text (U+202A-U+202E, U+2066-U+2069):
// "photo<U+202E>gpj.exe" would read as "photoexe.jpg". Where a name or a
// path is shown, each such character is drawn as U+FFFD instead, so the
// name reads in the order its characters are stored and its real extension
// shows; the name itself (the record, the file) keeps them.

#include <QString>

QString WithDirectionControlsShown(const QString& text);
