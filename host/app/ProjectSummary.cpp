/*
 * Turns the host's current project into the strings the main window shows.
 * summarizeCurrentProject() reads the model and fills in the title, the layout names and a text
 * with one line per box, grouped by spread. The helpers above it format single values and lines,
 * and SummaryText gathers the lines in one string. The model is only read, so a summary can be
 * taken at any time.
 */
#include "ProjectSummary.h"

#include "Host.h"
#include "Model.h"

#include <QFileInfo>
#include <QStringBuilder>

namespace xthost::shell {

namespace {

const QString kHostName = QStringLiteral("QuarkXPress");

// The index counts from 0 and the shown number from 1: an unnamed layout at index 0 is "Layout 1".
QString layoutTitle(const Layout& layout, int index) {
    return layout.name ? *layout.name : QStringLiteral("Layout %1").arg(index + 1);
}

// The value is fixed point with 16 fraction bits, so 65536 is one point and 98304 gives "1.5".
QString points(XTFixed value) {
    return QString::number(value / 65536.0, 'f', 1);
}

QString kindName(BoxKind kind) {
    switch (kind) {
        case BoxKind::Picture:
            return QStringLiteral("picture");
        case BoxKind::Text:
            return QStringLiteral("text");
        case BoxKind::Group:
            return QStringLiteral("group");
    }
    // Reached only by a value outside the enum. With no default case, a compiler can warn when a
    // new kind is not handled.
    return {};
}

QString statusName(int16_t status) {
    switch (status) {
        case XT_PICT_OK:
            return QStringLiteral("OK");
        case XT_PICT_MISSING:
            return QStringLiteral("Missing");
        case XT_PICT_MODIFIED:
            return QStringLiteral("Modified");
        case XT_PICT_EMBEDDED:
            return QStringLiteral("Embedded");
    }
    // A status without a name here is shown as its number rather than hidden.
    return QString::number(status);
}

// The summary's lines, one text: thousands of boxes make no list of lines
// to be joined afterwards.
class SummaryText {
public:
    void add(const QString& line) {
        // The break goes before every line but the first, so the text does not end in one.
        // Counting lines, not testing for empty text, keeps a leading empty line.
        if (lines_++ > 0) text_ += u'\n';
        text_ += line;
    }
    void reserve(qsizetype size) { text_.reserve(size); }
    // Moves the text out, so call it once, after the last add().
    QString take() { return std::move(text_); }

private:
    QString text_;
    int lines_ = 0;
};

// The % operators join the pieces in one go instead of making a string at each step, which counts
// with thousands of boxes. Optional parts are added only where they apply.
QString boxLine(const Box& box, FileFactsCache& files) {
    QString line = QLatin1String("    box ") % QString::number(box.id) % QLatin1String("  ") % kindName(box.kind) %
                   QLatin1String("  [") % points(box.bounds.top) % QLatin1String(", ") % points(box.bounds.left) %
                   QLatin1String(", ") % points(box.bounds.bottom) % QLatin1String(", ") % points(box.bounds.right) %
                   QLatin1Char(']');
    // A pasteboard box names the page it belongs to and skips the page test; a box with page 0
    // gets neither note.
    if (box.isPasteboard())
        line += QLatin1String("  pasteboard of page ") % QString::number(box.ownerPage);
    else if (box.page > 0)
        line += QLatin1String("  page ") % QString::number(box.page);
    // Group 0 means the box is in no group.
    if (box.group) line += QLatin1String("  in group ") % QString::number(box.group);
    if (box.isShadowCopy()) line += QLatin1String("  shadow of ") % QString::number(box.shadowOf);
    if (box.picture) {
        const Picture& picture = *box.picture;
        const QString name =
            picture.path.isEmpty() ? QStringLiteral("(no disk file)") : QFileInfo(picture.path).fileName();
        // The status is looked up through the shared cache, so the same files object must be
        // passed for the whole summary.
        line += QLatin1String("  ") % name % QLatin1String(" (") % statusName(pictureStatus(picture, files)) %
                QLatin1Char(')');
    }
    if (box.suppressPrint) line += QLatin1String("  no print");
    return line;
}

// Spreads are numbered on from firstNumber. With the label "Spread", firstNumber 1 and two pages
// in the first spread, the first heading is "Spread 1 (2 pages)".
void describeSpreads(const std::vector<Spread>& spreads, const QString& label, int firstNumber, SummaryText& text,
                     FileFactsCache& files) {
    for (size_t i = 0; i < spreads.size(); ++i) {
        const Spread& spread = spreads[i];
        QString heading = label % QLatin1Char(' ') % QString::number(firstNumber + int(i));
        if (spread.pages > 0)
            heading += QStringLiteral(" (%1 page%2)").arg(spread.pages).arg(spread.pages == 1 ? "" : "s");
        text.add(heading);
        if (spread.boxes.empty()) text.add(QStringLiteral("    no boxes"));
        for (const Box& box : spread.boxes) text.add(boxLine(box, files));
    }
}

}  // namespace

// Without a project the layouts stay empty and currentLayout stays -1, which hides the tabs.
// Without a current layout the title and tabs are filled in but the text stays empty.
ProjectSummary summarizeCurrentProject() {
    ProjectSummary summary;
    const Model& model = Host::instance().model();
    if (!model.hasProject()) {
        summary.title = kHostName;
        summary.text = QStringLiteral("No project is open. Choose File > Open… to open one.");
        return summary;
    }
    const Project& project = model.project();
    for (int i = 0; i < model.layoutCount(); ++i) summary.layouts << layoutTitle(*model.layout(i), i);
    summary.currentLayout = model.currentLayout();

    // An unnamed project goes by its file name without the last suffix.
    const QString projectName = project.name ? *project.name : QFileInfo(model.path()).completeBaseName();
    summary.projectName = projectName;
    // Can be null, so it is tested before each use below.
    const Layout* layout = model.layout(model.currentLayout());
    summary.title = QStringLiteral("%1 - %2 : %3")
                        .arg(kHostName, projectName, layout ? layoutTitle(*layout, model.currentLayout()) : QString());
    if (!layout) return summary;

    SummaryText text;
    size_t boxes = 0;
    for (const auto* spreads : {&layout->spreads, &layout->masterSpreads})
        for (const Spread& spread : *spreads) boxes += spread.boxes.size();
    // About 100 characters a box is an estimate that spares repeated growing of the string; a
    // longer text still fits.
    text.reserve(qsizetype(boxes) * 100);
    text.add(QStringLiteral("%1 page%2 in %3 spread%4")
                 .arg(model.pageCount(model.currentLayout()))
                 .arg(model.pageCount(model.currentLayout()) == 1 ? "" : "s")
                 .arg(layout->spreads.size())
                 .arg(layout->spreads.size() == 1 ? "" : "s"));
    if (layout->masterDisplay) text.add(QStringLiteral("Showing the master pages"));
    if (layout->selection) text.add(QStringLiteral("Selected: box %1").arg(layout->selection));
    text.add(QString());
    // Boxes that share a file show the status of one look at it.
    FileFactsCache files;
    describeSpreads(layout->spreads, QStringLiteral("Spread"), 1, text, files);
    // Master spreads are numbered from kFirstMasterSpread, which sets them apart from the layout's
    // own spreads.
    describeSpreads(layout->masterSpreads, QStringLiteral("Master spread"), kFirstMasterSpread, text, files);
    summary.text = text.take();
    return summary;
}

}  // namespace xthost::shell
