// One whole English scene from the main program's side: the fake host
// far-calls scene 4 of the scene table (its script at 1E02h) with a script
// of every command and English text, MAG pictures drawn by the real decoder
// behind service 58, in fast time to the end of its closing wait and the
// exit; the same scene over the listings of the code it runs, translated
// against the interpreter alone.
#include <gtest/gtest.h>

#include "runtime/core/dispatch.h"
#include "runtime/core/interp.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/translated/vorada_scene_rig.h"
#include "translated/en/vorada/en_vorada.h"
#include "translated/programs/programs.h"

namespace en_vorada_scene_run_test {

namespace {

struct EnVoradaSceneRun : KtVoradaSceneRun {};

// Scene 4 from the scene table (its script at 1E02h) with every command and
// the English text "A, B", the pictures decoded by MAGLOAD for service 58, to
// the end of its closing wait and the exit.
TEST_F(EnVoradaSceneRun, EnglishSceneWithEveryCommand) {
    KtBytes script = kt_vorada_every_command_script({0x41, 0x2C, 0x20, 0x42}, "P1.MAG", VORADA_PALETTE, 0x1180);
    KtImage overlay = KtVoradaSceneRun::overlay(0x1E02, script);
    int64_t frames = 0;
    std::vector<uint16_t> services;
    interpreted_at().clear();
    rt_dispatch_reset();
    rt_dispatch_set_interpreter(note_and_interpret);
    bool ok = run(overlay, &en_vorada_module, 4, &frames, &services);
    rt_dispatch_set_interpreter(nullptr);
    ASSERT_TRUE(ok);
    // Nothing of the overlay interpreted but the script's own RET at 1180h.
    EXPECT_EQ(interpreted_at().size(), 1u);
    for (uint32_t at : interpreted_at()) EXPECT_EQ(at, (uint32_t)host.overlay << 16 | 0x1180) << std::hex << at;
    EXPECT_EQ(services, (std::vector<uint16_t>{72, 59, 58, 22, 22, 21, 17, 18, 59, 58, 58, 58, 59, 22, 19, 20}));
    for (const KtHostCall& c : kt_host_calls_of(22, true)) EXPECT_TRUE(c.regs.w[1] == 19 || c.regs.w[1] == 7);
    ASSERT_EQ(story.texts.size(), 3u);
    EXPECT_EQ(story.texts[0].text, "TWO");  // no PCM in this scene
    EXPECT_GT(frames, 300 + 64);
    EXPECT_LT(frames, 1000);
    // The first picture on both pages as the decoder drew it.
    EXPECT_EQ(kt_vorada_picture_on_pages(pic, x1, y1), "");
    for (int i = 0; i < 16; i++)
        for (int c = 0; c < 3; c++) EXPECT_EQ(video_palette.palette_rgb[i][c], 0);
    EXPECT_EQ(kt_peek16(*cpu, 0x28) | (uint32_t)kt_peek16(*cpu, 0x2A) << 16, vsync_vector);
    EXPECT_EQ(host.after.w[0], host.load);
    EXPECT_EQ(host.after.w[4], KT_HOST_STORY_DISPATCH);
}

// Scene 4 over the listings: the English scene run translated and under a
// twin without entries leave the same host calls, registers, instruction
// count, pages, text, palette and overlay bytes; the translated run
// interprets only the script's own RET at 1180h.
TEST_F(EnVoradaSceneRun, EnglishSceneAgreesWithTheInterpreter) {
    KtBytes script = kt_vorada_every_command_script({0x41, 0x2C, 0x20, 0x42}, "P1.MAG", VORADA_PALETTE, 0x1180);
    const KtImage image = listed(KtVoradaSceneRun::overlay(0x1E02, script), true);
    expect_interpreter_agrees(image, &en_vorada_module, 4, 0x1180);
}

}  // namespace

}  // namespace en_vorada_scene_run_test
