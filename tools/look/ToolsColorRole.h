#pragma once

// The colours of the tools' texts and symbols as roles; the views resolve
// them to the light or dark value of their palette.

enum class ToolsColorRole {
    Label,
    Secondary,
    Disabled,
    Accent,  // blue on light windows, cyan on dark
    Green,
    Red,
    Brown,
    Orange,
};
