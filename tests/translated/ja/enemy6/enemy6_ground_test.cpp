// The ground search under the player and its two behaviours against their
// description on the fake main program: the rows asked (DX unaligned, CX the
// player's x throughout), the place and direction written, the mode changes,
// the polling points of the row loop and of the shared end; then the three
// against their listing in the differential runner.
#include "tests/translated/ja/enemy6/enemy6_rig.h"

namespace enemy6_ground_test {

namespace {

using V = std::vector<uint16_t>;
enum : int { DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, IMAGE = ENEMY_OBJ_ANIM_SET };
const int X = W(ENEMY_OBJ_X), Y = W(ENEMY_OBJ_Y), FRAME = W(ENEMY_OBJ_FRAME);

class KtEnemy6Ground : public KtEnemy6Stage {
  protected:
    // The DX of every service-45 call, in order.
    V rows_asked() {
        V out;
        for (const KtHostCall& c : kt_host_calls_of(45)) {
            EXPECT_EQ(c.regs.w[KT_CX], 150) << "CX of service 45";
            out.push_back(c.regs.w[KT_DX]);
        }
        return out;
    }
    V loop_polls(int n, uint16_t end) {
        V v((size_t)n + 1, 0x357A);
        v.back() = end;
        return v;
    }
};

// 34F8h over the search: which rows are asked, where the object stands, its
// direction and whether mode 1/1 is set.
TEST_F(KtEnemy6Ground, WaitSearchesThreeRowsUnderThePlayer) {
    struct Case {
        const char* name;
        uint16_t py;
        std::map<uint16_t, uint8_t> codes;
        uint16_t answer36;
        V rows;
        uint16_t y;
        uint8_t dir;
        bool found;
    } cases[] = {
        {"first row, DX 1", 100, {{67, 5}, {83, 9}}, 1, {67}, 64, 192, true},
        {"first row, DX 0", 100, {{67, 5}}, 0, {67}, 64, 64, true},
        {"first row, DX FFFFh", 100, {{67, 9}}, 0xFFFF, {67}, 64, 64, true},
        {"first row, DX 2", 100, {{67, 5}}, 2, {67}, 64, 64, true},
        {"second row", 100, {{67, 3}, {83, 5}}, 1, {67, 83}, 80, 192, true},
        {"third row", 100, {{99, 5}}, 1, {67, 83, 99}, 96, 192, true},
        {"codes not 1", 100, {{67, 3}, {83, 0x77}, {99, 2}}, 1, {67, 83, 99}, 96, 100, false},
        {"none", 100, {}, 1, {67, 83, 99}, 96, 100, false},
        {"player above 33, wraps", 10, {{0xFFE9, 5}}, 0, {0xFFE9}, 0xFFE0, 64, true},
        {"player above 33, none", 20, {}, 0, {0xFFF3, 0x0003, 0x0013}, 0x0010, 100, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fresh(150, k.py);
        clear_cells();
        cell(5), cell(9), cell(3, 2), cell(2, 0xFF);
        map_by_y(k.codes);
        uint16_t a36 = k.answer36;
        host.enemy[36] = [a36](CpuState* c) { c->dx = a36; };
        put({{DIR, 100}, {MODE, 7}, {IMAGE, 7}, {FRAME, 33}});
        V polls = call_polled(enemy6_34f8);
        EXPECT_EQ(rows_asked(), k.rows);
        EXPECT_EQ(f16(ENEMY_OBJ_X), 150);
        EXPECT_EQ(f16(ENEMY_OBJ_Y), k.y);
        EXPECT_EQ(f8(DIR), k.dir);
        V services{0};
        for (size_t i = 0; i < k.rows.size(); i++) services.push_back(45);
        if (k.found) services.push_back(36);
        EXPECT_EQ(kt_host_numbers(), services);
        if (k.found) {
            // Service 36 with the row value (unaligned) and the player's x.
            EXPECT_EQ(kt_host_calls_of(36)[0].regs.w[KT_DX], k.rows.back());
            EXPECT_EQ(kt_host_calls_of(36)[0].regs.w[KT_CX], 150);
        }
        EXPECT_EQ(f8(MODE), k.found ? 1 : 7);
        EXPECT_EQ(f8(IMAGE), k.found ? 1 : 7);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), k.found ? 0 : 33);
        EXPECT_EQ(polls, loop_polls((int)k.rows.size() - (k.found ? 1 : 0), k.found ? 0x3507 : 0x3544));
    }
}

// The near routine alone: carry set on a find, clear without; SI kept.
TEST_F(KtEnemy6Ground, SearchAnswersInTheCarry) {
    for (bool marked : {true, false}) {
        fresh(150, 100);
        clear_cells();
        cell(5);
        map_by_y({{83, marked ? (uint8_t)5 : (uint8_t)4}});
        host.enemy[36] = [](CpuState* c) { c->dx = 0; };
        cpu->cs = host.overlay;
        cpu->si = kt_host_record(SLOT);
        cpu->ds = host.data;
        cpu->flags = marked ? 0 : RT_CF;
        uint16_t sp = cpu->sp;
        ASSERT_TRUE(call(enemy6_3547));
        EXPECT_EQ(cpu->sp, sp);
        EXPECT_EQ(rt_jb(cpu) != 0, marked);
        EXPECT_EQ(cpu->si, kt_host_record(SLOT));
        EXPECT_EQ(f16(ENEMY_OBJ_Y), marked ? 80 : 96);
    }
}

// 350Ah: the code from the player's x and service 46, set only when the
// image byte differs; a failed search ends the frame in mode 0.
TEST_F(KtEnemy6Ground, FollowSetsTheModeByThePlayersX) {
    struct Case {
        const char* name;
        uint16_t px;
        uint16_t cx46;
        uint8_t image;
        bool finds;
        V services;
        uint8_t mode;
        bool cleared;
    } cases[] = {
        {"x equal", 200, 0x8000, 0, true, {0, 0, 45, 36}, 1, true},
        {"x equal, image 1 already", 200, 0x8000, 1, true, {0, 0, 45, 36}, 9, false},
        {"46 answers 8000h", 150, 0x8000, 0, true, {0, 46, 0, 45, 36}, 2, true},
        {"46 answers 7FFFh", 150, 0x7FFF, 0, true, {0, 46, 0, 45, 36}, 3, true},
        {"46 answers 0, image 3 already", 150, 0, 3, true, {0, 46, 0, 45, 36}, 9, false},
        {"x differs, search fails", 150, 0x8000, 0, false, {0, 46, 0, 45, 45, 45}, 0, true},
        {"image equal, search fails", 150, 0, 3, false, {0, 46, 0, 45, 45, 45}, 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fresh(k.px, 100);
        clear_cells();
        cell(5);
        map_by_y({{67, k.finds ? (uint8_t)5 : (uint8_t)0}});
        uint16_t cx46 = k.cx46;
        host.enemy[46] = [cx46](CpuState* c) { c->cx = cx46; };
        host.enemy[36] = [](CpuState* c) { c->dx = 1; };
        put({{MODE, 9}, {IMAGE, k.image}, {FRAME, 17}, {ENEMY_OBJ_ANIM_BRANCH, 5}, {ENEMY_OBJ_ANIM_COUNT, 6}});
        V polls = call_polled(enemy6_350a);
        EXPECT_EQ(kt_host_numbers(), k.services);
        if (k.services[1] == 46) {
            // Service 46 with the player's x and DX as it stands: DL = 1 over
            // the high byte of the player's y.
            EXPECT_EQ(kt_host_calls_of(46)[0].regs.w[KT_CX], k.px);
            EXPECT_EQ(kt_host_calls_of(46)[0].regs.w[KT_DX], 1);
        }
        EXPECT_EQ(f8(MODE), k.mode);
        uint8_t image = k.cleared ? k.mode : k.image;
        EXPECT_EQ(f8(IMAGE), image);
        EXPECT_EQ(f16(ENEMY_OBJ_FRAME), k.cleared ? 0 : 17);
        EXPECT_EQ(f8(ENEMY_OBJ_ANIM_BRANCH), k.cleared ? 0 : 5);
        EXPECT_EQ(f8(ENEMY_OBJ_ANIM_COUNT), k.cleared ? 0 : 6);
        EXPECT_EQ(f8(DIR), k.finds ? 192 : 64);
        EXPECT_EQ(polls, loop_polls(k.finds ? 0 : 3, 0x3544));
    }
}

using KtEnemy6GroundDiff = KtEnemy6Diff;

// The object with the player at (px, py), map codes by the low byte of y.
std::function<void(CpuState*)> ground(KtEnemy6Diff* d, uint16_t px, uint16_t py, std::vector<std::pair<uint8_t, uint8_t>> codes,
                                      uint16_t dx36, uint16_t cx46, uint8_t image) {
    return d->regs([=](CpuState* c) {
        kt_host_set_player(c, px, py);
        for (int y = 0; y < 256; y++) map_code(c, (uint8_t)y, 0);
        for (auto& p : codes) map_code(c, p.first, p.second);
        kt_host_set_word(c, ANSWER_36_DX, dx36);
        kt_host_set_word(c, ANSWER_46_CX, cx46);
        obj16(c, ENEMY_OBJ_X, 300);
        obj16(c, ENEMY_OBJ_Y, 40);
        obj8(c, ENEMY_OBJ_DIRECTION, 100);
        obj8(c, ENEMY_OBJ_ANIM_SET, image);
        obj8(c, ENEMY_OBJ_MODE, 7);
        obj16(c, ENEMY_OBJ_FRAME, 12);
    });
}

TEST_F(KtEnemy6GroundDiff, AgainstTheListing) {
    struct G {
        const char* name;
        uint16_t px, py;
        std::vector<std::pair<uint8_t, uint8_t>> codes;
        uint16_t dx36, cx46;
        uint8_t image;
    } gs[] = {
        {"first row", 300, 100, {{67, 5}}, 1, 0x8000, 0},
        {"third row", 250, 100, {{99, 9}}, 0, 0x8000, 2},
        {"marked 2", 250, 100, {{67, 3}, {83, 3}}, 0, 0x7FFF, 3},
        {"none", 300, 100, {}, 1, 0, 1},
        {"wraps", 310, 10, {{0xE9, 5}}, 0xFFFF, 0x8000, 2},
    };
    std::vector<KtDiffCase> cases;
    for (const G& g : gs) cases.push_back({g.name, ground(this, g.px, g.py, g.codes, g.dx36, g.cx46, g.image)});
    stage(0x34F8, enemy6_34f8, cases);
    stage(0x350A, enemy6_350a, cases);
    stage(0x3547, enemy6_3547, cases, false);
}

}  // namespace

}  // namespace enemy6_ground_test
