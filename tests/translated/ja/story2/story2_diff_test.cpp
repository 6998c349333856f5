// STORY2's scene code run from its listing by the interpreter against the
// translation, from the same image, registers and host answers, on the edge
// cases of each routine, with the services they call checked against the
// overlay's rules.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story2/story2.h"
#include "translated/programs/programs.h"

namespace story2_diff_test {

namespace {

// Host answers kept in its data segment (restored for the second run).
enum : uint16_t { ANSWER_44 = 0x7000, ANSWER_62 = 0x7001 };

// The eight words in the order PUSHA stores them: AX, CX, DX, BX, SP, BP, SI, DI. Each value
// differs from the others, so a pop into the wrong register shows in the comparison. POPA discards
// the SP word.
const std::vector<uint16_t> pusha_frame = {0x0A0A, 0x0C0C, 0x0D0D, 0x0B0B, 0xFFF0, 0x0E0E, 0x0F0F, 0x0101};

// Each case runs twice from one image, and the fixture's scripts give both runs the same service
// answers. The tests then look at the translated run alone for the model checks, so agreement with
// the listing and agreement with the stated rules are checked separately.
struct Story2Diff : KtStoryTest, ::testing::WithParamInterface<const ModuleDescriptor*> {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay_of(2, GetParam()), kt_story2_scene_listing, 2);

    void SetUp() override {
        KtStoryTest::SetUp();
        // Only DL is answered, DH keeps what the caller had. The answer comes from memory instead
        // of a captured variable, so a case can choose it in its setup.
        story.script[44] = [](CpuState* c) { rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_44)); };
        story.script[62] = [](CpuState* c) {
            rt_set_lo(&c->dx, kt_host_byte(c, ANSWER_62));
            c->cx = (uint16_t)(c->cx + 0x100);  // CX as 62 leaves it goes on
        };
        // Marker values: service 22 is expected to receive exactly this CX and DL, which shows
        // that nothing reloads them between services 35 and 22.
        story.script[35] = [](CpuState* c) { c->cx = 0x0777; rt_set_lo(&c->dx, 0x99); };
        // Another marker: the scripted sequence must hand this CX on to service 45.
        story.script[22] = [](CpuState* c) { c->cx = 0x0888; };
        story.script[48] = [](CpuState*) {};
        story.script[39] = [](CpuState*) {};  // the list index stays 0 for both runs
        kt_story_camera_events(im, 0, {});
        // Indexed by the cycle index. With these values index 0 advances at counter 6, index 1 at
        // 3, and index 3 meets the FFFFh end word, which restarts the cycle at index 0.
        const uint16_t durations[] = {6, 3, 0x0A, 0xFFFF};
        for (int i = 0; i < 4; i++) kt_story_word(im, (uint16_t)(STORY2_DURATIONS + 2 * i), durations[i]);
        // Two records and the end record (its y is the cycle's step word).
        for (int i = 0; i < 2; i++) {
            kt_story_word(im, (uint16_t)(STORY2_POSITIONS + 4 * i), (uint16_t)(0x100 + i));
            kt_story_word(im, (uint16_t)(STORY2_POSITIONS + 4 * i + 2), (uint16_t)(0x2A0 + i));
        }
        kt_story_word(im, STORY2_POSITIONS + 8, 0x8000);
        // The script index counts bytes and grows by one a call, so each word serves two calls:
        // index 2 and index 3 both read 3001h. The end word therefore sits at index 12.
        for (int i = 0; i < 6; i++) kt_story_word(im, (uint16_t)(STORY2_SCRIPT + 2 * i), (uint16_t)(0x3000 + i));
        kt_story_word(im, STORY2_SCRIPT + 12, 0xFFFF);
        for (int i = 0; i < 4; i++) kt_story_word(im, (uint16_t)(STORY2_SLOT_CELLS + 2 * i), (uint16_t)(0x1F00 + i));
        kt_story_word(im, STORY2_SPRITE_X, 0x0123);
        for (int a = 0; a < 256; a++) {
            // Signed pairs, -100 to 99 and -90 to 89, kept as two's complement words (-100 is
            // FF9Ch). The multipliers scatter the values, so a wrong angle index gives a visibly
            // different result.
            kt_story_word(im, (uint16_t)(STORY2_RING_ANGLES + 4 * a), (uint16_t)(int16_t)((a * 37 % 200) - 100));
            kt_story_word(im, (uint16_t)(STORY2_RING_ANGLES + 4 * a + 2), (uint16_t)(int16_t)((a * 53 % 180) - 90));
        }
        for (int r = 0; r < 40; r++) {
            // The two words rise at different rates up to 63F3h and 39E6h at r = 39, so they stay
            // positive as signed words and a swapped pair or wrong radius index shows.
            kt_story_word(im, (uint16_t)(STORY2_RING_RADII + 4 * r), (uint16_t)(0x3000 + 0x155 * r));
            kt_story_word(im, (uint16_t)(STORY2_RING_RADII + 4 * r + 2), (uint16_t)(0x2000 + 0x0AA * r));
        }
    }

    // The setup of most cases: entry registers first, then the default answers (44 gives 1, 62
    // gives 35h), and the case's own changes last, so that these can override both.
    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more = nullptr) {
        return [this, more](CpuState* c) {
            entry_regs(c, kt_story_overlay_of(2, GetParam()), 0x0400, 0x0080);
            kt_host_set_byte(c, ANSWER_44, 1);
            kt_host_set_byte(c, ANSWER_62, 0x35);
            if (more) more(c);
        };
    }
    // Builds on regs(): words are written before bytes, then the case's extra changes run. The
    // lists are captured by value because the returned setup is called after the arguments are
    // gone.
    std::function<void(CpuState*)> pokes(std::vector<std::pair<uint16_t, uint16_t>> words,
                                         std::vector<std::pair<uint16_t, uint8_t>> bytes = {},
                                         std::function<void(CpuState*)> more = nullptr) {
        return regs([this, words, bytes, more](CpuState* c) {
            for (auto& w : words) kt_poke16(*c, kt_lin(story.area, w.first), w.second);
            for (auto& b : bytes) kt_poke8(*c, kt_lin(story.area, b.first), b.second);
            if (more) more(c);
        });
    }
    // The log holds the listing's calls followed by the translation's, so the second half is the
    // translation's. This needs both runs to make equally many calls, and a log of one case only;
    // tests that inspect calls therefore pass one case at a time.
    std::vector<KtStoryCall> translated(uint16_t n) {
        std::vector<KtStoryCall> out;
        for (size_t i = story.calls.size() / 2; i < story.calls.size(); i++)
            if (story.calls[i].number == n) out.push_back(story.calls[i]);
        return out;
    }
    // Services in call order, without 37, 38 and 44. The expected lists in the tests leave these
    // out too; where 37 matters it is counted through translated(37).
    std::vector<uint16_t> translated_numbers() {
        std::vector<uint16_t> out;
        for (size_t i = story.calls.size() / 2; i < story.calls.size(); i++)
            if (story.calls[i].number != 38 && story.calls[i].number != 44 && story.calls[i].number != 37)
                out.push_back(story.calls[i].number);
        return out;
    }
    uint64_t cost(TranslatedFn fn, bool far_call, std::function<void(CpuState*)> setup) {
        return KtStoryTest::cost(im, GetParam(), fn, far_call, setup);
    }
    // The words in pushed serve entries that lie inside a routine and pop what its beginning would
    // have saved. An ordinary entry leaves the list empty.
    void expect(uint16_t entry, TranslatedFn fn, bool far_call, const std::vector<KtDiffCase>& cases,
                std::vector<uint16_t> pushed = {}) {
        KtDiffRoutine s = diff(im, GetParam(), entry, fn, far_call);
        s.pushed = pushed;
        diff_expect(s, cases);
    }
};

// Positions of the registers in the words recorded at a service's entry. Tests that care only
// about BL mask the BX word with FFh.
enum { R_BX = 1, R_CX = 2, R_DX = 3, R_SI = 4, R_DI = 5 };

// The nine handlers differ only in the DX they give service 9; CX is FFFFh for each. The rest of
// the test follows the entries that start or restart the scene's sequences and checks which state
// they leave.
TEST_P(Story2Diff, HandlersAndTheStart) {
    const struct {
        uint16_t off;
        TranslatedFn fn;
        uint16_t dx;
    } handlers[] = {{0x0742, story2_0742, 0xC0}, {0x0752, story2_0752, 0xA0}, {0x0762, story2_0762, 0x80},
                    {0x0772, story2_0772, 0x70}, {0x0782, story2_0782, 0x60}, {0x0792, story2_0792, 0x50},
                    {0x07A2, story2_07a2, 0x40}, {0x07B2, story2_07b2, 0x30}, {0x07F2, story2_07f2, 0xFFFF}};
    for (const auto& h : handlers) {
        expect(h.off, h.fn, true, {{"service 9", regs()}});
        std::vector<KtStoryCall> c9 = translated(9);
        ASSERT_EQ(c9.size(), 1u);
        EXPECT_EQ(c9[0].in.w[R_CX], 0xFFFF);
        EXPECT_EQ(c9[0].in.w[R_DX], h.dx);
    }
    // Step and index start nonzero, so the zeros checked below can only come from the routine's
    // own writes.
    expect(0x0802, story2_0802, true, {{"restart", pokes({{STORY2_CYCLE_STEP, 7}, {STORY2_CYCLE_INDEX, 2}})}});
    EXPECT_EQ(word(STORY2_CYCLE_STEP), 0);
    EXPECT_EQ(word(STORY2_CYCLE_INDEX), 0);
    // 0808h lies six bytes after 0802h and is also run as an entry of its own. The step starts at
    // 7 so that any write to it would show in the comparison.
    expect(0x0808, story2_0808, true, {{"tail", pokes({{STORY2_CYCLE_STEP, 7}})}});
    expect(0x0817, story2_0817, true, {{"second mode", regs()}});
    EXPECT_EQ(translated_numbers(), (std::vector<uint16_t>{39, 9, 32, 28, 29, 30, 0, 4, 2, 7, 43, 15, 40, 33, 31}));
    EXPECT_EQ(byte(STORY2_MODE), 1);
    // A near routine, hence the false. It makes 0A7Fh the main entry, which hands over to the
    // timed cycle at the end of its script.
    expect(0x093D, story2_093d, false, {{"scripted sequence", regs()}});
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0A7F);
    expect(0x095A, story2_095a, true, {{"start", regs()}});
    EXPECT_EQ(translated_numbers(), (std::vector<uint16_t>{77, 43, 39, 13, 24, 17, 18, 0, 4, 2}));
    // FFF6h is a delay of ten silent frames: the counter passes FFF6h to FFFFh and wraps to 0,
    // where the cycle's first service is called.
    EXPECT_EQ(word(STORY2_CYCLE_STEP), 0xFFF6);
    EXPECT_EQ(byte(STORY2_MODE), 0);
    expect(0x09E0, story2_09e0, true, {{"plain", regs()}});
}

// Follows the chain of main entries: the closing installs 0B11h, the third call of that installs
// 0B75h, and its last frame installs 09E0h. Service 9 gets DX 0 from the closing itself, but 0908h
// passes on the DX it was entered with.
TEST_P(Story2Diff, ClosingAndItsEnd) {
    expect(0x08A5, story2_08a5, true, {{"closing", regs()}});
    std::vector<KtStoryCall> c9 = translated(9);
    ASSERT_EQ(c9.size(), 1u);
    EXPECT_EQ(c9[0].in.w[R_DX], 0);
    EXPECT_EQ(word(STORY_MAIN_ENTRY), 0x0B11);
    expect(0x0908, story2_0908, true, {{"DX 1234h", regs([](CpuState* c) { c->dx = 0x1234; })}});
    c9 = translated(9);
    ASSERT_EQ(c9.size(), 1u);
    EXPECT_EQ(c9[0].in.w[R_DX], 0x1234);
    // After the closing: three calls of 0B11h (8, 9, 10 calls of 12), then
    // 0B75h until its counter reaches 20h.
    KtDiffRoutine s = diff(im, GetParam(), 0x0B11, story2_0b11, true);
    for (uint8_t n = 0; n < 3; n++) {
        diff_expect(s, {{"call " + std::to_string(n), pokes({}, {{STORY2_CLOSE_CALLS, n}})}});
        EXPECT_EQ(translated(12).size(), 8u + n);
        // Zero means the entry word was left as the image had it; only the call that starts with
        // the counter at 2 replaces it.
        EXPECT_EQ(word(STORY_MAIN_ENTRY), n == 2 ? 0x0B75 : 0);
    }
    s = diff(im, GetParam(), 0x0B75, story2_0b75, true);
    // The first frame, the end of a group of four, and the last frame. DI moves by 3 every four
    // frames: 61h at 0, 64h at 7, 76h at 1Fh.
    for (uint8_t n : {0, 7, 0x1F}) {
        diff_expect(s, {{"frame " + std::to_string(n), pokes({}, {{STORY2_CLOSE_FRAMES, n}})}});
        std::vector<KtStoryCall> c12 = translated(12);
        ASSERT_EQ(c12.size(), 1u);
        EXPECT_EQ(c12[0].in.w[R_DI], 0x61 + 3 * (n >> 2));
        EXPECT_EQ(word(STORY_MAIN_ENTRY), n == 0x1F ? 0x09E0 : 0);
    }
}

// One call of the cycle for each kind of counter value. A counter above 8000h is a silent delay, 0
// to 2 call service 34, 3 calls 36, and from 4 on the counter is compared with the duration at the
// current index.
TEST_P(Story2Diff, TimedCycle) {
    struct Row {
        const char* name;
        uint16_t step, index;
        std::vector<uint16_t> services;  // of the cycle
        uint16_t step_after, index_after;
    };
    // The increment comes after everything else, so an advance leaves step 1, not 0. At index 0
    // the duration is 6: step 6 calls 35 and 22, resets the step, adds one and moves to index 1.
    // The end word restarts before the step is acted on, so step 9 at index 3 behaves as step 0.
    const Row rows[] = {
        {"delay FFF6h", 0xFFF6, 0, {}, 0xFFF7, 0},
        {"delay FFFFh: the last silent frame", 0xFFFF, 0, {}, 0, 0},
        {"step 0", 0, 0, {34}, 1, 0},
        {"step 1", 1, 0, {34}, 2, 0},
        {"step 3", 3, 0, {36}, 4, 0},
        {"step 5, table 6", 5, 0, {}, 6, 0},
        {"step 6 reaches 6", 6, 0, {35, 22}, 1, 1},
        {"table 3: step 4 advances", 4, 1, {35, 22}, 1, 2},
        {"table FFFFh: restart and step 0", 9, 3, {34}, 1, 0},
    };
    KtDiffRoutine s = diff(im, GetParam(), 0x09EA, story2_09ea, true);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        diff_expect(s, {{r.name, pokes({{STORY2_CYCLE_STEP, r.step}, {STORY2_CYCLE_INDEX, r.index}})}});
        EXPECT_EQ(translated_numbers(), r.services);
        EXPECT_EQ(word(STORY2_CYCLE_STEP), r.step_after);
        EXPECT_EQ(word(STORY2_CYCLE_INDEX), r.index_after);
        std::vector<KtStoryCall> c34 = translated(34);
        if (!c34.empty()) {
            // step_after - 1 is the step that was actually played. Taking it from r.step would
            // fail on the restart row, where 9 is replaced by 0 first.
            EXPECT_EQ(c34[0].in.w[R_SI], STORY2_CYCLE_34_SI + 3 * (r.step_after - 1));
        }
        std::vector<KtStoryCall> c22 = translated(22);
        if (!c22.empty()) {
            EXPECT_EQ(c22[0].in.w[R_CX], 0x0777);  // as 35 left it
            EXPECT_EQ(c22[0].in.w[R_DX], 0x0099);
            EXPECT_EQ(c22[0].in.w[R_BX], 0x25);
        }
    }
}

// The timed cycle at every counter from the start's FFF6h to 4, with the
// cycle length above, at and below the counter and FFFFh: the services and
// the instruction counts its description states, the translation against
// the listing.
TEST_P(Story2Diff, TimedCycleAtEveryCounterAndLength) {
    // Expected result of one call; own leaves out the instructions of the library routines it
    // calls.
    struct Model {
        std::vector<uint16_t> services;
        uint64_t own;
        uint16_t step_after, index_after;
    };
    // From the description: 10 up to the length test, +2 for its reset,
    // +2 for the test of the counter, then +2 and +3 (c = 3), +11 (c < 3)
    // or +3 (c > 3) with +16 when the cycle advances; +2 for the end.
    auto model = [](uint16_t c, uint16_t length) {
        // Traced for counter 6 and length 6: 10 + 2 + 2 + 3 + 16 = 33, services 35 and 22, step 1,
        // index 1. For FFF6h and length 6 it stops at 12 with no service.
        Model m{{}, 10, 0, 0};
        uint16_t index = 0;
        // The reset precedes the delay test, so even a counter of FFFFh with this length plays
        // step 0 and leaves step 1.
        if (length == 0xFFFF) m.own += 2, c = 0;
        m.own += 2;
        if (c <= 0x8000) {
            m.own += 2;
            if (c == 3) m.own += 3, m.services = {36};
            else if (c < 3) m.own += 11, m.services = {34};
            else {
                m.own += 3;
                // Reached only from counter 4 on: a counter of 3 calls service 36 even when the
                // length is 3 or less.
                if (c >= length) m.own += 16, m.services = {35, 22}, index = 1, c = 0;
            }
        }
        m.step_after = (uint16_t)(c + 1);
        m.index_after = index;
        return m;
    };
    // Service 44 answers 0 here, which keeps the animation from taking its pattern path and its
    // cost from changing between inputs.
    auto input = [this](uint16_t c, uint16_t length) {
        return pokes({{STORY2_CYCLE_STEP, c}, {STORY2_CYCLE_INDEX, 0}, {STORY2_DURATIONS, length}}, {},
                     [](CpuState* c) { kt_host_set_byte(c, ANSWER_44, 0); });
    };
    KtDiffRoutine s = diff(im, GetParam(), 0x09EA, story2_09ea, true);
    // The library routines it calls cost the same on every input: measured
    // once, on a counter above 8000h.
    uint64_t callees = cost(story2_09ea, true, input(0xFFF6, 6)) - model(0xFFF6, 6).own;
    std::vector<uint16_t> counters;
    // The loop variable is 32 bits wide because a 16-bit one would wrap from FFFFh to 0 and never
    // end the loop.
    for (uint32_t c = 0xFFF6; c <= 0xFFFF; c++) counters.push_back((uint16_t)c);
    for (uint16_t c = 0; c <= 4; c++) counters.push_back(c);
    for (uint16_t c : counters) {
        // The casts wrap at 16 bits: for counter 0 the third length is FFFFh, the restart, and for
        // counter FFFFh the first is 0, which the delay never looks at.
        for (uint16_t length : {(uint16_t)(c + 1), c, (uint16_t)(c - 1), (uint16_t)0xFFFF}) {
            std::string name = "counter " + std::to_string(c) + ", length " + std::to_string(length);
            SCOPED_TRACE(name);
            Model m = model(c, length);
            diff_expect(s, {{name, input(c, length)}});
            EXPECT_EQ(translated_numbers(), m.services);
            EXPECT_EQ(word(STORY2_CYCLE_STEP), m.step_after);
            EXPECT_EQ(word(STORY2_CYCLE_INDEX), m.index_after);
            EXPECT_EQ(cost(story2_09ea, true, input(c, length)) - callees, m.own);
        }
    }
}

// The stated instruction counts of the closing, the fifteen passes, the
// scripted sequence and the steps after the closing.
TEST_P(Story2Diff, StatedCounts) {
    auto plain = [](CpuState*) {};
    // 08A5h: 56 of its own, with its save (7) and its disarm (12); 0908h 20.
    EXPECT_EQ(cost(story2_08a5, true, plain), 56u + 7 + 12);
    EXPECT_EQ(cost(story2_0908, true, plain), 20u);
    // 0BB6h: 4 in the second mode; else 3, +5 (AL 0) or +6, 24 a pass, +1.
    EXPECT_EQ(cost(story2_0bb6, true, [this](CpuState*) { set_byte(STORY2_MODE, 1); }), 4u + 7);
    EXPECT_EQ(cost(story2_0bb6, true, [](CpuState* c) { c->ax = 0; }), 3u + 5 + 24 * 15 + 1 + 7);
    EXPECT_EQ(cost(story2_0bb6, true, [](CpuState* c) { c->ax = 1; }), 3u + 6 + 24 * 15 + 1 + 7);
    // 0A7Fh: 9 to the pair test; the pair step 7, +4 at its end record, +10;
    // 11 for the script word; 6 at its end, else 3; 1 for the RETF.
    auto seq = [this](uint16_t index, uint8_t script) {
        return [this, index, script](CpuState* c) {
            set_word(STORY2_POSITION_INDEX, index);
            set_byte(STORY2_SCRIPT_INDEX, script);
            kt_host_set_byte(c, ANSWER_44, 0);
        };
    };
    uint64_t callees = cost(story2_0a7f, true, seq(0xFFFF, 0)) - (9 + 11 + 3 + 1);
    EXPECT_EQ(cost(story2_0a7f, true, seq(1, 0)) - callees, 9u + 7 + 10 + 11 + 3 + 1);
    EXPECT_EQ(cost(story2_0a7f, true, seq(2, 0)) - callees, 9u + 7 + 4 + 10 + 11 + 3 + 1);
    EXPECT_EQ(cost(story2_0a7f, true, seq(0xFFFF, 12)) - callees, 9u + 11 + 6 + 1);
    // 0B11h: 10 before its loop, 14 a pass, 14 after it, +1 installing 0B75h.
    auto pass = [this](uint8_t n) {
        return [this, n](CpuState* c) {
            set_byte(STORY2_CLOSE_CALLS, n);
            kt_host_set_byte(c, ANSWER_44, 0);
        };
    };
    // Call n makes 7 + n passes of the loop. The third call, n = 2, costs one instruction more
    // because it installs the next main entry.
    callees = cost(story2_0b11, true, pass(0)) - (10 + 14 * 7 + 14 + 1);
    EXPECT_EQ(cost(story2_0b11, true, pass(1)) - callees, 10u + 14 * 8 + 14 + 1);
    EXPECT_EQ(cost(story2_0b11, true, pass(2)) - callees, 10u + 14 * 9 + 14 + 1 + 1);
    // 0C42h: 29 to the first wait, 5 a pass, the four texts of 15 each and
    // the MOV CX between the waits, 4 after the second.
    EXPECT_EQ(cost(story2_0c42, true, plain), 29u + 5 * 120 + (4 * 15 + 1) + 5 * 20 + 4 + 7);
    // 0B75h: 19, +1 installing 09E0h, +1 for the RETF.
    auto frame = [this](uint8_t n) {
        return [this, n](CpuState* c) {
            set_byte(STORY2_CLOSE_FRAMES, n);
            kt_host_set_byte(c, ANSWER_44, 0);
        };
    };
    callees = cost(story2_0b75, true, frame(0)) - (19 + 1);
    EXPECT_EQ(cost(story2_0b75, true, frame(0x1F)) - callees, 19u + 1 + 1);
}

// The sequence has two independent indices: one over position records, stepped only when it is not
// FFFFh, and one over the script, stepped until the end word.
TEST_P(Story2Diff, ScriptedSequence) {
    struct Row {
        const char* name;
        uint16_t index;
        uint8_t script;
        std::vector<uint16_t> services;
        uint16_t x;  // CX of 22 (none when no position step)
        uint16_t index_after;
        uint8_t script_after;
        uint16_t main_after;
    };
    // At the 8000h record the routine takes record 0 (x 100h) but leaves index 0, so the next call
    // uses record 0 again and only then goes on to 1. At script index 12 service 42 is not called,
    // a second 45 takes its place, the index stays and the timed cycle becomes the main entry.
    const Row rows[] = {
        {"no position step", 0xFFFF, 0, {36, 42}, 0, 0xFFFF, 1, 0},
        {"record 1", 1, 3, {36, 22, 45, 42}, 0x101, 2, 4, 0},
        {"the 8000h record", 2, 5, {36, 22, 45, 42}, 0x100, 0, 6, 0},
        {"script FFFFh", 0, 12, {36, 22, 45, 45}, 0x100, 1, 12, 0x09EA},
    };
    KtDiffRoutine s = diff(im, GetParam(), 0x0A7F, story2_0a7f, true);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        diff_expect(s, {{r.name, pokes({{STORY2_POSITION_INDEX, r.index}}, {{STORY2_SCRIPT_INDEX, r.script}})}});
        EXPECT_EQ(translated_numbers(), r.services);
        EXPECT_EQ(word(STORY2_POSITION_INDEX), r.index_after);
        EXPECT_EQ(byte(STORY2_SCRIPT_INDEX), r.script_after);
        EXPECT_EQ(word(STORY_MAIN_ENTRY), r.main_after);
        std::vector<KtStoryCall> c45 = translated(45);
        // An x of 0 doubles as the mark for a row without a position step, which works because the
        // records' x values start at 100h.
        if (r.x) {
            std::vector<KtStoryCall> c22 = translated(22);
            ASSERT_EQ(c22.size(), 1u);
            EXPECT_EQ(c22[0].in.w[R_CX], r.x);
            EXPECT_EQ(c45[0].in.w[R_CX], 0x0888);  // as 22 left it
        }
        if (r.main_after) {
            // The closing call of 45 gets CX 0, unlike the earlier one, which still carries the
            // value service 22 left.
            EXPECT_EQ(c45.back().in.w[R_CX], 0);
        }
        std::vector<KtStoryCall> c42 = translated(42);
        if (!c42.empty()) {
            EXPECT_EQ(c42[0].in.w[R_SI], 0x3000 + r.script / 2);
        }
    }
}

// The passes run in the first mode only and the slot animation in the second only, so the two
// never act in the same mode.
TEST_P(Story2Diff, FifteenPassesAndTheSlotAnimation) {
    KtDiffRoutine s = diff(im, GetParam(), 0x0BB6, story2_0bb6, true);
    diff_expect(s, {{"second mode", pokes({}, {{STORY2_MODE, 1}})}});
    EXPECT_EQ(story.calls.size(), 0u);
    diff_expect(s, {{"first mode, AL 1", regs([](CpuState* c) { c->ax = 0x0001; })}});
    std::vector<KtStoryCall> c46 = translated(46);
    ASSERT_EQ(c46.size(), 15u);
    // BL depends on the AL at entry: 0Fh for 1, and 05h for 0 in the case further down.
    EXPECT_EQ(c46[0].in.w[R_BX] & 0xFF, 0x0F);
    // DL 35h: AX = (0 - 35h) AND 1Ch = 08h.
    for (int k = 0; k < 15; k++) {
        // Service 62 is given 2Ah * k in CX and its script adds 100h, so the 100h here proves that
        // the returned CX is used. For k = 14 SI is 24Ch + 100h + 8 = 354h, and DI is DL + 19h =
        // 4Eh.
        EXPECT_EQ(c46[k].in.w[R_SI], 0x2A * k + 0x100 + 8) << k;
        EXPECT_EQ(c46[k].in.w[R_CX], 0x2A * k + 0x100 + 8 + 4) << k;
        EXPECT_EQ(c46[k].in.w[R_DI], 0x35 + 0x19) << k;
    }
    diff_expect(s, {{"DL 0", regs([](CpuState* c) {
                         c->ax = 0;
                         kt_host_set_byte(c, ANSWER_62, 0);
                     })}});
    c46 = translated(46);
    ASSERT_EQ(c46.size(), 15u);
    EXPECT_EQ(c46[0].in.w[R_BX] & 0xFF, 0x05);
    EXPECT_EQ(c46[3].in.w[R_SI], 0x2A * 3 + 0x100);
    EXPECT_EQ(c46[3].in.w[R_DI], 0x19);
    // The one-slot animation acts only in the second mode.
    s = diff(im, GetParam(), 0x0C12, story2_0c12);
    // Mode 2 is included to show that the test is for exactly 1, not for nonzero. In mode 1 a
    // counter of 7 wraps to 0, and so the first cell, 1F00h, is shown.
    for (uint8_t mode : {0, 1, 2}) {
        diff_expect(s, {{"mode " + std::to_string(mode), pokes({}, {{STORY2_MODE, mode}, {STORY2_SLOT_COUNTER, 7}})}});
        EXPECT_EQ(byte(STORY2_SLOT_COUNTER), mode == 1 ? 0 : 7);
        std::vector<KtStoryCall> c37 = translated(37);
        ASSERT_EQ(c37.size(), mode == 1 ? 1u : 0u);
        if (mode == 1) {
            EXPECT_EQ(c37[0].in.w[R_SI], 0x1F00);
        }
    }
}

TEST_P(Story2Diff, AnimationStepAndItsInnerEntries) {
    expect(0x0C01, story2_0c01, false,
           {{"no pattern", regs([](CpuState* c) { kt_host_set_byte(c, ANSWER_44, 0); })}, {"pattern", regs()}});
    // DL 0 from 44: no 37 of the pattern cycle, the phase kept; 0C12h still runs.
    diff_expect(diff(im, GetParam(), 0x0C01, story2_0c01),
                {{"DL 0, second mode", pokes({}, {{STORY2_MODE, 1}, {STORY2_PHASE, 2}}, [](CpuState* c) {
                      kt_host_set_byte(c, ANSWER_44, 0);
                  })}});
    // This single call comes from the slot animation at 0C12h, since the pattern cycle was
    // skipped.
    EXPECT_EQ(translated(37).size(), 1u);
    EXPECT_EQ(byte(STORY2_PHASE), 2);
    // The inner entries start after the outer routine's saves, so the stack is prepared by hand:
    // the PUSHA words, one more word on top for 0C0Fh, and a second for 0C08h.
    std::vector<uint16_t> frame = pusha_frame;
    frame.push_back(0x2DD2);
    expect(0x0C0F, story2_0c0f, false, {{"pops", regs()}}, frame);
    frame.push_back(0x2EE2);
    expect(0x0C08, story2_0c08, false, {{"first call", regs([](CpuState* c) { c->ds = c->cs; })}}, frame);
}

// The scene installs the ring routine 0D39h as the event entry; the rows then run single calls of
// that routine.
TEST_P(Story2Diff, SceneAndRing) {
    expect(0x0C42, story2_0c42, true, {{"scene", regs()}});
    EXPECT_EQ(translated(48).size(), 140u);
    EXPECT_EQ(translated(64).size(), 4u);
    EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0D39);
    struct Row {
        const char* name;
        uint16_t counter, y;
        uint8_t step, al;
        uint16_t counter_after, y_after;
        uint8_t step_after;
    };
    // With AL 1 nothing moves. Otherwise the counter rises to at most 78h, and the sprite step
    // rises when the new counter is a multiple of 4: 3Bh becomes 3Ch and steps, 39h becomes 3Ah
    // and does not. A counter of 78h on entry steps nothing. In the rows past 28h, y moves by 2
    // but stops at 9Fh, so 9Eh gives 9Fh and not A0h.
    const Row rows[] = {
        {"AL 1", 10, 100, 0, 1, 10, 100, 0},
        {"counter 27h", 0x27, 100, 0, 0, 0x28, 100, 1},
        {"counter 77h", 0x77, 0x9F, 3, 0, 0x78, 0x9F, 4},
        {"counter 78h stays", 0x78, 0x9F, 10, 0, 0x78, 0x9F, 10},
        {"y 9Eh", 0x40, 0x9E, 0, 0, 0x41, 0x9F, 0},
        {"y 64h, multiple of 4", 0x3B, 0x64, 2, 0, 0x3C, 0x66, 3},
        {"y 64h, not a multiple", 0x39, 0x64, 2, 0, 0x3A, 0x66, 2},
    };
    KtDiffRoutine s = diff(im, GetParam(), 0x0D39, story2_0d39, true);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        diff_expect(s, {{r.name, pokes({{STORY2_RING_COUNTER, r.counter}, {STORY2_SPRITE_Y, r.y}},
                                       {{STORY2_SPRITE_STEP, r.step}},
                                       [r](CpuState* c) { rt_set_lo(&c->ax, r.al); })}});
        EXPECT_EQ(word(STORY2_RING_COUNTER), r.counter_after);
        EXPECT_EQ(word(STORY2_SPRITE_Y), r.y_after);
        EXPECT_EQ(byte(STORY2_SPRITE_STEP), r.step_after);
    }
}

// Every test runs once for each of the two builds, with the build's name in place of a pointer
// value in the test name.
INSTANTIATE_TEST_SUITE_P(Builds, Story2Diff, ::testing::Values(&story2_module, &en_story2_module),
                         [](const ::testing::TestParamInfo<const ModuleDescriptor*>& i) {
                             return std::string(kt_story_build_name(i.param));
                         });

}  // namespace

}  // namespace story2_diff_test
