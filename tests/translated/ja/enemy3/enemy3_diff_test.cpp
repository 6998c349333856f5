// Every stage routine of ENEMY3 against its listing in the differential
// runner: the listing's bytes run in the interpreter and the translated
// entry from the same image, registers and host answers, over the inputs of
// each routine's cases (the frames on either side of its thresholds, the
// player in and out of its bands, records free and taken).
#include "tests/translated/ja/enemy3/enemy3_rig.h"

namespace enemy3_diff_test {

namespace {

using Setup = std::function<void(CpuState*)>;
// Byte offsets into an enemy record, shortened so that the case tables can be read as {field,
// value} pairs.
enum : int {
    STR = ENEMY_OBJ_STRENGTH, G = ENEMY_OBJ_GRAVITY, BLK = ENEMY_OBJ_BLOCKED, GND = ENEMY_OBJ_ON_GROUND,
    DIR = ENEMY_OBJ_DIRECTION, PAT = ENEMY_OBJ_ANIM_STEP, VIEW = ENEMY_OBJ_IN_VIEW, CARRY = ENEMY_OBJ_CARRIED,
    MARK = ENEMY3_OBJ_TURN, HWB = ENEMY_OBJ_HALF_WIDTH,
};
// Fields wrapped in W() are written as words, so a value such as 0123h fills both bytes; the bare
// offsets of the enum above are written as single bytes.
const int FRAME = W(ENEMY_OBJ_FRAME), KEPT = W(ENEMY3_OBJ_WALK_FRAME), Y = W(ENEMY_OBJ_Y), X = W(ENEMY_OBJ_X),
          HOME_Y = W(ENEMY3_OBJ_HOME_Y), TRACK_HOME = W(ENEMY3_OBJ_TRACK_HOME);

// The object moving (at 300, 150, facing `d`) on `frame` with `fields`,
// then `more`.
Setup with(uint16_t frame, KtFields fields, Setup more = nullptr, uint8_t d = 64) {
    // Captures by value, because the setup runs long after with() has returned.
    return moving(d, [=](CpuState* c) {
        // The defaults go in first, then `fields`, then `more`, so a case can override whatever
        // was set before it: the drop cases pass {G, 0} and so undo the gravity of 1 given here.
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_MODE, 5);
        obj8(c, ENEMY_OBJ_STRENGTH, 7);
        // One word write for two bytes: 06h lands in the half width and 12h in the byte after it.
        obj16(c, ENEMY_OBJ_HALF_WIDTH, 0x1206);
        obj16(c, ENEMY_OBJ_HALF_HEIGHT, 0x0309);
        obj8(c, ENEMY_OBJ_GRAVITY, 1);
        obj8(c, ENEMY_OBJ_FALL_SPEED, 5);
        obj_fields(c, fields);
        if (more) more(c);
    });
}
Setup player(uint16_t x, uint16_t y, uint8_t ground = 1) {
    // Besides placing the player, this sets what service 6 answers. That answer is separate from
    // the object's own on-ground byte, which the cases set through GND.
    return [=](CpuState* c) {
        kt_host_set_player(c, x, y);
        answer(c, 6, ground);
    };
}
Setup answers(std::initializer_list<std::pair<int, uint8_t>> dl, Setup more = nullptr) {
    // The list is copied into a vector, since the array behind an initializer_list dies with the
    // call's expression while the returned setup lives on.
    std::vector<std::pair<int, uint8_t>> v(dl);
    return [=](CpuState* c) {
        for (const auto& a : v) answer(c, a.first, a.second);
        if (more) more(c);
    };
}
// Records 0 to n - 1 taken (the object's own is taken anyway).
Setup taken(int n, Setup more = nullptr) {
    // n = 25 fills the whole table. `more` runs last, so it may still change a record taken here.
    return [=](CpuState* c) {
        for (int s = 0; s < n; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
        if (more) more(c);
    };
}
std::string num(const char* what, int v) { return std::string(what) + " " + std::to_string(v); }

using KtEnemy3Runs = KtEnemy3Diff;

TEST_F(KtEnemy3Runs, TimedSwitchesAndIdleEntries) {
    // One state is enough for these three: each entry is a jump to a lone RETF, so there is no
    // branch to choose between.
    std::vector<KtDiffCase> idle = {{"plain", regs(with(5, {}))}};
    stage(0x3535, enemy3_3535, idle);
    stage(0x3560, enemy3_3560, idle);
    stage(0x36E1, enemy3_36e1, idle);
    std::vector<KtDiffCase> straight;
    // 40h faces right and F0h left; 80h is the edge between the two sides.
    for (uint8_t d : {0x40, 0x10, 0x80, 0xF0}) straight.push_back({num("direction", d), regs(with(3, {}, nullptr, d))});
    stage(0x3B79, enemy3_3b79, straight);
    std::vector<KtDiffCase> watch;
    // Nine cases: the frames around 20, each with the player left of, level with and right of the
    // object, which stands at x 300.
    for (uint16_t f : {19, 20, 21})
        for (uint16_t px : {100, 300, 400}) watch.push_back({num("frame", f) + num(" px", px), regs(with(f, {}, player(px, 150)))});
    stage(0x34E0, enemy3_34e0, watch);
    std::vector<KtDiffCase> late;
    // Frame 300 lies far past the threshold of 10, where a test for "at least 10" and a test for
    // "exactly 10" would part.
    for (uint16_t f : {9, 10, 300}) late.push_back({num("frame", f), regs(with(f, {}))});
    stage(0x3526, enemy3_3526, late);
    std::vector<KtDiffCase> ten;
    for (uint16_t f : {9, 10, 11}) ten.push_back({num("frame", f), regs(with(f, {}))});
    stage(0x3549, enemy3_3549, ten);
    stage(0x36CA, enemy3_36ca, ten);
}

TEST_F(KtEnemy3Runs, Walkers) {
    std::vector<KtDiffCase> timed;
    for (uint8_t ground : {0, 1})
        for (uint16_t f : {199, 200, 900})
            timed.push_back({num("ground", ground) + num(" frame", f), regs(with(f, {{GND, ground}}))});
    stage(0x34FE, enemy3_34fe, timed);

    struct L {
        const char* what;
        uint16_t frame, px, py;
        uint8_t ground;
    };
    // The cases shared by the two ledge routines, which differ here only in `reach`. The object
    // stands at 300, 150 facing right, so a reach of 25 puts the player at 325 for the last x
    // inside and at 326 for the first outside.
    auto ledge = [&](uint16_t at, TranslatedFn fn, int reach) {
        std::vector<KtDiffCase> cases;
        // Frames 64 and 65 straddle the time limit, with the player at 0, 400 to keep him out of
        // the way. Frames 7 and 15 have their low three bits set, which a strike needs, and frame
        // 6 does not. The band ends 32 rows from the object: 150 + 32 = 182 is in, 183 is out.
        const L ls[] = {{"frame 64", 64, 0, 400, 1},         {"frame 65 ground", 65, 0, 400, 1},
                        {"frame 70 edge", 70, 0, 400, 0},    {"at the reach", 7, (uint16_t)(300 + reach), 150, 1},
                        {"one past", 7, (uint16_t)(301 + reach), 150, 1}, {"behind", 7, 290, 150, 1},
                        {"frame 6", 6, 305, 150, 1},         {"edge on frame 7", 7, 305, 150, 0},
                        {"band edge", 15, 310, 182, 1},      {"out of band", 15, 310, 183, 1}};
        // The object's GND stays 1 throughout; the edge cases differ only in service 6 answering
        // 0.
        for (const L& l : ls) cases.push_back({l.what, regs(with(l.frame, {{GND, 1}}, player(l.px, l.py, l.ground)))});
        // The player is well inside the reach on a strike frame, so the lack of a free record is
        // the only thing in the way.
        cases.push_back({"table full", regs(with(7, {{GND, 1}}, taken(25, player(305, 150))))});
        // Frame 71 is both past 64 and a strike frame (71 = 8 * 8 + 7). The player at 280 is 20
        // columns ahead of an object facing left, inside either reach.
        cases.push_back({"facing left", regs(with(71, {{GND, 1}}, player(280, 150), 192))});
        stage(at, fn, cases);
    };
    ledge(0x3563, enemy3_3563, 25);
    ledge(0x36E4, enemy3_36e4, 35);

    std::vector<KtDiffCase> resume;
    // The kept frame 0123h has two different bytes, neither of them zero, so a restore of one byte
    // alone would show.
    for (uint8_t p : {5, 6, 7}) resume.push_back({num("pattern", p), regs(with(40, {{PAT, p}, {KEPT, 0x0123}}))});
    stage(0x35D5, enemy3_35d5, resume);

    std::vector<KtDiffCase> lunge;
    // Sixteen cases. The word written to the half width replaces the default 1206h, so the object
    // starts with a half width of 4 instead of 6.
    for (uint16_t kept : {2, 3})
        for (uint16_t f : {1, 2, 3, 5, 6, 9, 10, 11})
            lunge.push_back({num("kept", kept) + num(" frame", f), regs(with(f, {{KEPT, kept}, {W(HWB), 0x1204}}))});
    stage(0x3739, enemy3_3739, lunge);

    std::vector<KtDiffCase> linked;
    // The owner link is a record's address and not an index, so it is set in `more` from
    // kt_host_record(6). The byte varied in the owner is its contact byte, the +9 of the label.
    for (uint8_t alive : {0, 1})
        for (uint8_t p : {0, 5, 18, 19})
            linked.push_back({num("owner +9", alive) + num(" pattern", p), regs(with(3, {{PAT, p}}, [=](CpuState* c) {
                                  obj16(c, ENEMY3_OBJ_OWNER, kt_host_record(6));
                                  rec8(c, 6, ENEMY_OBJ_CONTACT, alive);
                              }))});
    stage(0x35F4, enemy3_35f4, linked);
}

TEST_F(KtEnemy3Runs, BurstAndEnds) {
    std::vector<KtDiffCase> stop;
    for (uint8_t carried : {0xFF, 2}) stop.push_back({num("carried", carried), regs(with(3, {{CARRY, carried}}))});
    stage(0x3538, enemy3_3538, stop);
    stage(0x3793, enemy3_3793, {{"burst", regs(with(3, {{CARRY, 0xFF}}, answers({{23, 5}})))}});
    std::vector<KtDiffCase> burst;
    // Service 23 gives one answer to every draw, although the spawner asks in turn for a number
    // below 64 and one below 8. The 63 is therefore out of range for every second draw; both sides
    // only have to treat it alike.
    for (uint8_t dl : {0, 7, 63}) burst.push_back({num("draws", dl), regs(with(3, {}, answers({{23, dl}})))});
    // A fragment goes to the eighth free record. Of 25 records, 17 taken (the object's own among
    // them) leave exactly eight, and 18 leave seven, too few for any fragment.
    burst.push_back({"17 taken", regs(with(3, {}, taken(17, answers({{23, 3}}))))});
    burst.push_back({"18 taken", regs(with(3, {}, taken(18, answers({{23, 3}}))))});
    // The only call that passes false: this routine ends in a near RET, while the others leave
    // through a RETF.
    stage(0x37A4, enemy3_37a4, burst, false);
    // Both entries reach the same spawn, the second starting six bytes further on and so missing
    // the first service call; each is tried with room for the record and without.
    std::vector<KtDiffCase> close = {{"free", regs(with(3, {}))}, {"full", regs(with(3, {}, taken(25)))}};
    stage(0x3BBD, enemy3_3bbd, close);
    stage(0x3BC3, enemy3_3bc3, close);
}

TEST_F(KtEnemy3Runs, AimedAndTurningMovers) {
    std::vector<KtDiffCase> wait;
    // Against the object's x of 300, 340 and 260 are 40 columns to either side and 341 is one
    // more.
    for (uint16_t px : {340, 341, 260, 300})
        wait.push_back({num("player x", px), regs(with(5, {}, player(px, 150)))});
    // Here x is near enough, but y 301 is 151 rows below the object's 150.
    wait.push_back({"out of the band", regs(with(5, {}, player(310, 301)))});
    stage(0x3849, enemy3_3849, wait);

    std::vector<KtDiffCase> loop;
    // Three directions around 80h, the edge between facing right and left, on the first frame.
    for (uint8_t d : {127, 128, 129})
        loop.push_back({num("frame 1 direction", d), regs(with(1, {}, answers({{28, 0x40}}), d))});
    // Twelve more cases around frame 60. Service 28 answers an aim on one side or the other of the
    // starting direction 30h: 20h is 16 below it, A0h is 112 above. The turn byte starts at F8h,
    // which is -8 as a signed byte.
    for (uint16_t f : {59, 60, 61})
        for (uint8_t aim : {0x20, 0xA0})
            for (uint8_t p : {0, 1})
                loop.push_back({num("frame", f) + num(" aim", aim) + num(" pattern", p),
                                regs(with(f, {{PAT, p}, {MARK, 0xF8}}, answers({{28, aim}}), 0x30))});
    stage(0x386C, enemy3_386c, loop);

    std::vector<KtDiffCase> chase;
    // Frames 29 and 30 with two ways of losing the player: 1000 columns off on the same row, or
    // only 20 columns off but 250 rows below.
    for (uint16_t f : {29, 30})
        for (uint8_t p : {0, 1}) {
            chase.push_back({num("far frame", f) + num(" pattern", p), regs(with(f, {{PAT, p}}, answers({{28, 0x50}}, player(1300, 150))))});
            chase.push_back({num("out frame", f) + num(" pattern", p), regs(with(f, {{PAT, p}}, answers({{28, 0x50}}, player(320, 400))))});
        }
    stage(0x38BC, enemy3_38bc, chase);

    std::vector<KtDiffCase> side;
    // Thirty cases. With the camera at 3, an object at x 2 is one column left of it; with the
    // camera at 290, x 284 and 285 are six and five columns left of it. As x 2 is less than the
    // half width of 6, a left edge taken by subtraction would wrap in 16 bits to FFFCh.
    for (uint16_t f : {29, 30, 31})
        for (uint16_t cam : {3, 290})
            for (uint16_t x : {2, 284, 285, 375, 376})
                side.push_back({num("frame", f) + num(" camera", cam) + num(" x", x),
                                regs(cam, 100, with(f, {{X, x}}, player(200, 90)))});
    stage(0x3B82, enemy3_3b82, side);
}

TEST_F(KtEnemy3Runs, FallersHoppersAndTracker) {
    std::vector<KtDiffCase> faller;
    // The pattern is drawn on frame 1 only, so frame 2 has to leave it as it was.
    for (uint16_t f : {1, 2}) faller.push_back({num("frame", f), regs(with(f, {}, answers({{23, 3}})))});
    stage(0x3829, enemy3_3829, faller);
    std::vector<KtDiffCase> hop;
    // Pattern 3 is the one that jumps; pattern 2 is run as its neighbour, each on the ground and
    // off it.
    for (uint8_t p : {2, 3})
        for (uint8_t g : {0, 1}) hop.push_back({num("pattern", p) + num(" ground", g), regs(with(4, {{PAT, p}, {GND, g}}))});
    stage(0x38E8, enemy3_38e8, hop);
    stage(0x3901, enemy3_3901, hop);

    // The object's x is 300 and its half width 6, so the band runs from 294 to 306, and only to
    // 303 once the object is level with or below the player. With y 150, a player at 306, 100 is
    // thus outside and one at 306, 200 inside. Climbing stops at 224, hence the pair 225 and 224.
    // Frames 4 and 8 are multiples of four, on which a moving tracker also calls its services;
    // frame 5 moves without them.
    struct T {
        const char* what;
        uint16_t frame, y, home, px, py;
        uint8_t view;
    } ts[] = {
        {"first frame", 1, 150, 0, 300, 100, 1},     {"climbs at 225", 4, 225, 150, 300, 100, 1},
        {"stops at 224", 4, 224, 150, 300, 100, 1},  {"sinks below", 8, 224, 150, 300, 260, 1},
        {"level sinks", 8, 150, 100, 300, 150, 0},   {"right bound below", 4, 150, 100, 306, 100, 1},
        {"right bound, above", 4, 150, 100, 306, 200, 1}, {"right bound shrunk", 4, 150, 100, 303, 100, 1},
        {"left bound", 4, 150, 100, 294, 100, 1},    {"left out", 4, 150, 100, 293, 100, 1},
        {"home above", 4, 250, 100, 400, 100, 1},    {"home below", 4, 250, 300, 400, 100, 1},
        {"at home", 4, 250, 250, 400, 100, 1},       {"frame 5 moves", 5, 250, 300, 400, 100, 1},
    };
    std::vector<KtDiffCase> track;
    for (const T& t : ts)
        track.push_back({t.what, regs(with(t.frame, {{Y, t.y}, {TRACK_HOME, t.home}, {VIEW, t.view}}, player(t.px, t.py)))});
    stage(0x3449, enemy3_3449, track);
}

TEST_F(KtEnemy3Runs, BlinkersAndDrop) {
    std::vector<KtDiffCase> dash;
    for (uint16_t f : {19, 20, 28, 29, 30})
        for (uint8_t s : {3, 7}) dash.push_back({num("frame", f) + num(" strength", s), regs(with(f, {{STR, s}}))});
    stage(0x3927, enemy3_3927, dash);
    std::vector<KtDiffCase> fan;
    // Frame 17 with its neighbours, then again with 20 records taken, which leaves at most five
    // free for the shots.
    for (uint16_t f : {16, 17, 18, 25}) fan.push_back({num("frame", f), regs(with(f, {}))});
    fan.push_back({"17, 20 taken", regs(with(17, {}, taken(20)))});
    stage(0x39F6, enemy3_39f6, fan);
    std::vector<KtDiffCase> twin;
    for (uint16_t f : {13, 14, 32, 33}) twin.push_back({num("frame", f), regs(with(f, {}))});
    twin.push_back({"14, 17 taken", regs(with(14, {}, taken(17)))});
    stage(0x3AAA, enemy3_3aaa, twin);
    std::vector<KtDiffCase> drop;
    // Sixteen states for both entries, the second of which starts three bytes into the first.
    // Gravity is cleared, against the default of 1, so that switching it on would show.
    for (uint16_t f : {4, 5, 24, 25})
        for (uint8_t g : {0, 1})
            for (uint8_t m : {0, 1})
                drop.push_back({num("frame", f) + num(" ground", g) + num(" mark", m), regs(with(f, {{GND, g}, {MARK, m}, {G, 0}}))});
    stage(0x3A55, enemy3_3a55, drop);
    stage(0x3A58, enemy3_3a58, drop);
}

TEST_F(KtEnemy3Runs, Orbiter) {
    struct O {
        const char* what;
        uint16_t frame;
        uint8_t draw;
        // Five cases fall on multiples of eight, each with its own draw; frames 9 and 63 do not.
        // The home point 280, 140 differs from the object's 300, 150 in both axes, so mixing up
        // the two would show.
        uint16_t px;
    } os[] = {{"frame 1", 1, 0, 250},     {"frame 8 draw 5", 8, 5, 250}, {"frame 16 draw 1", 16, 1, 250},
              {"frame 24 draw 0", 24, 0, 250}, {"frame 32 draw 2", 32, 2, 250}, {"frame 40 draw 3", 40, 3, 250},
              {"level", 9, 0, 301},       {"level, block edge", 9, 0, 298}, {"frame 63", 63, 9, 500}};
    std::vector<KtDiffCase> orbit;
    // Service 23 gives the case's draw and service 32 a fixed 33h; the player's row stays at 130,
    // so only his x varies.
    for (const O& o : os)
        orbit.push_back({o.what, regs(200, 120, with(o.frame, {{W(ENEMY3_OBJ_HOME_X), 280}, {HOME_Y, 140}},
                                                     answers({{23, o.draw}, {32, 0x33}}, player(o.px, 130))))});
    stage(0x395E, enemy3_395e, orbit);
}

}  // namespace

}  // namespace enemy3_diff_test
