// The log stream. A program started from a console, or with its error stream
// redirected, keeps that stream; else it attaches to its parent's console;
// else the stream goes to the log file.
#include "runtime/core/log_stream.h"

#include <stdio.h>

#include "runtime/core/platform.h"

int host_log_dir(char* out, int size) {
    char exe[600];
    host_exe_dir(exe, sizeof exe);
    int n;
    if (exe[0] && host_is_writable(exe)) {
        n = snprintf(out, (size_t)size, "%s", exe);
    } else {
        char appdata[400];
        if (host_appdata_dir(appdata, sizeof appdata) != 0) {
            if (size > 0) out[0] = 0;
            return -1;
        }
        n = snprintf(out, (size_t)size, "%s/kesto", appdata);
        if (n >= 0 && n < size) host_mkdir(out);  // it may exist already
    }
    if (n < 0 || n >= size) {
        if (size > 0) out[0] = 0;
        return -1;
    }
    return 0;
}

void host_open_log() {
    if (host_stderr_usable()) return;
    if (host_attach_console()) return;
    char dir[600], path[700];
    if (host_log_dir(dir, sizeof dir) != 0) return;
    int n = snprintf(path, sizeof path, "%s/kesto.log", dir);
    // A path that does not fit is never cut into another file's name.
    if (n < 0 || n >= (int)sizeof path) return;
    if (host_reopen(path, "w", stderr)) setvbuf(stderr, nullptr, _IONBF, 0);
}
