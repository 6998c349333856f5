// The English build's end of a game by the visual scene: after scene 6 the
// program starts again at the title with stage 0 through the restart
// point's fresh stack, each title at the same native depth and stack
// pointer as the first, so that finished games leave nothing suspended.
#include "tests/translated/ja/jo/jo_scene_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_scene_test {

namespace {

struct EnJoScene : JoScene {
    EnJoScene() { program = &en_jo_module; }
};

TEST_F(EnJoScene, AfterSceneSixTheTitleComesAtOneDepth) {
    ASSERT_STREQ(twin->name, "en/JO.EXE");  // the English build runs
    games_after_scene_six(6);
}

}  // namespace

}  // namespace en_jo_scene_test
