// INT 60h of the music driver: the range check, the refusals by the check
// table, the register save area across nested calls, the two paths, and the
// services 22B5h-2578h.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/board.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_int60_test {

namespace {

// Two small service routines of the test, in the bytes at 2788h that no
// routine of the driver uses: 2788h calls INT 60h AH=09h again and returns
// the AL it got as the caller's AL; 2791h returns its FLAGS as the caller's DX.
enum : uint16_t { NESTED_SERVICE = 0x2788, FLAGS_SERVICE = 0x2791 };

KtImage int60_image() {
    KtImage im = kt_pmd_image();
    kt_image_put(im, NESTED_SERVICE, {0xB8, 0x00, 0x09, 0xCD, 0x60, 0xA2, 0x3B, 0x31, 0xC3});
    kt_image_put(im, FLAGS_SERVICE, {0x9C, 0x58, 0xA3, 0x38, 0x31, 0xC3});
    kt_pmd_put_services(im, {{0x04, NESTED_SERVICE}, {0x0C, FLAGS_SERVICE}});
    return im;
}

class Pmdb2Int60 : public KtPmdTest {
  protected:
    uint16_t caller_seg = 0;
    void SetUp() override {
        KtPmdTest::SetUp();
        image = int60_image();
        place();
        caller_seg = dos_lower_mem_top(0x10);
        cpu->cs = caller_seg;
    }
    // The caller's registers: every word distinct.
    void caller(uint8_t ah, uint8_t al) {
        cpu->ax = (uint16_t)(ah << 8 | al);
        cpu->bx = 0xB0B1;
        cpu->cx = 0xC0C1;
        cpu->dx = 0xD0D1;
        cpu->si = 0x5150;
        cpu->di = 0xD1D0;
        cpu->bp = 0xB9B8;
        cpu->ds = 0x2345;
        cpu->es = 0x3456;
        cpu->flags = 0x0A03;  // IF, OF and CF set
    }
    void check_byte(uint8_t ah, uint8_t bits) { put_byte((uint16_t)(PMD_SERVICE_CHECK_TABLE + ah), bits); }
};

TEST_F(Pmdb2Int60, AhOf1FhAndAboveReturnsEverythingUnchanged) {
    for (uint8_t ah : {0x1F, 0x20, 0x80, 0xFF}) {
        caller(ah, 0x42);
        put_byte(PMD_INT60_NESTING, 0);
        put_byte(PMD_INT60_RESULT, 0);
        KtRegs before = kt_regs(*cpu);
        int60();
        KtRegs after = kt_regs(*cpu);
        after.w[13] = before.w[13];
        after.w[14] = before.w[14];
        EXPECT_EQ(kt_changed(before, after), "") << std::hex << (int)ah;
        EXPECT_EQ(byte_at(PMD_INT60_RESULT), 0xFF);
        EXPECT_EQ(byte_at(PMD_INT60_NESTING), 0);
    }
}

TEST_F(Pmdb2Int60, EachCheckBitRefusesWhileItsConditionHolds) {
    struct Case {
        const char* name;
        uint8_t bits;
        uint16_t flag;  // work byte that makes the refusal (0: a nested call)
    } cases[] = {
        {"bit 0, timer-B path", 0x01, PMD_IN_TEMPO_TICK},
        {"bit 1, timer-A path", 0x02, PMD_IN_MUSIC_TICK},
        {"bit 2, nested call", 0x04, 0},
    };
    for (const Case& c : cases) {
        for (int holds = 0; holds < 2; holds++) {
            SCOPED_TRACE(testing::Message() << c.name << (holds ? ", holds" : ", does not hold"));
            place();
            check_byte(0x09, c.bits);
            // The check of the other conditions does not refuse.
            put_byte(PMD_IN_TEMPO_TICK, c.flag == PMD_IN_TEMPO_TICK && holds);
            put_byte(PMD_IN_MUSIC_TICK, c.flag == PMD_IN_MUSIC_TICK && holds);
            if (c.flag) {
                caller(0x09, 0x42);
                int60();
            } else {
                // INT 60h AH=09h from inside a service: the outer call's AL is
                // the AL the inner one returned.
                caller(0x04, 0x42);
                if (!holds) check_byte(0x09, 0);
                int60();
                EXPECT_EQ(byte_at(PMD_INT60_RESULT), 0x00);  // the outer call ran
                // Refused: the inner call's AX came back as passed (AL = 00h).
                EXPECT_EQ(rt_lo(cpu->ax), holds ? 0x00 : 0x01);
                continue;
            }
            if (holds) {
                EXPECT_EQ(cpu->ax, 0x0942);
                EXPECT_EQ(cpu->dx, 0xD0D1);
                EXPECT_EQ(cpu->ds, 0x2345);
                EXPECT_EQ(byte_at(PMD_INT60_RESULT), 0xFF);
            } else {
                EXPECT_EQ(cpu->ax, 0x4301);
                EXPECT_EQ(byte_at(PMD_INT60_RESULT), 0x00);
            }
            EXPECT_EQ(cpu->bx, 0xB0B1);
            EXPECT_EQ(cpu->es, 0x3456);
            EXPECT_EQ(byte_at(PMD_INT60_NESTING), 0);
        }
    }
}

struct ServiceCase {
    uint8_t ah, al;
    uint16_t want_ax;   // 0: the caller's AX as passed
    bool far_result;    // DS = the driver, DX = want_dx
    uint16_t want_dx;
};

TEST_F(Pmdb2Int60, AcceptedCallsReturnTheirResultsAndRestoreTheRest) {
    put_word(PMD_MUSIC_AREA, 0x3B57);
    put_byte(PMD_FADE_LEVEL, 0x5A);
    put_byte(PMD_FM_EFFECT, 0x07);
    put_byte(PMD_ADPCM_EFFECT, 0x09);
    put_byte(PMD_OWN_EFFECT_STATE, 0x0B);
    put_byte(PMD_OWN_EFFECT_FLAGS, 0x8C);
    put_byte(PMD_EFFECT_DRIVER, 0x01);
    put_byte(PMD_BAR, 0x21);
    put_byte(PMD_STATUS, 0x31);
    put_byte(PMD_LOOP_COUNT, 0x02);
    const ServiceCase cases[] = {
        {0x05, 0x00, 0x0521, false, 0},  // bar count (073Dh)
        {0x06, 0x00, 0, true, 0x3B56},   // music buffer: the byte before the song base
        {0x07, 0x00, 0, true, 0x7B56},
        {0x08, 0x77, 0x085A, false, 0},  // only AL set: the caller's AH stays
        {0x09, 0x00, 0x4301, false, 0},
        {0x0A, 0x00, 0x3102, false, 0},  // song status (0742h)
        {0x0B, 0x00, 0, true, 0x9B56},
        {0x0E, 0x00, 0, true, 0x35D2},
        {0x10, 0x00, 0, true, 0x31F4},
        {0x11, 0x00, 0x1107, false, 0},
        {0x12, 0x00, 0x1209, false, 0},
        {0x15, 0x00, 0x8C0B, false, 0},
        {0x17, 0x00, 0x1701, false, 0},
    };
    for (const ServiceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "AH " << std::hex << (int)c.ah);
        caller(c.ah, c.al);
        cpu->flags |= RT_DF;
        put_byte(PMD_INT60_NESTING, 0);
        int60();
        EXPECT_EQ(cpu->ax, c.want_ax ? c.want_ax : (uint16_t)(c.ah << 8 | c.al));
        EXPECT_EQ(cpu->dx, c.far_result ? c.want_dx : 0xD0D1);
        EXPECT_EQ(cpu->ds, c.far_result ? seg : 0x2345);
        EXPECT_EQ(cpu->bx, 0xB0B1);
        EXPECT_EQ(cpu->cx, 0xC0C1);
        EXPECT_EQ(cpu->si, 0x5150);
        EXPECT_EQ(cpu->di, 0xD1D0);
        EXPECT_EQ(cpu->es, 0x3456);
        EXPECT_EQ(cpu->bp, 0xB9B8);
        EXPECT_EQ(cpu->flags, 0x0E03);  // the caller's own flags
        EXPECT_EQ(cpu->cs, caller_seg);
        EXPECT_EQ(cpu->sp, 0xFFF0);
        EXPECT_EQ(byte_at(PMD_INT60_NESTING), 0);
        EXPECT_EQ(byte_at(PMD_INT60_RESULT), 0x00);
    }
    // 19h: the fade level from AL.
    caller(0x19, 0xC3);
    int60();
    EXPECT_EQ(byte_at(PMD_FADE_LEVEL), 0xC3);
    EXPECT_EQ(cpu->ax, 0x19C3);
}

// The flags a service runs with, on both paths: interrupts on unless 31B9h = 1
// on the board path, off on the other; DF clear.
TEST_F(Pmdb2Int60, ServicesRunWithTheInterruptFlagOfTheirPath) {
    struct Case {
        uint8_t board, keep_cli;
        bool want_if;
    } cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}};
    for (const Case& c : cases) {
        put_byte(PMD_BOARD_FOUND, c.board);
        put_byte(PMD_KEEP_CLI, c.keep_cli);
        caller(0x0C, 0x00);
        cpu->flags |= RT_DF;
        int60();
        EXPECT_EQ((cpu->dx & RT_IF) != 0, c.want_if) << (int)c.board << (int)c.keep_cli;
        EXPECT_EQ(cpu->dx & RT_DF, 0);
        EXPECT_EQ(cpu->ax, 0x0C00);
    }
}

// A board interrupt taken at the board path's STI, whose tick hook calls INT
// 60h again: the nested call restores the outer call's save area.
std::vector<uint16_t> hook_results;
void tick_hook_calling_int60(CpuState* cpu) {
    uint16_t ax = cpu->ax, dx = cpu->dx, ds = cpu->ds;
    cpu->ax = 0x0800;  // fade level
    cpu->dx = 0x1111;
    dos_int(cpu, 0x60);
    hook_results.push_back(cpu->ax);
    cpu->ax = ax;
    cpu->dx = dx;
    cpu->ds = ds;
    rt_retf(cpu, 0);
}
const ModuleEntry hook_entries[] = {{0, 0x0020, tick_hook_calling_int60, 1, 0}, {0, 0, nullptr, 0, 0}};
const ModuleDescriptor hook_module = {"HOOK60", 0, 0, 0, hook_entries};

TEST_F(Pmdb2Int60, ANestedCallFromTheBoardInterruptKeepsTheOuterSaveArea) {
    uint16_t hook_seg = dos_lower_mem_top(0x10);
    rt_module_add(&hook_module, hook_seg, 0x10);
    put_word(PMD_TICK_HOOK, 0x0020);
    put_word(PMD_TICK_HOOK + 2, hook_seg);
    put_byte(PMD_FADE_LEVEL, 0x66);
    hook_results.clear();
    // Timer A has run out: its interrupt waits for the STI of the board path.
    cpu->cycles += 20 * 12000;
    caller(0x06, 0x12);
    int60();
    ASSERT_EQ(hook_results.size(), 1u);
    EXPECT_EQ(hook_results[0], 0x0866);
    EXPECT_EQ(cpu->ax, 0x0612);
    EXPECT_EQ(cpu->dx, 0x3B56);
    EXPECT_EQ(cpu->ds, seg);
    EXPECT_EQ(cpu->bx, 0xB0B1);
    EXPECT_EQ(byte_at(PMD_INT60_NESTING), 0);
    // With bit 2 of its check byte the nested call is refused: AX as passed.
    check_byte(0x08, 0x04);
    hook_results.clear();
    cpu->cycles += 20 * 12000;
    caller(0x06, 0x12);
    int60();
    ASSERT_EQ(hook_results.size(), 1u);
    EXPECT_EQ(hook_results[0], 0x0800);
    EXPECT_EQ(cpu->dx, 0x3B56);
    EXPECT_EQ(cpu->ds, seg);
    EXPECT_EQ(byte_at(PMD_INT60_RESULT), 0x00);  // the outer call's result, last
}

TEST_F(Pmdb2Int60, HooksAreSetAndClearedByZeroPointers) {
    struct Case {
        uint8_t ah;
        uint16_t off_word;
        uint8_t bit;
    } cases[] = {{0x13, PMD_STEP_HOOK, 0x80}, {0x14, PMD_TICK_HOOK, 0x40}};
    for (const Case& c : cases) {
        put_byte(PMD_HOOK_BITS, 0);
        caller(c.ah, 0);
        cpu->ds = 0x4000;
        cpu->dx = 0x0123;
        int60();
        EXPECT_EQ(word_at(c.off_word), 0x0123);
        EXPECT_EQ(word_at((uint16_t)(c.off_word + 2)), 0x4000);
        EXPECT_EQ(byte_at(PMD_HOOK_BITS), c.bit);
        EXPECT_EQ(cpu->ds, 0x4000);
        // The other bit stays as it is.
        put_byte(PMD_HOOK_BITS, 0xFF);
        caller(c.ah, 0);
        cpu->ds = 0;
        cpu->dx = 0;
        int60();
        EXPECT_EQ(word_at(c.off_word), 0);
        EXPECT_EQ(word_at((uint16_t)(c.off_word + 2)), 0);
        EXPECT_EQ(byte_at(PMD_HOOK_BITS), (uint8_t)~c.bit);
        // A segment alone is a routine.
        caller(c.ah, 0);
        cpu->ds = 0x0001;
        cpu->dx = 0;
        int60();
        EXPECT_EQ(byte_at(PMD_HOOK_BITS), 0xFF);
    }
}

TEST_F(Pmdb2Int60, EffectDriverFlagNeedsThePmpSignatureAtInt64) {
    uint16_t fake = dos_lower_mem_top(0x10);
    kt_poke16(*cpu, 0x190, 0x0040);
    kt_poke16(*cpu, 0x192, fake);
    struct Case {
        const char* bytes;
        uint8_t al, want;
    } cases[] = {{"PMP", 0x05, 0x05}, {"PMP", 0x00, 0x00}, {"PMD", 0x05, 0x00}, {"PDR", 0x01, 0x00}};
    for (const Case& c : cases) {
        kt_poke_bytes(*cpu, kt_lin(fake, 0x42), {(uint8_t)c.bytes[0], (uint8_t)c.bytes[1], (uint8_t)c.bytes[2]});
        put_byte(PMD_EFFECT_DRIVER, 0x77);
        caller(0x18, c.al);
        int60();
        EXPECT_EQ(byte_at(PMD_EFFECT_DRIVER), c.want) << c.bytes << " " << (int)c.al;
        EXPECT_EQ(cpu->es, 0x3456);
    }
}

// The memo table behind the song's trailer.
TEST_F(Pmdb2Int60, MemoTextsByVersion) {
    uint16_t b = word_at(PMD_MUSIC_AREA);
    auto put_song_memo = [&](uint16_t first, uint16_t version_word) {
        put_word(b, first);
        put_word((uint16_t)(b + 0x18), 0x0100);  // the trailer offset
        uint16_t t = (uint16_t)(b + 0x100 - 4);
        put_word(t, 0x0200);  // the memo table
        put_word((uint16_t)(t + 2), version_word);
        put_word((uint16_t)(b + 0x200), 0x0300);
        put_word((uint16_t)(b + 0x202), 0x0310);
        put_word((uint16_t)(b + 0x204), 0x0320);
        put_word((uint16_t)(b + 0x206), 0x0000);
    };
    struct Case {
        uint16_t first, version;
        uint8_t al;
        uint16_t want;  // relative to the song base; 0: 0000h:0000h
    } cases[] = {
        {0x001A, 0xFE41, 0, 0x0300}, {0x001A, 0xFE41, 2, 0x0320}, {0x001A, 0x0040, 0, 0x0300},
        {0x001A, 0x0040, 1, 0x0310}, {0x001A, 0xFE42, 0, 0x0310}, {0x001A, 0xFE48, 1, 0x0320},
        {0x001A, 0xFE41, 3, 0},      {0x001A, 0xFE40, 0, 0},      {0x001A, 0xFD41, 0, 0},
        {0x0018, 0xFE41, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.first << " " << c.version << " " << (int)c.al);
        put_song_memo(c.first, c.version);
        caller(0x1C, c.al);
        int60();
        if (c.want) {
            EXPECT_EQ(cpu->ds, seg);
            EXPECT_EQ(cpu->dx, (uint16_t)(b + c.want));
        } else {
            EXPECT_EQ(cpu->ds, 0);
            EXPECT_EQ(cpu->dx, 0);
        }
    }
}

TEST_F(Pmdb2Int60, JoystickReadsPortAWithPortBAtBothLevels) {
    struct Case {
        uint8_t port_a, want;
    } cases[] = {{0xFF, 0x3F}, {0xCF, 0x0F}, {0xEF, 0x2F}, {0xC0, 0x00}};
    cpu->cs = seg;
    cpu->dx = 0x0724;
    ASSERT_TRUE(call(pmd_write_opna));
    cpu->cs = caller_seg;
    for (const Case& c : cases) {
        board_ssg_port_a = c.port_a;
        caller(0x16, 0);
        kt_opna_record();
        int60();
        EXPECT_EQ(cpu->ax, (uint16_t)(c.want << 8 | c.want)) << std::hex << (int)c.port_a;
        // The register accesses: the mixer read, the mixer with port A input
        // and port B output, then port B at 10b and port A, port B at 11b
        // and port A.
        std::string ports;
        for (const KtOpnaPortWrite& w : kt_opna_port_writes()) {
            char s[16];
            snprintf(s, sizeof s, "%x:%02x ", w.port, w.value);
            ports += s;
        }
        EXPECT_EQ(ports, "188:07 188:07 18a:a4 188:0f 18a:80 188:0e 188:0f 18a:c0 188:0e ");
    }
    board_ssg_port_a = 0xFF;
}

// The joystick's waits poll where its description says: the mixer read and
// the write of register 07h, then status and delay of each of the four
// register accesses; the jump to the exit last.
TEST_F(Pmdb2Int60, JoystickPollsAtItsStatedPoints) {
    put_word(PMD_WRITE_DELAY, 2);
    caller(0x16, 0);
    std::vector<uint16_t> got;
    {
        KtPollRecorder recorder;
        int60();
        for (uint16_t off : kt_poll_offsets())
            if (got.empty() || got.back() != off) got.push_back(off);
    }
    const std::vector<uint16_t> want = {0x2184, 0x218E, 0x2115, 0x211F, 0x23B8, 0x23C1, 0x23D7,
                                        0x23E0, 0x23F6, 0x23FF, 0x2415, 0x241E, 0x2224};
    EXPECT_EQ(got, want);
    EXPECT_EQ(kt_poll_count(0x23C1), 2u);  // one visit per delay pass
}

TEST_F(Pmdb2Int60, PauseOnlyWhilePlayingResumeOnlyWhilePaused) {
    put_song(KtPmdSong());
    cpu->cs = seg;
    ASSERT_TRUE(call(pmd_song_start));
    cpu->cs = caller_seg;
    for (int n = 0; n < 14; n++)
        put_byte((uint16_t)(PMD_PART_RECORDS + PMD_PART_RECORD_SIZE * n + PMD_PART_VOICE), (uint8_t)(0x40 + n));
    // Resume without a pause: nothing.
    kt_opna_record();
    caller(0x1B, 0);
    int60();
    EXPECT_TRUE(kt_opna_writes().empty());
    EXPECT_EQ(byte_at(PMD_PLAYING), 1);
    // Pause while playing: silenced.
    caller(0x1A, 0);
    int60();
    EXPECT_EQ(byte_at(PMD_PLAYING), 0);
    EXPECT_EQ(byte_at(PMD_PAUSED), 1);
    EXPECT_EQ(kt_opna_text(kt_opna_writes()).substr(0, 5), "80=ff");
    // Pause again: nothing.
    kt_opna_record();
    int60();
    EXPECT_TRUE(kt_opna_writes().empty());
    // Resume: the voices of the FM parts reloaded in order, then playing.
    bool voice_load_interpreted = false;
    for (uint8_t fm_effect : {0, 1}) {
        put_byte(PMD_PLAYING, 0);
        put_byte(PMD_PAUSED, 1);
        put_byte(PMD_FM_EFFECT_ON, fm_effect);
        put_word(0x2786, 0xA300);
        caller(0x1B, 0);
        std::string err = kt_pmd_stderr([&] { int60(); });
        EXPECT_EQ(byte_at(PMD_PLAYING), 1);
        EXPECT_EQ(byte_at(PMD_PAUSED), 0);
        EXPECT_EQ(byte_at(PMD_CH3_KEEP_B2), 0);
        // While the voice load runs the image's own code, its log shows the
        // calls: record, voice number and channel.
        if (err.find("entry 0000:1b82 is not recompiled") != std::string::npos) voice_load_interpreted = true;
        if (!voice_load_interpreted) continue;  // a translated voice load keeps no log
        const uint16_t records[] = {0x3212, 0x3252, 0x3292, 0x34D2, 0x3512, 0x3552, 0x32D2, 0x3312, 0x3352};
        const uint8_t channels[] = {1, 2, 3, 3, 3, 3, 1, 2, 3};
        int calls = fm_effect ? 8 : 9;
        EXPECT_EQ(word_at(0x2786), 0xA300 + 4 * calls);
        for (int i = 0; i < calls; i++) {
            uint16_t at = (uint16_t)(0xA300 + 4 * i);
            EXPECT_EQ(word_at(at), records[i]) << i;
            EXPECT_EQ(byte_at((uint16_t)(at + 2)), byte_at((uint16_t)(records[i] + PMD_PART_VOICE))) << i;
            EXPECT_EQ(byte_at((uint16_t)(at + 3)), channels[i]) << i;
        }
    }
}

TEST_F(Pmdb2Int60, SkipToBarResults) {
    put_song(KtPmdSong());
    cpu->cs = seg;
    ASSERT_TRUE(call(pmd_song_start));
    cpu->cs = caller_seg;
    // At or past the bar: 1, no step.
    put_byte(PMD_BAR, 3);
    put_byte(PMD_FADE_LEVEL, 0x10);
    caller(0x1D, 3);
    int60();
    EXPECT_EQ(cpu->ax, 0x1D01);
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 0);
    EXPECT_EQ(byte_at(PMD_FADE_LEVEL), 0x10);
    // The song ends during the skip (no active part): 2, silent from then on.
    caller(0x1D, 9);
    int60();
    EXPECT_EQ(cpu->ax, 0x1D02);
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 0xFF);
    EXPECT_EQ(byte_at(PMD_FADE_LEVEL), 0xFF);
    // No song: 2.
    caller(0x1D, 20);
    int60();
    EXPECT_EQ(cpu->ax, 0x1D02);
}

}  // namespace

}  // namespace pmdb2_int60_test
