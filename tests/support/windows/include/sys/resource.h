// File-size limits do not exist on Windows: setting one fails.
#pragma once
#define RLIMIT_FSIZE 1
typedef unsigned long long rlim_t;
struct rlimit {
    rlim_t rlim_cur, rlim_max;
};
inline int getrlimit(int, struct rlimit* r) {
    r->rlim_cur = r->rlim_max = ~0ull;
    return 0;
}
inline int setrlimit(int, const struct rlimit*) { return -1; }
