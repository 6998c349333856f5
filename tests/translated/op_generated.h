// The generated differential check of the opening (kt_generated.h), for
// either build's record (one translation): the program placed as the
// opening's tests place it (kt_op.h: its segment a loaded program's, its
// own read buffer), the image's bytes that no listing holds the fixture's
// image, the opening's files in the game folder; a state the registers
// drawn with IF set.
#pragma once
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_gen_hook.h"
#include "tests/support/kt_generated.h"
#include "tests/support/kt_op.h"
#include "translated/programs/programs.h"

struct OpGeneratedTest : KtOpTest {
    void SetUp() override {
        KtOpTest::SetUp();
        put_opening_files();
        // The captions that the stills and the page alternations show (the
        // name the state writes at 37A5h with its digit at 37AAh).
        for (char n = '0'; n <= '9'; n++) put_game_file(std::string("CAPTN") + n + ".KT", kt_lzss_pack(effect_bytes));
        // The program's block: the DOS block of its PSP, as the loader
        // leaves it (the main routine shrinks it).
        seg = dos_alloc_largest(0x1000, 0);
        dos_blocks[dos_find_block(seg)].owner = seg;
        rt_module_add(&twin, seg, 0x1000);
        place();
        KtGenWorld& w = kt_gen_world<OpGeneratedTest>();
        w.seg = seg;
        w.image = image;
    }
};
struct EnOpGeneratedTest : OpGeneratedTest {
    void SetUp() override {
        use_module(&en_op_module);
        OpGeneratedTest::SetUp();
    }
};

inline void kt_op_gen_place(CpuState*, KtDiffRoutine* r) {
    r->seg = kt_gen_world<OpGeneratedTest>().seg;
    r->sp = 0x6E42;
}

inline void kt_op_gen_data(KtImage* image, const std::vector<bool>& held, KtGenRand&) {
    const KtImage& own = kt_gen_world<OpGeneratedTest>().image;
    kt_gen_copy_unheld(image->file, held, own.file);
}

inline void kt_op_gen_state(CpuState* c, KtGenRand& rand) {
    dos_psp = kt_gen_world<OpGeneratedTest>().seg;
    for (uint16_t* r : {&c->ax, &c->bx, &c->cx, &c->dx, &c->si, &c->di, &c->bp}) *r = rand.word();
    // The arithmetic flags and the direction flag drawn, interrupts enabled.
    c->flags = (uint16_t)((rand.next() & 0x0CD5) | 0x0202);
}

// The rows of the opening's entries (the same code in both builds): the
// callees whose bytes no listing holds run natively in both runs.
inline std::vector<KtGenRow> kt_op_rows() {
    return {
        kt_gen_row(0x10C2).with_callees({0x0834}),
        // The fade's tick waits end on a waiting key (its key sense) or
        // when the timer hook counts the ticks, which no drawn state has:
        // most states have a key waiting, so that every step runs. The last
        // level BH is a few steps DL from the first BL, so that the fade
        // ends (a drawn pair that no count of steps joins never ends).
        kt_gen_row(0x0D33).with_setup([](CpuState* c, KtGenRand& rand) {
            host_keyboard = KeyboardState{};
            if (rand.below(4) != 0) {
                host_key_change(0x1C, 1);
                host_key_change(0x1C, 0);
            }
            if (rand.below(4) != 0) {
                const uint8_t step = (uint8_t)(rand.below(2) ? 1 + rand.below(8) : 0xFF - rand.below(8));
                rt_set_lo(&c->dx, step);
                rt_set_hi(&c->bx, (uint8_t)(rt_lo(c->bx) + rand.below(9) * step));
            }
        }).with_states(24),
    };
}

// No sound board: the music calls are passed over.
inline void op_gen_no_board(CpuState* c, KtGenRand&) { rt_write8(c, c->cs, 0x39F0, 0xFF); }

// Picture buffers 1 and 2 in free memory.
inline void op_gen_buffers(CpuState* c, KtGenRand&) {
    rt_write16(c, c->cs, 0x39FA, 0x6000);
    rt_write16(c, c->cs, 0x39FC, 0x8000);
}

// The buffers, and the direction flag set in half the states (for routines
// that clear it themselves).
inline void op_gen_buffers_any_direction(CpuState* c, KtGenRand& rand) {
    op_gen_buffers(c, rand);
    if (rand.below(2)) c->flags |= RT_DF;
}

// The rows of the main routine, the interrupt hooks, the skip test and the
// scenes' own routines (the same code in both builds).
inline std::vector<KtGenRow> kt_op_vsync_rows() {
    // The routines the start-up calls, whose bytes other listings hold or
    // none does, run natively in both runs; the polling points inside them
    // are seen after the instructions that their callers count before the
    // call (the lead a run stopped at its budget inside one has).
    const std::vector<uint16_t> start = {0x0299, 0x09FE, 0x02EB, 0x10C2, 0x02F3, 0x08E9, 0x0949, 0x093C,
                                         0x0863, 0x0928, 0x0CFF, 0x02FB, 0x0FD2, 0x0FD7, 0x11DD};
    return {
        kt_gen_row(0x0100).with_callees(start).with_ahead(8),
        // No key waits: a key the listing's run takes is not put back for
        // the translation's (the key buffer is the host's); the tests of the
        // skip test take keys. The joystick answers (the last one repeats)
        // a button or none. INT 60h or INT 18h through a handler of the
        // state's in one state of three each (free memory at 9E00h), whose
        // polling point sees the count at the INT.
        kt_gen_row(0x0277).with_setup([](CpuState* c, KtGenRand& rand) {
            host_keyboard = KeyboardState{};
            static const uint8_t answers[] = {0xFF, 0xFF, 0xEF, 0xDF, 0xCF, 0x30, 0x3F};
            kt_sound.joystick = {answers[rand.below(sizeof answers)]};
            kt_sound.joystick_index = 0;
            const uint32_t k = rand.below(3);
            if (k) kt_gen_hook_int(c, k == 1 ? 0x60 : 0x18, 0x9E00);
        }),
        // INT 0Ah still at the program's handler in half the states, so
        // that the vector is put back.
        kt_gen_row(0x0344).with_setup([](CpuState* c, KtGenRand& rand) {
            if (rand.below(2)) {
                rt_write16(c, 0, 0x0A * 4, 0x036B);
                rt_write16(c, 0, 0x0A * 4 + 2, c->cs);
            }
        }),
        kt_gen_row(0x0367).interrupt(),
        kt_gen_row(0x0368).interrupt(),
        kt_gen_row(0x0369).interrupt(),
        // The hook the idle RETF, the previous handler an IRET stub of the
        // program; the counter near its carry in some states, the pause bit
        // of 0000:0538h set in one of four.
        kt_gen_row(0x036B).interrupt().with_setup([](CpuState* c, KtGenRand& rand) {
            rt_write16(c, c->cs, 0x3A12, 0x03A4);
            rt_write16(c, c->cs, 0x3A14, c->cs);
            rt_write16(c, c->cs, 0x3A1C, 0x0367);
            rt_write16(c, c->cs, 0x3A1E, c->cs);
            if (rand.below(2)) rt_write16(c, c->cs, 0x3A16, (uint16_t)(0xFFFF - rand.below(2)));
            rt_write8(c, 0, 0x0538, (uint8_t)(rand.below(4) == 0 ? 0x04 | rand.below(256) : rand.below(256) & ~4u));
        }),
        kt_gen_row(0x03A4).far_call(),
        // The music scenes: the song routines run natively; the block that
        // calls the fade counts the load, its call and its test as well.
        kt_gen_row(0x122E).with_callees({0x1055, 0x0FFD, 0x103B}).with_ahead(3).with_setup(op_gen_no_board),
        kt_gen_row(0x2316).with_callees({0x1055, 0x0FFD, 0x103B}).with_ahead(3).with_setup(op_gen_no_board),
        // The plane copies between two sets of buffers in free memory.
        kt_gen_row(0x1727).with_setup(op_gen_buffers),
        kt_gen_row(0x1747).with_setup([](CpuState* c, KtGenRand& rand) {
            c->ds = (uint16_t)(0x6000 + 0x100 * rand.below(8));
            c->es = (uint16_t)(0x8000 + 0x100 * rand.below(8));
            c->flags &= ~RT_DF;
        }),
        // The line copies and the XOR from the buffers in free memory (the
        // plane of the XOR runs natively); a line at a drawn offset, the
        // planes as the line copy passes them.
        kt_gen_row(0x289F).with_setup(op_gen_buffers),
        kt_gen_row(0x28CE).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_buffers(c, rand);
            static const uint16_t planes[4][2] = {{0xA800, 0x2000}, {0xB000, 0x2800}, {0xB800, 0x3000}, {0xE000, 0x3800}};
            const unsigned k = rand.below(4);
            c->dx = planes[k][0];
            c->ax = planes[k][1];
            c->flags &= ~RT_DF;
        }),
        // The XOR whole, from either direction.
        kt_gen_row(0x28E1).with_setup(op_gen_buffers_any_direction).with_budget(150000),
    };
}

// The decoder a RETF of the program (the idle hook at 03A4h): CF as the
// caller's instructions leave it.
inline void op_gen_decoder_retf(CpuState* c, KtGenRand&) {
    rt_write16(c, c->cs, 0x39FE, 0x03A4);
    rt_write16(c, c->cs, 0x3A00, c->cs);
}

// A file that the loader finds (the decoder's own name, DS = CS) for the
// decoder's RETF.
inline void op_gen_file(CpuState* c, KtGenRand& rand) {
    op_gen_decoder_retf(c, rand);
    c->ds = c->cs;
    c->dx = 0x040C;
}

// A plane segment of the drawn page.
inline uint16_t op_gen_plane(KtGenRand& rand) {
    static const uint16_t planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};
    return planes[rand.below(4)];
}

// A paragraph offset into picture buffer 1 within the two buffers.
inline uint16_t op_gen_paragraphs(KtGenRand& rand) { return (uint16_t)(0x800 * rand.below(4) + rand.below(2)); }

// Key senses answered from a key waiting in three states of four (the flash
// takes no key): the holds end at once there.
inline void op_gen_key_waiting(CpuState*, KtGenRand& rand) {
    host_keyboard = KeyboardState{};
    if (rand.below(4) != 0) {
        host_key_change(0x1C, 1);
        host_key_change(0x1C, 0);
    }
}

// The runs' difference without the word that the last INT served by DOS
// leaves below the final stack pointer in the interpreted run only (its
// frame, which no later push writes over): a memory difference of at most
// two bytes in the 64 bytes below SS:SP, the routine's dead stack.
inline std::string op_gen_without_int_frame(const KtDiffResult& r) {
    std::string d = r.difference;
    const size_t at = d.find("memory differs at ");
    if (at == std::string::npos) return d;
    const size_t eol = d.find('\n', at);
    const std::string line = d.substr(at, eol - at);
    unsigned addr = 0;
    if (sscanf(line.c_str(), "memory differs at %xh:", &addr) != 1) return d;
    int bytes = 1;
    const size_t count = line.find(" bytes differ)");
    if (count != std::string::npos) bytes = atoi(line.c_str() + line.rfind('(', count) + 1);
    const uint32_t sp = (uint32_t)r.translation.regs.w[11] * 16 + r.translation.regs.w[7];
    if (bytes > 2 || addr >= sp || addr + 64 < sp) return d;
    return d.erase(at, eol == std::string::npos ? std::string::npos : eol - at + 1);
}

// The same for a routine whose stretches count the instructions after a
// call before it (kt_diff_expect_ahead's allowance `ahead`).
template <uint64_t ahead>
std::string op_gen_without_int_frame_ahead(const KtDiffResult& r) {
    KtDiffResult a = r;
    a.difference = kt_diff_ahead_difference(r, ahead);
    return op_gen_without_int_frame(a);
}

// The rows of the picture routines (the same code in both builds): the
// buffers in free memory, the decoder a RETF, the load and the flip native;
// the routines that clear the direction flag themselves entered with it set
// in half the states, the others with it clear, as the program keeps it.
inline std::vector<KtGenRow> kt_op_picture_rows() {
    return {
        kt_gen_row(0x0AEE).with_callees({0x07CF}).with_setup(op_gen_file).with_judge(op_gen_without_int_frame),
        kt_gen_row(0x0B0D).with_setup(op_gen_decoder_retf),
        kt_gen_row(0x0B25).with_callees({0x07CF}).with_setup(op_gen_file).with_judge(op_gen_without_int_frame),
        kt_gen_row(0x0B44).with_setup(op_gen_decoder_retf),
        // Small holds and rectangles; the picture number anywhere.
        kt_gen_row(0x1669).with_callees({0x0A48}).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_decoder_retf(c, rand);
            op_gen_buffers(c, rand);
            op_gen_key_waiting(c, rand);
            c->bx = (uint16_t)rand.below(4);
            c->cx = (uint16_t)(1 + rand.below(80));
            c->dx = (uint16_t)rand.below(4);
        }),
        // No key (the skip test takes it): the first tick wait holds both
        // runs up to the budget.
        kt_gen_row(0x2845).with_callees({0x0A48}).with_setup(op_gen_buffers_any_direction),
        kt_gen_row(0x2903).with_budget(40000).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_buffers(c, rand);
            c->ax = (uint16_t)(0x800 * rand.below(4));
        }),
        kt_gen_row(0x344D).with_budget(260000).with_setup([](CpuState* c, KtGenRand& rand) {
            rt_set_lo(&c->ax, (uint8_t)rand.below(2));
            if (rand.below(2)) c->flags |= RT_DF;
        }),
        kt_gen_row(0x346F).with_budget(70000).with_setup([](CpuState* c, KtGenRand& rand) {
            rt_set_lo(&c->ax, (uint8_t)rand.below(2));
            rt_set_hi(&c->ax, 1);
            c->bx = op_gen_plane(rand);
        }),
        kt_gen_row(0x34A7).with_budget(40000).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_buffers(c, rand);
            c->ax = op_gen_paragraphs(rand);
        }),
        // BP as the callers set it in half the states, drawn in the others.
        kt_gen_row(0x34D1).with_setup([](CpuState* c, KtGenRand& rand) {
            c->ds = (uint16_t)(0x6000 + rand.below(0x1000));
            c->ax = op_gen_plane(rand);
            if (rand.below(2)) c->bp = 26;
        }),
        kt_gen_row(0x34E4)
            .with_callees({0x07CF})
            .with_budget(200000)
            .with_judge(op_gen_without_int_frame)
            .with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_file(c, rand);
            op_gen_buffers(c, rand);
            c->ax = op_gen_paragraphs(rand);
        }),
        kt_gen_row(0x3519).with_setup([](CpuState* c, KtGenRand& rand) {
            c->es = (uint16_t)(0x6000 + rand.below(0x1000));
            c->ax = op_gen_plane(rand);
            if (rand.below(2)) c->bp = 26;
        }),
        kt_gen_row(0x36C1).with_setup(op_gen_buffers_any_direction),
        kt_gen_row(0x36ED).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_buffers(c, rand);
            c->ax = op_gen_paragraphs(rand);
            c->bx = op_gen_plane(rand);
        }),
        kt_gen_row(0x3700).with_setup([](CpuState* c, KtGenRand& rand) {
            if (rand.below(2)) c->flags |= RT_DF;
        }),
        kt_gen_row(0x3722).with_setup([](CpuState* c, KtGenRand& rand) { c->bx = op_gen_plane(rand); }),
    };
}

// The rows of the display routines (the same code in both builds): the
// scroll reset native; the set-up, the fade hook and the caption's fade-out
// count past their calls (their ends, the hook's test of the last level),
// which the callees' polling points see ahead.
inline std::vector<KtGenRow> kt_op_display_rows() {
    return {
        kt_gen_row(0x09FE).with_callees({0x0E22}).with_ahead(5),
        // The countdown at its end in half the states.
        kt_gen_row(0x0DAB).far_call().with_ahead(2).with_setup([](CpuState* c, KtGenRand& rand) {
            rt_write8(c, c->cs, 0x39E0, (uint8_t)(rand.below(2) ? 1 : rand.below(256)));
        }),
        kt_gen_row(0x378E).with_ahead(4).with_setup(op_gen_key_waiting),
    };
}

// The rows of the scroll routines (the same code in both builds): the cycle
// hook counts a phase's calls of the blend step at once (up to ten
// instructions ahead at the blend's polling points); the states draw the scroll state and the countdowns, the
// script a few lengths ended by FFh.
inline void op_gen_scroll_state(CpuState* c, KtGenRand& rand) {
    static const uint16_t lines[] = {0, 1, 50, 200, 399, 400};
    const uint16_t n = lines[rand.below(6)];
    rt_write16(c, c->cs, 0x39D1, n ? n : 400);
    rt_write16(c, c->cs, 0x39D6, (uint16_t)(400 - (n ? n : 400)));
    rt_write16(c, c->cs, 0x39CE, (uint16_t)(40 * (400 - (n ? n : 400))));
    static const int16_t steps[] = {-400, -50, -1, 0, 1, 50, 399, 400};
    rt_write16(c, c->cs, 0x39E8, (uint16_t)steps[rand.below(8)]);
    c->ax = (uint16_t)steps[rand.below(8)];
    rt_write8(c, c->cs, 0x39E3, (uint8_t)(rand.below(2) ? 1 : rand.below(4)));
    rt_write16(c, c->cs, 0x39E6, (uint16_t)rand.below(3));
    rt_write8(c, c->cs, 0x39EA, (uint8_t)(rand.below(2) ? 1 : rand.below(4)));
    rt_write8(c, c->cs, 0x39EB, (uint8_t)rand.below(4));
    for (int i = 0; i < 4; i++) rt_write8(c, c->cs, (uint16_t)(0x19B2 + i), (uint8_t)(1 + rand.below(20)));
    rt_write8(c, c->cs, 0x19B6, 0xFF);
    rt_write16(c, c->cs, 0x39EC, (uint16_t)(0x19B2 + rand.below(5)));
}

inline std::vector<KtGenRow> kt_op_scroll_rows() {
    return {
        // The reset from a state of its own: every byte it stores drawn.
        kt_gen_row(0x0E22).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_scroll_state(c, rand);
            for (uint16_t at = 0x39CE; at < 0x39D8; at++) rt_write8(c, c->cs, at, rand.byte());
        }),
        kt_gen_row(0x0E4A).with_setup(op_gen_scroll_state),
        kt_gen_row(0x0EBC).with_setup(op_gen_scroll_state),
        kt_gen_row(0x0F24).far_call().with_setup(op_gen_scroll_state),
        kt_gen_row(0x190F).far_call().with_ahead(10).with_setup(op_gen_scroll_state),
    };
}

// The rows of the text layer's routines (the same code in both builds): a
// rectangle of 1-25 rows of 1-40 cells in the text screen; the wipe's holds
// of 0 ticks (no key: the skip test would take it) with the joystick
// answering a button in some states.
inline void op_gen_text_rectangle(CpuState* c, KtGenRand& rand) {
    c->bx = (uint16_t)(1 + rand.below(25));
    c->cx = (uint16_t)(1 + rand.below(40));
    c->di = (uint16_t)(2 * rand.below(80 * 25));
}

inline std::vector<KtGenRow> kt_op_text_rows() {
    return {
        kt_gen_row(0x1166).with_setup([](CpuState* c, KtGenRand& rand) { c->di = (uint16_t)(160 * rand.below(25)); }),
        kt_gen_row(0x119C).with_setup(op_gen_text_rectangle),
        kt_gen_row(0x2EE1).with_budget(60000).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_text_rectangle(c, rand);
            c->bx = (uint16_t)(1 + rand.below(3));
            c->dx = 0;
            host_keyboard = KeyboardState{};
            static const uint8_t answers[] = {0xFF, 0xFF, 0xFF, 0xEF, 0xDF};
            kt_sound.joystick = {answers[rand.below(sizeof answers)]};
            kt_sound.joystick_index = 0;
        }),
    };
}

// The stream in a drawn state: the buffer in free memory holding up to
// 300 drawn bytes from a drawn read position, the file's remainder none in
// half the states (the end comes at the buffer's end), the ring's last 18
// bytes drawn (what an earlier unpack left there).
inline void op_gen_stream(CpuState* c, KtGenRand& rand) {
    const uint16_t buffer = (uint16_t)(0x6000 + 0x100 * rand.below(4));
    const uint16_t at = (uint16_t)rand.below(0x100);
    const uint16_t left = (uint16_t)(rand.below(8) ? rand.below(300) : rand.word());
    rt_write16(c, c->cs, 0x3B24, buffer);
    rt_write16(c, c->cs, 0x3B26, at);
    rt_write16(c, c->cs, 0x3B28, left);
    for (uint16_t k = 0; k < 300; k++) rt_write8(c, buffer, (uint16_t)(at + k), rand.byte());
    rt_write16(c, c->cs, 0x3B2A, (uint16_t)(rand.below(2) ? 0 : rand.word()));
    rt_write16(c, c->cs, 0x3B2C, (uint16_t)(rand.below(2) ? 0 : rand.word()));
    for (uint16_t k = 0x0FEE; k < 0x1000; k++) rt_write8(c, c->cs, (uint16_t)(0x3B2F + k), rand.byte());
    // The operand byte at 09C6h, where the byte read keeps AH, as the last
    // read left it (the caller's AH): a state in which the routine changes
    // a byte that it then runs is no case.
    rt_write8(c, c->cs, 0x09C6, rt_hi(c->ax));
}

// The stream as the load and the unpacker read it: AH 0 at each read (the
// open's handle, the unpacker's AX := 0).
inline void op_gen_stream_ah0(CpuState* c, KtGenRand& rand) {
    op_gen_stream(c, rand);
    rt_write8(c, c->cs, 0x09C6, 0);
}

// A packed file that the game folder has and that unpacks within the
// budget (the effects'), DS = CS.
inline void op_gen_short_file(CpuState* c, KtGenRand&) {
    c->ds = c->cs;
    c->dx = 0x0418;
}

// The board status: none (FFh), the board that drops a song name's final
// "2" (0), or another.
inline void op_gen_board(CpuState* c, KtGenRand& rand) {
    static const uint8_t status[] = {0xFF, 0x00, 0x01, 0x04};
    rt_write8(c, c->cs, 0x39F0, status[rand.below(4)]);
}

// A destination in free memory at a drawn offset (the unpacker's DI wraps
// within its segment).
inline void op_gen_destination(CpuState* c, KtGenRand& rand) {
    c->es = (uint16_t)(0x7000 + 0x100 * rand.below(4));
    c->di = rand.word();
}

// INT 21h through a handler of the state's in one state of two (free memory
// at 9E00h), whose polling point sees the count at the INT.
inline void op_gen_hook_dos(CpuState* c, KtGenRand& rand) {
    if (rand.below(2)) kt_gen_hook_int(c, 0x21, 0x9E00);
}

// The rows of the file and music routines (the same code in both builds):
// the opens of a file that the game folder has in three states of four (the
// drive search's round and the disk prompt in the others, up to the
// budget), the stream and the unpacker over drawn buffers, the music
// gateway with each board status.
inline std::vector<KtGenRow> kt_op_file_rows() {
    return {
        kt_gen_row(0x04B3).with_setup([](CpuState* c, KtGenRand& rand) {
            if (rand.below(4) != 0) op_gen_file(c, rand);
            rt_write8(c, c->cs, 0x042E, (uint8_t)(rand.below(2) ? 0x41 + rand.below(26) : rand.byte()));
            op_gen_hook_dos(c, rand);
        }),
        // The two allocations and the bare read.
        kt_gen_row(0x02EB).with_setup(op_gen_hook_dos),
        kt_gen_row(0x02F3).with_setup(op_gen_hook_dos),
        kt_gen_row(0x04AE).with_setup(op_gen_hook_dos),
        // No key waits (a key the listing's run takes is not put back for
        // the translation's): the joystick answers a button or none, the
        // last answer repeating. INT 18h or INT DCh through a handler of
        // the state's in one state of three each (free memory at 9E00h),
        // whose polling point sees the count at the INT.
        kt_gen_row(0x050E).with_setup([](CpuState* c, KtGenRand& rand) {
            host_keyboard = KeyboardState{};
            static const uint8_t answers[] = {0xFF, 0xEF, 0xDF, 0x30};
            kt_sound.joystick = {answers[rand.below(sizeof answers)]};
            kt_sound.joystick_index = 0;
            const uint32_t k = rand.below(3);
            if (k) kt_gen_hook_int(c, k == 1 ? 0x18 : 0xDC, 0x9E00);
        }),
        // The loads count the test after each call before it (the open's
        // polling points see them ahead).
        kt_gen_row(0x0834).cannot(
            "the byte reads keep AH in an operand byte of their own code, and the header's word reads set AH to the "
            "file's bytes there, so the load runs bytes it stored (its open and reads run in their own rows)"),
        kt_gen_row(0x0863).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_stream_ah0(c, rand);
            op_gen_destination(c, rand);
        }),
        kt_gen_row(0x08E9).with_judge(op_gen_without_int_frame_ahead<1>).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_stream(c, rand);
            op_gen_short_file(c, rand);
        }),
        // The song and effect loads: the status drawn, the opening's own
        // names (the first song's ends in "2"), the files short enough
        // that both runs return; the packed load native (its byte reads run
        // bytes they store).
        kt_gen_row(0x0FD7).with_callees({0x0834, 0x1043}).with_judge(op_gen_without_int_frame_ahead<4>).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_short_file(c, rand);
            op_gen_board(c, rand);
        }),
        // The song load: the status drawn, the opening's own names (the
        // first one's ends in "2"); the stop, the driver's gate and the
        // packed load native. With a board most states reach the budget
        // in the load, where the translation's block count is three
        // instructions ahead.
        kt_gen_row(0x0FFD).with_callees({0x0834, 0x1043, 0x1067}).with_judge(op_gen_without_int_frame_ahead<3>).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_short_file(c, rand);
            c->dx = rand.below(2) ? 0x1283 : 0x236B;
            op_gen_board(c, rand);
            if (rand.below(2)) c->flags |= RT_DF;
        }),
        kt_gen_row(0x103B).with_setup(op_gen_board),
        kt_gen_row(0x1043).with_setup(op_gen_board),
        kt_gen_row(0x1055).with_setup(op_gen_board),
        kt_gen_row(0x1067).with_setup(op_gen_board),
        // The first byte the word's second read keeps in the operand byte:
        // AH that byte already (else the read runs a byte it changed).
        kt_gen_row(0x093C).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_stream(c, rand);
            const uint8_t first =
                rt_read8(c, rt_read16(c, c->cs, 0x3B24), rt_read16(c, c->cs, 0x3B26));
            rt_set_hi(&c->ax, first);
            rt_write8(c, c->cs, 0x09C6, first);
        }),
        kt_gen_row(0x0949).with_setup(op_gen_stream),
    };
}

// A scene's state: the decoder a RETF, the buffers in free memory, the
// names the scene loads the effect file's (a file the game folder has), the
// kept pictures at 39F2h-39F8h small blocks of their own, no key; in one
// state of four no memory is left, so that the loads fail.
//
// No retrace comes within a budget, so the skip tests stand in for it: at
// each one the joystick's answer counts the tests in a byte at 6C00h (the
// machine's memory, so that both runs count alike) and steps the retrace
// counter's low word and the tick counter by a drawn amount; from a drawn test on the
// background fade has ended, and at another drawn test (or none) a button
// is pressed. The cues and the waits for the fade thereby end after a few
// passes, and a skip reaches each exit path.
enum : uint16_t { OP_GEN_SKIPS = 0x6C00 };

inline void op_gen_skip_answer(CpuState* c) {
    const uint16_t cs = kt_gen_world<OpGeneratedTest>().seg;
    const uint8_t n = (uint8_t)(rt_read8(c, cs, OP_GEN_SKIPS) + 1);
    rt_write8(c, cs, OP_GEN_SKIPS, n);
    for (uint16_t counter : {0x3A16, 0x3A1A})
        rt_write16(c, cs, counter, (uint16_t)(rt_read16(c, cs, counter) + rt_read16(c, cs, OP_GEN_SKIPS + 4)));
    if (n >= rt_read8(c, cs, OP_GEN_SKIPS + 2)) rt_write8(c, cs, 0x39DB, 0);
    kt_sound.joystick = {(uint8_t)(n == rt_read8(c, cs, OP_GEN_SKIPS + 1) ? 0xEF : 0xFF)};
    kt_sound.joystick_index = 0;
}

inline void op_gen_scene(CpuState* c, KtGenRand& rand, std::initializer_list<uint16_t> names, uint16_t cue) {
    op_gen_decoder_retf(c, rand);
    op_gen_buffers(c, rand);
    for (uint16_t at : names) {
        const char* name = kt_op_effect_file;
        for (uint16_t k = 0; name[k]; k++) rt_write8(c, c->cs, (uint16_t)(at + k), (uint8_t)name[k]);
        rt_write8(c, c->cs, (uint16_t)(at + strlen(name)), 0);
    }
    // The blocks of an earlier state's set-up given back first (a mark of
    // their own as the owner).
    const uint16_t owner = 0x0BAD;
    for (int i = dos_block_count - 1; i >= 0; i--)
        if (dos_blocks[i].owner == owner) dos_remove_block(i);
    for (uint16_t kept = 0x39F2; kept <= 0x39F8; kept += 2) rt_write16(c, c->cs, kept, dos_alloc_largest(0x10, owner));
    // No memory left in one state of four: the loads fail.
    uint16_t rest = 0;
    dos_largest_free(&rest);
    if (rest && rand.below(4) == 0) dos_alloc_largest(rest, owner);
    host_keyboard = KeyboardState{};
    rt_write8(c, c->cs, OP_GEN_SKIPS, 0);
    rt_write8(c, c->cs, OP_GEN_SKIPS + 1, (uint8_t)(rand.below(2) ? 1 + rand.below(8) : 0));
    rt_write8(c, c->cs, OP_GEN_SKIPS + 2, (uint8_t)(1 + rand.below(6)));
    rt_write16(c, c->cs, OP_GEN_SKIPS + 4, (uint16_t)(1 + rand.below(cue / 16)));
    rt_write16(c, c->cs, 0x3A16, (uint16_t)(cue - rand.below(cue / 2)));
    kt_sound.on_joystick = op_gen_skip_answer;
}

// ---------------------------------------------------------------------------
// The stills and the page alternations on past their fade-outs and captions.
//
// The waits of the fades (0D33h) and the holds count the ticks that the
// retrace handler raises, and no retrace comes within a budget: here each key
// sense (INT 18h AH=01h, in the fades' waits and in the skip tests) stands in
// for the time that passes while the program polls, stepping the tick counter
// by a drawn amount (the machine's memory at 6C06h, so that both runs step
// alike). Small steps leave the holds of 12Ch ticks waiting up to the budget,
// large ones end them after the caption's fade; the button comes at a drawn
// skip test up to the last ones of the scene, so that every exit is taken.
inline void op_gen_ticking_key_sense(CpuState* c) {
    if (rt_hi(c->ax) == 0x01) {
        const uint16_t cs = kt_gen_world<OpGeneratedTest>().seg;
        rt_write16(c, cs, 0x3A1A, (uint16_t)(rt_read16(c, cs, 0x3A1A) + rt_read16(c, cs, OP_GEN_SKIPS + 6)));
    }
    kt_int_pass(c, 0x18);
}

inline void op_gen_still(CpuState* c, KtGenRand& rand, std::initializer_list<uint16_t> names, uint16_t cue) {
    op_gen_scene(c, rand, names, cue);
    static const uint16_t tick_steps[] = {1, 2, 3, 4, 5, 18, 20, 0x40, 0x12C};
    rt_write16(c, c->cs, OP_GEN_SKIPS + 6, tick_steps[rand.below(sizeof tick_steps / sizeof tick_steps[0])]);
    if (rt_read8(c, c->cs, OP_GEN_SKIPS + 1)) rt_write8(c, c->cs, OP_GEN_SKIPS + 1, (uint8_t)(1 + rand.below(40)));
    kt_int_hook(c, 0x18, op_gen_ticking_key_sense);
    const char* caption = "CAPTN0.KT";
    for (uint16_t k = 0; k <= strlen(caption); k++) rt_write8(c, c->cs, (uint16_t)(0x37A5 + k), (uint8_t)caption[k]);
}
// ---------------------------------------------------------------------------

// The rows of the scenes (the same code in both builds): the routines that
// other listings hold run natively in both runs.
inline std::vector<KtGenRow> kt_op_scene_rows() {
    const std::vector<uint16_t> steps = {0x0277, 0x07CF, 0x0A48, 0x0A67, 0x0A78, 0x0AEE, 0x0B0D, 0x0B25,
                                         0x0B44, 0x0BB0, 0x0CFF, 0x0D33, 0x09FE, 0x2B10, 0x372C, 0x378E};
    return {
        kt_gen_row(0x19C8).with_callees(steps).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_still(c, rand, {0x383B, 0x3845, 0x384F, 0x385A}, 0x0F80);
        }).with_budget(600000).with_states(32),
        kt_gen_row(0x1DDE).with_callees(steps).with_budget(600000).with_states(32).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_still(c, rand, {0x3864, 0x386E, 0x3878, 0x3882}, 0x1600);
        }),
        // The name list from its fifth entry: up to four names, then its end.
        kt_gen_row(0x20B4).with_callees(steps).with_budget(600000).with_states(32).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_still(c, rand, {0x37B0}, 0x1E80);
            const unsigned n = rand.below(5);
            for (unsigned k = 0; k < 5; k++) rt_write16(c, c->cs, (uint16_t)(0x1767 + 2 * k), k < n ? 0x37B0 : 0);
        }),
        // The tick counter's step drawn against the fade-out's start.
        kt_gen_row(0x29E8).with_callees(steps).with_budget(600000).with_states(32).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_still(c, rand, {}, 0x0120);
        }),
        kt_gen_row(0x2B34).with_callees(steps).with_budget(600000).with_states(32).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_still(c, rand, {}, 0x0120);
        }),
        kt_gen_row(0x2C5A).with_callees(steps).with_budget(600000).with_states(32).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_still(c, rand, {0x38EA, 0x38F4, 0x38FE}, 0x1100);
        }),
        kt_gen_row(0x2F14).with_callees(steps).with_budget(600000).with_states(32).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_still(c, rand, {0x3908, 0x3914}, 0x18D0);
        }),
        // The caption from a still's state: a caption file the game folder
        // has (digits 0-9), its steps native.
        kt_gen_row(0x372C).with_callees({0x07CF, 0x0A48, 0x0A78, 0x0AEE, 0x0D33, 0x0E22, 0x0277}).with_budget(200000).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_still(c, rand, {}, 0x0100);
            rt_set_lo(&c->ax, (uint8_t)rand.below(10));
            // The button at neither, the first or the second of its two
            // skip tests.
            rt_write8(c, c->cs, OP_GEN_SKIPS + 1, (uint8_t)rand.below(3));
        }),
        kt_gen_row(0x2374).with_callees(steps).with_budget(600000).with_states(32).with_setup([](CpuState* c, KtGenRand& rand) {
            op_gen_still(c, rand, {0x388C, 0x3896, 0x38A0, 0x38AA}, 0x0140);
        }),
    };
}

// The opening's generated check with its table of rows.
// The scenes of their own (128Ch, 1788h, 1ACCh, 21B6h, 2D42h, 352Ch), both
// builds' (their listing, op_own_listing.asm).
// The scene state's skip answer, and at a drawn skip test (6C03h) on the
// auto-scroll ended as well: the flash loop and the scroll waits end. Each
// answer folds the pages (every seventh byte), the page shown and the
// programmed palette into the word at 6C10h, so that what a scene drew and
// showed at its skip tests is compared even where its exit clears the pages.
inline void op_gen_own_skip_answer(CpuState* c) {
    op_gen_skip_answer(c);
    const uint16_t cs = kt_gen_world<OpGeneratedTest>().seg;
    uint32_t h = rt_read16(c, cs, OP_GEN_SKIPS + 0x10) * 0x01000193u ^ (uint32_t)video_vram.display_page;
    for (uint32_t at = 0; at < VIDEO_VRAM_BYTES; at += 7) h = (h ^ video_vram.vram_bytes[at]) * 0x01000193u;
    for (int e = 0; e < 16; e++)
        for (int k = 0; k < 3; k++) h = (h ^ video_palette.palette_rgb[e][k]) * 0x01000193u;
    rt_write16(c, cs, OP_GEN_SKIPS + 0x10, (uint16_t)(h ^ h >> 16));
    if (rt_read8(c, cs, OP_GEN_SKIPS) >= rt_read8(c, cs, OP_GEN_SKIPS + 3)) rt_write8(c, cs, 0x39E5, 0);
}

// No retrace comes within a budget: every polling point steps the tick
// counter by a drawn amount (6C06h), so that the tick waits and holds end.
inline void op_gen_own_tick(CpuState* c, const KtPoll&) {
    const uint16_t cs = kt_gen_world<OpGeneratedTest>().seg;
    rt_write16(c, cs, 0x3A1A, (uint16_t)(rt_read16(c, cs, 0x3A1A) + rt_read16(c, cs, OP_GEN_SKIPS + 6)));
}

inline void op_gen_own_scene(CpuState* c, KtGenRand& rand, std::initializer_list<uint16_t> names, uint16_t cue) {
    op_gen_scene(c, rand, names, cue);
    // Both picture buffers (6000h and 8000h, four planes each) hold a
    // pattern of their own, so that a rectangle copied from another place
    // differs.
    for (uint32_t at = 0x60000; at < 0xA0000; at++) c->mem[at] = (uint8_t)((at * 0x9E37u) >> 11 ^ at >> 3);
    rt_write8(c, c->cs, OP_GEN_SKIPS + 3, (uint8_t)(1 + rand.below(12)));
    rt_write16(c, c->cs, OP_GEN_SKIPS + 6, (uint16_t)(1 + rand.below(40)));
    kt_sound.on_joystick = op_gen_own_skip_answer;
}

// 128Ch: the name list of up to seven names (the effect file's; from the
// fifth on they are decoded again), the segment list empty.
inline void op_gen_own_128c(CpuState* c, KtGenRand& rand) {
    op_gen_own_scene(c, rand, {0x37B0, 0x380E, 0x3818, 0x3825, 0x3831}, 0x0100);
    const unsigned n = rand.below(8);
    for (unsigned k = 0; k < 8; k++) rt_write16(c, c->cs, (uint16_t)(0x175F + 2 * k), k < n ? 0x37B0 : 0);
    for (unsigned k = 0; k < 16; k++) rt_write16(c, c->cs, (uint16_t)(0x176F + 2 * k), 0);
}

inline std::vector<KtGenRow> kt_op_own_rows() {
    const std::vector<uint16_t> steps = {0x0277, 0x07CF, 0x0A48, 0x0A67, 0x0A78, 0x0AEE, 0x0B0D, 0x0B25, 0x0B44,
                                         0x0BB0, 0x0CFF, 0x0D33, 0x09FE, 0x372C, 0x378E, 0x0E22, 0x0E4A, 0x1137,
                                         0x1669, 0x1727, 0x0D64, 0x1072, 0x119C, 0x11DD, 0x2EE1, 0x36C1, 0x3700};
    auto row = [&](uint16_t at, void (*setup)(CpuState*, KtGenRand&), uint64_t budget = 600000) {
        return kt_gen_row(at).with_callees(steps).with_budget(budget).with_states(16).with_setup(setup).with_on_poll(
            op_gen_own_tick);
    };
    // The loads of 128Ch and the caption's of 352Ch take most of their runs.
    return {
        row(0x128C, op_gen_own_128c, 2000000),
        row(0x1788, [](CpuState* c, KtGenRand& rand) { op_gen_own_scene(c, rand, {}, 0x0100); }),
        row(0x1ACC, [](CpuState* c, KtGenRand& rand) { op_gen_own_scene(c, rand, {}, 0x1200); }),
        row(0x21B6, [](CpuState* c, KtGenRand& rand) {
            op_gen_own_scene(c, rand, {}, 0x0100);
            op_gen_board(c, rand);
        }),
        row(0x2D42, [](CpuState* c, KtGenRand& rand) { op_gen_own_scene(c, rand, {}, 0x1760); }),
        row(0x352C, [](CpuState* c, KtGenRand& rand) { op_gen_own_scene(c, rand, {0x3956, 0x3962}, 0x2600); }, 1200000),
    };
}


inline KtGenProgram kt_op_generated(const ModuleDescriptor* module, std::vector<KtGenRow> rows) {
    KtGenProgram p;
    p.module = module;
    p.rows = std::move(rows);
    p.image_bytes = (uint32_t)kt_op_image().file.size();
    p.place = kt_op_gen_place;
    p.data = kt_op_gen_data;
    p.state = kt_op_gen_state;
    return p;
}
