// The whole synthetic English game at the tenth stage with en/STORY10's
// object hooks (kt_game.h, KT_GAME_STAGE10_*): continued into stage 10,
// the story's triggers place the player and pan the camera to 0, 0; its
// camera-event handler 09AEh then makes the closing object and stores its
// hook 0F2Eh in it; en/ENEMY10's closing 3F3Ch shows its text and far-calls
// the hook, which names 0D89h as the story's main entry and starts its
// countdown at 20; the call returns into 3F3Ch (the far-return check of the
// call holds: a mismatch is fatal), which sets the death sweep's flag. The
// countdown runs down to 0 once, and its end moves to the final scene and
// stores the second hook 0F43h in the last object it makes, whose closing
// 3FEDh clears the stage and far-calls that hook: 0F43h starts the story's
// closing count, and the call returns into 3FEDh, which makes its object
// type 23. Watched from the story and stage overlays' own words in the
// machine, each frame. Then, in a longer run, the main program's way on
// after that clear: the tally, the story's finish, the picture after the
// tenth stage until a button, scene 6 through en/VORADA with its text and
// the title again at the native depth of the first.
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "runtime/core/registry.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_game.h"
#include "tests/support/kt_game_status.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_program.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/enemy10/enemy10.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/story10/story10.h"
#include "translated/modules/enemylib/enemylib.h"

namespace en_game_hooks_test {

namespace {

// In the tenth stage, a line "hooks F camera-x camera-y main event countdown
// sweep second count cleared final" whenever one of these changes:
// en/STORY10's camera copy (CS:7Ah, 7Ch), its main and event entry words
// (CS:0, 2), its countdown (CS:235Ch), en/ENEMY10's death sweep flag
// (CS:1592h), the number of records whose hook words hold 0F43h and the
// story's segment, the story's closing count (CS:235Eh), the main
// program's stage-cleared flag and the type of the record the 0F43h hook
// was first seen in (0 before; the main program's story and stage overlay
// areas and its object table).
void probe(CpuState* cpu, uint32_t, uint64_t) {
    uint16_t base = 0;
    if (!rt_module_find_base("en/JO.EXE", &base)) return;
    uint16_t d = (uint16_t)(base + JO_SEG_DATA);
    if (rt_read8(cpu, d, JO_STAGE) != 9) return;
    uint16_t story = (uint16_t)(base + JO_SEG_STORY_AREA), enemy = (uint16_t)(base + JO_SEG_ENEMY_AREA);
    unsigned sweep = rt_read8(cpu, enemy, ENEMY10_DEATH_SWEEP_FLAG);
    static int final_slot = -1;
    unsigned second = 0;
    for (int k = 0; k < 25; k++) {
        uint16_t o = (uint16_t)(JO_OBJECT_TABLE + 128 * k);
        bool hooked = rt_read16(cpu, d, (uint16_t)(o + STORY10_HOOK_OFFSET)) == KT_GAME_STAGE10_FINAL_HOOK &&
                      rt_read16(cpu, d, (uint16_t)(o + STORY10_HOOK_SEGMENT)) == story;
        second += hooked;
        if (hooked && final_slot < 0) final_slot = k;
    }
    unsigned final_type =
        final_slot < 0 ? 0 : rt_read8(cpu, d, (uint16_t)(JO_OBJECT_TABLE + 128 * final_slot + ENEMY_OBJ_TYPE));
    char line[128];
    snprintf(line, sizeof line, "%u %u %u %u %u %u %u %u %u %u", rt_read16(cpu, story, STORY10_CAMERA_X),
             rt_read16(cpu, story, STORY10_CAMERA_Y), rt_read16(cpu, story, STORY_MAIN_ENTRY),
             rt_read16(cpu, story, STORY_EVENT_ENTRY), rt_read16(cpu, story, STORY10_COUNTDOWN), sweep, second,
             rt_read16(cpu, story, STORY10_FINALE_COUNT), rt_read8(cpu, d, JO_STAGE_CLEARED), final_type);
    static std::string last;
    if (last == line) return;
    last = line;
    printf("hooks %d %s\n", (int)pc98_frame_counter(), line);
}

struct HookLine {
    int frame;
    unsigned x, y, main, event, countdown, sweep, second, count, cleared, final;
};
std::vector<HookLine> hook_lines(const std::string& out) {
    std::vector<HookLine> v;
    for (size_t at = out.find("\nhooks "); at != std::string::npos; at = out.find("\nhooks ", at + 1)) {
        HookLine h;
        if (sscanf(out.c_str() + at, "\nhooks %d %u %u %u %u %u %u %u %u %u %u", &h.frame, &h.x, &h.y, &h.main,
                   &h.event, &h.countdown, &h.sweep, &h.second, &h.count, &h.cleared, &h.final) == 11)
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

// Up to a little after the story's closing count has reached 30 (the first
// hook at frame 981, the final scene's set-up and the clear at 1001, the
// count's 30 at 1031).
const int FRAMES = 1035;

TEST_F(EnGameHooks, Run4TheClosingsFarCallReachesTheStoryHook) {
    KtGameRun r = run(KT_GAME_STAGE10_KEYS, FRAMES);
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
    // Its end runs the set-up: the next entries 0D2Eh and 0B73h, the camera
    // copy at the final scene (0DC0h, 0), and the second hook (0F43h, with
    // the story's segment) in the last object made, of the final type; the
    // stage not cleared yet.
    const HookLine& set_up = h[k];
    EXPECT_EQ(set_up.main, 0x0D2Eu);
    EXPECT_EQ(set_up.event, 0x0B73u);
    EXPECT_EQ(set_up.x, 0x0DC0u);
    EXPECT_EQ(set_up.y, 0u);
    EXPECT_EQ(set_up.second, 1u) << "the 0F43h hook not stored";
    EXPECT_EQ(set_up.final, (unsigned)KT_GAME_STAGE10_FINAL_TYPE);
    EXPECT_EQ(set_up.countdown, 0u);
    EXPECT_EQ(set_up.cleared, 0u);
    EXPECT_EQ(set_up.count, 0u);
    // That object's closing 3FEDh: enemy service 9 clears the stage, then
    // its far call through the hook reaches 0F43h, which sets the closing
    // count to 1 and nothing else (the entries and the countdown as they
    // were), and returns into 3FEDh (400Bh), which goes on to make its
    // object type 23 in the same pass.
    size_t called = k;
    while (called < h.size() && h[called].count == 0) called++;
    ASSERT_LT(called, h.size()) << "0F43h never ran";
    const HookLine& hooked_2 = h[called];
    EXPECT_EQ(hooked_2.count, 1u);
    EXPECT_EQ(hooked_2.cleared, 1u) << "3FEDh did not clear the stage";
    EXPECT_EQ(hooked_2.main, set_up.main);
    EXPECT_EQ(hooked_2.event, set_up.event);
    EXPECT_EQ(hooked_2.countdown, set_up.countdown);
    unsigned type_after = 0;
    for (size_t j = called; j < h.size() && h[j].frame == hooked_2.frame; j++) type_after = h[j].final;
    EXPECT_EQ(type_after, 23u) << "3FEDh did not go on after its far call";
    // 0B73h then counts from 1 up, one a step and never set back (the hook
    // called once), and at 30 moves the camera copy to 0, 0 and names
    // 0B69h as the main entry.
    unsigned count = 1;
    size_t j = called;
    for (; j < h.size() && count < 30; j++) {
        if (h[j].count == count) continue;
        EXPECT_EQ(h[j].count, count + 1) << "frame " << h[j].frame;
        count = h[j].count;
    }
    ASSERT_EQ(count, 30u) << "the closing count stopped";
    bool named = false;
    for (j--; j < h.size() && h[j].count == 30; j++) named |= h[j].main == 0x0B69 && h[j].x == 0 && h[j].y == 0;
    EXPECT_TRUE(named) << "0B73h's step at 30 not seen";
    EXPECT_EQ(r.at("is on no drive"), std::string::npos);
}

// After the tenth stage: whenever the main program's title waits for its
// menu frame's vsync count (the polling point of its jump at 03F7h), a line
// "title F native-sp sp depth stage" when one of them changed or the title
// came back (no such wait for 30 frames before): the native stack pointer
// there (a local's address: the native frames between the polling point
// and this probe are the same at every visit), the emulated SP, the
// translated call depth and the main program's stage.
//
// At the polling point of the picture's wait for a button (6314h), a line
// "picture F native-sp sp depth calls" in each frame of the wait and
// whenever one of them changed within a frame: the same four, with the
// calls of the main program pending above its main routine in place of
// the stage.
void picture_probe(CpuState* cpu) {
    volatile char here = 0;
    char line[96];
    snprintf(line, sizeof line, "%d %llu %u %d %d", (int)pc98_frame_counter(), (unsigned long long)(uintptr_t)&here,
             cpu->sp, rt_call_depth, kt_game_calls_above_main());
    static std::string last;
    if (last == line) return;
    last = line;
    printf("picture %s\n", line);
}

void ending_probe(CpuState* cpu, uint32_t key, uint64_t at) {
    probe(cpu, key, at);
    uint16_t base = 0;
    if (!rt_module_find_base("en/JO.EXE", &base)) return;
    if (key == ((uint32_t)base << 16 | 0x6314)) picture_probe(cpu);
    if (key != ((uint32_t)base << 16 | 0x03F7)) return;
    volatile char here = 0;
    uintptr_t native = (uintptr_t)&here;
    static int last_frame = -100;
    static std::string last;
    char line[96];
    snprintf(line, sizeof line, "%llu %u %d %u", (unsigned long long)native, cpu->sp, rt_call_depth,
             rt_read8(cpu, (uint16_t)(base + JO_SEG_DATA), JO_STAGE));
    int frame = (int)pc98_frame_counter();
    bool back = frame - last_frame > 30;
    last_frame = frame;
    if (!back && last == line) return;
    last = line;
    printf("title %d %s\n", frame, line);
}

struct TitleLine {
    int frame;
    unsigned long long native;
    unsigned sp, stage;
    int depth;
};
std::vector<TitleLine> title_lines(const std::string& out) {
    std::vector<TitleLine> v;
    for (size_t at = out.find("\ntitle "); at != std::string::npos; at = out.find("\ntitle ", at + 1)) {
        TitleLine t;
        if (sscanf(out.c_str() + at, "\ntitle %d %llu %u %d %u", &t.frame, &t.native, &t.sp, &t.depth, &t.stage) ==
            5)
            v.push_back(t);
    }
    return v;
}

// Scene 6's text: its pen's 32 lines, byte columns from the pen to the
// last cell's end, on each page. When en/VORADA's entry of scene 6 (word 6
// of its scene table) returns, its text still shown: a line "scene6 P HEX"
// of those bytes of page P, plane after plane, line after line.
enum {
    SCENE6_LINES = 32,
    SCENE6_BYTES = 2 * (sizeof KT_GAME_LAST_SCENE_TEXT - 1) + 2,
    SCENE6_SHADOW = 0x0C,  // the script's shadow colour
};
TranslatedFn real_scene6;
void scene6_probe(CpuState* cpu) {
    real_scene6(cpu);
    kt_game_print_vram_block("scene6", KT_GAME_LAST_SCENE_X, KT_GAME_LAST_SCENE_Y, SCENE6_LINES, SCENE6_BYTES);
}
uint16_t scene6_entry() {
    const KtGameFile* f = kt_game_file("VORADA.COM", KT_GAME_ENGLISH);
    return f && f->data.size() > 13 ? (uint16_t)(f->data[12] | f->data[13] << 8) : 0;
}
void scene6_in_child() {
    real_scene6 = kt_game_wrap_entry("VORADA.COM", scene6_entry(), scene6_probe, KT_GAME_ENGLISH);
    if (!real_scene6) printf("scene6 no entry\n");
}

// The model of scene 6's text: character i's cell (kt_vorada_cell_model of
// its glyph in the test font, row 09h, cell c: the left half of each line
// read with bit 5 of the line set, the right half empty) at byte column
// 2i from the pen, each cell over the right half of the one before.
uint8_t scene6_model(int plane, int line, int byte) {
    const char* text = KT_GAME_LAST_SCENE_TEXT;
    int n = (int)strlen(text), i = byte / 2 < n ? byte / 2 : n - 1;
    uint8_t pattern[16][2];
    for (int l = 0; l < 16; l++) {
        font_port_out(0xA3, 0x09);
        font_port_out(0xA1, (uint8_t)text[i]);
        font_port_out(0xA5, (uint8_t)(l | 0x20));
        uint32_t at = video_kanji_rom_offset();
        pattern[l][0] = at ? video_kanji.font_rom[at] : 0;
        pattern[l][1] = 0;
    }
    KtVoradaCell c;
    kt_vorada_cell_model(pattern, SCENE6_SHADOW, c);
    return c[plane][line][byte - 2 * i];
}

// The lines "picture F native-sp sp depth calls" of a run.
struct PictureLine {
    int frame;
    unsigned long long native;
    unsigned sp;
    int depth, calls;
};
std::vector<PictureLine> picture_lines(const std::string& out) {
    std::vector<PictureLine> v;
    for (size_t at = out.find("\npicture "); at != std::string::npos; at = out.find("\npicture ", at + 1)) {
        PictureLine p;
        if (sscanf(out.c_str() + at, "\npicture %d %llu %u %d %d", &p.frame, &p.native, &p.sp, &p.depth,
                   &p.calls) == 5)
            v.push_back(p);
    }
    return v;
}

// The tenth stage's clear on to the title again: the tally, en/STORY10's
// finish (its scene routine 0F4Ch, 120 frame passes), the advance, the
// picture the main program's table names after the tenth stage (its
// decoder, its file, the driver again, its song and effects) until the
// button at PICTURE_KEY, slot 0 loaded again, the stage title's decoder
// and the visual scene the table names for the stage after the tenth:
// scene 6 through en/VORADA, which hooks the vsync interrupt with its own
// handler and restores the main program's; then the main routine's
// restart point 001Ah (the driver, the status sheet, the title's files),
// the title with stage 0 at the native depth, stack pointer and call depth
// of the first title (a frame-crossing jump that did not unwind would
// leave the scene's callers on the native stack). The clear at 1001, the
// tally's end and the finish at 1166, the picture's file at 1700 and its
// wait from 1727, the scene at 1756, the title again at 1891.
const int ENDING_FRAMES = 1905;
// The button that ends the picture (button 1 for four frames), and a frame
// of the picture before it, its fade-in done.
#define PICTURE_KEY "1740:29:4"
const int PICTURE_KEY_FRAME = 1740, PICTURE_FRAME = 1735;

TEST_F(EnGameHooks, AfterTheTenthStageSceneSixAndTheTitleAtOneDepth) {
    KtGameRunSettings s;
    s.build = KT_GAME_ENGLISH;
    s.missing_path = missing_path;
    s.stage = "10";
    s.probe = ending_probe;
    s.in_child = scene6_in_child;
    s.font_path = kt_temp_dir() + "/en-game-hooks-font.rom";
    kt_write_file(s.font_path, kt_game_english_font(KT_GAME_LAST_SCENE_TEXT));
    s.dump_every = PICTURE_FRAME;
    s.dump_dir = kt_new_dir("en-game-hooks-frames");
    KtGameRun r = kt_game_run(dir, KT_GAME_STAGE10_KEYS "," PICTURE_KEY, ENDING_FRAMES, s);
    {
        SCOPED_TRACE("the picture after the tenth stage");
        kt_game_expect_title_picture(kt_game_frame_pixels(s.dump_dir, PICTURE_FRAME));
    }
    SCOPED_TRACE(r.child.err);
    ASSERT_EQ(r.child.exit_code, 0);
    EXPECT_NE(r.at("frame limit " + std::to_string(ENDING_FRAMES) + " reached"), std::string::npos);
    kt_game_expect_no_disagreement(r, "en/JO.EXE");
    for (const std::string& m : r.missing) EXPECT_EQ(m.find("VORADA"), std::string::npos) << m;
    // The steps after the stage's start (the tally's effects come only
    // with the clear), in order.
    size_t started = r.at("open \"A:ENEMY10.COM\"");
    ASSERT_NE(started, std::string::npos);
    bool cleared = false;
    for (const HookLine& h : hook_lines(r.child.out)) cleared |= h.cleared == 1;
    EXPECT_TRUE(cleared) << "the tenth stage not cleared";
    const char* const steps[] = {
        "open \"A:EFFTLY\"",       // the tally
        "open \"A:SHEET0\"",       // en/STORY10's finish 0F4Ch, service 14
        "open \"A:TABLE0\"",       //
        "open \"A:MAGLOAD.COM\"",  // the picture's decoder
        "open \"A:" KT_GAME_LAST_PICTURE "\"",
        "open \"A:VIRURA.COM\"",   // the driver again
        "open \"A:PICSONG2\"",     // its song on this board, its effects
        "open \"A:PICEFF\"",       //
        "open \"A:SHEET0\"",       // the clear path's slot 0 again
        "open \"A:TABLE0\"",       //
        "open \"A:MAGLOAD.COM\"",  // the stage title's decoder
        "open \"A:VORADA.COM\"",   // the scene
        "open \"A:VIRURA.COM\"",   // 001Ah: the start-up's driver
        "open \"A:HUDSHEET\"",     //
        "open \"A:TITLE.MAG\"",    // the title
    };
    size_t at = started, scene = 0, restart = 0, picture = 0;
    for (const char* step : steps) {
        size_t next = r.at(step, at);
        ASSERT_NE(next, std::string::npos) << "no step " << step << " after log byte " << at;
        if (strstr(step, KT_GAME_LAST_PICTURE)) picture = next;
        if (strstr(step, "VORADA")) scene = next;
        if (strstr(step, "VIRURA")) restart = next;
        at = next;
    }
    // The picture's wait: its loop head in every frame from the fade-in's
    // end up to the button's and in none after it, the native stack, the
    // emulated stack and the call depth the same at every visit, with one
    // call of the main program pending above its main routine (the
    // stage-clear path's call at 0229h: the path itself is jumped to).
    std::vector<PictureLine> p = picture_lines(r.child.out);
    ASSERT_FALSE(p.empty()) << "the picture's wait not reached";
    int picture_frame = 0;
    sscanf(r.child.err.c_str() + r.at("(frame ", picture), "%d", &picture_frame);
    EXPECT_GE(p.front().frame, picture_frame);
    EXPECT_LT(p.front().frame, PICTURE_FRAME) << "the picture not waiting at the frame looked at";
    // (The scripted key is down as its frame begins: the last visit falls
    // in the frame before it, or in its own.)
    EXPECT_GE(p.back().frame, PICTURE_KEY_FRAME - 1) << "the wait ended before the button";
    EXPECT_LE(p.back().frame, PICTURE_KEY_FRAME) << "the button did not end the wait";
    for (size_t k = 0; k < p.size(); k++) {
        SCOPED_TRACE("the picture's wait at frame " + std::to_string(p[k].frame));
        if (k) {
            EXPECT_EQ(p[k].frame, p[k - 1].frame + 1) << "a frame of the wait with another line, or none";
        }
        EXPECT_EQ(p[k].native, p[0].native) << "native stack " << (long long)(p[0].native - p[k].native)
                                            << " bytes deeper than at the first visit";
        EXPECT_EQ(p[k].sp, p[0].sp);
        EXPECT_EQ(p[k].depth, p[0].depth);
        EXPECT_EQ(p[k].calls, 1);
    }
    // Between the scene and the restart: scene 6's picture (loaded by its
    // story service 59), then the graphics driver again, no stage title's
    // picture nor an eleventh story; and scene 6's own vsync handler in the
    // overlay's segment (the stage overlay area), then the main program's
    // again.
    std::string between = r.child.err.substr(scene, restart - scene);
    const std::string scene_picture = "open \"A:" KT_GAME_LAST_SCENE_PICTURE "\"";
    EXPECT_EQ(between.find("open "), between.find(scene_picture)) << between;
    EXPECT_EQ(between.find("open ", between.find(scene_picture) + 1), between.rfind("open \"A:VIRURA.COM\""))
        << between;
    unsigned jo = 0;
    size_t run_at = r.at("run JO.EXE \"\": en/JO.EXE at ");
    ASSERT_NE(run_at, std::string::npos);
    ASSERT_EQ(sscanf(r.child.err.c_str() + run_at, "%x", &jo), 1);
    char hook[64], unhook[64];
    snprintf(hook, sizeof hook, "set vector 0ah = %04x:", (unsigned)(uint16_t)(jo + JO_SEG_ENEMY_AREA));
    snprintf(unhook, sizeof unhook, "set vector 0ah = %04x:", jo);
    size_t hooked = between.find(hook);
    EXPECT_NE(hooked, std::string::npos) << "scene 6's vsync handler not hooked";
    if (hooked != std::string::npos) {
        EXPECT_NE(between.find(unhook, hooked), std::string::npos) << "not unhooked";
    }
    // Scene 6's text against the model of its cells in the test font, on
    // both pages, as the scene ends.
    EXPECT_EQ(r.child.out.find("scene6 no entry"), std::string::npos);
    for (int page = 0; page < 2; page++) {
        SCOPED_TRACE("scene 6's text on page " + std::to_string(page));
        std::string tag = "scene6 " + std::to_string(page) + " ";
        size_t at = r.child.out.find(tag);
        ASSERT_NE(at, std::string::npos) << "scene 6's entry did not return";
        std::string hex = r.child.out.substr(at + tag.size(), (size_t)2 * 4 * SCENE6_LINES * SCENE6_BYTES);
        ASSERT_EQ(hex.size(), (size_t)2 * 4 * SCENE6_LINES * SCENE6_BYTES);
        int wrong = 0, lit = 0;
        for (int p = 0; p < 4; p++)
            for (int l = 0; l < SCENE6_LINES; l++)
                for (int b = 0; b < SCENE6_BYTES; b++) {
                    unsigned got = 0;
                    sscanf(hex.c_str() + 2 * ((p * SCENE6_LINES + l) * SCENE6_BYTES + b), "%2x", &got);
                    uint8_t want = scene6_model(p, l, b);
                    lit += p == 3 && want != 0;
                    if (got != want && wrong++ < 3)
                        ADD_FAILURE() << "plane " << p << " line " << l << " byte " << b << ": " << std::hex << got
                                      << ", the model's " << (unsigned)want;
                }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(lit, 8 * (int)strlen(KT_GAME_LAST_SCENE_TEXT)) << "empty cells";
    }
    // Two titles: the first before the continue, the second after the
    // scene, each at one place of the native stack, the emulated stack and
    // the call depth, the same at both; stage 0 at the second.
    std::vector<TitleLine> t = title_lines(r.child.out);
    ASSERT_FALSE(t.empty()) << "no title";
    size_t second = 0;
    for (second = 1; second < t.size() && t[second].frame - t[second - 1].frame <= 30; second++) {
    }
    ASSERT_LT(second, t.size()) << "the title did not come back";
    int scene_frame = 0;
    sscanf(r.child.err.c_str() + r.at("(frame ", scene), "%d", &scene_frame);
    EXPECT_GT(t[second].frame, scene_frame);
    EXPECT_EQ(t[second].stage, 0u);
    for (size_t k = 1; k < t.size(); k++) {
        SCOPED_TRACE("the title at frame " + std::to_string(t[k].frame));
        EXPECT_EQ(t[k].native, t[0].native) << "native stack " << (long long)(t[0].native - t[k].native)
                                            << " bytes deeper than at the first title";
        EXPECT_EQ(t[k].sp, t[0].sp);
        EXPECT_EQ(t[k].depth, t[0].depth);
    }
}

}  // namespace

}  // namespace en_game_hooks_test

#undef PICTURE_KEY
