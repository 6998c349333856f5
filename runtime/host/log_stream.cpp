// The log stream on Linux. A program started from a terminal, or with its
// error stream redirected, keeps that stream. Attaching to a parent's console
// has no counterpart here: a parent that has a console passes it down as the
// error stream. Without a usable error stream, it goes to the log file.
#include "runtime/host/log_stream.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/host/folders.h"

bool host_stderr_usable() {
    int flags = fcntl(STDERR_FILENO, F_GETFL);
    if (flags < 0) return false;
    int mode = flags & O_ACCMODE;
    if (mode != O_WRONLY && mode != O_RDWR) return false;
    if (isatty(STDERR_FILENO)) return true;
    struct stat st;
    if (fstat(STDERR_FILENO, &st) != 0) return false;
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISREG(st.st_mode);
}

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
    char dir[600], path[700];
    if (host_log_dir(dir, sizeof dir) != 0) return;
    int n = snprintf(path, sizeof path, "%s/kesto.log", dir);
    // A path that does not fit is never cut into another file's name.
    if (n < 0 || n >= (int)sizeof path) return;
    if (freopen(path, "w", stderr)) setvbuf(stderr, nullptr, _IONBF, 0);
}
