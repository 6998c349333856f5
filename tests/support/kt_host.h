// A fake main program for the tests of the overlays that "JO.EXE" reads into
// its memory and far-calls: the stage overlays now, the visual-scene overlay
// and the story overlays later. The game's own main program cannot be run
// here, so this stands in for it where the overlays meet it:
//
// - its code segment (the load segment), registered as a loaded program of
//   its own, with the two host-service dispatchers at their offsets: the
//   enemy services at 45B0h and the story services at 63FCh. Each does what
//   the real one does: pushes BP, points BP at the service's word of its
//   table (4540h + 2n, 6360h + 2n), doubles AX, near-calls the word there
//   through the indirect-call path, pops BP and returns far. Every table word
//   leads to one service routine of this fake, which notes the call and runs
//   the test's script for that number; without a script the service does
//   nothing, so AX comes back as twice the number;
// - its data segment (load + 06E7h): the object table of 25 records of 128
//   bytes at 745Dh, the three lists of 128 words at 80DDh, 81DDh and 82DDh,
//   the camera and the player's words and the bytes the main program's own
//   tests read;
// - the overlay area (load + 6A5Ah, 47E0h bytes) into which an overlay image
//   is put with a twin of its real descriptor, so that a far call into it is
//   resolved by the registry as the game's would be;
// - the main program's calls into a stage overlay (initialisation, the tick,
//   a spawn, the per-object behaviour pass, the exit and contact handlers),
//   each with the registers the main program passes. A call goes through the
//   dispatcher by segment and offset (found by the registry), or, given a
//   function, straight into it with CS, program and load segment set as the
//   dispatcher sets them.
//
// One host is active at a time (the dispatchers' functions take only the
// CpuState); kt_host_install makes it so.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/cpu.h"
#include "tests/support/kt.h"
#include "tests/support/kt_program.h"

// Offsets and segments of the main program that the overlays rely on.
enum : uint16_t {
    // Code segment (offsets).
    KT_HOST_ENEMY_DISPATCH = 0x45B0,   // jo_enemy_service_dispatch
    KT_HOST_ENEMY_TABLE = 0x4540,      // its word table, services 0-55
    KT_HOST_STORY_DISPATCH = 0x63FC,   // jo_story_service_dispatch
    KT_HOST_STORY_TABLE = 0x6360,      // its word table, services 0-77
    // Segments relative to the load segment.
    KT_HOST_DATA_REL = 0x06E7,         // jo_data
    KT_HOST_ENEMY_AREA_REL = 0x6A5A,   // jo_enemy_area
    KT_HOST_DRIVER_AREA_REL = 0x6ED8,  // jo_driver_area
    KT_HOST_ENEMY_AREA_BYTES = 0x47E0,
    KT_HOST_DRIVER_AREA_BYTES = 0x5A30,
    // Data segment.
    KT_HOST_OBJECT_TABLE = 0x745D,     // jo_object_table: 25 records of 128 bytes
    KT_HOST_LIST_0 = 0x80DD,           // three lists of 128 words
    KT_HOST_LIST_1 = 0x81DD,
    KT_HOST_LIST_2 = 0x82DD,
    KT_HOST_LISTS_END = 0x83DD,
    KT_HOST_CAMERA_X = 0x29F7,         // jo_camera
    KT_HOST_CAMERA_Y = 0x29F9,
    KT_HOST_PLAYER_VSPEED = 0x2A11,    // vertical speed biased by 8000h
    KT_HOST_PLAYER_X = 0x2A15,
    KT_HOST_PLAYER_Y = 0x2A17,
    KT_HOST_PLAYER_LOW = 0x29F4,       // byte: 1 = the contact box reaches 20 above the player, else 34
    KT_HOST_GAME_OVER = 0x2A2C,        // byte: 1 = no tick; behaviours run for every record
    KT_HOST_HOLD_HIGH_TYPES = 0x2A33,  // byte: with word 2A3Fh AND 3, types 28 on are held
    KT_HOST_FRAME_WORD = 0x2A3F,
};
enum {
    KT_HOST_ENEMY_SERVICES = 56,
    KT_HOST_STORY_SERVICES = 78,
    KT_HOST_RECORDS = 25,
    KT_HOST_RECORD_BYTES = 128,
};

// One service call as the dispatcher received it.
struct KtHostCall {
    bool story;       // through the story dispatcher (else the enemy one)
    uint16_t number;  // AX as the caller passed it
    KtRegs regs;      // the fifteen register words at the dispatcher's entry
    uint16_t return_ip, return_cs;  // the far return address on the stack there
};

// A service's script: runs with the registers as the service routine gets
// them (AX doubled, BP at the table word); what it sets goes back to the
// overlay. kt_host() is the host.
using KtHostService = std::function<void(CpuState* cpu)>;

struct KtHost {
    uint16_t load = 0;     // load segment = code segment
    uint16_t data = 0;     // load + 06E7h
    uint16_t overlay = 0;  // load + 6A5Ah
    uint16_t stack_seg = 0, stack_top = 0xFFF0;  // SS:SP of the main program's calls
    const ModuleDescriptor* overlay_module = nullptr;  // twin put by kt_host_put_overlay

    KtHostService enemy[KT_HOST_ENEMY_SERVICES];
    KtHostService story[KT_HOST_STORY_SERVICES];
    std::vector<KtHostCall> calls;  // every service call, in order

    // What the last call into the overlay ended with (before the main
    // program's own registers are put back).
    KtRegs after{};

    // After each enemy service (its script run), every register that the
    // overlays neither rely on across that service nor read as its result
    // (kt_host_enemy_relied, kt_host_enemy_results) gets a value no overlay
    // could have left there, and the flags are turned.
    bool mark_unrelied = false;
    // An enemy service number beyond the table ends the run with a fatal
    // error, as a story number does (else it fails the test): for states
    // drawn without regard to the number a routine passes on.
    bool fatal_beyond_table = false;
};

// The enemy side's reliance table (docs/enemy_services.md): per service,
// the registers the overlays keep across it and those they read as its
// results, as KT_REG_* bits (declared below).
uint32_t kt_host_enemy_relied(uint16_t number);
uint32_t kt_host_enemy_results(uint16_t number);

// The active host.
KtHost& kt_host();

// Makes `host` the active one at load segment `load` (its code and data
// segments then follow from it): fills both service tables, registers the
// code and data as a loaded program (not the overlay area) and sets the
// camera, the player and the lists to 0. Call it in a KtProgramTest after
// the machine has started.
void kt_host_install(CpuState* cpu, KtHost* host, uint16_t load = 0x1000);
// Takes the host's row out of the loaded-program table.
void kt_host_uninstall(CpuState* cpu);

// Puts an overlay image at offset 0 of the overlay area and a twin of `real`
// over it into the module list (or no twin when real is null: the image then
// is found only as the test's own list allows).
void kt_host_put_overlay(CpuState* cpu, const KtImage& image, const ModuleDescriptor* real);

// Service calls of one number (enemy side unless story), in order.
std::vector<KtHostCall> kt_host_calls_of(uint16_t number, bool story = false);
// The numbers of all calls, in order.
std::vector<uint16_t> kt_host_numbers(bool story = false);

// Scripts for a few common answers.
KtHostService kt_host_answer_dl(uint8_t dl);  // sets DL
// A bookkeeping of spawns as the main program keeps it: services 26 and 30
// note a serial and a marked record number (DX), services 27 and 31 answer
// DL = 1 for a number already noted, else 0.
struct KtHostSpawnBook {
    std::vector<uint16_t> serial, marked;  // in order of the reports
};
void kt_host_keep_spawns(KtHostSpawnBook* book);

// ---------------------------------------------------------------------------
// Data segment.

uint8_t kt_host_byte(CpuState* cpu, uint16_t off);
uint16_t kt_host_word(CpuState* cpu, uint16_t off);
void kt_host_set_byte(CpuState* cpu, uint16_t off, uint8_t v);
void kt_host_set_word(CpuState* cpu, uint16_t off, uint16_t v);
void kt_host_set_camera(CpuState* cpu, uint16_t x, uint16_t y);
void kt_host_set_player(CpuState* cpu, uint16_t x, uint16_t y);
// Offset in the data segment of the record of slot n.
static inline uint16_t kt_host_record(int slot) {
    return (uint16_t)(KT_HOST_OBJECT_TABLE + KT_HOST_RECORD_BYTES * slot);
}
// A field of the record of a slot.
uint8_t kt_host_rec8(CpuState* cpu, int slot, int field);
uint16_t kt_host_rec16(CpuState* cpu, int slot, int field);
void kt_host_set_rec8(CpuState* cpu, int slot, int field, uint8_t v);
void kt_host_set_rec16(CpuState* cpu, int slot, int field, uint16_t v);
// All 25 records zeroed (free).
void kt_host_clear_records(CpuState* cpu);

// ---------------------------------------------------------------------------
// The main program's calls into the stage overlay. Each sets the registers
// the main program passes (AX = ES = code segment, DI = 45B0h, BX = 745Dh,
// CX/DX = the camera words, DS = data segment, SS:SP the host's stack), far-
// calls from the code segment, checks the far return as translated code does
// (a wrong one is fatal), notes the overlay's registers in `after` and puts
// every register back. `fn` null: through the dispatcher at the overlay's
// segment and the offset; else straight into fn.

// Far call from the host's code segment to seg:off (or fn there) with the
// registers as they stand; the far return is checked.
void kt_host_far_call(CpuState* cpu, uint16_t seg, uint16_t off, TranslatedFn fn = nullptr,
                      uint16_t return_ip = 0x1000);
// A word of the overlay's header (offset 0, 2, 4, 6 or 8).
uint16_t kt_host_header(CpuState* cpu, uint16_t off);

// jo_enemy_init: clears the three lists, far-calls header word 04h, SI = 745Dh.
void kt_host_enemy_init(CpuState* cpu, TranslatedFn fn = nullptr);
// jo_enemy_tick: nothing while byte 2A2Ch is 1; else header word 08h, SI = 745Dh.
void kt_host_enemy_tick(CpuState* cpu, TranslatedFn fn = nullptr);
// jo_enemy_spawn: AX = type | parent << 8, CX, DX, ES = SI = code segment;
// after the call, when DI is not FFFFh, the caller's BH into byte +10 and BL
// into +15 of the record. Returns DI.
uint16_t kt_host_enemy_spawn(CpuState* cpu, uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx,
                             TranslatedFn fn = nullptr);
// jo_call_object_routines: one pass over the records (see the .cpp for the
// tests of each record); the behaviour routine of a record through the two-
// level table of header word 02h. A polling point per record at CS:1138h.
// fn, when given, runs in place of every behaviour routine.
void kt_host_object_routines(CpuState* cpu, TranslatedFn fn = nullptr);
// One record's step of that pass, without its tests of the record: word +32
// raised by one, the behaviour routine far-called (through the two-level
// table, or fn), then +34/+36 added to +42/+46 and cleared.
void kt_host_object_routine(CpuState* cpu, int slot, TranslatedFn fn = nullptr);
// The far call alone: the main program's registers with DS:SI = the record
// of the slot, seg:off (or fn at the overlay's segment) far-called.
void kt_host_object_call(CpuState* cpu, int slot, TranslatedFn fn, uint16_t seg = 0, uint16_t off = 0);
// jo_call_exit_handler of a slot.
void kt_host_exit_handler(CpuState* cpu, int slot, TranslatedFn fn = nullptr);
// Whether the record's box meets the player as jo_call_tick_handler tests it.
bool kt_host_contact(CpuState* cpu, int slot);
// jo_call_tick_handler of a slot: calls its tick_handler when it is in view,
// its contact flag is 1 and its box meets the player; true when called.
bool kt_host_tick_handler(CpuState* cpu, int slot, TranslatedFn fn = nullptr);

// ---------------------------------------------------------------------------
// Story side. The story dispatcher and its table stand above; the calls of
// the main program into the visual-scene and story overlays, and scripts of
// the story services they need, are added here.

// Story services of the visual-scene overlay ("VORADA.COM") as the main
// program's side of its host calls: scripts for the story table and the far
// call into a scene entry.

// The byte that service 58 stores into plane p at line y, byte column c of
// the picture's rectangle (a pattern that differs between planes, lines and
// columns), and byte i (0-47) of the palette it leaves at ES:DI.
uint8_t kt_host_mag_byte(int plane, int line, int column);
uint8_t kt_host_mag_palette(int i);

struct KtHostStory {
    std::string folder;  // where service 59 reads its files (the game folder)
    // Answers, in order of the calls; the last one repeats (none: 0, CF clear).
    std::vector<uint16_t> skip_dx;  // 60: DX
    struct Pcm {
        uint8_t cl;
        bool cf;
    };
    std::vector<Pcm> pcm;  // 72: CL and CF
    // What the services saw, in order.
    struct Text {
        uint16_t number;
        std::string text;
    };
    std::vector<Text> texts;         // 17, 18 and 21: the string at DS:DX
    std::vector<std::string> files;  // 59: the names at DS:DX
    size_t skip_at = 0, pcm_at = 0;
};

// Puts the scripts of services 17, 18, 21 (texts noted), 58 (the picture's
// header rectangle drawn with kt_host_mag_byte into the page the CPU
// accesses, the palette at ES:DI, AX = left byte column, BX = top line,
// CX = width in bytes, DX = lines, CF clear), 59 (the file named at DS:DX
// read from the folder to ES:BX, at most CX bytes unless CX = FFFFh;
// AX = the bytes in the last 32 KB piece, DX = the whole pieces, as the main
// program's loader returns them; CF set when the file is missing), 60 and 72
// (answers) into the active host's story table. 19, 20 and 22 keep no
// script: the dispatcher notes them with their registers like every call.
void kt_host_story_services(KtHostStory* story);

// Service 58 through the real MAG decoder: `decoder` (a synthetic image of
// "MAGLOAD.COM") at offset 0 of the driver area with a twin of its
// descriptor; each call far-calls it with AX = 0F00h, DS:DX and ES:DI as the
// overlay passed them and returns the decoder's AX, BX, CX, DX.
void kt_host_story_real_decoder(CpuState* cpu, const KtImage& decoder);

// jo_run_vorada_scene: with the host's stack, pushes the scene number,
// sets ES:DI = free memory, BX = the map segment, DS:SI = the story
// dispatcher (code segment:63FCh), AX = the code segment, and far-calls the
// word of the overlay's scene table for the scene (fn: straight into fn
// there). Afterwards the scene number is popped and every register put
// back. True when the overlay came back with SS:SP as at the call and the
// pushed word intact; `after` holds its registers.
bool kt_host_run_vorada_scene(CpuState* cpu, int scene, uint16_t free_seg, uint16_t free_off,
                              uint16_t map_seg, TranslatedFn fn = nullptr);

// ---------------------------------------------------------------------------
// Story overlays ("STORY1.COM" to "STORY10.COM"): the story area, the main
// program's calls into the overlay (the load, the trigger walk and main
// entry of every frame, the two event calls, the two stage-clear calls) and
// scripts of the story services they call, each call logged with its
// registers, frame and nesting depth.

enum : uint32_t {
    KT_REG_AX = 1u << 0, KT_REG_BX = 1u << 1, KT_REG_CX = 1u << 2, KT_REG_DX = 1u << 3,
    KT_REG_SI = 1u << 4, KT_REG_DI = 1u << 5, KT_REG_BP = 1u << 6, KT_REG_DS = 1u << 9,
    KT_REG_ES = 1u << 10, KT_REG_FLAGS = 1u << 12,
    KT_REG_DL = 1u << 16,  // DL alone (DH not)
    KT_REG_BL = 1u << 17,  // BL alone (BH not)
};
enum : uint16_t {
    KT_HOST_STORY_AREA_REL = 0x747B,   // jo_story_area (relative to the load segment)
    KT_HOST_STORY_AREA_BYTES = 0x38A0,
    KT_HOST_TRIGGER_LIST = 0x29F2,     // data byte: the trigger-list index
    KT_HOST_STORY_NAME = 0x1E40,       // data offset of the file name (DX at the load call)
};

// One story service as the story side saw it.
struct KtStoryCall {
    uint16_t number;
    KtRegs in;     // at the dispatcher's entry (AX = the number)
    KtRegs out;    // as the service returns to the dispatcher (BP and AX still its own)
    int frame;     // frames the fake main program had run before the call
    int depth;     // services inside which this one was called (0: none)
    int native_depth;  // rt_call_depth at the call
};

// What happened, in order: "load", "driver 18", "driver 8", "trigger XXXX",
// "main XXXX", "event A XXXX" (A = AL), "clear XXXX", "finish XXXX" (the
// offset far-called), "service N".
struct KtStoryEvent {
    std::string what;
    KtRegs regs;   // the overlay's registers at the far call (or the service)
    uint64_t cycles;
};

struct KtStoryHost {
    uint16_t area = 0;        // the story segment
    int frames = 0;           // frames run by kt_host_story_frame
    int depth = 0;            // services now running
    std::vector<KtStoryCall> calls;
    std::vector<KtStoryEvent> events;
    // Answers.
    uint8_t list_index = 0;                  // 38: DL (39 sets it)
    std::vector<uint8_t> dl_44;              // 44: DL in order (the last repeats; none: 0)
    size_t at_44 = 0;
    struct Pair {
        uint16_t cx, dx;
    };
    std::vector<Pair> positions;             // 1, 2, 9: CX, DX in order (none: kept)
    size_t at_positions = 0;
    uint16_t cx_3 = 0;                       // 3: CX
    std::vector<uint16_t> dx_answers;        // 12, 45, 67, 71: DX (DL of it) in order (none: kept)
    size_t at_dx = 0;
    std::vector<bool> table_full;            // 16: in order, true = no record (the last repeats)
    size_t at_16 = 0;
    int text_frames = 0;                     // 64: frames it runs
    int walk_service = -1;                   // this service's frame also runs the trigger walk
    bool mark_unrelied = false;              // every register outside the reliance table marked
    // Per-test scripts that run in place of the defaults.
    KtHostService script[KT_HOST_STORY_SERVICES];
};

// Puts the story side into the active host: the scripts of every story
// number (defaults above), the area's segment. A story overlay image goes
// there with kt_host_put_story.
void kt_host_story_install(CpuState* cpu, KtStoryHost* story);
// The image at offset 0 of the story area (at most 38A0h bytes) and a twin
// of `real` over it (none when real is null).
void kt_host_put_story(CpuState* cpu, const KtImage& image, const ModuleDescriptor* real);
// A word of the story image.
uint16_t kt_host_story_word(CpuState* cpu, uint16_t off);

// jo_load_story: the image (again) into the area, word 0 far-called with the
// loader's registers, then the graphics driver's services 18 and 8 (noted).
void kt_host_story_load(CpuState* cpu, const KtImage& image);
// jo_story_tick: the trigger walk (each hit's handler far-called, a polling
// point per record) and then word 0 read afresh and far-called.
void kt_host_story_tick(CpuState* cpu);
// jo_story_event: word 2 far-called with AL = al.
void kt_host_story_event(CpuState* cpu, uint8_t al);
// One frame as the main program runs it inside its frame services: the
// trigger walk and main entry when `walk`, then the two event calls.
void kt_host_story_frame(CpuState* cpu, bool walk);
// One frame of play: the tick, then the two event calls.
void kt_host_story_play_frame(CpuState* cpu);
// The stage clear: word 4 far-called, then (after the bonus tally) word 6.
void kt_host_story_clear(CpuState* cpu);
// The tenth stage's overlay handling its objects: every object record whose
// hook (far pointer at +44h, +46h) points into the story area is unhooked and
// its hook far-called with DS = the main program's data ("hook XXXX").
void kt_host_story_hooks(CpuState* cpu);

// The reliance table: per story service, the registers the overlays read
// after the call or pass on to a later service without reloading them, and
// the registers each service returns as results. Bits: 1 << the register's
// word in CpuState (KT_REG_AX ...), KT_REG_DL for DL alone.
uint32_t kt_host_story_relied(uint16_t number);
uint32_t kt_host_story_results(uint16_t number);
// The story calls of one number.
std::vector<KtStoryCall> kt_host_story_calls_of(const KtStoryHost& story, uint16_t number);
// The numbers, in order.
std::vector<uint16_t> kt_host_story_numbers(const KtStoryHost& story);
