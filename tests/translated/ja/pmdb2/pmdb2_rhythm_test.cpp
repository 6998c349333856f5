// The rhythm part, the rhythm-section commands and the effect commands,
// checked against a model of the pattern format and of the register writes
// of a drum mask: pattern steps as a table, the writes of one mask, the
// effects a mask starts, masked and ended parts, the commands' edge cases,
// the wait before a following key command, the FM effect command's bank.
#include <gtest/gtest.h>

#include "tests/support/kt_pmd.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_sound.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_rhythm_test {

namespace {

constexpr uint16_t R = PMD_REC_RHYTHM;
constexpr uint16_t TABLE = 0x3C57;     // pattern table: song base + 100h
constexpr uint16_t PATTERNS = 0x3D57;  // patterns from song base + 200h
constexpr uint16_t SEQ = 0x3F57;       // the sequence

// The rhythm table of the fixture: bits 0-5 key drums 1-6 after writing
// their level register; bits 6-10 dump one of them (key bits with bit 7).
struct RhythmRow {
    uint8_t reg, value, keys;
};
RhythmRow rhythm_row(int k) {
    if (k < 6) return {(uint8_t)(0x18 + k), (uint8_t)(0xC0 + k), (uint8_t)(1 << k)};
    return {(uint8_t)(0x18 + k - 6), (uint8_t)(0x90 + k), (uint8_t)(0x80 | 1 << (k - 6))};
}

// The writes one drum mask makes with the rhythm section on.
std::string model_mask_writes(uint16_t mask, uint8_t key_mask) {
    std::string s;
    char b[16];
    auto w = [&](uint8_t r, uint8_t v) {
        snprintf(b, sizeof b, "%s%02x=%02x", s.empty() ? "" : " ", r, v);
        s += b;
    };
    for (int k = 0; k < 11; k++) {
        if (!(mask >> k & 1)) continue;
        RhythmRow row = rhythm_row(k);
        w(row.reg, row.value);
        uint8_t key = row.keys & key_mask;
        if (key & 0x80) {
            w(0x10, 0x84);
            key = 0x08 & key_mask;
        }
        if (key) w(0x10, key);
    }
    return s;
}

std::vector<KtIntCall> effect_calls;

class Pmdb2Rhythm : public KtPmdTest {
  protected:
    void SetUp() override {
        KtPmdTest::SetUp();
        kt_int_reset();  // hooks of an earlier test lie where the driver goes
        for (int k = 0; k < 11; k++) {
            RhythmRow r = rhythm_row(k);
            kt_image_put(image, (uint16_t)(PMD_RHYTHM_TABLE + 3 * k), {r.reg, r.value, r.keys});
        }
        // Rhythm commands of the test's table.
        kt_pmd_put_command(image, PMD_RHYTHM_COMMAND_TABLE, 0xEB, 0x15A3);  // key
        kt_pmd_put_command(image, PMD_RHYTHM_COMMAND_TABLE, 0xE6, 0x1668);  // total level
        kt_pmd_put_command(image, PMD_RHYTHM_COMMAND_TABLE, 0xE5, 0x15FB);  // drum level
        // Every own effect: priority 0, one step of 10 ticks.
        for (int n = 0; n < 86; n++) kt_image_put(image, (uint16_t)(0x2B2D + 3 * n), {0x00, 0x00, 0x01});
        kt_image_put(image, 0x2C2D, {10, 0x00, 0x01, 0x00, 0x08, 0x0F, 0, 0, 0, 0, 0, 0xFF});
        place();
        cpu->flags = 0x0002;
        put_word(PMD_RHYTHM_PATTERNS, TABLE);
        put_word(PMD_RHYTHM_POINTER, PMD_EMPTY_PATTERN);
        put_byte(PMD_EMPTY_PATTERN, 0xFF);
        put_byte(PMD_RHYTHM_KEY_MASK, 0xFF);
        put_byte(PMD_RHYTHM_SECTION, 1);
        put_byte(PMD_EFFECTS_OFF, 1);
        put_byte(PMD_FADE_LEVEL, 0);
        effect_calls.clear();
    }
    // Patterns 0.. and the sequence; the part's first tick reads at once.
    void song(const std::vector<KtBytes>& patterns, const KtBytes& seq, uint16_t loop = 0) {
        uint16_t at = PATTERNS;
        for (size_t i = 0; i < patterns.size(); i++) {
            put_word((uint16_t)(TABLE + 2 * i), (uint16_t)(at - word_at(PMD_MUSIC_AREA)));
            kt_poke_bytes(*cpu, kt_lin(seg, at), patterns[i]);
            at = (uint16_t)(at + patterns[i].size());
        }
        kt_poke_bytes(*cpu, kt_lin(seg, SEQ), seq);
        put_word(R + PMD_PART_POINTER, SEQ);
        put_word(R + PMD_PART_LOOP, loop);
        put_byte(R + PMD_PART_LENGTH, 1);
        put_byte(R + PMD_PART_LOOP_STATE, 0);
        put_byte(R + PMD_PART_MUTE, 0);
        put_word(PMD_RHYTHM_POINTER, PMD_EMPTY_PATTERN);
    }
    uint16_t pattern_at(int n) { return (uint16_t)(word_at((uint16_t)(TABLE + 2 * n)) + word_at(PMD_MUSIC_AREA)); }
    void tick() {
        cpu->di = R;
        cpu->ds = seg;
        ASSERT_TRUE(call(pmd_rhythm_part));
    }
    void hook_effect_driver() {
        put_byte(PMD_EFFECT_DRIVER, 1);
        kt_int_hook(cpu, 0x64, [](CpuState* c) {
            effect_calls.push_back({0x64, c->ax, c->bx, c->cx, c->dx, c->ds, c->es, 0});
        });
    }
};

// Pattern bytes: each row one pattern, the state after the first tick.
TEST_F(Pmdb2Rhythm, PatternStepsAsTable) {
    struct Case {
        const char* name;
        KtBytes pattern;
        uint16_t mask;        // 31D0h after the tick
        int consumed;         // pattern bytes read
        uint8_t length;
        const char* writes;   // registers written
    } cases[] = {
        {"rest: two bytes, no register", {0x00, 5, 0xFF}, 0, 2, 5, ""},
        {"rest byte's value unused", {0x7F, 9, 0xFF}, 0, 2, 9, ""},
        {"mask: two bytes and a length", {0x80, 0x01, 7, 0xFF}, 0x0001, 3, 7, "18=c0 10=01"},
        {"mask bits above 13 dropped", {0xC0 - 1, 0xFF, 3, 0xFF}, 0x3FFF, 3, 3, nullptr},
        {"mask of 0 is silent", {0x80, 0x00, 4, 0xFF}, 0, 3, 4, ""},
        {"command reads its operand from the pattern", {0xE6, 0x2A, 0x80, 0x02, 6, 0xFF}, 0x0002, 5, 6,
         "11=2a 19=c1 10=02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        song({c.pattern}, {0x00, 0x80});
        kt_opna_record();
        tick();
        EXPECT_EQ(word_at(PMD_DRUM_MASK), c.mask);
        EXPECT_EQ(word_at(PMD_RHYTHM_POINTER), pattern_at(0) + c.consumed);
        EXPECT_EQ(byte_at(R + PMD_PART_LENGTH), c.length);
        EXPECT_EQ(word_at(R + PMD_PART_POINTER), SEQ + 1);
        std::string want = c.writes ? c.writes : model_mask_writes(c.mask, 0xFF);
        EXPECT_EQ(kt_opna_text(kt_opna_writes()), want);
    }
}

// FFh ends a pattern: the next pattern number is read in the same tick; a
// length runs for its ticks before the next step.
TEST_F(Pmdb2Rhythm, PatternEndReadsTheNextNumber) {
    song({{0x80, 0x01, 2, 0xFF}, {0x80, 0x04, 3, 0xFF}}, {0x00, 0x01, 0x80});
    tick();
    EXPECT_EQ(word_at(PMD_DRUM_MASK), 0x0001);
    tick();  // length 2: one tick left
    EXPECT_EQ(byte_at(R + PMD_PART_LENGTH), 1);
    EXPECT_EQ(word_at(PMD_RHYTHM_POINTER), pattern_at(0) + 3);
    tick();  // FFh, then pattern 1
    EXPECT_EQ(word_at(PMD_DRUM_MASK), 0x0004);
    EXPECT_EQ(word_at(PMD_RHYTHM_POINTER), pattern_at(1) + 3);
    EXPECT_EQ(word_at(R + PMD_PART_POINTER), SEQ + 2);
}

// The writes of one mask follow the table in bit order, with the dump form
// for key bits with bit 7; bits 11-13 write nothing; the key mask 31A2h
// applies to every key byte.
TEST_F(Pmdb2Rhythm, RegisterWritesOfOneMask) {
    struct Case {
        uint16_t mask;
        uint8_t key_mask;
    } cases[] = {{0x0001, 0xFF}, {0x0025, 0xFF}, {0x07FF, 0xFF}, {0x0041, 0xFF},
                 {0x3800, 0xFF}, {0x0043, 0x3F}, {0x0040, 0x00}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.mask << " key mask " << (int)c.key_mask);
        put_byte(PMD_RHYTHM_KEY_MASK, c.key_mask);
        song({{(uint8_t)(0x80 | c.mask >> 8), (uint8_t)c.mask, 1, 0xFF}}, {0x00, 0x80});
        kt_opna_record();
        tick();
        EXPECT_EQ(kt_opna_text(kt_opna_writes()), model_mask_writes(c.mask, c.key_mask));
    }
}

// The effects a mask starts: the highest bit only without the effect
// driver, every bit from the highest with it; none during a fade, when the
// total level is written again instead.
TEST_F(Pmdb2Rhythm, EffectsOfAMask) {
    put_byte(PMD_EFFECTS_OFF, 0);
    put_byte(PMD_RHYTHM_TOTAL, 0x30);
    // Without the effect driver: the own engine plays the highest drum's effect.
    song({{0xA0, 0x04, 1, 0xFF}}, {0x00, 0x80});  // bits 13 and 2
    tick();
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 13);
    // While an own effect of the top priority plays, the highest drum's
    // request is refused, and the scan still ends after it: no other drum of
    // the mask is asked for.
    put_byte(PMD_OWN_EFFECT_STATE, 0xFF);
    song({{0xA0, 0x04, 1, 0xFF}}, {0x00, 0x80});
    tick();
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_FLAGS), 13);
    EXPECT_EQ(byte_at(PMD_OWN_EFFECT_STATE), 0xFF);
    // With it: bits 13 and 2, each OR 80h, as INT 64h AH=01h effect 13 then 2.
    hook_effect_driver();
    put_byte(PMD_OWN_EFFECT_STATE, 0);
    song({{0xA0, 0x04, 1, 0xFF}}, {0x00, 0x80});
    tick();
    ASSERT_EQ(effect_calls.size(), 2u);
    EXPECT_EQ(effect_calls[0].ax, 0x010D);
    EXPECT_EQ(effect_calls[1].ax, 0x0102);
    // Bits 11-13 alone start their effects and write no register.
    effect_calls.clear();
    put_byte(PMD_OWN_EFFECT_STATE, 0);
    song({{0x98, 0x00, 1, 0xFF}}, {0x00, 0x80});  // bits 12 and 11
    kt_opna_record();
    tick();
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "");
    ASSERT_EQ(effect_calls.size(), 2u);
    EXPECT_EQ(effect_calls[0].ax, 0x010C);
    EXPECT_EQ(effect_calls[1].ax, 0x010B);
    // During a fade: no effect; register 11h := 30h x (256 - 40h) / 256.
    effect_calls.clear();
    put_byte(PMD_FADE_LEVEL, 0x40);
    song({{0x80, 0x01, 1, 0xFF}}, {0x00, 0x80});
    kt_opna_record();
    tick();
    EXPECT_TRUE(effect_calls.empty());
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "18=c0 10=01 11=24");
    // The same without the rhythm section: no register at all.
    put_byte(PMD_RHYTHM_SECTION, 0);
    song({{0x80, 0x01, 1, 0xFF}}, {0x00, 0x80});
    kt_opna_record();
    tick();
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "");
    EXPECT_EQ(word_at(PMD_DRUM_MASK), 0x0001);
}

// A masked part keeps its time and writes nothing; the end without a loop
// address leaves the empty pattern and the counter at 0; with a loop
// address the sequence starts again.
TEST_F(Pmdb2Rhythm, MaskedAndEndedPart) {
    song({{0x80, 0x03, 4, 0xFF}}, {0x00, 0x80});
    put_byte(R + PMD_PART_MUTE, 1);
    kt_opna_record();
    tick();
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "");
    EXPECT_EQ(word_at(PMD_DRUM_MASK), 0);
    EXPECT_EQ(byte_at(R + PMD_PART_LENGTH), 4);
    for (int i = 0; i < 4; i++) tick();
    EXPECT_EQ(word_at(PMD_RHYTHM_POINTER), PMD_EMPTY_PATTERN);
    EXPECT_EQ(byte_at(R + PMD_PART_LENGTH), 0);
    EXPECT_EQ(byte_at(R + PMD_PART_LOOP_STATE), 3);
    EXPECT_EQ(word_at(R + PMD_PART_POINTER), SEQ + 1);  // on the end byte
    // With a loop address: pattern 0 again, +32h = 1.
    song({{0x80, 0x01, 2, 0xFF}}, {0x00, 0x80}, SEQ);
    tick();
    tick();
    tick();
    EXPECT_EQ(word_at(PMD_RHYTHM_POINTER), pattern_at(0) + 3);
    EXPECT_EQ(byte_at(R + PMD_PART_LOOP_STATE), 1);
    // An inactive part changes nothing, 3148h included.
    put_word(R + PMD_PART_POINTER, 0);
    put_byte(PMD_LOOP_ACCUMULATOR, 5);
    tick();
    EXPECT_EQ(byte_at(PMD_LOOP_ACCUMULATOR), 5);
}

// A sequence that loops over empty patterns never reaches a drum step: the
// part ends after its read bound instead of reading for ever, and a
// command past the table ends it at once.
TEST_F(Pmdb2Rhythm, EndlessSequenceAndUnknownCommandEndThePart) {
    song({{0xFF}}, {0x00, 0x80}, SEQ);
    std::string err = kt_pmd_stderr([&] { tick(); });
    EXPECT_NE(err.find("read 65536 command bytes in one tick"), std::string::npos) << err;
    EXPECT_EQ(byte_at(R + PMD_PART_LOOP_STATE), 3);
    EXPECT_EQ(byte_at(R + PMD_PART_LENGTH), 0);
    // C0h in a pattern and 81h in the sequence have no slot in the table.
    put_word((uint16_t)(PMD_RHYTHM_COMMAND_TABLE + 2 * (0xFF - 0xC0)), 0x0000);
    song({{0xC0, 0x80, 0x01, 1, 0xFF}}, {0x00, 0x80});
    err = kt_pmd_stderr([&] { tick(); });
    EXPECT_NE(err.find("command C0h lies past the command table at 0E36h"), std::string::npos) << err;
    EXPECT_EQ(word_at(PMD_RHYTHM_POINTER), pattern_at(0));
    EXPECT_EQ(byte_at(R + PMD_PART_LOOP_STATE), 3);
    song({}, {0x81, 0x00, 0x80});
    tick();
    EXPECT_EQ(word_at(R + PMD_PART_POINTER), SEQ);
    EXPECT_EQ(word_at(PMD_RHYTHM_POINTER), PMD_EMPTY_PATTERN);
}

// A sequence of commands only that loops never reads a pattern: the part
// ends at its read bound on the byte last read (the command: the pattern's
// end counts too), the empty pattern leading back to it, once logged.
TEST_F(Pmdb2Rhythm, EndlessSequenceOfCommandsEndsThePart) {
    put_word((uint16_t)(PMD_RHYTHM_COMMAND_TABLE + 2 * (0xFF - 0xF5)), 0x146C);  // the transposition
    song({{0xFF}}, {0xF5, 0x02, 0x80}, SEQ);
    put_word(PMD_RHYTHM_POINTER, pattern_at(0));
    put_byte(PMD_LOOP_ACCUMULATOR, 3);
    std::string err = kt_pmd_stderr([&] { tick(); });
    EXPECT_NE(err.find("part 3492h read 65536 command bytes in one tick"), std::string::npos) << err;
    EXPECT_EQ(word_at(R + PMD_PART_POINTER), SEQ);
    EXPECT_EQ(byte_at(R + PMD_PART_LOOP_STATE), 3);
    EXPECT_EQ(byte_at(PMD_LOOP_ACCUMULATOR), 3);
    EXPECT_EQ(byte_at(R + 0x13), 0x02);
    EXPECT_EQ(word_at(PMD_RHYTHM_POINTER), PMD_EMPTY_PATTERN);
}

// The instructions and polling points of a tick's ways, as the driver's
// layout has them: the counter's test jumps back to the counted return, an
// ended part and the length jump back to the tail, the sequence loop tests
// the end byte first and a clear bit of the scan jumps back over a JC.
TEST_F(Pmdb2Rhythm, InstructionsAndPollsOfATicksWays) {
    struct Case {
        const char* name;
        std::vector<KtBytes> patterns;
        KtBytes seq;
        uint16_t loop;
        uint8_t length;
        uint64_t instructions;
        std::vector<uint16_t> polls;
    };
    const Case cases[] = {
        {"a tick that only counts", {}, {0x80}, 0, 5, 9, {0x0D36}},
        {"an ended part", {}, {0x80}, 0, 1, 27, {0x0D89}},
        {"the loop address, then a rest", {{0x05, 3, 0xFF}}, {0x80, 0x00}, SEQ + 1, 1, 53, {0x0D80, 0x0DA1, 0x0D5F}},
        {"a command, then a rest", {{0x05, 3, 0xFF}}, {0xFF, 0x10, 0x00}, 0, 1, 60, {0x0D6C, 0x0DA1, 0x0D5F}},
    };
    // The count is taken with the machine's next event far off and no
    // request waiting (no scheduler run adds time inside the tick), the
    // polls in a second run of the same tick.
    auto run = [&](const Case& c, std::function<void()> go) {
        for (int pass = 0; pass < 2; pass++) {
            song(c.patterns, c.seq, c.loop);
            put_word(PMD_RHYTHM_COMMAND_TABLE, 0x13A3);  // FFh: the bar length (LODSB; MOV [31B1h],AL; RET)
            put_byte(R + PMD_PART_LENGTH, c.length);
            if (pass == 0) {
                const uint64_t deadline = rt_poll_deadline;
                const uint32_t pending = rt_irq_pending;
                rt_poll_deadline = UINT64_MAX;
                rt_irq_pending = 0;
                const uint64_t before = cpu->cycles;
                go();
                EXPECT_EQ(cpu->cycles - before, c.instructions);
                rt_poll_deadline = deadline;
                rt_irq_pending = pending;
            } else {
                KtPollRecorder rec;
                go();
                EXPECT_EQ(kt_poll_offsets(), c.polls);
            }
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        run(c, [&] { tick(); });
    }
    // The scan of a mask with bit 0 alone: thirteen clear bits, each a JMP
    // back at 1351h, then the effect (off: it returns at once), the length.
    std::vector<uint16_t> polls(13, 0x1351);
    polls.push_back(0x136F);
    polls.push_back(0x0D5F);
    const Case scan = {"the scan of bit 0", {{0x05, 3, 0xFF}}, {0x80}, 0, 1, 89, polls};
    SCOPED_TRACE(scan.name);
    run(scan, [&] {
        put_word(PMD_RHYTHM_POINTER, (uint16_t)(pattern_at(0) + 1));
        cpu->di = R;
        cpu->si = SEQ;
        cpu->bx = 0x0001;
        ASSERT_TRUE(call(pmdb2_1345));
    });
}

// ---------------------------------------------------------------------------
// Rhythm commands.

struct CmdCase {
    const char* name;
    TranslatedFn fn;
    KtBytes operands;
    std::vector<std::pair<uint16_t, uint8_t>> before, after;
    const char* writes;
};

TEST_F(Pmdb2Rhythm, RhythmCommandsAsTable) {
    const CmdCase cases[] = {
        {"key 05h refreshes drums 1 and 3", pmd_cmd_rhythm_key, {0x05},
         {{PMD_RHYTHM_KEY_MASK, 0x3F}, {0x31C9, 0xDA}, {0x31CB, 0x9C}, {PMD_RHYTHM_LEVELS, 0x00}},
         {{PMD_RHYTHM_LEVELS, 0x05}}, "18=da 1a=9c 10=05"},
        {"dump 81h", pmd_cmd_rhythm_key, {0x81}, {{PMD_RHYTHM_LEVELS, 0xFF}}, {{PMD_RHYTHM_LEVELS, 0x7E}}, "10=81"},
        {"key masked to 0", pmd_cmd_rhythm_key, {0x05}, {{PMD_RHYTHM_KEY_MASK, 0x00}, {PMD_RHYTHM_LEVELS, 0}},
         {{PMD_RHYTHM_LEVELS, 0}}, ""},
        {"key during a fade", pmd_cmd_rhythm_key, {0x81},
         {{PMD_FADE_LEVEL, 0x80}, {PMD_RHYTHM_TOTAL, 0x3F}}, {}, "11=1f 10=81"},
        {"level 3Ah on C5h", pmd_cmd_rhythm_level, {0x3A}, {{0x31C9, 0xC5}}, {{0x31C9, 0xDA}}, "18=da"},
        {"pan 41h on DFh", pmd_cmd_rhythm_pan, {0x41}, {{0x31CA, 0xDF}}, {{0x31CA, 0x5F}}, "19=5f"},
        {"level add 1Eh + 05h", pmd_cmd_rhythm_level_add, {0x03, 0x05}, {{0x31CB, 0xDE}}, {{0x31CB, 0xDF}}, "1a=df"},
        {"level add 02h - 4", pmd_cmd_rhythm_level_add, {0x01, 0xFC}, {{0x31C9, 0x42}}, {{0x31C9, 0x40}}, "18=40"},
        {"level add drum 7 stays in the shadows", pmd_cmd_rhythm_level_add, {0x07, 0x01},
         {{PMD_RHYTHM_TOTAL, 0x20}}, {{PMD_RHYTHM_TOTAL, 0x21}}, "1e=21"},
        {"level add drum 9 writes nothing", pmd_cmd_rhythm_level_add, {0x09, 0x01},
         {{0x31D1, 0x12}}, {{0x31D1, 0x12}}, ""},
        {"level add 1Dh + 03h reaches 20h: 1Fh", pmd_cmd_rhythm_level_add, {0x02, 0x03}, {{0x31CA, 0x5D}},
         {{0x31CA, 0x5F}}, "19=5f"},
        {"level add 1Dh + 02h stays", pmd_cmd_rhythm_level_add, {0x02, 0x02}, {{0x31CA, 0x5D}},
         {{0x31CA, 0x5F}}, "19=5f"},
        {"total 3Fh with reduction 40h", pmd_cmd_rhythm_total_level, {0x3F},
         {{PMD_RHYTHM_VOLUME_DOWN, 0x40}}, {{PMD_RHYTHM_TOTAL, 0x2F}}, "11=2f"},
        {"total 3Fh with reduction and fade", pmd_cmd_rhythm_total_level, {0x3F},
         {{PMD_RHYTHM_VOLUME_DOWN, 0x40}, {PMD_FADE_LEVEL, 0x80}}, {{PMD_RHYTHM_TOTAL, 0x2F}}, "11=17"},
        {"total add 3Eh + 05h", pmd_cmd_rhythm_total_level_add, {0x05}, {{PMD_RHYTHM_TOTAL, 0x3E}},
         {{PMD_RHYTHM_TOTAL, 0x3F}}, "11=3f"},
        {"total add 02h - 5", pmd_cmd_rhythm_total_level_add, {0xFB}, {{PMD_RHYTHM_TOTAL, 0x02}},
         {{PMD_RHYTHM_TOTAL, 0x00}}, "11=00"},
    };
    const uint16_t OPS = 0x5000;
    for (const CmdCase& c : cases) {
        SCOPED_TRACE(c.name);
        put_byte(PMD_RHYTHM_KEY_MASK, 0xFF);
        put_byte(PMD_FADE_LEVEL, 0);
        put_byte(PMD_RHYTHM_VOLUME_DOWN, 0);
        for (auto& s : c.before) put_byte(s.first, s.second);
        KtBytes ops = c.operands;
        ops.push_back(0x80);
        kt_poke_bytes(*cpu, kt_lin(seg, OPS), ops);
        cpu->si = OPS;
        cpu->di = R;
        cpu->ax = 0xA500;  // AH as a caller leaves it: the commands read AL only
        kt_opna_record();
        std::string err = kt_pmd_stderr([&] { ASSERT_TRUE(call(c.fn)); });
        EXPECT_EQ(kt_opna_text(kt_opna_writes()), c.writes);
        for (auto& s : c.after) EXPECT_EQ(byte_at(s.first), s.second) << std::hex << s.first;
        EXPECT_EQ(cpu->si, OPS + c.operands.size());
    }
}

// A level change for a drum index above 7 is ignored with its two operands,
// logged the first time only.
TEST_F(Pmdb2Rhythm, LevelAddPastTheDrumsIsLoggedOnce) {
    const uint16_t OPS = 0x5000;
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        kt_poke_bytes(*cpu, kt_lin(seg, OPS), {0x08, 0x01, 0x80});
        cpu->si = OPS;
        cpu->di = R;
        kt_opna_record();
        std::string err = kt_pmd_stderr([&] { ASSERT_TRUE(call(pmd_cmd_rhythm_level_add)); });
        EXPECT_EQ(kt_opna_text(kt_opna_writes()), "");
        EXPECT_EQ(cpu->si, OPS + 2);
        EXPECT_EQ(err.find("rhythm level change for drum 8") != std::string::npos, round == 0) << err;
    }
}

// The drum level and output bits commands share their second half, from
// the drum's index to the chip write fourteen instructions: the write's
// first polling point comes that many after the half begins, which the
// output bits enter by their jump back at 1666h.
TEST_F(Pmdb2Rhythm, DrumLevelAndOutputShareTheirSecondHalf) {
    const uint16_t OPS = 0x5000;
    auto polls_of = [&](uint8_t operand, TranslatedFn fn) {
        put_byte(OPS, operand);
        cpu->si = OPS;
        cpu->di = R;
        rt_set_dh(cpu, 0x18);
        rt_set_dl(cpu, 0x00);
        KtPollRecorder rec;
        const uint64_t before = cpu->cycles;
        EXPECT_TRUE(call(fn));
        std::vector<std::pair<uint16_t, uint64_t>> out;
        for (const KtPoll& p : kt_polls()) out.push_back({(uint16_t)p.key, p.cycles - before});
        return out;
    };
    // The chip write alone: its first polling point after k instructions.
    const auto write = polls_of(0, pmd_write_opna);
    ASSERT_FALSE(write.empty());
    const uint64_t k = write[0].second;
    const auto level = polls_of(0x3A, pmd_cmd_rhythm_level);
    ASSERT_FALSE(level.empty());
    EXPECT_EQ(level[0], std::make_pair(write[0].first, 4 + 14 + k));
    const auto output = polls_of(0x41, pmd_cmd_rhythm_pan);
    ASSERT_GE(output.size(), 2u);
    EXPECT_EQ(output[0], std::make_pair((uint16_t)0x1666, (uint64_t)8));
    EXPECT_EQ(output[1], std::make_pair(write[0].first, 8 + 14 + k));
}

// The key command waits word 31ECh loop passes when the next byte is the
// key command again, and not otherwise; a masked-out key does not wait.
TEST_F(Pmdb2Rhythm, KeyWaitsBeforeAFollowingKey) {
    struct Case {
        KtBytes bytes;
        uint16_t delay;
        size_t passes;
    } cases[] = {{{0x01, 0xEB, 0x02}, 5, 5}, {{0x01, 0xEA}, 5, 0}, {{0x00, 0xEB}, 5, 0}, {{0x01, 0xEB}, 83, 83}};
    for (const Case& c : cases) {
        put_word(PMD_DELAY_TICKS, c.delay);
        kt_poke_bytes(*cpu, kt_lin(seg, 0x5000), c.bytes);
        cpu->si = 0x5000;
        uint64_t before = cpu->cycles;
        {
            KtPollRecorder rec;
            ASSERT_TRUE(call(pmd_cmd_rhythm_key));
            EXPECT_EQ(kt_poll_count(0x15F8), c.passes) << c.delay;
        }
        EXPECT_GE(cpu->cycles - before, (uint64_t)c.passes);
    }
}

// The FM effect command from an SSG part gives the part its channel and
// bank back, whatever the effect routines selected.
TEST_F(Pmdb2Rhythm, FmEffectCommandRestoresChannelAndBank) {
    struct Case {
        uint8_t effect, channel, bank;
        uint16_t address, data;  // the current bank's ports
    } cases[] = {
        {0x01, 2, 0, 0x0188, 0x018A},
        {0x00, 2, 0, 0x0188, 0x018A},
        {0x01, 1, 1, 0x018C, 0x018E},
        {0x00, 3, 1, 0x018C, 0x018E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "effect " << (int)c.effect << " bank " << (int)c.bank);
        if (c.bank)
            ASSERT_TRUE(call(pmd_select_bank2));
        else
            ASSERT_TRUE(call(pmd_select_bank1));
        put_byte(PMD_CHANNEL, c.channel);
        kt_poke_bytes(*cpu, kt_lin(seg, 0x5000), {c.effect});
        cpu->si = 0x5000;
        cpu->di = PMD_REC_SSG2;
        ASSERT_TRUE(call(pmd_cmd_fm_effect));
        EXPECT_EQ(byte_at(PMD_CHANNEL), c.channel);
        EXPECT_EQ(byte_at(PMD_BANK), c.bank);
        EXPECT_EQ(word_at(PMD_PORT_ADDRESS), c.address);
        EXPECT_EQ(word_at(PMD_PORT_DATA), c.data);
        EXPECT_EQ(cpu->di, PMD_REC_SSG2);
        EXPECT_EQ(cpu->si, 0x5001);
        EXPECT_EQ(byte_at(PMD_FM_EFFECT_ON), c.effect ? 1 : 0);
    }
}

}  // namespace

}  // namespace pmdb2_rhythm_test
