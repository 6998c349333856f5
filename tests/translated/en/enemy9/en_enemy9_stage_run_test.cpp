// The English ninth stage's overlay inside the translated main program: the
// ninth stage runs' synthetic overlay as "en/ENEMY9.COM" (the file ENEMY9.COM
// of the English game), its texts at the English build's offsets and the
// image trimmed to 47D0h bytes, read and started by the main program and run
// through its frame loop with the player walking right. Checked against the
// same model as the Japanese build's run: each schedule record once at its
// window, the walkers, the patroller's lunge, the riser, the attacker's
// volleys, the watcher's curving shot; the closing, through the English
// build's own entry, with the English SI values in its text boxes, then the
// drop, service 9 and service 15 from the record reset in mode 4; no
// address of the overlay interpreted.
#include "tests/translated/ja/enemy9/enemy9_stage_run.h"
#include "translated/en/enemy9/en_enemy9.h"

namespace {

const uint16_t EN_TEXTS[3] = {0x413A, 0x4129, 0x4170};

class EnEnemy9StageRun : public KtJoStageRun {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        overlay = enemy9_run::image(EN_TEXTS);
        // The English main program reads at most 47D0h bytes.
        overlay.file.resize(0x47D0);
        overlay_module = &en_enemy9_module;
        stage = 8;
        frame_limit = 1200;
        traced_services = enemy9_run::traced();
        trace_driver = true;
    }
};

TEST_F(EnEnemy9StageRun, WholeStageInsideTheMainProgram) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err.substr(0, 4000));
    ASSERT_EQ(a.child.exit_code, 0);
    enemy9_run::expect_stage(a);
    enemy9_run::expect_closing(a, EN_TEXTS);
}

}  // namespace
