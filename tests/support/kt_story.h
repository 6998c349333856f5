// Story overlay images for the tests of the story library and the story
// overlays: the library's listing assembled at an overlay's values, STORY1's
// scene listing, and synthetic images with header words, trigger and
// camera-event lists and data at the offsets a test names. Nothing of the
// game's files is in them.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/kt_program.h"

// One overlay's values as the overlays' descriptions give them, written here
// independently of the translation's layout records.
struct KtStoryValues {
    const char* name;
    uint16_t base;                       // X
    uint16_t camera_table;
    uint16_t intro_14_bx, intro_14_dx, intro_24_dx, intro_17_dx;
    uint16_t pattern;                    // P (0: the overlay has no pattern cycle)
    uint16_t main_routine, per_frame;    // 0: none
    uint16_t reset_9_19;                 // 0: none
    bool form_9_19_mov;                  // MOV CX,imm; MOV DX,imm (else XOR DX,DX; MOV CX,imm)
    uint16_t cx_9_19, dx_9_19;
};
enum { KT_STORY_OVERLAYS = 10 };
extern const KtStoryValues kt_story_values[KT_STORY_OVERLAYS];  // STORY1 .. STORY10
const KtStoryValues& kt_story_overlay(int n);                   // n = 1 .. 10

enum : uint16_t {
    KT_STORY_IMAGE_BYTES = 0x38A0,  // the main program's story area
};

// nasm source: the library at the overlay's values (with its main routine
// and the 9-19 handler where it has them); with `scene`, the overlay's
// scene code as well (kt_story_scene_listing).
std::string kt_story_source(const KtStoryValues& v, bool scene = false);
// Assembled (the test fails on an assembly error); `scene` as above.
KtBytes kt_story_code(const KtStoryValues& v, bool scene = false);

// The entry function of an offset in a module's table (null: none).
TranslatedFn kt_story_entry(const ModuleDescriptor* m, uint16_t off);

// The listings themselves (kt_story_listing.cpp).
extern const char* const kt_story_library_listing;
extern const char* const kt_story1_scene_listing;
// Macros of the scene listings: svc n, dscs, text si,di,bx,cx,dx and the ring
// event routine (ring_event start, sprite x, y limit).
extern const char* const kt_story_scene_macros;
extern const char* const kt_story8_scene_listing;
extern const char* const kt_story9_scene_listing;
extern const char* const kt_story10_scene_listing;
// The scene listing of an overlay (empty: none written).
std::string kt_story_scene_listing(const KtStoryValues& v);

// A synthetic image: KT_STORY_IMAGE_BYTES of 00h with the code assembled in
// place, the header words, the first 32 bytes made distinct by `tag`
// (bytes 4-5, which no overlay writes).
struct KtStoryImage {
    KtImage image{0, {}};
    const KtStoryValues* values = nullptr;
    uint16_t next = 0x3400;  // where the builder puts lists
};
KtStoryImage kt_story_image(const KtStoryValues& v, uint8_t tag = 0, bool scene = false);
void kt_story_word(KtStoryImage& im, uint16_t off, uint16_t w);
uint16_t kt_story_word_at(const KtStoryImage& im, uint16_t off);
// Header words 0, 2, 4, 6.
void kt_story_header(KtStoryImage& im, uint16_t main_entry, uint16_t event_entry, uint16_t clear_entry = 0,
                     uint16_t finish_entry = 0);

struct KtStoryTrigger {
    uint16_t x, y, width, height, handler;
};
struct KtStoryCameraEvent {
    uint16_t a, b, handler;
};
// Trigger list n (word 8 + 2n) and camera-event list n (word table + 2n),
// placed at `at` (0: the builder's next free place), ended by FFFFh.
// Returns the list's offset.
// The ring routine's two tables filled with distinct signed words: 256
// direction pairs at `angles`, 40 radius pairs at `radii`.
void kt_story_ring_tables(KtStoryImage& im, uint16_t angles, uint16_t radii);
uint16_t kt_story_triggers(KtStoryImage& im, int n, const std::vector<KtStoryTrigger>& list, uint16_t at = 0);
uint16_t kt_story_camera_events(KtStoryImage& im, int n, const std::vector<KtStoryCameraEvent>& list,
                                uint16_t at = 0);

// ---------------------------------------------------------------------------
// Fixture: the fake main program with its story side, a story image in its
// story area.

#include "tests/support/kt_diff.h"
#include "tests/support/kt_host.h"

class KtStoryTest : public KtProgramTest {
  protected:
    KtHost host;
    KtStoryHost story;

    void SetUp() override;
    void TearDown() override;

    // The image into the story area with a twin of `real`; CS, module and
    // load segment at it as the main program's far call sets them, SS:SP
    // its stack, DS:SI = its story dispatcher, ES = the story segment, and
    // StoryHostRegs as a far-called routine saves them (camera cx, dy, BP =
    // the story segment).
    void place(const KtStoryImage& im, const ModuleDescriptor* real, uint16_t cx = 0, uint16_t dy = 0);
    uint8_t byte(uint16_t off) { return kt_peek8(*cpu, kt_lin(story.area, off)); }
    uint16_t word(uint16_t off) { return kt_peek16(*cpu, kt_lin(story.area, off)); }
    void set_byte(uint16_t off, uint8_t v) { kt_poke8(*cpu, kt_lin(story.area, off), v); }
    void set_word(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(story.area, off), v); }
    // StoryHostRegs of an overlay written straight into the story area.
    void host_regs(const KtStoryValues& v, uint16_t bp, uint16_t cx, uint16_t dx);

    // A routine of the image run by the interpreter and by its translation
    // from the story area, the host's services native in both.
    KtDiffRoutine diff(const KtStoryImage& im, const ModuleDescriptor* real, uint16_t entry, TranslatedFn fn,
                       bool far_call = false);
    // Runs the cases and checks, beyond the runner's own comparison, that
    // both runs made the same story calls with the same registers.
    void diff_expect(const KtDiffRoutine& s, const std::vector<KtDiffCase>& cases);
    // A differential case's registers as a far call of the main program
    // leaves them (BP 3380h, camera (cx, dx), the others distinct), with
    // StoryHostRegs saved alike.
    void entry_regs(CpuState* c, const KtStoryValues& v, uint16_t cx, uint16_t dx);
    // Service 16 answered from the host's data, which both runs of a case
    // start from: the byte at `count` numbers the calls, and the k-th call
    // finds the table full when the byte at full + k is not 0 (else it
    // makes record k).
    void spawns_from_host_data(uint16_t count, uint16_t full);
};

// ---------------------------------------------------------------------------
// Whole-stage runs: what a run left, as text (every story call with its
// frame and depth, every event, the story image and the host's object
// table; with `registers` also the registers and cycles), and the lines of
// a translated run's log that name code run in the interpreter.
std::string kt_story_digest(CpuState* cpu, const KtStoryHost& story, bool registers);
// The offsets (in the story segment's image) of the code that the log
// reports as run without a translation, one per report.
std::vector<uint16_t> kt_story_interpreted(const std::string& err);
// The first difference of two digests, with both texts from the line where it lies.
std::string kt_story_digest_difference(const std::string& a, const std::string& b);
// A far call into an inner entry: the return address pushed, then `pushed`
// in order (the words the routine pushed before that point); true when the
// routine came back to it with SP as before the call.
bool kt_story_far_call_inner(CpuState* cpu, uint16_t cs, TranslatedFn fn, const std::vector<uint16_t>& pushed);

// A whole stage of a story overlay: the fake main program loads `im`, runs
// the test's frames (frames(), each through frame()), and clears the stage.
class KtStoryStage : public KtStoryTest {
  protected:
    KtStoryImage im;
    const ModuleDescriptor* real = nullptr;
    ModuleDescriptor no_entries{};  // `real` without entries: everything interpreted
    ModuleEntry end_row{0, 0, nullptr, 0, 0};
    std::vector<size_t> frame_start;  // index into story.calls where each frame begins

    // The image of overlay n with its scene code, and its module.
    void stage_image(int n, const ModuleDescriptor* module);
    virtual void frames() = 0;
    // One frame of play with the camera and the player at (x, y).
    void frame(uint16_t x, uint16_t y);
    void run_stage();
    // The stage run in a child with `desc` over the image; its digest on
    // standard output.
    KtChild stage_child(const ModuleDescriptor* desc, bool mark, bool registers);
    // The frames (0-based) in which service n was called.
    std::vector<int> frames_of(uint16_t n);
    // The translated and the interpreted run leave the same digest; in the
    // translated one only code at `lone` (disarmed records' lone returns)
    // runs in the interpreter, at least once.
    void expect_runs_agree(const std::vector<uint16_t>& lone);
    // The run with every register outside the reliance table marked after
    // each service leaves the same digest.
    void expect_marked_run_agrees();
};
