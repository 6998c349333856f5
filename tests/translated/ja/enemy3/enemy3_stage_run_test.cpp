// The third stage's overlay inside the translated main program: a synthetic
// "ENEMY3.COM" (the overlay's data at its offsets, nothing of the game's)
// whose schedule brings a fan shooter, a twin shooter, a ledge striker, a
// vertical tracker, a drop, an orbiter and the closing object into view, read
// and started by the main program from the first stage's story overlay and run
// through the frame loop with the player walking right and swinging the whip.
// Checked from the main program's object table at each loop head and service
// 9: each schedule record appears once as the camera reaches it; the shooters'
// objects on frames 17 and 14 of their mode at their places and directions;
// the striker's attack with its linked child, which frees itself when the whip
// brings the striker down; both trackers frame by frame against their steps
// (one above the walking player, one below, which climbs towards him) with
// their services 33 and 12; the drop's fall from frame 5 and its landing
// marked once in each pass of its mode; the orbiter on its path from its home until a draw
// of 0-2 sends it on; the closing object's type-23 record and service 9, after
// which the main program clears the stage; no address of the overlay runs in
// the interpreter; every frame-loop head at one native depth.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo_stage.h"
#include "translated/ja/enemy3/enemy3.h"

namespace enemy3_stage_run_test {

namespace {

enum : uint16_t {
    PICTURES = 0x2600,  // one word a type
    PATTERN = 0x26F0,   // sprite 0 of slot 0, looped
    BEHAVIOURS = 0x2800,
    FAN_X = 120, TWIN_X = 150, STRIKER_X = 185, TRACKER_X = 250, DROP_X = 270, ORBITER_X = 330, CLOSE_X = 460, SHOOTER_Y = 300,
    LOW_TRACKER_X = 300, LOW_TRACKER_Y = 380,  // a tracker below the walking player
};

uint16_t orbit_x(int n) { return (uint16_t)(n - 16); }
uint16_t orbit_y(int n) { return (uint16_t)(2 * n - 31); }

KtImage stage3_image() {
    KtEnemyImage im = kt_enemy_image("ENEMY3.COM", 0x53);
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // The groups' mode tables: the shooters (then idle), what they throw,
    // the closing object (idle from mode 1 to mode 4), what it leaves.
    kt_jo_stage_groups(im, BEHAVIOURS,
                       {{1, {0x39F6, 0x1090}},
                        {2, {0x3AAA, 0x1090}},
                        {3, {0x3563, 0x3563, 0x3563, 0x3739}},
                        {4, {0x35F4}},
                        {5, {0x3449}},
                        {6, {0x3A55}},
                        {7, {0x395E, 0x1090, 0x1090, 0x1090, 0x1090}},
                        {8, {0x3BBD}},
                        {9, {0x1090}}});
    const struct {
        int type, group;
    } types[] = {{1, 1}, {2, 2}, {6, 8}, {23, 9}, {48, 9}, {49, 9}, {67, 4}, {4, 5}, {5, 6}, {7, 7}};
    for (const auto& t : types) {
        KtEnemyType d{};
        d.cls = 0, d.strength = 100, d.group = (uint8_t)t.group, d.half_width = 2, d.half_height = 8;
        d.anim_set = 0xFF;
        d.aux = d.exit = d.tick = 0x1090;
        kt_enemy_type(im, t.type, d);
    }
    // The ledge striker: falls onto the floor and walks; shootable, as tall
    // as the player, strength 2, its flag +9 set; at strength 0 its exit
    // handler stops it (which clears +9).
    KtEnemyType w{};
    w.cls = 1, w.strength = 2, w.gravity = 1, w.map_collision = 1, w.flags = 1, w.contact = 1, w.group = 3;
    w.half_width = 2, w.half_height = 40, w.speed_x = 1, w.anim_set = 0xFF;
    w.aux = w.tick = 0x1090, w.exit = 0x3538;
    kt_enemy_type(im, 3, w);
    // The tracker: its band 20 to either side. The drop: on the map.
    KtEnemyType k{};
    k.strength = 100, k.group = 5, k.half_width = 20, k.half_height = 8, k.anim_set = 0xFF;
    k.aux = k.exit = k.tick = 0x1090;
    kt_enemy_type(im, 4, k);
    kt_enemy_type(im, 8, k);
    k.group = 6, k.half_width = 2, k.map_collision = 1;
    kt_enemy_type(im, 5, k);
    kt_jo_stage_pictures(im, PICTURES, PATTERN);
    // The orbit: point n at (n - 16, 2n - 31) from home. The direction
    // table stays 0, so the orbiter's step moves it by nothing.
    for (int n = 0; n < 32; n++) {
        kt_enemy_word(im, (uint16_t)(ENEMY3_ORBIT_TABLE + 4 * n), orbit_x(n));
        kt_enemy_word(im, (uint16_t)(ENEMY3_ORBIT_TABLE + 4 * n + 2), orbit_y(n));
    }
    for (int s = 0; s < 2; s++)
        kt_enemy_section(im, s,
                         {{FAN_X, SHOOTER_Y, 1, 192, 0xFF},
                          {TWIN_X, SHOOTER_Y, 2, 192, 0xFF},
                          {STRIKER_X, KT_JO_STAGE_SPAWN_Y, 3, 192, 0xFF},
                          {TRACKER_X, SHOOTER_Y, 4, 192, 0xFF},
                          {DROP_X, SHOOTER_Y, 5, 192, 0xFF},
                          {LOW_TRACKER_X, LOW_TRACKER_Y, 8, 192, 0xFF},
                          {ORBITER_X, SHOOTER_Y, 7, 192, 0xFF},
                          {CLOSE_X, KT_JO_STAGE_SPAWN_Y, 6, 0, 0xFF}},
                         {});
    return im.image;
}

class Enemy3StageRun : public KtJoStageRun {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        overlay = stage3_image();
        overlay_module = &enemy3_module;
        stage = 0;
        frame_limit = 600;
    }
};

// The first head that shows a record of `type`, and that record's slot.
const KtJoStageHead* first_with(const std::vector<KtJoStageHead>& heads, unsigned type) {
    for (const KtJoStageHead& h : heads)
        for (const KtJoStageObject& o : h.objects)
            if (o.type == type) return &h;
    return nullptr;
}
// What a tracker did in a run.
struct TrackerSeen {
    bool climbed = false, sank = false, back_home = false;
    int services = 0;  // its calls of services 33 and 12
};

// The tracker of `type` frame by frame against its steps: on each frame it
// runs, one line towards the player's height while the player is within 20
// of its x (the right bound 3 nearer while it is at or below the player),
// towards its home height once the player is outside; services 33 (DL 6, BX
// the step) and 12 (effect 12h, DH 0) on the frames it moved whose counter
// is a multiple of 4, on no other (when the run traced them).
TrackerSeen check_tracker(const KtJoStageRunResult& a, unsigned type, unsigned home, bool traced) {
    TrackerSeen seen;
    for (size_t i = 1; i < a.heads.size(); i++) {
        const KtJoStageObject* now = kt_jo_stage_first_of_type(a.heads[i], type);
        const KtJoStageObject* was = kt_jo_stage_first_of_type(a.heads[i - 1], type);
        if (!now || !was || now->slot != was->slot || now->frame != was->frame + 1) continue;
        SCOPED_TRACE("frame " + std::to_string(a.heads[i].frame));
        unsigned px = a.heads[i - 1].player_x, py = a.heads[i - 1].player_y;
        bool inside = px + 20 >= was->x && px <= was->x + 20 - (was->y >= py ? 3 : 0);
        int s = (int)now->y - (int)was->y;
        if (inside)
            EXPECT_EQ(s, py < was->y ? -1 : 1);
        else
            EXPECT_EQ(s, was->y == home ? 0 : was->y > home ? -1 : 1);
        if (inside && s < 0) seen.climbed = true;
        if (now->y > home + 20) seen.sank = true;
        if ((seen.sank || seen.climbed) && !inside && now->y == home) seen.back_home = true;
        std::vector<std::pair<int, unsigned>> calls, want;  // service, BX
        for (const KtJoStageService& sv : a.services)
            if (sv.head == (int)i - 1 && sv.slot == now->slot) {
                calls.push_back({sv.number, sv.bx});
                EXPECT_EQ(sv.number == 33 ? sv.dx & 0xFF : sv.dx >> 8, sv.number == 33 ? 6u : 0u);
            }
        if (traced && s != 0 && now->frame % 4 == 0) want = {{33, (unsigned)(uint16_t)s}, {12, 0x12}};
        EXPECT_EQ(calls, want);
        seen.services += (int)calls.size();
    }
    return seen;
}

TEST_F(Enemy3StageRun, ShootersAndTheCloseInsideTheMainProgram) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err);
    ASSERT_EQ(a.child.exit_code, 0);
    kt_jo_stage_expect_native(a, "ENEMY3.COM");
    ASSERT_GT(a.heads.size(), 50u) << a.child.out;
    ASSERT_FALSE(a.service9.empty()) << a.child.out;

    // Each record once, with its marked record number, once the camera
    // brings it into the walk's window.
    std::vector<KtJoStageBirth> b = kt_jo_stage_births(a.heads);
    const struct {
        unsigned type, x, id;
    } records[] = {{1, FAN_X, 0}, {2, TWIN_X, 1}, {3, STRIKER_X, 2}, {4, TRACKER_X, 3}, {5, DROP_X, 4},
                   {8, LOW_TRACKER_X, 5},
                   {7, (uint16_t)(ORBITER_X + orbit_x(1)), 6}};  // the orbiter first seen on point 1
    for (const auto& rec : records) {
        SCOPED_TRACE(rec.type);
        int n = 0;
        for (const KtJoStageBirth& o : b)
            if (o.type == rec.type) {
                n++;
                EXPECT_EQ(o.spawn_id, rec.id);
                EXPECT_EQ(o.x, rec.x);
                EXPECT_GE(o.camera + 112, rec.x);
            }
        EXPECT_EQ(n, 1);
    }

    // The fan: seven type-48 objects at once, 32 above the shooter, in
    // directions 96 to 160, on the shooter's frame 17.
    const KtJoStageHead* fan = first_with(a.heads, 48);
    ASSERT_NE(fan, nullptr);
    const KtJoStageObject* shooter = kt_jo_stage_first_of_type(*fan, 1);
    ASSERT_NE(shooter, nullptr);
    EXPECT_EQ(shooter->frame, 17u);
    std::vector<unsigned> dirs;
    for (const KtJoStageObject& o : fan->objects)
        if (o.type == 48) {
            dirs.push_back(o.direction);
            EXPECT_EQ(o.x, shooter->x);
            EXPECT_EQ(o.y, shooter->y - 32);
        }
    std::sort(dirs.begin(), dirs.end());
    EXPECT_EQ(dirs, (std::vector<unsigned>{96, 107, 118, 128, 138, 149, 160}));
    // From frame 25 the shooter changes mode (the counter starts again).
    bool switched = false;
    for (const KtJoStageHead& h : a.heads)
        for (const KtJoStageObject& o : h.objects)
            if (o.type == 1 && o.mode == 1) switched = true;
    EXPECT_TRUE(switched);

    // The twin: two type-49 objects 24 above it, 6 to either side, going
    // right and left, on its frame 14.
    const KtJoStageHead* twin = first_with(a.heads, 49);
    ASSERT_NE(twin, nullptr);
    const KtJoStageObject* t = kt_jo_stage_first_of_type(*twin, 2);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->frame, 14u);
    int pair = 0;
    for (const KtJoStageObject& o : twin->objects)
        if (o.type == 49) {
            pair++;
            EXPECT_EQ(o.y, t->y - 24);
            EXPECT_EQ(o.x, o.direction == 64 ? t->x + 6 : t->x - 6);
            EXPECT_TRUE(o.direction == 64 || o.direction == 192);
        }
    EXPECT_EQ(pair, 2);

    // The striker's attack: mode 3 with a type-67 child 33 above it in its
    // direction; the child lives while the striker's +9 is set and frees
    // itself once the whip has brought the striker down (its exit handler
    // stops it: strength FFh, +9 cleared).
    const KtJoStageHead* child = first_with(a.heads, 67);
    ASSERT_NE(child, nullptr) << a.child.out;
    const KtJoStageObject* striker = kt_jo_stage_first_of_type(*child, 3);
    ASSERT_NE(striker, nullptr);
    const KtJoStageObject* c = kt_jo_stage_first_of_type(*child, 67);
    EXPECT_EQ(striker->mode, 3u);
    EXPECT_EQ(c->x, striker->x);
    EXPECT_EQ(c->y, striker->y - 33);
    EXPECT_EQ(c->direction, striker->direction);
    int stopped_at = -1, freed_at = -1;
    for (const KtJoStageHead& h : a.heads) {
        const KtJoStageObject* s3 = kt_jo_stage_first_of_type(h, 3);
        if (stopped_at < 0 && s3 && s3->strength == 0xFF) stopped_at = h.frame;
        if (h.frame > child->frame && freed_at < 0 && !kt_jo_stage_first_of_type(h, 67)) freed_at = h.frame;
    }
    ASSERT_GE(stopped_at, 0) << a.child.out;
    // Not before the stop, and by the head after it.
    EXPECT_GE(freed_at, stopped_at);
    EXPECT_LE(freed_at, stopped_at + 1);

    // The tracker: home at 300, the player always below it.
    TrackerSeen tracker = check_tracker(a, 4, SHOOTER_Y, false);
    EXPECT_TRUE(tracker.sank);
    EXPECT_TRUE(tracker.back_home);

    // The drop: still before its frame 5, then falling onto the floor; its
    // mode starts again at 25.
    bool fell = false, landed = false;
    for (const KtJoStageHead& h : a.heads) {
        const KtJoStageObject* d = kt_jo_stage_first_of_type(h, 5);
        if (!d) continue;
        EXPECT_LT(d->frame, 25u);
        if (!fell && d->frame < 5) {
            EXPECT_EQ(d->y, (unsigned)SHOOTER_Y) << "frame " << h.frame;
        }
        if (d->y > SHOOTER_Y) fell = true;
        if (d->y == KT_JO_STAGE_FLOOR_Y - 1) landed = true;
    }
    EXPECT_TRUE(fell);
    EXPECT_TRUE(landed);

    // The orbiter: on the path point of its frame from where it first ran,
    // but on frames that are multiples of 8, on which a draw of 0-2 sends
    // it into mode 2-4 (a 1 first 16 up), its counter cleared.
    const KtJoStageHead* orbit = first_with(a.heads, 7);
    ASSERT_NE(orbit, nullptr);
    unsigned home_x = (uint16_t)(kt_jo_stage_first_of_type(*orbit, 7)->x - orbit_x(1)), home_y = (uint16_t)(kt_jo_stage_first_of_type(*orbit, 7)->y - orbit_y(1));
    EXPECT_EQ(home_x, (unsigned)ORBITER_X);
    EXPECT_EQ(home_y, (unsigned)SHOOTER_Y);
    int placed = 0, left_at = -1;
    for (size_t i = 1; i < a.heads.size() && left_at < 0; i++) {
        const KtJoStageObject* o = kt_jo_stage_first_of_type(a.heads[i], 7);
        const KtJoStageObject* was = kt_jo_stage_first_of_type(a.heads[i - 1], 7);
        if (!o || !was || o->frame == was->frame) continue;
        if (o->mode == 0 && o->frame % 8) {
            EXPECT_EQ(o->x, (uint16_t)(home_x + orbit_x(o->frame & 31))) << "frame " << a.heads[i].frame;
            EXPECT_EQ(o->y, (uint16_t)(home_y + orbit_y(o->frame & 31))) << "frame " << a.heads[i].frame;
            placed++;
        }
        if (o->mode != 0) {
            left_at = a.heads[i].frame;
            EXPECT_TRUE(o->mode >= 2 && o->mode <= 4) << o->mode;
            EXPECT_EQ(o->frame, 0u);
            EXPECT_EQ(was->frame % 8, 7u);
            EXPECT_EQ(o->y, was->y - (o->mode == 3 ? 16 : 0));
        }
    }
    EXPECT_GT(placed, 5);
    // The run's draws are the same every time (the calendar is fixed); in
    // this one the orbiter leaves.
    EXPECT_GE(left_at, 0);

    // The close: spawned (record 2) and run on the frame the camera reaches
    // it, it leaves a type-23 record at its place and calls service 9, which
    // sets the clear; the frame loop has no head after it.
    const KtJoStageHead& nine = a.service9[0];
    EXPECT_TRUE(nine.cleared);
    const KtJoStageObject* close = kt_jo_stage_first_of_type(nine, 6);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->spawn_id, 7u);
    EXPECT_EQ(close->x, (unsigned)CLOSE_X);
    EXPECT_EQ(close->frame, 1u);
    // The walk runs after the head: the last head's camera reaches it, the
    // one before does not.
    ASSERT_GE(a.heads.size(), 2u);
    EXPECT_GE(a.heads.back().camera_x + 112, (unsigned)CLOSE_X);
    EXPECT_LT(a.heads[a.heads.size() - 2].camera_x + 112, (unsigned)CLOSE_X);
    bool left = false;
    for (const KtJoStageObject& o : nine.objects)
        if (o.type == 23 && o.x == CLOSE_X && o.y == KT_JO_STAGE_SPAWN_Y) left = true;
    EXPECT_TRUE(left);
    EXPECT_LE(a.heads.back().frame, nine.frame);
    EXPECT_NE(a.child.err.find("open \"A:KTEFFTLY\""), std::string::npos) << "no tally";
}

// The drop's landing and the trackers' services, with services 33 and 12
// traced: the drop marks its landing with the pair once in each pass of its
// mode, in the frame after the first head of the pass that shows it falling
// (counter 5 or more) and standing on the floor, and in no other; the
// tracker below the walking player climbs towards him while he is in its band
// and sinks back home after; every frame-loop head at one native depth.
TEST_F(Enemy3StageRun, LandingMarksTrackersAndLoopHeads) {
    traced_services = {33, 12};
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err);
    ASSERT_EQ(a.child.exit_code, 0);
    ASSERT_GT(a.heads.size(), 50u) << a.child.out;
    ASSERT_FALSE(a.service9.empty()) << a.child.out;

    // For each pass of the drop's mode: the passes (between two heads) that
    // brought services for its record, and the first head of the pass that
    // showed it falling (counter 5 or more) and standing on the floor.
    struct Pass {
        std::vector<size_t> with_calls;
        size_t rest = 0;  // 0: none
    };
    std::vector<Pass> passes;
    int drop_slot = -1;
    for (size_t i = 0; i + 1 < a.heads.size(); i++) {
        const KtJoStageObject* d = kt_jo_stage_first_of_type(a.heads[i], 5);
        if (!d) continue;
        SCOPED_TRACE("frame " + std::to_string(a.heads[i].frame));
        drop_slot = d->slot;
        const KtJoStageObject* before = i ? kt_jo_stage_first_of_type(a.heads[i - 1], 5) : nullptr;
        if (!before || d->frame < before->frame) passes.push_back(Pass{});  // a new pass of its mode
        Pass& p = passes.back();
        if (!p.rest && d->frame >= 5 && d->y == KT_JO_STAGE_FLOOR_Y - 1) p.rest = i;
        std::vector<std::pair<int, unsigned>> calls;  // service, BX
        for (const KtJoStageService& sv : a.services)
            if (sv.head == (int)i && sv.slot == d->slot) {
                calls.push_back({sv.number, sv.bx});
                EXPECT_EQ(sv.number == 33 ? sv.dx & 0xFF : sv.dx >> 8, sv.number == 33 ? 9u : 0u);
            }
        if (calls.empty()) continue;
        p.with_calls.push_back(i);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].first, 33);
        EXPECT_EQ(calls[1], std::make_pair(12, 0x25u));
    }
    ASSERT_GE(drop_slot, 0);
    ASSERT_GE(passes.size(), 2u);  // the first landing and a pass already on the floor
    // One mark a pass, right after it has come to rest (the main program sets
    // the landed flag as it stops the fall, at most a frame later); the last
    // pass may end with the run.
    for (size_t k = 0; k < passes.size(); k++) {
        SCOPED_TRACE("pass " + std::to_string(k));
        if (k + 1 == passes.size() && passes[k].with_calls.empty()) break;
        ASSERT_NE(passes[k].rest, 0u);
        ASSERT_EQ(passes[k].with_calls.size(), 1u);
        EXPECT_GE(passes[k].with_calls[0], passes[k].rest);
        EXPECT_LE(passes[k].with_calls[0], passes[k].rest + 1);
    }

    TrackerSeen low = check_tracker(a, 8, LOW_TRACKER_Y, true);
    EXPECT_TRUE(low.climbed);
    EXPECT_TRUE(low.back_home);
    EXPECT_GT(low.services, 0);

    // Every loop head at one native depth.
    for (const KtJoStageHead& h : a.heads) EXPECT_EQ(h.depth, a.heads[0].depth) << "frame " << h.frame;
    EXPECT_GE(a.heads[0].depth, 0);
}

}  // namespace

}  // namespace enemy3_stage_run_test
