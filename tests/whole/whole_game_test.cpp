// The whole synthetic game through the front end's own start-up path, in a
// child process: the game folder (or its .hdi image) as the argument, fast
// time, a frame limit, scripted keys and the missing-code list. Every
// program that runs is a real translation over its synthetic image; they
// meet only through the machine.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "runtime/core/registry.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/host/host.h"
#include "runtime/host/replay.h"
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
#include "tests/support/kt_sound_run.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/vorada/vorada.h"

namespace {

// A scheduler probe: while the main program is loaded, one line a frame
// "stage F camera-x player-x player-y health lives score gauge energy
// cleared stage camera-y view-x view-y restart-camera-x restart-view-x
// restart-view-y | slot:type:x:y:mode:strength:frame ..." of its data
// segment (the records in use).
int32_t staged_frame = -1;
void stage_frames(CpuState* cpu, uint32_t, uint64_t) {
    int32_t f = pc98_frame_counter();
    if (f == staged_frame) return;
    staged_frame = f;
    uint16_t base = 0;
    if (!rt_module_find_base("JO.EXE", &base)) return;
    uint16_t d = (uint16_t)(base + JO_SEG_DATA);
    auto w = [&](uint16_t o) { return (unsigned)rt_read16(cpu, d, o); };
    auto b = [&](uint16_t o) { return (unsigned)rt_read8(cpu, d, o); };
    printf("stage %d %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u |", (int)f, w(JO_CAMERA), w(JO_PLAYER_X),
           w(JO_PLAYER_Y), b(JO_HEALTH), b(JO_COUNT_99), w(JO_SCORE), w(JO_GAUGE), b(JO_SPECIAL_ENERGY),
           b(JO_STAGE_CLEARED), b(JO_STAGE), w(JO_CAMERA + 2), w(JO_PLAYER_VIEW_X), w(JO_PLAYER_VIEW_Y),
           w(JO_RESTART_CAMERA), w(JO_RESTART_VIEW), w(JO_RESTART_VIEW + 2));
    for (int slot = 0; slot < 25; slot++) {
        uint16_t r = (uint16_t)(0x745D + 128 * slot);
        if (b((uint16_t)(r + 2)) == 1)
            printf(" %d:%u:%u:%u:%u:%u:%u", slot, b((uint16_t)(r + 14)), w((uint16_t)(r + 42)), w((uint16_t)(r + 46)),
                   b((uint16_t)(r + 17)), b((uint16_t)(r + 3)), w((uint16_t)(r + 32)));
    }
    printf("\n");
}

// The one strip where the two graphics drivers' pictures differ by their
// own descriptions: the first 32 pixels of line 192, where the GRCG
// driver's map draw leaves what the last cell of line 191 wrote past the
// line's end and the EGC driver puts back what was there.
enum { OVERFLOW_LINE = 192, OVERFLOW_PIXELS = 32 };

// A scheduler probe: the stage line of stage_frames each frame, and one
// line "shown F HASH" whenever the page shown has changed (the page flip of
// the frame's picture, done drawing): the FNV-1a of the picture as the CPU
// renderer makes it, the overflow strip left out.
int32_t shown_page = -1;
void shown_pictures(CpuState* cpu, uint32_t key, uint64_t at) {
    stage_frames(cpu, key, at);
    if (video_vram.display_page == shown_page) return;
    shown_page = video_vram.display_page;
    CpuFrame* frame = video_render_cpu_frame();
    memset(frame->rgb[OVERFLOW_LINE], 0, OVERFLOW_PIXELS * 3);
    printf("shown %d %016llx\n", (int)pc98_frame_counter(),
           (unsigned long long)rt_fnv1a(frame->rgb, sizeof frame->rgb));
}

// Frames of run 1 whose pictures are compared with a model of the player's
// and the enemies' sprites: the player walking, in the air, with the first
// walker on screen, and in his second life past the walker.
const int SPRITE_FRAMES[] = {705, 745, 760, 870};

// At the page flip of each of SPRITE_FRAMES (the frame just drawn is
// shown, the main program's data as its drawing left them), two lines:
// "flip F camera-x camera-y offset-x offset-y view-x view-y sprite facing
// hurt afterimage | slot:type:x:y:in-view:mirrored:direction:flash:tint:
// parent:set:step ..." and "vram F" with lines 0-191 of the page shown,
// plane after plane, in hexadecimal.
void flip_values(CpuState* cpu) {
    int32_t f = pc98_frame_counter();
    bool wanted = false;
    for (int s : SPRITE_FRAMES) wanted |= s == f;
    uint16_t base = 0;
    if (!wanted || !rt_module_find_base("JO.EXE", &base)) return;
    uint16_t d = (uint16_t)(base + JO_SEG_DATA);
    auto w = [&](uint16_t o) { return (unsigned)rt_read16(cpu, d, o); };
    auto b = [&](uint16_t o) { return (unsigned)rt_read8(cpu, d, o); };
    printf("flip %d %u %u %u %u %u %u %u %u %u %u |", (int)f, w(JO_CAMERA), w(JO_CAMERA + 2), w(JO_VIEW_OFFSET),
           w(JO_VIEW_OFFSET + 2), w(JO_PLAYER_VIEW_X), w(JO_PLAYER_VIEW_Y), w(JO_PLAYER_TRAIL + 46),
           w(JO_PLAYER_FACING), w(JO_PLAYER_HURT_TIMER), w(JO_AFTERIMAGE_TIMER));
    for (int slot = 0; slot < 25; slot++) {
        uint16_t r = (uint16_t)(JO_OBJECT_TABLE + 128 * slot);
        if (b((uint16_t)(r + 2)) != 1) continue;
        printf(" %d:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u", slot, b((uint16_t)(r + 14)), w((uint16_t)(r + 42)),
               w((uint16_t)(r + 46)), b(r), b((uint16_t)(r + 24)), b((uint16_t)(r + 10)), b((uint16_t)(r + 23)),
               b((uint16_t)(r + 29)), b((uint16_t)(r + 22)), b((uint16_t)(r + 26)), b((uint16_t)(r + 12)));
    }
    printf("\nvram %d ", (int)f);
    const uint8_t* page = video_vram.vram_bytes + 0x20000 * (video_vram.display_page & 1);
    for (int p = 0; p < 4; p++)
        for (int i = 0; i < 80 * 192; i++) printf("%02x", page[0x8000 * p + i]);
    printf("\n");
}

// Frames of run 1 whose status line is compared with a model: the first
// frame from each of these on whose values have not changed over the three
// frames before: before the walker's contact, after the life it cost, and
// after the tally (the time and the energy counted into the score).
const int HUD_FRAMES[] = {756, 830, 1794};
enum { HUD_TRIES = 12 };
enum { HUD_LINE = 192, HUD_LINES = 8 };

// A frame of the picture after the first stage, its fade-in done, before
// the key of run 1 that ends it.
const int PICTURE_FRAME = 1960;

// A scheduler probe: stage_frames, at each of HUD_FRAMES one line "hud F"
// and the bytes of lines 192-199 of the page shown, plane after plane, in
// hexadecimal, and the frame PICTURE_FRAME dumped.
int32_t hud_frame = -1;
int32_t flip_page = -1;
void text_frames(CpuState* cpu);
void run1_frames(CpuState* cpu, uint32_t key, uint64_t at) {
    stage_frames(cpu, key, at);
    text_frames(cpu);
    kt_game_dump_frames({PICTURE_FRAME});
    if (video_vram.display_page != flip_page) {
        flip_page = video_vram.display_page;
        flip_values(cpu);
    }
    int32_t f = pc98_frame_counter();
    if (f == hud_frame) return;
    hud_frame = f;
    bool wanted = false;
    for (int h : HUD_FRAMES) wanted |= h <= f && f < h + HUD_TRIES;
    if (!wanted) return;
    printf("hud %d ", (int)f);
    const uint8_t* page = video_vram.vram_bytes + 0x20000 * (video_vram.display_page & 1);
    for (int p = 0; p < 4; p++)
        for (int i = 0; i < 80 * HUD_LINES; i++) printf("%02x", page[0x8000 * p + 80 * HUD_LINE + i]);
    printf("\n");
}

// The text box's glyphs: while the main program's text box holds the box
// of STORY1's first text (its box x at JO CS:62AEh), one line a frame "text
// F" with lines KT_GAME_STORY1_TEXT_Y to + 16 of bytes KT_GAME_STORY1_TEXT_X
// to + 12 of both pages, page after page and plane after plane, in
// hexadecimal.
enum { TEXT_BOX_X = 0x62AE, TEXT_LINES = 17, TEXT_BYTES = 12 };
int32_t text_frame = -1;
void text_frames(CpuState* cpu) {
    int32_t f = pc98_frame_counter();
    uint16_t base = 0;
    if (f == text_frame || !rt_module_find_base("JO.EXE", &base)) return;
    text_frame = f;
    if (rt_read16(cpu, base, TEXT_BOX_X) != KT_GAME_STORY1_TEXT_X - 2) return;
    printf("text %d ", (int)f);
    for (int page = 0; page < 2; page++)
        for (int p = 0; p < 4; p++)
            for (int y = 0; y < TEXT_LINES; y++)
                for (int x = 0; x < TEXT_BYTES; x++)
                    printf("%02x", video_vram.vram_bytes[0x20000 * page + 0x8000 * p +
                                                         80 * (KT_GAME_STORY1_TEXT_Y + y) + KT_GAME_STORY1_TEXT_X + x]);
    printf("\n");
}

// One line of stage_frames.
struct StageFrame {
    int frame = 0;
    unsigned camera = 0, x = 0, y = 0, health = 0, lives = 0, score = 0, gauge = 0, energy = 0, cleared = 0, stage = 0;
    unsigned camera_y = 0, view_x = 0, view_y = 0, restart_camera = 0, restart_x = 0, restart_y = 0;
    struct Object {
        int slot;
        unsigned type, x, y, mode, strength, count;
    };
    std::vector<Object> objects;
};
std::vector<StageFrame> stage_lines(const std::string& out) {
    std::vector<StageFrame> v;
    for (size_t at = 0; at < out.size();) {
        size_t e = out.find('\n', at);
        if (e == std::string::npos) e = out.size();
        std::string line = out.substr(at, e - at);
        at = e + 1;
        StageFrame s;
        int n = 0;
        if (sscanf(line.c_str(), "stage %d %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u %u |%n", &s.frame, &s.camera,
                   &s.x, &s.y, &s.health, &s.lives, &s.score, &s.gauge, &s.energy, &s.cleared, &s.stage, &s.camera_y,
                   &s.view_x, &s.view_y, &s.restart_camera, &s.restart_x, &s.restart_y, &n) != 17)
            continue;
        for (const char* p = line.c_str() + n; *p;) {
            StageFrame::Object o;
            int k = 0;
            int got = sscanf(p, " %d:%u:%u:%u:%u:%u:%u%n", &o.slot, &o.type, &o.x, &o.y, &o.mode, &o.strength,
                             &o.count, &k);
            if (got != 7) break;
            s.objects.push_back(o);
            p += k;
        }
        v.push_back(s);
    }
    return v;
}

using GameRun = KtGameRun;

// The font-ROM row (A3h) and cell (A1h) of a character code: a double-byte
// Shift-JIS code converted to JIS X 0208, its first byte lowered by 20h; a
// one-byte code below 80h in row 09h.
void cg_code(unsigned code, uint8_t* row, uint8_t* cell) {
    unsigned lead = code >> 8, trail = code & 0xFF;
    if (!lead) {
        *row = trail < 0x80 ? 0x09 : 0x0A, *cell = (uint8_t)trail;
        return;
    }
    unsigned t = lead <= 0x9F ? lead - 0x70 : lead - 0xB0, first = 2 * t - 1;
    if (trail >= 0x9F) {
        first = 2 * t, trail -= 0x7E;
    } else {
        trail -= trail < 0x80 ? 0x1F : 0x20;
    }
    *row = (uint8_t)(first - 0x20), *cell = (uint8_t)trail;
}

// The character codes of STORY1's first text, as the text box reads them
// (a one-byte character takes two bytes).
std::vector<unsigned> story_text_codes() {
    std::vector<unsigned> v;
    for (int i = 0; kt_game_story1_text[i]; i += 2)
        v.push_back(kt_game_story1_text[i] > 0x80 ? (unsigned)(kt_game_story1_text[i] << 8 | kt_game_story1_text[i + 1])
                                                  : kt_game_story1_text[i]);
    return v;
}

// The test's font ROM: empty (as the title's and menus' texts then are),
// but for the glyphs of STORY1's first text, each line of which is a
// function of its place in the image, so that the glyphs differ from each
// other and line from line, and the glyph of scene 4's character
// (kt_game_scene_glyph). Made through the machine's own font window, and
// left in it for the model.
KtBytes story_font() {
    memset(video_kanji.font_rom, 0, VIDEO_FONT_SIZE);
    for (unsigned code : story_text_codes()) {
        uint8_t row, cell;
        cg_code(code, &row, &cell);
        for (int a5 = 0; a5 < 0x30; a5++) {
            font_port_out(0xA3, row);
            font_port_out(0xA1, cell);
            font_port_out(0xA5, (uint8_t)a5);
            uint32_t i = video_kanji_rom_offset();
            if (i) video_kanji.font_rom[i] = (uint8_t)(i * 151 + (i >> 8) * 11 + 3);
        }
    }
    uint8_t row, cell, pattern[16][2];
    cg_code(KT_GAME_SCENE_KANJI, &row, &cell);
    for (int l = 0; l < 16; l++) pattern[l][0] = kt_game_scene_glyph(l, 0), pattern[l][1] = kt_game_scene_glyph(l, 1);
    kt_vorada_put_kanji(row, cell, pattern);
    return KtBytes(video_kanji.font_rom, video_kanji.font_rom + VIDEO_FONT_SIZE);
}

// Scene 4's text: when VORADA's entry of scene 4 (word 4 of its scene
// table) returns, its text still shown, a line "scene4 P HEX" of each page
// P: the pen's 32 lines of its character's four byte columns, plane after
// plane, line after line.
enum { SCENE4_LINES = 32, SCENE4_BYTES = 4 };
TranslatedFn real_scene4;
void scene4_probe(CpuState* cpu) {
    real_scene4(cpu);
    kt_game_print_vram_block("scene4", KT_GAME_SCENE_X, KT_GAME_SCENE_Y, SCENE4_LINES, SCENE4_BYTES);
}
void scene4_in_child() {
    kt_game_report_songs();
    const KtGameFile* f = kt_game_file("VORADA.COM");
    uint16_t entry = f && f->data.size() > 9 ? (uint16_t)(f->data[8] | f->data[9] << 8) : 0;
    real_scene4 = kt_game_wrap_entry("VORADA.COM", entry, scene4_probe);
    if (!real_scene4) printf("scene4 no entry\n");
}

// Scene 4's text on both pages as the scene ends, against the model of its
// character's cell (kt_vorada_cell_model of kt_game_scene_glyph, the
// script's shadow colour): the glyph fetch's double-size cell, the font's
// pixels 2 x 2 in colour 15 over their shadow.
void expect_scene4_text(const std::string& out) {
    EXPECT_EQ(out.find("scene4 no entry"), std::string::npos);
    uint8_t pattern[16][2];
    for (int l = 0; l < 16; l++) pattern[l][0] = kt_game_scene_glyph(l, 0), pattern[l][1] = kt_game_scene_glyph(l, 1);
    KtVoradaCell want;
    kt_vorada_cell_model(pattern, KT_GAME_SCENE_SHADOW, want);
    for (int page = 0; page < 2; page++) {
        SCOPED_TRACE("scene 4's text on page " + std::to_string(page));
        std::string tag = "scene4 " + std::to_string(page) + " ";
        size_t at = out.find(tag);
        ASSERT_NE(at, std::string::npos) << "scene 4's entry did not return";
        std::string hex = out.substr(at + tag.size(), (size_t)2 * 4 * SCENE4_LINES * SCENE4_BYTES);
        ASSERT_EQ(hex.size(), (size_t)2 * 4 * SCENE4_LINES * SCENE4_BYTES);
        int wrong = 0, lit = 0;
        for (int p = 0; p < 4; p++)
            for (int l = 0; l < SCENE4_LINES; l++)
                for (int b = 0; b < SCENE4_BYTES; b++) {
                    unsigned got = 0;
                    sscanf(hex.c_str() + 2 * ((p * SCENE4_LINES + l) * SCENE4_BYTES + b), "%2x", &got);
                    lit += p == 3 && want[p][l][b] != 0;
                    if (got != want[p][l][b] && wrong++ < 3)
                        ADD_FAILURE() << "scene 4's text: page " << page << " plane " << p << " line "
                                      << KT_GAME_SCENE_Y + l << " byte "
                                      << KT_GAME_SCENE_X + b << ": " << std::hex << got << ", the model's "
                                      << (unsigned)want[p][l][b];
                }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(lit, 32) << "an empty cell";
    }
}

class WholeGame : public KtProgramTest {
  protected:
    std::string dir, hdi, missing_path, font_path;
    std::string dump_dir;  // the frames of the last run
    // KESTO_STAGE of the next runs (empty: unset), set in the child alone:
    // a Windows child runs the test again up to its call, and the fixture's
    // set-up would act on it.
    std::string stage;
    // Run in the child before the start-up: the songs' report, and where a
    // test sets it the probe of scene 4's text too.
    void (*in_child)() = kt_game_report_songs;
    void SetUp() override {
        KtProgramTest::SetUp();
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        dir = kt_new_dir("whole-" + name);
        kt_game_write_folder(dir);
        hdi = kt_temp_dir() + "/whole-" + name + ".hdi";
        KtBytes image = kt_game_hdi();
        ASSERT_FALSE(image.empty());
        kt_write_file(hdi, image);
        missing_path = kt_temp_dir() + "/whole-" + name + ".missing";
        // The machine's font ROM (story_font), found through KESTO_FONT_ROM
        // as a user's would be.
        font_path = kt_temp_dir() + "/whole-font.rom";
        kt_write_file(font_path, story_font());
    }

    // The game started as a user starts it, with `game` as the argument.
    // Frames dumped every `dump_every` (0: none), the EGC setting `egc`
    // (null: unset), `probe` (when given) the scheduler's probe.
    GameRun run(const std::string& game, const char* keys, int frames, int dump_every = 0, const char* egc = nullptr,
                Pc98SchedulerProbe probe = nullptr) {
        dump_dir = kt_new_dir("whole-frames");
        KtGameRunSettings s;
        s.missing_path = missing_path;
        s.font_path = font_path;
        s.stage = stage;
        s.dump_every = dump_every;
        s.dump_dir = dump_dir;
        s.egc = egc;
        s.probe = probe;
        s.in_child = in_child;
        return kt_game_run(game, keys, frames, s);
    }
};

// The one address of the main program's image that runs in the interpreter:
// the stand-in of its service tables (the overlays read its DL = 0).
std::string stand_in_address() {
    char a[16];
    snprintf(a, sizeof a, "0000:%04x", KT_JO_STAND_IN_DL0);
    return a;
}
std::string stand_in_line() { return "JO.EXE " + stand_in_address(); }

// The log lines that report a disagreement between two programs: none (the
// stand-in's call into the interpreter aside).
void expect_no_disagreement(const GameRun& r) { kt_game_expect_no_disagreement(r, "JO.EXE"); }

// The keys of run 1: a key in the opening (frame 400), the title's
// confirmation (button 1) twice over its reads, button 2 held over the
// stage title; in stage 1 right held from frame 700 (the walk to the stage
// end), button 2 (the whip) and button 1 (a jump), and in the second life
// (after the walker's contact) a jump over the walker; button 1 on the
// picture after the clear, button 2 again over the second stage's title.
const char RUN1_KEYS[] =
    "400:1C,560:29:4,580:29:4,590:2a:60,700:48:500,720:2a:6,740:29:12,858:29:12,1965:29:4,2000:2a:100";
const int RUN1_FRAMES = 2110;
// A frame of the title, its fade-in done and no key yet.
const int RUN1_TITLE_FRAME = 555;

// The launcher's programs in their order, each one's own steps: the board
// check's code 3 (the OPNA), the three drivers resident, the logo and its
// song, the opening left at the key, the main program's set-up with the
// EGC driver, its decoder and title picture, then after the new game the
// slot sheets and the stage title's pictures, song and effects, STORY1 and
// the files its start names (tiles, palette, map, ENEMY1), the tally's
// effects, the picture after the clear with its decoder, driver, song and
// effects, VORADA for the visual scene the main program's table names and
// the scene's picture, the second stage's title, its story overlay and the
// files its start names.
void expect_run1(const GameRun& r) {
    SCOPED_TRACE(r.child.err);
    EXPECT_EQ(r.child.exit_code, 0);
    EXPECT_NE(r.at("frame limit " + std::to_string(RUN1_FRAMES) + " reached"), std::string::npos);
    // Nothing interpreted, the second stage's overlay too, and the stand-in
    // of the service tables not reached.
    EXPECT_EQ(r.missing, std::vector<std::string>{});
    expect_no_disagreement(r);
    const char* const steps[] = {
        "run BOOT.COM",        "run ONGCHK.COM",         "exit with code 3",     "run PDR.COM",
        "keep resident",       "run PPSDRV.COM",         "keep resident",        "run PMDB2.COM",
        "keep resident",       "run VORNLOGO.EXE",       "exit with code 0",     "run OP.COM",
        "open \"A:SONGA2\"",   "exit with code 1",       "run JO.EXE",           "open \"A:VIRURA.COM\"",
        "open \"A:HUDSHEET\"", "open \"A:MAGLOAD.COM\"", "open \"A:TITLE.MAG\"", "open \"A:SHEET0\"",
        "open \"A:TABLE2\"",   "open \"A:STT0.MAG\"",    "open \"A:STT1.MAG\"",  "open \"A:STTSONG2\"",
        "open \"A:STTEFF\"",   "open \"A:STORY1.COM\"",  "open \"A:ST1.TIL\"",   "open \"A:ST1.PAL\"",
        "open \"A:ST1.MAP\"",  "open \"A:ENEMY1.COM\"",  "open \"A:EFFTLY\"",    "open \"A:STTEFF\"",
        "open \"A:MAGLOAD.COM\"", "open \"A:" KT_GAME_PICTURE "\"", "open \"A:VIRURA.COM\"", "open \"A:PICSONG2\"",
        "open \"A:PICEFF\"",   "open \"A:VORADA.COM\"",  "open \"A:" KT_GAME_SCENE_PICTURE "\"",
        "open \"A:STT0.MAG\"", "open \"A:STORY2.COM\"",  "open \"A:ST1.TIL\"",   "open \"A:ENEMY2.COM\"",
    };
    size_t at = 0;
    for (const char* s : steps) {
        size_t next = r.at(s, at);
        EXPECT_NE(next, std::string::npos) << "no step " << s << " after log byte " << at;
        if (next != std::string::npos) at = next;
    }
    // Not the GRCG driver: the machine has the EGC.
    EXPECT_EQ(r.at("GRPGDC.COM"), std::string::npos);
    kt_game_expect_songs(r.child.out);
}

KtBytes frame_pixels(const std::string& dir, int frame) { return kt_game_frame_pixels(dir, frame); }
void expect_title_picture(const KtBytes& px) { kt_game_expect_title_picture(px); }

// The enemy service that the stage end's object calls to end the stage.
const int STAGE_END_SERVICE = 9;

// The objects that each frame shows anew (kt_jo_stage_births over the
// frames' records).
std::vector<KtJoStageBirth> births(const std::vector<StageFrame>& st) {
    std::vector<KtJoStageHead> heads;
    for (const StageFrame& f : st) {
        KtJoStageHead h;
        h.frame = f.frame;
        h.camera_x = f.camera;
        for (const StageFrame::Object& o : f.objects) h.objects.push_back({o.slot, o.type, 0, 0, 0, o.x, o.y, 0, 0, 0, 0});
        heads.push_back(h);
    }
    return kt_jo_stage_births(heads);
}

// Stage 1 as the synthetic stage makes it, from the main program's data
// frame by frame: the player walks right and jumps; each marked schedule
// record appears once, the serial one once in each life (a lost life
// resets the serial state), when the camera brings it into its walk's
// window (marked records from camera x + 112 on, the serial one from
// + 110), spawned at its place by the real enemy library; the marked
// walker's contact costs a whole life and the stage restarts at its
// restart point; the stage end's object ends the
// stage on the frame it appears (its service 9 reaches the stage-clear
// flag); the tally turns the time left (in steps of 112 frames) and the
// energy (10 points each) into score; the second stage starts with a full
// time and energy.
void expect_stage1(const std::vector<StageFrame>& st) {
    ASSERT_FALSE(st.empty());
    const StageFrame* clear = nullptr;
    const StageFrame* next = nullptr;
    unsigned jump_top = 0xFFFF;
    for (const StageFrame& f : st) {
        if (!clear && f.cleared) clear = &f;
        if (!next && f.stage == 1) next = &f;
        if (!clear && f.frame > 700 && f.y < jump_top) jump_top = f.y;
    }
    ASSERT_NE(clear, nullptr) << "the stage was not cleared: the stage end's enemy service " << STAGE_END_SERVICE
                              << " (jo_end_stage) did not reach the stage-clear flag";
    ASSERT_NE(next, nullptr) << "no second stage";
    const unsigned floor_y = KT_JO_STAGE_FLOOR_Y - 1;
    EXPECT_EQ(st.back().stage, 1u);
    EXPECT_LT(jump_top, floor_y) << "no jump";
    EXPECT_GE(clear->x, (unsigned)KT_JO_STAGE_END_X - 80);

    std::vector<KtJoStageBirth> b = births(st);
    const struct {
        unsigned type, x, reach;
        int times;
    } records[] = {{1, KT_JO_STAGE_WALKER_1_X, 112, 1},
                   {KT_GAME_SERIAL_WALKER_TYPE, KT_JO_STAGE_WALKER_2_X, 110, 2},
                   {2, KT_JO_STAGE_SHOOTER_X, 112, 1},
                   {6, KT_JO_STAGE_END_X, 112, 1}};
    int end_frame = -1;
    for (const auto& rec : records) {
        SCOPED_TRACE("record at x " + std::to_string(rec.x));
        int n = 0;
        for (const KtJoStageBirth& o : b) {
            if (o.type != rec.type || o.x < rec.x - 2 || o.x > rec.x + 2) continue;
            n++;
            // At its place; a walker under gravity a line lower after its
            // first frame's fall.
            EXPECT_GE(o.y, (unsigned)KT_JO_STAGE_SPAWN_Y);
            EXPECT_LE(
                o.y, (unsigned)KT_JO_STAGE_SPAWN_Y + (rec.type == 1 || rec.type == KT_GAME_SERIAL_WALKER_TYPE ? 2 : 0));
            EXPECT_GE(o.camera + rec.reach, rec.x) << "frame " << o.frame;
            // The camera had not reached it three frames before.
            for (const StageFrame& f : st) {
                if (f.frame == o.frame - 3) {
                    EXPECT_LT(f.camera + rec.reach, rec.x) << "frame " << o.frame;
                }
            }
            if (rec.type == 6) end_frame = o.frame;
        }
        EXPECT_EQ(n, rec.times);
    }
    EXPECT_EQ(clear->frame, end_frame);

    // The marked walker's contact: the one loss of health in the stage, its
    // type's damage (the whole health), on the first frame its box (x - 2 to
    // x + 2, from its foot 8 lines up) reaches the player's (x to x + 1, 34
    // lines above his foot); the harmless serial walker takes nothing. The
    // life is lost: one life less from the restart on, full health, time
    // and energy again, the camera and the player's view back at the
    // restart point as the data held it; the next life jumps the walker and
    // goes on to the clear with no other loss.
    int hits = 0;
    const StageFrame* lost = nullptr;
    const StageFrame* restart = nullptr;
    unsigned lives = st.front().lives;
    for (size_t i = 1; i < st.size(); i++) {
        const StageFrame &a = st[i - 1], &f = st[i];
        if (f.frame < 700) {
            lives = f.lives;
            continue;  // the stage under way
        }
        if (f.stage != 0 || f.frame > clear->frame) break;
        if (lost && !restart && f.health == 6) restart = &f;
        EXPECT_EQ(f.lives, restart ? lives - 1 : lives) << "frame " << f.frame;
        if (f.health >= a.health) continue;
        hits++;
        lost = &a;
        EXPECT_EQ(a.health, (unsigned)KT_GAME_WALKER_DAMAGE) << "frame " << f.frame;
        EXPECT_EQ(f.health, 0u) << "frame " << f.frame;
        auto touches = [](const StageFrame& g, unsigned type) {
            for (const StageFrame::Object& o : g.objects)
                if (o.type == type && g.x + 1 + 2 >= o.x && g.x <= o.x + 2 && g.y <= o.y + 34 && o.y - 8 <= g.y)
                    return true;
            return false;
        };
        EXPECT_TRUE(touches(f, 1)) << "frame " << f.frame;
        EXPECT_FALSE(touches(a, 1)) << "frame " << a.frame;
    }
    EXPECT_EQ(hits, 1);
    ASSERT_NE(restart, nullptr) << "no restart after the lost life";
    EXPECT_EQ(clear->lives, lives - 1);
    EXPECT_EQ(restart->camera, lost->restart_camera);
    EXPECT_EQ(restart->view_x, lost->restart_x);
    EXPECT_EQ(restart->view_y, lost->restart_y);
    EXPECT_EQ(restart->gauge, 7999u);
    EXPECT_EQ(restart->energy, 10u);
    EXPECT_LT(restart->camera + 40, lost->camera) << "the camera did not go back";
    EXPECT_EQ(clear->score, 0u);
    EXPECT_EQ(next->score, (clear->gauge & 0xFFF0) / 112 + 10 * clear->energy);
    EXPECT_EQ(next->gauge, 7999u);
    EXPECT_EQ(next->energy, 10u);
    EXPECT_EQ(next->health, 6u);
}

// The status line at HUD_FRAMES, from the main program's data of the same
// frame (unchanged over the three frames before, so that both pages show
// it): each field's cells of the status-line sheet at its place, 2 bytes
// wide, lines 192-199, every plane: the stock's two digits at x = 2, the
// six health slots from x = 8 (a full one for each point of health, then
// empty ones), the energy's two digits at 24, the time's three digits
// (the frames left / 16 + 1) at 32, the score's high digit at 66 and its
// four digits at 68.
void expect_status_line(const std::string& out, const std::vector<StageFrame>& st) {
    enum { FULL = 47, EMPTY = 48 };
    for (int first : HUD_FRAMES) {
        const StageFrame* now = nullptr;
        for (size_t i = 3; i < st.size() && !now; i++) {
            if (st[i].frame < first || st[i].frame >= first + HUD_TRIES) continue;
            bool steady = true;
            for (size_t k = i - 3; k < i; k++) {
                const StageFrame &b = st[k], &f = st[i];
                steady &= b.lives == f.lives && b.health == f.health && b.energy == f.energy && b.score == f.score &&
                          b.gauge >> 4 == f.gauge >> 4;
            }
            if (steady) now = &st[i];
        }
        ASSERT_NE(now, nullptr) << "no frame with steady values from frame " << first;
        SCOPED_TRACE("status line at frame " + std::to_string(now->frame));
        std::string tag = "hud " + std::to_string(now->frame) + " ";
        size_t at = out.find(tag);
        ASSERT_NE(at, std::string::npos);
        std::string hex = out.substr(at + tag.size(), 2 * 4 * 80 * HUD_LINES);
        ASSERT_EQ(hex.size(), 2u * 4 * 80 * HUD_LINES);
        std::vector<std::pair<int, int>> cells;  // x, cell
        auto digits = [&](int x, unsigned v, int n) {
            for (int k = n - 1; k >= 0; k--, v /= 10) cells.push_back({x + 2 * k, (int)(v % 10)});
        };
        digits(2, now->lives, 2);
        for (int i = 0; i < 6; i++) cells.push_back({8 + 2 * i, i < (int)now->health ? FULL : EMPTY});
        digits(24, now->energy, 2);
        digits(32, now->gauge ? (now->gauge >> 4) + 1 : 0, 3);
        cells.push_back({66, 0});
        digits(68, now->score, 4);
        int wrong = 0;
        for (const auto& c : cells)
            for (int p = 0; p < 4; p++)
                for (int r = 0; r < HUD_LINES; r++)
                    for (int k = 0; k < 2; k++) {
                        unsigned got = 0;
                        sscanf(hex.c_str() + 2 * (80 * (HUD_LINES * p + r) + c.first + k), "%2x", &got);
                        if (got != kt_game_hud_byte(c.second, p, r, k) && wrong++ < 3)
                            ADD_FAILURE() << "cell " << c.second << " at x " << c.first << ": plane " << p << " line "
                                          << HUD_LINE + r << " byte " << k;
                    }
        EXPECT_EQ(wrong, 0);
    }
}

// A file of the synthetic game by name (null: none).
const KtGameFile* game_file(const char* name) { return kt_game_file(name); }
unsigned word_at(const KtBytes& b, size_t at) { return at + 1 < b.size() ? (unsigned)(b[at] | b[at + 1] << 8) : 0; }

int expect_sprite(const std::string& vram, const KtBytes& table, const KtBytes& sheet, int n, int x, int y,
                  const std::string& what) {
    return kt_game_expect_sprite(vram, table, sheet, n, x, y, what);
}

// The player's and the enemies' sprites at SPRITE_FRAMES, from the main
// program's data of the frame (the flip line) and the synthetic files:
// slot 0's sheet table and data (TABLE0, SHEET0), the main program's pose
// offsets, the stage overlay's picture table and patterns.
// - The player: the sprite the frame's put recorded in the trail (BH 0: no
//   silhouette), through the bottom-centre put: its point at the view
//   position less the view offset plus the pose offset of the sprite number
//   before the facing offset (39 when facing right); the top-left corner
//   half the width (in bytes) left of the point and its height less one
//   above it.
// - Each record in view that is not hit (flash 0, tint 14 or 0, not
//   mirrored): the picture entry the step shown was advanced from (the
//   type's pattern, or its picture set's), a single sprite of its slot at
//   the record's x and y less the camera and the view offset, top-left.
void expect_sprites(const std::string& out) {
    const KtGameFile *jo = game_file("JO.EXE"), *enemy = game_file("ENEMY1.COM");
    const KtGameFile *table = game_file("TABLE0"), *sheet = game_file("SHEET0");
    ASSERT_TRUE(jo && enemy && table && sheet);
    const KtBytes& ov = enemy->data;
    int enemies = 0;
    for (int f : SPRITE_FRAMES) {
        SCOPED_TRACE("frame " + std::to_string(f));
        std::string tag = "\nflip " + std::to_string(f) + " ", vtag = "\nvram " + std::to_string(f) + " ";
        size_t at = out.find(tag), vat = out.find(vtag);
        ASSERT_NE(at, std::string::npos);
        ASSERT_NE(vat, std::string::npos);
        std::string vram = out.substr(vat + vtag.size(), 2 * 4 * 80 * 192);
        ASSERT_EQ(vram.size(), 2u * 4 * 80 * 192);
        unsigned cx, cy, ox, oy, vx, vy, sprite, facing, hurt, after;
        int n = 0;
        ASSERT_EQ(sscanf(out.c_str() + at + tag.size(), "%u %u %u %u %u %u %u %u %u %u |%n", &cx, &cy, &ox, &oy, &vx,
                         &vy, &sprite, &facing, &hurt, &after, &n),
                  10);
        EXPECT_EQ(sprite >> 8, 0u) << "a silhouette";
        EXPECT_EQ(hurt % 2, 0u) << "the player blinks";
        EXPECT_EQ(after, 0u);
        int bl = (int)(sprite & 0xFF), pose = facing == 1 && bl >= 39 ? bl - 39 : bl;
        size_t po = kt_jo_ds((uint16_t)(JO_POSE_OFFSETS + 4 * pose));
        int px = (int16_t)(vx - ox + word_at(jo->image.file, po));
        int py = (int16_t)(vy - oy + word_at(jo->image.file, po + 2));
        size_t e = 8 + 12 * (size_t)bl;
        int left = px - (int)(word_at(table->data, e + 4) >> 4), top = py - (int)word_at(table->data, e + 6) + 1;
        std::string player = "the player's sprite " + std::to_string(bl);
        EXPECT_EQ(expect_sprite(vram, table->data, sheet->data, bl, left, top, player), 0);
        for (const char* q = out.c_str() + at + tag.size() + n; *q && *q != '\n';) {
            int slot, k = 0;
            unsigned type, x, y, view, mirrored, dir, flash, tint, parent, set, step;
            int got = sscanf(q, " %d:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u:%u%n", &slot, &type, &x, &y, &view, &mirrored, &dir,
                             &flash, &tint, &parent, &set, &step, &k);
            if (got != 12) break;
            q += k;
            if (!view || mirrored || flash || (tint != 14 && tint != 0) || parent != 0xFF || step == 0) continue;
            unsigned pat = word_at(ov, word_at(ov, 0) + 2 * (size_t)type);
            if (set != 0xFF) pat = word_at(ov, pat + 2 * (size_t)set);
            size_t entry = pat + 4 * (size_t)(step - 1);
            ASSERT_EQ(word_at(ov, entry), 0u) << "slot " << slot << ": not a single sprite";
            int sx = (int16_t)(x - cx - ox), sy = (int16_t)(y - cy - oy);
            if (sx >= 80 || sy >= 192 || sx < -2 || sy < -8) continue;  // off the screen: not drawn
            ASSERT_EQ(ov[entry + 2] & 0x0F, 0) << "slot 0's files only";
            enemies++;
            EXPECT_EQ(expect_sprite(vram, table->data, sheet->data, ov[entry + 3], sx, sy,
                                    "the sprite of the type-" + std::to_string(type) + " record in slot " +
                                        std::to_string(slot)),
                      0);
        }
    }
    EXPECT_GE(enemies, 2) << "no enemy on the screen";
}

// The text box's first glyphs, on the last frame the text box held STORY1's
// first text (every character typed), on both pages: for character i at
// byte column KT_GAME_STORY1_TEXT_X + 4i, line KT_GAME_STORY1_TEXT_Y, its
// glyph from the test's font ROM (the fetch's 16 lines of a left and a
// right byte, the right one 00h for a one-byte code), each byte widened to
// two by the graphics driver's widening table (words at 57B3h of the
// synthetic VIRURA.COM, the low byte on the left): the widened rows one line
// lower in the shadow colour, then the rows one pixel to the left in colour
// 15 over them, each pixel in its tile colour. Pixels of neither are not
// compared (the stage and the box's frame lie under them).
void expect_story_text(const std::string& out) {
    SCOPED_TRACE("the story text box");
    size_t at = out.rfind("\ntext ");
    ASSERT_NE(at, std::string::npos) << "no text box";
    int frame = 0, n = 0;
    ASSERT_EQ(sscanf(out.c_str() + at, "\ntext %d %n", &frame, &n), 1);
    std::string hex = out.substr(at + n, 2 * 2 * 4 * TEXT_LINES * TEXT_BYTES);
    ASSERT_EQ(hex.size(), 2u * 2 * 4 * TEXT_LINES * TEXT_BYTES);
    const KtGameFile* driver = game_file("VIRURA.COM");
    ASSERT_TRUE(driver);
    auto widen = [&](uint8_t b) { return word_at(driver->data, 0x57B3 + 2 * (size_t)b); };
    std::vector<unsigned> codes = story_text_codes();
    ASSERT_EQ(codes.size(), 3u);
    // The model: -1 (not compared) or the colour, per page, line and pixel.
    std::vector<int> want((size_t)2 * TEXT_LINES * TEXT_BYTES * 8, -1);
    int lit = 0;
    for (size_t c = 0; c < codes.size(); c++) {
        uint8_t row, cell;
        cg_code(codes[c], &row, &cell);
        std::vector<uint8_t> glyph = kt_font_glyph(row, cell, codes[c] > 0xFF);
        for (int pass = 0; pass < 2; pass++)  // the shadow, then the character
            for (int r = 0; r < 16; r++) {
                uint32_t wide = (uint32_t)widen(glyph[2 * (size_t)r]) << 16 | widen(glyph[2 * (size_t)r + 1]);
                // The 32 pixels, leftmost first: the low byte of each word.
                uint32_t px = (wide >> 16 & 0xFF) << 24 | (wide >> 24) << 16 | (wide & 0xFF) << 8 | (wide >> 8 & 0xFF);
                if (pass) px <<= 1;
                int line = r + (pass ? 0 : 1);
                for (int p = 0; p < 32; p++) {
                    if (!(px >> (31 - p) & 1) || line >= TEXT_LINES) continue;
                    int x = 8 * (4 * (int)c) + p;
                    uint8_t colour = kt_grp_tile_colour(pass ? 15 : KT_GAME_STORY1_TEXT_SHADOW, x);
                    for (int page = 0; page < 2; page++)
                        want[((size_t)page * TEXT_LINES + line) * TEXT_BYTES * 8 + x] = colour;
                    lit++;
                }
            }
    }
    EXPECT_GT(lit, 100) << "empty glyphs";
    int wrong = 0;
    for (int page = 0; page < 2; page++)
        for (int line = 0; line < TEXT_LINES; line++)
            for (int x = 0; x < TEXT_BYTES * 8; x++) {
                int w = want[((size_t)page * TEXT_LINES + line) * TEXT_BYTES * 8 + x];
                if (w < 0) continue;
                int got = 0;
                for (int p = 0; p < 4; p++) {
                    unsigned b = 0;
                    size_t off = (((size_t)page * 4 + p) * TEXT_LINES + line) * TEXT_BYTES + x / 8;
                    sscanf(hex.c_str() + 2 * off, "%2x", &b);
                    got |= (b >> (7 - x % 8) & 1) << p;
                }
                if (got != w && wrong++ < 3)
                    ADD_FAILURE() << "frame " << frame << " page " << page << " pixel " << KT_GAME_STORY1_TEXT_X * 8 + x
                                  << ", line " << KT_GAME_STORY1_TEXT_Y + line << ": colour " << got << ", the model's "
                                  << w;
            }
    EXPECT_EQ(wrong, 0);
}

TEST_F(WholeGame, Run1) {
    in_child = scene4_in_child;
    {
        SCOPED_TRACE("the game folder");
        GameRun r = run(dir, RUN1_KEYS, RUN1_FRAMES, RUN1_TITLE_FRAME, nullptr, run1_frames);
        expect_run1(r);
        expect_title_picture(frame_pixels(dump_dir, RUN1_TITLE_FRAME));
        {
            SCOPED_TRACE("the picture after the first stage");
            expect_title_picture(frame_pixels(dump_dir, PICTURE_FRAME));
        }
        expect_stage1(stage_lines(r.child.out));
        expect_status_line(r.child.out, stage_lines(r.child.out));
        expect_sprites(r.child.out);
        expect_story_text(r.child.out);
        expect_scene4_text(r.child.out);
    }
    {
        SCOPED_TRACE("the .hdi image");
        GameRun r = run(hdi, RUN1_KEYS, RUN1_FRAMES, RUN1_TITLE_FRAME, nullptr, run1_frames);
        expect_run1(r);
        expect_title_picture(frame_pixels(dump_dir, RUN1_TITLE_FRAME));
        {
            SCOPED_TRACE("the picture after the first stage");
            expect_title_picture(frame_pixels(dump_dir, PICTURE_FRAME));
        }
        expect_stage1(stage_lines(r.child.out));
        expect_status_line(r.child.out, stage_lines(r.child.out));
        expect_sprites(r.child.out);
        expect_story_text(r.child.out);
        expect_scene4_text(r.child.out);
    }
}

// Run 1's start with the opening played to its end: the opening has no end
// of its own but repeats its scene table until a key, so no key until the
// table has run through and begun again: its two songs in the order of its
// scenes, then the first scene's song again; the key then ends it (exit
// code 1) and the main program starts with its title.
const char OPENING_KEYS[] = "1100:1C";
const int OPENING_FRAMES = 1220;
TEST_F(WholeGame, Run1OpeningPlayedToItsEnd) {
    GameRun r = run(dir, OPENING_KEYS, OPENING_FRAMES);
    SCOPED_TRACE(r.child.err);
    expect_no_disagreement(r);
    EXPECT_TRUE(r.missing.empty());
    size_t at = r.at("run OP.COM");
    ASSERT_NE(at, std::string::npos);
    std::vector<int> frames;
    for (const char* s : {"open \"A:SONGA2\"", "open \"A:SONGB\"", "open \"A:SONGA2\""}) {
        size_t next = r.at(s, at);
        ASSERT_NE(next, std::string::npos) << "no step " << s << " after log byte " << at;
        int f = 0;
        EXPECT_EQ(sscanf(r.child.err.c_str() + next, " -> handle %*d (frame %d)", &f), 1);
        frames.push_back(f);
        at = next;
    }
    // The table came round again before the key, not because of it.
    EXPECT_LT(frames[2], 1100);
    EXPECT_GT(frames[1], frames[0]);
    for (const char* s : {"exit with code 1", "run JO.EXE", "open \"A:TITLE.MAG\""}) {
        size_t next = r.at(s, at);
        ASSERT_NE(next, std::string::npos) << "no step " << s << " after log byte " << at;
        at = next;
    }
}

// The state hash of the frame-limit line ("" when there is none).
std::string end_state(const GameRun& r) { return r.end_state(); }

// Run 1's keys recorded (saved at a frame near its end) and the recording
// replayed in a fresh run without keys: the same state at the frame limit.
TEST_F(WholeGame, Run2RecordingReplaysToTheSameState) {
    // In the working folder: the Windows child runs, fresh processes that
    // run the test again up to their own call, have temporary folders of
    // their own; the recording is rewritten whole by the first run.
    std::string rec = "whole-run2.rec";
    kt_setenv("KESTO_SAVE", rec.c_str());
    kt_setenv("KESTO_SAVE_AT", std::to_string(RUN1_FRAMES - 10).c_str());
    GameRun played = run(dir, RUN1_KEYS, RUN1_FRAMES);
    kt_setenv("KESTO_SAVE_AT", nullptr);
    kt_setenv("KESTO_SAVE", nullptr);
    ASSERT_FALSE(end_state(played).empty()) << played.child.err;
    KtBytes saved = kt_read_file(rec);
    std::string text(saved.begin(), saved.end());
    ASSERT_EQ(text.compare(0, 15, "kesto-record 2 "), 0) << text;
    // The recording holds the keys the script pressed (a change line each).
    EXPECT_NE(text.find(" 29 "), std::string::npos) << text;
    kt_setenv("KESTO_LOAD", rec.c_str());
    GameRun replayed = run(dir, "", RUN1_FRAMES);
    kt_setenv("KESTO_LOAD", nullptr);
    EXPECT_NE(replayed.at("replay "), std::string::npos) << replayed.child.err;
    expect_no_disagreement(replayed);
    EXPECT_EQ(end_state(replayed), end_state(played));
    // The replay went through the same program steps to the stage title.
    EXPECT_NE(replayed.at("open \"A:STTEFF\""), std::string::npos);
    remove(rec.c_str());
}

// A save slot taken in stage 1 (at the frame loop's head, the first after
// frame 760) and loaded in a fresh run at its first loop head: both runs
// end on the same state at the frame limit, and the loaded run goes on
// through the stage clear to the second stage.
TEST_F(WholeGame, Run2SaveSlotLoadsToTheSameState) {
    // In the working folder, as the recording above.
    auto run1 = [&] { return run(dir, RUN1_KEYS, RUN1_FRAMES); };
    KtGameStateRuns s = kt_game_state_runs(run1, run1, "760:1", "whole-run2-states");
    expect_no_disagreement(s.loaded);
    EXPECT_EQ(end_state(s.loaded), end_state(s.saved)) << s.loaded.child.err;
    EXPECT_NE(s.loaded.at("open \"A:STORY2.COM\""), std::string::npos);
}

// The pictures a run showed ("shown" lines), in their order.
std::vector<std::pair<int, std::string>> shown_hashes(const GameRun& r) {
    std::vector<std::pair<int, std::string>> v;
    const std::string& out = r.child.out;
    for (size_t at = 0; at < out.size();) {
        int f = 0;
        char h[17] = {0};
        if (out.compare(at, 6, "shown ") == 0 && sscanf(out.c_str() + at, "shown %d %16s", &f, h) == 2)
            v.push_back({f, h});
        size_t e = out.find('\n', at);
        if (e == std::string::npos) break;
        at = e + 1;
    }
    return v;
}

// Run 1 without the EGC, through the stage clear and the tally to the
// second stage's title: the main program takes the GRCG driver, its data is
// the same at every frame, and every picture it shows is the picture the
// EGC driver gives, but the overflow strip. (Between two page flips a
// frame may catch a copy into the page shown half done, at a point that
// each driver's own instruction count decides; the flipped pictures are
// the game's.)
const int RUN3_FRAMES = 1944;
TEST_F(WholeGame, Run3GrcgDriverSameFrames) {
    GameRun egc = run(dir, RUN1_KEYS, RUN3_FRAMES, 0, nullptr, shown_pictures);
    GameRun grcg = run(dir, RUN1_KEYS, RUN3_FRAMES, 0, "0", shown_pictures);
    expect_no_disagreement(grcg);
    EXPECT_EQ(grcg.missing, std::vector<std::string>{});
    EXPECT_NE(grcg.at("open \"A:EFFTLY\""), std::string::npos) << grcg.child.err;
    EXPECT_NE(grcg.at("open \"A:GRPGDC.COM\""), std::string::npos) << grcg.child.err;
    EXPECT_EQ(grcg.at("open \"A:VIRURA.COM\""), std::string::npos);
    // The main program's data frame by frame.
    std::vector<StageFrame> sa = stage_lines(egc.child.out), sb = stage_lines(grcg.child.out);
    ASSERT_GT(sa.size(), 1000u);
    ASSERT_EQ(sa.size(), sb.size());
    const StageFrame* cleared = nullptr;
    for (size_t i = 0; i < sa.size(); i++) {
        const StageFrame &a = sa[i], &b = sb[i];
        if (!cleared && a.cleared) cleared = &a;
        bool same = a.frame == b.frame && a.camera == b.camera && a.x == b.x && a.y == b.y && a.health == b.health &&
                    a.score == b.score && a.gauge == b.gauge && a.cleared == b.cleared &&
                    a.objects.size() == b.objects.size();
        for (size_t k = 0; same && k < a.objects.size(); k++)
            same = a.objects[k].slot == b.objects[k].slot && a.objects[k].type == b.objects[k].type &&
                   a.objects[k].x == b.objects[k].x && a.objects[k].y == b.objects[k].y;
        ASSERT_TRUE(same) << "the main program's data differ at frame " << a.frame;
    }
    ASSERT_NE(cleared, nullptr) << "the stage was not cleared";
    // The pictures, from the launcher to the second stage's title, the
    // camera's scroll through the whole stage among them.
    std::vector<std::pair<int, std::string>> a = shown_hashes(egc), b = shown_hashes(grcg);
    ASSERT_GT(a.size(), 400u);
    ASSERT_EQ(a.size(), b.size());
    int differ = 0;
    for (size_t i = 0; i < a.size(); i++) {
        EXPECT_EQ(a[i].first, b[i].first);
        if (a[i].second != b[i].second && differ++ < 5)
            ADD_FAILURE() << "the picture shown at frame " << a[i].first << " differs";
    }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(a.back().first, cleared->frame);
}

// The keys of a continued run: the logo's key, the title's first
// confirmation, down to Continue and its confirmation, button 2 held over
// the stage title.
const char CONTINUE_KEYS[] = "400:1C,560:29:4,572:4b:2,582:29:4,600:2a:140";
const int RUN4_FRAMES = 800;

// The second stage's two records, from the main program's data frame by
// frame: spawned once each, at their places, by the library's schedule
// walk; the timed walker (the stage's own routine, translated) walks on
// the floor while its frame counter runs up to 199 and on the next frame
// takes mode 3 (the idle routine) with strength FFh, its counter started
// again, and stands from then on.
void expect_stage2(const std::vector<StageFrame>& st) {
    SCOPED_TRACE("the second stage's objects");
    std::vector<KtJoStageBirth> b = births(st);
    for (const auto& rec : {std::make_pair(1u, (unsigned)KT_GAME_STAGE2_WALKER_X),
                            std::make_pair(2u, (unsigned)KT_GAME_STAGE2_HOPPER_X)}) {
        int n = 0;
        for (const KtJoStageBirth& o : b) {
            if (o.type != rec.first) continue;
            n++;
            EXPECT_NEAR((int)o.x, (int)rec.second, 1);
            EXPECT_GE(o.y, (unsigned)KT_JO_STAGE_SPAWN_Y);
            EXPECT_LE(o.y, (unsigned)KT_JO_STAGE_SPAWN_Y + 2);
        }
        EXPECT_EQ(n, 1) << "type " << rec.first;
    }
    const StageFrame::Object* last = nullptr;
    unsigned stood_at = 0;
    bool walked = false, idle = false;
    for (const StageFrame& f : st)
        for (const StageFrame::Object& o : f.objects) {
            if (o.type != 1) continue;
            if (last && o.mode == 3 && last->mode == 0) {
                EXPECT_EQ(last->count, 199u) << "frame " << f.frame;
                EXPECT_EQ(o.count, 0u) << "frame " << f.frame;
                idle = true;
                stood_at = o.x;
            }
            if (idle) {
                EXPECT_EQ(o.mode, 3u) << "frame " << f.frame;
                EXPECT_EQ(o.strength, 0xFFu) << "frame " << f.frame;
                EXPECT_EQ(o.x, stood_at) << "frame " << f.frame;
            } else {
                EXPECT_EQ(o.mode, 0u) << "frame " << f.frame;
                EXPECT_EQ(o.strength, 2u) << "frame " << f.frame;
                EXPECT_LT(o.count, 200u) << "frame " << f.frame;
                if (last && o.y == KT_JO_STAGE_FLOOR_Y - 1 && o.x < last->x) walked = true;
            }
            last = &o;
        }
    EXPECT_TRUE(walked) << "the walker did not walk";
    EXPECT_TRUE(idle) << "the walker did not stop at its frame 200";
    EXPECT_LT(stood_at + 10, (unsigned)KT_GAME_STAGE2_WALKER_X);
}

// Stages 2 to 10, each chosen with KESTO_STAGE and continued from the title:
// the stage's story overlay is loaded and its start reads the files its
// record names (the first stage's tiles, palette and map, the stage's own
// overlay); the stage's frame loop then runs with the stage number, full
// health and the time running down (after its text scene, where it has
// one), or the stage cleared by its closing (and the next one begun). Every stage's overlay is its real
// code and runs its translations (nothing of it interpreted); the second
// stage's runs long enough for its walker to stop (after scene 4, which
// its stage start runs before the title).
const int RUN4_STAGE2_FRAMES = 1030;
// A stage with a text scene: the scene holds the time, so the run goes on
// past its end.
const int RUN4_TEXT_FRAMES = 1500;
// Runs of the game to a frame that end at that frame by the probe (the frame
// limit would end the process): the polling trace up to it, then at it the
// machine's state hash, the instruction count, the frame count and the
// picture; the WAV of the run. The clock's date is held, so that the time the
// main program reads is the same in every run.
enum : int64_t { HELD_CLOCK_BASE = 1700000000 };
jmp_buf run_end;
int run_end_frame;
struct RunEnd {
    uint64_t trace, state, cycles, picture;
    int32_t frames;
};
RunEnd run_seen;
void run_end_probe(CpuState* cpu, uint32_t key, uint64_t cycles) {
    if (run_seen.trace == 0) replay_state.clock_base = HELD_CLOCK_BASE;
    run_seen.trace = (run_seen.trace + cycles) * 0x9E3779B97F4A7C15ull + key;
    if (pc98_frame_counter() < run_end_frame) return;
    run_seen.state = pc98_state_hash(cpu);
    run_seen.cycles = cpu->cycles;
    run_seen.frames = pc98_frame_counter();
    const CpuFrame* frame = video_render_cpu_frame();
    run_seen.picture = rt_fnv1a(frame, sizeof *frame);
    longjmp(run_end, 1);
}
std::string run_game_dir, run_wav;
// One run in this process, its line "run WAV TRACE STATE CYCLES FRAMES PICTURE".
void run_to_end_frame() {
    kt_setenv("KESTO_WAV", run_wav.c_str());
    run_seen = RunEnd{};
    if (setjmp(run_end) == 0) {
        kt_game_start(run_game_dir);
        printf("\nthe run did not reach frame %d\n", run_end_frame);
        return;
    }
    board_finish_wav();
    KtBytes wav = kt_read_file(run_wav);
    printf("\nrun %016llx %016llx %016llx %llu %d %016llx\n", (unsigned long long)rt_fnv1a(wav.data(), wav.size()),
           (unsigned long long)run_seen.trace, (unsigned long long)run_seen.state,
           (unsigned long long)run_seen.cycles, (int)run_seen.frames, (unsigned long long)run_seen.picture);
}
void run_once() {
    run_to_end_frame();
    fflush(stdout);
    _exit(0);
}
// The first run left in the middle of stage 1, right held.
const int FIRST_RUN_FRAMES = 1000;
void run_twice() {
    int end = run_end_frame;
    run_end_frame = FIRST_RUN_FRAMES;
    run_to_end_frame();
    run_end_frame = end;
    run_to_end_frame();
    fflush(stdout);
    _exit(0);
}
std::vector<std::string> run_lines(const std::string& out) {
    std::vector<std::string> v;
    for (size_t at = out.find("\nrun "); at != std::string::npos; at = out.find("\nrun ", at + 1))
        v.push_back(out.substr(at + 1, out.find('\n', at + 1) - at - 1));
    return v;
}

// A second start in one process: the start-up's machine reset brings back
// every piece of the machine's state, so that run 1 (stage 1 with the life
// lost to its walker and the clear, to the second stage's title) started
// after another run gives the same WAV, polling trace, state, instruction
// count and frames as in a fresh process. The run before it is left in the
// middle of stage 1, inside the main program's run with the drivers
// resident, a key held.
TEST_F(WholeGame, ASecondStartInOneProcessPlaysAsAFreshProcess) {
    run_game_dir = dir;
    run_wav = kt_temp_dir() + "/whole-second-start.wav";
    run_end_frame = RUN1_FRAMES;
    in_child = run_once;
    GameRun fresh = run(dir, RUN1_KEYS, RUN1_FRAMES + 10, 0, nullptr, run_end_probe);
    in_child = run_twice;
    GameRun twice = run(dir, RUN1_KEYS, RUN1_FRAMES + 10, 0, nullptr, run_end_probe);
    std::vector<std::string> one = run_lines(fresh.child.out), two = run_lines(twice.child.out);
    ASSERT_EQ(one.size(), 1u) << fresh.child.out << fresh.child.err;
    ASSERT_EQ(two.size(), 2u) << twice.child.out << twice.child.err;
    EXPECT_EQ(two[1], one[0]);
}

TEST_F(WholeGame, Run4EveryStageStartsWithItsStory) {
    for (int n = 2; n <= 10; n++) {
        SCOPED_TRACE("stage " + std::to_string(n));
        stage = std::to_string(n);
        std::string story = "STORY" + stage + ".COM", enemy = "ENEMY" + stage + ".COM";
        const bool text = kt_game_story_text(n, KT_GAME_JAPANESE) != nullptr;
        GameRun r = run(dir, CONTINUE_KEYS, n == 2 ? RUN4_STAGE2_FRAMES : text ? RUN4_TEXT_FRAMES : RUN4_FRAMES, 0,
                        nullptr, stage_frames);
        expect_no_disagreement(r);
        EXPECT_NE(r.at("KESTO_STAGE: continue file for stage " + stage + " written"), std::string::npos);
        size_t at = r.at("open \"A:GAMEDATA.CFG\"");
        ASSERT_NE(at, std::string::npos) << r.child.err;
        for (const std::string& file :
             {story, std::string("ST1.TIL"), std::string("ST1.PAL"), std::string(kt_game_stage_map(n)), enemy}) {
            size_t next = r.at("open \"A:" + file + "\"", at);
            ASSERT_NE(next, std::string::npos) << "no " << file << " after log byte " << at << "\n" << r.child.err;
            at = next;
        }
        // Nothing interpreted but the stand-in where the story's start
        // reaches it.
        for (const std::string& m : r.missing) EXPECT_EQ(m, stand_in_line());
        std::vector<StageFrame> st = stage_lines(r.child.out);
        if (n == 2) expect_stage2(st);
        ASSERT_FALSE(st.empty());
        const StageFrame* first = nullptr;
        unsigned least = 0xFFFF;
        bool cleared = false;
        for (const StageFrame& f : st) {
            if (f.stage != (unsigned)n - 1 || f.frame < 640) continue;
            if (!first) first = &f;
            if (f.gauge < least) least = f.gauge;
            cleared |= f.cleared == 1;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->health, 6u);
        EXPECT_EQ(first->gauge, 7999u);
        // The time runs, or the stage's closing has cleared it (the clear
        // stops the time), after which the next stage may have begun.
        if (cleared) {
            EXPECT_TRUE(kt_game_stage_closing(n) || n == 10) << "cleared without a closing";
            EXPECT_GE(st.back().stage, (unsigned)n - 1);
            EXPECT_LE(st.back().stage, (unsigned)n);
        } else {
            EXPECT_EQ(st.back().stage, (unsigned)n - 1);
            EXPECT_LT(least, 7999u) << "the stage's time does not run";
        }
    }
}

// The continue path: the game-over menu's "save and title" writes the
// continue file, and a new run continues from it. In the game with the
// fourth stage's map cut to the first stage's rows (kt_game_write_fall_folder),
// stage 4 (chosen with KESTO_STAGE) puts the player below the map's last row, so that
// he falls out of the map with every life: the game is over within a few
// hundred frames. A save slot taken in that stage is loaded in a run
// without KESTO_STAGE (whose front end would put the player's continue file
// back at its end), started with a new game; there the game-over menu is
// answered with down and confirm ("save and title"). A third run chooses
// Continue and starts stage 4 from the file the game wrote.
TEST_F(WholeGame, Run4GameOverSavesAndANewRunContinues) {
    std::string game = kt_new_dir("whole-run4-fall");
    kt_game_write_fall_folder(game, KT_GAME_JAPANESE);
    // The save slot and the save folder in the working folder, as the
    // recording of run 2 (a Windows child has temporary folders of its own).
    std::string saves = "whole-run4-save";
    mkdir(saves.c_str(), 0755);
    // (Removed at the end, not here: a Windows child runs the test again
    // up to its call, after the runs that wrote it.)
    const std::string continue_file = saves + "/GAMEDATA.CFG";
    kt_setenv("KESTO_SAVE_DIR", saves.c_str());
    auto chosen = [&] {
        stage = "4";
        GameRun r = run(game, CONTINUE_KEYS, 710);
        stage.clear();
        EXPECT_TRUE(kt_read_file(continue_file).empty()) << "the chosen stage's file was left behind";
        return r;
    };
    auto over_run = [&] {
        return run(game, "400:1C,560:29:4,580:29:4,590:2a:60,900:4b:4,930:29:4", 1000, 0, nullptr, stage_frames);
    };
    KtGameStateRuns s = kt_game_state_runs(chosen, over_run, "700:1", "whole-run4-states");
    const GameRun& over = s.loaded;
    expect_no_disagreement(over);
    // The lives run out in stage 4; the game-over song, then the menu's
    // choice writes the file and the title comes back.
    size_t at = over.at("open \"A:SONGGO2\"");
    ASSERT_NE(at, std::string::npos) << over.child.err;
    at = over.at("create \"GAMEDATA.CFG\"", at);
    ASSERT_NE(at, std::string::npos) << over.child.err;
    EXPECT_NE(over.at("open \"A:TITLE.MAG\"", at), std::string::npos);
    // The loaded state's stage, its lives running out.
    bool fourth = false, last_life = false;
    for (const StageFrame& f : stage_lines(over.child.out)) {
        if (f.stage != 3) continue;
        fourth = true;
        if (f.lives == 0) last_life = true;
    }
    EXPECT_TRUE(fourth);
    EXPECT_TRUE(last_life);
    EXPECT_EQ(kt_read_file(continue_file).size(), 16u);

    GameRun next = run(game, CONTINUE_KEYS, RUN4_FRAMES, 0, nullptr, stage_frames);
    expect_no_disagreement(next);
    EXPECT_EQ(next.at("KESTO_STAGE"), std::string::npos);
    at = next.at("open \"A:GAMEDATA.CFG\"");
    ASSERT_NE(at, std::string::npos) << next.child.err;
    EXPECT_NE(next.at("open \"A:STORY4.COM\"", at), std::string::npos) << next.child.err;
    std::vector<StageFrame> nt = stage_lines(next.child.out);
    ASSERT_FALSE(nt.empty());
    EXPECT_EQ(nt.back().stage, 3u);
    remove(continue_file.c_str());
    rmdir(saves.c_str());
    kt_setenv("KESTO_SAVE_DIR", save_dir.c_str());
}

// A broken link between the enemy library and the main program, as a
// build of the library would make it that calls another number where it
// calls the stage end's service: the main program's table row of that
// service replaced, once the program is loaded, by the row of a number the
// library never calls (nothing is done). The stage lines as stage_frames.
int broken_service = -1, broken_as = -1;
bool broken_done = false;
void broken_link(CpuState* cpu, uint32_t key, uint64_t at) {
    stage_frames(cpu, key, at);
    uint16_t base = 0;
    if (broken_done || !rt_module_find_base("JO.EXE", &base)) return;
    uint16_t row = rt_read16(cpu, base, (uint16_t)(JO_ENEMY_SERVICE_TABLE + 2 * broken_as));
    rt_write16(cpu, base, (uint16_t)(JO_ENEMY_SERVICE_TABLE + 2 * broken_service), row);
    broken_done = true;
}

// Run 1 catches an interface fault: with the stage end's service number
// changed, its checks fail, and a failure names the service.
TEST_F(WholeGame, Run1CatchesABrokenEnemyServiceLink) {
    broken_service = STAGE_END_SERVICE;
    broken_as = 10;
    GameRun r = run(dir, RUN1_KEYS, 1000, 0, nullptr, broken_link);
    kt_game_expect_failure_naming([&] { expect_stage1(stage_lines(r.child.out)); }, "enemy service 9 ");
}

// A broken status line, as a main program would draw it that puts the
// cell of digit 3 where the digit 2 stands: the loaded status-line sheet's
// cells 2 and 3 swapped once the sheet is in place (the counters and the
// status line as kt_game_report_counters prints them). Run 1 reaches the
// second stage's title; the status-line checks of the first stage's start
// (two lives in stock) fail, and a failure names the stock field.
bool sheet_broken = false;
void broken_sheet(CpuState* cpu, uint32_t key, uint64_t at) {
    stage_frames(cpu, key, at);
    kt_game_report_counters(cpu, KT_GAME_JAPANESE);
    uint16_t base = 0;
    if (sheet_broken || !rt_module_find_base("JO.EXE", &base)) return;
    uint16_t d = (uint16_t)(base + JO_SEG_DATA);
    // Not loaded yet: the first row of cell 2's first plane tells.
    if (rt_read8(cpu, d, (uint16_t)(JO_HUD_SHEET + 80 * 2 + 16)) != kt_game_hud_byte(2, 0, 0, 0)) return;
    for (uint16_t i = 0; i < 80; i++) {
        uint16_t a = (uint16_t)(JO_HUD_SHEET + 80 * 2 + i), b = (uint16_t)(JO_HUD_SHEET + 80 * 3 + i);
        uint8_t x = rt_read8(cpu, d, a);
        rt_write8(cpu, d, a, rt_read8(cpu, d, b));
        rt_write8(cpu, d, b, x);
    }
    sheet_broken = true;
}
TEST_F(WholeGame, Run1CatchesABrokenStatusLine) {
    GameRun r = run(dir, RUN1_KEYS, RUN1_FRAMES, 0, nullptr, broken_sheet);
    expect_no_disagreement(r);
    kt_game_expect_failure_naming(
        [&] { kt_game_expect_status_lines(kt_game_counters(r.child.out), kt_game_status_lines(r.child.out), {}); },
        "the stock field shows cells 0 3, the model's 0 2");
}

// A broken scene text, as a visual-scene overlay would draw it whose glyph
// fetch does not widen the font's pixels: the loaded VORADA's nibble table
// put back to one bit a bit (n x 11h) once the overlay is in the main
// program's overlay area. Run 1's check of scene 4's text fails, and a
// failure names it.
bool nibbles_broken = false;
void broken_nibbles(CpuState* cpu, uint32_t key, uint64_t at) {
    stage_frames(cpu, key, at);
    uint16_t base = 0;
    if (nibbles_broken || !rt_module_find_base("JO.EXE", &base)) return;
    uint16_t overlay = (uint16_t)(base + JO_SEG_ENEMY_AREA);
    if (rt_read8(cpu, overlay, (uint16_t)(VORADA_GLYPH_NIBBLES + 1)) != kt_vorada_doubled(1)) return;
    for (int n = 0; n < 16; n++) rt_write8(cpu, overlay, (uint16_t)(VORADA_GLYPH_NIBBLES + n), (uint8_t)(n * 0x11));
    nibbles_broken = true;
}
TEST_F(WholeGame, Run1CatchesABrokenSceneText) {
    in_child = scene4_in_child;
    GameRun r = run(dir, RUN1_KEYS, RUN1_FRAMES, 0, nullptr, broken_nibbles);
    expect_no_disagreement(r);
    kt_game_expect_failure_naming([&] { expect_scene4_text(r.child.out); }, "scene 4's text: page 0");
}

// The whole game in one run, from the launcher to the title again: run
// 1's keys to the second stage's title (its first stage played without god
// mode, the walker's contact costing a life, button 1 on the picture after
// it), god mode switched on by its key (F0h) over that title, as a player
// would; then from the clear of the second to the seventh stage button 1
// on the picture after it (its fade-in done, 40 frames after its file is
// opened), button 2 held over the next stage title, right held after it
// (the walk to the stage's closing; the titles of the ninth and tenth stage
// go on by themselves), button 1 on the pictures after the eighth, the
// ninth and the tenth stage. After the last scene 6 and the title. Each
// stage title's frame follows from the frames the run before it takes, the
// game's own.
const char START_TO_END_KEYS[] =
    "400:1C,560:29:4,580:29:4,590:2a:60,700:48:500,720:2a:6,740:29:12,858:29:12,1965:29:4,2000:2a:100,"
    "2050:f0:100000,2150:48:800,2979:29:4,2984:2a:140,3144:48:300,3761:29:4,3766:2a:140,3926:48:300,"
    "4618:29:4,4623:2a:139,4782:48:300,5221:29:4,5226:2a:138,5384:48:300,6292:29:4,6297:2a:138,6455:48:300,"
    "8635:29:4,8640:2a:140,8800:48:300,10366:29:4,11444:29:4,12877:29:4";
const int START_TO_END_FRAMES = 13168;
// A frame of the title after scene 6, its fade-in done (as RUN1_TITLE_FRAME
// is of the first); of each picture after a stage (its fade-in done, before
// the button; after the first run 1's); the frame of the save slot taken
// in the fifth stage.
const int END_TITLE_FRAME = 13014;
const int STAGE_PICTURE_FRAMES[10] = {PICTURE_FRAME, 2974, 3756, 4613, 5216, 6287, 8630, 10361, 11439, 12872};
const char START_TO_END_SLOT_AT[] = "4700:1";

// The probe of the whole run: stage_frames, the counters and the status
// line (kt_game_report_counters), the pictures after every stage dumped.
void start_to_end_frames(CpuState* cpu, uint32_t key, uint64_t at) {
    stage_frames(cpu, key, at);
    kt_game_report_counters(cpu, KT_GAME_JAPANESE);
    static const std::vector<int> dumped(STAGE_PICTURE_FRAMES, STAGE_PICTURE_FRAMES + 10);
    kt_game_dump_frames(dumped);
}

// The frame of god mode's key in START_TO_END_KEYS.
const int START_TO_END_GOD_FRAME = 2050;

TEST_F(WholeGame, StartToEnd) {
    // The run's recording, saved near its end, and a save slot taken in the
    // fifth stage; in the working folder, as run 2's.
    std::string rec = "whole-start-to-end.rec", states = "whole-start-to-end-states";
    std::string frames;  // the frames the recorded run dumped
    auto recorded = [&] {
        kt_setenv("KESTO_SAVE", rec.c_str());
        kt_setenv("KESTO_SAVE_AT", std::to_string(START_TO_END_FRAMES - 10).c_str());
        in_child = scene4_in_child;
        GameRun r = run(dir, START_TO_END_KEYS, START_TO_END_FRAMES, END_TITLE_FRAME, nullptr, start_to_end_frames);
        in_child = kt_game_report_songs;
        kt_setenv("KESTO_SAVE_AT", nullptr);
        kt_setenv("KESTO_SAVE", nullptr);
        frames = dump_dir;
        return r;
    };
    auto played = [&] { return run(dir, START_TO_END_KEYS, START_TO_END_FRAMES); };
    KtGameStateRuns s = kt_game_state_runs(recorded, played, START_TO_END_SLOT_AT, states);
    const GameRun& r = s.saved;
    {
        SCOPED_TRACE("the title after the ending");
        expect_title_picture(frame_pixels(frames, END_TITLE_FRAME));
    }
    for (int n = 1; n <= 10; n++) {
        SCOPED_TRACE(std::string("the picture after stage ") + std::to_string(n) + ", " + kt_game_picture(n));
        expect_title_picture(frame_pixels(frames, STAGE_PICTURE_FRAMES[n - 1]));
    }
    SCOPED_TRACE(r.child.err);
    EXPECT_EQ(r.child.exit_code, 0);
    EXPECT_NE(r.at("frame limit " + std::to_string(START_TO_END_FRAMES) + " reached"), std::string::npos);
    EXPECT_NE(r.at("god mode on"), std::string::npos);
    EXPECT_EQ(r.missing, std::vector<std::string>{});
    expect_no_disagreement(r);
    kt_game_expect_start_to_end_files(r, KT_GAME_JAPANESE);
    KtGameScript script;
    script.god_frame = START_TO_END_GOD_FRAME;
    kt_game_expect_start_to_end(r.child.out, script);
    kt_game_expect_songs(r.child.out);
    expect_scene4_text(r.child.out);

    // The slot of the fifth stage, loaded at the first loop head of a fresh
    // run: the same state at the end.
    expect_no_disagreement(s.loaded);
    EXPECT_EQ(end_state(s.loaded), end_state(r));

    // The recording replays to the same state.
    KtBytes saved = kt_read_file(rec);
    std::string text(saved.begin(), saved.end());
    ASSERT_EQ(text.compare(0, 15, "kesto-record 2 "), 0) << text;
    kt_setenv("KESTO_LOAD", rec.c_str());
    GameRun replayed = run(dir, "", START_TO_END_FRAMES);
    kt_setenv("KESTO_LOAD", nullptr);
    remove(rec.c_str());
    EXPECT_NE(replayed.at("replay "), std::string::npos) << replayed.child.err;
    expect_no_disagreement(replayed);
    EXPECT_EQ(end_state(replayed), end_state(r));
}

// The start of the whole run, up to the third stage's play: its keys, the
// frames from the launcher through the clears of the first two stages, the
// pictures after them, and the third stage's title and start.
const int THIRD_STAGE_FRAMES = 3200;

// A changed picture name after a middle stage, as a build of the main
// program would have it whose second stage's row of the picture table names
// another file: the row replaced, once the program is loaded, by the third
// stage's. The order of the files up to the third stage's story overlay
// fails, and a failure names the second stage's picture.
bool middle_picture_broken = false;
void broken_middle_picture(CpuState* cpu, uint32_t key, uint64_t at) {
    stage_frames(cpu, key, at);
    uint16_t base = 0;
    if (middle_picture_broken || !rt_module_find_base("JO.EXE", &base)) return;
    uint16_t d = (uint16_t)(base + JO_SEG_DATA);
    rt_write16(cpu, d, (uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * 1),
               rt_read16(cpu, d, (uint16_t)(JO_STAGE_PICTURE_NAMES + 2 * 2)));
    middle_picture_broken = true;
}
TEST_F(WholeGame, StartToEndCatchesABrokenMiddlePicture) {
    GameRun r = run(dir, START_TO_END_KEYS, THIRD_STAGE_FRAMES, 0, nullptr, broken_middle_picture);
    expect_no_disagreement(r);
    EXPECT_NE(r.at("open \"A:" + std::string(kt_game_picture(3)) + "\""), std::string::npos)
        << "the changed row was not read";
    kt_game_expect_failure_naming([&] { kt_game_expect_start_to_end_files(r, KT_GAME_JAPANESE, "STORY3.COM"); },
                                  "no " + std::string(kt_game_picture(2)) + " after");
}

// A wrong song at a later stage, as a main program would have it whose
// stage-title song name names another file from the third stage on: the
// name at DS:9CE4h changed to the picture's song "PICSONG" (a song of
// neither FM channel 1 nor SSG B) once the third stage is under way
// (jo_stage 2), before its title loads the song. The stage-song checks of
// the first two stages hold; the third's fails, and a failure names it.
bool song_broken = false;
void broken_song(CpuState* cpu, uint32_t key, uint64_t at) {
    stage_frames(cpu, key, at);
    kt_game_report_counters(cpu, KT_GAME_JAPANESE);
    uint16_t base = 0;
    if (song_broken || !rt_module_find_base("JO.EXE", &base)) return;
    uint16_t d = (uint16_t)(base + JO_SEG_DATA);
    if (rt_read8(cpu, d, JO_STAGE) != 2) return;
    const char name[] = "PICSONG";
    for (uint16_t i = 0; i < sizeof name - 1; i++)
        rt_write8(cpu, d, (uint16_t)(KT_JO_TITLE_SONG + 1 + i), (uint8_t)name[i]);
    song_broken = true;
}
TEST_F(WholeGame, StartToEndCatchesAWrongSongAtALaterStage) {
    GameRun r = run(dir, START_TO_END_KEYS, THIRD_STAGE_FRAMES, 0, nullptr, broken_song);
    expect_no_disagreement(r);
    size_t third = r.at("open \"A:" + std::string(kt_game_picture(2)) + "\"");
    ASSERT_NE(third, std::string::npos) << r.child.err;
    EXPECT_NE(r.at("open \"A:PICSONG2\"", r.at("open \"A:STT0.MAG\"", third)), std::string::npos)
        << "the changed name was not read";
    // The checks run with their failures caught: the three stages begun
    // are checked, the third's song fails, and no failure names another
    // stage's.
    std::vector<KtGameCounters> c = kt_game_counters(r.child.out);
    testing::TestPartResultArray failures;
    int checked = 0;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        checked = kt_game_expect_stage_songs(c, r.child.out);
    }
    EXPECT_EQ(checked, 3);
    bool named = false;
    for (int i = 0; i < failures.size(); i++) {
        const char* m = failures.GetTestPartResult(i).message();
        named |= strstr(m, "stage 3's song: FM channel 1 plays 0 notes") != nullptr;
        EXPECT_NE(strstr(m, "stage 3's song"), nullptr) << m;
    }
    EXPECT_TRUE(named) << "no failure names the third stage's song";
}

}  // namespace
