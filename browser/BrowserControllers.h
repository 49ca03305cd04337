// Registers the browser's controllers so they wake with the window.
#pragma once

void InstallBrowserControllers();
