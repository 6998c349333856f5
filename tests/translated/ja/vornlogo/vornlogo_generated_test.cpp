// VORNLOGO's generated differential check: every entry its listings hold,
// run against them from drawn states (tests/support/kt_generated.h).
#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "tests/support/kt_generated.h"
#include "translated/ja/vornlogo/vornlogo.h"
#include "translated/programs/programs.h"

namespace vornlogo_generated_test {

// The display calls entered after their MOV AH: the BIOS function the
// instruction before chose (a drawn AH could ask INT 18h for a key and wait).
void ah_40(CpuState* c, KtGenRand&) { rt_set_hi(&c->ax, 0x40); }
void ah_41(CpuState* c, KtGenRand&) { rt_set_hi(&c->ax, 0x41); }
void ah_42_ch_c0(CpuState* c, KtGenRand&) {
    rt_set_hi(&c->ax, 0x42);
    rt_set_hi(&c->cx, 0xC0);
}

// ---------------------------------------------------------------------------
// The program segment's routines are far procedures that pop their
// arguments: a state writes them at SS:SP, where the caller pushed them
// (the last argument lowest, at BP+6 once the routine has its frame).

uint16_t data_seg(const CpuState* c) { return (uint16_t)(c->cs + VORNLOGO_DATA_SEG); }

void put_arguments(CpuState* c, std::initializer_list<uint16_t> last_first) {
    uint16_t at = c->sp;
    for (uint16_t w : last_first) {
        rt_write16(c, c->ss, at, w);
        at = (uint16_t)(at + 2);
    }
}

// An inner entry behind the routine's PUSH BP; MOV BP,SP (or ENTER): BP
// at the pushed BP, below the far return address.
void frame_bp(CpuState* c) { c->bp = (uint16_t)(c->sp - 6); }

// A segment a routine's far pointer names: the graphics plane, the data
// segment or (one in four) a drawn one.
uint16_t some_seg(CpuState* c, KtGenRand& rand) {
    switch (rand.below(4)) {
    case 0: return 0xA800;
    case 1: return rand.word();
    default: return data_seg(c);
    }
}

// Drawn words (pages, colours, a value).
void two_drawn(CpuState* c, KtGenRand& rand) { put_arguments(c, {rand.word(), rand.word()}); }
void one_drawn(CpuState* c, KtGenRand& rand) { put_arguments(c, {rand.word()}); }
void one_drawn_in_frame(CpuState* c, KtGenRand& rand) {
    one_drawn(c, rand);
    frame_bp(c);
}

// A retrace count: mostly small, negative now and then.
uint16_t retraces(KtGenRand& rand) { return rand.below(4) ? (uint16_t)rand.below(3) : rand.word(); }
void retrace_count(CpuState* c, KtGenRand& rand) { put_arguments(c, {retraces(rand)}); }
// 0042h: AX the counter's first value, the frame's last count 1.
void retrace_loop(CpuState* c, KtGenRand& rand) {
    retrace_count(c, rand);
    frame_bp(c);
    c->ax = (uint16_t)rand.below(3);
}

// (destination, byte count, value) of the word fill.
void fill_arguments(CpuState* c, KtGenRand& rand) {
    const uint16_t seg = some_seg(c, rand);
    put_arguments(c, {rand.word(), rand.word(), rand.word(), seg});
}
// (source, destination, byte count) of the word copy.
void copy_arguments(CpuState* c, KtGenRand& rand) {
    const uint16_t dst = some_seg(c, rand), src = some_seg(c, rand);
    put_arguments(c, {rand.word(), rand.word(), dst, rand.word(), src});
}
// (buffer, shift, count) of the bit shift: the count small as often as
// not, the buffer one of the shifted copies (or drawn), the byte before it
// and its first ones drawn.
void shift_arguments(CpuState* c, KtGenRand& rand) {
    const uint16_t seg = some_seg(c, rand);
    const uint16_t count = rand.below(2) ? (uint16_t)rand.below(8) : rand.word();
    const uint16_t off = rand.below(2) ? (uint16_t)(VORNLOGO_COPIES + 4000 * rand.below(8)) : rand.word();
    for (int k = -1; k < 4; k++) rt_write8(c, seg, (uint16_t)(off + k), rand.byte());
    put_arguments(c, {count, rand.word(), off, seg});
}

// A palette's far pointer: in the data segment (one of its palettes or a
// drawn offset) or elsewhere.
void palette_pointer(CpuState* c, KtGenRand& rand) {
    static const uint16_t palettes[] = {VORNLOGO_PALETTE_A, VORNLOGO_PALETTE_B, VORNLOGO_PALETTE_C,
                                        VORNLOGO_CURRENT_PALETTE};
    const uint16_t off = rand.below(2) ? palettes[rand.below(4)] : rand.word();
    put_arguments(c, {off, some_seg(c, rand)});
}
void palette_in_frame(CpuState* c, KtGenRand& rand) {
    palette_pointer(c, rand);
    frame_bp(c);
}
// 0123h: DI the triple offset of an entry (or drawn).
void palette_entry(CpuState* c, KtGenRand& rand) {
    palette_in_frame(c, rand);
    c->di = rand.below(2) ? (uint16_t)(3 * rand.below(16)) : rand.word();
}

// A fade's step count n: at least 1 (0 divides by zero), 1 to 3 mostly.
uint16_t steps(KtGenRand& rand) { return rand.below(4) ? (uint16_t)(1 + rand.below(3)) : (uint16_t)(rand.word() | 1); }

// (a, b, link) of one fade component: the link a frame below the stack
// whose step count n (link + 6) and step i (link - 50) are drawn, i from 0
// to n mostly.
void component_arguments(CpuState* c, KtGenRand& rand) {
    const uint16_t link = (uint16_t)(c->sp - 0x200);
    const uint16_t n = steps(rand);
    rt_write16(c, c->ss, (uint16_t)(link + 6), n);
    rt_write16(c, c->ss, (uint16_t)(link - 50), rand.below(4) ? (uint16_t)rand.below(n + 1u) : rand.word());
    put_arguments(c, {link, (uint16_t)rand.below(64), (uint16_t)rand.below(64)});
}

// (target palette, n) of the fade, n not 0 (the divide by 0 ends the
// program through the run-time's error path, whose exit procedure the
// drawn data segment would name).
void fade_arguments(CpuState* c, KtGenRand& rand) {
    const uint16_t n = rand.below(8) ? steps(rand) : (uint16_t)(rand.word() | 1);
    palette_pointer(c, rand);
    const uint16_t off = rt_read16(c, c->ss, c->sp), seg = rt_read16(c, c->ss, (uint16_t)(c->sp + 2));
    put_arguments(c, {n, off, seg});
}
// 01ECh: AX the step count to store; the argument n, which the components
// read through the link, drawn beside it.
void fade_count(CpuState* c, KtGenRand& rand) {
    fade_arguments(c, rand);
    frame_bp(c);
    c->ax = rand.below(2) ? rt_read16(c, c->ss, c->sp) : (uint16_t)(rand.below(4) - 1);
}
void fade_in_frame(CpuState* c, KtGenRand& rand) {
    fade_arguments(c, rand);
    frame_bp(c);
}
// 0210h: DI and SI the entry j.
void fade_entry(CpuState* c, KtGenRand& rand) {
    fade_in_frame(c, rand);
    c->di = c->si = rand.below(4) ? (uint16_t)rand.below(16) : rand.word();
}

// (A, d) of a frame: A up to 196 (or drawn), d not 0 mostly (0 is the
// divide fault, no case).
void frame_arguments(CpuState* c, KtGenRand& rand) {
    const uint16_t a = rand.below(4) ? (uint16_t)(2 * rand.below(99)) : rand.word();
    const uint16_t d = rand.below(4) ? (uint16_t)(1 + rand.below(99)) : rand.word();
    put_arguments(c, {d, a});
}

// The program from its animation: DS the data segment, the frame number
// 1 to 97 (two frames on, the budget's end comes before the fades).
void animation(CpuState* c, KtGenRand& rand) {
    c->ds = data_seg(c);
    rt_write16(c, c->ds, VORNLOGO_COUNTER, (uint16_t)(1 + rand.below(97)));
}

// The frames that ENTER builds, as an inner entry finds them: the caller's
// BP, then the locals from BP-2 down, a small palette pattern.
std::vector<uint16_t> enter_frame(int words) {
    std::vector<uint16_t> f = {0x7E00};
    for (int k = 1; k <= words; k++) f.push_back((uint16_t)((k * 0x0B05) & 0x3F3F));
    return f;
}
// The palette's: entry 13 (BP-50).
std::vector<uint16_t> palette_frame() {
    std::vector<uint16_t> f = enter_frame(25);
    f[25] = 13;
    return f;
}
// The fade's: step 1 of 2 (BP-50, BP-102), entry 3 (BP-52).
std::vector<uint16_t> fade_frame() {
    std::vector<uint16_t> f = enter_frame(51);
    f[25] = 1, f[26] = 3, f[51] = 2;
    return f;
}

// Blocks whose count runs on past a call, seen ahead at the callee's
// polling points (the 32-bit divide's loop, the retrace wait): the
// component's 4 after its divide; a picture row's 38 after its divide; the
// start's 6 after the run-time's start-up; the frame loop's 2 after its
// call; a fade entry's block of 68 and its component's 37, less the 17
// before the component's call and the component's 33 up to its divide.
// (The retrace wait reads the display status that many instructions later
// in the translation: where the start of a retrace falls in between, the
// two runs leave the wait one pass apart.)
const uint64_t COMPONENT_AHEAD = 4, ROW_AHEAD = 38, START_AHEAD = 6, FRAME_LOOP_AHEAD = 2;
const uint64_t FADE_AHEAD = 68 + 37 - 17 - 33;

// Budgets that reach past a retrace (about 212 000 instructions apart).
const uint64_t ONE_RETRACE = 250000, TWO_RETRACES = 480000;
// The start past the data handed over (11401 bytes) and both pages
// cleared (32000 words), into the picture's copies.
const uint64_t INTO_THE_COPIES = 60000;
// A whole animation frame, its 100 rows.
const uint64_t A_FRAME = 70000;

// The program loaded where the runs place it (the runner's segment
// 0500h), its code and data segments: the translation's far calls into
// the run-time find its entries there.
// The fallback song and effect buffers of the driver interrupts, so that
// the board status reports a board and the program hands its data over.
void loaded(CpuState* cpu) {
    rt_module_add(&vornlogo_module, 0x0500, 0x1000);
    bios_init_music_buffers(cpu);
}
// The stack below the top of the segment, so that a routine's arguments
// above the return address do not wrap onto the code at offset 0.
void place(CpuState*, KtDiffRoutine* r) { r->sp = 0xFF00; }

const char FIRST_ONLY[] = "the listing holds its first instructions only, the rest of it is no listing's";

KtGenProgram vornlogo_program() {
    KtGenProgram p;
    p.module = &vornlogo_module;
    p.start = loaded;
    p.place = place;
    // The image up to the data segment's page bytes and counters: its
    // tables, palettes, picture and shifted copies drawn with the code's
    // gaps.
    p.image_bytes = VORNLOGO_DATA_SEG * 16 + VORNLOGO_INPUT;
    const uint16_t RT = VORNLOGO_RT_SEG;
    p.rows = {
        kt_gen_row(0x0002).with_setup(ah_40),
        kt_gen_row(0x0007).with_setup(ah_41),
        kt_gen_row(0x000E).with_setup(ah_42_ch_c0),
        kt_gen_row(0x0015).with_arguments(4).with_setup(two_drawn),
        kt_gen_row(0x0026).with_budget(ONE_RETRACE),
        kt_gen_row(0x0028).with_budget(ONE_RETRACE),
        kt_gen_row(0x0030).with_budget(ONE_RETRACE),
        // The count of the wait's block runs on past its call.
        kt_gen_row(0x0033).with_arguments(2).with_setup(retrace_count).with_ahead(3).with_budget(TWO_RETRACES),
        kt_gen_row(0x0042)
            .with_arguments(2)
            .with_pushed({0x7E00, 0x5A5A, 0x0001})
            .with_setup(retrace_loop)
            .with_ahead(3)
            .with_budget(TWO_RETRACES),
        kt_gen_row(0x005C).with_arguments(2).with_setup(one_drawn),
        kt_gen_row(0x0066).with_arguments(2).with_pushed({0x7E00}).with_setup(one_drawn_in_frame),
        kt_gen_row(0x007F).with_arguments(8).with_setup(fill_arguments),
        kt_gen_row(0x0080).with_arguments(8).with_pushed({0x7E00}).with_setup(fill_arguments),
        kt_gen_row(0x0094).with_arguments(10).with_setup(copy_arguments),
        kt_gen_row(0x00AE).with_arguments(2).with_setup(one_drawn),
        kt_gen_row(0x00C8)
            .with_arguments(2)
            .with_pushed({0x7E00, 0xA800, 0x0000, 0x7D00})
            .with_setup(one_drawn_in_frame),
        kt_gen_row(0x00D7).with_arguments(4).with_setup(palette_pointer).with_callees_in(RT, {0x04C0}),
        // The source's segment pushed, its offset in DI.
        kt_gen_row(0x00DF)
            .with_arguments(4)
            .with_pushed([] {
                std::vector<uint16_t> f = enter_frame(25);
                f.push_back(0x2000);
                return f;
            }())
            .with_setup(palette_in_frame)
            .with_callees_in(RT, {0x04C0}),
        // The entry lies in the first move call's bytes: the instructions
        // from there hold the call's segment word, which the loader
        // relocates; what they do depends on where the program is loaded.
        kt_gen_row(0x00E6).cannot("its instructions hold a relocated segment word: they change with the load segment"),
        kt_gen_row(0x00FF).with_arguments(4).with_pushed(palette_frame()).with_setup(palette_in_frame),
        kt_gen_row(0x0123).with_arguments(4).with_pushed(palette_frame()).with_setup(palette_entry),
        kt_gen_row(0x0140).with_arguments(8).with_setup(shift_arguments),
        kt_gen_row(0x0169)
            .with_arguments(6)
            .with_setup(component_arguments)
            .with_callees_in(RT, {0x04DC, 0x04F7})
            .with_ahead(COMPONENT_AHEAD),
        kt_gen_row(0x01C3)
            .with_arguments(6)
            .with_setup(fade_arguments)
            .with_callees_in(RT, {0x04C0, 0x04DC, 0x04F7})
            .with_ahead(FADE_AHEAD)
            .with_budget(TWO_RETRACES),
        kt_gen_row(0x01EC)
            .with_arguments(6)
            .with_pushed(fade_frame())
            .with_setup(fade_count)
            .with_callees_in(RT, {0x04C0, 0x04DC, 0x04F7})
            .with_ahead(FADE_AHEAD)
            .with_budget(TWO_RETRACES),
        kt_gen_row(0x0201)
            .with_arguments(6)
            .with_pushed(fade_frame())
            .with_setup(fade_in_frame)
            .with_callees_in(RT, {0x04C0, 0x04DC, 0x04F7})
            .with_ahead(FADE_AHEAD)
            .with_budget(TWO_RETRACES),
        kt_gen_row(0x0210)
            .with_arguments(6)
            .with_pushed(fade_frame())
            .with_setup(fade_entry)
            .with_callees_in(RT, {0x04C0, 0x04DC, 0x04F7})
            .with_ahead(FADE_AHEAD)
            .with_budget(TWO_RETRACES),
        kt_gen_row(0x02C0)
            .with_arguments(4)
            .with_setup(frame_arguments)
            .with_callees_in(RT, {0x04DC, 0x04F7})
            .with_ahead(ROW_AHEAD)
            .with_budget(A_FRAME),
        kt_gen_row(0x03A5)
            .with_callees_in(RT, {0x0000, 0x00E9, 0x04C0, 0x04DC, 0x04F7, 0x058C})
            .with_ahead(START_AHEAD)
            .with_budget(INTO_THE_COPIES),
        kt_gen_row(0x04A7)
            .with_setup(animation)
            .with_callees_in(RT, {0x00E9, 0x04C0, 0x04DC, 0x04F7})
            .with_ahead(ROW_AHEAD + FRAME_LOOP_AHEAD)
            .with_budget(2 * A_FRAME),
    };
    // The listing holds only the first instructions of these (the bytes
    // their hashes state): the rest of their code is in no listing.
    const uint16_t first_only[][2] = {{0x074F, 0},      {0x0000, 0x0051}, {0x00E9, 0x0051},
                                      {0x023F, 0x0051}, {0x04C0, 0x0051}, {0x058C, 0x0051}};
    for (const auto& e : first_only) p.rows.push_back(kt_gen_row(e[0], e[1]).cannot(FIRST_ONLY));
    return p;
}
const KtGenProgram vornlogo_generated = vornlogo_program();
KT_GENERATED_DIFF(vornlogo_module, vornlogo_generated);

}  // namespace vornlogo_generated_test
