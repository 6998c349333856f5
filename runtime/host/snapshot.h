// The whole-machine snapshot: one traversal of every component's saver that
// serves both directions of a StateStream.
#pragma once
#include "runtime/core/cpu.h"
#include "runtime/core/state_stream.h"

// Registers, cycles, memory, then the machine core, video, sound board, DOS,
// console, keyboard, replay clock, god mode and the opened code files.
// Returns 0 when a saver found loaded data out of range (the load is to be
// refused), else 1; the stream's error flag and position tell the rest.
int state_serialize_machine(CpuState* cpu, StateStream* stream);

// Savers of the key recorder and of god mode.
void replay_save_state(StateStream* stream);
void replay_god_save_state(StateStream* stream);
