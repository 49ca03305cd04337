/*
 * Holds the one hook table, built on the first call.
 */
#include "core/ViewHooks.h"

ViewHookTable& ViewHooks() {
    static ViewHookTable table;
    return table;
}
