// Small wrappers of host calls about boxes and layers of the current layout.
// Host failures become placeholder texts ("?", "-") or zero answers.
#pragma once

#include <xt/xtapi.h>

#include <QString>

class PicInfo;
struct HostGroups;

void MoveBoxToLayer(const HostGroups& host, const PicInfo& record, XTLayerId layer);
XTLayerId GetLayerIDByName(const HostGroups& host, const QString& name);
XTLayerId GetFirstLayerID(const HostGroups& host);
XTLayerId GetNextLayerID(const HostGroups& host, XTLayerId layer);
QString GetLayerNameByID(const HostGroups& host, XTLayerId layer);
QString GetLayerString(const HostGroups& host, const PicInfo& record);
QString GetColorProfileString(const HostGroups& host, const PicInfo& record);
// Re-imports a box's picture. The host's system flag is raised for the
// import and put back afterwards.
XTError MyReimportPic(const HostGroups& host, xtboxid box, uint8_t flag);
bool IsBoxSelected(const HostGroups& host, xtboxid box);
xtboxid GetGroupParentBoxID(const HostGroups& host, xtboxid box);
bool BoxIsShadowBox(const HostGroups& host, xtboxid box);
// Scrolls the layout to the box and selects it; the host's byte answer.
uint8_t gotobox(const HostGroups& host, xtboxid box);
