// A first stage for runs of the translated main program with the real stage
// overlay: the files that the story overlay's start names through story
// service 13 (its ten-word record: tiles, palette, map, stage overlay), a
// map with a floor, and a synthetic "ENEMY1.COM" whose schedule, type
// descriptors, behaviour table and picture table name ENEMY1's own routines
// and the library's, so that the main program's object passes, map
// collision, drawing and shot tests act on objects that the real enemy
// library spawns.
#pragma once
#include <stdint.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/kt_enemy.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_program.h"

// The map: KT_JO_STAGE_MAP_W x KT_JO_STAGE_MAP_H cells of 4 bytes by 16
// lines; every cell from row KT_JO_STAGE_FLOOR_ROW down is solid (attribute
// 0Fh, tile 1), the rest empty (tile 0).
enum {
    KT_JO_STAGE_MAP_W = 160,
    KT_JO_STAGE_MAP_H = 48,
    KT_JO_STAGE_FLOOR_ROW = 22,
    KT_JO_STAGE_FLOOR_Y = KT_JO_STAGE_FLOOR_ROW * 16,  // the floor's top line
};
// The stage's schedule (x in bytes, y in lines): two
// walkers, a shooter and, last, the stage end (the same lists in sections
// 0 and 1), whose object reports the
// end with service 9 on the frame it appears.
enum : uint16_t {
    KT_JO_STAGE_WALKER_1_X = 120,
    KT_JO_STAGE_WALKER_2_X = 150,
    KT_JO_STAGE_SHOOTER_X = 170,
    KT_JO_STAGE_END_X = 230,
    KT_JO_STAGE_SPAWN_Y = KT_JO_STAGE_FLOOR_Y - 12,
};
// The names of the files (JoFileName: a disk byte 0, the name, 00h).
extern const char* const kt_jo_stage_names[4];  // tiles, palette, map, stage overlay
KtBytes kt_jo_stage_tiles();    // 256 tiles a plane, tile 1 a pattern
KtBytes kt_jo_stage_palette();  // 48 bytes
KtBytes kt_jo_stage_map();
// A map `width` cells wide (the same width unless given), `rows` rows
// tall, solid from `floor_row` down.
KtBytes kt_jo_stage_map(int rows, int floor_row, int width = KT_JO_STAGE_MAP_W);
KtImage kt_jo_stage_enemy();    // the stage overlay "ENEMY1.COM"
// The ten-word record at `record` of an overlay image (a story overlay's),
// its four names placed from `names` on (14 bytes each), the slot words
// FFFFh; returns the offset after the names.
uint16_t kt_jo_stage_record(KtImage& overlay, uint16_t record, uint16_t names);
// A JoFileName at `at` of an image.
void kt_jo_stage_name(KtImage& image, uint16_t at, const char* name);
// A synthetic overlay's behaviour table at `table`: the word of each group
// names its row of mode routines, the rows placed in order after the first
// 20 words.
struct KtJoStageGroup {
    int group;
    std::vector<uint16_t> modes;
};
void kt_jo_stage_groups(KtEnemyImage& im, uint16_t table, const std::vector<KtJoStageGroup>& groups);
// The same for a table of 32 group words, every group not named (and
// groups 0 and 19 among them) running `idle` in each of its four modes:
// that row first after the 32 words, the named groups' rows after it.
void kt_jo_stage_groups_idle(KtEnemyImage& im, uint16_t table, uint16_t idle, const std::vector<KtJoStageGroup>& groups);
// Every type of a synthetic overlay drawn as sprite 0 of slot 0, looped: the
// 100 picture words at `pictures` naming the pattern at `pattern`.
void kt_jo_stage_pictures(KtEnemyImage& im, uint16_t pictures, uint16_t pattern);

// ---------------------------------------------------------------------------
// A stage overlay run inside the translated main program: the synthetic
// "JO.EXE" of kt_jo (its reviewed service tables in it) through the DOS
// loader in a child process, in kt_jo's world of fake drivers and story
// overlays. The new game starts at stage 0; the fake story overlays of the
// stages before the one under test clear their stage at the first loop head.
// The stage's own story overlay requests story service 13 at its start with
// the ten-word record (this stage's tiles, palette and map, and the
// overlay's file), so that the main program reads the overlay's image into
// its enemy area and starts it. The module list holds the main program's
// twin and a twin of the overlay's real descriptor over its image. On that
// stage the player is kept alive, walks right (the camera crossing the
// schedule) and swings the whip; a line goes out at each loop head and at
// each enemy service 9; the run ends a little after the first service 9 of
// the stage (the stage clear) or at the frame limit. The machine's calendar
// starts from a fixed date, so that two runs end on the same state. An
// address of the overlay that would run in the interpreter ends the run
// (rt_fatal). English overlays run under the Japanese main program, their
// images at most 47D0h bytes (the English main program's read limit).

// A record in use: slot, type (+14), group (+16), mode (+17), frame
// counter (word +32), x, y (words +42, +46), direction (+10), fall speed
// (+21), spawn id (word +62), strength (+3), the ground flag (+25) and the
// half height (word +40).
struct KtJoStageObject {
    int slot;
    unsigned type, group, mode, frame, x, y, direction, fall, spawn_id, strength;
    unsigned ground = 0, half_height = 0;
};
// A loop head of the stage under test, or an enemy service 9 on it: the
// emulated frame, the camera, the player (heads) or the clear flag that
// jo_end_stage left (service 9), and the records in use.
struct KtJoStageHead {
    int frame = 0;
    unsigned camera_x = 0, camera_y = 0, player_x = 0, player_y = 0;
    bool cleared = false;
    std::vector<KtJoStageObject> objects;
    int depth = -1;  // the native call depth at a head
};
// A call of a traced enemy service on the stage under test (up to the end
// of the pass that cleared it): its number, the emulated frame, the
// registers it was entered with, and the slot of the record at DS:SI with
// that record as the call found it (slot -1: DS:SI names no record).
struct KtJoStageService {
    int number = 0, frame = 0, slot = -1;
    int head = -1;  // the index in `heads` of the loop head before the call
    unsigned ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
    KtJoStageObject record{-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
};
// A call of the graphics driver's services 15 (a sheet piece: BL, CX, DX),
// 2 (a page flip) or 26 (a character: BX, CX, DI, DL) made while a traced
// service ran, outside the status line's redraws (story events 0 to 1);
// `service` the index in `services` of that call.
struct KtJoStageDriverCall {
    int what = 0;
    unsigned code = 0, x = 0, y = 0, colour = 0;
    int service = -1;
};
struct KtJoStageRunResult {
    KtChild child;
    std::vector<KtJoStageHead> heads;
    std::vector<KtJoStageHead> service9;
    std::vector<KtJoStageService> services;  // in the order called
    int section_1_head = -1;  // the index in `heads` of the head that set section 1
    std::vector<KtJoStageDriverCall> driver;  // with `trace_driver`, in order
    std::string state;  // the state hash at the run's end ("" none)
};

// Where the stand-in of enemy service 9 lies in the main program's image: a
// JMP to jo_end_stage (5042h), answered by running it and printing the line.
// The run ends KT_JO_STAGE_AFTER_CLEAR frames after the first.
enum : uint16_t { KT_JO_STAGE_SERVICE_9 = 0x6E66 };
// The traced services' table words point at KT_JO_STAGE_TRACE + k (free room
// before the data segment), each answered by its line and then the routine
// the reviewed table names; at most KT_JO_STAGE_TRACED of them.
enum : uint16_t { KT_JO_STAGE_TRACE = 0x6E69 };
enum { KT_JO_STAGE_TRACED = 7 };
enum { KT_JO_STAGE_AFTER_CLEAR = 30 };
// The machine's calendar at frame 0 in every run: 2026-01-01 00:00:00 UTC.
static const int64_t KT_JO_STAGE_CLOCK_BASE = 1767225600;

// Called at each loop head of the stage under test (after its line), from
// the stage's story overlay (CS its segment), with the head's number: a test's
// own story side. kt_jo_stage_story_service calls a story service from there
// through the main program's story dispatcher (AX = the number), the
// registers as the service leaves them.
extern void (*kt_jo_stage_at_head)(CpuState* cpu, int head);
void kt_jo_stage_story_service(CpuState* cpu);

class KtJoStageRun : public KtJoTest {
  protected:
    // The overlay under test: its image and the real descriptor its twin
    // copies, the stage (0-9) that plays it, the frame limit.
    KtImage overlay{0, {}};
    const ModuleDescriptor* overlay_module = nullptr;
    int stage = 0;
    int32_t frame_limit = 600;
    // Enemy services (not 9) whose calls the run notes in `services`.
    std::vector<int> traced_services;
    // From the first loop head whose camera x is at least this, the stage
    // plays section 1: the story overlay sets it through the main program's
    // story service 43 (DL = 1), as a story's trigger does. -1: section 0
    // throughout.
    int section_1_from_x = -1;
    // The driver calls that traced services make go into `driver`; the sheet
    // service then moves CX on by 1 + piece % 3 (the fake sheet's widths).
    bool trace_driver = false;

    void SetUp() override;
    // The run; its lines parsed.
    KtJoStageRunResult run_stage();
};

// The main program's text box as the traced driver calls show it (the
// sheet service moving CX on by 1 + piece % 3): for the box at CX, DI of
// BL columns and BH rows, colour DH, per page the frame twice, each time
// followed by a page flip, the frame's rows 8 lines apart, each piece where
// the sheet service left CX; then each character from (x + 2, y + 4), 4
// apart (a character takes two bytes of the text); 00h ends the text
// without a flip.
struct KtJoStageBoxPiece {
    int what;  // the driver service: 15, 2 or 26
    unsigned code, x, y, colour;
    bool operator==(const KtJoStageBoxPiece& o) const {
        return what == o.what && code == o.code && x == o.x && y == o.y && colour == o.colour;
    }
};
std::ostream& operator<<(std::ostream& os, const KtJoStageBoxPiece& p);
std::vector<KtJoStageBoxPiece> kt_jo_stage_text_box(unsigned cx, unsigned di, unsigned bx, unsigned dx,
                                                    const KtBytes& text);
// The driver calls of the traced service call `service` of a run.
std::vector<KtJoStageBoxPiece> kt_jo_stage_driver_of(const KtJoStageRunResult& r, int service);

// What every run of a stage overlay checks first: the overlay `file`
// ("ENEMY4.COM") opened on drive A, no line of its own about a far call
// ("ENEMY4.COM: far call ..."), and none of its addresses run in the
// interpreter.
void kt_jo_stage_expect_native(const KtJoStageRunResult& r, const char* file);

// An object that a head shows in a slot that the head before had free (or
// held another type).
struct KtJoStageBirth {
    int frame;
    unsigned type, x, y, camera, spawn_id;
};
std::vector<KtJoStageBirth> kt_jo_stage_births(const std::vector<KtJoStageHead>& heads);
// The object of a head in record `slot` (null: none).
const KtJoStageObject* kt_jo_stage_in_slot(const KtJoStageHead& h, int slot);
// The objects of a head of one type, by slot; the first of them (null:
// none).
std::vector<const KtJoStageObject*> kt_jo_stage_of_type(const KtJoStageHead& h, unsigned type);
const KtJoStageObject* kt_jo_stage_first_of_type(const KtJoStageHead& h, unsigned type);
// The last head before frame f (null: none).
const KtJoStageHead* kt_jo_stage_head_before(const std::vector<KtJoStageHead>& heads, int f);
// The marked walk's window (camera x + `reach`; the serial walk's reaches
// 110) first holds x at `at`: it does at that head, not at the last head
// before it.
void kt_jo_stage_expect_reached(const std::vector<KtJoStageHead>& heads, const KtJoStageHead& at, unsigned x,
                                unsigned reach = 112);
// A record at x spawned by its walk, which runs after the head: the head
// before its birth is the first whose window holds x. Returns that head
// (null: none, a failure).
const KtJoStageHead* kt_jo_stage_expect_spawned_on_reach(const std::vector<KtJoStageHead>& heads,
                                                         const KtJoStageBirth& o, unsigned x, unsigned reach = 112);
// A closing object at x that talks before it ends the stage: it ran on the
// frame the marked walk's window first held x, the run's last loop head, and
// its texts held the frame loop for more than five frames before the first
// service 9.
void kt_jo_stage_expect_closing_texts(const KtJoStageRunResult& r, unsigned x);
