// The second stage's overlay inside the translated main program: a
// synthetic "ENEMY2.COM" whose schedule (the same marked and serial lists in
// sections 0 and 1) brings objects of the stage's own routines into view as
// the camera moves, read and started by the main program from the second
// stage's story overlay and run through the frame loop with the player
// walking right. Checked from the main program's object table at each loop
// head and service 9 against what the routines' descriptions make of the
// records: each schedule record appears once as the window reaches it; the
// timed switches act on their frames; the band spawner's five objects and
// its hand-over; the band leaper's leap and its fall back onto the floor;
// a burst's pieces; the walkers' steps and turns; the closing object's
// sweep, type-23 record and service 9, after which the stage is cleared; no
// address of the overlay runs in the interpreter.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo_stage.h"
#include "translated/ja/enemy2/enemy2.h"

namespace enemy2_stage_run_test {

namespace {

enum : uint16_t {
    PICTURES = 0x2600,  // one word a type
    PATTERN = 0x26F0,   // sprite 0 of slot 0, looped
    BEHAVIOURS = 0x2800,
};
// The stage's types and their behaviour groups.
enum : unsigned {
    LATE = 30,      // 3859h: type 18-20 at 10
    SWITCH10 = 31,  // 392Bh, then idle 3942h
    LEAPER = 32,    // 3C08h in mode 1, then the library's fall (1091h) in mode 0
    BAND = 33,      // 3BC4h, then idle 3868h
    TIMED = 34,     // 3831h, then idle 3868h
    DROP = 35,      // 3B9Eh, then nothing
    LEDGE = 36,     // 3945h, its lunge 399Ah and back
    WATCHER = 37,   // 3813h, then the burst end 38F3h
    CLOSING = 50,   // 3C49h; above 46 with class 4, so its own sweep ends it
    // Made without strength, so that the main program's update pass calls
    // their exit handler on the frame they are made in:
    ENDS_STOP = 38,    // 386Bh
    ENDS_BURST = 39,   // 39DFh
    ENDS_TYPE21 = 40,  // 390Fh
    BAND_PIECE = 64,
    BURST_PIECE = 67,
};
// Where the schedule places them (x in the camera's units, at the spawn
// height above the floor) and their direction: the marked list in this
// order, then the serial one. The first five are in the window from the
// start (camera x 0), the others come into it as the camera moves.
const unsigned TYPE21_X = 186;
const struct Placed {
    unsigned type, x, direction;
    bool serial;
} placed[] = {
    {LATE, 100, 192, false},   {SWITCH10, 104, 192, false}, {LEAPER, 108, 192, false},
    {BAND, 112, 192, false},   {LEDGE, 110, 64, false},     {DROP, 120, 192, false},
    {WATCHER, 150, 192, false}, {ENDS_STOP, 170, 192, false}, {ENDS_BURST, 178, 192, false},
    {ENDS_TYPE21, TYPE21_X, 192, false}, {CLOSING, 200, 192, false}, {TIMED, 100, 192, true},
};
const unsigned SPEED_TIMED = 8, SPEED_LEDGE = 16;  // 1 and 2 a frame

struct Piece {
    unsigned direction, speed;
};

KtImage stage_image() {
    KtEnemyImage im = kt_enemy_image("ENEMY2.COM", 0x52);
    kt_enemy_header(im, PICTURES, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
    // The groups' mode tables: every group not named runs nothing in any
    // mode, group 0 (what the types change into, the pieces) and group 19
    // (where the sweep sends its records) among them.
    kt_jo_stage_groups_idle(im, BEHAVIOURS, 0x1090, {
        {1, {0x3859}},
        {2, {0x392B, 0x1090, 0x3942}},
        {3, {0x1091, 0x3C08}},
        {4, {0x3BC4, 0x1090, 0x3868}},
        {5, {0x3831, 0x1090, 0x1090, 0x3868}},
        {6, {0x3B9E, 0x1090}},
        {7, {0x3945, 0x1090, 0x3945, 0x399A}},
        {8, {0x3813, 0x38F3}},
        {9, {0x3C49}},
    });
    const struct {
        unsigned type;
        int group;
        uint8_t cls, gravity, speed_x, anim_set;
        uint16_t exit = 0x1090;
        uint8_t strength = 50;
    } types[] = {
        {LATE, 1, 1, 1, 0, 0},   {SWITCH10, 2, 1, 1, 0, 0},        {LEAPER, 3, 1, 1, 0, 1},
        {BAND, 4, 1, 0, 0, 0},   {TIMED, 5, 1, 1, SPEED_TIMED, 0}, {DROP, 6, 1, 1, 0, 0},
        {LEDGE, 7, 1, 1, SPEED_LEDGE, 0}, {WATCHER, 8, 1, 1, 0, 0}, {CLOSING, 9, 4, 0, 0, 0},
        {18, 0, 1, 1, 0, 0},     {19, 0, 1, 1, 0, 0},             {20, 0, 1, 1, 0, 0},
        {23, 0, 0, 0, 0, 0},     {BAND_PIECE, 0, 4, 0, 0, 0},     {BURST_PIECE, 0, 4, 1, 0, 0},
        {21, 0, 1, 1, 0, 0},     {ENDS_STOP, 0, 1, 0, 0, 0, 0x386B, 0},
        {ENDS_BURST, 0, 1, 0, 0, 0, 0x39DF, 0}, {ENDS_TYPE21, 0, 1, 0, 0, 0, 0x390F, 0},
    };
    for (const auto& t : types) {
        KtEnemyType d{};
        d.cls = t.cls, d.strength = t.strength, d.gravity = t.gravity, d.map_collision = t.gravity;
        d.group = (uint8_t)t.group, d.half_width = 2, d.half_height = 8;
        d.off_screen = 0xFF;  // never culled: every object runs every frame
        d.speed_x = t.speed_x, d.anim_set = t.anim_set;
        d.aux = d.tick = 0x1090;
        d.exit = t.exit;
        kt_enemy_type(im, (int)t.type, d);
    }
    kt_jo_stage_pictures(im, PICTURES, PATTERN);
    std::vector<KtEnemySpawn> marked, serial;
    for (const Placed& p : placed)
        (p.serial ? serial : marked).push_back({(uint16_t)p.x, KT_JO_STAGE_SPAWN_Y, (uint8_t)p.type, (uint8_t)p.direction, 0xFF});
    for (int s = 0; s < 2; s++) kt_enemy_section(im, s, marked, serial);
    return im.image;
}

class Enemy2StageRun : public KtJoStageRun {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        overlay = stage_image();
        overlay_module = &enemy2_module;
        stage = 1;
        frame_limit = 700;
    }
};

// The slot that a spawn through enemylib_spawn_object_reserve takes: the
// eighth among the first 24 records that are not reserved; -1 for none.
int eighth_free(const std::set<int>& reserved) {
    int n = 0;
    for (int s = 0; s < 24; s++)
        if (!reserved.count(s) && ++n == 8) return s;
    return -1;
}

// The records of one object's slot head by head, from its birth (spawn id
// `id`) while the slot holds it (the type may change in place).
struct Track {
    int slot = -1;
    size_t first = 0;                      // index of its birth head
    std::vector<KtJoStageObject> at;       // one per head from there on
};
// A record that 390Fh has re-made as type 21 has lost its spawn id: it is
// found by its type and place.
bool is_object(const KtJoStageObject& o, unsigned id) {
    return id == 9 ? o.type == 21 && o.x == TYPE21_X : o.spawn_id == id;
}
Track track(const std::vector<KtJoStageHead>& heads, unsigned id) {
    Track t;
    for (size_t i = 0; i < heads.size(); i++) {
        for (const KtJoStageObject& o : heads[i].objects) {
            if (t.slot < 0 && is_object(o, id)) t.slot = o.slot, t.first = i;
        }
        if (t.slot < 0) continue;
        const KtJoStageObject* o = kt_jo_stage_in_slot(heads[i], t.slot);
        if (!o) break;
        t.at.push_back(*o);
    }
    return t;
}
// The index in t.at of the first head that shows `pred`; -1 none.
template <class F> int first_where(const Track& t, F pred) {
    for (size_t k = 0; k < t.at.size(); k++)
        if (pred(t.at[k])) return (int)k;
    return -1;
}

bool drawn_direction(unsigned d) { return d >= 224 || d <= 31; }

// A burst's pieces on head h (the type-67 records that `before` did not
// have): as many as the records not reserved allow (min(9, N - 7)), each in
// the eighth of them, at the burst's place (x, y), the drawn ones' direction
// and speed in their ranges, the fixed ones as the burst's table gives them.
// Returns how many.
int burst_pieces(const KtJoStageHead& h, const KtJoStageHead& before, unsigned x, unsigned y) {
    std::set<int> reserved;
    std::vector<const KtJoStageObject*> pieces;
    for (const KtJoStageObject& o : h.objects) {
        const KtJoStageObject* was = kt_jo_stage_in_slot(before, o.slot);
        if (o.type == BURST_PIECE && !was)
            pieces.push_back(&o);
        else if (o.slot < 24)
            reserved.insert(o.slot);
    }
    int n = 24 - (int)reserved.size();
    EXPECT_EQ((int)pieces.size(), std::max(0, std::min(9, n - 7))) << n << " records not reserved, frame " << h.frame;
    const Piece fixed[5] = {{64, 0xF9}, {192, 0xF9}, {32, 0xF8}, {224, 0xF8}, {0, 0xF7}};
    for (size_t k = 0; k < pieces.size() && k < 9; k++) {
        SCOPED_TRACE("piece " + std::to_string(k + 1));
        const KtJoStageObject& o = *pieces[k];
        EXPECT_EQ(o.slot, eighth_free(reserved));
        reserved.insert(o.slot);
        EXPECT_EQ(o.x, x);
        EXPECT_EQ(o.y, y);
        if (k < 4) {
            EXPECT_TRUE(drawn_direction(o.direction)) << o.direction;
            EXPECT_GE((int8_t)o.fall, -12);
            EXPECT_LE((int8_t)o.fall, -5);
        } else {
            EXPECT_EQ(o.direction, fixed[k - 4].direction);
            EXPECT_EQ(o.fall, fixed[k - 4].speed);
        }
    }
    return (int)pieces.size();
}

TEST_F(Enemy2StageRun, WholeStageInsideTheMainProgram) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err);
    ASSERT_EQ(a.child.exit_code, 0);
    kt_jo_stage_expect_native(a, "ENEMY2.COM");
    const std::vector<KtJoStageHead>& heads = a.heads;
    ASSERT_GT(heads.size(), 100u) << a.child.out;
    ASSERT_EQ(a.service9.size(), 1u) << a.child.out;
    // Every loop head at one native depth.
    for (const KtJoStageHead& h : heads) EXPECT_EQ(h.depth, heads[0].depth) << "frame " << h.frame;

    // The schedule: each marked record once, with spawn id n, on the first
    // head after the one whose camera brings it into the marked walk's
    // window (camera x + 112; the serial walk's is + 110), or at the start;
    // the serial record again only after the main program has freed it.
    std::vector<KtJoStageBirth> births = kt_jo_stage_births(heads);
    unsigned marked = 0, serial = 0;
    for (const Placed& p : placed) {
        unsigned id = p.serial ? 0x8000 + serial++ : marked++;
        unsigned reach = p.serial ? 110 : 112;
        SCOPED_TRACE("record of type " + std::to_string(p.type));
        int n = 0;
        for (const KtJoStageBirth& o : births) {
            if (id == 9 ? !(o.type == 21 && o.x == TYPE21_X) : o.spawn_id != id) continue;
            n++;
            // (390Fh has made its record type 21 by then.)
            EXPECT_EQ(o.type, p.type == ENDS_TYPE21 ? 21u : p.type);
            // The ledge walker steps on the pass it is made in (the new
            // record runs in the same pass).
            unsigned moved = p.type == LEDGE ? 2 : 0;
            EXPECT_EQ(o.x, p.direction == 64 ? p.x + moved : p.x - moved);
            EXPECT_GE(o.y, (unsigned)KT_JO_STAGE_SPAWN_Y);
            EXPECT_LE(o.y, (unsigned)KT_JO_STAGE_SPAWN_Y + 2);
            const KtJoStageHead* spawned = kt_jo_stage_head_before(heads, o.frame);
            ASSERT_NE(spawned, nullptr);
            EXPECT_GE(spawned->camera_x + reach, p.x) << "frame " << o.frame;
            const KtJoStageHead* before = kt_jo_stage_head_before(heads, spawned->frame);
            // In the window from the start: made on the first pass that
            // walks the schedule, with the others there from the start.
            if (p.x <= reach) {
                EXPECT_EQ(o.frame, births[0].frame);
            } else if (before) {
                EXPECT_LT(before->camera_x + reach, p.x) << "frame " << o.frame;
            }
            // A serial record is born again only into a table without it.
            if (p.serial && n > 1) {
                for (const KtJoStageObject& q : spawned->objects) EXPECT_NE(q.spawn_id, id);
            }
        }
        if (p.type == CLOSING) {
            // It spawns on the frame of service 9 and is swept on it.
            EXPECT_EQ(n, 0);
        } else if (p.serial) {
            EXPECT_GE(n, 1);
        } else {
            EXPECT_EQ(n, 1);
        }
    }
    // Each head is one pass of the object routines: the counters step by one.
    Track late = track(heads, 0), switch10 = track(heads, 1), leaper = track(heads, 2), band = track(heads, 3);
    Track ledge = track(heads, 4), drop = track(heads, 5), watcher = track(heads, 6), timed = track(heads, 0x8000);
    for (const Track* t : {&late, &switch10, &leaper, &band, &drop, &ledge, &watcher, &timed}) ASSERT_GT(t->at.size(), 20u);
    for (size_t k = 1; k < band.at.size(); k++)
        if (band.at[k].frame) {
            EXPECT_EQ(band.at[k].frame, band.at[k - 1].frame + 1) << k;
        }

    // The timed switches, each on the pass whose counter its test names:
    // 3859h's type 18-20 at 10, 392Bh's mode 2/2 and strength 5 at exactly
    // 10, the drop's mode 1/1 at 68 (the head after the pass shows the new
    // mode with the counter cleared; the head before it the counter one
    // below).
    struct Switch {
        const char* what;
        const Track& t;
        unsigned at;
    } switches[] = {{"3859h", late, 10}, {"392Bh", switch10, 10}, {"3B9Eh", drop, 68}};
    for (const Switch& w : switches) {
        SCOPED_TRACE(w.what);
        int k = first_where(w.t, [&](const KtJoStageObject& o) { return o.type != w.t.at[0].type || o.mode != w.t.at[0].mode; });
        ASSERT_GT(k, 0);
        EXPECT_EQ(w.t.at[k - 1].frame, w.at - 1);
        EXPECT_EQ(w.t.at[k].frame, 0u);
    }
    {
        int k = first_where(late, [](const KtJoStageObject& o) { return o.type != LATE; });
        EXPECT_GE(late.at[k].type, 18u);
        EXPECT_LE(late.at[k].type, 20u);
        k = first_where(switch10, [](const KtJoStageObject& o) { return o.mode != 0; });
        EXPECT_EQ(switch10.at[k].mode, 2u);
        EXPECT_EQ(switch10.at[k].strength, 5u);
        k = first_where(drop, [](const KtJoStageObject& o) { return o.mode != 0; });
        EXPECT_EQ(drop.at[k].mode, 1u);
        EXPECT_EQ(drop.at[k - 1].y, (unsigned)KT_JO_STAGE_FLOOR_Y - 1);  // landed by then
    }

    // The band spawner: on the passes 15, 17, 19, 21 and 23 of its mode one
    // type-64 record each, in the eighth record not reserved, at (384 +
    // 0..89, 159) with the spawner's direction; mode 2/2 on pass 24 with no
    // record; no other type-64 record is made.
    int band_pieces = 0;
    for (size_t k = 0; k < band.at.size(); k++) {
        const KtJoStageHead& h = heads[band.first + k];
        const KtJoStageObject& b = band.at[k];
        bool spawn_pass = b.mode == 0 && b.frame >= 15 && b.frame <= 23 && b.frame % 2 == 1;
        std::set<int> reserved;
        std::vector<const KtJoStageObject*> born;
        for (const KtJoStageObject& o : h.objects) {
            const KtJoStageObject* was = k ? kt_jo_stage_in_slot(heads[band.first + k - 1], o.slot) : nullptr;
            if (o.type == BAND_PIECE && (!was || was->type != BAND_PIECE))
                born.push_back(&o);
            else if (o.slot < 24)
                reserved.insert(o.slot);
        }
        SCOPED_TRACE("band spawner's pass " + std::to_string(b.frame) + " in mode " + std::to_string(b.mode));
        ASSERT_EQ(born.size(), spawn_pass ? 1u : 0u);
        if (!spawn_pass) continue;
        band_pieces++;
        EXPECT_EQ(born[0]->slot, eighth_free(reserved));
        EXPECT_EQ(born[0]->y, 159u);
        EXPECT_GE(born[0]->x, 384u);
        EXPECT_LE(born[0]->x, 473u);
        EXPECT_EQ(born[0]->direction, b.direction);
    }
    EXPECT_EQ(band_pieces, 5);
    int handed = first_where(band, [](const KtJoStageObject& o) { return o.mode != 0; });
    ASSERT_GT(handed, 0);
    EXPECT_EQ(band.at[handed - 1].frame, 23u);
    EXPECT_EQ(band.at[handed].mode, 2u);

    // The band leaper: on pass 30 mode 0/0, fall speed -20 (ECh), at x 384
    // + 0..89 and y 248 (plus the one line of this pass's fall step on the
    // floor, which the main program adds after the routine); then up under
    // the fall routines and back down onto the floor's top line.
    int leap = first_where(leaper, [](const KtJoStageObject& o) { return o.mode == 0; });
    ASSERT_GT(leap, 0);
    EXPECT_EQ(leaper.at[leap - 1].frame, 29u);
    EXPECT_EQ(leaper.at[leap - 1].y, (unsigned)KT_JO_STAGE_FLOOR_Y - 1);
    EXPECT_EQ(leaper.at[leap].fall, 0xECu);
    EXPECT_EQ(leaper.at[leap].y, 249u);
    EXPECT_GE(leaper.at[leap].x, 384u);
    EXPECT_LE(leaper.at[leap].x, 473u);
    unsigned top = leaper.at[leap].y;
    bool back_down = false;
    for (size_t k = (size_t)leap + 1; k < leaper.at.size(); k++) {
        top = std::min(top, leaper.at[k].y);
        if (leaper.at[k].y == (unsigned)KT_JO_STAGE_FLOOR_Y - 1) back_down = true;
        EXPECT_EQ(leaper.at[k].x, leaper.at[leap].x);
    }
    EXPECT_LT(top, 100u);
    EXPECT_TRUE(back_down);

    // The watcher: mode 1/1 on its pass 20 (strength 1), then the burst end
    // 38F3h: type 18-20 in place, and its pieces.
    int burst = first_where(watcher, [](const KtJoStageObject& o) { return o.type != WATCHER; });
    ASSERT_GT(burst, 1);
    EXPECT_GE(watcher.at[burst].type, 18u);
    EXPECT_LE(watcher.at[burst].type, 20u);
    EXPECT_EQ(watcher.at[burst - 1].mode, 1u);
    EXPECT_EQ(watcher.at[burst - 1].frame, 0u);
    EXPECT_EQ(watcher.at[burst - 1].strength, 1u);
    EXPECT_EQ(watcher.at[burst - 2].frame, 19u);
    EXPECT_GT(burst_pieces(heads[watcher.first + (size_t)burst], heads[watcher.first + (size_t)burst - 1],
                           watcher.at[burst].x, watcher.at[burst].y),
              0);

    // The end routines as exit handlers, called by the update pass on the
    // frame their records are made in (no strength): 386Bh leaves mode 2/2
    // and strength FFh; 39DFh mode 1/1, strength FFh and a burst; 390Fh a
    // burst and type 21 in place (its own strength). Their bursts make no
    // more pieces than the records left allow, none when 7 or fewer.
    Track stop = track(heads, 7), burst_end = track(heads, 8), type21 = track(heads, 9);
    for (const Track* t : {&stop, &burst_end, &type21}) ASSERT_GT(t->at.size(), 1u);
    EXPECT_EQ(stop.at[0].mode, 2u);
    EXPECT_EQ(stop.at[0].strength, 0xFFu);
    EXPECT_EQ(stop.at[0].type, (unsigned)ENDS_STOP);
    EXPECT_EQ(burst_end.at[0].mode, 1u);
    EXPECT_EQ(burst_end.at[0].strength, 0xFFu);
    EXPECT_EQ(burst_end.at[0].type, (unsigned)ENDS_BURST);
    EXPECT_EQ(type21.at[0].type, 21u);
    EXPECT_EQ(type21.at[0].strength, 50u);
    for (const Track* t : {&stop, &burst_end, &type21}) {
        // Called once: the record keeps what the first call left.
        EXPECT_EQ(t->at[1].mode, t->at[0].mode);
        EXPECT_EQ(t->at[1].type, t->at[0].type);
    }
    const KtJoStageHead& stop_head = heads[stop.first];
    for (const KtJoStageObject& o : stop_head.objects) {
        const KtJoStageObject* was = kt_jo_stage_in_slot(heads[stop.first - 1], o.slot);
        EXPECT_FALSE(o.type == BURST_PIECE && !was) << "a piece from 386Bh";
    }
    burst_pieces(heads[burst_end.first], heads[burst_end.first - 1], 178, KT_JO_STAGE_SPAWN_Y);
    burst_pieces(heads[type21.first], heads[type21.first - 1], TYPE21_X, KT_JO_STAGE_SPAWN_Y);

    // The walkers on the floor: the timed walker 1 a pass (speed 8), the
    // ledge walker 2 (speed 16), in their direction; the ledge walker turns
    // on the passes whose masked counter is 0, every 64 passes, or at an
    // edge (whose turn clears the counter too).
    struct Walker {
        const char* what;
        const Track& t;
        int step;
    } walkers[] = {{"3831h", timed, 1}, {"3945h", ledge, 2}};
    for (const Walker& w : walkers) {
        SCOPED_TRACE(w.what);
        int steps = 0, turns = 0;
        const unsigned floor = KT_JO_STAGE_FLOOR_Y - 1;
        for (size_t k = 2; k < w.t.at.size(); k++) {
            // Two heads on the floor before (the main program's landing
            // flag comes with the pass after the landing), in a walking mode.
            const KtJoStageObject &p = w.t.at[k - 1], &o = w.t.at[k];
            if (w.t.at[k - 2].y != floor || p.y != floor || o.y != floor) continue;
            if (o.mode != p.mode || (o.mode != 0 && !(w.step == 2 && o.mode == 2))) continue;
            int dx = (int)(int16_t)(uint16_t)(o.x - p.x);
            if (o.direction != p.direction) {
                turns++;
                EXPECT_EQ(o.frame, 0u) << "turned on pass " << o.frame;
                continue;
            }
            EXPECT_EQ(dx, o.direction == 64 ? w.step : -w.step) << "pass " << o.frame;
            steps++;
            if (w.step == 2 && o.frame == 0) ADD_FAILURE() << "no turn at a masked counter of 0";
        }
        EXPECT_GT(steps, 20);
        if (w.step == 2) {
            EXPECT_GE(turns, 1);
        }
    }

    // The ledge walker's lunge, when the player came within reach: on a
    // pass whose counter AND 7 is 7, mode 3/3 with that counter kept; it
    // stands for ten passes; then mode 2/2, walking on from the kept counter.
    int lunge = first_where(ledge, [](const KtJoStageObject& o) { return o.mode == 3; });
    ASSERT_GT(lunge, 0);
    ASSERT_LT((size_t)lunge + 10, ledge.at.size());
    {
        unsigned kept = ledge.at[lunge - 1].frame + 1;
        EXPECT_EQ(kept & 7, 7u);
        EXPECT_EQ(ledge.at[lunge].frame, 0u);
        for (int k = lunge; k < lunge + 10; k++) EXPECT_EQ(ledge.at[k].x, ledge.at[lunge].x) << k;
        EXPECT_EQ(ledge.at[lunge + 9].mode, 3u);
        EXPECT_EQ(ledge.at[lunge + 10].mode, 2u);
        EXPECT_EQ(ledge.at[lunge + 10].frame, kept);
    }

    // The closing object: swept by its own sweep (group 13h, mode 0,
    // strength FFh) with every record of a type above 46 whose class has
    // bit 2 or 3 (the pieces), the others untouched; its type-23 record at
    // its place with direction 0; service 9 sets the clear and the frame
    // loop has no head after it; the story overlay's tally follows.
    const KtJoStageHead& nine = a.service9[0];
    EXPECT_TRUE(nine.cleared);
    EXPECT_GE(nine.camera_x + 112, 200u);
    bool closing = false, end_there = false;
    for (const KtJoStageObject& o : nine.objects) {
        bool swept = o.type > 46;
        EXPECT_EQ(o.group == 0x13, swept) << "slot " << o.slot << " type " << o.type;
        if (swept) {
            EXPECT_EQ(o.strength, 0xFFu);
        }
        if (o.type == CLOSING && o.spawn_id == 10) closing = o.x == 200;
        if (o.type == 23 && o.x == 200 && o.y == KT_JO_STAGE_SPAWN_Y && o.direction == 0) end_there = true;
    }
    EXPECT_TRUE(closing);
    EXPECT_TRUE(end_there);
    EXPECT_LE(heads.back().frame, nine.frame);
    EXPECT_NE(a.child.err.find("open \"A:KTEFFTLY\""), std::string::npos) << "no tally";
}

}  // namespace

}  // namespace enemy2_stage_run_test
