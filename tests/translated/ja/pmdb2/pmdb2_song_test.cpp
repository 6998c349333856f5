// Song start and stop of the music driver: the header read into the part
// records, the chip set-up, the deferral while a timer path runs, the loop
// count of the play step and the FM effect step's bank variables.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_song_test {

namespace {

class Pmdb2Song : public KtPmdTest {
  protected:
    void SetUp() override {
        KtPmdTest::SetUp();
        place();
    }
    uint16_t base() { return word_at(PMD_MUSIC_AREA); }
    uint16_t record(int n) { return (uint16_t)(PMD_PART_RECORDS + PMD_PART_RECORD_SIZE * n); }
    // INT 60h with AH and AL from a caller whose DS and DX are set.
    void service(uint8_t ah, uint8_t al = 0) {
        cpu->ax = (uint16_t)(ah << 8 | al);
        cpu->flags = 0x0202;
        int60();
    }
};

// A song of eleven parts; part 3 (FM 4) begins with the end byte.
KtPmdSong eleven_parts() {
    KtPmdSong s;
    s.parts.resize(11);
    for (int n = 0; n < 11; n++) s.parts[n] = kt_pmd_note(4, (uint8_t)n, (uint8_t)(24 + n));
    s.parts[3] = {0x80, 0x12, 0x30};
    s.rhythm_patterns = {0x00, 0x01, 0xFF};
    return s;
}

TEST(Pmdb2SongBuilder, LaysOutFlagHeaderPartsAndTables) {
    KtPmdSong s;
    s.flag = 0x01;
    s.parts = {kt_pmd_note(4, 9, 48), {}, kt_pmd_command(0xFD, {0x0C})};
    s.rhythm_patterns = {0x00, 0xFF};
    KtBytes b = kt_pmd_song(s);
    // Flag, eleven part offsets from 18h, the pattern table's offset.
    ASSERT_GE(b.size(), 1u + 0x18);
    EXPECT_EQ(b[0], 0x01);
    auto word = [&](int at) { return b[1 + at] | b[2 + at] << 8; };
    EXPECT_EQ(word(0), 0x18);
    EXPECT_EQ(word(2), 0x1A);  // a note is two bytes
    EXPECT_EQ(word(4), 0x1B);  // an empty part is the end byte alone
    EXPECT_EQ(word(6), 0x1D);
    EXPECT_EQ(word(22), 0x1D + 8);
    EXPECT_EQ(b[1 + 0x18], 0x49);
    EXPECT_EQ(b[1 + 0x1A], 0x80);
    EXPECT_EQ(b[1 + 0x1B], 0xFD);
    EXPECT_EQ(b[1 + 0x1C], 0x0C);
    EXPECT_EQ(kt_pmd_song_part_offset(s, 3), 0x1D);
    s.instruments = true;
    s.instrument_table = {0x42};
    b = kt_pmd_song(s);
    EXPECT_EQ(word(0), 0x1A);
    EXPECT_EQ(word(24), word(22) + 2);
    EXPECT_EQ(b.back(), 0x42);
    KtImage im = kt_image(0x100, 0);
    kt_pmd_put_command(im, PMD_FM_COMMAND_TABLE, 0xFD, 0x1234);
    EXPECT_EQ(kt_image_at(im, PMD_FM_COMMAND_TABLE + 4), 0x34);
    EXPECT_EQ(kt_image_at(im, PMD_FM_COMMAND_TABLE + 5), 0x12);
}

TEST_F(Pmdb2Song, StartReadsTheHeaderIntoThePartRecords) {
    struct Variant {
        const char* name;
        bool instruments;
        uint8_t flag;
        uint8_t adpcm_state;
    } variants[] = {
        {"plain", false, 0, 0},
        {"with instrument table", true, 0, 0},
        {"FM only", false, 0x01, 0},
        {"no ADPCM memory", false, 0, 1},
        {"ADPCM memory state 2", false, 0, 2},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        place();
        put_byte(PMD_ADPCM_STATE, v.adpcm_state);
        put_word(PMD_INSTRUMENTS, 0xABCD);
        // Leftovers of an earlier song in a record and the variables.
        put_byte((uint16_t)(record(2) + 0x20), 0x77);
        put_byte(PMD_FADE_LEVEL, 0x40);
        put_byte(PMD_LOOP_COUNT, 0x09);
        put_byte(PMD_FM_EFFECT, 0x03);
        put_byte(PMD_ADPCM_EFFECT, 0x02);
        put_byte(PMD_OWN_EFFECT_STATE, 0x01);
        put_byte(PMD_OWN_EFFECT_FLAGS, 0x00);
        put_byte(PMD_HAS_INSTRUMENTS, 0x01);
        KtPmdSong s = eleven_parts();
        s.flag = v.flag;
        s.instruments = v.instruments;
        s.instrument_table = {0x11, 0x22};
        put_song(s);
        cpu->flags = 0x0202;
        ASSERT_TRUE(call(pmd_song_start));
        EXPECT_EQ(byte_at(PMD_FM_ONLY), v.flag);
        EXPECT_EQ(byte_at(PMD_HAS_INSTRUMENTS), v.instruments ? 1 : 0);
        if (v.instruments) {
            EXPECT_EQ(word_at(PMD_INSTRUMENTS), base() + kt_pmd_song_part_offset(s, 11) + 3);
        } else {
            EXPECT_EQ(word_at(PMD_INSTRUMENTS), 0xABCD);  // not written
        }
        for (int n = 0; n < 11; n++) {
            SCOPED_TRACE(n);
            uint16_t r = record(n);
            uint16_t want = n == 3 ? 0 : (uint16_t)(base() + kt_pmd_song_part_offset(s, n));
            EXPECT_EQ(word_at(r), want);
            EXPECT_EQ(byte_at((uint16_t)(r + 0x04)), 1);
            EXPECT_EQ(byte_at((uint16_t)(r + 0x3C)), 0xFF);
            if (n < 6) {
                EXPECT_EQ(byte_at((uint16_t)(r + 0x12)), 108);
                EXPECT_EQ(byte_at((uint16_t)(r + 0x2F)), 0xC0);
                EXPECT_EQ(byte_at((uint16_t)(r + 0x38)), 0xF0);
                EXPECT_EQ(byte_at((uint16_t)(r + 0x39)), 0xFF);
            } else if (n < 9) {
                EXPECT_EQ(byte_at((uint16_t)(r + 0x12)), 8);
                EXPECT_EQ(byte_at((uint16_t)(r + 0x30)), 7);
                EXPECT_EQ(byte_at((uint16_t)(r + 0x21)), 3);
            } else if (n == 9) {
                EXPECT_EQ(byte_at((uint16_t)(r + 0x12)), 128);
                EXPECT_EQ(byte_at((uint16_t)(r + 0x2F)), 0xC0);
                EXPECT_EQ(byte_at((uint16_t)(r + 0x3B)), v.adpcm_state ? 4 : 0);
            } else {
                EXPECT_EQ(byte_at((uint16_t)(r + 0x12)), 15);
            }
        }
        EXPECT_EQ(byte_at((uint16_t)(record(2) + 0x20)), 0);  // the records were cleared
        EXPECT_EQ(word_at(PMD_RHYTHM_PATTERNS), base() + kt_pmd_song_part_offset(s, 11));
        EXPECT_EQ(word_at(PMD_RHYTHM_POINTER), PMD_EMPTY_PATTERN);
        EXPECT_EQ(byte_at(PMD_PLAYING), 1);
        EXPECT_EQ(byte_at(PMD_FADE_LEVEL), 0);
        EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 0);
        EXPECT_EQ(byte_at(PMD_FM_EFFECT), 0xFF);
        EXPECT_EQ(byte_at(PMD_ADPCM_EFFECT), 0xFF);
        EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 0);
        EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 0xFF);
    }
}

// The instrument table's branch (07E4h) ends in a jump over the store of
// the case without a table, then sets the part loop up: from it to the
// loop's first jump back it runs ten instructions more than the loop from
// its first read of a part offset (0805h).
TEST_F(Pmdb2Song, InstrumentTablesBranchJumpsToTheLoopsSetUp) {
    auto first_jump_back = [this](TranslatedFn fn, bool at_read) {
        place();
        KtPmdSong s = eleven_parts();
        s.instruments = true;
        s.instrument_table = {0x11, 0x22};
        put_song(s);
        cpu->si = word_at(PMD_MUSIC_AREA);
        if (at_read) {
            cpu->di = word_at(PMD_PART_TABLE);
            cpu->bx = PMD_PART_TABLE + 2;
            cpu->cx = 11;
            rt_set_dl(cpu, 0);
        }
        cpu->flags = 0x0002;
        KtPollRecorder rec;
        const uint64_t before = cpu->cycles;
        EXPECT_TRUE(call(fn));
        for (const KtPoll& p : kt_polls())
            if ((uint16_t)p.key == 0x085E) return (int64_t)(p.cycles - before);
        ADD_FAILURE() << "no jump back of the part loop";
        return (int64_t)0;
    };
    EXPECT_EQ(first_jump_back(pmdb2_07e4, false) - first_jump_back(pmdb2_0805, true), 10);
}

// The register writes of the start after its stop: the chip set-up, the
// mixer, the timers.
std::string init_chip_writes(uint8_t rhythm_total, bool adpcm_memory) {
    std::string s = "29=83 06=00 b4=c0 b5=c0 b6=c0 2:b4=c0 2:b5=c0 2:b6=c0 22=00 10=ff 11=";
    char b[8];
    snprintf(b, sizeof b, "%02x", rhythm_total);
    s += b;
    if (adpcm_memory) s += " 2:00=01 2:0c=ff 2:0d=ff";
    return s + " 2:10=80 2:10=18";
}

TEST_F(Pmdb2Song, InitChipWritesItsSequenceWithTheRhythmLevelScaled) {
    struct Case {
        uint8_t reduction, adpcm_state, total;
    } cases[] = {
        {0x00, 0, 0x3C},  // no reduction: the shifts are skipped
        {0x10, 0, 0x38},  // F0h x F0h = E100h, E1h shifted right by 2
        {0x01, 0, 0x3B},  // F0h x FFh = EF10h: EFh >> 2
        {0x80, 1, 0x1E},  // F0h x 80h = 7800h: 78h >> 2; no ADPCM set-up
        {0x00, 2, 0x3C},  // any state but 1 sets the ADPCM memory up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reduction " << (int)c.reduction << " state " << (int)c.adpcm_state);
        put_byte(PMD_RHYTHM_VOLUME_DOWN, c.reduction);
        put_byte(PMD_ADPCM_STATE, c.adpcm_state);
        put_byte(PMD_ADPCM_EFFECT_ON, 1);
        put_byte(PMD_NOISE_WANTED, 5);
        kt_opna_record();
        ASSERT_TRUE(call(pmd_init_chip));
        EXPECT_EQ(kt_opna_text(kt_opna_writes()), init_chip_writes(c.total, c.adpcm_state != 1));
        EXPECT_EQ(byte_at(PMD_RHYTHM_TOTAL), c.total);
        EXPECT_EQ(byte_at(PMD_ADPCM_EFFECT_ON), 0);
        EXPECT_EQ(byte_at(PMD_NOISE_WANTED), 0);
        for (int d = 1; d <= 6; d++) EXPECT_EQ(byte_at((uint16_t)(PMD_RHYTHM_LEVELS + d)), 0xCF);
        EXPECT_EQ(byte_at(PMD_BANK), 0);
    }
    // 0974h: from the scaling on, DL = 4 x the level.
    rt_set_dl(cpu, 0xE1);
    kt_opna_record();
    ASSERT_TRUE(call(pmdb2_0974));
    EXPECT_EQ(byte_at(PMD_RHYTHM_TOTAL), 0x38);
    EXPECT_EQ(kt_opna_text(kt_opna_writes()).substr(0, 5), "11=38");
}

TEST_F(Pmdb2Song, StartWritesStopInitMixerAndTimersInOrder) {
    put_song(eleven_parts());
    put_byte(PMD_RHYTHM_VOLUME_DOWN, 0);
    kt_opna_record();
    cpu->flags = 0x0202;
    ASSERT_TRUE(call(pmd_song_start));
    std::string all = kt_opna_text(kt_opna_writes());
    std::string tail = init_chip_writes(0x3C, true) + " 07=bf 26=c8 25=00 24=00 27=3f";
    ASSERT_GE(all.size(), tail.size());
    EXPECT_EQ(all.substr(all.size() - tail.size()), tail);
    // The stop's silencing comes first: the release registers of the first bank.
    EXPECT_EQ(all.substr(0, 11), "80=ff 84=ff");
}

TEST_F(Pmdb2Song, StopSetsTheStoppedStateAndSilences) {
    put_song(eleven_parts());
    ASSERT_TRUE(call(pmd_song_start));
    put_byte(PMD_PAUSED, 1);
    put_byte(PMD_FADE_SPEED, 0x20);
    put_byte(PMD_REQUESTS, 0x03);
    kt_opna_record();
    cpu->flags = 0x0202;
    ASSERT_TRUE(call(pmd_song_stop));
    EXPECT_EQ(byte_at(PMD_PLAYING), 0);
    EXPECT_EQ(byte_at(PMD_PAUSED), 0);
    EXPECT_EQ(byte_at(PMD_FADE_SPEED), 0);
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 0xFF);
    EXPECT_EQ(byte_at(PMD_FADE_LEVEL), 0xFF);
    EXPECT_EQ(byte_at(PMD_REQUESTS), 0x01);  // only the stop request is cleared
    EXPECT_EQ(kt_opna_text(kt_opna_writes()).substr(0, 5), "80=ff");
    EXPECT_TRUE(cpu->flags & RT_IF);  // the flags as the caller had them
}

// 09C1h: the stop one byte later, without its flag save: its POPF takes the
// word that its caller left on the stack (here a flags word with IF clear).
TEST_F(Pmdb2Song, StopWithoutItsFlagSavePopsTheCallersWord) {
    cpu->flags = 0x0202;
    uint16_t sp = cpu->sp;
    rt_push16(cpu, 0xBEEF);  // return offset
    rt_push16(cpu, 0x0046);  // the word the POPF takes
    rt_call(cpu, pmdb2_09c1);
    EXPECT_EQ(cpu->ret_ip, 0xBEEF);
    EXPECT_EQ(cpu->sp, sp);
    EXPECT_FALSE(cpu->flags & RT_IF);
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 0xFF);
}

// Step hook: a native far routine that notes the play state at the end of
// every timer-B step.
struct StepSeen {
    uint8_t playing, loop_count, requests;
};
std::vector<StepSeen> steps;
uint16_t hook_driver_seg;
void step_hook(CpuState* cpu) {
    uint16_t s = hook_driver_seg;
    steps.push_back({kt_peek8(*cpu, kt_lin(s, PMD_PLAYING)), kt_peek8(*cpu, kt_lin(s, PMD_LOOP_COUNT)),
                     kt_peek8(*cpu, kt_lin(s, PMD_REQUESTS))});
    rt_retf(cpu, 0);
}
const ModuleEntry hook_entries[] = {{0, 0x0010, step_hook, 1, 0}, {0, 0, nullptr, 0, 0}};
const ModuleDescriptor hook_module = {"HOOK", 0, 0, 0, hook_entries};

TEST_F(Pmdb2Song, StartAndStopWhileATimerPathRunsAreDeferredToTheNextTimerBStep) {
    uint16_t hook_seg = dos_lower_mem_top(0x10);
    rt_module_add(&hook_module, hook_seg, 0x10);
    hook_driver_seg = seg;
    put_word(PMD_STEP_HOOK, 0x0010);
    put_word(PMD_STEP_HOOK + 2, hook_seg);
    KtPmdSong empty;  // every part inactive
    put_song(empty);
    for (uint16_t flag : {PMD_IN_TEMPO_TICK, PMD_IN_MUSIC_TICK}) {
        SCOPED_TRACE(flag == PMD_IN_TEMPO_TICK ? "timer-B path" : "timer-A path");
        // A start or stop that is not deferred leaves the caller's AH.
        service(0x00);
        EXPECT_EQ(rt_hi(cpu->ax), 0x00);
        EXPECT_EQ(byte_at(PMD_PLAYING), 1);
        service(0x01);
        EXPECT_EQ(rt_hi(cpu->ax), 0x01);
        EXPECT_EQ(byte_at(PMD_PLAYING), 0);
        put_byte((uint16_t)(record(0) + 0x12), 0x55);
        // Deferred start: AH = FFh back, bit 0 set, no record touched.
        put_byte(flag, 1);
        service(0x00, 0x33);
        put_byte(flag, 0);
        EXPECT_EQ(rt_hi(cpu->ax), 0xFF);
        EXPECT_EQ(rt_lo(cpu->ax), 0x33);
        EXPECT_EQ(byte_at(PMD_REQUESTS), 0x01);
        EXPECT_EQ(byte_at(PMD_PLAYING), 0);
        EXPECT_EQ(byte_at((uint16_t)(record(0) + 0x12)), 0x55);
        // The next timer-B step starts the song, then plays its first step:
        // with no active part that step ends the song (31ACh = FFh).
        steps.clear();
        run_ns(17 * 1000000LL);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].playing, 1);
        EXPECT_EQ(steps[0].loop_count, 0xFF);
        EXPECT_EQ(steps[0].requests, 0);
        EXPECT_EQ(byte_at((uint16_t)(record(0) + 0x12)), 108);
        // Deferred stop.
        put_byte(flag, 1);
        service(0x01);
        put_byte(flag, 0);
        EXPECT_EQ(rt_hi(cpu->ax), 0xFF);
        EXPECT_EQ(byte_at(PMD_REQUESTS), 0x02);
        EXPECT_EQ(byte_at(PMD_PLAYING), 1);
        steps.clear();
        run_ns(17 * 1000000LL);
        ASSERT_EQ(steps.size(), 1u);
        EXPECT_EQ(steps[0].playing, 0);
        EXPECT_EQ(steps[0].requests, 0);
    }
}

TEST_F(Pmdb2Song, FirstStepWithNoActivePartEndsTheSong) {
    put_song(KtPmdSong());
    ASSERT_TRUE(call(pmd_song_start));
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 0);
    cpu->flags = 0x0002;
    ASSERT_TRUE(call(pmd_play_step));
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 0xFF);
    EXPECT_EQ(byte_at(PMD_BANK), 1);  // the second bank's FM parts ran last
    EXPECT_EQ(byte_at(PMD_CHANNEL), 3);
    // Each further entry runs the rest of the step, the loop-end pass included.
    struct Entry {
        TranslatedFn fn;
        uint16_t di;
        uint8_t channel;
    } entries[] = {{pmdb2_0a12, PMD_REC_ADPCM, 0}, {pmdb2_0a39, PMD_REC_FM3, 3},
                   {pmdb2_0a3c, 0, 0}, {pmdb2_0a45, PMD_REC_FM3_EXTRA2, 0}};
    for (const Entry& e : entries) {
        put_byte(PMD_LOOP_COUNT, 0x07);
        put_byte(PMD_LOOP_ACCUMULATOR, 3);
        put_byte(PMD_BANK, 0);
        cpu->di = e.di;
        if (e.channel) put_byte(PMD_CHANNEL, e.channel);
        ASSERT_TRUE(call(e.fn));
        EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 0xFF);
        EXPECT_EQ(byte_at(PMD_BANK), 1);
    }
}

// The loop-end pass from its clearing store (0A8Ah), with the loop
// accumulator as the parts left it.
TEST_F(Pmdb2Song, LoopEndPassClearsLoopStatesAndCountsFullLoops) {
    struct Case {
        uint8_t accumulator, count, want;
    } cases[] = {
        {1, 0x00, 0x01},  // the first full loop
        {1, 0x05, 0x06},
        {1, 0xFD, 0xFE},
        {1, 0xFE, 0x01},  // never FFh: the 255th loop gives 1 again
        {3, 0x04, 0xFF},  // every part ended without a loop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.accumulator << " " << (int)c.count);
        for (int n = 0; n < 11; n++) put_byte((uint16_t)(record(n) + 0x32), n == 4 ? 3 : 1);
        put_byte(PMD_LOOP_ACCUMULATOR, c.accumulator);
        put_byte(PMD_LOOP_COUNT, c.count);
        cpu->di = record(0);
        cpu->bx = PMD_PART_TABLE + 2;
        cpu->cx = 11;
        ASSERT_TRUE(call(pmdb2_0a8a));
        EXPECT_EQ(byte_at(PMD_LOOP_COUNT), c.want);
        for (int n = 0; n < 11; n++) EXPECT_EQ(byte_at((uint16_t)(record(n) + 0x32)), n == 4 ? 3 : 0) << n;
    }
}

TEST_F(Pmdb2Song, BankSelectionSetsThePortsAndKeepsAx) {
    cpu->ax = 0x1234;
    ASSERT_TRUE(call(pmd_select_bank2));
    EXPECT_EQ(word_at(PMD_PORT_ADDRESS), 0x18C);
    EXPECT_EQ(word_at(PMD_PORT_DATA), 0x18E);
    EXPECT_EQ(byte_at(PMD_BANK), 1);
    EXPECT_EQ(cpu->ax, 0x1234);
    ASSERT_TRUE(call(pmd_select_bank1));
    EXPECT_EQ(word_at(PMD_PORT_ADDRESS), 0x188);
    EXPECT_EQ(word_at(PMD_PORT_DATA), 0x18A);
    EXPECT_EQ(byte_at(PMD_BANK), 0);
    EXPECT_EQ(cpu->ax, 0x1234);
    ASSERT_TRUE(call(pmdb2_0ac1));  // the RET alone
}

TEST_F(Pmdb2Song, FmEffectStepRestoresTheCurrentBankVariables) {
    uint16_t area = word_at(PMD_EFFECT_AREA);
    put_word((uint16_t)(area + 0xFE), 0x0345);
    put_word(PMD_PORT_ADDRESS, 0x1111);
    put_word(PMD_PORT_DATA, 0x2222);
    put_byte(PMD_CHANNEL, 2);
    put_byte(PMD_BANK, 0);
    put_byte(PMD_FM_EFFECT_ON, 1);
    cpu->si = 0;  // an inactive effect part leaves its pointer 0
    uint16_t sp = cpu->sp;
    ASSERT_TRUE(call(pmd_fm_effect_step));
    EXPECT_EQ(cpu->sp, sp);
    EXPECT_EQ(word_at(PMD_EFFECT_INSTRUMENTS), area + 0x0345);
    EXPECT_EQ(word_at(PMD_PORT_ADDRESS), 0x1111);
    EXPECT_EQ(word_at(PMD_PORT_DATA), 0x2222);
    EXPECT_EQ(byte_at(PMD_CHANNEL), 2);
    EXPECT_EQ(byte_at(PMD_BANK), 0);
    EXPECT_EQ(byte_at(PMD_FM_EFFECT_ON), 1);  // the effect goes on
}

}  // namespace

}  // namespace pmdb2_song_test
