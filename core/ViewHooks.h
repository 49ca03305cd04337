// What the picture inventory asks of the views that show it. The browser
// fills these in when its controllers wake; each may be empty (no view yet),
// so callers check before calling.
#pragma once

#include <functional>

struct ViewHookTable {
    std::function<void()> deselectAllRows;
    std::function<void()> forceResort;         // filter again and sort
    std::function<void()> reloadPictureTable;  // the visible view
    std::function<void()> refreshLeftPanelAndButtons;
    std::function<void()> createThumbnailsIfNeeded;
    std::function<void()> displaySelectedImages;  // select what the layout selects
    std::function<void()> handleLoadControls;     // every panel loads its controls
    std::function<void()> setPictureCountText;
    std::function<void()> clearPictureCount;
    std::function<void()> removeAllRowsBeforeQuitting;
    std::function<void()> removeThumbnailTimerAndObserver;
    std::function<void()> installThumbnailObserver;
    std::function<void()> startPresetChangeTimer;
    std::function<void()> stopPresetChangeTimer;
    std::function<void()> forceNewToolsTable;  // entering the tools tab
    // Redraws the table of a view type (0 list, 1 grid, 2 gallery) at once,
    // during a long walk.
    std::function<void(long viewType)> redrawViewNow;
};

ViewHookTable& ViewHooks();

// Calls a hook when it is set.
template <typename Hook, typename... Args>
void CallHook(const Hook& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}
