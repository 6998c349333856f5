// Parameter and volume commands as tables of their stated edge cases: the
// bytes each command reads, what it stores in the part record or the driver
// variables, and the polling points of the volume commands' shared tails.
#include <gtest/gtest.h>

#include <tuple>

#include "tests/support/kt_pmd.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_command_test {

namespace {

constexpr uint16_t R = 0x3392;      // an SSG record
constexpr uint16_t OPS = 0x5000;    // the operands
constexpr uint16_t REC = 0x8000;    // marks a record field in a Set/Want row

// One byte, used two ways: a row in `before` is written ahead of the call, and the same form in
// `after` is the value expected once it returns.
struct Set {
    uint16_t at;  // REC + field, or a driver variable
    uint8_t v;
};

// One call and its visible result. `consumed` is how far SI must move past the operands; a byte
// that changes but isn't listed in `after` goes unnoticed, so a row has to name each field it
// cares about, even one that must stay put.
struct Case {
    const char* name;
    TranslatedFn fn;
    KtBytes operands;
    std::vector<Set> before, after;
    int consumed;
};

class Pmdb2Command : public KtPmdTest {
  protected:
    // The stub at 074Ch goes into the image between the base setup and place(), so edits to the
    // image belong ahead of that last call.
    void SetUp() override {
        KtPmdTest::SetUp();
        // 074Ch: CS: MOV [31AEh],AL; RET (the fade speed store the fade
        // command calls).
        kt_image_put(image, 0x074C, {0x2E, 0xA2, 0xAE, 0x31, 0xC3});
        place();
        // Bit 1 of the x86 flags always reads 1; the rest are cleared, so each test starts with no
        // carry and with string instructions moving upward.
        cpu->flags = 0x0002;
    }
    // Bit 15 alone decides: F(0x12) is 8012h and becomes 3392h + 12h = 33A4h, while an offset
    // below 8000h passes through unchanged. A driver variable at 8000h or above would be taken for
    // a field, and only the low byte of a field number counts.
    uint16_t addr(uint16_t at) { return at & REC ? (uint16_t)(R + (at & 0xFF)) : at; }
    // Memory is not cleared between rows, so a row inherits what earlier rows left in the record
    // and must preset whatever its result depends on. A failed ASSERT leaves only this helper; the
    // caller's loop goes on with the next row.
    void run(const Case& c) {
        SCOPED_TRACE(c.name);
        for (const Set& s : c.before) put_byte(addr(s.at), s.v);
        kt_poke_bytes(*cpu, kt_lin(seg, OPS), c.operands);
        cpu->si = OPS;
        cpu->di = R;
        ASSERT_TRUE(call(c.fn));
        for (const Set& s : c.after) EXPECT_EQ(byte_at(addr(s.at)), s.v) << std::hex << s.at;
        EXPECT_EQ(cpu->si, OPS + c.consumed);
    }
};

constexpr uint16_t F(int field) { return (uint16_t)(REC | field); }

// The five-value envelope unpacks its bytes: 3Fh and 25h keep five bits (1Fh, 05h), and 5Ah splits
// into its low nibble 0Ah and its high nibble inverted, 5 to 0Ah, which is why an operand of 0
// gives 0Fh in field 27h. Switching from state 1 to FFh also resets fields 22h and 2Dh; when the
// state is already FFh both keep their values.
TEST_F(Pmdb2Command, ParameterCommands) {
    // The status sum wraps at a byte: F0h + 20h leaves 10h. The noise sum is held to 0..1Fh with
    // the sign tested: 1Eh + 05h = 23h becomes 1Fh, but 10h + 70h = 80h counts as negative and
    // becomes 0. For the option bits, FEh is nonzero yet clears, so bit 0 of the operand decides.
    // The LFO switch replaces the low three bits and keeps bit 3: 08h with 6 gives 0Eh.
    const Case cases[] = {
        {"skip 1", pmdb2_0f2b, {}, {}, {}, 1},
        {"skip 6", pmdb2_0f26, {}, {}, {}, 6},
        {"skip 3", pmdb2_0f29, {}, {}, {}, 3},
        {"waveform", pmd_cmd_lfo_waveform, {0x02}, {}, {{F(0x3A), 0x02}}, 1},
        {"key-off ticks", pmd_cmd_keyoff_fixed, {0x05}, {}, {{F(0x3E), 0x05}}, 1},
        {"key-off fraction", pmd_cmd_keyoff_fraction, {0x40}, {}, {{F(0x3F), 0x40}}, 1},
        {"mixer enables", pmd_cmd_ssg_mix, {0x38}, {}, {{F(0x30), 0x38}}, 1},
        {"status", pmd_cmd_status, {0x33}, {}, {{PMD_STATUS, 0x33}}, 1},
        {"status add F0h + 20h", pmd_cmd_status_add, {0x20}, {{PMD_STATUS, 0xF0}}, {{PMD_STATUS, 0x10}}, 1},
        {"bar length", pmd_cmd_bar_length, {0x30}, {}, {{PMD_BAR_LENGTH, 0x30}}, 1},
        {"tempo", pmd_cmd_tempo, {0xC0}, {}, {{PMD_TIMER_B, 0xC0}}, 1},
        {"noise period", pmd_cmd_noise_period, {0x11}, {}, {{PMD_NOISE_WANTED, 0x11}}, 1},
        {"noise 1Eh + 05h", pmd_cmd_noise_period_add, {0x05}, {{PMD_NOISE_WANTED, 0x1E}}, {{PMD_NOISE_WANTED, 0x1F}}, 1},
        {"noise 02h - 3", pmd_cmd_noise_period_add, {0xFD}, {{PMD_NOISE_WANTED, 0x02}}, {{PMD_NOISE_WANTED, 0x00}}, 1},
        {"noise 10h + 70h", pmd_cmd_noise_period_add, {0x70}, {{PMD_NOISE_WANTED, 0x10}}, {{PMD_NOISE_WANTED, 0x00}}, 1},
        {"noise 05h + 03h", pmd_cmd_noise_period_add, {0x03}, {{PMD_NOISE_WANTED, 0x05}}, {{PMD_NOISE_WANTED, 0x08}}, 1},
        {"tie", pmd_cmd_tie, {}, {{PMD_TIE, 0}}, {{PMD_TIE, 1}}, 0},
        {"fade", pmd_cmd_fade, {0xFC}, {}, {{PMD_FADE_SPEED, 0xFC}}, 1},
        {"option bit 0", pmd_cmd_option_bit0, {0x03}, {{F(0x2E), 0x06}}, {{F(0x2E), 0x07}}, 1},
        {"option bit 1 with FEh clears it", pmd_cmd_option_bit1, {0xFE}, {{F(0x2E), 0x07}}, {{F(0x2E), 0x05}}, 1},
        {"option bit 2", pmd_cmd_option_bit2, {0x01}, {{F(0x2E), 0x00}}, {{F(0x2E), 0x04}}, 1},
        {"depth sweep", pmd_cmd_lfo_depth_sweep, {0x04, 0xFE}, {},
         {{F(0x1F), 0x04}, {F(0x20), 0x04}, {F(0x1E), 0xFE}}, 2},
        {"four-value envelope on state 3", pmd_cmd_ssg_envelope, {1, 2, 3, 4}, {{F(0x21), 3}, {F(0x2D), 0x22}},
         {{F(0x23), 1}, {F(0x29), 1}, {F(0x24), 2}, {F(0x25), 3}, {F(0x2B), 3}, {F(0x26), 4}, {F(0x2C), 4},
          {F(0x21), 3}, {F(0x2D), 0x22}}, 4},
        {"four-value envelope on FFh", pmd_cmd_ssg_envelope, {1, 2, 3, 4}, {{F(0x21), 0xFF}, {F(0x2D), 0x22}},
         {{F(0x21), 2}, {F(0x2D), 0xF1}}, 4},
        {"five-value envelope", pmd_cmd_ssg_envelope_ext, {0x3F, 0x25, 0x10, 0x5A, 0x17},
         {{F(0x21), 1}, {F(0x22), 0}, {F(0x2D), 0x09}},
         {{F(0x23), 0x1F}, {F(0x24), 0x05}, {F(0x25), 0x10}, {F(0x26), 0x0A}, {F(0x27), 0x0A}, {F(0x28), 0x07},
          {F(0x21), 0xFF}, {F(0x22), 4}, {F(0x2D), 0}}, 5},
        {"five-value envelope already on", pmd_cmd_ssg_envelope_ext, {0, 0, 0, 0, 0},
         {{F(0x21), 0xFF}, {F(0x22), 2}, {F(0x2D), 0x09}}, {{F(0x22), 2}, {F(0x2D), 0x09}, {F(0x27), 0x0F}}, 5},
        {"LFO switch 9", pmd_cmd_lfo_switch, {0x09}, {{F(0x1C), 0xFE}}, {{F(0x1C), 0xF9}}, 1},
        {"LFO switch 6", pmd_cmd_lfo_switch, {0x06}, {{F(0x1C), 0x08}}, {{F(0x1C), 0x0E}}, 1},
    };
    for (const Case& c : cases) run(c);
    // SI FFFFh wraps.
    cpu->si = 0xFFFF;
    // This entry steps SI by two, so FFFFh + 2 comes out as 0001h in 16 bits. The four skip
    // entries tested here each advance SI by 0F2Ch minus the number in their name.
    ASSERT_TRUE(call(pmdb2_0f2a));
    EXPECT_EQ(cpu->si, 0x0001);
}

// Waveform 2 takes its first step inside the command itself; waveform 1 only has its state reset.
// Both run on the same operands, so the differing results come from the waveform alone.
TEST_F(Pmdb2Command, LfoCommandRestartsAndRunsASquaresFirstStep) {
    for (uint8_t wave : {2, 1}) {
        SCOPED_TRACE((int)wave);
        put_byte((uint16_t)(R + 0x3A), wave);
        // A stale nonzero value, so that the restart to 0 can be seen for waveform 1.
        put_word((uint16_t)(R + 0x0A), 0x1234);
        put_byte((uint16_t)(R + 0x1C), 0x01);
        put_byte((uint16_t)(R + 0x2E), 0);
        kt_poke_bytes(*cpu, kt_lin(seg, OPS), {0x00, 0x02, 0x05, 0x03});
        cpu->si = OPS;
        cpu->di = R;
        ASSERT_TRUE(call(pmd_cmd_lfo));
        EXPECT_EQ(cpu->si, OPS + 4);
        // The four operands land in order in the consecutive fields 18h to 1Bh.
        const uint8_t want[4] = {0, 2, 5, 3};
        for (int i = 0; i < 4; i++) EXPECT_EQ(byte_at((uint16_t)(R + 0x18 + i)), want[i]);
        if (wave == 2) {
            EXPECT_EQ(word_at((uint16_t)(R + 0x0A)), 15);  // 5 x 3 at once
            EXPECT_EQ(byte_at((uint16_t)(R + 0x15)), 1);   // the speed counted
        } else {
            // No step has been taken: the value is back at 0 and the speed counter still holds the
            // full operand, 2, where waveform 2 has already counted it down to 1.
            EXPECT_EQ(word_at((uint16_t)(R + 0x0A)), 0);
            EXPECT_EQ(byte_at((uint16_t)(R + 0x15)), 2);
        }
    }
}

// The one-shot commands leave the part's volume in field 12h and put the clamped sum plus one in
// 1Dh: FM 70h + 20h = 90h is held at 7Fh and stored as 80h, SSG 0Ch + 8 is held at 0Fh and stored
// as 10h, and 5 - 9 is held at 0 and stored as 1.
TEST_F(Pmdb2Command, VolumeCommands) {
    // The FM raise clamps on the sign bit of the byte sum, not on carry: 7Ch + 4 = 80h becomes
    // 7Fh, while 7Fh + 81h = 100h wraps to 00h and passes unclamped. SSG raises stop at 0Fh, and
    // lowering stops at 0.
    const Case cases[] = {
        {"volume", pmd_cmd_volume, {0x44}, {}, {{F(0x12), 0x44}}, 1},
        {"FM up 4 from 7Ch", pmd_cmd_fm_volume_up4, {}, {{F(0x12), 0x7C}}, {{F(0x12), 0x7F}}, 0},
        {"FM up 4 from 10h", pmd_cmd_fm_volume_up4, {}, {{F(0x12), 0x10}}, {{F(0x12), 0x14}}, 0},
        {"FM up 81h from 7Fh wraps", pmd_cmd_fm_volume_up, {0x81}, {{F(0x12), 0x7F}}, {{F(0x12), 0x00}}, 1},
        {"FM up 10h from 78h", pmd_cmd_fm_volume_up, {0x10}, {{F(0x12), 0x78}}, {{F(0x12), 0x7F}}, 1},
        {"SSG up 1 from 0Eh", pmd_cmd_ssg_volume_up1, {}, {{F(0x12), 0x0E}}, {{F(0x12), 0x0F}}, 0},
        {"SSG up 1 from 0Fh", pmd_cmd_ssg_volume_up1, {}, {{F(0x12), 0x0F}}, {{F(0x12), 0x0F}}, 0},
        {"SSG up 3 from 08h", pmd_cmd_ssg_volume_up, {0x03}, {{F(0x12), 0x08}}, {{F(0x12), 0x0B}}, 1},
        {"SSG up 9 from 08h", pmd_cmd_ssg_volume_up, {0x09}, {{F(0x12), 0x08}}, {{F(0x12), 0x0F}}, 1},
        {"down 4 from 3", pmd_cmd_volume_down4, {}, {{F(0x12), 0x03}}, {{F(0x12), 0x00}}, 0},
        {"down 4 from 9", pmd_cmd_volume_down4, {}, {{F(0x12), 0x09}}, {{F(0x12), 0x05}}, 0},
        {"down 1 from 0", pmd_cmd_volume_down1, {}, {{F(0x12), 0x00}}, {{F(0x12), 0x00}}, 0},
        {"down 1 from 5", pmd_cmd_volume_down1, {}, {{F(0x12), 0x05}}, {{F(0x12), 0x04}}, 0},
        {"down 6 from 5", pmd_cmd_volume_down, {0x06}, {{F(0x12), 0x05}}, {{F(0x12), 0x00}}, 1},
        {"down 2 from 5 (alt)", pmd_cmd_volume_down_alt, {0x02}, {{F(0x12), 0x05}}, {{F(0x12), 0x03}}, 1},
        {"FM one-shot 70h + 20h", pmd_cmd_fm_next_volume, {0x20}, {{F(0x12), 0x70}, {PMD_ONE_NOTE_VOLUME, 0}},
         {{F(0x1D), 0x80}, {F(0x12), 0x70}, {PMD_ONE_NOTE_VOLUME, 1}}, 1},
        {"FM one-shot 70h + 0", pmd_cmd_fm_next_volume, {0x00}, {{F(0x12), 0x70}, {PMD_ONE_NOTE_VOLUME, 0}},
         {{F(0x1D), 0x71}, {PMD_ONE_NOTE_VOLUME, 1}}, 1},
        {"FM one-shot F0h lowers", pmd_cmd_fm_next_volume, {0xF0}, {{F(0x12), 0x70}}, {{F(0x1D), 0x61}}, 1},
        {"SSG one-shot 0Ch + 8", pmd_cmd_ssg_next_volume, {0x08}, {{F(0x12), 0x0C}, {PMD_ONE_NOTE_VOLUME, 0}},
         {{F(0x1D), 0x10}, {PMD_ONE_NOTE_VOLUME, 1}}, 1},
        {"SSG one-shot 02h + 3", pmd_cmd_ssg_next_volume, {0x03}, {{F(0x12), 0x02}}, {{F(0x1D), 0x06}}, 1},
        {"ADPCM one-shot F0h + 20h", pmd_cmd_adpcm_next_volume, {0x20}, {{F(0x12), 0xF0}, {PMD_ONE_NOTE_VOLUME, 0}},
         {{F(0x12), 0xFF}, {F(0x1D), 0x00}, {PMD_ONE_NOTE_VOLUME, 1}}, 1},
        {"ADPCM one-shot F0h + 0Fh", pmd_cmd_adpcm_next_volume, {0x0F}, {{F(0x12), 0xF0}, {PMD_ONE_NOTE_VOLUME, 0}},
         {{F(0x12), 0xF0}, {F(0x1D), 0x00}, {PMD_ONE_NOTE_VOLUME, 1}}, 1},
        {"one-shot down 9 from 5", pmd_cmd_next_volume_down, {0x09}, {{F(0x12), 0x05}, {PMD_ONE_NOTE_VOLUME, 0}},
         {{F(0x1D), 0x01}, {PMD_ONE_NOTE_VOLUME, 1}}, 1},
        {"one-shot down 2 from 5", pmd_cmd_next_volume_down, {0x02}, {{F(0x12), 0x05}}, {{F(0x1D), 0x04}}, 1},
    };
    for (const Case& c : cases) run(c);
    // The lowering commands with an operand leave it in AH.
    kt_poke_bytes(*cpu, kt_lin(seg, OPS), {0x02});
    // Only SI is set again; DI is whatever the last row of the table left there.
    cpu->si = OPS;
    ASSERT_TRUE(call(pmd_cmd_volume_down));
    EXPECT_EQ(rt_hi(cpu->ax), 0x02);
}

// The backward jumps into the shared tails poll where their description
// places them, once per execution.
TEST_F(Pmdb2Command, VolumeCommandsPollAtTheirJumps) {
    // This local type hides the file's own Case. `polls` lists the expected offsets in the order
    // they are reached, so it also shows the path taken: lowering by 1 from 0 polls only at 14BFh,
    // while from 3 it goes on through 14C3h.
    struct Case {
        TranslatedFn fn;
        uint8_t volume, operand;
        std::vector<uint16_t> polls;
    } cases[] = {
        {pmd_cmd_fm_next_volume, 0x10, 0x01, {}},
        {pmd_cmd_ssg_next_volume, 0x02, 0x01, {0x127C}},
        {pmd_cmd_ssg_next_volume, 0x0F, 0x01, {0x127C, 0x1280}},
        {pmd_cmd_adpcm_next_volume, 0x10, 0x01, {0x1286}},
        {pmd_cmd_adpcm_next_volume, 0xF0, 0x20, {0x1286, 0x128D}},
        {pmd_cmd_next_volume_down, 0x05, 0x01, {0x1297}},
        {pmd_cmd_next_volume_down, 0x05, 0x09, {0x1297, 0x129B}},
        {pmd_cmd_fm_volume_up, 0x05, 0x01, {0x148C}},
        {pmd_cmd_ssg_volume_up1, 0x05, 0x00, {0x1495}},
        {pmd_cmd_ssg_volume_up, 0x0E, 0x05, {0x149F, 0x1495, 0x1499}},
        {pmd_cmd_volume_down4, 0x02, 0x00, {0x14A6, 0x14AA}},
        {pmd_cmd_volume_down, 0x05, 0x01, {0x14B4}},
        {pmd_cmd_volume_down1, 0x00, 0x00, {0x14BF}},
        {pmd_cmd_volume_down1, 0x03, 0x00, {0x14BF, 0x14C3}},
        {pmd_cmd_volume_down_alt, 0x01, 0x05, {0x14CD, 0x14D1}},
    };
    for (const Case& c : cases) {
        put_byte((uint16_t)(R + 0x12), c.volume);
        kt_poke_bytes(*cpu, kt_lin(seg, OPS), {c.operand});
        cpu->si = OPS;
        cpu->di = R;
        std::vector<uint16_t> got;
        {
            // The recorder starts after the operands and registers are in place, so it sees only
            // the command, and the offsets are copied to `got` before it goes out of scope.
            KtPollRecorder rec;
            ASSERT_TRUE(call(c.fn));
            got = kt_poll_offsets();
        }
        // These rows have no names, so a failure prints the expected poll count and the volume,
        // both in hex, to tell them apart.
        EXPECT_EQ(got, c.polls) << std::hex << c.polls.size() << " " << (int)c.volume;
    }
}

// ---------------------------------------------------------------------------
// FM channel and register commands.

class Pmdb2FmCommand : public Pmdb2Command {
  protected:
    // The FM tables must be in the image before the parent setup runs, because that ends with
    // place().
    void SetUp() override {
        kt_pmd_put_fm_tables(image);
        Pmdb2Command::SetUp();
    }
    // The command on record `rec` of channel `ch` in bank `bank` with the
    // operand bytes; the register writes it made.
    std::string run_on(uint16_t rec, uint8_t ch, int bank, TranslatedFn fn, const KtBytes& ops) {
        // The bank is chosen through the driver's own routines, and recording starts only later,
        // so those calls add nothing to the returned text. Checks here are EXPECT because a gtest
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(call(bank ? pmd_select_bank2 : pmd_select_bank1));
        put_byte(PMD_CHANNEL, ch);
        kt_poke_bytes(*cpu, kt_lin(seg, OPS), ops);
        cpu->si = OPS;
        cpu->di = rec;
        kt_opna_record();
        EXPECT_TRUE(call(fn));
        // Holds for each caller, muted and skipping commands included: whatever the command does,
        // it must step over exactly its own operands or the song data would be read out of step.
        EXPECT_EQ(cpu->si, OPS + ops.size());
        // Writes come out as register=value in hex, with "2:" in front for the second bank; an
        // empty string means the command wrote nothing. The text is taken before recording stops.
        std::string w = kt_opna_text(kt_opna_writes());
        kt_opna_stop();
        return w;
    }
};

// The slot fields keep their mask in the high nibble, while the volume mask operand arrives in the
// low one, so values are swapped on the way in.
TEST_F(Pmdb2FmCommand, SlotMasks) {
    const uint16_t A = PMD_REC_FM1;
    put_byte((uint16_t)(A + 0x33), 0xA0);
    run_on(A, 1, 0, pmd_cmd_volume_slot_mask, {0x05});
    // 05h swaps to 50h, and the low nibble is filled with ones: 5Fh.
    EXPECT_EQ(byte_at((uint16_t)(A + 0x3D)), 0x5F);
    run_on(A, 1, 0, pmd_cmd_volume_slot_mask, {0x30});
    // With a low nibble of 0 the operand names no slot, so the carriers preset in field 33h, A0h,
    // are used instead.
    EXPECT_EQ(byte_at((uint16_t)(A + 0x3D)), 0xA0);
    // 0F36h: two rotations of the caller's AL.
    cpu->ax = 0x0044;
    cpu->di = A;
    ASSERT_TRUE(call(pmdb2_0f36));
    // 44h rotated by two is 11h, and the filled low nibble makes it 1Fh.
    EXPECT_EQ(byte_at((uint16_t)(A + 0x3D)), 0x1F);
    // C3h: carriers 30h, slots C0h, key bits 55h.
    run_on(A, 1, 0, pmd_cmd_slot_mask, {0xC3});
    EXPECT_EQ(byte_at((uint16_t)(A + 0x33)), 0x30);
    EXPECT_EQ(byte_at((uint16_t)(A + 0x38)), 0xC0);
    EXPECT_EQ(byte_at((uint16_t)(A + 0x39)), 0x55);
    // F0h: the carriers of the voice's algorithm (7, from the voice table).
    put_byte((uint16_t)(A + 0x31), 2);
    // Voices are 32 bytes each, so 64 is the start of voice 2, and byte 24 holds the algorithm in
    // its low three bits: 3Fh gives 7, for which all four slots are carriers.
    put_byte((uint16_t)(word_at(PMD_VOICE_AREA) + 64 + 24), 0x3F);
    run_on(A, 1, 0, pmd_cmd_slot_mask, {0xF0});
    EXPECT_EQ(byte_at((uint16_t)(A + 0x33)), 0xF0);
    EXPECT_EQ(byte_at((uint16_t)(A + 0x38)), 0xF0);
    EXPECT_EQ(byte_at((uint16_t)(A + 0x39)), 0xFF);
    // On channel 3 the algorithm comes from 3162h, and the mode is updated.
    put_byte(PMD_CH3_ALGORITHM, 0x04);
    put_byte(PMD_CH3_MODE, 0);
    // Operand 30h has a zero low nibble, so the carriers come from algorithm 4 (A0h below). The
    // part then owns only some of the slots, and register 27h is written with bit 6, the channel 3
    // special mode, on.
    EXPECT_EQ(run_on(PMD_REC_FM3, 3, 0, pmd_cmd_slot_mask, {0x30}), "27=4f");
    EXPECT_EQ(byte_at(PMD_REC_FM3 + 0x33), 0xA0);
    EXPECT_EQ(byte_at(PMD_REC_FM3 + 0x39), 0xAA);  // slots 2 and 1: 22h OR 88h
}

// The operands are a slot mask and a signed little-endian word. Bits 0 to 3 of the mask select the
// words at 31E2h, 31E4h, 31E6h and 31E8h, so 05h sets the first and third. Each call builds on the
// detunes and mode left by the one before, so the order matters.
TEST_F(Pmdb2FmCommand, ChannelThreeDetunesAndMode) {
    const uint16_t C3 = PMD_REC_FM3;
    put_byte((uint16_t)(C3 + 0x38), 0xF0);
    put_byte(PMD_CH3_MODE, 0);
    EXPECT_EQ(run_on(C3, 3, 0, pmd_cmd_fm3_detune, {0x05, 0x10, 0x00}), "27=4f");
    EXPECT_EQ(word_at(0x31E2), 0x0010);
    EXPECT_EQ(word_at(0x31E4), 0);
    EXPECT_EQ(word_at(0x31E6), 0x0010);
    EXPECT_EQ(word_at(0x31E8), 0);
    EXPECT_EQ(byte_at(PMD_CH3_DETUNED), 1);
    EXPECT_EQ(byte_at(PMD_CH3_MODE), 1);
    // Adding: slot 3 and 4 (mask 0Ch) by -16: 31E6h back to 0.
    EXPECT_EQ(run_on(C3, 3, 0, pmd_cmd_fm3_detune_add, {0x0C, 0xF0, 0xFF}), "");
    EXPECT_EQ(word_at(0x31E6), 0);
    EXPECT_EQ(word_at(0x31E8), 0xFFF0);
    // All four 0 on a part owning every slot: mode off once.
    EXPECT_EQ(run_on(C3, 3, 0, pmd_cmd_fm3_detune, {0x0F, 0x00, 0x00}), "27=0f");
    EXPECT_EQ(byte_at(PMD_CH3_DETUNED), 0);
    EXPECT_EQ(run_on(C3, 3, 0, pmd_cmd_fm3_detune, {0x0F, 0x00, 0x00}), "");
    // FM channel 6 and FM channel 2: three bytes skipped, nothing changed.
    put_word(0x31E2, 0x1111);
    // Both halves of the test are needed: this call has channel number 3 but in the second bank,
    // and the next is in the first bank but on channel 2.
    EXPECT_EQ(run_on(PMD_REC_FM6, 3, 1, pmd_cmd_fm3_detune, {0x0F, 0x22, 0x00}), "");
    EXPECT_EQ(run_on(PMD_REC_FM2, 2, 0, pmd_cmd_fm3_detune_add, {0x0F, 0x22, 0x00}), "");
    EXPECT_EQ(word_at(0x31E2), 0x1111);
    // The skip jumps poll when taken.
    for (auto [fn, bank, ch, key] : {std::tuple{pmd_cmd_fm3_detune, 0, 2, 0x103C},
                                     std::tuple{pmd_cmd_fm3_detune, 1, 3, 0x1046},
                                     std::tuple{pmd_cmd_fm3_detune_add, 0, 1, 0x1002},
                                     std::tuple{pmd_cmd_fm3_detune_add, 1, 3, 0x100C}}) {
        // The recorder also covers the bank selection inside run_on, so the check counts the one
        // offset of interest and does not compare the whole list.
        KtPollRecorder rec;
        run_on(PMD_REC_FM6, (uint8_t)ch, bank, fn, {0, 0, 0});
        EXPECT_EQ(kt_poll_count((uint16_t)key), 1u) << std::hex << key;
    }
}

// The operands are three little-endian words, one for each extra part, relative to the start of
// the song. A word of 0 leaves its part alone; 0120h makes the second part start at base + 0120h.
TEST_F(Pmdb2FmCommand, ExtraPartsStartFromTheSongBase) {
    uint16_t base = word_at(PMD_MUSIC_AREA);
    put_byte(PMD_REC_FM3 + 0x2F, 0x80);
    // Cleared first, so that a part the command skips still reads 0.
    for (uint16_t r : {PMD_REC_FM3_EXTRA1, PMD_REC_FM3_EXTRA2, PMD_REC_FM3_EXTRA3}) put_word(r, 0);
    run_on(PMD_REC_FM1, 1, 0, pmd_cmd_fm3_extra_parts, {0x00, 0x00, 0x20, 0x01, 0x00, 0x00});
    // The command fills in other records but must hand DI back pointing at the part that issued
    // it.
    EXPECT_EQ(cpu->di, PMD_REC_FM1);
    EXPECT_EQ(word_at(PMD_REC_FM3_EXTRA1), 0);
    EXPECT_EQ(word_at(PMD_REC_FM3_EXTRA3), 0);
    EXPECT_EQ(word_at(PMD_REC_FM3_EXTRA2), base + 0x0120);
    EXPECT_EQ(byte_at(PMD_REC_FM3_EXTRA2 + 0x04), 1);
    EXPECT_EQ(byte_at(PMD_REC_FM3_EXTRA2 + 0x12), 0x6C);
    // Copied from field 2Fh of the main channel 3 record, preset to 80h above.
    EXPECT_EQ(byte_at(PMD_REC_FM3_EXTRA2 + 0x2F), 0x80);
}

// Field 2Fh is a shadow of the channel's B4h-group register: pan owns the top two bits and
// sensitivity the rest. Pan 2 turns 37h into B7h, then sensitivity 45h keeps the 80h and gives
// C5h. The steps share this shadow, so they cannot be reordered freely.
TEST_F(Pmdb2FmCommand, SidesSensitivityHardwareLfoVoiceAndRegister) {
    const uint16_t A = PMD_REC_FM2;
    put_byte((uint16_t)(A + 0x2F), 0x37);
    EXPECT_EQ(run_on(A, 2, 1, pmd_cmd_fm_pan, {0x02}), "2:b5=b7");
    EXPECT_EQ(byte_at((uint16_t)(A + 0x2F)), 0xB7);
    EXPECT_EQ(run_on(A, 2, 1, pmd_cmd_fm_lfo_sensitivity, {0x45}), "2:b5=c5");
    // On channel 3 the four records sharing it get the copy.
    EXPECT_EQ(run_on(PMD_REC_FM3, 3, 0, pmd_cmd_fm_pan, {0x01}), "b6=40");
    for (uint16_t r : {PMD_REC_FM3, PMD_REC_FM3_EXTRA1, PMD_REC_FM3_EXTRA2, PMD_REC_FM3_EXTRA3})
        EXPECT_EQ(byte_at((uint16_t)(r + 0x2F)), 0x40) << std::hex << r;
    // Muted: the pan keeps its shadow but writes nothing; the sensitivity
    // and the hardware LFO change nothing.
    put_byte((uint16_t)(A + 0x3B), 0x01);
    EXPECT_EQ(run_on(A, 2, 1, pmd_cmd_fm_pan, {0x01}), "");
    // C5h from the earlier sensitivity command with pan 1 in its top bits: 05h + 40h = 45h.
    EXPECT_EQ(byte_at((uint16_t)(A + 0x2F)), 0x45);
    EXPECT_EQ(run_on(A, 2, 1, pmd_cmd_fm_lfo_sensitivity, {0x07}), "");
    EXPECT_EQ(byte_at((uint16_t)(A + 0x2F)), 0x45);
    EXPECT_EQ(run_on(A, 2, 1, pmd_cmd_hw_lfo, {0x0B}), "");
    // The voice command of a muted part records the number only.
    EXPECT_EQ(run_on(A, 2, 1, pmd_cmd_fm_voice, {0x07}), "");
    EXPECT_EQ(byte_at((uint16_t)(A + 0x31)), 7);
    // The raw register write has no mute test.
    EXPECT_EQ(run_on(A, 2, 1, pmd_cmd_register_write, {0x30, 0x71}), "2:30=71");
    put_byte((uint16_t)(A + 0x3B), 0);
    EXPECT_EQ(run_on(A, 2, 1, pmd_cmd_hw_lfo, {0x0B}), "22=0b");
    // A sounding part loads the voice.
    put_byte((uint16_t)(A + 0x38), 0xF0);
    put_byte((uint16_t)(A + 0x39), 0xFF);
    // Voice 3 starts at 3 x 32, and its byte 24 is what the load sends to register B0h + channel -
    // 1, here B1h.
    put_byte((uint16_t)(word_at(PMD_VOICE_AREA) + 3 * 32 + 24), 0x2C);
    std::string w = run_on(A, 2, 1, pmd_cmd_fm_voice, {0x03});
    // A voice load may write many registers, so only this one is looked for in the text.
    EXPECT_NE(w.find("2:b1=2c"), std::string::npos) << w;
    EXPECT_EQ(byte_at((uint16_t)(A + 0x31)), 3);
}

}  // namespace

}  // namespace pmdb2_command_test
