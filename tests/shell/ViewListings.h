// Reads back the host's view printouts (--print-view NAME or NAME:COLUMN).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Turns the host's printed view rows back into data: Listings groups the lines of one view into
// rows, and Column picks one cell from each row of a listing.
struct PrintedRow {
    bool selected = false;
    QStringList cells;
};

// The listings of --print-view NAME, in the order they were printed.
inline std::vector<std::vector<PrintedRow>> Listings(const QString& out, const QString& name) {
    std::vector<std::vector<PrintedRow>> listings;
    const QString prefix = name + QLatin1Char('[');
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        if (!line.startsWith(prefix)) continue;
        // "NAME[0]: * a | b" leaves "* a | b", which becomes a selected row with cells a and b.
        QString body = line.mid(line.indexOf(QStringLiteral("]: ")) + 3);
        PrintedRow row;
        row.selected = body.startsWith(QStringLiteral("* "));
        if (row.selected) body = body.mid(2);
        row.cells = body.split(QStringLiteral(" | "));
        // Row 0 starts a new listing; rows printed before any row 0 are dropped.
        if (line.startsWith(prefix + QStringLiteral("0]"))) listings.emplace_back();
        if (!listings.empty()) listings.back().push_back(row);
    }
    return listings;
}

inline QStringList Column(const std::vector<PrintedRow>& rows, int column) {
    QStringList values;
    // A row with too few cells gives an empty string, so values stay aligned with rows.
    for (const PrintedRow& row : rows) values.append(row.cells.value(column));
    return values;
}
