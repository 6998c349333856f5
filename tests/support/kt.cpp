#include "tests/support/kt.h"

#include "runtime/core/module.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <ostream>
#ifndef _WIN32
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "runtime/core/settings.h"
#endif

#include "tests/support/kt_check.h"

KtMachine::KtMachine() : memory(RT_MEM_SIZE) { reset(); }

void KtMachine::reset() {
    cpu.mem = memory.data();
    rt_reset_core(&cpu);
}

uint8_t kt_peek8(const CpuState& cpu, uint32_t a) { return cpu.mem[a % RT_MEM_SIZE]; }
uint16_t kt_peek16(const CpuState& cpu, uint32_t a) {
    return (uint16_t)(kt_peek8(cpu, a) | (kt_peek8(cpu, a + 1) << 8));
}
void kt_poke8(CpuState& cpu, uint32_t a, uint8_t v) { cpu.mem[a % RT_MEM_SIZE] = v; }
void kt_poke16(CpuState& cpu, uint32_t a, uint16_t v) {
    kt_poke8(cpu, a, (uint8_t)v);
    kt_poke8(cpu, a + 1, (uint8_t)(v >> 8));
}
void kt_poke_bytes(CpuState& cpu, uint32_t a, const std::vector<uint8_t>& bytes) {
    // As kt_poke8 byte by byte (the address wraps at the end of memory), in
    // one copy per stretch up to that end.
    for (size_t i = 0; i < bytes.size();) {
        const uint32_t from = (uint32_t)(a + i), at = from % RT_MEM_SIZE;
        const size_t n = std::min({bytes.size() - i, (size_t)(RT_MEM_SIZE - at), (size_t)(0x100000000ull - from)});
        memcpy(cpu.mem + at, bytes.data() + i, n);
        i += n;
    }
}
void kt_poke_str(CpuState& cpu, uint32_t a, const std::string& s, bool nul) {
    for (size_t i = 0; i < s.size(); i++) kt_poke8(cpu, (uint32_t)(a + i), (uint8_t)s[i]);
    if (nul) kt_poke8(cpu, (uint32_t)(a + s.size()), 0);
}
std::string kt_peek_str(const CpuState& cpu, uint32_t a, size_t max) {
    std::string s;
    for (size_t i = 0; i < max; i++) {
        uint8_t c = kt_peek8(cpu, (uint32_t)(a + i));
        if (!c) break;
        s += (char)c;
    }
    return s;
}

void kt_place_image(CpuState& cpu, uint16_t seg, uint16_t load_offset,
                    const std::vector<uint8_t>& image, uint16_t sp,
                    const ModuleDescriptor* module) {
    kt_poke_bytes(cpu, rt_linear(seg, load_offset), image);
    cpu.cs = cpu.ds = cpu.es = cpu.ss = seg;
    cpu.load_seg = seg;
    cpu.sp = sp;
    if (module) cpu.module = module;
}

bool kt_near_call(CpuState& cpu, TranslatedFn fn, uint16_t return_ip) {
    uint16_t sp = cpu.sp;
    rt_push16(&cpu, return_ip);
    rt_call(&cpu, fn);
    return !rt_check_near_return(&cpu, return_ip) && cpu.sp == sp;
}

bool kt_far_call(CpuState& cpu, uint16_t target_cs, TranslatedFn fn, uint16_t return_cs,
                 uint16_t return_ip) {
    uint16_t sp = cpu.sp;
    rt_push16(&cpu, return_cs);
    rt_push16(&cpu, return_ip);
    cpu.cs = target_cs;
    rt_call(&cpu, fn);
    bool ok = cpu.ret_cs == return_cs && cpu.ret_ip == return_ip && cpu.sp == sp;
    cpu.cs = return_cs;
    return ok;
}

KtRegs kt_regs(const CpuState& cpu) {
    KtRegs r;
    memcpy(r.w, &cpu, sizeof r.w);
    return r;
}

std::string kt_changed(const KtRegs& a, const KtRegs& b) {
    static const char* const names[RT_REG_WORDS] = {"ax", "bx", "cx", "dx", "si",
                                                    "di", "bp", "sp", "cs", "ds",
                                                    "es", "ss", "flags", "ret_ip", "ret_cs"};
    std::string s;
    for (int i = 0; i < RT_REG_WORDS; i++) {
        if (a.w[i] == b.w[i]) continue;
        if (!s.empty()) s += ' ';
        s += names[i];
    }
    return s;
}

// Child runs, the environment and the temporary folder on Windows are in
// windows/kt_windows.cpp.
#ifndef _WIN32
static std::string read_all(FILE* f) {
    std::string s;
    rewind(f);
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

// A file in the test's folder with no name (removed once made), as tmpfile
// makes one in /tmp.
static FILE* unnamed_file() {
    std::string path = kt_temp_dir() + "/child-XXXXXX";
    int fd = mkstemp(&path[0]);
    if (fd < 0) return nullptr;
    unlink(path.c_str());
    return fdopen(fd, "w+");
}

KtChild kt_run_child(const std::function<void()>& fn) {
    // The game check runs the differential cases, which run in the test's
    // own process: the whole runs of children are left out there.
    if (kt_check_diff_active()) return KtChild{-1, "", "not run in the game check\n"};
    fflush(stdout);
    fflush(stderr);
    FILE* out = unnamed_file();
    FILE* err = unnamed_file();
    KtChild r{-1, "", ""};
    if (!out || !err) return r;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fileno(out), 1);
        dup2(fileno(err), 2);
        fn();
        fflush(stdout);
        fflush(stderr);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = read_all(out);
    r.err = read_all(err);
    return r;
}

// setenv keeps every value it was ever given, and a fuzz target that sets a
// fixture up for each input gives it a new folder each time, so that its
// memory grew with every input: each variable's text lives in a buffer of the
// kit's own, put in place with putenv and reused while it is large enough.
void kt_setenv(const char* name, const char* value) {
    struct Entry {
        std::string name;
        char* text;
        size_t room;
    };
    static std::vector<Entry> entries;
    if (!value) {
        unsetenv(name);
        settings_reload();
        return;
    }
    std::string text = std::string(name) + "=" + value;  // value may lie in the old buffer
    size_t i = 0;
    while (i < entries.size() && entries[i].name != name) i++;
    if (i == entries.size()) entries.push_back({name, nullptr, 0});
    Entry& e = entries[i];
    char* old = nullptr;
    if (text.size() + 1 > e.room) {
        old = e.text;
        e.room = text.size() + 1;
        e.text = (char*)malloc(e.room);
        if (!e.text) abort();
    }
    memcpy(e.text, text.c_str(), text.size() + 1);
    putenv(e.text);
    free(old);  // no longer in the environment: putenv put the new buffer in its place
    settings_reload();
}

static char run_dir[1024];
static pid_t run_dir_owner;

static int remove_entry(const char* path, const struct stat*, int, struct FTW*) {
    remove(path);
    return 0;
}

void kt_remove_tree(const std::string& path) { nftw(path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS); }

// Removes the run's folder when the process that made it ends; a forked
// child that exits leaves its parent's folder alone.
static void remove_run_dir() {
    if (getpid() == run_dir_owner) kt_remove_tree(run_dir);
}

std::string kt_run_dir() {
    if (!run_dir[0]) {
        const char* tmp = getenv("TMPDIR");
        std::string path = std::string(tmp && tmp[0] ? tmp : "/tmp") + "/kesto-test-XXXXXX";
        if (path.size() >= sizeof run_dir) errno = ENAMETOOLONG;
        if (path.size() >= sizeof run_dir || !mkdtemp(&path[0])) {
            // Without a folder of its own a test would write elsewhere.
            fprintf(stderr, "kt: cannot make the test folder %s: %s\n", path.c_str(), strerror(errno));
            exit(2);
        }
        snprintf(run_dir, sizeof run_dir, "%s", path.c_str());
        run_dir_owner = getpid();
        atexit(remove_run_dir);
    }
    return run_dir;
}

bool kt_run_dir_owned() { return true; }
#endif

void PrintTo(const ModuleDescriptor* module, std::ostream* os) { *os << (module ? module->name : "no program"); }

uint64_t kt_hash_words(const uint8_t* bytes, size_t size, uint64_t seed) {
    uint64_t h = seed;
    for (size_t i = 0; i + 8 <= size; i += 8) {
        uint64_t w;
        memcpy(&w, bytes + i, 8);
        h = (h ^ w) * 1099511628211ull;
        h ^= h >> 32;
    }
    return h;
}
