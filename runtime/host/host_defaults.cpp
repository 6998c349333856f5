// Weak minimal host: no window yet, so the error box shows nothing; the text is
// already on the error stream.
#include "runtime/host/host.h"

__attribute__((weak)) void host_error_box(const char*) {}
