/*
 * Sorts the display list by one picture attribute and carries out the Select menu on the same
 * entries. Both jobs go through sortRecordFor, which reduces a picture to one text, number or
 * date; the sort then orders these values, while the menu tests them with sortRecordsMatch.
 * Attribute and direction come from the caller or from the settings, and small helpers turn menu
 * items and header clicks into codes without storing anything. Entry counts arrive apart from the
 * list, so entriesInUse limits them before entries are touched.
 */
#include "browser/model/LumoraSorting.h"

#include "browser/model/PictureAttributes.h"
#include "core/DisplayFilter.h"
#include "core/PictureInventory.h"
#include "core/PictureLists.h"
#include "core/settings/PreferenceAccess.h"
#include "core/settings/SettingsKeys.h"
#include "platform/NaturalOrder.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The count may disagree with the list, so it is cut to what the list holds: 12 for a list of 10
// gives 10, and a negative count gives 0, which leaves the loops below nothing to do.
long entriesInUse(const DisplayPictureList& list, long count) {
    return std::clamp<long>(count, 0, static_cast<long>(list.size()));
}

// Total orders, so that sorting never meets an inconsistent comparison: NaN
// before every number, an invalid (missing) date before every date.
int compareNumbers(double a, double b) {
    // Subtracting the flags orders NaN without comparing it: NaN against 5 gives 0 - 1 = -1, 5
    // against NaN gives 1, and two NaN give 0. With plain < a NaN would seem equal to every
    // number, which breaks the ordering std::stable_sort requires.
    if (std::isnan(a) || std::isnan(b)) return int(!std::isnan(a)) - int(!std::isnan(b));
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareDates(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid() || !b.isValid()) return int(a.isValid()) - int(b.isValid());
    return a < b ? -1 : (b < a ? 1 : 0);
}

QString textOf(const sortRecord& r) {
    return r.stringValue.value_or(QString());
}

QDateTime dateOf(const sortRecord& r) {
    return r.dateValue.value_or(QDateTime());
}

}  // namespace

sortRecord sortRecordFor(const PicInfo& r, long code) {
    sortRecord value;
    // Each helper fills one field and returns a copy of the record, so a case of the switch ends
    // with a single field set.
    auto number = [&value](double n) {
        value.numberValue = n;
        return value;
    };
    auto text = [&value](const QString& s) {
        value.stringValue = s;
        return value;
    };
    // The field set here must be of the kind valueKindForAttribute names, because the sort reads
    // just that one. If they differed, every entry would fall back to the same default and the
    // sort would change nothing. Numbers come from the raw fields, not the cell texts, so 9 sorts
    // before 10.
    switch (code) {
        case PictureAttributeAngle:
            return number(r.angle);
        case PictureAttributeProfile:
            return text(r.colorProfileString);
        case PictureAttributeApplication:
            return text(r.defaultApplicationString);
        // In double precision, width × height is exact for any real picture.
        case PictureAttributeDimensions:
            // The value is the area, so 3000 × 2000 and 2000 × 3000 both give 6000000 and count as
            // equal in sorting and selecting.
            return number(double(r.width) * double(r.height));
        case PictureAttributeEffectiveResolution:
            return number(r.effectiveResolution);
        case PictureAttributeEPSColors:
            return number(double(r.customColorsCount));
        case PictureAttributeEPSFonts:
            return number(double(r.totalEPSFontsValue()));
        case PictureAttributeFolder:
            return text(r.folderString);
        case PictureAttributeFormat:
            return text(r.formatString);
        case PictureAttributeLayer:
            return text(r.layerString);
        case PictureAttributeModel:
            return text(r.colorModelString);
        case PictureAttributeModified:
            value.dateValue = r.modifiedDate;
            return value;
        case PictureAttributePage:
            return number(double(r.pageNumber));
        case PictureAttributePath:
            return text(r.filePathString);
        case PictureAttributePrintStatus:
            return text(r.suppressPrintingString);
        case PictureAttributeResolution:
            return number(r.resolution);
        case PictureAttributeScaling:
            return number(r.scalingValue());
        case PictureAttributeSize:
            return number(double(r.fileSize));
        case PictureAttributeStatus:
            return text(r.pictureStatusString);
        case PictureAttributeVolume:
            return text(r.volumeString);
        default:
            return text(r.fileNameString);  // Name, Thumb and codes without a value
    }
}

sortRecord GetSortRecord(const PictureInventory& inventory, long displayIndex, long code) {
    if (displayIndex < 0 || displayIndex >= entriesInUse(inventory.displayPicList, inventory.displayPicCount))
        return sortRecordFor(PicInfo(), code);
    return sortRecordFor(inventory.displayPicList[size_t(displayIndex)], code);
}

bool sortRecordsMatch(const sortRecord& a, const sortRecord& b) {
    // A text on either side decides the comparison, so a text never matches a number, a date or a
    // record without a value.
    if (a.stringValue || b.stringValue) {
        // Null and empty texts both show as a blank cell, so they are the same value.
        return a.stringValue.has_value() == b.stringValue.has_value() &&
               QString::compare(textOf(a), textOf(b), Qt::CaseInsensitive) == 0;
    }
    if (a.numberValue || b.numberValue) return a.numberValue == b.numberValue;
    if (a.dateValue || b.dateValue) {
        if (a.dateValue.has_value() != b.dateValue.has_value()) return false;
        // Both dates are present here, since at least one is and the line above ruled out a single
        // one. Two invalid dates match.
        return compareDates(*a.dateValue, *b.dateValue) == 0;
    }
    return true;
}

bool propertyKeyForColumn(long code) {
    return code >= PictureAttributeAngle && code <= PictureAttributeVolume;
}

void sortPictureList(DisplayPictureList& list, long count, long code, bool ascending) {
    const long n = entriesInUse(list, count);
    // With fewer than two entries there is nothing to order, and a code outside 2..23 would
    // otherwise sort by file name.
    if (n < 2 || !propertyKeyForColumn(code)) return;

    std::vector<sortRecord> keys;
    keys.reserve(n);
    // The values are read once per entry rather than at each comparison. They stay in the list's
    // present order, so keys[i] belongs to list[i] until the reorder at the end.
    for (long i = 0; i < n; ++i) keys.push_back(sortRecordFor(list[size_t(i)], code));

    const AttributeValueKind kind = valueKindForAttribute(code);
    const QCollator collator = NaturalCollator();
    auto compare = [&](const sortRecord& a, const sortRecord& b) {
        switch (kind) {
            case AttributeValueKind::Text:
                return collator.compare(textOf(a), textOf(b));
            case AttributeValueKind::Number:
                return compareNumbers(a.numberValue.value_or(0), b.numberValue.value_or(0));
            case AttributeValueKind::Date:
                return compareDates(dateOf(a), dateOf(b));
        }
        return 0;
    };

    // The collator may still call two different texts equal; a stable sort
    // keeps such entries, like all equal ones, in their present order.
    std::vector<long> order(n);
    // Indexes are sorted instead of entries: values 3, 1, 3 give the order 1, 0, 2 when ascending.
    std::iota(order.begin(), order.end(), 0L);
    std::stable_sort(order.begin(), order.end(), [&](long a, long b) {
        const int c = compare(keys[a], keys[b]);
        // Descending tests for c > 0 instead of reversing an ascending result, which would also
        // reverse equal entries. Values 3, 1, 3 give 0, 2, 1, with the two 3s still in sequence.
        return ascending ? c < 0 : c > 0;
    });

    // The entries are reordered, never the records they refer to.
    list.reorder(order);
}

void sortDisplayListByColumn(PictureInventory& inventory, long code, bool ascending) {
    sortPictureList(inventory.displayPicList, inventory.displayPicCount, code, ascending);
}

void sortPictureListBySettings(const PreferenceAccess& settings, DisplayPictureList& list, long count) {
    const long attribute = settings.get(SettingsKey::sortAttribute);
    if (entriesInUse(list, count) == 0 || attribute == PictureAttributeNone) return;
    const long order = settings.get(SettingsKey::sortOrder);
    // A stored order that is neither value is refused here, as the comparison in the call below
    // would take it for descending.
    if (order != SortOrderAscending && order != SortOrderDescending) return;
    sortPictureList(list, count, attribute, order == SortOrderAscending);
}

void SortFileList(const PreferenceAccess& settings, PictureInventory& inventory) {
    sortPictureListBySettings(settings, inventory.displayPicList, inventory.displayPicCount);
}

void ForceResortOfPictureList(const PreferenceAccess& settings, PictureInventory& inventory) {
    // Rebuilding has to come first: it fills the display list again, so an order sorted in before
    // it would be lost.
    buildDisplayPictureList(inventory);
    SortFileList(settings, inventory);
}

std::optional<long> sortAttributeForPopUpItem(long item) {
    // Items follow the codes one lower, so item 1 gives 2 and item 20 gives 21. Item 21 skips code
    // 22, Thumb, and gives Volume, 23. popUpItemForSortAttribute is the inverse and has no item
    // for Thumb.
    if (item >= 1 && item <= 20) return item + 1;
    if (item == 21) return long(PictureAttributeVolume);
    return std::nullopt;
}

std::optional<long> popUpItemForSortAttribute(long code) {
    if (code >= PictureAttributeAngle && code <= PictureAttributeStatus) return code - 1;
    if (code == PictureAttributeVolume) return 21L;
    return std::nullopt;
}

SortChoice sortChoiceAfterHeaderClick(const SortChoice& current, long clickedAttribute) {
    SortChoice next = current;
    // The old attribute must be compared before it is replaced below. From attribute 2 ascending,
    // a click on 2 gives 2 descending, and a click on 5 gives 5 ascending.
    if (clickedAttribute == current.attribute) next.order = toggledSortOrder(current.order);
    next.attribute = clickedAttribute;
    return next;
}

long toggledSortOrder(long order) {
    return order == SortOrderAscending ? SortOrderDescending : SortOrderAscending;
}

std::optional<long> selectAttributeForMenuItem(long item) {
    // Item 5 gives code 2 and item 24 gives 21. Items 3 and 4 have no code, and Thumb has no item.
    if (item >= SelectMenuItemFirstAttribute && item < SelectMenuItemVolume) return item - 3;
    if (item == SelectMenuItemVolume) return long(PictureAttributeVolume);
    return std::nullopt;
}

void selectAllPictures(DisplayPictureList& list, long count) {
    for (long i = 0; i < entriesInUse(list, count); ++i) list[size_t(i)].hilited = true;
}

void selectNoPictures(DisplayPictureList& list, long count) {
    for (long i = 0; i < entriesInUse(list, count); ++i) list[size_t(i)].hilited = false;
}

void invertPictureSelection(DisplayPictureList& list, long count) {
    for (long i = 0; i < entriesInUse(list, count); ++i) list[size_t(i)].hilited = !list[size_t(i)].hilited;
}

bool selectPicturesMatchingFirstSelected(DisplayPictureList& list, long count, long code) {
    const long n = entriesInUse(list, count);
    // First means first in the present display order, so sorting the list can change which entry
    // serves as the reference.
    const auto first = std::find_if(list.begin(), list.begin() + n, [](const PicInfo& r) { return r.hilited; });
    if (first == list.begin() + n) return false;
    const sortRecord reference = sortRecordFor(*first, code);
    for (long i = 0; i < n; ++i) {
        // Entries that do not match are left alone rather than cleared, so the selection can only
        // grow.
        if (sortRecordsMatch(sortRecordFor(list[size_t(i)], code), reference)) list[size_t(i)].hilited = true;
    }
    return true;
}

void selectPopUpAction(PictureInventory& inventory, long item) {
    switch (item) {
        case SelectMenuItemAll:
            selectAllPictures(inventory.displayPicList, inventory.displayPicCount);
            break;
        case SelectMenuItemNone:
            selectNoPictures(inventory.displayPicList, inventory.displayPicCount);
            break;
        case SelectMenuItemInvert:
            invertPictureSelection(inventory.displayPicList, inventory.displayPicCount);
            break;
        default:
            if (const auto code = selectAttributeForMenuItem(item))
                selectPicturesMatchingFirstSelected(inventory.displayPicList, inventory.displayPicCount, *code);
            break;
    }
    // Sent once after the whole change, and also when the item had no code or nothing was
    // selected.
    inventory.announceSelectionChanged();
}
