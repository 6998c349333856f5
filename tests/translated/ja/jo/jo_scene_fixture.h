// Fixture of the picture, visual-scene and text-box tests: the story
// overlay in its area, a fake visual-scene overlay with its file, a sheet
// service that moves the pen by a width of each piece's own, and a whole
// run through scene 6 to the title again.
#pragma once
#include <string.h>

#include <functional>
#include <vector>

#include "runtime/core/registry.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/ja/jo/jo_menus_fixture.h"

// The services the scenes call, under numbers of the test's in the story
// service table.
enum { SERVICE_EXTENDED = 72, SERVICE_FRAME = 48, SERVICE_INPUT = 61 };

struct JoScene : JoMenusTest {
    uint16_t E = 0;  // the overlay area

    void SetUp() override {
        JoMenusTest::SetUp();
        E = (uint16_t)(L + JO_SEG_ENEMY_AREA);
        // The story overlay in its area (the frame service's story tick).
        kt_poke_bytes(*cpu, kt_lin((uint16_t)(L + JO_SEG_STORY_AREA), 0), kt_jo_story_file(0));
        put_game_file("VORADA.COM", kt_jo_scene_file());
        kt_jo_add_scene();
        // The sheet service moves CX on by a width of each piece's own, so
        // that a routine relying on anything but the returned CX draws
        // elsewhere.
        kt_jo_answer(kt_jo_grp(0, 15), [](CpuState* c) {
            c->cx = (uint16_t)(c->cx + width(rt_bl(c)));
            kt_jo_retf(c);
        });
    }
    void TearDown() override {
        kt_jo_scene_answer = nullptr;
        kt_polls_set_hook(nullptr);
        JoMenusTest::TearDown();
    }
    static uint16_t width(uint8_t piece) { return (uint16_t)(1 + piece % 3); }
    void put_scene_byte(int stage, uint8_t scene) {
        kt_poke8(*cpu, kt_lin(L, (uint16_t)(JO_VORADA_SCENE_TABLE + stage)), scene);
    }
    // The driver services called, in order.
    static std::vector<int> services() { return kt_jo_grp_numbers(0); }
    // The main program run from its start with stage 0's scene 6 until
    // `games` titles have been reached: after scene 6 the game starts again
    // at the title with stage 0, through the restart point's fresh stack,
    // every title at one native depth and stack pointer.
    void games_after_scene_six(const int games) {
        place(" 4");
        kt_jo_world_placed(cpu);
        set16(JO_FRAME_VSYNCS, 0);
        cpu->ds = cpu->es = psp;
        cpu->sp = 0x0400;
        put_scene_byte(0, 6);
        struct Title {
            int depth;
            uint8_t stage;
            uint16_t sp;
        };
        std::vector<Title> titles;
        // The title's first act, its driver's set-up with the base palette
        // (under the driver's far return and BP, the gate's caller in the
        // title); button 1 held confirms its new game (released at its
        // fade-out).
        kt_jo_answer(kt_jo_grp(0, 10), [&](CpuState* c) {
            uint16_t caller = rt_read16(c, c->ss, (uint16_t)(c->sp + 6));
            if (c->si == JO_BASE_PALETTE && caller >= 0x02A9 && caller < 0x0365) {
                if (titles.size() == (size_t)games) kt_jo_stop_now();
                titles.push_back(Title{rt_call_depth, jo_read8(c, data_seg(), JO_STAGE), c->sp});
            }
            rt_retf(c, 0);
        });
        kt_jo_title_new_game();
        // The stage title runs the stage's scene first; the title that follows
        // scene 6 confirms its new game again.
        kt_jo_scene_answer = [](CpuState* c, int) {
            kt_jo_hold_title_confirm();
            rt_retf(c, 0);
        };
        {
            KtPollRecorder polls;
            ASSERT_TRUE(run(jo_main));
            EXPECT_EQ(kt_poll_count(0x60F1), (size_t)games);
        }
        ASSERT_EQ(kt_jo_scene_calls.size(), (size_t)games);
        for (const KtJoSceneCall& s : kt_jo_scene_calls) EXPECT_EQ(s.scene, 6);
        // The first title with the tail's stage (index 3), every later one
        // with stage 0 (the new game's too); the reach after the last game
        // stopped the run.
        ASSERT_EQ(titles.size(), (size_t)games);
        EXPECT_EQ(titles[0].stage, 3);
        for (size_t i = 1; i < titles.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(titles[i].stage, 0);
            EXPECT_EQ(titles[i].sp, titles[0].sp);
            if (titles[i].depth != titles[0].depth) {
                ADD_FAILURE() << "depth " << titles[i].depth << " at title " << i << ", " << titles[0].depth
                              << " at the first";
                break;
            }
        }
    }
};

