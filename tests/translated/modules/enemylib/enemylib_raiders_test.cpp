// The raiders that ENEMY4 and ENEMY9 share, run by both overlays one after
// the other in one process, so that nothing one overlay's run leaves in the
// shared code reaches the other's: each routine by the two overlays in turn
// (both orders) over the inputs both overlays' tests run, each run against
// its own overlay's listing, whole (with both runs' service calls) and
// stopped at every polling point it passes (where the return words of the
// calls in progress lie on the stack).
#include <map>

#include "runtime/core/registry.h"
#include "tests/support/kt_enemy_twins.h"
#include "tests/translated/ja/enemy9/enemy9_rig.h"

namespace enemylib_raiders_test {

namespace {

struct Overlay {
    const KtStageOverlay& row;
    bool ninth;
};

class KtRaidersInTurn : public KtStageDiff {
  protected:
    KtRaidersInTurn() : KtStageDiff(kt_enemy4_overlay) {}

    // The case stopped at each polling point its listing's run passes: the
    // whole machine equal there, the stack with the return words of the
    // calls in progress among it (a whole run's end shows only what later
    // calls left over them).
    void expect_at_every_poll(const KtDiffRoutine& s, const KtDiffCase& c) {
        host.calls.clear();
        KtDiffResult whole = kt_diff_case(cpu, s, c);
        std::map<uint16_t, int> visits;
        for (const KtPoll& p : whole.listing.polls) {
            KtDiffRoutine at = s;
            at.stop_key = (uint16_t)p.key;
            at.stop_count = ++visits[at.stop_key];
            host.calls.clear();
            KtDiffResult r = kt_diff_case(cpu, at, c);
            EXPECT_EQ(r.difference, "") << c.name << ", stopped at " << std::hex << at.stop_key << "h, visit "
                                        << std::dec << at.stop_count;
            EXPECT_EQ(r.listing.end, "stop") << c.name;
        }
    }

    // Each shared routine by the overlays in `order`, one after the other.
    void run_in_turn(const std::vector<Overlay>& order) {
        std::vector<KtEnemyImage> images;
        for (const Overlay& o : order) images.push_back(overlay_image(o.row, o.row.listing()));
        for (const KtEnemyTwin& t : kt_enemy_twins()) {
            for (size_t k = 0; k < order.size(); k++) {
                const Overlay& o = order[k];
                uint16_t entry = o.ninth ? t.ninth : t.fourth;
                SCOPED_TRACE(std::string(o.row.name) + " " + std::to_string(entry));
                TranslatedFn fn = rt_find_entry(o.row.module, 0, entry);
                ASSERT_NE(fn, nullptr);
                std::vector<uint16_t> keys;
                for (uint16_t key : t.keys) keys.push_back(o.ninth ? kt_twin_ninth(t, key) : key);
                KtDiffRoutine s = diff(images[k], index_of(o.row.name), entry, fn, t.far_call);
                enemy4_expect_twin_inputs(*this, cpu, t, s, o.row.stage_code, keys);
                // Whole runs once more with both runs' service calls (numbers,
                // registers, return offsets) compared.
                std::vector<KtDiffCase> whole;
                for (const KtTwinInput& in : t.inputs) whole.push_back({in.name, regs(enemy4_twin_at(in))});
                expect(s, whole);
                for (const KtTwinInput& in : t.inputs) expect_at_every_poll(s, {in.name, regs(enemy4_twin_at(in))});
            }
        }
    }
};

const Overlay fourth = {kt_enemy4_overlay, false}, ninth = {kt_enemy9_overlay, true};

TEST_F(KtRaidersInTurn, TheFourthThenTheNinth) { run_in_turn({fourth, ninth}); }

TEST_F(KtRaidersInTurn, TheNinthThenTheFourth) { run_in_turn({ninth, fourth}); }

}  // namespace

}  // namespace enemylib_raiders_test
