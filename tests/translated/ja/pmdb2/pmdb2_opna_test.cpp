// OPNA register access of the music driver: the three write routines and
// their second entries, the mixer read, the timer set-up and the silencing,
// checked against the register writes the board sees.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "runtime/pc98/board.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_wav.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_opna_test {

namespace {

class Pmdb2Opna : public KtPmdTest {
  protected:
    void SetUp() override {
        KtPmdTest::SetUp();
        place();
    }
    // Registers and flags the routines must keep.
    void set_registers(uint16_t flags) {
        cpu->ax = 0x1111;
        cpu->bx = 0x2222;
        cpu->cx = 0x3333;
        cpu->si = 0x4444;
        cpu->di = 0x5555;
        cpu->bp = 0x6666;
        cpu->es = 0x7777;
        cpu->flags = flags;
    }
};

// ---------------------------------------------------------------------------
// The three write routines.

struct WriteCase {
    const char* name;
    TranslatedFn fn;
    uint16_t address_port, data_port;
    bool dx_before_bx;  // saved in the order AX, DX, BX (else AX, BX, DX)
};

const WriteCase write_cases[] = {
    {"first bank", pmd_write_opna, 0x188, 0x18A, true},
    {"second bank", pmd_write_opna_ext, 0x18C, 0x18E, false},
    {"current bank", pmd_write_opna_cur, 0x18C, 0x18E, false},
};

TEST_F(Pmdb2Opna, WriteRoutinesUseTheirPortsKeepEverythingAndTakeAPendingInterruptAtThePopf) {
    for (const WriteCase& c : write_cases) {
        for (int with_if = 0; with_if < 2; with_if++) {
            SCOPED_TRACE(testing::Message() << c.name << (with_if ? ", IF set" : ", IF clear"));
            place();
            // The pairs a routine must not use lead to the other bank.
            bool first = c.fn == pmd_write_opna;
            put_word(PMD_PORT_ADDRESS2, first ? 0x18C : c.fn == pmd_write_opna_cur ? 0x188 : 0x18C);
            put_word(PMD_PORT_DATA2, first ? 0x18E : c.fn == pmd_write_opna_cur ? 0x18A : 0x18E);
            put_word(PMD_PORT_ADDRESS, c.fn == pmd_write_opna_ext ? 0x188 : 0x18C);
            put_word(PMD_PORT_DATA, c.fn == pmd_write_opna_ext ? 0x18A : 0x18E);
            set_registers((uint16_t)(0x08D7 | (with_if ? RT_IF : 0)));
            cpu->dx = 0x3071;
            // Timer A has run out (18.5 ms): its interrupt waits for IF.
            cpu->cycles += 20 * 12000;
            uint8_t ticks = byte_at(PMD_TICK_COUNT);
            KtRegs before = kt_regs(*cpu);
            uint16_t sp = cpu->sp;
            kt_opna_record();
            ASSERT_TRUE(call(c.fn));
            KtRegs after = kt_regs(*cpu);
            after.w[13] = before.w[13];  // ret_ip
            after.w[14] = before.w[14];  // ret_cs
            EXPECT_EQ(kt_changed(before, after), "");
            const std::vector<KtOpnaPortWrite>& w = kt_opna_port_writes();
            ASSERT_GE(w.size(), 2u);
            EXPECT_EQ(w[0].port, c.address_port);
            EXPECT_EQ(w[0].value, 0x30);
            EXPECT_EQ(w[1].port, c.data_port);
            EXPECT_EQ(w[1].value, 0x71);
            // The board interrupt ran after the data write (its register 27h
            // write and a timer-A tick) only when IF was set at entry.
            if (with_if) {
                ASSERT_GE(w.size(), 4u);
                EXPECT_EQ(w[2].port, 0x188);
                EXPECT_EQ(w[2].value, 0x27);
                EXPECT_EQ(byte_at(PMD_TICK_COUNT), (uint8_t)(ticks + 1));
            } else {
                EXPECT_EQ(w.size(), 2u);
                EXPECT_EQ(byte_at(PMD_TICK_COUNT), ticks);
                EXPECT_NE(rt_irq_pending, 0u);
            }
            // The save order, left below the stack.
            uint16_t first_saved = kt_peek16(*cpu, kt_lin(seg, (uint16_t)(sp - 6)));
            uint16_t second_saved = kt_peek16(*cpu, kt_lin(seg, (uint16_t)(sp - 8)));
            EXPECT_EQ(kt_peek16(*cpu, kt_lin(seg, (uint16_t)(sp - 4))), 0x1111);
            EXPECT_EQ(first_saved, c.dx_before_bx ? 0x3071 : 0x2222);
            EXPECT_EQ(second_saved, c.dx_before_bx ? 0x2222 : 0x3071);
        }
    }
}

uint64_t write_cycles(KtPmdTest* t, CpuState* cpu, uint16_t delay) {
    kt_poke16(*cpu, kt_lin(cpu->cs, PMD_WRITE_DELAY), delay);
    pc98_clock.port_cycle_millionths = 0;  // the ports' fractional charge starts alike
    cpu->flags = 0x0002;
    cpu->dx = 0x3071;
    uint64_t at = cpu->cycles;
    EXPECT_TRUE(kt_near_call(*cpu, pmd_write_opna));
    (void)t;
    return cpu->cycles - at;
}

TEST_F(Pmdb2Opna, DelayAfterTheAddressWriteCostsOnePassPerCountAnd65536ForZero) {
    uint64_t one = write_cycles(this, cpu, 1);
    for (uint16_t k : {2, 5, 27, 300}) EXPECT_EQ(write_cycles(this, cpu, k), one + (k - 1)) << k;
    EXPECT_EQ(write_cycles(this, cpu, 0), one + 65535);
}

int busy_left_at_address_write = -1;
void note_busy(uint16_t port, uint8_t value, int64_t) {
    if (port == 0x188 && value == 0x30) busy_left_at_address_write = pc98_opna_busy_reads;
}

TEST_F(Pmdb2Opna, BusyAnswersAreReadAgainBeforeTheAddressWrite) {
    cpu->flags = 0x0002;
    cpu->dx = 0x3071;
    ASSERT_TRUE(call(pmd_write_opna));  // the stack words as the next calls leave them
    uint64_t progress = rt_progress_counter;
    ASSERT_TRUE(call(pmd_write_opna));
    uint64_t plain = rt_progress_counter - progress;
    pc98_opna_busy_reads = 2;
    pc98_opna_write_observer = note_busy;
    progress = rt_progress_counter;
    ASSERT_TRUE(call(pmd_write_opna));
    pc98_opna_write_observer = nullptr;
    EXPECT_EQ(busy_left_at_address_write, 0);
    EXPECT_EQ(rt_progress_counter - progress, plain + 2);  // two more status reads
}

// 2174h: the data write with the value in BL, the flags and DX, BX, AX of the
// caller on the stack; 2178h: the restores alone.
TEST_F(Pmdb2Opna, SecondEntriesOfTheCurrentBankWrite) {
    set_registers(0x0002);
    cpu->cx = 0x0202;
    uint16_t sp = cpu->sp;
    rt_push16(cpu, 0xBEEF);  // the return offset
    rt_push16(cpu, 0xAAAA);  // AX
    rt_push16(cpu, 0xBBBB);  // BX
    rt_push16(cpu, 0xDDDD);  // DX
    rt_push16(cpu, 0x0A83);  // the flags word
    cpu->dx = 0x018A;
    cpu->bx = 0x0042;
    kt_opna_record();
    rt_call(cpu, pmdb2_2174);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(cpu->sp, sp);
    ASSERT_EQ(kt_opna_port_writes().size(), 1u);
    EXPECT_EQ(kt_opna_port_writes()[0].port, 0x18A);
    EXPECT_EQ(kt_opna_port_writes()[0].value, 0x42);
    EXPECT_EQ(cpu->flags, 0x0A83);
    EXPECT_EQ(cpu->ax, 0xAAAA);
    EXPECT_EQ(cpu->bx, 0xBBBB);
    EXPECT_EQ(cpu->dx, 0xDDDD);
    rt_push16(cpu, 0xBEEF);
    rt_push16(cpu, 0x0101);
    rt_push16(cpu, 0x0202);
    rt_push16(cpu, 0x0303);
    rt_call(cpu, pmdb2_2178);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(cpu->sp, sp);
    EXPECT_EQ(cpu->dx, 0x0303);
    EXPECT_EQ(cpu->bx, 0x0202);
    EXPECT_EQ(cpu->ax, 0x0101);
}

TEST_F(Pmdb2Opna, MixerReadGivesRegister07AndKeepsDxAndCx) {
    cpu->dx = 0x0724;
    ASSERT_TRUE(call(pmd_write_opna));
    cpu->dx = 0x1234;
    cpu->cx = 0x5678;
    kt_opna_record();
    ASSERT_TRUE(call(pmd_read_ssg_mixer));
    EXPECT_EQ(rt_lo(cpu->ax), 0x24);
    EXPECT_EQ(cpu->dx, 0x1234);
    EXPECT_EQ(cpu->cx, 0x5678);
    ASSERT_EQ(kt_opna_port_writes().size(), 1u);  // the address only
    EXPECT_EQ(kt_opna_port_writes()[0].port, 0x188);
    EXPECT_EQ(kt_opna_port_writes()[0].value, 0x07);
}

TEST_F(Pmdb2Opna, TimerSetUpProgramsBothTimersAndResetsTheBarCounters) {
    put_byte(PMD_TIMER_B, 0x40);
    put_byte(PMD_BAR, 7);
    put_byte(PMD_BAR_STEP, 9);
    put_byte(PMD_BAR_LENGTH, 3);
    put_byte(PMD_KEY_CHECKS, 0);
    cpu->flags = 0x0202;
    kt_opna_record();
    ASSERT_TRUE(call(pmd_timer_init));
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "26=c8 25=00 24=00 27=3f");
    EXPECT_EQ(rt_lo(cpu->ax), 0);
    EXPECT_EQ(cpu->dx, 0x273F);
    EXPECT_EQ(cpu->flags & (RT_ZF | RT_PF | RT_CF | RT_SF | RT_OF), RT_ZF | RT_PF);
    EXPECT_TRUE(cpu->flags & RT_IF);
    EXPECT_EQ(byte_at(PMD_TIMER_B), 0xC8);
    EXPECT_EQ(byte_at(PMD_TIMER_B_WRITTEN), 0xC8);
    EXPECT_EQ(byte_at(PMD_BAR), 0);
    EXPECT_EQ(byte_at(PMD_BAR_STEP), 0);
    EXPECT_EQ(byte_at(PMD_BAR_LENGTH), 0x60);
    rt_set_al(cpu, 0x21);
    ASSERT_TRUE(call(pmd_set_bar_count));
    EXPECT_EQ(byte_at(PMD_BAR), 0x21);
    EXPECT_EQ(byte_at(PMD_BAR_STEP), 0x21);
    EXPECT_EQ(byte_at(PMD_BAR_LENGTH), 0x60);
}

// ---------------------------------------------------------------------------
// Silencing.

struct EffectCall {
    uint16_t ax;
    size_t writes_before;
};
std::vector<EffectCall> effect_calls;
void fake_effect_driver(CpuState* cpu) {
    effect_calls.push_back({cpu->ax, kt_opna_writes().size()});
    rt_iret(cpu);
}
const ModuleEntry fake_effect_entries[] = {{0, 0, fake_effect_driver, 1, 0}, {0, 0, nullptr, 0, 0}};
const ModuleDescriptor fake_effect_module = {"EFFECT", 0, 0, 0, fake_effect_entries};

// The register writes the silencing must make, from its rules.
std::string silence_model(bool fm_effect, bool own_effect, bool effect_driver, uint8_t adpcm_state,
                          uint8_t adpcm_effect, uint8_t mixer) {
    std::vector<KtOpnaWrite> w;
    for (uint8_t op : kt_pmd_silence_list)
        if (op != 0xFF) w.push_back({0, (uint8_t)(0x80 + op), 0xFF, 0});
    for (uint8_t op : fm_effect ? kt_pmd_silence_list_fm_effect : kt_pmd_silence_list)
        if (op != 0xFF) w.push_back({1, (uint8_t)(0x80 + op), 0xFF, 0});
    for (uint8_t ch : {0, 1, 2, 4, 5, 6})
        if (!(fm_effect && ch == 6)) w.push_back({0, 0x28, ch, 0});
    (void)effect_driver;
    w.push_back({0, 0x07, own_effect ? (uint8_t)((mixer & 0x3F) | 0x9B) : (uint8_t)0xBF, 0});
    if (adpcm_state != 1 && adpcm_effect == 0) {
        w.push_back({1, 0x01, 0x00, 0});
        w.push_back({1, 0x00, 0x01, 0});
        w.push_back({1, 0x10, 0x80, 0});
        w.push_back({1, 0x10, 0x18, 0});
    }
    return kt_opna_text(w);
}

TEST_F(Pmdb2Opna, SilenceAsATableOverEffectsAndAdpcmState) {
    uint16_t effect_seg = dos_lower_mem_top(0x10);
    rt_module_add(&fake_effect_module, effect_seg, 0x10);
    struct Adpcm {
        uint8_t state, effect;
    } adpcm_cases[] = {{0, 0}, {1, 0}, {0, 1}};
    struct Own {
        bool own;
        bool driver;
    } own_cases[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (int fm = 0; fm < 2; fm++)
        for (const Own& o : own_cases)
            for (const Adpcm& a : adpcm_cases) {
                SCOPED_TRACE(testing::Message() << "FM effect " << fm << " own " << o.own << " driver "
                                                << o.driver << " ADPCM " << (int)a.state << "/" << (int)a.effect);
                place();
                kt_poke16(*cpu, 0x190, 0);
                kt_poke16(*cpu, 0x192, effect_seg);
                put_byte(PMD_FM_EFFECT_ON, (uint8_t)fm);
                put_byte(PMD_OWN_EFFECT_STATE, o.own ? 3 : 0);
                put_byte(PMD_EFFECT_DRIVER, o.driver ? 1 : 0);
                put_byte(PMD_ADPCM_STATE, a.state);
                put_byte(PMD_ADPCM_EFFECT_ON, a.effect);
                cpu->dx = 0x0720;  // the mixer as an own effect on channel C left it
                ASSERT_TRUE(call(pmd_write_opna));
                effect_calls.clear();
                cpu->flags = 0x0202;
                rt_set_al(cpu, 0x5C);
                kt_opna_record();
                ASSERT_TRUE(call(pmd_silence));
                EXPECT_EQ(kt_opna_text(kt_opna_writes()),
                          silence_model(fm, o.own, o.driver, a.state, a.effect, 0x20));
                // INT 64h AH=00h just before the register 07h write, only when
                // the effect driver is used and no own effect plays.
                if (!o.own && o.driver) {
                    ASSERT_EQ(effect_calls.size(), 1u);
                    EXPECT_EQ(rt_hi(effect_calls[0].ax), 0x00);
                    EXPECT_EQ(rt_lo(effect_calls[0].ax), 0x5C);  // AL unchanged
                    EXPECT_EQ(kt_opna_writes()[effect_calls[0].writes_before].reg, 0x07);
                } else {
                    EXPECT_EQ(effect_calls.size(), 0u);
                }
                // The second bank is current afterwards.
                EXPECT_EQ(byte_at(PMD_BANK), 1);
                EXPECT_EQ(word_at(PMD_PORT_ADDRESS), 0x18C);
                EXPECT_EQ(word_at(PMD_PORT_DATA), 0x18E);
            }
}

// The jump back at 2072h: from there the rest of the list and all after it.
TEST_F(Pmdb2Opna, SilenceFromTheJumpBackToTheNextListByte) {
    rt_set_ah(cpu, 1);  // the second bank's pass
    cpu->bx = PMD_SILENCE_LIST + 10;
    ASSERT_TRUE(call(pmd_select_bank2));
    kt_opna_record();
    ASSERT_TRUE(call(pmdb2_2072));
    EXPECT_EQ(kt_opna_text(kt_opna_writes()).substr(0, 21), "2:8a=ff 2:8e=ff 28=00");
}

// ---------------------------------------------------------------------------
// Sound.

// FM channel 1 through the driver's write routine: algorithm 7, one loud
// operator, block 4 F-number 26Ah, keyed on.
void fm_note_on(CpuState* cpu) {
    auto reg = [cpu](uint8_t r, uint8_t v) {
        cpu->dx = (uint16_t)(r << 8 | v);
        EXPECT_TRUE(kt_near_call(*cpu, pmd_write_opna));
    };
    reg(0x29, 0x80);
    reg(0xB0, 0x07);
    reg(0xB4, 0xC0);
    const uint8_t ops[4] = {0x30, 0x34, 0x38, 0x3C};
    for (int i = 0; i < 4; i++) {
        reg(ops[i], 0x01);
        reg((uint8_t)(ops[i] + 0x10), i == 0 ? 0x00 : 0x7F);
        reg((uint8_t)(ops[i] + 0x20), 0x1F);
        reg((uint8_t)(ops[i] + 0x30), 0x00);
        reg((uint8_t)(ops[i] + 0x40), 0x00);
        reg((uint8_t)(ops[i] + 0x50), 0x0F);
    }
    reg(0xA4, 0x22);
    reg(0xA0, 0x6A);
    reg(0x28, 0xF0);
}

TEST_F(Pmdb2Opna, SilenceEndsASoundingFmChannel) {
    std::string wav = kt_temp_dir() + "/pmdb2_silence.wav";
    kt_setenv("KESTO_WAV", wav.c_str());
    kt_setenv("KESTO_RHYTHM_ROM", "");
    start_machine("opna");
    kt_setenv("KESTO_WAV", nullptr);
    place();
    put_byte(PMD_KEY_CHECKS, 0);
    cpu->flags = 0x0002;
    fm_note_on(cpu);
    run_ns(200 * 1000000LL);
    int64_t before_ns = pc98_clock.now_ns;
    cpu->flags = 0x0002;
    ASSERT_TRUE(call(pmd_silence));
    pc98_update_now(cpu);
    int64_t after_ns = pc98_clock.now_ns;
    run_ns(100 * 1000000LL);
    board_flush_audio();
    board_finish_wav();
    KtWav w = kt_read_wav(wav);
    size_t twenty = kt_wav_frames_in(20 * 1000000LL);
    // The operators release at the fastest rate from the silencing on, which
    // takes about 3 ms from full level; the quiet stretch begins 5 ms after.
    size_t at_before = kt_wav_frames_in(before_ns), at_after = kt_wav_frames_in(after_ns + 5000000);
    ASSERT_GT(w.frames(), at_after + twenty);
    double loud = kt_wav_rms(w, at_before - twenty, at_before);
    double quiet = kt_wav_rms(w, at_after, at_after + twenty);
    EXPECT_GT(loud, 1000.0);
    EXPECT_LT(quiet, loud * 0.01) << loud;
    kt_setenv("KESTO_RHYTHM_ROM", nullptr);
}

}  // namespace

}  // namespace pmdb2_opna_test
