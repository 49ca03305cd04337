/*
 * Composes a picture's new file name from five configurable slots and, where rules apply, merges
 * it with the old name. `setComposedNewName` comes first and stores the joined slots in
 * `renamedName`; `applyNameRules` then tests the old name and either rules the row out or replaces
 * `renamedName` with the outcome of the chosen action. Both work from the settings snapshot and
 * document names the composer holds, so all rows handled by one composer see the same settings.
 * The remaining methods give the panel its template, example and summary texts from that snapshot.
 */
#include "tools/rename/NewNameComposition.h"

#include "core/PictureInventory.h"
#include "core/settings/SettingsKeys.h"
#include "tools/match/NameTextMatch.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>

namespace {

constexpr qint64 kMaxLeadingZeroDigits = 999;

// A numbered key by a slot counted from 0.
template <class Family>
auto slotKey(const Family& family, quint64 slot) {
    // The keys count from 1: slot 0 reads key 1 and slot 4 reads key 5.
    return family(long(slot + 1));
}

QString extensionOf(const QString& name) {
    return pathExtension(name);
}

// With "ignore extensions" and an extension, the name without it; else the
// whole name.
qsizetype namePartLength(const QString& name, bool ignoreExtensions) {
    const QString extension = extensionOf(name);
    if (!ignoreExtensions || extension.isEmpty()) return name.size();
    return name.size() - extension.size() - 1;
}

// With "photo.jpg" and "_b" the result is "photo_b.jpg" when extensions are ignored, and
// "photo.jpg_b" when they are not.
QString withSuffixBeforeExtension(const QString& name, const QString& suffix, bool ignoreExtensions) {
    const QString extension = extensionOf(name);
    if (ignoreExtensions && !extension.isEmpty())
        return deletingPathExtension(name) + suffix + QLatin1Char('.') + extension;
    return name + suffix;
}

}  // namespace

QString nameComponentLabel(qint64 type) {
    switch (type) {
        case NameComponentLayout:
            return QStringLiteral("[Layout]");
        case NameComponentProject:
            return QStringLiteral("[Project]");
        case NameComponentOldNameNoExtension:
            return QStringLiteral("[Old name no ext.]");
        case NameComponentOldExtension:
            return QStringLiteral("[Old ext.]");
        case NameComponentOldNameWithExtension:
            return QStringLiteral("[Old name + ext.]");
        case NameComponentStandardExtension:
            return QStringLiteral("[Standard ext.]");
        case NameComponentPageNumber:
            return QStringLiteral("[Page #]");
        case NameComponentSection:
            return QStringLiteral("[Section]");
        case NameComponentSerial:
            return QStringLiteral("[Serial]");
        case NameComponentCustom:
            return QStringLiteral("[Custom]");
        default:
            return {};
    }
}

bool CompareStrings(const QString& phrase, const QString& name, qint64 condition, bool ignoreCase,
                    bool ignoreDiacriticals, bool ignoreExtensions, qint64* location) {
    // Only a null string is turned away; an empty phrase goes on to the comparison. `location` is
    // left as it was on this path.
    if (phrase.isNull() || name.isNull()) return false;
    if (location) *location = 0;
    // Only the end of the name is cut, so a position found here is valid in the full name too.
    const QString compared = ignoreExtensions ? deletingPathExtension(name) : name;
    const TextMatchOptions options{ignoreCase, ignoreDiacriticals};
    // A `location` of 0 can mean "found at the start" or "not found"; the returned value tells
    // them apart.
    const auto report = [location](const std::optional<TextRange>& found) {
        if (found && location) *location = found->start;
        return found.has_value();
    };
    switch (condition) {
        case NameConditionIs:
            return textsAreEqual(phrase, compared, options);
        case NameConditionIsNot:
            return !textsAreEqual(phrase, compared, options);
        case NameConditionContains:
            return report(findPhrase(compared, phrase, options));
        case NameConditionDoesNotContain:
            // `location` is filled when the phrase is found, which is when this condition answers
            // false.
            return !report(findPhrase(compared, phrase, options));
        case NameConditionStartsWith:
            // No position to report: a phrase at the start is at 0, which `location` already
            // holds.
            return textStartsWith(compared, phrase, options);
        case NameConditionEndsWith:
            return report(findPhraseAtEnd(compared, phrase, options));
        default:
            return false;
    }
}

QString serialNumberWithFormat(qint64 n, qint64 format) {
    switch (format) {
        case SerialFormatDecimal:
            return QString::number(n);
        case SerialFormatCapitalLetters:
        case SerialFormatSmallLetters: {
            const char first = format == SerialFormatCapitalLetters ? 'A' : 'a';
            QString letters;
            // Works from the last letter to the first. Taking 1 off before each division makes 26
            // a plain Z with nothing carried, as there is no zero digit. For 28, c is 27: 27 % 26
            // = 1 gives B and 27 / 26 = 1 is left, which gives A, so the result is "AB". Below 1
            // the loop does not run and no letters come out.
            while (n >= 1) {
                const qint64 c = n - 1;
                letters.prepend(QLatin1Char(static_cast<char>(first + c % 26)));
                n = c / 26;
            }
            return letters;
        }
        default:
            return QString();
    }
}

QString stringAddingLeadingZeros(const QString& text, qint64 digits) {
    // The panel keeps 1 … 999; a damaged setting must not ask for a huge fill.
    const qint64 wanted = std::clamp<qint64>(digits, 1, kMaxLeadingZeroDigits);
    // Longer text is never cut: with 3 digits "7" becomes "007" and "1234" stays as it is.
    if (text.size() >= wanted) return text.isNull() ? QStringLiteral("") : text;
    return QString(wanted - text.size(), QLatin1Char('0')) + text;
}

QString standardFileExtensionForFileAtPath(const QString& path) {
    // Folders are kept out as well, since the MIME database has a type for them too.
    if (path.isEmpty() || !QFileInfo(path).isFile()) return QStringLiteral("");
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    // The default type is application/octet-stream, Qt's answer for content it does not recognise,
    // so it counts as unknown.
    if (!type.isValid() || type.isDefault()) return QStringLiteral("");
    return type.preferredSuffix();
}

NewNameComposer::NewNameComposer(PreferencesSnapshot settings, DocumentNames document)
    : settings_(std::move(settings)), document_(std::move(document)) {}

NewNameComposer NewNameComposer::fromLiveSettings(const PreferenceAccess& settings, const PictureInventory& inventory) {
    return NewNameComposer(settings.snapshot(),
                           DocumentNames{inventory.docStatus.layoutName, inventory.docStatus.projectName});
}

// One switch and one digit count serve both page numbers and serials.
QString NewNameComposer::withLeadingZeros(const QString& text) const {
    if (!settings_.get(SettingsKey::renameLeadingZeros)) return text;
    return stringAddingLeadingZeros(text, settings_.get(SettingsKey::renameLeadingZerosDigits));
}

// The slot's type setting picks the source of the text. A type without a case leaves the value
// null, which becomes "" at the end, so such a slot adds nothing to the name. The example line has
// no file behind it, hence the fixed texts for the parts that would need one.
QString NewNameComposer::newNameComponentString(const nameComponentRec& component) const {
    // A larger slot would ask for a numbered key that does not exist.
    if (component.slot >= kNameComponentSlots) return QStringLiteral("");
    const bool example = component.isExample != 0;
    QString value;
    switch (settings_.get(slotKey(SettingsKey::renameNewNameType, component.slot))) {
        case NameComponentLayout:
            value = document_.layoutName;
            break;
        case NameComponentProject:
            value = settings_.get(SettingsKey::renameRemoveDocumentExtension)
                        ? deletingPathExtension(document_.projectName)
                        : document_.projectName;
            break;
        case NameComponentOldNameNoExtension:
            value = example ? QStringLiteral("OldName") : deletingPathExtension(component.fileName);
            break;
        case NameComponentOldExtension:
            // The dot is part of the component, so the old name without extension followed by this
            // slot gives "photo" + ".jpg".
            value = example ? QStringLiteral(".jpg") : QLatin1Char('.') + extensionOf(component.fileName);
            break;
        case NameComponentOldNameWithExtension:
            value = example ? QStringLiteral("OldName.jpg") : component.fileName;
            break;
        case NameComponentStandardExtension:
            value = example ? QStringLiteral(".jpeg")
                            : QLatin1Char('.') + standardFileExtensionForFileAtPath(component.filePath);
            break;
        case NameComponentPageNumber:
            // Master-page pictures have no page number: their label is used as is.
            if (example)
                value = withLeadingZeros(QStringLiteral("1"));
            else if (component.pageNumber >= 1)
                value = withLeadingZeros(QString::number(component.pageNumber));
            else
                value = component.pageLabel;
            break;
        case NameComponentSection:
            // The label is used unpadded, even with leading zeros switched on.
            value = example ? QStringLiteral("1") : component.pageLabel;
            break;
        case NameComponentSerial:
            // Formatted first, then padded, so letters are filled too: serial 3 in capitals with 3
            // digits gives "00C". The example line takes this path as well, with the slot's start
            // serial.
            value = withLeadingZeros(
                serialNumberWithFormat(component.serial, settings_.get(SettingsKey::renameSerialFormat)));
            break;
        case NameComponentCustom:
            value = settings_.get(slotKey(SettingsKey::renameCustomString, component.slot));
            break;
        default:
            break;
    }
    return value.isNull() ? QStringLiteral("") : value;
}

// `component` is a copy, so each pass can overwrite its slot and serial without touching the
// caller's. Slots are joined in order with nothing between them: layout "Spring", custom "_" and
// serial 7 padded to 3 digits give "Spring_007".
QString NewNameComposer::composeName(nameComponentRec component, const SerialValues& serials) const {
    // Starts empty but not null: `applyNameRules` skips a record whose `renamedName` is null, and
    // a name of five empty slots is not meant to look like one never composed.
    QString name = QStringLiteral("");
    for (int slot = 0; slot < kNameComponentSlots; ++slot) {
        component.slot = static_cast<quint64>(slot);
        component.serial = serials[static_cast<size_t>(slot)];
        name += newNameComponentString(component);
    }
    return name;
}

void NewNameComposer::setComposedNewName(PicInfo& record, const SerialValues& serials) const {
    nameComponentRec component;
    component.fileName = record.fileNameString;
    component.filePath = record.filePathString;
    component.pageLabel = record.pageNumberString;
    // A page number of 0 makes the page slot fall back to the page label.
    component.pageNumber = record.isInMasterPage ? 0 : record.pageNumber;
    record.renamedName = composeName(component, serials);
}

// `renamedName` is both input and output: on entry the composed name, on return the final one.
// Compose again before applying rules a second time, or the earlier result is taken for the new
// part.
void NewNameComposer::applyNameRules(PicInfo& record, const QString& phrase, qint64 condition2, qint64 thenType,
                                     const QString& originalFileName) const {
    if (originalFileName.isNull() || phrase.isNull() || record.renamedName.isNull()) return;
    // Without this check an unknown condition would get false from `CompareStrings` and rule the
    // row out, instead of leaving it alone.
    if (condition2 < NameConditionIs || condition2 > NameConditionEndsWith) return;
    const bool ignoreCase = settings_.get(SettingsKey::renameIgnoreCase);
    const bool ignoreDiacriticals = settings_.get(SettingsKey::renameIgnoreDiacriticals);
    const bool ignoreExtensions = settings_.get(SettingsKey::renameIgnoreFileExtensions);

    // A row ruled out keeps its composed `renamedName`; only `renameType` tells that it is not to
    // be renamed.
    if (!CompareStrings(phrase, originalFileName, condition2, ignoreCase, ignoreDiacriticals, ignoreExtensions)) {
        record.renameType = 5;  // ruled out
        return;
    }

    const QString& oldName = originalFileName;
    const QString newName = record.renamedName;
    const TextMatchOptions options{ignoreCase, ignoreDiacriticals};
    // Phrase replacements stay inside the name part; the extension is kept.
    const qsizetype nameEnd = namePartLength(oldName, ignoreExtensions);
    // Only the text before `nameEnd` is searched, and the rest is put back unchanged. With
    // "IMG_1.jpg" and extensions ignored, `nameEnd` is 5: "IMG_1" is searched and ".jpg" appended.
    // Otherwise the whole name is searched and the appended part is empty.
    const auto replaced = [&](const std::function<QString(QStringView)>& by) {
        return replaceOccurrencesWith(oldName.left(nameEnd), phrase, options, by) + oldName.mid(nameEnd);
    };
    const auto withoutPhrase = [&] { return replaced([](QStringView) { return QString(); }); };

    QString result;
    switch (thenType) {
        case ThenReplacePhraseByNewName:
            // For "IMG_1.jpg", phrase "IMG" and new name "Trip", this gives "Trip_1.jpg".
            result = replaced([&](QStringView) { return newName; });
            break;
        case ThenNewName:
            // Nothing of the old name survives, its extension included; an extension has to come
            // from one of the slots.
            result = newName;
            break;
        // Inserting keeps the phrase as it stands in the old name (its own case
        // and accents), not as typed.
        case ThenInsertNewNameBeforePhrase:
            result = replaced([&](QStringView matched) { return newName + matched.toString(); });
            break;
        case ThenInsertNewNameAfterPhrase:
            result = replaced([&](QStringView matched) { return matched.toString() + newName; });
            break;
        case ThenNewNameAsPrefix:
            result = newName + oldName;
            break;
        case ThenNewNameAsSuffix:
            result = withSuffixBeforeExtension(oldName, newName, ignoreExtensions);
            break;
        case ThenRemovePhrase:
            result = withoutPhrase();
            break;
        case ThenRemovePhraseNewNameAsPrefix:
            result = newName + withoutPhrase();
            break;
        case ThenRemovePhraseNewNameAsSuffix:
            // The phrase goes first, then the suffix is placed: "IMG_1.jpg" without "IMG" is
            // "_1.jpg", and "Trip" makes it "_1Trip.jpg" when extensions are ignored.
            result = withSuffixBeforeExtension(withoutPhrase(), newName, ignoreExtensions);
            break;
        default:
            return;  // no action: the row keeps its state
    }
    // Reached only through an action that set `result`, so the name and the ready state change
    // together.
    record.renamedName = result;
    record.renameType = 1;  // ready
}

QString NewNameComposer::composedTemplateForDisplay() const {
    QStringList labels;
    for (quint64 slot = 0; slot < kNameComponentSlots; ++slot) {
        const QString label = nameComponentLabel(settings_.get(slotKey(SettingsKey::renameNewNameType, slot)));
        // Slots without a label are left out before joining, so an unused slot between two used
        // ones leaves no doubled " + ".
        if (!label.isEmpty()) labels << label;
    }
    return labels.isEmpty() ? QStringLiteral("[]") : labels.join(QStringLiteral(" + "));
}

QString NewNameComposer::composedExampleName() const {
    nameComponentRec component;
    component.isExample = 1;
    component.pageNumber = 1;
    SerialValues starts{};
    for (quint64 slot = 0; slot < kNameComponentSlots; ++slot)
        starts[slot] = settings_.get(slotKey(SettingsKey::renameSerialStart, slot));
    return composeName(component, starts);
}

std::optional<QString> NewNameComposer::ruleAppliedSummary() const {
    switch (settings_.get(SettingsKey::renameApplyRulesType)) {
        case 0:
            return QStringLiteral("Rename all images with new name");
        case 1: {
            // Indexed by the `NameCondition` value, so the order must match that enum. Each entry
            // ends in a space because the quoted phrase follows directly, as in "Rename if image
            // old name contains 'IMG'".
            static const char* const conditionWords[] = {"is ",          "is not ",   "contains ", "doesn't contain ",
                                                         "starts with ", "ends with "};
            QString summary = QStringLiteral("Rename if image old name ");
            const long condition = settings_.get(SettingsKey::renameIfConditional2Type);
            // A condition outside 0 to 5 leaves its words out rather than reading past the table.
            if (condition >= 0 && condition < 6) summary += QString::fromLatin1(conditionWords[condition]);
            summary += QStringLiteral("'%1'").arg(settings_.get(SettingsKey::renameConditionalPhraseString));
            return summary;
        }
        default:
            return std::nullopt;
    }
}
