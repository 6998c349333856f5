// The platform layer on Windows. Paths are UTF-8 throughout: the program's
// manifest makes UTF-8 the process code page, so the C library and the
// Windows "A" functions take them as they are.
#include "runtime/core/platform.h"

#include <windows.h>

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/settings.h"

static void slashes(char* p) {
    for (; *p; p++)
        if (*p == '\\') *p = '/';
}

// Copies text into out when it fits whole; "" and -1 otherwise.
static int copy_whole(char* out, int size, const char* text, size_t length) {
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
    if (size > 0) out[0] = 0;
    wchar_t wide[1024];
    DWORD n = GetModuleFileNameW(nullptr, wide, 1024);
    // 0 is failure, 1024 a path cut to the buffer.
    if (n == 0 || n >= 1024) return 0;
    char path[1024];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide, (int)n, path, 1023, nullptr, nullptr);
    if (bytes <= 0) return 0;
    path[bytes] = 0;
    slashes(path);
    char* slash = strrchr(path, '/');
    if (!slash) return 0;
    size_t length = (size_t)(slash - path);
    if (copy_whole(out, size, path, length) != 0) return 0;
    return (int)length;
}

int host_appdata_dir(char* out, int size) {
    const char* appdata = settings_get("APPDATA");
    if (!appdata || !appdata[0]) return copy_whole(out, size, ".", 1);
    int rc = copy_whole(out, size, appdata, strlen(appdata));
    if (rc == 0) slashes(out);
    return rc;
}

int host_mkdir(const char* path) { return _mkdir(path) == 0 ? 0 : -1; }

bool host_file_exists(const char* path) { return _access(path, 0) == 0; }

bool host_is_writable(const char* path) { return _access(path, 2) == 0; }

int host_replace_file(const char* from, const char* to) {
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) ? 0 : -1;
}

int host_path_kind(const char* path) {
    DWORD attr = GetFileAttributesA(path);
    if (attr == INVALID_FILE_ATTRIBUTES) return HOST_PATH_NONE;
    if (attr & FILE_ATTRIBUTE_DIRECTORY) return HOST_PATH_DIR;
    if (attr & FILE_ATTRIBUTE_DEVICE) return HOST_PATH_OTHER;
    return HOST_PATH_FILE;
}

bool host_names_fold_case() { return true; }

int host_list_dir(const char* folder, HostDirFn fn, void* ctx) {
    char pattern[MAX_PATH * 3];
    int n = snprintf(pattern, sizeof pattern, "%s/*", folder);
    if (n < 0 || n >= (int)sizeof pattern) return -1;
    WIN32_FIND_DATAA entry;
    HANDLE find = FindFirstFileA(pattern, &entry);
    if (find == INVALID_HANDLE_VALUE) {
        // An empty folder that exists is read, with no entries.
        return GetLastError() == ERROR_FILE_NOT_FOUND && host_path_kind(folder) == HOST_PATH_DIR ? 0 : -1;
    }
    do {
        const char* name = entry.cFileName;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        int is_file = !(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
        if (fn(ctx, name, is_file)) break;
    } while (FindNextFileA(find, &entry));
    FindClose(find);
    return 0;
}

bool host_stderr_usable() {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    return err != nullptr && err != INVALID_HANDLE_VALUE;
}

FILE* host_reopen(const char* path, const char* mode, FILE* stream) {
    // A GUI program started without standard handles has no descriptor
    // behind stdout and stderr, and Wine's C library cannot reopen such a
    // stream: give it one on NUL first, which the reopen then replaces.
    if (_fileno(stream) < 0 && (stream == stdout || stream == stderr)) {
        int target = stream == stdout ? 1 : 2;
        int fd = _open("NUL", _O_WRONLY);
        if (fd >= 0) {
            _dup2(fd, target);
            _close(fd);
            stream->_file = target;
            stream->_flag = _IOWRT;
        }
    }
    return freopen(path, mode, stream);
}

bool host_attach_console() {
    // Refused with ERROR_ACCESS_DENIED when the process already has a
    // console (as a program inherits its parent's under Wine): that one
    // serves as well.
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && GetLastError() != ERROR_ACCESS_DENIED) return false;
    host_reopen("CONOUT$", "w", stderr);
    host_reopen("CONOUT$", "w", stdout);
    return true;
}

int64_t host_monotonic_ns() {
    LARGE_INTEGER frequency, count;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&count);
    // Whole seconds and the rest apart, so that the product does not overflow.
    int64_t f = frequency.QuadPart, c = count.QuadPart;
    return c / f * 1000000000 + c % f * 1000000000 / f;
}

void host_sleep_ms(uint32_t ms) { Sleep(ms); }
