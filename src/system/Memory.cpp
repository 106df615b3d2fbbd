// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/Memory.h"

#include <malloc.h>

// Without glibc there is no malloc_trim, and this does nothing.
void GiveBackFreeMemory() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}
