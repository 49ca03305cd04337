// A project of one page whose boxes each link their own small picture file,
// for the end-to-end tests of batches; and what they check after one: every
// box on its own picture, no picture lost.
#pragma once

#include "ScratchProject.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>

struct BatchProject {
    QTemporaryDir dir;
    QString project;
    QString links;
    QMap<long, QByteArray> sums;  // box id → its picture's checksum

    BatchProject(int count, const std::function<QString(int)>& nameOf) {
        links = dir.filePath(QStringLiteral("Links"));
        QDir().mkpath(links);
        QJsonArray boxes;
        for (int i = 1; i <= count; ++i) {
            const QString path = links + QLatin1Char('/') + nameOf(i);
            QImage image(8, 8, QImage::Format_RGB32);
            image.fill(QColor::fromRgb(i % 256, (i / 256) * 40, 90));
            EXPECT_TRUE(image.save(path, "PNG"));
            const long id = 1000 + i;
            sums.insert(id, Checksum(path));
            // Last first: rows that free a name come before the rows taking it.
            boxes.prepend(QJsonObject{{"id", static_cast<double>(id)},
                                      {"kind", "picture"},
                                      {"page", 1},
                                      {"bounds", QJsonArray{0, 0, 20, 20}},
                                      {"picture", QJsonObject{{"path", path}, {"bounds", QJsonArray{0, 0, 8, 8}}}}});
        }
        const QJsonObject layout{{"name", "Pictures"},
                                 {"spreads", QJsonArray{QJsonObject{{"pages", 1}, {"boxes", boxes}}}}};
        project = dir.filePath(QStringLiteral("Batch.json"));
        QFile file(project);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"format", "xthost-project"},
                                             {"version", 1},
                                             {"name", "Batch"},
                                             {"layouts", QJsonArray{layout}}})
                       .toJson());
    }

    // Every box as saved links a file holding its own picture, and every
    // picture is still somewhere in `folders`.
    void expectEveryBoxOnItsOwnFile(const QStringList& folders) const {
        QFile file(project);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonArray boxes =
            QJsonDocument::fromJson(file.readAll()).object()["layouts"][0]["spreads"][0]["boxes"].toArray();
        ASSERT_EQ(boxes.size(), sums.size());
        int wrong = 0;
        for (const QJsonValue& box : boxes) {
            const long id = static_cast<long>(box["id"].toDouble());
            const QString path = box["picture"]["path"].toString();
            if (Checksum(path) != sums.value(id) && ++wrong <= 5)
                ADD_FAILURE() << "box " << id << " links " << path.toStdString()
                              << (QFileInfo::exists(path) ? " (another picture)" : " (missing)");
        }
        EXPECT_EQ(wrong, 0);
        QSet<QByteArray> present;
        for (const QString& folder : folders)
            for (const QByteArray& sum : FolderChecksums(folder)) present.insert(sum);
        for (const QByteArray& sum : sums) EXPECT_TRUE(present.contains(sum)) << "a picture was lost";
    }
};
