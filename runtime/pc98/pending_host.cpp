// Weak minimal host window for the machine until its own definitions land:
// no window, no frame work.
#include "runtime/pc98/pc98.h"

__attribute__((weak)) int host_init() { return 0; }
__attribute__((weak)) void host_frame() {}
