// The plug-in library's one exported symbol.
#include "core/MainXT.h"

extern "C" __attribute__((visibility("default"))) int32_t XTActivateCallback(XTActivateRec* activation) {
  return LumoraActivate(activation);
}
