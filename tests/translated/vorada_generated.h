// The generated differential check of the visual-scene overlay of either
// build (kt_generated.h): the overlay in the fake main program's overlay
// area, its host link set as a scene entry sets it, the story services run
// natively in both runs. They answer as kt_host_story_services has them
// (texts noted, service 58 drawing its picture), but 59 reads no file and
// 60 and 72 no queue: the main program's data says whether the file is
// missing (CF set) or how many bytes of a pattern it puts at ES:BX, which
// keys the skip test hears and what the PCM driver answers.
//
// A state draws the overlay's data (every byte no listing holds), then the
// host link (the service's far pointer, the picture, host and cel buffers),
// the 59 answer and the registers; DS = ES = the overlay's segment.
#pragma once
#include <vector>

#include "runtime/core/cpu.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_generated.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

enum : uint16_t {
    KT_VORADA_GEN_LOAD = 0x1000,
    KT_VORADA_GEN_FREE = 0x3000,   // pictures (the cels 1000h above)
    KT_VORADA_GEN_MAP = 0x2800,    // the host buffer
    KT_VORADA_GEN_FILE = 0xA000,   // data word: service 59's answer
    KT_VORADA_GEN_SKIP = 0xA002,   // data word: service 60's DX (the skip keys)
    KT_VORADA_GEN_PCM = 0xA004,    // data word: service 72's CL, and CF in bit 8
    KT_VORADA_GEN_LOG_AT = 0xA010,  // data word: the next record of the call log
    KT_VORADA_GEN_LOG = 0xA020,     // 16 records of 16 bytes: each service call's registers
    KT_VORADA_GEN_FRAME = 0x4800,  // the scene's stack frame
    // In the overlay: the vsync handler's far hook, the handler it chains
    // to, the RETF of the hook that does nothing.
    KT_VORADA_GEN_HOOK = 0x315C,
    KT_VORADA_GEN_OLD_VSYNC = 0x311E,
    KT_VORADA_GEN_RETF = 0x3160,
};

struct KtVoradaGenerated {
    KtHost host;
    KtHostStory story;
    const ModuleDescriptor* module = nullptr;  // the overlay being checked
    bool twinned = false;                      // its twin in the module list
    uint16_t vsync_vector[2] = {0, 0};         // INT 0Ah as the machine starts
    uint8_t pic_mask = 0;                      // the master PIC's mask then
};
inline KtVoradaGenerated& kt_vorada_generated_host() {
    static KtVoradaGenerated g;
    return g;
}

inline void kt_vorada_generated_start(CpuState* cpu) {
    KtVoradaGenerated& g = kt_vorada_generated_host();
    g.host = KtHost();
    g.story = KtHostStory();
    g.twinned = false;
    g.vsync_vector[0] = kt_peek16(*cpu, 0x0A * 4);
    g.vsync_vector[1] = kt_peek16(*cpu, 0x0A * 4 + 2);
    g.pic_mask = pc98_in8(cpu, 0x02);
    kt_host_install(cpu, &g.host, KT_VORADA_GEN_LOAD);
    kt_host_story_services(&g.story);
    // 59: bit 15 of the answer set, the file is missing; else its low ten
    // bits are the bytes read (at most CX unless CX = FFFFh), each the low
    // byte of its offset plus the answer's high byte.
    g.host.story[59] = [](CpuState* c) {
        const uint16_t a = kt_host_word(c, KT_VORADA_GEN_FILE);
        if (a & 0x8000) {
            c->ax = c->dx = 0;
            rt_stc(c);
            return;
        }
        uint16_t n = a & 0x03FF;
        if (c->cx != 0xFFFF && n > c->cx) n = c->cx;
        for (uint16_t k = 0; k < n; k++) rt_write8(c, c->es, (uint16_t)(c->bx + k), (uint8_t)(k + (a >> 8)));
        c->ax = n;
        c->dx = 0;
        rt_clc(c);
    };
    // 60: the keys from the main program's data, not from a queue (both runs
    // ask, and each must hear the same).
    g.host.story[60] = [](CpuState* c) { c->dx = kt_host_word(c, KT_VORADA_GEN_SKIP); };
    g.host.story[72] = [](CpuState* c) {
        const uint16_t a = kt_host_word(c, KT_VORADA_GEN_PCM);
        rt_set_lo(&c->cx, (uint8_t)a);
        if (a & 0x100)
            rt_stc(c);
        else
            rt_clc(c);
    };
    // Every call's number and registers into the main program's data, so
    // that the comparison of memory sees what the overlay passes (the host's
    // own log is not compared).
    for (uint16_t n = 0; n < KT_HOST_STORY_SERVICES; n++) {
        KtHostService answer = g.host.story[n];
        g.host.story[n] = [answer, n](CpuState* c) {
            const uint16_t k = kt_host_word(c, KT_VORADA_GEN_LOG_AT) & 15;
            const uint16_t regs[8] = {n, c->ax, c->bx, c->cx, c->dx, c->si, c->di, c->es};
            for (int i = 0; i < 8; i++) kt_host_set_word(c, (uint16_t)(KT_VORADA_GEN_LOG + 16 * k + 2 * i), regs[i]);
            kt_host_set_word(c, KT_VORADA_GEN_LOG_AT, (uint16_t)(k + 1));
            if (answer) answer(c);
        };
    }
}

inline void kt_vorada_generated_finish(CpuState* cpu) { kt_host_uninstall(cpu); }

inline void kt_vorada_generated_place(CpuState*, KtDiffRoutine* r) {
    kt_vorada_generated_host().module = r->module;
    const KtHost& host = kt_vorada_generated_host().host;
    r->seg = host.overlay;
    r->sp = 0xFF00;
    r->native_segments = {host.load};
}

// The overlay's data: drawn bytes, but its first 32 (the scene table and
// the mark of kt_vorada_image) are the same in every state, so that one twin
// of its descriptor over them finds the overlay's segment for the far calls
// and interrupts that enter it through the module list.
inline void kt_vorada_generated_data(KtImage* image, const std::vector<bool>& held, KtGenRand& rand) {
    KtVoradaGenerated& g = kt_vorada_generated_host();
    const KtImage head = kt_vorada_image();
    KtBytes& f = image->file;
    // The header's bytes from the image, the rest drawn.
    kt_gen_copy_unheld(f, held, head.file, 32);
    kt_gen_draw_unheld(f, held, rand, 32);
    if (!g.twinned) kt_program_twin(g.module, *image);
    g.twinned = true;
}

inline void kt_vorada_generated_state(CpuState* c, KtGenRand& rand) {
    KtVoradaGenerated& g = kt_vorada_generated_host();
    g.host.calls.clear();
    g.story.texts.clear();
    g.story.files.clear();
    const uint16_t o = g.host.overlay;
    // The host link as the scene entry sets it.
    const uint16_t link[][2] = {
        {VORADA_CALL_OFF, KT_HOST_STORY_DISPATCH}, {VORADA_CALL_SEG, g.host.load},
        {VORADA_SERVICE_OFF, KT_HOST_STORY_DISPATCH}, {VORADA_SERVICE_SEG, g.host.load},
        {VORADA_PICTURE_BUF_OFF, 0}, {VORADA_PICTURE_BUF_SEG, KT_VORADA_GEN_FREE},
        {VORADA_HOST_BUF_OFF, 0}, {VORADA_HOST_BUF_SEG, KT_VORADA_GEN_MAP},
        {VORADA_CEL_BUF_OFF, 0}, {VORADA_CEL_BUF_SEG, KT_VORADA_GEN_FREE + 0x1000},
    };
    for (const auto& w : link) kt_poke16(*c, kt_lin(o, w[0]), w[1]);
    // The scene's stack frame, which the exit (3014h) takes back: the scene
    // entry's ES, DS and PUSHA words, then the far return to the sentinel
    // where a far-called entry's run put it (SP FF00h - 4); the frame lies
    // in a segment of its own, clear of the stack the routine runs on.
    const uint16_t frame[] = {KT_VORADA_GEN_FREE, g.host.load, 0x4444, KT_HOST_STORY_DISPATCH, 0x3380, 0xFFF0,
                              0x5566, 0x0080, 0x0400, 0x1300, 0xFEED, 0x1234};
    kt_poke16(*c, kt_lin(o, VORADA_HOST_SS), KT_VORADA_GEN_FRAME);
    kt_poke16(*c, kt_lin(o, VORADA_HOST_SP), 0xFEE8);
    for (int i = 0; i < 12; i++) kt_poke16(*c, kt_lin(KT_VORADA_GEN_FRAME, (uint16_t)(0xFEE8 + 2 * i)), frame[i]);
    kt_host_set_word(c, KT_VORADA_GEN_FILE, rand.word());
    // The vsync vector and the interrupt mask as the machine starts, not as
    // an earlier state's hook left them (a hook that finds its own handler
    // there chains to itself).
    kt_poke16(*c, 0x0A * 4, g.vsync_vector[0]);
    kt_poke16(*c, 0x0A * 4 + 2, g.vsync_vector[1]);
    pc98_out8(c, 0x02, g.pic_mask);
    // The two bytes behind a single-byte glyph's lines (3C14h, 3C15h) as a
    // double-byte glyph of the machine's font leaves them: 0 without the font
    // ROM. The listing paints them under the next single-byte glyph, the
    // translation on purpose not.
    kt_poke16(*c, kt_lin(o, VORADA_GLYPH_SMALL_LINES + 14), 0);
    for (uint16_t* w : {&c->ax, &c->bx, &c->cx, &c->dx, &c->si, &c->di, &c->bp}) *w = rand.word();
    // The arithmetic flags and the direction flag drawn, interrupts enabled.
    c->flags = (uint16_t)((rand.next() & 0x0CD5) | 0x0202);
    // The skip test on in half the states (the file's byte is 0 until a
    // scene turns it on), a skip key (30h) held in three of eight.
    static const uint16_t keys[] = {0x0000, 0x0010, 0x0020, 0x0030, 0x0000, 0x00CF, 0x0000, 0xFFCF};
    kt_poke8(*c, kt_lin(o, VORADA_SKIP_ENABLED), (uint8_t)rand.below(2));
    kt_host_set_word(c, KT_VORADA_GEN_SKIP, keys[rand.below(8)]);
    // The PCM driver's answer: none (CF) in one state of four, else a flag
    // of 0, 1 or another byte.
    static const uint8_t pcm[] = {0, 1, 0xFF, 2};
    kt_host_set_word(c, KT_VORADA_GEN_PCM, (uint16_t)((rand.below(4) ? 0 : 0x100) | pcm[rand.below(4)]));
}

// A rectangle of at least one byte and one line: 38BEh copies nothing of an
// empty one (on purpose), where its listing's loops would count from 0.
inline void kt_vorada_gen_rectangle(CpuState* c, KtGenRand&) {
    if (c->cx == 0) c->cx = 1;
    if (c->dx == 0) c->dx = 1;
}

// ES the graphics memory, as the frame's drawing sets it for its pieces
// (with the overlay's segment, a line stepping over 64 KB stores into the
// return address and the code).
inline void kt_vorada_gen_vram(CpuState* c, KtGenRand&) { c->es = 0xA800; }

// The vsync interrupt masked for the text roll's last fade, which waits for
// retraces frame after frame: with its handler run inside the waits, states
// of the program's seed fall apart as the note at the top says.
inline void kt_vorada_gen_no_vsync(CpuState* c, KtGenRand&) {
    pc98_out8(c, 0x02, (uint8_t)(pc98_in8(c, 0x02) | 0x04));
}

// The frames the instructions before inner entries pushed: PUSHA (AX CX DX
// BX SP BP SI DI), then DS and ES, as kt_vorada_generated_state has them.
inline std::vector<uint16_t> kt_vorada_saved(bool ds, bool es) {
    std::vector<uint16_t> w = {0x1300, 0x0400, 0x0080, 0x5566, 0xFEFE, 0x3380, 0x0021, 0x4444};
    if (ds) w.push_back(0x7A5A);
    if (es) w.push_back(0x7A5A);
    return w;
}
inline void kt_vorada_ds_cs(CpuState* c, KtGenRand&) { c->ds = c->cs; }

// A scene entry's registers as the main program passes them: ES:DI free
// memory, BX the map segment, DS:SI the story dispatcher, AX its code
// segment.
inline void kt_vorada_scene_entry(CpuState* c, KtGenRand& rand) {
    const KtHost& host = kt_vorada_generated_host().host;
    c->es = KT_VORADA_GEN_FREE;
    c->di = (uint16_t)rand.below(16);
    c->bx = KT_VORADA_GEN_MAP;
    c->ds = host.load;
    c->si = KT_HOST_STORY_DISPATCH;
    c->ax = host.load;
}
inline void kt_vorada_ax_load(CpuState* c, KtGenRand&) { c->ax = kt_vorada_generated_host().host.load; }

// The script run (40A6h), one state in two (twice the states, so that as
// many as before run a drawn script) on a picture command, 07h or 08h, then the end:
// a name of one to eight letters, x and y (each FFFFh one time in four:
// the picture keeps its place) and the palette at 4800h, past the image.
// Three times in four the picture buffer holds a picture of a drawn
// rectangle and service 59 reads no byte over it (the file is empty), so
// that the command places, frames and draws that picture; else 59 answers
// as the state drew it.
// A script of commands with their operands at DS:4700h: small boxes (06h),
// shadow colours, pens, slots, fades, a file read into the cel buffer,
// stored words, texts of either PCM flag, pictures named, the picture
// buffer's start, flips, bytes that name no command and characters; then
// the end byte.
inline void kt_vorada_gen_command_script(CpuState* c, KtGenRand& rand) {
    std::vector<uint8_t> s;
    auto w = [&s](uint16_t v) { s.push_back((uint8_t)v), s.push_back((uint8_t)(v >> 8)); };
    auto name = [&s, &rand]() {
        for (uint32_t n = 1 + rand.below(6); n > 0; n--) s.push_back((uint8_t)('A' + rand.below(26)));
        s.push_back(0x00);
    };
    // Quick commands first; one that draws or waits for retraces (which
    // takes the budget) only last.
    static const uint8_t quick[] = {0x03, 0x04, 0x0D, 0x0E, 0x0F, 0x10, 0x13, 0x14, 0x15, 0x17, 0x18, 0x1A, 0x02, 0x1C};
    static const uint8_t slow[] = {0x06, 0x09, 0x0A, 0x0B, 0x0C, 0x11, 0x12, 0x16, 0x19};
    const bool focus = rand.below(3) != 0;
    for (uint32_t n = 2 + rand.below(4); n > 0; n--) {
        // Two in three scripts end in a command that calls or waits past
        // the first routine it names: a box, a picture named, a routine
        // called through the script, the PCM voice's end or a retrace count.
        static const uint8_t last[] = {0x06, 0x11, 0x13, 0x16, 0x18};
        const uint8_t code = n > 1 ? quick[rand.below(sizeof quick)]
                             : focus ? last[rand.below(sizeof last)] : slow[rand.below(sizeof slow)];
        s.push_back(code);
        switch (code) {
        case 0x03: case 0x14: s.push_back(rand.byte()); break;
        case 0x04: w((uint16_t)(80 * rand.below(400) + rand.below(80))); break;
        case 0x06:
            w((uint16_t)(80 * rand.below(380) + rand.below(60)));
            w((uint16_t)(1 + rand.below(8)));
            w((uint16_t)(1 + rand.below(8)));
            s.push_back(rand.byte());
            break;
        case 0x09: s.push_back((uint8_t)rand.below(8)); w(rand.word()); break;
        case 0x0A: s.push_back((uint8_t)rand.below(8)); break;
        case 0x0B: case 0x0C: w(0x3062); break;
        case 0x0E: name(); break;
        case 0x0F: w((uint16_t)(0x4900 + 4 * rand.below(16))); s.push_back(rand.byte()); w(rand.word()); break;
        case 0x10: name(); name(); break;
        case 0x11: name(); w((uint16_t)rand.below(640)); w((uint16_t)rand.below(400)); s.push_back((uint8_t)rand.below(8)); break;
        case 0x12: w(rand.word()); w((uint16_t)(80 * rand.below(400))); break;
        // A routine of the overlay called through the script: the flip, or
        // the clear that command 0Dh calls.
        case 0x13: w(rand.below(2) ? 0x33C6 : 0x3A08); break;
        // The retrace count to wait for: mostly one already reached.
        case 0x18: w((uint16_t)(kt_peek16(*c, kt_lin(c->es, VORADA_VSYNC_COUNT)) + rand.below(4) - 2)); break;
        case 0x15: s.push_back((uint8_t)rand.below(4)); s.push_back(rand.byte()); break;
        case 0x19: s.push_back((uint8_t)rand.below(8)); w((uint16_t)(80 * rand.below(400))); break;
        default: break;
        }
        if (!focus && rand.below(2)) s.push_back((uint8_t)('A' + rand.below(26)));
    }
    s.push_back(0x00);
    kt_poke_bytes(*c, kt_lin(c->ds, 0x4700), s);
    c->si = 0x4700;
    // Retraces about 700 instructions apart, so that the boxes' and
    // pictures' frame waits end within the budget.
    if (focus) kt_gen_rate(c, 40);
    // The scene with or without its PCM voice (the texts' choice).
    kt_poke8(*c, kt_lin(c->es, VORADA_PCM_FLAG), (uint8_t)rand.below(2));
}

inline void kt_vorada_gen_picture_script(CpuState* c, KtGenRand& rand) {
    if (rand.below(2)) {
        // Three in four of these states run a script of other commands, the
        // rest the drawn bytes as they stand.
        if (rand.below(4)) kt_vorada_gen_command_script(c, rand);
        return;
    }
    const uint16_t at = 0x4700;
    std::vector<uint8_t> s = {(uint8_t)(rand.below(2) ? 0x08 : 0x07)};
    for (uint32_t n = 1 + rand.below(8); n > 0; n--) s.push_back((uint8_t)('A' + rand.below(26)));
    s.push_back(0x00);
    const uint16_t x = rand.below(4) ? (uint16_t)rand.below(560) : 0xFFFF;
    const uint16_t y = rand.below(4) ? (uint16_t)rand.below(360) : 0xFFFF;
    for (uint16_t v : {x, y, (uint16_t)0x4800}) s.push_back((uint8_t)v), s.push_back((uint8_t)(v >> 8));
    s.push_back(0x00);
    kt_poke_bytes(*c, kt_lin(c->ds, at), s);
    c->si = at;
    if (rand.below(4)) {
        const uint16_t x1 = (uint16_t)rand.below(560), y1 = (uint16_t)rand.below(360);
        const uint16_t x2 = (uint16_t)(x1 + rand.below(80)), y2 = (uint16_t)(y1 + rand.below(40));
        kt_poke_bytes(*c, kt_lin(KT_VORADA_GEN_FREE, 0), kt_vorada_mag(x1, y1, x2, y2));
        kt_host_set_word(c, KT_VORADA_GEN_FILE, 0x0000);
    }
}

// The rows of the entries of both builds (the same table).
inline std::vector<KtGenRow> kt_vorada_rows() {
    std::vector<KtGenRow> rows = {
        // The host call's inner entries after its PUSH AX (AX the segment
        // being stored at 0013h), the host link's after its pushes: AX (and
        // AX, BX before 003Bh and 003Fh) as the scene entry passed them.
        kt_gen_row(0x000F).with_pushed({0x003A}),
        kt_gen_row(0x0013).with_pushed({0x003A}).with_setup(kt_vorada_ax_load),
        kt_gen_row(0x0017).with_pushed({0x003A}),
        kt_gen_row(0x0026).with_setup(kt_vorada_scene_entry),
        kt_gen_row(0x002C).with_pushed({0x1300}).with_setup(kt_vorada_scene_entry),
        kt_gen_row(0x0031).with_pushed({0x1300}).with_setup(kt_vorada_scene_entry),
        kt_gen_row(0x0034).with_pushed({0x1300}).with_setup(kt_vorada_scene_entry),
        kt_gen_row(0x003B).with_pushed({0x1300, 0x1300, KT_VORADA_GEN_MAP}).with_setup(kt_vorada_scene_entry),
        kt_gen_row(0x003F).with_pushed({0x1300, 0x1300, KT_VORADA_GEN_MAP}).with_setup(kt_vorada_scene_entry),
        kt_gen_row(0x0046).with_pushed({0x1300}).with_setup(kt_vorada_scene_entry),
        kt_gen_row(0x0067).with_pushed({0x1300}).with_setup(kt_vorada_scene_entry),
        // The plane roll from its last inner entry, with the budget to reach
        // its first frame wait past the clear, the palette and the first
        // line copies.
        kt_gen_row(0x040A).with_budget(200000).with_states(4),
        kt_gen_row(0x38BE).with_setup(kt_vorada_gen_rectangle),
        // The block copy clears the direction flag before its copies: a
        // state in two enters with it set.
        kt_gen_row(0x397D).with_setup([](CpuState* c, KtGenRand& rand) {
            if (rand.below(2)) c->flags |= 0x0400;
        }),
        kt_gen_row(0x40A6).with_setup(kt_vorada_gen_picture_script).with_states(128).with_budget(150000),
        // The frame wait with the cel channels running (state 1 three in
        // four), their countdowns 0 to 2 and their scripts at a jump item
        // (FFh and a word, past the image) that leads to another: the steps
        // count down, read and jump without a cel to draw.
        kt_gen_row(0x4501).with_setup([](CpuState* c, KtGenRand& rand) {
            const uint16_t o = kt_vorada_generated_host().host.overlay;
            for (uint16_t k = 0; k < VORADA_CEL_CHANNEL_COUNT; k++) {
                const uint16_t rec = (uint16_t)(VORADA_CEL_CHANNELS + 4 * k), script = (uint16_t)(0x6000 + 8 * k);
                kt_poke8(*c, kt_lin(o, (uint16_t)(rec + VORADA_CEL_STATE)), (uint8_t)(rand.below(4) ? 1 : 0));
                kt_poke8(*c, kt_lin(o, (uint16_t)(rec + VORADA_CEL_COUNTDOWN)), (uint8_t)rand.below(3));
                kt_poke16(*c, kt_lin(o, (uint16_t)(rec + VORADA_CEL_SCRIPT)), script);
                kt_poke8(*c, kt_lin(o, script), 0xFF);
                kt_poke16(*c, kt_lin(o, (uint16_t)(script + 1)), (uint16_t)(script + 3));
                kt_poke8(*c, kt_lin(o, (uint16_t)(script + 3)), 0xFF);
                kt_poke16(*c, kt_lin(o, (uint16_t)(script + 4)), script);
            }
        }),
        // The vsync handler, as a far call: its hook the overlay's own (the
        // RETF at 3160h), and the handler it chains to by its far jump one
        // that only returns (that RETF again), so that the jump ends the run.
        kt_gen_row(0x3148).far_call().with_setup([](CpuState* c, KtGenRand&) {
            for (uint16_t at : {KT_VORADA_GEN_HOOK, KT_VORADA_GEN_OLD_VSYNC}) {
                kt_poke16(*c, kt_lin(c->cs, at), KT_VORADA_GEN_RETF);
                kt_poke16(*c, kt_lin(c->cs, (uint16_t)(at + 2)), c->cs);
            }
        }),
        // Inside the scene sequence: the picture table's clear with ES:DI and
        // CX as the instructions before set them.
        kt_gen_row(0x010A).with_setup([](CpuState* c, KtGenRand&) {
            c->es = c->cs;
            c->di = VORADA_PICTURE_TABLE;
            c->cx = 10;
        }),
        // Inside the sprite scroll (PUSHA, DS, ES): the first band copy with
        // AX (and BX, CX) as set before it, the end's pops.
        kt_gen_row(0x01B2).with_setup([](CpuState* c, KtGenRand&) { c->ax = 0x0014; }),
        // From the second band copy on into the frames (the copy alone
        // takes some hundred thousand instructions): the frame counter, the
        // fade and the shown switch drawn, so that their clearing after the
        // copy is seen.
        kt_gen_row(0x01B8).with_budget(2000000).with_states(4).with_setup([](CpuState* c, KtGenRand& r) {
            c->ax = 0x0014;
            c->bx = 0;
            c->cx = 0x0010;
            kt_poke16(*c, kt_lin(c->cs, VORADA_SPRITE_FRAME), r.word());
            kt_poke16(*c, kt_lin(c->cs, VORADA_SPRITE_FADE), r.word());
            kt_poke8(*c, kt_lin(c->cs, VORADA_SPRITE_SHOWN), r.byte());
        }),
        kt_gen_row(0x0300).with_pushed(kt_vorada_saved(true, true)),
        kt_gen_row(0x0303).with_pushed(kt_vorada_saved(true, true)),
        kt_gen_row(0x0308).with_pushed(kt_vorada_saved(false, false)),
        // The band row (DS, ES pushed) and the band's plane (SI pushed).
        kt_gen_row(0x030C).with_pushed({0x7A5A, 0x7A5A}),
        kt_gen_row(0x0314).with_pushed({0x7A5A, 0x7A5A}),
        kt_gen_row(0x0330).with_pushed({0x0021}),
        // Inside the text roll (PUSHA, DS, ES): its wait, its last fade and
        // its pops; the vsync interrupt masked for the fade's retrace waits.
        kt_gen_row(0x03E8).with_pushed(kt_vorada_saved(true, true)).with_setup(kt_vorada_gen_no_vsync),
        kt_gen_row(0x03FF).with_pushed(kt_vorada_saved(true, true)).with_setup(kt_vorada_gen_no_vsync),
        kt_gen_row(0x0402).with_pushed(kt_vorada_saved(true, true)),
        kt_gen_row(0x0403).with_pushed(kt_vorada_saved(true, false)),
        kt_gen_row(0x0404).with_pushed(kt_vorada_saved(false, false)),
        // The exit's last pops (its frame as the scene entry left it).
        kt_gen_row(0x305F).with_pushed(kt_vorada_saved(true, false)),
        // Inside the display set-up: PUSHF, PUSHA, DS, ES; DS = CS.
        kt_gen_row(0x325F).with_pushed([] {
            std::vector<uint16_t> w = {0x0202};
            for (uint16_t v : kt_vorada_saved(true, true)) w.push_back(v);
            return w;
        }()).with_setup(kt_vorada_ds_cs),
        kt_gen_row(0x3273).with_pushed([] {
            std::vector<uint16_t> w = {0x0202};
            for (uint16_t v : kt_vorada_saved(true, true)) w.push_back(v);
            return w;
        }()).with_setup(kt_vorada_ds_cs),
        // Inside the scroll's parameters: PUSHA, DS, ES, DS; DS = CS,
        // SI at the scroll state, CL = 4, DL the IM bits, BX parameter 7.
        kt_gen_row(0x3373).with_pushed([] {
            std::vector<uint16_t> w = kt_vorada_saved(true, true);
            w.push_back(0x7A5A);
            return w;
        }()).with_setup([](CpuState* c, KtGenRand&) {
            c->ds = c->cs;
            c->si = VORADA_SCROLL_STATE;
            rt_set_lo(&c->cx, 4);
            rt_set_lo(&c->dx, kt_peek8(*c, kt_lin(c->cs, VORADA_IM_BITS)));
            c->bx = 7;
        }),
        // The frame's pieces after their PUSH DI.
        kt_gen_row(0x360A).with_pushed({0x1E00}).with_setup([](CpuState* c, KtGenRand& rand) {
            kt_vorada_gen_vram(c, rand);
            c->dx = (uint16_t)(kt_peek16(*c, kt_lin(c->ds, (uint16_t)(c->bx + 10))) -
                               kt_peek16(*c, kt_lin(c->ds, (uint16_t)(c->bx + 6))) + 1);
            c->ax = (uint16_t)(c->dx << 2);
        }),
        kt_gen_row(0x3673).with_pushed({0x1E00}).with_setup(kt_vorada_gen_vram),
    };
    // The seven scene entries, 11 bytes apart.
    for (uint16_t off = 0x0070; off <= 0x00B2; off = (uint16_t)(off + 11))
        rows.push_back(kt_gen_row(off).with_setup(kt_vorada_scene_entry));
    // The frame's pieces and lines, ES the graphics memory.
    for (uint16_t off : {0x3518, 0x355A, 0x35AE, 0x35FD, 0x365E, 0x3685, 0x36A5, 0x36DB, 0x370D, 0x375C, 0x37A3,
                         0x37BD, 0x37E6})
        rows.push_back(kt_gen_row(off).with_setup(kt_vorada_gen_vram));
    return rows;
}

inline KtGenProgram kt_vorada_generated(const ModuleDescriptor* module, std::vector<KtGenRow> rows) {
    KtGenProgram p;
    p.module = module;
    p.rows = kt_vorada_rows();
    p.rows.insert(p.rows.end(), rows.begin(), rows.end());
    p.image_bytes = KT_VORADA_IMAGE_SIZE;
    p.start = kt_vorada_generated_start;
    p.finish = kt_vorada_generated_finish;
    p.place = kt_vorada_generated_place;
    p.data = kt_vorada_generated_data;
    p.state = kt_vorada_generated_state;
    return p;
}
