// The differential check of routines that read the display status.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/kt_diff.h"

// The display-status read runs the scheduler itself, in the middle of the
// wait loop's stretch, where the translation has already counted the whole
// stretch (its count is added where the stretch begins) and the interpreter
// only the instructions run so far. The read also leaps time, with one more
// scheduler run, when it comes within 32 instructions of the previous one,
// which the two counts can reach on either side. So for these routines the
// polling points must agree in key and order (repeated runs at one point
// counted once), each count may run ahead by no more than `stretch`, and
// everything else is compared as usual.
// The verdict of one such case ("": the runs agree), and the state each
// starts from: long after the last status read.
std::string virura_status_reads_difference(const KtDiffResult& r, uint64_t stretch);
void virura_status_reads_start(CpuState* cpu);
void expect_same_with_status_reads(CpuState* cpu, const KtDiffRoutine& s, const std::vector<KtDiffCase>& inputs,
                                   uint64_t stretch);
