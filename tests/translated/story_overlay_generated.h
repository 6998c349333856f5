// The generated differential check of a story overlay (kt_generated.h): the
// overlay in the fake main program's story area, its far calls of the story
// services run natively in both runs. The services answer from the main
// program's data, which both runs start from: the k-th call of service n
// (k counted per service in the data) returns, in the registers the
// reliance table lists as its results, CX and DX of row k mod 8 of n's
// answers; 16 makes object record k unless its answer's CX is odd (then DI
// FFFFh: the table full); 39 keeps DL, which 38 returns. Every call is also
// written into a log in the data (its number and registers), so that the
// comparison of memory sees the calls each run made.
//
// A state draws the overlay's data (every byte no listing holds), the
// saved host registers as the main program's far call leaves them, the
// camera and the player's words, the object table and the services'
// answers; DS:SI the dispatcher, ES the story segment, the other registers
// drawn.
#pragma once
#include <string.h>

#include <vector>

#include "runtime/core/cpu.h"
#include "tests/support/kt_generated.h"
#include "tests/support/kt_host.h"
#include "tests/support/kt_story.h"
#include "translated/ja/story10/story10.h"
#include "translated/ja/story5/story5.h"

// The services' answers and the log, in the main program's data.
enum : uint16_t {
    KT_STORY_GEN_COUNTS = 0xA000,   // byte per service: its calls so far
    KT_STORY_GEN_ANSWERS = 0xA100,  // [service][8] of CX, DX
    KT_STORY_GEN_LOG = 0xB000,      // word: calls so far; then 256 rows of 16 bytes
    KT_STORY_GEN_LOG_ROWS = 256,
};

// The segments the fake main program has in the check (its load segment
// and the story area), for the frames the rows push.
enum : uint16_t {
    KT_STORY_GEN_LOAD = 0x1000,
    KT_STORY_GEN_AREA = KT_STORY_GEN_LOAD + KT_HOST_STORY_AREA_REL,
};

struct KtStoryGenerated {
    KtHost host;
    KtStoryHost story;
    const ModuleDescriptor* module = nullptr;  // the overlay being checked
    const KtStoryValues* values = nullptr;     // and its values
    std::vector<bool> held;                    // the image's bytes the listings hold
};
inline KtStoryGenerated& kt_story_generated_host() {
    static KtStoryGenerated g;
    return g;
}

inline uint16_t kt_story_gen_answer(CpuState* c, uint16_t n, unsigned k, int word) {
    return kt_host_word(c, (uint16_t)(KT_STORY_GEN_ANSWERS + n * 32 + (k & 7) * 4 + word * 2));
}

// Service n as the story side of the main program answers it from its data.
inline void kt_story_gen_service(CpuState* c, uint16_t n) {
    KtHost& host = kt_story_generated_host().host;
    const KtRegs& in = host.calls.back().regs;  // at the dispatcher's entry
    uint16_t row = kt_host_word(c, KT_STORY_GEN_LOG);
    kt_host_set_word(c, KT_STORY_GEN_LOG, (uint16_t)(row + 1));
    uint16_t at = (uint16_t)(KT_STORY_GEN_LOG + 2 + (row % KT_STORY_GEN_LOG_ROWS) * 16);
    // AX BX CX DX SI DI BP, DS ES: the words of KtRegs in CpuState order.
    const int words[] = {0, 1, 2, 3, 4, 5, 6, 9, 10};
    for (int w : words) {
        kt_host_set_word(c, at, in.w[w]);
        at = (uint16_t)(at + 2);
    }
    uint8_t k = kt_host_byte(c, (uint16_t)(KT_STORY_GEN_COUNTS + n));
    kt_host_set_byte(c, (uint16_t)(KT_STORY_GEN_COUNTS + n), (uint8_t)(k + 1));
    const uint16_t cx = kt_story_gen_answer(c, n, k, 0), dx = kt_story_gen_answer(c, n, k, 1);
    switch (n) {
    case 16:
        c->es = host.data;
        c->di = 0xFFFF;
        if (cx & 1) return;
        c->di = kt_host_record(k % KT_HOST_RECORDS);
        kt_host_set_byte(c, (uint16_t)(c->di + 0x0A), rt_hi(c->bx));
        kt_host_set_byte(c, (uint16_t)(c->di + 0x0F), rt_lo(c->dx));
        return;
    case 38: rt_set_lo(&c->dx, (uint8_t)kt_story_gen_answer(c, 38, 0, 1)); return;
    case 39:
        kt_host_set_byte(c, (uint16_t)(KT_STORY_GEN_ANSWERS + 38 * 32 + 2), rt_lo(c->dx));
        return;
    default: break;
    }
    const uint32_t results = kt_host_story_results(n);
    if (results & KT_REG_CX) c->cx = cx;
    if (results & KT_REG_DX) c->dx = dx;
    if (results & KT_REG_DL) rt_set_lo(&c->dx, (uint8_t)dx);
}

inline void kt_story_generated_start(CpuState* cpu) {
    KtStoryGenerated& g = kt_story_generated_host();
    g.host = KtHost();
    g.story = KtStoryHost();
    kt_host_install(cpu, &g.host, KT_STORY_GEN_LOAD);
    kt_host_story_install(cpu, &g.story);
    for (uint16_t n = 0; n < KT_HOST_STORY_SERVICES; n++) g.host.story[n] = [n](CpuState* c) { kt_story_gen_service(c, n); };
}

inline void kt_story_generated_finish(CpuState* cpu) { kt_host_uninstall(cpu); }

// The overlay's values from its module's name ("en/STORYn.COM" the English
// build's).
inline const KtStoryValues& kt_story_generated_values(const ModuleDescriptor* m) {
    const char* name = m->name;
    if (strncmp(name, "en/", 3) == 0) name += 3;
    for (int n = 1; n <= KT_STORY_OVERLAYS; n++)
        if (strcmp(kt_story_overlay(n).name, name) == 0) return kt_story_overlay_of(n, m);
    ADD_FAILURE() << m->name << " is no story overlay";
    return kt_story_overlay(1);
}

inline void kt_story_generated_place(CpuState*, KtDiffRoutine* r) {
    KtStoryGenerated& g = kt_story_generated_host();
    g.module = r->module;
    g.values = &kt_story_generated_values(r->module);
    r->seg = g.story.area;
    r->sp = 0xFF00;
    r->native_segments = {g.host.load};
}

// The camera-event lists the library's walk reads (table word n for the
// list index n that service 38 returns): as many as the table has room for
// before the saved host registers, at most 16.
inline uint16_t kt_story_gen_lists(const KtStoryValues& v) {
    int n = ((v.base - 0x4B0) - v.camera_table) / 2;
    return (uint16_t)(n < 1 ? 1 : n > 16 ? 16 : n);
}

// The overlay's data: drawn bytes, but the camera-event table's words lead
// to lists (in the first room of unheld bytes from 3000h on) of up to three
// events, each matching any position or a drawn one, whose handlers are
// entries of the overlay: a handler the walk calls is code, not drawn data.
inline void kt_story_generated_data(KtImage* image, const std::vector<bool>& held, KtGenRand& rand) {
    KtStoryGenerated& g = kt_story_generated_host();
    KtBytes& f = image->file;
    g.held = held;
    kt_gen_draw_unheld(f, held, rand);
    const uint16_t lists = kt_story_gen_lists(*g.values), room = lists * 20;
    size_t at = 0x3000, run = 0;
    for (; at < f.size() && run < room; at++) run = held[at] ? 0 : run + 1;
    if (run < room) return;
    uint16_t list = (uint16_t)(at - room);
    size_t entries = 0;
    while (g.module->entries[entries].func) entries++;
    auto put = [&f](uint16_t off, uint16_t w) {
        f[off] = (uint8_t)w;
        f[off + 1] = (uint8_t)(w >> 8);
    };
    for (uint16_t n = 0; n < lists; n++) {
        put((uint16_t)(g.values->camera_table + 2 * n), list);
        for (uint32_t e = rand.below(4); e > 0; e--) {
            put(list, rand.below(2) ? 0xFFFE : rand.word());
            put((uint16_t)(list + 2), rand.below(2) ? 0xFFFE : rand.word());
            put((uint16_t)(list + 4), g.module->entries[rand.below((uint32_t)entries)].off);
            list = (uint16_t)(list + 6);
        }
        put(list, 0xFFFF);
        list = (uint16_t)(list + 2);
    }
}

// BP as the main program far-calls the overlay: the story segment's value
// (its main and event entries) or a trigger record's offset, which the
// library's disarm writes: ten bytes that no listing holds (the record lies
// in the overlay's data, not in its code).
inline uint16_t kt_story_gen_record(KtGenRand& rand) {
    KtStoryGenerated& g = kt_story_generated_host();
    if (rand.below(2) || g.held.size() < 10) return g.story.area;
    for (size_t at = rand.below((uint32_t)g.held.size() - 10), run = 0; at < g.held.size(); at++) {
        run = g.held[at] ? 0 : run + 1;
        if (run == 10) return (uint16_t)(at - 9);
    }
    return g.story.area;
}

inline void kt_story_generated_state(CpuState* c, KtGenRand& rand) {
    KtStoryGenerated& g = kt_story_generated_host();
    g.host.calls.clear();
    const uint16_t area = g.story.area, load = g.host.load;
    const uint16_t cam_x = rand.word(), cam_y = rand.word(), bp = kt_story_gen_record(rand);
    // StoryHostRegs as the library's save leaves them: the dispatcher's far
    // pointer, BP, ES, the camera.
    const uint16_t regs = (uint16_t)(g.values->base - 0x4B0);
    const uint16_t saved[] = {KT_HOST_STORY_DISPATCH, load, bp, area, cam_x, cam_y};
    for (int i = 0; i < 6; i++) kt_poke16(*c, kt_lin(area, (uint16_t)(regs + 2 * i)), saved[i]);
    // The main program's words the overlays read (camera, player, the
    // trigger list, flags), the object table and the services' answers.
    for (uint16_t at = 0x2900; at < 0x2B00; at++) kt_host_set_byte(c, at, rand.byte());
    for (uint16_t at = KT_HOST_OBJECT_TABLE; at < KT_HOST_LISTS_END; at++) kt_host_set_byte(c, at, rand.byte());
    for (uint16_t n = 0; n < KT_HOST_STORY_SERVICES; n++) kt_host_set_byte(c, (uint16_t)(KT_STORY_GEN_COUNTS + n), 0);
    for (uint16_t at = KT_STORY_GEN_ANSWERS; at < KT_STORY_GEN_ANSWERS + KT_HOST_STORY_SERVICES * 32; at++)
        kt_host_set_byte(c, at, rand.byte());
    // Service 38's list index: mostly one the table holds.
    if (rand.below(8))
        kt_host_set_byte(c, KT_STORY_GEN_ANSWERS + 38 * 32 + 2, (uint8_t)rand.below(kt_story_gen_lists(*g.values)));
    kt_host_set_word(c, KT_STORY_GEN_LOG, 0);
    kt_host_set_camera(c, cam_x, cam_y);
    c->ds = load;
    c->si = KT_HOST_STORY_DISPATCH;
    c->es = area;
    c->ax = rand.word();
    c->bx = rand.word();
    c->cx = cam_x;
    c->dx = cam_y;
    c->di = rand.word();
    c->bp = bp;
    // The arithmetic flags and the direction flag drawn, interrupts enabled.
    c->flags = (uint16_t)((rand.next() & 0x0CD5) | 0x0202);
}

// The frame of a routine that saved every register (PUSHA) and then DS
// (the main program's data) and ES (the story segment) as its text calls
// and effects do: the words pushed after the return address, in order.
inline std::vector<uint16_t> kt_story_saved_frame(bool ds = true, bool es = true) {
    // AX CX DX BX SP BP SI DI as a far call from the main program has them.
    std::vector<uint16_t> w = {0x1300, 0x0400, 0x0080, 0x5566, 0xFFF0, 0x3380, KT_HOST_STORY_DISPATCH, 0x4444};
    if (ds) w.push_back(KT_STORY_GEN_LOAD);
    if (es) w.push_back(KT_STORY_GEN_AREA);
    return w;
}
// DS = CS, as the instructions before an inner entry set it.
inline void kt_story_ds_cs(CpuState* c, KtGenRand&) { c->ds = c->cs; }
// SI = CS, for a MOV DS,SI ahead.
inline void kt_story_si_cs(CpuState* c, KtGenRand&) { c->si = c->cs; }
// The library's host call: AX a service number of the table, now and then
// one beyond it.
inline void kt_story_service_number(CpuState* c, KtGenRand& rand) {
    if (rand.below(8)) c->ax = (uint16_t)rand.below(KT_HOST_STORY_SERVICES);
}


// The overlay's generated check with its table of rows; the library's host
// call (the first entry, at the overlay's base) comes first.
inline KtGenProgram kt_story_generated(const ModuleDescriptor* module, std::vector<KtGenRow> rows) {
    KtGenProgram p;
    p.module = module;
    p.rows = {kt_gen_row(module->entries[0].off).with_setup(kt_story_service_number)};
    p.rows.insert(p.rows.end(), rows.begin(), rows.end());
    p.image_bytes = KT_STORY_IMAGE_BYTES;
    p.states = 12;
    p.start = kt_story_generated_start;
    p.finish = kt_story_generated_finish;
    p.place = kt_story_generated_place;
    p.data = kt_story_generated_data;
    p.state = kt_story_generated_state;
    return p;
}

// The check's states with service 16 making every object asked for (no
// DI = FFFFh answer).
inline KtGenProgram kt_story_spawns_made(KtGenProgram p) {
    p.state = [](CpuState* c, KtGenRand& rand) {
        kt_story_generated_state(c, rand);
        for (unsigned k = 0; k < 8; k++) {
            const uint16_t at = (uint16_t)(KT_STORY_GEN_ANSWERS + 16 * 32 + k * 4);
            kt_host_set_byte(c, at, (uint8_t)(kt_host_byte(c, at) & ~1u));
        }
    };
    return p;
}

// STORY5's walk in part 2: a path index of the table's (or just past it)
// and, in three states of four, the clock at 0 and the leg's frame one that
// its sprite list names; the big sprite drawn or not.
inline void kt_story5_gen_walk(CpuState* c, KtGenRand& rand) {
    rt_write8(c, c->cs, STORY5_PART, 2);
    const uint16_t index = (uint16_t)rand.below(0x2E);
    rt_write16(c, c->cs, STORY5_PATH_INDEX, index);
    if (rand.below(4)) {
        rt_write8(c, c->cs, STORY5_SCENE_CLOCK, 0);
        const uint8_t leg = rt_read8(c, c->cs, (uint16_t)(STORY5_LEG_OF_INDEX + index));
        const uint16_t list = rt_read16(c, c->cs, (uint16_t)(STORY5_SPRITE_LISTS + 2 * leg));
        rt_write16(c, c->cs, STORY5_LEG_FRAME, rt_read16(c, c->cs, (uint16_t)(list + 8 * rand.below(3))));
    }
    rt_write8(c, c->cs, STORY5_BIG_SPRITE_DONE, (uint8_t)rand.below(2));
}

// STORY5's object pair in part 0: on, at the phase before its spawn.
inline void kt_story5_gen_pair(CpuState* c, KtGenRand& rand) {
    rt_write8(c, c->cs, STORY5_PART, 0);
    rt_write8(c, c->cs, STORY5_PAIR_SWITCH, 1);
    rt_write8(c, c->cs, STORY5_PAIR_PHASE, (uint8_t)(rand.below(4) ? 0 : rand.byte()));
}

// STORY10's closing handlers armed (the camera copy at 0, 0), its
// countdown at its last call, its finale at a count before one of its
// steps, each in three states of four.
inline void kt_story10_gen_closing(CpuState* c, KtGenRand& rand) {
    if (!rand.below(4)) return;
    rt_write16(c, c->cs, STORY10_CAMERA_X, 0);
    rt_write16(c, c->cs, STORY10_CAMERA_Y, 0);
}
inline void kt_story10_gen_countdown(CpuState* c, KtGenRand& rand) {
    if (rand.below(4)) rt_write16(c, c->cs, STORY10_COUNTDOWN, 1);
}
inline void kt_story10_gen_finale(CpuState* c, KtGenRand& rand) {
    // The counts before its three steps (1Eh, 20h, 32h), any up to 21h, FFFFh.
    const uint16_t counts[] = {0x1D, 0x1F, 0x31, (uint16_t)rand.below(0x22), 0xFFFF};
    if (rand.below(4)) rt_write16(c, c->cs, STORY10_FINALE_COUNT, counts[rand.below(5)]);
}

// STORY2's timed cycle (09EAh), in three states of four: its index on one
// of the ten duration words at 0F73h, that word FFFFh (the restart) in a
// state of four, else below 10h, and its step about the tests' edges (the
// first steps, 3, the duration, the delay above 8000h).
inline void kt_story2_gen_cycle(CpuState* c, KtGenRand& rand) {
    if (!rand.below(4)) return;
    const uint16_t index = (uint16_t)rand.below(10);
    rt_write16(c, c->cs, 0x3488, index);
    rt_write16(c, c->cs, (uint16_t)(0x0F73 + 2 * index), (uint16_t)(rand.below(4) ? rand.below(0x10) : 0xFFFF));
    const uint16_t steps[] = {(uint16_t)rand.below(4), (uint16_t)rand.below(0x12), (uint16_t)(0xFFF6 + rand.below(10)),
                              (uint16_t)(0x7FFF + rand.below(3))};
    rt_write16(c, c->cs, 0x3486, steps[rand.below(4)]);
}
// STORY2's walk (0A7Fh): a position step in three states of four (index
// 0-2 of the records at 347Ch, the record's x 8000h, the restart, in a
// third of them), the script's word at its index FFFFh (its end) in half.
inline void kt_story2_gen_walk(CpuState* c, KtGenRand& rand) {
    if (rand.below(4)) {
        const uint16_t index = (uint16_t)rand.below(3);
        rt_write16(c, c->cs, 0x348C, index);
        if (!rand.below(3)) rt_write16(c, c->cs, (uint16_t)(0x347C + 4 * index), 0x8000);
    }
    if (rand.below(2)) {
        const uint8_t step = rt_read8(c, c->cs, 0x348B);
        rt_write16(c, c->cs, (uint16_t)(0x33BC + (step & 0xFE)), 0xFFFF);
    }
}

// STORY9's closing (086Ah) armed: the saved camera words at (0, 10h) in
// three states of four (the row any other now and then).
inline void kt_story9_gen_closing(CpuState* c, KtGenRand& rand) {
    if (!rand.below(4)) return;
    const uint16_t regs = (uint16_t)(kt_story_generated_host().values->base - 0x4B0);
    rt_write16(c, c->cs, (uint16_t)(regs + 8), 0);
    rt_write16(c, c->cs, (uint16_t)(regs + 10), (uint16_t)(rand.below(8) ? 0x10 : rand.word()));
}

// The rows of overlay n (1 to 10) in either build (the builds share their
// tables): the frames that the instructions before each inner entry left.
inline std::vector<KtGenRow> kt_story_generated_rows(int n) {
    switch (n) {
    case 2:
        return {
            // Inside the per-frame routine: its PUSHA, DS and ES (DS = CS), then
            // with ES popped.
            kt_gen_row(0x0C08).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
            kt_gen_row(0x0C0F).with_pushed(kt_story_saved_frame(true, false)),
            kt_gen_row(0x09EA).with_states(32).with_setup(kt_story2_gen_cycle),
            kt_gen_row(0x0A7F).with_states(32).with_setup(kt_story2_gen_walk),
        };
    case 3:
        return {
            // The frames the instructions before each inner entry left: BX and DX
            // around service 22, the start's PUSHA (then DS and ES, SI = CS ahead
            // of MOV DS,SI), the fourth text's PUSHA, DS and ES.
            kt_gen_row(0x0710).with_pushed({0x5566, 0x0080}),
            kt_gen_row(0x0711).with_pushed({0x5566}),
            kt_gen_row(0x0841).with_pushed(kt_story_saved_frame(false, false)),
            kt_gen_row(0x0845).with_pushed(kt_story_saved_frame()).with_setup(kt_story_si_cs),
            kt_gen_row(0x09E8).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
        };
    case 5:
        return {
            // Inside the sixth text (after its PUSHA) and inside 0E3Ch (its PUSHA,
            // DS and ES, DS = CS).
            kt_gen_row(0x0B0E).with_pushed(kt_story_saved_frame(false, false)),
            kt_gen_row(0x0E5A).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
            kt_gen_row(0x0CF2).with_setup(kt_story5_gen_walk),
            kt_gen_row(0x0ECD).with_setup(kt_story5_gen_walk),
            kt_gen_row(0x09A5).with_setup(kt_story5_gen_pair),
        };
    case 8:
        return {
            // Inside the closing: DS and DX pushed, DS = CS; after text 2 of the
            // scene: its PUSHA, DS and ES.
            kt_gen_row(0x0901).with_pushed({KT_STORY_GEN_LOAD, 0x0080}).with_setup(kt_story_ds_cs),
            kt_gen_row(0x0C01).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
        };
    case 9:
        return {
            // Inside the start: DS and DX pushed (DS = CS at its service 24).
            kt_gen_row(0x0C08).with_pushed({KT_STORY_GEN_LOAD, 0x0080}),
            kt_gen_row(0x0C0F).with_pushed({KT_STORY_GEN_LOAD, 0x0080}).with_setup(kt_story_ds_cs),
            kt_gen_row(0x086A).with_setup(kt_story9_gen_closing),
            // The three-pattern tick (byte 32A9h) at its last count, 0Bh, in
            // half of the states, else below it.
            kt_gen_row(0x0CA0).with_setup([](CpuState* c, KtGenRand& rand) {
                rt_write8(c, c->cs, 0x32A9, (uint8_t)(rand.below(2) ? 0x0B : rand.below(0x0B)));
            }),
        };
    case 10:
        return {
            // Inside the texts (PUSHA, DS, ES; DS = CS) and the finale's PUSHA,
            // DS and ES.
            kt_gen_row(0x0706).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
            kt_gen_row(0x0908).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
            kt_gen_row(0x0C0B).with_pushed(kt_story_saved_frame()).with_setup(kt_story_ds_cs),
            kt_gen_row(0x09AE).with_setup(kt_story10_gen_closing),
            kt_gen_row(0x0A43).with_setup(kt_story10_gen_closing),
            kt_gen_row(0x0D89).with_setup(kt_story10_gen_countdown),
            kt_gen_row(0x0B73).with_setup(kt_story10_gen_finale),
            kt_gen_row(0x0BF1).with_setup(kt_story10_gen_finale),
        };
    default: return {};
    }
}

// The check of overlay n with its rows. STORY10's states have every object
// made: its object hooks go into the record that service 16 made, and when
// it made none (DI = FFFFh) the listing writes the far pointer at ES:0043h,
// into the main program's data, where the translation writes nothing (on
// purpose, see its write_hook); any entry that walks the camera events may
// reach the hooks' writers.
inline KtGenProgram kt_story_overlay_generated(const ModuleDescriptor* module, int n) {
    KtGenProgram p = kt_story_generated(module, kt_story_generated_rows(n));
    return n == 10 ? kt_story_spawns_made(p) : p;
}
