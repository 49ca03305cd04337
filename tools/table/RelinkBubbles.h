#pragma once
// The relink row actions' bubbles, shown over the plug-in's window.
#include "tools/table/RelinkAndUpdate.h"

class QWidget;

RelinkAndUpdate::Bubbles RelinkBubblesOverWindow(QWidget* window);
