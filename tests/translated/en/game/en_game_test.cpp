// The whole synthetic English game through the front end's own start-up
// path, in a child process: the English build's table of files (its
// eighteen programs with their English values, the fifteen it shares with
// the Japanese build), the game folder or its .hdi image as the argument,
// fast time, a frame limit, scripted keys and the missing-code list. Every
// program that runs is a real translation over its synthetic image, but for
// the stage overlays the test names; they meet only through the machine.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/registry.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_game.h"
#include "tests/support/kt_game_status.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_jo_stage.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_program.h"
#include "tests/support/kt_story.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/jo/jo.h"

namespace en_game_test {

namespace {

// No program runs in the interpreter (every program of the English table
// runs its translation, the stage overlays of stages 3 to 10 too); of the
// main program's image only the stand-in of its service tables is allowed
// (the overlays read its DL = 0).
std::string stand_in_line() {
    char a[32];
    snprintf(a, sizeof a, "en/JO.EXE 0000:%04x", KT_JO_STAND_IN_DL0);
    return a;
}

// The title's three menu lines as the English main program draws them
// (service 27, every line twice, from byte column 17h, line 115h, 23h
// lines apart), their texts at these offsets of its data segment.
enum { MENU_X = 0x17, MENU_Y = 0x115, MENU_STEP = 0x23, MENU_LINES_END = MENU_Y + 2 * MENU_STEP + 32 };
const uint16_t MENU_TEXTS[3] = {0x0022, 0x0031, 0x0012};
// The game-over menu's three lines (service 26, from byte column 1Ch, line
// 6Dh, 11h lines apart), their texts at these offsets; the frame of run 2
// the test looks at (the menu up, no key yet).
enum { OVER_X = 0x1C, OVER_Y = 0x6D, OVER_STEP = 0x11, OVER_LINES_END = OVER_Y + 2 * OVER_STEP + 17 };
const uint16_t OVER_TEXTS[3] = {0x007B, 0x008A, 0x0099};
const int OVER_FRAME = 899;
const char* menu_text(uint16_t off) {
    for (const KtJoText& t : kt_jo_english_texts)
        if (t.off == off) return t.text;
    return "";
}

// The test's font (kt_game_english_font) for every character of the menu
// lines and of the stories' texts.
KtBytes english_font() {
    std::string chars;
    for (uint16_t t : MENU_TEXTS) chars += menu_text(t);
    for (uint16_t t : OVER_TEXTS) chars += menu_text(t);
    chars += (const char*)kt_game_story1_en_text;
    for (const KtGameStoryText& t : kt_game_story_texts) chars += t.text;
    chars += kt_game_stage10_text.text;
    return kt_game_english_font(chars);
}

// The frame of the title the test looks at: its fade-in done, no key yet;
// and, where a run comes back to the title, that title's (-1: none).
const int TITLE_FRAME = 555;
int32_t end_title_frame = -1;
// The text box of a story's first text: its box x and y at JO CS:62AEh
// and 62B0h; the pen two bytes and four lines in. The text the probe of the
// next runs watches (en/STORY1's first text unless a test sets another):
// its offset and length in the story overlay (in the main program's story
// area), its box.
enum { TEXT_BOX_X = 0x62AE, TEXT_BOX_Y = 0x62B0, TEXT_LINES = 17, TEXT_BYTES = 12 };
struct WatchedText {
    uint16_t text;
    int bytes, box_x, box_y;
};
const WatchedText STORY1_TEXT = {KT_GAME_STORY1_TEXT, KT_GAME_STORY1_EN_TEXT_BYTES - 1, KT_GAME_STORY1_TEXT_X - 2,
                                 KT_GAME_STORY1_TEXT_Y - 4};
WatchedText watched = STORY1_TEXT;

// Lines "vram F P Y0 Y1 HEX" of both pages' planes (lines Y0 to Y1 - 1,
// plane after plane, in hexadecimal).
void print_vram(int frame, int page, int y0, int y1) {
    printf("vram %d %d %d %d ", frame, page, y0, y1);
    for (int p = 0; p < 4; p++)
        for (int i = 80 * y0; i < 80 * y1; i++) printf("%02x", video_vram.vram_bytes[0x20000 * page + 0x8000 * p + i]);
    printf("\n");
}

enum { CLEAR_FLIPS = 3 };

// A scheduler probe: one line a frame "stage F cleared stage camera-x
// player-x player-y view-x lives health" of the English main program's data, the title's
// menu area of both pages at TITLE_FRAME, and while the text box has typed
// the watched text to its end ("text F"), the pen's lines on both pages.
int32_t probe_frame = -1;
void probe(CpuState* cpu, uint32_t, uint64_t) {
    int32_t f = pc98_frame_counter();
    // The watched text typed to its end: the main program's text box waits
    // its delay before the text's end byte (in its own code, DS:SI at that
    // byte of the story overlay, the box the text's), every character
    // drawn. Each frame of that wait, the first wait alone (a scene that
    // runs again types the text again): its lines on both pages.
    static int32_t text_frame = -1;
    static bool text_done;
    if (!text_done && f != text_frame && cpu->si == watched.text + watched.bytes) {
        uint16_t jo = 0;
        if (rt_module_find_base("en/JO.EXE", &jo) && cpu->cs == jo && cpu->ds == jo + JO_SEG_STORY_AREA &&
            rt_read16(cpu, jo, TEXT_BOX_X) == watched.box_x && rt_read16(cpu, jo, TEXT_BOX_Y) == watched.box_y) {
            text_done = text_frame >= 0 && f > text_frame + 1;
            if (!text_done) {
                text_frame = f;
                printf("text %d\n", (int)f);
                for (int page = 0; page < 2; page++)
                    print_vram(f, page, watched.box_y + 4, watched.box_y + 4 + TEXT_LINES);
            }
        }
    }
    if (f == probe_frame) return;
    probe_frame = f;
    if (f == TITLE_FRAME || f == end_title_frame)
        for (int page = 0; page < 2; page++) print_vram(f, page, MENU_Y, MENU_LINES_END);
    if (f == OVER_FRAME)
        for (int page = 0; page < 2; page++) print_vram(f, page, OVER_Y, OVER_LINES_END);
    uint16_t base = 0;
    if (!rt_module_find_base("en/JO.EXE", &base)) return;
    uint16_t d = (uint16_t)(base + JO_SEG_DATA);
    printf("stage %d %u %u %u %u %u %u %u %u\n", (int)f, rt_read8(cpu, d, JO_STAGE_CLEARED), rt_read8(cpu, d, JO_STAGE),
           rt_read16(cpu, d, JO_CAMERA), rt_read16(cpu, d, JO_PLAYER_X), rt_read16(cpu, d, JO_PLAYER_Y),
           rt_read16(cpu, d, JO_PLAYER_VIEW_X), rt_read8(cpu, d, JO_COUNT_99), rt_read8(cpu, d, JO_HEALTH));
    // The first page flips after the clear that show a page drawn after it
    // (the first flip shows the page drawn before): the player's put and
    // the page shown.
    static int clear_flips;
    static int flip_page = -1;
    static bool cleared_before;
    if (video_vram.display_page != flip_page) {
        flip_page = video_vram.display_page;
        bool cleared = rt_read8(cpu, d, JO_STAGE_CLEARED) == 1;
        bool shown = cleared && cleared_before;
        cleared_before = cleared;
        if (shown && clear_flips < CLEAR_FLIPS) {
            clear_flips++;
            printf("clear %d %u %u %u %u %u\n", (int)f, rt_read16(cpu, d, JO_PLAYER_VIEW_X),
                   rt_read16(cpu, d, JO_PLAYER_VIEW_Y), rt_read16(cpu, d, JO_VIEW_OFFSET),
                   rt_read16(cpu, d, JO_VIEW_OFFSET + 2), rt_read16(cpu, d, JO_PLAYER_TRAIL + 46));
            print_vram(f, flip_page & 1, 0, 192);
        }
    }
}

// The probe of the next runs (probe unless a test sets another).
Pc98SchedulerProbe run_probe = probe;

struct StageLine {
    int frame;
    unsigned cleared, stage, camera, x, y, view_x, lives, health;
};
std::vector<StageLine> stage_lines(const std::string& out) {
    std::vector<StageLine> v;
    for (size_t at = out.find("\nstage "); at != std::string::npos; at = out.find("\nstage ", at + 1)) {
        StageLine s;
        if (sscanf(out.c_str() + at, "\nstage %d %u %u %u %u %u %u %u %u", &s.frame, &s.cleared, &s.stage, &s.camera,
                   &s.x, &s.y, &s.view_x, &s.lives, &s.health) == 9)
            v.push_back(s);
    }
    return v;
}

// The pixels of a "vram F P Y0 Y1" line of the output into `got` (page P);
// false when there is none.
bool vram_lines(const std::string& out, int frame, int page, int y0, int y1, KtPixels& got) {
    std::string tag = "vram " + std::to_string(frame) + " " + std::to_string(page) + " " + std::to_string(y0) + " " +
                      std::to_string(y1) + " ";
    size_t at = out.find(tag);
    if (at == std::string::npos) return false;
    std::string hex = out.substr(at + tag.size(), (size_t)2 * 4 * 80 * (y1 - y0));
    if (hex.size() != (size_t)2 * 4 * 80 * (y1 - y0)) return false;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < 640; x++) {
            uint8_t c = 0;
            for (int p = 0; p < 4; p++) {
                unsigned b = 0;
                sscanf(hex.c_str() + 2 * ((size_t)p * 80 * (y1 - y0) + (size_t)(80 * (y - y0) + x / 8)), "%2x", &b);
                c |= (uint8_t)((b >> (7 - x % 8) & 1) << p);
            }
            got.at(page, x, y) = c;
        }
    return true;
}

// The pixels of `got` that the model `want` sets (FFh: not compared) and
// that differ, the first few added as failures; `lit` the model's pixels.
int compare(const KtPixels& got, const KtPixels& want, int page, int y0, int y1, int* lit, const std::string& what) {
    int wrong = 0;
    *lit = 0;
    for (int y = y0; y < y1; y++)
        for (int x = 0; x < 640; x++) {
            uint8_t w = want.at(page, x, y);
            if (w == 0xFF) continue;
            ++*lit;
            if (got.at(page, x, y) != w && wrong++ < 3)
                ADD_FAILURE() << what << ": page " << page << " pixel " << x << ", line " << y << ": colour "
                              << (int)got.at(page, x, y) << ", the model's " << (int)w;
        }
    return wrong;
}

// The model of a one-byte text drawn by the character services: character
// i's glyph (kt_font_glyph of row 09h, its cell) at byte column x + 2i (two
// columns a character), from line y; the character's own pixels in colour
// 15 (its shadow, drawn under it, not compared).
KtPixels text_model(const char* text, int x, int y, bool tall, int pages) {
    KtPixels want{std::vector<uint8_t>(2 * KT_PIXELS_PER_PAGE, 0xFF)};
    for (int i = 0; text[i]; i++)
        kt_grp_char_model(want, kt_font_glyph(0x09, (uint8_t)text[i], true), x + 2 * i, y, -1, tall, pages);
    return want;
}

class EnGame : public KtProgramTest {
  public:
    std::string dir, hdi, missing_path, font_path;
    // KESTO_STAGE of the next runs (empty: unset), set in the child alone:
    // a Windows child runs the test again up to its call, and the fixture's
    // set-up would act on it.
    std::string stage;
    void SetUp() override {
        KtProgramTest::SetUp();
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = kt_new_dir("en-game-" + name);
        kt_game_write_folder(dir, KT_GAME_ENGLISH);
        hdi = kt_temp_dir() + "/en-game-" + name + ".hdi";
        KtBytes image = kt_game_hdi(KT_GAME_ENGLISH);
        ASSERT_FALSE(image.empty());
        kt_write_file(hdi, image);
        missing_path = kt_temp_dir() + "/en-game-" + name + ".missing";
        font_path = kt_temp_dir() + "/en-game-font.rom";
        kt_write_file(font_path, english_font());
    }
    using Run = KtGameRun;
    int dump_every = 0;  // KESTO_DUMP_EVERY of the next runs (0: none)
    std::string dump_dir;
    Run run(const std::string& game, const char* keys, int frames) {
        KtGameRunSettings s;
        if (dump_every) dump_dir = kt_new_dir("en-game-frames");
        s.dump_every = dump_every;
        s.dump_dir = dump_dir;
        s.build = KT_GAME_ENGLISH;
        s.missing_path = missing_path;
        s.font_path = font_path;
        s.stage = stage;
        s.probe = run_probe;
        s.in_child = kt_game_report_songs;
        return kt_game_run(game, keys, frames, s);
    }
};

// No log line that reports a disagreement (but the stand-in's call and the
// programs allowed to be interpreted).
void expect_no_disagreement(const KtGameRun& r) { kt_game_expect_no_disagreement(r, "en/JO.EXE"); }

// The deliberate breaks: `checks` fail, and a failure names `what`.
void expect_failure_naming(const std::function<void()>& checks, const std::string& what) {
    kt_game_expect_failure_naming(checks, what);
}

// Run 1's keys: a key in the opening (frame 400), the title's confirmation
// (button 1) twice over its reads, button 2 held over the stage title; in
// stage 1 right held from frame 700 (the walk to the stage end), the whip,
// a jump, in the second life a jump over the walker; button 1 on the
// picture after the clear, button 2 again over the second stage's title.
const char RUN1_KEYS[] =
    "400:1C,560:29:4,580:29:4,590:2a:60,700:48:500,720:2a:6,740:29:12,858:29:12,1965:29:4,2000:2a:100";
const int RUN1_FRAMES = 2110;
// A frame of the picture after the first stage, its fade-in done, before
// the key that ends it.
const int PICTURE_FRAME = 1960;

// The English launcher's programs in their order, each under its English
// descriptor or the shared Japanese one, then the main program's files from
// the title to the second stage's overlays (after the tally the picture,
// then en/VORADA for the visual scene the main program's table names, and
// the scene's picture); the missing list empty (nothing interpreted, the
// stand-in of the service tables not reached); no disagreement.
void expect_run1(const EnGame::Run& r) {
    EXPECT_EQ(r.child.exit_code, 0);
    EXPECT_NE(r.at("frame limit " + std::to_string(RUN1_FRAMES) + " reached"), std::string::npos);
    EXPECT_NE(r.at("game version: English"), std::string::npos);
    EXPECT_EQ(r.missing, std::vector<std::string>{});
    expect_no_disagreement(r);
    const char* const steps[] = {
        "run BOOT.COM \"\": en/BOOT.COM", "run ONGCHK.COM \"\": ONGCHK.COM", "exit with code 3",
        "run PDR.COM \"\": PDR.COM",      "keep resident",                   "run PPSDRV.COM \"\": PPSDRV.COM",
        "keep resident",                  "run PMDB2.COM \"\": PMDB2.COM",   "keep resident",
        "run VORNLOGO.EXE \"\": VORNLOGO.EXE", "exit with code 0",           "run OP.COM \"\": en/OP.COM",
        "open \"A:SONGA2\"",              "exit with code 1",                "run JO.EXE \"\": en/JO.EXE",
        "open \"A:VIRURA.COM\"",          "open \"A:HUDSHEET\"",             "open \"A:MAGLOAD.COM\"",
        "open \"A:TITLE.MAG\"",           "open \"A:SHEET0\"",               "open \"A:TABLE2\"",
        "open \"A:STT0.MAG\"",            "open \"A:STT1.MAG\"",             "open \"A:STTSONG2\"",
        "open \"A:STTEFF\"",              "open \"A:STORY1.COM\"",           "open \"A:ST1.TIL\"",
        "open \"A:ST1.PAL\"",             "open \"A:ST1.MAP\"",              "open \"A:ENEMY1.COM\"",
        "open \"A:EFFTLY\"",              "open \"A:MAGLOAD.COM\"",          "open \"A:" KT_GAME_PICTURE "\"",
        "open \"A:VIRURA.COM\"",          "open \"A:PICSONG2\"",             "open \"A:PICEFF\"",
        "open \"A:VORADA.COM\"",          "open \"A:" KT_GAME_SCENE_PICTURE "\"", "open \"A:STT0.MAG\"",
        "open \"A:STORY2.COM\"",          "open \"A:ST1.TIL\"",              "open \"A:ENEMY2.COM\"",
    };
    size_t at = 0;
    for (const char* s : steps) {
        size_t next = r.at(s, at);
        EXPECT_NE(next, std::string::npos) << "no step " << s << " after log byte " << at;
        if (next != std::string::npos) at = next;
    }
    EXPECT_EQ(r.at("GRPGDC.COM"), std::string::npos) << "the machine has the EGC";
    // The logo's song, then the stage song's first notes on the board, as
    // the English main program's sound requests start them.
    kt_game_expect_songs(r.child.out);
}

// Stage 1 cleared, then the second stage (jo_stage 1) under way with
// en/STORY2's start done; at the clear the player's sprite stands two bytes
// right of his screen position.
void expect_stages(const std::vector<StageLine>& st) {
    const StageLine* clear = nullptr;
    const StageLine* next = nullptr;
    for (const StageLine& s : st) {
        if (!clear && s.cleared && s.stage == 0) clear = &s;
        if (!next && s.stage == 1) next = &s;
    }
    ASSERT_NE(clear, nullptr) << "the first stage was not cleared";
    ASSERT_NE(next, nullptr) << "no second stage";
    EXPECT_GT(next->frame, clear->frame);
    EXPECT_EQ(st.back().stage, 1u);
}

// A menu's three lines at `frame`, from the test's font and the English
// texts: each line's characters two columns apart from byte column x, the
// lines `step` apart from line y, every glyph line twice when `tall`; on one
// of the two pages (a menu is drawn on the page drawn, then shown).
void expect_menu_lines(const std::string& out, int frame, const uint16_t texts[3], int x, int y, int step, bool tall,
                       int y_end) {
    KtPixels got{std::vector<uint8_t>(2 * KT_PIXELS_PER_PAGE, 0)};
    for (int page = 0; page < 2; page++) {
        ASSERT_TRUE(vram_lines(out, frame, page, y, y_end, got)) << "no picture of frame " << frame;
    }
    KtPixels want{std::vector<uint8_t>(2 * KT_PIXELS_PER_PAGE, 0xFF)};
    for (int i = 0; i < 3; i++) {
        const char* t = menu_text(texts[i]);
        for (int c = 0; t[c]; c++)
            kt_grp_char_model(want, kt_font_glyph(0x09, (uint8_t)t[c], true), x + 2 * c, y + step * i, -1, tall, 3);
    }
    int matched = 0, best_wrong = -1, best_page = -1;
    for (int page = 0; page < 2; page++) {
        int wrong = 0, lit = 0;
        for (int line = y; line < y_end; line++)
            for (int px = 0; px < 640; px++) {
                uint8_t w = want.at(page, px, line);
                if (w == 0xFF) continue;
                lit++;
                wrong += got.at(page, px, line) != w;
            }
        EXPECT_GT(lit, 200) << "empty glyphs";
        if (best_wrong < 0 || wrong < best_wrong) best_wrong = wrong, best_page = page;
        matched += wrong == 0;
    }
    EXPECT_GT(matched, 0) << "the closest page " << best_page << " has " << best_wrong << " pixels off the model";
}

// The title's menu lines (service 27: every line twice).
void expect_title_lines(const std::string& out) {
    SCOPED_TRACE("the title's menu lines");
    expect_menu_lines(out, TITLE_FRAME, MENU_TEXTS, MENU_X, MENU_Y, MENU_STEP, true, MENU_LINES_END);
}

// The player at the first stage's clear, at each of the first page flips
// that show a page drawn after it (the main program's data as its drawing left them, the page
// shown): the sprite the put recorded in the trail (no silhouette), through
// the top-left put, two bytes right of the player's screen position (the
// view position less the view offset) and 2Fh lines below it, from slot 0's
// sheet table and data (TABLE0, SHEET0). The player stands at each of
// those flips (his place that of the frame before): the flip is seen at
// the first poll after it, and a move made before that poll (a fall goes
// on after the clear) would not be on the page shown.
void expect_clear_pose(const std::string& out) {
    SCOPED_TRACE("the player at the clear");
    const KtGameFile* table = kt_game_file("TABLE0", KT_GAME_ENGLISH);
    const KtGameFile* sheet = kt_game_file("SHEET0", KT_GAME_ENGLISH);
    ASSERT_TRUE(table && sheet);
    std::vector<StageLine> st = stage_lines(out);
    int flips = 0;
    for (size_t at = out.find("\nclear "); at != std::string::npos; at = out.find("\nclear ", at + 1)) {
        int f = 0;
        unsigned vx, vy, ox, oy, sprite;
        ASSERT_EQ(sscanf(out.c_str() + at, "\nclear %d %u %u %u %u %u", &f, &vx, &vy, &ox, &oy, &sprite), 6);
        size_t v = out.find("\nvram " + std::to_string(f) + " ", at);
        ASSERT_NE(v, std::string::npos);
        int page = 0, n = 0;
        ASSERT_EQ(sscanf(out.c_str() + v, "\nvram %*d %d 0 192 %n", &page, &n), 1);
        std::string vram = out.substr(v + n, 2 * 4 * 80 * 192);
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_EQ(sprite >> 8, 0u) << "a silhouette";
        int x = (int16_t)(vx - ox) + 2, y = (int16_t)(vy - oy) + 0x2F;
        const StageLine* now = nullptr;
        const StageLine* before = nullptr;
        for (const StageLine& l : st) {
            if (l.frame == f) now = &l;
            if (l.frame == f - 1) before = &l;
        }
        ASSERT_TRUE(now && before);
        EXPECT_TRUE(now->x == before->x && now->y == before->y)
            << "the player moved in the frame of the flip, from " << before->x << ", " << before->y << " to " << now->x
            << ", " << now->y;
        EXPECT_EQ(kt_game_expect_sprite(vram, table->data, sheet->data, (int)(sprite & 0xFF), x, y,
                                        "the player's sprite " + std::to_string(sprite & 0xFF)),
                  0);
        flips++;
    }
    EXPECT_EQ(flips, CLEAR_FLIPS);
}

// A story's text in the text box, at the last frame of the text box's wait
// before the text's end byte (the probe's "text" lines): its one-byte
// characters from the pen at byte column x, line y, two columns apart, 16
// lines, on both pages.
void expect_story_text(const std::string& out, const char* text = (const char*)kt_game_story1_en_text,
                       int x = KT_GAME_STORY1_TEXT_X, int y = KT_GAME_STORY1_TEXT_Y) {
    SCOPED_TRACE(std::string("the story text box: ") + text);
    size_t at = out.rfind("\ntext ");
    ASSERT_NE(at, std::string::npos) << "no text box";
    int frame = 0;
    ASSERT_EQ(sscanf(out.c_str() + at, "\ntext %d", &frame), 1);
    KtPixels got{std::vector<uint8_t>(2 * KT_PIXELS_PER_PAGE, 0)};
    KtPixels want = text_model(text, x, y, false, 3);
    for (int page = 0; page < 2; page++) {
        ASSERT_TRUE(vram_lines(out, frame, page, y, y + TEXT_LINES, got));
        int lit = 0;
        EXPECT_EQ(compare(got, want, page, y, y + TEXT_LINES, &lit, "text"), 0);
        EXPECT_GT(lit, 15 * (int)strlen(text)) << "empty glyphs";
    }
}

TEST_F(EnGame, Run1FromTheLauncherToTheSecondStage) {
    dump_every = PICTURE_FRAME;
    for (const std::string& game : {dir, hdi}) {
        SCOPED_TRACE(game == dir ? "the game folder" : "the .hdi image");
        Run r = run(game, RUN1_KEYS, RUN1_FRAMES);
        {
            SCOPED_TRACE("the picture after the first stage");
            kt_game_expect_title_picture(kt_game_frame_pixels(dump_dir, PICTURE_FRAME));
        }
        SCOPED_TRACE(r.child.err);
        expect_run1(r);
        expect_stages(stage_lines(r.child.out));
        expect_title_lines(r.child.out);
        expect_story_text(r.child.out);
        expect_clear_pose(r.child.out);
    }
}

// A changed picture name, as a build of the main program would have it
// whose first stage's row of the picture table names another file: the row
// of the first stage replaced, once the program is loaded, by the tenth
// stage's. Run 1's checks fail, and a failure names the picture.
bool picture_broken = false;
void broken_picture(CpuState* cpu, uint32_t key, uint64_t at) {
    probe(cpu, key, at);
    uint16_t base = 0;
    if (picture_broken || !rt_module_find_base("en/JO.EXE", &base)) return;
    uint16_t d = (uint16_t)(base + JO_SEG_DATA);
    rt_write16(cpu, d, JO_STAGE_PICTURE_NAMES, rt_read16(cpu, d, (uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * 9)));
    picture_broken = true;
}
TEST_F(EnGame, Run1CatchesABrokenPictureName) {
    run_probe = broken_picture;
    Run r = run(dir, RUN1_KEYS, RUN1_FRAMES);
    run_probe = probe;
    expect_failure_naming([&] { expect_run1(r); }, "open \"A:" KT_GAME_PICTURE "\"");
    EXPECT_NE(r.at("open \"A:" KT_GAME_LAST_PICTURE "\""), std::string::npos) << "the changed row was not read";
}

// The keys of a continued run: the logo's key, the title's first
// confirmation, down to Continue and its confirmation, button 2 held over
// the stage title.
const char CONTINUE_KEYS[] = "400:1C,560:29:4,572:4b:2,582:29:4,600:2a:140";
const int RUN3_FRAMES = 800;

// Whether run 3's data clears stage n: a closing object of its overlay,
// or, in the tenth stage, en/STORY10's hooks; and its first text (null:
// none), in the tenth stage its closing's.
bool run3_clears(int n) { return kt_game_stage_closing(n) || n == 10; }
const KtGameStoryText* run3_text(int n) { return n == 10 ? &kt_game_stage10_text : kt_game_story_text(n); }

// Every stage in turn, chosen with KESTO_STAGE: the English main program
// writes the continue file, the title's Continue loads the stage's English
// story overlay, whose start requests the files of its record (tiles,
// palette, map, the stage overlay) through the main program's services;
// nothing interpreted but the stand-in;
// the stage under way from its start with full health.
// The files stage n's start loads after the continue file, in their
// order, and who asks for each: the story overlay the main program's stage
// start, the record's files en/STORYn's start through story service 13
// (jo_load_stage_files).
void expect_stage_run(const EnGame::Run& r, int n, int frames = RUN3_FRAMES) {
    std::string stage = std::to_string(n);
    std::string story = "STORY" + stage + ".COM", enemy = "ENEMY" + stage + ".COM";
    expect_no_disagreement(r);
    EXPECT_NE(r.at("frame limit " + std::to_string(frames) + " reached"), std::string::npos);
    EXPECT_NE(r.at("KESTO_STAGE: continue file for stage " + stage + " written"), std::string::npos);
    size_t at = r.at("open \"A:GAMEDATA.CFG\"");
    ASSERT_NE(at, std::string::npos);
    const struct {
        std::string file;
        const char* by;
    } files[] = {{story, "the main program's stage start"},
                 {"ST1.TIL", "en/STORY's start, story service 13 (jo_load_stage_files)"},
                 {"ST1.PAL", "en/STORY's start, story service 13 (jo_load_stage_files)"},
                 {kt_game_stage_map(n, KT_GAME_ENGLISH), "en/STORY's start, story service 13 (jo_load_stage_files)"},
                 {enemy, "en/STORY's start, story service 13 (jo_load_stage_files)"}};
    for (const auto& f : files) {
        size_t next = r.at("open \"A:" + f.file + "\"", at);
        ASSERT_NE(next, std::string::npos) << "no " << f.file << " after log byte " << at << ": " << f.by
                                           << " did not load it";
        at = next;
    }
    for (const std::string& m : r.missing) EXPECT_EQ(m, stand_in_line());
    std::vector<StageLine> st = stage_lines(r.child.out);
    ASSERT_FALSE(st.empty());
    if (run3_clears(n)) {
        // The closing object's service 9: the stage cleared.
        bool cleared = false;
        for (const StageLine& s : st) cleared |= s.stage == (unsigned)n - 1 && s.cleared == 1;
        EXPECT_TRUE(cleared) << "stage " << n << " not cleared";
        return;
    }
    EXPECT_EQ(st.back().stage, (unsigned)n - 1);
    EXPECT_EQ(st.back().cleared, 0u);
}

// The stages whose English story has a first trigger (kt_game_story_texts)
// run on until its text scene has drawn the first text, which the probe
// watches in that text's box: the text through the English text box and
// the English driver's glyphs, against the test's font model.
const int RUN3_TEXT_FRAMES = 1500;
// The stages whose English overlay holds a closing object
// (kt_game_stage_closings), and the tenth stage, run on through its clear
// and the flips after it (stage 3's clear at frame 680, stage 9's at 788,
// stage 10's at 1001, stage 4's near 1200, stage 6's at 1252, stage 8's
// near 1300, stage 2's at 1324, stage 7's at 2537, stage 5's at 3613, once
// their text scenes let the objects run), each run no longer than that and
// its text need: the clear, and the player's sprite at it as in run 1. The
// tenth stage has keys of its own (KT_GAME_STAGE10_KEYS: the player kept in
// the view).
int run3_closing_frames(int n) {
    switch (n) {
    case 5: return 3700;
    case 7: return 2700;
    case 4: return 1300;
    case 8: return 1400;
    case 9: return 900;
    case 10: return 1010;
    default: return RUN3_TEXT_FRAMES;
    }
}
const char TEXT_KEYS[] = "400:1C,560:29:4,572:4b:2,582:29:4,600:2a:140,760:48:300";
TEST_F(EnGame, Run3EveryStageWithItsEnglishStory) {
    for (int n = 1; n <= 10; n++) {
        SCOPED_TRACE("stage " + std::to_string(n));
        stage = std::to_string(n);
        const KtGameStoryText* t = run3_text(n);
        int frames = run3_clears(n) ? run3_closing_frames(n) : t ? RUN3_TEXT_FRAMES : RUN3_FRAMES;
        if (t)
            watched = {kt_story_texts(kt_story_overlay_en(n))[t->operand], (int)strlen(t->text), t->box_x, t->box_y};
        Run r = run(dir, n == 10 ? KT_GAME_STAGE10_KEYS : t ? TEXT_KEYS : CONTINUE_KEYS, frames);
        watched = STORY1_TEXT;
        SCOPED_TRACE(r.child.err);
        expect_stage_run(r, n, frames);
        if (t) expect_story_text(r.child.out, t->text, t->box_x + 2, t->box_y + 4);
        if (run3_clears(n)) expect_clear_pose(r.child.out);
    }
}

// A broken link between en/STORY3 and the English main program, as a build
// of the overlay would make it that calls another number where its start
// calls story service 13: the main program's table row of 13 replaced, once
// the program is loaded, by the row of service 1 (the camera read back,
// nothing loaded). Run 3's checks of the third stage fail, and a failure
// names the service.
bool broken_done = false;
void broken_link(CpuState* cpu, uint32_t key, uint64_t at) {
    probe(cpu, key, at);
    uint16_t base = 0;
    if (broken_done || !rt_module_find_base("en/JO.EXE", &base)) return;
    uint16_t row = rt_read16(cpu, base, (uint16_t)(JO_STORY_SERVICE_TABLE + 2 * 1));
    rt_write16(cpu, base, (uint16_t)(JO_STORY_SERVICE_TABLE + 2 * 13), row);
    broken_done = true;
}
TEST_F(EnGame, Run3CatchesABrokenStoryServiceLink) {
    stage = "3";
    run_probe = broken_link;
    Run r = run(dir, CONTINUE_KEYS, RUN3_FRAMES);
    run_probe = probe;
    expect_failure_naming([&] { expect_stage_run(r, 3); }, "story service 13 ");
}

// A changed closing call, as a build of the third stage's overlay would
// have it whose closing type's group names another routine for its mode 0
// than the closing 3BBDh: every such word of the overlay's data area
// (behind its code, from 4600h to the end of what the main program reads)
// replaced, once the overlay is loaded (in the main program's stage
// overlay area), by the library's do-nothing mode 1090h. Run 3's checks of the third stage fail, and a failure names the
// stage not cleared.
bool closing_broken = false;
void broken_closing(CpuState* cpu, uint32_t key, uint64_t at) {
    probe(cpu, key, at);
    uint16_t jo = 0;
    if (closing_broken || !rt_module_find_base("en/JO.EXE", &jo)) return;
    uint16_t overlay = (uint16_t)(jo + JO_SEG_ENEMY_AREA);
    for (uint16_t o = 0x4600; o < 0x47D0; o += 2)
        if (rt_read16(cpu, overlay, o) == 0x3BBD) rt_write16(cpu, overlay, o, 0x1090), closing_broken = true;
}
TEST_F(EnGame, Run3CatchesABrokenClosingCall) {
    stage = "3";
    run_probe = broken_closing;
    Run r = run(dir, CONTINUE_KEYS, run3_closing_frames(3));
    run_probe = probe;
    expect_failure_naming([&] { expect_stage_run(r, 3, run3_closing_frames(3)); }, "stage 3 not cleared");
}

// A save slot taken in the English first stage (at the frame loop's head,
// the first after frame 760) and loaded in a fresh English run: both end on
// the same state at the frame limit, and the loaded run goes on through the
// clear to the second stage's English story overlay.
TEST_F(EnGame, Run5SaveSlotLoadsToTheSameState) {
    auto run1 = [&] { return run(dir, RUN1_KEYS, RUN1_FRAMES); };
    KtGameStateRuns s = kt_game_state_runs(run1, run1, "760:1", "en-game-run5-states");
    expect_no_disagreement(s.loaded);
    EXPECT_EQ(s.loaded.end_state(), s.saved.end_state()) << s.loaded.child.err;
    EXPECT_NE(s.loaded.at("open \"A:STORY2.COM\""), std::string::npos);
}

// The game-over path: the English game-over menu's choices, the continue
// file and the continue choice, in the English game with the fourth stage's
// map cut to the first stage's 48 rows: stage 4 (chosen with KESTO_STAGE)
// then puts the player below the map's last row, so that he falls out of the
// map with every life (he dies above the row of the stage's text trigger
// and never walks to its closing). A save slot taken in that stage is loaded in a run
// without KESTO_STAGE (whose front end would put the player's continue file
// back at its end), started with a new game; there the game-over menu (its
// English lines against the model) is answered with down and confirm ("Save
// & title"): the file is written and the title comes back. From the same
// state "Try again" restarts the stage, where the player falls again to a
// second game over, answered with "Save & title". A third run
// chooses Continue and starts stage 4 from the file the game wrote.
TEST_F(EnGame, Run2GameOverSaveAndContinue) {
    std::string game = kt_new_dir("en-game-run2-fall");
    kt_game_write_fall_folder(game);
    std::string saves = "en-game-run2-save";
    mkdir(saves.c_str(), 0755);
    const std::string continue_file = saves + "/GAMEDATA.CFG";
    kt_setenv("KESTO_SAVE_DIR", saves.c_str());
    auto chosen = [&] {
        stage = "4";
        Run r = run(game, CONTINUE_KEYS, 710);
        stage.clear();
        return r;
    };
    // From the same state, the menu's first choice ("Try again"), button 2
    // held over the stage title, the fall again with every life, the second
    // game over and there down and confirm ("Save & title").
    Run retry;
    auto over_run = [&] {
        retry = run(game, "400:1C,560:29:4,580:29:4,590:2a:60,900:29:4,910:2a:140,1240:4b:4,1270:29:4", 1300);
        return run(game, "400:1C,560:29:4,580:29:4,590:2a:60,900:4b:4,930:29:4", 1000);
    };
    KtGameStateRuns s = kt_game_state_runs(chosen, over_run, "700:1", "en-game-run2-states");
    {
        // Try again: the fourth stage anew with the lives and health of a
        // new game (as the run had them when the stage began), no file
        // written, no title; the player falls out of the map again with
        // every life, the game-over song again, and "Save & title" writes
        // the file and brings the title.
        SCOPED_TRACE(retry.child.err);
        expect_no_disagreement(retry);
        size_t at = retry.at("open \"A:SONGGO2\"");
        ASSERT_NE(at, std::string::npos);
        size_t second = retry.at("open \"A:SONGGO2\"", at + 1);
        ASSERT_NE(second, std::string::npos) << "no second game over";
        EXPECT_GT(retry.at("GAMEDATA.CFG", at), second);
        EXPECT_GT(retry.at("open \"A:TITLE.MAG\"", at), second);
        at = retry.at("create \"GAMEDATA.CFG\"", second);
        ASSERT_NE(at, std::string::npos);
        EXPECT_NE(retry.at("open \"A:TITLE.MAG\"", at), std::string::npos);
        std::vector<StageLine> st = stage_lines(retry.child.out);
        const StageLine* begun = nullptr;
        const StageLine* out_of_lives = nullptr;
        const StageLine* again = nullptr;
        const StageLine* out_again = nullptr;
        for (const StageLine& l : st) {
            if (!begun && l.stage == 3) begun = &l;
            if (!out_of_lives && begun && l.lives == 0xFF) out_of_lives = &l;
            if (!again && out_of_lives && l.lives != 0xFF) again = &l;
            if (!out_again && again && l.lives == 0xFF) out_again = &l;
        }
        ASSERT_NE(begun, nullptr);
        ASSERT_NE(out_of_lives, nullptr) << "the lives did not run out";
        ASSERT_NE(again, nullptr) << "no stage after Try again";
        EXPECT_GT(again->frame, 900);
        EXPECT_EQ(again->stage, 3u);
        EXPECT_EQ(again->lives, begun->lives);
        EXPECT_EQ(again->health, 6u);
        ASSERT_NE(out_again, nullptr) << "the lives did not run out again";
        EXPECT_EQ(out_again->stage, 3u);
    }
    const Run& over = s.loaded;
    {
        SCOPED_TRACE(over.child.err);
        expect_no_disagreement(over);
        size_t at = over.at("open \"A:SONGGO2\"");
        ASSERT_NE(at, std::string::npos);
        at = over.at("create \"GAMEDATA.CFG\"", at);
        ASSERT_NE(at, std::string::npos);
        EXPECT_NE(over.at("open \"A:TITLE.MAG\"", at), std::string::npos);
        SCOPED_TRACE("the game-over menu's lines");
        expect_menu_lines(over.child.out, OVER_FRAME, OVER_TEXTS, OVER_X, OVER_Y, OVER_STEP, false, OVER_LINES_END);
    }
    EXPECT_EQ(kt_read_file(continue_file).size(), 16u);

    Run next = run(game, CONTINUE_KEYS, RUN3_FRAMES);
    {
        SCOPED_TRACE(next.child.err);
        expect_no_disagreement(next);
        EXPECT_EQ(next.at("KESTO_STAGE"), std::string::npos);
        size_t at = next.at("open \"A:GAMEDATA.CFG\"");
        ASSERT_NE(at, std::string::npos);
        EXPECT_NE(next.at("open \"A:STORY4.COM\"", at), std::string::npos);
        std::vector<StageLine> st = stage_lines(next.child.out);
        ASSERT_FALSE(st.empty());
        EXPECT_EQ(st.back().stage, 3u);
    }
    remove(continue_file.c_str());
    rmdir(saves.c_str());
    kt_setenv("KESTO_SAVE_DIR", save_dir.c_str());
}

// The whole English game in one run, from the launcher to the title again:
// run 1's keys to the second stage's title (its first stage played without
// god mode, the walker's contact costing a life), god mode switched on by
// its key (F0h) over that title, as a player would; then after the clear
// of the second to the ninth stage button 1 on the picture after it (its
// fade-in done, 40 frames after its file is opened), button 2 held over
// the next stage title and right held after it (the walk to the stage's
// closing; stages 6, 9 and 10 clear without it, and the titles of the
// ninth and the tenth stage go on by themselves), button 1 on the picture
// after the tenth stage. Each stage title's frame follows from the frames
// the run before it takes, all of them the game's own.
const char START_TO_END_KEYS[] =
    "400:1C,560:29:4,580:29:4,590:2a:60,700:48:500,720:2a:6,740:29:12,858:29:12,1965:29:4,2000:2a:100,"
    "2050:f0:100000,2150:48:800,3154:29:4,3159:2a:140,3319:48:300,4243:29:4,4248:2a:140,4408:48:300,"
    "5258:29:4,5263:2a:140,5423:48:300,8444:29:4,8449:2a:140,8609:48:300,9515:29:4,9520:2a:140,9680:48:300,"
    "11860:29:4,11865:2a:140,12025:48:300,13557:29:4,14597:29:4,16031:29:4";
const int START_TO_END_FRAMES = 16248;
// A frame of each picture after a stage (its fade-in done, before the
// button): after the first run 1's, after the tenth the one the run's
// dumps reach (KESTO_DUMP_EVERY); the frame of the title after scene 6
// (as TITLE_FRAME is of the first); the frame of the save slot taken in
// the fifth stage.
const int STAGE_PICTURE_FRAMES[10] = {PICTURE_FRAME, 3149, 4238, 5253, 8439, 9510, 11855, 13552, 14592, 16026};
const int LAST_PICTURE_FRAME = STAGE_PICTURE_FRAMES[9];
const int END_TITLE_FRAME = 16204;
const char START_TO_END_SLOT_AT[] = "6500:1";

// The probe of the whole run: probe, the counters and the status line
// (kt_game_report_counters), and the pictures after the first to the
// ninth stage dumped.
void start_to_end_probe(CpuState* cpu, uint32_t key, uint64_t at) {
    probe(cpu, key, at);
    kt_game_report_counters(cpu, KT_GAME_ENGLISH);
    static const std::vector<int> dumped(STAGE_PICTURE_FRAMES, STAGE_PICTURE_FRAMES + 9);
    kt_game_dump_frames(dumped);
}

// The frame of god mode's key in START_TO_END_KEYS.
const int START_TO_END_GOD_FRAME = 2050;

TEST_F(EnGame, StartToEnd) {
    dump_every = LAST_PICTURE_FRAME;
    end_title_frame = END_TITLE_FRAME;
    // The run's recording, saved near its end, and a save slot taken in the
    // fifth stage; in the working folder, as run 5's slots.
    std::string rec = "en-game-start-to-end.rec", states = "en-game-start-to-end-states";
    std::string frames;  // the frames the recorded run dumped
    auto recorded = [&] {
        kt_setenv("KESTO_SAVE", rec.c_str());
        kt_setenv("KESTO_SAVE_AT", std::to_string(START_TO_END_FRAMES - 10).c_str());
        run_probe = start_to_end_probe;
        Run r = run(dir, START_TO_END_KEYS, START_TO_END_FRAMES);
        run_probe = probe;
        frames = dump_dir;
        kt_setenv("KESTO_SAVE_AT", nullptr);
        kt_setenv("KESTO_SAVE", nullptr);
        return r;
    };
    auto played = [&] { return run(dir, START_TO_END_KEYS, START_TO_END_FRAMES); };
    KtGameStateRuns s = kt_game_state_runs(recorded, played, START_TO_END_SLOT_AT, states);
    end_title_frame = -1;
    const Run& r = s.saved;
    for (int n = 1; n <= 10; n++) {
        SCOPED_TRACE(std::string("the picture after stage ") + std::to_string(n) + ", " + kt_game_picture(n));
        kt_game_expect_title_picture(kt_game_frame_pixels(frames, STAGE_PICTURE_FRAMES[n - 1]));
    }
    SCOPED_TRACE(r.child.err);
    EXPECT_EQ(r.child.exit_code, 0);
    EXPECT_NE(r.at("frame limit " + std::to_string(START_TO_END_FRAMES) + " reached"), std::string::npos);
    EXPECT_NE(r.at("god mode on"), std::string::npos);
    EXPECT_EQ(r.missing, std::vector<std::string>{});
    expect_no_disagreement(r);
    kt_game_expect_start_to_end_files(r, KT_GAME_ENGLISH);
    KtGameScript script;
    script.god_frame = START_TO_END_GOD_FRAME;
    kt_game_expect_start_to_end(r.child.out, script);
    kt_game_expect_songs(r.child.out);
    expect_title_lines(r.child.out);
    {
        SCOPED_TRACE("the title after the ending");
        expect_menu_lines(r.child.out, END_TITLE_FRAME, MENU_TEXTS, MENU_X, MENU_Y, MENU_STEP, true, MENU_LINES_END);
    }
    expect_story_text(r.child.out);
    expect_clear_pose(r.child.out);

    // The slot of the fifth stage, loaded at the first loop head of a fresh
    // run: the same state at the end.
    expect_no_disagreement(s.loaded);
    EXPECT_EQ(s.loaded.end_state(), r.end_state());

    // The recording replays to the same state.
    KtBytes saved = kt_read_file(rec);
    std::string text(saved.begin(), saved.end());
    ASSERT_EQ(text.compare(0, 15, "kesto-record 2 "), 0) << text;
    kt_setenv("KESTO_LOAD", rec.c_str());
    Run replayed = run(dir, "", START_TO_END_FRAMES);
    kt_setenv("KESTO_LOAD", nullptr);
    remove(rec.c_str());
    EXPECT_NE(replayed.at("replay "), std::string::npos) << replayed.child.err;
    expect_no_disagreement(replayed);
    EXPECT_EQ(replayed.end_state(), r.end_state());
}

}  // namespace

}  // namespace en_game_test
