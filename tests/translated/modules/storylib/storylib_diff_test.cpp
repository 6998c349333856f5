// The story library at every base: the listing assembled at the overlay's
// values run by the interpreter against the translation through the
// module's own entries, from the same image, registers and host answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/kt_story.h"
#include "translated/en/story2/en_story2.h"
#include "translated/ja/story1/story1.h"
#include "translated/ja/story10/story10.h"
#include "translated/ja/story2/story2.h"
#include "translated/ja/story3/story3.h"
#include "translated/ja/story4/story4.h"
#include "translated/ja/story5/story5.h"
#include "translated/ja/story6/story6.h"
#include "translated/ja/story7/story7.h"
#include "translated/ja/story8/story8.h"
#include "translated/ja/story9/story9.h"
#include "translated/programs/programs.h"

namespace storylib_diff_test {

namespace {

const ModuleDescriptor* const modules[KT_STORY_OVERLAYS] = {
    &story1_module, &story2_module, &story3_module, &story4_module, &story5_module,
    &story6_module, &story7_module, &story8_module, &story9_module, &story10_module,
};

// Camera-event handlers of the synthetic images: MOV byte [CS:3100h],k; RET
// at 3000h + 8k (no module has entries there, so both runs interpret them).
enum : uint16_t { HANDLERS = 0x3000, HANDLER_MARK = 0x3100, LISTS = 0x3200 };
uint16_t handler(int k) { return (uint16_t)(HANDLERS + 8 * k); }

// Answers read from the host's data segment, which both runs start from.
enum : uint16_t { ANSWER_DL = 0x7000, ANSWER_NEW_CX = 0x7001, ANSWER_CX = 0x7002, ANSWER_DS = 0x7004, ANSWER_DH = 0x7006 };

struct StoryLibDiff : KtStoryTest {
    void SetUp() override {
        KtStoryTest::SetUp();
        story.script[38] = [](CpuState* c) {
            rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_DL));
            rt_set_hi(&c->dx, kt_host_byte(c, ANSWER_DH));
            if (kt_host_byte(c, ANSWER_NEW_CX)) c->cx = kt_host_word(c, ANSWER_CX);
        };
        story.script[44] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_DL)); };
        story.script[0] = [](CpuState* c) {
            if (kt_host_word(c, ANSWER_DS)) c->ds = kt_host_word(c, ANSWER_DS);
        };
        story.script[48] = [](CpuState*) {};
    }

    KtStoryImage image(int n) {
        const KtStoryValues& v = kt_story_overlay(n);
        const char* scene = kt_story_scene_listing_of(n);
        // With the overlay's scene code where its listing is written.
        KtStoryImage im = scene ? kt_story_scene_image(v, scene, (uint8_t)n) : kt_story_image(v, (uint8_t)n);
        for (int k = 0; k < 8; k++)
            kt_image_put(im.image, handler(k), {0x2E, 0xC6, 0x06, 0x00, 0x31, (uint8_t)(k + 1), 0xC3});
        // A per-frame routine that the listing does not hold: a RET.
        if (v.per_frame && !scene) kt_image_put(im.image, v.per_frame, {0xC3});
        im.next = LISTS;
        return im;
    }

    // The saved host registers as the main program's call leaves them, with
    // a camera and a trigger record, and the answers.
    std::function<void(CpuState*)> regs(int n, uint16_t cx, uint16_t dy, uint8_t dl = 0,
                                        std::function<void(CpuState*)> more = nullptr) {
        return [this, n, cx, dy, dl, more](CpuState* c) {
            host_regs(kt_story_overlay(n), 0x3300, cx, dy);
            kt_host_set_byte(c, ANSWER_DL, dl);
            kt_host_set_byte(c, ANSWER_NEW_CX, 0);
            kt_host_set_word(c, ANSWER_DS, 0);
            kt_host_set_byte(c, ANSWER_DH, 0);
            c->ax = 0x1357;
            c->bx = 0x2468;
            c->cx = 0x1111;
            c->dx = 0x2222;
            // DS:SI as the main program passes them: routines that save the
            // host registers call through them.
            c->si = KT_HOST_STORY_DISPATCH;
            c->ds = kt_host().load;
            c->di = 0x4444;
            c->bp = 0x5555;
            c->flags = 0x0A93;
            if (more) more(c);
        };
    }
};

TEST_F(StoryLibDiff, HostCallSaveAndResetsAtEveryBase) {
    for (int n = 1; n <= KT_STORY_OVERLAYS; n++) {
        SCOPED_TRACE(n);
        const KtStoryValues& v = kt_story_overlay(n);
        KtStoryImage im = image(n);
        const ModuleDescriptor* m = modules[n - 1];
        uint16_t x = v.base;
        diff_expect(diff(im, m, x, kt_story_entry(m, x)),
                    {{"service 34h", regs(n, 0x100, 0x40, 0, [](CpuState* c) { c->ax = 0x34; })}});
        diff_expect(diff(im, m, (uint16_t)(x + 0x1C), kt_story_entry(m, x + 0x1C)),
                    {{"registers", regs(n, 0, 0, 0, [this](CpuState* c) { c->es = story.area; })}});
        auto record = [this](CpuState* c) {
            for (int i = 0; i < 10; i += 2) kt_poke16(*c, kt_lin(story.area, (uint16_t)(0x3300 + i)), 0xA5A5);
        };
        diff_expect(diff(im, m, (uint16_t)(x + 0x3B), kt_story_entry(m, x + 0x3B)), {{"trigger record", regs(n, 0, 0, 0, record)}});
        if (TranslatedFn f = kt_story_entry(m, x + 0x68))
            diff_expect(diff(im, m, (uint16_t)(x + 0x68), f), {{"camera record", regs(n, 0, 0, 0, record)}});
        diff_expect(diff(im, m, (uint16_t)(x + 0xDE), kt_story_entry(m, x + 0xDE)),
                    {{"si passed", regs(n, 0, 0, 0, [x](CpuState* c) { c->si = (uint16_t)(x + 0x1C4); })},
                     {"service changes DS", regs(n, 0, 0, 0, [](CpuState* c) { kt_host_set_word(c, ANSWER_DS, 0x0BAD); })}});
    }
}

TEST_F(StoryLibDiff, CameraEventDispatchAtEveryBase) {
    for (int n = 1; n <= KT_STORY_OVERLAYS; n++) {
        SCOPED_TRACE(n);
        const KtStoryValues& v = kt_story_overlay(n);
        KtStoryImage im = image(n);
        // List 0: five records, the fourth matching camera (40h, 0Fh);
        // list 1: FFFEh/FFFEh before an exact match; list 2: a = FFFEh with
        // b different, b = FFFFh, then a match.
        kt_story_camera_events(im, 0,
                               {{0x41, 0x0F, handler(0)}, {0x40, 0x0E, handler(1)}, {0x3F, 0x0F, handler(2)},
                                {0x40, 0x0F, handler(3)}, {0xFFFE, 0xFFFE, handler(4)}});
        kt_story_camera_events(im, 1, {{0xFFFE, 0xFFFE, handler(5)}, {0x40, 0x0F, handler(6)}});
        kt_story_camera_events(im, 2, {{0xFFFE, 0x0E, handler(1)}, {0x40, 0xFFFF, handler(2)}, {0xFFFE, 0x0F, handler(7)}});
        const ModuleDescriptor* m = modules[n - 1];
        uint16_t x = (uint16_t)(v.base + 0x89);
        auto new_cx = [](CpuState* c) {
            kt_host_set_byte(c, ANSWER_NEW_CX, 1);
            kt_host_set_word(c, ANSWER_CX, 0x3F);
        };
        diff_expect(diff(im, m, x, kt_story_entry(m, x)),
                    {{"list 0: the fourth", regs(n, 0x0103, 0x00FF, 0)},
                     {"list 0: the wildcard", regs(n, 0x0200, 0x0000, 0)},
                     {"list 1: the first wildcard only", regs(n, 0x0100, 0x00F0, 1)},
                     {"list 2: b differs, b FFFFh", regs(n, 0x0100, 0x00F0, 2)},
                     {"list 2: DH ignored", regs(n, 0x0100, 0x00F0, 2, [](CpuState* c) { kt_host_set_byte(c, ANSWER_DH, 0x77); })},
                     {"service 38 returns another CX", regs(n, 0x0103, 0x00FF, 0, new_cx)}});
        // An empty list 0 and a list 1 with a disarmed record and its lone
        // return (STORY6's table has room for three lists only).
        KtStoryImage other = image(n);
        kt_story_camera_events(other, 0, {});
        kt_story_camera_events(other, 1, {{0, 0, (uint16_t)(v.base + 0x130)}, {0xFFFE, 0xFFFE, handler(4)}});
        diff_expect(diff(other, m, x, kt_story_entry(m, x)),
                    {{"empty", regs(n, 0x0100, 0x00F0, 0)},
                     {"disarmed at (3, 15)", regs(n, 0x0003, 0x000F, 1)},
                     {"disarmed passed at (4, 0)", regs(n, 0x0010, 0x0000, 1)}});
    }
}

TEST_F(StoryLibDiff, SceneIntroResetAndServiceSevenAtEveryBase) {
    for (int n = 1; n <= KT_STORY_OVERLAYS; n++) {
        SCOPED_TRACE(n);
        const KtStoryValues& v = kt_story_overlay(n);
        KtStoryImage im = image(n);
        const ModuleDescriptor* m = modules[n - 1];
        diff_expect(diff(im, m, (uint16_t)(v.base + 0xEB), kt_story_entry(m, v.base + 0xEB), true),
                    {{"intro", regs(n, 0x0400, 0x0080)}});
        if (TranslatedFn f = kt_story_entry(m, v.base + 0xFE)) {
            diff_expect(diff(im, m, (uint16_t)(v.base + 0xFE), f, true),
                        {{"at service 14 with AX 17", regs(n, 0, 0, 0, [](CpuState* c) {
                              c->ax = 17;
                              c->ds = 0x4321;
                          })}});
        }
        if (TranslatedFn f = kt_story_entry(m, v.base + 0x131))
            diff_expect(diff(im, m, (uint16_t)(v.base + 0x131), f, true), {{"trigger", regs(n, 0, 0)}});
    }
}

TEST_F(StoryLibDiff, PatternCycleAndPhaseRoutinesAtEveryBase) {
    for (int n = 1; n <= KT_STORY_OVERLAYS; n++) {
        const KtStoryValues& v = kt_story_overlay(n);
        const ModuleDescriptor* m = modules[n - 1];
        TranslatedFn f = kt_story_entry(m, v.base + 0x13E);
        if (!f) continue;
        SCOPED_TRACE(n);
        KtStoryImage im = image(n);
        uint16_t phase = (uint16_t)(v.base - 0x4A3);
        std::vector<KtDiffCase> cases;
        for (uint8_t p : {0, 1, 2, 3, 7})
            for (uint8_t dl : {0, 1}) {
                std::string name = "phase " + std::to_string(p) + ", DL " + std::to_string(dl);
                cases.push_back({name, regs(n, 0, 0, dl, [this, phase, p](CpuState* c) {
                                     kt_poke8(*c, kt_lin(story.area, phase), p);
                                     c->ds = story.area;
                                 })});
            }
        diff_expect(diff(im, m, (uint16_t)(v.base + 0x13E), f), cases);
        for (uint16_t at : {(uint16_t)(v.base + 0x1A8), (uint16_t)(v.base + 0x1B6)}) {
            std::vector<KtDiffCase> pc;
            for (auto sp : std::vector<std::pair<uint16_t, uint8_t>>{{0x1000, 0}, {0xF000, 3}, {0x0100, 0x45}, {0x8000, 0xFF}})
                pc.push_back({"si " + std::to_string(sp.first) + " phase " + std::to_string(sp.second),
                              regs(n, 0, 0, 0, [this, phase, sp](CpuState* c) {
                                  kt_poke8(*c, kt_lin(story.area, phase), sp.second);
                                  c->si = sp.first;
                              })});
            diff_expect(diff(im, m, at, kt_story_entry(m, at)), pc);
        }
    }
}

TEST_F(StoryLibDiff, MainRoutineAndNineNineteenForms) {
    for (int n = 1; n <= KT_STORY_OVERLAYS; n++) {
        const KtStoryValues& v = kt_story_overlay(n);
        const ModuleDescriptor* m = modules[n - 1];
        SCOPED_TRACE(n);
        KtStoryImage im = image(n);
        kt_story_camera_events(im, 0, {{0x10, 0x02, handler(2)}});
        if (v.main_routine) {
            diff_expect(diff(im, m, v.main_routine, kt_story_entry(m, v.main_routine), true),
                        {{"camera (40h, 20h)", regs(n, 0x40, 0x20)}, {"no match", regs(n, 0, 0)}});
            // The main routine's RETF, where the module has a row for it.
            if (TranslatedFn far_return = kt_story_entry(m, v.main_routine + 9))
                diff_expect(diff(im, m, (uint16_t)(v.main_routine + 9), far_return, true),
                            {{"far return", regs(n, 0, 0)}});
        }
        if (v.reset_9_19) {
            diff_expect(diff(im, m, v.reset_9_19, kt_story_entry(m, v.reset_9_19)),
                        {{"disarm, 9, 19", regs(n, 0, 0, 0, [this](CpuState* c) {
                              kt_poke16(*c, kt_lin(story.area, 0x3300), 0x0040);
                              kt_poke16(*c, kt_lin(story.area, 0x3302), 0x0002);
                          })}});
        }
    }
}

// The cell animations that STORY3's and STORY4's per-frame routines step:
// the strip's phase masked to 0-3 and its half picking the frame, the three
// cells' phase wrapping from 0Ch to 0 and its third picking each table's
// word; each from the phases on both sides of every step and wrap, and from
// bytes no earlier call leaves (the tables' words all distinct, so a word
// picked wrong shows in the service's SI).
TEST_F(StoryLibDiff, CellAnimationsOnBothSidesOfTheirWraps) {
    const std::vector<uint8_t> strip_phases = {0, 1, 2, 3, 4, 5, 0x7F, 0xFE, 0xFF};
    const std::vector<uint8_t> three_phases = {0, 1, 2, 3, 4, 6, 7, 8, 0x0A, 0x0B, 0x0C, 0x0D, 0x0F, 0xFE, 0xFF};
    const struct {
        int n;
        uint16_t entry;
        TranslatedFn fn;
        uint16_t phase;
        uint16_t tables;  // the first of the three cells' three tables (0: the strip)
        size_t cells;     // the service calls of one run
    } anims[] = {
        {3, 0x089C, story3_089c, STORY3_STRIP_PHASE, 0, 12},
        {3, 0x08D3, story3_08d3, STORY3_THREE_PHASE, STORY3_CELLS_1, 3},
        {4, 0x08C1, story4_08c1, STORY4_ONE_PHASE, 0, 1},
        {4, 0x08F8, story4_08f8, STORY4_THREE_PHASE, STORY4_CELLS_1, 3},
    };
    for (const auto& a : anims) {
        SCOPED_TRACE(a.entry);
        KtStoryImage im = image(a.n);
        // Nine words of the tables and the three after them (a phase past
        // 0Bh reads on).
        if (a.tables)
            for (int i = 0; i < 12; i++) kt_story_word(im, (uint16_t)(a.tables + 2 * i), (uint16_t)(0x2100 + 0x0111 * i));
        KtDiffRoutine s = diff(im, modules[a.n - 1], a.entry, a.fn);
        for (uint8_t p : a.tables ? three_phases : strip_phases) {
            std::string name = "phase " + std::to_string(p);
            diff_expect(s, {{name, regs(a.n, 0x0400, 0x0080, 0, [this, a, p](CpuState* c) {
                                 kt_poke8(*c, kt_lin(story.area, a.phase), p);
                             })}});
            // Both runs called service 37 once a cell.
            ASSERT_EQ(story.calls.size(), 2 * a.cells) << name;
            for (const KtStoryCall& k : story.calls) EXPECT_EQ(k.number, 37) << name;
        }
    }
}

// The ring event at every overlay that has it: AL 1 (nothing), the counter
// at the ring's twelve sprites and past them, at the step that stops it and
// after; the single sprite's y below, at and past its limit and its step
// below and at its end, on counts that are multiples of 4 and not; in the
// picked form service 3's CX on both sides of 28h. STORY5's entry at the y
// step as well.
TEST_F(StoryLibDiff, RingEventAtEveryOverlayThatHasIt) {
    const struct {
        int n;
        uint16_t entry;
        TranslatedFn fn;
        uint16_t counter, y, step, angles, radii, limit;
    } rings[] = {
        {1, 0x0A6A, story1_0a6a, STORY1_RING_COUNTER, STORY1_SPRITE_Y, STORY1_SPRITE_STEP, STORY1_RING_ANGLES, STORY1_RING_RADII, 0xAF},
        {2, 0x0D39, story2_0d39, STORY2_RING_COUNTER, STORY2_SPRITE_Y, STORY2_SPRITE_STEP, STORY2_RING_ANGLES, STORY2_RING_RADII, 0x9F},
        {3, 0x0A14, story3_0a14, STORY3_RING_COUNTER, STORY3_SPRITE_Y, STORY3_SPRITE_STEP, STORY3_RING_ANGLES, STORY3_RING_RADII, 0xAF},
        {5, 0x0B43, story5_0b43, STORY5_RING_COUNTER, STORY5_SPRITE_Y, STORY5_SPRITE_STEP, STORY5_RING_ANGLES, STORY5_RING_RADII, 0x9F},
        {6, 0x0BA5, story6_0ba5, STORY6_RING_COUNTER, STORY6_SPRITE_Y, STORY6_SPRITE_STEP, STORY6_RING_ANGLES, STORY6_RING_RADII, 0xAF},
        {7, 0x09DF, story7_09df, STORY7_RING_COUNTER, STORY7_SPRITE_Y, STORY7_SPRITE_STEP, STORY7_RING_ANGLES, STORY7_RING_RADII, 0x9F},
        {8, 0x0C7A, story8_0c7a, STORY8_RING_COUNTER, STORY8_SPRITE_Y, STORY8_SPRITE_STEP, STORY8_RING_ANGLES, STORY8_RING_RADII, 0x9F},
        {10, 0x0FA3, story10_0fa3, STORY10_RING_COUNTER, STORY10_SPRITE_Y, STORY10_SPRITE_STEP, STORY10_RING_ANGLES, STORY10_RING_RADII, 0xAF},
    };
    struct Row {
        uint16_t counter;
        int y;  // from the limit, or 64h with `at_64`
        uint8_t step, al;
        uint16_t cx_3;
        bool at_64;
    };
    const Row rows[] = {
        {10, -60, 0, 1, 0, false},      {0, -60, 0, 0, 0, false},      {0x26, -60, 0, 0, 0x27, false},
        {0x27, -60, 0, 0, 0x28, false}, {0x28, -60, 1, 0, 0x28, false}, {0x33, -20, 0, 0, 0, false},
        {0x34, -20, 0, 0, 0, false},    {0x39, -20, 2, 0, 0x27, false}, {0x3B, -20, 2, 0, 0x29, false},
        {0x3B, -3, 9, 0, 0, false},     {0x40, -2, 0, 0, 0, false},     {0x40, -1, 0, 0, 0x100, false},
        {0x40, 0, 10, 0, 0, false},     {0x43, 1, 11, 0, 0, false},     {0x47, 0, 4, 0, 0, false},
        {0x77, -30, 3, 0, 0, false},    {0x78, 0, 3, 0, 0, false},      {0x79, -30, 3, 0, 0, false},
        {0xFFFF, -30, 0xFF, 0, 0x28, false}, {0x3B, 0, 2, 0, 0, true}, {0x3C, 0, 2, 0, 0x28, true},
        {0x3C, 1, 10, 0, 0, true},      {0x3B, -1, 5, 0, 0, true},
    };
    for (const auto& k : rings) {
        SCOPED_TRACE(k.n);
        KtStoryImage im = image(k.n);
        kt_ring_put(im, kt_ring_tables(), k.angles, k.radii);
        std::vector<KtDiffCase> cases;
        for (const Row& r : rows) {
            const uint16_t y = (uint16_t)((r.at_64 ? 0x64 : k.limit) + r.y);
            std::string name = "counter " + std::to_string(r.counter) + " y " + std::to_string(y) +
                               " step " + std::to_string(r.step) + " AL " + std::to_string(r.al) + " CX of 3 " +
                               std::to_string(r.cx_3);
            cases.push_back({name, regs(k.n, 0, 0, 0, [this, k, r, y](CpuState* c) {
                                 kt_poke16(*c, kt_lin(story.area, k.counter), r.counter);
                                 kt_poke16(*c, kt_lin(story.area, k.y), y);
                                 kt_poke8(*c, kt_lin(story.area, k.step), r.step);
                                 rt_set_lo(&c->ax, r.al);
                                 story.cx_3 = r.cx_3;
                             })});
        }
        const ModuleDescriptor* m = modules[k.n - 1];
        diff_expect(diff(im, m, k.entry, k.fn, true), cases);
        if (k.n == 5) diff_expect(diff(im, m, 0x0C09, story5_0c09, true), cases);
    }
}

// The scene with texts at every overlay that has it, from its start (the
// head's services, the 120 waits, the texts, the 20 waits and 47), and the
// inner entries that STORY3 and STORY8 have: the last text entered after its
// MOV SI with the caller's frame, the last waits with the caller's count,
// the texts after the second with that text's frame; and STORY8's trigger
// handler in each scene state.
TEST_F(StoryLibDiff, TextScenesFromTheirStartsAndInnerEntries) {
    // PUSHA's eight words (AX CX DX BX SP BP SI DI) and DS, ES.
    const std::vector<uint16_t> frame = {0x1111, 0x2222, 0x3333, 0x4444, 0xFEF0, 0x6666, 0x7777, 0x8888, 0x0123, 0x0456};
    const struct {
        int n;
        uint16_t entry;
        TranslatedFn fn;
        std::vector<uint16_t> pushed;
        std::function<void(CpuState*)> more;
    } scenes[] = {
        {1, 0x099E, story1_099e, {}, nullptr},
        {2, 0x0C42, story2_0c42, {}, nullptr},
        {3, 0x0928, story3_0928, {}, nullptr},
        {8, 0x0B6E, story8_0b6e, {}, nullptr},
        {3, 0x09E8, story3_09e8, frame, [](CpuState* c) { c->si = STORY3_TEXT_4; }},
        {3, 0x0A01, story3_0a01, {}, [](CpuState* c) { c->cx = 5; }},
        {3, 0x0A01, story3_0a01, {}, [](CpuState* c) { c->cx = 1; }},
        {8, 0x0C01, story8_0c01, frame, nullptr},
        // A trigger handler of STORY8's scene code in each scene state: the
        // plain forms (a byte register then the service, services in turn).
        {8, 0x0770, story8_0770, {}, [](CpuState* c) { kt_poke8(*c, kt_lin(c->cs, STORY8_SCENE_STATE), 0); }},
        {8, 0x0770, story8_0770, {}, [](CpuState* c) { kt_poke8(*c, kt_lin(c->cs, STORY8_SCENE_STATE), 1); }},
        {8, 0x0770, story8_0770, {}, [](CpuState* c) { kt_poke8(*c, kt_lin(c->cs, STORY8_SCENE_STATE), 2); }},
    };
    for (const auto& k : scenes) {
        SCOPED_TRACE(std::to_string(k.n) + " " + std::to_string(k.entry));
        KtStoryImage im = image(k.n);
        KtDiffRoutine s = diff(im, modules[k.n - 1], k.entry, k.fn, true);
        s.pushed = k.pushed;
        diff_expect(s, {{"scene", regs(k.n, 0x0400, 0x0080, 1, k.more)}});
    }
}

// Scene code that ends in a run of services in turn, each with its own
// return offset: STORY5's end of the second part (40, 33, 31 after the
// host call with AX as it stands).
TEST_F(StoryLibDiff, ServicesInTurnOfTheSceneCode) {
    KtStoryImage im = image(5);
    diff_expect(diff(im, modules[4], 0x0909, story5_0909, true),
                {{"AX 0028h", regs(5, 0x0400, 0x0080, 1, [](CpuState* c) { c->ax = 0x0028; })},
                 {"AX 0007h", regs(5, 0x0400, 0x0080, 0, [](CpuState* c) { c->ax = 0x0007; })}});
}

// The English STORY2's entry at the LOOP of the scene's last waits, with
// the caller's count: the waits left, then service 47 and RETF.
TEST_F(StoryLibDiff, LastWaitsFromTheirLoopInTheEnglishBuild) {
    const KtStoryValues& v = kt_story_overlay_en(2);
    KtStoryImage im = kt_story_scene_image(v, kt_story_scene_listing_of(2), 2);
    kt_story_camera_events(im, 0, {});
    std::vector<KtDiffCase> cases;
    for (uint16_t n : {1, 2, 4})
        cases.push_back({"CX " + std::to_string(n), [this, &v, n](CpuState* c) {
                             entry_regs(c, v, 0x0400, 0x0080);
                             c->cx = n;
                         }});
    diff_expect(diff(im, &en_story2_module, 0x0D2E, en_story2_0d2e, true), cases);
}

// The scene starts that end in the services' start sequence (13, 24, 17,
// 18, then service 0 with the overlay's data segment): each overlay's own
// values and return offsets, each service seen by the host's log.
TEST_F(StoryLibDiff, SceneStartsThroughTheServicesStartSequence) {
    const struct {
        int n;
        uint16_t entry;
        TranslatedFn fn;
    } starts[] = {
        {1, 0x07E6, story1_07e6}, {2, 0x095A, story2_095a}, {4, 0x0823, story4_0823}, {5, 0x091F, story5_091f},
        {6, 0x08E9, story6_08e9}, {7, 0x07DB, story7_07db}, {8, 0x09C1, story8_09c1}, {10, 0x0AEA, story10_0aea},
    };
    for (const auto& k : starts) {
        SCOPED_TRACE(std::to_string(k.n) + " " + std::to_string(k.entry));
        KtStoryImage im = image(k.n);
        diff_expect(diff(im, modules[k.n - 1], k.entry, k.fn, true), {{"start", regs(k.n, 0x0400, 0x0080, 1)}});
    }
}

// The closing boxes that STORY2's and STORY4's closings share: the three
// boxes (service 14), then 21, 17 with the closing's text and 18, in turn,
// both runs alike.
TEST_F(StoryLibDiff, ClosingBoxesOfTheClosingsThatShareThem) {
    const struct {
        int n;
        uint16_t entry;
        TranslatedFn fn;
        bool far_call;  // STORY2's closing is a scene's far-called routine, STORY4's a camera event's
        uint16_t cx, dy;
    } closings[] = {{2, 0x08A5, story2_08a5, true, 0x0400, 0x0080},
                    {4, 0x070C, story4_070c, false, STORY4_CLOSE_X, STORY4_CLOSE_Y}};
    for (const auto& k : closings) {
        SCOPED_TRACE(k.n);
        KtStoryImage im = image(k.n);
        const ModuleDescriptor* m = modules[k.n - 1];
        story.calls.clear();
        diff_expect(diff(im, m, k.entry, k.fn, k.far_call), {{"closing", regs(k.n, k.cx, k.dy)}});
        std::vector<uint16_t> numbers;
        for (size_t i = story.calls.size() / 2; i < story.calls.size(); i++) numbers.push_back(story.calls[i].number);
        const std::vector<uint16_t> boxes = {14, 14, 14, 21, 17, 18};
        auto at = std::search(numbers.begin(), numbers.end(), boxes.begin(), boxes.end());
        EXPECT_NE(at, numbers.end()) << "the boxes' services in turn";
        // The three boxes at rows 3, 4 and 5 (CX), as the closing gives them.
        for (int b = 0; b < 3 && at != numbers.end(); b++)
            EXPECT_EQ(story.calls[story.calls.size() / 2 + (at - numbers.begin()) + b].in.w[2], 3 + b);
    }
}

}  // namespace

}  // namespace storylib_diff_test
