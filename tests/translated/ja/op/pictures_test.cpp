// The opening's pictures and plane copies on the real machine: decodes
// through the fake decoder into the drawn page and into picture buffers,
// rectangle, line and window copies checked in the VRAM planes, the flash,
// the XOR combination and the interlaced wipe.
#include <gtest/gtest.h>

#include <string.h>

#include <functional>

#include "runtime/dos/dos.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/video.h"
#include "tests/translated/ja/op/second_half_fixture.h"

namespace pictures_test {

namespace {

// The tests share one pattern: prepare() sets the machine up, the registers are loaded as the
// translated routine expects them, the routine is called, and the planes, registers, block count
// and decoder call log are compared with the expected values. Want gives the expected byte for a
// position and Bytes reads the actual one, so the same comparison serves for VRAM pages and
// picture buffers. Screen coordinates are in bytes across and lines down. Register snapshots must
// be taken after the inputs are loaded, or the inputs themselves would count as changes.
typedef OpSceneTest OpPictureTest;
typedef std::function<int(int plane, int line, int col)> Want;

// Reads one byte of a plane by its offset, hiding whether the plane lies in VRAM or in a picture
// buffer.
typedef std::function<uint8_t(int plane, uint32_t offset)> Bytes;

// Every byte of the rectangle (x, y, w, h) of four planes of 80-byte lines
// equals want() of its position (a negative want skips the byte).
::testing::AssertionResult rect(const char* what, const Bytes& got_at, int x, int y, int w, int h, const Want& want) {
    // The walk stops at the first wrong byte and reports its place. An empty rectangle (w or h of
    // 0) compares nothing and succeeds, so a caller must give real sizes for the check to mean
    // something.
    for (int plane = 0; plane < 4; plane++)
        for (int line = y; line < y + h; line++)
            for (int col = x; col < x + w; col++) {
                int v = want(plane, line, col);
                if (v < 0) continue;
                uint8_t got = got_at(plane, (uint32_t)(line * 80 + col));
                if (got != v)
                    return ::testing::AssertionFailure() << what << " plane " << plane << " line " << line
                                                         << " byte " << col << ": " << (int)got
                                                         << ", expected " << v;
            }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult page_rect(OpSceneTest* t, int page, int x, int y, int w, int h, const Want& want) {
    return rect(page ? "page 1" : "page 0", [t, page](int plane, uint32_t off) { return t->vram(page, plane, off); },
                x, y, w, h, want);
}

::testing::AssertionResult buffer_rect(OpSceneTest* t, uint16_t buffer, int x, int y, int w, int h,
                                       const Want& want) {
    return rect("buffer", [t, buffer](int plane, uint32_t off) { return t->buf(buffer, plane, off); }, x, y, w,
                h, want);
}

// The picture is captured by value, so the returned function stays valid after the caller's
// picture is gone.
Want of_picture(const OptPicture& p) {
    return [p](int plane, int line, int col) { return opt_picture_byte(p, plane, line, col); };
}
// Expects the same byte everywhere; value(0) checks that an area was left blank.
Want value(int v) {
    return [v](int, int, int) { return v; };
}

// ---------------------------------------------------------------------------
// Decoding.

TEST_F(OpPictureTest, AFileDecodedIntoTheDrawnPageLeavesItsPaletteAndFreesItsBlock) {
    prepare();
    OptPicture p = opt_picture("one", 10, 20, 30, 40, 1, 5);
    put_picture(opt_name_at(0x37B0), p);
    // Counted before the call: loading the file allocates a block, so an equal count afterwards
    // shows that the block was released again.
    int before = blocks();
    cpu->dx = 0x37B0;
    cpu->di = OP_P2;
    // BX and BP carry marker values. BX must reach the decoder unchanged, and both must survive
    // the call.
    cpu->bx = 0x1234;
    cpu->bp = 0x5678;
    KtRegs regs;
    cpu->cs = cpu->ds = cpu->es = cpu->ss = seg;
    // Taken once every input is in place. The later result "flags" then means that no other
    // register differs from what the caller passed.
    regs = kt_regs(*cpu);
    ASSERT_TRUE(kt_near_call(*cpu, op_0aee, 0x0204));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(changed(regs), "flags");
    EXPECT_EQ(blocks(), before);
    ASSERT_EQ(opt_decoder_calls.size(), 1u);
    EXPECT_EQ(opt_decoder_calls[0].al, 0);
    EXPECT_EQ(opt_decoder_calls[0].access_page, 1);
    EXPECT_EQ(opt_decoder_calls[0].bx, 0x1234);
    EXPECT_EQ(opt_decoder_calls[0].es, seg);
    EXPECT_EQ(opt_decoder_calls[0].di, OP_P2);
    EXPECT_EQ(opt_decoder_calls[0].tag, "one");
    EXPECT_TRUE(page_rect(this, 1, 10, 20, 30, 40, of_picture(p)));
    // The 20 lines above the picture must still be blank, and so must the whole of page 0, which
    // is not the drawn page here.
    EXPECT_TRUE(page_rect(this, 1, 0, 0, 80, 20, value(0)));
    EXPECT_TRUE(page_rect(this, 0, 0, 0, 80, 400, value(0)));
    // The palette is 16 entries of 3 bytes, 48 bytes in all, stored at the offset passed in DI.
    for (int i = 0; i < 48; i++) EXPECT_EQ(b((uint16_t)(OP_P2 + i)), p.palette[i]) << i;
}

TEST_F(OpPictureTest, AFileDecodedIntoAPictureBuffer) {
    prepare();
    OptPicture p = opt_picture("buf", 0, 50, 80, 300, 1, 9);
    put_picture(opt_name_at(0x37B0), p);
    int before = blocks();
    cpu->dx = 0x37B0;
    cpu->di = OP_P3;
    // BX holds the segment of the buffer that receives the planes. The decoder sees AL = 1 for
    // this target and AL = 0 for the page.
    cpu->bx = buffer2();
    ASSERT_TRUE(call(op_0b25));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(blocks(), before);
    ASSERT_EQ(opt_decoder_calls.size(), 1u);
    EXPECT_EQ(opt_decoder_calls[0].al, 1);
    EXPECT_EQ(opt_decoder_calls[0].bx, buffer2());
    EXPECT_TRUE(buffer_rect(this, buffer2(), 0, 50, 80, 300, of_picture(p)));
    EXPECT_TRUE(page_rect(this, 1, 0, 0, 80, 400, value(0)));
    // Entry 14 starts at byte 3 * 14 = 42 of the palette; its first byte is the last argument
    // given to opt_picture, here 9.
    EXPECT_EQ(b(OP_P3 + 3 * 14), 9);
}

TEST_F(OpPictureTest, ARejectedFileIsNotShownAndKeepsItsBlock) {
    prepare();
    // Forty equal bytes form no picture the fake decoder accepts, so the file loads but the decode
    // fails.
    put_game_file(opt_name_at(0x37B0), KtBytes(40, 0x5A));
    struct Case {
        TranslatedFn fn;
        uint8_t al;
    } cases[] = {{op_0aee, 0}, {op_0b25, 1}};
    for (const Case& c : cases) {
        opt_decoder_calls.clear();
        // Counted anew in each round, because the block kept by the first rejected file is still
        // allocated in the second.
        int before = blocks();
        cpu->dx = 0x37B0;
        cpu->di = OP_P1;
        cpu->bx = buffer1();
        ASSERT_TRUE(call(c.fn));
        EXPECT_TRUE(cpu->flags & RT_CF);
        EXPECT_EQ(blocks(), before + 1);
        ASSERT_EQ(opt_decoder_calls.size(), 1u);
        EXPECT_EQ(opt_decoder_calls[0].al, c.al);
        EXPECT_EQ(opt_decoder_calls[0].tag, "");
    }
    EXPECT_TRUE(page_rect(this, 1, 0, 0, 80, 400, value(0)));
}

TEST_F(OpPictureTest, APictureInMemoryIsDecodedAndItsBlockGivenBack) {
    prepare();
    OptPicture p = opt_picture("kept", 4, 8, 12, 16, 2, 7);
    struct Case {
        TranslatedFn fn;
        bool into_buffer;
    } cases[] = {{op_0b0d, false}, {op_0b44, true}};
    for (const Case& c : cases) {
        // Each round needs a fresh block, since a successful decode frees the one it was given.
        // The count is taken after this load, which is why the expected result is one block fewer.
        uint16_t block = load_block(opt_picture_file(p));
        int before = blocks();
        cpu->ds = block;
        cpu->bx = buffer1();
        cpu->di = OP_P4;
        // DS points at the picture's block here, so ES has to carry the program's segment for the
        // palette destination in DI.
        cpu->es = seg;
        cpu->cs = cpu->ss = seg;
        // Success returns CF clear. Clearing it beforehand lets the snapshot demand that nothing
        // changes at all, flags included.
        cpu->flags &= (uint16_t)~RT_CF;
        KtRegs regs = kt_regs(*cpu);
        ASSERT_TRUE(kt_near_call(*cpu, c.fn, 0x0204));
        EXPECT_FALSE(cpu->flags & RT_CF);
        EXPECT_EQ(changed(regs), "");
        EXPECT_EQ(blocks(), before - 1);
        if (c.into_buffer) {
            EXPECT_TRUE(buffer_rect(this, buffer1(), 4, 8, 12, 16, of_picture(p)));
        } else {
            EXPECT_TRUE(page_rect(this, 1, 4, 8, 12, 16, of_picture(p)));
        }
    }
    // A rejected block stays allocated.
    uint16_t junk = load_block(KtBytes(32, 1));
    // The junk block is already counted, so an equal count afterwards means it was not freed.
    int before = blocks();
    cpu->ds = junk;
    ASSERT_TRUE(kt_near_call(*cpu, op_0b0d, 0x0204));
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_EQ(blocks(), before);
}

// ---------------------------------------------------------------------------
// Rectangle copies.

TEST_F(OpPictureTest, RectanglesGoFromTheBufferPlanesToTheDrawnPage) {
    prepare();
    struct Case {
        uint16_t x, y, w, h, di;
        uint32_t dest;  // destination of the rectangle's first byte
    } cases[] = {
        {0, 0, 80, 400, 0x0000, 0},                   // whole planes, BP = 0
        {3, 10, 5, 7, 0xFFFF, 10 * 80 + 3},           // same place, odd width
        {16, 0, 16, 206, 0x2D20, 0x2D20},             // a frame to a fixed place
        {20, 100, 40, 200, 0xFFFF, 100 * 80 + 20},    // a window
        {0, 0, 1, 1, 0x3CC4, 0x3CC4},                 // one byte
    };
    fill_buffer(buffer1(), 0x21);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        cpu->ax = c.x;
        cpu->bx = c.y;
        cpu->cx = c.w;
        cpu->dx = c.h;
        cpu->di = c.di;
        cpu->ds = buffer1();
        cpu->cs = cpu->es = cpu->ss = seg;
        KtRegs regs = kt_regs(*cpu);
        // the whole page cleared first, so that bytes outside show up
        memset(video_vram.vram_bytes + VIDEO_PAGE_BYTES, 0xEE, VIDEO_PAGE_BYTES);
        ASSERT_TRUE(kt_near_call(*cpu, op_0bb0, 0x0204));
        EXPECT_EQ(changed(regs), "");
        int wrong = 0;
        for (int plane = 0; plane < 4; plane++)
            for (uint32_t off = 0; off < 32000; off++) {
                uint32_t rel = off - c.dest;
                int line = (int)(rel / 80), col = (int)(rel % 80);
                bool inside = off >= c.dest && line < c.h && col < c.w;
                // Inside, the expected byte comes from the source position in the buffer, which
                // differs from the destination when DI names a fixed place. Outside, the EEh fill
                // must have survived.
                uint8_t want = inside ? fill_byte(0x21, plane, (c.y + line) * 80 + c.x + col) : 0xEE;
                // The counter advances only on a mismatch, so the first three are printed and the
                // rest are just counted.
                if (vram(1, plane, off) != want && wrong++ < 3)
                    ADD_FAILURE() << "plane " << plane << " offset " << off << ": " << (int)vram(1, plane, off)
                                  << ", expected " << (int)want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// ---------------------------------------------------------------------------
// The flash.

// Both pages and buffer 1 hold the same background.
void background_on_both_pages(OpSceneTest* t, uint8_t seed) {
    t->fill_buffer(t->buffer1(), seed);
    // Copies the four planes in one go. This relies on the buffer holding them one after another,
    // 8000h bytes each, in the same order as a VRAM page.
    memcpy(video_vram.vram_bytes, t->machine()->mem + ((uint32_t)t->buffer1() << 4), 4 * 0x8000);
    memcpy(video_vram.vram_bytes + VIDEO_PAGE_BYTES, video_vram.vram_bytes, 4 * 0x8000);
}

// The expected background for either page, computed from the seed rather than read back, so damage
// to the buffer cannot hide damage to a page.
Want background(uint8_t seed) {
    return [seed](int plane, int line, int col) { return OpSceneTest::fill_byte(seed, plane, (uint32_t)(line * 80 + col)); };
}

TEST_F(OpPictureTest, AFlashShowsThePictureOnTheShownPageThenTheRepairedBackground) {
    prepare();
    background_on_both_pages(this, 0x40);
    OptPicture p = opt_picture("flash", 30, 100, 12, 90, 0, 12);
    uint16_t block = load_block(opt_picture_file(p));
    // The list holds one word per segment, so entry 3 lies 6 bytes in. AX = 3 below selects it.
    set_w((uint16_t)(OP_SEGMENT_LIST + 2 * 3), block);
    int before = blocks();
    // Noted before the call, because the flash flips the pages and the later checks are relative
    // to the page shown at the start.
    uint8_t shown = b(OP_SHOWN_PAGE);
    uint16_t start = w(OP_RETRACES);
    // BX and DX are the lengths of the two holds in ticks. They are also expected at 1723h and
    // 1725h afterwards.
    cpu->bx = 30;
    cpu->dx = 20;
    cpu->ax = 3;
    cpu->si = KT_OP_SCENES + 2;
    cpu->flags &= (uint16_t)~RT_CF;
    KtRegs regs = kt_regs(*cpu);
    ASSERT_TRUE(kt_near_call(*cpu, op_1669, 0x0204));
    EXPECT_FALSE(cpu->flags & RT_CF);
    // The register words kept; the flags are those the decoder returns (the
    // fake passes on those of the picture's index computation), CF cleared.
    regs.w[12] = cpu->flags;
    EXPECT_EQ(changed(regs), "");
    ASSERT_EQ(opt_decoder_calls.size(), 1u);
    // Decoded straight onto the page that was shown, its palette into P1.
    EXPECT_EQ(opt_decoder_calls[0].al, 0);
    EXPECT_EQ(opt_decoder_calls[0].access_page, shown);
    EXPECT_EQ(opt_decoder_calls[0].di, OP_P1);
    EXPECT_EQ(opt_decoder_calls[0].ds, block);
    // Then the other page was shown and the rectangle repaired from buffer 1.
    EXPECT_EQ(b(OP_SHOWN_PAGE), shown ^ 1);
    EXPECT_EQ(video_vram.display_page, shown ^ 1);
    // The page that was shown has become the one being accessed, since the repair is drawn there
    // after the flip, out of sight.
    EXPECT_EQ(video_vram.access_page, shown);
    // Both pages must match the background in full: the one that received the picture was
    // repaired, and the other was never drawn on.
    EXPECT_TRUE(page_rect(this, 0, 0, 0, 80, 400, background(0x40)));
    EXPECT_TRUE(page_rect(this, 1, 0, 0, 80, 400, background(0x40)));
    // The words from 177Fh on hold the picture's rectangle as x, y, width and height, which is the
    // area the repair has to cover.
    EXPECT_EQ(w(0x177F), 30);
    EXPECT_EQ(w(0x1781), 100);
    EXPECT_EQ(w(0x1783), 12);
    EXPECT_EQ(w(0x1785), 90);
    EXPECT_EQ(w(0x1723), 30);
    EXPECT_EQ(w(0x1725), 20);
    // P1 programmed at level 0; the block stays for later flashes.
    EXPECT_EQ(video_palette.palette_rgb[14][1], 12);
    EXPECT_EQ(blocks(), before);
    // Both holds: 30 + 20 ticks (one retrace more at most for the start).
    uint16_t took = (uint16_t)(w(OP_RETRACES) - start);
    EXPECT_GE(took, 50);
    EXPECT_LE(took, 52);
}

TEST_F(OpPictureTest, AFlashOfARejectedPictureSkipsItsHoldsAndFlip) {
    prepare();
    background_on_both_pages(this, 0x10);
    // The junk goes into entry 0 of the list, the one selected by the index 0 passed with the
    // call.
    set_w(OP_SEGMENT_LIST, load_block(KtBytes(64, 3)));
    uint8_t shown = b(OP_SHOWN_PAGE);
    uint16_t start = w(OP_RETRACES);
    cpu->bx = 100;
    cpu->dx = 100;
    ASSERT_TRUE(call(op_1669, 0));
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_EQ(b(OP_SHOWN_PAGE), shown);
    // The decode had turned access to the shown page, so the failure path must also turn it back
    // to the drawn page.
    EXPECT_EQ(video_vram.access_page, b(OP_DRAWN_PAGE));
    // The two holds would take 200 ticks; at most one retrace may pass when the decode fails.
    EXPECT_LE((uint16_t)(w(OP_RETRACES) - start), 1);
}

TEST_F(OpPictureTest, AKeyWaitingShortensTheFlashHolds) {
    prepare();
    background_on_both_pages(this, 0x10);
    set_w(OP_SEGMENT_LIST, load_block(opt_picture_file(opt_picture("k", 0, 0, 8, 8, 0, 3))));
    press_key();
    uint16_t start = w(OP_RETRACES);
    cpu->bx = 500;
    cpu->dx = 500;
    ASSERT_TRUE(call(op_1669, 0));
    EXPECT_FALSE(cpu->flags & RT_CF);
    // With holds of 500 ticks each, a run of at most one retrace shows that both are cut short,
    // not just the first. CF still reports success.
    EXPECT_LE((uint16_t)(w(OP_RETRACES) - start), 1);
    uint8_t code;
    EXPECT_TRUE(host_key_fifo_pop(&code, 0)) << "the key stays for the next skip test";
}

// ---------------------------------------------------------------------------
// Buffer, line and window copies.

TEST_F(OpPictureTest, Buffer1IsCopiedToBuffer2) {
    prepare();
    // The two buffers start from different seeds, so they cannot compare equal unless the copy was
    // made.
    fill_buffer(buffer1(), 0x33);
    fill_buffer(buffer2(), 0x99);
    ASSERT_TRUE(call(op_1727));
    EXPECT_EQ(memcmp(cpu->mem + ((uint32_t)buffer1() << 4), cpu->mem + ((uint32_t)buffer2() << 4), 4 * 0x8000), 0);
}

TEST_F(OpPictureTest, LinesOfTheBuffersGoToTheSameOrAnotherPlaceOfTheFourPlanes) {
    prepare();
    fill_buffer(buffer1(), 0x05);
    fill_buffer(buffer2(), 0x77);
    // op_289f: the line at AX of buffer 2 to the same offset.
    cpu->si = 0x1111;
    cpu->di = 0x2222;
    cpu->cx = 0x3333;
    cpu->ax = 0x0FA0;
    ASSERT_TRUE(kt_near_call(*cpu, op_289f, 0x0204));
    EXPECT_EQ(cpu->si, 0x1111);
    EXPECT_EQ(cpu->di, 0x2222);
    EXPECT_EQ(cpu->cx, 0x3333);
    EXPECT_TRUE(page_rect(this, 1, 0, 50, 80, 1, [](int plane, int line, int col) {
        return OpSceneTest::fill_byte(0x77, plane, (uint32_t)(line * 80 + col));
    }));
    EXPECT_TRUE(page_rect(this, 1, 0, 49, 80, 1, value(0)));
    EXPECT_TRUE(page_rect(this, 1, 0, 51, 80, 1, value(0)));
    // op_36c1: two lines of buffer 1 from SI to DI.
    cpu->si = 100 * 80;
    cpu->di = 300 * 80;
    cpu->ds = cpu->es = seg;
    KtRegs regs = kt_regs(*cpu);
    ASSERT_TRUE(kt_near_call(*cpu, op_36c1, 0x0204));
    EXPECT_EQ(changed(regs), "");
    EXPECT_TRUE(page_rect(this, 1, 0, 300, 80, 2, [](int plane, int line, int col) {
        return OpSceneTest::fill_byte(0x05, plane, (uint32_t)((line - 200) * 80 + col));
    }));
    EXPECT_TRUE(page_rect(this, 1, 0, 302, 80, 1, value(0)));
    // op_3700: 160 bytes at BX cleared in the four planes; from line 399 on
    // the second line lies past the page's 32000 bytes.
    memset(video_vram.vram_bytes + VIDEO_PAGE_BYTES, 0xAB, VIDEO_PAGE_BYTES);
    // 7CB0h is 31920 = 399 * 80. The 160 bytes end at 32080, still within the plane's 8000h bytes,
    // and the byte on each side must keep its ABh.
    cpu->bx = 0x7CB0;
    ASSERT_TRUE(call(op_3700));
    EXPECT_EQ(cpu->bx, 0x7CB0);
    for (int plane = 0; plane < 4; plane++) {
        EXPECT_EQ(vram(1, plane, 0x7CAF), 0xAB);
        for (uint32_t i = 0; i < 160; i++) EXPECT_EQ(vram(1, plane, 0x7CB0 + i), 0) << plane << " " << i;
        EXPECT_EQ(vram(1, plane, 0x7CB0 + 160), 0xAB);
    }
}

TEST_F(OpPictureTest, ThePageWindowGoesToTheOtherPageAndTheAccessPageStaysAtTheSource) {
    prepare();
    for (int plane = 0; plane < 4; plane++)
        for (uint32_t off = 0; off < 0x8000; off++) {
            video_vram.vram_bytes[plane * VIDEO_PLANE_BYTES + off] = fill_byte(0x61, plane, off);
            // A constant fill on the destination page makes any byte written outside the window
            // stand out.
            video_vram.vram_bytes[VIDEO_PAGE_BYTES + plane * VIDEO_PLANE_BYTES + off] = 0x11;
        }
    KtRegs regs = kt_regs(*cpu);
    cpu->ax = 0;
    // The snapshot was taken before AX was loaded, so its first word is set to the value that is
    // really passed.
    regs.w[0] = 0;
    cpu->cs = cpu->ds = cpu->es = cpu->ss = seg;
    ASSERT_TRUE(kt_near_call(*cpu, op_344d, 0x0204));
    EXPECT_EQ(changed(regs), "");
    EXPECT_EQ(video_vram.access_page, 0);
    // 56 bytes from x = 80 (byte 10), lines 50 to 349.
    EXPECT_TRUE(page_rect(this, 1, 10, 50, 56, 300, [](int plane, int line, int col) {
        return OpSceneTest::fill_byte(0x61, plane, (uint32_t)(line * 80 + col));
    }));
    EXPECT_TRUE(page_rect(this, 1, 0, 50, 10, 300, value(0x11)));
    // The window covers bytes 10 to 65, which leaves 14 bytes on its right, 66 to 79.
    EXPECT_TRUE(page_rect(this, 1, 66, 50, 14, 300, value(0x11)));
    EXPECT_TRUE(page_rect(this, 1, 0, 49, 80, 1, value(0x11)));
    EXPECT_TRUE(page_rect(this, 1, 0, 350, 80, 1, value(0x11)));
}

TEST_F(OpPictureTest, ThePackedWindowIsCapturedAfterTheDecodeAndPutBack) {
    prepare();
    OptPicture p = opt_picture("window", 0, 0, 80, 400, 1, 0x2C);
    put_picture(opt_name_at(0x392A), p);
    fill_buffer(buffer1(), 0xEE);
    // AX counts paragraphs of 16 bytes, so 1000h places the packed window 65536 bytes into the
    // buffer, behind its first two planes.
    const uint16_t at = 0x1000;  // paragraphs into buffer 1
    cpu->dx = 0x392A;
    ASSERT_TRUE(call(op_34e4, at));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(cpu->ax, at);
    EXPECT_EQ(b(OP_P1 + 3 * 14), 0x2C & 15);
    // Plane after plane, 300 lines of 54 bytes from plane offset 0FB0h.
    const uint8_t* packed = cpu->mem + ((uint32_t)(buffer1() + at) << 4);
    int wrong = 0;
    for (int plane = 0; plane < 4; plane++)
        for (int line = 0; line < 300; line++)
            for (int col = 0; col < 54; col++) {
                uint8_t want = (uint8_t)opt_picture_byte(p, plane, 50 + line, 16 + col);
                if (packed[plane * 300 * 54 + line * 54 + col] != want) wrong++;
            }
    EXPECT_EQ(wrong, 0);
    // The end is 65536 + 64800 = 130336, which falls in plane 3 at offset 32032. That byte must
    // still hold the buffer's fill, showing that the capture did not run over.
    uint32_t after = ((uint32_t)at << 4) + 4 * 300 * 54;  // first byte past the window
    EXPECT_EQ(packed[4 * 300 * 54], fill_byte(0xEE, (int)(after / 0x8000), after % 0x8000));
    // Back into a cleared page.
    memset(video_vram.vram_bytes + VIDEO_PAGE_BYTES, 0, VIDEO_PAGE_BYTES);
    ASSERT_TRUE(call(op_34a7, at));
    EXPECT_TRUE(page_rect(this, 1, 16, 50, 54, 300, of_picture(p)));
    EXPECT_TRUE(page_rect(this, 1, 0, 50, 16, 300, value(0)));
    EXPECT_TRUE(page_rect(this, 1, 70, 50, 10, 300, value(0)));
    EXPECT_TRUE(page_rect(this, 1, 0, 49, 80, 1, value(0)));
}

TEST_F(OpPictureTest, Buffer2BecomesItsXorWithBuffer1OverLines50To349) {
    prepare();
    fill_buffer(buffer1(), 0x0F);
    fill_buffer(buffer2(), 0xC3);
    ASSERT_TRUE(call(op_28e1));
    int wrong = 0;
    for (int plane = 0; plane < 4; plane++)
        for (uint32_t off = 0; off < 0x8000; off++) {
            uint8_t b2 = fill_byte(0xC3, plane, off);
            uint8_t want = off >= 50 * 80 && off < 350 * 80 ? (uint8_t)(b2 ^ fill_byte(0x0F, plane, off)) : b2;
            if (buf(buffer2(), plane, off) != want) wrong++;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(OpPictureTest, TheInterlacedWipePutsLines50To349OfBuffer2OnBothPages) {
    prepare();
    fill_buffer(buffer2(), 0x3D);
    uint8_t shown = b(OP_SHOWN_PAGE);
    uint16_t start = w(OP_RETRACES);
    ASSERT_TRUE(call(op_2845));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(b(OP_SHOWN_PAGE), shown);
    Want want = [](int plane, int line, int col) {
        return OpSceneTest::fill_byte(0x3D, plane, (uint32_t)(line * 80 + col));
    };
    // Each line has to reach both pages, and the lines just outside the range, 49 and 350, have to
    // stay blank on both.
    for (int page = 0; page < 2; page++) {
        EXPECT_TRUE(page_rect(this, page, 0, 50, 80, 300, want));
        EXPECT_TRUE(page_rect(this, page, 0, 49, 80, 1, value(0)));
        EXPECT_TRUE(page_rect(this, page, 0, 350, 80, 1, value(0)));
    }
    // One tick a pass.
    uint16_t took = (uint16_t)(w(OP_RETRACES) - start);
    // 300 lines at two lines a pass make 150 passes, hence 150 ticks, with up to two more allowed.
    EXPECT_GE(took, 150);
    EXPECT_LE(took, 152);
}

TEST_F(OpPictureTest, ASkippedWipeLeavesTheLinesOfThePassesMade) {
    prepare();
    fill_buffer(buffer2(), 0x3D);
    // The key is waiting before the wipe starts, so the first skip test finds it. That test comes
    // after a pass has been drawn, which is why two lines are still expected.
    press_key();
    ASSERT_TRUE(call(op_2845));
    EXPECT_TRUE(cpu->flags & RT_CF);
    uint8_t code;
    // Unlike the flash, which leaves a waiting key in the queue, the wipe consumes it and reports
    // the skip through CF.
    EXPECT_FALSE(host_key_fifo_pop(&code, 0)) << "the skip test takes the key";
    Want want = [](int plane, int line, int col) {
        return OpSceneTest::fill_byte(0x3D, plane, (uint32_t)(line * 80 + col));
    };
    // One pass: line 50 from the top, line 349 from the bottom.
    for (int page = 0; page < 2; page++) {
        EXPECT_TRUE(page_rect(this, page, 0, 50, 80, 1, want));
        EXPECT_TRUE(page_rect(this, page, 0, 349, 80, 1, want));
        EXPECT_TRUE(page_rect(this, page, 0, 51, 80, 298, value(0)));
    }
}

}  // namespace

}  // namespace pictures_test
