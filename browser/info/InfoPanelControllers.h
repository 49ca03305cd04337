// Registers the info panel and its show/hide controller so they wake with
// each loaded window.
#pragma once

void InstallInfoPanelControllers();
