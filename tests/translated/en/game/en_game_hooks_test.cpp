// The whole synthetic English game at the tenth stage with en/STORY10's
// object hooks (kt_game.h, KT_GAME_STAGE10_*): continued into stage 10,
// the story's triggers place the player and pan the camera to 0, 0; its
// camera-event handler 09AEh then makes the closing object and stores its
// hook 0F2Eh in it; en/ENEMY10's closing 3F3Ch shows its text and far-calls
// the hook, which names 0D89h as the story's main entry and starts its
// countdown at 20; the call returns into 3F3Ch (the far-return check of the
// call holds: a mismatch is fatal), which sets the death sweep's flag. The
// countdown runs down to 0 once, and its end stores the second hook 0F43h
// in an object of the final scene. Watched from the story and stage
// overlays' own words in the machine, each frame.
#include <gtest/gtest.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "runtime/core/registry.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_game.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_program.h"
#include "translated/ja/enemy10/enemy10.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/story10/story10.h"

namespace {

// In the tenth stage, a line "hooks F camera-x camera-y main countdown
// sweep" whenever one of en/STORY10's camera copy (CS:7Ah, 7Ch), its main entry word (CS:0), its
// countdown (CS:235Ch) or en/ENEMY10's death sweep flag (CS:1592h) changes
// (the main program's story and stage overlay areas).
void probe(CpuState* cpu, uint32_t, uint64_t) {
    uint16_t base = 0;
    if (!rt_module_find_base("en/JO.EXE", &base)) return;
    if (rt_read8(cpu, (uint16_t)(base + JO_SEG_DATA), JO_STAGE) != 9) return;
    uint16_t story = (uint16_t)(base + JO_SEG_STORY_AREA), enemy = (uint16_t)(base + JO_SEG_ENEMY_AREA);
    unsigned sweep = rt_read8(cpu, enemy, ENEMY10_DEATH_SWEEP_FLAG);
    // The objects whose hook words hold 0F43h and the story's segment.
    unsigned second = 0;
    uint16_t d = (uint16_t)(base + JO_SEG_DATA);
    for (int k = 0; k < 25; k++) {
        uint16_t o = (uint16_t)(JO_OBJECT_TABLE + 128 * k);
        second += rt_read16(cpu, d, (uint16_t)(o + STORY10_HOOK_OFFSET)) == 0x0F43 &&
                  rt_read16(cpu, d, (uint16_t)(o + STORY10_HOOK_SEGMENT)) == story;
    }
    char line[96];
    snprintf(line, sizeof line, "%u %u %u %u %u %u %u", rt_read16(cpu, story, STORY10_CAMERA_X),
             rt_read16(cpu, story, STORY10_CAMERA_Y), rt_read16(cpu, story, STORY_MAIN_ENTRY),
             rt_read16(cpu, story, STORY_EVENT_ENTRY), rt_read16(cpu, story, STORY10_COUNTDOWN), sweep, second);
    static std::string last;
    if (last == line) return;
    last = line;
    printf("hooks %d %s\n", (int)pc98_frame_counter(), line);
}

struct HookLine {
    int frame;
    unsigned x, y, main, event, countdown, sweep, second;
};
std::vector<HookLine> hook_lines(const std::string& out) {
    std::vector<HookLine> v;
    for (size_t at = out.find("\nhooks "); at != std::string::npos; at = out.find("\nhooks ", at + 1)) {
        HookLine h;
        if (sscanf(out.c_str() + at, "\nhooks %d %u %u %u %u %u %u %u", &h.frame, &h.x, &h.y, &h.main, &h.event,
                   &h.countdown, &h.sweep, &h.second) == 8)
            v.push_back(h);
    }
    return v;
}

class EnGameHooks : public KtProgramTest {
  protected:
    std::string dir, missing_path;
    void SetUp() override {
        KtProgramTest::SetUp();
        dir = kt_new_dir("en-game-hooks");
        kt_game_write_folder(dir, KT_GAME_ENGLISH);
        missing_path = kt_temp_dir() + "/en-game-hooks.missing";
    }
    KtGameRun run(const char* keys, int frames) {
        KtGameRunSettings s;
        s.build = KT_GAME_ENGLISH;
        s.missing_path = missing_path;
        s.stage = "10";
        s.probe = probe;
        return kt_game_run(dir, keys, frames, s);
    }
};

// The keys of a continued run (the logo's key, the title's confirmation,
// down to Continue and its confirmation, button 2 over the stage title).
const char KEYS[] = "400:1C,560:29:4,572:4b:2,582:29:4,600:2a:140";
// Up to a little after the final scene's set-up (frame 989): that scene
// looks past the synthetic map's right edge.
const int FRAMES = 1080;

TEST_F(EnGameHooks, Run4TheClosingsFarCallReachesTheStoryHook) {
    KtGameRun r = run(KEYS, FRAMES);
    SCOPED_TRACE(r.child.err);
    ASSERT_EQ(r.child.exit_code, 0);
    EXPECT_NE(r.at("frame limit " + std::to_string(FRAMES) + " reached"), std::string::npos);
    EXPECT_NE(r.at("open \"A:STORY10.COM\""), std::string::npos);
    // No disagreement: among them a far return that does not match, a
    // story hook not written, a call-back missing.
    kt_game_expect_no_disagreement(r, "en/JO.EXE");
    EXPECT_EQ(r.at("no call-back stored"), std::string::npos);
    std::vector<HookLine> h = hook_lines(r.child.out);
    ASSERT_FALSE(h.empty()) << "en/STORY10 never loaded";
    // The start leaves its camera at 0, 3C0h; 0F2Eh names 0D89h with the
    // countdown at 20 only once the camera copy is 0, 0 (09AEh acted).
    size_t hooked = h.size();
    for (size_t k = 0; k < h.size() && hooked == h.size(); k++)
        if (h[k].main == 0x0D89) hooked = k;
    ASSERT_LT(hooked, h.size()) << "0F2Eh never ran: the last line: main " << std::hex << h.back().main
                                << " camera " << h.back().x << ", " << h.back().y;
    bool at_zero = false;
    for (size_t k = 0; k < hooked; k++) at_zero |= h[k].x == 0 && h[k].y == 0;
    EXPECT_TRUE(at_zero) << "the hook ran before the camera copy was 0, 0";
    EXPECT_EQ(h[hooked].countdown, 20u) << "the countdown's start";
    // The far call returned into 3F3Ch (3F72h), whose next steps set the
    // death sweep's flag in the same pass; before it, the flag was clear.
    EXPECT_EQ(h[hooked].sweep, 1u) << "3F3Ch did not go on after its far call";
    for (size_t k = 0; k < hooked; k++) EXPECT_EQ(h[k].sweep, 0u) << "frame " << h[k].frame;
    // The hook is called once (3F3Ch's sweep sends its object to group 19):
    // 0D89h counts 20 down to 0, one a pass, never set back.
    size_t k = hooked;
    for (unsigned want = 20; k < h.size() && h[k].main == 0x0D89; k++) {
        if (h[k].countdown == want + 1) continue;  // a line for another word's change
        EXPECT_EQ(h[k].countdown, want) << "frame " << h[k].frame;
        if (want) want--;
    }
    ASSERT_LT(k, h.size()) << "the countdown never ended";
    EXPECT_EQ(h[k - 1].countdown, 0u);
    // Its end runs the set-up: the next entries 0D2Eh and 0B73h, and the
    // second hook (0F43h, with the story's segment) in one object made.
    const HookLine& set_up = h[k];
    EXPECT_EQ(set_up.main, 0x0D2Eu);
    EXPECT_EQ(set_up.event, 0x0B73u);
    EXPECT_EQ(set_up.second, 1u) << "the 0F43h hook not stored";
    EXPECT_EQ(set_up.countdown, 0u);
    EXPECT_EQ(r.at("is on no drive"), std::string::npos);
}

}  // namespace
