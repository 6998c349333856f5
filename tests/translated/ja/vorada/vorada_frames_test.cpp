// The overlay's pacing against emulated time: the frame wait ends at the
// start of the next retrace, after the cel channels' step; the palette set
// with a brightness offset against the clamp rule; fades counted in frames
// with the levels of every step; the rolling text's cells.
#include <gtest/gtest.h>

#include "tests/support/kt_grp.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

namespace vorada_frames_test {

namespace {

struct VoradaFrames : KtVoradaTest {
    int64_t period = 0;
    void SetUp() override {
        KtVoradaTest::SetUp();
        place();
        period = pc98_clock.frame_period_ns;
    }
    int64_t now() { return pc98_time_of_cycles(cpu->cycles); }
    // Every register and the flags as before the call.
    void expect_kept(const KtRegs& before) {
        EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
        EXPECT_EQ(kt_regs(*cpu).w[12], before.w[12]) << "flags";
    }
    // Emulated time forward to `ns` past the start of the current frame.
    void move_to(int64_t ns) {
        int64_t t = now() - now() % period + ns;
        cpu->cycles = pc98_cycles_of_time(t, cpu->cycles) + 1;
    }
    // A palette block of levels 0-15 in a pattern at data_seg:0 (DS:SI).
    std::vector<uint8_t> block() {
        std::vector<uint8_t> b(48);
        for (int i = 0; i < 48; i++) b[i] = (uint8_t)((i * 7 + 3) % 16);
        kt_poke_bytes(*cpu, kt_lin(data_seg, 0), b);
        cpu->ds = data_seg;
        cpu->si = 0;
        return b;
    }
};

int clamp(int level, int8_t offset) {
    int8_t sum = (int8_t)(uint8_t)(level + (uint8_t)offset);
    return sum < 0 ? 0 : sum > 15 ? 15 : sum;
}

// The palette writes of one setting as they must come: index, green, red,
// blue for each entry.
std::vector<KtPortAccess> palette_writes(const std::vector<uint8_t>& b, int8_t offset) {
    std::vector<KtPortAccess> w;
    for (int i = 0; i < 16; i++) {
        w.push_back(kt_out(0xA8, (uint8_t)i));
        w.push_back(kt_out(0xAA, (uint8_t)clamp(b[3 * i], offset)));
        w.push_back(kt_out(0xAC, (uint8_t)clamp(b[3 * i + 1], offset)));
        w.push_back(kt_out(0xAE, (uint8_t)clamp(b[3 * i + 2], offset)));
    }
    return w;
}

TEST_F(VoradaFrames, WaitEndsAtTheStartOfTheNextRetrace) {
    struct Case {
        const char* what;
        int64_t at_ns;
    } cases[] = {{"just after a retrace began", 20000}, {"inside the retrace", 300000}, {"mid-frame", 9000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        move_to(c.at_ns);
        int64_t frame0 = now() / period;
        // Channel 0 counts down, channel 1 is idle with a countdown.
        put_byte(VORADA_CEL_CHANNELS + VORADA_CEL_STATE, 1);
        put_byte(VORADA_CEL_CHANNELS + VORADA_CEL_COUNTDOWN, 3);
        put_byte(VORADA_CEL_CHANNELS + 4 + VORADA_CEL_STATE, 2);
        put_byte(VORADA_CEL_CHANNELS + 4 + VORADA_CEL_COUNTDOWN, 3);
        cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->si = 0x4444, cpu->ds = data_seg;
        cpu->flags = 0x0A93;  // flags of every kind set on entry
        KtRegs before = kt_regs(*cpu);
        KtPollRecorder polls;
        ASSERT_TRUE(call(vorada_4501));
        EXPECT_EQ(now() / period, frame0 + 1);
        EXPECT_LT(now() % period, 20000);  // just past the retrace's start
        expect_kept(before);
        EXPECT_EQ(byte_at(VORADA_CEL_CHANNELS + VORADA_CEL_COUNTDOWN), 2);
        EXPECT_EQ(byte_at(VORADA_CEL_CHANNELS + 4 + VORADA_CEL_COUNTDOWN), 3);
        // The channel loop's four visits, then the two status loops in order.
        std::vector<uint16_t> keys = kt_poll_offsets();
        ASSERT_GE(keys.size(), 6u);
        EXPECT_EQ(std::vector<uint16_t>(keys.begin(), keys.begin() + 4),
                  (std::vector<uint16_t>{0x4545, 0x4545, 0x4545, 0x4545}));
        size_t i = 4;
        while (i < keys.size() && keys[i] == 0x454F) i++;
        EXPECT_GT(i, 4u);
        EXPECT_LT(i, keys.size());
        for (; i < keys.size(); i++) EXPECT_EQ(keys[i], 0x4559);
    }
}

TEST_F(VoradaFrames, PaletteLevelsMovedByTheOffset) {
    for (int8_t offset : {(int8_t)0, (int8_t)-15, (int8_t)15, (int8_t)1, (int8_t)-1, (int8_t)-3, (int8_t)0x7F}) {
        SCOPED_TRACE(offset);
        std::vector<uint8_t> b = block();
        cpu->bx = (uint16_t)(0x5500 | (uint8_t)offset);
        cpu->flags = 0x0403;
        KtRegs before = kt_regs(*cpu);
        KtPortLog log;
        ASSERT_TRUE(call(vorada_446d));
        expect_kept(before);
        EXPECT_EQ(kt_port_text(log.writes()), kt_port_text(palette_writes(b, offset)));
        for (int i = 0; i < 16; i++) {
            EXPECT_EQ(video_palette.palette_rgb[i][0], clamp(b[3 * i + 1], offset)) << i;  // red
            EXPECT_EQ(video_palette.palette_rgb[i][1], clamp(b[3 * i], offset)) << i;      // green
            EXPECT_EQ(video_palette.palette_rgb[i][2], clamp(b[3 * i + 2], offset)) << i;  // blue
        }
    }
}

// Each setting four frames after the one before (the first four after the
// call); the offsets run from BL to BH by DL.
TEST_F(VoradaFrames, FadesSetThePaletteEveryFourFrames) {
    struct Case {
        const char* what;
        uint8_t first, last, step;
        int settings;
    } cases[] = {
        {"one step", 0x05, 0x05, 0x01, 1},
        {"fade in", 0xF1, 0x00, 0x01, 16},
        {"fade out as the exit does", 0x00, 0xF1, 0xFF, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> b = block();
        move_to(9000000);
        int64_t frame0 = now() / period;
        cpu->bx = (uint16_t)(c.last << 8 | c.first);
        cpu->dx = (uint16_t)(0x7700 | c.step);
        cpu->flags = 0x0202;
        KtRegs before = kt_regs(*cpu);
        KtPortLog log;
        ASSERT_TRUE(call(vorada_44a1));
        expect_kept(before);
        EXPECT_EQ(now() / period, frame0 + 4 * c.settings);
        std::vector<KtPortAccess> writes = log.writes();
        ASSERT_EQ(writes.size(), 64u * c.settings);
        for (int k = 0; k < c.settings; k++) {
            int8_t offset = (int8_t)(uint8_t)(c.first + k * c.step);
            std::vector<KtPortAccess> one(writes.begin() + 64 * k, writes.begin() + 64 * (k + 1));
            EXPECT_EQ(kt_port_text(one), kt_port_text(palette_writes(b, offset))) << "setting " << k;
        }
        if (c.settings == 16) {
            for (int i = 0; i < 16; i++) EXPECT_EQ(video_palette.palette_rgb[i][1], c.last == 0 ? b[3 * i] : 0) << i;
        }
    }
}

// The rolling text's character byte to the code plane: single bytes as one
// cell, a Shift-JIS pair as two once its trail byte arrives.
TEST_F(VoradaFrames, TextCharacterCells) {
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<uint16_t> cells;
        uint8_t held;
    } cases[] = {
        {{0x41}, {0x0041}, 0},
        {{0xB1}, {0x00B1}, 0},
        {{0xA0}, {0x00A0}, 0},
        {{0xDF}, {0x00DF}, 0},
        {{0x88}, {}, 0x88},
        {{0xE0}, {}, 0xE0},
        {{0x80}, {}, 0x80},
        {{0x88, 0x9F}, {0x2110, 0x2190}, 0},  // JIS 3021h
        {{0x81, 0x40}, {0x2101, 0x2181}, 0},  // JIS 2121h
        {{0x88, 0x9F, 0x41}, {0x2110, 0x2190, 0x0041}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.size() << " bytes from " << std::hex << (int)c.bytes[0]);
        put_byte(VORADA_PENDING_LEAD, 0);
        const uint16_t at = 0x0FA0;
        for (int i = 0; i < 8; i++) kt_poke16(*cpu, kt_lin(0xA000, (uint16_t)(at + 2 * i)), 0x5555);
        cpu->es = 0xA000;
        cpu->di = at;
        for (uint8_t byte : c.bytes) {
            cpu->ax = (uint16_t)(0x7700 | byte);
            cpu->bx = 0x1234;
            ASSERT_TRUE(call(vorada_4604));
            EXPECT_EQ(cpu->bx, 0x1234);
        }
        EXPECT_EQ(cpu->di, at + 2 * c.cells.size());
        for (size_t i = 0; i < c.cells.size(); i++)
            EXPECT_EQ(kt_peek16(*cpu, kt_lin(0xA000, (uint16_t)(at + 2 * i))), c.cells[i]) << i;
        EXPECT_EQ(kt_peek16(*cpu, kt_lin(0xA000, (uint16_t)(at + 2 * c.cells.size()))), 0x5555);
        EXPECT_EQ(byte_at(VORADA_PENDING_LEAD), c.held);
    }
}

}  // namespace

namespace {

struct VoradaRoll : KtVoradaRollTest {};

std::vector<uint8_t> values(const std::vector<KtPortAccess>& log) { return kt_port_values(log); }

TEST_F(VoradaRoll, EachLineRisesFromBelowInFifteenTwoFrameSteps) {
    text({0x41, 0x42, 0x0D, 0x0D, 0x00}, 0xFF);  // a line, an empty line
    cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->dx = 0x4444, cpu->di = 0x5555, cpu->es = 0x6666;
    KtRegs before = kt_regs(*cpu);
    KtPortLog log;
    ASSERT_TRUE(call(vorada_459f));
    EXPECT_EQ(kt_vorada_changed(before, kt_regs(*cpu)), "");
    EXPECT_NE(cpu->flags & RT_ZF, 0);
    // Per line: 0 at the row start, 1-15 in the steps, 0 before the shift;
    // the last row start's 0 before the 00h.
    std::vector<uint8_t> want;
    for (int line = 0; line < 2; line++) {
        want.push_back(0);
        for (int s = 1; s <= 15; s++) want.push_back((uint8_t)s);
        want.push_back(0);
    }
    want.push_back(0);
    std::vector<KtPortAccess> scroll = log.of({0x76});
    EXPECT_EQ(values(scroll), want);
    for (int s = 2; s <= 15; s++) EXPECT_EQ(scroll[s].frame - scroll[s - 1].frame, 2) << "step " << s;
    // Two shifts: the first line's cells in row 23, the empty line's spaces
    // in row 24, row 25 cleared again; every marked row two higher.
    EXPECT_EQ(cell(23, 0), 0x0041);
    EXPECT_EQ(cell(23, 1), 0x0042);
    EXPECT_EQ(cell(23, 2), 0x0020);
    for (int col = 0; col < 80; col++) {
        EXPECT_EQ(cell(24, col), 0x0020);
        EXPECT_EQ(cell(25, col), 0x0020);
    }
    for (int row = 0; row < 23; row++) EXPECT_EQ(cell(row, 5), 0x3000 + row + 2) << row;
    EXPECT_EQ(skip_calls(), 30u);  // the skip test asked at every step
}

TEST_F(VoradaRoll, TextEndingWithoutALineEndIsNotShown) {
    text({0x41, 0x00}, 0xFF);
    KtPortLog log;
    ASSERT_TRUE(call(vorada_459f));
    EXPECT_EQ(values(log.of({0x76})), (std::vector<uint8_t>{0}));
    EXPECT_EQ(cell(25, 0), 0x0041);
    EXPECT_EQ(cell(24, 0), 0x3018);
}

// A skip at the third step leaves the smooth-scroll count at 3 and returns
// to the host through the exit with the scene's frame, from under the call;
// the exit's text reset then puts the count back to 0.
TEST_F(VoradaRoll, SkipLeavesThroughTheExit) {
    text({0x41, 0x0D, 0x00}, 3);
    // The scene's frame as the entry left it: ES, DS, the PUSHA block, the
    // host's far return.
    const uint16_t frame = 0x0F40;  // above the stack the roll runs on
    const uint16_t words[12] = {0x0A0A, 0x0B0B, 0x0D1, 0x0D2, 0x0D3, 0x0D4, 0x0D5, 0x0D6, 0x0D7, 0x0D8, 0xBEEF, 0x1234};
    for (int i = 0; i < 12; i++) kt_poke16(*cpu, kt_lin(stack_seg, (uint16_t)(frame + 2 * i)), words[i]);
    put_word(VORADA_HOST_SS, stack_seg);
    put_word(VORADA_HOST_SP, frame);
    KtPortLog log;
    EXPECT_FALSE(call(vorada_459f));  // never comes back to its caller
    EXPECT_EQ(values(log.of({0x76})), (std::vector<uint8_t>{0, 1, 2, 3, 0}));
    EXPECT_EQ(skip_calls(), 3u);
    EXPECT_EQ(cpu->ss, stack_seg);
    EXPECT_EQ(cpu->sp, frame + 24);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(cpu->ret_cs, 0x1234);
    EXPECT_EQ(cpu->es, 0x0A0A);
    EXPECT_EQ(cpu->ds, 0x0B0B);
    EXPECT_EQ(cpu->di, 0x0D1);
    EXPECT_EQ(cpu->ax, 0x0D8);
}

}  // namespace

}  // namespace vorada_frames_test
