// The list of all programs, which the registry, build detection and the
// code-file table read.
#include "translated/programs/programs.h"

#include "runtime/core/registry.h"

#define ALL_PROGRAMS_ROW_(record) &record,
const ModuleDescriptor* const rt_all_modules[] = {ALL_PROGRAMS(ALL_PROGRAMS_ROW_) nullptr};
