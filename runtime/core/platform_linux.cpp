// The platform layer on Linux: /proc/self/exe for the program's folder, the
// XDG data folder in place of the Windows application-data folder, fsync +
// rename for a write-through file replacement, and the error stream the
// program was started with in place of a parent's console.
#include "runtime/core/platform.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "runtime/core/settings.h"

// Copies text into out when it fits whole; "" and -1 otherwise.
static int copy_whole(char* out, int size, const char* text, size_t length) {
    // With no room even for the terminating zero, out is left untouched.
    if (size <= 0) return -1;
    if (length >= (size_t)size) {
        out[0] = 0;
        return -1;
    }
    memcpy(out, text, length);
    out[length] = 0;
    return 0;
}

int host_exe_dir(char* out, int size) {
    char path[4096];
    // readlink writes no terminating zero, and a path that fills the buffer may have been cut, so
    // a full buffer counts as failure.
    ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (size > 0) out[0] = 0;
    if (n <= 0 || n >= (ssize_t)sizeof path) return 0;
    path[n] = 0;
    char* slash = strrchr(path, '/');
    if (!slash) return 0;
    // The program in the root folder: its folder is "/" itself.
    size_t length = slash == path ? 1 : (size_t)(slash - path);
    if (copy_whole(out, size, path, length) != 0) return 0;
    // "/opt/game/run" has its last slash at index 9, so out holds "/opt/game" and 9 is returned; 0
    // stands for every failure.
    return (int)length;
}

int host_appdata_dir(char* out, int size) {
    const char* appdata = settings_get("APPDATA");
    const char* xdg = settings_get("XDG_DATA_HOME");
    const char* home = settings_get("HOME");
    int rc;
    // An empty APPDATA counts as unset. Its backslashes are turned only after a copy that fitted.
    if (appdata && appdata[0]) {
        rc = copy_whole(out, size, appdata, strlen(appdata));
        if (rc == 0)
            for (char* p = out; *p; p++)
                if (*p == '\\') *p = '/';
    } else if (xdg && xdg[0] == '/') {
        // A relative XDG_DATA_HOME is passed over and HOME is tried instead.
        rc = copy_whole(out, size, xdg, strlen(xdg));
    } else if (home && home[0]) {
        size_t hl = strlen(home);
        static const char tail[] = "/.local/share";
        // sizeof tail is 14 and already counts the terminating zero: a HOME of "/home/u" (7
        // characters) needs a size of at least 21.
        if (size <= 0 || hl + sizeof tail > (size_t)size) {
            if (size > 0) out[0] = 0;
            rc = -1;
        } else {
            memcpy(out, home, hl);
            memcpy(out + hl, tail, sizeof tail);
            rc = 0;
        }
    } else {
        rc = copy_whole(out, size, ".", 1);
    }
    return rc;
}

// A folder that already exists also gives -1, and missing parents are not made.
int host_mkdir(const char* path) { return mkdir(path, 0777) == 0 ? 0 : -1; }

bool host_file_exists(const char* path) { return access(path, F_OK) == 0; }

bool host_is_writable(const char* path) { return access(path, W_OK) == 0; }

// Flushes the folder that holds path, so that a rename inside it is durable.
static void sync_parent(const char* path) {
    char dir[4096];
    const char* slash = strrchr(path, '/');
    // "a" gives 0 (the current folder), "/a" gives 1 (the root) and "/d/a" gives 2 ("/d").
    size_t length = !slash ? 0 : slash == path ? 1 : (size_t)(slash - path);
    if (length >= sizeof dir) return;
    if (length == 0) {
        dir[0] = '.';
        dir[1] = 0;
    } else {
        memcpy(dir, path, length);
        dir[length] = 0;
    }
    int fd = open(dir, O_RDONLY | O_DIRECTORY);
    // Failure here is not reported: the caller's rename has already taken effect.
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

int host_replace_file(const char* from, const char* to) {
    int fd = open(from, O_RDONLY);
    if (fd < 0) return -1;
    struct stat st;
    // The contents must reach the disk before the rename does, or a crash could leave the new name
    // on a file with missing data.
    int ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fsync(fd) == 0;
    close(fd);
    if (!ok) return -1;
    // rename swaps the name in one step, so a reader of `to` sees the old file or the new one. It
    // fails across file systems.
    if (rename(from, to) != 0) return -1;
    sync_parent(to);
    return 0;
}

int host_path_kind(const char* path) {
    struct stat st;
    // stat follows symbolic links, so a dangling link gives HOST_PATH_NONE.
    if (stat(path, &st) != 0) return HOST_PATH_NONE;
    if (S_ISDIR(st.st_mode)) return HOST_PATH_DIR;
    if (S_ISREG(st.st_mode)) return HOST_PATH_FILE;
    return HOST_PATH_OTHER;
}

bool host_names_fold_case() { return false; }

int host_list_dir(const char* folder, HostDirFn fn, void* ctx) {
    DIR* dir = opendir(folder);
    if (!dir) return -1;
    // This descriptor belongs to dir and is closed by closedir.
    int fd = dirfd(dir);
    while (struct dirent* e = readdir(dir)) {
        const char* name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        int is_file;
        if (e->d_type == DT_REG) {
            is_file = 1;
        } else if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st;
            // Flags of 0 follow a link to its target: a link to a regular file counts as a file, a
            // dangling one does not.
            is_file = fstatat(fd, name, &st, 0) == 0 && S_ISREG(st.st_mode);
        } else {
            is_file = 0;
        }
        // A nonzero answer from fn ends the listing early, which still returns 0.
        if (fn(ctx, name, is_file)) break;
    }
    closedir(dir);
    return 0;
}

bool host_stderr_usable() {
    int flags = fcntl(STDERR_FILENO, F_GETFL);
    if (flags < 0) return false;
    // The access mode is a small number and not separate bits (O_RDONLY is 0), so it is masked out
    // and compared whole.
    int mode = flags & O_ACCMODE;
    if (mode != O_WRONLY && mode != O_RDWR) return false;
    if (isatty(STDERR_FILENO)) return true;
    struct stat st;
    if (fstat(STDERR_FILENO, &st) != 0) return false;
    // Other character devices, such as /dev/null, are refused.
    return S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode) || S_ISREG(st.st_mode);
}

FILE* host_reopen(const char* path, const char* mode, FILE* stream) { return freopen(path, mode, stream); }

// A parent that has a terminal passes it down as the error stream, which
// host_stderr_usable has already accepted.
bool host_attach_console() { return false; }

int64_t host_monotonic_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

void host_sleep_ms(uint32_t ms) {
    // tv_nsec must stay below one second: 2500 ms becomes 2 s and 500000000 ns.
    timespec t = {(time_t)(ms / 1000), (long)(ms % 1000) * 1000000};
    // An interrupted nanosleep writes the time left back into t, so the next round sleeps only the
    // rest.
    while (nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}
