// The English table's entry 01E0h, the head of the scene loop, against its
// instructions rebuilt at their offsets and run by the interpreter: the
// counters cleared between CLI and STI, the table read from 0480h, each scene
// called with the registers saved around it, the restart at the table's zero
// word. Both runs stop at a visit of the restart's jump (020Bh). The entry
// 013Eh likewise, with the main routine's instructions from its start.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_op.h"
#include "translated/en/op/en_op.h"
#include "translated/programs/programs.h"

namespace en_op_loop_diff_test {

namespace {

const std::string LOOP_BODY = R"(
    offset_is 0x01E0
pass:
    cli
    mov word [0x3A16], 0
    mov word [0x3A18], 0
    mov word [0x3A1A], 0
    sti
    mov si, 0x0480
next:
    lodsw
    or ax, ax
    jz restart
    call 0x11DD
    offset_is 0x01FF
    pusha
    push ds
    push es
    call ax
    offset_is 0x0204
    pop es
    pop ds
    popa
    jc ended
    offset_is 0x0209
    jmp short next
    offset_is 0x020B
restart:
    jmp short pass
ended:
    offset_is 0x020D
    pushf
    mov al, 0x14
    call 0x1055
    offset_is 0x0213
    popf
    mov al, 0
    adc al, 0
)";
const std::string LOOP_SOURCE = kt_listing_head(0x01E0) + LOOP_BODY;

// The main routine from its start to the scene loop. A failed step leaves for
// the common ending, which lies after the loop; the stated return offsets fix
// the length of each stretch, and the listing takes for each failure test
// the form that length requires: a jump past a near jump (5 bytes) or past a
// short one (4 bytes, where the ending is in reach).
const std::string START_SOURCE = kt_listing_head(0x0100) + R"(
%macro failure 0
    jnc %%ok
    jmp near fail
%%ok:
%endmacro
%macro failure_short 0
    jnc %%ok
    jmp short fail
%%ok:
%endmacro
    offset_is 0x0100
    call 0x0299
    offset_is 0x0103
    mov bx, 0x6E42
    shr bx, 4
    inc bx
    mov ah, 0x4A
    int 0x21
    failure
    mov sp, 0x6E42
    mov dx, 0x0422
drive:
    mov ah, 0x3B
    int 0x21
    jc next_letter
    mov dl, [0x0422]
    sub dl, 0x41
    mov ah, 0x0E
    int 0x21
    jmp short shown
next_letter:
    inc byte [0x0422]
    cmp byte [0x0422], 0x5B
    offset_is 0x0135
    jnz drive
shown:
    mov ah, 0x41
    int 0x18
    mov dx, 0x03F7
    offset_is 0x013E
    mov ah, 0x09
    int 0x21
    call 0x09FE
    offset_is 0x0145
    call 0x02EB
    offset_is 0x0148
    failure
    mov [0x3B24], ax
    mov dx, 0x0402
    call 0x10C2
    offset_is 0x0156
    failure
    call 0x02F3
    offset_is 0x015E
    failure
    mov [0x39FA], ax
    add ax, 0x2000
    mov [0x39FC], ax
    mov al, 0
    mov dx, 0x040C
    call 0x08E9
    offset_is 0x0174
    failure
    mov cx, 3
header:
    call 0x0949
    offset_is 0x017F
    failure
    offset_is 0x0184
    loop header
    call 0x093C
    offset_is 0x0189
    failure
    add ax, 0x0F
    shr ax, 4
    mov bx, ax
    call 0x093C
    offset_is 0x0199
    failure_short
    mov ah, 0x48
    int 0x21
    failure_short
    push ax
    push es
    mov es, ax
    mov di, 0
    call 0x0863
    offset_is 0x01AF
    pop es
    call 0x0928
    offset_is 0x01B3
    failure_short
    pop ax
    mov [0x3A00], ax
    mov word [0x39FE], 0
    mov si, 0x399E
    mov bl, 0
    call 0x0CFF
    offset_is 0x01C9
    mov ah, 0x40
    int 0x18
    call 0x02FB
    offset_is 0x01D0
    call 0x0FD2
    offset_is 0x01D3
    mov [0x39F0], al
    mov dx, 0x0418
    call 0x0FD7
    offset_is 0x01DC
    failure_short
)" + LOOP_BODY + R"(
fail:
    mov al, 0xFF
)";
[[maybe_unused]] const bool op_checked = kt_check_register("en/OP.COM", "scene loop", [] { return LOOP_SOURCE; }) &&
                                          kt_check_register("en/OP.COM", "start", [] { return START_SOURCE; });

enum : uint16_t { SCENE = KT_OP_TEST_SCENES };

// A scene that goes on (CF = 0) and leaves counts and registers behind.
void going_on_scene(CpuState* cpu) {
    rt_write16(cpu, cpu->cs, 0x3A16, (uint16_t)(rt_read16(cpu, cpu->cs, 0x3A16) + 0x0101));
    rt_write16(cpu, cpu->cs, 0x3A18, 0x0002);
    rt_write16(cpu, cpu->cs, 0x3A1A, (uint16_t)(rt_read16(cpu, cpu->cs, 0x3A1A) + 7));
    rt_write16(cpu, cpu->cs, 0x6000, cpu->si);  // the table position it was given
    cpu->ax = cpu->bx = cpu->cx = cpu->si = cpu->di = cpu->bp = 0x5A5A;
    cpu->ds = cpu->es = 0x1234;
    cpu->cycles += 5;
    rt_clc(cpu);
    rt_ret(cpu, 0);
}

struct EnOpLoopDiff : KtOpTest {
    void SetUp() override {
        KtOpTest::SetUp();
        use_module(&en_op_module);
    }
};

TEST_F(EnOpLoopDiff, TheSceneLoopAgreesWithItsInstructions) {
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(LOOP_SOURCE, &bytes, &error)) << error;
    // The stated hash of the entry is that of the rebuilt bytes.
    ASSERT_GE(bytes.size(), 8u);
    EXPECT_EQ(rt_fnv1a(bytes.data(), 8), en_op_module.entries[2].code_hash);

    auto routine = [&](const std::vector<uint16_t>& scenes, int visits) {
        KtImage image = kt_op_image();
        kt_image_put(image, 0x01E0, bytes);
        kt_op_set_scenes(image, scenes);
        this->image = image;
        set_test_scene(0, going_on_scene);  // the English descriptor's twin, with the scene
        KtDiffRoutine s = kt_diff_routine(&twin, image, 0x01E0, en_op_01e0);
        s.callees = {{0x11DD, op_11dd}, {SCENE, going_on_scene}};
        s.stop_key = 0x020B;
        s.stop_count = visits;
        return s;
    };
    // Counters found nonzero at the entry, which the first pass clears.
    auto counters = [](uint16_t lo, uint16_t hi, uint16_t ticks) {
        return [=](CpuState* c) {
            rt_write16(c, c->cs, 0x3A16, lo);
            rt_write16(c, c->cs, 0x3A18, hi);
            rt_write16(c, c->cs, 0x3A1A, ticks);
            c->flags |= RT_IF;
        };
    };
    struct Case {
        const char* name;
        std::vector<uint16_t> scenes;
        int visits;
    } cases[] = {
        {"first word 0, stopped at the 3rd restart", {}, 3},
        {"one scene going on, then the zero word: 2 passes", {SCENE}, 2},
        {"three scenes going on, 3 passes", {SCENE, SCENE, SCENE}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRoutine s = routine(c.scenes, c.visits);
        KtDiffResult r = kt_diff_case(cpu, s, {"counters nonzero", counters(0xAAAA, 0xBBBB, 0xCCCC)});
        // The count of the block that calls 11DDh covers the eight
        // instructions after the call as well.
        EXPECT_EQ(kt_diff_ahead_difference(r, 8), "");
        EXPECT_EQ(r.translation.end, "stop");
        EXPECT_EQ(r.listing.end, "stop");
        // Every pass passes the restart's polling point; each scene that goes
        // on passes 0209h.
        int restarts = 0, next = 0;
        for (const KtPoll& p : r.translation.polls) {
            if ((p.key & 0xFFFF) == 0x020B) restarts++;
            if ((p.key & 0xFFFF) == 0x0209) next++;
        }
        EXPECT_EQ(restarts, c.visits);
        EXPECT_EQ(next, (int)c.scenes.size() * c.visits);
    }
}

// 013Eh, entered where the interpreter stepping the program from its start
// (after the call of 0299h, which runs natively) reaches it: the start-up
// text, the buffers, the glyphs, the unpacked decoder, the palette, the
// retrace hook, the board and the effects, then the scene loop. Both runs
// stop at a restart of the table.
struct EnOpSetUpDiff : EnOpLoopDiff {
    void expect_set_up(const std::vector<uint16_t>& scenes, int visits) {
        std::vector<uint8_t> bytes;
        std::string error;
        ASSERT_TRUE(kt_nasm(START_SOURCE, &bytes, &error)) << error;
        ASSERT_GE(bytes.size(), 0x0E8u);
        // The stated hashes of 0100h, 013Eh and 01E0h are those of these bytes.
        for (int row : {0, 1, 2}) {
            const ModuleEntry& e = en_op_module.entries[row];
            EXPECT_EQ(rt_fnv1a(bytes.data() + (e.off - 0x100), e.code_len), e.code_hash) << e.off;
        }
        put_opening_files();
        KtImage image = kt_op_image();
        kt_image_put(image, 0x0100, bytes);
        kt_op_set_scenes(image, scenes);
        this->image = image;
        set_test_scene(0, going_on_scene);

        // The program's block: the DOS block of its PSP, as the loader leaves it.
        uint16_t psp = dos_alloc_largest(0x1000, 0);
        dos_blocks[dos_find_block(psp)].owner = psp;
        rt_module_add(&twin, psp, 0x1000);
        KtDiffRoutine s = kt_diff_routine(&twin, image, 0x013E, en_op_013e);
        s.seg = psp;
        s.callees = {{0x09FE, op_09fe}, {0x02EB, op_02eb}, {0x10C2, op_10c2}, {0x02F3, op_02f3},
                     {0x08E9, op_08e9}, {0x0949, op_0949}, {0x093C, op_093c}, {0x0863, op_0863},
                     {0x0928, op_0928}, {0x0CFF, op_0cff}, {0x02FB, op_02fb}, {0x0FD2, op_0fd2},
                     {0x0FD7, op_0fd7}, {0x11DD, op_11dd}, {SCENE, going_on_scene}};
        s.stop_key = 0x020B;
        s.stop_count = visits;
        // The start interpreted up to 013Eh: the block shrunk, the stack, the
        // drive, the graphics layer off, DX at the text.
        bool started = false;
        auto start = [&](CpuState* c) {
            dos_psp = psp;
            c->flags |= RT_IF;
            started = kt_near_call(*c, op_0299, 0x0103) && kt_interp_until(c, 0x0103, 0x013E, 100000) &&
                      c->sp == 0x6E42 && c->dx == 0x03F7 && dos_blocks[dos_find_block(psp)].paragraphs == 0x06E5;
        };
        KtDiffResult r = kt_diff_case(cpu, s, {"from the start", start});
        ASSERT_TRUE(started);
        EXPECT_EQ(kt_diff_ahead_difference(r, 8), "");
        EXPECT_EQ(r.translation.end, "stop");
        EXPECT_EQ(r.listing.end, "stop");
        // What the set-up left: the buffers, the decoder unpacked, the hook.
        uint16_t decoder = rt_read16(cpu, psp, 0x3A00);
        EXPECT_EQ(dos_blocks[dos_find_block(decoder)].paragraphs, (decoder_bytes.size() + 15) / 16);
        for (size_t k = 0; k < decoder_bytes.size(); k++)
            ASSERT_EQ(rt_read8(cpu, decoder, (uint16_t)k), decoder_bytes[k]) << k;
        EXPECT_EQ(rt_read16(cpu, psp, 0x39FC), rt_read16(cpu, psp, 0x39FA) + 0x2000);
        EXPECT_EQ(rt_read16(cpu, psp, 0x3A12), 0x03A4);
        int header = 0, restarts = 0;
        for (const KtPoll& p : r.translation.polls) {
            header += (p.key & 0xFFFF) == 0x0184;
            restarts += (p.key & 0xFFFF) == 0x020B;
        }
        EXPECT_EQ(header, 3);
        EXPECT_EQ(restarts, visits);
    }
};

TEST_F(EnOpSetUpDiff, FirstWordZeroStoppedAtTheFirstRestart) { expect_set_up({}, 1); }
TEST_F(EnOpSetUpDiff, ASceneGoingOnStoppedAtTheSecondRestart) { expect_set_up({SCENE}, 2); }

}  // namespace

}  // namespace en_op_loop_diff_test
