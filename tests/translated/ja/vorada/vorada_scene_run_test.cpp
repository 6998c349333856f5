// One whole scene from the main program's side: the fake host far-calls a
// scene entry of the overlay's scene table as the main program does, with a
// script that uses every command and MAG pictures that the real decoder draws
// for service 58; in fast time to its end through the closing wait and the
// exit.
#include <gtest/gtest.h>

#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "tests/translated/vorada_scene_rig.h"
#include "translated/programs/programs.h"

namespace vorada_scene_run_test {

namespace {

struct VoradaSceneRun : KtVoradaSceneRun {};

TEST_F(VoradaSceneRun, ScriptWithEveryCommandFromTheSceneTable) {
    // Scene 0's script.
    KtBytes script = kt_vorada_every_command_script({0x41, 0x88, 0x9F}, "P1.MAG", VORADA_PALETTE, 0x1180);
    KtImage overlay = KtVoradaSceneRun::overlay(0x0632, script);
    int64_t frames = 0;
    std::vector<uint16_t> services;
    ASSERT_TRUE(run(overlay, &vorada_module, 0, &frames, &services));
    EXPECT_EQ(services, (std::vector<uint16_t>{72, 59, 58, 22, 21, 17, 18, 59, 58, 58, 58, 59, 22, 19, 20}));
    ASSERT_EQ(story.texts.size(), 3u);
    EXPECT_EQ(story.texts[0].text, "TWO");  // no PCM in this scene
    // The closing wait's 300 frames and the exit's fade of 64 among them.
    EXPECT_GT(frames, 300 + 64);
    EXPECT_LT(frames, 1000);
    // The first picture on both pages as the decoder drew it.
    EXPECT_EQ(kt_vorada_picture_on_pages(pic, x1, y1), "");
    // The machine as the main program expects it back.
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(video_palette.palette_rgb[i][c], 0);
    EXPECT_EQ(video_crtc.crtc_regs[3], 0);
    EXPECT_EQ(kt_peek16(*cpu, 0x28) | (uint32_t)kt_peek16(*cpu, 0x2A) << 16, vsync_vector);
    EXPECT_EQ(host.after.w[0], host.load);  // AX as the host passed it
    EXPECT_EQ(host.after.w[4], KT_HOST_STORY_DISPATCH);
}

// Scene 0 over the listings of the Japanese build: translated and under a
// twin without entries alike, as in the English build.
TEST_F(VoradaSceneRun, SceneAgreesWithTheInterpreter) {
    KtBytes script = kt_vorada_every_command_script({0x41, 0x88, 0x9F}, "P1.MAG", VORADA_PALETTE, 0x1180);
    expect_interpreter_agrees(listed(KtVoradaSceneRun::overlay(0x0632, script), false), &vorada_module, 0, 0x1180);
}

}  // namespace

}  // namespace vorada_scene_run_test
