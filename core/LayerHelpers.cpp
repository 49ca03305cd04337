/*
 * Wraps the host's layer, profile, selection and picture calls for single boxes, using the
 * function groups passed in. Each helper checks the groups it depends on and falls back to a
 * neutral answer: 0, false, the box itself, or a placeholder text. In the texts, a dash means the
 * value does not apply or is not there, and a question mark means the host could not tell a layer.
 */
#include "core/LayerHelpers.h"

#include "core/PicInfo.h"
#include "core/host/HostAccess.h"

void MoveBoxToLayer(const HostGroups& host, const PicInfo& record, XTLayerId layer) {
    if (record.masterspread >= 1 || !host.gLayerUIFunc1Hndl) return;  // master-page boxes stay put
    host.gLayerUIFunc1Hndl->moveBoxToLayer(record.theboxid, layer);
}

XTLayerId GetLayerIDByName(const HostGroups& host, const QString& name) {
    if (!host.xtstr_funchndl || !host.gLayerUIFunc1Hndl) return 0;
    XTHostString* text = nullptr;
    if (host.xtstr_funchndl->fromText(name.toUtf8().constData(), &text) != 0 || !text) return 0;
    XTLayerId id = 0;
    // The status is not looked at: id stays 0 unless the host writes one, and the string must be
    // released either way.
    host.gLayerUIFunc1Hndl->layerByName(CurrentLayoutRef(host), text, &id);
    host.xtstr_funchndl->release(text);
    return id;
}

// Starts a walk over the layers: each id goes to GetNextLayerID for the following one. Both give 0
// without the layer group.
XTLayerId GetFirstLayerID(const HostGroups& host) {
    XTLayerId id = 0;
    if (host.gLayerUIFunc1Hndl) host.gLayerUIFunc1Hndl->firstLayer(CurrentLayoutRef(host), &id);
    return id;
}

XTLayerId GetNextLayerID(const HostGroups& host, XTLayerId layer) {
    XTLayerId id = 0;
    if (host.gLayerUIFunc1Hndl) host.gLayerUIFunc1Hndl->nextLayer(CurrentLayoutRef(host), layer, &id);
    return id;
}

QString GetLayerNameByID(const HostGroups& host, XTLayerId layer) {
    XTHostString* name = nullptr;
    if (!host.gLayerUIFunc1Hndl || host.gLayerUIFunc1Hndl->layerName(CurrentLayoutRef(host), layer, &name) != 0 ||
        !name)
        return QStringLiteral("?");
    // The name was handed over by the host, so it is converted and released in one step.
    return TakeHostString(host, name);
}

QString GetLayerString(const HostGroups& host, const PicInfo& record) {
    if (record.masterspread >= 1) return QStringLiteral("-");
    XTLayerId layer = 0;
    if (!host.gLayerUIFunc1Hndl || host.gLayerUIFunc1Hndl->layerOfBox(record.theboxid, &layer) != 0)
        return QStringLiteral("?");
    return GetLayerNameByID(host, layer);
}

QString GetColorProfileString(const HostGroups& host, const PicInfo& record) {
    XTProfileRecord profile{};
    if (!host.gCMProfilesFuncGroupH || host.gCMProfilesFuncGroupH->boxProfile(record.theboxid, &profile) != 0)
        return QStringLiteral("-");
    QString text;
    // Bit 4 chooses the name: flags 6 has it and takes name2 with a plus sign, flags 3 lacks it
    // and takes name1.
    if (profile.flags & 4) {
        // The length is limited to the field, since a name that fills it may have no terminating
        // zero.
        text = QString::fromUtf8(profile.name2, static_cast<int>(qstrnlen(profile.name2, sizeof profile.name2)));
        // An empty name gets no plus sign, so it still ends as a dash below.
        if (!text.isEmpty()) text += QLatin1Char('+');
    } else {
        text = QString::fromUtf8(profile.name1, static_cast<int>(qstrnlen(profile.name1, sizeof profile.name1)));
    }
    return text.isEmpty() ? QStringLiteral("-") : text;
}

// Reads the host's flag, sets it to 1 for the reimport and puts the old value back before
// returning the reimport's status. The flag has to be read before it is set, or there would be
// nothing to restore.
XTError MyReimportPic(const HostGroups& host, xtboxid box, uint8_t flag) {
    if (!host.xtpict_funchndl) return XT_ERR_PARAM;
    int16_t previousFlag = 0;
    const bool haveFlag = host.xtsys_funchndl && host.xtsys_funchndl->flag(&previousFlag) == 0;
    if (host.xtsys_funchndl) host.xtsys_funchndl->setFlag(1);
    if (host.xtbox_funchndl && host.xtboxinfo_funchndl) {
        const xtboxid selected = host.xtbox_funchndl->selectedBox();
        // Only a selected group is deselected; a selected single box stays. The group is not
        // selected again afterwards.
        if (selected && host.xtboxinfo_funchndl->isGroup(selected)) host.xtbox_funchndl->selectBox(0);
    }
    const XTError status = host.xtpict_funchndl->reimport(box, flag);
    // The flag is the host's: leave it as it was found.
    if (haveFlag) host.xtsys_funchndl->setFlag(previousFlag);
    return status;
}

xtboxid GetGroupParentBoxID(const HostGroups& host, xtboxid box) {
    if (!host.xtboxinfo_funchndl) return box;
    // A malformed host answer could make the chain cycle; a layout is never
    // nested this deep.
    for (int depth = 0; depth < 10000; ++depth) {
        const xtboxid parent = host.xtboxinfo_funchndl->parentGroup(box);
        // Zero or the box itself ends the climb, so a box outside any group is returned unchanged.
        if (!parent || parent == box) break;
        box = parent;
    }
    return box;
}

bool IsBoxSelected(const HostGroups& host, xtboxid box) {
    if (!host.xtbox_funchndl || !host.xtboxinfo_funchndl) return false;
    const xtboxid selected = host.xtbox_funchndl->selectedBox();
    if (!selected) return false;
    if (!host.xtboxinfo_funchndl->isGroup(selected)) return selected == box;
    // With box 12 in group 7 and that in group 3, the climb ends at 3, so box 12 counts as
    // selected when group 3 is.
    return GetGroupParentBoxID(host, box) == selected;
}

bool BoxIsShadowBox(const HostGroups& host, xtboxid box) {
    bool shadow = false;
    // A missing group or failed query makes the box count as an ordinary one.
    if (!host.gDropShadowFunc1Hndl || host.gDropShadowFunc1Hndl->isShadowCopy(box, &shadow) != 0) return false;
    return shadow;
}

uint8_t gotobox(const HostGroups& host, xtboxid box) {
    if (!host.xtbox_funchndl) return 0;
    XTViewRef view = 0;
    // Scrolling needs the view that shows the box, so this comes first; view goes on as 0 if the
    // host leaves it unset.
    host.xtbox_funchndl->viewOfBox(box, &view);
    return host.xtbox_funchndl->scrollToBox(view, box, 0);
}
