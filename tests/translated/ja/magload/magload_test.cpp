// The MAG picture decoder over pictures from the test's own encoder: decoded
// planes against the source pixels (VRAM through the GRCG with a plane mask,
// plane buffers), results, failures, inner entries and polling.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/translated/picdec_rig.h"
#include "translated/ja/magload/magload.h"
#include "translated/programs/programs.h"

using namespace picrig;

// The listing's text, assembled after the head.
extern const char* const magload_listing;

namespace {

// Holds the decoder's image at DEC:0000 and an encoded picture at PIC:0000, runs decodes through
// the shared rig and compares what they draw and return with the source picture. Whole decodes
// enter at 0000h. The inner-entry tests instead build by hand the registers, stack and work area
// the skipped code would have left, then expect the result of a run from the start. Image and
// picture stay in memory between calls, so a test that needs a clean state must place them again.
class MagloadTest : public KtProgramTest {
  protected:
    // With place = false the call runs on the image the last decode left, so the ring and work
    // area carry over. The parameter hides the member place() inside this body.
    KtPicEncoded decode(const DecodeCase& c, KtPicOptions o, bool place = true) {
        return rig_decode(cpu, &magload_layout, MAGLOAD_IMAGE_END, magload_0000, c, o, place);
    }
    // Overwrites the whole decoder image, work area included, and then the picture. DEC and PIC
    // are segments, hence the shift by 4 to a linear address.
    void place(const KtPicOptions& o, const KtPicEncoded& e) {
        kt_poke_bytes(*cpu, (uint32_t)DEC << 4, rig_image(&magload_layout, MAGLOAD_IMAGE_END, o));
        kt_poke_bytes(*cpu, (uint32_t)PIC << 4, e.file);
    }
    // Reads a word of the decoder's work area, which lies in the image's own segment.
    uint16_t work16(uint16_t off) { return word_at(cpu, DEC, off); }
};

// Pins the module's entry table: adding or removing an inner entry changes the count here and the
// rows of the generated check.
TEST_F(MagloadTest, Descriptor) {
    kt_expect_module(&magload_module, "MAGLOAD.COM", 0, 0xb7cd0be3dcb05731ull, 0xFFFFFFFFu,
                     KT_ENTRY_ROWS(MAGLOAD_ENTRIES, magload));
    EXPECT_EQ(MAGLOAD_ENTRY_COUNT, 22);
    for (int i = 0; i < 22; i++) {
        const ModuleEntry& e = magload_entries[i];
        EXPECT_EQ(e.seg, 0);
        EXPECT_EQ(e.code_hash, RT_CODE_HASH_FROM_FILE);
        // Entries are listed with 8 bytes of code except two: the 2-byte jump at 0000h, which ends
        // where the entry 0002h starts, and the 5 bytes at 0201h, a 4-byte MOV and a RET.
        EXPECT_EQ(e.code_len, e.off == 0 ? 2u : e.off == 0x0201 ? 5u : 8u) << std::hex << e.off;
    }
}

// The decoder's listing (magload_listing.asm over the shared text of both
// decoders) in the game check's registry: the generated check runs every
// entry it holds against the translation.
[[maybe_unused]] const bool decoder_checked =
    kt_check_register("MAGLOAD.COM", "decoder", [] { return kt_listing_head(0) + magload_listing; });

// No code hash of the decoder is stated: the first instruction's listing is
// what its file is held against at 0000h.
TEST_F(MagloadTest, FirstInstructionsListingJumpsToTheDecoder) { expect_entry_jump(magload_entries); }

TEST_F(MagloadTest, PicturesInVramAndPlaneBuffers) {
    // The width counts the 8-pixel columns touched, not the pixels: x1 = 4, x2 = 11 covers 8
    // pixels but lies in columns 0 and 1, so W is 2. With doubling the lines stop at 201: y2 - y1
    // = 199 gives 200, 200 gives 201, and 250, which would be 251 lines, still gives 201 in DX.
    const DecodeCase cases[] = {
        // name, W, lines, x1, y1, x2, y2, mode, AL, AH, DX
        {"full picture, VRAM", 80, 400, 0, 0, 639, 399, 0, 0, 0x0F, 400},
        {"full picture, buffers", 80, 400, 0, 0, 639, 399, 0, 1, 0x0F, 400},
        {"x1 = 4, x2 = 11", 2, 30, 4, 0, 11, 29, 0, 0, 0x0F, 30},
        {"width 1", 1, 20, 16, 3, 23, 22, 0, 1, 0x0F, 20},
        {"away from the corner", 24, 50, 80, 37, 271, 86, 0, 0, 0x0F, 50},
        {"width 5: flag-A bits carry on", 5, 40, 8, 8, 47, 47, 0, 1, 0x0F, 40},
        {"doubling, y2 - y1 = 199", 40, 200, 0, 0, 319, 199, 1, 0, 0x0F, 200},
        {"doubling, y2 - y1 = 200", 40, 201, 0, 0, 319, 200, 1, 1, 0x0F, 201},
        {"doubling, y2 - y1 = 250", 10, 201, 160, 0, 239, 250, 1, 0, 0x0F, 201},
        {"400 lines without doubling", 10, 400, 0, 0, 79, 399, 0, 1, 0x0F, 400},
        {"AH = 01h, buffers", 12, 30, 0, 5, 95, 34, 0, 1, 0x01, 30},
        {"AH = 0Ah, buffers", 12, 30, 0, 5, 95, 34, 0, 1, 0x0A, 30},
        {"AH = F1h, VRAM (high bits ignored)", 12, 30, 0, 5, 95, 34, 0, 0, 0xF1, 30},
        {"AH = 0Ah, VRAM", 12, 30, 0, 5, 95, 34, 0, 0, 0x0A, 30},
        {"AH = 0Fh, AL = 80h", 12, 30, 0, 5, 95, 34, 0, 0x80, 0x0F, 30},
    };
    for (const DecodeCase& c : cases) {
        KtPicEncoded e = decode(c, rig_options(&magload_layout));
        // Only the full picture in VRAM meets this condition. It is large enough to require that
        // the encoder used references 1 to 15 and stored units as well; otherwise a broken copy
        // distance could pass unseen.
        if (c.width_bytes == 80 && c.al == 0) {
            for (int n = 1; n < 16; n++) EXPECT_GT(e.ref_uses[n], 0) << "reference " << n;
            EXPECT_GT(e.stream_units, 0);
        }
    }
}

TEST_F(MagloadTest, EmptyFlagBBytesAndTwoCalls) {
    KtPicOptions o = rig_options(&magload_layout);
    o.empty_xor = [](int line, int column) { return (line * 3 + column) % 4 == 0; };
    DecodeCase c = {"empty XORs", 7, 60, 0, 0, 55, 59, 0, 1, 0x0F, 60};
    KtPicEncoded e = decode(c, o);
    // The rule above picks exactly 105 of the 420 columns (7 a line, 60 lines), so a count over
    // 105 shows that flag-B bytes exist beyond the picked ones.
    EXPECT_GT(e.flag_b_bytes, 60 * 7 / 4);
    KtPicOptions o2 = rig_options(&magload_layout);
    // The encoder starts from the ring the first picture left, so the new picture may refer to
    // lines above its own first one. This works only because the second decode does not place the
    // image again, which would wipe that ring.
    o2.ring_before = e.ring_after;
    o2.comment = "second picture";
    DecodeCase second = {"second call", 7, 8, 0, 100, 55, 107, 0, 0, 0x0F, 8, 1};
    KtPicEncoded e2 = decode(second, o2, false);
    int up = 0;
    for (int n = 3; n < 16; n++) up += e2.ref_uses[n];
    EXPECT_GT(up, 0) << "no reference to the first call's lines";
}

// The pixel pointer is normalised after a line whose offset passed F800h:
// ending a line at F800h it stays, at F801h it becomes segment + F80h,
// offset 1. The picture still decodes across the change.
TEST_F(MagloadTest, PixelPointerPastF800h) {
    // The start is the low four bits of the first unit's address. With 256 lines the decode ends
    // right at the limit; with 300 it goes on past it.
    for (int start : {0, 1})
        for (int lines : {256, 300}) {
            SCOPED_TRACE(std::to_string(start) + " " + std::to_string(lines));
            KtPicOptions o = rig_options(&magload_layout);
            o.use_refs = false;  // 248 bytes a line: 256 lines end at F800h + start
            o.x2 = 62 * 8 - 1;
            o.y2 = (uint16_t)(lines - 1);
            KtPicPixels pic = rig_busy_picture(62 * 8, lines, 5);
            KtPicEncoded e;
            // Moves the units through the file until their address has the wanted low four bits.
            // The picture is encoded again for each gap because the gap changes the file's layout.
            for (uint32_t gap = 0; gap < 16; gap++) {
                o.unit_gap = gap;
                e = kt_pic_encode(pic, o);
                if (((e.header_at + (e.units_offset & 15)) & 15) == (uint32_t)start) break;
            }
            ASSERT_EQ(e.unit_bytes[255] + start, 0xF800u + start);
            // The last 5 repeats the argument given to rig_busy_picture, so that the unit counts
            // in e describe the picture being decoded.
            DecodeCase c = {"crossing", 62, lines, 0, 0, o.x2, o.y2, 0, 1, 0x0F, lines, 5};
            rig_decode(cpu, &magload_layout, MAGLOAD_IMAGE_END, magload_0000, c, o);
            // The pointer as the model steps it line by line.
            uint32_t s = e.header_at + (e.units_offset & 15);
            uint16_t seg = (uint16_t)(PIC + (e.units_offset >> 4) + (s >> 4));
            uint32_t bp = s & 15, before = 0;
            for (int y = 0; y < lines; y++) {
                bp += e.unit_bytes[y] - before;
                before = e.unit_bytes[y];
                if (bp > 0xF800) {
                    seg = (uint16_t)(seg + (bp >> 4));
                    bp &= 15;
                }
            }
            EXPECT_EQ(work16(MAGLOAD_PIXEL_PTR), bp);
            EXPECT_EQ(work16(MAGLOAD_PIXEL_PTR + 2), seg);
            if (lines == 256) {
                EXPECT_EQ(bp, start ? 1u : 0xF800u);
            }
        }
}

TEST_F(MagloadTest, TileCache) { rig_tile_cache(cpu, &magload_layout, MAGLOAD_IMAGE_END, magload_0000); }

TEST_F(MagloadTest, Failures) { rig_failures(cpu, &magload_layout, MAGLOAD_IMAGE_END, magload_0000); }

TEST_F(MagloadTest, PictureStopsAtThePlanesEnd) {
    rig_plane_end(cpu, &magload_layout, MAGLOAD_IMAGE_END, magload_0000);
}

TEST_F(MagloadTest, PollingPointsRunTheScheduler) {
    // Must exist before the decodes, since the counts read below are those of both runs together.
    KtPollRecorder rec;
    DecodeCase c = {"polled VRAM", 80, 60, 0, 0, 639, 59, 0, 0, 0x0F, 60};
    decode(c, rig_options(&magload_layout));
    DecodeCase d = {"polled buffers", 8, 10, 0, 0, 63, 9, 0, 1, 0x0F, 10};
    decode(d, rig_options(&magload_layout));
    const uint16_t keys[] = {0x0070, 0x0129, 0x014F, 0x018F, 0x01F2, 0x01F5, 0x0295, 0x0338, 0x03A0};
    for (uint16_t k : keys) EXPECT_GT(kt_poll_count(k), 0u) << std::hex << k;
    // Once a line: 60 + 10. The next two belong to the palette, 48 and 16 times in each of the two
    // decodes. The last is the buffer output, 8 columns by 10 lines, to which the VRAM decode adds
    // nothing.
    EXPECT_EQ(kt_poll_count(0x018F), 70u);
    EXPECT_EQ(kt_poll_count(0x0129), 96u);
    EXPECT_EQ(kt_poll_count(0x014F), 32u);
    EXPECT_EQ(kt_poll_count(0x03A0), 80u);
}

// Each inner entry of the decoder, entered with the registers, stack and work
// area that the code before it leaves, draws the same picture and returns the
// same results as a call from the start.
TEST_F(MagloadTest, InnerEntriesOfTheDecoder) {
    KtPicOptions o = rig_options(&magload_layout);
    o.x1 = 8, o.y1 = 20, o.x2 = 87, o.y2 = 39;
    KtPicPixels pic = rig_busy_picture(80, 20, 9);
    KtPicEncoded e = kt_pic_encode(pic, o);
    CallRegs r;
    r.ax = 0x0F00;
    r.bx = BUF;
    // Refills VRAM and the palette buffer with marker bytes before each run, so that an entry that
    // draws or stores nothing cannot pass on the output of the run before.
    auto fresh = [&]() {
        place(o, e);
        memset(video_vram.vram_bytes, 0xE7, sizeof video_vram.vram_bytes);
        for (int i = 0; i < 48; i++) kt_poke8(*cpu, ((uint32_t)PAL << 4) + r.di + i, 0x77);
    };
    auto palette = [&]() {
        std::vector<uint8_t> p(48);
        for (int i = 0; i < 48; i++) p[i] = kt_peek8(*cpu, ((uint32_t)PAL << 4) + r.di + i);
        return p;
    };
    fresh();
    CallResult want = rig_call(cpu, magload_0000, r);
    ASSERT_TRUE(want.returned);
    std::vector<uint8_t> want_vram(video_vram.vram_bytes, video_vram.vram_bytes + VIDEO_PAGE_BYTES);
    const std::vector<uint8_t> want_palette = palette();
    const uint32_t h = e.header_at;
    auto w16 = [&](uint16_t off, uint16_t v) { kt_poke16(*cpu, ((uint32_t)DEC << 4) + off, v); };
    auto w8 = [&](uint16_t off, uint8_t v) { kt_poke8(*cpu, ((uint32_t)DEC << 4) + off, v); };
    // Stores a normalised far pointer to the byte at off from the header. With h = 2Ah and off =
    // 13Ch, s is 36h, giving offset 6 and segment PIC + 16h, which is linear 166h from the
    // picture's start.
    auto farptr = [&](uint16_t at, uint32_t off) {
        uint16_t s = (uint16_t)(h + (off & 15));
        w16(at, s & 15);
        w16(at + 2, (uint16_t)(PIC + (off >> 4) + (s >> 4)));
    };
    struct Entry {
        TranslatedFn fn;
        int stage;  // how much of the set-up the code before it did
    } entries[] = {{magload_0008, 0}, {magload_0011, 1}, {magload_0013, 2}, {magload_0020, 3},
                   {magload_0040, 4}, {magload_0044, 5}, {magload_0048, 6}, {magload_004c, 7},
                   {magload_0050, 8}, {magload_0102, 9}, {magload_0121, 10}};
    // The stages add up: an entry at stage n needs the set-up of all blocks up to n, and later
    // blocks overwrite registers set by earlier ones. Their order must follow the decoder's code.
    for (const Entry& en : entries) {
        SCOPED_TRACE(en.stage);
        fresh();
        cpu->ax = r.ax, cpu->bx = r.bx, cpu->cx = r.cx, cpu->dx = r.dx;
        cpu->si = r.si, cpu->di = r.di, cpu->bp = r.bp, cpu->ds = r.ds, cpu->es = r.es;
        cpu->ss = STK, cpu->sp = 0xFFF0, cpu->flags = 0x0002;
        // The far return address, segment first, lies under the saved registers. The decoder's
        // exit must find it after popping the nine words.
        rt_push16(cpu, 0x1234);
        rt_push16(cpu, 0xBEEF);
        for (uint16_t v : {r.si, r.di, r.bp, r.ds, r.es, r.ax}) rt_push16(cpu, v);
        if (en.stage >= 1) {
            for (uint16_t v : {r.bx, r.cx, r.dx}) rt_push16(cpu, v);
            w8(MAGLOAD_DEST, 0x00);
            cpu->ax = 0x0F0F;  // MOV AL,AH
        }
        if (en.stage >= 2) cpu->ax = 0x0F0F & 0xFF0F;  // AND AL,0Fh
        if (en.stage >= 3) {
            // The GRCG mode byte: bit 7 switches it on and a set low bit shuts out a plane. AH =
            // 0Fh gives 80h, all four planes; 0Ah would give 85h, shutting out planes 0 and 2.
            w8(MAGLOAD_MODE, 0x0F ^ 0x8F);
            w16(MAGLOAD_CALLER_DS, r.ds);
            cpu->ax = DEC;
        }
        if (en.stage >= 4) {
            cpu->ds = cpu->es = DEC;
            w16(MAGLOAD_SAVED_SS, STK);
            // SP is saved after the nine register words, so this must follow the pushes above.
            w16(MAGLOAD_SAVED_SS + 2, cpu->sp);
            w16(MAGLOAD_CALLER_DI, r.di);
            w16(MAGLOAD_CALLER_DI + 2, r.es);
            w16(MAGLOAD_PLANE_SEGS, BUF);
            w16(MAGLOAD_PLANE_SEGS + 2, BUF + 0x800);
            cpu->bx = BUF + 0x800;
        }
        // BX runs ahead of the table: 0044h and 004Ch are entered with a segment already computed
        // but not yet stored. The segments lie 800h paragraphs (32 KB) apart.
        if (en.stage >= 5) cpu->bx = BUF + 0x1000;
        if (en.stage >= 6) w16(MAGLOAD_PLANE_SEGS + 4, BUF + 0x1000);
        if (en.stage >= 7) cpu->bx = BUF + 0x1800;
        if (en.stage >= 8) w16(MAGLOAD_PLANE_SEGS + 6, BUF + 0x1800);
        if (en.stage >= 9) {
            w16(MAGLOAD_HEADER_PTR, (uint16_t)h);
            // The copy takes 80 bytes: the 32-byte header and the 48 palette bytes after it. Flag
            // A follows directly, hence offset 80 below.
            w16(MAGLOAD_HEADER_PTR + 2, PIC);
            kt_poke_bytes(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_HEADER_COPY,
                          KtPicBytes(e.file.begin() + h, e.file.begin() + h + 80));
            w8(MAGLOAD_DOUBLING, 0);
            farptr(MAGLOAD_FLAG_A_PTR, 80);
            farptr(MAGLOAD_FLAG_B_PTR, e.file[h + 0x10] | e.file[h + 0x11] << 8);
            farptr(MAGLOAD_PIXEL_PTR, e.units_offset);
            w16(MAGLOAD_RESULT_AX + 2, o.y1);
            w16(MAGLOAD_OUT_OFFSET, (uint16_t)(o.y1 * 80));
            w8(MAGLOAD_MASK, 0x80);
            w16(MAGLOAD_RING_POS, 0);
            cpu->ax = o.x1;
            rt_cld(cpu);
        }
        if (en.stage >= 10) {
            w16(MAGLOAD_RESULT_AX, o.x1 >> 3);
            w16(MAGLOAD_OUT_OFFSET, (uint16_t)(o.y1 * 80 + (o.x1 >> 3)));
            w16(MAGLOAD_RESULT_AX + 4, 10);
            cpu->si = MAGLOAD_HEADER_COPY + 0x20;  // the palette, to the caller's ES:DI
            cpu->es = r.es;
            cpu->di = r.di;
        }
        cpu->cs = DEC;
        rt_call(cpu, en.fn);
        EXPECT_EQ(cpu->ret_cs, 0x1234);
        EXPECT_EQ(cpu->ret_ip, 0xBEEF);
        // The register comparison covers the whole set, so CS is first put to the return segment
        // just checked.
        cpu->cs = 0x1234;
        EXPECT_EQ(kt_changed(want.after, kt_regs(*cpu)), "");
        EXPECT_TRUE(std::equal(want_vram.begin(), want_vram.end(), video_vram.vram_bytes));
        EXPECT_EQ(palette(), want_palette);
        // The GRCG must be off again on return, or the program's next VRAM access would go through
        // it.
        EXPECT_FALSE(video_grcg.grcg_mode & 0x80);
    }
}

// The inner entries of the per-line routines: the flag line's mask store, the
// pixel units after their ring set-up, the VRAM output inside the forming of
// the plane bytes.
TEST_F(MagloadTest, InnerEntriesOfTheLineRoutines) {
    KtPicOptions o = rig_options(&magload_layout);
    o.x2 = 63, o.y2 = 0;
    KtPicPixels pic = rig_busy_picture(64, 1, 4);
    KtPicEncoded e = kt_pic_encode(pic, o);
    place(o, e);
    CallRegs r;
    r.ax = 0x0F00;
    r.bx = BUF;
    ASSERT_TRUE(rig_call(cpu, magload_0000, r).returned);  // sets up the work area
    // Puts the ring position, output offset and ring bytes back to fixed values before each run.
    // The factor 29 is odd, so the 64 ring bytes all differ and a misplaced one shows. It leaves
    // the pixel pointer alone.
    auto at_line_start = [&]() {
        cpu->cs = cpu->ds = cpu->es = DEC;
        cpu->ss = STK, cpu->sp = 0xF000, cpu->flags = 0x0002;
        kt_poke16(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_RING_POS, 0x0800);
        kt_poke16(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_OUT_OFFSET, 0x0100);
        kt_poke16(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_TILE_SECOND, 0x1111);
        kt_poke16(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_TILE_SECOND + 2, 0x2222);
        memset(video_vram.vram_bytes, 0xE7, sizeof video_vram.vram_bytes);
        for (int i = 0; i < 64; i++)
            kt_poke8(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_RING + 0x800 + i, (uint8_t)(i * 29 + 3));
    };
    // 0201h: MOV [mask],DL; RET
    at_line_start();
    cpu->dx = 0x0020;
    ASSERT_TRUE(kt_near_call(*cpu, magload_0201, 0x018B));
    EXPECT_EQ(kt_peek8(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_MASK), 0x20);

    // Output of one line from the start, then from inside its first column.
    at_line_start();
    ASSERT_TRUE(kt_near_call(*cpu, magload_02d2, 0x02BB));
    std::vector<uint8_t> want(video_vram.vram_bytes, video_vram.vram_bytes + VIDEO_PAGE_BYTES);
    for (int shift_bx = 0; shift_bx < 2; shift_bx++) {
        SCOPED_TRACE(shift_bx);
        at_line_start();
        // The first eight pixels as two words. The pattern gives u1 = 2003h and u2 = 5A3Dh, so
        // below AX = 2000h, BX = 0003h, BP = 0A0Dh, and DX = 5030h, or 0503h once shifted.
        uint16_t u1 = word_at(cpu, DEC, MAGLOAD_RING + 0x800), u2 = word_at(cpu, DEC, MAGLOAD_RING + 0x802);
        rt_push16(cpu, 0x02BB);
        rt_push16(cpu, DEC);  // PUSH ES
        // The skipped start of the routine switches the GRCG on; the entry relies on it, and the
        // routine switches it off at its end.
        pc98_out8(cpu, 0x7C, 0x80);
        kt_poke16(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_TILE_SECOND, u2);
        kt_poke16(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_TILE_SECOND + 2, u1);
        cpu->es = 0xA800;
        // Both words of the first column are already read, so SI stands four bytes into the line
        // while CX still counts all 8 columns.
        cpu->si = MAGLOAD_RING + 0x804;
        cpu->di = 0x0100;
        cpu->cx = 8;
        cpu->ax = u1 & 0xF0F0;
        cpu->bx = u1 & 0x0F0F;
        cpu->bp = u2 & 0x0F0F;
        cpu->dx = (uint16_t)(shift_bx ? (u2 & 0xF0F0) >> 4 : u2 & 0xF0F0);
        rt_call(cpu, shift_bx ? magload_0313 : magload_0310);
        EXPECT_EQ(cpu->ret_ip, 0x02BB);
        EXPECT_EQ(cpu->sp, 0xF000);
        EXPECT_EQ(cpu->es, DEC);
        EXPECT_TRUE(std::equal(want.begin(), want.end(), video_vram.vram_bytes));
        EXPECT_FALSE(video_grcg.grcg_mode & 0x80);
    }

    // Pixel units of one line from the start, then after the ring set-up.
    at_line_start();
    // Taken before the reference run, which moves the pointer on; each later run must read the
    // same units from the stream.
    uint16_t pix = word_at(cpu, DEC, MAGLOAD_PIXEL_PTR), pseg = word_at(cpu, DEC, MAGLOAD_PIXEL_PTR + 2);
    ASSERT_TRUE(kt_near_call(*cpu, magload_0206, 0x018E));
    std::vector<uint8_t> ring_want(0x400);
    for (int i = 0; i < 0x400; i++) ring_want[i] = kt_peek8(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_RING + 0x800 + i);
    std::vector<uint8_t> vram_want(video_vram.vram_bytes, video_vram.vram_bytes + VIDEO_PAGE_BYTES);
    for (int push_es = 0; push_es < 2; push_es++) {
        SCOPED_TRACE(push_es);
        at_line_start();
        kt_poke16(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_PIXEL_PTR, pix);
        kt_poke16(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_PIXEL_PTR + 2, pseg);
        kt_poke16(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_RING_POS, 0x0800);
        rt_push16(cpu, 0x018E);
        cpu->si = MAGLOAD_FLAG_LINE;
        cpu->di = MAGLOAD_RING + 0x800;
        // The only difference between the two entries: 0213h comes after the PUSH ES, so that word
        // must already be on the stack for the routine to return to 018Eh.
        if (push_es) rt_push16(cpu, DEC);
        rt_call(cpu, push_es ? magload_0213 : magload_0212);
        EXPECT_EQ(cpu->ret_ip, 0x018E);
        EXPECT_EQ(cpu->sp, 0xF000);
        for (int i = 0; i < 0x400; i++)
            ASSERT_EQ(kt_peek8(*cpu, ((uint32_t)DEC << 4) + MAGLOAD_RING + 0x800 + i), ring_want[i]) << i;
        EXPECT_TRUE(std::equal(vram_want.begin(), vram_want.end(), video_vram.vram_bytes));
    }
}

// A handler on INT 0Ah armed every frame runs during a long decode, and the
// picture still comes out right.
TEST_F(MagloadTest, VsyncHandlerRunsDuringTheDecode) { rig_polled_decode(cpu, &magload_layout, MAGLOAD_IMAGE_END, magload_0000); }

}  // namespace
