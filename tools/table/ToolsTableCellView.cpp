/*
 * Lays out one tools row: thumbnail, common texts and buttons on the left, and a stack with one
 * page per tool on the right. The controls are built once and then reused; setRowDisplay stores a
 * row's display, hides the tool controls and shows again what the active tab needs. Colours are
 * resolved last by applyColors, which a palette change also calls. Pictures are set separately,
 * after the display. The rename pencil floats over the file name and is driven by hover events and
 * a single-shot timer.
 */
#include "tools/table/ToolsTableCellView.h"

#include "tools/look/ToolsGlyphLabel.h"
#include "tools/look/ToolsSymbols.h"
#include "tools/table/SingleItemPopUpButton.h"
#include "ui/Appearance.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The cell's tool pages; the rename page (2) needs no special case here.
constexpr int kSearch = 0;
constexpr int kLink = 1;

QToolButton* symbolButton(const QString& toolTip, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolTip(toolTip);
    button->setIconSize({16, 16});
    return button;
}

// Every field starts again from the cell's own font: a bold 12-point state
// of one row never carries over to the next row drawn with this cell.
void apply(ToolsGlyphLabel* field, const ToolsText& text, const QFont& base) {
    field->setText(text.text);
    QFont font = base;
    if (text.bold) {
        font.setBold(true);
        font.setPointSize(12);
    }
    field->setFont(font);
    // This uses the field's own palette; applyColors, at the end of setRowDisplay, sets the colour
    // again from the cell's palette.
    field->setTextColor(ToolsColor(text.color, field->palette()));
    field->setVisible(text.visible);
}

QProgressBar* spinner(QWidget* parent) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 0);  // busy: spins
    bar->setTextVisible(false);
    bar->setMaximumSize(60, 8);
    bar->hide();
    return bar;
}

}  // namespace

ToolsTableCellView::ToolsTableCellView(QWidget* parent) : QWidget(parent) {
    setMinimumHeight(kRowHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);

    selectedButton_ = symbolButton(QString(), this);
    connect(selectedButton_, &QToolButton::clicked, this, &ToolsTableCellView::selectedButtonClicked);
    row->addWidget(selectedButton_);
    thumbnail_ = new QLabel(this);
    thumbnail_->setFixedSize(64, 64);
    thumbnail_->setAlignment(Qt::AlignCenter);
    row->addWidget(thumbnail_);

    auto* common = new QVBoxLayout;
    common->setSpacing(1);
    fileName_ = new ToolsGlyphLabel(this);
    // The label's Enter and Leave events reach this cell's eventFilter, which starts and stops the
    // wait for the pencil.
    fileName_->installEventFilter(this);
    status_ = new ToolsGlyphLabel(this);
    page_ = new ToolsGlyphLabel(this);
    imageInfo_ = new ToolsGlyphLabel(this);
    occurrencies_ = new ToolsGlyphLabel(this);
    auto* actions = new QHBoxLayout;
    reveal_ = symbolButton(QStringLiteral("Reveal in file manager"), this);
    reveal_->setIcon(ToolsSymbolIcon(QStringLiteral("folder"), colorForButton(palette())));
    revealInDocument_ = symbolButton(QStringLiteral("Show in layout"), this);
    revealInDocument_->setIcon(ToolsSymbolIcon(QStringLiteral("square.on.square"), colorForButton(palette())));
    actions_ = symbolButton(QStringLiteral("Actions"), this);
    actions_->setPopupMode(QToolButton::InstantPopup);
    actions_->setText(QStringLiteral("\u2026"));
    // The buttons beside the name and the instances beside the status: five
    // lines in a row's height would squeeze every text and cut its
    // descenders (an underscore would vanish). The status is one short
    // word, so the instances keep their room and the page line has its own.
    actions->addWidget(fileName_, 1);
    actions->addWidget(reveal_);
    actions->addWidget(revealInDocument_);
    actions->addWidget(actions_);
    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(status_);
    statusLine->addWidget(occurrencies_, 1);
    common->addLayout(actions);
    common->addLayout(statusLine);
    common->addWidget(page_);
    common->addWidget(imageInfo_);
    row->addLayout(common, 1);

    divider_ = new QWidget(this);
    divider_->setFixedWidth(1);
    // The divider is a plain widget one pixel wide, seen only through its filled background;
    // applyColors sets that colour.
    divider_->setAutoFillBackground(true);
    row->addWidget(divider_);

    tabs_ = new QStackedWidget(this);
    row->addWidget(tabs_, 1);
    // The loop index is at once the page's place in the stack and the value of ToolsRowTab: Search
    // 0, Link 1, Rename 2. The pages must be added in this order, because setRowDisplay casts the
    // enum straight to the page index.
    for (int tab = 0; tab < 3; ++tab) {
        auto* page = new QWidget(tabs_);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(4, 0, 0, 0);
        column->setSpacing(1);
        toolStatus_[tab] = new ToolsGlyphLabel(page);
        toolError_[tab] = new ToolsGlyphLabel(page);
        column->addWidget(toolStatus_[tab]);
        // Only pages 0 and 1 get a spinner, icon, path button and folder line, so the later loops
        // over these arrays stop at 2.
        if (tab == kSearch || tab == kLink) {
            progress_[tab] = spinner(page);
            column->addWidget(progress_[tab]);
            auto* found = new QHBoxLayout;
            foundIcon_[tab] = new QLabel(page);
            foundIcon_[tab]->setFixedSize(40, 40);
            foundIcon_[tab]->setScaledContents(true);
            pathButton_[tab] = symbolButton(QStringLiteral("Found file"), page);
            pathButton_[tab]->setIcon(ToolsSymbolIcon(QStringLiteral("folder"), colorForButton(palette())));
            // The path is read from `display_` at the click, so the button reports the file of the
            // row shown then, not of an earlier one.
            connect(pathButton_[tab], &QToolButton::clicked, this,
                    [this] { emit foundPathClicked(display_.foundPath); });
            auto* texts = new QVBoxLayout;
            texts->setSpacing(1);
            foundFolder_[tab] = new ToolsGlyphLabel(page);
            if (tab == kSearch) {
                // The candidate's name has the line's whole width; stepping
                // through the candidates, their count and the folder's
                // button go beside the folder below it.
                foundPopUp_ = new SingleItemPopUpButton(page);
                // The width hint comes from six characters and the icon, not from the longest
                // title, so a long file name does not push the row wider.
                foundPopUp_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                foundPopUp_->setMinimumContentsLength(6);
                texts->addWidget(foundPopUp_);
                choicesRow_ = new QWidget(page);
                auto* choices = new QHBoxLayout(choicesRow_);
                choices->setContentsMargins(0, 0, 0, 0);
                previous_ = symbolButton(QStringLiteral("Previous found file"), choicesRow_);
                previous_->setArrowType(Qt::LeftArrow);
                next_ = symbolButton(QStringLiteral("Next found file"), choicesRow_);
                next_->setArrowType(Qt::RightArrow);
                foundCount_ = new ToolsGlyphLabel(choicesRow_);
                // The cell only reports the direction, -1 back and 1 forward; its shown candidate
                // changes with the next setRowDisplay.
                connect(previous_, &QToolButton::clicked, this, [this] { emit foundStepRequested(-1); });
                connect(next_, &QToolButton::clicked, this, [this] { emit foundStepRequested(1); });
                // `activated` comes from the user alone, so filling the pop-up in setRowDisplay is
                // not reported as a choice.
                connect(foundPopUp_, &QComboBox::activated, this, &ToolsTableCellView::foundChoiceChosen);
                choices->addWidget(previous_);
                choices->addWidget(next_);
                choices->addWidget(foundCount_);
                auto* line = new QHBoxLayout;
                line->addWidget(choicesRow_);
                line->addWidget(foundFolder_[tab], 1);
                line->addWidget(pathButton_[tab]);
                texts->addLayout(line);
            } else {
                foundFileName_ = new ToolsGlyphLabel(page);
                texts->addWidget(foundFileName_);
                texts->addWidget(foundFolder_[tab]);
            }
            found->addWidget(foundIcon_[tab]);
            found->addLayout(texts, 1);
            if (tab == kLink) found->addWidget(pathButton_[tab]);
            column->addLayout(found);
        } else {
            auto* renamed = new QHBoxLayout;
            renameIcon_ = new QLabel(page);
            renameIcon_->setPixmap(
                ToolsSymbolIcon(QStringLiteral("pencil"), ToolsColor(ToolsColorRole::Green, palette())).pixmap(16));
            renamedName_ = new ToolsGlyphLabel(page);
            // Set once here: setRowDisplay changes this label's text directly and not through
            // apply(), which would put the cell's font in place of the monospaced one.
            QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            mono.setPointSize(14);
            renamedName_->setFont(mono);
            renamed->addWidget(renameIcon_);
            renamed->addWidget(renamedName_, 1);
            column->addLayout(renamed);
        }
        column->addWidget(toolError_[tab]);
        column->addStretch();
        tabs_->addWidget(page);
    }

    // The pencil is in no layout, since it has to lie over the file name; placePencil sets its
    // position by hand.
    pencil_ = new QToolButton(this);
    pencil_->setAutoRaise(true);
    pencil_->setIcon(ToolsSymbolIcon(QStringLiteral("pencil"), colorForButton(palette())));
    pencil_->setAccessibleDescription(QStringLiteral("Rename"));
    pencil_->setToolTip(QStringLiteral("Rename One Link\u2026"));
    pencil_->installEventFilter(this);
    pencil_->hide();
    // The pencil is hidden and its timer stopped before the signal, so the receiver meets the cell
    // without it.
    connect(pencil_, &QToolButton::clicked, this, [this] {
        hideRenamePencil();
        emit renamePencilClicked(this);
    });
    pencilTimer_ = new QTimer(this);
    pencilTimer_->setSingleShot(true);
    pencilTimer_->setInterval(kPencilDelayMs);
    connect(pencilTimer_, &QTimer::timeout, this, &ToolsTableCellView::showRenamePencil);

    // Has to come last, as it touches nearly every control built above. The default display has no
    // tab, so a new cell starts with its tool area hidden.
    setRowDisplay(ToolsRowDisplay());
}

// A row without a tool only hides the stack, which keeps its last page, so this still returns that
// page's label.
ToolsGlyphLabel* ToolsTableCellView::toolStatusField() const {
    const int tab = tabs_->currentIndex();
    return toolStatus_[tab < 0 ? 0 : tab];
}

// The rename page has no folder line; on that page the search page's label is returned.
ToolsGlyphLabel* ToolsTableCellView::foundFolderField() const {
    return foundFolder_[tabs_->currentIndex() == kLink ? kLink : kSearch];
}

void ToolsTableCellView::setRowDisplay(const ToolsRowDisplay& d) {
    // The copy is kept because the path buttons and later palette changes read it long after this
    // call.
    display_ = d;
    fileName_->setText(d.fileName);
    status_->setText(d.status.text);
    status_->setVisible(d.status.visible);
    page_->setText(d.pageText);
    imageInfo_->setText(d.imageInfoText);
    occurrencies_->setText(d.occurrencesText);
    // Italic, 11 points at most: never larger than the row's other texts.
    QFont italic = page_->font();
    italic.setItalic(!d.occurrencesText.isEmpty());
    // A font of 13 points becomes 11 and one of 9 stays 9. A font sized in pixels reports -1 here
    // and is left alone.
    if (italic.pointSizeF() > 11) italic.setPointSizeF(11);
    occurrencies_->setFont(italic);
    reveal_->setEnabled(d.revealEnabled);

    // Every tool control back to hidden first: a reused cell keeps nothing.
    for (int tab = 0; tab < 3; ++tab) {
        toolStatus_[tab]->hide();
        toolError_[tab]->hide();
    }
    for (int tab = 0; tab < 2; ++tab) {
        progress_[tab]->hide();
        pathButton_[tab]->hide();
        // The old picture is dropped with the old row, so setFoundImage has to be called after
        // setRowDisplay, never before it.
        foundIcon_[tab]->clear();
        foundIcon_[tab]->hide();
        foundFolder_[tab]->hide();
    }
    foundFileName_->hide();
    divider_->hide();
    foundCount_->hide();
    choicesRow_->hide();
    previous_->hide();
    next_->hide();
    // Without clearing, the choices of this row would be added behind those of the row before.
    foundPopUp_->clear();
    foundPopUp_->hide();
    renamedName_->hide();
    renameIcon_->hide();

    // A hidden stack takes no room in the layout, so the common part gets the full width when no
    // tool is active.
    tabs_->setVisible(d.tab != ToolsRowTab::None);
    if (d.tab != ToolsRowTab::None) {
        // None is -1 and is ruled out above, so the value is a valid page and array index.
        const int tab = static_cast<int>(d.tab);
        tabs_->setCurrentIndex(tab);
        apply(toolStatus_[tab], d.toolStatus, font());
        apply(toolError_[tab], d.error, font());
        if (tab == kSearch || tab == kLink) {
            progress_[tab]->setVisible(d.spinning);
            pathButton_[tab]->setVisible(d.pathButtonVisible);
            // Depends on the path and not on the picture: the icon's place is kept while the
            // picture is still being decoded.
            foundIcon_[tab]->setVisible(!d.foundPath.isEmpty());
            foundIcon_[tab]->setToolTip(d.foundPath);
            apply(foundFolder_[tab], d.foundFolder, font());
        }
        if (tab == kSearch) {
            divider_->setVisible(d.dividerVisible);
            previous_->setVisible(d.navigationVisible);
            next_->setVisible(d.navigationVisible);
            previous_->setEnabled(d.previousEnabled);
            next_->setEnabled(d.nextEnabled);
            // Only the text and visibility of the count are used; applyColors gives it the label
            // colour whatever role the display names.
            foundCount_->setText(d.foundCount.text);
            foundCount_->setVisible(d.foundCount.visible);
            for (const ToolsFoundChoice& choice : d.choices)
                foundPopUp_->addItem(ToolsSymbolIcon(choice.symbolName, ToolsColor(choice.symbolColor, palette())),
                                     choice.title);
            // The index can only be set once the items are in. A negative `shownChoice` leaves the
            // pop-up as adding the items left it.
            if (d.shownChoice >= 0) foundPopUp_->setCurrentIndex(static_cast<int>(d.shownChoice));
            foundPopUp_->setVisible(d.choicesVisible);
            // The arrows and the count are children of this widget and cannot show without it, so
            // it appears as soon as either is wanted.
            choicesRow_->setVisible(d.navigationVisible || d.foundCount.visible);
        } else if (tab == kLink) {
            foundFileName_->setText(d.foundFileName.text);
            foundFileName_->setVisible(d.foundFileName.visible);
        } else {
            renamedName_->setText(d.renamedName.text);
            renamedName_->setVisible(d.renamedName.visible);
            renameIcon_->setVisible(d.renameIconVisible);
        }
    }
    // Comes after the texts and fonts and works from `display_`, which already holds the new row.
    applyColors();
}

// Reads nothing but `display_` and the cell's palette, so it can run at any time after
// construction. Labels on pages not shown are coloured too, which has no visible effect.
void ToolsTableCellView::applyColors() {
    const QPalette& p = palette();
    status_->setTextColor(ToolsColor(display_.status.color, p));
    imageInfo_->setTextColor(ToolsColor(ToolsColorRole::Secondary, p));
    occurrencies_->setTextColor(ToolsColor(ToolsColorRole::Label, p));
    foundFileName_->setTextColor(ToolsColor(display_.foundFileName.color, p));
    renamedName_->setTextColor(ToolsColor(display_.renamedName.color, p));
    foundCount_->setTextColor(ToolsColor(ToolsColorRole::Label, p));
    QPalette line = divider_->palette();
    line.setColor(QPalette::Window, ToolsColor(ToolsColorRole::Secondary, p));
    divider_->setPalette(line);
    for (int tab = 0; tab < 3; ++tab) {
        toolStatus_[tab]->setTextColor(ToolsColor(display_.toolStatus.color, p));
        toolError_[tab]->setTextColor(ToolsColor(display_.error.color, p));
    }
    for (int tab = 0; tab < 2; ++tab) foundFolder_[tab]->setTextColor(ToolsColor(display_.foundFolder.color, p));
}

// Collects the texts with their places in the cell's coordinates. The glyph labels are found as
// children at any depth, so a new one is covered without a change here; the pop-up is no glyph
// label and is added on its own.
QList<ToolsCellText> ToolsTableCellView::shownTexts() const {
    QList<ToolsCellText> texts;
    // Asks whether the widget would show if the cell did. Plain isVisible() would be false for all
    // of them while the cell itself is not on screen. Labels on the other tool pages are left out,
    // because their page is hidden.
    const auto shown = [this](const QWidget* widget) { return widget->isVisibleTo(this); };
    const auto rectOf = [this](const QWidget* widget) { return QRect(widget->mapTo(this, QPoint()), widget->size()); };
    for (const ToolsGlyphLabel* label : findChildren<ToolsGlyphLabel*>())
        if (shown(label) && !label->text().isEmpty()) texts.append({label->text(), rectOf(label), label->isCut()});
    if (shown(foundPopUp_) && foundPopUp_->count() > 0)
        texts.append({foundPopUp_->currentText(), rectOf(foundPopUp_), foundPopUp_->isTitleCut()});
    return texts;
}

void ToolsTableCellView::setThumbnail(const QPixmap& thumbnail) {
    // Fits the picture inside the label without distorting it: 200 by 100 becomes 64 by 32,
    // centred by the label's alignment.
    thumbnail_->setPixmap(thumbnail.scaled(thumbnail_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ToolsTableCellView::setFoundImage(const QPixmap& image) {
    // The picture goes to the page now current, so the row's tab must already be set. It is not
    // scaled here, as the icon label stretches its contents to 40 by 40.
    const int tab = tabs_->currentIndex() == kLink ? kLink : kSearch;
    foundIcon_[tab]->setPixmap(image);
}

// Allowing the rename shows nothing yet; the pencil waits for the pointer to enter the name.
// Forbidding it takes effect at once, also on a wait already running.
void ToolsTableCellView::setAllowsInlineRename(bool allows) {
    allowsInlineRename_ = allows;
    if (!allows) hideRenamePencil();
}

void ToolsTableCellView::hideRenamePencil() {
    // Stopping the timer matters as much as hiding: a wait still running would bring the pencil
    // back.
    pencilTimer_->stop();
    pencil_->hide();
}

bool ToolsTableCellView::pencilPending() const {
    return pencilTimer_->isActive();
}

void ToolsTableCellView::showRenamePencil() {
    if (!allowsInlineRename_) return;
    // Placed anew each time, since the name's geometry may have changed since the last placing;
    // raise() then puts the pencil above the label.
    placePencil();
    pencil_->show();
    pencil_->raise();
}

void ToolsTableCellView::placePencil() {
    const QRect name = fileName_->geometry();
    // Name and pencil are both direct children of the cell, so their geometries share coordinates.
    // A name at x 100, y 4, 200 wide and 18 high has right() 299 and centre y 12, which puts the
    // pencil at 279, 2: a square of 20 at the name's right end.
    pencil_->setGeometry(name.right() - 20, name.center().y() - 10, 20, 20);
}

bool ToolsTableCellView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fileName_ || watched == pencil_) {
        if (event->type() == QEvent::Enter && allowsInlineRename_) {
            // start() on a running timer begins the delay again. Entering the pencil itself also
            // starts it, and the timeout then merely shows a pencil already there.
            pencilTimer_->start();
        } else if (event->type() == QEvent::Leave) {
            // Moving from the name onto the pencil is no leaving.
            const QPoint pointer = mapFromGlobal(QCursor::pos());
            const QRect over = fileName_->geometry().united(pencil_->geometry());
            // While the pencil is still hidden there is nothing to move onto, so leaving the name
            // cancels the wait. Once it shows, name and pencil count as one area.
            if (!pencil_->isVisible() || !over.contains(pointer)) hideRenamePencil();
        }
    }
    // The events are only watched: the label and the button still get them, unless the base class
    // filters them.
    return QWidget::eventFilter(watched, event);
}

void ToolsTableCellView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout moves the pencil, so it has to follow the new size here.
    placePencil();
}

void ToolsTableCellView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The labels hold colours already resolved for the old palette, so a switch between light and
    // dark has to resolve the roles again.
    if (event->type() == QEvent::PaletteChange) applyColors();
}
