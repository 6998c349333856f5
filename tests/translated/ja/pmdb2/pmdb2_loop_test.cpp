// The loop commands played through the FM part loop: counted, endless and
// nested loops, the loop exit, the loop point, the FM effect part's base and
// the guard that keeps loop counters out of the driver's own image.
#include <gtest/gtest.h>

#include "tests/support/kt_pmd.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_loop_test {

namespace {

constexpr uint16_t R = 0x3212;
constexpr uint16_t PART = 0x18;  // the first part's data: after the header of a song without instruments

class Pmdb2Loop : public KtPmdTest {
  protected:
    uint16_t base = 0, part = 0;  // song base; the first part's offset from it
    void SetUp() override {
        KtPmdTest::SetUp();
        kt_pmd_put_fm_tables(image);
        kt_pmd_put_loop_commands(image);
        place();
        base = word_at(PMD_MUSIC_AREA);
    }
    // The first part of an FM-only song with `data`, started.
    void song(const KtBytes& data) {
        KtPmdSong s;
        s.flag = 1;
        s.parts = {data};
        put_song(s);
        part = kt_pmd_song_part_offset(s, 0);
        EXPECT_EQ(part, PART);
        cpu->flags = 0x0002;
        ASSERT_TRUE(call(pmd_song_start));
    }
    static KtBytes w(uint16_t v) { return {(uint8_t)v, (uint8_t)(v >> 8)}; }
    static KtBytes cat(std::initializer_list<KtBytes> parts) {
        KtBytes b;
        for (const KtBytes& p : parts) b.insert(b.end(), p.begin(), p.end());
        return b;
    }
    // The notes the part starts over `ticks` play steps.
    std::vector<uint8_t> notes(int ticks) {
        std::vector<uint8_t> v;
        for (int t = 0; t < ticks; t++) {
            bool event = byte_at((uint16_t)(R + 0x04)) == 1;  // the note ends at this tick
            cpu->flags = 0x0002;
            EXPECT_TRUE(call(pmd_play_step));
            // A note read: keyed on; the note byte is the one before its length.
            if (event && byte_at((uint16_t)(R + 0x3C)) == 0) v.push_back(byte_at((uint16_t)(word_at(R) - 2)));
        }
        return v;
    }
};

TEST_F(Pmdb2Loop, CountedLoopPlaysItsBodyNTimes) {
    // p: F9 w | 40 2 | F8 n c j | 42 2 | 80; w = the count byte, j = body - 2.
    for (uint8_t n : {2, 1, 3}) {
        SCOPED_TRACE((int)n);
        uint16_t p = PART;
        song(cat({{KT_PMD_CMD_LOOP_START}, w((uint16_t)(p + 6)), {0x40, 2},
                  {KT_PMD_CMD_LOOP_END, n, 0x55}, w((uint16_t)(p + 1)), {0x42, 2, 0x80}}));
        std::vector<uint8_t> want(n, 0x40);
        want.push_back(0x42);
        EXPECT_EQ(notes(2 * n + 2), want);
        EXPECT_EQ(byte_at((uint16_t)(base + part + 7)), n);  // the counter holds n
    }
}

TEST_F(Pmdb2Loop, LoopExitIsTakenOnTheLastPass) {
    uint16_t p = PART;
    // p: F9 w | 40 2 | F7 w | 44 2 | F8 2 c j | 42 2 | 80
    uint16_t count = (uint16_t)(p + 11);
    song(cat({{KT_PMD_CMD_LOOP_START}, w(count), {0x40, 2}, {KT_PMD_CMD_LOOP_EXIT}, w(count), {0x44, 2},
              {KT_PMD_CMD_LOOP_END, 2, 0}, w((uint16_t)(p + 1)), {0x42, 2, 0x80}}));
    EXPECT_EQ(notes(10), (std::vector<uint8_t>{0x40, 0x44, 0x40, 0x42}));
}

TEST_F(Pmdb2Loop, EndlessLoopMarksThePartAndLeavesTheCounter) {
    uint16_t p = PART;
    // p: F9 w | 40 2 | F7 w | 44 2 | F8 0 c j | 80
    uint16_t count = (uint16_t)(p + 11);
    song(cat({{KT_PMD_CMD_LOOP_START}, w(count), {0x40, 2}, {KT_PMD_CMD_LOOP_EXIT}, w(count), {0x44, 2},
              {KT_PMD_CMD_LOOP_END, 0, 0}, w((uint16_t)(p + 1)), {0x80}}));
    notes(1);
    put_byte((uint16_t)(base + count + 1), 0x07);
    std::vector<uint8_t> got = notes(12);
    EXPECT_EQ(got, (std::vector<uint8_t>{0x44, 0x40, 0x44, 0x40, 0x44, 0x40}));
    EXPECT_EQ(byte_at((uint16_t)(base + count + 1)), 0x07);
    EXPECT_EQ(byte_at((uint16_t)(R + 0x32)), 0);  // reset by the play step's loop-end pass
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 3);         // each pass counts as a full loop
}

TEST_F(Pmdb2Loop, InnerLoopRestartsOnEveryOuterPass) {
    uint16_t p = PART;
    // p: F9 wo | F9 wi | 40 1 | F8 2 c ji | F8 2 c jo | 42 1 | 80
    uint16_t inner = (uint16_t)(p + 9), outer = (uint16_t)(p + 14);
    song(cat({{KT_PMD_CMD_LOOP_START}, w(outer), {KT_PMD_CMD_LOOP_START}, w(inner), {0x40, 1},
              {KT_PMD_CMD_LOOP_END, 2, 0}, w((uint16_t)(p + 4)), {KT_PMD_CMD_LOOP_END, 2, 0},
              w((uint16_t)(p + 1)), {0x42, 1, 0x80}}));
    EXPECT_EQ(notes(5), (std::vector<uint8_t>{0x40, 0x40, 0x40, 0x40, 0x42}));
}

TEST_F(Pmdb2Loop, FmEffectPartTakesItsOffsetsFromTheEffectArea) {
    uint16_t effects = word_at(PMD_EFFECT_AREA);
    put_byte((uint16_t)(effects + 0x21), 0x66);
    put_byte((uint16_t)(base + 0x21), 0x66);
    kt_poke_bytes(*cpu, kt_lin(seg, 0x5000), {0x20, 0x00});
    cpu->si = 0x5000;
    cpu->di = PMD_FM_EFFECT_RECORD;
    ASSERT_TRUE(call(pmd_cmd_loop_start));
    EXPECT_EQ(byte_at((uint16_t)(effects + 0x21)), 0);
    EXPECT_EQ(byte_at((uint16_t)(base + 0x21)), 0x66);
    // The loop end jumps to effects + j + 2.
    kt_poke_bytes(*cpu, kt_lin(seg, 0x5010), {0x03, 0x00, 0x40, 0x00});
    cpu->si = 0x5010;
    ASSERT_TRUE(call(pmd_cmd_loop_end));
    EXPECT_EQ(cpu->si, effects + 0x42);
    cpu->si = 0x5010;
    cpu->di = R;
    ASSERT_TRUE(call(pmd_cmd_loop_end));
    EXPECT_EQ(cpu->si, base + 0x42);
    // The loop point stores the offset after the command.
    cpu->si = 0x1234;
    ASSERT_TRUE(call(pmd_cmd_loop_point));
    EXPECT_EQ(word_at((uint16_t)(R + 0x02)), 0x1234);
}

// A counter offset that reaches below 3B56h writes nothing there.
TEST_F(Pmdb2Loop, CountersBelowTheDataAreasAreNeverWritten) {
    put_byte(0x3000, 2);  // a loop end's count in the image
    std::vector<uint8_t> before(PMD_DATA_AREAS);
    for (uint32_t i = 0; i < PMD_DATA_AREAS; i++) before[i] = byte_at((uint16_t)i);
    std::string err = kt_pmd_stderr([&] {
        // Loop start: base + w + 1 = 3212h + 3Ch (a part record's key state).
        kt_poke_bytes(*cpu, kt_lin(seg, 0x5000), w((uint16_t)(R + 0x3C - 1 - base)));
        cpu->si = 0x5000;
        cpu->di = R;
        ASSERT_TRUE(call(pmd_cmd_loop_start));
        EXPECT_EQ(cpu->si, 0x5002);
        // Loop end with its operands in the image: taken as done.
        cpu->si = 0x3000;
        ASSERT_TRUE(call(pmd_cmd_loop_end));
        EXPECT_EQ(cpu->si, 0x3004);
    });
    for (uint32_t i = 0; i < PMD_DATA_AREAS; i++) ASSERT_EQ(byte_at((uint16_t)i), before[i]) << std::hex << i;
    EXPECT_NE(err.find("would overwrite the driver itself"), std::string::npos) << err;
    // A song that spills past the music area keeps its loops as written.
    kt_poke_bytes(*cpu, kt_lin(seg, 0xF000), {0x02, 0x00, 0x00, 0x00});
    cpu->si = 0xF000;
    ASSERT_TRUE(call(pmd_cmd_loop_end));
    EXPECT_EQ(byte_at(0xF001), 1);
}

}  // namespace

}  // namespace pmdb2_loop_test
