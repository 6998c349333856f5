// The platform layer: the only code of the runtime that knows which system it
// runs on. platform_linux.cpp and platform_windows.cpp each implement, for
// their system, the folder services of folders.h, host_stderr_usable of
// log_stream.h, the console attach and the clock below; the build compiles
// one of them.
// The Windows program's entry (WinMain) is in runtime/host/main_windows.cpp.
#pragma once
#include <stdint.h>
#include <stdio.h>

#include "runtime/core/folders.h"
#include "runtime/core/log_stream.h"

// Attaches to the console of the parent process and points the error and
// output streams at it. False when there is no such console (always on
// Linux, where a parent's terminal already comes as the error stream).
bool host_attach_console();

// freopen, also for a standard stream that the program was started without.
FILE* host_reopen(const char* path, const char* mode, FILE* stream);

// The system's monotonic clock in nanoseconds, and a sleep; the host clock of
// a program without a front end.
int64_t host_monotonic_ns();
void host_sleep_ms(uint32_t milliseconds);
