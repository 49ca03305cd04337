/*
 * Links the preset list in the settings to a table, a few buttons and the markers of the current
 * tool panel. Three numberings meet here: a table row is an ordinal plus one, an ordinal counts
 * the presets of one type, and the list index is looked up from the ordinal whenever a record is
 * needed. Choosing a row stores its ordinal, copies the preset's values into the live preferences
 * and raises the changed flag; a queued check later lowers that flag and decides on the markers.
 * Table changes made by the code itself run under gIsMyTableChange, so that they don't count as a
 * choice by the user.
 */
#include "tools/presets/LumoraCustomPresets.h"

#include "core/PictureInventory.h"
#include "core/settings/LumoraGlobals.h"
#include "core/settings/SettingsKeys.h"
#include "ui/Appearance.h"
#include "ui/MessageOverlay.h"
#include "ui/PopUpPlacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace {

const QString kNoPreset = QStringLiteral("No Preset");

// Routes the end of a name edit through the controller, which decides
// whether the name may stand and stores it; the model is refreshed by the
// controller, never written by the editor.
class PresetNameDelegate : public QStyledItemDelegate {
public:
    PresetNameDelegate(LumoraCustomPresets& presets, QTableWidget* table)
        : QStyledItemDelegate(table), presets_(presets), table_(table) {}

    // The text goes by reference to textShouldEndEditing, and is stored by
    // controlTextDidEndEditing only when the first call accepts it. After a refusal the editor is
    // reopened through the event queue, because the view is still closing the present one while
    // this method runs.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line) return;
        QString text = line->text();
        const long row = index.row();
        if (presets_.textShouldEndEditing(row, text)) {
            presets_.controlTextDidEndEditing(row, text);
            return;
        }
        // Refused: the editor opens again, showing the stored name.
        QPointer<QTableWidget> table = table_;
        QMetaObject::invokeMethod(
            table_,
            [table, row] {
                // By the time the queued call runs the row may be gone, for instance after a
                // removal, so the row count is read anew.
                if (!table || row >= table->rowCount()) return;
                if (QTableWidgetItem* item = table->item(row, 0)) table->editItem(item);
            },
            Qt::QueuedConnection);
    }

private:
    LumoraCustomPresets& presets_;
    QTableWidget* table_;
};

// The panel's own control of `outlets`, null when it has none.
template <class Widget>
Widget* outletOf(const std::map<PresetType, QPointer<Widget>>& outlets, PresetType type) {
    // Null covers two cases: the type has no entry, or its widget has been destroyed and the
    // QPointer has cleared itself. Callers need just one test.
    const auto found = outlets.find(type);
    return found == outlets.end() ? nullptr : found->second.data();
}

}  // namespace

LumoraCustomPresets::LumoraCustomPresets(const PictureInventory& inventory, SettingsStore& settings,
                                         const ToolCatalog& tools)
    : settings_(settings), globals_(settings), inventory_(inventory), tools_(tools) {}

LumoraCustomPresets::~LumoraCustomPresets() {
    stopWatchingPresetChanges();
}

// The outlets are replaced as a whole, so the caller must pass the complete set. Unique
// connections let the same widgets be handed over again without a click running its action twice;
// a doubled toggle would open the pop-up and close it at once.
void LumoraCustomPresets::setOutlets(const Outlets& outlets) {
    outlets_ = outlets;
    QTableWidget* table = outlets_.presetsTableView;
    if (!table) return;
    table->setColumnCount(1);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    table->setItemDelegate(new PresetNameDelegate(*this, table));
    connect(table, &QTableWidget::itemSelectionChanged, this, &LumoraCustomPresets::tableViewSelectionDidChange,
            Qt::UniqueConnection);
    auto connectButton = [this](QAbstractButton* button, void (LumoraCustomPresets::*action)()) {
        if (button) connect(button, &QAbstractButton::clicked, this, action, Qt::UniqueConnection);
    };
    connectButton(outlets_.removePresetButton, &LumoraCustomPresets::removePresetButtonAction);
    connectButton(outlets_.revertButton, &LumoraCustomPresets::revertButtonAction);
    connectButton(outlets_.overwriteButton, &LumoraCustomPresets::overwriteButtonAction);
    connectButton(outlets_.presetsPopoverCloseButton, &LumoraCustomPresets::togglePresetsPopover);
    // Several types may share one button. Three slots holding the same button lead to three
    // connect calls but a single connection.
    for (const auto& [type, button] : outlets_.presetsSettingsButtons)
        connectButton(button, &LumoraCustomPresets::togglePresetsPopover);
}

void LumoraCustomPresets::awakeFromNib(QWidget* contentView) {
    // A second call does nothing while the first overlay is alive, so overlays don't pile up.
    if (!contentView || messageOverlayView_) return;
    messageOverlayView_ = MessageOverlayView::Install(contentView);
}

void LumoraCustomPresets::loadCustomPresetsControls() {
    reloadTable();
    if (QTableWidget* table = outlets_.presetsTableView) {
        table->horizontalHeader()->setStretchLastSection(true);
        table->horizontalHeader()->hide();
        table->verticalHeader()->hide();
        table->setShowGrid(false);
    }
    const QColor accent = colorForButton(QApplication::palette());
    for (QAbstractButton* button : {outlets_.revertButton.data(), outlets_.overwriteButton.data()}) {
        if (!button) continue;
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, accent);
        button->setPalette(palette);
    }
    hideModifiedYellowDotForCurrentTool();
    if (outlets_.modifiedPresetView) outlets_.modifiedPresetView->hide();
}

// Looked up from the stored tool type at each call and not kept, so a tool switch takes effect at
// the next call without telling this object.
const ToolPresets& LumoraCustomPresets::currentPanel() const {
    return tools_.presetsFor(settings_.get(SettingsKey::toolsType));
}

PresetType LumoraCustomPresets::presetTypeForCurrentTool() const {
    return currentPanel().type;
}

long LumoraCustomPresets::numberOfRowsInTableView() const {
    // The extra row is "No Preset": three presets of the type give four rows, and an empty list
    // still gives one.
    return numberOfPresetsOfType(globals_.getCustomPresetsValue(), presetTypeForCurrentTool()) + 1;
}

// Example: the list holds A and C of the current type with B of another type between them. Row 2
// is ordinal 1, which is list index 2, so the text is C. A row past the last preset gives an empty
// text.
QString LumoraCustomPresets::rowText(long row) const {
    if (row == 0) return kNoPreset;
    const QVariantList& presets = globals_.getCustomPresetsValue();
    const long index = globalPresetIndexForPresetTypeIndex(presets, row - 1, presetTypeForCurrentTool());
    return index < 0 ? QString() : presetRecordName(presets[index]);
}

long LumoraCustomPresets::selectedPresetOrdinal() const {
    return settings_.get(currentPanel().selectedPresetKey);
}

void LumoraCustomPresets::saveSelectedPresetForTypeIndex(long ordinal) {
    // Not tracked: choosing is not a settings change.
    settings_.set(currentPanel().selectedPresetKey, ordinal);
}

void LumoraCustomPresets::reloadTable() {
    QTableWidget* table = outlets_.presetsTableView;
    if (!table) return;
    // The old value is put back at the end, not plain false, because callers such as
    // addCustomPresetButtonAction have already set the flag and go on changing the table after
    // this returns.
    const bool wasMine = gIsMyTableChange;
    gIsMyTableChange = true;
    const long rows = numberOfRowsInTableView();
    table->clearContents();
    table->setRowCount(static_cast<int>(rows));
    for (long row = 0; row < rows; ++row) {
        auto* item = new QTableWidgetItem(rowText(row));
        if (row == 0) {
            QFont font = item->font();
            font.setItalic(true);
            font.setPointSize(11);
            item->setFont(font);
            item->setForeground(table->palette().color(QPalette::PlaceholderText));
            // Without the editable flag neither a double click nor the edit key opens an editor
            // here, so "No Preset" can't be renamed.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        } else {
            item->setForeground(labelColor(table->palette()));
            item->setFlags(item->flags() | Qt::ItemIsEditable);
        }
        table->setItem(static_cast<int>(row), 0, item);
    }
    gIsMyTableChange = wasMine;
}

// Gives -1 for no table or no selection, 0 for "No Preset", and 1 or more for a preset.
long LumoraCustomPresets::selectedTableRow() const {
    QTableWidget* table = outlets_.presetsTableView;
    if (!table) return -1;
    const QModelIndexList rows = table->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

// A row outside the table leaves the selection as it was. The flag keeps
// tableViewSelectionDidChange from applying the preset when the code, not the user, selects it.
void LumoraCustomPresets::selectTableRow(long row) {
    QTableWidget* table = outlets_.presetsTableView;
    if (!table || row < 0 || row >= table->rowCount()) return;
    const bool wasMine = gIsMyTableChange;
    gIsMyTableChange = true;
    table->selectRow(static_cast<int>(row));
    gIsMyTableChange = wasMine;
}

// Carries the stored ordinal over to the table: -1 selects row 0, 2 selects row 3. The rows must
// be filled first, so callers that change the list run reloadTable before this.
void LumoraCustomPresets::setPresetTableViewSelection() {
    const long ordinal = selectedPresetOrdinal();
    selectTableRow(ordinal < 0 ? 0 : ordinal + 1);
    if (outlets_.removePresetButton) outlets_.removePresetButton->setEnabled(ordinal != -1);
}

void LumoraCustomPresets::setCurrentPresetFieldText() {
    const PresetType type = presetTypeForCurrentTool();
    QLabel* field = outletOf(outlets_.currentPresetTextFields, type);
    if (!field) return;
    const QVariantList& presets = globals_.getCustomPresetsValue();
    // With "No Preset" chosen the ordinal is -1, the lookup gives -1 as well, and the field is
    // emptied.
    const long index = globalPresetIndexForPresetTypeIndex(presets, selectedPresetOrdinal(), type);
    field->setText(index < 0 ? QString() : presetRecordName(presets[index]));
    // The field may be too narrow for a long name.
    field->setToolTip(field->text());
}

void LumoraCustomPresets::hideModifiedYellowDotForCurrentTool() {
    if (QWidget* dot = outletOf(outlets_.modifiedYellowDots, presetTypeForCurrentTool())) dot->hide();
}

void LumoraCustomPresets::hideMarkers() {
    if (outlets_.modifiedPresetView) outlets_.modifiedPresetView->hide();
    hideModifiedYellowDotForCurrentTool();
}

void LumoraCustomPresets::beep() const {
    if (beep_)
        beep_();
    else
        QApplication::beep();
}

void LumoraCustomPresets::showBubble(const QString& text) const {
    if (messageOverlayView_)
        messageOverlayView_->displayBubbleWithText(text, QIcon(), kMessageBubbleCentered, kBubbleSeconds);
}

void LumoraCustomPresets::endEditing() const {
    // Moving focus off an open name editor commits it through the delegate.
    QTableWidget* table = outlets_.presetsTableView;
    QWidget* focus = QApplication::focusWidget();
    if (table && focus && table->isAncestorOf(focus)) table->setFocus();
}

// ---- Actions -----------------------------------------------------------------

void LumoraCustomPresets::togglePresetsPopover() {
    const ToolPresets& panel = currentPanel();
    QAbstractButton* button = outletOf(outlets_.presetsSettingsButtons, panel.type);
    if (outlets_.presetWindowTitle) outlets_.presetWindowTitle->setText(panel.title);
    QWidget* popover = outlets_.presetsPopover;
    if (!popover) return;
    if (popover->isVisible()) {
        // The name editor is closed while the table is still on screen, so a name being typed is
        // committed and not left open in a hidden pop-up.
        endEditing();
        popover->hide();
        return;
    }
    if (outlets_.presetsPopoverCloseButton) outlets_.presetsPopoverCloseButton->show();
    // Held over the whole refill. If the selection handler ran here, just opening the pop-up would
    // apply the preset and overwrite settings changed since it was chosen.
    const bool wasMine = gIsMyTableChange;
    gIsMyTableChange = true;
    reloadTable();
    setPresetTableViewSelection();
    setCurrentPresetFieldText();
    gIsMyTableChange = wasMine;
    // The position comes from the size, so the size is settled first. A pop-up embedded in another
    // widget is not moved.
    if (button && popover->isWindow()) {
        popover->adjustSize();
        popover->move(PopUpOriginBelow(button, popover->size()));
    }
    popover->show();
}

void LumoraCustomPresets::tableViewSelectionDidChange() {
    if (gIsMyTableChange) return;
    if (outlets_.removePresetButton) outlets_.removePresetButton->setEnabled(selectedTableRow() > 0);
    // Must come before the field text, which is looked up from the ordinal stored here.
    applyPresetSelection();
    setCurrentPresetFieldText();
}

// Works from the row selected in the table, not from the stored ordinal, and stores the ordinal
// itself. Rows below 1 store -1 and leave the live settings untouched.
void LumoraCustomPresets::applyPresetSelection() {
    hideMarkers();
    const long row = selectedTableRow();
    if (row < 1) {
        saveSelectedPresetForTypeIndex(-1);
        return;
    }
    saveSelectedPresetForTypeIndex(row - 1);
    const ToolPresets& panel = currentPanel();
    const QVariantList& presets = globals_.getCustomPresetsValue();
    const long index = globalPresetIndexForPresetTypeIndex(presets, row - 1, panel.type);
    if (index < 0) return;
    // Keys of the panel that the preset lacks keep their live values, and so do the settings of
    // other panels.
    replaceApplicableDictionaryEntries(globals_.getPreferencesValue(), presetRecordPreferences(presets[index]),
                                       QString::fromLatin1(kPresetPreferencesKey), panel);
    if (reloadPanel_) reloadPanel_(panel.type);
    // The markers were hidden at the start; raising the flag lets the check show them again if the
    // live settings still differ from the preset.
    globals_.forcePotentialPresetChangedFlag();
}

void LumoraCustomPresets::addCustomPresetButtonAction() {
    const bool wasMine = gIsMyTableChange;
    gIsMyTableChange = true;
    hideMarkers();
    const PresetType type = presetTypeForCurrentTool();
    QVariantList& presets = globals_.getCustomPresetsValue();
    presets.append(makePresetRecord(type, uniquePresetString(presets, tools_), globals_.getPreferencesValue()));
    reloadTable();
    // The record was appended, so it is the last of its type: with two presets before, the count
    // is now 3, the ordinal 2 and the table row 3.
    const long ordinal = numberOfPresetsOfType(presets, type) - 1;
    saveSelectedPresetForTypeIndex(ordinal);
    setPresetTableViewSelection();
    setCurrentPresetFieldText();
    gIsMyTableChange = wasMine;
    if (QTableWidget* table = outlets_.presetsTableView; table && table->isVisible()) {
        if (QTableWidgetItem* item = table->item(static_cast<int>(ordinal + 1), 0)) table->editItem(item);
    }
}

void LumoraCustomPresets::removePresetButtonAction() {
    const bool wasMine = gIsMyTableChange;
    gIsMyTableChange = true;
    hideMarkers();
    const long row = selectedTableRow();
    QVariantList& presets = globals_.getCustomPresetsValue();
    const long index = row < 1 ? -1 : globalPresetIndexForPresetTypeIndex(presets, row - 1, presetTypeForCurrentTool());
    if (index < 0) {
        beep();
        gIsMyTableChange = wasMine;
        return;
    }
    // An open name edit has to be committed while its row still stands for the same preset; after
    // the removal that row number would mean the next one. A rename replaces the record in place,
    // so the index found above stays valid.
    endEditing();
    presets.removeAt(index);
    reloadTable();
    // The choice falls back to "No Preset", not to a neighbour, and the live settings stay as they
    // are.
    saveSelectedPresetForTypeIndex(-1);
    setPresetTableViewSelection();
    setCurrentPresetFieldText();
    gIsMyTableChange = wasMine;
}

void LumoraCustomPresets::overwriteButtonAction() {
    const long ordinal = selectedPresetOrdinal();
    if (ordinal == -1) return;
    QVariantList& presets = globals_.getCustomPresetsValue();
    const long index = globalPresetIndexForPresetTypeIndex(presets, ordinal, presetTypeForCurrentTool());
    if (index < 0) {
        beep();
        return;
    }
    // Commits a name being typed before the record is copied out below, so that writing the copy
    // back keeps the new name.
    endEditing();
    // toMap gives a copy, which is why the changed record is assigned back. The name, type and
    // other entries of the preset are carried over.
    QVariantMap preset = presets[index].toMap();
    preset.insert(QString::fromLatin1(kPresetVersionKey), kPresetVersion);
    preset.insert(QString::fromLatin1(kPresetPreferencesKey), globals_.getPreferencesValue());
    presets[index] = preset;
    globals_.forcePotentialPresetChangedFlag();
}

void LumoraCustomPresets::revertButtonAction() {
    const long ordinal = selectedPresetOrdinal();
    if (ordinal == -1) return;
    if (globalPresetIndexForPresetTypeIndex(globals_.getCustomPresetsValue(), ordinal, presetTypeForCurrentTool()) <
        0) {
        beep();
        return;
    }
    // Takes its row from the table, so the table's selection has to agree with the ordinal tested
    // above.
    applyPresetSelection();
}

bool LumoraCustomPresets::textShouldEndEditing(long row, QString& text) {
    // "No Preset" and rows without a preset may end editing, so that the editor is not held open
    // over something that can't be renamed. controlTextDidEndEditing stores nothing for them.
    if (row < 1) return true;
    const QVariantList& presets = globals_.getCustomPresetsValue();
    const long index = globalPresetIndexForPresetTypeIndex(presets, row - 1, presetTypeForCurrentTool());
    if (index < 0) {
        beep();
        return true;
    }
    if (text.isEmpty()) {
        beep();
        showBubble(QStringLiteral("Preset name cannot be empty."));
        return false;
    }
    const QString oldName = presetRecordName(presets[index]);
    // Must precede the search for duplicates: the preset itself is in the list, so its own
    // unchanged name would be reported as taken.
    if (text == oldName) return true;
    if (presetNameAlreadyInUse(presets, text, tools_)) {
        beep();
        showBubble(QStringLiteral("'%1' already exists.").arg(text));
        text = oldName;
        return false;
    }
    return true;
}

// Tests the name again before storing it, so a direct call without textShouldEndEditing can't
// store an empty or duplicate name either.
void LumoraCustomPresets::controlTextDidEndEditing(long row, const QString& text) {
    if (row < 1) return;
    QVariantList& presets = globals_.getCustomPresetsValue();
    const long index = globalPresetIndexForPresetTypeIndex(presets, row - 1, presetTypeForCurrentTool());
    if (index < 0 || text.isEmpty()) {
        beep();
        return;
    }
    if (text == presetRecordName(presets[index])) return;
    if (presetNameAlreadyInUse(presets, text, tools_)) {
        beep();
        showBubble(QStringLiteral("That preset name already exists."));
        return;
    }
    QVariantMap preset = presets[index].toMap();
    preset.insert(QString::fromLatin1(kPresetNameKey), text);
    presets[index] = preset;
    if (QTableWidget* table = outlets_.presetsTableView) {
        if (QTableWidgetItem* item = table->item(static_cast<int>(row), 0)) {
            const bool wasMine = gIsMyTableChange;
            gIsMyTableChange = true;
            item->setText(text);
            gIsMyTableChange = wasMine;
        }
    }
    setCurrentPresetFieldText();
}

// ---- Change check --------------------------------------------------------------

void LumoraCustomPresets::checkForPresetChange() {
    // Leaves before the flag is touched, so a change made during such work stays pending for the
    // check that checkSoon brings afterwards.
    if (inventory_.relinkingInProgress || inventory_.swapScanInProgress || inventory_.searchInProgress ||
        inventory_.inBrowsingMode)
        return;
    // Several raises may queue several checks; once one of them has lowered the flag, the rest end
    // here.
    if (!globals_.getPotentialPresetChangedFlag()) return;
    if (outlets_.modifiedPresetView) outlets_.modifiedPresetView->hide();
    // Clears the dots of all panels, since the tool may have changed since a dot was shown.
    for (const auto& [type, dot] : outlets_.modifiedYellowDots)
        if (dot) dot->hide();
    const long ordinal = selectedPresetOrdinal();
    if (ordinal == -1) return;  // the flag stays raised until a preset is chosen
    globals_.resetPotentialPresetChangedFlag();
    const ToolPresets& panel = currentPanel();
    const QVariantList& presets = globals_.getCustomPresetsValue();
    const long index = globalPresetIndexForPresetTypeIndex(presets, ordinal, panel.type);
    if (index < 0) return;
    if (!presetDiffersFromSettings(presets[index], globals_.getPreferencesValue(), panel)) return;
    if (outlets_.modifiedPresetView) outlets_.modifiedPresetView->show();
    if (QWidget* dot = outletOf(outlets_.modifiedYellowDots, panel.type)) dot->show();
}

void LumoraCustomPresets::startWatchingPresetChanges() {
    if (presetWatch_) return;
    // The connection is stored before checkSoon is called, because checkSoon does nothing unless
    // it is set.
    presetWatch_ = connect(&globals_.presetChangeSignal(), &PresetChangeSignal::raised, this,
                           &LumoraCustomPresets::checkForPresetChange, Qt::QueuedConnection);
    checkSoon();  // a change made while nobody watched
}

void LumoraCustomPresets::stopWatchingPresetChanges() {
    disconnect(presetWatch_);
    presetWatch_ = {};
}

void LumoraCustomPresets::checkSoon() {
    if (presetWatch_) QMetaObject::invokeMethod(this, &LumoraCustomPresets::checkForPresetChange, Qt::QueuedConnection);
}
