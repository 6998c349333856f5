// Story overlay images for the tests of the story library and the story
// overlays: the library's listing assembled at an overlay's values, STORY1's
// scene listing, and synthetic images with header words, trigger and
// camera-event lists and data at the offsets a test names. Nothing of the
// game's files is in them.
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/kt_program.h"

enum { KT_STORY_TEXT_OPERANDS = 10 };
struct KtStoryOperand {
    const char* name;  // null: none
    uint16_t ja, en;
};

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
    // The text operands of the service-64 calls in each build (the listing's
    // TEXT1 .. TEXT10; 0: none), and the entries only the English table lists.
    uint16_t texts[KT_STORY_TEXT_OPERANDS], en_texts[KT_STORY_TEXT_OPERANDS];
    uint16_t en_only[2];
    bool english;                        // the English build's values
    // Further operands of text calls that differ between the builds (BX or
    // CX), each a listing symbol with its Japanese and English value.
    KtStoryOperand ops[2];
};
enum { KT_STORY_OVERLAYS = 10 };
extern const KtStoryValues kt_story_values[KT_STORY_OVERLAYS];  // STORY1 .. STORY10
const KtStoryValues& kt_story_overlay(int n);                   // n = 1 .. 10
// The English build's values of overlay n (1 to 10): the same record with
// `english` set, so that listings assemble with the English text operands.
const KtStoryValues& kt_story_overlay_en(int n);
// The values of overlay n in the build of a module ("en/..." or not).
const KtStoryValues& kt_story_overlay_of(int n, const ModuleDescriptor* m);
// The text operands of the values' build.
const uint16_t* kt_story_texts(const KtStoryValues& v);
// The offsets at which the two builds' assembled scene listings of overlay
// n differ (the moved texts' operands).
std::vector<size_t> kt_story_builds_differ(int n);
// Each byte at which the builds' scene listings of overlay n differ lies in
// the immediate of a MOV r16,imm16 of the English code whose value is one of
// `english` (the moved operands), and each of them is so met.
void kt_story_expect_moved_operands(int n, const std::vector<uint16_t>& english);
// The English table `en` row for row the Japanese `ja` (offset, function,
// length, hash) but for the hash of the row at `off`, which is `en_hash`.
void kt_story_expect_rows_but_one_hash(const ModuleDescriptor* en, const ModuleDescriptor* ja, size_t count,
                                       uint16_t off, uint64_t en_hash);
// None of the offsets `at` lies in the hashed bytes (eight from each row).
void kt_story_expect_outside_rows(const std::vector<KtEntryRow>& rows, const std::vector<size_t>& at);
// The name of a test parameter that is an overlay's descriptor of either
// build: "Japanese" or "English".
const char* kt_story_build_name(const ModuleDescriptor* m);

enum : uint16_t {
    KT_STORY_IMAGE_BYTES = 0x38A0,  // the main program's story area
};

// nasm source: the library at the overlay's values (with its main routine
// and the 9-19 handler where it has them); with `scene`, the overlay's
// scene code as well (kt_story_scene_listing_of).
std::string kt_story_source(const KtStoryValues& v, bool scene = false);
// Assembled (the test fails on an assembly error); `scene` as above.
KtBytes kt_story_code(const KtStoryValues& v, bool scene = false);

// The library at the overlay's values followed by a scene listing of the
// overlay's own (which places the overlay's main routine itself), as
// source, assembled, and as a synthetic image (see kt_story_image).
std::string kt_story_scene_source(const KtStoryValues& v, const char* scene);
KtBytes kt_story_scene_code(const KtStoryValues& v, const char* scene);

// The entry function of an offset in a module's table (null: none).
TranslatedFn kt_story_entry(const ModuleDescriptor* m, uint16_t off);

// The listings themselves (kt_story_library_listing.asm, kt_story<n>_scene_listing.asm).
extern const char* const kt_story_library_listing;
extern const char* const kt_story1_scene_listing;
// The macros of the scene listings (svc n, dscs, text, the ring event, the
// scene with texts; STORY1's as well) and the listings of STORY2 to STORY10.
extern const char* const kt_story_scene_macros;
extern const char* const kt_story2_scene_listing;
extern const char* const kt_story3_scene_listing;
extern const char* const kt_story4_scene_listing;
extern const char* const kt_story5_scene_listing;
extern const char* const kt_story6_scene_listing;
extern const char* const kt_story7_scene_listing;
extern const char* const kt_story8_scene_listing;
extern const char* const kt_story9_scene_listing;
extern const char* const kt_story10_scene_listing;
// The scene listing of overlay n (1 .. 10) that kt_story_scene_image takes,
// and kt_story_image with its scene (null: none written).
const char* kt_story_scene_listing_of(int n);

// A synthetic image: KT_STORY_IMAGE_BYTES of 00h with the code assembled in
// place, the header words, the first 32 bytes made distinct by `tag`
// (bytes 4-5, which no overlay writes).
struct KtStoryImage {
    KtImage image{0, {}};
    const KtStoryValues* values = nullptr;
    uint16_t next = 0x3400;  // where the builder puts lists
};
KtStoryImage kt_story_image(const KtStoryValues& v, uint8_t tag = 0, bool scene = false);
KtStoryImage kt_story_scene_image(const KtStoryValues& v, const char* scene, uint8_t tag = 0);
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
uint16_t kt_story_triggers(KtStoryImage& im, int n, const std::vector<KtStoryTrigger>& list, uint16_t at = 0);
uint16_t kt_story_camera_events(KtStoryImage& im, int n, const std::vector<KtStoryCameraEvent>& list,
                                uint16_t at = 0);

#include "tests/support/kt_host.h"

// ---------------------------------------------------------------------------
// A model of the ring event routine, from the description of its steps: on
// each call with AL = 0 the counter counts to 120; twelve sprites on an
// ellipse while it is at most 39, then one sprite whose step and y follow
// their rules (in the picked form service 3's CX chooses x and BL).

struct KtRingTables {
    int16_t angle[256][2], radius[40][2];
};
KtRingTables kt_ring_tables();
void kt_ring_put(KtStoryImage& im, const KtRingTables& t, uint16_t angles, uint16_t radii);
struct KtRingSprite {
    uint16_t bx, cx, dx;
};
struct KtRingModel {
    const KtRingTables* t;
    uint16_t centre_x, centre_y, y_limit;
    bool picked;
    uint16_t counter, x, y;
    uint8_t step;
};
// One call with AL = 0: the service-61 calls it makes (cx_3: what service 3
// returns in CX, picked form).
std::vector<KtRingSprite> kt_ring_step(KtRingModel& m, uint16_t cx_3 = 0);
// The calls of service 61 against the model's sprites.
void kt_ring_expect(const std::vector<KtStoryCall>& drawn, const std::vector<KtRingSprite>& want);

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
    // A far call's registers as the diff tests give them: StoryHostRegs with
    // BP 3380h and the camera (cx, dx), AX 1300h, BX 5566h, CX, DX the
    // camera, DS:SI the dispatcher, DI 4444h, BP 3380h, flags 0A93h.
    void entry_regs(CpuState* c, const KtStoryValues& v, uint16_t cx, uint16_t dx);

    // A routine of the image run by the interpreter and by its translation
    // from the story area, the host's services native in both.
    KtDiffRoutine diff(const KtStoryImage& im, const ModuleDescriptor* real, uint16_t entry, TranslatedFn fn,
                       bool far_call = false);
    // Runs the cases and checks, beyond the runner's own comparison, that
    // both runs made the same story calls with the same registers.
    void diff_expect(const KtDiffRoutine& s, const std::vector<KtDiffCase>& cases);

    // An input of a differential run of overlay v: the registers of a far
    // call from the main program (AX 1300h, BX 5566h, CX 0400h, DX 0080h,
    // DI 4444h, BP 3380h, DS:SI the dispatcher, flags 0A93h) with the saved
    // host registers to match, then `more`.
    std::function<void(CpuState*)> entry_regs(const KtStoryValues& v, std::function<void(CpuState*)> more = nullptr);
    // The same with a byte of the image set.
    std::function<void(CpuState*)> entry_poke8(const KtStoryValues& v, uint16_t off, uint8_t value,
                                               std::function<void(CpuState*)> more = nullptr);
    // The same for the ring event: its counter, the single sprite's y and
    // step (offsets of `ring`), AL.
    struct RingVars {
        uint16_t counter, y, step;
    };
    std::function<void(CpuState*)> ring_input(const KtStoryValues& v, RingVars ring, uint16_t counter, uint16_t y,
                                              uint8_t step, uint8_t al = 0);
    // The ring event `fn` far-called with AL = 1 (no service, the counter
    // kept), then 140 times with AL = 0 against the model (service 3
    // answering cx_3(call) in the picked form).
    void ring_against_model(TranslatedFn fn, KtRingModel m, RingVars ring,
                            std::function<uint16_t(int)> cx_3 = nullptr);
    // A scene with texts: the services `head`, 120 waits, the text calls of
    // `rows` (SI, DI, BX, CX, DX; DS the story segment), 20 waits and 47
    // with DL = 0.
    void expect_text_scene(const std::vector<uint16_t>& head, const std::vector<std::vector<uint16_t>>& rows);
    // The text service's calls so far as {SI, DI, BX, CX, DX} (each with DS
    // the story segment, a test failure otherwise).
    std::vector<std::vector<uint16_t>> text_calls();

    // The instructions a translated run of `fn` counts (its own and those of
    // the library routines it calls), less the host stub's 8 for each
    // service it called, after `setup`; the image placed afresh each time,
    // under the twin of the first call's `real`.
    uint64_t cost(const KtStoryImage& im, const ModuleDescriptor* real, TranslatedFn fn, bool far_call,
                  const std::function<void(CpuState*)>& setup);

    // Service 16 answered from the host's data, which both runs of a case
    // start from: the byte at `count` numbers the calls, and the k-th call
    // finds the table full when the byte at full + k is not 0 (else it
    // makes record k).
    void spawns_from_host_data(uint16_t count, uint16_t full);

  private:
    bool cost_placed = false;
};

// ---------------------------------------------------------------------------
// What the logs of whole-stage runs show, and inner entries.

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

// Register words of a story call as the service got them.
namespace kt_call {
inline uint16_t ax(const KtStoryCall& c) { return c.in.w[0]; }
inline uint16_t bx(const KtStoryCall& c) { return c.in.w[1]; }
inline uint16_t cx(const KtStoryCall& c) { return c.in.w[2]; }
inline uint16_t dx(const KtStoryCall& c) { return c.in.w[3]; }
inline uint16_t si(const KtStoryCall& c) { return c.in.w[4]; }
inline uint16_t di(const KtStoryCall& c) { return c.in.w[5]; }
inline uint16_t ds(const KtStoryCall& c) { return c.in.w[9]; }
}  // namespace kt_call

// A copy of `real` without entries: everything runs in the interpreter.
ModuleDescriptor kt_story_no_entries(const ModuleDescriptor* real);
// Overlay n's descriptor (in its build) against its scene listing: `count`
// rows, each row's bytes from the listing (one byte at the far returns, the
// given length at the rows of `lengths`, else eight), and the signature the
// same once the bytes of 0-3 outside the mask changed.
void kt_story_expect_descriptor(int n, const ModuleDescriptor* m, const std::vector<KtEntryRow>& rows,
                                size_t count, uint64_t signature, const std::vector<uint16_t>& far_returns,
                                uint32_t mask = 0xFFFFFFF0u,
                                const std::vector<std::pair<uint16_t, size_t>>& lengths = {});

// ---------------------------------------------------------------------------
// Whole-stage runs of an overlay (load, frames, clear) compared three ways:
// with its translation, with the interpreter alone (a twin without
// entries), and with every unrelied register marked after each service.

// What the run left, as text: every story call (number, frame, depth and,
// with `registers`, its registers in and out), every event (with `registers`
// its cycles and registers), the story image and the host's object table.
std::string kt_story_digest(CpuState* cpu, const KtStoryHost& story, bool registers);
// The stage `run` in a forked child over `image` with `desc` (the real
// descriptor or a twin without entries), unrelied registers marked when
// `mark`; the child prints the digest.
KtChild kt_story_stage_child(CpuState* cpu, KtStoryHost& story, const KtImage& image, const ModuleDescriptor* desc,
                             bool mark, bool registers, const std::function<void()>& run);
// Checks that two runs printed the same digest (naming the first
// difference) and that the first run interpreted nothing but the lone
// returns at `lone` (the handlers of disarmed records).
void kt_story_expect_same_runs(const KtChild& a, const KtChild& b, const std::vector<uint16_t>& lone);
// The stage as the fake main program plays it: the load, `frames` frames
// with the camera and scroll position that `at` gives for each (camera x,
// y, scroll x, y), one more frame back at position 0 (where disarmed
// records match and run their lone returns), then the stage clear.
// frame_start gets the index into story.calls where each frame begins (and
// one past the last).
void kt_story_play_stage(CpuState* cpu, KtStoryHost& story, const KtImage& image, int frames,
                         const std::function<void(int, uint16_t[4])>& at, std::vector<size_t>* frame_start);
// A path for kt_story_play_stage through a closing's exact camera position
// (x, y): the camera at 100h + 8f along x, but on frames 20-23 beside the
// position (x + 1, y), then (x, y + 1), then twice at it; the scroll 4f.
void kt_story_path_to_closing(int f, uint16_t pos[4], uint16_t x, uint16_t y);
// The events whose text begins with one of `kinds` ("main", "clear" ...).
std::vector<std::string> kt_story_events_of(const KtStoryHost& story, const std::vector<std::string>& kinds);
// The top-level frames (0-based, by index into story.calls where each
// begins, `frame_start`) in which service n was called.
std::vector<int> kt_story_frames_of(const KtStoryHost& story, const std::vector<size_t>& frame_start, uint16_t n);
