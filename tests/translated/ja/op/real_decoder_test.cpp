// The opening's picture calls with the real picture decoder: a synthetic
// decoder image (signature and reference table at their offsets) found by its
// signature, and pictures from the test's encoder, checked on the decoded
// pixels.
#include <gtest/gtest.h>
#include <stdio.h>

#include "runtime/pc98/pc98.h"

#include "tests/translated/ja/op/second_half_fixture.h"
#include "tests/translated/picdec_rig.h"
#include "translated/en/op/en_op.h"
#include "translated/ja/devirer/devirer.h"
#include "translated/programs/programs.h"

namespace real_decoder_test {

namespace {

class OpRealDecoderTest : public OpSceneTest {
  protected:
    KtPicOptions opts;
    // The program as prepared, with the real decoder in a block of its own
    // in place of the fake one.
    void prepare_real() {
        prepare();
        opts = picrig::rig_options(&mgxload_layout);
        KtPicBytes img = picrig::rig_image(&mgxload_layout, MGXLOAD_IMAGE_END, opts);
        KtImage image = {0, img};
        kt_program_twin(&devirer_module, image);
        set_w(OP_DECODER_SEG, load_block(img));
        set_w(OP_DECODER_OFF, 0);
    }
    KtPicEncoded picture(const KtPicPixels& pic, uint16_t x1, uint16_t y1, uint8_t mode = 0) {
        KtPicOptions o = opts;
        o.x1 = x1;
        o.y1 = y1;
        o.x2 = (uint16_t)(x1 + pic.width - 1);
        o.y2 = (uint16_t)(y1 + pic.height - 1);
        o.mode = mode;
        return kt_pic_encode(pic, o);
    }
};

TEST_F(OpRealDecoderTest, AFileDecodedIntoTheDrawnPage) {
    prepare_real();
    KtPicPixels pic = picrig::rig_busy_picture(16 * 8, 40, 3);
    KtPicEncoded e = picture(pic, 10 * 8, 20);
    put_game_file(opt_name_at(0x37B0), e.file);
    int before = blocks();
    cpu->dx = 0x37B0;
    cpu->di = OP_P2;
    cpu->cs = cpu->ds = cpu->es = cpu->ss = seg;
    ASSERT_TRUE(kt_near_call(*cpu, op_0aee, 0x0204));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(blocks(), before) << "the picture's block is given back";
    EXPECT_EQ(picrig::rig_mismatches(pic, 10, 20, 0, 15,
                                     [this](int p, uint32_t off) { return vram(1, p, off); }),
              0);
    for (int i = 0; i < 48; i++) EXPECT_EQ(b((uint16_t)(OP_P2 + i)), opts.palette[i] >> 4) << i;
    EXPECT_FALSE(video_grcg.grcg_mode & 0x80);
    EXPECT_TRUE(opt_decoder_calls.empty()) << "the fake decoder ran";
}

TEST_F(OpRealDecoderTest, AFileDecodedIntoAPictureBuffer) {
    prepare_real();
    KtPicPixels pic = picrig::rig_busy_picture(80 * 8, 100, 4);
    KtPicEncoded e = picture(pic, 0, 50, 1);  // doubled: 200 lines
    put_game_file(opt_name_at(0x37B0), e.file);
    cpu->dx = 0x37B0;
    cpu->di = OP_P3;
    cpu->bx = buffer2();
    ASSERT_TRUE(call(op_0b25));
    EXPECT_FALSE(cpu->flags & RT_CF);
    uint16_t buffer = buffer2();
    EXPECT_EQ(picrig::rig_mismatches(pic, 0, 50, 1, 15,
                                     [this, buffer](int p, uint32_t off) { return buf(buffer, p, off); }),
              0);
}

// A picture file of FFFFh bytes (the picture, then bytes it does not read)
// loaded whole, then another file: the picture's block keeps its 1000h
// paragraphs, so the second block lies after it and the picture decodes as
// written. Both builds.
struct OpRealDecoderBuilds : OpRealDecoderTest, ::testing::WithParamInterface<bool> {
    void SetUp() override {
        OpRealDecoderTest::SetUp();
        if (GetParam()) use_module(&en_op_module);
    }
};

TEST_P(OpRealDecoderBuilds, AFileOf65535BytesDecodesAsWritten) {
    prepare_real();
    KtPicPixels pic = picrig::rig_busy_picture(32 * 8, 120, 5);
    KtPicEncoded e = picture(pic, 4 * 8, 30);
    ASSERT_LT(e.file.size(), 0xFFFFu);
    KtBytes file = e.file;
    file.resize(0xFFFF, 0xA5);
    put_game_file(opt_name_at(0x37B0), file);
    put_game_file(opt_name_at(0x37BA), KtBytes(0x8000, 0x5A));
    cpu->cs = cpu->ds = cpu->es = cpu->ss = seg;
    cpu->dx = 0x37B0;
    ASSERT_TRUE(kt_near_call(*cpu, op_07cf, 0x0204));
    ASSERT_FALSE(cpu->flags & RT_CF);
    uint16_t picture_block = cpu->ax;
    cpu->dx = 0x37BA;
    ASSERT_TRUE(kt_near_call(*cpu, op_07cf, 0x0204));
    ASSERT_FALSE(cpu->flags & RT_CF);
    EXPECT_GE(cpu->ax, picture_block + 0x1000);
    cpu->ds = picture_block;
    cpu->di = OP_P2;
    ASSERT_TRUE(kt_near_call(*cpu, op_0b0d, 0x0204));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(picrig::rig_mismatches(pic, 4, 30, 0, 15,
                                     [this](int p, uint32_t off) { return vram(1, p, off); }),
              0);
}

INSTANTIATE_TEST_SUITE_P(Builds, OpRealDecoderBuilds, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "English" : "Japanese"; });

// Each cause of a rejection: CF set, the block kept, nothing drawn.
TEST_F(OpRealDecoderTest, RejectedPictures) {
    prepare_real();
    KtPicPixels pic = picrig::rig_busy_picture(64, 8, 5);
    struct Case {
        const char* name;
        int cause;
    } cases[] = {{"bad signature", 0}, {"mode bit 7", 1}, {"y2 < y1", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtPicEncoded e = picture(pic, 0, 0, c.cause == 1 ? 0x80 : 0);
        if (c.cause == 0) e.file[0] ^= 0x20;
        if (c.cause == 2) e.file[e.header_at + 0x0A] = 0, e.file[e.header_at + 6] = 5;
        put_game_file(opt_name_at(0x37B0), e.file);
        memset(video_vram.vram_bytes, 0, sizeof video_vram.vram_bytes);
        int before = blocks();
        cpu->dx = 0x37B0;
        cpu->di = OP_P1;
        cpu->cs = cpu->ds = cpu->es = cpu->ss = seg;
        ASSERT_TRUE(kt_near_call(*cpu, op_0aee, 0x0204));
        EXPECT_TRUE(cpu->flags & RT_CF);
        EXPECT_EQ(blocks(), before + 1) << "a rejected picture keeps its block";
        int drawn = 0;
        for (uint32_t i = 0; i < 4 * 0x8000u; i++) drawn += video_vram.vram_bytes[VIDEO_PAGE_BYTES + i] != 0;
        EXPECT_EQ(drawn, 0);
    }
}

// The flash takes its rectangle from the decoder's result registers.
TEST_F(OpRealDecoderTest, AFlashTakesItsRectangleFromTheDecoder) {
    prepare_real();
    KtPicPixels pic = picrig::rig_busy_picture(12 * 8, 90, 6);
    KtPicEncoded e = picture(pic, 30 * 8 + 3, 100);
    set_w((uint16_t)(OP_SEGMENT_LIST + 2 * 3), load_block(e.file));
    int before = blocks();
    cpu->bx = 3;
    cpu->dx = 2;
    cpu->ax = 3;
    cpu->si = KT_OP_SCENES + 2;
    ASSERT_TRUE(kt_near_call(*cpu, op_1669, 0x0204));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(w(0x177F), 30);
    EXPECT_EQ(w(0x1781), 100);
    EXPECT_EQ(w(0x1783), 13);  // x2 = 30 x 8 + 3 + 95 lies in byte 42
    EXPECT_EQ(w(0x1785), 90);
    EXPECT_EQ(blocks(), before);
    EXPECT_TRUE(opt_decoder_calls.empty());
}

// The packed window is captured from the decoded picture.
TEST_F(OpRealDecoderTest, ThePackedWindowHoldsTheDecodedPicture) {
    prepare_real();
    KtPicPixels pic = picrig::rig_busy_picture(640, 400, 8);
    KtPicEncoded e = picture(pic, 0, 0);
    ASSERT_LT(e.file.size(), 0xFFFFu);
    put_game_file(opt_name_at(0x392A), e.file);
    const uint16_t at = 0x1000;
    cpu->dx = 0x392A;
    ASSERT_TRUE(call(op_34e4, at));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(cpu->ax, at);
    const uint8_t* packed = cpu->mem + ((uint32_t)(buffer1() + at) << 4);
    int wrong = 0;
    for (int plane = 0; plane < 4; plane++)
        for (int line = 0; line < 300; line++)
            for (int col = 0; col < 54; col++)
                if (packed[plane * 300 * 54 + line * 54 + col] !=
                    kt_pixels_plane_byte(pic, plane, 16 + col, 50 + line))
                    wrong++;
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(opt_decoder_calls.empty());
}

// ---------------------------------------------------------------------------
// Whole runs of the opening with the packed real decoder and encoded pictures.

struct OpRealWholeRun : OpRealDecoderTest {
    void SetUp() override {
        OpRealDecoderTest::SetUp();
        kt_setenv("KESTO_CYCLES", "3000");
        start_machine("none");
    }
    void TearDown() override {
        kt_setenv("KESTO_CYCLES", nullptr);
        OpRealDecoderTest::TearDown();
    }
    // Every picture the scenes name, as MGX pictures; `spoil` changes the
    // first one (37B0h).
    int run(int spoil) {
        opts = picrig::rig_options(&mgxload_layout);
        decoder_bytes = picrig::rig_image(&mgxload_layout, MGXLOAD_IMAGE_END, opts);
        put_opening_files();
        unsigned seed = 1;
        auto put = [&](const std::string& name, int w, int h, uint16_t x1, uint16_t y1) {
            // Broad bands of colour: small files, as the opening keeps several
            // pictures in memory at once.
            unsigned k = seed++;
            KtPicEncoded e = picture(kt_pixels(w * 8, h, [k](int x, int y) {
                                         return (uint8_t)((x / 32 + y / 50 + k) & 15);
                                     }),
                                     x1, y1);
            if (name == opt_name_at(0x37B0)) {
                if (spoil == 1) e.file[1] ^= 0x40;
                if (spoil == 2) e.file[e.header_at + 3] = 0x80;
                if (spoil == 3) e.file[e.header_at + 7] = 0x02;  // y1 past y2
            }
            put_game_file(name, e.file);
        };
        for (uint16_t off : opt_picture_names) put(opt_name_at(off), 80, 400, 0, 0);
        for (uint16_t off : opt_list_names) put(opt_name_at(off), 40, 200, 160, 100);
        for (int n = 0; n <= 9; n++) {
            char name[16];
            snprintf(name, sizeof name, "CAPTN%d.KT", n);
            put(name, 60, 40, 80, 180);
        }
        make_twin();
        kt_program_twin(&devirer_module, KtImage{0, decoder_bytes});
        put_program("OP.COM", image);
        return dos_run_file(cpu, "OP.COM", "");
    }
};

// With every picture accepted the table runs on until the key ends it (by
// frame 24000 the first pass is over and the second has begun).
TEST_F(OpRealWholeRun, OnePassOfTheSceneTable) {
    key_at_frame(24000);
    int code = run(0);
    EXPECT_EQ(code & 0xFF, 1);
    EXPECT_GE(pc98_frame_counter(), 24000);
}

// A rejected first picture ends the opening as a skip does, long before.
TEST_F(OpRealWholeRun, ARejectedPictureEndsTheOpening) {
    for (int spoil = 1; spoil <= 3; spoil++) {
        SCOPED_TRACE(spoil);
        start_machine("none");
        key_at_frame(12000);
        int code = run(spoil);
        EXPECT_EQ(code & 0xFF, 1);
        EXPECT_LT(pc98_frame_counter(), 2000);
    }
}

}  // namespace

}  // namespace real_decoder_test
