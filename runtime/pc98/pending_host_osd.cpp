// Weak stand-in for the on-screen notice queue until the host provides it:
// the notice is dropped (its text is on the log already).
#include "runtime/host/host.h"

__attribute__((weak)) void host_osd_message(const char*, int) {}
