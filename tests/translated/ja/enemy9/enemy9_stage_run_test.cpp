// The ninth stage's overlay inside the translated main program, in each
// build: the synthetic "ENEMY9.COM" of the ninth stage's runs with the
// build's texts, read and started by the main program from the ninth
// stage's story overlay and run through its frame loop with the player
// walking right and swinging the whip. Checked from the main program's
// object table at each loop head, the traced services and service 9 against
// one model of the routines: each schedule record once at its window, the
// walkers, the patroller's lunge, the riser, the attacker's volleys, the
// watcher's curving shot; the closing, through the build's own entry, with
// the build's SI values in its text boxes, then the drop, service 9 and
// service 15 from the record reset in mode 4; no address of the overlay
// runs in the interpreter.
#include <ostream>
#include <string>

#include "tests/translated/ja/enemy9/enemy9_stage_run.h"
#include "translated/en/enemy9/en_enemy9.h"

namespace enemy9_stage_run_test {

namespace {

// One build: its record, the offsets of its three texts and the most bytes
// its main program reads of the overlay (0: the whole image).
struct Enemy9Build {
    const char* name;
    const ModuleDescriptor* module;
    uint16_t texts[3];
    size_t read_limit;
};
const Enemy9Build builds[] = {
    {"Japanese", &enemy9_module, {0x413F, 0x4129, 0x4174}, 0},
    // The English main program reads at most 47D0h bytes.
    {"English", &en_enemy9_module, {0x413A, 0x4129, 0x4170}, 0x47D0},
};

// A run is shown by its name.
void PrintTo(const Enemy9Build& r, std::ostream* os) { *os << r.name; }

class Enemy9StageRun : public KtJoStageRun, public testing::WithParamInterface<Enemy9Build> {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        overlay = enemy9_run::image(GetParam().texts);
        if (GetParam().read_limit) overlay.file.resize(GetParam().read_limit);
        overlay_module = GetParam().module;
        stage = 8;
        frame_limit = 1200;
        traced_services = enemy9_run::traced();
        trace_driver = true;
    }
};

TEST_P(Enemy9StageRun, WholeStageInsideTheMainProgram) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err.substr(0, 4000));
    ASSERT_EQ(a.child.exit_code, 0);
    enemy9_run::expect_stage(a);
    enemy9_run::expect_closing(a, GetParam().texts);
}

INSTANTIATE_TEST_SUITE_P(Builds, Enemy9StageRun, testing::ValuesIn(builds),
                         [](const testing::TestParamInfo<Enemy9Build>& i) { return std::string(i.param.name); });

}  // namespace

}  // namespace enemy9_stage_run_test
