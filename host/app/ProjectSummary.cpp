#include "ProjectSummary.h"

#include "Host.h"
#include "Model.h"

#include <QFileInfo>

namespace xthost::shell {

namespace {

const QString kHostName = QStringLiteral("QuarkXPress");

QString layoutTitle(const Layout& layout, int index) {
    return layout.name ? *layout.name : QStringLiteral("Layout %1").arg(index + 1);
}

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
    return QString::number(status);
}

QString boxLine(const Box& box) {
    QString line =
        QStringLiteral("    box %1  %2  [%3, %4, %5, %6]")
            .arg(box.id)
            .arg(kindName(box.kind))
            .arg(points(box.bounds.top), points(box.bounds.left), points(box.bounds.bottom), points(box.bounds.right));
    if (box.isPasteboard())
        line += QStringLiteral("  pasteboard of page %1").arg(box.ownerPage);
    else if (box.page > 0)
        line += QStringLiteral("  page %1").arg(box.page);
    if (box.group) line += QStringLiteral("  in group %1").arg(box.group);
    if (box.isShadowCopy()) line += QStringLiteral("  shadow of %1").arg(box.shadowOf);
    if (box.picture) {
        const Picture& picture = *box.picture;
        const QString name =
            picture.path.isEmpty() ? QStringLiteral("(no disk file)") : QFileInfo(picture.path).fileName();
        line += QStringLiteral("  %1 (%2)").arg(name, statusName(pictureStatus(picture)));
    }
    if (box.suppressPrint) line += QStringLiteral("  no print");
    return line;
}

void describeSpreads(const std::vector<Spread>& spreads, const QString& label, int firstNumber, QStringList& lines) {
    for (size_t i = 0; i < spreads.size(); ++i) {
        const Spread& spread = spreads[i];
        QString heading = QStringLiteral("%1 %2").arg(label).arg(firstNumber + int(i));
        if (spread.pages > 0)
            heading += QStringLiteral(" (%1 page%2)").arg(spread.pages).arg(spread.pages == 1 ? "" : "s");
        lines << heading;
        if (spread.boxes.empty()) lines << QStringLiteral("    no boxes");
        for (const Box& box : spread.boxes) lines << boxLine(box);
    }
}

}  // namespace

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

    const QString projectName = project.name ? *project.name : QFileInfo(model.path()).completeBaseName();
    summary.projectName = projectName;
    const Layout* layout = model.layout(model.currentLayout());
    summary.title = QStringLiteral("%1 - %2 : %3")
                        .arg(kHostName, projectName, layout ? layoutTitle(*layout, model.currentLayout()) : QString());
    if (!layout) return summary;

    QStringList lines;
    lines << QStringLiteral("%1 page%2 in %3 spread%4")
                 .arg(model.pageCount(model.currentLayout()))
                 .arg(model.pageCount(model.currentLayout()) == 1 ? "" : "s")
                 .arg(layout->spreads.size())
                 .arg(layout->spreads.size() == 1 ? "" : "s");
    if (layout->masterDisplay) lines << QStringLiteral("Showing the master pages");
    if (layout->selection) lines << QStringLiteral("Selected: box %1").arg(layout->selection);
    lines << QString();
    describeSpreads(layout->spreads, QStringLiteral("Spread"), 1, lines);
    describeSpreads(layout->masterSpreads, QStringLiteral("Master spread"), kFirstMasterSpread, lines);
    summary.text = lines.join(QLatin1Char('\n'));
    return summary;
}

}  // namespace xthost::shell
