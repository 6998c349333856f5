// The put routines by width (16C0h-4694h) rebuilt from their common layout:
// each member's offsets computed from the width alone, the first at 16C0h
// and each beginning where the one before ends, every offset asserted in
// the listing (the loops' closing jumps, the colour test, the passes, the
// final RET), with the stated offsets of widths 7 and 22 checked against the
// layout; then members run by the interpreter against the shared
// translation under each descriptor, their polling keys once a row.
#include <gtest/gtest.h>

#include <random>

#include "runtime/core/registry.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_virura.h"
#include "translated/en/virura/en_virura.h"

namespace en_virura_widths_test {

namespace {

// Where a member's parts lie: R the entry, the mask loop's JNZ, the colour
// test, P the plane part, the four passes' LOOPs and the final RET.
struct Member {
    int w;
    uint16_t entry, mask_jump, test, planes, loops[4], ret;
};

Member member_at(int w, uint16_t r) {
    int n = w / 2, b = w % 2, len = 5 * n + 5 * b + 3;
    Member m{w, r, (uint16_t)(r + 18 + b), (uint16_t)(r + 30 + b), 0, {0, 0, 0, 0}, 0};
    m.planes = (uint16_t)(w < 7 ? r + 32 + b : r + 35 + b);
    m.loops[0] = (uint16_t)(m.planes + 13 + len);
    for (int k = 1; k < 4; k++) m.loops[k] = (uint16_t)(m.loops[k - 1] + len + 12);
    m.ret = (uint16_t)(m.planes + 51 + 4 * len);
    return m;
}

std::vector<Member> members() {
    std::vector<Member> v;
    uint16_t r = 0x16C0;
    for (int w = 2; w <= 40; w++) {
        v.push_back(member_at(w, r));
        r = (uint16_t)(v.back().ret + 1);
    }
    return v;
}

std::string hex(uint16_t v) {
    char t[8];
    snprintf(t, sizeof t, "0x%04X", v);
    return t;
}

// One member from its steps, every part at its computed offset.
std::string member_listing(const Member& m) {
    int n = m.w / 2, b = m.w % 2;
    std::string s = "gap_to " + hex(m.entry) + "\noffset_is " + hex(m.entry) + "\n";
    s += "    mov bx, " + std::to_string(80 - m.w) + "\n";
    s += "offset_is " + hex((uint16_t)(m.entry + 3)) + "\n    mov ax, [cs:0x59D1]\n";
    s += "offset_is " + hex((uint16_t)(m.entry + 7)) + "\n    mov bp, " + std::to_string(n) + "\n";
    s += "offset_is " + hex((uint16_t)(m.entry + 10)) + "\n.mask" + std::to_string(m.w) + ":\n";
    s += "    mov cx, bp\n    rep movsw\n";
    if (b) s += "    movsb\n";
    s += "    add di, bx\n    dec al\noffset_is " + hex(m.mask_jump) + "\n    jnz .mask" + std::to_string(m.w) + "\n";
    s += "    xor al, al\n    out 0x7C, al\n    cmp byte [cs:0x59DE], 0\noffset_is " + hex(m.test) + "\n";
    std::string ret = ".ret" + std::to_string(m.w);
    if (m.w < 7)
        s += "    jnz " + ret + "\n";
    else
        s += "    jz .planes" + std::to_string(m.w) + "\n    jmp near " + ret + "\n";
    s += "offset_is " + hex(m.planes) + "\n.planes" + std::to_string(m.w) + ":\n    mov bx, 80\n";
    const char* segs[4] = {"0xA800", "0xB000", "0xB800", "0xE000"};
    for (int k = 0; k < 4; k++) {
        s += std::string("    mov ax, ") + segs[k] + "\n    mov di, dx\n    mov es, ax\n    mov cx, [cs:0x59D1]\n";
        std::string row = ".row" + std::to_string(m.w) + "_" + std::to_string(k);
        s += row + ":\n";
        for (int i = 0; i < n; i++) {
            s += "    lodsw\n";
            s += i ? "    or [es:di + " + std::to_string(2 * i) + "], ax\n" : "    or [es:di], ax\n";
        }
        if (b) s += "    lodsb\n    or [es:di + " + std::to_string(2 * n) + "], al\n";
        s += "    add di, bx\noffset_is " + hex(m.loops[k]) + "\n    loop " + row + "\n";
    }
    s += "offset_is " + hex(m.ret) + "\n" + ret + ":\n    ret\n";
    return s;
}

// The dispatcher and the generic passes for widths above 40, each
// instruction at its stated offset.
const char* const dispatcher = R"(
gap_to 0x163B
offset_is 0x163B
    mov dx, di
offset_is 0x163D
    mov al, [cs:0x59DE]
offset_is 0x1641
    call 0x4739
offset_is 0x1644
    mov ax, 0xA800
offset_is 0x1647
    mov es, ax
offset_is 0x1649
    cmp word [cs:0x59CF], 40
offset_is 0x164F
    ja wide
offset_is 0x1651
    mov bp, 0x15E9
offset_is 0x1654
    mov ax, [cs:0x59CF]
offset_is 0x1658
    shl ax, 1
offset_is 0x165A
    add bp, ax
offset_is 0x165C
    jmp word [cs:bp]
gap_to 0x1660
offset_is 0x1660
wide:
    call mask_pass
offset_is 0x1663
    cmp byte [cs:0x59DE], 0
offset_is 0x1669
    jnz wide_ret
offset_is 0x166B
    mov ax, 0xA800
offset_is 0x166E
    call plane_pass
offset_is 0x1671
    mov ax, 0xB000
offset_is 0x1674
    call plane_pass
offset_is 0x1677
    mov ax, 0xB800
offset_is 0x167A
    call plane_pass
offset_is 0x167D
    mov ax, 0xE000
offset_is 0x1680
    call plane_pass
offset_is 0x1683
wide_ret:
    ret
offset_is 0x1684
mask_pass:
    mov ax, [cs:0x59D1]
offset_is 0x1688
    mov bx, [cs:0x59CF]
offset_is 0x168D
    mov bp, di
offset_is 0x168F
.row:
    mov cx, bx
    mov di, bp
    rep movsb
offset_is 0x1695
    add bp, 80
offset_is 0x1698
    dec ax
offset_is 0x1699
    jnz .row
offset_is 0x169B
    xor al, al
offset_is 0x169D
    out 0x7C, al
offset_is 0x169F
    ret
offset_is 0x16A0
plane_pass:
    mov di, dx
offset_is 0x16A2
    mov es, ax
offset_is 0x16A4
    mov bx, [cs:0x59D1]
offset_is 0x16A9
    mov bp, di
offset_is 0x16AB
.row:
    mov cx, [cs:0x59CF]
offset_is 0x16B0
    mov di, bp
offset_is 0x16B2
.byte:
    lodsb
offset_is 0x16B3
    or [es:di], al
offset_is 0x16B6
    inc di
offset_is 0x16B7
    loop .byte
offset_is 0x16B9
    add bp, 80
offset_is 0x16BC
    dec bx
offset_is 0x16BD
    jnz .row
offset_is 0x16BF
    ret
)";

std::string widths_listing() {
    std::string s = kt_listing_head(0) + "cpu 186\n" + dispatcher;
    for (const Member& m : members()) s += member_listing(m);
    return s + "offset_is 0x4695\n";
}
[[maybe_unused]] const bool widths_checked = kt_check_register("en/VIRURA.COM", "width dispatcher", widths_listing);

const uint16_t DATA_SEG = 0x6000, DATA_SI = 0x0100;

struct EnViruraWidths : KtViruraTest, KtViruraBuild {
    // The state the dispatcher leaves for a member: the GRCG on in
    // read-modify-write mode with the colour's tiles, ES = A800h, DX = DI.
    static void entry_state(CpuState* c, uint16_t seg, int w, int rows, uint8_t colour, uint16_t di, uint32_t seed) {
        std::mt19937 r(seed);
        kt_poke16(*c, kt_lin(seg, grp_put_rows), (uint16_t)rows);
        kt_poke8(*c, kt_lin(seg, grp_put_colour), colour);
        for (int i = 0; i < 5 * w * rows; i++) kt_poke8(*c, kt_lin(DATA_SEG, (uint16_t)(DATA_SI + i)), (uint8_t)r());
        kt_vram_restore_random(seed);
        pc98_out8(c, 0x7C, 0xC0);
        for (int k = 0; k < 4; k++) pc98_out8(c, 0x7E, colour ? kt_virura_tile(colour, k) : 0);
        c->ds = DATA_SEG, c->si = DATA_SI;
        c->es = 0xA800;
        c->di = c->dx = di;
        c->ax = (uint16_t)(w & ~1), c->bp = (uint16_t)(grp_put_width_table + (w & ~1));
        c->flags = 0x0202;
    }
};

// The layout reproduces the stated offsets of widths 7 and 22 and ends at
// 4694h; the listing of all 39 assembles with every offset asserted.
TEST_P(EnViruraWidths, LayoutHitsEveryStatedOffset) {
    std::vector<Member> all = members();
    const Member& w7 = all[5];
    EXPECT_EQ(w7.entry, 0x197E);
    EXPECT_EQ(w7.mask_jump, 0x1991);
    EXPECT_EQ(w7.test, 0x199D);
    EXPECT_EQ(w7.planes, 0x19A2);
    EXPECT_EQ(w7.loops[0], 0x19C6);
    EXPECT_EQ(w7.loops[1], 0x19E9);
    EXPECT_EQ(w7.loops[2], 0x1A0C);
    EXPECT_EQ(w7.loops[3], 0x1A2F);
    EXPECT_EQ(w7.ret, 0x1A31);
    const Member& w22 = all[20];
    EXPECT_EQ(w22.entry, 0x27D7);
    EXPECT_EQ(w22.mask_jump, 0x27E9);
    EXPECT_EQ(std::vector<uint16_t>(w22.loops, w22.loops + 4), (std::vector<uint16_t>{0x2841, 0x2887, 0x28CD, 0x2913}));
    EXPECT_EQ(all.back().ret, 0x4694);
    // Every member is an entry of the table and the width table's word.
    for (const Member& m : all) {
        EXPECT_EQ(kt_virura_width_routine(m.w), m.entry) << m.w;
        EXPECT_NE(rt_find_entry(build_module(), 0, m.entry), nullptr) << m.w;
    }
    KtBytes code;
    std::string error;
    EXPECT_TRUE(kt_nasm(widths_listing(), &code, &error)) << error;
}

// Widths 7 and 22 and their neighbours against the listing: a normal put of
// 3 rows and a silhouette of 2, the polling keys once a row in order.
TEST_P(EnViruraWidths, MembersAgreeWithTheLayout) {
    KtBytes code;
    std::string error;
    ASSERT_TRUE(kt_nasm(widths_listing(), &code, &error)) << error;
    std::vector<Member> all = members();
    for (int w : {2, 6, 7, 21, 22, 40}) {
        const Member& m = all[(size_t)w - 2];
        SCOPED_TRACE(w);
        KtDiffRoutine r =
            kt_virura_diff_routine(seg, code, 0x16C0, m.entry, rt_find_entry(build_module(), 0, m.entry), build_module());
        uint16_t s = seg;
        std::vector<KtDiffCase> cases = {
            {"colour 0, 3 rows", [=](CpuState* c) { entry_state(c, s, w, 3, 0, 960 + 7, (uint32_t)w); }},
            {"silhouette, 2 rows", [=](CpuState* c) { entry_state(c, s, w, 2, 12, 1600, (uint32_t)w + 1); }},
        };
        for (const KtDiffCase& c : cases) {
            SCOPED_TRACE(c.name);
            KtDiffResult d = kt_diff_case(cpu, r, c);
            EXPECT_EQ(d.difference, "");
            std::vector<uint16_t> keys;
            for (const KtPoll& p : d.translation.polls) keys.push_back((uint16_t)p.key);
            int rows = c.name[0] == 'c' ? 3 : 2;
            std::vector<uint16_t> want((size_t)rows, m.mask_jump);
            if (rows == 3)
                for (uint16_t loop : m.loops) want.insert(want.end(), (size_t)rows, loop);
            EXPECT_EQ(keys, want);
            // 25 + rows x (mask row + 4 plane rows); a silhouette 7 + rows x mask row + its tail.
            int n = w / 2, b = w % 2, mask_row = 5 + n + b, plane_row = 2 * n + 2 + 2 * b;
            uint64_t cost = rows == 3 ? 25 + 3 * (mask_row + 4 * plane_row) : 7 + 2 * mask_row + (w < 7 ? 1 : 2);
            // (and the one port write's time, its fraction carried)
            EXPECT_GE(d.translation.cycles, cost);
            EXPECT_LE(d.translation.cycles, cost + kt_port_cycles(KT_NS_OUT8, 1) + 1);
        }
    }
}

// The dispatcher by its table for widths 2-40 and by the generic passes
// above, normal and silhouette; the entries 1660h (the generic path), 1680h
// (one plane pass, AX the segment), 1684h and 16A0h (the passes alone).
TEST_P(EnViruraWidths, DispatcherAndGenericPassesAgreeWithTheirSteps) {
    KtBytes code;
    std::string error;
    ASSERT_TRUE(kt_nasm(widths_listing(), &code, &error)) << error;
    uint16_t s = seg;
    auto put = [s](int w, int rows, uint8_t colour, uint16_t di) {
        return [=](CpuState* c) {
            entry_state(c, s, w, rows, colour, di, (uint32_t)(w * 31 + rows));
            pc98_out8(c, 0x7C, 0);
            kt_poke16(*c, kt_lin(s, grp_put_width), (uint16_t)w);
            c->ax = 0x1111, c->es = 0x2222, c->dx = 0x3333;
        };
    };
    auto routine = [&](uint16_t entry) {
        return kt_virura_diff_routine(seg, code, 0x163B, entry, rt_find_entry(build_module(), 0, entry),
                                      build_module());
    };
    // The dispatcher's stretch before a call counts the instructions after
    // it, up to the compare, the jump and the eight of the plane calls.
    const uint64_t ahead = 10;
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x163B),
                                   {{"width 2", put(2, 3, 0, 81)},
                                    {"width 7, silhouette", put(7, 2, 4, 400)},
                                    {"width 22", put(22, 2, 0, 1000)},
                                    {"width 40", put(40, 2, 0, 1600)},
                                    {"width 41", put(41, 3, 0, 1601)},
                                    {"width 41, silhouette 5", put(41, 2, 5, 3200)},
                                    {"width 300", put(300, 1, 0, 0)}},
                                   ahead),
              7);
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x1660),
                                   {{"generic path", [&](CpuState* c) {
                                         put(45, 2, 0, 880)(c);
                                         pc98_out8(c, 0x7C, 0xC0);
                                         c->es = 0xA800, c->dx = c->di;
                                     }}},
                                   ahead),
              1);
    // 1680h counts its CALL and RET together: one ahead in the pass.
    EXPECT_EQ(kt_diff_expect_ahead(cpu, routine(0x1680),
                                   {{"B800h", [&](CpuState* c) {
                                         put(50, 3, 0, 240)(c);
                                         c->ax = 0xB800, c->dx = 240;
                                     }}},
                                   1),
              1);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x1684),
                             {{"mask, 3 rows", [&](CpuState* c) {
                                   put(44, 3, 6, 160)(c);
                                   pc98_out8(c, 0x7C, 0xC0);
                                   c->es = 0xA800;
                               }}}),
              1);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x16A0),
                             {{"E000h", [&](CpuState* c) {
                                   put(60, 2, 0, 320)(c);
                                   c->ax = 0xE000, c->dx = 320;
                               }}}),
              1);
}

KT_VIRURA_BUILDS(EnViruraWidths);

}  // namespace

}  // namespace en_virura_widths_test
