// VORNLOGO's generated differential check: every entry its listings hold,
// run against them from drawn states (tests/support/kt_generated.h).
#include <string.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/gamesrc.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_generated.h"
#include "tests/support/kt_vornlogo.h"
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
void logo_data(KtImage* image, const std::vector<bool>& held, KtGenRand&) {
    kt_gen_copy_unheld(image->file, held, logo_image().file);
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

const char FIRST_ONLY[] = "the listing holds its first instructions only, the rest of it is no listing's";

KtGenProgram vornlogo_program() {
    KtGenProgram p;
    p.module = &vornlogo_module;
    p.rows = {
        kt_gen_row(0x0002).with_setup(ah_40),
        kt_gen_row(0x0007).with_setup(ah_41),
        kt_gen_row(0x000E).with_setup(ah_42_ch_c0),
    };
    // The listing holds only the first instructions of these (the bytes
    // their hashes state): the rest of their code is in no listing.
    const uint16_t first_only[][2] = {{0x0015, 0}, {0x03A5, 0}, {0x04A7, 0}};
    for (const auto& e : first_only) p.rows.push_back(kt_gen_row(e[0], e[1]).cannot(FIRST_ONLY));
    p.image_bytes = (uint32_t)logo_image().file.size();
    p.data = logo_data;
    p.start = logo_start;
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

}  // namespace vornlogo_generated_test
