// The ninth stage's run inside the translated main program, for both builds:
// a synthetic ninth-stage overlay (the overlay's data at its offsets,
// nothing of the game's) whose behaviour table names the stage's own
// routines: a walker with its faller, a patroller with its lunge, a riser,
// a chaser by distance that turns into a tinted mover, a watcher that turns
// into a curving shot, the four-mode attacker and the closing object; the
// closing's texts at the build's offsets. Checked from the main program's
// object table at each loop head, the traced services and service 9 against
// a model of the routines.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo_stage.h"
#include "translated/ja/enemy9/enemy9.h"

namespace enemy9_run {

enum : uint16_t {
    PICTURES = 0x2600,  // one word a type
    PATTERN = 0x26F0,   // sprite 0 of slot 0, looped
    BEHAVIOURS = 0x2800,
    WALKER_X = 120,
    PATROL_X = 150,
    ATTACKER_X = 175,
    RISER_X = 200,
    CHASER_X = 230,
    WATCHER_X = 260,
    CLOSING_X = 330,
    RISER_Y = 300,
    CHASER_Y = 280,
    CLOSING_VALUE = 0x0123,
};
enum { WALKER = 1, PATROL = 2, RISER = 3, ATTACKER = 4, CHASER = 5, CLOSING = 6, WATCHER = 7 };

// The image, its closing texts at the build's offsets `texts`: text k is
// the letters 'A' + k, 'a' + k and 00h.
inline KtImage image(const uint16_t (&texts)[3]) {
    KtEnemyImage im = kt_enemy_image("ENEMY9.COM", 0x59);
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // The groups' mode tables.
    kt_jo_stage_groups(im, BEHAVIOURS,
                       {{1, {0x34BE, 0x34E9}}, {2, {0x3700, 0x36FD, 0x3700, 0x3755}}, {3, {0x3483}},
                        {4, {0x3A04, 0x3A45, 0x39A3, 0x39C1}}, {5, {0x36FD}}, {6, {0x3958, 0x3B7D}},
                        {7, {0x3D0C, 0x36FD, 0x36FD, 0x36FD, 0x36FD}}, {8, {0x38E5, 0x36FD, 0x3C7F}}});
    const struct {
        int type, group;
        uint8_t speed_x, gravity;
    } types[] = {{WALKER, 1, 8, 1},     {PATROL, 2, 8, 1},    {RISER, 3, 0, 0},     {ATTACKER, 4, 0, 0},
                 {CHASER, 6, 16, 0},   {CLOSING, 7, 0, 0},   {WATCHER, 8, 2, 0},   {0x30, 5, 0, 0},      {0x31, 5, 0, 0},
                 {0x32, 5, 0, 0},      {0x34, 5, 0, 0}};
    for (const auto& t : types) {
        KtEnemyType d{};
        d.cls = 0, d.strength = 200, d.half_width = 2, d.half_height = 8;
        d.gravity = t.gravity, d.map_collision = t.gravity;
        d.group = (uint8_t)t.group, d.speed_x = t.speed_x, d.speed_y = t.speed_x, d.anim_set = 0xFF;
        d.aux = d.exit = d.tick = 0x0A6C;
        kt_enemy_type(im, t.type, d);
    }
    kt_jo_stage_pictures(im, PICTURES, PATTERN);
    // Directions: d steps (d - 128) / 16 sideways (a test's own table).
    for (int d = 0; d < 256; d++) kt_enemy_direction(im, d, (int16_t)((d - 128) * 64), 0);
    // The bob table and the closing's texts.
    for (int r = 0; r < 8; r++) kt_enemy_word(im, (uint16_t)(ENEMY9_BOB_TABLE + 2 * r), (uint16_t)(r < 4 ? 1 : -1));
    for (int k = 0; k < 3; k++) kt_image_put(im.image, texts[k], {(uint8_t)('A' + k), (uint8_t)('a' + k), 0x00});
    // What the closing's drop passes to service 1.
    kt_enemy_value(im, CLOSING, CLOSING_VALUE);
    const uint16_t y = KT_JO_STAGE_SPAWN_Y;
    for (int s = 0; s < 2; s++)
        kt_enemy_section(im, s,
                         {{WALKER_X, (uint16_t)(y - 40), WALKER, 192, 0xFF},
                          {PATROL_X, y, PATROL, 192, 0xFF},
                          {ATTACKER_X, y, ATTACKER, 192, 0xFF},
                          {RISER_X, RISER_Y, RISER, 0, 0xFF},
                          {CHASER_X, CHASER_Y, CHASER, 192, 0xFF},
                          {WATCHER_X, RISER_Y, WATCHER, 192, 0xFF},
                          {CLOSING_X, y, CLOSING, 0, 0xFF}},
                         {});
    return im.image;
}

// The run's objects against the model: each schedule record once at its
// window; the walker, the patroller and its lunge, the riser, the attacker
// with its volleys, the watcher's curving shot; the closing on the frame the
// window reaches it, holding the frame loop for its text boxes before
// service 9; no address of the overlay interpreted.
inline void expect_stage(const KtJoStageRunResult& a) {
    kt_jo_stage_expect_native(a, "ENEMY9.COM");
    ASSERT_GT(a.heads.size(), 50u) << a.child.out.substr(0, 4000);
    // Every loop head at one native depth.
    for (const KtJoStageHead& h : a.heads) EXPECT_EQ(h.depth, a.heads[0].depth) << "frame " << h.frame;

    // Each schedule record once, on the frame the marked walk's window
    // (camera x + 112) first holds it, at its place.
    std::vector<KtJoStageBirth> b = kt_jo_stage_births(a.heads);
    for (unsigned type : {WALKER, PATROL, ATTACKER, RISER, CHASER, WATCHER}) {
        SCOPED_TRACE("type " + std::to_string(type));
        int n = 0;
        for (const KtJoStageBirth& o : b) {
            if (o.type != type) continue;
            n++;
            unsigned x = type == WALKER ? WALKER_X : type == PATROL ? PATROL_X : type == ATTACKER ? ATTACKER_X
                         : type == RISER ? RISER_X : type == CHASER ? CHASER_X : WATCHER_X;
            ASSERT_NE(kt_jo_stage_expect_spawned_on_reach(a.heads, o, x), nullptr);
        }
        EXPECT_EQ(n, 1);
    }

    // Pairs of consecutive heads (one pass of the frame loop each, which
    // may take two frames): the same record before and after one call of
    // its routine. Records that the camera has passed are no longer run
    // (their counter stays): those pairs are left out.
    struct Step {
        const KtJoStageHead* h0;
        const KtJoStageHead* h1;
        KtJoStageObject p, o;
    };
    auto steps = [&](unsigned type) {
        std::vector<Step> v;
        for (size_t i = 1; i < a.heads.size(); i++) {
            for (const KtJoStageObject& o : a.heads[i].objects)
                for (const KtJoStageObject& p : a.heads[i - 1].objects)
                    if (o.slot == p.slot && o.type == type && p.type == type && (o.frame != p.frame || o.mode != p.mode))
                        v.push_back({&a.heads[i - 1], &a.heads[i], p, o});
        }
        return v;
    };

    // The walker: falls in mode 1 until it stands on the floor, then walks
    // in mode 0 one pixel a frame (speed 8) in its direction, its counter
    // kept within 0-15; it turns only on the frames whose counter is 0
    // (the wrap) or 1 (the first-frame face), towards the player.
    int walked = 0, turned = 0;
    for (const Step& s : steps(WALKER)) {
        SCOPED_TRACE("walker at frame " + std::to_string(s.h1->frame));
        if (s.o.mode == 1) {  // in the air (also for a frame after a landing)
            EXPECT_GE(s.o.y, s.p.y);
            EXPECT_EQ(s.o.x, s.p.x);
            continue;
        }
        EXPECT_EQ(s.o.mode, 0u);
        EXPECT_LE(s.o.frame, 15u);
        EXPECT_EQ(s.o.y, (unsigned)KT_JO_STAGE_FLOOR_Y - 1);
        if (s.p.mode != 0) continue;
        EXPECT_EQ(s.o.frame, (s.p.frame + 1) & 15);
        EXPECT_EQ((int)s.o.x - (int)s.p.x, s.o.direction < 128 ? 1 : -1);
        if (s.o.direction != s.p.direction) {
            turned++;
            EXPECT_LE(s.o.frame, 1u);
            EXPECT_EQ(s.o.direction, s.h1->player_x > s.o.x ? 64u : 192u);
        }
        walked++;
    }
    EXPECT_GT(walked, 40);
    EXPECT_GE(turned, 1);

    // The patroller: its counter within 0-63, reversing at 0; at a player
    // ahead, on a count whose AND 7 is 7, the lunge for ten frames (mode 3),
    // then mode 2 again with that count back.
    int lunges = 0, reversed = 0;
    unsigned lunge_count = 0;
    int lunge_frames = 0;
    for (const Step& s : steps(PATROL)) {
        SCOPED_TRACE("patroller at frame " + std::to_string(s.h1->frame));
        if (s.p.mode == 0 || s.p.mode == 2) {
            if (s.o.mode == 3) {
                EXPECT_EQ(s.o.frame, 0u);
                lunge_count = (s.p.frame + 1) & 63;
                EXPECT_EQ(lunge_count & 7, 7u);
                lunges++;
                lunge_frames = 0;
                continue;
            }
            EXPECT_LE(s.o.frame, 63u);
            if (s.o.frame == 0 && s.p.frame == 63) {
                EXPECT_EQ(s.o.direction, s.p.direction ^ 0x80);
                reversed++;
            }
        } else if (s.p.mode == 3) {
            lunge_frames++;
            if (s.o.mode == 2) {
                EXPECT_EQ(s.p.frame, 9u);
                EXPECT_EQ(s.o.frame, lunge_count);
                EXPECT_EQ(lunge_frames, 10);
            } else {
                EXPECT_EQ(s.o.frame, s.p.frame + 1);
            }
        }
    }
    EXPECT_GE(lunges, 1);
    EXPECT_GE(reversed, 1);

    // The riser: still until frame 19, then up by 2 a frame down to 208.
    int rose = 0;
    for (const Step& s : steps(RISER)) {
        unsigned f = s.o.frame;
        unsigned want = f < 20 ? (unsigned)RISER_Y : std::max(208u, (unsigned)(RISER_Y - 2 * (f - 19)));
        EXPECT_EQ(s.o.y, want) << "riser frame " << f;
        if (s.o.y < s.p.y) rose++;
    }
    EXPECT_EQ(rose, (RISER_Y - 208) / 2);

    // The attacker: bob for 40 frames (y by the bob table at the counter
    // AND 7, +1 for rows 0-3 and -1 for 4-7), attack on frame 6 and leave on
    // frame 8, pause 6 frames, jump on frame 15 to a random place within
    // camera x + 5 .. + 74 and camera y + 45 .. + 144, and bob again.
    const int leave[4] = {40, 8, 6, 15};
    int jumps = 0, attacks = 0, bobs = 0;
    unsigned y = KT_JO_STAGE_SPAWN_Y;
    for (const Step& s : steps(ATTACKER)) {
        SCOPED_TRACE("attacker at frame " + std::to_string(s.h1->frame));
        unsigned next = s.p.frame + 1;
        if ((int)next >= leave[s.p.mode]) {
            EXPECT_EQ(s.o.mode, (s.p.mode + 1) & 3);
            EXPECT_EQ(s.o.frame, 0u);
        } else {
            EXPECT_EQ(s.o.mode, s.p.mode);
            EXPECT_EQ(s.o.frame, next);
        }
        if (s.p.mode == 0) {
            int row = (s.o.mode == 0 ? next : 0) & 7;
            EXPECT_EQ(s.o.y, s.p.y + (row < 4 ? 1u : -1u));
            bobs++;
        } else if (s.p.mode == 3 && s.o.mode == 0) {
            jumps++;
            EXPECT_GE(s.o.x + 2, s.h0->camera_x + 5);
            EXPECT_LE(s.o.x, s.h1->camera_x + 74 + 2);
            EXPECT_GE(s.o.y, s.h0->camera_y + 45);
            EXPECT_LE(s.o.y, s.h0->camera_y + 144);
            EXPECT_EQ(s.o.direction, s.h1->player_x > s.o.x ? 64u : 192u);
        } else {
            EXPECT_EQ(s.o.x, s.p.x);
            EXPECT_EQ(s.o.y, s.p.y);
        }
        // The attack on the frame whose counter is 6: the pattern by the
        // player's place (column within 25 vertically, else the cross when
        // more than 28 away sideways), its pieces born in that frame.
        if (s.p.mode == 1 && next == 6) {
            attacks++;
            std::vector<KtJoStageBirth> made;
            for (const KtJoStageBirth& o : b)
                if (o.frame == s.h1->frame && o.type >= 0x30 && o.type <= 0x34) made.push_back(o);
            int dy = (int)s.h1->player_y - (int)s.p.y, dx = (int)s.h1->player_x - (int)s.p.x;
            bool left = s.p.direction >= 128;
            if (std::abs(dy) <= 22) {
                ASSERT_EQ(made.size(), 3u);
                int f = left ? -1 : 1;
                std::vector<std::pair<unsigned, unsigned>> at, want = {
                    {s.p.x + 2 * f, s.p.y - 24}, {s.p.x + f, s.p.y - 36}, {s.p.x + f, s.p.y - 12}};
                for (const KtJoStageBirth& o : made) {
                    EXPECT_EQ(o.type, 0x30u);
                    at.push_back({o.x, o.y});
                }
                EXPECT_EQ(at, want);
            } else if (std::abs(dy) >= 28 && std::abs(dx) >= 32) {
                ASSERT_EQ(made.size(), 4u);
                std::vector<unsigned> dirs;
                unsigned newest = 0xFFFF;
                for (const KtJoStageObject& o : s.h1->objects)
                    if (o.type == 0x31) newest = std::min(newest, o.frame);
                for (const KtJoStageObject& o : s.h1->objects)
                    if (o.type == 0x31 && o.frame == newest) {
                        EXPECT_EQ(o.x, s.p.x);
                        EXPECT_EQ(o.y, s.p.y - 16);
                        dirs.push_back(o.direction);
                    }
                unsigned base = left ? 0x30 : 0x10;
                EXPECT_EQ(dirs, (std::vector<unsigned>{base, base + 64, base + 128, base + 192}));
            }
        }
    }
    EXPECT_GE(bobs, 60);
    EXPECT_GE(attacks, 2);
    EXPECT_GE(jumps, 1);
    (void)y;

    // The watcher: faces the player (64 or 192) until the player is at
    // most 40 away, then mode 2/2 and the curving shot: its turn per call
    // T = +-2 for its frames 1-12 and 21-25, 8T for 13-20, none after 25;
    // freed after frame 30 (its record gone from the next head on).
    int curved = 0;
    bool shot_ended = false;
    int turn = 0;
    for (size_t i = 1; i < a.heads.size(); i++) {
        for (const KtJoStageObject& p : a.heads[i - 1].objects) {
            if (p.type != WATCHER) continue;
            const KtJoStageObject* o = nullptr;
            for (const KtJoStageObject& q : a.heads[i].objects)
                if (q.slot == p.slot && q.type == WATCHER) o = &q;
            SCOPED_TRACE("watcher at frame " + std::to_string(a.heads[i].frame));
            if (p.mode == 0) {
                ASSERT_NE(o, nullptr);
                if (o->mode == 0) {
                    EXPECT_TRUE(o->direction == 64 || o->direction == 192);
                }
                continue;
            }
            if (p.mode != 2) continue;
            if (p.frame >= 30) {  // the call of frame 31 frees it
                EXPECT_EQ(o, nullptr);
                shot_ended = true;
                continue;
            }
            ASSERT_NE(o, nullptr);
            unsigned f = o->frame;
            if (f == 1) continue;  // aimed by service 28 on its first frame
            int d = (int8_t)(uint8_t)(o->direction - p.direction);
            if (f == 2) turn = d;
            EXPECT_TRUE(turn == 2 || turn == -2) << turn;
            int want = f <= 12 || (f >= 21 && f <= 25) ? turn : f <= 20 ? 8 * turn : 0;
            EXPECT_EQ(d, (int)(int8_t)(uint8_t)want) << "frame " << f;
            curved++;
        }
    }
    EXPECT_GE(curved, 25);
    EXPECT_TRUE(shot_ended);

    // The closing: on the frame the window reaches it, its three texts
    // through the main program's text box (which holds the frame loop for
    // some frames), then service 9 with the stage cleared; the state bytes
    // and the mode come only after service 9.
    ASSERT_FALSE(a.service9.empty());
    const KtJoStageHead& nine = a.service9[0];
    EXPECT_TRUE(nine.cleared);
    bool there = false;
    for (const KtJoStageObject& o : nine.objects)
        if (o.type == CLOSING) {
            there = true;
            EXPECT_EQ(o.x, (unsigned)CLOSING_X);
            EXPECT_EQ(o.mode, 0u);
            EXPECT_EQ(o.strength, 200u);
        }
    EXPECT_TRUE(there);
    kt_jo_stage_expect_closing_texts(a, CLOSING_X);
    EXPECT_FALSE(a.state.empty());
}

// The services the closing's checks trace.
inline std::vector<int> traced() { return {34, 1, 15}; }

// The closing through the main program (a run with traced() and the driver
// traced): its three texts in order, each with the registers of its row
// (SI the build's text `si`, DS the overlay, so no record), the box's
// pieces and characters as the model draws them, all before service 9;
// then the drop (service 1 with the closing type's value word and its
// offset), service 9, and service 15 with 9C04h from the record reset to
// strength FFh in mode 4.
inline void expect_closing(const KtJoStageRunResult& a, const uint16_t (&si)[3]) {
    const struct {
        unsigned bx, cx, dx, di;
    } rows[3] = {{0x0211, 0x0004, 0x0303, 0x0014}, {0x010A, 0x0012, 0x0103, 0x0032}, {0x0211, 0x0004, 0x0303, 0x0014}};
    ASSERT_FALSE(a.service9.empty());
    const KtJoStageHead& nine = a.service9[0];
    int closing_slot = -1;
    for (const KtJoStageObject& o : nine.objects)
        if (o.type == CLOSING) closing_slot = o.slot;
    ASSERT_GE(closing_slot, 0);
    std::vector<size_t> texts, drops, ends;
    for (size_t k = 0; k < a.services.size(); k++) {
        const KtJoStageService& sv = a.services[k];
        if (sv.number == 34) texts.push_back(k);
        if (sv.number == 1 && sv.slot == closing_slot) drops.push_back(k);
        if (sv.number == 15) ends.push_back(k);
    }
    ASSERT_EQ(texts.size(), 3u);
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE("text " + std::to_string(k + 1));
        const KtJoStageService& sv = a.services[texts[(size_t)k]];
        EXPECT_EQ((std::vector<unsigned>{sv.si, sv.bx, sv.cx, sv.dx, sv.di}),
                  (std::vector<unsigned>{si[k], rows[k].bx, rows[k].cx, rows[k].dx, rows[k].di}));
        EXPECT_EQ(sv.slot, -1);  // DS:SI the text, not a record
        EXPECT_EQ(sv.head, (int)a.heads.size() - 1);  // in the pass after the last head
        EXPECT_LT(sv.frame, nine.frame);
        KtBytes text = {(uint8_t)('A' + k), (uint8_t)('a' + k), 0x00};
        EXPECT_EQ(kt_jo_stage_driver_of(a, (int)texts[(size_t)k]),
                  kt_jo_stage_text_box(rows[k].cx, rows[k].di, rows[k].bx, rows[k].dx, text));
    }
    ASSERT_EQ(drops.size(), 1u);
    const KtJoStageService& drop = a.services[drops[0]];
    EXPECT_GT(drops[0], texts[2]);
    EXPECT_EQ(drop.dx, (unsigned)CLOSING_VALUE);
    EXPECT_EQ(drop.bx, (unsigned)(ENEMY9_VALUE_TABLE + 2 * CLOSING));
    EXPECT_EQ(drop.record.strength, 200u);
    EXPECT_EQ(drop.record.mode, 0u);
    ASSERT_EQ(ends.size(), 1u);
    const KtJoStageService& end = a.services[ends[0]];
    EXPECT_GT(ends[0], drops[0]);
    EXPECT_GE(end.frame, nine.frame);
    EXPECT_EQ(end.dx, 0x9C04u);
    EXPECT_EQ(end.slot, closing_slot);
    EXPECT_EQ(end.record.type, (unsigned)CLOSING);
    EXPECT_EQ(end.record.mode, 4u);
    EXPECT_EQ(end.record.frame, 0u);
    EXPECT_EQ(end.record.strength, 0xFFu);
    EXPECT_EQ(end.record.x, (unsigned)CLOSING_X);
}

}  // namespace enemy9_run
