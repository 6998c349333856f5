// The ninth stage's overlay inside the translated main program: the
// synthetic "ENEMY9.COM" of the ninth stage's runs with the Japanese build's
// texts, read and started by the main program from the ninth stage's story
// overlay and run through its frame loop with the player walking right and
// swinging the whip. Checked from the main program's object table at each
// loop head, the traced services and service 9 against a model of the
// routines; no address of the overlay runs in the interpreter.
#include "tests/translated/ja/enemy9/enemy9_stage_run.h"

namespace {

const uint16_t JA_TEXTS[3] = {0x413F, 0x4129, 0x4174};

class Enemy9StageRun : public KtJoStageRun {
  protected:
    void SetUp() override {
        KtJoStageRun::SetUp();
        overlay = enemy9_run::image(JA_TEXTS);
        overlay_module = &enemy9_module;
        stage = 8;
        frame_limit = 1200;
        traced_services = enemy9_run::traced();
        trace_driver = true;
    }
};

TEST_F(Enemy9StageRun, WholeStageInsideTheMainProgram) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err.substr(0, 4000));
    ASSERT_EQ(a.child.exit_code, 0);
    enemy9_run::expect_stage(a);
    enemy9_run::expect_closing(a, JA_TEXTS);
}

}  // namespace
