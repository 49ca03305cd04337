// Small wrappers of host calls about boxes and layers of the current layout.
// Host failures become placeholder texts ("?", "-") or zero answers.
#pragma once

#include <xt/xtapi.h>

#include <QString>

class PicInfo;

void MoveBoxToLayer(const PicInfo& record, XTLayerId layer);
XTLayerId GetLayerIDByName(const QString& name);
XTLayerId GetFirstLayerID();
XTLayerId GetNextLayerID(XTLayerId layer);
QString GetLayerNameByID(XTLayerId layer);
QString GetLayerString(const PicInfo& record);
QString GetColorProfileString(const PicInfo& record);
// Re-imports a box's picture. The host's system flag is raised for the
// import and put back afterwards.
XTError MyReimportPic(xtboxid box, uint8_t flag);
bool IsBoxSelected(xtboxid box);
xtboxid GetGroupParentBoxID(xtboxid box);
bool BoxIsShadowBox(xtboxid box);
// Scrolls the layout to the box and selects it; the host's byte answer.
uint8_t gotobox(xtboxid box);
