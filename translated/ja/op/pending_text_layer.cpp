// Stand-ins for the two text-layer routines that the main routine calls (the
// glyph upload and the whole-screen mask) until their translations exist:
// their code in the program image runs in the interpreter.
#include "translated/ja/op/op.h"

__attribute__((weak)) void op_10c2(CpuState* cpu) { rt_continue_at(cpu, 0x10C2); }

__attribute__((weak)) void op_11dd(CpuState* cpu) { rt_continue_at(cpu, 0x11DD); }
