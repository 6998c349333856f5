// The sixth stage's hopping walker through the shared table of cases, and
// both routines against the listing.
#include "tests/translated/ja/enemy6/enemy6_rig.h"
#include "tests/translated/modules/enemylib/enemy_hop_cases.h"

namespace enemy6_hop_test {

namespace {

const KtHopEntries hop = {enemy6_390e, enemy6_3948, 0x390E, 0x3948};

using KtEnemy6Hop = KtHopCases<KtEnemy6Stage>;

TEST_F(KtEnemy6Hop, SingleCalls) { single_calls(hop); }
TEST_F(KtEnemy6Hop, WholeHopsFrameByFrame) { whole_hops(hop); }

// Both routines end with the near JMP to the lone RETF at 1090h and fill
// their rooms to the homing phases at 397Dh.
TEST(Enemy6HopListing, EndsAndRooms) {
    const KtEnemyLibrary& st = kt_enemy6_stage();
    ASSERT_GE(st.bytes.size(), 0x397Du);
    for (uint16_t at : {0x3945, 0x397A}) {
        EXPECT_EQ(st.bytes[at], 0xE9) << std::hex << at;
        EXPECT_EQ((uint16_t)(at + 3 + (st.bytes[at + 1] | st.bytes[at + 2] << 8)), 0x1090) << std::hex << at;
    }
    for (int k = 0x390E; k < 0x397D; k++) EXPECT_TRUE(st.held[k]) << std::hex << k;
}

using KtEnemy6HopDiff = KtEnemy6Diff;

TEST_F(KtEnemy6HopDiff, AgainstTheListing) {
    stage(0x390E, enemy6_390e, kt_hop_walk_inputs(*this));
    stage(0x3948, enemy6_3948, kt_hop_fly_inputs(*this));
}

}  // namespace

}  // namespace enemy6_hop_test
