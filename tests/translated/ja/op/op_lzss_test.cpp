// The opening's packed-file reader and LZSS decoder, against a packer written
// from the file format.
#include <gtest/gtest.h>

#include "runtime/dos/files.h"
#include "tests/support/kt_op.h"
#include "translated/ja/op/op.h"

namespace op_lzss_test {

namespace {

// The tests share one pattern: fill the destination with a marker byte, put a file in the game
// folder, call the decoder with DS:DX and ES:DI set, then compare memory, registers, CF and the
// count of open files. The destination segment is reserved once per test, so a test that loops
// over cases refills it before each one; otherwise bytes left by the previous case could pass for
// output.
struct OpLzssTest : KtOpTest {
    uint16_t dest = 0;

    void SetUp() override {
        KtOpTest::SetUp();
        place();
        dest = reserve_segment();
    }

    // The file named `name` at DS:DX, unpacked by op_0834 to dest:di.
    bool unpack(const char* name, uint16_t di = 0) {
        kt_poke_str(*cpu, kt_lin(seg, 0x6000), name);
        cpu->ds = seg;
        cpu->dx = 0x6000;
        cpu->es = dest;
        cpu->di = di;
        // The result does not tell whether unpacking worked: a file shorter than its header also
        // returns true, with CF set. Tests check the flag separately.
        return call(op_0834);
    }

    KtBytes out(size_t n, uint16_t di = 0) {
        KtBytes b(n);
        // The cast wraps the offset at 64 KB, so a read that starts near FFFFh goes on at offset 0
        // of the same segment.
        for (size_t i = 0; i < n; i++) b[i] = kt_peek8(*cpu, kt_lin(dest, (uint16_t)(di + i)));
        return b;
    }

    void fill_dest(uint8_t v) {
        // The counter is 32 bits wide because a 16-bit one could never reach 10000h and the loop
        // would not end.
        for (uint32_t i = 0; i < 0x10000; i++) kt_poke8(*cpu, kt_lin(dest, 0) + i, v);
    }
};

KtBytes text(const char* s) { return KtBytes(s, s + strlen(s)); }

TEST_F(OpLzssTest, PackedFilesComeBackWhole) {
    KtBytes mixed = kt_pattern(9000, 7);
    // The middle third repeats every seven bytes between two stretches of kt_pattern data, so one
    // stream changes character twice.
    for (size_t i = 3000; i < 6000; i++) mixed[i] = (uint8_t)(i % 7);
    struct Case {
        const char* what;
        KtBytes data;
    } cases[] = {
        {"one byte", text("x")},
        {"text", text("the opening plays its scenes over music, over and over, until a key")},
        {"a long run of zeros (references into the cleared ring)", KtBytes(3000, 0)},
        {"a run of one byte (copies overlapping the write position)", KtBytes(500, 0x41)},
        {"noise longer than the ring", kt_pattern(6000, 9)},
        {"more than one 16 KB read block", mixed},
        {"several read blocks of noise", kt_pattern(40000, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill_dest(0xEE);
        put_game_file("DATA.LZ", kt_lzss_pack(c.data));
        // A marker value: AX must come back unchanged, as must ES and DI, although DI is where the
        // output starts.
        cpu->ax = 0x1234;
        ASSERT_TRUE(unpack("DATA.LZ", 0x10));
        EXPECT_FALSE(cpu->flags & RT_CF);
        EXPECT_EQ(out(c.data.size(), 0x10), c.data);
        // The byte just past the output must still hold the fill value, which catches a decoder
        // that writes too much.
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(dest, (uint16_t)(0x10 + c.data.size()))), 0xEE);
        EXPECT_EQ(cpu->ax, 0x1234);
        EXPECT_EQ(cpu->di, 0x10);
        EXPECT_EQ(cpu->es, dest);
        EXPECT_EQ(dos_open_file_count(), 0);
    }
}

TEST_F(OpLzssTest, HandMadeStreams) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*build)(KtLzssWriter& w);
        KtBytes expected;
    } cases[] = {
        {"references into the cleared ring give zeros",
         [](KtLzssWriter& w) {
             w.literal('a');
             // The first literal lands at ring position 0FEEh, so positions 0000h and 0FE0h are
             // still unwritten here. The two copies give 18 + 4 = 22 zeros.
             w.ref(0x0000, 18);
             w.ref(0x0FE0, 4);
             w.literal('b');
         },
         [] {
             KtBytes b = {'a'};
             b.insert(b.end(), 22, 0);
             b.push_back('b');
             return b;
         }()},
        {"a copy that reads what it writes",
         [](KtLzssWriter& w) {
             w.literal('A');
             w.literal('B');
             // A and B sit at 0FEEh and 0FEFh and the copy writes from 0FF0h. Its third byte is
             // therefore read from 0FF0h, the A it has just written, so copying must go byte by
             // byte.
             w.ref(0x0FEE, 10);
         },
         text("ABABABABABAB")},
        {"the write position and a copy wrap at the ring's end",
         [](KtLzssWriter& w) {
             // Eighteen literals fill 0FEEh to 0FFFh exactly, which puts the next write at 0000h.
             for (int i = 0; i < 18; i++) w.literal((uint8_t)('a' + i));
             // 0FFEh, 0FFFh, then 0000h and 0001h, which this copy has just written.
             w.ref(0x0FFE, 4);
             // The write position has only come round to 0004h, so 0FEEh still holds the opening
             // "abc".
             w.ref(0x0FEE, 3);
         },
         text("abcdefghijklmnopqrqrqrabc")},
        {"twelve-bit positions from the high nibble",
         [](KtLzssWriter& w) {
             for (int i = 0; i < 16; i++) w.literal((uint8_t)('A' + i));
             // 0FF5h is seven past 0FEEh, so the copy starts at H. Without the top four bits it
             // would read from 00F5h, which is still zero.
             w.ref(0x0FF5, 5);
         },
         text("ABCDEFGHIJKLMNOPHIJKL")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KtLzssWriter w;
        c.build(w);
        put_game_file("HAND.LZ", kt_lzss_file(w.stream, 0));
        fill_dest(0xEE);
        ASSERT_TRUE(unpack("HAND.LZ"));
        // One byte more than expected is compared, so the fill value after the output is checked
        // too.
        EXPECT_EQ(out(c.expected.size() + 1), [&] {
            KtBytes e = c.expected;
            e.push_back(0xEE);
            return e;
        }());
    }
}

TEST_F(OpLzssTest, AStreamCutShortEndsAtTheLastWholeItem) {
    struct Case {
        const char* what;
        bool end_on_flag;  // eight literals, then a flag byte and nothing after it
        size_t cut;        // bytes dropped from the end of the stream
        const char* out;
    } cases[] = {
        {"after a whole reference", false, 0, "01234012"},
        {"inside a reference", false, 1, "01234"},
        {"before a reference", false, 2, "01234"},
        {"after a flag byte without items", true, 0, "01234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KtLzssWriter w;
        for (int i = 0; i < (c.end_on_flag ? 8 : 5); i++) w.literal((uint8_t)('0' + i));
        if (c.end_on_flag)
            w.flag_byte_only();
        else
            w.ref(0x0FEE, 3);
        // A reference takes the last two bytes of the stream: dropping one leaves half of it,
        // dropping two removes it whole. In both cases only the five literals may come out.
        KtBytes stream(w.stream.begin(), w.stream.end() - (long)c.cut);
        put_game_file("CUT.LZ", kt_lzss_file(stream, 0));
        fill_dest(0xEE);
        ASSERT_TRUE(unpack("CUT.LZ"));
        KtBytes expected = text(c.out);
        expected.push_back(0xEE);
        EXPECT_EQ(out(expected.size()), expected);
        EXPECT_EQ(dos_open_file_count(), 0);
    }
}

TEST_F(OpLzssTest, AFileShorterThanItsHeaderFailsAndStaysOpen) {
    for (size_t size : {0u, 3u, 6u}) {
        SCOPED_TRACE(size);
        // A failed header read leaves its file open, so without this reset the count of 1 below
        // would grow with each size.
        dos_files_reset();
        put_game_file("SHORT.LZ", KtBytes(size, 0x4C));
        ASSERT_TRUE(unpack("SHORT.LZ"));
        EXPECT_TRUE(cpu->flags & RT_CF);
        EXPECT_EQ(dos_open_file_count(), 1);
    }
    // Exactly the header: an empty stream, closed.
    dos_files_reset();
    put_game_file("EMPTY.LZ", kt_lzss_file({}, 0));
    fill_dest(0xEE);
    ASSERT_TRUE(unpack("EMPTY.LZ"));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(out(1)[0], 0xEE);
    EXPECT_EQ(dos_open_file_count(), 0);
}

TEST_F(OpLzssTest, OutputWrapsInsideTheDestinationSegment) {
    KtBytes data = kt_pattern(40, 5);
    put_game_file("WRAP.LZ", kt_lzss_pack(data));
    fill_dest(0xEE);
    uint8_t below = kt_peek8(*cpu, kt_lin(dest, 0) - 1);
    // From FFF0h the first 16 of the 40 bytes reach the segment's end and the other 24 go on at
    // offset 0.
    ASSERT_TRUE(unpack("WRAP.LZ", 0xFFF0));
    KtBytes got = out(16, 0xFFF0);
    KtBytes low = out(24, 0);
    got.insert(got.end(), low.begin(), low.end());
    EXPECT_EQ(got, data);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(dest, 0) - 1), below);  // nothing outside the segment
}

// The byte stream: AH kept across a refill, 16 KB blocks, the end.
TEST_F(OpLzssTest, StreamReadsBlocksOf16KBAndKeepsAH) {
    // 20000 bytes make one full block of 16384 and a short one of 3616, so both kinds of refill
    // happen.
    KtBytes file = kt_pattern(20000, 3);
    put_game_file("PLAIN.BIN", file);
    kt_poke_str(*cpu, kt_lin(seg, 0x6000), "PLAIN.BIN");
    cpu->ds = seg;
    cpu->dx = 0x6000;
    cpu->bx = 0x1111;
    cpu->cx = 0x2222;
    ASSERT_TRUE(call(op_08e9));
    ASSERT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(word_at(0x3B22), cpu->ax);
    // Opening reads no data yet: the count of buffered bytes is 0 and the 32-bit count of bytes
    // still in the file is the whole size.
    EXPECT_EQ(word_at(0x3B28), 0);
    EXPECT_EQ(word_at(0x3B2A) | word_at(0x3B2C) << 16, 20000u);
    EXPECT_EQ(cpu->bx, 0x1111);
    EXPECT_EQ(cpu->cx, 0x2222);
    EXPECT_EQ(cpu->dx, 0x6000);

    cpu->ax = 0x5A00;
    ASSERT_TRUE(call(op_0949));
    EXPECT_EQ(cpu->ax, 0x5A00 | file[0]);
    EXPECT_FALSE(cpu->flags & RT_CF);
    // The first read fetched a whole block and took one byte from it, leaving 3FFFh.
    EXPECT_EQ(word_at(0x3B28), 0x3FFF);
    EXPECT_EQ(word_at(0x3B2A), 20000 - 0x4000);
    EXPECT_EQ(byte_at(0x09C6), 0x5A);  // the operand that gives AH back

    for (size_t i = 1; i < 0x4000; i++) {
        ASSERT_TRUE(call(op_0949));
        ASSERT_EQ(rt_lo(cpu->ax), file[i]) << i;
    }
    // The block is used up but not yet replaced; the refill waits for the next read.
    EXPECT_EQ(word_at(0x3B28), 0);
    cpu->ax = 0xC300;
    ASSERT_TRUE(call(op_093c));  // two bytes, the first low, across the refill
    EXPECT_EQ(cpu->ax, file[0x4000] | file[0x4001] << 8);
    // The second block held 3616 bytes and two are gone, leaving 3614.
    EXPECT_EQ(word_at(0x3B28), 20000 - 0x4000 - 2);
    EXPECT_EQ(word_at(0x3B2A) | word_at(0x3B2C) << 16, 0u);

    for (size_t i = 0x4002; i < file.size(); i++) {
        ASSERT_TRUE(call(op_0949));
        ASSERT_EQ(rt_lo(cpu->ax), file[i]) << i;
    }
    cpu->ax = 0x7700;
    // Reading past the end sets CF and leaves AX as it was, so AL must not be taken as data.
    ASSERT_TRUE(call(op_0949));
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_EQ(cpu->ax, 0x7700);
    ASSERT_TRUE(call(op_0928));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(dos_open_file_count(), 0);
}

}  // namespace

}  // namespace op_lzss_test
