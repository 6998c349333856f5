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
// and the 9-19 handler where it has them); with STORY1's values and
// `scene`, STORY1's scene code as well (and so for the overlays whose
// scene listings follow).
std::string kt_story_source(const KtStoryValues& v, bool scene = false);
// The overlay's scene listing (which also places the library's routines
// outside its block), null when there is none yet.
const char* kt_story_scene_listing(const KtStoryValues& v);
// Assembled (the test fails on an assembly error); `scene` as above.
KtBytes kt_story_code(const KtStoryValues& v, bool scene = false);

// The entry function of an offset in a module's table (null: none).
TranslatedFn kt_story_entry(const ModuleDescriptor* m, uint16_t off);

// The listings themselves (kt_story_listing.cpp).
extern const char* const kt_story_library_listing;
extern const char* const kt_story1_scene_listing;
extern const char* const kt_story6_scene_listing;  // kt_story6_listing.cpp
extern const char* const kt_story7_scene_listing;  // kt_story7_listing.cpp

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
    // The ring event `fn` far-called with AL = 1 (nothing but the saved
    // registers changes), then 140 times with AL = 0 against the model
    // (service 3 answering cx_3(call) in the picked form).
    void ring_against_model(TranslatedFn fn, KtRingModel m, RingVars ring,
                            std::function<uint16_t(int)> cx_3 = nullptr);
    // A scene with texts: the services `head`, 120 waits, the text calls of
    // `rows` (SI, DI, BX, CX, DX; DS the story segment), 20 waits and 47
    // with DL = 0; the texts come after the 120th wait.
    void expect_text_scene(const std::vector<uint16_t>& head, const std::vector<std::vector<uint16_t>>& rows);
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

// ---------------------------------------------------------------------------
// Whole-stage runs.

// What a run left, as text: every story call (number, frame, depth, and
// with `registers` its registers in and out), every event (with its cycles
// and registers), the story image and the host's object records.
std::string kt_story_digest(CpuState* cpu, const KtStoryHost& story, bool registers);
// A copy of `real` without entries: everything runs in the interpreter.
ModuleDescriptor kt_story_no_entries(const ModuleDescriptor* real);
// `run` in a child process with `desc` over the image, the reliance mode as
// `mark` says; the digest on its standard output.
KtChild kt_story_stage_child(CpuState* cpu, KtStoryHost& story, const KtImage& image, const ModuleDescriptor* desc,
                             bool mark, bool registers, const std::function<void()>& run);
// Both children ran to their end and left the same digest (else the first
// difference is shown).
void kt_story_expect_same(const KtChild& a, const KtChild& b, const char* what);


// ---------------------------------------------------------------------------
// Checks shared by the overlays' tests.

// A stage: the load, `frames` frames with the camera and the player at
// (4f, 0) (so camera cell f and trigger box f), one more frame back at
// position 0 (where disarmed records match and run their lone returns),
// and the stage clear. frame_start gets where in story.calls each frame
// begins (one more entry for the clear).
void kt_story_run_stage(CpuState* cpu, KtStoryHost& story, const KtImage& image, int frames,
                        std::vector<size_t>* frame_start);
// The frames in which service n was called.
std::vector<int> kt_story_frames_of(const KtStoryHost& story, const std::vector<size_t>& frame_start, uint16_t n);
// Every "not recompiled" line of a log names one of the lone returns
// (offsets as "0637"), and there is at least one.
void kt_story_expect_lone_returns(const std::string& err, const std::vector<std::string>& offsets);
// Overlay n's descriptor against its scene listing: `count` rows, each
// row's bytes from the listing (one byte at the far returns), and the
// signature still the same once the entry words 0-3 changed.
void kt_story_expect_descriptor(int n, const ModuleDescriptor* m, const std::vector<KtEntryRow>& rows,
                                size_t count, uint64_t signature, const std::vector<uint16_t>& far_returns);
