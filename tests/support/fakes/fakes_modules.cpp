// The core's tests link no translated programs: the lists of all programs and
// of code files are empty here, and each test installs its own.
#include "runtime/core/detect.h"
#include "runtime/core/registry.h"

const ModuleDescriptor* const rt_all_modules[] = {nullptr};
const CodeFile rt_code_files[] = {{nullptr, nullptr, 0}};
