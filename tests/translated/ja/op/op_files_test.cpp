// The opening's file access: the open with its drive search and disk prompt,
// the prompt's text-screen handling, the whole-file load and the start-up
// allocations.
#include <gtest/gtest.h>

#include "runtime/dos/dos.h"
#include "runtime/dos/files.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_op.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/op/op.h"
#include "translated/programs/programs.h"

namespace op_files_test {

namespace {

// A DOS whose drives hold the game's files only on `disk_drive` (opens on
// any other letter fail with "file not found"), and only once `disk_in`.
struct FakeDrives {
    char disk_drive = 'C';
    bool disk_in = true;
    std::string tried;  // drive letters of every open, in order
};
FakeDrives drives;

void fake_dos(CpuState* cpu) {
    if (rt_hi(cpu->ax) == 0x3D) {
        char letter = (char)rt_read8(cpu, cpu->ds, cpu->dx);
        bool has_drive = rt_read8(cpu, cpu->ds, (uint16_t)(cpu->dx + 1)) == ':';
        if (has_drive) drives.tried += letter;
        if (has_drive && (letter != drives.disk_drive || !drives.disk_in)) {
            cpu->ax = 2;
            cpu->flags |= RT_CF;
            return;
        }
    }
    kt_int_pass(cpu, 0x21);
}

void no_console(CpuState* cpu) {}

struct OpFilesTest : KtOpTest {
    void SetUp() override {
        KtOpTest::SetUp();
        drives = FakeDrives();
        place();
    }

    bool open(const char* name) {
        kt_poke_str(*cpu, kt_lin(seg, 0x6000), name);
        cpu->ds = seg;
        cpu->dx = 0x6000;
        rt_set_al(cpu, 0);
        return call(op_04b3);
    }
};

TEST_F(OpFilesTest, AFileOnTheFirstDriveOpensAtOnce) {
    put_game_file("PIC.DAT", kt_pattern(10, 1));
    cpu->bx = 0x1111;
    cpu->si = 0x3333;
    cpu->di = 0x4444;
    cpu->es = 0x5555;
    ASSERT_TRUE(open("PIC.DAT"));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_GE(cpu->ax, DOS_FIRST_FILE_HANDLE);
    EXPECT_EQ(word_at(0x3B22), cpu->ax);
    EXPECT_EQ(byte_at(KT_OP_DRIVE), 'A');
    EXPECT_EQ(kt_peek_str(*cpu, kt_lin(seg, KT_OP_PATH_BUFFER)), "A:PIC.DAT");
    EXPECT_EQ(cpu->bx, 0x1111);
    EXPECT_EQ(cpu->dx, 0x6000);
    EXPECT_EQ(cpu->si, 0x3333);
    EXPECT_EQ(cpu->di, 0x4444);
    EXPECT_EQ(cpu->es, 0x5555);
}

TEST_F(OpFilesTest, TheSearchGoesOnThroughZToAAndKeepsTheDriveThatWorked) {
    kt_int_hook(cpu, 0x21, fake_dos);
    put_game_file("ONE.DAT", kt_pattern(10, 1));
    put_game_file("TWO.DAT", kt_pattern(10, 2));
    put_byte(KT_OP_DRIVE, 'X');
    ASSERT_TRUE(open("ONE.DAT"));
    EXPECT_EQ(drives.tried, "XYZABC");
    EXPECT_EQ(byte_at(KT_OP_DRIVE), 'C');
    drives.tried.clear();
    ASSERT_TRUE(open("TWO.DAT"));
    EXPECT_EQ(drives.tried, "C");
    EXPECT_EQ(dos_open_file_count(), 2);
}

// Joystick answers through two disk prompts: a button held from before, then
// released; a press and its release. The disk goes in at the last release.
TEST_F(OpFilesTest, AFileOnNoDriveWaitsAtThePromptUntilTheDiskIsIn) {
    kt_int_hook(cpu, 0x21, fake_dos);
    kt_int_hook(cpu, 0xDC, no_console);
    put_game_file("GONE.DAT", kt_pattern(10, 1));
    drives.disk_in = false;
    kt_sound.joystick = {0xEF, 0xFF, 0xDF, 0xFF, 0xFF, 0xDF, 0xFF};
    int joystick_calls = 0;
    uint16_t text_first = 0, attribute_first = 0;
    kt_sound.on_joystick = [&](CpuState* c) {
        joystick_calls++;
        if (joystick_calls == 1) {
            text_first = kt_peek16(*c, 0xA0000);
            attribute_first = kt_peek16(*c, 0xA2000);
        }
        if (joystick_calls == 7) drives.disk_in = true;
    };
    for (uint32_t i = 0; i < 0x4000; i += 2) kt_poke16(*cpu, 0xA0000 + i, (uint16_t)(0x3000 + i));
    kt_poke8(*cpu, 0x054C, 0x80);  // the graphics display was on
    video_flags.graphics_on = 1;
    put_byte(KT_OP_DRIVE, 'B');

    std::vector<uint16_t> waits;  // the prompts' polling points, in order
    std::string log = kt_op_stderr([&] {
        KtPollRecorder rec;
        ASSERT_TRUE(open("GONE.DAT"));
        for (uint16_t off : kt_poll_offsets())
            if (off == 0x0556 || off == 0x055B || off == 0x0560) waits.push_back(off);
    });
    EXPECT_EQ(joystick_calls, 7);
    // Each wait polls at its closing jump: the first prompt's held button
    // twice (held, then let go), a press, a release; the second's the same
    // with nothing held.
    EXPECT_EQ(waits, (std::vector<uint16_t>{0x0556, 0x0556, 0x055B, 0x0560, 0x0556, 0x055B, 0x0560}));
    EXPECT_EQ(drives.tried.size(), 26u * 2 + 2);  // two rounds, then B (no disk yet) and C
    EXPECT_EQ(drives.tried.substr(0, 27), "BCDEFGHIJKLMNOPQRSTUVWXYZAB");
    EXPECT_EQ(byte_at(KT_OP_DRIVE), 'C');
    EXPECT_FALSE(cpu->flags & RT_CF);

    // The screen was cleared for the prompt; the graphics came back on.
    EXPECT_EQ(text_first, 0x0020);
    EXPECT_EQ(attribute_first, 0x00E1);
    EXPECT_EQ(video_flags.graphics_on, 1);

    // The prompt: attribute 85h, the text at its position, attribute E1h.
    std::vector<KtIntCall> dc = kt_int_calls_of(0xDC);
    ASSERT_EQ(dc.size(), 2u * 8);
    EXPECT_EQ(kt_int_trace(dc).substr(0, 8 * 6 - 1), "dc:02 dc:03 dc:00 dc:00 dc:00 dc:00 dc:00 dc:02");
    EXPECT_EQ(dc[0].cx & 0xFF, 0x10);
    EXPECT_EQ(dc[0].dx & 0xFF, 0x85);
    EXPECT_EQ(dc[1].dx, 12 * 160 + 40);
    std::string shown;
    for (int i = 2; i < 7; i++) shown += (char)(dc[(size_t)i].dx & 0xFF);
    EXPECT_EQ(shown, "DISK?");
    EXPECT_EQ(dc[7].dx & 0xFF, 0xE1);
    for (const KtIntCall& c : dc) EXPECT_EQ(c.cx & 0xFF, 0x10);

    // The opening logs nothing of its own: DOS names a file that fails to
    // open, once (the fake DOS here answers the failed opens itself; the main
    // routine's test sees the line from the real one).
    EXPECT_EQ(log.find("is on no drive"), std::string::npos) << log;
    EXPECT_EQ(log.find("GONE.DAT\": not found"), std::string::npos) << log;
}

TEST_F(OpFilesTest, ThePromptLeavesTheGraphicsOffWhenTheBiosByteSaysSo) {
    kt_int_hook(cpu, 0xDC, no_console);
    kt_sound.joystick = {0xFF, 0xEF, 0xFF};
    kt_poke8(*cpu, 0x054C, 0x00);
    video_flags.graphics_on = 1;
    cpu->ax = 0x1111;
    cpu->bx = 0x2222;
    cpu->cx = 0x3333;
    cpu->dx = 0x4444;
    cpu->si = 0x5555;
    cpu->di = 0x6666;
    cpu->es = 0x7777;
    KtRegs before = kt_regs(*cpu);
    ASSERT_TRUE(call(op_050e));
    EXPECT_EQ(video_flags.graphics_on, 0);
    KtRegs after = kt_regs(*cpu);
    for (int i = 0; i < 12; i++) EXPECT_EQ(after.w[i], before.w[i]) << i;
}

TEST_F(OpFilesTest, AKeyPressAlsoEndsThePrompt) {
    kt_int_hook(cpu, 0xDC, no_console);
    int calls = 0;
    kt_sound.on_joystick = [&](CpuState*) {
        if (++calls == 2) host_key_change(0x1C, 1);
    };
    ASSERT_TRUE(call(op_050e));
    EXPECT_EQ(calls, 3);  // nothing held, the key (taken out), nothing held
    uint8_t code;
    EXPECT_FALSE(host_key_fifo_pop(&code, 0));
}

// The save area A100:0000 begins 4 KB above the screen it saves, and both
// copies run upward word by word: each leaves four copies of the first 4 KB.
// The clear between them in the prompt overwrites most of the saved area, so
// the prompt gives back the one copy the clear left, 12 KB further up.
TEST_F(OpFilesTest, TheTextScreenSaveOverlapsItsSource) {
    for (uint32_t i = 0; i < 0x4000; i += 2) kt_poke16(*cpu, 0xA0000 + i, (uint16_t)i);
    ASSERT_TRUE(call(op_0572));
    for (uint32_t i = 0; i < 0x4000; i += 2)
        ASSERT_EQ(kt_peek16(*cpu, 0xA1000 + i), (uint16_t)(i % 0x1000)) << i;
    EXPECT_EQ(cpu->ax, 0xA000);
    EXPECT_EQ(cpu->bx, 0xA100);
    EXPECT_EQ(cpu->ds, 0xA000);
    EXPECT_EQ(cpu->es, 0xA100);
    EXPECT_EQ(cpu->si, 0x4000);
    EXPECT_EQ(cpu->di, 0x4000);
    EXPECT_EQ(cpu->cx, 0);

    ASSERT_TRUE(call(op_057a));
    for (uint32_t i = 0; i < 0x4000; i += 2)
        ASSERT_EQ(kt_peek16(*cpu, 0xA0000 + i), (uint16_t)(i % 0x1000)) << i;
    EXPECT_EQ(cpu->ds, 0xA100);
    EXPECT_EQ(cpu->es, 0xA000);

    // Save, clear, restore as the prompt does.
    for (uint32_t i = 0; i < 0x4000; i += 2) kt_poke16(*cpu, 0xA0000 + i, (uint16_t)i);
    ASSERT_TRUE(call(op_0572));
    ASSERT_TRUE(call(op_058e));
    for (uint32_t i = 0; i < 0x2000; i += 2) ASSERT_EQ(kt_peek16(*cpu, 0xA0000 + i), 0x0020) << i;
    for (uint32_t i = 0x2000; i < 0x4000; i += 2) ASSERT_EQ(kt_peek16(*cpu, 0xA0000 + i), 0x00E1) << i;
    EXPECT_EQ(cpu->es, 0xA000);
    EXPECT_EQ(cpu->di, 0x4000);
    ASSERT_TRUE(call(op_057a));
    for (uint32_t i = 0; i < 0x1000; i += 2) {
        ASSERT_EQ(kt_peek16(*cpu, 0xA0000 + i), 0x0020) << i;
        ASSERT_EQ(kt_peek16(*cpu, 0xA1000 + i), 0x00E1) << i;
        ASSERT_EQ(kt_peek16(*cpu, 0xA3000 + i), (uint16_t)i) << i;
    }
}

// The whole-file load under either build's descriptor: the routine is shared.
struct OpLoadTest : OpFilesTest, testing::WithParamInterface<const ModuleDescriptor*> {
    void SetUp() override {
        OpFilesTest::SetUp();
        use_module(GetParam());
        place();
    }
    bool load(const char* name) {
        kt_poke_str(*cpu, kt_lin(seg, 0x6000), name);
        cpu->ds = seg;
        cpu->dx = 0x6000;
        cpu->bx = 0xB0B0;
        cpu->cx = 0xC0C0;
        return call(op_07cf);
    }
};

TEST_P(OpLoadTest, AWholeFileInABlockOfItsSize) {
    for (size_t size : {0u, 1u, 15u, 16u, 17u, 4000u, 65000u}) {
        SCOPED_TRACE(size);
        KtBytes data = kt_pattern(size, (uint32_t)size);
        put_game_file("WHOLE.DAT", data);
        ASSERT_TRUE(load("WHOLE.DAT"));
        ASSERT_FALSE(cpu->flags & RT_CF);
        uint16_t block = cpu->ax;
        int i = dos_find_block(block);
        ASSERT_GE(i, 0);
        EXPECT_EQ(dos_blocks[i].paragraphs, (size + 15) / 16);
        for (size_t k = 0; k < size; k++) ASSERT_EQ(kt_peek8(*cpu, kt_lin(block, (uint16_t)k)), data[k]) << k;
        EXPECT_EQ(cpu->ds, seg);
        EXPECT_EQ(cpu->es, seg);
        EXPECT_EQ(cpu->bx, 0xB0B0);
        EXPECT_EQ(cpu->cx, 0xC0C0);
        EXPECT_EQ(cpu->dx, 0x6000);
        EXPECT_EQ(dos_open_file_count(), 0);
        cpu->es = block;
        rt_set_ah(cpu, 0x49);
        dos_int(cpu, 0x21);
    }
}

TEST_P(OpLoadTest, NoRoomForTheFileFailsWithTheFileStillOpen) {
    put_game_file("BIG.DAT", kt_pattern(100, 1));
    uint16_t largest = 0;
    dos_largest_free(&largest);
    cpu->bx = (uint16_t)(largest - 0x0800);
    rt_set_ah(cpu, 0x48);
    dos_int(cpu, 0x21);
    ASSERT_FALSE(cpu->flags & RT_CF);
    uint16_t sp = cpu->sp;
    ASSERT_TRUE(load("BIG.DAT"));
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_EQ(cpu->ax, 8);
    EXPECT_EQ(dos_open_file_count(), 1);
    EXPECT_EQ(cpu->sp, sp);
    EXPECT_EQ(cpu->bx, 0xB0B0);
    EXPECT_EQ(cpu->cx, 0xC0C0);
    EXPECT_EQ(cpu->dx, 0x6000);
}

TEST_P(OpLoadTest, TheStartUpBlocks) {
    struct Case {
        TranslatedFn fn;
        uint16_t paragraphs;
    } cases[] = {{op_02eb, 0x0400}, {op_02f3, 0x4000}};
    for (const Case& c : cases) {
        ASSERT_TRUE(call(c.fn));
        ASSERT_FALSE(cpu->flags & RT_CF);
        int i = dos_find_block(cpu->ax);
        ASSERT_GE(i, 0);
        EXPECT_EQ(dos_blocks[i].paragraphs, c.paragraphs);
    }
}

// A file too long for the sum of its length and 0Fh keeps the whole 64 KB
// block it was read into; below that the block shrinks as for any file.
TEST_P(OpLoadTest, AFileNearlyAsLongAsTheBlockKeepsItsParagraphs) {
    struct Case {
        size_t size;
        uint16_t paragraphs;
    } cases[] = {{65520, 0x0FFF}, {65521, 0x1000}, {65535, 0x1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        KtBytes data = kt_pattern(c.size, (uint32_t)c.size);
        put_game_file("LONG.DAT", data);
        ASSERT_TRUE(load("LONG.DAT"));
        ASSERT_FALSE(cpu->flags & RT_CF);
        uint16_t block = cpu->ax;
        int i = dos_find_block(block);
        ASSERT_GE(i, 0);
        EXPECT_EQ(dos_blocks[i].paragraphs, c.paragraphs);
        // The next allocation lies after the block and leaves the file whole.
        cpu->bx = 0x1000;
        rt_set_ah(cpu, 0x48);
        dos_int(cpu, 0x21);
        ASSERT_FALSE(cpu->flags & RT_CF);
        uint16_t next = cpu->ax;
        EXPECT_GE(next, block + c.paragraphs);
        for (uint32_t k = 0; k < 0x10000; k++) kt_poke8(*cpu, kt_lin(next, 0) + k, 0xEE);
        for (size_t k = 0; k < c.size; k++)
            ASSERT_EQ(kt_peek8(*cpu, kt_lin(block, (uint16_t)k)), data[k]) << k;
        for (uint16_t b : {next, block}) {
            cpu->es = b;
            rt_set_ah(cpu, 0x49);
            dos_int(cpu, 0x21);
            ASSERT_FALSE(cpu->flags & RT_CF);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, OpLoadTest, testing::Values(&op_module, &en_op_module),
                         [](const testing::TestParamInfo<const ModuleDescriptor*>& p) {
                             return std::string(p.param == &op_module ? "Japanese" : "English");
                         });

}  // namespace

}  // namespace op_files_test
