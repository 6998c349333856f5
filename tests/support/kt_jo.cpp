#include "tests/support/kt_jo.h"

#include <gtest/gtest.h>
#include <setjmp.h>

#include <map>

#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "runtime/host/keyboard.h"
#include "runtime/host/slots.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/jo/jo.h"
#include "translated/modules/modules.h"

// ---------------------------------------------------------------------------
// The synthetic image.

void kt_jo_put8(KtImage& image, uint32_t at, uint8_t v) {
    if (image.file.size() <= at) image.file.resize(at + 1, 0);
    image.file[at] = v;
}

void kt_jo_put16(KtImage& image, uint32_t at, uint16_t v) {
    kt_jo_put8(image, at, (uint8_t)v);
    kt_jo_put8(image, at + 1, (uint8_t)(v >> 8));
}

KtImage kt_jo_image() {
    KtImage image = kt_image(0, (size_t)JO_OWN_PARAGRAPHS * 16);
    for (const ModuleEntry* e = jo_module.entries; e->func; e++) image.file[e->off] = 0xC3;
    // The first 32 bytes: the program entry's own (its entries up to 001Fh
    // are translated, so the bytes are not run), a text of the test's.
    kt_image_put_text(image, 0x0000, "kt JO.EXE main program image...");
    kt_jo_put16(image, kt_jo_ds(JO_FRAME_VSYNCS), 1);
    return image;
}

KtBytes kt_jo_exe(const KtImage& image) {
    return kt_mz_file(image, JO_SEG_END, 0x0000, 0x0000, JO_SEG_STACK, 0x0400);
}

// ---------------------------------------------------------------------------
// Recorder.

std::vector<KtJoCall> kt_jo_calls;
static std::map<uint16_t, std::function<void(CpuState*)>> answers;
static std::map<uint16_t, int> reached;
static uint16_t stop_off;
static int stop_n;  // 0: no stop
static jmp_buf* stop_jump;

std::vector<uint16_t> kt_jo_call_offsets() {
    std::vector<uint16_t> v;
    for (const KtJoCall& c : kt_jo_calls) v.push_back(c.off);
    return v;
}

void kt_jo_answer(uint16_t off, std::function<void(CpuState*)> fn) { answers[off] = std::move(fn); }

void kt_jo_return(CpuState* cpu) { rt_ret(cpu, 0); }

void kt_jo_stop_at(uint16_t off, int n) {
    stop_off = off;
    stop_n = n;
}

void kt_jo_recorder_reset() {
    kt_jo_calls.clear();
    answers.clear();
    reached.clear();
    stop_n = 0;
}

static void recorder(CpuState* cpu, uint16_t ip) {
    kt_jo_calls.push_back(KtJoCall{ip, *cpu, rt_read16(cpu, cpu->ss, cpu->sp),
                                   cpu->module ? cpu->module->name : ""});
    int n = ++reached[ip];
    if (stop_n && ip == stop_off && n == stop_n) {
        if (stop_jump) longjmp(*stop_jump, 1);
        ADD_FAILURE() << "recorder stop outside kt_jo_run";
    }
    auto it = answers.find(ip);
    if (it != answers.end())
        it->second(cpu);
    else
        kt_jo_return(cpu);
}

void kt_jo_recorder_install() { rt_dispatch_set_interpreter(recorder); }
void kt_jo_recorder_remove() { rt_dispatch_set_interpreter(nullptr); }

// ---------------------------------------------------------------------------
// Fixture.

uint64_t kt_jo_frame_cycles() {
    return (uint64_t)((double)PC98_FRAME_PERIOD_NS / pc98_clock.ns_per_cycle) + 1;
}

void KtJoTest::SetUp() {
    KtProgramTest::SetUp();
    kt_int_reset();
    host_keyboard = KeyboardState{};
    kt_jo_recorder_reset();
    kt_jo_recorder_install();
    // Small driver buffers: the program's regions need most of the arena.
    kt_sound.song_seg = dos_lower_mem_top(0x100);
    kt_sound.effect_seg = dos_lower_mem_top(0x100);
    kt_sound_install_apart(cpu);
    make_twin();
}

void KtJoTest::TearDown() {
    kt_jo_recorder_remove();
    kt_jo_recorder_reset();
    rt_unwind_base = nullptr;
    host_keyboard = KeyboardState{};
    kt_int_reset();
    KtProgramTest::TearDown();
}

void KtJoTest::make_twin() {
    kt_program_clear();
    twin = kt_program_twin(&jo_module, image);
}

void KtJoTest::place(const char* tail) {
    if (!L) {
        psp = dos_lower_mem_top((uint16_t)(JO_SEG_END + 0x10));
        L = (uint16_t)(psp + 0x10);
        rt_module_add(twin, L, (uint16_t)((image.file.size() + 15) / 16));
    }
    memcpy(cpu->mem + (size_t)L * 16, image.file.data(), image.file.size());
    size_t n = strlen(tail);
    kt_poke8(*cpu, kt_lin(psp, 0x80), (uint8_t)n);
    kt_poke_str(*cpu, kt_lin(psp, 0x81), tail, false);
    kt_poke8(*cpu, kt_lin(psp, (uint16_t)(0x81 + n)), 0x0D);
    cpu->cs = L;
    cpu->ds = cpu->es = data_seg();
    cpu->ss = (uint16_t)(L + JO_SEG_STACK);
    cpu->sp = JO_STACK_TOP;
    cpu->flags = 0x0202;
    cpu->module = twin;
    cpu->load_seg = L;
}

bool KtJoTest::run(TranslatedFn fn) {
    jmp_buf jump;
    int depth = rt_call_depth;
    stop_jump = &jump;
    bool stopped = setjmp(jump) != 0;
    if (!stopped) rt_call(cpu, fn);
    stop_jump = nullptr;
    rt_call_depth = depth;
    rt_tail_next = nullptr;
    rt_unwind_forget_above(depth);
    return stopped;
}

void KtJoTest::put_jo() {
    make_twin();
    put_game_file("JO.EXE", kt_jo_exe(image));
}

KtChild KtJoTest::run_jo(const char* tail, const std::function<void()>& before) {
    put_jo();
    return kt_run_child([&] {
        state_slots_reset();
        if (before) before();
        int32_t r = dos_run_file(cpu, "JO.EXE", tail);
        printf("run returned %d\n", (int)r);
    });
}

void KtJoTest::run_frames(int frames) {
    uint64_t step = kt_jo_frame_cycles();
    for (int i = 0; i < frames; i++) {
        cpu->cycles += step;
        pc98_run_scheduler(cpu);
    }
}
