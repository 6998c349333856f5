// The opening's main routine, run whole through the DOS loader on a
// synthetic image whose scene table names test scenes.
#include <gtest/gtest.h>

#include "runtime/dos/files.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "tests/support/kt_op.h"
#include "translated/ja/op/op.h"
#include "translated/programs/programs.h"

namespace op_main_test {

namespace {

// What a scene saw at its entry.
struct SceneSeen {
    CpuState cpu;
    uint16_t retraces, ticks;
    uint16_t return_ip;
};
std::vector<SceneSeen> seen;
int scene_cf_after = 1;  // the scene returns CF = 1 from this call on (counted from 1)

uint16_t prog_word(CpuState* cpu, uint16_t off) { return rt_read16(cpu, cpu->cs, off); }

void record(CpuState* cpu) {
    seen.push_back(SceneSeen{*cpu, prog_word(cpu, 0x3A16), prog_word(cpu, 0x3A1A),
                             rt_read16(cpu, cpu->ss, cpu->sp)});
}

// Waits some frames the way a scene does: at polling points.
void wait_frames(CpuState* cpu, int frames) {
    uint16_t start = prog_word(cpu, 0x3A1A);
    while ((uint16_t)(prog_word(cpu, 0x3A1A) - start) < frames) {
        cpu->cycles += 1000;
        op_poll(cpu, 0x6C40);
    }
}

// Ends with the skip test's answer.
void skip_scene(CpuState* cpu) {
    record(cpu);
    cpu->bx = 0xDEAD;
    cpu->ds = 0;
    op_push16(cpu, 0x6C05);
    rt_call(cpu, op_0277);
    if (rt_check_near_return(cpu, 0x6C05)) return;
    rt_ret(cpu, 0);
}

// Waits three frames, then CF = 0 until call scene_cf_after.
void timed_scene(CpuState* cpu) {
    record(cpu);
    wait_frames(cpu, 3);
    if ((int)seen.size() >= scene_cf_after)
        rt_stc(cpu);
    else
        rt_clc(cpu);
    rt_ret(cpu, 0);
}

// Sizes of the blocks the set-up made, taken while the program runs.
struct Blocks {
    int program, read_buffer, pictures, decoder;
};
Blocks blocks;
int block_size(uint16_t segment) {
    int i = dos_find_block(segment);
    return i < 0 ? -1 : dos_blocks[i].paragraphs;
}
void inspect_scene(CpuState* cpu) {
    record(cpu);
    blocks = Blocks{block_size(cpu->cs), block_size(prog_word(cpu, 0x3B24)),
                    block_size(prog_word(cpu, 0x39FA)), block_size(prog_word(cpu, 0x3A00))};
    rt_stc(cpu);
    rt_ret(cpu, 0);
}

// Under either build's descriptor: the English opening runs this code too.
struct OpMainTest : KtOpTest, testing::WithParamInterface<const ModuleDescriptor*> {
    uint32_t vectors_before[256];

    void SetUp() override {
        KtOpTest::SetUp();
        use_module(GetParam());
        seen.clear();
        scene_cf_after = 1;
        set_test_scene(0, skip_scene);
        set_test_scene(1, timed_scene);
        set_test_scene(2, inspect_scene);
        blocks = Blocks{};
        put_opening_files();
        for (int n = 0; n < 256; n++) vectors_before[n] = vector(n);
    }

    uint32_t vector(int n) { return kt_peek16(*cpu, 4u * n) | (uint32_t)kt_peek16(*cpu, 4u * n + 2) << 16; }

    // The program's segment, as the first scene saw it.
    uint16_t prog() { return seen.empty() ? 0 : seen[0].cpu.cs; }
    uint8_t prog_byte(uint16_t off) { return kt_peek8(*cpu, kt_lin(prog(), off)); }
    uint16_t prog_word(uint16_t off) { return kt_peek16(*cpu, kt_lin(prog(), off)); }

    std::string music() { return kt_int_trace(kt_int_calls_of(0x60)); }
};

enum : uint16_t {
    SKIP_SCENE = KT_OP_TEST_SCENES,
    TIMED_SCENE = KT_OP_TEST_SCENES + 0x10,
    INSPECT_SCENE = KT_OP_TEST_SCENES + 0x20,
};

TEST_P(OpMainTest, AKeyEndsTheOpeningWithCode1AndEverythingComesBack) {
    kt_op_set_scenes(image, {SKIP_SCENE});
    host_key_change(0x1C, 1);
    kt_sound.fade_queries = 2;
    uint8_t mask = pc98_pic.master_mask;
    int r = run_opening();
    EXPECT_EQ(r, 1);
    ASSERT_EQ(seen.size(), 1u);

    // The scene's contract at entry.
    const CpuState& s = seen[0].cpu;
    ASSERT_NE(s.module, nullptr);
    EXPECT_STREQ(s.module->name, GetParam()->name);
    EXPECT_EQ(s.ds, s.cs);
    EXPECT_EQ(s.es, s.cs);
    EXPECT_EQ(s.ss, s.cs);
    EXPECT_EQ(s.ax, SKIP_SCENE);
    EXPECT_EQ(s.si, KT_OP_SCENES + 2);
    EXPECT_EQ(seen[0].return_ip, 0x0204);
    EXPECT_EQ(s.sp, 0x6E42 - 16 - 4 - 2);
    EXPECT_TRUE(s.flags & RT_IF);

    // Music: status, effects loaded, the fade at speed 20 after the skip,
    // then stopped at the end.
    EXPECT_EQ(music(), "60:09 60:01 60:04 60:0d 60:16 60:02 60:08 60:08 60:08 60:01 60:04 60:0d");
    EXPECT_EQ(kt_int_calls_of(0x60)[5].ax & 0xFF, 0x14);
    for (size_t i = 0; i < effect_bytes.size(); i++)
        ASSERT_EQ(kt_peek8(*cpu, kt_lin(kt_sound.effect_seg, (uint16_t)i)), effect_bytes[i]);

    // The machine as it was: vectors, interrupt mask, Ctrl-Break state, the
    // text screen cleared, the first palette, page 0 shown.
    for (int n : {0x05, 0x06, 0x0A, 0x23}) EXPECT_EQ(vector(n), vectors_before[n]) << n;
    EXPECT_EQ(pc98_pic.master_mask, mask);
    EXPECT_EQ(prog_byte(KT_OP_EXIT_CODE), 1);
    EXPECT_EQ(kt_peek16(*cpu, 0xA0000), 0x0020);
    EXPECT_EQ(kt_peek16(*cpu, 0xA0000 + 2 * 79), 0x0020);
    EXPECT_EQ(video_flags.text_on, 1);
    EXPECT_EQ(video_vram.display_page, 0);
    EXPECT_EQ(video_vram.access_page, 1);
    EXPECT_EQ(video_palette.palette_rgb[3][1], kt_peek8(*cpu, kt_lin(prog(), KT_OP_PALETTE_START + 9)));
    uint8_t code;
    EXPECT_FALSE(host_key_fifo_pop(&code, 0));
    EXPECT_EQ(dos_open_file_count(), 0);
}

TEST_P(OpMainTest, TheSetUpLeavesBuffersDecoderAndDisplayReady) {
    kt_op_set_scenes(image, {INSPECT_SCENE});
    EXPECT_EQ(run_opening(), 1);
    ASSERT_EQ(seen.size(), 1u);
    uint16_t p = prog();
    // The program's block shrank to 6E5h paragraphs; read buffer, picture
    // buffers and the decoder's block with its unpacked file.
    EXPECT_EQ(blocks.program, 0x06E5);
    EXPECT_EQ(blocks.read_buffer, 0x0400);
    EXPECT_EQ(blocks.pictures, 0x4000);
    EXPECT_EQ(blocks.decoder, (int)((decoder_bytes.size() + 15) / 16));
    EXPECT_EQ(prog_word(0x39FC), prog_word(0x39FA) + 0x2000);
    EXPECT_EQ(prog_word(0x39FE), 0);
    uint16_t decoder = prog_word(0x3A00);
    for (size_t k = 0; k < decoder_bytes.size(); k++)
        ASSERT_EQ(kt_peek8(*cpu, kt_lin(decoder, (uint16_t)k)), decoder_bytes[k]) << k;

    // The board status, the retrace hook installed, the drive.
    EXPECT_EQ(prog_byte(0x39F0), 1);
    EXPECT_EQ(prog_word(0x3A12), 0x03A4);
    EXPECT_EQ(prog_word(0x3A14), p);
    EXPECT_EQ(seen[0].cpu.ds, p);
    EXPECT_EQ(kt_peek_str(*cpu, kt_lin(p, KT_OP_PATH)), "A:\\");
}

TEST_P(OpMainTest, TheTableRunsAgainWithTheCountersCleared) {
    kt_op_set_scenes(image, {TIMED_SCENE, TIMED_SCENE});
    scene_cf_after = 4;
    EXPECT_EQ(run_opening(), 1);
    ASSERT_EQ(seen.size(), 4u);
    // Each pass starts at 0; the second scene of a pass sees the first one's frames.
    EXPECT_LE(seen[0].retraces, 1);
    EXPECT_GE(seen[1].retraces, 3);
    EXPECT_LE(seen[2].retraces, 1);
    EXPECT_GE(seen[3].retraces, 3);
    EXPECT_LE(seen[2].ticks, 1);
    EXPECT_EQ(seen[2].cpu.si, KT_OP_SCENES + 2);
    EXPECT_EQ(seen[3].cpu.si, KT_OP_SCENES + 4);
}

TEST_P(OpMainTest, WithoutABoardTheOpeningRunsSilently) {
    kt_sound.status = 0xFF;
    kt_op_set_scenes(image, {TIMED_SCENE, SKIP_SCENE});
    scene_cf_after = 99;
    kt_sound.joystick = {0xFF, 0xDF};
    EXPECT_EQ(run_opening(), 1);
    EXPECT_EQ(music(), "60:09 60:16 60:16");
    EXPECT_EQ(kt_int_calls_of(0x64).size(), 0u);
    EXPECT_EQ(kt_int_calls_of(0x63).size(), 0u);
}

TEST_P(OpMainTest, AFailedSetUpExitsWithFFAndStillRestores) {
    // No room for the picture buffers.
    dos_mem_top = 0x2800;
    kt_op_set_scenes(image, {SKIP_SCENE});
    int r = run_opening();
    EXPECT_EQ(r, 0xFF);
    EXPECT_TRUE(seen.empty());
    for (int n : {0x05, 0x06, 0x0A, 0x23}) EXPECT_EQ(vector(n), vectors_before[n]) << n;
    // The mask byte of the image goes to the interrupt controller; the music
    // driver was never asked for its status, but is stopped.
    EXPECT_EQ(pc98_pic.master_mask, kt_image_at(image, KT_OP_MASK));
    EXPECT_EQ(music(), "60:01 60:04 60:0d");
    EXPECT_EQ(kt_peek16(*cpu, 0xA0000), 0x0020);
}

// With nothing in the table the opening goes round its loop for ever,
// clearing the counters each time; here the frame limit ends it.
TEST_P(OpMainTest, AnEmptyTableLoopsForEver) {
    kt_op_set_scenes(image, {});
    KtChild child = kt_run_child([&] {
        pc98_clock.max_frames = 40;
        run_opening();
        printf("the opening ended\n");
    });
    EXPECT_EQ(child.exit_code, 0);
    EXPECT_NE(child.err.find("frame limit 40 reached"), std::string::npos) << child.err;
    EXPECT_EQ(child.out.find("the opening ended"), std::string::npos);
}

// The drive of the path at 0422h: DOS changes to it when the folder exists.
std::string folder_tries;
void folder_dos(CpuState* cpu) {
    uint8_t ah = rt_hi(cpu->ax);
    if (ah == 0x3B) {
        folder_tries += (char)rt_read8(cpu, cpu->ds, cpu->dx);
        if (folder_tries.back() != 'E') {
            cpu->ax = 3;
            cpu->flags |= RT_CF;
            return;
        }
    }
    if (ah == 0x0E) folder_tries += "=" + std::to_string(rt_lo(cpu->dx));
    kt_int_pass(cpu, 0x21);
}

TEST_P(OpMainTest, TheFolderSearchStepsTheDriveLetter) {
    kt_op_set_scenes(image, {SKIP_SCENE});
    kt_sound.joystick = {0xEF};
    struct Case {
        const char* path;
        const char* tries;
        char letter_after;
    } cases[] = {{"B:\\", "BCDE=4", 'E'}, {"E:\\", "E=4", 'E'}, {"W:\\", "WXYZ", '['}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        kt_int_hook(cpu, 0x21, folder_dos);  // the program's exit left the hook
        folder_tries.clear();
        seen.clear();
        kt_image_put_text(image, KT_OP_PATH, c.path);
        EXPECT_EQ(run_opening(), 1);
        EXPECT_EQ(folder_tries, c.tries);
        EXPECT_EQ(prog_byte(KT_OP_PATH), c.letter_after);
    }
}

// DOS answers Ctrl-Break checking on at start; everything else as DOS does.
void break_on_dos(CpuState* cpu) {
    if (cpu->ax == 0x3300) {
        rt_set_lo(&cpu->dx, 1);
        return;
    }
    kt_int_pass(cpu, 0x21);
}

// The end puts the start-up vectors back, then, after the music stop and the
// retrace interrupt's release, the Ctrl-Break state found at start, and
// exits.
TEST_P(OpMainTest, TheEndRestoresTheVectorsAndTheCtrlBreakStateFoundAtStart) {
    kt_op_set_scenes(image, {SKIP_SCENE});
    kt_sound.joystick = {0xEF};
    kt_int_hook(cpu, 0x21, break_on_dos);
    EXPECT_EQ(run_opening(), 1);
    EXPECT_EQ(prog_byte(KT_OP_BREAK), 1);
    std::vector<KtIntCall> dos = kt_int_calls_of(0x21);
    ASSERT_GE(dos.size(), 8u);
    size_t n = dos.size();
    // The start: the state asked for, then checking off.
    EXPECT_EQ(dos[0].ax, 0x3300);
    EXPECT_EQ(dos[1].ax, 0x3301);
    EXPECT_EQ(dos[1].dx & 0xFF, 0);
    // The end: 2523h, 2505h, 2506h with the saved vectors, ESC "*", INT 0Ah
    // looked at and put back, the Ctrl-Break state, the exit.
    const uint16_t tail[] = {0x2523, 0x2505, 0x2506, 0x02, 0x02, 0x350A, 0x250A, 0x3301, 0x4C};
    const size_t count = sizeof tail / sizeof tail[0];
    ASSERT_GE(n, count);
    for (size_t i = 0; i < count; i++) {
        const KtIntCall& c = dos[n - count + i];
        uint16_t got = tail[i] <= 0xFF ? (uint16_t)(c.ax >> 8) : c.ax;
        EXPECT_EQ(got, tail[i]) << i;
    }
    for (int k = 0; k < 3; k++) {
        static const int vectors[3] = {0x23, 0x05, 0x06};
        const KtIntCall& c = dos[n - count + k];
        uint32_t v = c.dx | (uint32_t)c.ds << 16;
        EXPECT_EQ(v, vectors_before[vectors[k]]) << k;
    }
    EXPECT_EQ(dos[n - 6].dx & 0xFF, 0x1B);
    EXPECT_EQ(dos[n - 5].dx & 0xFF, 0x2A);
    EXPECT_EQ(dos[n - 2].dx & 0xFF, 1);
    EXPECT_EQ(dos[n - 1].ax, 0x4C01);
}

// The decoder's file appears while the opening waits at its disk prompt.
TEST_P(OpMainTest, AMissingFileMakesTheOpeningWaitAtItsPrompt) {
    // DOS logs each name that fails to open once.
    const char* name = "NODECOD.ERA";
    kt_image_put(image, KT_OP_DECODER_NAME, KtBytes(name, name + strlen(name) + 1));
    kt_op_set_scenes(image, {SKIP_SCENE});
    std::string decoder = game_dir + "/" + name;
    kt_int_hook(cpu, 0xDC, [](CpuState*) {});
    int joystick = 0;
    KtBytes packed = kt_lzss_pack(decoder_bytes);
    kt_sound.joystick = {0xFF, 0xEF, 0xFF, 0xFF, 0xEF, 0xFF, 0xEF};
    kt_sound.on_joystick = [&](CpuState*) {
        if (++joystick == 6) kt_write_file(decoder, packed);
    };
    int r = 0;
    std::string log = kt_op_stderr([&] { r = run_opening(); });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(joystick, 7);  // two prompts, then the scene's skip test
    EXPECT_EQ(kt_int_calls_of(0xDC).size(), 2u * 8);
    std::string line = std::string(name) + "\": not found in the game data or the save folder";
    size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find(line, at + 1), std::string::npos);
    uint16_t d = prog_word(0x3A00);
    for (size_t k = 0; k < decoder_bytes.size(); k++)
        ASSERT_EQ(kt_peek8(*cpu, kt_lin(d, (uint16_t)k)), decoder_bytes[k]) << k;
}

// A scene in the image's own code runs in the interpreter and calls back into
// the translation.
TEST_P(OpMainTest, ASceneWithoutTranslationRunsInTheInterpreter) {
    KtBytes code = kt_nasm(
        "bits 16\n"
        "org 0x6A80\n"
        "  call 0x0277\n"
        "  ret\n");
    ASSERT_FALSE(code.empty());
    kt_image_put(image, KT_OP_GUEST_SCENE, code);
    kt_op_set_scenes(image, {KT_OP_GUEST_SCENE});
    kt_sound.joystick = {0xDF};
    int r = 0;
    std::string log = kt_op_stderr([&] { r = run_opening(); });
    EXPECT_EQ(r, 1);
    EXPECT_EQ(music().find("60:16"), music().rfind("60:16"));  // one skip test
    EXPECT_NE(log.find("6a80 is not recompiled: interpreted"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Builds, OpMainTest, testing::Values(&op_module, &en_op_module),
                         [](const testing::TestParamInfo<const ModuleDescriptor*>& p) {
                             return std::string(p.param == &op_module ? "Japanese" : "English");
                         });

}  // namespace

}  // namespace op_main_test
