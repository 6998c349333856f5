// The visual library's routines whose steps are given instruction by
// instruction, rebuilt as a nasm listing at their offsets (both builds).
#pragma once
#include <string>

#include "tests/support/kt_diff.h"

std::string kt_vorada_library_listing();
// The routine at `entry` of the listing run against `fn` under `module`: the
// overlay's test image with the listing from the host stub on (the scene
// table and its mark stay) at `seg`, a stack at FF00h.
KtDiffRoutine kt_vorada_library_routine(const ModuleDescriptor* module, uint16_t seg, uint16_t entry,
                                        TranslatedFn fn);
