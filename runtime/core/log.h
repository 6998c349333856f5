// Log line, fatal error and HLT.
#pragma once

// printf-style checks of the format and its arguments. The Windows build
// formats with mingw's C99 printf (GNU's conversions, %zu and %lld), not
// Microsoft's, which GCC's printf archetype stands for there.
#ifdef __MINGW32__
#define RT_PRINTF_FORMAT(f, a) __attribute__((format(gnu_printf, f, a)))
#else
#define RT_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#endif

// "[rt] " + text + line feed on the error stream.
void rt_log(const char* format, ...) RT_PRINTF_FORMAT(1, 2);
// "rt fatal: " + text on the error stream, the error box, exit code 3.
[[noreturn]] void rt_fatal(const char* format, ...) RT_PRINTF_FORMAT(1, 2);
// Guest HLT: logs "HLT executed: stop" and ends the process with exit code 2.
[[noreturn]] void rt_hlt();

enum { RT_EXIT_HLT = 2, RT_EXIT_FATAL = 3 };

// Every end of the process from inside a run (fatal error, HLT, the frame and
// EXEC limits): exit(code). Fuzz builds (KESTO_FUZZ) that have set
// rt_end_jump jump there with the code instead, which ends one input.
[[noreturn]] void rt_end_process(int code);
#ifdef KESTO_FUZZ
#include <setjmp.h>
extern jmp_buf* rt_end_jump;
#endif
