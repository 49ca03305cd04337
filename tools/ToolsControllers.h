// Registers the tools tab's controller so it wakes with the window.
#pragma once

void InstallToolsControllers();
