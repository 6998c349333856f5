// The fourth stage's overlay inside the translated main program: a synthetic
// "ENEMY4.COM" whose behaviour table names the stage's own routines (a
// circle watcher, a side wave, the triple attacker, the closing) and whose
// schedule crosses the camera's path, read and started by the main program
// from the stage's story overlay and run through its frame loop with the
// player walking right. Checked from the main program's object table at each
// loop head and service 9 against a model of the routines: each schedule
// record appears once as the camera reaches it; the watcher turns by 4 a
// frame; the side wave enters from the side away from the player; the
// attacker's pieces appear at their places relative to it; the closing runs
// its texts through the main program's text service and ends the stage (type
// 23 at its place, the clear flag); no address of the overlay runs in the
// interpreter.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo_stage.h"
#include "translated/ja/enemy4/enemy4.h"

namespace {

enum : uint16_t {
    PICTURES = 0x2600,  // one word a type
    PATTERN = 0x26F0,   // sprite 0 of slot 0, looped
    BEHAVIOURS = 0x2800,
    WATCHER_X = 120,
    WAVE_X = 140,
    ATTACKER_X = 160,
    CLOSING_X = 240,
};
enum { WATCHER = 1, WAVE = 2, ATTACKER = 3, CLOSING = 6 };

KtImage enemy4_stage_image() {
    KtEnemyImage im = kt_enemy_image("ENEMY4.COM", 0x54);
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // The groups' mode tables: the watcher, then a straight mover; the side
    // wave; the attacker, idle after its attack; the attacker's pieces, which
    // stay where they are made; the closing; what it leaves.
    const struct {
        int group;
        uint16_t modes[3];
    } groups[] = {{1, {0x35C7, 0x3628, 0}}, {2, {0x36BD, 0, 0}}, {3, {0x3B42, 0x1090, 0x1090}},
                  {4, {0x1090, 0, 0}},      {5, {0x3E09, 0, 0}}, {9, {0x1090, 0, 0}}};
    uint16_t at = BEHAVIOURS + 2 * 20;
    for (const auto& g : groups) {
        kt_enemy_word(im, (uint16_t)(BEHAVIOURS + 2 * g.group), at);
        for (uint16_t r : g.modes)
            if (r) kt_enemy_word(im, at, r), at += 2;
    }
    const struct {
        int type, group;
        uint8_t speed_x;
    } types[] = {{WATCHER, 1, 2}, {WAVE, 2, 4}, {ATTACKER, 3, 0}, {0x30, 4, 0}, {0x31, 4, 0},
                 {0x32, 4, 0},    {0x34, 4, 0}, {CLOSING, 5, 0},  {23, 9, 0}};
    for (const auto& t : types) {
        KtEnemyType d{};
        d.cls = 0, d.strength = 9, d.half_width = 2, d.half_height = 8;
        d.group = (uint8_t)t.group, d.speed_x = t.speed_x, d.speed_y = t.speed_x, d.anim_set = 0xFF;
        d.aux = d.exit = d.tick = 0x0A6C;
        kt_enemy_type(im, t.type, d);
    }
    for (int t = 0; t < 100; t++) kt_enemy_word(im, (uint16_t)(PICTURES + 2 * t), PATTERN);
    kt_enemy_word(im, PATTERN, 0x0000);
    kt_enemy_word(im, PATTERN + 2, 0x0000);
    kt_enemy_word(im, PATTERN + 4, 0xFFFF);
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
    for (int s = 0; s < 2; s++)
        kt_enemy_section(im, s,
                         {{WATCHER_X, (uint16_t)(y - 40), WATCHER, 0, 0xFF},
                          {ATTACKER_X, y, ATTACKER, 192, 0xFF},
                          {CLOSING_X, y, CLOSING, 0, 0xFF}},
                         {{WAVE_X, y, WAVE, 0, 0xFF}});
    return im.image;
}

class Enemy4StageRun : public KtJoStageRun {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        overlay = enemy4_stage_image();
        overlay_module = &enemy4_module;
        stage = 3;
        frame_limit = 900;
    }
};

const KtJoStageHead* head_before(const std::vector<KtJoStageHead>& heads, int f) {
    const KtJoStageHead* last = nullptr;
    for (const KtJoStageHead& h : heads)
        if (h.frame < f) last = &h;
    return last;
}

TEST_F(Enemy4StageRun, WholeStageInsideTheMainProgram) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err.substr(0, 4000));
    ASSERT_EQ(a.child.exit_code, 0);
    EXPECT_NE(a.child.err.find("open \"A:ENEMY4.COM\""), std::string::npos);
    EXPECT_EQ(a.child.err.find("ENEMY4.COM: far call"), std::string::npos);
    EXPECT_EQ(a.child.err.find("would run in the interpreter"), std::string::npos);
    ASSERT_GT(a.heads.size(), 50u) << a.child.out.substr(0, 4000);

    // Each schedule record once, on the frame its walk's window first holds
    // it (camera x + 112 for the marked walk, + 110 for the serial one).
    std::vector<KtJoStageBirth> b = kt_jo_stage_births(a.heads);
    const struct {
        unsigned type, x, reach;
    } records[] = {{WATCHER, WATCHER_X, 112}, {WAVE, WAVE_X, 110}, {ATTACKER, ATTACKER_X, 112}};
    for (const auto& rec : records) {
        SCOPED_TRACE("type " + std::to_string(rec.type));
        int n = 0;
        for (const KtJoStageBirth& o : b) {
            if (o.type != rec.type) continue;
            n++;
            const KtJoStageHead* spawned = head_before(a.heads, o.frame);
            ASSERT_NE(spawned, nullptr);
            const KtJoStageHead* before = head_before(a.heads, spawned->frame);
            ASSERT_NE(before, nullptr);
            EXPECT_GE(spawned->camera_x + rec.reach, rec.x) << "frame " << o.frame;
            EXPECT_LT(before->camera_x + rec.reach, rec.x) << "frame " << o.frame;
            if (rec.type != WAVE) EXPECT_EQ(o.x, rec.x);
        }
        EXPECT_EQ(n, 1);
    }

    // The watcher turns by 4 between heads a frame apart while it watches.
    bool turned = false;
    for (size_t i = 1; i < a.heads.size(); i++)
        for (const KtJoStageObject& o : a.heads[i].objects)
            for (const KtJoStageObject& p : a.heads[i - 1].objects)
                if (o.slot == p.slot && o.type == WATCHER && p.type == WATCHER && p.mode == 0 && o.mode == 0 &&
                    a.heads[i].frame == a.heads[i - 1].frame + 1) {
                    EXPECT_EQ(o.direction, (p.direction + 4) & 0xFF);
                    turned = true;
                }
    EXPECT_TRUE(turned);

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
                EXPECT_LE(std::abs((int)o.x - want), 4) << o.x << " camera " << h.camera_x << " player " << h.player_x;
                EXPECT_LE(std::abs((int)o.y - (int)h.player_y), 8);
            }
    EXPECT_TRUE(waved);

    // The attacker's pieces: attack A with the player level with it (within
    // 25): three of type 30h ahead of it (direction 192: to the left) at 24,
    // 36 and 12 above.
    std::vector<KtJoStageBirth> pieces;
    for (const KtJoStageBirth& o : b)
        if (o.type >= 0x30 && o.type <= 0x34) pieces.push_back(o);
    ASSERT_EQ(pieces.size(), 3u);
    const unsigned y = KT_JO_STAGE_SPAWN_Y;
    EXPECT_EQ(pieces[0].type, 0x30u);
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
        if (o.type == 23 && o.x == CLOSING_X && o.y == y) end_there = true;
    EXPECT_TRUE(end_there);
    // It ran on the frame the marked walk's window reached it; its five
    // texts went through the main program's text box, which holds the frame
    // loop for some frames before service 9; no loop head after it.
    const KtJoStageHead& last = a.heads.back();
    EXPECT_GE(last.camera_x + 112, (unsigned)CLOSING_X);
    const KtJoStageHead* before = head_before(a.heads, last.frame);
    ASSERT_NE(before, nullptr);
    EXPECT_LT(before->camera_x + 112, (unsigned)CLOSING_X);
    EXPECT_GT(nine.frame, last.frame + 5);
    EXPECT_FALSE(a.state.empty());
}

}  // namespace
