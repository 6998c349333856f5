// The main routine's small routines of the English build against their
// instructions rebuilt at their offsets and run by the interpreter: the
// decimal reader of the command tail and the frame pacing. Both runs must
// agree in registers, memory, instruction counts and polling points.
#include <gtest/gtest.h>

#include <map>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/en/jo/en_jo_main_listing.h"
#include "tests/translated/en/jo/en_jo_system_listing.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_main_diff_test {

namespace {

// Lays the four rebuilt pieces over the placed program, so that a case can run the instructions at
// an offset next to the translated function. The tests then check twice: the two runs against each
// other through r.difference, and the translation's registers and polling points against expected
// values, since two equal runs could still both be wrong.
struct EnJoMainDiff : KtJoTest {
    EnJoMainDiff() { program = &en_jo_module; }
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        // Each `at` is where a piece's first byte goes in the image. The entries the tests use may
        // lie further in: 0EC3h is reached through the piece placed at 0E10h, 5154h through the
        // one at 5150h.
        const struct {
            std::string source;
            uint16_t at;
        } pieces[] = {{en_jo_frame_wait_listing(), 0x018D},
                      {en_jo_read_decimal_listing(), 0x08FE},
                      {en_jo_setup_listing(), 0x0E10},
                      {en_jo_random_services_listing(), 0x5150}};
        for (const auto& piece : pieces) {
            KtBytes bytes;
            std::string error;
            // A fatal failure in SetUp keeps the test body from running, so no case compares
            // against an image with a piece left out.
            ASSERT_TRUE(kt_nasm(piece.source, &bytes, &error)) << error;
            kt_image_put(image, piece.at, bytes);
        }
    }
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s = kt_diff_routine(twin, image, entry, fn);
        s.seg = L;
        s.callees = {{0x15AE, jo_get_vsync_counter}};
        return s;
    }
    // `more` runs last and may therefore override the segments and stack set here. It is called
    // without a test for empty, so every case has to pass one. Registers not named here are left
    // alone; a case that checks one sets it first.
    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more) {
        return [this, more](CpuState* c) {
            c->ds = c->es = data_seg();
            c->ss = (uint16_t)(L + JO_SEG_STACK);
            c->sp = JO_STACK_TOP;
            more(c);
        };
    }
};

TEST_F(EnJoMainDiff, DecimalReaderAgreesWithItsInstructions) {
    // The text from the character after the first (the main routine starts
    // at 0082h, past the tail's leading blank).
    struct Case {
        const char* tail;
        bool df;
        uint8_t al;
        // Set when no digit was found at the start. 2Fh and 3Ah, the neighbours of the digits, are
        // tried for this. The value itself is kept to eight bits: 300 gives 300 - 256 = 44 and no
        // carry.
        bool cf;
        // The steps fit one read per character, the ending one included, and then one step back:
        // 300 takes four reads and gives +3. With DF set the three reads go down but the last step
        // does too, hence -4.
        int si_step;  // SI after, from where it started
    } cases[] = {
        {" 3", false, 3, false, 1},       {" 0", false, 0, false, 1},    {"x", false, 0, true, 0},
        {" x", false, 0, true, 0},        {" 300", false, 44, false, 3}, {"12", false, 2, false, 1},
        {" /", false, 0, true, 0},        {" :", false, 0, true, 0},     {" 99A", false, 99, false, 2},
        {" 12", true, 21, false, -4},  // DF set: read from the 2 backwards
    };
    const uint16_t text = 0xA400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        // Forward cases start at the second character, so "12" yields only 2 and "x" starts on the
        // 0Dh behind it. The backward case starts on its last digit.
        const uint16_t start = (uint16_t)(text + (c.df ? 2 : 1));
        KtDiffResult r = kt_diff_case(cpu, routine(0x08FE, jo_read_tail_number),
                                      {c.tail, regs([&](CpuState* cp) {
                                           kt_poke_str(*cp, kt_lin(data_seg(), text), c.tail, false);
                                           // The 0Dh ends a number that reaches the end of the
                                           // text; without it the reader would go on into whatever
                                           // the memory holds there.
                                           kt_poke8(*cp, kt_lin(data_seg(), (uint16_t)(text + strlen(c.tail))), 0x0D);
                                           if (c.df) cp->flags |= RT_DF;
                                           cp->si = start;
                                           // A marker in both halves, so that the check of BX
                                           // below shows BH cleared and, where no digit was found,
                                           // BL too.
                                           cp->bx = 0xEEEE;
                                       })});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        // The order of w is AX, BX, CX, DX, SI, with the flags at 12.
        const KtRegs& t = r.translation.regs;
        EXPECT_EQ(t.w[0] & 0xFF, c.al);
        EXPECT_EQ((t.w[12] & RT_CF) != 0, c.cf);
        EXPECT_EQ(t.w[4], (uint16_t)(start + c.si_step));
        EXPECT_EQ(t.w[1], c.cf ? 0 : c.al);  // BX: BH 0, BL the value
    }
}

TEST_F(EnJoMainDiff, FrameWaitAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        // The wait ends once the counter has reached vsyncs, so 5 against 3 passes at once, as
        // does 0 against 0.
        uint16_t vsyncs, counter;
        int passes;  // visits of 0194h; a wait that goes on is stopped at the fourth
    } cases[] = {
        {"no pacing", 0, 0, 1},
        {"one vertical sync, counted", 1, 1, 1},
        {"three, five counted", 3, 5, 1},
        {"three, two counted: waits", 3, 2, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRoutine s = routine(0x018D, jo_frame_wait);
        // With 2 counted of 3 the routine would not return, as the counter keeps its value during
        // the run; both runs are cut off at the same visit instead.
        if (c.passes > 1) {
            s.stop_key = 0x0194;
            s.stop_count = c.passes;
        }
        KtDiffResult r = kt_diff_case(cpu, s, {c.name, regs([&](CpuState* cp) {
                                                   rt_write16(cp, data_seg(), JO_FRAME_VSYNCS, c.vsyncs);
                                                   // The counter lies in the load segment, the number
                                                   // it is compared with in the data segment.
                                                   rt_write16(cp, L, JO_VSYNC_COUNTER, c.counter);
                                                   cp->flags &= (uint16_t)~RT_IF;
                                               })});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, c.passes > 1 ? "stop" : "return");
        ASSERT_EQ(r.translation.polls.size(), (size_t)c.passes);
        for (const KtPoll& p : r.translation.polls) EXPECT_EQ(p.key & 0xFFFF, 0x0194u);
        EXPECT_EQ(r.translation.regs.w[0], c.counter);
    }
}

TEST_F(EnJoMainDiff, RandomNumberAgreesWithItsInstructions) {
    // The state as the mixing pass leaves it decides the count and the
    // subtractions: zeros below a top byte FFh stay so (the top FFh after
    // it); FFh with zeros above it turns into sixteen FFh.
    struct Case {
        const char* name;
        uint8_t dh, top;
        bool all_ff;
        // -1 leaves the number of subtractions unchecked. For range 1 the top byte FFh is brought
        // below 1 by taking 1 away 255 times.
        int reduce_passes;  // visits of 0F01h
    } cases[] = {
        {"no range: the state left", 0, 0x12, false, 0},
        {"range 1, top byte FFh: 255 subtractions", 1, 0xFF, false, 255},
        {"every byte FFh at the count: it wraps all sixteen", 7, 0, true, -1},
        {"range 10", 10, 0x37, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtBytes state = kt_pattern(16, 61);
        KtDiffResult r = kt_diff_case(cpu, routine(0x0EC3, jo_random), {c.name, regs([&](CpuState* cp) {
                                          for (int i = 0; i < 16; i++) {
                                              // Byte 0 is the top byte. Range 1 needs zeros below
                                              // it so that mixing cannot change it; the other
                                              // cases take the pattern. The all-FFh case replaces
                                              // both choices, and its `top` goes unused.
                                              uint8_t v = i == 0 ? c.top : c.dh == 1 ? 0 : state[i];
                                              if (c.all_ff) v = i == 15 ? 0xFF : 0;
                                              rt_write8(cp, L, (uint16_t)(JO_RANDOM_STATE + i), v);
                                          }
                                          // DH is the range, and 55h marks DL, which must be
                                          // overwritten even when the range is 0.
                                          cp->dx = (uint16_t)(c.dh << 8 | 0x55);
                                          cp->ax = 0x1111;
                                          cp->cx = 0x3333;
                                      })});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        const KtRegs& t = r.translation.regs;
        // No byte is below 0, so range 0 is left out here and its DL is checked for 0 further
        // down.
        if (c.dh) {
            EXPECT_LT(t.w[3] & 0xFF, c.dh);
        }
        EXPECT_EQ(t.w[3] >> 8, c.dh);
        EXPECT_EQ(t.w[0], 0x1111);
        EXPECT_EQ(t.w[2], 0x3333);
        // Visits counted by offset. An offset never visited reads as 0, which the checks for no
        // range rely on.
        std::map<uint16_t, int> keys;
        for (const KtPoll& p : r.translation.polls) keys[(uint16_t)p.key]++;
        EXPECT_EQ(keys[0x0EE7], c.dh ? 15 : 0);
        if (c.reduce_passes >= 0) {
            EXPECT_EQ(keys[0x0F01], c.reduce_passes);
        }
        // The count starts at byte 15 and carries upwards: with sixteen FFh each byte wraps to
        // 00h, which takes sixteen visits, and the last byte shows the wrap.
        if (c.all_ff) {
            EXPECT_EQ(keys[0x0EF4], 16);
            EXPECT_EQ(kt_peek8(*cpu, kt_lin(L, JO_RANDOM_STATE + 15)), 0x00);
        }
        if (!c.dh) {
            EXPECT_EQ(t.w[3] & 0xFF, 0);
            EXPECT_EQ(kt_peek8(*cpu, kt_lin(L, JO_RANDOM_STATE)), c.top);  // untouched
            EXPECT_EQ(t.w[12], r.listing.regs.w[12]);
        }
    }
}

TEST_F(EnJoMainDiff, RandomServicesAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        // For the pair service DH is n and DL the mode. For the single number DH is the range
        // itself and DL only a marker to be overwritten.
        uint8_t dh, dl;
        // Mode 0 includes n, so the range is n + 1 in eight bits: 3 gives 4, FFh gives 0. Mode 1
        // takes n as it is.
        uint8_t range;  // AH after the pair service (both numbers below it); 0: DH = DL = 0
        int returns;    // visits of 5173h
    } cases[] = {
        {"one number below 7", 0x5150, jo_5150, 7, 0x99, 7, 0},
        {"mode 0, n = FFh: the range wraps, both 0", 0x5154, jo_5154, 0xFF, 0, 0, 1},
        {"mode 0, n = 3: both up to 3", 0x5154, jo_5154, 3, 0, 4, 1},
        {"mode 1, n = 3: both below 3", 0x5154, jo_5154, 3, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtBytes state = kt_pattern(16, 77);
        // The state is written within the setup because drawing numbers changes it; each case
        // starts from the same sixteen bytes, whatever the one before left.
        KtDiffResult r = kt_diff_case(cpu, routine(c.entry, c.fn), {c.name, regs([&](CpuState* cp) {
                                          for (int i = 0; i < 16; i++)
                                              rt_write8(cp, L, (uint16_t)(JO_RANDOM_STATE + i), state[i]);
                                          cp->dx = (uint16_t)(c.dh << 8 | c.dl);
                                          cp->ax = 0x1111;
                                          cp->cx = 0x3333;
                                          cp->si = 0x5555;
                                      })});
        EXPECT_EQ(r.difference, "");
        EXPECT_EQ(r.listing.end, "return");
        const KtRegs& t = r.translation.regs;
        EXPECT_EQ(t.w[2], 0x3333);
        EXPECT_EQ(t.w[4], 0x5555);
        int visits = 0;
        for (const KtPoll& p : r.translation.polls) visits += (uint16_t)p.key == 0x5173;
        EXPECT_EQ(visits, c.returns);
        // The single service keeps AX and DH, while the pair service returns results in both, so
        // the checks below do not apply to it.
        if (c.entry == 0x5150) {
            EXPECT_LT(t.w[3] & 0xFF, c.range);
            EXPECT_EQ(t.w[3] >> 8, c.dh);
            EXPECT_EQ(t.w[0], 0x1111);
            continue;
        }
        const uint8_t first = (uint8_t)(t.w[3] >> 8), second = (uint8_t)t.w[3];
        // AH holds the range and AL repeats the first number, which is also in DH; the second is
        // in DL.
        EXPECT_EQ(t.w[0], (uint16_t)(c.range << 8 | first));
        if (c.range) {
            EXPECT_LT(first, c.range);
            EXPECT_LT(second, c.range);
        } else {
            EXPECT_EQ(t.w[3], 0);
            EXPECT_EQ(t.w[0], 0);
        }
    }
}

}  // namespace

}  // namespace en_jo_main_diff_test
