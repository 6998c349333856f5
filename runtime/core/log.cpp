/*
 * Writes diagnostics to the error stream and ends the process: fatal errors and HLT report first,
 * then both finish in the one function that exits or, in fuzz builds, jumps back.
 */
#include "runtime/core/log.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include "runtime/core/front_end.h"

void rt_log(const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    fputs("[rt] ", stderr);
    vfprintf(stderr, format, ap);
    fputc('\n', stderr);
    va_end(ap);
}

void rt_fatal(const char* format, ...) {
    char text[1024];
    va_list ap;
    va_start(ap, format);
    vsnprintf(text, sizeof text, format, ap);  // longer texts are cut to 1023 characters
    va_end(ap);
    fprintf(stderr, "rt fatal: %s\n", text);
    rt_front_end.error_box(text);
    rt_end_process(RT_EXIT_FATAL);
}

void rt_hlt() {
    rt_log("HLT executed: stop");
    rt_end_process(RT_EXIT_HLT);
}

#ifdef KESTO_FUZZ
jmp_buf* rt_end_jump;
#endif

void rt_end_process(int code) {
#ifdef KESTO_FUZZ
    // The added 1 keeps code 0 distinct, since longjmp turns 0 into 1; HLT's 2 arrives as 3.
    if (rt_end_jump) longjmp(*rt_end_jump, code + 1);
#endif
    exit(code);
}
