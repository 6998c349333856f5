// The FM and SSG part loops as tables of byte code: inactive and masked
// parts (the masked SSG part's channel reclaim at command DAh), lengths and
// key-off thresholds, the end byte, the command dispatch with its two guards
// (a slot past the table, the read bound), the loop count over full loops,
// the FM loop's inner entries, and the portamento commands that end a
// part's turn.
#include <gtest/gtest.h>

#include "tests/support/kt_pmd.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_part_test {

namespace {

constexpr uint16_t DATA = 0x4000;      // sequence data of the tests
constexpr uint16_t HANDLERS = 0xA400;  // command handlers of the tests (no entries)
constexpr uint16_t NOTED = 0xA3F0;     // what the handlers note

class Pmdb2Part : public KtPmdTest {
  protected:
    void SetUp() override {
        KtPmdTest::SetUp();
        kt_pmd_put_fm_tables(image);
        kt_pmd_put_pitch_commands(image);
        place();
        cpu->flags = 0x0002;
    }
    static uint16_t rec(int n) { return (uint16_t)(PMD_PART_RECORDS + PMD_PART_RECORD_SIZE * n); }
    void put_bytes(uint16_t off, const KtBytes& b) { kt_poke_bytes(*cpu, kt_lin(seg, off), b); }
    // A fresh FM record n (defaults of the song start) reading at `at`.
    void fm_record(uint16_t r, uint16_t at) {
        for (int i = 0; i < PMD_PART_RECORD_SIZE; i++) put_byte((uint16_t)(r + i), 0);
        put_word(r, at);
        put_byte((uint16_t)(r + 0x04), 1);
        put_byte((uint16_t)(r + 0x12), 108);
        put_byte((uint16_t)(r + 0x2F), 0xC0);
        put_byte((uint16_t)(r + 0x38), 0xF0);
        put_byte((uint16_t)(r + 0x39), 0xFF);
        put_byte((uint16_t)(r + 0x33), 0x80);
        put_byte((uint16_t)(r + 0x3C), 0xFF);
    }
    // One tick of FM part r on channel `channel` of bank 1.
    bool fm_tick(uint16_t r, uint8_t channel = 1) {
        EXPECT_TRUE(call(pmd_select_bank1));
        put_byte(PMD_CHANNEL, channel);
        cpu->di = r;
        return call(pmd_fm_part);
    }
    // A handler at HANDLERS + 16 k: INC BYTE [NOTED + k]; RET.
    uint16_t noting_handler(int k) {
        uint16_t at = (uint16_t)(HANDLERS + 16 * k);
        uint16_t n = (uint16_t)(NOTED + k);
        put_bytes(at, {0xFE, 0x06, (uint8_t)n, (uint8_t)(n >> 8), 0xC3});
        put_byte(n, 0);
        return at;
    }
    void put_handler(uint16_t table, uint8_t command, uint16_t handler) {
        put_word((uint16_t)(table + 2 * (0xFF - command)), handler);
    }
};

TEST_F(Pmdb2Part, InactiveRecordIsLeftUntouched) {
    for (TranslatedFn loop : {pmd_fm_part, pmd_ssg_part}) {
        for (int i = 0; i < PMD_PART_RECORD_SIZE; i++) put_byte((uint16_t)(rec(0) + i), (uint8_t)(i == 0 || i == 1 ? 0 : 0x5A));
        put_byte(PMD_LOOP_ACCUMULATOR, 0x03);
        put_byte(PMD_TIE, 1);
        put_byte(PMD_ONE_NOTE_VOLUME, 1);
        kt_opna_record();
        cpu->di = rec(0);
        put_byte(PMD_CHANNEL, 1);
        ASSERT_TRUE(call(loop));
        EXPECT_TRUE(kt_opna_writes().empty());
        EXPECT_EQ(byte_at(PMD_LOOP_ACCUMULATOR), 0x03);
        EXPECT_EQ(byte_at(PMD_TIE), 1);
        EXPECT_EQ(byte_at(PMD_ONE_NOTE_VOLUME), 1);
        for (int i = 2; i < PMD_PART_RECORD_SIZE; i++) EXPECT_EQ(byte_at((uint16_t)(rec(0) + i)), 0x5A) << i;
    }
}

// A note's length in ticks, with the threshold of the early key-off.
TEST_F(Pmdb2Part, NoteLengthsAndKeyOffThresholds) {
    struct Case {
        const char* name;
        uint8_t length, fixed, fraction;
        uint8_t next;          // the byte after the note
        uint8_t key_state;     // +3Ch before the tick that reads the note
        int ticks_to_next;     // ticks until the next event is read
        int keyoff_tick;       // tick (from 1 after the note) of the early key-off, 0 none
    } cases[] = {
        {"length 3, no threshold: keyed off at its last tick", 3, 0, 0, 0x80, 0xFF, 3, 3},
        {"length 0 lasts 256 ticks", 0, 0, 0, 0x80, 0xFF, 256, 256},
        {"fixed 2: key-off at counter 2", 6, 2, 0, 0x80, 0xFF, 6, 4},
        {"fraction 80h of 30: 15 + 1", 30, 1, 0x80, 0x80, 0xFF, 30, 14},
        {"next byte FBh: no early key-off", 6, 2, 0, 0xFB, 0xFF, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        place();
        cpu->flags = 0x0002;
        put_handler(PMD_FM_COMMAND_TABLE, 0xFB, noting_handler(0));
        KtBytes data = {0x40, c.length, c.next, 0x80};
        put_bytes(DATA, data);
        fm_record(rec(0), DATA);
        put_byte((uint16_t)(rec(0) + 0x3E), c.fixed);
        put_byte((uint16_t)(rec(0) + 0x3F), c.fraction);
        ASSERT_TRUE(fm_tick(rec(0)));
        uint8_t want_threshold = c.fraction ? (uint8_t)((c.length * c.fraction >> 8) + c.fixed) : c.fixed;
        EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x05)), want_threshold);
        EXPECT_EQ(word_at(rec(0)), DATA + 2);
        EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x3C)), 0);
        int keyoff_seen = 0;
        for (int t = 1; t <= c.ticks_to_next; t++) {
            kt_opna_record();
            ASSERT_TRUE(fm_tick(rec(0)));
            bool keyed_off = false;
            for (const KtOpnaWrite& w : kt_opna_writes())
                if (w.reg == 0x28 && (w.value & 0xF0) == 0) keyed_off = true;
            if (keyed_off && !keyoff_seen) keyoff_seen = t;
            if (t < c.ticks_to_next) {
                ASSERT_EQ(word_at(rec(0)), DATA + 2) << "tick " << t;
                ASSERT_EQ(byte_at((uint16_t)(rec(0) + 0x32)), 0) << "tick " << t;
            }
        }
        EXPECT_EQ(keyoff_seen, c.keyoff_tick);
        // The next event has been read at the last tick: the end byte.
        EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x32)), 3);
        EXPECT_EQ(byte_at(NOTED), c.next == 0xFB ? 1 : 0);
    }
}

TEST_F(Pmdb2Part, KeyStateBitZeroSkipsTheEarlyKeyOff) {
    put_bytes(DATA, {0x40, 4, 0x80});
    fm_record(rec(0), DATA);
    put_byte((uint16_t)(rec(0) + 0x3E), 3);
    ASSERT_TRUE(fm_tick(rec(0)));
    put_byte((uint16_t)(rec(0) + 0x3C), 0x01);
    kt_opna_record();
    ASSERT_TRUE(fm_tick(rec(0)));  // counter 3: at the threshold
    EXPECT_TRUE(kt_opna_writes().empty());
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x3C)), 0x01);
}

// The threshold routine on its own keeps every register and the flags of
// its last operation are those of the sum.
TEST_F(Pmdb2Part, KeyOffThresholdKeepsAx) {
    put_byte((uint16_t)(rec(0) + 0x04), 30);
    put_byte((uint16_t)(rec(0) + 0x3E), 0xF8);
    put_byte((uint16_t)(rec(0) + 0x3F), 0x80);
    cpu->di = rec(0);
    cpu->ax = 0x1234;
    ASSERT_TRUE(call(pmd_keyoff_threshold));
    EXPECT_EQ(cpu->ax, 0x1234);
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x05)), 0x07);  // 15 + F8h, carry dropped
}

TEST_F(Pmdb2Part, EndByteWithoutLoopAddressEndsThePartAndStillRunsThePerTickWork) {
    put_bytes(DATA, {0x80});
    fm_record(rec(0), DATA);
    put_word((uint16_t)(rec(0) + 0x06), 0x2000 | 618);
    put_byte((uint16_t)(rec(0) + 0x1C), 0x09);  // pitch LFO; the portamento bit is cleared at the event
    put_byte((uint16_t)(rec(0) + 0x19), 1);
    put_byte((uint16_t)(rec(0) + 0x15), 1);
    put_byte((uint16_t)(rec(0) + 0x16), 5);
    put_byte((uint16_t)(rec(0) + 0x17), 0xFF);
    put_byte(PMD_LOOP_ACCUMULATOR, 3);
    kt_opna_record();
    ASSERT_TRUE(fm_tick(rec(0)));
    EXPECT_EQ(word_at(rec(0)), DATA);  // left on the end byte
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x32)), 3);
    EXPECT_EQ(byte_at(PMD_LOOP_ACCUMULATOR), 3);
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x04)), 0);
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x1C)), 0x01);
    // The LFO moved and the pitch was written in the same tick.
    EXPECT_EQ(word_at((uint16_t)(rec(0) + 0x0A)), 5);
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "a4=22 a0=6f");
    // The counter runs down through 255 ticks, then the end byte again.
    for (int t = 0; t < 255; t++) ASSERT_TRUE(fm_tick(rec(0)));
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x04)), 1);
    ASSERT_TRUE(fm_tick(rec(0)));
    EXPECT_EQ(word_at(rec(0)), DATA);
    // With a loop address the part goes on there: +32h = 1.
    put_bytes(DATA + 8, {0x45, 2, 0x80});
    put_word((uint16_t)(rec(0) + 0x02), DATA + 8);
    put_byte((uint16_t)(rec(0) + 0x04), 1);
    put_byte(PMD_LOOP_ACCUMULATOR, 3);
    ASSERT_TRUE(fm_tick(rec(0)));
    EXPECT_EQ(word_at(rec(0)), DATA + 10);
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x32)), 1);
    EXPECT_EQ(byte_at(PMD_LOOP_ACCUMULATOR), 1);
}

// A masked FM part reads its data silently; bit 1 alone is dropped at the
// first boundary at which the FM effect is over.
TEST_F(Pmdb2Part, MaskedFmPartReadsSilentlyAndSoundsAgainAfterTheEffect) {
    put_bytes(DATA, {KT_PMD_CMD_TRANSPOSE, 0x01, 0x40, 2, 0x42, 2, 0x44, 3, 0x80});
    fm_record(rec(5), DATA);
    put_byte((uint16_t)(rec(5) + 0x3B), 0x02);
    put_word((uint16_t)(rec(5) + 0x06), 0x1234);
    put_byte(PMD_FM_EFFECT_ON, 1);
    put_byte(PMD_TIE, 1);
    put_byte(PMD_ONE_NOTE_VOLUME, 1);
    kt_opna_record();
    ASSERT_TRUE(call(pmd_select_bank2));
    put_byte(PMD_CHANNEL, 3);
    cpu->di = rec(5);
    ASSERT_TRUE(call(pmd_fm_part));
    EXPECT_TRUE(kt_opna_writes().empty());
    EXPECT_EQ(word_at((uint16_t)(rec(5) + 0x06)), 0);  // the note stores 0
    EXPECT_EQ(byte_at((uint16_t)(rec(5) + 0x04)), 2);  // and its length
    EXPECT_EQ(byte_at((uint16_t)(rec(5) + 0x13)), 1);  // commands still run
    EXPECT_EQ(byte_at((uint16_t)(rec(5) + 0x05)), 0);  // no threshold computed
    EXPECT_EQ(byte_at(PMD_TIE), 0);
    EXPECT_EQ(byte_at(PMD_ONE_NOTE_VOLUME), 0);
    // Mid-note: only the counter.
    cpu->di = rec(5);
    ASSERT_TRUE(call(pmd_fm_part));
    EXPECT_EQ(byte_at((uint16_t)(rec(5) + 0x04)), 1);
    // The effect still plays at the boundary: the next note silent too.
    cpu->di = rec(5);
    ASSERT_TRUE(call(pmd_fm_part));
    EXPECT_TRUE(kt_opna_writes().empty());
    EXPECT_EQ(byte_at((uint16_t)(rec(5) + 0x3B)), 0x02);
    // Effect over: at the next boundary the part sounds with that note.
    put_byte(PMD_FM_EFFECT_ON, 0);
    cpu->di = rec(5);
    ASSERT_TRUE(call(pmd_fm_part));  // counter 2 -> 1
    EXPECT_TRUE(kt_opna_writes().empty());
    cpu->di = rec(5);
    ASSERT_TRUE(call(pmd_fm_part));
    EXPECT_EQ(byte_at((uint16_t)(rec(5) + 0x3B)), 0);
    // Note 44h transposed by 1: semitone 5 at block 4.
    EXPECT_EQ(word_at((uint16_t)(rec(5) + 0x06)), 0x2000 | kt_pmd_fnumbers[5]);
    std::string w = kt_opna_text(kt_opna_writes());
    EXPECT_NE(w.find("2:a6=23"), std::string::npos) << w;
    EXPECT_NE(w.find("28=f6"), std::string::npos) << w;  // key-on of FM 6 (second bank)
    // Another mute bit keeps the part silent.
    put_bytes(DATA + 16, {0x40, 2, 0x80});
    fm_record(rec(5), DATA + 16);
    put_byte((uint16_t)(rec(5) + 0x3B), 0x03);
    kt_opna_record();
    cpu->di = rec(5);
    ASSERT_TRUE(call(pmd_fm_part));
    EXPECT_TRUE(kt_opna_writes().empty());
    EXPECT_EQ(byte_at((uint16_t)(rec(5) + 0x3B)), 0x01);
}

// pmd_ssg_reclaim on its own: which mute states take the channel back.
TEST_F(Pmdb2Part, SsgReclaimTakesTheChannelBackOnlyFromAFinishedEffect) {
    struct Case {
        const char* name;
        uint8_t mute, own_effect, al;
        bool carry;
        uint8_t mute_after;
    } cases[] = {
        {"effect bit only, effect over, note", 0x02, 0, 0x45, true, 0x00},
        {"a rest never reclaims", 0x02, 0, 0x4F, false, 0x02},
        {"masked by the mask service", 0x03, 0, 0x45, false, 0x03},
        {"other bits keep it silent", 0x06, 0, 0x45, false, 0x04},
        {"no effect bit", 0x04, 0, 0x45, false, 0x04},
        {"own effect 2 still plays", 0x02, 2, 0x45, false, 0x02},
        {"command DAh", 0x02, 0, 0xDA, true, 0x00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cpu->di = rec(6);
        put_byte((uint16_t)(rec(6) + 0x3B), c.mute);
        put_byte(PMD_OWN_EFFECT_STATE, c.own_effect);
        cpu->ax = (uint16_t)(0x9900 | c.al);
        ASSERT_TRUE(call(pmd_ssg_reclaim));
        EXPECT_EQ((cpu->flags & RT_CF) != 0, c.carry);
        EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x3B)), c.mute_after);
        EXPECT_EQ(rt_lo(cpu->ax), c.al);
    }
    // 0D0Ah starts at the rest test; 0D29h is the RET.
    put_byte((uint16_t)(rec(6) + 0x3B), 0x03);
    cpu->ax = 0x0045;
    ASSERT_TRUE(call(pmdb2_0d0a));
    EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x3B)), 0x01);
    EXPECT_FALSE(cpu->flags & RT_CF);
    ASSERT_TRUE(call(pmdb2_0d29));
}

// A masked SSG part's rest keeps its channel masked: pitch 0, length set.
TEST_F(Pmdb2Part, MaskedSsgPartReadsItsRestSilently) {
    put_bytes(DATA, {0x0F, 5, 0x80});
    fm_record(rec(6), DATA);
    put_byte((uint16_t)(rec(6) + 0x3B), 0x02);
    put_word((uint16_t)(rec(6) + 0x06), 0x0123);
    put_byte((uint16_t)(rec(6) + 0x1C), 0x08);
    kt_opna_record();
    cpu->di = rec(6);
    put_byte(PMD_CHANNEL, 1);
    ASSERT_TRUE(call(pmd_ssg_part));
    EXPECT_TRUE(kt_opna_writes().empty());
    EXPECT_EQ(word_at((uint16_t)(rec(6) + 0x06)), 0);
    EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x04)), 5);
    EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x1C)), 0);
    EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x3B)), 0x02);
    EXPECT_EQ(word_at(rec(6)), DATA + 2);
    // 0CC3h: the end byte with SI on it.
    put_byte((uint16_t)(rec(6) + 0x32), 0);
    cpu->si = DATA + 2;
    cpu->di = rec(6);
    ASSERT_TRUE(call(pmdb2_0cc3));
    EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x32)), 3);
    EXPECT_EQ(word_at(rec(6)), DATA + 2);
}

// FFh runs the table's first word, C4h its sixtieth; a slot past the table
// is called when its word is an entry of the driver and ends the part when
// it is not.
TEST_F(Pmdb2Part, DispatchByCommandByteAndSlotsPastTheTable) {
    put_handler(PMD_FM_COMMAND_TABLE, 0xFF, noting_handler(0));
    put_handler(PMD_FM_COMMAND_TABLE, 0xC4, noting_handler(1));
    put_handler(PMD_SSG_COMMAND_TABLE, 0xFF, noting_handler(2));
    put_handler(PMD_SSG_COMMAND_TABLE, 0xC4, noting_handler(3));
    put_handler(PMD_RHYTHM_COMMAND_TABLE, 0xFF, noting_handler(4));
    struct Case {
        TranslatedFn dispatch;
        uint8_t command;
        int noted;
    } cases[] = {
        {pmd_fm_dispatch, 0xFF, 0}, {pmd_fm_dispatch, 0xC4, 1}, {pmd_ssg_dispatch, 0xFF, 2},
        {pmd_ssg_dispatch, 0xC4, 3}, {pmd_rhythm_dispatch, 0xFF, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noted);
        cpu->ax = c.command;
        cpu->di = rec(0);
        ASSERT_TRUE(call(c.dispatch));
        for (int k = 0; k < 5; k++) EXPECT_EQ(byte_at((uint16_t)(NOTED + k)), k <= c.noted ? 1 : 0) << k;
    }
    // Called by anything but the translated part loops (a loop still run by
    // the interpreter, which would read the byte again), a slot past the
    // table is called as it stands, whatever its word.
    put_handler(PMD_RHYTHM_COMMAND_TABLE, 0xFF, noting_handler(5));
    put_byte((uint16_t)(rec(0) + 0x32), 0);
    cpu->ax = 0xC3;
    cpu->si = DATA + 1;
    cpu->di = rec(0);
    ASSERT_TRUE(call(pmd_fm_dispatch));
    EXPECT_EQ(byte_at((uint16_t)(NOTED + 5)), 1);
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x32)), 0);
    EXPECT_EQ(cpu->si, DATA + 1);
    // C3h from the FM table: the rhythm table's first word (the handler of
    // the rhythm part's FFh), an entry of the driver: the transposition
    // with its operand.
    put_handler(PMD_RHYTHM_COMMAND_TABLE, 0xFF, 0x146C);
    put_bytes(DATA, {0xC3, 0x07, 0x0F, 3, 0x80});
    fm_record(rec(0), DATA);
    ASSERT_TRUE(fm_tick(rec(0)));
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x13)), 0x07);
    EXPECT_EQ(word_at(rec(0)), DATA + 4);
    // The same slot naming no routine: the part ends on the command byte,
    // once logged; the per-tick work still runs.
    put_handler(PMD_RHYTHM_COMMAND_TABLE, 0xFF, 0x4A4A);
    for (int round = 0; round < 2; round++) {
        fm_record(rec(0), DATA);
        put_byte((uint16_t)(rec(0) + 0x1C), 0x02);  // the volume LFO: the volume is written
        put_byte(PMD_LOOP_ACCUMULATOR, 3);
        kt_opna_record();
        std::string err = kt_pmd_stderr([&] { ASSERT_TRUE(fm_tick(rec(0))); });
        EXPECT_EQ(word_at(rec(0)), DATA);
        EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x32)), 3);
        EXPECT_EQ(byte_at(PMD_LOOP_ACCUMULATOR), 3);
        EXPECT_FALSE(kt_opna_writes().empty());
        size_t logged = err.find("command C3h lies past the command table at 0DBEh");
        if (round == 0)
            EXPECT_NE(logged, std::string::npos) << err;
        else
            EXPECT_EQ(logged, std::string::npos) << err;
    }
    // Past the SSG table: a code word taken as an offset. The masked SSG
    // loop ends the part the same way.
    put_word((uint16_t)(PMD_SSG_COMMAND_TABLE + 120), 0x4B4B);
    fm_record(rec(6), DATA);
    put_byte((uint16_t)(rec(6) + 0x3B), 0x01);
    std::string err = kt_pmd_stderr([&] {
        cpu->di = rec(6);
        put_byte(PMD_CHANNEL, 1);
        ASSERT_TRUE(call(pmd_ssg_part));
    });
    EXPECT_EQ(word_at(rec(6)), DATA);
    EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x32)), 3);
    EXPECT_NE(err.find("command C3h lies past the command table at 0EAEh"), std::string::npos) << err;
}

// A loop of commands only: 65536 command and end bytes in one tick end the
// part, once logged.
TEST_F(Pmdb2Part, ReadBoundEndsAPartOfCommandsOnly) {
    put_bytes(DATA, {KT_PMD_CMD_TRANSPOSE, 0x02, 0x80});
    for (int masked = 0; masked < 2; masked++) {
        SCOPED_TRACE(masked ? "masked" : "sounding");
        fm_record(rec(1), DATA);
        put_word((uint16_t)(rec(1) + 0x02), DATA);
        put_byte((uint16_t)(rec(1) + 0x3B), (uint8_t)masked);
        std::string err = kt_pmd_stderr([&] { ASSERT_TRUE(fm_tick(rec(1), 2)); });
        EXPECT_EQ(byte_at((uint16_t)(rec(1) + 0x32)), 3);
        // 32768 passes of two bytes: the last byte read was the end byte.
        EXPECT_EQ(word_at(rec(1)), DATA + 2);
        EXPECT_EQ(byte_at((uint16_t)(rec(1) + 0x13)), 2);
        EXPECT_EQ(err.find("read 65536 command bytes") != std::string::npos, masked == 0) << err;
    }
}

// The play step over a part that loops: the loop count after full loops and
// when every part has ended.
TEST_F(Pmdb2Part, LoopCountWithAnActivePart) {
    KtPmdSong song;
    song.flag = 1;  // FM only
    song.parts = {{0x40, 1, 0x80}, {0x42, 2, 0x80}};
    put_song(song);
    ASSERT_TRUE(call(pmd_song_start));
    uint16_t base = word_at(PMD_MUSIC_AREA);
    put_word((uint16_t)(rec(0) + 0x02), (uint16_t)(base + kt_pmd_song_part_offset(song, 0)));
    put_word((uint16_t)(rec(1) + 0x02), (uint16_t)(base + kt_pmd_song_part_offset(song, 1)));
    auto step = [&] {
        cpu->flags = 0x0002;
        ASSERT_TRUE(call(pmd_play_step));
    };
    step();  // both parts read their notes
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 0);
    step();  // the first part loops; the second has not come to its end
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 0);
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x32)), 1);
    step();  // the second part loops: the first full loop
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 1);
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x32)), 0);
    EXPECT_EQ(byte_at((uint16_t)(rec(1) + 0x32)), 0);
    // After the 255th loop the count is 1 again.
    put_byte(PMD_LOOP_COUNT, 0xFE);
    step();
    step();
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 1);
    // Without loop addresses: FFh once every part has ended.
    put_word((uint16_t)(rec(0) + 0x02), 0);
    put_word((uint16_t)(rec(1) + 0x02), 0);
    for (int i = 0; i < 4 && byte_at(PMD_LOOP_COUNT) != 0xFF; i++) step();
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 0xFF);
}

// The FM effect part with a note: the bank variables come back as they were.
TEST_F(Pmdb2Part, FmEffectStepWithARunningEffectPart) {
    uint16_t area = word_at(PMD_EFFECT_AREA);
    KtPmdVoice v;
    put_word((uint16_t)(area + 0xFE), 0x0200);
    put_bytes((uint16_t)(area + 0x200), kt_pmd_instruments({v}));
    put_bytes(DATA, {0x40, 8, 0x80});
    fm_record(PMD_FM_EFFECT_RECORD, DATA);
    put_word(PMD_PORT_ADDRESS, 0x0188);
    put_word(PMD_PORT_DATA, 0x018A);
    put_byte(PMD_CHANNEL, 2);
    put_byte(PMD_BANK, 0);
    put_byte(PMD_FM_EFFECT_ON, 1);
    kt_opna_record();
    uint16_t sp = cpu->sp;
    ASSERT_TRUE(call(pmd_fm_effect_step));
    EXPECT_EQ(cpu->sp, sp);
    EXPECT_EQ(word_at(PMD_PORT_ADDRESS), 0x0188);
    EXPECT_EQ(word_at(PMD_PORT_DATA), 0x018A);
    EXPECT_EQ(byte_at(PMD_CHANNEL), 2);
    EXPECT_EQ(byte_at(PMD_BANK), 0);
    EXPECT_EQ(word_at(PMD_FM_EFFECT_RECORD), DATA + 2);
    EXPECT_EQ(byte_at(PMD_FM_EFFECT_ON), 1);
    // The note went to FM channel 6: second bank, channel 3.
    std::string w = kt_opna_text(kt_opna_writes());
    EXPECT_NE(w.find("2:a6=22 2:a2=6a"), std::string::npos) << w;
    EXPECT_NE(w.find("28=f6"), std::string::npos) << w;
}

// ---------------------------------------------------------------------------
// Portamento commands.

TEST_F(Pmdb2Part, FmPortamentoEndsThePartsTurnAndTheNextPartStillRuns) {
    KtPmdSong song;
    song.flag = 1;
    song.parts = {{KT_PMD_CMD_FM_PORTAMENTO, 0x40, 0x50, 4, 0x80}, {0x42, 3, 0x80}};
    put_song(song);
    ASSERT_TRUE(call(pmd_song_start));
    uint16_t base = word_at(PMD_MUSIC_AREA);
    kt_opna_record();
    cpu->flags = 0x0002;
    uint16_t sp = cpu->sp;
    ASSERT_TRUE(call(pmd_play_step));
    EXPECT_EQ(cpu->sp, sp);
    // Block 4 to block 5 with equal F-numbers: 618 over 4 ticks.
    EXPECT_EQ(word_at((uint16_t)(rec(0) + 0x0E)), 154);
    EXPECT_EQ(word_at((uint16_t)(rec(0) + 0x10)), 2);
    EXPECT_EQ(word_at((uint16_t)(rec(0) + 0x06)), 0x2000 | 618);  // it sounds at note 1
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x1C)) & 0x08, 0x08);
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x04)), 4);
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x3C)), 0);
    EXPECT_EQ(word_at(rec(0)), base + kt_pmd_song_part_offset(song, 0) + 4);
    // The second part read its note in the same step.
    EXPECT_EQ(word_at(rec(1)), base + kt_pmd_song_part_offset(song, 1) + 2);
    EXPECT_EQ(byte_at((uint16_t)(rec(1) + 0x04)), 3);
    std::string w = kt_opna_text(kt_opna_writes());
    EXPECT_NE(w.find("a4=22 a0=6a 28=f0"), std::string::npos) << w;
    // Each tick the offset grows by the step and one unit of the remainder.
    const int16_t want[] = {155, 310, 464, 618};
    for (int t = 0; t < 4; t++) {
        cpu->flags = 0x0002;
        ASSERT_TRUE(call(pmd_play_step));
        if (t < 3) {
            EXPECT_EQ((int16_t)word_at((uint16_t)(rec(0) + 0x0C)), want[t]) << t;
        }
    }
}

// The FM portamento's change in F-number units, 618 an octave plus the
// difference of the two F-numbers: within a block, up and down across
// blocks; the jump back to the note tail is a polling point (120Dh).
TEST_F(Pmdb2Part, FmPortamentoChangeAcrossBlocks) {
    struct Case {
        const char* name;
        uint8_t note1, note2, length;
        int change;
    } cases[] = {
        {"within block 4", 0x40, 0x45, 4, kt_pmd_fnumbers[5] - kt_pmd_fnumbers[0]},
        {"up a block to another F-number", 0x40, 0x5B, 5, 618 + kt_pmd_fnumbers[11] - kt_pmd_fnumbers[0]},
        {"down two blocks", 0x63, 0x40, 3, -2 * 618 + kt_pmd_fnumbers[0] - kt_pmd_fnumbers[3]},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_bytes(DATA, {KT_PMD_CMD_FM_PORTAMENTO, c.note1, c.note2, c.length, 0x80});
        fm_record(rec(0), DATA);
        KtPollRecorder polls;
        ASSERT_TRUE(fm_tick(rec(0)));
        EXPECT_EQ(kt_poll_count(0x120D), 1u);
        EXPECT_EQ((int16_t)word_at((uint16_t)(rec(0) + 0x0E)), c.change / c.length);
        EXPECT_EQ((int16_t)word_at((uint16_t)(rec(0) + 0x10)), c.change % c.length);
        EXPECT_EQ(word_at(rec(0)), DATA + 4);
    }
}

TEST_F(Pmdb2Part, PortamentoOfLengthZeroLasts256Ticks) {
    put_bytes(DATA, {KT_PMD_CMD_FM_PORTAMENTO, 0x40, 0x50, 0, 0x80});
    fm_record(rec(0), DATA);
    ASSERT_TRUE(fm_tick(rec(0)));
    EXPECT_EQ(word_at((uint16_t)(rec(0) + 0x0E)), 2);    // 618 / 256
    EXPECT_EQ(word_at((uint16_t)(rec(0) + 0x10)), 106);  // remainder
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x04)), 0);
}

TEST_F(Pmdb2Part, MutedPartReadsOnlyThePortamentosFirstNote) {
    put_bytes(DATA, {KT_PMD_CMD_FM_PORTAMENTO, 0x40, 0x50, 4, 0x80});
    fm_record(rec(0), DATA);
    put_byte((uint16_t)(rec(0) + 0x3B), 0x01);
    kt_opna_record();
    ASSERT_TRUE(fm_tick(rec(0)));
    EXPECT_TRUE(kt_opna_writes().empty());
    EXPECT_EQ(word_at(rec(0)), DATA + 4);  // note 2 read as a plain note
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x04)), 4);
    EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x1C)) & 0x08, 0);
}

// The FM loop's inner entries: 0B2Bh reads on at SI as after a command,
// 0B74h writes the volume and ends the turn in the tail.
TEST_F(Pmdb2Part, FmLoopEntriesAfterTheDispatchAndAtTheVolume) {
    struct Case {
        const char* name;
        TranslatedFn entry;
        KtBytes data;
        uint16_t pointer;     // word 00h after the tick, from DATA
        uint8_t loop_state;   // +32h after it (1 before)
        uint8_t accumulator;  // 3148h after it (3 before)
        uint8_t tie_before, tie;  // 313Dh: the note start clears a tie (1), the tail leaves it
        const char* writes;       // registers written, in order
    } cases[] = {
        {"0B2Bh: a note", pmdb2_0b2b, {0x40, 3, 0x80}, 2, 1, 1, 1, 0, "4c a4 a0 28"},
        {"0B2Bh: a note, 313Dh not a tie", pmdb2_0b2b, {0x40, 3, 0x80}, 2, 1, 1, 2, 2, "4c a4 a0 28"},
        {"0B2Bh: the end byte, no per-tick work", pmdb2_0b2b, {0x80}, 0, 3, 3, 1, 1, ""},
        {"0B74h: the volume", pmdb2_0b74, {0x80}, 0, 1, 1, 1, 1, "4c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_bytes(DATA, c.data);
        fm_record(rec(0), DATA + 0x20);
        put_byte((uint16_t)(rec(0) + 0x32), 1);
        put_byte(PMD_LOOP_ACCUMULATOR, 3);
        put_byte(PMD_ONE_NOTE_VOLUME, 1);
        put_byte(PMD_TIE, c.tie_before);
        ASSERT_TRUE(call(pmd_select_bank1));
        put_byte(PMD_CHANNEL, 1);
        kt_opna_record();
        cpu->di = rec(0);
        cpu->si = DATA;
        ASSERT_TRUE(call(c.entry));
        EXPECT_EQ(word_at(rec(0)), DATA + c.pointer);
        EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x32)), c.loop_state);
        EXPECT_EQ(byte_at(PMD_LOOP_ACCUMULATOR), c.accumulator);
        EXPECT_EQ(byte_at(PMD_ONE_NOTE_VOLUME), 0);
        EXPECT_EQ(byte_at(PMD_TIE), c.tie);  // the tail leaves it
        std::string regs;
        for (const KtOpnaWrite& w : kt_opna_writes()) {
            char b[8];
            snprintf(b, sizeof b, "%s%02x", regs.empty() ? "" : " ", w.reg);
            regs += b;
        }
        EXPECT_EQ(regs, c.writes);
    }
}

// The masked FM part's ways to its tail (word 00h := SI, 3148h AND +32h,
// 313Dh and 313Eh := 0): the end byte without a loop address after a
// command, and a command past the table.
TEST_F(Pmdb2Part, MaskedFmPartEndsInTheMaskedTail) {
    put_handler(PMD_RHYTHM_COMMAND_TABLE, 0xFF, 0x4A4A);  // slot of C3h: no routine
    struct Case {
        const char* name;
        KtBytes data;
        bool loops;  // loop address DATA + 8, a rest there
        uint16_t pointer;
        uint8_t loop_state, length;
    } cases[] = {
        {"end byte after a command", {KT_PMD_CMD_TRANSPOSE, 0x03, 0x80}, false, 2, 3, 0},
        {"command past the table", {0xC3, 0x40, 2, 0x80}, false, 0, 3, 0},
        {"end byte, loop address: the rest there", {0x80}, true, 10, 1, 5},
    };
    put_bytes(DATA + 8, {0x0F, 5, 0x80});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_bytes(DATA, c.data);
        fm_record(rec(0), DATA);
        if (c.loops) put_word((uint16_t)(rec(0) + 0x02), DATA + 8);
        put_byte((uint16_t)(rec(0) + 0x3B), 0x01);
        put_byte(PMD_LOOP_ACCUMULATOR, 3);
        put_byte(PMD_TIE, 1);
        put_byte(PMD_ONE_NOTE_VOLUME, 1);
        kt_opna_record();
        kt_pmd_stderr([&] { ASSERT_TRUE(fm_tick(rec(0))); });
        EXPECT_TRUE(kt_opna_writes().empty());
        EXPECT_EQ(word_at(rec(0)), DATA + c.pointer);
        EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x32)), c.loop_state);
        EXPECT_EQ(byte_at((uint16_t)(rec(0) + 0x04)), c.length);
        EXPECT_EQ(byte_at(PMD_LOOP_ACCUMULATOR), c.loop_state);
        EXPECT_EQ(byte_at(PMD_TIE), 0);
        EXPECT_EQ(byte_at(PMD_ONE_NOTE_VOLUME), 0);
    }
}

// The masked SSG part: the end byte's loop, and command DAh, which asks
// whether the part takes its channel back; with it back the part reads on
// as a sounding part (its note sounds), else silently.
TEST_F(Pmdb2Part, MaskedSsgPartLoopsAndReclaimsAtCommandDa) {
    kt_pmd_put_ssg_periods(image);
    place();
    cpu->flags = 0x0002;
    const uint16_t handler = noting_handler(0);
    put_handler(PMD_SSG_COMMAND_TABLE, 0xDA, handler);
    struct Case {
        const char* name;
        KtBytes data;     // at DATA; the loop address DATA + 8 where given
        KtBytes at_loop;  // at DATA + 8
        uint8_t mute, mute_after;
        uint16_t pointer;  // word 00h after the tick, from DATA
        uint8_t loop_state, length;
        uint16_t pitch;
        int noted;
        bool sounds;
    } cases[] = {
        {"end byte, loop address: the rest there", {0x80}, {0x0F, 5, 0x80}, 0x01, 0x01, 10, 1, 5, 0, 0, false},
        {"DAh, the channel back: the note sounds", {0xDA, 0x00, 3, 0x80}, {}, 0x02, 0x00, 3, 0, 3, kt_pmd_ssg_periods[0], 1,
         true},
        {"DAh, still masked: the note silent", {0xDA, 0x00, 3, 0x80}, {}, 0x03, 0x03, 3, 0, 3, 0, 1, false},
        // A rest never takes the channel back, but after DAh took it the
        // part reads on sounding.
        {"DAh, the channel back: a rest after it", {0xDA, 0x0F, 3, 0x80}, {}, 0x02, 0x00, 3, 0, 3, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_bytes(DATA, c.data);
        put_bytes(DATA + 8, c.at_loop);
        fm_record(rec(6), DATA);
        if (!c.at_loop.empty()) put_word((uint16_t)(rec(6) + 0x02), DATA + 8);
        put_byte((uint16_t)(rec(6) + 0x3B), c.mute);
        put_word((uint16_t)(rec(6) + 0x06), 0x0123);
        put_byte(PMD_OWN_EFFECT_STATE, 0);
        put_byte((uint16_t)(NOTED), 0);
        kt_opna_record();
        cpu->di = rec(6);
        put_byte(PMD_CHANNEL, 1);
        ASSERT_TRUE(call(pmd_ssg_part));
        EXPECT_EQ(word_at(rec(6)), DATA + c.pointer);
        EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x3B)), c.mute_after);
        EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x32)), c.loop_state);
        EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x04)), c.length);
        EXPECT_EQ(word_at((uint16_t)(rec(6) + 0x06)), c.pitch);
        EXPECT_EQ(byte_at(NOTED), c.noted);
        EXPECT_EQ(!kt_opna_writes().empty(), c.sounds) << kt_opna_text(kt_opna_writes());
    }
}

// 0CC3h on the end byte of a masked SSG part whose loop goes to command
// DAh: with the channel back the part reads on sounding, and a handler that
// drops the loop address leaves it on the end byte with the SSG per-tick
// work (the envelope and the volume register) in the same tick.
TEST_F(Pmdb2Part, MaskedSsgEndByteEntryReadsOnSoundingAfterCommandDa) {
    put_handler(PMD_SSG_COMMAND_TABLE, 0xDA, HANDLERS);
    put_bytes(HANDLERS, {0xC7, 0x45, 0x02, 0x00, 0x00, 0xC3});  // MOV WORD [DI+2],0; RET
    put_bytes(DATA, {0x80, 0xDA, 0x80});
    fm_record(rec(6), DATA);
    put_word((uint16_t)(rec(6) + 0x02), DATA + 1);
    put_byte((uint16_t)(rec(6) + 0x3B), 0x02);
    put_byte((uint16_t)(rec(6) + 0x04), 0);
    put_byte(PMD_OWN_EFFECT_STATE, 0);
    kt_opna_record();
    cpu->si = DATA;
    cpu->di = rec(6);
    put_byte(PMD_CHANNEL, 1);
    ASSERT_TRUE(call(pmdb2_0cc3));
    EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x3B)), 0);
    EXPECT_EQ(word_at(rec(6)), DATA + 2);
    EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x32)), 3);
    bool volume = false;
    for (const KtOpnaWrite& w : kt_opna_writes()) volume |= w.reg == 0x08;
    EXPECT_TRUE(volume) << kt_opna_text(kt_opna_writes());
}

// Masked parts of commands only end after their read bound, each part's
// once logged, on the byte last read: the end byte, or the command where
// the loop starts on the end byte.
TEST_F(Pmdb2Part, ReadBoundEndsMaskedParts) {
    put_bytes(DATA, {KT_PMD_CMD_TRANSPOSE, 0x02, 0x80});
    struct Case {
        const char* name;
        TranslatedFn loop;
        int part;
        uint16_t start, pointer;  // from DATA
        const char* logged;
    } cases[] = {
        {"FM", pmd_fm_part, 2, 0, 2, "part 3292h read 65536 command bytes"},
        {"SSG", pmd_ssg_part, 7, 0, 2, "part 33D2h read 65536 command bytes"},
        {"SSG from the end byte", pmd_ssg_part, 8, 2, 0, "part 3412h read 65536 command bytes"},
        {"SSG again: not logged", pmd_ssg_part, 7, 0, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fm_record(rec(c.part), (uint16_t)(DATA + c.start));
        put_word((uint16_t)(rec(c.part) + 0x02), DATA);
        put_byte((uint16_t)(rec(c.part) + 0x3B), 0x01);
        std::string err = kt_pmd_stderr([&] {
            cpu->di = rec(c.part);
            put_byte(PMD_CHANNEL, 2);
            ASSERT_TRUE(call(c.loop));
        });
        EXPECT_EQ(byte_at((uint16_t)(rec(c.part) + 0x32)), 3);
        EXPECT_EQ(word_at(rec(c.part)), DATA + c.pointer);
        EXPECT_EQ(byte_at((uint16_t)(rec(c.part) + 0x13)), 2);
        if (c.logged)
            EXPECT_NE(err.find(c.logged), std::string::npos) << err;
        else
            EXPECT_EQ(err.find("read 65536"), std::string::npos) << err;
    }
}

// A sounding SSG part's tail leaves the tie flag as it is (the masked
// tails clear it), mid-note and after a note of a tie.
TEST_F(Pmdb2Part, SoundingSsgTailLeavesTheTieFlag) {
    kt_pmd_put_ssg_periods(image);
    place();
    cpu->flags = 0x0002;
    put_bytes(DATA, {0x00, 3, 0x80});
    fm_record(rec(6), DATA);
    put_byte((uint16_t)(rec(6) + 0x04), 2);
    put_byte(PMD_TIE, 1);
    put_byte(PMD_ONE_NOTE_VOLUME, 1);
    cpu->di = rec(6);
    put_byte(PMD_CHANNEL, 1);
    ASSERT_TRUE(call(pmd_ssg_part));
    EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x04)), 1);
    EXPECT_EQ(byte_at(PMD_TIE), 1);
    EXPECT_EQ(byte_at(PMD_ONE_NOTE_VOLUME), 0);
}

// The SSG portamento of a sounding part: the note sounds at note 1's
// period, the step and remainder are the plain difference of the two
// periods over the length, and the part's turn ends in the SSG note tail.
// 1244h is its last half: the step and remainder from AX and DX.
TEST_F(Pmdb2Part, SsgPortamentoEndsThePartsTurnInTheSsgNoteTail) {
    kt_pmd_put_ssg_periods(image);
    place();
    cpu->flags = 0x0002;
    put_bytes(DATA, {KT_PMD_CMD_SSG_PORTAMENTO, 0x00, 0x05, 4, 0x80});
    fm_record(rec(6), DATA);
    put_byte((uint16_t)(rec(6) + 0x32), 1);
    put_byte(PMD_LOOP_ACCUMULATOR, 3);
    put_byte(PMD_ONE_NOTE_VOLUME, 1);
    kt_opna_record();
    cpu->di = rec(6);
    put_byte(PMD_CHANNEL, 1);
    {
        // Polling points: the mute test's jump at 1216h (also when the part
        // sounds) and the jump back to the note tail at 1250h.
        KtPollRecorder polls;
        ASSERT_TRUE(call(pmd_ssg_part));
        EXPECT_EQ(kt_poll_count(0x1216), 1u);
        EXPECT_EQ(kt_poll_count(0x1250), 1u);
    }
    const int change = (int)kt_pmd_ssg_periods[5] - (int)kt_pmd_ssg_periods[0];
    EXPECT_EQ(word_at((uint16_t)(rec(6) + 0x06)), kt_pmd_ssg_periods[0]);
    EXPECT_EQ((int16_t)word_at((uint16_t)(rec(6) + 0x0E)), change / 4);
    EXPECT_EQ((int16_t)word_at((uint16_t)(rec(6) + 0x10)), change % 4);
    EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x1C)) & 0x08, 0x08);
    EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x04)), 4);
    EXPECT_EQ(byte_at((uint16_t)(rec(6) + 0x3C)), 0);
    EXPECT_EQ(word_at(rec(6)), DATA + 4);
    EXPECT_EQ(byte_at(PMD_LOOP_ACCUMULATOR), 1);
    EXPECT_EQ(byte_at(PMD_ONE_NOTE_VOLUME), 0);
    // The tone registers of channel A hold note 1's period.
    std::string w = kt_opna_text(kt_opna_writes());
    char tone[32];
    snprintf(tone, sizeof tone, "00=%02x 01=%02x", kt_pmd_ssg_periods[0] & 0xFF, kt_pmd_ssg_periods[0] >> 8);
    EXPECT_NE(w.find(tone), std::string::npos) << w;

    // 1244h: below its return the dispatcher's and the loop's return
    // addresses, which it drops.
    fm_record(rec(7), DATA);
    put_byte((uint16_t)(rec(7) + 0x32), 1);
    put_byte(PMD_LOOP_ACCUMULATOR, 3);
    kt_opna_record();
    cpu->di = rec(7);
    cpu->si = DATA + 9;
    cpu->ax = 0xFFF3;
    cpu->dx = 0x0002;
    put_byte(PMD_CHANNEL, 2);
    const uint16_t sp = cpu->sp;
    rt_push16(cpu, 0xBEEF);
    rt_push16(cpu, 0x1111);
    rt_push16(cpu, 0x2222);
    {
        KtPollRecorder polls;
        rt_call(cpu, pmdb2_1244);
        EXPECT_EQ(kt_poll_count(0x1250), 1u);
    }
    EXPECT_FALSE(rt_check_near_return(cpu, 0xBEEF));
    EXPECT_EQ(cpu->sp, sp);
    EXPECT_EQ(word_at((uint16_t)(rec(7) + 0x0E)), 0xFFF3);
    EXPECT_EQ(word_at((uint16_t)(rec(7) + 0x10)), 0x0002);
    EXPECT_EQ(byte_at((uint16_t)(rec(7) + 0x1C)) & 0x08, 0x08);
    EXPECT_EQ(word_at(rec(7)), DATA + 9);
    EXPECT_EQ(byte_at(PMD_LOOP_ACCUMULATOR), 1);
    EXPECT_FALSE(kt_opna_writes().empty());
}

}  // namespace

}  // namespace pmdb2_part_test
