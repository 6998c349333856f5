#include "tests/fuzz/fuzz.h"

#include <dirent.h>
#include <ftw.h>
#include <fcntl.h>
#include <setjmp.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include "runtime/core/dispatch.h"
#include "runtime/core/game.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "runtime/core/settings.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/files.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/watch.h"

CpuState fuzz_cpu;
static uint8_t* memory;
static char base_dir[256], game_dir[300];

static int remove_entry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

// The folder of the run goes when the process ends normally (a crash keeps it
// for a look).
static void remove_base_dir() { nftw(base_dir, remove_entry, 16, FTW_DEPTH | FTW_PHYS); }

void fuzz_init() {
    static int done;
    if (done) return;
    done = 1;
    setenv("KESTO_HEADLESS", "1", 1);
    setenv("KESTO_FAST", "1", 1);
    snprintf(base_dir, sizeof base_dir, "%s/kesto-fuzz-XXXXXX", getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp");
    if (!mkdtemp(base_dir)) {
        perror("mkdtemp");
        abort();
    }
    atexit(remove_base_dir);
    snprintf(game_dir, sizeof game_dir, "%s/game", base_dir);
    mkdir(game_dir, 0700);
    char save[300];
    snprintf(save, sizeof save, "%s/save", base_dir);
    mkdir(save, 0700);
    setenv("KESTO_SAVE_DIR", save, 1);
    setenv("KESTO_STATE_DIR", save, 1);
    setenv("APPDATA", save, 1);
    // The program's log goes to the C stream stderr; the fuzzer and the
    // sanitizers write to the descriptor itself and stay visible.
    const char* keep = getenv("KESTO_FUZZ_LOG");
    if (!keep || strcmp(keep, "1") != 0) {
        FILE* null = fopen("/dev/null", "w");
        if (null) stderr = null;
    }
    memory = (uint8_t*)calloc(RT_MEM_SIZE, 1);
    if (!memory) abort();
}

const char* fuzz_path(const char* name) {
    static char out[400];
    snprintf(out, sizeof out, "%s/%s", base_dir, name);
    return out;
}

const char* fuzz_game_dir() { return game_dir; }

// Written over the old bytes and then cut to length: a file of the same size
// each input (a slot of 1.9 MB) keeps its cached pages instead of freeing and
// taking them anew as a truncating open would.
static int write_all(int fd, const uint8_t* data, size_t size) {
    size_t done = 0;
    while (done < size) {
        ssize_t n = write(fd, data + done, size - done);
        if (n <= 0) break;
        done += (size_t)n;
    }
    return done == size;
}

int fuzz_write_after(const char* path, const uint8_t* head, size_t head_size, const uint8_t* data, size_t size) {
    int fd = open(path, O_WRONLY | O_CREAT, 0600);
    if (fd < 0) return 0;
    int ok = write_all(fd, head, head_size) && write_all(fd, data, size) &&
             ftruncate(fd, (off_t)(head_size + size)) == 0;
    return (close(fd) == 0) && ok;
}

int fuzz_write(const char* path, const uint8_t* data, size_t size) { return fuzz_write_after(path, nullptr, 0, data, size); }

void fuzz_clear_dir(const char* path) {
    DIR* d = opendir(path);
    if (!d) return;
    while (struct dirent* e = readdir(d)) {
        if (strcmp(e->d_name, ".") == 0 || strcmp(e->d_name, "..") == 0) continue;
        char p[700];
        snprintf(p, sizeof p, "%s/%s", path, e->d_name);
        unlink(p);
    }
    closedir(d);
}

void fuzz_remove_dir(const char* path) {
    fuzz_clear_dir(path);
    rmdir(path);
}

// Open file descriptors at every run's start: no more than at the first run
// and a few that the program opens once and keeps (its pipes), else inputs
// leave files open and after enough of them the run ends with "too many open
// files".
enum { FUZZ_DESCRIPTORS_KEPT = 16 };

static int open_descriptors(int* last) {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    if (!d) return -1;
    while (struct dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        int fd = atoi(e->d_name);
        if (fd != dirfd(d)) {
            n++;
            *last = fd > *last ? fd : *last;
        }
    }
    closedir(d);
    return n;
}

static void check_descriptors() {
    static int first = -1;
    int last = -1, now = open_descriptors(&last);
    if (now < 0) return;
    if (first < 0) first = now;
    if (now <= first + FUZZ_DESCRIPTORS_KEPT) return;
    char link[64], target[512] = "?";
    snprintf(link, sizeof link, "/proc/self/fd/%d", last);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n > 0) target[n] = 0;
    // To the descriptor: the C stream stderr is the silenced log.
    dprintf(2, "\nfuzz: earlier inputs left files open (%d open, %d at the first run; the highest: %s)\n", now, first,
            target);
    abort();
}

int fuzz_guard(void (*fn)(void*), void* arg) {
    check_descriptors();
    static jmp_buf jump;
    jmp_buf* outer = rt_end_jump;
    int r = setjmp(jump);
    if (r == 0) {
        rt_end_jump = &jump;
        fn(arg);
    }
    rt_end_jump = outer;
    return r;
}

// What lies outside the machine: the settings, the program list and build
// detection, the game folder.
static void reset_outside(const ModuleDescriptor* const* modules) {
    static const ModuleDescriptor* const none[] = {nullptr};
    settings_reload();  // the environment the target has set
    rt_registry_reset();
    rt_registry_set_modules(modules ? modules : none);
    disk_reset();
    disk_set_game_dir(game_dir);
}

// The layers' resets but the machine's, whose state the snapshot's load puts
// back whole (its sound board with it).
void fuzz_reset_host() {
    reset_outside(nullptr);
    rt_reset_polling();
    rt_dispatch_reset();
    dos_reset(&fuzz_cpu);
    if (rt_game_reset) rt_game_reset();
    rt_bios_init(&fuzz_cpu);
}

void fuzz_reset(const ModuleDescriptor* const* modules, const char* sound) {
    CpuState& cpu = fuzz_cpu;
    cpu.mem = memory;
    machine_reset(&cpu);
    reset_outside(modules);
    rt_bios_init(&cpu);
    dos_reset_memory(&cpu, 0x0863);
    if (sound) {
        setenv("KESTO_SOUND", sound, 1);
        settings_reload();
        pc98_init(&cpu);
        rt_poll_deadline = 0;
    }
}

// ---------------------------------------------------------------------------
// Watchdog: a thread of its own (libFuzzer keeps SIGALRM for its timeouts)
// that samples the emulation thread's counters.

static int watchdog_frames;
enum : int64_t { WATCHDOG_INSTRUCTIONS = 65536 };
static const CpuState* volatile watched = &fuzz_cpu;

void fuzz_watch(const CpuState* cpu) { watched = cpu; }

static void watchdog_report(const char* text, size_t size) {
    if (write(2, text, size) < 0) {
    }
    abort();
}

// What a polling point changes: the key and memory count of the last one
// (a poll that repeats both is an idle loop, whose skip or deadline runs the
// scheduler within a millisecond), and the scheduler's runs.
struct PollState {
    uint32_t key;
    uint64_t count, runs;
    bool operator==(const PollState& o) const { return key == o.key && count == o.count && runs == o.runs; }
};

static void* watchdog_main(void*) {
    PollState last{};
    int64_t last_instructions = 0;
    for (;;) {
        usleep(200000);
        const volatile CpuState& cpu = *watched;
        const volatile Pc98Clock& c = pc98_clock;
        // Instructions: cycles less the time that services charged. The same
        // poll state 200 ms later while they ran on past the limit: no
        // polling point in between.
        PollState now{rt_poll_last_key, rt_poll_last_count, pc98_watch_scheduler_runs};
        int64_t instructions = (int64_t)(cpu.cycles - pc98_watch_charged);
        if (now == last && instructions - last_instructions > WATCHDOG_INSTRUCTIONS) {
            static const char text[] = "\nfuzz watchdog: more than 65536 instructions without a polling point\n";
            watchdog_report(text, sizeof text - 1);
        }
        last = now;
        last_instructions = instructions;
        if (c.frame_period_ns <= 0) continue;
        double t = (double)cpu.cycles * c.ns_per_cycle + (double)c.time_offset_ns;
        double frames = t / (double)c.frame_period_ns - (double)c.frame_index;
        if (frames > watchdog_frames) {
            static const char text[] =
                "\nfuzz watchdog: the machine ran many frames' worth of instructions without reaching the "
                "scheduler\n";
            watchdog_report(text, sizeof text - 1);
        }
    }
    return nullptr;
}

void fuzz_watchdog(int frames) {
    static int started;
    watchdog_frames = frames;
    if (started) return;
    started = 1;
    pthread_t thread;
    if (pthread_create(&thread, nullptr, watchdog_main, nullptr) == 0) pthread_detach(thread);
}
