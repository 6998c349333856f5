// Test support for the main program "JO.EXE": a synthetic image of its code
// and data segments with what its routines read at their offsets, the MZ
// file and descriptor twin of that image, a fixture that places the program
// as it stands once started (regions reserved, CS = L, DS = ES = L + 06E7h,
// SS:SP = L + 5B19h:03FEh) or runs it whole through the DOS loader, a
// recorder of the calls that reach routines without translation (noted with
// their registers and answered as the test sets), and fake sound drivers on
// INT 60h, 63h and 64h in separate segments (the program asks the music
// driver only when the INT 60h and INT 63h vectors lie in different
// segments).
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/dos/dos.h"
#include "tests/support/kt_program.h"
#include "tests/support/kt_sound.h"
#include "translated/programs/programs.h"

// ---------------------------------------------------------------------------
// The synthetic image.

// File offset of a data-segment offset (the data segment is L + 06E7h).
static inline uint32_t kt_jo_ds(uint16_t off) { return 0x6E70u + off; }

// The image: the program's code and data segments (L to L + 1119h), first
// 32 bytes of its own, a RET at every entry offset without translation (so
// that their code, if interpreted, returns), jo_frame_vsyncs = 1, the
// direction handlers' table, the player at rest (speeds 8000h, facing 1,
// no climbing frame), no stage with a visual scene or a picture after its
// clear (their table entries FFh, FFFFh) and the other variables 0.
KtImage kt_jo_image();
// The weapon tables of the program image that kt_jo_image leaves 0, as the
// weapons' tests place them: the direction vectors at CS:1E10h (angle a:
// x = 30000 sin, y = -30000 cos, 0 up, clockwise), the special-weapon table
// (its five routines in order) and the per-shot table (nothing for weapons
// 0 and 1, the spiral for the burst, the end for the freeze, the circling
// shot for weapon 4).
void kt_jo_put_weapon_tables(KtImage& image);
// The direction finder's 64 ascending tangent steps at CS:6DE2h, which
// kt_jo_image leaves 0: step i is 32 tan of the middle of angle step i.
uint16_t kt_jo_direction_step(int i);
void kt_jo_put_direction_steps(KtImage& image);
// The image's direction table (CS:35A5h): handler offsets by input AND 0Fh.
extern const uint16_t kt_jo_direction_table[16];
void kt_jo_put8(KtImage& image, uint32_t file_offset, uint8_t v);
void kt_jo_put16(KtImage& image, uint32_t file_offset, uint16_t v);
// The MZ file "JO.EXE" of the image: entry 0000h, memory up to L + 7805h.
KtBytes kt_jo_exe(const KtImage& image);

// The English build's texts, one byte per character, zero-terminated, at
// their data offsets: the title's menu lines (0022h new game, 0031h
// continue, 0012h options), the options' lines (0040h, 004Bh / 0050h the
// switch's values, 0057h, 0065h), the game-over menu's (007Bh, 008Ah,
// 0099h) and the text record at 0004h (x, y, then its text). Each fits
// before the next offset. kt_jo_put_english_texts puts them into an image.
struct KtJoText {
    uint16_t off;
    const char* text;
};
enum { KT_JO_ENGLISH_TEXTS = 11 };
extern const KtJoText kt_jo_english_texts[KT_JO_ENGLISH_TEXTS];
enum : uint16_t { KT_JO_TEXT_RECORD_X = 0x0018, KT_JO_TEXT_RECORD_Y = 0x0060 };
extern const char* const kt_jo_text_record;  // the record's text at 0008h
void kt_jo_put_english_texts(KtImage& image);

// The host-service tables of the image (JO CS:4540h, 56 words; CS:6360h, 78
// words): game data of the real file, filled from one reviewed table each
// (tests/support/kt_jo_services.cpp), each row the routine that serves the
// number and why. KT_JO_STAND_IN_DL0 holds XOR DL,DL; RET for the numbers
// whose DL the overlays read and no routine fits; the recorder answers it
// the same way after kt_jo_answer_stand_ins.
enum { KT_JO_ENEMY_SERVICES = 56, KT_JO_STORY_SERVICES = 78 };
enum : uint16_t { KT_JO_STAND_IN_DL0 = 0x6E62 };
struct KtJoService {
    uint16_t routine;    // near offset in the code segment
    const char* reason;  // why this routine serves the number
};
extern const KtJoService kt_jo_enemy_services[KT_JO_ENEMY_SERVICES];
extern const KtJoService kt_jo_story_services[KT_JO_STORY_SERVICES];
void kt_jo_put_service_tables(KtImage& image);
void kt_jo_answer_stand_ins();

// ---------------------------------------------------------------------------
// Recorder of calls into entries without translation (and any other code
// that rt_untranslated hands on), installed through
// rt_dispatch_set_interpreter.

struct KtJoCall {
    uint16_t off;       // the address reached
    CpuState regs;      // the registers there
    uint16_t ret;       // the word on top of the stack (a near call's return offset)
    const char* module; // the program it belongs to ("JO.EXE" ...; "" for none)
};
extern std::vector<KtJoCall> kt_jo_calls;
// The offsets reached, in order.
std::vector<uint16_t> kt_jo_call_offsets();
// What an address answers: the default is a near return (RET).
void kt_jo_answer(uint16_t off, std::function<void(CpuState*)> fn);
// A near return: RET.
void kt_jo_return(CpuState* cpu);
// The n-th reach of `off` (counted from 1) ends the run that kt_jo_run
// started (by longjmp; no object with a destructor may be alive in the
// frames between).
void kt_jo_stop_at(uint16_t off, int n = 1);
// Forgets calls, answers and the stop.
void kt_jo_recorder_reset();
void kt_jo_recorder_install();
void kt_jo_recorder_remove();
// While set: an address of the program of this name (a stage overlay under
// test, say) that reaches the recorder ends the process through rt_fatal
// instead of being answered. Null: every address is answered.
extern const char* kt_jo_refused_module;

// Ends the run that kt_jo_run started from anywhere inside it (an interrupt
// hook, a fake), as kt_jo_stop_at does.
void kt_jo_stop_now();

// The body of a child program loaded at `load_seg` that runs
// jo_read_continue as the title does: CS the main program's code, DS and ES
// its data, the routine's quit path unwinding back here; under `module`
// (a twin of either build's descriptor) when given.
void kt_jo_read_continue_child(CpuState* cpu, uint16_t load_seg, const ModuleDescriptor* module = nullptr);

// ---------------------------------------------------------------------------
// Fake images of the programs the main program reads in and far-calls: both
// builds of the graphics driver (told apart by their service tables, which
// are their first bytes), the MAG decoder and a story overlay. Each is found
// by the signature of its first 32 bytes, through a descriptor of its own in
// the module list. Every entry notes itself in kt_jo_calls (its offset, its
// registers, the far return offset on its stack, its program's name), ends a
// run at a kt_jo_stop_at of its offset and runs the test's kt_jo_answer for
// it, else its own part and a far return (RETF).

// Service n of build b (0 GRPGDC.COM, 1 VIRURA.COM) lies at kt_jo_grp(b, n).
enum { KT_JO_GRP_SERVICES = 40 };
static inline uint16_t kt_jo_grp(int build, int n) { return (uint16_t)((build ? 0x7800 : 0x7000) + 4 * n); }
extern const char* const kt_jo_grp_names[2];  // "GRPGDC.COM", "VIRURA.COM"
// The driver file of build b: its service table (40 words) and its name.
KtBytes kt_jo_grp_file(int build);
// The decoder file: its entry at offset 0 writes kt_jo_decoder_palette to
// ES:DI (48 bytes).
KtBytes kt_jo_decoder_file();
extern uint8_t kt_jo_decoder_palette[48];
// A story overlay file: words 0, 2, 4 and 6 = its main, event, clear and
// finish entries, words 8 + 2n = the trigger list of section n (0-7; every
// one the empty list at KT_JO_STORY_LISTS), bytes 32-63 the tag. The
// signature leaves the list words out (mask FF0000FFh), so a test may point
// them at lists of its own from KT_JO_STORY_LISTS + 2 on. The main entry,
// when the loader starts the overlay (BP is not the overlay's segment then),
// notes the view state it finds in the data segment of the main program at
// kt_jo_story_data and leaves the view of kt_jo_story_view there. Every
// entry (and the trigger handlers kt_jo_story_handler(n), n < 8) notes
// itself in kt_jo_calls and runs the test's kt_jo_answer, else a far return.
enum : uint16_t {
    KT_JO_STORY_MAIN = 0x7100,
    KT_JO_STORY_EVENT = 0x7104,
    KT_JO_STORY_CLEAR = 0x7108,
    KT_JO_STORY_FINISH = 0x710C,
    KT_JO_STORY_LISTS = 0x0040,
    KT_JO_STORY_SIZE = 0x0100,
};
enum { KT_JO_STORY_HANDLERS = 8 };
static inline uint16_t kt_jo_story_handler(int n) { return (uint16_t)(0x7110 + 4 * n); }
KtBytes kt_jo_story_file(uint8_t tag);
// The main entry's own part (after the note), for an answer that adds to it.
void kt_jo_story_main_part(CpuState* cpu);
struct KtJoStoryView {
    uint16_t camera_x, camera_y, view_x, view_y;
    uint8_t front_layer, pan_x, pan_y;
};
extern KtJoStoryView kt_jo_story_view;
extern uint16_t kt_jo_story_data;
// The bytes of the view state the story entry found (DS:2A25h-2A73h).
extern std::vector<uint8_t> kt_jo_story_seen;
// Puts the fakes' descriptors into the module list (after the program's twin).
void kt_jo_add_fakes();
// What the world needs of the loaded program (load_seg set): the first
// slot's load address at L + 1119h, the story fake's data segment, the fake
// stage overlay of kt_jo_enemy_file at L + 6A5Ah. A whole run sets it from
// an answer before the slot loads.
void kt_jo_world_placed(CpuState* cpu);
// For whole runs: kt_jo_world_placed from inside a driver service, whose
// caller's segment (the far return's, on the stack) is the program's.
void kt_jo_world_placed_at_driver(CpuState* cpu);
// Runs of the main routine through the title: button 1 (the Z key) held,
// which the title's first menu frame reads as the confirmation of the new
// game. kt_jo_title_new_game holds it and answers driver service 14 (the
// title's fade-out on leaving): the key released, then `then` run with the
// registers of that call, then a far return.
void kt_jo_hold_title_confirm();
void kt_jo_title_new_game(std::function<void(CpuState*)> then = {});
// The calls of one program (by its name), in order.
std::vector<KtJoCall> kt_jo_calls_of(const char* module);
// The service numbers the driver calls of build b asked for, in order.
std::vector<int> kt_jo_grp_numbers(int build = 0);

// A fake stage overlay ("KTENEMY.COM"): entries at kt_jo_enemy(n), each
// noted in kt_jo_calls (its offset, its registers, its program's name),
// ending a run at a kt_jo_stop_at of its offset and running the test's
// kt_jo_answer for it (which ends with its own far return), else a far
// return (RETF). kt_jo_place_enemy copies an image of the test's to
// L + 6A5Ah and puts the descriptor, found by the signature of the image's
// first 32 bytes under the mask FFC003FFh (the host registers that the
// overlay keeps at 0Ah-15h left out), into the module list.
enum { KT_JO_ENEMY_ENTRIES = 48 };
static inline uint16_t kt_jo_enemy(int n) { return (uint16_t)(0x7A00 + 4 * n); }
void kt_jo_place_enemy(CpuState* cpu, const KtBytes& image);
// The image the world places (kt_jo_world_placed): init, spawn and tick
// entries kt_jo_enemy(0), (1), (2), every behaviour kt_jo_enemy(4).
KtBytes kt_jo_enemy_file();
// A far return (RETF), for the ends of the answers.
void kt_jo_retf(CpuState* cpu);

// ---------------------------------------------------------------------------
// The stage title in the world. put_world names its pictures, song and
// effect data (every per-stage table entry naming one of the three
// pictures, every scroll end 4 lines) and puts the files into the game
// folder. While kt_jo_quick_stage_titles is set (each test starts with it
// set), the fake decoder holds button 2 when the stage title has it decode
// a picture to the screen, and the fake driver's service 22 (the title's
// end) lets it go: every stage title then ends at its first skip check,
// without a frame of its own.
extern bool kt_jo_quick_stage_titles;
enum : uint16_t {
    KT_JO_TITLE_PAGE0 = 0x9D2E,  // the names the stage title reads
    KT_JO_TITLE_PAGE1 = 0x9D23,
    KT_JO_TITLE_LATE = 0x9D39,
    KT_JO_TITLE_SONG = 0x9CE4,
    KT_JO_TITLE_EFFECTS = 0x9CFA,
    KT_JO_TITLE_SCROLL_END = 4,
};
// Ends the run that kt_jo_run started at the first polling point after the
// stage start's call of the stage title (its return offset 00BCh at SS:sp,
// sp = SP at the title's entry); the title has saved the registers it was
// entered with on the stack then, kt_jo_stage_title_entry reads them back.
// Runs the polling recorder until then.
void kt_jo_stop_in_stage_title(uint16_t sp);
struct KtJoTitleEntry {
    uint16_t ret, ax, cx, dx, bx, bp, si, di, ds, es;
};
KtJoTitleEntry kt_jo_stage_title_entry(CpuState* cpu, uint16_t sp);

// ---------------------------------------------------------------------------
// Fixture.

class KtJoTest : public KtProgramTest {
  protected:
    KtImage image = kt_jo_image();
    // The descriptor whose twin the test makes: the Japanese build's unless a
    // fixture's constructor names &en_jo_module. One build per test: both
    // twins of one image share a signature.
    const ModuleDescriptor* program = &jo_module;
    const ModuleDescriptor* twin = nullptr;
    uint16_t L = 0;    // the load segment of the placed image
    uint16_t psp = 0;  // its PSP

    void SetUp() override;
    void TearDown() override;

    // Twin of `program` over the current image, in the module list.
    void make_twin();
    // Copies the image to L:0 (regions up to L + 7805h reserved below the
    // DOS arena, a PSP below it with `tail`), the twin registered for the
    // image's own size, CS = L, DS = ES = L + 06E7h, SS:SP = L + 5B19h:03FEh,
    // IF set, module and load_seg set.
    void place(const char* tail = "");
    // Near call of a routine with a check of the return.
    bool call(TranslatedFn fn) { return kt_near_call(*cpu, fn, 0xBEEF); }
    // Runs fn through rt_call until it returns or the recorder's stop ends
    // it: true when stopped. Afterwards the call depth, the tail slot and
    // the base frame are back as before.
    bool run(TranslatedFn fn);
    // Writes the MZ file into the game folder as "JO.EXE".
    void put_jo();
    // A whole run of "JO.EXE" (put_jo) with `tail` through the DOS loader in
    // a child process, the save-state settings read afresh; `before` runs in
    // the child first. The child prints "run returned N" when the run
    // returns.
    KtChild run_jo(const char* tail, const std::function<void()>& before = {});
    // Moves emulated time on by `frames` frames through the scheduler.
    void run_frames(int frames);
    // The files the start-up and the stage start read: the names in the
    // data segment of the image (and of the placed program, once placed):
    // both drivers, the status-line sheet, the decoder, the visual-scene
    // overlay, ten story overlays, the slot names and tables of the main
    // routine, the extended-memory files, the title's effect data, slot 0
    // and picture; the files in the game folder
    // (driver build 0 under both names, unless `both_builds`); the fakes in
    // the module list (for run_jo too). Placed: kt_jo_world_placed as well.
    void put_world(bool both_builds = false);
    // The stage title's part of it (above kt_jo_quick_stage_titles).
    void put_stage_title_files();
    // What a run through a stage clear or a game over reads besides: the
    // tally's effects, the game-over song (each also in the board's form,
    // name + "2"), the continue file's name "GAMEDATA.CFG" and the
    // program's reference record (byte i = 52h + 9i).
    void put_play_files();
    bool fakes = false;
    // A byte of the data segment, in the image and, once placed, in memory.
    void put8(uint16_t off, uint8_t v);
    // A JoFileName at DS:off (disk byte, then the name and its zero).
    void put_name(uint16_t off, const char* name, uint8_t disk = 0);

    uint16_t data_seg() const { return (uint16_t)(L + 0x06E7); }
    uint8_t var8(uint16_t off) { return kt_peek8(*cpu, kt_lin(data_seg(), off)); }
    uint16_t var16(uint16_t off) { return kt_peek16(*cpu, kt_lin(data_seg(), off)); }
    void set8(uint16_t off, uint8_t v) { kt_poke8(*cpu, kt_lin(data_seg(), off), v); }
    void set16(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(data_seg(), off), v); }
    uint16_t cs16(uint16_t off) { return kt_peek16(*cpu, kt_lin(L, off)); }
    void set_cs16(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(L, off), v); }
};

// A fixture that also derives from KtJoBuild runs its tests (TEST_P) under
// the descriptor of each build, both running the shared code: its
// constructor sets `program = GetParam()`, and KT_JO_BUILDS(fixture)
// instantiates the tests as Builds/<fixture>.<test>/Japanese and
// .../English.
using KtJoBuild = testing::WithParamInterface<const ModuleDescriptor*>;
std::string kt_jo_build_name(const testing::TestParamInfo<const ModuleDescriptor*>& info);
#define KT_JO_BUILDS(fixture) \
    INSTANTIATE_TEST_SUITE_P(Builds, fixture, testing::Values(&jo_module, &en_jo_module), kt_jo_build_name)

// The register words that differ, "ax bx" style, leaving out the flags and
// the return address that the routine's own RET left.
std::string kt_jo_changed(const KtRegs& before, const KtRegs& after);

// AX to BP = 1111h, 2222h ... 7777h (so that a register a routine should
// keep and changes shows), ES = es; returns the registers as they then are.
KtRegs kt_jo_mark_registers(CpuState* cpu, uint16_t es);

// The frame period in cycles at the fixture's rate.
uint64_t kt_jo_frame_cycles();

// ---------------------------------------------------------------------------
// A fake visual-scene overlay "VORADA.COM": its scene table (seven words at
// offset 0) names the entries kt_jo_scene(n); each entry notes its scene, its
// registers and its far return in kt_jo_scene_calls, then runs
// kt_jo_scene_answer, else returns (RETF). The test puts kt_jo_scene_file
// into the game folder; kt_jo_add_scene puts its descriptor into the module
// list (and into run_jo's from then on) and forgets the calls and the answer.
enum { KT_JO_SCENES = 7 };
static inline uint16_t kt_jo_scene(int n) { return (uint16_t)(0x0040 + 4 * n); }
struct KtJoSceneCall {
    int scene;
    CpuState regs;
    uint16_t ret_ip, ret_cs;
};
extern std::vector<KtJoSceneCall> kt_jo_scene_calls;
extern std::function<void(CpuState*, int)> kt_jo_scene_answer;
KtBytes kt_jo_scene_file();
void kt_jo_add_scene();

// ---------------------------------------------------------------------------
// A BIOS block move (INT 1Fh AH=90h) for kt_int_hook: CX bytes from the
// source base + SI to the destination base + DI of the descriptor table at
// ES:BX (24-bit bases at +12h and +1Ah), each noted in kt_jo_block_moves
// with the source's first byte. The move numbered kt_jo_block_move_fail
// (from 0), and any move to kt_jo_block_move_fail_at, reports CF and moves
// nothing. kt_jo_block_moves_reset forgets the moves and both failures.
struct KtJoBlockMove {
    uint32_t src, dst;
    uint16_t cx;
    uint8_t first;
};
extern std::vector<KtJoBlockMove> kt_jo_block_moves;
extern int kt_jo_block_move_fail;
extern uint32_t kt_jo_block_move_fail_at;
void kt_jo_block_moves_reset();
void kt_jo_block_move(CpuState* cpu);
// The extended-memory copy's index file of the tests: 140h bytes of
// kt_pattern(0x140, 11) with entry 3 = 234h bytes from paragraph 100h
// (1000h bytes into the data file).
KtBytes kt_jo_extended_index();
