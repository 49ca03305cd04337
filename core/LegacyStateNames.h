// The names code used for the inventory session's state before the plug-in
// object owned it, kept so that code written against them elsewhere (the
// file search engine, work on other branches) builds unchanged. Each is the
// member of the plug-in object's session; new code names the member, or
// better takes the session by reference. Remove once nothing uses them.
#pragma once

#include "core/LumoraPlugin.h"

#define G_FULLPICLIST (Inventory().fullPicList)
#define G_FULLPICCOUNT (Inventory().fullPicCount)
#define G_DISPLAYPICLIST (Inventory().displayPicList)
#define G_DISPLAYPICCOUNT (Inventory().displayPicCount)
#define G_TOOLS_PICLIST (Inventory().toolsPicList)
#define G_TOOLS_PICLIST_COUNT (Inventory().toolsPicCount)
#define G_DOCSTATUS (Inventory().docStatus)
#define G_SELECTEDFINDLISTROW (Inventory().selectedFindListRow)
#define gSearchInProgress (Inventory().searchInProgress)
#define gSwapScanInProgress (Inventory().swapScanInProgress)
#define gRelinkingInProgress (Inventory().relinkingInProgress)
#define gMustCallCreateThumbnailsIfNeeded (Inventory().thumbnailsRequested)
#define gThumbCreationCanceled (Inventory().thumbCreationCanceled)
#define gImageCache (Inventory().imageCache)
#define G_TEMPFOLDERPATH (Inventory().thumbnailFolder)
#define gInBrowsingMode (Inventory().inBrowsingMode)
