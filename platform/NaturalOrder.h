#pragma once

// The natural order of names that the lists sort by, as a file manager shows
// them: numbers inside texts by value, case ignored, the user's locale.

#include <QCollator>

// Qt's collator ignores numeric mode and case folding in the C locale, so
// that one borrows English's rules.
QCollator NaturalCollator();
