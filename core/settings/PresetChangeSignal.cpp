// The class is all in its header; this unit gives it its meta-object.
#include "core/settings/PresetChangeSignal.h"
