/*
 * Puts the emulated machine into a known start before a test, fills it with values computed from a
 * small seed, and turns it into bytes and back. SetUp first makes the environment settings, then
 * resets the parts and starts them; TearDown repeats the resets, because clock, keyboard, console
 * and DOS values are globals that would leak into the next test. Saving and loading go through one
 * traversal, state_serialize_machine, whose direction depends on the stream's loading flag. A test
 * can thus fill the machine from one seed, save it, fill it from another and load the first back.
 */
#include "tests/runtime/host/host_machine.h"

#include <string.h>

#include "runtime/core/detect.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/files.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/host/notices.h"
#include "runtime/host/slots.h"
#include "runtime/host/snapshot.h"
#include "runtime/pc98/board.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_disk.h"

static void reset_host_parts(CpuState* cpu) {
    rt_registry_reset();
    rt_registry_set_modules(nullptr);
    rt_registry_set_code_files(nullptr);
    disk_reset();
    machine_reset(cpu);
    host_osd_reset();
    state_slots_reset();
}

void HostMachineTest::SetUp() {
    const char* unset[] = {"KESTO_EGC",        "KESTO_CYCLES",       "KESTO_MAX_FRAMES", "KESTO_STATE_SAVE_AT",
                           "KESTO_STATE_LOAD", "KESTO_SAVE_AT",      "KESTO_WAV",        "KESTO_TRACE_OPNA",
                           "KESTO_DUMP_EVERY", "KESTO_GPU_CHECK",    "KESTO_SAVE_DIR"};
    for (const char* name : unset) kt_setenv(name, nullptr);
    kt_setenv("KESTO_FAST", "1");
    kt_setenv("KESTO_SOUND", "opna");
    kt_setenv("KESTO_FONT_ROM", "");
    kt_setenv("KESTO_RHYTHM_ROM", "");
    kt_setenv("APPDATA", (kt_temp_dir() + "/appdata").c_str());
    state_dir = kt_new_dir(std::string("slots_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    kt_setenv("KESTO_STATE_DIR", state_dir.c_str());
    reset_host_parts(cpu);
    pc98_init(cpu);
    rt_bios_init(cpu);
    dos_reset_memory(cpu, 0x0863);
    host_osd_reset();  // the ROM notices of the start
}

void HostMachineTest::TearDown() {
    reset_host_parts(cpu);
    kt_setenv("KESTO_STATE_DIR", nullptr);
    kt_setenv("KESTO_FAST", nullptr);
    kt_setenv("KESTO_SOUND", nullptr);
}

// The zeroed stream means saving, with no buffer yet. The buffer comes back owned by the caller,
// so it is copied into the vector and freed here.
HmBytes HostMachineTest::snapshot() {
    StateStream s;
    memset(&s, 0, sizeof s);
    state_serialize_machine(cpu, &s);
    EXPECT_EQ(s.error, 0u);
    HmBytes b(s.data, s.data + s.length);
    free(s.data);
    return b;
}

// The stream needs a writable pointer, so the load runs on a copy and the caller's bytes stay as
// they were. That copy dies on return: of the stream handed out in after, only fields such as
// error and length may be used, not data.
int HostMachineTest::load(const HmBytes& bytes, StateStream* after) {
    HmBytes copy = bytes;
    StateStream s;
    memset(&s, 0, sizeof s);
    s.loading = 1;
    s.data = copy.data();
    s.length = s.capacity = copy.size();
    int ok = state_serialize_machine(cpu, &s);
    if (after) *after = s;
    return ok;
}

void HostMachineTest::synthetic_state(int seed) {
    uint16_t* words = &cpu->ax;
    // Treats the registers from ax on as one run of 16-bit words: seed 2 gives 0x2222, 0x2223 and
    // so on, so two swapped registers show up.
    for (int i = 0; i < RT_REG_WORDS; i++) words[i] = (uint16_t)(0x1111 * seed + i);
    // Clocks that agree, as a running machine's do: the time the counter
    // gives (some 47 frames per seed), 10 frame ends per seed.
    cpu->cycles = 10000000ull * seed + 7;
    KtBytes fill = kt_pattern(0x9000, (uint32_t)seed);
    memcpy(cpu->mem + 0x10000, fill.data(), fill.size());
    pc98_clock.now_ns = 0;
    pc98_update_now(cpu);
    if (board_instance) board_init();  // a board whose clock starts again too
    pc98_clock.frame_index = (int32_t)(pc98_clock.now_ns / pc98_clock.frame_period_ns);
    pc98_clock.frame_counter = 10 * seed;
    pc98_pic.master_mask = (uint8_t)(0x10 + seed);
    for (int i = 0; i < 16; i++) video_vram_write8(cpu, 0xA8000 + i, (uint8_t)(seed * 16 + i));
    board_write(0, 0xB0, pc98_clock.now_ns);
    board_write(1, (uint8_t)(seed & 7), pc98_clock.now_ns);
    dos_exec_count = seed;
    dos_last_code = (uint8_t)(0x40 + seed);
    con_row = seed;
    con_col = 2 * seed;
    memset(&host_keyboard, 0, sizeof host_keyboard);
    // Two presses in the key buffer, released again: a loaded state's held
    // keys are rebuilt from the live and scripted keys, which hold none here.
    host_key_change((uint8_t)(0x20 + seed), 1);
    host_key_change((uint8_t)(0x30 + seed), 1);
    host_key_change((uint8_t)(0x20 + seed), 0);
    host_key_change((uint8_t)(0x30 + seed), 0);
    char story[16];
    snprintf(story, sizeof story, "STORY%d.COM", seed);
    rt_note_opened_file(story);
}

// Runs the three savers alone on an empty stream and measures what they write. The size depends on
// the present state, so take it in the same state as the snapshot it is applied to.
size_t HostMachineTest::bytes_after_keyboard() {
    StateStream s;
    memset(&s, 0, sizeof s);
    replay_save_state(&s);
    replay_god_save_state(&s);
    rt_save_opened_modules(&s);
    size_t n = (size_t)s.length;
    free(s.data);
    return n;
}

std::string hm_stderr(const std::function<void()>& fn) {
    ::testing::internal::CaptureStderr();
    fn();
    return ::testing::internal::GetCapturedStderr();
}
