// Shared by the fuzz targets (libFuzzer, AddressSanitizer, UBSan; built by
// scripts/fuzz.sh into build-fuzz, never by the normal build). Each target
// feeds one kind of outside input to the program's own entry point on a
// freshly reset machine; a fatal error, HLT or a run limit ends that input
// through rt_end_jump instead of ending the fuzzer.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "runtime/core/cpu.h"

extern CpuState fuzz_cpu;

// Once per process: headless fast settings, a private temporary folder with
// an empty game folder and a save folder, the log silenced (KESTO_FUZZ_LOG=1
// keeps it).
void fuzz_init();
// Runs fn(arg). 0 when it returned, else 1 + the exit code that the process
// would have ended with. fn must hold no object with a destructor.
int fuzz_guard(void (*fn)(void*), void* arg);
// The machine as the host starts it: its reset (machine_reset), the registry
// emptied with `modules` as the program list (null: none), BIOS vectors, the
// DOS arena, the game folder; with `sound` also pc98_init in fast time with
// that KESTO_SOUND.
void fuzz_reset(const ModuleDescriptor* const* modules, const char* sound);
// What fuzz_reset sets outside the machine's snapshot: the layers' resets but
// the machine's (rt_reset_polling, rt_dispatch_reset, dos_reset, the
// translation's), the registry (no programs), the BIOS stub, the game folder. A target that starts each input from a snapshot
// of the machine calls it before the snapshot's load.
void fuzz_reset_host();
// Paths in the private folder (static buffers of the caller's size).
const char* fuzz_path(const char* name);
const char* fuzz_game_dir();
// Writes bytes to a file; 0 on failure.
int fuzz_write(const char* path, const uint8_t* data, size_t size);
// Writes `head` and then `data` to a file (a header of the target's own
// before the input's bytes, without copying them); 0 on failure.
int fuzz_write_after(const char* path, const uint8_t* head, size_t head_size, const uint8_t* data, size_t size);
// Empties a folder of its files (not recursive).
void fuzz_clear_dir(const char* path);
// Empties a folder of its files and removes it (a test fixture's folders,
// made anew for each input).
void fuzz_remove_dir(const char* path);
// Watchdog: from now on, every 200 ms of host time, reports and aborts when
// the machine has run more than `frames` frames' worth of instructions since
// the scheduler last processed a frame end, or when two samples in a row find
// it more than 65,536 instructions past its last polling point (the time
// that services charge not counted).
void fuzz_watchdog(int frames);
// The machine the watchdog samples (fuzz_cpu until set): targets that run a
// test fixture's machine name it here.
void fuzz_watch(const CpuState* cpu);
