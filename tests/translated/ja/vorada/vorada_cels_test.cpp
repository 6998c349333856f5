// Placing pictures, putting cels and the cel channel step against what they
// must leave: header words, plane bytes of both pages, the channel records
// and the page flips.
#include <gtest/gtest.h>

#include "runtime/pc98/video.h"
#include "tests/support/kt_vorada.h"
#include "translated/ja/vorada/vorada.h"

namespace vorada_cels_test {

namespace {

// Builds a small cel bank with known bytes and models in a VRAM snapshot what drawing from it must
// leave. A test takes the snapshot, applies cel_model to it, runs the routine and compares the
// real pages with the result, so stray writes show up too.
struct VoradaCels : KtVoradaTest {
    static constexpr uint16_t cel_bank_seg_offset = 0;  // the bank at data_seg:0000h

    // Cel n of the bank: position, width, height and per plane the bytes
    // (plane p, line y, byte x) = n * 16 + p * 4 + y * w + x + 1.
    void put_cel_record(uint16_t at, int n, uint16_t position, uint16_t w, uint16_t h) {
        // The bank opens with a table of words, entry n holding the offset of cel n's record. A
        // record is three words followed by the four planes back to back: cel 1 has 0400h at
        // offset 2, and its 24 plane bytes (4 x 3 x 2) start at 0406h.
        uint32_t base = kt_lin(data_seg, 0);
        kt_poke16(*cpu, base + 2 * (uint32_t)n, at);
        kt_poke16(*cpu, base + at, position);
        kt_poke16(*cpu, base + at + 2u, w);
        kt_poke16(*cpu, base + at + 4u, h);
        uint32_t p = base + at + 6u;
        for (int plane = 0; plane < 4; plane++)
            for (int i = 0; i < w * h; i++) kt_poke8(*cpu, p++, cel_byte(n, plane, i));
    }
    // At the same byte, planes differ by 4 and cels by 16, so a wrong plane or cel is visible. Cel
    // 1, plane 2, byte 3 gives 16 + 8 + 3 + 1 = 28.
    static uint8_t cel_byte(int n, int plane, int i) { return (uint8_t)(n * 16 + plane * 4 + i + 1); }
    void set_up() {
        place();
        ASSERT_TRUE(call(vorada_3231));
        // Filled after the call above, so the pages start from the random bytes whatever that call
        // drew.
        kt_vram_restore_random(77);
        put_word(VORADA_CEL_BUF_SEG, data_seg);
        put_word(VORADA_ORIGIN, 120 * 80 + 12);
        put_cel_record(0x0400, 1, 3 * 80 + 2, 3, 2);
        put_cel_record(0x0500, 2, 3 * 80 + 2, 3, 2);
        put_cel_record(0x0600, 3, 200 * 80 + 40, 2, 1);
    }
    // What cel n at its position leaves on `page` of the snapshot.
    void cel_model(KtVram& v, int page, int n, uint16_t position, int w, int h) {
        // The origin is read from the module's memory, so it must be set before the model is
        // applied.
        uint16_t at = (uint16_t)(word_at(VORADA_ORIGIN) + position);
        for (int plane = 0; plane < 4; plane++)
            for (int y = 0; y < h; y++)
                for (int x = 0; x < w; x++) v.at(page, plane, (uint16_t)(at + 80 * y + x)) = cel_byte(n, plane, y * w + x);
    }
};

TEST_F(VoradaCels, PutCelCopiesEachPlaneRelativeToTheOrigin) {
    set_up();
    KtVram want = kt_vram_snapshot();
    // Only page 1 is modelled; page 0 must keep its random bytes.
    cel_model(want, 1, 1, 3 * 80 + 2, 3, 2);
    cpu->ax = 0x7701;  // AH is not part of the number
    // 0602h has the direction flag set: the routine has to clear it for an ascending copy, and is
    // expected to leave it clear.
    cpu->flags = 0x0602;
    KtRegs regs = kt_regs(*cpu);
    ASSERT_TRUE(call(vorada_43d4));
    EXPECT_EQ(kt_vorada_changed(regs, kt_regs(*cpu)), "");
    EXPECT_FALSE(cpu->flags & RT_DF);
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
}

TEST_F(VoradaCels, PutCelPlane) {
    set_up();
    KtVram want = kt_vram_snapshot();
    // 3 x 2 bytes from DS:SI to the plane, 77 bytes skipped per line.
    for (int i = 0; i < 6; i++) kt_poke8(*cpu, kt_lin(data_seg, 0x2000) + i, (uint8_t)(0xC0 + i));
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) want.at(1, 3, (uint16_t)(1000 + 80 * y + x)) = (uint8_t)(0xC0 + 3 * y + x);
    cpu->ax = VORADA_PLANE_3;
    cpu->ds = data_seg;
    cpu->si = 0x2000;
    cpu->di = 1000;
    cpu->cx = 3;
    cpu->bx = 2;
    // 77 is the 80-byte line less the 3 bytes copied, which brings DI to the same column one line
    // down.
    cpu->dx = 77;
    ASSERT_TRUE(call(vorada_4414));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    // SI ends past the six bytes, where a cel record holds its next plane, while DI, BX and CX are
    // back at their inputs, ready for the same rectangle in another plane.
    EXPECT_EQ(cpu->si, 0x2006);
    EXPECT_EQ(cpu->di, 1000);
    EXPECT_EQ(cpu->bx, 2);
    EXPECT_EQ(cpu->cx, 3);
    EXPECT_EQ(cpu->es, VORADA_PLANE_3);
}

const VoradaCelStepAt step_at = {0x4533, 0x4536, 0x4539};  // as the frame wait calls it

TEST_F(VoradaCels, ChannelStepFollowsItsScript) {
    set_up();
    const uint16_t script = 0x1000, rec = VORADA_CEL_CHANNELS;
    // Two pairs of cel number and countdown, then FFh with the word 1000h, low byte first, which
    // sends the script back to its start.
    kt_poke_bytes(*cpu, kt_lin(seg, script), {0x01, 0x03, 0x02, 0x00, 0xFF, 0x00, 0x10});
    put_byte(rec + VORADA_CEL_STATE, 1);
    put_byte(rec + VORADA_CEL_COUNTDOWN, 0);
    put_word(rec + VORADA_CEL_SCRIPT, script);
    struct Frame {
        int drawn;  // cel drawn on both pages this frame, 0 none
        uint8_t countdown;
        uint16_t next;
    };
    // A countdown of 3 is stored in the frame that draws cel 1 and takes three more frames to
    // reach 0, so cel 2 comes in frame 5. The jump uses up frame 6 without drawing, and cel 1
    // returns in frame 7.
    const Frame frames[] = {{1, 3, 0x1002}, {0, 2, 0x1002}, {0, 1, 0x1002}, {0, 0, 0x1002},
                            {2, 0, 0x1004}, {0, 0, 0x1000}, {1, 3, 0x1002}};
    int shown = 0;
    for (int f = 0; f < 7; f++) {
        SCOPED_TRACE(f + 1);
        KtVram want = kt_vram_snapshot();
        if (frames[f].drawn) {
            cel_model(want, 0, frames[f].drawn, 3 * 80 + 2, 3, 2);
            cel_model(want, 1, frames[f].drawn, 3 * 80 + 2, 3, 2);
            // A drawn cel ends up on both pages but flips the display only once; frames without a
            // cel leave the shown page alone.
            shown ^= 1;
        }
        cpu->ds = seg;
        cpu->si = rec;
        uint16_t sp = cpu->sp;
        EXPECT_EQ(vorada_cel_channel_step(cpu, &step_at), 0);
        // The step is called directly as a C++ function, so the stack pointer must come back
        // exactly as it was.
        EXPECT_EQ(cpu->sp, sp);
        EXPECT_EQ(cpu->si, rec);
        EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
        EXPECT_EQ(byte_at(rec + VORADA_CEL_STATE), 1);
        EXPECT_EQ(byte_at(rec + VORADA_CEL_COUNTDOWN), frames[f].countdown);
        EXPECT_EQ(word_at(rec + VORADA_CEL_SCRIPT), frames[f].next);
        EXPECT_EQ(video_vram.display_page, shown);
        EXPECT_EQ(byte_at(VORADA_SHOWN_PAGE), shown);
    }
}

TEST_F(VoradaCels, TwoChannelsInOneFrameFlipTwice) {
    set_up();
    kt_poke_bytes(*cpu, kt_lin(seg, 0x1000), {0x01, 0x05});
    kt_poke_bytes(*cpu, kt_lin(seg, 0x1010), {0x03, 0x05});
    for (int i = 0; i < 2; i++) {
        // Records are 4 bytes apart; these are the second and third, each with its own script.
        uint16_t rec = (uint16_t)(VORADA_CEL_CHANNELS + 4 * (i + 1));
        put_byte(rec + VORADA_CEL_STATE, 1);
        put_byte(rec + VORADA_CEL_COUNTDOWN, 0);
        put_word(rec + VORADA_CEL_SCRIPT, (uint16_t)(0x1000 + 0x10 * i));
    }
    KtVram want = kt_vram_snapshot();
    for (int page = 0; page < 2; page++) {
        // The two cels do not overlap, so the order of drawing does not affect the expected pages.
        cel_model(want, page, 1, 3 * 80 + 2, 3, 2);
        cel_model(want, page, 3, 200 * 80 + 40, 2, 1);
    }
    for (int i = 0; i < 2; i++) {
        cpu->ds = seg;
        cpu->si = (uint16_t)(VORADA_CEL_CHANNELS + 4 * (i + 1));
        EXPECT_EQ(vorada_cel_channel_step(cpu, &step_at), 0);
    }
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), want), "");
    // Two flips bring the display from page 0 to 1 and back to 0, with access left on the other
    // page.
    EXPECT_EQ(video_vram.display_page, 0);
    EXPECT_EQ(video_vram.access_page, 1);
}

TEST_F(VoradaCels, OnlyStateOneIsStepped) {
    set_up();
    for (uint8_t state : {0x00, 0x02, 0xFF}) {
        // In state 1, countdown 0 would draw cel 1 and countdown 5 would drop to 4, so unchanged
        // values here show that the state is tested before either happens.
        for (uint8_t countdown : {0x00, 0x05}) {
            SCOPED_TRACE(testing::Message() << (int)state << " " << (int)countdown);
            const uint16_t rec = VORADA_CEL_CHANNELS + 12;
            kt_poke_bytes(*cpu, kt_lin(seg, 0x1000), {0x01, 0x03});
            put_byte(rec + VORADA_CEL_STATE, state);
            put_byte(rec + VORADA_CEL_COUNTDOWN, countdown);
            put_word(rec + VORADA_CEL_SCRIPT, 0x1000);
            KtVram v = kt_vram_snapshot();
            cpu->ds = seg;
            cpu->si = rec;
            EXPECT_EQ(vorada_cel_channel_step(cpu, &step_at), 0);
            EXPECT_EQ(byte_at(rec + VORADA_CEL_COUNTDOWN), countdown);
            EXPECT_EQ(word_at(rec + VORADA_CEL_SCRIPT), 0x1000);
            EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), v), "");
            EXPECT_EQ(video_vram.display_page, 0);
        }
    }
}

TEST_F(VoradaCels, PlacePicture) {
    place();
    // FFFFh in either register leaves the whole header as it was, even if the other holds a
    // coordinate. Otherwise the picture moves with its size kept: at 8, 50 the far corner is 8 +
    // 99 = 107 and 50 + 39 = 89. At x 600 it reaches 699, past the 640-pixel line, without being
    // clipped.
    struct Case {
        uint16_t bx, cx;
        uint16_t x1, y1, x2, y2;  // the header after the call
    };
    // The picture: x 0-99 (100 pixels), y 20-59.
    for (const Case& c : std::vector<Case>{{0x0020, 0xFFFF, 0, 20, 99, 59},
                                           {0xFFFF, 0x0030, 0, 20, 99, 59},
                                           {8, 50, 8, 50, 107, 89},
                                           {600, 0, 600, 0, 699, 39}}) {
        SCOPED_TRACE(testing::Message() << c.bx << " " << c.cx);
        // Written afresh for each case, because the call changes the header in place.
        KtBytes pic = kt_vorada_mag(0, 20, 99, 59, 11);
        kt_poke_bytes(*cpu, kt_lin(data_seg, 0x100), pic);
        cpu->ds = data_seg;
        cpu->dx = 0x100;
        cpu->bx = c.bx;
        cpu->cx = c.cx;
        cpu->flags = 0x0602;
        KtRegs regs = kt_regs(*cpu);
        ASSERT_TRUE(call(vorada_3497));
        EXPECT_EQ(kt_vorada_changed(regs, kt_regs(*cpu)), "");
        uint32_t h = kt_lin(data_seg, 0x100 + 11);
        EXPECT_EQ(kt_peek16(*cpu, h + 4), c.x1);
        EXPECT_EQ(kt_peek16(*cpu, h + 6), c.y1);
        EXPECT_EQ(kt_peek16(*cpu, h + 8), c.x2);
        EXPECT_EQ(kt_peek16(*cpu, h + 10), c.y2);
    }
}

TEST_F(VoradaCels, SetOrigin) {
    place();
    KtBytes pic = kt_vorada_mag(203, 117, 300, 200, 20);
    kt_poke_bytes(*cpu, kt_lin(data_seg, 0), pic);
    cpu->ds = data_seg;
    cpu->dx = 0;
    KtRegs regs = kt_regs(*cpu);
    ASSERT_TRUE(call(vorada_33fb));
    EXPECT_EQ(kt_vorada_changed(regs, kt_regs(*cpu)), "");
    // The origin is a byte offset into a plane: x 203 / 8 gives byte 25, the remaining 3 pixels
    // being dropped, and 117 x 80 + 25 = 9385.
    EXPECT_EQ(word_at(VORADA_ORIGIN), 117 * 80 + 25);
}

}  // namespace

}  // namespace vorada_cels_test
