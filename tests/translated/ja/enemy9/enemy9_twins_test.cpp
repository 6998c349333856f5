// What the ninth stage's shared routines do differently from the fourth's,
// on the fake main program: the types its two spawners make, the bob
// table it reads, the lone RETF its routines end at.
#include "tests/translated/ja/enemy9/enemy9_rig.h"

namespace enemy9_twins_test {

namespace {

using V = std::vector<uint16_t>;
const int FRAME = W(ENEMY_OBJ_FRAME), Y = W(ENEMY_OBJ_Y);

class KtEnemy9Twins : public KtEnemy9Stage {
  protected:
    void SetUp() override {
        KtEnemy9Stage::SetUp();
        for (int t : {0x4D, 0x4F}) {
            KtEnemyType d = kt_distinct_type();
            d.cls = (uint8_t)t, d.off_screen = 0, d.aux = d.exit = d.tick = 0x0A6C;
            kt_enemy_type(im, t, d);
        }
        for (int t = 0; t < 8; t++) kt_enemy_word(im, (uint16_t)(ENEMY9_BOB_TABLE + 2 * t), (uint16_t)(7 * t - 20));
        place();
        fresh();
    }
    // The types of the records in use besides the object's, in slot order.
    std::vector<uint8_t> made_types() {
        std::vector<uint8_t> out;
        for (int s = 0; s < KT_HOST_RECORDS; s++)
            if (s != SLOT && kt_host_rec8(cpu, s, ENEMY_OBJ_IN_USE) == 1) out.push_back(kt_host_rec8(cpu, s, ENEMY_OBJ_TYPE));
        return out;
    }
};

TEST_F(KtEnemy9Twins, ShotIsType4DAndEndsAt0A6C) {
    put({{ENEMY_OBJ_ANIM_STEP, 2}, {ENEMY_OBJ_DIRECTION, 0x9A}, {ENEMY_OBJ_IN_VIEW, 0}});
    V polls = call_polled(enemy9_3865);
    expect({}, V{}, 0x3897, polls);
    EXPECT_EQ(made_types(), std::vector<uint8_t>{0x4D});
}

TEST_F(KtEnemy9Twins, BurstPiecesAreType4F) {
    put({{ENEMY_OBJ_STRENGTH, 9}});
    place();
    cpu->si = kt_host_record(SLOT);
    ASSERT_TRUE(call(enemy9_37c0));
    EXPECT_EQ(made_types(), std::vector<uint8_t>(9, 0x4F));
}

// y moves by the word of the table at 3A35h that the counter AND 7 picks.
TEST_F(KtEnemy9Twins, BobByTheTableAt3A35) {
    for (uint16_t frame : {3, 10, 39}) {
        SCOPED_TRACE(frame);
        fresh();
        put({{FRAME, frame}});
        V polls = call_polled(enemy9_3a04);
        EXPECT_EQ(field(Y), (int)(uint16_t)(OY + 7 * (frame & 7) - 20));
        EXPECT_EQ(polls.back(), 0x3A32);
    }
}

}  // namespace

}  // namespace enemy9_twins_test
