// The synthetic whole game: every program of a build as a synthetic image of
// its own (the image builders of the other support files) with the data files
// they read, in one table of files per build. The Japanese and the English
// build share the data files and the fifteen programs both builds have; the
// English table holds the images of the English programs built with their
// English values and names their English descriptors. The game goes into a
// folder and, the same files, onto a FAT16 volume in an .hdi image. Each
// program's twin (the real descriptor's entry table under the signature of
// the synthetic image) and a code-file table that verifies the synthetic
// files make the real translations run and meet only through the machine.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/detect.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_program.h"

// The build of a game table.
enum KtGameBuild { KT_GAME_JAPANESE = 0, KT_GAME_ENGLISH = 1 };

// One file of the game: its DOS name, its bytes and, for a program, the real
// descriptor and the image whose first 32 bytes sign the twin.
struct KtGameFile {
    std::string name;
    KtBytes data;
    const ModuleDescriptor* real;  // null for a data file
    KtImage image;                 // the load image of a program
};

// The notes of the game's songs, as the tests expect them (octave and
// semitone of the music driver's pitch table).
enum {
    KT_GAME_LOGO_OCTAVE = 1,
    KT_GAME_LOGO_SEMITONE = 0,
};

// The stage song ("STTSONG2", the song the stage title starts on this
// board; it stays in the music buffer for the stage, and a loss restarts
// it): FM channel 1 and SSG B, each two notes looped (octave and semitone
// of the driver's pitch tables).
struct KtGameNote {
    int octave, semitone;
};
extern const KtGameNote kt_game_stage_fm_notes[2];
extern const KtGameNote kt_game_stage_ssg_notes[2];
KtBytes kt_game_stage_song();

// The first stage's marked walker (type 1): harmful (class bits 2-6 set),
// a contact takes this much health (all of it: a life); the walker stays
// through the restart, so a run jumps it in the next life. The serial
// walker is of a harmless type
// of its own. Their descriptors and the schedule lie from this offset of
// "ENEMY1.COM" on.
enum {
    KT_GAME_WALKER_CLASS = 5,
    KT_GAME_WALKER_DAMAGE = 6,
    KT_GAME_SERIAL_WALKER_TYPE = 4,
    KT_GAME_STAGE_DATA = 0x2700,
};

// The first text of STORY1's finish (its text scene, after the tally): two
// double-byte characters, a one-byte one (with the byte the text box passes
// over) and the end, at this offset of the image; the text box's box at x 6,
// y 20 (bytes, lines), its pen 2 bytes and 4 lines in, its shadow colour 3.
enum {
    KT_GAME_STORY1_TEXT = 0x32A2,
    KT_GAME_STORY1_TEXT_BYTES = 7,
    KT_GAME_STORY1_TEXT_X = 8,
    KT_GAME_STORY1_TEXT_Y = 24,
    KT_GAME_STORY1_TEXT_SHADOW = 3,
};
extern const uint8_t kt_game_story1_text[KT_GAME_STORY1_TEXT_BYTES];
// The English build's first text of en/STORY1's finish, at the same offset:
// one-byte characters and the end.
enum { KT_GAME_STORY1_EN_TEXT_BYTES = 4 };
extern const uint8_t kt_game_story1_en_text[KT_GAME_STORY1_EN_TEXT_BYTES];

// The English story overlays of these stages have a first trigger: one box
// in every section's list, the player's column cell_x (his x / 4) at
// every height (or, where `row` is given, his row, his y / 16, at every
// column), its handler the overlay's text scene (whose service 14
// reads the names at sheet_name and table_name; 0: it has none), whose
// first text (one-byte characters) is `text`, the overlay's text operand
// number `operand` (from 0), in the box at byte column box_x, line box_y
// (the pen two bytes and four lines in).
struct KtGameStoryText {
    int stage;
    uint16_t cell_x, handler, sheet_name, table_name;
    int box_x, box_y;
    const char* text;
    int operand = 0;
    int row = -1;
    uint16_t first = 0;  // a handler that runs before the scene's, over the same cells (0: none)
};
enum { KT_GAME_STORY_TEXTS = 8 };
extern const KtGameStoryText kt_game_story_texts[KT_GAME_STORY_TEXTS];
// The row of stage n (null: its overlay has no trigger).
const KtGameStoryText* kt_game_story_text(int stage);
// The row of stage n in build b's table: the Japanese table has the rows
// of the sixth to the ninth stage (null: none).
const KtGameStoryText* kt_game_story_text(int stage, KtGameBuild build);

// The closing object an English stage overlay's schedule holds (sections
// 0 to 3, alone but in stage 2, which keeps its two records): type `type`
// of group `group`, whose mode 0 is the overlay's own closing routine
// `mode` (it ends the stage with enemy service 9 and leaves objects of the
// types `left`, 0 for none, all of `left_group`); groups 9 and 19
// (where a closing's sweep sends its class) the library's far return
// `far_return`, group 9 `left_mode` where given. It
// spawns when the camera's window reaches `x`, `y` (0, 0: no schedule
// record; the stage's story makes the object).
struct KtGameStageClosing {
    int stage;
    uint16_t x, y;  // the schedule record's place
    int type, group;
    uint16_t mode;
    int left[3];
    uint16_t far_return;  // the overlay's lone far return: the types' handlers, groups 9 and 19
    uint16_t left_mode;   // group 9's mode where it is not the far return, else 0
    uint16_t flag;        // a byte of the image the closing reads, 0 at the start; 0: none
    uint8_t cls;          // the closing type's class
    int left_group;       // the group of the types it leaves
    int end_mode = 0;     // the mode the closing leaves its object in (0: it ends it)
};
enum { KT_GAME_STAGE_CLOSINGS = 8 };
extern const KtGameStageClosing kt_game_stage_closings[KT_GAME_STAGE_CLOSINGS];
// The row of stage n (null: its overlay has no closing object).
const KtGameStageClosing* kt_game_stage_closing(int stage);

// The English stages 4, 8 and 9: their stories' starts put the camera far
// below the first stage's map (y 6C0h, 540h), so their records name a map
// of their own, KT_GAME_DEEP_MAP_W cells wide (the map area's room for
// its rows), solid from KT_GAME_DEEP_FLOOR_ROW down (under the place
// en/STORY4's start gives the player), with a ledge of two rows across it
// at KT_GAME_DEEP_LEDGE_ROW (under en/STORY8's and en/STORY9's start place)
// and at KT_GAME_DEEP_TOP_ROW (under the place en/STORY9's 073Bh gives him).
#define KT_GAME_DEEP_MAP "ST4.MAP"
enum {
    KT_GAME_DEEP_MAP_W = 120,
    KT_GAME_DEEP_MAP_ROWS = 127,
    KT_GAME_DEEP_FLOOR_ROW = 125,
    KT_GAME_DEEP_LEDGE_ROW = 94,
    KT_GAME_DEEP_TOP_ROW = 10,
};
// The type en/STORY9's closing handler makes: in en/ENEMY9 the stage's
// closing object (kt_game_stage_closings).
enum { KT_GAME_STAGE9_CLOSING_TYPE = 0x2F };
// The map file that stage n's story names in build b.
const char* kt_game_stage_map(int stage, KtGameBuild build = KT_GAME_JAPANESE);

// The tenth stage's hooks (English table). en/STORY10's trigger list, in
// every section, holds a box over the whole map whose handler is 0765h (the
// camera to E8h, 0 and the player on the floor of its map), then a box over
// the rows down to the floor whose handler is 08F5h (five text boxes, the
// first kt_game_stage10_text, the others empty; the music faded, the
// camera panned to 0, 0); every camera-event list one record of any camera
// value whose handler is 09AEh, which acts once the camera words are 0, 0:
// it makes an object of type KT_GAME_STAGE10_CLOSING_TYPE and stores its
// hook 0F2Eh in it (its service 17 reads the stage palette's name at
// 1222h). In en/ENEMY10 that type is of class 4 and group
// KT_GAME_STAGE10_CLOSING_GROUP, whose mode 0 is the closing 3F3Ch: its
// text (its SI 4462h), the far call through the object's hook,
// then its sweep, which sends the object to group 19. 0F2Eh starts the
// story's countdown, whose end (0D89h) moves the camera to the final scene
// (0DC0h, 0) and makes three objects there, the last of type
// KT_GAME_STAGE10_FINAL_TYPE with the hook 0F43h; that type's group
// KT_GAME_STAGE10_FINAL_GROUP has the closing 3FEDh as mode 0: enemy
// service 9 clears the stage, the far call through the hook starts the
// story's closing count (0F43h), and the object becomes type 23. The types
// both leave (23), the final scene's others (30h, 31h), group 19 and the
// library's handlers run the library's far return; 0D89h's service 14
// reads SHEET0 and TABLE0.
enum : uint16_t {
    KT_GAME_STAGE10_PLACE = 0x0765,
    KT_GAME_STAGE10_TEXTS = 0x08F5,
    KT_GAME_STAGE10_CAMERA_EVENT = 0x09AE,
    KT_GAME_STAGE10_HOOK = 0x0F2E,
    KT_GAME_STAGE10_CLOSING = 0x3F3C,
    KT_GAME_STAGE10_HOOK_RETURN = 0x3F72,  // 3F3Ch's far call returns here
    KT_GAME_STAGE10_FINAL_HOOK = 0x0F43,
    KT_GAME_STAGE10_FINAL_CLOSING = 0x3FED,
    KT_GAME_STAGE10_FINAL_RETURN = 0x400B,  // 3FEDh's far call returns here
};
enum {
    KT_GAME_STAGE10_CLOSING_TYPE = 0x2F,
    KT_GAME_STAGE10_CLOSING_GROUP = 6,
    KT_GAME_STAGE10_FINAL_TYPE = 0x32,
    KT_GAME_STAGE10_FINAL_GROUP = 7,
};
// The tenth stage's first text: that of 08F5h's first text call, whose box
// is at CX = 0Ah, DI = 14h (the trigger and its list story10_hooks'; no
// names of a service 14).
extern const KtGameStoryText kt_game_stage10_text;
// en/STORY10's start puts the camera at 0, 3C0h, below the map, and
// 0765h's trigger moves it on the first pass. Its record names a map of its
// own, as large as the main program's map area takes (7804h bytes): wide
// enough for the final scene's camera (0DC0h, 880 cells, and the 20 of the
// view), 16 rows, solid from KT_GAME_STAGE10_FLOOR_ROW down, the player's
// floor from 0765h's place to the final scene.
#define KT_GAME_STAGE10_MAP "ST10.MAP"
enum { KT_GAME_STAGE10_MAP_W = 960, KT_GAME_STAGE10_MAP_ROWS = 16, KT_GAME_STAGE10_FLOOR_ROW = 10 };
// The keys of a run into the tenth stage: continued (the logo's key, the
// title's confirmation, down to Continue and its confirmation, button 2
// over the stage title), then left held while 08F5h pans the camera to
// 0, 0, so that the player stays in the view to the final scene.
#define KT_GAME_STAGE10_KEYS "400:1C,560:29:4,572:4b:2,582:29:4,600:2a:140,690:46:230"

// The second stage's overlay "ENEMY2.COM" with its real code (the library
// and the stage's own routines, translated): its schedule's two records,
// type 1 the stage's timed walker (it walks on the ground, and from its
// frame 200 takes mode 3 with strength FFh), type 2 its hopper, both near
// the stage's start; in the English table its closing object too
// (kt_game_stage_closings). Stages 3 to 10 have the real code of each
// build (the build's listings) with every schedule empty.
enum : uint16_t {
    KT_GAME_STAGE2_WALKER = 0x3831,
    KT_GAME_STAGE2_HOPPER = 0x3B63,
    KT_GAME_STAGE2_WALKER_X = 60,
    KT_GAME_STAGE2_HOPPER_X = 90,
};

// The title picture ("TITLE.MAG", decoded by the real decoder): its place,
// its pixels (by screen position) and its palette (MAG order green, red,
// blue; 8 bits, the colour's 4 in the high nibble).
enum { KT_GAME_TITLE_X = 64, KT_GAME_TITLE_Y = 48, KT_GAME_TITLE_W = 256, KT_GAME_TITLE_H = 96 };
uint8_t kt_game_title_pixel(int x, int y);
uint8_t kt_game_title_palette(int entry, int component);
KtBytes kt_game_title_mag();

// The pictures after every stage's clear, in both tables: the title
// picture's file under a name of each stage's own (their song "PICSONG",
// effects "PICEFF"), "PIC1.MAG" after the first to "PIC10.MAG" after the
// tenth; kt_game_picture(n) is the name of the picture after stage n.
#define KT_GAME_PICTURE "PIC1.MAG"
#define KT_GAME_LAST_PICTURE "PIC10.MAG"
const char* kt_game_picture(int stage);
// The visual scene after the first stage: scene 4 at the entry of this stage
// in the main program's scene table, its picture file and its text.
enum { KT_GAME_SCENE = 4, KT_GAME_SCENE_STAGE = 1 };
#define KT_GAME_SCENE_PICTURE "SCENE.MAG"
#define KT_GAME_SCENE_TEXT "Hi"
// The Japanese scene 4's text: one double-byte character (Shift-JIS), its
// glyph's left and right byte of each of its 16 lines a function of the
// line (the test font puts it in the font ROM), drawn with the pen at byte
// column KT_GAME_SCENE_X, line KT_GAME_SCENE_Y, its shadow colour
// KT_GAME_SCENE_SHADOW.
enum { KT_GAME_SCENE_KANJI = 0x889F, KT_GAME_SCENE_X = 8, KT_GAME_SCENE_Y = 300, KT_GAME_SCENE_SHADOW = 0x0C };
uint8_t kt_game_scene_glyph(int line, int half);
// The last scene: scene 6 at the entry of the stage after the tenth (index
// 10), after whose end the main program starts again at the title; its
// picture file and its text, drawn with the pen at byte column
// KT_GAME_LAST_SCENE_X, line KT_GAME_LAST_SCENE_Y.
enum { KT_GAME_LAST_SCENE = 6, KT_GAME_LAST_SCENE_STAGE = 10 };
enum { KT_GAME_LAST_SCENE_X = 8, KT_GAME_LAST_SCENE_Y = 300 };
#define KT_GAME_LAST_SCENE_PICTURE "SCENE6.MAG"
#define KT_GAME_LAST_SCENE_TEXT "End"

// The status-line sheet ("HUDSHEET", at the main program's DS:85EFh up to
// its demo buffer): 72 cells of 16 x 8 pixels, each an opaque mask and four
// planes whose bytes tell cell, plane, row and byte apart.
enum { KT_GAME_HUD_CELLS = 72 };
uint8_t kt_game_hud_byte(int cell, int plane, int row, int byte);

// The graphics drivers' service tables as the main program numbers the
// services: the offset of service n in build b (0 GRPGDC.COM, 1 VIRURA.COM).
enum { KT_GAME_GRP_SERVICES = 38 };
uint16_t kt_game_grp_service(int build, int n);

// Every file of a build's game, in the table's order.
const std::vector<KtGameFile>& kt_game_files(KtGameBuild build = KT_GAME_JAPANESE);

// Stage n's overlay (1-10) with its real code in build b: the table's file
// for the first two stages and for the English stages 3 to 10; for the
// Japanese stages 3 to 10 the real code as the English table builds it, at
// the Japanese values (the table itself holds small programs there).
KtImage kt_game_stage_overlay(KtGameBuild build, int n);

// The game into `dir` (every file at the top).
void kt_game_write_folder(const std::string& dir, KtGameBuild build = KT_GAME_JAPANESE);
// A build's game into `dir` with the fourth stage's map cut to the first
// stage's 48 rows: stage 4 then puts the player below the map's last row,
// and he falls out of the map with every life (the game-over runs).
void kt_game_write_fall_folder(const std::string& dir, KtGameBuild build = KT_GAME_ENGLISH);
// The game on a FAT16 volume wrapped as an .hdi image; empty on failure.
KtBytes kt_game_hdi(KtGameBuild build = KT_GAME_JAPANESE);

// The twins of the game's programs into the module list (after those already
// there) and the code-file table of the synthetic files, so that build
// detection verifies them and takes their entry hashes. The table lives
// until the process ends.
void kt_game_register(KtGameBuild build = KT_GAME_JAPANESE);
// In a child process: the game source emptied, the game registered, then
// the front end's start-up with `game` (the game folder or the .hdi image)
// as the argument, as a user starts it (the start-up resets the machine).
// Returns what the start-up returns (a frame limit ends the process before).
// `before` (when given) runs after the game is registered, before the
// start-up. No object with a destructor lies in its frame: a probe may leave
// the run by longjmp.
int kt_game_start(const std::string& game, void (*before)() = nullptr, KtGameBuild build = KT_GAME_JAPANESE);
// The code-file rows of a build's synthetic game (null-ended; empty before
// kt_game_register).
const CodeFile* kt_game_code_files(KtGameBuild build = KT_GAME_JAPANESE);
// The picture decoder's image (its expansion tables from the format).
KtImage kt_game_magload_image();
// The twin of a program of a build's game by its file name (null: none).
const ModuleDescriptor* kt_game_twin(const char* name, KtGameBuild build = KT_GAME_JAPANESE);

// ---------------------------------------------------------------------------
// Whole runs.

// For probes in a whole run's child (before the start-up): the function of
// the entry at `off` (segment 0) of the twin of a build's program `file`
// replaced by `fn`, which notes the call and hands it on to the function
// returned (null: no such entry, nothing replaced). Calls that reach the
// entry through the registry (far calls from other programs, indirect
// calls) meet `fn`; the program's direct calls do not.
TranslatedFn kt_game_wrap_entry(const char* file, uint16_t off, TranslatedFn fn, KtGameBuild build = KT_GAME_JAPANESE);

// What a whole run in a child left: its output, log and missing-code list.
struct KtGameRun {
    KtChild child;
    std::vector<std::string> missing;  // the lines of the missing-code list
    // The position of a log line's text in the log, after `from` (npos: none).
    size_t at(const std::string& text, size_t from = 0) const;
    // The state hash of the frame-limit line ("" when there is none).
    std::string end_state() const;
};
// The settings of a whole run besides its keys and frame limit.
struct KtGameRunSettings {
    KtGameBuild build = KT_GAME_JAPANESE;
    std::string missing_path;  // KESTO_MISSING (removed before the run)
    std::string font_path;     // KESTO_FONT_ROM (empty: unset)
    std::string stage;         // KESTO_STAGE (empty: unset)
    int dump_every = 0;        // KESTO_DUMP_EVERY into dump_dir (0: none)
    std::string dump_dir;
    const char* egc = nullptr;            // KESTO_EGC (null: unset)
    Pc98SchedulerProbe probe = nullptr;   // the scheduler's probe in the child
    void (*in_child)() = nullptr;         // run in the child before the start-up
};
// The game started in a child as a user starts it, with `game` (folder or
// image) as the argument: fast time, the frame limit, the scripted keys
// (null or empty: none), the sound board recorded (kt_opna_record), sound
// and EXEC-code settings unset.
KtGameRun kt_game_run(const std::string& game, const char* keys, int frames, const KtGameRunSettings& s);
// The log lines of a run that report a disagreement between two programs
// (a fatal error, an address not translated, an unknown service number or
// address, a far return that does not match, a code file taken by its
// name, a cut load, a story hook not written, a file asked for on no
// drive, which the game waits for) are none, but the main
// program `main_module`'s call of the stand-in of its service tables
// (KT_JO_STAND_IN_DL0).
void kt_game_expect_no_disagreement(const KtGameRun& r, const std::string& main_module);

// For probes in a whole run's child: the translated calls pending above
// the main program's main routine, which its base frame runs by one
// rt_call (KT_GAME_NO_BASE when no base frame is set). A loop head of the
// main program is reached with the calls of the program's own that lead to
// it; a call written in place of a jump shows as one too many.
enum { KT_GAME_NO_BASE = -1000 };
int kt_game_calls_above_main();

// A state saved in one whole run and loaded in a fresh one: `save` runs
// with KESTO_STATE_SAVE_AT = `save_at` ("frame:1"), `load` then with
// KESTO_STATE_LOAD = 1, the slot in the folder `states` of the working
// folder (a Windows child has temporary folders of its own), removed
// after. Checked: the save's log line, the saving run's frame-limit state,
// the load's log line.
struct KtGameStateRuns {
    KtGameRun saved, loaded;
};
KtGameStateRuns kt_game_state_runs(const std::function<KtGameRun()>& save, const std::function<KtGameRun()>& load,
                                   const char* save_at, const std::string& states);

// A file of a build's game by its name (null: none).
const KtGameFile* kt_game_file(const char* name, KtGameBuild build = KT_GAME_JAPANESE);

// One sprite put as the driver's rules give it: sprite n of a slot whose
// sheet table is `table` and whose data is `sheet` (the synthetic files the
// main program loads into slot 0), its top-left corner at byte column x and
// line y, against `vram` (lines 0-191 of a page, plane after plane, in
// hexadecimal). Under the mask's 1 bits each plane shows exactly the
// sprite's plane bits (the mask pass clears the shape to colour 0, the
// plane passes OR the colours in); elsewhere the sprite's plane bits are
// ORed over what was there, so they are set in the picture. Returns the
// bytes that break the rule (the first few added as failures); `what`
// names the sprite.
int kt_game_expect_sprite(const std::string& vram, const KtBytes& table, const KtBytes& sheet, int n, int x, int y,
                          const std::string& what);

// The songs on the board, for the whole runs: kt_game_report_songs (in the
// child, before the start-up) prints, when the child ends, the SSG A tone
// period in force when SSG A first sounds ("first tone P at NS") and the
// first notes of FM channel 1 and SSG B as they reach the board ("fm W at
// NS", "ssg-b P at NS"); kt_game_expect_songs checks them against the
// songs' own data: the logo's first note, then the stage song's.
void kt_game_report_songs();
void kt_game_expect_songs(const std::string& out);
// kt_game_report_songs prints too each note start of FM channel 1 (its
// key-on) and of SSG B (its volume raised from 0) with its pitch. The stage
// song started on the board between machine times from_ns and to_ns (0:
// the run's end), from those note starts and the song's own data: the
// first two notes of FM channel 1 and of SSG B in that time are each
// part's two notes in their order (the song from its start), the first of
// both parts in one play step, each part's second as long after its first.
// A failure names `what`.
void kt_game_expect_song_start(const std::string& out, long long from_ns, long long to_ns, const std::string& what);

// The English text code of a one-byte character c is 82h:c, which the
// English driver's conversion sends to the font ROM's row 09h, cell c. The
// test font of the characters `chars`: the left byte of each of a
// character's 16 lines a function of its place in the ROM (its leftmost
// pixel clear, so that no character's shifted copy reaches the column
// before it), the right byte empty as a one-byte character's; everything
// else empty. Made through the machine's own font window and left in it
// for the models.
KtBytes kt_game_english_font(const std::string& chars);

// A frame a run dumped (KESTO_DUMP_DIR): 640 x 400 RGB (empty when there is
// none).
KtBytes kt_game_frame_pixels(const std::string& dir, int frame);
// The title picture (kt_game_title_mag) in a frame: decoded by the real
// decoder through the main program's loader and shown by the real driver,
// at the place its header gives, in the picture's own palette (4-bit
// components scaled to 8 bits), pixel for pixel as the picture was made.
void kt_game_expect_title_picture(const KtBytes& px);
