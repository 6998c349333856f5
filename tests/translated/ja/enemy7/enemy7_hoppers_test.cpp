// The seventh stage's hopping walker through the shared table of cases, and
// both routines against the listing.
#include "tests/translated/ja/enemy7/enemy7_rig.h"
#include "tests/translated/modules/enemylib/enemy_hop_cases.h"

namespace enemy7_hoppers_test {

namespace {

const KtHopEntries hop = {enemy7_334d, enemy7_3387, 0x334D, 0x3387};

using KtEnemy7Hop = KtHopCases<KtEnemy7Stage>;

TEST_F(KtEnemy7Hop, SingleCalls) { single_calls(hop); }
TEST_F(KtEnemy7Hop, WholeHopsFrameByFrame) { whole_hops(hop); }

using KtEnemy7HopDiff = KtEnemy7Diff;

TEST_F(KtEnemy7HopDiff, AgainstTheListing) {
    stage(0x334D, enemy7_334d, kt_hop_walk_inputs(*this));
    stage(0x3387, enemy7_3387, kt_hop_fly_inputs(*this));
}

}  // namespace

}  // namespace enemy7_hoppers_test
