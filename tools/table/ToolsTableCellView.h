#pragma once

// One row of the tools table: the common part (thumbnail, file name,
// status, page and format, folder and volume, instances, row actions) and
// the tool area with its three tabs (search, link, rename), filled from a
// row display. A pencil appears at the right end of the file name once the
// pointer has rested on it for 0.3 s, when the row may be renamed in place.

#include "tools/look/ToolsGlyphLabel.h"
#include "tools/table/ToolsRowDisplay.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QStackedWidget;
class QTimer;
class QToolButton;
class SingleItemPopUpButton;

// A text the row draws: where it lies in the cell and whether it is shown
// shortened.
struct ToolsCellText {
    QString text;
    QRect rect;
    bool cut = false;
};

class ToolsTableCellView : public QWidget {
    Q_OBJECT

public:
    static constexpr int kPencilDelayMs = 300;
    static constexpr int kRowHeight = 80;

    explicit ToolsTableCellView(QWidget* parent = nullptr);

    // Fills every control; nothing of the row shown before survives.
    void setRowDisplay(const ToolsRowDisplay& display);
    const ToolsRowDisplay& rowDisplay() const { return display_; }
    // Every text shown now, in this cell's coordinates.
    QList<ToolsCellText> shownTexts() const;
    void setThumbnail(const QPixmap& thumbnail);
    // The found file's picture (the caller makes it from foundPath).
    void setFoundImage(const QPixmap& image);

    bool allowsInlineRename() const { return allowsInlineRename_; }
    void setAllowsInlineRename(bool allows);
    void hideRenamePencil();
    bool pencilPending() const;
    // Like a reused cell: hides the pencil and forgets its timer.
    void prepareForReuse() { hideRenamePencil(); }

    // The controls, by their roles.
    ToolsGlyphLabel* textField() const { return fileName_; }
    QToolButton* renamePencilButton() const { return pencil_; }
    QToolButton* selectedButton() const { return selectedButton_; }
    QToolButton* revealInFinderButton() const { return reveal_; }
    QToolButton* revealInDocumentButton() const { return revealInDocument_; }
    QToolButton* actionsPullDownMenu() const { return actions_; }
    QStackedWidget* rowToolTabView() const { return tabs_; }
    ToolsGlyphLabel* toolStatusField() const;
    SingleItemPopUpButton* foundPopUp() const { return foundPopUp_; }
    QToolButton* previousFoundButton() const { return previous_; }
    QToolButton* nextFoundButton() const { return next_; }
    ToolsGlyphLabel* foundCountField() const { return foundCount_; }
    ToolsGlyphLabel* foundFolderField() const;
    ToolsGlyphLabel* occurrenciesField() const { return occurrencies_; }

signals:
    void renamePencilClicked(ToolsTableCellView* cell);
    // Step through the found files (-1 previous, +1 next).
    void foundStepRequested(int step);
    void foundChoiceChosen(int index);
    void foundPathClicked(const QString& path);
    void selectedButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placePencil();
    void showRenamePencil();
    void applyColors();

    ToolsRowDisplay display_;
    bool allowsInlineRename_ = false;
    QTimer* pencilTimer_ = nullptr;

    QLabel* thumbnail_ = nullptr;
    ToolsGlyphLabel* fileName_ = nullptr;
    QToolButton* pencil_ = nullptr;
    ToolsGlyphLabel* status_ = nullptr;
    ToolsGlyphLabel* page_ = nullptr;
    ToolsGlyphLabel* imageInfo_ = nullptr;
    ToolsGlyphLabel* occurrencies_ = nullptr;
    QToolButton* reveal_ = nullptr;
    QToolButton* revealInDocument_ = nullptr;
    QToolButton* actions_ = nullptr;
    QToolButton* selectedButton_ = nullptr;
    QStackedWidget* tabs_ = nullptr;
    // Tool area controls; each tab has its own status and error fields.
    ToolsGlyphLabel* toolStatus_[3] = {};
    ToolsGlyphLabel* toolError_[3] = {};
    QProgressBar* progress_[2] = {};
    QToolButton* pathButton_[2] = {};
    QLabel* foundIcon_[2] = {};
    ToolsGlyphLabel* foundFolder_[2] = {};
    ToolsGlyphLabel* foundFileName_ = nullptr;
    QWidget* divider_ = nullptr;
    QWidget* choicesRow_ = nullptr;  // previous, candidates, next, count
    ToolsGlyphLabel* foundCount_ = nullptr;
    QToolButton* previous_ = nullptr;
    QToolButton* next_ = nullptr;
    SingleItemPopUpButton* foundPopUp_ = nullptr;
    ToolsGlyphLabel* renamedName_ = nullptr;
    QLabel* renameIcon_ = nullptr;
};
