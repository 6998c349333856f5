// The core's tests link no translated programs: the list of all programs
// (and so its code-file table) is empty here, and each test installs its own.
#include "runtime/core/registry.h"

const ModuleDescriptor* const rt_all_modules[] = {nullptr};
