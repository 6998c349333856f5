// Weak stand-in for the machine's frame counter, until the clock provides it.
#include "runtime/pc98/pc98.h"

__attribute__((weak)) int32_t pc98_frame_counter() { return 0; }
