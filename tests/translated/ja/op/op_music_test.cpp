// The opening's music and sound-effect gateway, through fake resident
// drivers that record their calls.
#include <gtest/gtest.h>

#include "tests/support/kt_op.h"
#include "translated/ja/op/op.h"

namespace op_music_test {

namespace {

struct OpMusicTest : KtOpTest {
    void SetUp() override {
        KtOpTest::SetUp();
        place();
    }

    // Sets the board status as op_main leaves it.
    void status(uint8_t s) {
        // The status is held twice, in the fake driver and in the program's byte at 39F0h, and the
        // two have to agree. FFh stands for no board.
        kt_sound.status = s;
        put_byte(0x39F0, s);
    }

    // Gives the recorded calls in order as interrupt and AH in hex: "60:01 64:04" is INT 60h with
    // AH=01h, then INT 64h with AH=04h.
    std::string trace() { return kt_int_trace(kt_int_calls); }

    // Reads from offset 0 of the song segment. The offset is cut to 16 bits, so n must not exceed
    // 64K.
    KtBytes song_buffer(size_t n) {
        KtBytes b(n);
        for (size_t i = 0; i < n; i++) b[i] = kt_peek8(*cpu, kt_lin(kt_sound.song_seg, (uint16_t)i));
        return b;
    }
};

TEST_F(OpMusicTest, WithoutABoardNoMusicCallIsMade) {
    status(0xFF);
    cpu->ax = 0x0123;
    cpu->bx = 0x4567;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(op_1067));
    EXPECT_EQ(trace(), "");
    EXPECT_TRUE(cpu->flags & RT_ZF);
    KtRegs after = kt_regs(*cpu);
    // Only these twelve register words have to survive; the flags are left out, since ZF is
    // expected to change to set.
    for (int i = 0; i < 12; i++) EXPECT_EQ(after.w[i], before.w[i]) << i;

    for (TranslatedFn fn : {op_103b, op_1043, op_1055, op_1072, op_0fd7, op_0ffd}) {
        // DS:DX is set again for each routine, so that none depends on what the one before it left
        // there.
        cpu->ds = seg;
        cpu->dx = KT_OP_SONG1;
        ASSERT_TRUE(call(fn));
    }
    EXPECT_EQ(trace(), "");
    EXPECT_EQ(kt_peek_str(*cpu, kt_lin(seg, KT_OP_SONG1)), kt_op_song1_file);

    // The counterpart with a board: the same routine now reaches the driver, which shows that the
    // empty traces above do not come from a fake that records nothing.
    status(0x01);
    rt_set_ah(cpu, 0x01);
    ASSERT_TRUE(call(op_1067));
    EXPECT_EQ(trace(), "60:01");
}

TEST_F(OpMusicTest, ASongIsLoadedAfterStopAnd04hAnd0Dh) {
    status(0x01);
    put_opening_files();
    cpu->ds = seg;
    cpu->dx = KT_OP_SONG1;
    // Arbitrary values that must come back, although the load itself makes driver calls with
    // several values of AH.
    cpu->ax = 0xA5A5;
    cpu->si = 0x1357;
    ASSERT_TRUE(call(op_0ffd));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(trace(), "60:01 60:04 60:0d 60:06");
    EXPECT_EQ(song_buffer(song_bytes.size()), song_bytes);
    EXPECT_EQ(cpu->ax, 0xA5A5);
    EXPECT_EQ(cpu->si, 0x1357);
    EXPECT_EQ(cpu->dx, KT_OP_SONG1);
    EXPECT_EQ(cpu->ds, seg);
}

TEST_F(OpMusicTest, BoardStatusZeroDropsAFinal2FromTheSongName) {
    // Only status 00h changes the name, and only one "2" goes: SONG22 becomes SONG2, not SONG. The
    // row for 80h shows that any other board status keeps the name, and at FFh the name is kept
    // and nothing is loaded.
    struct Case {
        uint8_t status;
        const char* name;
        const char* loaded;  // null: nothing loaded
        const char* name_after;
    } cases[] = {
        {0x00, "SONGA2", "SONGA", "SONGA"},
        {0x00, "SONGB", "SONGB", "SONGB"},
        {0x00, "SONG22", "SONG2", "SONG2"},
        {0x01, "SONGA2", "SONGA2", "SONGA2"},
        {0x80, "SONGA2", "SONGA2", "SONGA2"},
        {0xFF, "SONGA2", nullptr, "SONGA2"},
    };
    // Each file has its own seed, so the buffer's content tells which of them was loaded.
    put_game_file("SONGA", kt_lzss_pack(kt_pattern(64, 1)));
    put_game_file("SONGA2", kt_lzss_pack(kt_pattern(64, 2)));
    put_game_file("SONGB", kt_lzss_pack(kt_pattern(64, 3)));
    put_game_file("SONG2", kt_lzss_pack(kt_pattern(64, 4)));
    put_game_file("SONG22", kt_lzss_pack(kt_pattern(64, 5)));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at status " + std::to_string(c.status));
        status(c.status);
        // The lone "2" after the terminator is a trap: the scan has to stop at the zero byte and
        // judge the character before it, not the one behind it.
        kt_poke_str(*cpu, kt_lin(seg, 0x1283), std::string(c.name) + '\0' + "2");
        // Cleared for each case, or the song of the case before could pass for a fresh load.
        for (int i = 0; i < 64; i++) kt_poke8(*cpu, kt_lin(kt_sound.song_seg, (uint16_t)i), 0);
        cpu->ds = seg;
        cpu->dx = 0x1283;
        ASSERT_TRUE(call(op_0ffd));
        EXPECT_EQ(kt_peek_str(*cpu, kt_lin(seg, 0x1283)), c.name_after);
        if (!c.loaded) {
            EXPECT_EQ(song_buffer(64), KtBytes(64, 0));
            continue;
        }
        // The seeds repeat those given to the files above. The last branch would be SONG22, which
        // no case expects to be loaded.
        uint32_t seed = std::string(c.loaded) == "SONGA"    ? 1
                        : std::string(c.loaded) == "SONGA2" ? 2
                        : std::string(c.loaded) == "SONGB"  ? 3
                        : std::string(c.loaded) == "SONG2"  ? 4
                                                            : 5;
        EXPECT_EQ(song_buffer(64), kt_pattern(64, seed));
    }
}

// The name's scan clears the direction flag first: entered with DF set, the
// final "2" is still found and dropped (a scan downward would stop at the
// byte before the name, and the name would be loaded unchanged).
TEST_F(OpMusicTest, TheSongNameIsScannedUpwardWhateverTheDirectionFlag) {
    put_game_file("SONGA", kt_lzss_pack(kt_pattern(64, 1)));
    put_game_file("SONGA2", kt_lzss_pack(kt_pattern(64, 2)));
    status(0x00);
    kt_poke8(*cpu, kt_lin(seg, 0x1282), 0);
    kt_poke_str(*cpu, kt_lin(seg, 0x1283), std::string("SONGA2") + '\0');
    cpu->ds = seg;
    cpu->dx = 0x1283;
    cpu->flags |= RT_DF;
    ASSERT_TRUE(call(op_0ffd));
    EXPECT_EQ(kt_peek_str(*cpu, kt_lin(seg, 0x1283)), "SONGA");
    EXPECT_EQ(song_buffer(64), kt_pattern(64, 1));
    EXPECT_EQ(cpu->flags & RT_DF, 0);
}

TEST_F(OpMusicTest, ASongFileThatEndsInItsHeaderFails) {
    status(0x01);
    put_game_file(kt_op_song1_file, KtBytes{'L', 'Z', 0x1A});
    cpu->ds = seg;
    cpu->dx = KT_OP_SONG1;
    ASSERT_TRUE(call(op_0ffd));
    // The call itself still returns true; the failure is told to the caller by CF alone.
    EXPECT_TRUE(cpu->flags & RT_CF);
}

TEST_F(OpMusicTest, TheEffectsGoIntoTheEffectDriversBuffer) {
    status(0x01);
    put_opening_files();
    cpu->ds = seg;
    cpu->dx = KT_OP_EFFECT_NAME;
    ASSERT_TRUE(call(op_0fd7));
    EXPECT_FALSE(cpu->flags & RT_CF);
    // The effects share the three calls that precede a song load, but the last call goes to INT
    // 64h instead of INT 60h.
    EXPECT_EQ(trace(), "60:01 60:04 60:0d 64:04");
    for (size_t i = 0; i < effect_bytes.size(); i++)
        ASSERT_EQ(kt_peek8(*cpu, kt_lin(kt_sound.effect_seg, (uint16_t)i)), effect_bytes[i]) << i;
    EXPECT_EQ(cpu->ds, seg);
    EXPECT_EQ(cpu->dx, KT_OP_EFFECT_NAME);

    kt_int_calls.clear();
    status(0xFF);
    // CF is set beforehand to show that the path without a board clears it itself and does not
    // just leave it alone.
    cpu->flags |= RT_CF;
    ASSERT_TRUE(call(op_0fd7));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(trace(), "");
}

TEST_F(OpMusicTest, TheFadeOutWaitsUntilTheStatusAnswersFF) {
    for (int queries : {0, 1, 5}) {
        SCOPED_TRACE(queries);
        kt_int_calls.clear();
        status(0x01);
        // The number of status queries answered as still busy before the one that answers FFh.
        kt_sound.fade_queries = queries;
        cpu->ax = 0x0014;
        ASSERT_TRUE(call(op_1055));
        std::vector<KtIntCall> calls = kt_int_calls_of(0x60);
        // One call starts the fade, then come the busy queries and the final one: 5 busy answers
        // give 7 calls.
        ASSERT_EQ(calls.size(), (size_t)queries + 2);
        // AH=02h joined to the caller's AL of 14h; the queries after it carry AH=08h with AL=FFh,
        // and AX is restored at the end.
        EXPECT_EQ(calls[0].ax, 0x0214);
        for (size_t i = 1; i < calls.size(); i++) EXPECT_EQ(calls[i].ax, 0x08FF);
        EXPECT_EQ(cpu->ax, 0x0014);
    }
}

TEST_F(OpMusicTest, ThePcmSampleStopsThenStartsWithTheCallersRegisters) {
    status(0x01);
    cpu->ax = 0x0071;
    cpu->bx = 0x0000;
    cpu->cx = 0x1F01;
    cpu->es = seg;
    cpu->dx = 0x4B40;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(op_1072));
    std::vector<KtIntCall> calls = kt_int_calls_of(0x63);
    ASSERT_EQ(kt_int_trace(calls), "63:00 63:03");
    for (const KtIntCall& c : calls) {
        // Only the low byte is compared, because AH holds the function number, 00h and then 03h.
        EXPECT_EQ(c.ax & 0xFF, 0x71);
        EXPECT_EQ(c.bx & 0xFF, 0x00);
        EXPECT_EQ(c.cx, 0x1F01);
        EXPECT_EQ(c.dx, 0x4B40);
        EXPECT_EQ(c.es, seg);
    }
    KtRegs after = kt_regs(*cpu);
    for (int i = 0; i < 12; i++) EXPECT_EQ(after.w[i], before.w[i]) << i;
}

TEST_F(OpMusicTest, AMusicSceneChangesTheSongAndRestartsTheRetraceCount) {
    struct Case {
        TranslatedFn scene;
        const char* file;
    } cases[] = {{op_122e, kt_op_song1_file}, {op_2316, kt_op_song2_file}};
    status(0x01);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        kt_int_calls.clear();
        put_game_file(c.file, kt_lzss_pack(song_bytes));
        // The two words at 3A16h and 3A18h must be zeroed by the scene; the word after them at
        // 3A1Ah is a neighbour that must keep its value.
        put_word(0x3A16, 0x1234);
        put_word(0x3A18, 0x0001);
        put_word(0x3A1A, 0x0777);
        kt_sound.fade_queries = 1;
        ASSERT_TRUE(call(c.scene));
        EXPECT_FALSE(cpu->flags & RT_CF);
        // The fade with one busy and one final query, then the load, and the start with AH=00h
        // only after the load has succeeded.
        EXPECT_EQ(trace(), "60:02 60:08 60:08 60:01 60:04 60:0d 60:06 60:00");
        EXPECT_EQ(kt_int_calls[0].ax & 0xFF, 0x14);
        EXPECT_EQ(word_at(0x3A16), 0);
        EXPECT_EQ(word_at(0x3A18), 0);
        EXPECT_EQ(word_at(0x3A1A), 0x0777);
        EXPECT_EQ(song_buffer(song_bytes.size()), song_bytes);
        EXPECT_TRUE(cpu->flags & RT_IF);
    }

    // A song that cannot be unpacked ends the opening: nothing starts.
    kt_int_calls.clear();
    // Four zero bytes do not unpack. The busy answer was used up by the last case, so just one
    // 60:08 appears. The call 60:06 is still made, but 60:00 is not, and the retrace count keeps
    // its 1234h.
    put_game_file(kt_op_song1_file, KtBytes(4, 0));
    put_word(0x3A16, 0x1234);
    ASSERT_TRUE(call(op_122e));
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_EQ(trace(), "60:02 60:08 60:01 60:04 60:0d 60:06");
    EXPECT_EQ(word_at(0x3A16), 0x1234);
}

}  // namespace

}  // namespace op_music_test
