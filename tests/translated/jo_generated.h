// The generated differential check of the main program (kt_generated.h),
// for either build's record (one translation): the program placed as the
// flow tests place it (jo_flow_fixture.h: the fake graphics driver, story
// and stage overlays in their areas, far-called natively in both runs), the
// image's bytes that no listing holds the fixture's image with the tables of
// the real file that the tests fill (host services, weapons, direction
// steps, the English texts), code without translation interpreted in both
// runs. A state draws the registers, the player's and the stage's
// variables, the object records (their far pointers the fake stage
// overlay's entries) and a map of a drawn size; DS = ES the data segment,
// SS:SP the program's stack. A case whose listing is caught in the object
// terrain loop, which the translation ends, is judged by
// jo_terrain_judge.h.
#pragma once
#include <string.h>

#include <algorithm>
#include <vector>

#include "tests/support/kt_gen_hook.h"
#include "tests/support/kt_generated.h"
#include "tests/translated/ja/jo/jo_flow_fixture.h"
#include "tests/translated/jo_terrain_judge.h"
#include "translated/ja/jo/jo_objects.h"

// The size of the fixture's plain file "KTGENF".
const uint32_t KT_JO_GEN_FILE_SIZE = 0x2400;

struct JoGeneratedTest : JoFlowTest {
    void SetUp() override {
        JoFlowTest::SetUp();
        // Code without translation runs in the interpreter in both runs (not
        // answered by the recorder).
        kt_jo_recorder_remove();
        kt_jo_put_service_tables(image);
        kt_jo_put_weapon_tables(image);
        kt_jo_put_direction_steps(image);
        if (program == &en_jo_module) kt_jo_put_english_texts(image);
        kt_jo_answer_stand_ins();
        // The waits count the vertical syncs (the handler at 164Fh on
        // INT 0Ah in both runs), so that a routine gets past them.
        ASSERT_TRUE(call(jo_install_vsync));
        // The files a row's name may name: a plain one and a packed one.
        put_game_file("KTGENF", kt_pattern(KT_JO_GEN_FILE_SIZE, 61));
        KtBytes packed = {'L', 'Z', 0x1A, 0x00, 0x40, 0x00, 0x00};
        const KtBytes stream = kt_pattern(0x0C00, 62);
        packed.insert(packed.end(), stream.begin(), stream.end());
        put_game_file("KTGENP", packed);
        // The song's name on the other board ("2" appended).
        put_game_file("KTGENF2", kt_pattern(0x1800, 63));
        // A small one: the title's cursor sheet and its table.
        put_game_file("KTGENS", kt_pattern(0x100, 64));
        // A big one: the extended memory's data in several pieces.
        put_game_file("KTGENB", kt_pattern(0x8123, 65));
        put_game_file("KTGENP2", packed);
        // The decoder and the driver that the stage title loads, and its
        // input as the state draws it (not a button held by the fake
        // decoder).
        put_game_file("KTGENDEC", kt_jo_decoder_file());
        put_game_file("KTGENDRV", kt_jo_grp_file(0));
        kt_jo_quick_stage_titles = false;
        // The fades (graphics services 13 and 14) note their palette's
        // offset SI in the data segment's free room at F000h + 2n, so that
        // the comparison of memory sees what a caller passes them.
        for (int b = 0; b < 2; b++)
            for (int n : {13, 14})
                kt_jo_answer(kt_jo_grp(b, n), [n](CpuState* c) {
                    const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
                    rt_write16(c, d, (uint16_t)(0xF000 + 2 * n), c->si);
                    kt_jo_retf(c);
                });
        // The BIOS's block move into extended memory, which the machine
        // lacks: the tests' stand-in in both runs.
        kt_int_hook(cpu, 0x1F, kt_jo_block_move);
        KtGenWorld& w = kt_gen_world<JoGeneratedTest>();
        w.seg = L;
        w.image = image;
    }
};
struct EnJoGeneratedTest : JoGeneratedTest {
    EnJoGeneratedTest() { program = &en_jo_module; }
};

inline void kt_jo_gen_place(CpuState*, KtDiffRoutine* r) {
    const uint16_t L = kt_gen_world<JoGeneratedTest>().seg;
    r->seg = L;
    r->sp = JO_STACK_TOP;
    r->native_segments = {(uint16_t)(L + JO_SEG_DRIVER_AREA), (uint16_t)(L + JO_SEG_STORY_AREA),
                          (uint16_t)(L + JO_SEG_ENEMY_AREA)};
}

inline void kt_jo_gen_data(KtImage* image, const std::vector<bool>& held, KtGenRand&) {
    const KtImage& own = kt_gen_world<JoGeneratedTest>().image;
    kt_gen_copy_unheld(image->file, held, own.file);
}

inline void kt_jo_gen_bytes(CpuState* c, uint16_t seg, uint16_t from, uint16_t to, KtGenRand& rand) {
    for (uint16_t at = from; at < to; at++) kt_poke8(*c, kt_lin(seg, at), rand.byte());
}

inline void kt_jo_gen_state(CpuState* c, KtGenRand& rand) {
    const uint16_t L = kt_gen_world<JoGeneratedTest>().seg, d = (uint16_t)(L + JO_SEG_DATA);
    // The player's and the stage's variables.
    kt_jo_gen_bytes(c, d, JO_DEMO_RUN, 0x2610, rand);
    kt_jo_gen_bytes(c, d, JO_PLAYER_HURT_TIMER, JO_MAP_WIDTH, rand);
    kt_poke8(*c, kt_lin(d, JO_STAGE), (uint8_t)rand.below(10));
    kt_poke8(*c, kt_lin(d, JO_INPUT_MODE), (uint8_t)rand.below(3));
    kt_poke16(*c, kt_lin(d, JO_FRAME_VSYNCS), (uint16_t)(1 + rand.below(2)));
    kt_poke8(*c, kt_lin(d, JO_SOUND_FLAG), (uint8_t)rand.below(2));
    // A section of the stage (the story overlay's trigger lists are eight).
    kt_poke8(*c, kt_lin(d, 0x29F2), (uint8_t)rand.below(8));
    // A map of a drawn size, its tiles and attributes drawn.
    const uint16_t w = (uint16_t)(20 + rand.below(60)), h = (uint16_t)(12 + rand.below(40));
    kt_poke16(*c, kt_lin(d, JO_MAP_WIDTH), w);
    kt_poke16(*c, kt_lin(d, JO_MAP_HEIGHT), h);
    kt_poke16(*c, kt_lin(d, JO_MAP_CELLS), (uint16_t)(w * h));
    const uint32_t map = kt_lin((uint16_t)(L + JO_SEG_MAP), 0);
    for (uint32_t k = 0; k < 4u + 2u * w * h; k += 8) {
        uint64_t v = rand.next();
        memcpy(c->mem + map + k, &v, 8);
    }
    // The object records: drawn, their far pointers the fake overlay's
    // behaviour entry.
    const uint16_t enemy = (uint16_t)(L + JO_SEG_ENEMY_AREA);
    for (unsigned n = 0; n < JO_OBJ_COUNT; n++) {
        const uint16_t r = jo_object_at(n);
        kt_jo_gen_bytes(c, d, r, (uint16_t)(r + JO_OBJ_OVERLAY_STORE), rand);
        for (uint16_t f : {JO_OBJ_AUX_SEG, JO_OBJ_EXIT_SEG, JO_OBJ_CONTACT_SEG}) {
            kt_poke16(*c, kt_lin(d, (uint16_t)(r + f)), enemy);
            kt_poke16(*c, kt_lin(d, (uint16_t)(r + f + 2)), kt_jo_enemy(4));
        }
    }
    kt_jo_gen_bytes(c, d, JO_SERIAL_STATE, (uint16_t)(JO_DOOR_LIST + 0x40), rand);
    for (uint16_t* r : {&c->ax, &c->bx, &c->cx, &c->dx, &c->si, &c->di, &c->bp}) *r = rand.word();
    if (rand.below(2)) c->si = jo_object_at(rand.below(JO_OBJ_COUNT));
    // The arithmetic flags and the direction flag drawn, interrupts enabled.
    c->flags = (uint16_t)((rand.next() & 0x0CD5) | 0x0202);
    c->ds = c->es = d;
    c->ss = (uint16_t)(L + JO_SEG_STACK);
    c->sp = JO_STACK_TOP;
    // The graphics driver in its area (a row may put the decoder there).
    kt_poke_bytes(*c, kt_lin((uint16_t)(L + JO_SEG_DRIVER_AREA), 0), kt_jo_grp_file(0));
    kt_jo_calls.clear();
    // The shot table: each of its nine records drawn, live (1) in half of
    // them, in one of the homing shot's states.
    for (unsigned n = 0; n < 9; n++) {
        const uint16_t r = (uint16_t)(JO_SHOT_TABLE + 0x20 * n);
        kt_jo_gen_bytes(c, d, r, (uint16_t)(r + 0x20), rand);
        kt_poke8(*c, kt_lin(d, r), rand.below(2) ? 1 : 0);
        kt_poke8(*c, kt_lin(d, (uint16_t)(r + 9)), (uint8_t)rand.below(3));
    }
}

// A displacement (dx, dy) that the direction finder's division can take:
// |dy| below 2048 times a nonzero |dx|. Beyond it the description leaves
// the result to the translation (the search past every step), where the
// instructions' DIV faults.
inline void kt_jo_gen_divisible(uint16_t dx, uint16_t* dy) {
    const int x = (int16_t)dx, y = (int16_t)*dy;
    if (x == 0 || y == -32768) return;
    const long limit = 2048L * (x < 0 ? -x : x);
    if ((y < 0 ? -y : y) >= limit) *dy = (uint16_t)(int16_t)(y / 2048);
}

// A displacement (dx, dy) for the direction finder: as drawn (made
// divisible) in half the states, else (0, 0), (0, dy), (dx, 0) or dy =
// 8000h (dx below 32 in one such state of two, which the halving of both
// leaves 0).
inline void kt_jo_gen_direction(uint16_t* dx, uint16_t* dy, KtGenRand& rand) {
    switch (rand.below(10)) {
    case 0: *dx = 0, *dy = 0; break;
    case 1: *dx = 0; break;
    case 2: *dy = 0; break;
    case 3: *dy = 0x8000; if (rand.below(2)) *dx = (uint16_t)rand.below(32); break;
    case 4: *dy = 0x8000; break;
    default: break;
    }
    kt_jo_gen_divisible(*dx, dy);
}
// A small signed value: a position difference inside a map.
inline uint16_t kt_jo_gen_near(KtGenRand& rand) { return (uint16_t)((int)rand.below(1601) - 800); }

// The MAG decoder in the driver area, where the loaders put it.
inline void kt_jo_gen_decoder(CpuState* c, KtGenRand&) {
    kt_poke_bytes(*c, kt_lin((uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DRIVER_AREA), 0),
                  kt_jo_decoder_file());
}
// The unpacker's input and state: its read-ahead buffer holding a drawn
// stretch of packed bytes (the file's end after it), the ring drawn, one
// state in two a suspended unpacking to resume (after a literal or inside a
// copy); a limit of a few hundred bytes (so that the unpacking suspends) or
// none, the output to the map's area.
inline void kt_jo_gen_unpacking(CpuState* c, KtGenRand& rand) {
    const uint16_t L = kt_gen_world<JoGeneratedTest>().seg, d = (uint16_t)(L + JO_SEG_DATA);
    const uint16_t left = (uint16_t)(1 + rand.below(0x1000));
    kt_jo_gen_bytes(c, d, JO_READ_BUFFER, JO_FILE_PACKED, rand);
    kt_jo_gen_bytes(c, d, JO_LZSS_RING, (uint16_t)(JO_LZSS_RING + 0x1000), rand);
    kt_poke16(*c, kt_lin(d, JO_READ_POS), (uint16_t)(JO_READ_BUFFER + rand.below(0x1001u - left)));
    kt_poke16(*c, kt_lin(d, JO_READ_LEFT), left);
    kt_poke16(*c, kt_lin(d, JO_FILE_LEFT), 0);
    kt_poke16(*c, kt_lin(d, JO_FILE_LEFT + 2), 0);
    kt_poke8(*c, kt_lin(d, JO_LZSS_SUSPENDED), (uint8_t)rand.below(2));
    kt_poke8(*c, kt_lin(d, JO_LZSS_IN_MATCH), (uint8_t)rand.below(2));
    const uint16_t saved[5] = {rand.word(), (uint16_t)(rand.word() & 0x0FFF), (uint16_t)(1 + rand.below(18)),
                               rand.word(), (uint16_t)(rand.word() & 0x0FFF)};  // AX BX CX DX SI
    for (int k = 0; k < 5; k++) kt_poke16(*c, kt_lin(d, (uint16_t)(JO_LZSS_SAVED + 2 * k)), saved[k]);
    c->cx = rand.below(4) ? (uint16_t)(1 + rand.below(600)) : 0xFFFF;
    c->ds = (uint16_t)(L + JO_SEG_MAP);
    c->dx = 0;
}
// The direction flag clear in three states of four, as the program keeps
// it: set, the open copies the name into the path downwards, finds no
// file and waits at the disk prompt.
inline void kt_jo_gen_forwards(CpuState* c, KtGenRand& rand) {
    if (rand.below(4)) c->flags &= (uint16_t)~RT_DF;
}
// A file's request: DS:DX the JoFileName of one of the fixture's files (plain
// or packed), ES:BX the map's area, a limit CX of any size.
inline void kt_jo_gen_file(CpuState* c, KtGenRand& rand) {
    const uint16_t L = kt_gen_world<JoGeneratedTest>().seg, d = (uint16_t)(L + JO_SEG_DATA);
    const uint16_t name = 0x3000;
    kt_poke8(*c, kt_lin(d, name), 0);
    kt_poke_str(*c, kt_lin(d, (uint16_t)(name + 1)), rand.below(2) ? "KTGENP" : "KTGENF");
    c->ds = d;
    c->dx = name;
    c->es = (uint16_t)(L + JO_SEG_MAP);
    c->bx = 0;
    c->cx = rand.below(4) ? (uint16_t)(1 + rand.below(0x3000)) : 0xFFFF;
    kt_jo_gen_forwards(c, rand);
}
// INT n through a handler of the state's at KT_JO_GEN_HOOK_SEG:0000h that
// passes a polling point (kt_gen_hook.h).
const uint16_t KT_JO_GEN_HOOK_SEG = 0x9E00;
inline void kt_jo_gen_hook(CpuState* c, uint8_t n) { kt_gen_hook_int(c, n, KT_JO_GEN_HOOK_SEG); }
// In one state of two, INT 21h through the handler above.
inline void kt_jo_gen_hook_dos(CpuState* c, KtGenRand& rand) {
    if (rand.below(2)) kt_jo_gen_hook(c, 0x21);
}
// In one state of three each, INT 18h or INT 60h through it.
inline void kt_jo_gen_hook_bios_music(CpuState* c, KtGenRand& rand) {
    const uint32_t k = rand.below(3);
    if (k) kt_jo_gen_hook(c, k == 1 ? 0x18 : 0x60);
}
inline void kt_jo_gen_file_hooked(CpuState* c, KtGenRand& rand) {
    kt_jo_gen_file(c, rand);
    kt_jo_gen_hook_dos(c, rand);
}
// The name of a fixed load, in the data where the loader reads it: one of
// the fixture's files.
inline void kt_jo_gen_fixed_name(CpuState* c, uint16_t at, KtGenRand& rand) {
    const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
    kt_poke8(*c, kt_lin(d, at), 0);
    kt_poke_str(*c, kt_lin(d, (uint16_t)(at + 1)), rand.below(2) ? "KTGENP" : "KTGENF");
    kt_jo_gen_forwards(c, rand);
}
// A slot load's request: slot AX (0-3), DS:DX and DS:BX the name of the
// fixture's small file; the slot's load pointer 1-16 bytes below the
// sentinel in one state of two, else in the map's area.
inline void kt_jo_gen_slot_over(CpuState* c, KtGenRand& rand) {
    const uint16_t L = kt_gen_world<JoGeneratedTest>().seg, d = (uint16_t)(L + JO_SEG_DATA);
    const uint16_t name = 0x3000;
    kt_poke8(*c, kt_lin(d, name), 0);
    kt_poke_str(*c, kt_lin(d, (uint16_t)(name + 1)), "KTGENS");
    c->ds = d;
    c->dx = c->bx = name;
    c->ax = (uint16_t)rand.below(4);
    kt_jo_gen_forwards(c, rand);
    const uint16_t at = (uint16_t)(JO_SLOT_LOAD_AT + 4 * c->ax);
    kt_poke16(*c, kt_lin(d, at), (uint16_t)rand.below(16));
    kt_poke16(*c, kt_lin(d, (uint16_t)(at + 2)),
              (uint16_t)(rand.below(2) ? L + JO_SEG_FILE_BUFFER + (JO_SENTINEL >> 4) : L + JO_SEG_MAP));
}
// A host service's number, of the enemy or the story table; the service
// runs from the state as drawn.
inline void kt_jo_gen_enemy_service(CpuState* c, KtGenRand& rand) { c->ax = (uint16_t)rand.below(KT_JO_ENEMY_SERVICES); }
inline void kt_jo_gen_story_service(CpuState* c, KtGenRand& rand) { c->ax = (uint16_t)rand.below(KT_JO_STORY_SERVICES); }
// A caller's PUSHA (SP as 03F0h), DS and ES.
inline std::vector<uint16_t> kt_jo_gen_pusha_ds_es() {
    return {0x0101, 0x0202, 0x0303, 0x0404, 0x03F0, 0x0606, 0x0707, 0x0808, 0x0909, 0x0A0A};
}

// The continue-file reader: the name of the fixture's plain file at the
// record's name, the reference the record of a drawn stage (0-9) as the
// file's first 16 bytes give it (byte 0 and the even bytes carry the stage
// added, the odd ones subtracted); one state in four with one byte off by
// one, which fails the compare at that byte.
inline void kt_jo_gen_continue(CpuState* c, KtGenRand& rand) {
    const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
    kt_poke8(*c, kt_lin(d, JO_CONTINUE_NAME), 0);
    kt_poke_str(*c, kt_lin(d, (uint16_t)(JO_CONTINUE_NAME + 1)), "KTGENF");
    const KtBytes file = kt_pattern(16, 61);
    const uint8_t stage = (uint8_t)rand.below(10);
    for (int i = 0; i < 16; i++)
        kt_poke8(*c, kt_lin(d, (uint16_t)(JO_CONTINUE_REFERENCE + i)),
                 (uint8_t)(i % 2 == 0 ? file[i] - stage : file[i] + stage));
    if (rand.below(4) == 0) {
        const uint16_t at = (uint16_t)(JO_CONTINUE_REFERENCE + 1 + rand.below(15));
        kt_poke8(*c, kt_lin(d, at), (uint8_t)(kt_peek8(*c, kt_lin(d, at)) + 1));
    }
}
// The player's collision step walking into a step one quarter high beside
// the feet: a map free but for that quarter, which the side column meets at
// its foot line only (the five probes above it free). Standing still in the
// air (speed 8000h, no move down), a move (and a push's, which a push under
// way takes) of 2-12 bytes left or 7-12 right (clear of the feet's own
// quarters), the point inside the map.
inline void kt_jo_gen_side_step(CpuState* c, KtGenRand& rand) {
    const uint16_t L = kt_gen_world<JoGeneratedTest>().seg, d = (uint16_t)(L + JO_SEG_DATA);
    const uint16_t w = kt_peek16(*c, kt_lin(d, JO_MAP_WIDTH)), cells = kt_peek16(*c, kt_lin(d, JO_MAP_CELLS));
    const uint16_t h = (uint16_t)(cells / w);
    const uint32_t attrs = kt_lin((uint16_t)(L + JO_SEG_MAP), (uint16_t)(4 + cells));
    for (uint32_t k = 0; k < cells; k++) c->mem[attrs + k] &= 0xF0;
    const int move = rand.below(2) ? -(int)(2 + rand.below(11)) : (int)(7 + rand.below(6));
    const uint16_t cam_x = (uint16_t)(4 * rand.below(w - 12u)), cam_y = (uint16_t)(16 * rand.below(h - 4u));
    const uint16_t view_x = (uint16_t)(12 + rand.below(20)), view_y = (uint16_t)rand.below(16);
    kt_poke16(*c, kt_lin(d, JO_CAMERA), cam_x);
    kt_poke16(*c, kt_lin(d, JO_CAMERA + 2), cam_y);
    kt_poke16(*c, kt_lin(d, JO_PLAYER_VIEW_X), view_x);
    kt_poke16(*c, kt_lin(d, JO_PLAYER_VIEW_Y), view_y);
    kt_poke16(*c, kt_lin(d, JO_PLAYER_MOVE_X), (uint16_t)move);
    kt_poke16(*c, kt_lin(d, JO_PUSH_MOVE_X), (uint16_t)move);
    kt_poke16(*c, kt_lin(d, JO_PLAYER_MOVE_Y), 0);
    kt_poke16(*c, kt_lin(d, JO_PLAYER_SPEED_Y), 0x8000);
    kt_poke8(*c, kt_lin(d, JO_PLAYER_HOOKED), 0);
    const uint16_t x = (uint16_t)(cam_x + view_x + 1 + move), y = (uint16_t)(cam_y + view_y + 7 + 40);
    const uint8_t bit = (uint8_t)(8 >> ((x & 2) ? 1 : 0) >> ((y & 8) ? 2 : 0));
    c->mem[attrs + (uint32_t)(y >> 4) * w + (x >> 2)] |= bit;
}
// The stage-clear tally with little to count: a gauge of no step or (one
// state in three) up to two, one state in three a point of energy or health
// one short, and no sound (the song's and the effect's ends at once), so
// that the tally reaches its wait of 20 vertical syncs; one state in four
// as drawn. The machine's rate low (kt_jo_gen_menu_input), so that its
// idle frames (run natively in both runs, which keeps the row short) and
// its waits end within the budget.
inline void kt_jo_gen_short_tally(CpuState* c, KtGenRand& rand) {
    if (rand.below(4) == 0) return;
    const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
    kt_poke16(*c, kt_lin(d, JO_GAUGE), (uint16_t)rand.below(rand.below(3) ? 0x70 : 0xF0));
    kt_poke8(*c, kt_lin(d, JO_SPECIAL_ENERGY), (uint8_t)(rand.below(3) == 0));
    kt_poke8(*c, kt_lin(d, JO_HEALTH), (uint8_t)(6 - (rand.below(3) == 0)));
    kt_poke8(*c, kt_lin(d, JO_SOUND_FLAG), 0);
    kt_gen_rate(c, 40);
}
// Frames of play at a low machine rate (so that their waits end within the
// budget), without sound (the song's end at once); in three states of four
// the object records free, whose drawn behaviour indices would leave the
// stage overlay's tables.
inline void kt_jo_gen_quiet_frames(CpuState* c, KtGenRand& rand) {
    const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
    kt_poke8(*c, kt_lin(d, JO_SOUND_FLAG), 0);
    if (rand.below(4))
        for (unsigned n = 0; n < JO_OBJ_COUNT; n++)
            kt_poke8(*c, kt_lin(d, (uint16_t)(jo_object_at(n) + JO_OBJ_ACTIVE)), 0);
    kt_gen_rate(c, 40);
}
// A life lost: health 0, the stage not cleared (one state in eight alive,
// one cleared: the state check's two early returns), lives to take; in place
// while the schedule is held (one state in two), else the full path with
// its fades (the music kept in one state of four).
inline void kt_jo_gen_lost_life(CpuState* c, KtGenRand& rand) {
    const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
    const uint32_t pick = rand.below(8);
    kt_poke8(*c, kt_lin(d, JO_HEALTH), pick == 0 ? (uint8_t)(1 + rand.below(6)) : 0);
    kt_poke8(*c, kt_lin(d, JO_STAGE_CLEARED), pick == 1);
    kt_poke8(*c, kt_lin(d, JO_COUNT_99), (uint8_t)(1 + rand.below(9)));
    kt_poke8(*c, kt_lin(d, JO_SCHEDULE_HOLD), (uint8_t)(rand.below(2) ? 1 : 0));
    kt_poke8(*c, kt_lin(d, JO_KEEP_MUSIC), (uint8_t)(rand.below(4) == 0));
}
// A text for the text box, in the map segment past the drawn map: up to
// eight items (a double-byte character, the double-byte space, a one-byte
// code and the byte it passes over, a new line), then 00h; no page end
// (its wait for a button press would not end). A box of 1-4 by 1-2, no
// delay or (one state in four) one vsync a text byte. The English build
// reads the same bytes one a character.
// In half the states keys are pressed (kt_jo_gen_menu_input): the text
// then has page ends (09h) among its items too, and a delay of up to 30
// vsyncs a byte in half of those, which brings the counter past the
// hurry's 10.
inline void kt_jo_gen_menu_input(CpuState* c, KtGenRand& rand);
inline void kt_jo_gen_text(CpuState* c, KtGenRand& rand) {
    const uint16_t m = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_MAP), at = 0x7000;
    const bool keys = rand.below(2);
    if (keys) kt_jo_gen_menu_input(c, rand);
    KtBytes text;
    for (unsigned n = rand.below(9); n > 0; n--) {
        if (keys && rand.below(4) == 0) {
            text.push_back(0x09);
            continue;
        }
        switch (rand.below(4)) {
        case 0: text.insert(text.end(), {0x82, (uint8_t)(0xA0 + rand.below(0x50))}); break;
        case 1: text.insert(text.end(), {0x81, 0x40}); break;
        case 2: text.insert(text.end(), {(uint8_t)(0x41 + rand.below(0x3F)), (uint8_t)(1 + rand.below(0xFF))}); break;
        default: text.push_back(0x0D); break;
        }
    }
    text.push_back(0x00);
    kt_poke_bytes(*c, kt_lin(m, at), text);
    c->ds = m;
    c->si = at;
    c->cx = (uint16_t)rand.below(0x1F);
    c->di = rand.below(2) ? 0x14 : 0x32;
    c->bx = (uint16_t)((1 + rand.below(2)) << 8 | (1 + rand.below(4)));
    c->dx = (uint16_t)((1 + rand.below(7)) << 8 | (rand.below(4) ? 0 : 1));
    if (keys && rand.below(2)) c->dx = (uint16_t)((c->dx & 0xFF00) | (1 + rand.below(30)));
}
// The stage title's world: the decoder and the driver under names of their
// own (so that the far calls of the title reach the fakes), the title's
// pictures, song and effect data the fixture's plain file, every stage's
// overlay and dissolve named (the second form's overlay none one state in
// four), slot 3 at L + 1400h with the decoded buffer behind it drawn (a
// quarter of its words not 0, so that the second form's passes over it,
// which OR only a word not 0, are short).
inline void kt_jo_gen_title_world(CpuState* c, KtGenRand& rand) {
    const uint16_t L = kt_gen_world<JoGeneratedTest>().seg, d = (uint16_t)(L + JO_SEG_DATA);
    auto name = [&](uint16_t at, const char* n) {
        kt_poke8(*c, kt_lin(d, at), 0);
        kt_poke_str(*c, kt_lin(d, (uint16_t)(at + 1)), n);
    };
    name(JO_NAME_MAGLOAD, "KTGENDEC");
    name(JO_NAME_VIRURA, "KTGENDRV");
    name(JO_NAME_GRPGDC, "KTGENDRV");
    for (uint16_t at : {KT_JO_TITLE_PAGE0, KT_JO_TITLE_PAGE1, KT_JO_TITLE_LATE, KT_JO_TITLE_SONG, KT_JO_TITLE_EFFECTS})
        name(at, "KTGENF");
    for (uint16_t s = 0; s < 8; s++) {
        kt_poke16(*c, kt_lin(d, (uint16_t)(JO_STAGE_TITLE_OVERLAY_NAMES + 2 * s)), KT_JO_TITLE_PAGE0);
        kt_poke16(*c, kt_lin(d, (uint16_t)(JO_STAGE_TITLE_DISSOLVE_NAMES + 2 * s)), KT_JO_TITLE_PAGE1);
    }
    for (uint16_t s = 0; s < 3; s++) {
        kt_poke16(*c, kt_lin(d, (uint16_t)(JO_LATE_TITLE_OVERLAY_NAMES + 2 * s)),
                  rand.below(4) ? KT_JO_TITLE_PAGE0 : 0xFFFF);
        kt_poke16(*c, kt_lin(d, (uint16_t)(JO_LATE_TITLE_DISSOLVE_NAMES + 2 * s)), KT_JO_TITLE_LATE);
    }
    const uint16_t slot3 = (uint16_t)(L + 0x1400);
    kt_poke16(*c, kt_lin(d, (uint16_t)(JO_SLOT_LOAD_AT + 12)), 0);
    kt_poke16(*c, kt_lin(d, (uint16_t)(JO_SLOT_LOAD_AT + 14)), slot3);
    const uint32_t buffer = kt_lin((uint16_t)(slot3 + KT_JO_GEN_FILE_SIZE / 16), 0);
    for (uint32_t k = 0; k < 800u * 80u; k += 2) {
        const uint16_t v = rand.below(4) ? 0 : rand.word();
        kt_poke16(*c, buffer + k, v);
    }
}
// The stage title's input, the demo's playback (input mode 2) from a stream
// at DS:B000h: runs of frames without a button, then a button's frame, at
// the n-th and the m-th read of the input from the start; every
// wait's skip check reads it once. The first form reads it once a frame
// until the scroll end e is reached, 120 times in the dissolve's wait and
// 16 times in its masks, then once a frame up to frame 600 and 120 times
// at its end; the second form 120 times in its first wait, once a step of
// its dissolve and 120 times at its end.
inline KtBytes kt_jo_gen_title_stream(uint32_t n, uint32_t m, uint8_t button) {
    KtBytes stream;
    uint32_t read = 0;
    for (uint32_t at : {n, m}) {
        for (uint32_t empty = at - read - 1; empty > 0;) {
            const uint32_t run = empty < 255 ? empty : 255;
            stream.insert(stream.end(), {0x00, (uint8_t)run});
            empty -= run;
        }
        stream.push_back(button);
        read = at;
    }
    stream.insert(stream.end(), {0x00, 0x00, 0x00, 0x00});
    return stream;
}
// The stage title: its world; the stage (the first form alone, stage 7's
// two forms or the second alone); the first form's scroll end e (small:
// the dissolve early; at 400 or one short; past the 600 frames) and its
// button: none (the live input with no key held where no second form
// follows, else a stream without one there), at one of the first reads, in
// the dissolve's wait, in its masks, in the frames after them or in the
// last frames or wait; the second form's at its first read, in its first
// wait, in its dissolve, in its last wait or none; or the scroll end
// counted down by the demo's playback. The machine's rate low (frames of
// 177 instructions).
inline void kt_jo_gen_stage_title(CpuState* c, KtGenRand& rand) {
    // The direction flag clear, as the program keeps it (kt_jo_gen_forwards).
    c->flags &= (uint16_t)~RT_DF;
    kt_jo_gen_title_world(c, rand);
    kt_gen_rate(c, 10);
    const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA), at = 0xB000;
    static const uint16_t ends[] = {0, 1, 3, 0x18F, 0x190, 0x300, 0xFFFF};
    const uint32_t pick = rand.below(5);
    const uint8_t stage = (uint8_t)(pick < 2 ? rand.below(7) : pick < 4 ? 7 : 8 + rand.below(2));
    const uint32_t phase = rand.below(6);
    uint16_t e = ends[rand.below(3)];
    if (phase == 0 || phase == 2) e = ends[rand.below(7)];
    if (phase == 3 && rand.below(3) == 0) e = ends[3 + rand.below(2)];
    if (phase == 5) e = ends[5 + rand.below(2)];
    kt_poke8(*c, kt_lin(d, JO_STAGE), stage);
    for (uint16_t s = 0; s < 8; s++) kt_poke16(*c, kt_lin(d, (uint16_t)(JO_STAGE_TITLE_SCROLL_ENDS + 2 * s)), e);
    if (stage < 7 && phase == 0) {
        kt_poke8(*c, kt_lin(d, JO_INPUT_MODE), 0);
        return;
    }
    if (phase == 1 && stage >= 1 && stage <= 7 && rand.below(2)) {
        // The demo's position at the stage's scroll end (an even one below
        // 100h, the end before it 0 above): its low byte is the count of a
        // run without a button, which each read counts down while the
        // scroll rises, so that the scroll passes the end without meeting
        // it. The bytes after it run on through the table to the overlay
        // names, whose first is taken for a button.
        e = (uint16_t)(0x40 + 2 * rand.below(0x20));
        for (uint16_t s = 0; s < 8; s++) kt_poke16(*c, kt_lin(d, (uint16_t)(JO_STAGE_TITLE_SCROLL_ENDS + 2 * s)), e);
        kt_poke8(*c, kt_lin(d, JO_INPUT_MODE), 2);
        kt_poke16(*c, kt_lin(d, JO_DEMO_POS),
                  (uint16_t)(JO_STAGE_TITLE_SCROLL_ENDS + 2 * stage - 1 - JO_DEMO_BUFFER));
        return;
    }
    // The first form's reads up to its dissolve and in all; its button's
    // read (0: none).
    const uint32_t before = e < 600 ? e + 1u : 600u, reads = e < 600 ? 600u + 136u + 120u : 720u;
    uint32_t n = 0;
    if (stage <= 7) {
        switch (phase) {
        case 1: n = 1 + rand.below(3); break;
        case 2: n = before + 1 + rand.below(120); break;
        case 3: n = before + 121 + rand.below(e < 0x100 ? 16 : 8); break;
        case 4: n = before + 138 + rand.below(8); break;
        case 5: n = reads - rand.below(140); break;
        default: break;
        }
    }
    // The second form's, after the first form's reads.
    const uint32_t first = stage > 7 ? 0 : n ? n : reads;
    const uint32_t second[] = {1, 2 + rand.below(118), 121 + rand.below(16), 137 + rand.below(120), 257};
    const uint32_t m = first + second[rand.below(5)];
    static const uint8_t buttons[] = {0x10, 0x20, 0x30, 0x31};
    kt_poke8(*c, kt_lin(d, JO_INPUT_MODE), 2);
    kt_poke16(*c, kt_lin(d, JO_DEMO_POS), (uint16_t)(at - JO_DEMO_BUFFER));
    kt_poke_bytes(*c, kt_lin(d, at), n ? kt_jo_gen_title_stream(n, m, buttons[rand.below(4)])
                                       : kt_jo_gen_title_stream(m, m + 1, buttons[rand.below(4)]));
}
// The first form's overlay and dissolve loads on their own: the title's
// world with the decoder in the driver area (where the title has put it),
// a stage of the first form.
inline void kt_jo_gen_title_pictures(CpuState* c, KtGenRand& rand) {
    c->flags &= (uint16_t)~RT_DF;
    kt_jo_gen_title_world(c, rand);
    kt_jo_gen_decoder(c, rand);
    const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
    kt_poke8(*c, kt_lin(d, JO_STAGE), (uint8_t)rand.below(8));
}
// A menu's input, the demo's playback (input mode 2) from a stream at
// DS:B000h, read once a frame: 4-27 presses of the menus' keys (up, down,
// left, right, either confirmation, both at once, another key), each held
// one frame or two, after 0-2 frames without a key (none between two
// presses: the release waits go on while a key is held); then no key for
// the rest of the budget. The machine's rate low (a frame's six vertical
// syncs a few hundred instructions). The title's files named (the fixture's
// decoder, driver and plain file), every tune the plain file, the
// continue file the plain file; the direction flag clear.
inline void kt_jo_gen_menu_input(CpuState* c, KtGenRand& rand) {
    c->flags &= (uint16_t)~RT_DF;
    kt_gen_rate(c, 40);
    const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA), at = 0xB000;
    auto name = [&](uint16_t where, const char* n) {
        kt_poke8(*c, kt_lin(d, where), 0);
        kt_poke_str(*c, kt_lin(d, (uint16_t)(where + 1)), n);
    };
    name(JO_NAME_MAGLOAD, "KTGENDEC");
    name(JO_NAME_VIRURA, "KTGENDRV");
    name(JO_NAME_GRPGDC, "KTGENDRV");
    // The effects, the title picture; the cursor's sheet and table small.
    name(KT_JO_TITLE_EFFECTS, "KTGENF");
    name(0x9D45, "KTGENF");
    name(0x9CC0, "KTGENS");
    name(0x9CCC, "KTGENS");
    // Slot 0 loaded at L + 1400h, its table at DS:B400h.
    kt_poke16(*c, kt_lin(d, JO_SLOT_LOAD_AT), 0);
    kt_poke16(*c, kt_lin(d, (uint16_t)(JO_SLOT_LOAD_AT + 2)), (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + 0x1400));
    kt_poke16(*c, kt_lin(d, JO_SLOT_TABLES), 0xB400);
    name(JO_CONTINUE_NAME, "KTGENF");
    const uint16_t tune = 0xB800;
    name(tune, "KTGENF");
    for (uint16_t k = 0; k < 27; k++) kt_poke16(*c, kt_lin(d, (uint16_t)(JO_TITLE_MUSIC_NAMES + 2 * k)), tune);
    static const uint8_t keys[] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x02, 0x08, 0x04, 0x30, 0x40};
    KtBytes stream;
    for (unsigned n = 4 + rand.below(24); n > 0; n--) {
        const unsigned gap = rand.below(3);
        if (gap) stream.insert(stream.end(), {0x00, (uint8_t)gap});
        const uint8_t key = keys[rand.below(sizeof keys)];
        for (unsigned held = 1 + (rand.below(4) == 0); held > 0; held--) stream.push_back(key);
    }
    for (int k = 0; k < 16; k++) stream.insert(stream.end(), {0x00, 0x00});
    kt_poke8(*c, kt_lin(d, JO_INPUT_MODE), 2);
    kt_poke16(*c, kt_lin(d, JO_DEMO_POS), (uint16_t)(at - JO_DEMO_BUFFER));
    kt_poke_bytes(*c, kt_lin(d, at), stream);
}
// The story's trigger boxes: the list of the state's section (in the story
// area, after the empty one) of 1-5 boxes about the player's cell (its
// column x / 4, its line y / 16): a corner up to three cells before the
// cell or one after it, a size of 0-4, now and then one whose right end
// passes FFFFh; each box's handler one of the fake overlay's.
inline void kt_jo_gen_trigger_boxes(CpuState* c, KtGenRand& rand) {
    const uint16_t L = kt_gen_world<JoGeneratedTest>().seg, d = (uint16_t)(L + JO_SEG_DATA);
    const uint16_t s = (uint16_t)(L + JO_SEG_STORY_AREA), list = KT_JO_STORY_LISTS + 2;
    const uint16_t cx = (uint16_t)(kt_peek16(*c, kt_lin(d, JO_PLAYER_X)) >> 2);
    const uint16_t cy = (uint16_t)(kt_peek16(*c, kt_lin(d, JO_PLAYER_Y)) >> 4);
    const uint8_t section = kt_peek8(*c, kt_lin(d, 0x29F2));
    kt_poke16(*c, kt_lin(s, (uint16_t)(8 + 2 * section)), list);
    uint16_t at = list;
    for (unsigned n = 1 + rand.below(5); n > 0; n--) {
        uint16_t x = (uint16_t)(cx + rand.below(5) - 3), y = (uint16_t)(cy + rand.below(5) - 3);
        uint16_t w = (uint16_t)rand.below(5), h = (uint16_t)rand.below(5);
        if (rand.below(6) == 0) {
            x = (uint16_t)(0xFFF0 + rand.below(8));
            w = 0x20;
        }
        for (uint16_t v : {x, y, w, h, kt_jo_story_handler(rand.below(KT_JO_STORY_HANDLERS))}) {
            kt_poke16(*c, kt_lin(s, at), v);
            at = (uint16_t)(at + 2);
        }
    }
    kt_poke16(*c, kt_lin(s, at), 0xFFFF);
}
// The picture between stages: keys pressed (kt_jo_gen_menu_input), the
// title's world (the decoder, the driver, slot 3), the stage 1-9 (0 one
// state in eight) and its picture the fixture's plain file, none (FFFFh)
// one state in four; the picture's song and effects the plain file.
inline void kt_jo_gen_stage_picture(CpuState* c, KtGenRand& rand) {
    kt_jo_gen_menu_input(c, rand);
    kt_jo_gen_title_world(c, rand);
    const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
    const uint8_t stage = (uint8_t)(rand.below(8) ? 1 + rand.below(9) : 0);
    kt_poke8(*c, kt_lin(d, JO_STAGE), stage);
    kt_poke16(*c, kt_lin(d, (uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * (uint8_t)(stage - 1))),
              rand.below(4) ? (uint16_t)KT_JO_TITLE_PAGE0 : (uint16_t)0xFFFF);
    for (uint16_t at : {(uint16_t)0x9CEE, (uint16_t)0x9D1B}) {
        kt_poke8(*c, kt_lin(d, at), 0);
        kt_poke_str(*c, kt_lin(d, (uint16_t)(at + 1)), "KTGENF");
    }
}
// The copy into extended memory: DS:BX the index's name, DS:DX the data
// file's (the fixture's plain file or, in half the states, its big one of
// three pieces: a missing one waits at the disk prompt), the sound
// flag set in seven states of eight, the BIOS's extended memory 1 MB or
// more (8-15 units of 128 KB) or (one state in four) less.
inline void kt_jo_gen_extended(CpuState* c, KtGenRand& rand) {
    const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
    c->flags &= (uint16_t)~RT_DF;
    for (uint16_t at : {(uint16_t)0x3000, (uint16_t)0x3010}) {
        kt_poke8(*c, kt_lin(d, at), 0);
        kt_poke_str(*c, kt_lin(d, (uint16_t)(at + 1)), at == 0x3010 && rand.below(2) ? "KTGENB" : "KTGENF");
    }
    c->ds = d;
    c->bx = 0x3000;
    c->dx = 0x3010;
    kt_poke8(*c, kt_lin(d, JO_SOUND_FLAG), rand.below(8) ? 1 : 0);
    kt_poke8(*c, 0x0401, (uint8_t)(rand.below(4) ? 8 + rand.below(8) : rand.below(8)));
}
// The player's contact in three states of four: the hurt time run out, the
// stage not cleared, the player inside the map (near its top one state in
// four, where a box's top lies above 0); one to three objects that
// may touch (active, a harmful class, the test on) with a box of 1-12 by
// 1-60 about the player (the afterimage off in half the states), any of
// them off by one of its conditions now and then.
inline void kt_jo_gen_contact(CpuState* c, KtGenRand& rand) {
    if (rand.below(4) == 0) return;
    const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
    auto put8 = [&](uint16_t at, uint8_t v) { kt_poke8(*c, kt_lin(d, at), v); };
    auto put16 = [&](uint16_t at, uint16_t v) { kt_poke16(*c, kt_lin(d, at), v); };
    put16(JO_PLAYER_HURT_TIMER, 0);
    put8(JO_STAGE_CLEARED, 0);
    if (rand.below(2)) put16(JO_AFTERIMAGE_TIMER, 0);
    const uint16_t px = (uint16_t)(0x100 + rand.below(0x400)), py = (uint16_t)(rand.below(4) ? 0x80 + rand.below(0x200) : 20 + rand.below(24));
    put16(JO_PLAYER_X, px);
    put16(JO_PLAYER_Y, py);
    for (unsigned n = 1 + rand.below(3); n > 0; n--) {
        const uint16_t r = jo_object_at(rand.below(JO_OBJ_COUNT));
        const uint16_t w = (uint16_t)(1 + rand.below(12)), h = (uint16_t)(1 + rand.below(60));
        put16((uint16_t)(r + JO_OBJ_HALF_WIDTH), w);
        put16((uint16_t)(r + JO_OBJ_HEIGHT), h);
        put8((uint16_t)(r + JO_OBJ_ACTIVE), 1);
        put8((uint16_t)(r + JO_OBJ_CLASS), (uint8_t)((4 << rand.below(5)) | (rand.below(2) ? 0x80 : 0)));
        put8((uint16_t)(r + JO_OBJ_TOUCH_ENABLED), 1);
        put8((uint16_t)(r + JO_OBJ_HIT_DX), (uint8_t)((int)rand.below(9) - 4));
        put8((uint16_t)(r + JO_OBJ_HIT_DY), (uint8_t)((int)rand.below(9) - 4));
        put16((uint16_t)(r + JO_OBJ_X), (uint16_t)(px + (int)rand.below(2 * w + 5) - (int)w - 2));
        put16((uint16_t)(r + JO_OBJ_Y), (uint16_t)(py + (int)rand.below(h + 40) - 20));
        if (rand.below(5) == 0) {
            static const uint16_t off[] = {JO_OBJ_HALF_WIDTH, JO_OBJ_HEIGHT, JO_OBJ_ACTIVE, JO_OBJ_CLASS,
                                           JO_OBJ_TOUCH_ENABLED};
            const uint16_t f = off[rand.below(5)];
            if (f == JO_OBJ_HALF_WIDTH || f == JO_OBJ_HEIGHT) put16((uint16_t)(r + f), 0);
            else put8((uint16_t)(r + f), f == JO_OBJ_CLASS ? 0x83 : 0);
        }
    }
}
// An object on the conveyors: the conveyors on, SI a record that meets
// bodies and the terrain, the frame's parity either; the record inside the
// map, the tiles under its feet' two ends conveyors of either way or not,
// one state in four neither.
inline void kt_jo_gen_conveyor(CpuState* c, KtGenRand& rand) {
    const uint16_t L = kt_gen_world<JoGeneratedTest>().seg, d = (uint16_t)(L + JO_SEG_DATA);
    auto put8 = [&](uint16_t at, uint8_t v) { kt_poke8(*c, kt_lin(d, at), v); };
    auto put16 = [&](uint16_t at, uint16_t v) { kt_poke16(*c, kt_lin(d, at), v); };
    put8(JO_CONVEYORS_ON, 1);
    put8(JO_FRAME_PARITY, (uint8_t)rand.below(2));
    c->si = jo_object_at(rand.below(JO_OBJ_COUNT));
    put8((uint16_t)(c->si + JO_OBJ_BUMPS_BODIES), 1);
    put8((uint16_t)(c->si + JO_OBJ_HITS_TERRAIN), 1);
    const uint16_t w = kt_peek16(*c, kt_lin(d, JO_MAP_WIDTH)), h = (uint16_t)(kt_peek16(*c, kt_lin(d, JO_MAP_CELLS)) / w);
    const uint16_t half = (uint16_t)rand.below(12);
    const uint16_t x = (uint16_t)(16 + rand.below(4u * w - 32u)), y = (uint16_t)(rand.below(16u * h - 32u));
    put16((uint16_t)(c->si + JO_OBJ_HALF_WIDTH), half);
    put16((uint16_t)(c->si + JO_OBJ_X), x);
    put16((uint16_t)(c->si + JO_OBJ_Y), y);
    static const uint8_t tiles[] = {0xF7, 0xF8, 0xF9, 0xFD, 0xFE, 0xFF, 0xFA, 0xF6};
    const uint32_t map = kt_lin((uint16_t)(L + JO_SEG_MAP), 4);
    const uint32_t line = (uint32_t)((uint16_t)(y + 1) >> 4) * w;
    const bool none = rand.below(4) == 0;
    for (uint16_t cx : {(uint16_t)(x - half - 1), (uint16_t)(x + half)})
        c->mem[map + line + (cx >> 2)] = none ? 0xFA : tiles[rand.below(8)];
}
// An instruction budget for about five frames: the waits for the vertical
// sync of a menu (four a pass), of the frame's end and of the screen's
// update end, and what follows them runs.
const uint64_t KT_JO_GEN_FRAMES_BUDGET = 1000000;
// A load that unpacks a file of the fixture.
const uint64_t KT_JO_GEN_LOAD_BUDGET = 1500000;

// The stage title's, at its low rate: both forms with the second's dissolve
// (16 passes over 16000 words) and its last wait.
const uint64_t KT_JO_GEN_TITLE_BUDGET = 7000000;

// The entries of the menus that read their keys once a frame.
const uint16_t KT_JO_GEN_MENUS[] = {0x02A9, 0x0365, 0x03E8, 0x0402, 0x0418, 0x0640, 0x06A0};

// The menus' rows with their keys; the title's inner entries under the
// frame of its entry (PUSHA, DS and ES), which its end pops before its RET,
// and 0365h (the cursor's effect) with BX and DX pushed on it, which it pops
// first (else its RET takes the word above the stack's top).
inline std::vector<KtGenRow> kt_jo_menu_rows(std::vector<uint16_t> callees) {
    std::vector<KtGenRow> rows;
    for (uint16_t off : KT_JO_GEN_MENUS) {
        KtGenRow r = kt_gen_row(off).with_budget(KT_JO_GEN_FRAMES_BUDGET).with_setup(kt_jo_gen_menu_input);
        if (!callees.empty()) r.with_callees(callees);
        std::vector<uint16_t> pushed = kt_jo_gen_pusha_ds_es();
        if (off == 0x0365) pushed.insert(pushed.end(), {0x0B0B, 0x0C0C});
        if (off != 0x02A9 && off != 0x06A0) r.with_pushed(pushed);
        rows.push_back(r);
    }
    return rows;
}

// The rows of the main program's entries (the same code in both builds).
inline std::vector<KtGenRow> kt_jo_rows() {
    std::vector<KtGenRow> rows = {
        // The graphics-driver gate: a service of the driver's table.
        kt_gen_row(0x0E6C).with_setup([](CpuState* c, KtGenRand& rand) { c->ax = (uint16_t)rand.below(KT_JO_GRP_SERVICES); }),
        // Two random numbers below DH, or up to DH when DL is 0 (in half the
        // states; DH FFh now and then, whose range wraps to 0).
        kt_gen_row(0x5154).with_setup([](CpuState* c, KtGenRand& rand) {
            if (rand.below(2)) rt_set_dl(c, 0);
            if (!rand.below(4)) rt_set_dh(c, 0xFF);
        }),
        // The host-service dispatchers: far-called with a number of their
        // table in AX (a number past it reads a word of code or data, no
        // service's offset).
        kt_gen_row(0x45B0).far_call().with_setup(kt_jo_gen_enemy_service),
        kt_gen_row(0x63FC).far_call().with_setup(kt_jo_gen_story_service),
        // The vertical-sync handler: an interrupt's.
        kt_gen_row(0x164F).interrupt(),
        // The MAG decoder's calls: the decoder in the driver area, where the
        // loaders put it.
        kt_gen_row(0x1A4C).with_setup(kt_jo_gen_decoder),
        kt_gen_row(0x1AA5).with_setup(kt_jo_gen_decoder),
        kt_gen_row(0x6CCD).with_setup(kt_jo_gen_decoder),
        // The file reader, the loader and the tiles' reader, INT 21h
        // through a handler of the state's in one state of two.
        kt_gen_row(0x1050).with_setup(kt_jo_gen_file_hooked),
        kt_gen_row(0x0F68).with_setup(kt_jo_gen_file_hooked),
        kt_gen_row(0x0F1B).with_setup(kt_jo_gen_file_hooked),
        // The loaders of a named file (the palette, the song, the effects)
        // and of a file of a fixed name (the status-line sheet, the MAG
        // decoder) with a fixture's file: a missing one waits at the disk
        // prompt past the budget.
        kt_gen_row(0x1811).with_setup(kt_jo_gen_file).with_budget(KT_JO_GEN_LOAD_BUDGET),
        // The song's loader, INT 18h or INT 60h (its board query) through
        // a handler of the state's in some states.
        kt_gen_row(0x1945)
            .with_setup([](CpuState* c, KtGenRand& rand) {
                kt_jo_gen_file(c, rand);
                kt_jo_gen_hook_bios_music(c, rand);
            })
            .with_budget(KT_JO_GEN_LOAD_BUDGET),
        kt_gen_row(0x197D).with_setup(kt_jo_gen_file).with_budget(KT_JO_GEN_LOAD_BUDGET),
        kt_gen_row(0x1928)
            .with_setup([](CpuState* c, KtGenRand& rand) { kt_jo_gen_fixed_name(c, JO_NAME_HUD_SHEET, rand); })
            .with_budget(KT_JO_GEN_LOAD_BUDGET),
        kt_gen_row(0x198A)
            .with_setup([](CpuState* c, KtGenRand& rand) { kt_jo_gen_fixed_name(c, JO_NAME_MAGLOAD, rand); })
            .with_budget(KT_JO_GEN_LOAD_BUDGET),
        // The guarded load of a named file: in one state of two into ES:BX
        // up to a few bytes past the file buffer's last byte (the sentinel),
        // which the file's byte there changes but where it is 5Ch: the
        // program's message and its end.
        kt_gen_row(0x1B54)
            .with_setup([](CpuState* c, KtGenRand& rand) {
                kt_jo_gen_file(c, rand);
                if (rand.below(2)) return;
                const uint16_t L = kt_gen_world<JoGeneratedTest>().seg;
                c->es = (uint16_t)(L + JO_SEG_FILE_BUFFER + (JO_SENTINEL >> 4));
                c->bx = (uint16_t)rand.below(0x10);
                c->cx = (uint16_t)(0x10 - c->bx + rand.below(8));
            })
            .with_budget(KT_JO_GEN_LOAD_BUDGET),
        // The read-ahead byte reader and the unpacker.
        kt_gen_row(0x11EC).with_setup([](CpuState* c, KtGenRand& rand) {
            kt_jo_gen_unpacking(c, rand);
            kt_jo_gen_hook_dos(c, rand);
        }),
        kt_gen_row(0x125D).with_setup(kt_jo_gen_unpacking),
        // The weapon drawing with a swing under way: alive, off the rope, an
        // attack frame 1-8 (one past the last), upwards in one state of two,
        // crouching or facing as drawn.
        kt_gen_row(0x24CE).with_setup([](CpuState* c, KtGenRand& rand) {
            const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
            kt_poke8(*c, kt_lin(d, JO_HEALTH), (uint8_t)(1 + rand.below(6)));
            kt_poke8(*c, kt_lin(d, JO_PLAYER_HOOKED), 0);
            kt_poke8(*c, kt_lin(d, JO_PLAYER_ATTACK), (uint8_t)(1 + rand.below(8)));
            if (rand.below(2)) kt_poke8(*c, kt_lin(d, JO_PLAYER_ATTACK_UP), 1);
        }),
        // The player's sprite in half the states on its walking way: shown
        // (no clearing, no blink, no death), no swing, off the rope, the
        // stage not cleared, alive, none of the climb, jump, crouch, skid
        // and push states, walking with a move.
        kt_gen_row(0x2210).with_setup([](CpuState* c, KtGenRand& rand) {
            if (rand.below(2)) return;
            const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
            kt_poke8(*c, kt_lin(d, JO_CLEAR_STEP), 0);
            kt_poke16(*c, kt_lin(d, JO_PLAYER_HURT_TIMER), 0);
            kt_poke8(*c, kt_lin(d, JO_PLAYER_DEATH_STEP), 0);
            kt_poke8(*c, kt_lin(d, JO_PLAYER_ATTACK), rand.below(2) ? 0 : 0xFF);
            for (uint16_t v : {JO_PLAYER_HOOKED, JO_STAGE_CLEARED, JO_CLIMB_HOLD, JO_PLAYER_AIRBORNE, JO_PLAYER_CROUCH,
                               JO_PLAYER_SKID, JO_PUSH_HOLD})
                kt_poke8(*c, kt_lin(d, v), 0);
            kt_poke8(*c, kt_lin(d, JO_HEALTH), (uint8_t)(1 + rand.below(6)));
            kt_poke8(*c, kt_lin(d, JO_PLAYER_WALKING), 1);
            kt_poke16(*c, kt_lin(d, JO_PLAYER_MOVE_X), rand.below(2) ? 1 : 0xFFFF);
        }),
        // The player's horizontal move in three states of four on the
        // ground (off the rope and the ladder, not in the air), skidding
        // one of those in three, the move word 0 in one of two.
        kt_gen_row(0x2D46).with_setup([](CpuState* c, KtGenRand& rand) {
            if (rand.below(4) == 0) return;
            const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
            for (uint16_t v : {JO_PLAYER_HOOKED, JO_CLIMB_HOLD, JO_PLAYER_AIRBORNE}) kt_poke8(*c, kt_lin(d, v), 0);
            kt_poke8(*c, kt_lin(d, JO_PLAYER_SKID), rand.below(3) == 0);
            if (rand.below(2)) kt_poke16(*c, kt_lin(d, JO_PLAYER_MOVE_X), 0);
        }),
        // The deadly tiles' test: off the rope in three states of four, the
        // hurt timer run out in one of two, so that a tile with bit 7 under
        // the player takes the health.
        kt_gen_row(0x42CD).with_setup([](CpuState* c, KtGenRand& rand) {
            const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
            if (rand.below(4)) kt_poke8(*c, kt_lin(d, JO_PLAYER_HOOKED), 0);
            if (rand.below(2)) kt_poke16(*c, kt_lin(d, JO_PLAYER_HURT_TIMER), 0);
        }),
        // The speed keys: the input word's slower (4000h) and faster
        // (0200h) bits alone, together or neither, the slower alone one
        // state in three; the frame wait at its ends 0 and 10 or between.
        kt_gen_row(0x2734).with_setup([](CpuState* c, KtGenRand& rand) {
            const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
            static const uint16_t keys[] = {0x4000, 0x4000, 0x0200, 0x4200, 0x0000, 0x4000};
            static const uint16_t waits[] = {0, 10, 3};
            const uint16_t input = (uint16_t)((kt_peek16(*c, kt_lin(d, JO_INPUT)) & ~0x4200) | keys[rand.below(6)]);
            kt_poke16(*c, kt_lin(d, JO_INPUT), input);
            kt_poke16(*c, kt_lin(d, JO_FRAME_VSYNCS), waits[rand.below(3)]);
        }),
        // Inside the swing's hit box: PUSHA, DS and ES saved.
        kt_gen_row(0x260D).with_pushed(kt_jo_gen_pusha_ds_es()),
        kt_gen_row(0x2613).with_pushed(kt_jo_gen_pusha_ds_es()),
        // The stage-cleared pose: SI saved.
        kt_gen_row(0x2972).with_pushed({0x1111}),
        // The homing shot's turn at 4000h: a shot record, a displacement the
        // division takes.
        kt_gen_row(0x4000).with_setup([](CpuState* c, KtGenRand& rand) {
            c->si = (uint16_t)(JO_SHOT_TABLE + 0x20 * (1 + rand.below(8)));
            const uint16_t y = kt_peek16(*c, kt_lin(c->ds, (uint16_t)(c->si + 0x18)));
            c->cx = (uint16_t)(4 * kt_jo_gen_near(rand));
            c->dx = (uint16_t)(y + kt_jo_gen_near(rand));
        }),
        // The shots drawn (the state's shot table) with the special weapon
        // the homing one (4) in half the states.
        kt_gen_row(0x3E27).with_setup([](CpuState* c, KtGenRand& rand) {
            const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
            kt_poke8(*c, kt_lin(d, JO_SPECIAL_WEAPON), rand.below(2) ? 4 : (uint8_t)rand.below(8));
        }),
        // An object's animation step from a pattern table of its own in the
        // stage overlay's area: a type's patterns (by picture set, or the
        // type's own with BL = FFh), each of four-byte entries, the step's
        // entry a picture or one of the codes FFFBh-FFFFh with its operand.
        kt_gen_row(0x4CA5).with_setup([](CpuState* c, KtGenRand& rand) {
            const uint16_t L = kt_gen_world<JoGeneratedTest>().seg, e = (uint16_t)(L + JO_SEG_ENEMY_AREA);
            const uint16_t root = 0x7000, sets = 0x7100, pattern = 0x7200;
            c->ax = (uint16_t)rand.below(4);
            kt_poke16(*c, kt_lin(e, 0), root);
            const uint8_t set = (uint8_t)rand.below(4);
            const bool by_set = rand.below(3);
            rt_set_bl(c, by_set ? set : 0xFF);
            kt_poke16(*c, kt_lin(e, (uint16_t)(root + 2 * c->ax)), by_set ? sets : pattern);
            kt_poke16(*c, kt_lin(e, (uint16_t)(sets + 2 * set)), pattern);
            static const uint16_t codes[] = {0xFFFB, 0xFFFC, 0xFFFD, 0xFFFE, 0xFFFF};
            for (uint16_t k = 0; k < 0x40; k++) {
                const uint16_t v = rand.below(2) ? codes[rand.below(5)] : (uint16_t)rand.below(0x40);
                kt_poke16(*c, kt_lin(e, (uint16_t)(pattern + 4 * k)), v);
                kt_poke16(*c, kt_lin(e, (uint16_t)(pattern + 4 * k + 2)), (uint16_t)rand.below(8));
            }
            c->dx = (uint16_t)(1 + rand.below(12));
            const uint32_t pick = rand.below(6);
            kt_poke16(*c, kt_lin(e, (uint16_t)(pattern + 4 * c->dx)), pick < 5 ? codes[pick] : (uint16_t)rand.below(0x40));
            if (rand.below(2)) c->si = jo_object_at(rand.below(JO_OBJ_COUNT));
        }),
        // The view's scroll with the player about its scroll windows (x
        // 20h and 28h, y 40h and 70h), moves of either sign, the pans off in
        // most states, the camera near its 0 now and then.
        kt_gen_row(0x334D).with_setup([](CpuState* c, KtGenRand& rand) {
            const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
            static const uint16_t xs[] = {0, 0x1F, 0x20, 0x21, 0x27, 0x28, 0x29, 0x48};
            static const uint16_t ys[] = {0, 0x3F, 0x40, 0x41, 0x6F, 0x70, 0x71, 0xC0, 0x8001};
            kt_poke16(*c, kt_lin(d, JO_PLAYER_VIEW_X), xs[rand.below(8)]);
            kt_poke16(*c, kt_lin(d, JO_PLAYER_VIEW_Y), ys[rand.below(9)]);
            static const uint16_t moves[] = {0, 1, 4, 8, 0xFFFF, 0xFFFC, 0xFFF8, 0x8000};
            kt_poke16(*c, kt_lin(d, JO_PLAYER_MOVE_X), moves[rand.below(8)]);
            kt_poke16(*c, kt_lin(d, JO_PLAYER_MOVE_Y), moves[rand.below(8)]);
            kt_poke8(*c, kt_lin(d, JO_PAN_X), rand.below(4) ? 0 : 1);
            kt_poke8(*c, kt_lin(d, JO_PAN_Y), rand.below(4) ? 0 : 1);
            if (rand.below(3) == 0) kt_poke16(*c, kt_lin(d, JO_CAMERA), (uint16_t)rand.below(6));
            if (rand.below(3) == 0) kt_poke16(*c, kt_lin(d, JO_CAMERA + 2), (uint16_t)rand.below(6));
        }),
        // The circling shot on an attack's first frame: a shot record in its
        // circling state (byte +9 0), and an object of the table in the
        // camera window that the target search may take (its hit points FFh
        // one in four, its shot flag 0 one in four, its place one off the
        // window now and then).
        // In half the states the shot is in flight instead: at its target
        // (+1Eh, an object whose state ends the chase one in four) or coming
        // back above the player (inside the square of -8..7 now and then),
        // both a displacement the direction finder's division takes.
        kt_gen_row(0x3F85).with_setup([](CpuState* c, KtGenRand& rand) {
            const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
            c->si = (uint16_t)(JO_SHOT_TABLE + 0x20 * (1 + rand.below(8)));
            const uint8_t state = (uint8_t)(rand.below(2) ? 0 : 1 + rand.below(2));
            kt_poke8(*c, kt_lin(d, (uint16_t)(c->si + 9)), state);
            kt_poke8(*c, kt_lin(d, JO_PLAYER_ATTACK), 1);
            const uint16_t r = jo_object_at(rand.below(JO_OBJ_COUNT));
            if (state) {
                const uint16_t sx = kt_peek16(*c, kt_lin(d, (uint16_t)(c->si + 0x14)));
                const uint16_t sy = kt_peek16(*c, kt_lin(d, (uint16_t)(c->si + 0x18)));
                uint16_t dx = (uint16_t)(4 * kt_jo_gen_near(rand)), dy = kt_jo_gen_near(rand);
                if (rand.below(4) == 0) {
                    dx = (uint16_t)((int)rand.below(16) - 8);
                    dy = (uint16_t)((int)rand.below(16) - 8);
                }
                kt_jo_gen_divisible(dx, &dy);
                dx &= 0xFFFC;
                if (state == 1) {
                    kt_poke16(*c, kt_lin(d, (uint16_t)(c->si + 0x1E)), r);
                    kt_poke16(*c, kt_lin(d, (uint16_t)(r + JO_OBJ_X)), (uint16_t)(sx + (int16_t)dx / 4));
                    kt_poke16(*c, kt_lin(d, (uint16_t)(r + JO_OBJ_Y)), (uint16_t)(sy + dy));
                    kt_poke8(*c, kt_lin(d, (uint16_t)(r + JO_OBJ_ACTIVE)), rand.below(8) ? 1 : 0);
                    static const uint8_t points[] = {5, 9, 0x40, 1, 0, 0xFF};
                    kt_poke8(*c, kt_lin(d, (uint16_t)(r + JO_OBJ_HIT_POINTS)), points[rand.below(6)]);
                    kt_poke8(*c, kt_lin(d, (uint16_t)(r + JO_OBJ_SHOT_TARGET)), rand.below(6) ? 1 : 0);
                    kt_poke8(*c, kt_lin(d, (uint16_t)(c->si + 3)), (uint8_t)rand.below(2));
                } else {
                    kt_poke16(*c, kt_lin(d, JO_PLAYER_X), (uint16_t)(sx + (int16_t)dx / 4));
                    kt_poke16(*c, kt_lin(d, JO_PLAYER_Y), (uint16_t)(sy + 0x3C + dy));
                    kt_poke16(*c, kt_lin(d, (uint16_t)(c->si + 0x0A)), (uint16_t)rand.below(20));
                }
                return;
            }
            const uint16_t cx = kt_peek16(*c, kt_lin(d, JO_CAMERA)), cy = kt_peek16(*c, kt_lin(d, JO_CAMERA + 2));
            kt_poke8(*c, kt_lin(d, (uint16_t)(r + JO_OBJ_ACTIVE)), 1);
            kt_poke8(*c, kt_lin(d, (uint16_t)(r + JO_OBJ_HIT_POINTS)), rand.below(4) ? (uint8_t)rand.below(0xFF) : 0xFF);
            kt_poke8(*c, kt_lin(d, (uint16_t)(r + JO_OBJ_CLASS)), (uint8_t)(4 << rand.below(5)));
            kt_poke8(*c, kt_lin(d, (uint16_t)(r + JO_OBJ_SHOT_TARGET)), rand.below(4) ? 1 : 0);
            kt_poke16(*c, kt_lin(d, (uint16_t)(r + JO_OBJ_X)), (uint16_t)(cx - 1 + rand.below(0x52)));
            kt_poke16(*c, kt_lin(d, (uint16_t)(r + JO_OBJ_Y)), (uint16_t)(cy - 1 + rand.below(0xCA)));
        }),
        // The exit handler's far call through the pointer as it stands (the
        // fake overlay's behaviour entry), a record; the caller's PUSHA, DS
        // and ES saved.
        kt_gen_row(0x4C00).with_pushed(kt_jo_gen_pusha_ds_es()).with_setup([](CpuState* c, KtGenRand& rand) {
            const uint16_t L = kt_gen_world<JoGeneratedTest>().seg;
            kt_poke16(*c, kt_lin(L, JO_FAR_TARGET), kt_jo_enemy(4));
            kt_poke16(*c, kt_lin(L, JO_FAR_TARGET + 2), (uint16_t)(L + JO_SEG_ENEMY_AREA));
            c->si = jo_object_at(rand.below(JO_OBJ_COUNT));
        }),
        // The aim at a point: two points of the map.
        kt_gen_row(0x52D7).with_setup([](CpuState* c, KtGenRand& rand) {
            c->bx = (uint16_t)(c->cx + kt_jo_gen_near(rand));
            c->di = (uint16_t)(c->dx + kt_jo_gen_near(rand));
        }),
        // The continue-file reader with a record to read (its file read
        // past the default budget).
        kt_gen_row(0x07D5).with_setup(kt_jo_gen_continue).with_budget(KT_JO_GEN_FRAMES_BUDGET),
        // The copy into extended memory of the fixture's files.
        kt_gen_row(0x1422).with_setup(kt_jo_gen_extended).with_budget(KT_JO_GEN_LOAD_BUDGET),
        // The player's contact with objects about the player.
        kt_gen_row(0x3D13).with_setup(kt_jo_gen_contact),
        // A point about the player's body against a solid body in view (in
        // view and solid in three states of four).
        kt_gen_row(0x48E8).with_setup([](CpuState* c, KtGenRand& rand) {
            const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
            c->si = jo_object_at(rand.below(JO_OBJ_COUNT));
            if (rand.below(4)) {
                kt_poke8(*c, kt_lin(d, (uint16_t)(c->si + JO_OBJ_IN_VIEW)), 1);
                kt_poke8(*c, kt_lin(d, (uint16_t)(c->si + JO_OBJ_SOLID_BODY)), 1);
            }
            const uint16_t px = (uint16_t)(0x40 + rand.below(0x400)), py = (uint16_t)(0x40 + rand.below(0x200));
            kt_poke16(*c, kt_lin(d, JO_PLAYER_X), px);
            kt_poke16(*c, kt_lin(d, JO_PLAYER_Y), py);
            c->cx = (uint16_t)(px + rand.below(9) - 4);
            c->dx = (uint16_t)(py - rand.below(42) + 3);
        }),
        // A point against the solid bodies' boxes: one to three bodies
        // (active, in view, solid) with a box of 1-12 by 1-40 about it, the
        // point near the map's top one state in four.
        kt_gen_row(0x398C).with_setup([](CpuState* c, KtGenRand& rand) {
            const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
            auto put8 = [&](uint16_t at, uint8_t v) { kt_poke8(*c, kt_lin(d, at), v); };
            auto put16 = [&](uint16_t at, uint16_t v) { kt_poke16(*c, kt_lin(d, at), v); };
            c->cx = (uint16_t)(0x40 + rand.below(0x400));
            c->dx = (uint16_t)(rand.below(4) ? 0x40 + rand.below(0x200) : rand.below(24));
            for (unsigned n = 1 + rand.below(3); n > 0; n--) {
                const uint16_t r = jo_object_at(rand.below(JO_OBJ_COUNT));
                const uint16_t w = (uint16_t)(1 + rand.below(12)), h = (uint16_t)(1 + rand.below(40));
                for (uint16_t f : {JO_OBJ_ACTIVE, JO_OBJ_IN_VIEW, JO_OBJ_SOLID_BODY}) put8((uint16_t)(r + f), 1);
                put16((uint16_t)(r + JO_OBJ_HALF_WIDTH), w);
                put16((uint16_t)(r + JO_OBJ_HEIGHT), h);
                put8((uint16_t)(r + JO_OBJ_HIT_DX), (uint8_t)((int)rand.below(9) - 4));
                put8((uint16_t)(r + JO_OBJ_HIT_DY), (uint8_t)((int)rand.below(9) - 4));
                put16((uint16_t)(r + JO_OBJ_X), (uint16_t)(c->cx + (int)rand.below(2 * w + 9) - (int)w - 4));
                put16((uint16_t)(r + JO_OBJ_Y), (uint16_t)(c->dx + (int)rand.below(h + 12) - 6));
            }
        }),
        // A record's point against the other solid bodies' boxes where their
        // moves take them: the record one that meets bodies, one to three
        // bodies (active, in view, solid; the record itself now and then)
        // with a box of 1-12 by 1-40 about the point after a move of -4..4,
        // the point near the map's top one state in four.
        kt_gen_row(0x4938).with_setup([](CpuState* c, KtGenRand& rand) {
            const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
            auto put8 = [&](uint16_t at, uint8_t v) { kt_poke8(*c, kt_lin(d, at), v); };
            auto put16 = [&](uint16_t at, uint16_t v) { kt_poke16(*c, kt_lin(d, at), v); };
            c->si = jo_object_at(rand.below(JO_OBJ_COUNT));
            put8((uint16_t)(c->si + JO_OBJ_BUMPS_BODIES), 1);
            c->cx = (uint16_t)(0x40 + rand.below(0x400));
            c->dx = (uint16_t)(rand.below(4) ? 0x40 + rand.below(0x200) : rand.below(24));
            for (unsigned n = 1 + rand.below(3); n > 0; n--) {
                const uint16_t r = rand.below(6) ? jo_object_at(rand.below(JO_OBJ_COUNT)) : c->si;
                const uint16_t w = (uint16_t)(1 + rand.below(12)), h = (uint16_t)(1 + rand.below(40));
                const uint16_t mx = (uint16_t)((int)rand.below(9) - 4), my = (uint16_t)((int)rand.below(9) - 4);
                for (uint16_t f : {JO_OBJ_ACTIVE, JO_OBJ_IN_VIEW, JO_OBJ_SOLID_BODY}) put8((uint16_t)(r + f), 1);
                put16((uint16_t)(r + JO_OBJ_HALF_WIDTH), w);
                put16((uint16_t)(r + JO_OBJ_HEIGHT), h);
                put16((uint16_t)(r + JO_OBJ_MOVE_DX), mx);
                put16((uint16_t)(r + JO_OBJ_MOVE_DY), my);
                put16((uint16_t)(r + JO_OBJ_X), (uint16_t)(c->cx - mx + (int)rand.below(2 * w + 5) - (int)w - 2));
                put16((uint16_t)(r + JO_OBJ_Y), (uint16_t)(c->dx - my + (int)rand.below(h + 8) - 4));
            }
        }),
        // An object's push by the conveyors under it.
        kt_gen_row(0x506F).with_setup(kt_jo_gen_conveyor),
        // The story's trigger boxes about the player.
        kt_gen_row(0x3C2B).with_setup(kt_jo_gen_trigger_boxes),
        // The player's collision step against a one-quarter step at a side.
        kt_gen_row(0x2F5A).with_setup(kt_jo_gen_side_step),
        // The direction finder: a displacement its division takes, one
        // state in two on an axis or at dy = 8000h.
        kt_gen_row(0x6D40).with_states(64).with_setup([](CpuState* c, KtGenRand& rand) {
            kt_jo_gen_direction(&c->cx, &c->dx, rand);
        }),
        kt_gen_row(0x6D52).with_states(64).with_setup([](CpuState* c, KtGenRand& rand) {
            kt_jo_gen_direction(&c->bx, &c->cx, rand);
        }),
        // The loads of a picture into a slot and of a slot's sheet and
        // table: the small file of the fixture, in one state of two at a slot
        // pointer a few bytes below the file buffer's last byte (the
        // sentinel), which the file then changes: the program's message and
        // its end.
        kt_gen_row(0x19A6).with_setup(kt_jo_gen_slot_over).with_budget(KT_JO_GEN_LOAD_BUDGET),
        kt_gen_row(0x1680).with_setup(kt_jo_gen_slot_over).with_budget(KT_JO_GEN_LOAD_BUDGET),
    };
    // The menus, the frame's and the screen's waits, the title, the stage's
    // start and end: past their waits for the vertical syncs.
    for (uint16_t off : {0x018D, 0x0210, 0x0276, 0x0286, 0x0296, 0x6AB2, 0x6ACA, 0x6ADC})
        rows.push_back(kt_gen_row(off).with_budget(KT_JO_GEN_FRAMES_BUDGET));
    // The stage-clear path with little to count (its tally's idle frames run
    // natively in both runs), so that it reaches the finish entry, the
    // advance and the fade.
    rows.push_back(kt_gen_row(0x0197)
                       .with_budget(KT_JO_GEN_FRAMES_BUDGET)
                       .with_setup(kt_jo_gen_short_tally)
                       .with_callees({0x0145}));
    // Its end: the picture between stages until a button, then slot 0
    // reloaded (the fixture's files, the slot's pointer in the map's area)
    // and the jump to the stage start.
    rows.push_back(kt_gen_row(0x0229).with_budget(KT_JO_GEN_FRAMES_BUDGET).with_setup([](CpuState* c, KtGenRand& rand) {
        kt_jo_gen_stage_picture(c, rand);
        const uint16_t L = kt_gen_world<JoGeneratedTest>().seg, d = (uint16_t)(L + JO_SEG_DATA);
        for (uint16_t at : {(uint16_t)0x9C7E, (uint16_t)0x9C89}) {
            kt_poke8(*c, kt_lin(d, at), 0);
            kt_poke_str(*c, kt_lin(d, (uint16_t)(at + 1)), "KTGENS");
        }
        kt_poke16(*c, kt_lin(d, JO_SLOT_LOAD_AT), 0);
        kt_poke16(*c, kt_lin(d, JO_SLOT_LOAD_AT + 2), (uint16_t)(L + JO_SEG_MAP));
        kt_poke16(*c, kt_lin(d, JO_SLOT_TABLES), 0x3000);
    }));
    // The program's entry and the two after its first pushes, on a stack of
    // their own below the one the start-up sets (as DOS's would be), so
    // that the words pushed there, never popped, stay to be compared.
    for (uint16_t off : {0x0000, 0x0001, 0x0002})
        rows.push_back(kt_gen_row(off).with_setup([](CpuState* c, KtGenRand&) {
            c->ss = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_FILE_BUFFER);
            c->sp = 0x0100;
        }));
    // The stage start's end and the frame loop: the idle frame, the fade-in
    // and frames of play, the stage cleared in one state of three (the jump
    // to the stage-clear path).
    rows.push_back(kt_gen_row(0x00C8).with_budget(KT_JO_GEN_FRAMES_BUDGET).with_setup([](CpuState* c, KtGenRand& rand) {
        const uint16_t d = (uint16_t)(kt_gen_world<JoGeneratedTest>().seg + JO_SEG_DATA);
        kt_poke8(*c, kt_lin(d, JO_STAGE_CLEARED), rand.below(3) == 0);
        kt_jo_gen_quiet_frames(c, rand);
    }));
    // The game over: the music's fade, its 40 idle frames, the loads of its
    // effects and song, the frames with the text and the menu it jumps to
    // (the string routines, which the Japanese build's listings lack, run
    // natively in both runs).
    rows.push_back(kt_gen_row(0x010F)
                       .with_budget(KT_JO_GEN_FRAMES_BUDGET)
                       .with_setup(kt_jo_gen_quiet_frames)
                       .with_callees({0x08A4, 0x08CB}));
    // The start-up from the status line's sheet on, its name the fixture's
    // file: the set-up and the title, which waits for its keys.
    rows.push_back(kt_gen_row(0x0032).with_budget(KT_JO_GEN_LOAD_BUDGET).with_setup([](CpuState* c, KtGenRand& rand) {
        kt_jo_gen_fixed_name(c, JO_NAME_HUD_SHEET, rand);
    }));
    // The title, its options and the game-over menu with keys pressed.
    for (const KtGenRow& r : kt_jo_menu_rows({})) rows.push_back(r);
    // The stage title.
    rows.push_back(kt_gen_row(0x5C7C).with_budget(KT_JO_GEN_TITLE_BUDGET).with_setup(kt_jo_gen_stage_title));
    for (uint16_t off : {0x5F84, 0x5FCC})
        rows.push_back(kt_gen_row(off).with_budget(KT_JO_GEN_FRAMES_BUDGET).with_setup(kt_jo_gen_title_pictures));
    // The text box typing a text to its end.
    rows.push_back(kt_gen_row(0x6103).with_budget(KT_JO_GEN_FRAMES_BUDGET).with_setup(kt_jo_gen_text));
    // The picture between stages, shown until a button.
    rows.push_back(kt_gen_row(0x62B6).with_budget(KT_JO_GEN_FRAMES_BUDGET).with_setup(kt_jo_gen_stage_picture));
    // The stage-clear tally, most states with little to count.
    rows.push_back(kt_gen_row(0x4446)
                       .with_budget(KT_JO_GEN_FRAMES_BUDGET)
                       .with_setup(kt_jo_gen_short_tally)
                       .with_callees({0x0145}));
    // The state check at a lost life: its ten idle frames (the idle frame
    // run natively in both runs, which keeps the row short), the fades and
    // the frames between them.
    rows.push_back(kt_gen_row(0x3A69).with_budget(6 * KT_JO_GEN_FRAMES_BUDGET).with_setup(kt_jo_gen_lost_life).with_callees({0x0145}));
    // The INTs of the file layer, the set-up, the continue file's writes,
    // the vertical-sync hook, the keys and the sound requests, each vector
    // through a handler of the state's in some states.
    for (uint16_t off : {0x0E10, 0x0E8C, 0x1145, 0x11A7, 0x11DF, 0x13BC, 0x1404, 0x15BB})
        rows.push_back(kt_gen_row(off).with_setup(kt_jo_gen_hook_dos));
    for (uint16_t off : {0x0FD5, 0x1BDB, 0x1CEA, 0x1DF5, 0x698B})
        rows.push_back(kt_gen_row(off).with_setup(kt_jo_gen_hook_bios_music));
    rows.push_back(kt_gen_row(0x69AC).with_setup([](CpuState* c, KtGenRand& rand) {
        if (rand.below(2)) kt_jo_gen_hook(c, 0x63);
    }));
    rows.push_back(kt_gen_row(0x6A46).with_setup([](CpuState* c, KtGenRand& rand) {
        if (rand.below(2)) kt_jo_gen_hook(c, 0x64);
    }));
    return rows;
}

// The main program's generated check with its table of rows. Every entry's
// cases are judged by kt_jo_terrain_judge (the runner's verdict but where the
// listing is caught in the object terrain loop, which any entry that runs the
// object pass may reach from a drawn state): a row of its own where the table
// has none.
inline KtGenProgram kt_jo_generated(const ModuleDescriptor* module, std::vector<KtGenRow> rows) {
    for (const ModuleEntry* e = module->entries; e && e->func; e++) {
        auto row = std::find_if(rows.begin(), rows.end(),
                                [e](const KtGenRow& r) { return r.seg == e->seg && r.off == e->off; });
        if (row == rows.end()) row = rows.insert(rows.end(), kt_gen_row(e->off, e->seg));
        if (!row->judge) row->judge = kt_jo_terrain_judge;
    }
    KtGenProgram p;
    p.module = module;
    p.rows = std::move(rows);
    p.image_bytes = (uint32_t)JO_OWN_PARAGRAPHS * 16;
    p.place = kt_jo_gen_place;
    p.data = kt_jo_gen_data;
    p.state = kt_jo_gen_state;
    return p;
}
