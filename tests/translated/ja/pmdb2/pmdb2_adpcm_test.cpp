// The ADPCM part against a model of its rules: delta-N of notes, the level
// with reduction, squared fade, both envelope kinds and LFO, key-on with and
// without repeat, key-off with and without release, the commands, and the
// part loop's rests, ties, masked portamento and the channel taken back
// from the ADPCM effect when the chip reports the end of its sample.
#include <gtest/gtest.h>

#include <math.h>

#include "tests/support/kt_pmd.h"
#include "translated/ja/pmdb2/pmdb2_part.h"

namespace pmdb2_adpcm_test {

namespace {

constexpr uint16_t R = PMD_REC_ADPCM;
constexpr uint16_t SEQ = 0x5000;
constexpr uint16_t FREQ = 0x2B05;

// The test's ADPCM command bytes.
enum : uint8_t { C_INSTRUMENT = 0xFF, C_REPEAT = 0xFE, C_VOLUME = 0xFD, C_TIE = 0xFB, C_PAN = 0xEC, C_PORTA = 0xDA };

uint16_t delta_n(int s) { return (uint16_t)lround(0x2000 * pow(2.0, s / 12.0)); }

// The level register value the driver's level rules give.
struct Level {
    uint8_t volume, one_shot, reduction, fade, kind;
    int8_t env;
    bool lfo;
    int16_t lfo_value;
};
int model_level(const Level& l) {
    int v = l.one_shot ? l.one_shot - 1 : l.volume;
    if (l.reduction) v = v * (256 - l.reduction) / 256;
    if (l.fade) {
        int f = (256 - l.fade) * (256 - l.fade) / 256;
        v = v * f / 256;
    }
    if (v == 0) return 0;
    if (l.kind == 0xFF) {
        if (l.env == 0) return 0;
        int x = v * (l.env + 1);
        v = (x >> 4) + (x >> 3 & 1);
        v &= 0xFF;
    } else if (l.env < 0) {
        v -= (-l.env * 16) & 0xFF;
        if (v < 0) return 0;
    } else {
        v += (l.env * 16) & 0xFF;
        if (v > 255) v = 255;
    }
    if (l.lfo) {
        int x = v + l.lfo_value;
        if (x < 0) return 0;
        if (x > 255) return 255;
        v = x;
    }
    return v;
}

class Pmdb2Adpcm : public KtPmdTest {
  protected:
    void SetUp() override {
        KtPmdTest::SetUp();
        for (int s = 0; s < 12; s++) kt_image_put(image, (uint16_t)(FREQ + 2 * s), {(uint8_t)delta_n(s), (uint8_t)(delta_n(s) >> 8)});
        kt_pmd_put_command(image, PMD_ADPCM_COMMAND_TABLE, C_INSTRUMENT, 0x0372);
        kt_pmd_put_command(image, PMD_ADPCM_COMMAND_TABLE, C_REPEAT, 0x02C8);
        kt_pmd_put_command(image, PMD_ADPCM_COMMAND_TABLE, C_VOLUME, 0x13EB);
        kt_pmd_put_command(image, PMD_ADPCM_COMMAND_TABLE, C_TIE, 0x13F5);
        kt_pmd_put_command(image, PMD_ADPCM_COMMAND_TABLE, C_PAN, 0x0367);
        kt_pmd_put_command(image, PMD_ADPCM_COMMAND_TABLE, C_PORTA, 0x02F3);
        place();
        cpu->flags = 0x0002;
        put_byte(PMD_FADE_LEVEL, 0);
        put_word(PMD_ADPCM_INSTRUMENT_TABLE + 4 * 2, 0x0100);
        put_word(PMD_ADPCM_INSTRUMENT_TABLE + 4 * 2 + 2, 0x01FF);
        put_word(PMD_ADPCM_PART_START, 0x0100);
        put_word(PMD_ADPCM_PART_STOP, 0x01FF);
        put_word(PMD_ADPCM_REPEAT_START, 0);
        put_word(PMD_ADPCM_REPEAT_STOP, 0);
        put_word(PMD_ADPCM_RELEASE, 0x8000);
        for (int i = 0; i < 0x40; i++) put_byte((uint16_t)(R + i), 0);
        put_byte(R + PMD_PART_VOLUME, 0x80);
        put_byte(R + PMD_PART_SIDES, 0xC0);
    }
    void sequence(const KtBytes& seq) {
        kt_poke_bytes(*cpu, kt_lin(seg, SEQ), seq);
        put_word(R + PMD_PART_POINTER, SEQ);
        put_byte(R + PMD_PART_LENGTH, 1);
    }
    void run(TranslatedFn fn) {
        cpu->di = R;
        cpu->ds = seg;
        ASSERT_TRUE(call(fn));
    }
    std::string writes() { return kt_opna_text(kt_opna_writes()); }
    bool wrote(const char* w) { return (" " + writes() + " ").find(std::string(" ") + w + " ") != std::string::npos; }
    int count_reg(uint8_t reg) {
        int n = 0;
        for (const KtOpnaWrite& w : kt_opna_writes()) n += w.bank == 1 && w.reg == reg;
        return n;
    }
};

TEST_F(Pmdb2Adpcm, DeltaNOfNotes) {
    struct Case {
        uint8_t note;
        uint16_t want;
    } cases[] = {{0x40, (uint16_t)(delta_n(0) >> 1)}, {0x00, (uint16_t)(delta_n(0) >> 5)}, {0x50, delta_n(0)},
                 {0x60, delta_n(0)},  {0x70, delta_n(0)}, {0x37, (uint16_t)(delta_n(7) >> 2)},
                 {0x5B, delta_n(11)}, {0x4F, 0}};
    for (const Case& c : cases) {
        put_word(R + PMD_PART_PITCH, 0x1234);
        cpu->ax = c.note;
        run(pmd_adpcm_note_freq);
        EXPECT_EQ(word_at(R + PMD_PART_PITCH), c.want) << std::hex << (int)c.note;
        EXPECT_EQ(cpu->ax, c.want) << std::hex << (int)c.note;
    }
}

TEST_F(Pmdb2Adpcm, LevelWithEnvelopesAndLfo) {
    const Level cases[] = {
        {0x80, 0, 0, 0, 0, 0, false, 0},      {0x80, 0x41, 0, 0, 0, 0, false, 0},
        {0xC8, 0, 0x40, 0, 0, 0, false, 0},   {0xC8, 0, 0, 0x40, 0, 0, false, 0},
        {0xC8, 0, 0x20, 0x80, 0, 0, false, 0}, {0x90, 0, 0, 0, 0xFF, 15, false, 0},
        {0x90, 0, 0, 0, 0xFF, 0, false, 0},   {0x90, 0, 0, 0, 0xFF, 7, false, 0},
        {0x95, 0, 0, 0, 0xFF, 4, false, 0},   {0x80, 0, 0, 0, 0, -3, false, 0},
        {0x20, 0, 0, 0, 0, -3, false, 0},     {0x80, 0, 0, 0, 0, 5, false, 0},
        {0xF0, 0, 0, 0, 0, 2, false, 0},      {0x80, 0, 0, 0, 0, 0, true, 0x30},
        {0x80, 0, 0, 0, 0, 0, true, -0x30},   {0x10, 0, 0, 0, 0, 0, true, -0x30},
        {0xF0, 0, 0, 0, 0, 0, true, 0x30},    {0x00, 0, 0, 0, 0, 3, true, 0x30},
    };
    for (const Level& c : cases) {
        SCOPED_TRACE(testing::Message() << "volume " << (int)c.volume << " kind " << (int)c.kind << " env "
                                        << (int)c.env << " lfo " << c.lfo_value);
        put_byte(R + PMD_PART_VOLUME, c.volume);
        put_byte(R + 0x1D, c.one_shot);
        put_byte(PMD_ADPCM_VOLUME_DOWN, c.reduction);
        put_byte(PMD_FADE_LEVEL, c.fade);
        put_byte(R + PMD_PART_ENVELOPE, c.kind);
        put_byte(R + 0x2D, (uint8_t)c.env);
        put_byte(R + 0x1C, c.lfo ? 2 : 0);
        put_word(R + 0x0A, (uint16_t)c.lfo_value);
        kt_opna_record();
        run(pmd_adpcm_volume_out);
        char want[16];
        snprintf(want, sizeof want, "2:0b=%02x", model_level(c));
        EXPECT_EQ(writes(), want);
        EXPECT_EQ(cpu->ax & 0xFF, model_level(c));
    }
    // Envelope factor 15 leaves the level, 0 silences it.
    EXPECT_EQ(model_level({0x90, 0, 0, 0, 0xFF, 15, false, 0}), 0x90);
}

TEST_F(Pmdb2Adpcm, KeyOnAndKeyOff) {
    put_word(R + PMD_PART_PITCH, 0x1000);
    kt_opna_record();
    run(pmd_adpcm_key_on);
    EXPECT_EQ(writes(), "2:00=01 2:00=21 2:02=00 2:03=01 2:04=ff 2:05=01 2:00=a0 2:01=c0");
    put_word(PMD_ADPCM_REPEAT_START, 0x0140);
    put_word(PMD_ADPCM_REPEAT_STOP, 0x01C0);
    kt_opna_record();
    run(pmd_adpcm_key_on);
    EXPECT_EQ(writes(), "2:00=01 2:00=21 2:02=00 2:03=01 2:04=ff 2:05=01 2:00=b0 2:01=c0 2:02=40 2:03=01 "
                        "2:04=c0 2:05=01");
    put_word(R + PMD_PART_PITCH, 0);  // a rest
    kt_opna_record();
    run(pmd_adpcm_key_on);
    EXPECT_EQ(writes(), "");
    // Key-off: without a release no register, then the envelope's key-off.
    struct Case {
        const char* name;
        uint8_t kind, phase;
        uint16_t release;
        const char* writes;
        uint8_t kind_after, phase_after;
    } cases[] = {
        {"no release", 0, 0, 0x8000, "", 2, 0},
        {"release", 0, 0, 0x0180, "2:00=21 2:02=80 2:03=01 2:04=ff 2:05=01 2:00=a0", 2, 0},
        {"kind 2: nothing", 2, 0, 0x0180, "", 2, 0},
        {"extended in phase 4: nothing", 0xFF, 4, 0x0180, "", 0xFF, 4},
        {"extended in phase 1", 0xFF, 1, 0x8000, "", 0xFF, 4},
    };
    put_word(R + PMD_PART_PITCH, 0x1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_byte(R + PMD_PART_ENVELOPE, c.kind);
        put_byte(R + 0x22, c.phase);
        put_word(PMD_ADPCM_RELEASE, c.release);
        kt_opna_record();
        run(pmd_adpcm_key_off);
        EXPECT_EQ(writes(), c.writes);
        EXPECT_EQ(byte_at(R + PMD_PART_ENVELOPE), c.kind_after);
        EXPECT_EQ(byte_at(R + 0x22), c.phase_after);
    }
}

TEST_F(Pmdb2Adpcm, CommandsAsTable) {
    struct Case {
        const char* name;
        TranslatedFn fn;
        KtBytes operands;
        uint8_t volume_before;
        std::vector<std::pair<uint16_t, uint16_t>> words;  // words after
        int volume_after, sides_after;                      // -1: not checked
    } cases[] = {
        {"repeat 0010h FFF0h 8000h", pmd_adpcm_set_repeat, {0x10, 0x00, 0xF0, 0xFF, 0x00, 0x80}, 0,
         {{PMD_ADPCM_REPEAT_START, 0x0110}, {PMD_ADPCM_REPEAT_STOP, 0x01EF}, {PMD_ADPCM_RELEASE, 0x8000}}, -1, -1},
        {"repeat 0, stop 0 from the stop, release 20h", pmd_adpcm_set_repeat, {0x00, 0x00, 0x00, 0x00, 0x20, 0x00}, 0,
         {{PMD_ADPCM_REPEAT_START, 0x0100}, {PMD_ADPCM_REPEAT_STOP, 0x01FF}, {PMD_ADPCM_RELEASE, 0x0020}}, -1, -1},
        {"repeat from the stop, stop from the start", pmd_adpcm_set_repeat, {0xFF, 0xFF, 0x20, 0x00, 0x00, 0x80}, 0,
         {{PMD_ADPCM_REPEAT_START, 0x01FE}, {PMD_ADPCM_REPEAT_STOP, 0x0120}}, -1, -1},
        {"instrument 2 clears repeat and release", pmd_adpcm_set_instrument, {0x02}, 0,
         {{PMD_ADPCM_PART_START, 0x0100}, {PMD_ADPCM_PART_STOP, 0x01FF}, {PMD_ADPCM_REPEAT_START, 0},
          {PMD_ADPCM_REPEAT_STOP, 0}, {PMD_ADPCM_RELEASE, 0x8000}}, -1, -1},
        {"volume 250 + 16", pmd_adpcm_volume_up, {}, 250, {}, 255, -1},
        {"volume 10 + 16", pmd_adpcm_volume_up, {}, 10, {}, 26, -1},
        {"volume 10 - 16", pmd_adpcm_volume_down, {}, 10, {}, 0, -1},
        {"volume 40 - 16", pmd_adpcm_volume_down, {}, 40, {}, 24, -1},
        {"volume 200 + 60", pmd_adpcm_volume_add, {60}, 200, {}, 255, -1},
        {"volume 20 + 60", pmd_adpcm_volume_add, {60}, 20, {}, 80, -1},
        {"volume 20 - 60", pmd_adpcm_volume_sub, {60}, 20, {}, 0, -1},
        {"volume 90 - 60", pmd_adpcm_volume_sub, {60}, 90, {}, 30, -1},
        {"pan 1: right", pmd_adpcm_set_pan, {1}, 0, {}, -1, 0x40},
        {"pan 2: left", pmd_adpcm_set_pan, {2}, 0, {}, -1, 0x80},
        {"pan 3: both", pmd_adpcm_set_pan, {3}, 0, {}, -1, 0xC0},
        {"pan 0: neither", pmd_adpcm_set_pan, {0x0C}, 0, {}, -1, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_word(PMD_ADPCM_REPEAT_START, 0x1111);
        put_word(PMD_ADPCM_REPEAT_STOP, 0x2222);
        put_word(PMD_ADPCM_RELEASE, 0x3333);
        put_byte(R + PMD_PART_VOLUME, c.volume_before);
        kt_poke_bytes(*cpu, kt_lin(seg, SEQ), c.operands);
        cpu->si = SEQ;
        kt_opna_record();
        run(c.fn);
        EXPECT_EQ(cpu->si, SEQ + c.operands.size());
        for (auto& w : c.words) EXPECT_EQ(word_at(w.first), w.second) << std::hex << w.first;
        if (c.volume_after >= 0) {
            EXPECT_EQ(byte_at(R + PMD_PART_VOLUME), c.volume_after);
        }
        if (c.sides_after >= 0) {
            EXPECT_EQ(byte_at(R + PMD_PART_SIDES), c.sides_after);
        }
        EXPECT_EQ(writes(), "");
    }
}

// The loop: a note's level, delta-N and key-on; a rest's level only; a
// tied note without key-on; an inactive part.
TEST_F(Pmdb2Adpcm, NotesRestsAndTies) {
    sequence({0x50, 4, 0x5F, 4, C_TIE, 0x52, 4, 0x80});
    kt_opna_record();
    run(pmd_adpcm_part);
    EXPECT_TRUE(wrote("2:0b=80"));
    EXPECT_EQ(count_reg(0x09), 1);
    EXPECT_TRUE(wrote("2:00=a0")) << writes();
    EXPECT_EQ(byte_at(R + PMD_PART_LENGTH), 4);
    for (int i = 0; i < 3; i++) run(pmd_adpcm_part);
    // The rest: level written, no delta-N, no key-on.
    kt_opna_record();
    run(pmd_adpcm_part);
    EXPECT_EQ(word_at(R + PMD_PART_PITCH), 0);
    EXPECT_TRUE(wrote("2:0b=80")) << writes();
    EXPECT_EQ(count_reg(0x09), 0);
    EXPECT_EQ(count_reg(0x00), 0);
    for (int i = 0; i < 3; i++) run(pmd_adpcm_part);
    // The tied note: level and delta-N, the sample kept.
    kt_opna_record();
    run(pmd_adpcm_part);
    EXPECT_EQ(word_at(R + PMD_PART_PITCH), delta_n(2));
    EXPECT_EQ(count_reg(0x09), 1);
    EXPECT_EQ(count_reg(0x0A), 1);
    EXPECT_EQ(count_reg(0x0B), 1);
    EXPECT_EQ(count_reg(0x00), 0) << writes();
    // Inactive: nothing, 3148h included.
    put_word(R + PMD_PART_POINTER, 0);
    put_byte(PMD_LOOP_ACCUMULATOR, 7);
    kt_opna_record();
    run(pmd_adpcm_part);
    EXPECT_EQ(writes(), "");
    EXPECT_EQ(byte_at(PMD_LOOP_ACCUMULATOR), 7);
}

// A masked part reads the portamento's note 1 only and then note 2 with
// the length as a plain silent note; unmasked, the portamento starts at
// note 1's delta-N and glides by the difference over the length.
TEST_F(Pmdb2Adpcm, Portamento) {
    sequence({C_PORTA, 0x50, 0x57, 8, 0x80});
    put_byte(R + PMD_PART_MUTE, 1);
    kt_opna_record();
    run(pmd_adpcm_part);
    EXPECT_EQ(writes(), "");
    EXPECT_EQ(word_at(R + PMD_PART_POINTER), SEQ + 4);
    EXPECT_EQ(byte_at(R + PMD_PART_LENGTH), 8);
    EXPECT_EQ(word_at(R + PMD_PART_PITCH), 0);
    sequence({C_PORTA, 0x50, 0x57, 8, 0x80});
    put_byte(R + PMD_PART_MUTE, 0);
    kt_opna_record();
    run(pmd_adpcm_part);
    EXPECT_EQ(word_at(R + PMD_PART_PITCH), delta_n(0));
    EXPECT_EQ((int16_t)word_at(R + PMD_PART_PORTA_STEP), (delta_n(7) - delta_n(0)) / 8);
    EXPECT_EQ((int16_t)word_at(R + PMD_PART_PORTA_REST), (delta_n(7) - delta_n(0)) % 8);
    EXPECT_TRUE(byte_at(R + 0x1C) & 8);
    EXPECT_TRUE(wrote("2:00=a0")) << writes();
    EXPECT_EQ(word_at(R + PMD_PART_POINTER), SEQ + 4);
    // A length of 0 glides over 256 ticks.
    sequence({C_PORTA, 0x50, 0x57, 0, 0x80});
    run(pmd_adpcm_part);
    EXPECT_EQ((int16_t)word_at(R + PMD_PART_PORTA_STEP), (delta_n(7) - delta_n(0)) / 256);
}

// The channel lent to the ADPCM effect comes back only when the part's
// length has run out and the chip shows the end of the sample.
TEST_F(Pmdb2Adpcm, ChannelGivenBackAfterTheEndOfTheSample) {
    kt_pmd_adpcm_write(cpu, 0x0000, KtBytes(16, 0x33));
    cpu->ax = 2;
    put_word(PMD_ADPCM_INSTRUMENT_TABLE + 4 * 2, 0x0000);
    put_word(PMD_ADPCM_INSTRUMENT_TABLE + 4 * 2 + 2, 0x0003);
    cpu->dx = 0x8000;
    cpu->cx = 0x03FF;
    cpu->ds = seg;
    ASSERT_TRUE(call(pmd_play_adpcm_effect));
    EXPECT_EQ(byte_at(R + PMD_PART_MUTE), 2);
    sequence({0x50, 2, 0x52, 2, 0x80});
    // While the sample plays the part stays silent.
    kt_opna_record();
    run(pmd_adpcm_part);
    EXPECT_EQ(writes(), "");
    EXPECT_EQ(byte_at(PMD_ADPCM_EFFECT_ON), 1);
    EXPECT_EQ(byte_at(R + PMD_PART_LENGTH), 2);
    // 16 bytes at delta-N 8000h take about 1 ms.
    run_ns(5000000);
    cpu->flags = 0x0002;
    kt_opna_record();
    run(pmd_adpcm_part);  // the length has not run out: no status read
    EXPECT_EQ(byte_at(PMD_ADPCM_EFFECT_ON), 1);
    EXPECT_EQ(writes(), "");
    run(pmd_adpcm_part);  // now: the channel is back and the note sounds
    EXPECT_EQ(byte_at(PMD_ADPCM_EFFECT_ON), 0);
    EXPECT_EQ(byte_at(PMD_ADPCM_EFFECT), 0xFF);
    EXPECT_EQ(byte_at(R + PMD_PART_MUTE), 0);
    EXPECT_TRUE(wrote("2:00=a0")) << writes();
    EXPECT_EQ(word_at(R + PMD_PART_PITCH), delta_n(2));
}

// A command past the table and a sequence of commands without notes end
// the part instead of running garbage or reading for ever.
TEST_F(Pmdb2Adpcm, UnknownCommandAndEndlessSequenceEndThePart) {
    sequence({0x90, 0x50, 4, 0x80});
    std::string err = kt_pmd_stderr([&] { run(pmd_adpcm_part); });
    EXPECT_NE(err.find("command 90h lies past the command table at 0250h"), std::string::npos) << err;
    EXPECT_EQ(word_at(R + PMD_PART_POINTER), SEQ);
    EXPECT_EQ(byte_at(R + PMD_PART_LOOP_STATE), 3);
    sequence({C_TIE, 0x80});
    put_word(R + PMD_PART_LOOP, SEQ);
    err = kt_pmd_stderr([&] { run(pmd_adpcm_part); });
    EXPECT_NE(err.find("read 65536 command bytes in one tick"), std::string::npos) << err;
    EXPECT_EQ(byte_at(R + PMD_PART_LOOP_STATE), 3);
}

// The masked part's silent read (mute bit 0: the mask service, so no
// status read): its end byte loops or ends the part, a command past the
// table and the read bound end it; each way ends in the masked tail, which
// clears the tie flag. Nothing is written to the chip.
TEST_F(Pmdb2Adpcm, MaskedPartReadsSilentlyToItsTail) {
    struct Case {
        const char* name;
        KtBytes seq;
        bool loops;              // loop address SEQ + 1
        uint16_t pointer;        // word 00h after the tick, from SEQ
        uint8_t loop_state, length;
        const char* logged;      // text of the log, or none
    } cases[] = {
        {"end byte, loop address: the rest there", {0x80, 0x5F, 3, 0x80}, true, 3, 1, 3, nullptr},
        {"end byte, no loop address", {0x80, 0x5F, 3, 0x80}, false, 0, 3, 0, nullptr},
        {"a command past the table", {0x90, 0x50, 4, 0x80}, false, 0, 3, 0, "command 90h lies past the command table"},
        {"the read bound: on the last command", {0x80, C_TIE, 0x80}, true, 1, 3, 0, "read 65536 command bytes in one tick"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pmdb2_once_logs_reset();
        sequence(c.seq);
        put_word(R + PMD_PART_LOOP, c.loops ? (uint16_t)(SEQ + 1) : 0);
        put_byte(R + PMD_PART_MUTE, 0x01);
        put_byte(R + PMD_PART_LOOP_STATE, 0);
        put_word(R + PMD_PART_PITCH, 0x1234);
        put_byte(PMD_TIE, 1);
        put_byte(PMD_ONE_NOTE_VOLUME, 1);
        put_byte(PMD_LOOP_ACCUMULATOR, 3);
        kt_opna_record();
        std::string err = kt_pmd_stderr([&] { run(pmd_adpcm_part); });
        EXPECT_EQ(writes(), "");
        EXPECT_EQ(word_at(R + PMD_PART_POINTER), SEQ + c.pointer);
        EXPECT_EQ(byte_at(R + PMD_PART_LOOP_STATE), c.loop_state);
        EXPECT_EQ(byte_at(R + PMD_PART_LENGTH), c.length);
        EXPECT_EQ(word_at(R + PMD_PART_PITCH), c.length ? 0 : 0x1234);
        EXPECT_EQ(byte_at(PMD_LOOP_ACCUMULATOR), c.loop_state & 3);
        EXPECT_EQ(byte_at(PMD_TIE), 0);
        EXPECT_EQ(byte_at(PMD_ONE_NOTE_VOLUME), 0);
        if (c.logged)
            EXPECT_NE(err.find(c.logged), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
    }
}

}  // namespace

}  // namespace pmdb2_adpcm_test
