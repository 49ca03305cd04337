// A project of two layouts (or one) whose boxes each link their own small
// picture file, both layouts placing every picture, for the end-to-end tests
// of batches; and what they check after one: every box of every layout on
// its own picture, no picture lost.
#pragma once

#include "ScratchProject.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

inline constexpr long kFirstBox = 1000;
inline constexpr long kWebBox = 5000;  // the second layout's boxes: 5000 + i for picture i

// A project of one page in each of two layouts ("Pictures" and "Web", or
// only the first) whose boxes each link their own small picture file; both
// layouts place every picture.
struct BatchProject {
    QTemporaryDir dir;
    QString project;
    QString links;
    QMap<long, QByteArray> sums;  // picture number → its picture's checksum

    BatchProject(int count, const std::function<QString(int)>& nameOf, int layouts = 2) {
        links = dir.filePath(QStringLiteral("Links"));
        QDir().mkpath(links);
        QJsonArray boxes[2];
        for (int i = 1; i <= count; ++i) {
            const QString path = links + QLatin1Char('/') + nameOf(i);
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(QColor::fromRgb(i % 256, (i / 256) * 40, 90));
            EXPECT_TRUE(image.save(path, "PNG"));
            sums.insert(i, Checksum(path));
            // Last first: rows that free a name come before the rows taking it.
            for (int layout = 0; layout < layouts; ++layout)
                boxes[layout].prepend(
                    QJsonObject{{"id", static_cast<double>((layout ? kWebBox : kFirstBox) + i)},
                                {"kind", "picture"},
                                {"page", 1},
                                {"bounds", QJsonArray{0, 0, 20, 20}},
                                {"picture", QJsonObject{{"path", path}, {"bounds", QJsonArray{0, 0, 8, 8}}}}});
        }
        QJsonArray all;
        for (int layout = 0; layout < layouts; ++layout)
            all.append(QJsonObject{{"name", layout ? "Web" : "Pictures"},
                                   {"spreads", QJsonArray{QJsonObject{{"pages", 1}, {"boxes", boxes[layout]}}}}});
        project = dir.filePath(QStringLiteral("Batch.json"));
        QFile file(project);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(
                       QJsonObject{{"format", "xthost-project"}, {"version", 1}, {"name", "Batch"}, {"layouts", all}})
                       .toJson());
    }

    // Every box of every layout as saved: "layout/box id" → the path it links.
    QMap<QString, QString> savedLinks() const {
        QMap<QString, QString> linksOf;
        QFile file(project);
        if (!file.open(QIODevice::ReadOnly)) return linksOf;
        for (const QJsonValue& layout : QJsonDocument::fromJson(file.readAll()).object()["layouts"].toArray())
            for (const QJsonValue& box : layout["spreads"][0]["boxes"].toArray())
                linksOf.insert(layout["name"].toString() + QLatin1Char('/') +
                                   QString::number(static_cast<long>(box["id"].toDouble())),
                               box["picture"]["path"].toString());
        return linksOf;
    }

    // Every box as saved links a file holding its own picture, and every
    // picture is still somewhere in `folders`.
    void expectEveryBoxOnItsOwnFile(const QStringList& folders) const {
        const QMap<QString, QString> saved = savedLinks();
        int wrong = 0;
        for (auto it = saved.cbegin(); it != saved.cend(); ++it) {
            const long id = it.key().section(QLatin1Char('/'), 1).toLong();
            const int picture = static_cast<int>(id >= kWebBox ? id - kWebBox : id - kFirstBox);
            if (Checksum(it.value()) != sums.value(picture) && ++wrong <= 5)
                ADD_FAILURE() << "box " << it.key().toStdString() << " links " << it.value().toStdString()
                              << (QFileInfo::exists(it.value()) ? " (another picture)" : " (missing)");
        }
        EXPECT_EQ(wrong, 0);
        QSet<QByteArray> present;
        for (const QString& folder : folders)
            for (const QByteArray& sum : FolderChecksums(folder)) present.insert(sum);
        for (const QByteArray& sum : sums) EXPECT_TRUE(present.contains(sum)) << "a picture was lost";
    }
};
