// The POSIX calls that the tests use, for the Windows test programs (included
// ahead of every test source there). Calls with no Windows counterpart fail
// as they would on a system that refuses them.
#pragma once
#ifdef __cplusplus
#include <direct.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

void kt_setenv(const char* name, const char* value);
inline int setenv(const char* name, const char* value, int overwrite) {
    if (!overwrite && getenv(name)) return 0;
    kt_setenv(name, value);
    return 0;
}
inline int unsetenv(const char* name) {
    kt_setenv(name, nullptr);
    return 0;
}
inline int mkdir(const char* path, int) { return _mkdir(path); }
char* mkdtemp(char* tmpl);
inline char* realpath(const char* path, char* out) { return _fullpath(out, path, 4096); }
inline int symlink(const char*, const char*) {
    errno = ENOSYS;
    return -1;
}
inline int link(const char*, const char*) {
    errno = ENOSYS;
    return -1;
}
inline int lstat(const char* path, struct stat* st) { return stat(path, st); }
// Never the superuser: access checks apply.
inline unsigned geteuid() { return 1000; }
inline int pipe(int fds[2]) { return _pipe(fds, 65536, _O_BINARY); }
#define SIGXFSZ 25

#define WIFEXITED(status) 1
#define WEXITSTATUS(status) (status)
#endif
