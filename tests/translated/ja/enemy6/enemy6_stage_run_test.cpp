// The sixth stage's overlay inside the translated main program: a synthetic
// "ENEMY6.COM" (the overlay's data at its offsets, nothing of the game's)
// whose schedule brings a chain, a dropper over marked map codes, a jumper,
// a side clinger, a homing object and the closing object into view, read and
// started by the main program from the sixth stage's story overlay and run
// through the frame loop with the player walking right and swinging the
// whip. Checked from the main program's object table at each loop head and
// service 9 against a model of the routines: the chain's body in the slots
// after its head in spawn order, each follower where its leader stood two
// frames before, the head's strength lowered by whip hits on its followers
// (a point a follower, then nothing during its countdown); the dropper
// hanging until its pattern's step 7, dropping, settling on a marked code
// on a 16-line row and back at its height 50 frames later; the jumper's
// take-off every 64 frames and its shots; the clinger turning back every
// frame on the ground; the homing object through its four phases; the
// hopping walker's jumps every 32 frames, turning round, flying under
// gravity and landing at its take-off height; the closing object's type-23
// record and service 9; no address of the overlay runs in the interpreter.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <map>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo_stage.h"
#include "translated/ja/enemy6/enemy6.h"

namespace enemy6_stage_run_test {

namespace {

enum : uint16_t {
    PICTURES = 0x2600,  // one word a type: its table of patterns by image
    IMAGES = 0x2700,    // sixteen images, each the pattern below
    PATTERN = 0x2740,   // eight steps of sprite 0 of slot 0, looped
    BEHAVIOURS = 0x2800,
    HEAD_X = 150, DROPPER_X = 130, JUMPER_X = 175, CLINGER_X = 190, HOMING_X = 210, HOPPER_X = 230, CLOSE_X = 380,
    HEAD_Y = KT_JO_STAGE_SPAWN_Y, DROPPER_Y = 200, HOMING_Y = 280,
    // The dropper settles where service 45 (the main program's answer: DL as
    // passed, the low byte of the point's y) gives a marked code.
    MARKED_FROM = 0x20, MARKED_TO = 0x2F,
};
enum {
    HEAD = 1, DROPPER = 3, JUMPER = 4, CLINGER = 5, HOMING = 6, HOPPER = 7, CLOSING = 8,
    FOLLOWER = 48, LAST_FOLLOWER = 49, AIMED = 50, SHOT = 68,
};

KtImage stage6_image() {
    KtEnemyImage im = kt_enemy_image("ENEMY6.COM", 0x56);
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // The groups' mode tables: the chain's head and its followers, the
    // dropper, the jumper, the clinger, the homing object's four phases
    // (mode 2 unused), the closing object, and what only moves or stays.
    kt_jo_stage_groups(im, BEHAVIOURS,
                       {{1, {0x3A39}},
                        {2, {0x3C9D}},
                        {3, {0x345F, 0x348E, 0x34DF}},
                        {4, {0x3754, 0x3778}},
                        {5, {0x37C7, 0x37C7}},
                        {6, {0x39CC, 0x397D, 0x1090, 0x399F, 0x39F7}},
                        {7, {0x372D}},
                        {8, {0x3D38}},
                        {9, {0x1090}},
                        {10, {0x390E, 0x3948}}});
    const struct {
        int type, group;
        uint8_t gravity, map, flags, speed, stays;
        uint16_t half_height;
    } types[] = {{HEAD, 1, 0, 0, 0, 16, 1, 8},       {FOLLOWER, 2, 0, 0, 0, 0, 1, 40}, {LAST_FOLLOWER, 2, 0, 0, 0, 0, 1, 40},
                 {DROPPER, 3, 0, 1, 0, 0, 1, 8},    {JUMPER, 4, 0, 0, 0, 0, 1, 8},   {CLINGER, 5, 1, 1, 0, 1, 1, 12},
                 {HOMING, 6, 0, 0, 0, 1, 1, 8},     {AIMED, 7, 0, 0, 0, 2, 0, 4},    {SHOT, 7, 0, 0, 0, 2, 0, 4},
                 {CLOSING, 8, 0, 0, 0, 0, 0, 8},    {23, 9, 0, 0, 0, 0, 0, 8},       {HOPPER, 10, 0, 0, 0, 8, 1, 8}};
    for (const auto& t : types) {
        KtEnemyType d{};
        d.cls = t.type == FOLLOWER || t.type == LAST_FOLLOWER, d.strength = 100, d.gravity = t.gravity, d.map_collision = t.map, d.flags = t.flags;
        d.group = (uint8_t)t.group, d.half_width = 2, d.half_height = t.half_height;
        d.speed_x = d.speed_y = t.speed, d.off_screen = t.stays ? 0xFF : 0, d.anim_set = 0;
        d.aux = d.exit = d.tick = 0x1090;
        kt_enemy_type(im, t.type, d);
    }
    for (int t = 0; t < 100; t++) kt_enemy_word(im, (uint16_t)(PICTURES + 2 * t), IMAGES);
    for (int i = 0; i < 16; i++) kt_enemy_word(im, (uint16_t)(IMAGES + 2 * i), PATTERN);
    for (int s = 0; s < 8; s++) kt_enemy_word(im, (uint16_t)(PATTERN + 4 * s), 0), kt_enemy_word(im, (uint16_t)(PATTERN + 4 * s + 2), 0);
    kt_enemy_word(im, PATTERN + 32, 0xFFFF);
    // Directions: d steps (d - 128) / 16 sideways (a test's own table).
    for (int d = 0; d < 256; d++) kt_enemy_direction(im, d, (int16_t)((d - 128) * 64), 0);
    // The stage's two tables: the marked codes, and the head's path (on
    // after 20, turning one way, the other, on at 10; the aiming stand's
    // shots would take the records that the jumper's need).
    KtBytes cells(256, 0);
    for (int c = MARKED_FROM; c <= MARKED_TO; c++) cells[c] = 1;
    kt_image_put(im.image, ENEMY6_CELL_TABLE, cells);
    const uint16_t path[] = {0x3B4A, 0x3B5C, 0x3B72, 0x3BF1, 0xFFFF};
    for (int k = 0; k < 5; k++) kt_enemy_word(im, (uint16_t)(ENEMY6_PATH_TABLE + 2 * k), path[k]);
    const uint16_t y = KT_JO_STAGE_SPAWN_Y;
    for (int s = 0; s < 2; s++)
        kt_enemy_section(im, s,
                         {{DROPPER_X, DROPPER_Y, DROPPER, 0, 0xFF},
                          {HEAD_X, HEAD_Y, HEAD, 64, 0xFF},
                          {JUMPER_X, y, JUMPER, 0, 0xFF},
                          {CLINGER_X, (uint16_t)(KT_JO_STAGE_FLOOR_Y - 12), CLINGER, 64, 0xFF},
                          {HOMING_X, HOMING_Y, HOMING, 0, 0xFF},
                          {HOPPER_X, y, HOPPER, 64, 0xFF},
                          {CLOSE_X, y, CLOSING, 0, 0xFF}},
                         {});
    return im.image;
}

class Enemy6StageRun : public KtJoStageRun {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        overlay = stage6_image();
        overlay_module = &enemy6_module;
        stage = 5;
        frame_limit = 1800;
    }
};

TEST_F(Enemy6StageRun, WholeStageInsideTheMainProgram) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err.substr(a.child.err.size() > 3000 ? a.child.err.size() - 3000 : 0));
    ASSERT_EQ(a.child.exit_code, 0);
    kt_jo_stage_expect_native(a, "ENEMY6.COM");
    ASSERT_GT(a.heads.size(), 50u) << a.child.out.substr(0, 4000);
    ASSERT_FALSE(a.service9.empty()) << a.child.out.substr(a.child.out.size() > 3000 ? a.child.out.size() - 3000 : 0);
    const std::vector<KtJoStageHead>& hs = a.heads;

    // Each schedule record once, at its place, as the marked walk's window
    // (camera x + 112) reaches it.
    std::vector<KtJoStageBirth> b = kt_jo_stage_births(hs);
    const struct {
        unsigned type, x;
    } records[] = {{DROPPER, DROPPER_X}, {HEAD, HEAD_X}, {JUMPER, JUMPER_X},
                   {CLINGER, CLINGER_X}, {HOMING, HOMING_X}, {HOPPER, HOPPER_X}};
    for (const auto& rec : records) {
        SCOPED_TRACE("type " + std::to_string(rec.type));
        int n = 0;
        for (const KtJoStageBirth& o : b)
            if (o.type == rec.type) {
                n++;
                const KtJoStageHead* spawned = kt_jo_stage_head_before(hs, o.frame);
                ASSERT_NE(spawned, nullptr);
                EXPECT_GE(spawned->camera_x + 112, rec.x);
            }
        EXPECT_EQ(n, 1);
    }

    // The chain: on the head's first frame its ten followers take the ten
    // slots after it (nine of type 48, then 49) at its x and the camera's
    // y + 100, in its direction.
    const KtJoStageHead* built = nullptr;
    int head_slot = -1;
    for (const KtJoStageHead& h : hs) {
        const KtJoStageObject* o = kt_jo_stage_first_of_type(h, HEAD);
        if (o && o->frame == 1) built = &h, head_slot = o->slot;
    }
    ASSERT_NE(built, nullptr);
    for (int k = 1; k <= 10; k++) {
        const KtJoStageObject* f = kt_jo_stage_in_slot(*built, head_slot + k);
        ASSERT_NE(f, nullptr) << k;
        EXPECT_EQ(f->type, k < 10 ? (unsigned)FOLLOWER : (unsigned)LAST_FOLLOWER) << k;
    }
    // From then on each follower stands where the record before it stood
    // two frames earlier (the third entry of its history), with its
    // direction; checked over heads one frame apart.
    int trailed = 0;
    for (size_t i = 2; i < hs.size(); i++) {
        if (hs[i].frame != hs[i - 2].frame + 2 || hs[i - 2].frame <= built->frame) continue;
        for (int k = 1; k <= 10; k++) {
            const KtJoStageObject* f = kt_jo_stage_in_slot(hs[i], head_slot + k);
            const KtJoStageObject* leader = kt_jo_stage_in_slot(hs[i - 2], head_slot + k - 1);
            if (!f || !leader || (k == 1 && leader->type != HEAD) || (f->type != FOLLOWER && f->type != LAST_FOLLOWER))
                continue;
            ASSERT_EQ(f->x, leader->x) << "frame " << hs[i].frame << " follower " << k;
            ASSERT_EQ(f->y, leader->y) << "frame " << hs[i].frame << " follower " << k;
            ASSERT_EQ(f->direction, leader->direction) << "frame " << hs[i].frame << " follower " << k;
            trailed++;
        }
    }
    EXPECT_GT(trailed, 100);
    // The head only loses strength through its followers (its own +8 keeps
    // the player's shots off it): a point for each follower hit while the
    // countdown it read last frame was 0, so at most ten in one frame, and
    // then nothing for the five frames of the countdown.
    std::vector<int> charged;
    unsigned last = 100;
    for (const KtJoStageHead& h : hs) {
        const KtJoStageObject* o = kt_jo_stage_in_slot(h, head_slot);
        if (!o || o->type != HEAD) continue;
        if (o->strength != last) {
            EXPECT_LT(o->strength, last) << "frame " << h.frame;
            EXPECT_LE(last - o->strength, 10u) << "frame " << h.frame;
            charged.push_back(h.frame);
            last = o->strength;
        }
    }
    EXPECT_FALSE(charged.empty());
    for (size_t k = 1; k < charged.size(); k++) EXPECT_GE(charged[k] - charged[k - 1], 5);

    // The dropper: hangs at its height in mode 0 until its pattern's step 7,
    // then falls (mode 1) until the low byte of its next y is a marked code,
    // settles on the 16-line row at or below it (mode 2), and 50 frames later
    // is back at its height in mode 0.
    std::vector<std::pair<int, unsigned>> modes;  // frame, mode
    int settled = 0, home_again = 0;
    for (const KtJoStageHead& h : hs) {
        const KtJoStageObject* o = kt_jo_stage_first_of_type(h, DROPPER);
        if (!o) continue;
        if (modes.empty() || modes.back().second != o->mode) modes.push_back({h.frame, o->mode});
        if (o->mode == 0) {
            EXPECT_EQ(o->y, (unsigned)DROPPER_Y) << "frame " << h.frame;
        }
        if (o->mode == 2) {
            EXPECT_EQ(o->y & 15, 0u) << "frame " << h.frame;
            EXPECT_GE(o->y & 0xFF, (unsigned)MARKED_FROM) << "frame " << h.frame;
            EXPECT_LE(o->y & 0xFF, (unsigned)MARKED_TO + 1) << "frame " << h.frame;
            settled++;
        }
    }
    ASSERT_GE(modes.size(), 4u);
    EXPECT_EQ(modes[0].second, 0u);
    EXPECT_EQ(modes[1].second, 1u);
    EXPECT_EQ(modes[2].second, 2u);
    EXPECT_EQ(modes[3].second, 0u);
    EXPECT_EQ(modes[3].first - modes[2].first, 50);
    home_again = modes[3].first;
    EXPECT_GT(settled, 0);
    EXPECT_GT(home_again, 0);

    // The jumper: takes off when its counter masked to 0-63 is 0, two type-68
    // shots on its tenth airborne frame, lands back at its height in mode 0.
    int takeoffs = 0;
    for (size_t i = 1; i < hs.size(); i++) {
        const KtJoStageObject* o = kt_jo_stage_first_of_type(hs[i], JUMPER);
        const KtJoStageObject* p = kt_jo_stage_first_of_type(hs[i - 1], JUMPER);
        if (!o || !p) continue;
        if (p->mode == 0 && o->mode == 1) {
            takeoffs++;
            EXPECT_EQ(p->frame, 63u) << "frame " << hs[i].frame;
        }
        if (o->mode == 0) {
            EXPECT_EQ(o->y, (unsigned)KT_JO_STAGE_SPAWN_Y);
        }
    }
    EXPECT_GT(takeoffs, 0);
    int pairs = 0;
    for (const KtJoStageBirth& o : b) pairs += o.type == SHOT;
    EXPECT_GT(pairs, 0);

    // The clinger on the floor: the ground flag turns it back on every frame.
    int turned = 0;
    for (size_t i = 1; i < hs.size(); i++) {
        if (hs[i].frame != hs[i - 1].frame + 1) continue;
        const KtJoStageObject* o = kt_jo_stage_first_of_type(hs[i], CLINGER);
        const KtJoStageObject* p = kt_jo_stage_first_of_type(hs[i - 1], CLINGER);
        if (!o || !p || p->frame < 3) continue;
        EXPECT_EQ(o->direction, (p->direction + 128) & 0xFF) << "frame " << hs[i].frame;
        turned++;
    }
    EXPECT_GT(turned, 10);

    // The homing object's phases in order, each as many frames as its
    // routine counts (the switch on the frame the count reaches): mode 0
    // 16, mode 1 50, mode 3 51 (without a hit: above 50), mode 4 16, then
    // mode 0 again.
    std::vector<std::pair<int, unsigned>> phases;
    for (const KtJoStageHead& h : hs) {
        const KtJoStageObject* o = kt_jo_stage_first_of_type(h, HOMING);
        if (o && (phases.empty() || phases.back().second != o->mode)) phases.push_back({h.frame, o->mode});
    }
    const unsigned order[] = {0, 1, 3, 4, 0};
    const int lasts[] = {16, 50, 51, 16};
    ASSERT_GE(phases.size(), 5u);
    for (int k = 0; k < 5; k++) EXPECT_EQ(phases[k].second, order[k]) << k;
    // (The first head already shows its first frame: 15 heads for phase 0.)
    EXPECT_EQ(phases[1].first - phases[0].first, lasts[0] - 1);
    for (int k = 1; k < 4; k++) EXPECT_EQ(phases[k + 1].first - phases[k].first, lasts[k]) << k;

    // The hopping walker, against a model over heads one frame apart: on the
    // ground (mode 0) it walks a pixel a frame (speed 8 eighths) on its side
    // at its take-off height; the frame whose counter has run 31 frames
    // turns it round (direction + 128), lifts it one line and starts the
    // jump (mode 1, fall speed -14); each airborne frame raises the speed by
    // one (up to 12) and moves it by that; the first frame that finds it at
    // or below its take-off height puts it back there in mode 0.
    struct Hop {
        bool seen = false;
        unsigned mode = 0, x = 0, y = 0, direction = 0, frame = 0;
        int fall = 0;
    } m;
    int hops = 0, landings = 0, modelled = 0;
    for (size_t i = 0; i < hs.size(); i++) {
        const KtJoStageObject* o = kt_jo_stage_first_of_type(hs[i], HOPPER);
        if (!o) {
            m.seen = false;
            continue;
        }
        const int fall = (int8_t)o->fall;
        if (!m.seen || hs[i].frame != hs[i - 1].frame + 1) {
            m = {true, o->mode, o->x, o->y, o->direction, o->frame, fall};
            continue;
        }
        SCOPED_TRACE("frame " + std::to_string(hs[i].frame));
        Hop n = m;
        if (m.mode == 0) {
            n.frame = (m.frame + 1) & 31;
            if (n.frame == 0) {
                n.direction = (m.direction + 128) & 0xFF, n.y = m.y - 1, n.mode = 1, n.fall = -14;
                hops++;
            }
        } else {
            n.frame = m.frame + 1;
            n.fall = std::min(m.fall + 1, 12);
            if (m.y >= (unsigned)KT_JO_STAGE_SPAWN_Y) {
                n.y = KT_JO_STAGE_SPAWN_Y, n.mode = 0, n.fall = 0, n.frame = 0;
                landings++;
            } else {
                n.y = m.y + n.fall;
            }
        }
        const int side = n.direction == 0 || n.direction == 128 ? 0 : n.direction < 128 ? 1 : -1;
        n.x = m.x + side;
        ASSERT_EQ(o->mode, n.mode);
        ASSERT_EQ(o->direction, n.direction);
        ASSERT_EQ(o->y, n.y);
        ASSERT_EQ(o->x, n.x);
        ASSERT_EQ(fall, n.fall);
        if (o->mode == 0) {
            ASSERT_EQ(o->y, (unsigned)KT_JO_STAGE_SPAWN_Y);
            ASSERT_EQ(o->frame & 31, n.frame);
        }
        m = {true, o->mode, o->x, o->y, o->direction, o->frame, fall};
        modelled++;
    }
    EXPECT_GT(modelled, 100);
    EXPECT_GE(hops, 2);
    EXPECT_GE(landings, 2);

    // The closing: service 9 with the clear, the type-23 record at its place.
    const KtJoStageHead& nine = a.service9[0];
    EXPECT_TRUE(nine.cleared);
    bool end_there = false;
    for (const KtJoStageObject& o : nine.objects)
        if (o.type == 23 && o.x == CLOSE_X && o.y == KT_JO_STAGE_SPAWN_Y) end_there = true;
    EXPECT_TRUE(end_there);
    EXPECT_FALSE(a.state.empty());
}

}  // namespace

}  // namespace enemy6_stage_run_test
