// VORNLOGO's generated differential check: every entry its listings hold,
// run against them from drawn states (tests/support/kt_generated.h).
#include <string.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_generated.h"
#include "tests/support/kt_vornlogo.h"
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
// The run-time segment (0051h) and the segment-0000 rows of its text-file
// routines (the same bytes, 0510h further on).

// The bytes no listing holds: the fixture's image (the run-time's vector
// table, message pieces and the standard files' empty name; the data
// segment's tables and run-time words).
const KtImage& logo_image() {
    static const KtImage image = kt_logo_image();
    return image;
}
void logo_data(KtImage* image, const std::vector<bool>& held, KtGenRand& rand) {
    kt_gen_draw_unheld(image->file, held, rand);
    // The run-time's own: its code segment's data and the data segment's
    // words and records from 3DFEh on, as the fixture holds them; the
    // program's tables, palettes and picture below them stay drawn.
    const KtBytes& fixture = logo_image().file;
    const size_t data = (size_t)VORNLOGO_DATA_SEG * 16;
    for (size_t k = 0; k < image->file.size() && k < fixture.size() && k < held.size(); k++)
        if (!held[k] && ((k >= (size_t)VORNLOGO_RT_SEG * 16 && k < data) || k >= data + 0x3DFE))
            image->file[k] = fixture[k];
}

// Files for the named opens, in the game folder: two with 1Ah bytes in
// their last 128 (one shorter than 128 bytes), one without.
struct LogoFile {
    const char* name;
    uint16_t length, eof1, eof2;  // the 1Ah bytes (0: none)
};
const LogoFile LOGO_FILES[] = {{"APPEND.TXT", 300, 250, 280}, {"SHORT.TXT", 50, 40, 0}, {"PLAIN.TXT", 200, 0, 0}};
uint16_t logo_handles[3];  // the files' handles, open through the test
void logo_start(CpuState* c) {
    // The program loaded where the runs place it, so that the far calls
    // into its run-time segment (through a record's function, to an exit
    // procedure) reach the translations.
    rt_module_add(&vornlogo_module, KtDiffRoutine().seg, KT_LOGO_STACK_SEG + KT_LOGO_STACK_SP / 16);
    char dir[DOS_PATH_SIZE];
    disk_game_dir(dir, sizeof dir);
    for (const LogoFile& f : LOGO_FILES) {
        KtBytes bytes(f.length);
        for (uint16_t i = 0; i < f.length; i++)
            bytes[i] = (f.eof1 && i == f.eof1) || (f.eof2 && i == f.eof2) ? 0x1A : (uint8_t)('a' + i % 26);
        kt_write_file(std::string(dir) + "/" + f.name, bytes);
    }
    // Each also open for reading for the append preparation's own row,
    // through the whole test (its seeks are from the end and absolute; the
    // write that would cut the file writes nothing either way).
    const CpuState keep = *c;
    const uint16_t scratch = 0x9000;
    for (size_t k = 0; k < 3; k++) {
        const char* name = LOGO_FILES[k].name;
        for (size_t i = 0; i <= strlen(name); i++) rt_write8(c, scratch, (uint16_t)i, (uint8_t)name[i]);
        c->ds = scratch;
        c->dx = 0;
        c->ax = 0x3D00;
        dos_int(c, 0x21);
        logo_handles[k] = c->ax;
        for (size_t i = 0; i <= strlen(name); i++) rt_write8(c, scratch, (uint16_t)i, 0);
    }
    *c = keep;
}

// At a setup CS is the entry's segment and SS the load segment.
uint16_t load_of(const CpuState* c) { return c->ss; }
uint16_t data_of(const CpuState* c) { return (uint16_t)(c->ss + VORNLOGO_DATA_SEG); }
uint16_t rt_of(const CpuState* c) { return (uint16_t)(c->ss + VORNLOGO_RT_SEG); }
// The data segment where the runs place the program (the default segment
// of the runner: no place hook moves it), for a caller's frame.
const uint16_t DATA_AT = (uint16_t)(KtDiffRoutine().seg + VORNLOGO_DATA_SEG);
// The segment of the runs' return address: an error address there.
const uint16_t SENTINEL_CS = 0x1234;

void ds_data(CpuState* c, KtGenRand&) { c->ds = data_of(c); }

// Start-up is entered with ES = the PSP, as DOS left it.
void startup(CpuState* c, KtGenRand&) { c->es = (uint16_t)(load_of(c) - 0x10); }
// From the setting of INT 23h on: DS = CS, the caller's DS pushed.
void startup_handlers(CpuState* c, KtGenRand&) { c->ds = c->cs; }

// A record's mode: the four the routines know, or a drawn word.
uint16_t drawn_mode(KtGenRand& r) {
    static const uint16_t modes[] = {VORNLOGO_MODE_CLOSED, VORNLOGO_MODE_INPUT, VORNLOGO_MODE_OUTPUT,
                                     VORNLOGO_MODE_APPEND};
    return r.below(6) ? modes[r.below(4)] : r.word();
}
// A handle: the standard ones or a few above, or a drawn word; never one
// of the files the test keeps open (a run that closes it would leave the
// other run a closed file).
uint16_t drawn_handle(KtGenRand& r) {
    uint16_t h = r.below(4) ? (uint16_t)r.below(12) : r.word();
    while (h == logo_handles[0] || h == logo_handles[1] || h == logo_handles[2]) h++;
    return h;
}

// A TextFileRecord as assign and open leave it, its functions the
// run-time's (the in/out function the character write for output), its
// buffer holding a drawn count of characters. Its name, for an open that
// will see `opened`: empty, or one state in two one of the files or of no
// file (input and appending), a new file (output).
void put_record(CpuState* c, uint16_t seg, uint16_t off, uint16_t handle, uint16_t mode, uint16_t opened,
                KtGenRand& r) {
    for (int i = 0; i < 256; i++) rt_write8(c, seg, (uint16_t)(off + i), 0);
    const uint16_t rt = rt_of(c);
    const bool output = mode == VORNLOGO_MODE_OUTPUT;
    const uint16_t position = r.below(3) ? 0 : (uint16_t)r.below(0x81);
    const uint16_t words[] = {handle, mode, 0x0080, 0, position, 0, (uint16_t)(off + 0x80), seg, 0x0356, rt,
                              output ? (uint16_t)0x0487 : (uint16_t)0x0432, rt, output ? (uint16_t)0x0487 : (uint16_t)0,
                              output ? rt : (uint16_t)0, 0x04A7, rt};
    for (size_t i = 0; i < sizeof words / sizeof words[0]; i++) rt_write16(c, seg, (uint16_t)(off + 2 * i), words[i]);
    for (uint16_t i = 0; i < position; i++) rt_write8(c, seg, (uint16_t)(off + 0x80 + i), (uint8_t)(0x41 + r.below(26)));
    if (r.below(2)) return;
    const char* name = nullptr;
    if (opened == VORNLOGO_MODE_INPUT || opened == VORNLOGO_MODE_APPEND) {
        const uint32_t k = r.below(4);
        name = k < 3 ? LOGO_FILES[k].name : "NOFILE.TXT";
    } else if (opened == VORNLOGO_MODE_OUTPUT) {
        name = "NEWFILE.TXT";
    }
    if (name)
        for (size_t i = 0; i <= strlen(name); i++) rt_write8(c, seg, (uint16_t)(off + 0x30 + i), (uint8_t)name[i]);
}

// The program end's data: the PSP word, the segment chain (one state in
// three a chain of two elements, the second one state in two for the
// runs' return segment), the two standard records open as start-up leaves
// them or in a drawn mode, the saved vectors those the vectors hold now or
// drawn.
void program_end(CpuState* c, KtGenRand& r) {
    const uint16_t d = data_of(c);
    rt_write16(c, d, VORNLOGO_PSP, (uint16_t)(load_of(c) - 0x10));
    rt_write16(c, d, VORNLOGO_SEGMENT_CHAIN, 0);
    if (!r.below(3)) {
        const uint16_t a = (uint16_t)(d + 0x0C00), b = (uint16_t)(d + 0x0C10);
        rt_write16(c, d, VORNLOGO_SEGMENT_CHAIN, a);
        rt_write16(c, a, 0x0010, rt_of(c));
        rt_write16(c, a, 0x0014, b);
        rt_write16(c, b, 0x0010, r.below(2) ? SENTINEL_CS : r.word());
        rt_write16(c, b, 0x0014, 0);
    }
    put_record(c, d, VORNLOGO_INPUT, 0, r.below(4) ? (uint16_t)VORNLOGO_MODE_INPUT : r.word(), 0, r);
    put_record(c, d, VORNLOGO_OUTPUT, 1, r.below(4) ? (uint16_t)VORNLOGO_MODE_OUTPUT : r.word(), 0, r);
    const KtLogoData& data = kt_logo_data();
    for (int i = 0; i < VORNLOGO_VECTOR_COUNT; i++) {
        const uint16_t at = (uint16_t)(VORNLOGO_SAVED_VECTORS + 4 * i), v = data.vectors[i];
        const bool keep = r.below(4) != 0;
        rt_write16(c, d, at, keep ? rt_read16(c, 0, (uint16_t)(4 * v)) : r.word());
        rt_write16(c, d, (uint16_t)(at + 2), keep ? rt_read16(c, 0, (uint16_t)(4 * v + 2)) : r.word());
    }
}
// An INT 3Fh's far return address below its frame.
void int3f(CpuState* c, KtGenRand& r) {
    program_end(c, r);
    const uint32_t k = r.below(3);
    rt_push16(c, k == 0 ? SENTINEL_CS : k == 1 ? load_of(c) : r.word());
    rt_push16(c, r.word());
}
// The exit-procedure loop with DS = the data segment; one state in two an
// exit procedure set (the multiply, which returns by RETF).
void exit_procedures(CpuState* c, KtGenRand& r) {
    program_end(c, r);
    c->ds = data_of(c);
    const bool set = r.below(2) != 0;
    rt_write16(c, c->ds, VORNLOGO_EXIT_PROC, set ? 0x04DC : 0);
    rt_write16(c, c->ds, VORNLOGO_EXIT_PROC + 2, set ? rt_of(c) : 0);
}

// A text of the run-time's code: a message piece, or text at a drawn offset.
void text_at_bx(CpuState* c, KtGenRand& r) {
    static const uint16_t at[] = {VORNLOGO_MESSAGE_1, VORNLOGO_MESSAGE_2, VORNLOGO_MESSAGE_3, VORNLOGO_STD_NAME};
    c->bx = r.below(5) ? at[r.below(4)] : (uint16_t)(VORNLOGO_MESSAGE_1 + r.below(0x20));
}

// A record at DS:BB74h or BC74h (DS the data segment) or in free memory.
void record_ptr(CpuState* c, KtGenRand& r, uint16_t* seg, uint16_t* off) {
    *seg = data_of(c);
    const uint32_t k = r.below(3);
    *off = k == 0 ? (uint16_t)VORNLOGO_INPUT : k == 1 ? (uint16_t)VORNLOGO_OUTPUT : (uint16_t)0xC000;
}
// The routines that take the record's far pointer on the stack: the
// record in a drawn mode, named for the mode the open function will see.
void record_argument_for(CpuState* c, KtGenRand& r, uint16_t opened) {
    uint16_t seg, off;
    record_ptr(c, r, &seg, &off);
    const uint16_t mode = drawn_mode(r);
    put_record(c, seg, off, drawn_handle(r), mode, opened ? opened : mode, r);
    c->ds = data_of(c);
    rt_push16(c, seg);
    rt_push16(c, off);
}
void record_argument(CpuState* c, KtGenRand& r) { record_argument_for(c, r, 0); }
void open_input(CpuState* c, KtGenRand& r) { record_argument_for(c, r, VORNLOGO_MODE_INPUT); }
void open_output(CpuState* c, KtGenRand& r) { record_argument_for(c, r, VORNLOGO_MODE_OUTPUT); }
// A record for the open function: one state in two one to append to,
// most of them to one of the files.
void open_record(CpuState* c, KtGenRand& r, uint16_t seg, uint16_t off) {
    const uint16_t mode = r.below(2) ? (uint16_t)VORNLOGO_MODE_APPEND : drawn_mode(r);
    put_record(c, seg, off, drawn_handle(r), mode, mode, r);
    if (mode == VORNLOGO_MODE_APPEND && r.below(4)) {
        const char* name = LOGO_FILES[r.below(3)].name;
        for (size_t i = 0; i <= strlen(name); i++) rt_write8(c, seg, (uint16_t)(off + 0x30 + i), (uint8_t)name[i]);
    }
}
void open_function(CpuState* c, KtGenRand& r) {
    uint16_t seg, off;
    record_ptr(c, r, &seg, &off);
    open_record(c, r, seg, off);
    c->ds = data_of(c);
    rt_push16(c, seg);
    rt_push16(c, off);
}
// The call of a record function: ES:DI the record, BX the open or close
// function's pointer, or an output record's in/out function.
void record_function(CpuState* c, KtGenRand& r) {
    uint16_t seg, off;
    record_ptr(c, r, &seg, &off);
    c->ds = data_of(c);
    c->es = seg;
    c->di = off;
    if (r.below(2)) {
        open_record(c, r, seg, off);
        c->bx = VORNLOGO_TF_OPEN_FN;
        return;
    }
    const uint16_t mode = drawn_mode(r);
    put_record(c, seg, off, drawn_handle(r), mode, mode, r);
    static const uint16_t fns[] = {VORNLOGO_TF_OPEN_FN, VORNLOGO_TF_CLOSE_FN, VORNLOGO_TF_INOUT_FN};
    c->bx = fns[r.below(mode == VORNLOGO_MODE_OUTPUT ? 3 : 2)];
}
// The append preparation: DS:DI a record whose handle is one of the open
// files' or drawn.
void append_record(CpuState* c, KtGenRand& r) {
    uint16_t seg, off;
    record_ptr(c, r, &seg, &off);
    put_record(c, seg, off, r.below(4) ? logo_handles[r.below(3)] : drawn_handle(r), VORNLOGO_MODE_APPEND, 0, r);
    c->ds = seg;
    c->di = off;
}
// Assign: the record's and the name's far pointers; the name a length byte
// (0, up to 89, or any) and characters in free memory, or the files' name
// in the run-time's code.
void assign_arguments(CpuState* c, KtGenRand& r) {
    uint16_t seg, off;
    record_ptr(c, r, &seg, &off);
    c->ds = data_of(c);
    uint16_t name_seg = rt_of(c), name_off = VORNLOGO_STD_NAME;
    if (r.below(3)) {
        name_seg = data_of(c);
        name_off = 0xC200;
        const uint8_t n = r.below(2) ? (uint8_t)r.below(90) : r.byte();
        rt_write8(c, name_seg, name_off, n);
        for (int i = 1; i <= 256; i++) rt_write8(c, name_seg, (uint16_t)(name_off + i), (uint8_t)(0x20 + r.below(0x5F)));
    }
    rt_push16(c, seg);
    rt_push16(c, off);
    rt_push16(c, name_seg);
    rt_push16(c, name_off);
}
// The byte moves: source and destination in the data segment's free
// memory (overlapping either way, or the destination in another segment),
// a count up to 300 or up to 4095.
void move_arguments(CpuState* c, KtGenRand& r) {
    const uint16_t d = data_of(c);
    const uint16_t src = (uint16_t)(0xC000 + r.below(0x200)), dst = (uint16_t)(0xC000 + r.below(0x200));
    const uint16_t dst_seg = r.below(4) ? d : (uint16_t)(d + 0x0100);
    const uint16_t count = r.below(4) ? (uint16_t)r.below(301) : (uint16_t)r.below(0x1000);
    rt_push16(c, d);
    rt_push16(c, src);
    rt_push16(c, dst_seg);
    rt_push16(c, dst);
    rt_push16(c, count);
}
// The divide: the four pairs of signs in turn, or a zero divisor (the
// run-time error and the program end).
void divide(CpuState* c, KtGenRand& r) {
    const uint32_t k = r.below(5);
    if (k == 4) {
        c->bx = c->cx = 0;
    } else {
        c->dx = (uint16_t)((c->dx & 0x7FFF) | (k & 1 ? 0x8000 : 0));
        c->bx = (uint16_t)((c->bx & 0x7FFF) | (k & 2 ? 0x8000 : 0));
    }
    program_end(c, r);
}

// The program end counts the block of its message's seven calls at its
// top: the text loop's polling points see it up to 12 instructions ahead.
const uint64_t MESSAGE_AHEAD = 12;

// The call of a record function counts its OR and JZ behind the far call
// at its top: the append preparation's polling point sees it 2 ahead.
const uint64_t CALL_AHEAD = 2;

// A DOS file service takes some 50000 instructions' time: the opens of a
// named file run to their end.
const uint64_t FILE_BUDGET = 1000000;

const char SERVICE_54[] =
    "its INT 21h AH=54h is a service the machine does not serve: every run ends in that fatal error";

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
// An edge of the retrace bit (its start or its end, drawn) placed `at`
// instructions from the start: a run whose first status read counts more
// or fewer instructions before it sees the other side. No read just before,
// so that the first is not leapt.
void retrace_edge_at(CpuState* c, KtGenRand& rand, double at) {
    c->cycles += 1000;
    pc98_update_now(c);
    const int64_t period = pc98_clock.frame_period_ns;
    const double edge = rand.below(2) ? 0.06 : 0.0;
    const int64_t t = (pc98_clock.now_ns / period + 2) * period + (int64_t)(edge * (double)period) -
                      (int64_t)(at * pc98_clock.ns_per_cycle);
    pc98_clock.time_offset_ns += t - pc98_time_of_cycles(c->cycles);
    pc98_update_now(c);
}
// 0033h: in one state of two an edge between the first read of the wait
// (the 11 instructions up to its IN and the rest of the IN's block, the
// IN's own 10 or 11 of port time) and two instructions later.
void retrace_count_edge(CpuState* c, KtGenRand& rand) {
    retrace_count(c, rand);
    if (rand.below(2)) retrace_edge_at(c, rand, 25.0);
}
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
// The count at which a fade of one step between black palettes reads the
// display status first (its first retrace wait).
const double FADE_FIRST_READ = 24602;
void fade_arguments(CpuState* c, KtGenRand& rand) {
    const uint16_t n = rand.below(8) ? steps(rand) : (uint16_t)(rand.word() | 1);
    palette_pointer(c, rand);
    const uint16_t off = rt_read16(c, c->ss, c->sp), seg = rt_read16(c, c->ss, (uint16_t)(c->sp + 2));
    put_arguments(c, {n, off, seg});
}
// 01C3h: in one state of two a fade of one step from the current palette,
// all black, to itself, with an edge of the retrace bit four instructions
// past the count at which the first step's retrace wait reads the status.
void fade_edge(CpuState* c, KtGenRand& rand) {
    if (!rand.below(2)) return fade_arguments(c, rand);
    for (uint16_t i = 0; i < 48; i++) rt_write8(c, c->ds, (uint16_t)(VORNLOGO_CURRENT_PALETTE + i), 0);
    put_arguments(c, {1, VORNLOGO_CURRENT_PALETTE, c->ds});
    retrace_edge_at(c, rand, FADE_FIRST_READ + 4);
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
// (A block counted past a call of the retrace wait would have the wait read
// the display status that many instructions later in the translation:
// where an edge of the retrace bit falls in between, the two runs leave
// the wait one pass apart. The fade's and the count's calls of the wait
// end their blocks.)
const uint64_t COMPONENT_AHEAD = 4, ROW_AHEAD = 38, START_AHEAD = 6, FRAME_LOOP_AHEAD = 2;
const uint64_t FADE_AHEAD = 68 + 37 - 17 - 33;

// Budgets that reach past a retrace (about 212 000 instructions apart).
const uint64_t ONE_RETRACE = 250000, TWO_RETRACES = 480000;
// The start past the data handed over (11401 bytes) and both pages
// cleared (32000 words), into the picture's copies.
const uint64_t INTO_THE_COPIES = 60000;
// A whole animation frame, its 100 rows.
const uint64_t A_FRAME = 70000;

// The program loaded and the files (logo_start), and the fallback song and effect buffers of the driver interrupts, so that
// the board status reports a board and the program hands its data over.
void loaded(CpuState* cpu) {
    logo_start(cpu);
    bios_init_music_buffers(cpu);
}
// The stack below the top of the segment, so that a routine's arguments
// above the return address do not wrap onto the code at offset 0.
void place(CpuState*, KtDiffRoutine* r) { r->sp = 0xFF00; }

KtGenProgram vornlogo_program() {
    KtGenProgram p;
    p.module = &vornlogo_module;
    p.start = loaded;
    p.place = place;
    // The image to the fixture's end: the program's tables, palettes,
    // picture and shifted copies drawn with the code's gaps, the run-time's
    // data as the fixture holds it (logo_data).
    p.image_bytes = (uint32_t)logo_image().file.size();
    p.data = logo_data;
    const uint16_t RT = VORNLOGO_RT_SEG;
    p.rows = {
        kt_gen_row(0x0002).with_setup(ah_40),
        kt_gen_row(0x0007).with_setup(ah_41),
        kt_gen_row(0x000E).with_setup(ah_42_ch_c0),
        kt_gen_row(0x0015).with_popped(4).with_setup(two_drawn),
        kt_gen_row(0x0026).with_budget(ONE_RETRACE),
        kt_gen_row(0x0028).with_budget(ONE_RETRACE),
        kt_gen_row(0x0030).with_budget(ONE_RETRACE),
        // The wait's call ends its block: the wait reads the status at
        // the listing's count.
        kt_gen_row(0x0033).with_popped(2).with_setup(retrace_count_edge).with_budget(TWO_RETRACES),
        kt_gen_row(0x0042)
            .with_popped(2)
            .with_pushed({0x7E00, 0x5A5A, 0x0001})
            .with_setup(retrace_loop)
            .with_budget(TWO_RETRACES),
        kt_gen_row(0x005C).with_popped(2).with_setup(one_drawn),
        kt_gen_row(0x0066).with_popped(2).with_pushed({0x7E00}).with_setup(one_drawn_in_frame),
        kt_gen_row(0x007F).with_popped(8).with_setup(fill_arguments),
        kt_gen_row(0x0080).with_popped(8).with_pushed({0x7E00}).with_setup(fill_arguments),
        kt_gen_row(0x0094).with_popped(10).with_setup(copy_arguments),
        kt_gen_row(0x00AE).with_popped(2).with_setup(one_drawn),
        kt_gen_row(0x00C8)
            .with_popped(2)
            .with_pushed({0x7E00, 0xA800, 0x0000, 0x7D00})
            .with_setup(one_drawn_in_frame),
        kt_gen_row(0x00D7).with_popped(4).with_setup(palette_pointer).with_callees_in(RT, {0x04C0}),
        // The source's segment pushed, its offset in DI.
        kt_gen_row(0x00DF)
            .with_popped(4)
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
        kt_gen_row(0x00FF).with_popped(4).with_pushed(palette_frame()).with_setup(palette_in_frame),
        kt_gen_row(0x0123).with_popped(4).with_pushed(palette_frame()).with_setup(palette_entry),
        kt_gen_row(0x0140).with_popped(8).with_setup(shift_arguments),
        kt_gen_row(0x0169)
            .with_popped(6)
            .with_setup(component_arguments)
            .with_callees_in(RT, {0x04DC, 0x04F7})
            .with_ahead(COMPONENT_AHEAD),
        kt_gen_row(0x01C3)
            .with_popped(6)
            .with_setup(fade_edge)
            .with_callees_in(RT, {0x04C0, 0x04DC, 0x04F7})
            .with_ahead(FADE_AHEAD)
            .with_budget(TWO_RETRACES),
        kt_gen_row(0x01EC)
            .with_popped(6)
            .with_pushed(fade_frame())
            .with_setup(fade_count)
            .with_callees_in(RT, {0x04C0, 0x04DC, 0x04F7})
            .with_ahead(FADE_AHEAD)
            .with_budget(TWO_RETRACES),
        kt_gen_row(0x0201)
            .with_popped(6)
            .with_pushed(fade_frame())
            .with_setup(fade_in_frame)
            .with_callees_in(RT, {0x04C0, 0x04DC, 0x04F7})
            .with_ahead(FADE_AHEAD)
            .with_budget(TWO_RETRACES),
        kt_gen_row(0x0210)
            .with_popped(6)
            .with_pushed(fade_frame())
            .with_setup(fade_entry)
            .with_callees_in(RT, {0x04C0, 0x04DC, 0x04F7})
            .with_ahead(FADE_AHEAD)
            .with_budget(TWO_RETRACES),
        kt_gen_row(0x02C0)
            .with_popped(4)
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
    const uint16_t R = VORNLOGO_RT_SEG;
    const std::vector<KtGenRow> runtime = {
        kt_gen_row(0x0000, R).far_call().with_setup(startup),
        kt_gen_row(0x0010, R).far_call().with_setup(ds_data),
        kt_gen_row(0x0014, R).far_call().with_setup(ds_data),
        kt_gen_row(0x0028, R).far_call().with_setup(ds_data),
        kt_gen_row(0x0067, R).far_call().with_pushed({DATA_AT}).with_setup(startup_handlers),
        kt_gen_row(0x0080, R).far_call().with_setup(ds_data),
        kt_gen_row(0x00AE, R).cannot(SERVICE_54),
        kt_gen_row(0x00D7, R).interrupt().with_ahead(MESSAGE_AHEAD).with_setup(int3f),
        kt_gen_row(0x00DF, R).interrupt().with_ahead(MESSAGE_AHEAD).with_setup(program_end),
        kt_gen_row(0x00E6, R).interrupt().with_setup(program_end),
        kt_gen_row(0x00E9, R).far_call().with_setup(program_end),
        kt_gen_row(0x0123, R).far_call().with_setup(exit_procedures),
        kt_gen_row(0x01A5, R).near_call().with_setup(text_at_bx),
        kt_gen_row(0x01B3, R).near_call(),
        kt_gen_row(0x01BF, R).near_call(),
        kt_gen_row(0x01CD, R).near_call(),
        kt_gen_row(0x01D4, R).near_call(),
        kt_gen_row(0x01DF, R).near_call(),
        kt_gen_row(0x01E7, R).near_call(),
        kt_gen_row(0x023F, R).far_call().with_popped(8).with_setup(assign_arguments),
        kt_gen_row(0x02AF, R).far_call().with_popped(4).with_budget(FILE_BUDGET).with_setup(open_input),
        kt_gen_row(0x02B4, R).far_call().with_popped(4).with_budget(FILE_BUDGET).with_setup(open_output),
        kt_gen_row(0x0309, R).far_call().with_popped(4).with_setup(record_argument),
        kt_gen_row(0x0345, R).near_call().with_ahead(CALL_AHEAD).with_budget(FILE_BUDGET).with_setup(record_function),
        kt_gen_row(0x0356, R).far_call().with_popped(4).with_budget(FILE_BUDGET).with_setup(open_function),
        kt_gen_row(0x03D8, R).near_call().with_budget(FILE_BUDGET).with_setup(append_record),
        kt_gen_row(0x0487, R).far_call().with_popped(4).with_setup(record_argument),
        kt_gen_row(0x04A7, R).far_call().with_popped(4).with_setup(record_argument),
        kt_gen_row(0x04C0, R).far_call().with_popped(10).with_setup(move_arguments),
        kt_gen_row(0x04DC, R).far_call(),
        kt_gen_row(0x04F7, R).far_call().with_ahead(MESSAGE_AHEAD).with_setup(divide),
        kt_gen_row(0x058C, R).far_call().with_popped(10).with_setup(move_arguments),
        // The text-file routines entered through segment 0000.
        kt_gen_row(0x074F).far_call().with_popped(8).with_setup(assign_arguments),
        kt_gen_row(0x07BF).far_call().with_popped(4).with_budget(FILE_BUDGET).with_setup(open_input),
        kt_gen_row(0x07C4).far_call().with_popped(4).with_budget(FILE_BUDGET).with_setup(open_output),
        kt_gen_row(0x0819).far_call().with_popped(4).with_setup(record_argument),
        kt_gen_row(0x0855).near_call().with_ahead(CALL_AHEAD).with_budget(FILE_BUDGET).with_setup(record_function),
    };
    p.rows.insert(p.rows.end(), runtime.begin(), runtime.end());
    return p;
}
const KtGenProgram vornlogo_generated = vornlogo_program();
KT_GENERATED_DIFF(vornlogo_module, vornlogo_generated);

// The main routine's stretches that the rows' budgets leave out, in states
// of their own: from the start through the picture's 792 copies and the
// seven shifts into the first frame; from the last two frames through both
// fades, the hold, the pages' clearing and the program's end.
void last_frames(CpuState* c, KtGenRand& rand) {
    c->ds = data_seg(c);
    rt_write16(c, c->ds, VORNLOGO_COUNTER, (uint16_t)(98 + rand.below(2)));
}
// From the start: the page bytes as an earlier run of the animation may
// leave them (the start sets both before it reads them).
void pages_left(CpuState* c, KtGenRand& rand) {
    rt_write8(c, data_seg(c), VORNLOGO_DRAWN_PAGE, (uint8_t)(1 + rand.below(2)));
    rt_write8(c, data_seg(c), VORNLOGO_SHOWN_PAGE, (uint8_t)rand.below(3));
}
// Instructions into the first frame's rows, and the time of two fades of
// 64 steps and the hold of 151 retraces (a retrace's wait counts its time).
const uint64_t INTO_THE_FRAMES = 320000, THROUGH_THE_END = 100000000;
// The program's end counts its 33 instructions before the first fade's
// call, 6 of them before it: the fade's polling points see the other 27
// beside the fade's own.
const uint64_t END_AHEAD = FADE_AHEAD + 33 - 6;
const KtGenProgram vornlogo_main_stretches = [] {
    KtGenProgram p = vornlogo_program();
    for (KtGenRow& r : p.rows) {
        if (r.seg != 0) continue;
        if (r.off == 0x03A5)
            r.with_setup(pages_left).with_budget(INTO_THE_FRAMES).with_ahead(ROW_AHEAD + FRAME_LOOP_AHEAD).with_states(2);
        if (r.off == 0x04A7)
            r.with_setup(last_frames).with_budget(THROUGH_THE_END).with_ahead(END_AHEAD).with_states(4);
    }
    return p;
}();
class VornlogoGeneratedStretches : public KtGeneratedTest {
  protected:
    const KtGenProgram& kt_generated_program() const override { return vornlogo_main_stretches; }
};
TEST_F(VornlogoGeneratedStretches, MainRoutineIntoTheFramesAndFromTheLastFramesToTheEnd) {
    for (size_t index : kt_generated_entries(&vornlogo_module)) {
        const ModuleEntry& e = vornlogo_module.entries[index];
        if (e.seg != 0 || (e.off != 0x03A5 && e.off != 0x04A7)) continue;
        SCOPED_TRACE(kt_generated_name(&vornlogo_module, index));
        kt_generated_run(cpu, vornlogo_main_stretches, index);
    }
}

}  // namespace vornlogo_generated_test
