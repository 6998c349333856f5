// The fifth stage's overlay inside the translated main program: a synthetic
// "ENEMY5.COM" (the overlay's data at its offsets, nothing of the game's)
// whose schedule over two sections brings objects of the stage's own routines
// into view (a walker with its pause, a hopper, a jumper, the jumping turret,
// a crawler with its pair shooter, the follower, the volley spawner with its
// leaping child, the drop spawner, the rider on a type-2Fh carrier, the runner
// with its limits table), an offset-path object of the library and, last, the
// closing object; read and started by the main program from the stage's story
// overlay and run through the frame loop with the player walking right.
// Checked from the main program's object table at each loop head and service
// 9 against a model of the routines: each schedule record appears once as the
// camera reaches it; the spawned objects' types, places and directions
// relative to their spawners; after the closing the offset-path object keeps
// its place relative to the camera, the class objects of types above 46 are
// in group 19, a type-17h object stands at the closing object's place and
// service 9 has set the stage-clear flag; no address of the overlay runs in
// the interpreter; every frame-loop head at one native depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo_stage.h"
#include "translated/ja/enemy5/enemy5.h"

namespace enemy5_stage_run_test {

namespace {

enum : uint16_t {
    PICTURES = 0x2600,  // one word a type
    PATTERN = 0x26F0,   // sprite 0 of slot 0, looped
    BEHAVIOURS = 0x2800,
    GROUND_Y = KT_JO_STAGE_SPAWN_Y,
    AIR_Y = 300,
    OFFSET_PATH_START = 0x1639,  // the library's start words: FFFFh = camera + (40, 30)
};
// The schedule: section 0 until the camera reaches SECTION_1_X, then section 1.
enum : uint16_t {
    WALKER_X = 120, HOPPER_X = 135, JUMPER_X = 150, TURRET_X = 165, CRAWLER_X = 180, OFFSET_X = 195,
    FOLLOWER_X = 210, VOLLEY_X = 230, DROPPER_X = 260,  // section 0
    CARRIER_X = 330, RIDER_X = 335, RUNNER_X = 350, SERIAL_HOPPER_X = 365, CLASS_X = 380,
    CLOSE_X = 470,  // section 1
    SECTION_1_X = 200,
};
enum {
    WALKER = 1, HOPPER = 2, JUMPER = 3, TURRET = 4, CRAWLER = 5, CLOSING = 6, FOLLOWER = 7, VOLLEY = 8,
    RIDER = 11, RUNNER = 12, DROPPER = 13, OFFSET = 14,
    CARRIER = 0x2F, SHOT = 0x3F, LEAPER = 0x45, DROPPED = 0x49, VOLLEY_SHOT = 0x51, CLASS = 0x50, CLOSED = 0x17,
};

KtImage stage5_image() {
    KtEnemyImage im = kt_enemy_image("ENEMY5.COM", 0x55);
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // The groups' mode tables.
    kt_jo_stage_groups(im, BEHAVIOURS, {
        {1, {0x3AD8, 0x3AFE}},                  // the walker and its pause
        {2, {0x3B7E}},                          // the hopper
        {3, {0x3DF6}},                          // the jumper
        {4, {0x3C3C, 0x3C60}},                  // the turret: wait, jump
        {5, {0x3CAF, 0x3CF0}},                  // the crawler and its pair shooter
        {6, {0x4357}},                          // the closing
        {7, {0x3BBA}},                          // the follower
        {8, {0x3E45, 0x1090, 0x3F12}},          // the volley spawner, then still
        {9, {0x1090}},                          // what stays where it is put
        {10, {0x3F12, 0x1090, 0x3EEE}},         // the leaping child: leap from mode 2
        {11, {0x4284}},                         // the rider
        {12, {0x4125, 0x4151, 0x418A, 0x41D2}}, // the runner: wait, pick, advance, dash
        {13, {0x3F43}},                         // the drop spawner
        {14, {0x1593}},                         // the offset path
        {15, {0x11FA}},                         // shots and drops: freed at their frame 120
        {19, {0x1090}},                         // where the closing's sweep sends its class
    });
    // Every record freed once it leaves the main program's window (cull mode
    // 1), but the offset-path and class objects and the runner, which stay
    // (FFh): the runner outruns the camera and would come back from its
    // schedule record, as the movers would that went left (they go right).
    const struct {
        int type, group;
        uint8_t cls, gravity, map, speed_x, cull;
    } types[] = {
        {WALKER, 1, 1, 1, 1, 0, 1},    {HOPPER, 2, 0, 1, 1, 1, 1},       {JUMPER, 3, 0, 1, 1, 1, 1},
        {TURRET, 4, 0, 0, 0, 0, 1},    {CRAWLER, 5, 0, 0, 0, 1, 1},      {CLOSING, 6, 0, 0, 0, 0, 1},
        {FOLLOWER, 7, 0, 0, 0, 1, 1},  {VOLLEY, 8, 0, 1, 1, 1, 1},       {RIDER, 11, 0, 0, 0, 0, 1},
        {RUNNER, 12, 0, 0, 0, 0, 0xFF}, {DROPPER, 13, 0, 0, 0, 0, 1},     {OFFSET, 14, 0, 0, 0, 0, 0xFF},
        {CARRIER, 9, 0, 0, 0, 0, 1},   {SHOT, 15, 0, 0, 0, 0, 1},        {LEAPER, 10, 0, 1, 0, 1, 1},
        {DROPPED, 15, 0, 0, 0, 0, 1},  {VOLLEY_SHOT, 15, 0, 0, 0, 0, 1}, {CLASS, 9, 0x0C, 0, 0, 0, 0xFF},
        {CLOSED, 9, 0, 0, 0, 0, 1},    {0x30, 15, 0, 0, 0, 0, 1},
    };
    for (const auto& t : types) {
        KtEnemyType d{};
        d.cls = t.cls, d.strength = 100, d.gravity = t.gravity, d.map_collision = t.map, d.group = (uint8_t)t.group;
        d.off_screen = t.cull, d.half_width = 2, d.half_height = 8, d.speed_x = t.speed_x, d.anim_set = 0xFF;
        d.aux = d.exit = d.tick = 0x1090;
        if (t.cls == 1) d.flags = d.contact = 1, d.half_height = 40;  // the whip's target, as tall as the player
        kt_enemy_type(im, t.type, d);
    }
    kt_jo_stage_pictures(im, PICTURES, PATTERN);
    // The runner's limits: row r at camera x + 40 + r and + 60 + r.
    for (int r = 0; r < 8; r++)
        kt_enemy_word(im, (uint16_t)(ENEMY5_RUNNER_LIMITS + 2 * r), (uint16_t)((60 + r) << 8 | (40 + r)));
    kt_enemy_word(im, OFFSET_PATH_START, 0xFFFF);
    kt_enemy_section(im, 0,
                     {{WALKER_X, GROUND_Y, WALKER, 64, 0xFF},
                      {HOPPER_X, GROUND_Y, HOPPER, 64, 0xFF},
                      {JUMPER_X, GROUND_Y, JUMPER, 64, 0xFF},
                      {TURRET_X, GROUND_Y, TURRET, 192, 0xFF},
                      {CRAWLER_X, GROUND_Y, CRAWLER, 64, 0xFF},
                      {OFFSET_X, AIR_Y, OFFSET, 0, 0xFF},
                      {FOLLOWER_X, AIR_Y, FOLLOWER, 192, 0xFF},
                      {VOLLEY_X, GROUND_Y, VOLLEY, 192, 0xFF},
                      {DROPPER_X, AIR_Y, DROPPER, 0, 0xFF}},
                     {});
    // The main program keeps one spawned mark per list index: section 1's
    // records 0-4 come after section 0's records 0-4 have left the window
    // (and given their marks back), so each still appears once.
    kt_enemy_section(im, 1,
                     {{CARRIER_X, AIR_Y, CARRIER, 0, 0xFF},
                      {RIDER_X, AIR_Y, RIDER, 0, 0xFF},
                      {RUNNER_X, AIR_Y, RUNNER, 64, 0xFF},
                      {CLASS_X, AIR_Y, CLASS, 0, 0xFF},
                      {CLOSE_X, GROUND_Y, CLOSING, 0, 0xFF}},
                     {{SERIAL_HOPPER_X, GROUND_Y, HOPPER, 64, 0xFF}});
    return im.image;
}

class Enemy5StageRun : public KtJoStageRun {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        overlay = stage5_image();
        overlay_module = &enemy5_module;
        stage = 4;
        frame_limit = 1100;
        section_1_from_x = SECTION_1_X;
    }
};

// The objects of a head that the head before did not show in their slot
// (or showed with another type).
std::vector<const KtJoStageObject*> born(const std::vector<KtJoStageHead>& heads, size_t i) {
    std::vector<const KtJoStageObject*> v;
    for (const KtJoStageObject& o : heads[i].objects) {
        const KtJoStageObject* was = i ? kt_jo_stage_in_slot(heads[i - 1], o.slot) : nullptr;
        if (!was || was->type != o.type) v.push_back(&o);
    }
    return v;
}

TEST_F(Enemy5StageRun, WholeStageInsideTheMainProgram) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err.substr(0, 4000));
    ASSERT_EQ(a.child.exit_code, 0);
    kt_jo_stage_expect_native(a, "ENEMY5.COM");
    const std::vector<KtJoStageHead>& heads = a.heads;
    ASSERT_GT(heads.size(), 300u);
    ASSERT_GE(a.section_1_head, 0);
    EXPECT_GE(heads[(size_t)a.section_1_head].camera_x, (unsigned)SECTION_1_X);
    EXPECT_LT(heads[(size_t)a.section_1_head - 1].camera_x, (unsigned)SECTION_1_X);

    // Each schedule record once (marked id m, serial 8000h + n), in the pass
    // after the first head whose camera puts it in its walk's window (camera
    // x + 112 marked, + 110 serial), those of section 1 after the switch;
    // where the routine does not move it on its first frame, at its place.
    std::vector<KtJoStageBirth> b = kt_jo_stage_births(heads);
    const struct {
        unsigned type, x, y, id;
        int section;
        bool placed;  // first seen at its schedule place
    } records[] = {
        {WALKER, WALKER_X, GROUND_Y + 1, 0, 0, true}, {HOPPER, HOPPER_X, GROUND_Y + 1, 1, 0, true},
        {JUMPER, JUMPER_X, GROUND_Y + 1, 2, 0, true}, {TURRET, TURRET_X, GROUND_Y, 3, 0, true},
        {CRAWLER, CRAWLER_X, GROUND_Y, 4, 0, true},   {OFFSET, OFFSET_X, AIR_Y, 5, 0, false},
        {FOLLOWER, FOLLOWER_X, AIR_Y, 6, 0, false},   {VOLLEY, VOLLEY_X, GROUND_Y, 7, 0, true},
        {DROPPER, DROPPER_X, AIR_Y, 8, 0, false},     {CARRIER, CARRIER_X, AIR_Y, 0, 1, true},
        {RIDER, RIDER_X, AIR_Y, 1, 1, false},         {RUNNER, RUNNER_X, AIR_Y, 2, 1, true},
        {HOPPER, SERIAL_HOPPER_X, GROUND_Y + 1, 0x8000, 1, true}, {CLASS, CLASS_X, AIR_Y, 3, 1, true},
    };
    for (const auto& rec : records) {
        SCOPED_TRACE("type " + std::to_string(rec.type) + " at " + std::to_string(rec.x));
        int n = 0;
        unsigned reach = rec.id & 0x8000 ? 110 : 112;
        for (const KtJoStageBirth& o : b) {
            if (o.type != rec.type || o.spawn_id != rec.id) continue;
            n++;
            const KtJoStageHead* spawned = kt_jo_stage_head_before(heads, o.frame);
            ASSERT_NE(spawned, nullptr);
            const KtJoStageHead* before = kt_jo_stage_head_before(heads, spawned->frame);
            ASSERT_NE(before, nullptr);
            EXPECT_GE(spawned->camera_x + reach, rec.x) << "frame " << o.frame;
            EXPECT_LT(before->camera_x + reach, rec.x) << "frame " << o.frame;
            if (rec.placed) {
                EXPECT_EQ(o.x, rec.x);
                EXPECT_EQ(o.y, rec.y);
            }
            bool after_switch = spawned >= &heads[(size_t)a.section_1_head];
            EXPECT_EQ(after_switch, rec.section == 1);
        }
        EXPECT_EQ(n, 1);
    }

    // Frame by frame, from the head before each pass to the head after it
    // (the routines see the camera and the player of the head before).
    int pauses = 0, turret_pairs = 0, crawler_pairs = 0, volley_shots = 0, leapers = 0, drops = 0, rides = 0;
    int follows = 0, waits = 0, dashes = 0;
    for (size_t i = 1; i < heads.size(); i++) {
        const KtJoStageHead &h = heads[i], &p = heads[i - 1];
        SCOPED_TRACE("frame " + std::to_string(h.frame));
        std::vector<const KtJoStageObject*> now = born(heads, i);
        auto was = [&](const KtJoStageObject* o) { return kt_jo_stage_in_slot(p, o->slot); };
        auto same = [&](const KtJoStageObject* o) {
            const KtJoStageObject* q = was(o);
            return q && q->type == o->type && o->frame == q->frame + 1 ? q : nullptr;
        };
        for (const KtJoStageObject& o : h.objects) {
            const KtJoStageObject* q = same(&o);
            const KtJoStageObject* q0 = was(&o);
            if (q0 && q0->type != o.type) q0 = nullptr;
            // The walker, hit by the whip, pauses in mode 1 for 60 frames
            // (a new hit starts the count again), then walks on in mode 0.
            if (o.type == WALKER && q0 && q0->mode == 1) {
                if (o.mode == 0) {
                    EXPECT_EQ(q0->frame, 59u);
                    pauses++;
                } else {
                    EXPECT_TRUE(o.frame == q0->frame + 1 || o.frame == 1) << o.frame;
                }
            }
            // The follower: 2 behind the player, 12 above his feet, facing
            // his way (right).
            if (o.type == FOLLOWER && q) {
                EXPECT_EQ(o.x, p.player_x - 2);
                EXPECT_EQ(o.y, p.player_y - 12);
                EXPECT_EQ(o.direction, 64u);
                follows++;
            }
            // The drop spawner pinned at camera + (40, 192).
            if (o.type == DROPPER && q) {
                EXPECT_EQ(o.x, p.camera_x + 40);
                EXPECT_EQ(o.y, p.camera_y + 192);
            }
            // The rider 15 below the carrier, a line lower on frames 2 and 3
            // of every 4.
            if (o.type == RIDER && q) {
                std::vector<const KtJoStageObject*> c = kt_jo_stage_of_type(p, CARRIER);
                ASSERT_EQ(c.size(), 1u);
                EXPECT_EQ(o.x, c[0]->x);
                EXPECT_EQ(o.y, c[0]->y + 15 + ((o.frame & 3) >> 1));
                rides++;
            }
            // The runner: waits in mode 0 (on a frame of pattern 1) until its
            // x is at most camera x + 40 (row 0, column 0 of its limits), then
            // dashes by 5 a frame.
            if (o.type == RUNNER && q0) {
                if (q0->mode == 0) {
                    EXPECT_EQ(o.x, q0->x);
                    if (o.mode != 0) {
                        EXPECT_EQ(o.mode, 3u);
                        EXPECT_LE(q0->x, p.camera_x + 40);
                        waits++;
                    }
                } else if (q && q->mode == 3 && o.mode == 3) {
                    EXPECT_EQ(o.x, q->x + 5);
                    dashes++;
                }
            }
        }
        // What the spawners made in this pass, against the spawner as the
        // head before shows it.
        std::vector<const KtJoStageObject*> shots;
        for (const KtJoStageObject* o : now)
            if (o->type == SHOT) shots.push_back(o);
        for (const KtJoStageObject& t : p.objects) {
            const KtJoStageObject* after = kt_jo_stage_in_slot(h, t.slot);
            if (!after || after->type != t.type) continue;
            auto pair_at = [&](unsigned x, unsigned y, unsigned d1, unsigned d2) {
                int n = 0;
                for (const KtJoStageObject* s : shots)
                    if (s->x == x && s->y == y && (s->direction == d1 || s->direction == d2)) n++;
                return n;
            };
            // The turret on frame 10 of its jump: two shots 8 above it, right
            // and left.
            if (t.type == TURRET && after->mode == 1 && after->frame == 10) {
                EXPECT_EQ(pair_at(t.x, t.y - 8, 64, 192), 2);
                turret_pairs++;
            }
            // The crawler's pair on frame 5 of its mode 1 (then mode 0 again):
            // directions 32 and 96 at its place.
            if (t.type == CRAWLER && t.mode == 1 && after->mode == 0) {
                EXPECT_EQ(t.frame, 4u);
                EXPECT_EQ(pair_at(t.x, t.y, 32, 96), 2);
                crawler_pairs++;
            }
            // The volley spawner: type 51h 5 ahead (it faces left) and 16 up
            // on frames 10, 20 and 30; the type-45h child on frame 25 at its
            // x, 16 up, in mode 2 with fall speed F8h, its direction.
            if (t.type == VOLLEY && after->mode == 0) {
                unsigned f = after->frame;
                int n51 = 0, n45 = 0;
                for (const KtJoStageObject* o : now) {
                    if (o->type == VOLLEY_SHOT) {
                        n51++;
                        EXPECT_EQ(o->x, t.x - 5);
                        EXPECT_EQ(o->y, t.y - 16);
                        EXPECT_EQ(o->direction, t.direction);
                    }
                    if (o->type == LEAPER) {
                        n45++;
                        EXPECT_EQ(o->x, t.x);
                        EXPECT_EQ(o->y, t.y - 16);
                        EXPECT_EQ(o->direction, t.direction);
                        EXPECT_EQ(o->mode, 2u);
                        EXPECT_EQ(o->fall, 0xF8u);
                    }
                }
                EXPECT_EQ(n51, f == 10 || f == 20 || f == 30 ? 1 : 0) << "volley frame " << f;
                EXPECT_EQ(n45, f == 25 ? 1 : 0) << "volley frame " << f;
                volley_shots += n51, leapers += n45;
            }
        }
        // The drops: type 49h at camera x + 10 + 4k (k below 16) and camera
        // y, direction FFh.
        for (const KtJoStageObject* o : now)
            if (o->type == DROPPED) {
                unsigned dx = o->x - p.camera_x - 10;
                EXPECT_TRUE(dx % 4 == 0 && dx / 4 < 16) << o->x << " camera " << p.camera_x;
                EXPECT_EQ(o->y, p.camera_y);
                EXPECT_EQ(o->direction, 0xFFu);
                drops++;
            }
    }
    EXPECT_GE(pauses, 1);
    EXPECT_GE(turret_pairs, 1);
    EXPECT_GE(crawler_pairs, 1);
    EXPECT_GE(volley_shots, 3);
    EXPECT_GE(leapers, 1);
    EXPECT_GE(drops, 1);
    EXPECT_GT(rides, 20);
    EXPECT_GT(follows, 100);
    EXPECT_EQ(waits, 1);
    EXPECT_GT(dashes, 5);

    // The closing: run on the frame the marked walk's window reaches it; at
    // its service 9 the clear is set, the class object of type 50h (above 46,
    // class bits 0Ch) is in group 19 and the carrier (type 2Fh, class 0)
    // keeps its group; a type-17h object at its place, direction 0. From the
    // next frame on the offset-path object sits at camera + (40, 30).
    ASSERT_FALSE(a.service9.empty());
    const KtJoStageHead& nine = a.service9[0];
    EXPECT_TRUE(nine.cleared);
    EXPECT_GE(heads.back().camera_x + 112, (unsigned)CLOSE_X);
    EXPECT_LT(heads[heads.size() - 2].camera_x + 112, (unsigned)CLOSE_X);
    std::vector<const KtJoStageObject*> close = kt_jo_stage_of_type(nine, CLOSING);
    ASSERT_EQ(close.size(), 1u);
    EXPECT_EQ(close[0]->x, (unsigned)CLOSE_X);
    EXPECT_EQ(close[0]->spawn_id, 4u);
    std::vector<const KtJoStageObject*> left = kt_jo_stage_of_type(nine, CLOSED);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->x, (unsigned)CLOSE_X);
    EXPECT_EQ(left[0]->y, (unsigned)GROUND_Y);
    EXPECT_EQ(left[0]->direction, 0u);
    for (const KtJoStageObject* o : kt_jo_stage_of_type(nine, CLASS)) EXPECT_EQ(o->group, 19u);
    for (const KtJoStageObject* o : kt_jo_stage_of_type(nine, CARRIER)) EXPECT_EQ(o->group, 9u);
    for (const KtJoStageObject* o : kt_jo_stage_of_type(heads.back(), CLASS)) EXPECT_EQ(o->group, 9u);
    ASSERT_GE(a.service9.size(), 5u);
    for (size_t k = 1; k < a.service9.size(); k++) {
        std::vector<const KtJoStageObject*> path = kt_jo_stage_of_type(a.service9[k], OFFSET);
        ASSERT_EQ(path.size(), 1u);
        EXPECT_EQ(path[0]->x, a.service9[k].camera_x + 40) << "frame " << a.service9[k].frame;
        EXPECT_EQ(path[0]->y, a.service9[k].camera_y + 30) << "frame " << a.service9[k].frame;
    }
    // Before it, the path object stood where the world put it.
    std::vector<const KtJoStageObject*> path = kt_jo_stage_of_type(heads.back(), OFFSET);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_NE(path[0]->x, heads.back().camera_x + 40);

    // Every loop head at one native depth.
    for (const KtJoStageHead& h : heads) EXPECT_EQ(h.depth, heads[0].depth) << "frame " << h.frame;
}

}  // namespace

}  // namespace enemy5_stage_run_test
