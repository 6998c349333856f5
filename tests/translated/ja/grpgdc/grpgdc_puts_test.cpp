// The put dispatcher and the width-unrolled members of the build without the
// EGC: the members' code written out by the family's rule and assembled at
// the driver's offsets (its layout held to the driver's tables by the
// assembler), each translated member and entry inside one run against the
// interpreter over the same bytes, the dispatcher and its generic path
// against theirs, and the widths without a translation run in the
// interpreter through the dispatcher against a model of the put.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/grpgdc/grpgdc.h"
#include "translated/programs/programs.h"

namespace grpgdc_puts_test {

namespace {

// The driver's table of the translated members.
struct Member {
    int w;
    uint16_t entry, mask_jnz, loop[4], ret;
    int mask_row_charge, plane_row_charge;
};
const Member members[18] = {
    {2, 0x1673, 0x1685, {0x16A8, 0x16BC, 0x16D0, 0x16E4}, 0x16E6, 6, 4},
    {3, 0x16E7, 0x16FA, {0x1722, 0x173B, 0x1754, 0x176D}, 0x176F, 7, 6},
    {4, 0x1770, 0x1782, {0x17AA, 0x17C3, 0x17DC, 0x17F5}, 0x17F7, 7, 6},
    {5, 0x17F8, 0x180B, {0x1838, 0x1856, 0x1874, 0x1892}, 0x1894, 8, 8},
    {6, 0x1895, 0x18A7, {0x18D4, 0x18F2, 0x1910, 0x192E}, 0x1930, 8, 8},
    {7, 0x1931, 0x1944, {0x1979, 0x199C, 0x19BF, 0x19E2}, 0x19E4, 9, 10},
    {8, 0x19E5, 0x19F7, {0x1A2C, 0x1A4F, 0x1A72, 0x1A95}, 0x1A97, 9, 10},
    {9, 0x1A98, 0x1AAB, {0x1AE5, 0x1B0D, 0x1B35, 0x1B5D}, 0x1B5F, 10, 12},
    {10, 0x1B60, 0x1B72, {0x1BAC, 0x1BD4, 0x1BFC, 0x1C24}, 0x1C26, 10, 12},
    {11, 0x1C27, 0x1C3A, {0x1C79, 0x1CA6, 0x1CD3, 0x1D00}, 0x1D02, 11, 14},
    {12, 0x1D03, 0x1D15, {0x1D54, 0x1D81, 0x1DAE, 0x1DDB}, 0x1DDD, 11, 14},
    {13, 0x1DDE, 0x1DF1, {0x1E35, 0x1E67, 0x1E99, 0x1ECB}, 0x1ECD, 12, 16},
    {14, 0x1ECE, 0x1EE0, {0x1F24, 0x1F56, 0x1F88, 0x1FBA}, 0x1FBC, 12, 16},
    {16, 0x20C1, 0x20D3, {0x211C, 0x2153, 0x218A, 0x21C1}, 0x21C3, 13, 18},
    {18, 0x22DC, 0x22EE, {0x233C, 0x2378, 0x23B4, 0x23F0}, 0x23F2, 14, 20},
    {19, 0x23F3, 0x2406, {0x2459, 0x249A, 0x24DB, 0x251C}, 0x251E, 15, 22},
    {20, 0x251F, 0x2531, {0x2584, 0x25C5, 0x2606, 0x2647}, 0x2649, 15, 22},
    {40, 0x4455, 0x4467, {0x44EC, 0x455F, 0x45D2, 0x4645}, 0x4647, 25, 42},
};
// The members without a translation.
const std::map<int, uint16_t> untranslated = {
    {15, 0x1FBD}, {17, 0x21C4}, {21, 0x264A}, {22, 0x278A}, {23, 0x28C9}, {24, 0x2A1D}, {25, 0x2B70},
    {26, 0x2CD8}, {27, 0x2E3F}, {28, 0x2FBB}, {29, 0x3136}, {30, 0x32C6}, {31, 0x3455}, {32, 0x35F9},
    {33, 0x379C}, {34, 0x3954}, {35, 0x3B0B}, {36, 0x3CD7}, {37, 0x3EA2}, {38, 0x4082}, {39, 0x4261},
};
// The entries inside members: width, the instruction they stand at (as the
// listing's marks name it) and the charge of their first stretch.
struct Resume {
    uint16_t off;
    int w;
    const char* what;
    int pass, k;
};
const Resume resumes[5] = {
    {0x16D0, 2, "loop", 2, 0},
    {0x1720, 3, "add", 0, 0},
    {0x1900, 6, "word", 2, 0},
    {0x1950, 7, "colour_jump", 0, 0},
    {0x1F40, 14, "word", 1, 3},
};

const Member* member_of(int w) {
    for (const Member& m : members)
        if (m.w == w) return &m;
    return nullptr;
}

TranslatedFn listed(uint16_t off) {
    for (const ModuleEntry* e = grpgdc_entries; e->func; e++)
        if (e->seg == 0 && e->off == off) return e->func;
    return nullptr;
}

std::string offset_is(uint16_t off) {
    char b[32];
    snprintf(b, sizeof b, "offset_is 0x%04X", off);
    return b;
}

// The listing with the driver's offsets stated at every instruction its
// tables name: it assembles only when the rule gives the driver's layout.
std::string checked_listing() {
    return kt_grp_put_listing(kt_grp_gdc, [](const char* what, int w, int pass, int k) -> std::string {
        std::string s;
        const Member* m = member_of(w);
        std::string wh = what;
        if (wh == "entry") s = offset_is(m ? m->entry : untranslated.at(w));
        if (m && wh == "mask_jnz") s = offset_is(m->mask_jnz);
        if (m && wh == "loop") s = offset_is(m->loop[pass]);
        if (m && wh == "ret") s = offset_is(m->ret);
        for (const Resume& r : resumes)
            if (r.w == w && wh == r.what && r.pass == pass && r.k == k) s += "\n" + offset_is(r.off);
        if (w == 40 && wh == "ret") s += "\n" + offset_is(0x4647);
        return s;
    });
}

TEST(GrpgdcPutLayout, TheRuleGivesTheDriversOffsetsAndTheListHoldsExactlyTheTranslatedOnes) {
    KtBytes code;
    std::string error;
    ASSERT_TRUE(kt_nasm(checked_listing(), &code, &error)) << error;
    EXPECT_EQ(code.size(), 0x4648u);  // up to and including width 40's RET
    ASSERT_EQ(grpgdc_grpput.count, 18);
    for (const Member& m : members) {
        SCOPED_TRACE(m.w);
        const GrpPutMember* g = grpput_member(&grpgdc_grpput, m.w);
        ASSERT_NE(g, nullptr);
        GrpPutOffsets o = grpput_offsets(g);
        EXPECT_EQ(o.entry, m.entry);
        EXPECT_EQ(o.mask_jump, m.mask_jnz);
        for (int p = 0; p < 4; p++) EXPECT_EQ(o.plane_loop[p], m.loop[p]) << p;
        EXPECT_EQ(o.ret, m.ret);
        EXPECT_NE(listed(m.entry), nullptr);
    }
    for (const auto& u : untranslated) {
        EXPECT_EQ(grpput_member(&grpgdc_grpput, u.first), nullptr) << u.first;
        EXPECT_EQ(listed(u.second), nullptr) << u.first;
    }
    for (const Resume& r : resumes) EXPECT_NE(listed(r.off), nullptr) << std::hex << r.off;
    // Nothing else lies between the dispatcher and the end of the members.
    int n = 0;
    for (const ModuleEntry* e = grpgdc_entries; e->func; e++)
        if (e->off >= 0x15EE && e->off <= 0x4647) n++;
    EXPECT_EQ(n, 4 + 18 + 5);
}

// ---------------------------------------------------------------------------

const uint16_t DATA_SEG = 0x6000;

struct GrpgdcPutsDiff : KtGrpTest {
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtImage image = kt_grp_image(kt_grp_gdc);
        kt_grp_put_code(kt_grp_gdc, &image);
        return kt_grp_diff_routine(kt_grp_gdc, seg, image, entry, fn);
    }
    // The state the dispatcher leaves a member: GRCG on in read-modify-write
    // mode with the colour's tiles, ES = A800h, DX = DI, AX = 2w, BP = its
    // table word's address; the sprite's five parts at DS:SI (below SI when
    // DF is set).
    void entry_state(CpuState* c, int w, int rows, uint8_t colour, uint16_t di, uint32_t seed, bool df) {
        std::mt19937 r(seed);
        kt_poke16(*c, kt_lin(seg, 0x5984), (uint16_t)rows);
        kt_poke8(*c, kt_lin(seg, 0x5991), colour);
        int bytes = 5 * w * (rows ? rows : 256) + 64;
        uint16_t base = df ? 0xFF00 - (uint16_t)bytes : 0x0010;
        for (int i = 0; i < bytes; i++) kt_poke8(*c, kt_lin(DATA_SEG, (uint16_t)(base + i)), (uint8_t)r());
        kt_vram_restore_random(seed);
        pc98_out8(c, 0xA6, seed & 1);
        pc98_out8(c, 0x7C, 0xC0);
        for (int k = 0; k < 4; k++) pc98_out8(c, 0x7E, colour ? kt_virura_tile(colour, k) : 0);
        c->ds = DATA_SEG;
        c->si = df ? 0xFF00 - 64 : 0x0010;
        c->es = 0xA800;
        c->di = c->dx = di;
        c->ax = (uint16_t)(2 * w);
        c->bp = (uint16_t)(0x159C + 2 * w);
        c->bx = 0x1234;
        c->cx = 0x5678;
        c->flags = (uint16_t)(0x0202 | (df ? RT_DF : 0));
    }
};

TEST_F(GrpgdcPutsDiff, EveryMemberAgreesWithItsInstructions) {
    for (const Member& m : members) {
        SCOPED_TRACE(m.w);
        int w = m.w;
        auto in = [&, w](int rows, uint8_t colour, uint16_t di, bool df) {
            return [&, w, rows, colour, di, df](CpuState* c) { entry_state(c, w, rows, colour, di, w * 7 + rows, df); };
        };
        EXPECT_EQ(kt_diff_expect(cpu, routine(m.entry, listed(m.entry)),
                                 {{"colour 0, 1 row", in(1, 0, 960 + 7, false)},
                                  {"colour 0, 256 rows", in(256, 0, 80 - w, false)},
                                  {"silhouette, 256 rows", in(256, 13, 1, false)},
                                  {"colour 0, 257 rows: one mask row", in(257, 0, 3, false)},
                                  {"silhouette, 257 rows", in(257, 1, 3, false)},
                                  {"colour 0, DF set", in(3, 0, 3201, true)},
                                  {"silhouette, DF set", in(2, 15, 3201, true)}}),
                  7);
    }
}

TEST_F(GrpgdcPutsDiff, EntriesInsideMembersAgreeWithTheirInstructions) {
    for (const Resume& r : resumes) {
        SCOPED_TRACE(testing::Message() << std::hex << r.off);
        const Member* m = member_of(r.w);
        int w = r.w;
        // The member's own state at the entry, stepped there by the interpreter.
        auto at_entry = [&, w, m](int rows, uint8_t colour, bool df) {
            return [&, w, m, rows, colour, df](CpuState* c) {
                entry_state(c, w, rows, colour, 2003, r.off + rows, df);
                ASSERT_TRUE(kt_interp_until(c, m->entry, r.off));
                c->cycles = 0;  // only the cycles from the entry on are compared
            };
        };
        std::vector<KtDiffCase> cases = {{"colour 0, 3 rows", at_entry(3, 0, false)},
                                         {"colour 0, 257 rows", at_entry(257, 0, false)},
                                         {"colour 0, DF set", at_entry(2, 0, true)}};
        if (r.off == 0x1950) {
            // The JZ on the ZF it is given: set runs the plane passes, clear
            // returns (the colour byte says otherwise both times).
            auto given = [&](bool zf) {
                return [&, zf](CpuState* c) {
                    entry_state(c, 7, 3, zf ? 5 : 0, 1600, zf, false);
                    pc98_out8(c, 0x7C, 0);
                    c->ax = 0x0300;
                    c->bx = 73;
                    c->bp = 3;
                    c->flags = (uint16_t)(0x0202 | (zf ? RT_ZF : 0));
                };
            };
            cases.push_back({"ZF set", given(true)});
            cases.push_back({"ZF clear", given(false)});
        }
        EXPECT_EQ(kt_diff_expect(cpu, routine(r.off, listed(r.off)), cases), (int)cases.size());
    }
}

// The dispatcher's stretches run on over its calls (see kt_diff_expect_ahead).
TEST_F(GrpgdcPutsDiff, DispatcherAndGenericPathAgreeWithTheirInstructions) {
    auto put = [&](int w, int rows, uint8_t colour, uint16_t di, bool df) {
        return [&, w, rows, colour, di, df](CpuState* c) {
            entry_state(c, w, rows, colour, di, (uint32_t)(w * 31 + rows), df);
            pc98_out8(c, 0x7C, 0);
            kt_poke16(*c, kt_lin(seg, 0x5982), (uint16_t)w);
            for (int t = 2; t <= 40; t++) {
                const Member* m = member_of(t);
                kt_poke16(*c, kt_lin(seg, (uint16_t)(0x159C + 2 * t)), m ? m->entry : untranslated.at(t));
            }
            kt_poke16(*c, kt_lin(seg, 0x159C), 0x1613);
            kt_poke16(*c, kt_lin(seg, 0x159E), 0x1613);
            c->ax = 0x1111;
            c->es = 0x2222;
        };
    };
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x15EE, grpgdc_15ee),
                                   {{"width 2", put(2, 3, 0, 81, false)},
                                    {"width 1 through its table word", put(1, 4, 0, 81, false)},
                                    {"width 40, silhouette", put(40, 2, 11, 1600, false)},
                                    {"width 41", put(41, 3, 0, 1601, false)},
                                    {"width 45, silhouette", put(45, 2, 2, 3200, false)},
                                    {"width 48, DF set", put(48, 2, 0, 0, true)}},
                                   10),
              6);
    auto plane = [&](CpuState* c) {
        put(50, 3, 0, 240, false)(c);
        c->ax = 0xB800;
    };
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x1653, grpgdc_1653), {{"one plane", plane}}), 1);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x1637, grpgdc_1637),
                             {{"mask, 3 rows", [&](CpuState* c) { put(43, 3, 0, 240, false)(c); pc98_out8(c, 0x7C, 0xC0); }}}),
              1);
}

// ---------------------------------------------------------------------------
// Widths without a translation: the dispatcher jumps to the driver's own
// bytes, which the interpreter runs, once reported per address.

struct GrpgdcInterpretedWidths : KtGrpTest {};

TEST_F(GrpgdcInterpretedWidths, DrawWhatTheModelSaysInTheInterpreter) {
    kt_grp_put_code(kt_grp_gdc, &image);
    for (int t = 2; t <= 40; t++) {
        const Member* m = member_of(t);
        kt_virura_put_word(image, (uint16_t)(0x159C + 2 * t), m ? m->entry : untranslated.at(t));
    }
    KtChild child = kt_run_child([&] {
        place();
        std::mt19937 rng(5);
        for (int run = 0; run < 2; run++)
            for (int w : {15, 17, 21, 39}) {
                const int rows = 5;
                const uint8_t colour = run ? 6 : 0;
                const uint16_t di = (uint16_t)(80 * (10 + w) + 3);
                put_word(0x5982, (uint16_t)w);
                put_word(0x5984, (uint16_t)rows);
                put_byte(0x5991, colour);
                std::vector<uint8_t> d((size_t)5 * w * rows);
                for (auto& b : d) b = (uint8_t)rng();
                for (size_t i = 0; i < d.size(); i++) kt_poke8(*cpu, kt_lin(DATA_SEG, (uint16_t)(0x100 + i)), d[i]);
                KtVram want = kt_vram_random((uint32_t)w);
                kt_vram_restore(want);
                pc98_out8(cpu, 0xA6, 0);
                for (int r = 0; r < rows; r++)
                    for (int b = 0; b < w; b++)
                        for (int k = 0; k < 4; k++) {
                            uint8_t mask = d[(size_t)r * w + b];
                            uint8_t tile = colour ? kt_virura_tile(colour, k) : 0;
                            uint8_t& px = want.at(0, k, (uint32_t)(di + 80 * r + b));
                            px = (uint8_t)((px & ~mask) | (tile & mask));
                            if (!colour) px |= d[(size_t)(k + 1) * w * rows + (size_t)r * w + b];
                        }
                cpu->ds = DATA_SEG;
                cpu->si = 0x100;
                cpu->di = di;
                if (!call(grpgdc_15ee)) {
                    printf("width %d: bad return\n", w);
                    return;
                }
                std::string diff = kt_vram_diff(kt_vram_snapshot(), want);
                if (!diff.empty() || video_grcg.grcg_mode != 0 || cpu->si != 0x100 + (colour ? 1 : 5) * w * rows) {
                    printf("width %d colour %d: %s grcg %02X si %04X\n", w, colour, diff.c_str(),
                           video_grcg.grcg_mode, cpu->si);
                    return;
                }
            }
        printf("ok\n");
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_EQ(child.out, "ok\n");
    for (int w : {15, 17, 21, 39}) {
        char line[96];
        snprintf(line, sizeof line, "GRPGDC.COM: indirect jump to 0000:%04x is not recompiled: interpreted",
                 untranslated.at(w));
        size_t first = child.err.find(line);
        EXPECT_NE(first, std::string::npos) << line << "\n" << child.err;
        EXPECT_EQ(child.err.find(line, first + 1), std::string::npos) << line;
    }
}

}  // namespace

}  // namespace grpgdc_puts_test
