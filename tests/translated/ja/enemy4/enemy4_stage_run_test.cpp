// The fourth stage's overlay inside the translated main program, in each
// build, on one table of runs (build x case). The Japanese build: a
// synthetic "ENEMY4.COM" whose behaviour table names the stage's own
// routines (a circle watcher, a side wave, the triple attacker, a shooter, a
// lob thrower, a burst dier, the closing) and whose schedule over two
// sections crosses the camera's path, read and started by the main program
// from the stage's story overlay. The English build: a synthetic
// "en/ENEMY4.COM" (the file ENEMY4.COM of the English game) of the first
// section's watcher, side wave and attacker and the closing, its texts at
// the English build's offsets, the image trimmed to what the English main
// program reads. Each run goes through the frame loop with the player
// walking right (and swinging the whip), checked from the main program's
// object table at each loop head and service 9 against a model of the
// routines: each schedule record appears once as the camera reaches it
// (section 1's after the switch); the watcher turns by 4 a frame; the side
// wave enters from the side away from the player; the attacker's pieces, the
// shooter's shots, the lob thrower's pairs and the burst's nine pieces at
// their places relative to their spawners, with their directions and
// speeds; the closing, through the build's own entry, its texts through the
// main program's text box in order (the box's pieces and characters as the
// driver receives them, against a model of the box), then type 23 at its
// place and the clear flag; no address of the overlay runs in the
// interpreter; every frame-loop head at one native depth.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo_stage.h"
#include "tests/translated/ja/enemy4/enemy4_stage_checks.h"
#include "translated/en/enemy4/en_enemy4.h"
#include "translated/ja/enemy4/enemy4.h"

namespace enemy4_stage_run_test {

namespace {

enum : uint16_t {
    PICTURES = 0x2600,  // one word a type
    PATTERN = 0x26F0,   // sprite 0 of slot 0, looped
    PATTERN_10 = 0x2700,  // ten steps: the pattern byte runs 1 to 10
    PATTERN_LOB = 0x2730,  // steps 0-4, step 5 held for 3 frames, step 6
    BEHAVIOURS = 0x2800,
    WATCHER_X = 120,
    WAVE_X = 140,
    ATTACKER_X = 160,
    DIER_X = 200,  // section 1 from here on
    SHOOTER_X = 215,
    LOB_X = 225,
    CLOSING_X = 320,
    EN_CLOSING_X = 240,  // the English image's closing
    SECTION_1_X = 80,  // the camera x from which section 1 plays
};
enum {
    WATCHER = 1, WAVE = 2, ATTACKER = 3, CLOSING = 6, SHOOTER = 7, LOB = 8, DIER = 10,
    SHOT = 0x47, LOBBED = 0x42, BURST = 0x45,
};

KtImage enemy4_stage_image() {
    KtEnemyImage im = kt_enemy_image("ENEMY4.COM", 0x54);
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // The groups' mode tables: the watcher, then a straight mover; the side
    // wave; the attacker, idle after its attack; the attacker's pieces, which
    // stay where they are made; the closing; what it leaves.
    // The groups' mode tables: the watcher, then a straight mover; the side
    // wave; the attacker, idle after its attack; what stays where it is made
    // (the attacker's pieces, the burst's); the closing; the shooter; the lob
    // thrower; straight movers (the shots and the lobbed pairs); what is left.
    kt_jo_stage_groups(im, BEHAVIOURS,
                       {{1, {0x35C7, 0x3628}}, {2, {0x36BD}}, {3, {0x3B42, 0x1090, 0x1090}}, {4, {0x1090}},
                        {5, {0x3E09}}, {6, {0x37F5}}, {7, {0x3650}}, {8, {0x3628}}, {9, {0x1090}}, {10, {0x1090}}});
    // Every record freed once it leaves the main program's window (cull
    // mode 1).
    const struct {
        int type, group;
        uint8_t speed_x;
    } types[] = {{WATCHER, 1, 2}, {WAVE, 2, 4}, {ATTACKER, 3, 0}, {0x30, 4, 0}, {0x31, 4, 0}, {0x32, 4, 0},
                 {0x34, 4, 0},    {CLOSING, 5, 0}, {23, 9, 0},   {SHOOTER, 6, 0}, {LOB, 7, 0}, {SHOT, 8, 255},
                 {LOBBED, 8, 255},  {BURST, 4, 0},   {18, 9, 0},   {19, 9, 0},      {20, 9, 0}};
    for (const auto& t : types) {
        KtEnemyType d{};
        d.cls = 0, d.strength = 9, d.half_width = 2, d.half_height = 8, d.off_screen = 1;
        d.group = (uint8_t)t.group, d.speed_x = t.speed_x, d.speed_y = t.speed_x, d.anim_set = 0xFF;
        d.aux = d.exit = d.tick = 0x0A6C;
        kt_enemy_type(im, t.type, d);
    }
    // The burst dier: shootable, as tall as the player, one hit; its exit
    // handler the burst.
    KtEnemyType dier{};
    dier.cls = 1, dier.strength = 1, dier.flags = dier.contact = 1, dier.group = 10, dier.off_screen = 1;
    dier.half_width = 2, dier.half_height = 40, dier.anim_set = 0xFF;
    dier.aux = dier.tick = 0x0A6C, dier.exit = 0x3734;
    kt_enemy_type(im, DIER, dier);
    kt_jo_stage_pictures(im, PICTURES, PATTERN);
    kt_enemy_word(im, PICTURES + 2 * SHOOTER, PATTERN_10);
    kt_enemy_word(im, PICTURES + 2 * LOB, PATTERN_LOB);
    for (int k = 0; k < 10; k++) kt_enemy_word(im, (uint16_t)(PATTERN_10 + 4 * k), 0x0000);
    kt_enemy_word(im, PATTERN_10 + 40, 0xFFFF);
    for (int k = 0; k < 7; k++) kt_enemy_word(im, (uint16_t)(PATTERN_LOB + 4 * k), k == 5 ? 0xFFFE : 0x0000);
    kt_enemy_word(im, PATTERN_LOB + 4 * 5 + 2, 3);
    kt_enemy_word(im, PATTERN_LOB + 28, 0xFFFF);
    // Directions: d steps (d - 128) / 16 sideways (a test's own table).
    for (int d = 0; d < 256; d++) kt_enemy_direction(im, d, (int16_t)((d - 128) * 64), 0);
    // The stage's two tables and the closing's texts (each ending with 00h).
    for (int r = 0; r < 8; r++) kt_enemy_word(im, (uint16_t)(ENEMY4_HITBOX_TABLE + 2 * r), (uint16_t)(r + 1));
    for (int r = 0; r < 8; r++) kt_enemy_word(im, (uint16_t)(ENEMY4_WOBBLE_TABLE + 2 * r), (uint16_t)(r - 4));
    for (int k = 0; k < ENEMY4_CLOSING_TEXTS; k++) {
        KtBytes text = {(uint8_t)('A' + k), (uint8_t)('a' + k), 0x00};
        kt_image_put(im.image, enemy4_closing_rows[k].si, text);
    }
    const uint16_t y = KT_JO_STAGE_SPAWN_Y;
    kt_enemy_section(im, 0, {{WATCHER_X, (uint16_t)(y - 40), WATCHER, 0, 0xFF}, {ATTACKER_X, y, ATTACKER, 192, 0xFF}},
                     {{WAVE_X, y, WAVE, 0, 0xFF}});
    // Section 1 goes on from section 0's marked list: the main program keeps
    // one spawned mark per list index, so the records both share are not
    // made twice. Its serial list is empty (the wave, which gives up its
    // spawn id, would come again from the full serial walk of a new
    // section).
    kt_enemy_section(im, 1,
                     {{WATCHER_X, (uint16_t)(y - 40), WATCHER, 0, 0xFF},
                      {ATTACKER_X, y, ATTACKER, 192, 0xFF},
                      {DIER_X, y, DIER, 192, 0xFF},
                      {SHOOTER_X, (uint16_t)(y - 30), SHOOTER, 192, 0xFF},
                      {LOB_X, y, LOB, 192, 0xFF},
                      {CLOSING_X, y, CLOSING, 0, 0xFF}},
                     {});
    return im.image;
}

KtImage en_enemy4_stage_image() {
    KtEnemyImage im = kt_enemy_image("ENEMY4.COM", 0x45);
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // Group, then the routine of each mode: the watcher, then a straight
    // mover; the side wave; the attacker, idle after its attack; its pieces;
    // the closing; what it leaves.
    kt_jo_stage_groups(im, BEHAVIOURS,
                       {{1, {0x35C7, 0x3628}}, {2, {0x36BD}}, {3, {0x3B42, 0x1090}}, {4, {0x1090}}, {5, {0x3E09}},
                        {9, {0x1090}}});
    const struct {
        int type, group;
        uint8_t speed;
    } types[] = {{WATCHER, 1, 2}, {WAVE, 2, 4}, {ATTACKER, 3, 0}, {0x30, 4, 0}, {0x31, 4, 0},
                 {0x32, 4, 0},    {0x34, 4, 0}, {CLOSING, 5, 0},  {23, 9, 0}};
    for (const auto& t : types) {
        KtEnemyType d{};
        d.strength = 9, d.half_width = 2, d.half_height = 8;
        d.group = (uint8_t)t.group, d.speed_x = t.speed, d.speed_y = t.speed, d.anim_set = 0xFF;
        d.aux = d.exit = d.tick = 0x0A6C;
        kt_enemy_type(im, t.type, d);
    }
    kt_jo_stage_pictures(im, PICTURES, PATTERN);
    for (int d = 0; d < 256; d++) kt_enemy_direction(im, d, (int16_t)((d - 128) * 64), 0);
    for (int r = 0; r < 8; r++) kt_enemy_word(im, (uint16_t)(ENEMY4_HITBOX_TABLE + 2 * r), (uint16_t)(r + 1));
    for (int r = 0; r < 8; r++) kt_enemy_word(im, (uint16_t)(ENEMY4_WOBBLE_TABLE + 2 * r), (uint16_t)(r - 4));
    // The English texts, each ending with 00h, at the English offsets.
    for (int k = 0; k < ENEMY4_CLOSING_TEXTS; k++)
        kt_image_put(im.image, en_enemy4_closing_rows[k].si, {(uint8_t)('K' + k), (uint8_t)('k' + k), 0x00});
    const uint16_t y = KT_JO_STAGE_SPAWN_Y;
    for (int s = 0; s < 2; s++)
        kt_enemy_section(im, s,
                         {{WATCHER_X, (uint16_t)(y - 40), WATCHER, 0, 0xFF},
                          {ATTACKER_X, y, ATTACKER, 192, 0xFF},
                          {EN_CLOSING_X, y, CLOSING, 0, 0xFF}},
                         {{WAVE_X, y, WAVE, 0, 0xFF}});
    // The English main program reads at most 47D0h bytes.
    im.image.file.resize(0x47D0);
    return im.image;
}

// One run of the table: the build's image and record, the run's limits and
// traces, its checks and what they take of the image.
struct Enemy4Run {
    const char* name;  // build, then case
    KtImage (*image)();
    const ModuleDescriptor* module;
    int32_t frame_limit;
    int section_1_from_x;  // -1: no section switch
    std::vector<int> traced_services;
    bool trace_driver;
    void (*check)(const KtJoStageRunResult& a, const Enemy4Run& run);
    unsigned closing_x;
    bool whole_schedule;  // the Japanese image's two sections
};

// Both builds' first section and closing: each schedule record once at its
// window, the watcher's turns, the attacker's three pieces, the closing's
// texts, then type 23 at its place and the clear. On the Japanese image's
// whole schedule also the side wave's entry, exactly three pieces (the
// first of type 30h) and no loop head after the closing.
void whole_stage_inside_the_main_program(const KtJoStageRunResult& a, const Enemy4Run& run) {
    kt_jo_stage_expect_native(a, "ENEMY4.COM");
    ASSERT_GT(a.heads.size(), 50u) << a.child.out.substr(0, 4000);

    // Each schedule record once, on the frame its walk's window first holds
    // it (camera x + 112 for the marked walk, + 110 for the serial one).
    std::vector<KtJoStageBirth> b = kt_jo_stage_births(a.heads);
    enemy4_expect_births(a.heads, b,
                         {{WATCHER, WATCHER_X, 112, true}, {WAVE, WAVE_X, 110, false}, {ATTACKER, ATTACKER_X, 112, true}});

    // The watcher turns by 4 between heads a frame apart while it watches.
    enemy4_expect_watcher_turns(a.heads, WATCHER);

    if (run.whole_schedule) {
        // The side wave: placed on its first frame at the player's height on
        // the side away from the player (camera x + 86 heading left with the
        // player at most 40 right of the camera x, else camera x - 6 heading
        // right), its spawn id FFFFh from then on.
        bool waved = false;
        for (const KtJoStageHead& h : a.heads)
            for (const KtJoStageObject& o : h.objects)
                if (o.type == WAVE && o.frame == 1 && !waved) {
                    waved = true;
                    SCOPED_TRACE("frame " + std::to_string(h.frame));
                    EXPECT_EQ(o.spawn_id, 0xFFFFu);
                    bool left = h.player_x - h.camera_x <= 40;
                    EXPECT_EQ(o.direction, left ? 192u : 64u);
                    int want = (int)h.camera_x + (left ? 86 : -6);
                    EXPECT_LE(std::abs((int)o.x - want), 4)
                        << o.x << " camera " << h.camera_x << " player " << h.player_x;
                    EXPECT_LE(std::abs((int)o.y - (int)h.player_y), 8);
                }
        EXPECT_TRUE(waved);
    }

    // The attacker's pieces: attack A with the player level with it (within
    // 25): three of type 30h ahead of it (direction 192: to the left) at 24,
    // 36 and 12 above.
    std::vector<KtJoStageBirth> pieces;
    for (const KtJoStageBirth& o : b)
        if (o.type >= 0x30 && o.type <= 0x34) pieces.push_back(o);
    if (run.whole_schedule) {
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(pieces[0].type, 0x30u);
    }
    const unsigned y = KT_JO_STAGE_SPAWN_Y;
    std::vector<std::pair<unsigned, unsigned>> at;
    for (const KtJoStageBirth& o : pieces) at.push_back({o.x, o.y});
    std::sort(at.begin(), at.end(), [](auto p, auto q) { return p.second < q.second; });
    EXPECT_EQ(at, (std::vector<std::pair<unsigned, unsigned>>{
                      {ATTACKER_X - 1, y - 36}, {ATTACKER_X - 2, y - 24}, {ATTACKER_X - 1, y - 12}}));

    // The closing: its texts, then the object as type 23 at its place, the
    // clear set by service 9.
    ASSERT_FALSE(a.service9.empty()) << a.child.out.substr(a.child.out.size() > 3000 ? a.child.out.size() - 3000 : 0);
    const KtJoStageHead& nine = a.service9[0];
    EXPECT_TRUE(nine.cleared);
    bool end_there = false;
    for (const KtJoStageObject& o : nine.objects)
        if (o.type == 23 && o.x == run.closing_x && o.y == y) end_there = true;
    EXPECT_TRUE(end_there);
    // It ran on the frame the marked walk's window reached it; its texts
    // went through the main program's text box, which holds the frame loop
    // for some frames before service 9; no loop head after it.
    kt_jo_stage_expect_closing_texts(a, run.closing_x);
    if (run.whole_schedule) {
        EXPECT_FALSE(a.state.empty());
    }
}

// One step of a straight mover in direction d at the pieces' speed in this
// image's direction table: (d - 128) / 16 sideways, nothing up or down.
int step_x(unsigned d) { return ((int)d - 128) / 16; }

// The Japanese image's second section: section 1's own records once each
// after the switch, the shooter's shots, the lob thrower's pairs, the
// burst's pieces, and the closing's five texts through the text box.
void spawners_the_burst_and_the_closing_texts(const KtJoStageRunResult& a, const Enemy4Run&) {
    EXPECT_EQ(a.child.err.find("would run in the interpreter"), std::string::npos);
    const std::vector<KtJoStageHead>& heads = a.heads;
    ASSERT_GT(heads.size(), 100u);
    ASSERT_GE(a.section_1_head, 1);
    EXPECT_GE(heads[(size_t)a.section_1_head].camera_x, (unsigned)SECTION_1_X);
    EXPECT_LT(heads[(size_t)a.section_1_head - 1].camera_x, (unsigned)SECTION_1_X);
    const unsigned y = KT_JO_STAGE_SPAWN_Y;

    // Section 1's own records: once each, after the switch, in the pass after
    // the first head whose camera x + 112 reaches them, at their places.
    std::vector<KtJoStageBirth> b = kt_jo_stage_births(heads);
    const struct {
        unsigned type, x, y, id;
    } records[] = {{DIER, DIER_X, y, 2}, {SHOOTER, SHOOTER_X, y - 30, 3}, {LOB, LOB_X, y, 4}};
    for (const auto& rec : records) {
        SCOPED_TRACE("type " + std::to_string(rec.type));
        int n = 0;
        for (const KtJoStageBirth& o : b) {
            if (o.type != rec.type) continue;
            n++;
            const KtJoStageHead* spawned = kt_jo_stage_expect_spawned_on_reach(heads, o, rec.x);
            ASSERT_NE(spawned, nullptr);
            EXPECT_GE(spawned, &heads[(size_t)a.section_1_head]);
            EXPECT_EQ(o.x, rec.x);
            EXPECT_EQ(o.y, rec.y);
            EXPECT_EQ(o.spawn_id, rec.id);
        }
        EXPECT_EQ(n, 1);
    }

    // Pass by pass (from head i - 1 to head i): what the spawners made, the
    // spawner as head i - 1 shows it; the new objects have made their first
    // step as straight movers when they lie after the spawner.
    int shots = 0, lobs = 0, bursts = 0;
    std::vector<int> shot_passes;  // the loop passes of the shots
    for (size_t i = 1; i < heads.size(); i++) {
        const KtJoStageHead &h = heads[i], &p = heads[i - 1];
        SCOPED_TRACE("frame " + std::to_string(h.frame));
        std::vector<const KtJoStageObject*> made;
        for (const KtJoStageObject& o : h.objects) {
            const KtJoStageObject* q = kt_jo_stage_in_slot(p, o.slot);
            if (!q || q->type != o.type) made.push_back(&o);
        }
        auto services_of = [&](int slot) {
            std::vector<unsigned> v;  // BX of each service 12 of the record in this pass
            for (const KtJoStageService& sv : a.services)
                if (sv.head == (int)i - 1 && sv.slot == slot && sv.number == 12) v.push_back(sv.bx);
            return v;
        };
        for (const KtJoStageObject& s : p.objects) {
            const KtJoStageObject* after = kt_jo_stage_in_slot(h, s.slot);
            if (s.type == SHOOTER && after && after->type == SHOOTER) {
                // A type-47h shot 9 above it in its own direction, with
                // effect 19h, on the frames whose pattern byte is 2.
                int n = 0;
                for (const KtJoStageObject* o : made)
                    if (o->type == SHOT) {
                        n++;
                        EXPECT_EQ(o->direction, s.direction);
                        EXPECT_EQ(o->x, (unsigned)((int)s.x + (o->slot > s.slot ? step_x(o->direction) : 0)));
                        EXPECT_EQ(o->y, s.y - 9);
                    }
                EXPECT_LE(n, 1);
                EXPECT_EQ(services_of(s.slot), n ? std::vector<unsigned>{0x19} : std::vector<unsigned>{});
                if (n) {
                    shot_passes.push_back((int)i);
                    shots++;
                }
            }
            if (s.type == LOB && after && after->type == LOB) {
                // A pair of type 42h 20 above it, directions 32 and 224, both
                // with the vertical speed -10.
                std::vector<unsigned> dirs;
                for (const KtJoStageObject* o : made)
                    if (o->type == LOBBED) {
                        dirs.push_back(o->direction);
                        EXPECT_EQ(o->x, (unsigned)((int)s.x + (o->slot > s.slot ? step_x(o->direction) : 0)));
                        EXPECT_EQ(o->y, s.y - 20);
                        EXPECT_EQ(o->fall, 0xF6u);
                    }
                std::sort(dirs.begin(), dirs.end());
                if (!dirs.empty()) {
                    EXPECT_EQ(dirs, (std::vector<unsigned>{32, 224}));
                    lobs++;
                }
            }
            if (s.type == DIER && after && after->type != DIER) {
                // The burst: types 18-20 in its place; up to nine type-45h
                // pieces at its place, the first four with random directions
                // within 32 of 0 and speeds -12 to -5, then the fixed five,
                // while eight records are free; effects 17h then 1Bh.
                bursts++;
                EXPECT_TRUE(after->type >= 18 && after->type <= 20) << after->type;
                EXPECT_EQ(after->x, s.x);
                EXPECT_EQ(after->y, s.y);
                std::vector<const KtJoStageObject*> pieces;
                for (const KtJoStageObject* o : made)
                    if (o->type == BURST) pieces.push_back(o);
                std::sort(pieces.begin(), pieces.end(), [](auto u, auto v) { return u->slot < v->slot; });
                int free_before = 24;
                for (const KtJoStageObject& o : p.objects) free_before -= o.slot < 24;
                EXPECT_EQ((int)pieces.size(), std::min(9, std::max(0, free_before - 7)));
                const unsigned fixed[5][2] = {{64, 0xF9}, {192, 0xF9}, {32, 0xF8}, {224, 0xF8}, {0, 0xF7}};
                for (size_t k = 0; k < pieces.size(); k++) {
                    const KtJoStageObject* o = pieces[k];
                    EXPECT_EQ(o->x, s.x);
                    EXPECT_EQ(o->y, s.y);
                    if (k < 4) {
                        EXPECT_TRUE(o->direction >= 224 || o->direction < 32) << o->direction;
                        EXPECT_TRUE(o->fall >= 0xF4 && o->fall <= 0xFB) << o->fall;
                    } else {
                        EXPECT_EQ(o->direction, fixed[k - 4][0]);
                        EXPECT_EQ(o->fall, fixed[k - 4][1]);
                    }
                }
                EXPECT_EQ(services_of(s.slot), (std::vector<unsigned>{0x17, 0x1B}));
            }
        }
    }
    EXPECT_GE(shots, 3);
    // Ten passes of the frame loop apart (a pass whose work runs past a
    // vertical sync takes two frames).
    for (size_t k = 1; k < shot_passes.size(); k++) EXPECT_EQ(shot_passes[k] - shot_passes[k - 1], 10);
    EXPECT_GE(lobs, 1);
    EXPECT_EQ(bursts, 1);

    // The closing's five texts through the main program's text box, in
    // order, each with the registers of its row (DS the overlay), the box's
    // pieces and characters as the model draws them; then the clear.
    const struct {
        unsigned si, cx, bx, dx, di;
    } rows[5] = {{0x41EA, 0x0008, 0x040F, 0x0303, 0x0014},
                 {0x41A9, 0x0012, 0x010A, 0x0103, 0x0032},
                 {0x430E, 0x000A, 0x030E, 0x0303, 0x0014},
                 {0x41B7, 0x000C, 0x020D, 0x0103, 0x0032},
                 {0x438A, 0x0008, 0x030F, 0x0303, 0x0014}};
    std::vector<size_t> texts;
    for (size_t k = 0; k < a.services.size(); k++)
        if (a.services[k].number == 34) texts.push_back(k);
    ASSERT_EQ(texts.size(), 5u);
    for (int k = 0; k < 5; k++) {
        SCOPED_TRACE("text " + std::to_string(k + 1));
        const KtJoStageService& sv = a.services[texts[(size_t)k]];
        EXPECT_EQ((std::vector<unsigned>{sv.si, sv.cx, sv.bx, sv.dx, sv.di}),
                  (std::vector<unsigned>{rows[k].si, rows[k].cx, rows[k].bx, rows[k].dx, rows[k].di}));
        EXPECT_EQ(sv.slot, -1);  // SI the text, not a record
        KtBytes text = {(uint8_t)('A' + k), (uint8_t)('a' + k), 0x00};
        EXPECT_EQ(kt_jo_stage_driver_of(a, (int)texts[(size_t)k]),
                  kt_jo_stage_text_box(rows[k].cx, rows[k].di, rows[k].bx, rows[k].dx, text));
    }
    ASSERT_FALSE(a.service9.empty());
    EXPECT_TRUE(a.service9[0].cleared);
    EXPECT_GT(a.service9[0].frame, a.services[texts[4]].frame);
    for (const KtJoStageHead& h : heads) EXPECT_EQ(h.depth, heads[0].depth) << "frame " << h.frame;
}


const Enemy4Run runs[] = {
    {"Japanese_WholeStageInsideTheMainProgram", enemy4_stage_image, &enemy4_module, 1100, SECTION_1_X, {}, false,
     whole_stage_inside_the_main_program, CLOSING_X, true},
    {"Japanese_SpawnersTheBurstAndTheClosingTexts", enemy4_stage_image, &enemy4_module, 1100, SECTION_1_X, {34, 12},
     true, spawners_the_burst_and_the_closing_texts, CLOSING_X, true},
    {"English_WholeStageInsideTheMainProgram", en_enemy4_stage_image, &en_enemy4_module, 900, -1, {}, false,
     whole_stage_inside_the_main_program, EN_CLOSING_X, false},
};

// A run is shown by its name.
void PrintTo(const Enemy4Run& r, std::ostream* os) { *os << r.name; }

class Enemy4StageRun : public KtJoStageRun, public testing::WithParamInterface<Enemy4Run> {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        const Enemy4Run& run = GetParam();
        overlay = run.image();
        overlay_module = run.module;
        stage = 3;
        frame_limit = run.frame_limit;
        section_1_from_x = run.section_1_from_x;
        traced_services = run.traced_services;
        trace_driver = run.trace_driver;
    }
};

TEST_P(Enemy4StageRun, Run) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err.substr(0, 4000));
    ASSERT_EQ(a.child.exit_code, 0);
    GetParam().check(a, GetParam());
}

INSTANTIATE_TEST_SUITE_P(BuildAndCase, Enemy4StageRun, testing::ValuesIn(runs),
                         [](const testing::TestParamInfo<Enemy4Run>& i) { return std::string(i.param.name); });

}  // namespace

}  // namespace enemy4_stage_run_test
