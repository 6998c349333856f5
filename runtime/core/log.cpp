#include "runtime/core/log.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include "runtime/host/host.h"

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
    host_error_box(text);
    exit(RT_EXIT_FATAL);
}

void rt_hlt() {
    rt_log("HLT executed: stop");
    exit(RT_EXIT_HLT);
}
