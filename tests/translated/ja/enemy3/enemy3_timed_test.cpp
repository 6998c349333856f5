// The idle entries, the timed switches and the entries that skip the save,
// against their descriptions on the fake main program: record fields
// before and after, the services asked, the one polling point of each end.
#include "tests/translated/ja/enemy3/enemy3_rig.h"

namespace enemy3_timed_test {

namespace {

using V = std::vector<uint16_t>;
enum : int { STR = ENEMY_OBJ_STRENGTH, DIR = ENEMY_OBJ_DIRECTION, MODE = ENEMY_OBJ_MODE, SET = ENEMY_OBJ_ANIM_SET,
             CONTACT = ENEMY_OBJ_CONTACT, TYPE = ENEMY_OBJ_TYPE };
const int FRAME = W(ENEMY_OBJ_FRAME);

class KtEnemy3Timed : public KtEnemy3Stage {};

TEST_F(KtEnemy3Timed, IdleEntriesChangeNothing) {
    const std::pair<TranslatedFn, uint16_t> idle[] = {{enemy3_3535, 0x3535}, {enemy3_3560, 0x3560}, {enemy3_36e1, 0x36E1}};
    for (const auto& e : idle) {
        SCOPED_TRACE(e.second);
        fresh();
        put({{FRAME, 10}, {MODE, 5}, {STR, 9}});
        for (uint16_t k = 0; k < 12; k++) kt_poke8(*cpu, kt_lin(host.overlay, (uint16_t)(ENEMY_HOST_REGS + k)), (uint8_t)(0xA0 + k));
        std::vector<uint8_t> rec = record(), regs = host_regs();
        V polls = call_polled(e.first);
        EXPECT_EQ(record(), rec);
        EXPECT_EQ(host_regs(), regs);
        expect({}, V{}, e.second, polls);
    }
}

TEST_F(KtEnemy3Timed, FrameTenSwitchesOnlyAtTen) {
    const std::pair<TranslatedFn, uint16_t> switches[] = {{enemy3_3549, 0x355D}, {enemy3_36ca, 0x36DE}};
    for (const auto& e : switches) {
        SCOPED_TRACE(e.second);
        for (uint16_t f : {9, 10, 11}) {
            fresh();
            put({{FRAME, f}, {MODE, 5}, {SET, 6}, {STR, 9}});
            V polls = call_polled(e.first);
            if (f == 10)
                expect({{FRAME, 0}, {MODE, 2}, {SET, 2}, {STR, 5}}, V{}, e.second, polls);
            else
                expect({{FRAME, f}, {MODE, 5}, {SET, 6}, {STR, 9}}, V{}, e.second, polls);
        }
        // A counter already past 10 never triggers it, frame after frame.
        fresh();
        put({{FRAME, 10}, {MODE, 5}});
        for (int i = 0; i < 100; i++) kt_host_object_routine(cpu, SLOT, e.first);
        EXPECT_EQ(f8(MODE), 5);
    }
}

TEST_F(KtEnemy3Timed, WatcherFacesThePlayerAndSwitchesAtTwenty) {
    struct Case {
        uint16_t frame, px;
        KtFields after;
    } cases[] = {
        {19, 100, {{FRAME, 19}, {DIR, 192}, {MODE, 5}, {STR, 9}, {CONTACT, 0}}},
        {19, OX, {{FRAME, 19}, {DIR, 64}, {MODE, 5}}},
        {20, 300, {{FRAME, 0}, {DIR, 64}, {MODE, 1}, {SET, 1}, {STR, 1}, {CONTACT, 1}}},
        {500, 100, {{FRAME, 0}, {DIR, 192}, {MODE, 1}, {STR, 1}, {CONTACT, 1}}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.frame);
        fresh(k.px, OY);
        put({{FRAME, k.frame}, {MODE, 5}, {STR, 9}});
        V polls = call_polled(enemy3_34e0);
        expect(k.after, V{0}, 0x34FB, polls);
    }
}

TEST_F(KtEnemy3Timed, LateChangeOfTypeFromTen) {
    for (uint16_t f : {9, 10, 11}) {
        SCOPED_TRACE(f);
        fresh();
        host.enemy[23] = kt_host_answer_dl(1);
        put({{FRAME, f}, {TYPE, 7}});
        V polls = call_polled(enemy3_3526);
        EXPECT_EQ(polls, V{0x3532});
        if (f < 10) {
            EXPECT_EQ(kt_host_numbers(), V{});
            EXPECT_EQ(f8(TYPE), 7);
        } else {
            ASSERT_EQ(kt_host_calls_of(23).size(), 1u);
            EXPECT_EQ(kt_host_calls_of(23)[0].regs.w[3] >> 8, 3);
            EXPECT_EQ(f8(TYPE), 19);
            EXPECT_EQ(f8(ENEMY_OBJ_CLASS), 19);
        }
    }
}

// 3A58h and 3BC3h skip the save: the host registers stay as the last save
// left them, while their first entries store the far call's.
TEST_F(KtEnemy3Timed, SecondEntriesKeepTheSavedRegisters) {
    const std::pair<TranslatedFn, TranslatedFn> pairs[] = {{enemy3_3a58, enemy3_3a55}, {enemy3_3bc3, enemy3_3bbd}};
    for (const auto& e : pairs) {
        fresh();
        put({{FRAME, 3}});
        std::vector<uint8_t> saved = host_regs();
        // The camera words changed behind the last save.
        kt_host_set_camera(cpu, 0x1111, 0x2222);
        call_polled(e.first);
        EXPECT_EQ(host_regs(), saved);
        fresh();
        put({{FRAME, 3}});
        kt_host_set_camera(cpu, 0x1111, 0x2222);
        call_polled(e.second);
        EXPECT_EQ(image16(ENEMY_HOST_CX), 0x1111);
        EXPECT_EQ(image16(ENEMY_HOST_DX), 0x2222);
    }
}

}  // namespace

}  // namespace enemy3_timed_test
