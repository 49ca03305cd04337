// Small wrappers of host calls about boxes and layers of the current layout.
// Host failures become placeholder texts ("?", "-") or zero answers.
#pragma once

#include <xt/xtapi.h>

#include <QString>

class PicInfo;
struct HostGroups;

// Those without a host argument go through the plug-in object's handles.

void MoveBoxToLayer(const PicInfo& record, XTLayerId layer);
XTLayerId GetLayerIDByName(const QString& name);
XTLayerId GetFirstLayerID();
XTLayerId GetNextLayerID(XTLayerId layer);
QString GetLayerNameByID(const HostGroups& host, XTLayerId layer);
QString GetLayerNameByID(XTLayerId layer);
QString GetLayerString(const HostGroups& host, const PicInfo& record);
QString GetColorProfileString(const HostGroups& host, const PicInfo& record);
// Re-imports a box's picture. The host's system flag is raised for the
// import and put back afterwards.
XTError MyReimportPic(xtboxid box, uint8_t flag);
bool IsBoxSelected(const HostGroups& host, xtboxid box);
xtboxid GetGroupParentBoxID(const HostGroups& host, xtboxid box);
bool BoxIsShadowBox(const HostGroups& host, xtboxid box);
bool BoxIsShadowBox(xtboxid box);
// Scrolls the layout to the box and selects it; the host's byte answer.
uint8_t gotobox(xtboxid box);
