// The stage routines that several overlays carry as the same code at their
// own offsets (the walkers, the burst and its ends, the crawlers, the hopper,
// the patroller and its companions): each routine at every overlay that has
// it, against that overlay's stage listing in the differential runner, over
// the inputs that reach both sides of each of its branches.
#include "tests/translated/ja/enemy2/enemy2_rig.h"
#include "tests/translated/ja/enemy3/enemy3_rig.h"
#include "tests/translated/ja/enemy4/enemy4_rig.h"
#include "tests/translated/ja/enemy5/enemy5_rig.h"
#include "tests/translated/ja/enemy6/enemy6_rig.h"
#include "tests/translated/ja/enemy7/enemy7_rig.h"
#include "tests/translated/ja/enemy8/enemy8_rig.h"
#include "tests/translated/ja/enemy9/enemy9_rig.h"
#include "tests/translated/modules/enemylib/enemy_burst_cases.h"
#include "tests/translated/modules/enemylib/enemy_hop_cases.h"

namespace enemylib_families_test {

namespace {

using Setup = std::function<void(CpuState*)>;
enum : int {
    BLOCKED = ENEMY_OBJ_BLOCKED, GROUND = ENEMY_OBJ_ON_GROUND, STRENGTH = ENEMY_OBJ_STRENGTH,
    PATTERN = ENEMY_OBJ_ANIM_STEP, TURN = ENEMY_OBJ_SCRATCH, CARRIED = ENEMY_OBJ_CARRIED,
    FRAME = KT_STAGE_WORD | ENEMY_OBJ_FRAME, KEPT = KT_STAGE_WORD | 68, HALF_W = KT_STAGE_WORD | ENEMY_OBJ_HALF_WIDTH,
};

std::string num(const char* what, int v) { return std::string(what) + " " + std::to_string(v); }

// The object at (300, 150) facing `dir` in mode 5 with strength 100, a box,
// gravity and a fall under way, on the ground, on frame `frame`; the player
// at (px, py); service 6 (the ground ahead) answering `ground`; then
// `fields` and `more`.
Setup walking(uint8_t dir, uint16_t frame, uint16_t px, uint16_t py, uint8_t ground, KtFields fields = {},
              Setup more = nullptr) {
    return moving(dir, [=](CpuState* c) {
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_MODE, 5);
        obj8(c, ENEMY_OBJ_STRENGTH, 100);
        obj16(c, ENEMY_OBJ_HALF_WIDTH, 0x1206);
        obj16(c, ENEMY_OBJ_HALF_HEIGHT, 0x0309);
        obj8(c, ENEMY_OBJ_GRAVITY, 1);
        obj8(c, ENEMY_OBJ_FALL_SPEED, 5);
        obj8(c, ENEMY_OBJ_ON_GROUND, 1);
        kt_host_set_player(c, px, py);
        answer(c, 6, ground);
        obj_fields(c, fields);
        if (more) more(c);
    });
}
// Services' DL answers.
Setup answers(std::vector<std::pair<int, uint8_t>> dl) {
    return [=](CpuState* c) {
        for (const auto& a : dl) answer(c, a.first, a.second);
    };
}

// One routine of an overlay's own code over its inputs.
struct FamilyRun {
    const KtStageOverlay& row;
    uint16_t entry;
    TranslatedFn fn;
    std::vector<KtDiffCase> cases;
    bool far_call = true;
    std::vector<uint16_t> pushed = {};
};

class KtFamilies : public KtStageDiff {
  protected:
    KtFamilies() : KtStageDiff(kt_enemy2_overlay) {}
    // Every service keeps the words above SP as it is called (the return
    // offsets of the calls that lead to it among them).
    void SetUp() override {
        KtStageDiff::SetUp();
        for (KtHostService& service : host.enemy) service = kt_service_keeping_stack(service);
    }
    // Each run on its own overlay's image (that overlay's stage listing and
    // additions).
    void runs(const std::vector<FamilyRun>& all) {
        for (const FamilyRun& r : all) {
            SCOPED_TRACE(std::string(r.row.name) + " " + std::to_string(r.entry));
            KtEnemyImage im = overlay_image(r.row, r.row.listing());
            KtDiffRoutine s = diff(im, index_of(r.row.name), r.entry, r.fn, r.far_call);
            s.pushed = r.pushed;
            expect(s, r.cases);
        }
    }
};

// The walkers of the second stage overlay, which the fifth and the eighth
// carry moved: the patrol, its strike, the hit walker, the stander and the
// lifted walker.
TEST_F(KtFamilies, TheSecondStagesWalkersWhereverTheyStand) {
    // The patrol: the masked counter 0 (a turn, no probe) or not; the probe
    // turning it at an edge (the count restarts) or not; the player in the
    // band ahead at most 15 or not, above or below it, behind; the counter
    // AND 7 at 7 or not. Facing right and left.
    struct P {
        const char* what;
        uint8_t dir;
        uint16_t frame, px, py;
        uint8_t ground;
    } ps[] = {{"frame 64", 64, 64, 0, 400, 1},          {"frame 0, facing left", 192, 0, 0, 400, 0},
              {"frame 65, ground ahead", 64, 65, 0, 400, 1}, {"frame 70, an edge", 64, 70, 0, 400, 0},
              {"frame 1, an edge facing left", 192, 1, 0, 400, 0},
              {"frame 7, 15 ahead", 64, 7, 315, 150, 1}, {"frame 71, 15 ahead, band's foot", 64, 71, 315, 182, 1},
              {"frame 7, under the band", 64, 7, 315, 183, 1}, {"frame 7, over the band", 64, 7, 315, 117, 1},
              {"frame 7, 16 ahead", 64, 7, 316, 150, 1},  {"frame 7, behind", 64, 7, 290, 150, 1},
              {"frame 6, 15 ahead", 64, 6, 315, 150, 1},  {"frame 15, 10 ahead facing left", 192, 15, 290, 150, 1},
              {"frame 7, 15 ahead at an edge", 64, 7, 315, 150, 0}, {"frame 63, at the player", 64, 63, 300, 150, 1}};
    std::vector<KtDiffCase> patrol;
    for (const P& p : ps) patrol.push_back({p.what, regs(walking(p.dir, p.frame, p.px, p.py, p.ground))});
    // The strike: frames to 5 only fall, 6-9 the strike's box, from 10 the
    // walking box, mode 2/2 and the kept counter.
    std::vector<KtDiffCase> strike;
    for (uint16_t f : {1, 5, 6, 9, 10, 11, 0x8000})
        strike.push_back({num("frame", f), regs(walking(64, f, 0, 400, 1, {{KEPT, 0x0123}}))});
    // The walker a hit stops: the first frame faces the player; a strength
    // other than 100 is a hit; at an edge or not.
    std::vector<KtDiffCase> hit_walker;
    for (uint8_t strength : {100, 99, 101})
        for (uint16_t f : {1, 5})
            for (uint8_t ground : {0, 1})
                hit_walker.push_back({num("strength", strength) + num(" frame", f) + num(" ground", ground),
                                      regs(walking(64, f, 200, 150, ground, {{STRENGTH, strength}}))});
    // The stander: a hit restarts its count at 1; from 60 mode 0/0.
    std::vector<KtDiffCase> stander;
    for (uint8_t strength : {100, 0})
        for (uint16_t f : {30, 59, 60, 61})
            stander.push_back({num("strength", strength) + num(" frame", f),
                               regs(walking(64, f, 0, 400, 1, {{STRENGTH, strength}}))});
    // The lifted walker: faces the player on its first frame; blocked (+6
    // 1, and 2 which is not) or not.
    std::vector<KtDiffCase> lifter;
    for (uint8_t blocked : {0, 1, 2})
        for (uint16_t f : {1, 4})
            lifter.push_back({num("blocked", blocked) + num(" frame", f),
                              regs(walking(64, f, 200, 150, 1, {{BLOCKED, blocked}}))});
    runs({
        {kt_enemy2_overlay, 0x3945, enemy2_3945, patrol},
        {kt_enemy8_overlay, 0x3A6F, enemy8_3a6f, patrol},
        {kt_enemy2_overlay, 0x399A, enemy2_399a, strike},
        {kt_enemy8_overlay, 0x3AC4, enemy8_3ac4, strike},
        {kt_enemy2_overlay, 0x3ADC, enemy2_3adc, hit_walker},
        {kt_enemy5_overlay, 0x3AD8, enemy5_3ad8, hit_walker},
        {kt_enemy2_overlay, 0x3B02, enemy2_3b02, stander},
        {kt_enemy5_overlay, 0x3AFE, enemy5_3afe, stander},
        {kt_enemy2_overlay, 0x3B63, enemy2_3b63, lifter},
        {kt_enemy8_overlay, 0x3BBF, enemy8_3bbf, lifter},
    });
}

// The burst's three ends and the burst itself at the second and eighth
// overlays: something carried or not, records free for every fragment, for
// some or for none, the draws' answers low and high (the words the draw
// service keeps show the order of the saves).
TEST_F(KtFamilies, TheBurstAndItsEnds) {
    auto dying = [](uint8_t dir, uint8_t carried, int reserved, uint8_t draw) {
        return moving(dir, [=](CpuState* c) {
            obj8(c, ENEMY_OBJ_IN_USE, 1);
            obj8(c, ENEMY_OBJ_TYPE, 3);
            obj8(c, ENEMY_OBJ_CARRIED, carried);
            obj8(c, ENEMY_OBJ_MODE, 5);
            obj16(c, ENEMY_OBJ_FRAME, 40);
            for (int s = 0, left = reserved; s < 24 && left > 0; s++)
                if (s != OBJ) rec8(c, s, ENEMY_OBJ_IN_USE, 1), left--;
            answer(c, 23, draw);
            c->bp = 0x2468;
        });
    };
    struct D {
        uint8_t dir, carried;
        int reserved;
        uint8_t draw;
    } ds[] = {{64, 0xFF, 0, 5}, {192, 4, 0, 63}, {64, 0xFF, 14, 7}, {0, 2, 15, 31},
              {64, 0xFF, 16, 0}, {128, 0xFF, 20, 8}, {64, 0xFF, 24, 9}};
    std::vector<KtDiffCase> ends;
    for (const D& d : ds)
        ends.push_back({num("dir", d.dir) + num(" carried", d.carried) + num(" reserved", d.reserved) + num(" draw", d.draw),
                        regs(dying(d.dir, d.carried, d.reserved, d.draw))});
    runs({
        {kt_enemy2_overlay, 0x38F3, enemy2_38f3, ends},
        {kt_enemy2_overlay, 0x390F, enemy2_390f, ends},
        {kt_enemy2_overlay, 0x39DF, enemy2_39df, ends},
        {kt_enemy2_overlay, 0x39F0, enemy2_39f0, ends, false},
        {kt_enemy8_overlay, 0x3A1D, enemy8_3a1d, ends},
        {kt_enemy8_overlay, 0x3A39, enemy8_3a39, ends},
        {kt_enemy8_overlay, 0x3B09, enemy8_3b09, ends},
        {kt_enemy8_overlay, 0x3B1A, enemy8_3b1a, ends, false},
    });
}

// The crawlers of the fifth and sixth overlays: the counter at 0 (mode 1/1)
// or not, on the ground, blocked or neither, the probe's answer empty or
// not, facing either way, half sizes of both signs; the right one from its
// mode change with the mode in AX; the near probe.
TEST_F(KtFamilies, TheCrawlers) {
    struct C {
        uint16_t frame;
        uint8_t ground, blocked, answer, dir;
        uint16_t half;
    } cs[] = {{64, 0, 0, 0, 0x40, 0x000A}, {70, 0, 0, 1, 0x40, 0x0508}, {5, 1, 0, 1, 0xC0, 0x00FF},
              {128, 0, 1, 0, 0x10, 0x0A0A}, {3, 0, 0, 0x80, 0xF0, 0x0000}, {0, 1, 1, 0, 0x80, 0x7F10},
              {63, 0, 0, 0, 0xC0, 0x0006}, {65, 0, 0, 9, 0xC0, 0x8006}, {1, 0, 2, 0, 0x40, 0x0006}};
    std::vector<KtDiffCase> cases;
    for (const C& x : cs)
        cases.push_back({num("frame", x.frame) + num(" ground", x.ground) + num(" blocked", x.blocked) +
                             num(" answer", x.answer) + num(" dir", x.dir),
                         regs(moving(x.dir, [=](CpuState* c) {
                             obj16(c, ENEMY_OBJ_FRAME, x.frame);
                             obj8(c, ENEMY_OBJ_ON_GROUND, x.ground);
                             obj8(c, ENEMY_OBJ_BLOCKED, x.blocked);
                             obj16(c, ENEMY_OBJ_HALF_WIDTH, x.half);
                             obj16(c, ENEMY_OBJ_HALF_HEIGHT, (uint16_t)(x.half ^ 0x0103));
                             answer(c, 6, x.answer);
                             c->ax = 0x0302;
                         }))});
    std::vector<KtDiffCase> probes;
    for (uint16_t dx : {0, 12, 0x8005})
        for (uint8_t a : {0, 1})
            probes.push_back({num("dx", dx) + num(" answer", a), regs([=](CpuState* c) {
                                  answer(c, 6, a);
                                  c->cx = 0x0123, c->dx = dx;
                              })});
    runs({
        {kt_enemy5_overlay, 0x3CAF, enemy5_3caf, cases},
        {kt_enemy5_overlay, 0x3D19, enemy5_3d19, cases},
        {kt_enemy5_overlay, 0x3D83, enemy5_3d83, cases},
        {kt_enemy5_overlay, 0x3DEC, enemy5_3dec, probes, false},
        {kt_enemy6_overlay, 0x37C7, enemy6_37c7, cases},
        {kt_enemy6_overlay, 0x3831, enemy6_3831, cases},
        {kt_enemy6_overlay, 0x383E, enemy6_383e, cases},
        {kt_enemy6_overlay, 0x389B, enemy6_389b, cases},
        {kt_enemy6_overlay, 0x3904, enemy6_3904, probes, false},
    });
}

// The hopper's two routines at the sixth and seventh overlays over the
// table of inputs their tests share.
TEST_F(KtFamilies, TheHopper) {
    runs({
        {kt_enemy6_overlay, 0x390E, enemy6_390e, kt_hop_walk_inputs(*this)},
        {kt_enemy6_overlay, 0x3948, enemy6_3948, kt_hop_fly_inputs(*this)},
        {kt_enemy7_overlay, 0x334D, enemy7_334d, kt_hop_walk_inputs(*this)},
        {kt_enemy7_overlay, 0x3387, enemy7_3387, kt_hop_fly_inputs(*this)},
    });
}

// The patroller and its companions at the third and ninth overlays: the
// frame-10 switch, the patroller (its reach 35) and its entry at the probe
// call, the lunge, the waiter, the circling mover and the chaser.
TEST_F(KtFamilies, ThePatrollerAndItsCompanions) {
    std::vector<KtDiffCase> ten;
    for (uint16_t f : {9, 10, 11, 0x010A}) ten.push_back({num("frame", f), regs(walking(64, f, 0, 400, 1))});
    struct P {
        const char* what;
        uint8_t dir;
        uint16_t frame, px, py;
        uint8_t ground;
    } ps[] = {{"frame 64", 64, 64, 0, 400, 1},           {"frame 0, facing left", 192, 0, 0, 400, 1},
              {"frame 65, ground ahead", 64, 65, 0, 400, 1}, {"frame 70, an edge", 64, 70, 0, 400, 0},
              {"frame 7, 35 ahead", 64, 7, 335, 150, 1},  {"frame 7, 36 ahead", 64, 7, 336, 150, 1},
              {"frame 7, behind", 64, 7, 290, 150, 1},    {"frame 6, 20 ahead", 64, 6, 320, 150, 1},
              {"frame 7, 20 ahead at an edge", 64, 7, 320, 150, 0}, {"frame 15, band's foot", 64, 15, 310, 182, 1},
              {"frame 15, under the band", 64, 15, 310, 183, 1}, {"frame 71, 30 ahead facing left", 192, 71, 270, 150, 1}};
    std::vector<KtDiffCase> walk;
    for (const P& p : ps) walk.push_back({p.what, regs(walking(p.dir, p.frame, p.px, p.py, p.ground))});
    // From the probe call: the direction its caller pushed the same as the
    // object's or another, the probe turning it or not.
    std::vector<KtDiffCase> from_probe;
    for (uint16_t f : {5, 64})
        for (uint8_t ground : {0, 1})
            from_probe.push_back({num("frame", f) + num(" ground", ground), regs(walking(64, f, 320, 150, ground))});
    std::vector<KtDiffCase> lunge;
    for (uint16_t kept : {2, 3})
        for (uint16_t f : {1, 2, 3, 5, 6, 9, 10, 11})
            lunge.push_back({num("kept", kept) + num(" frame", f), regs(walking(64, f, 0, 400, 1, {{KEPT, kept}, {HALF_W, 0x1204}}))});
    std::vector<KtDiffCase> wait;
    for (uint16_t px : {340, 341, 260, 259, 300})
        wait.push_back({num("player x", px), regs(walking(64, 5, px, 150, 1))});
    wait.push_back({"out of the band", regs(walking(64, 5, 310, 301, 1))});
    std::vector<KtDiffCase> circle;
    for (uint8_t d : {127, 128, 129})
        circle.push_back({num("frame 1 direction", d), regs(walking(d, 1, 0, 400, 1, {}, answers({{28, 0x40}})))});
    for (uint16_t f : {59, 60, 61})
        for (uint8_t aim : {0x20, 0xA0})
            for (uint8_t p : {0, 1})
                circle.push_back({num("frame", f) + num(" aim", aim) + num(" pattern", p),
                                  regs(walking(0x30, f, 0, 400, 1, {{PATTERN, p}, {TURN, 0xF8}}, answers({{28, aim}})))});
    std::vector<KtDiffCase> chase;
    for (uint16_t f : {29, 30})
        for (uint8_t p : {0, 1}) {
            chase.push_back({num("far, frame", f) + num(" pattern", p),
                             regs(walking(64, f, 1300, 150, 1, {{PATTERN, p}}, answers({{28, 0x50}})))});
            chase.push_back({num("out of the band, frame", f) + num(" pattern", p),
                             regs(walking(64, f, 320, 400, 1, {{PATTERN, p}}, answers({{28, 0x50}})))});
            chase.push_back({num("near, frame", f) + num(" pattern", p),
                             regs(walking(64, f, 250, 150, 1, {{PATTERN, p}}, answers({{28, 0x50}})))});
        }
    const std::vector<uint16_t> same = {0x1340}, turned = {0x13C0};
    runs({
        {kt_enemy3_overlay, 0x3549, enemy3_3549, ten},
        {kt_enemy3_overlay, 0x36CA, enemy3_36ca, ten},
        {kt_enemy9_overlay, 0x36E6, enemy9_36e6, ten},
        {kt_enemy3_overlay, 0x36E4, enemy3_36e4, walk},
        {kt_enemy9_overlay, 0x3700, enemy9_3700, walk},
        {kt_enemy9_overlay, 0x3719, enemy9_3719, from_probe, true, same},
        {kt_enemy9_overlay, 0x3719, enemy9_3719, from_probe, true, turned},
        {kt_enemy3_overlay, 0x3739, enemy3_3739, lunge},
        {kt_enemy9_overlay, 0x3755, enemy9_3755, lunge},
        {kt_enemy3_overlay, 0x3849, enemy3_3849, wait},
        {kt_enemy9_overlay, 0x38E5, enemy9_38e5, wait},
        {kt_enemy3_overlay, 0x386C, enemy3_386c, circle},
        {kt_enemy9_overlay, 0x3908, enemy9_3908, circle},
        {kt_enemy3_overlay, 0x38BC, enemy3_38bc, chase},
        {kt_enemy9_overlay, 0x3958, enemy9_3958, chase},
    });
}

// The raiders' routines that stand alone in other overlays (the faller and
// the homer in the second, the walker that becomes type 17 in the fifth)
// beside the fourth's, and the fourth's entries inside its runs: the shot
// with the caller's flags, the random height with the caller's range, the
// facing step.
TEST_F(KtFamilies, TheRaidersAloneAndTheirInnerEntries) {
    std::vector<KtDiffCase> faller;
    for (uint16_t f : {0, 1, 2})
        for (uint8_t d : {0x10, 0xF0})
            for (uint8_t draw : {0, 3})
                faller.push_back({num("frame", f) + num(" dir", d) + num(" draw", draw),
                                  regs(walking(d, f, 0, 400, 1, {{PATTERN, 7}}, answers({{23, draw}})))});
    std::vector<KtDiffCase> homer;
    for (uint16_t f : {7, 8, 9, 16})
        for (uint8_t d : {0x20, 0x40, 0xC0})
            homer.push_back({num("frame", f) + num(" dir", d), regs(walking(d, f, 250, 120, 1))});
    std::vector<KtDiffCase> walker;
    for (uint8_t blocked : {0, 1, 2})
        for (uint8_t d : {0x40, 0xC0})
            walker.push_back({num("blocked", blocked) + num(" dir", d), regs(walking(d, 1, 0, 400, 1, {{BLOCKED, blocked}}))});
    std::vector<KtDiffCase> shots;
    for (uint8_t ah : {0x00, 0x80, 0xFF})
        for (uint8_t view : {0, 1, 2})
            for (int used : {0, 24})
                shots.push_back({num("AH", ah) + num(" in view", view) + num(" records used", used),
                                 regs(walking(0x30, 3, 0, 400, 1, {{ENEMY_OBJ_IN_VIEW, view}}, [=](CpuState* c) {
                                     rt_set_hi(&c->ax, ah);
                                     for (int s = 0; s < used; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
                                 }))});
    std::vector<KtDiffCase> heights;
    for (uint8_t dh : {0, 100, 0xFF})
        for (uint8_t draw : {0, 99})
            for (uint16_t px : {100, 500})
                heights.push_back({num("DH", dh) + num(" draw", draw) + num(" player x", px),
                                   regs(walking(0x40, 15, px, 150, 1, {}, [=](CpuState* c) {
                                       rt_set_hi(&c->dx, dh);
                                       answer(c, 23, draw);
                                   }))});
    std::vector<KtDiffCase> facing;
    for (uint8_t d : {0x0F, 0x10, 0x6F, 0xEF, 0xF0, 0xFF})
        facing.push_back({num("dir", d), regs(walking(d, 3, 0, 400, 1,
                                                     {{ENEMY_OBJ_ANIM_SET, 9}, {PATTERN, 5}, {ENEMY_OBJ_ANIM_BRANCH, 4},
                                                      {ENEMY_OBJ_ANIM_COUNT, 3}}))});
    runs({
        {kt_enemy2_overlay, 0x3A75, enemy2_3a75, faller},
        {kt_enemy4_overlay, 0x37D5, enemy4_37d5, faller},
        {kt_enemy2_overlay, 0x3B4B, enemy2_3b4b, homer},
        {kt_enemy4_overlay, 0x385D, enemy4_385d, homer},
        {kt_enemy5_overlay, 0x3980, enemy5_3980, walker},
        {kt_enemy4_overlay, 0x382A, enemy4_382a, walker},
        {kt_enemy4_overlay, 0x3800, enemy4_3800, shots},
        {kt_enemy4_overlay, 0x3AE8, enemy4_3ae8, heights},
        {kt_enemy4_overlay, 0x3DE8, enemy4_3de8, facing},
    });
}

}  // namespace

}  // namespace enemylib_families_test
