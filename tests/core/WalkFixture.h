// Tiny host projects and a fixture that walks them with the activated
// plug-in, for the document walk and the picture-information pass.
#pragma once

#include "PluginFixture.h"

#include "QtTextPrinters.h"
#include "core/PictureLists.h"
#include "core/TableController.h"
#include "core/settings/LumoraGlobals.h"
#include "platform/PathStyles.h"
#include "plugin/LumoraPlugin.h"

#include <Model.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <ostream>
#include <vector>

namespace lumora_test {

inline QJsonArray Rect(double top, double left, double bottom, double right) {
    return {top, left, bottom, right};
}

inline QJsonObject EmbeddedPicture() {
    return {{"source", "embedded"}, {"bounds", Rect(0, 0, 72, 72)}};
}

inline QJsonObject DiskPicture(const QString& path) {
    return {{"path", path}, {"bounds", Rect(0, 0, 72, 72)}};
}

// A picture box on a page; page 0 puts it on a master spread (no page).
inline QJsonObject PictureBox(qint64 id, int page, const QJsonObject& picture) {
    QJsonObject box{{"id", id}, {"kind", "picture"}, {"bounds", Rect(0, 0, 100, 100)}};
    if (page != 0) box["page"] = page;
    if (!picture.isEmpty()) box["picture"] = picture;
    return box;
}

inline QJsonObject PasteboardBox(qint64 id, int ownerPage, const QJsonObject& picture) {
    QJsonObject box = PictureBox(id, 10001, picture);
    box["ownerPage"] = ownerPage;
    return box;
}

inline QJsonObject Spread(int pages, const QJsonArray& boxes) {
    return {{"pages", pages}, {"boxes", boxes}};
}

// A layout with one one-page spread holding these boxes.
inline QJsonObject OnePageLayout(const QJsonArray& boxes) {
    return {{"spreads", QJsonArray{Spread(1, boxes)}}};
}

inline QByteArray ProjectJson(const QJsonObject& layout) {
    const QJsonObject project{{"format", "xthost-project"}, {"version", 1}, {"layouts", QJsonArray{layout}}};
    return QJsonDocument(project).toJson(QJsonDocument::Compact);
}

class WalkFixture : public PluginFixture {
protected:
    // A fresh plug-in object for every test: no lists or settings carried
    // from one walk test to the next. Made before the derived fixture's
    // members, which may connect to the inventory as they are built.
    WalkFixture() { LumoraPlugin::renew(); }
    void SetUp() override {
        PluginFixture::SetUp();
        ASSERT_EQ(host().activate(&LumoraActivate), 0);
        savedVolumes = platform::currentVolumeTable();
        platform::setVolumeTable({{QStringLiteral("Linux"), QStringLiteral("/")}});
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override {
        QLocale::setDefault(savedLocale);
        platform::setVolumeTable(savedVolumes);
        PluginFixture::TearDown();
        LumoraPlugin::renew();
    }

    ::testing::AssertionResult Open(const QJsonObject& layout) {
        QString error;
        if (host().openProjectFromJson(ProjectJson(layout), QString(), &error)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << error.toStdString();
    }

    static void Walk() { ASSERT_TRUE(LumoraPlugin::instance().tableController().TraverseImages()); }
    static void Reread(long boxId) { LumoraPlugin::instance().tableController().RereadPicture(boxId); }

    // Box ids of the full list in list order.
    static std::vector<long> WalkOrder() {
        std::vector<long> ids;
        for (long i = 0; i < pluginInventory().fullPicCount; ++i)
            ids.push_back(static_cast<long>(pluginInventory().fullPicList[i].theboxid));
        return ids;
    }

    // The full-list record of a box; a failure and an empty record when the
    // walk did not list it.
    static const PicInfo& Record(long boxId) {
        for (long i = 0; i < pluginInventory().fullPicCount; ++i) {
            if (static_cast<long>(pluginInventory().fullPicList[i].theboxid) == boxId)
                return pluginInventory().fullPicList[i];
        }
        ADD_FAILURE() << "box " << boxId << " not listed";
        static const PicInfo none;
        return none;
    }

    static void SetPreference(const char* key, const QVariant& value) {
        LumoraGlobals::getPreferencesValue()[QString::fromLatin1(key)] = value;
    }

private:
    platform::VolumeTable savedVolumes;
    QLocale savedLocale;
};

}  // namespace lumora_test
