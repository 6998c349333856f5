// The English fourth stage's overlay inside the translated main program: a
// synthetic "en/ENEMY4.COM" (the file ENEMY4.COM of the English game) whose
// behaviour table names the stage's routines by group and mode (a circle
// watcher, the triple attacker, a side wave, the closing), its texts at the
// English build's offsets, read and started by the main program and run
// through its frame loop with the player walking right. Checked against a
// model of the routines: each schedule record once at its window; the
// watcher turning by 4 a frame; the attacker's three pieces at their
// places; the closing, through the English build's own entry, holding the
// frame loop for its text boxes and then ending the stage (type 23 at its
// place, the clear flag); no address of the overlay interpreted.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo_stage.h"
#include "tests/translated/ja/enemy4/enemy4_stage_checks.h"
#include "translated/en/enemy4/en_enemy4.h"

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
                          {CLOSING_X, y, CLOSING, 0, 0xFF}},
                         {{WAVE_X, y, WAVE, 0, 0xFF}});
    // The English main program reads at most 47D0h bytes.
    im.image.file.resize(0x47D0);
    return im.image;
}

class EnEnemy4StageRun : public KtJoStageRun {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        overlay = en_enemy4_stage_image();
        overlay_module = &en_enemy4_module;
        stage = 3;
        frame_limit = 900;
    }
};

TEST_F(EnEnemy4StageRun, WholeStageInsideTheMainProgram) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err.substr(0, 4000));
    ASSERT_EQ(a.child.exit_code, 0);
    kt_jo_stage_expect_native(a, "ENEMY4.COM");
    ASSERT_GT(a.heads.size(), 50u) << a.child.out.substr(0, 4000);

    // Each record once, on the frame its walk's window first holds it
    // (camera x + 112 for the marked walk, + 110 for the serial one).
    std::vector<KtJoStageBirth> b = kt_jo_stage_births(a.heads);
    enemy4_expect_births(a.heads, b,
                         {{WATCHER, WATCHER_X, 112, true}, {WAVE, WAVE_X, 110, false}, {ATTACKER, ATTACKER_X, 112, true}});

    // The watcher turns by 4 between heads a frame apart while it watches.
    enemy4_expect_watcher_turns(a.heads, WATCHER);

    // Attack A with the player level with the attacker: three of type 30h
    // to its left at 36, 24 and 12 above.
    std::vector<std::pair<unsigned, unsigned>> at;
    for (const KtJoStageBirth& o : b)
        if (o.type >= 0x30 && o.type <= 0x34) at.push_back({o.x, o.y});
    std::sort(at.begin(), at.end(), [](auto p, auto q) { return p.second < q.second; });
    const unsigned y = KT_JO_STAGE_SPAWN_Y;
    EXPECT_EQ(at, (std::vector<std::pair<unsigned, unsigned>>{
                      {ATTACKER_X - 1, y - 36}, {ATTACKER_X - 2, y - 24}, {ATTACKER_X - 1, y - 12}}));

    // The closing: the text boxes hold the frame loop after its window was
    // reached; then type 23 at its place and the clear by service 9.
    ASSERT_FALSE(a.service9.empty()) << a.child.out.substr(a.child.out.size() > 3000 ? a.child.out.size() - 3000 : 0);
    const KtJoStageHead& nine = a.service9[0];
    EXPECT_TRUE(nine.cleared);
    bool end_there = false;
    for (const KtJoStageObject& o : nine.objects)
        if (o.type == 23 && o.x == CLOSING_X && o.y == y) end_there = true;
    EXPECT_TRUE(end_there);
    kt_jo_stage_expect_closing_texts(a, CLOSING_X);
}

}  // namespace
