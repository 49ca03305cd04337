#pragma once

// Shows a picture's box in the host's layout: the master page it sits on or
// the document pages, the view scrolled to the box, the box selected.
// Main thread.

struct HostGroups;
class PicInfo;

// False when the host could not show the box.
bool showPictureInLayout(const HostGroups& host, const PicInfo& picture);
