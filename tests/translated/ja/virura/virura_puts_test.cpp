// The sprite put dispatcher, its two generic passes and the width-unrolled
// members: their layout against the driver's offsets, both pages against a
// model of the put, registers, flags, cycles and polls, and the members'
// rebuilt instructions run by the interpreter against them, from their
// starts and from every inner entry.
#include <gtest/gtest.h>

#include <random>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_virura.h"
#include "translated/ja/virura/virura.h"
#include "translated/programs/programs.h"

namespace virura_puts_test {

namespace {

// Offsets within the driver's segment for one width-unrolled member. mask_jump is the JNZ that
// closes the mask loop, and each plane_loop entry is the LOOP that closes one plane pass. They
// serve both as layout checks and as the expected keys of the polling points, so they must name
// the jump itself and not the loop's head.
struct Layout {
    int w;
    uint16_t entry, mask_jump, plane_loop[4], ret;
};
// Ordered by width without gaps, so width w sits at index w - 2; member_fn and the inner-entry
// tests index by that rule. The offsets follow from instruction sizes: at width 2 a plane pass
// closes at 16F5h and the next at 1709h, 20 bytes on, made of the 2-byte LOOP, 12 bytes of set-up
// and 6 bytes of row before the next LOOP.
const Layout layouts[39] = {
    {2, 0x16C0, 0x16D2, {0x16F5, 0x1709, 0x171D, 0x1731}, 0x1733},
    {3, 0x1734, 0x1747, {0x176F, 0x1788, 0x17A1, 0x17BA}, 0x17BC},
    {4, 0x17BD, 0x17CF, {0x17F7, 0x1810, 0x1829, 0x1842}, 0x1844},
    {5, 0x1845, 0x1858, {0x1885, 0x18A3, 0x18C1, 0x18DF}, 0x18E1},
    {6, 0x18E2, 0x18F4, {0x1921, 0x193F, 0x195D, 0x197B}, 0x197D},
    {7, 0x197E, 0x1991, {0x19C6, 0x19E9, 0x1A0C, 0x1A2F}, 0x1A31},
    {8, 0x1A32, 0x1A44, {0x1A79, 0x1A9C, 0x1ABF, 0x1AE2}, 0x1AE4},
    {9, 0x1AE5, 0x1AF8, {0x1B32, 0x1B5A, 0x1B82, 0x1BAA}, 0x1BAC},
    {10, 0x1BAD, 0x1BBF, {0x1BF9, 0x1C21, 0x1C49, 0x1C71}, 0x1C73},
    {11, 0x1C74, 0x1C87, {0x1CC6, 0x1CF3, 0x1D20, 0x1D4D}, 0x1D4F},
    {12, 0x1D50, 0x1D62, {0x1DA1, 0x1DCE, 0x1DFB, 0x1E28}, 0x1E2A},
    {13, 0x1E2B, 0x1E3E, {0x1E82, 0x1EB4, 0x1EE6, 0x1F18}, 0x1F1A},
    {14, 0x1F1B, 0x1F2D, {0x1F71, 0x1FA3, 0x1FD5, 0x2007}, 0x2009},
    {15, 0x200A, 0x201D, {0x2066, 0x209D, 0x20D4, 0x210B}, 0x210D},
    {16, 0x210E, 0x2120, {0x2169, 0x21A0, 0x21D7, 0x220E}, 0x2210},
    {17, 0x2211, 0x2224, {0x2272, 0x22AE, 0x22EA, 0x2326}, 0x2328},
    {18, 0x2329, 0x233B, {0x2389, 0x23C5, 0x2401, 0x243D}, 0x243F},
    {19, 0x2440, 0x2453, {0x24A6, 0x24E7, 0x2528, 0x2569}, 0x256B},
    {20, 0x256C, 0x257E, {0x25D1, 0x2612, 0x2653, 0x2694}, 0x2696},
    {21, 0x2697, 0x26AA, {0x2702, 0x2748, 0x278E, 0x27D4}, 0x27D6},
    {22, 0x27D7, 0x27E9, {0x2841, 0x2887, 0x28CD, 0x2913}, 0x2915},
    {23, 0x2916, 0x2929, {0x2986, 0x29D1, 0x2A1C, 0x2A67}, 0x2A69},
    {24, 0x2A6A, 0x2A7C, {0x2AD9, 0x2B24, 0x2B6F, 0x2BBA}, 0x2BBC},
    {25, 0x2BBD, 0x2BD0, {0x2C32, 0x2C82, 0x2CD2, 0x2D22}, 0x2D24},
    {26, 0x2D25, 0x2D37, {0x2D99, 0x2DE9, 0x2E39, 0x2E89}, 0x2E8B},
    {27, 0x2E8C, 0x2E9F, {0x2F06, 0x2F5B, 0x2FB0, 0x3005}, 0x3007},
    {28, 0x3008, 0x301A, {0x3081, 0x30D6, 0x312B, 0x3180}, 0x3182},
    {29, 0x3183, 0x3196, {0x3202, 0x325C, 0x32B6, 0x3310}, 0x3312},
    {30, 0x3313, 0x3325, {0x3391, 0x33EB, 0x3445, 0x349F}, 0x34A1},
    {31, 0x34A2, 0x34B5, {0x3526, 0x3585, 0x35E4, 0x3643}, 0x3645},
    {32, 0x3646, 0x3658, {0x36C9, 0x3728, 0x3787, 0x37E6}, 0x37E8},
    {33, 0x37E9, 0x37FC, {0x3872, 0x38D6, 0x393A, 0x399E}, 0x39A0},
    {34, 0x39A1, 0x39B3, {0x3A29, 0x3A8D, 0x3AF1, 0x3B55}, 0x3B57},
    {35, 0x3B58, 0x3B6B, {0x3BE6, 0x3C4F, 0x3CB8, 0x3D21}, 0x3D23},
    {36, 0x3D24, 0x3D36, {0x3DB1, 0x3E1A, 0x3E83, 0x3EEC}, 0x3EEE},
    {37, 0x3EEF, 0x3F02, {0x3F82, 0x3FF0, 0x405E, 0x40CC}, 0x40CE},
    {38, 0x40CF, 0x40E1, {0x4161, 0x41CF, 0x423D, 0x42AB}, 0x42AD},
    {39, 0x42AE, 0x42C1, {0x4346, 0x43B9, 0x442C, 0x449F}, 0x44A1},
    {40, 0x44A2, 0x44B4, {0x4539, 0x45AC, 0x461F, 0x4692}, 0x4694},
};

// The inner entries: member width, the stretch, the plane pass and the
// instruction's index in its stretch, and the charge of that first stretch.
struct Inner {
    // charge counts the instructions from this offset to the end of its stretch. For a plane row,
    // index + charge is the row's full length, 2 * (w / 2 + w % 2) + 2: at width 40 that is 42, as
    // in 9 + 33 for 44E8h.
    uint16_t off;
    TranslatedFn fn;
    int w, stage, pass, index, charge;
};
const int E = GRPPUT_AT_ENTRY, M = GRPPUT_AT_MASK_ROW, T = GRPPUT_AT_TEST, S = GRPPUT_AT_SETUP, R = GRPPUT_AT_ROW;
// In a mask row the index keeps a place for the MOVSB that only odd widths have. At width 2, 16D0h
// is the DEC AL: the fourth instruction of that row, yet index 4, with the DEC and the JNZ left to
// charge.
const Inner inners[34] = {
    {0x16D0, virura_16d0, 2, M, 0, 4, 2},    {0x17C0, virura_17c0, 4, E, 0, 1, 2},
    {0x1810, virura_1810, 4, R, 1, 5, 1},    {0x1875, virura_1875, 5, R, 0, 0, 8},
    {0x19F0, virura_19f0, 7, S, 2, 2, 2},    {0x1A40, virura_1a40, 8, M, 0, 3, 3},
    {0x1A90, virura_1a90, 8, R, 1, 4, 6},    {0x1AE0, virura_1ae0, 8, R, 3, 8, 2},
    {0x1B30, virura_1b30, 9, R, 0, 10, 2},   {0x1B80, virura_1b80, 9, R, 2, 10, 2},
    {0x1BD0, virura_1bd0, 10, S, 0, 0, 5},   {0x1CC0, virura_1cc0, 11, R, 0, 11, 3},
    {0x1D10, virura_1d10, 11, R, 2, 7, 7},   {0x1D60, virura_1d60, 12, M, 0, 4, 2},
    {0x1DB0, virura_1db0, 12, R, 1, 1, 13},  {0x1E00, virura_1e00, 12, S, 3, 1, 3},
    {0x1ECB, virura_1ecb, 13, R, 2, 4, 12},  {0x1F07, virura_1f07, 13, R, 3, 8, 8},
    {0x2120, virura_2120, 16, M, 0, 5, 1},   {0x2170, virura_2170, 16, S, 1, 2, 2},
    {0x23A0, virura_23a0, 18, R, 1, 4, 16},  {0x23F0, virura_23f0, 18, R, 2, 12, 8},
    {0x2490, virura_2490, 19, R, 0, 12, 10}, {0x24A0, virura_24a0, 19, R, 0, 19, 3},
    {0x24E0, virura_24e0, 19, R, 1, 18, 4},  {0x2620, virura_2620, 20, R, 2, 0, 22},
    {0x2670, virura_2670, 20, R, 3, 7, 15},  {0x44C0, virura_44c0, 40, T, 0, 3, 1},
    {0x44E8, virura_44e8, 40, R, 0, 9, 33},  {0x4510, virura_4510, 40, R, 0, 25, 17},
    {0x4560, virura_4560, 40, R, 1, 11, 31}, {0x4600, virura_4600, 40, R, 2, 29, 13},
    {0x4650, virura_4650, 40, R, 3, 15, 27}, {0x468B, virura_468b, 40, R, 3, 38, 4},
};

// Valid for widths 2 to 40 only; the index is not checked, so a caller must not pass a wide put's
// width.
TranslatedFn member_fn(int w) {
    static const TranslatedFn fns[39] = {
        virura_16c0, virura_1734, virura_17bd, virura_1845, virura_18e2, virura_197e, virura_1a32, virura_1ae5,
        virura_1bad, virura_1c74, virura_1d50, virura_1e2b, virura_1f1b, virura_200a, virura_210e, virura_2211,
        virura_2329, virura_2440, virura_256c, virura_2697, virura_27d7, virura_2916, virura_2a6a, virura_2bbd,
        virura_2d25, virura_2e8c, virura_3008, virura_3183, virura_3313, virura_34a2, virura_3646, virura_37e9,
        virura_39a1, virura_3b58, virura_3d24, virura_3eef, virura_40cf, virura_42ae, virura_44a2};
    return fns[w - 2];
}

// Walks the entry table up to its null function. Only entries of segment 0 count, and an unlisted
// offset gives nullptr, which then fails the comparison in the layout test.
TranslatedFn listed(uint16_t off) {
    for (const ModuleEntry* e = virura_entries; e->func; e++)
        if (e->seg == 0 && e->off == off) return e->func;
    return nullptr;
}

TEST(ViruraPutLayout, MembersAndInnerEntriesLieAtTheDriversOffsets) {
    for (int i = 0; i < 39; i++) {
        const Layout& l = layouts[i];
        const GrpPutMember* m = &virura_grpput.members[i];
        SCOPED_TRACE(l.w);
        ASSERT_EQ(m->width, l.w);
        GrpPutOffsets o = grpput_offsets(m);
        EXPECT_EQ(o.entry, l.entry);
        EXPECT_EQ(o.mask_jump, l.mask_jump);
        for (int p = 0; p < 4; p++) EXPECT_EQ(o.plane_loop[p], l.plane_loop[p]) << p;
        EXPECT_EQ(o.ret, l.ret);
        // The RET is one byte long, so the next member begins right after it, as 1733h is followed
        // by 1734h. The last member has no successor in the table and is left out.
        if (i < 38) {
            EXPECT_EQ(o.ret + 1, layouts[i + 1].entry);
        }
        // The table of entries names each member at its start.
        EXPECT_EQ(listed(l.entry), member_fn(l.w));
    }
    for (const Inner& in : inners) {
        SCOPED_TRACE(in.off);
        GrpPutPlace at;
        // An assertion, because the fields compared below hold nothing meaningful if the offset
        // was not resolved to a place.
        ASSERT_TRUE(grpput_place_of(&virura_grpput.members[in.w - 2], in.off, &at));
        EXPECT_EQ(at.stage, in.stage);
        EXPECT_EQ(at.pass, in.pass);
        EXPECT_EQ(at.index, in.index);
        EXPECT_EQ(listed(in.off), in.fn);
    }
    // Offsets inside an instruction are no place to start.
    GrpPutPlace at;
    EXPECT_FALSE(grpput_place_of(&virura_grpput.members[0], 0x16C1, &at));
    EXPECT_FALSE(grpput_place_of(&virura_grpput.members[38], 0x44C1, &at));
}

// ---------------------------------------------------------------------------

const uint16_t DATA_SEG = 0x6000, DATA_SI = 0x0100;
// The six flags that arithmetic sets. Masking with them keeps DF, IF and the reserved bits out of
// the comparisons.
const uint16_t ARITH = RT_CF | RT_PF | RT_AF | RT_ZF | RT_SF | RT_OF;

// The flags of a 16-bit ADD, computed apart from the translation. Parity looks at the low byte
// only, AF is the carry into bit 4, and OF needs operands of equal sign with a result of the other
// sign. For 7FFFh + 1 = 8000h this gives SF, AF, OF and PF, without CF or ZF.
uint16_t add_flags(uint16_t a, uint16_t b) {
    uint32_t r = (uint32_t)a + b;
    uint16_t f = 0;
    if (r > 0xFFFF) f |= RT_CF;
    if ((uint16_t)r == 0) f |= RT_ZF;
    if (r & 0x8000) f |= RT_SF;
    if (!__builtin_parity(r & 0xFF)) f |= RT_PF;
    if ((a ^ b ^ r) & 0x10) f |= RT_AF;
    if (~(a ^ b) & (a ^ r) & 0x8000) f |= RT_OF;
    return f;
}
// The flags of comparing the colour byte with 0. Subtracting zero never borrows or overflows, so
// CF, AF and OF stay clear and only ZF, SF and PF depend on the value.
uint16_t colour_flags(uint8_t c) {
    uint16_t f = 0;
    if (c == 0) f |= RT_ZF;
    if (c & 0x80) f |= RT_SF;
    if (!__builtin_parity(c)) f |= RT_PF;
    return f;
}

struct ViruraPuts : KtViruraTest, KtViruraBuild {
    std::mt19937 rng{37};
    std::vector<uint8_t> data;
    int page = 0;

    void SetUp() override {
        KtViruraTest::SetUp();
        place();
    }
    // Request a put: variables, sprite data, a random background on both
    // pages, access page `page`; DS:SI and DI set.
    KtVram prepare(int w, int rows, uint8_t colour, uint16_t di, uint16_t table_width = 0xFFFF) {
        // FFFFh is a marker meaning that the width variable is w itself. Any other value is what
        // the driver sees, while the sprite data keeps the layout of width w, so a request can be
        // sent to a member of another width.
        put_word(grp_put_width, table_width == 0xFFFF ? (uint16_t)w : table_width);
        put_word(grp_put_rows, (uint16_t)rows);
        put_byte(grp_put_colour, colour);
        // Five parts of w * rows bytes lie one after another: the mask, then the images of planes
        // 0 to 3. The 64 further bytes are random too, so reading past the end does not yield
        // plain zeros.
        data.assign((size_t)5 * w * rows + 64, 0);
        for (auto& b : data) b = (uint8_t)rng();
        for (size_t i = 0; i < data.size(); i++) kt_poke8(*cpu, kt_lin(DATA_SEG, (uint16_t)(DATA_SI + i)), data[i]);
        // The snapshot is both put on screen and returned, since the model needs the background as
        // it was before the put.
        KtVram v = kt_vram_random(rng());
        kt_vram_restore(v);
        pc98_out8(cpu, 0xA6, (uint8_t)page);
        cpu->ds = DATA_SEG;
        cpu->si = DATA_SI;
        cpu->di = di;
        // Recognisable values that differ from what a put leaves, so a register the routine fails
        // to set shows in the checks that follow.
        cpu->ax = 0x1111, cpu->bx = 0x2222, cpu->cx = 0x3333, cpu->dx = 0x4444, cpu->bp = 0x5555;
        cpu->es = 0x7777;
        return v;
    }
    // The model: mask bits take the colour's tiles in all four planes, then
    // for colour 0 each plane's image is ORed in.
    KtVram model(KtVram v, int w, int rows, uint8_t colour, uint16_t di) {
        // Recomputes the put byte by byte and shares no code with the routine under test. The
        // offset wraps at 16 bits as DI does.
        for (int r = 0; r < rows; r++)
            for (int b = 0; b < w; b++) {
                uint32_t at = (uint16_t)(di + 80 * r + b);
                uint8_t mask = data[(size_t)r * w + b];
                for (int k = 0; k < 4; k++) {
                    uint8_t tile = colour ? kt_virura_tile(colour, k) : 0;
                    uint8_t& x = v.at(page, k, at);
                    // Bits outside the mask keep the background: with mask F0h, tile 0 and
                    // background FFh the byte becomes 0Fh.
                    x = (uint8_t)((x & ~mask) | (tile & mask));
                    // The OR is not limited by the mask, so image bits outside it show as well.
                    // The image of plane k is part k + 1: with w 3 and 4 rows, plane 1, row 2,
                    // byte 1 is data[24 + 6 + 1] = data[31].
                    if (colour == 0) x |= data[(size_t)(k + 1) * w * rows + (size_t)r * w + b];
                }
            }
        return v;
    }
};

// Runs the members from 2 to 40 and three widths beyond them, which take the generic passes, each
// with the image drawn (colour 0) and as a silhouette (colour 9).
TEST_P(ViruraPuts, EveryWidthMatchesTheModel) {
    const int widths_over[] = {41, 48, 80};
    std::vector<int> widths;
    for (int w = 2; w <= 40; w++) widths.push_back(w);
    for (int w : widths_over) widths.push_back(w);
    for (int w : widths)
        for (uint8_t colour : {0, 9})
            for (int rows : {1, 17, 256}) {
                // Width 80 with 256 rows would need 5 * 80 * 256 = 102400 bytes, beyond a 64K
                // segment; with 90 rows it needs 36000. Only this iteration's copy of rows
                // changes.
                if (w > 40 && rows == 256) rows = 90;  // the five parts stay in one segment
                SCOPED_TRACE(testing::Message() << "w " << w << " colour " << (int)colour << " rows " << rows);
                // 1 and 17 rows are odd, 256 and 90 even, so each width is drawn on both pages.
                page = (w + rows) & 1;
                // The starting row leaves room for all rows within 400 lines, and the column
                // leaves room for w bytes within the 80 of a line, so no row of the put runs into
                // the next line.
                uint16_t di = (uint16_t)(80 * (int)(rng() % (400 - rows > 150 ? 150 : 400 - rows)) +
                                         (int)(rng() % (80 - w + 1)));
                place();
                KtVram before = prepare(w, rows, colour, di);
                // Port time is accumulated with a fraction carried between accesses. Clearing it
                // makes the cost of this put's writes equal to the fresh calculation below.
                kt_port_fraction_reset();
                uint64_t c0 = cpu->cycles;
                ASSERT_TRUE(call(virura_163b));
                uint64_t cycles = cpu->cycles - c0;
                EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), model(before, w, rows, colour, di)), "");
                // A row is n words and, for an odd width, one more byte.
                int n = w / 2, o = w % 2;
                uint64_t R = (uint64_t)rows;
                // The six port writes are one that turns the GRCG on, four tile registers and one
                // that turns it off.
                uint64_t want = 7 + (colour ? 20 : 14) + kt_port_cycles(KT_NS_OUT8, 6);
                // A silhouette consumes the mask part only; colour 0 goes on through the four
                // images, which follow it directly.
                uint16_t last = DATA_SI + (uint16_t)((colour ? 1 : 5) * w * rows);
                EXPECT_EQ(cpu->dx, di);
                EXPECT_EQ(cpu->si, last);
                EXPECT_EQ(cpu->cx, 0);
                EXPECT_EQ(video_grcg.grcg_mode, 0);
                if (w <= 40) {
                    // A mask row costs 5 + o + n, as REP MOVSW counts one plus its n words. Each
                    // of the four plane rows costs 2 * (n + o) + 2, which gives 13 + 9 * (n + o)
                    // for a row of colour 0: 40 at width 5. The 25 is 3 for the start, 4 for the
                    // test, 17 for the set-ups and the RET. From width 7 on, a silhouette leaves
                    // through one more jump.
                    want += 5 + (colour ? 8 + R * (5 + o + n) + (w >= 7) : 25 + R * (13 + 9 * (n + o)));
                    EXPECT_EQ(cpu->di, (uint16_t)(di + 80 * rows));
                    EXPECT_EQ(cpu->bp, n);
                    if (colour) {
                        // The mask loop counts down in AL alone, so AH still holds the high byte
                        // of the row count: 0100h after 256 rows, 0 after 17.
                        EXPECT_EQ(cpu->ax, (uint16_t)(rows & 0xFF00));
                        EXPECT_EQ(cpu->bx, 80 - w);
                        EXPECT_EQ(cpu->es, 0xA800);
                        EXPECT_EQ(cpu->flags & ARITH, colour_flags(colour));
                    } else {
                        // For an odd width the final LODSB replaces AL only and AH keeps the high
                        // byte of the last word, so the two last bytes sit the other way round
                        // than after a closing LODSW.
                        uint16_t ax = o ? (uint16_t)(data[last - DATA_SI - 1] | data[last - DATA_SI - 2] << 8)
                                        : (uint16_t)(data[last - DATA_SI - 2] | data[last - DATA_SI - 1] << 8);
                        EXPECT_EQ(cpu->ax, ax);
                        EXPECT_EQ(cpu->bx, 80);
                        EXPECT_EQ(cpu->es, 0xE000);
                        // LOOP leaves the flags alone, so those of the last row's ADD DI, 80
                        // survive to the return.
                        EXPECT_EQ(cpu->flags & ARITH, add_flags((uint16_t)(di + 80 * (rows - 1)), 80));
                    }
                } else {
                    want += 3 + 3 + R * (6 + w) + 3 + 1 +
                            (colour ? 0 : 8 + 4 * (4 + R * (2 + 4 * (uint64_t)w + 3) + 1));
                    // Unlike the members, the wide path leaves DI just past the last byte drawn;
                    // BP is the register that has moved on to the row below.
                    EXPECT_EQ(cpu->di, (uint16_t)(di + 80 * (rows - 1) + w));
                    EXPECT_EQ(cpu->bp, (uint16_t)(di + 80 * rows));
                    EXPECT_EQ(cpu->bx, colour ? w : 0);
                    // AH is still the E0h of the last plane's segment, and AL is the last image
                    // byte read.
                    EXPECT_EQ(cpu->ax, colour ? 0 : 0xE000 | data[last - DATA_SI - 1]);
                    EXPECT_EQ(cpu->es, colour ? 0xA800 : 0xE000);
                }
                EXPECT_EQ(cycles, want);
            }
}

// Each row polls once at its loop's closing jump, the final row included, where the jump is not
// taken. Three rows in colour 0 make 3 polls in the mask loop and 3 in each plane pass, 15 in all.
TEST_P(ViruraPuts, PollsOneRowLoopAfterAnother) {
    for (int i = 0; i < 39; i++) {
        const Layout& l = layouts[i];
        SCOPED_TRACE(l.w);
        place();
        prepare(l.w, 3, 0, 800);
        std::vector<uint16_t> want;
        for (int r = 0; r < 3; r++) want.push_back(l.mask_jump);
        for (int p = 0; p < 4; p++)
            for (int r = 0; r < 3; r++) want.push_back(l.plane_loop[p]);
        // Created after the request is prepared, so the recording covers the call alone.
        KtPollRecorder rec;
        ASSERT_TRUE(call(virura_163b));
        EXPECT_EQ(kt_poll_offsets(), want);
    }
}

TEST_P(ViruraPuts, TheWidthTableIsReadAtEveryPut) {
    // Word 5 sends a 5-byte request to the width-7 member.
    put_word(grp_put_width_table + 2 * 5, 0x197E);
    // The data is laid out for width 7 while the width variable says 5, so the picture matches
    // only if the routine follows the changed table word.
    KtVram before = prepare(7, 4, 0, 1601, 5);
    ASSERT_TRUE(call(virura_163b));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), model(before, 7, 4, 0, 1601)), "");
    // Widths 0 and 1 go where their words point.
    put_word(grp_put_width_table + 0, 0x1734);
    put_word(grp_put_width_table + 2, 0x18E2);
    // The request's width is 0, yet the three-byte member must run; below, width 1 does the same
    // with the six-byte member.
    before = prepare(3, 2, 4, 3200, 0);
    ASSERT_TRUE(call(virura_163b));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), model(before, 3, 2, 4, 3200)), "");
    before = prepare(6, 2, 0, 3200, 1);
    ASSERT_TRUE(call(virura_163b));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), model(before, 6, 2, 0, 3200)), "");
}

// Rows 0 lies outside every caller's contract and runs as the instructions
// do: the mask rows count in AL alone, 256 of them.
TEST_P(ViruraPuts, NoRowsMeans256MaskRows) {
    // The data and the model use 256 rows, and only then is the variable cleared. AL starts at 0,
    // the first DEC makes it FFh, and the loop ends after 256 rows. The colour is not 0 because a
    // plane pass would load CX with 0, and LOOP would then run 65536 times.
    KtVram before = prepare(4, 256, 9, 80);
    put_word(grp_put_rows, 0);
    ASSERT_TRUE(call(virura_163b));
    EXPECT_EQ(kt_vram_diff(kt_vram_snapshot(), model(before, 4, 256, 9, 80)), "");
    EXPECT_EQ(cpu->si, DATA_SI + 4 * 256);
    EXPECT_EQ(cpu->di, 80 + 80 * 256);
    // AH is 0 here, where a genuine count of 256 would leave 0100h.
    EXPECT_EQ(cpu->ax, 0);
}

// ---------------------------------------------------------------------------
// The members rebuilt from their layout (the set-up of the first plane pass
// in the order BX, AX), every member at its offset.

std::string members_listing() {
    // The member macro switches its exit at width 7 because a short jump reaches 127 bytes
    // forward. The plane passes take 123 bytes at width 6 and 143 at width 7, so from there on a
    // JZ skips over a near jump to the RET.
    std::string s = kt_listing_head(0) + R"(cpu 186
%macro plane_row 1
%assign k 0
%rep %1 / 2
    lodsw
    or [es:di + 2 * k], ax
%assign k k + 1
%endrep
%if %1 % 2
    lodsb
    or [es:di + %1 - 1], al
%endif
    add di, bx
%endmacro
%macro member 2
offset_is %2
    mov bx, 80 - %1
    mov ax, [cs:rows]
    mov bp, %1 / 2
%%mask:
    mov cx, bp
    rep movsw
%if %1 % 2
    movsb
%endif
    add di, bx
    dec al
    jnz %%mask
    xor al, al
    out 0x7C, al
    cmp byte [cs:colour], 0
%if %1 < 7
    jnz %%ret
%else
    jz %%planes
    jmp near %%ret
%endif
%%planes:
    mov bx, 80
    mov ax, 0xA800
    mov di, dx
    mov es, ax
    mov cx, [cs:rows]
%%p0:
    plane_row %1
    loop %%p0
%assign seg_n 0
%rep 3
%if seg_n == 0
    mov ax, 0xB000
%elif seg_n == 1
    mov ax, 0xB800
%else
    mov ax, 0xE000
%endif
%assign seg_n seg_n + 1
    mov di, dx
    mov es, ax
    mov cx, [cs:rows]
%%row %+ seg_n:
    plane_row %1
    loop %%row %+ seg_n
%endrep
%%ret:
    ret
%endmacro
)" + kt_grp_dispatch_listing(kt_grp_egc);
    for (const Layout& l : layouts) s += "member " + std::to_string(l.w) + ", " + std::to_string(l.entry) + "\n";
    // One past the last member's RET at 4694h, which pins the length of that member as the
    // following entries pin the others.
    s += "offset_is 0x4695\n";
    return s;
}
// Static initialisation performs the registration, so it needs no test to call it; the variable
// exists only to hold the result.
[[maybe_unused]] const bool members_checked = kt_check_register("VIRURA.COM", "put members", members_listing);

struct ViruraPutsDiff : ViruraPuts {
    KtDiffRoutine diff_routine(uint16_t entry, TranslatedFn fn) {
        // Assembled on first use and kept for all later routines, since every diff runs the same
        // code and differs only in entry and function. A failed assembly is reported but does not
        // stop the caller.
        static KtBytes code;
        if (code.empty()) {
            std::string error;
            EXPECT_TRUE(kt_nasm(members_listing(), &code, &error)) << error;
        }
        return kt_virura_diff_routine(seg, code, 0x163B, entry, fn, build_module());
    }
    // The state the dispatcher leaves: GRCG on in read-modify-write mode with
    // the colour's tiles, ES = A800h, DX = DI, AX = 2w, BP = 15E9h + 2w.
    void entry_state(CpuState* c, int w, int rows, uint8_t colour, uint16_t di, uint32_t seed, bool df) {
        // Background and data derive from the seed alone, so a case can be set up again
        // identically for the interpreter and the translation. The seed's lowest bit also picks
        // the access page.
        std::mt19937 r(seed);
        kt_poke16(*c, kt_lin(seg, grp_put_rows), (uint16_t)rows);
        kt_poke8(*c, kt_lin(seg, grp_put_colour), colour);
        for (int i = 0; i < 5 * w * rows + 64; i++) kt_poke8(*c, kt_lin(DATA_SEG, (uint16_t)(0x4000 + i - (df ? 5 * w * rows : 0))), (uint8_t)r());
        kt_vram_restore_random(seed);
        pc98_out8(c, 0xA6, seed & 1);
        pc98_out8(c, 0x7C, 0xC0);
        // The tile register takes four successive writes, one per plane in order, so the loop must
        // run from plane 0 to 3.
        for (int k = 0; k < 4; k++) pc98_out8(c, 0x7E, colour ? kt_virura_tile(colour, k) : 0);
        c->ds = DATA_SEG;
        c->si = df ? (uint16_t)(0x4000 + 5 * w * rows) : 0x4000;
        c->es = 0xA800;
        c->di = c->dx = di;
        c->ax = (uint16_t)(2 * w);
        c->bp = (uint16_t)(0x15E9 + 2 * w);
        c->bx = 0x1234;
        c->cx = 0x5678;
        // 0202h is IF with the reserved bit 1, which reads as set on the processor.
        c->flags = (uint16_t)(0x0202 | (df ? RT_DF : 0));
    }
};

// The three seeds are consecutive, so every member is drawn on both pages. With DF set the string
// instructions walk SI and DI downwards, while the plane rows still OR at rising displacements
// from DI.
TEST_P(ViruraPutsDiff, EveryMemberAgreesWithItsInstructions) {
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.w);
        int w = l.w;
        EXPECT_EQ(kt_diff_expect(cpu, diff_routine(l.entry, member_fn(w)),
                                 {{"colour 0, 3 rows", [&](CpuState* c) { entry_state(c, w, 3, 0, 960 + 7, w, false); }},
                                  {"silhouette, 2 rows", [&](CpuState* c) { entry_state(c, w, 2, 12, 1600, w + 1, false); }},
                                  {"odd offset, DF set", [&](CpuState* c) { entry_state(c, w, 2, 0, 3201, w + 2, true); }}}),
                  3);
    }
}

TEST_P(ViruraPutsDiff, EveryInnerEntryAgreesWithItsInstructions) {
    for (const Inner& in : inners) {
        SCOPED_TRACE(in.off);
        const Layout& l = layouts[in.w - 2];
        int w = in.w;
        // The state the member has at the entry, stepped there by the interpreter.
        auto at_entry = [&, w](int rows, uint8_t colour, uint32_t seed) {
            // The parameters are captured by value because the returned function runs after
            // at_entry has finished.
            return [&, w, rows, colour, seed](CpuState* c) {
                entry_state(c, w, rows, colour, 2000 + 3, seed, false);
                // Stops at the first arrival, with everything before it already done: for an entry
                // in plane pass 3 the mask and three planes are drawn. A failed assertion leaves
                // only this lambda, not the test.
                ASSERT_TRUE(kt_interp_until(c, l.entry, in.off));
                // Only the cycles from the entry on are compared.
                c->cycles = 0;
            };
        };
        EXPECT_EQ(kt_diff_expect(cpu, diff_routine(in.off, in.fn),
                                 {{"colour 0, 3 rows", at_entry(3, 0, in.off)}}),
                  1);
    }
}

// The inner entries from states built by hand, as a caller could leave them.
TEST_P(ViruraPutsDiff, InnerEntriesFromStatesOfTheirOwn) {
    // In the plane phase, pass p: GRCG off, ES the pass's segment, DI at row
    // `row`, CX rows left.
    auto plane = [&](int w, uint16_t es, uint16_t cx, uint16_t ax, uint32_t seed) {
        return [&, w, es, cx, ax, seed](CpuState* c) {
            entry_state(c, w, 4, 0, 1200, seed, false);
            // The member turns the GRCG off before its plane passes; an entry inside a pass is
            // past that write, so it is done here.
            pc98_out8(c, 0x7C, 0);
            c->es = es;
            // One line below the starting offset in DX, so the later passes, which reload DI from
            // DX, start a row higher than this one.
            c->di = 1200 + 80;
            c->bx = 80;
            c->cx = cx;
            c->ax = ax;
            c->bp = (uint16_t)(w / 2);
        };
    };
    auto mask = [&](int w, uint8_t al, uint8_t colour, uint16_t flags, uint16_t bx) {
        return [&, w, al, colour, flags, bx](CpuState* c) {
            entry_state(c, w, 3, colour, 2405, w * 7 + al, false);
            // AL is the number of mask rows left. AH is given a value of its own to show that the
            // countdown leaves it alone.
            c->ax = (uint16_t)(0x0300 | al);
            c->bx = bx;
            c->bp = (uint16_t)(w / 2);
            c->flags = (uint16_t)(c->flags | flags);
        };
    };
    // 1810h is the LOOP itself. With CX 1 it falls through to the next pass at once; with CX 3 two
    // more rows are drawn first.
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x1810, virura_1810),
                             {{"CX 1", plane(4, 0xB000, 1, 0x1234, 1)}, {"CX 3", plane(4, 0xB000, 3, 0x00FF, 2)}}),
              2);
    // This entry is the conditional jump after the colour test, so the incoming ZF decides and not
    // the colour variable. The write that turns the GRCG off lies before it: a silhouette returns
    // with the GRCG still on, and the other case turns it off by hand.
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x44C0, virura_44c0),
                             {{"ZF 0, GRCG left on", mask(40, 0, 3, 0, 40)},
                              {"ZF 1", [&](CpuState* c) { mask(40, 0, 0, RT_ZF, 40)(c); pc98_out8(c, 0x7C, 0); }}}),
              2);
    // Entry at the JNZ that closes the mask loop. ZF 0 with AL 2 draws two more mask rows; ZF 1
    // goes on to the colour test.
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x2120, virura_2120),
                             {{"ZF 0, AL 2", mask(16, 2, 0, 0, 64)}, {"ZF 1", mask(16, 0, 0, RT_ZF, 64)}}),
              2);
    // Entry at the DEC AL, where 1 ends the loop at once and 0 wraps to FFh.
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x16D0, virura_16d0),
                             {{"AL 1", mask(2, 1, 0, 0, 78)}, {"AL 0: 255 more mask rows", mask(2, 0, 5, 0, 78)}}),
              2);
    // The entry lies past the load of BX, so the caller's row step is used. With 70 in place of 80
    // - 4 = 76, each mask row starts 74 bytes after the last one; the plane passes load their own
    // step of 80.
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x17C0, virura_17c0),
                             {{"BX 76", [&](CpuState* c) { entry_state(c, 4, 3, 0, 800, 5, false); c->bx = 76; }},
                              {"BX 70", [&](CpuState* c) { entry_state(c, 4, 3, 0, 800, 6, false); c->bx = 70; }}}),
              2);
    // Entry at the MOV ES, AX of the second pass. The segment comes from the caller's AX and DI is
    // no longer reloaded from DX, while CX is still loaded from the row count, so its 0 does no
    // harm.
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x2170, virura_2170),
                             {{"AX A000h", [&](CpuState* c) { plane(16, 0xA800, 0, 0xA000, 7)(c); c->di = 0x3333; }}}),
              1);
    // The colour test is already behind this entry, so the images are ORed in although the colour
    // is 7.
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x1BD0, virura_1bd0),
                             {{"silhouette colour", [&](CpuState* c) {
                                   entry_state(c, 10, 3, 7, 4000, 8, false);
                                   pc98_out8(c, 0x7C, 0);
                               }}}),
              1);
}

// The wide path charges each of its stretches where the stretch begins, calls
// included: at a polling point inside a pass the translation has already
// counted the instructions after the call that its stretch holds (at most
// 2 + 8). Polls agree in key and order, each count runs ahead by no more
// than that, and everything else, the final count included, is the same.
void expect_same_but_poll_times(CpuState* cpu, const KtDiffRoutine& s, const std::vector<KtDiffCase>& inputs,
                                uint64_t ahead) {
    for (const KtDiffCase& input : inputs) {
        SCOPED_TRACE(input.name);
        // Both sides run from the same input. The plain verdict would reject a poll whose count
        // runs ahead, so the differences are judged here one by one.
        KtDiffResult r = kt_diff_case(cpu, s, input);
        kt_check_diff_judged(kt_diff_ahead_difference(r, ahead));  // the game check's verdict of the case
        EXPECT_TRUE(r.difference.empty() || r.difference.rfind("polling point", 0) == 0) << r.difference;
        // Asserted because the loop below indexes both lists by the same counter.
        ASSERT_EQ(r.listing.polls.size(), r.translation.polls.size());
        for (size_t i = 0; i < r.listing.polls.size(); i++) {
            EXPECT_EQ(r.listing.polls[i].key, r.translation.polls[i].key) << i;
            EXPECT_GE(r.translation.polls[i].cycles, r.listing.polls[i].cycles) << i;
            EXPECT_LE(r.translation.polls[i].cycles, r.listing.polls[i].cycles + ahead) << i;
        }
        EXPECT_EQ(r.listing.cycles, r.translation.cycles);
        EXPECT_EQ(r.listing.end, "return");
    }
}

TEST_P(ViruraPutsDiff, DispatcherAndGenericPassesAgreeWithTheirInstructions) {
    auto put = [&](int w, int rows, uint8_t colour, uint16_t di, bool df) {
        return [&, w, rows, colour, di, df](CpuState* c) {
            // Takes the memory and screen from entry_state, then puts back what the dispatcher
            // itself has to set: the GRCG is off, and AX and ES hold values it must replace.
            entry_state(c, w, rows, colour, di, (uint32_t)(w * 31 + rows), df);
            pc98_out8(c, 0x7C, 0);
            kt_poke16(*c, kt_lin(seg, grp_put_width), (uint16_t)w);
            c->ax = 0x1111;
            c->es = 0x2222;
        };
    };
    expect_same_but_poll_times(cpu, diff_routine(0x163B, virura_163b),
                             {{"width 2", put(2, 3, 0, 81, false)},
                              {"width 40, silhouette", put(40, 2, 11, 1600, false)},
                              {"width 41", put(41, 3, 0, 1601, false)},
                              {"width 48, silhouette", put(48, 2, 2, 3200, false)},
                              {"width 80, DF set", put(80, 2, 0, 0, true)},
                              {"width 8000h counts as wide", [&](CpuState* c) {
                                   // As a signed number 8000h would be negative and pass for a
                                   // small width; the unsigned comparison sends it to the wide
                                   // path. That is one row of 32768 bytes, and colour 1 limits it
                                   // to the mask.
                                   put(41, 1, 1, 0, false)(c);
                                   kt_poke16(*c, kt_lin(seg, grp_put_width), 0x8000);
                                   kt_poke16(*c, kt_lin(seg, grp_put_rows), 1);
                               }}},
                               10);
    // The generic plane pass called directly, with the inputs it expects from its caller: the
    // plane's segment in AX and the starting offset in DX.
    expect_same_but_poll_times(cpu, diff_routine(0x1680, virura_1680),
                             {{"one plane pass", [&](CpuState* c) {
                                   put(50, 3, 0, 240, false)(c);
                                   c->ax = 0xB800;
                                   c->dx = 240;
                               }}},
                               1);
}

// Parameterised tests run only for the parameters that an instantiation supplies, so each fixture
// needs its own line here.
KT_VIRURA_BUILDS(ViruraPuts);
KT_VIRURA_BUILDS(ViruraPutsDiff);

}  // namespace

}  // namespace virura_puts_test
