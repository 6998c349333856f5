// The English table's two inner entries of the main routine, reached from the
// image's own code at 0100h (run by the interpreter, the table's 0100h row
// left out) by an indirect jump, which the interpreter hands to the table: 013Eh runs the set-up from the start-up text on, 01E0h the scene
// loop, each to the program's end; and a far call to CS:013Eh, which the
// dispatcher hands to the table.
#include <gtest/gtest.h>

#include "runtime/core/dispatch.h"
#include "runtime/dos/files.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_op.h"
#include "translated/en/op/en_op.h"
#include "translated/programs/programs.h"

namespace en_op_main_test {

namespace {

struct Seen {
    uint16_t cs, si, ax;
    uint16_t vsync_lo, vsync_hi, ticks;
    int read_buffer, pictures, decoder;
    TranslatedFn at_013e;  // what the dispatcher finds at CS:013Eh
};
std::vector<Seen> seen;
int end_after = 1;  // the scene returns CF = 1 from this call on (counted from 1)

int block_size(uint16_t segment) {
    int i = dos_find_block(segment);
    return i < 0 ? -1 : dos_blocks[i].paragraphs;
}

void recording_scene(CpuState* cpu) {
    auto w = [&](uint16_t off) { return rt_read16(cpu, cpu->cs, off); };
    const ModuleDescriptor* module = nullptr;
    uint16_t base = 0;
    seen.push_back(Seen{cpu->cs, cpu->si, cpu->ax, w(0x3A16), w(0x3A18), w(0x3A1A),
                        block_size(w(0x3B24)), block_size(w(0x39FA)), block_size(w(0x3A00)),
                        rt_resolve(cpu, cpu->cs, 0x013E, &module, &base)});
    // Counters a scene leaves behind, which the next pass must clear.
    rt_write16(cpu, cpu->cs, 0x3A16, 0x1234);
    rt_write16(cpu, cpu->cs, 0x3A18, 0x0001);
    rt_write16(cpu, cpu->cs, 0x3A1A, 0x0077);
    if ((int)seen.size() >= end_after)
        rt_stc(cpu);
    else
        rt_clc(cpu);
    rt_ret(cpu, 0);
}

// The start's own steps that 013Eh relies on: the program's block shrunk,
// the stack inside it.
const char* const START_STEPS =
    "mov bx, 0x06E5\n"
    "mov ah, 0x4A\n"
    "int 0x21\n"
    "mov sp, 0x6E42\n";

struct EnOpInnerEntries : KtOpTest {
    void SetUp() override {
        KtOpTest::SetUp();
        seen.clear();
        end_after = 1;
        omit_entry = 0x0100;
        use_module(&en_op_module);
        set_test_scene(0, recording_scene);
        put_opening_files();
    }
    // The image's code at 0100h: `lines`, assembled there.
    void start_code(const std::string& lines) {
        KtBytes code = kt_nasm("bits 16\norg 0x100\n" + lines);
        ASSERT_FALSE(code.empty());
        kt_image_put(image, 0x0100, code);
    }
    void expect_set_up_from_013e(const std::string& way_in);
    int run(std::string* log) {
        int r = 0;
        *log = kt_op_stderr([&] { r = run_opening(); });
        return r;
    }
};

TEST_F(EnOpInnerEntries, At01E0hTheCountersAreClearedBeforeEveryPass) {
    start_code(
        "mov ax, 0x01E0\n"
        "jmp ax\n");  // an indirect jump asks the table
    kt_op_put_word(image, 0x3A16, 0xAAAA);
    kt_op_put_word(image, 0x3A18, 0xBBBB);
    kt_op_put_word(image, 0x3A1A, 0xCCCC);
    kt_op_set_scenes(image, {KT_OP_TEST_SCENES, KT_OP_TEST_SCENES});
    end_after = 3;
    std::string log;
    EXPECT_EQ(run(&log), 1);  // ended by the scene: AL = 0 + CF
    ASSERT_EQ(seen.size(), 3u) << log;
    // First pass: cleared although the image held other counts; the second
    // scene of a pass sees what the first left; the next pass clears again.
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].vsync_lo, 0);
        EXPECT_EQ(seen[i].vsync_hi, 0);
        EXPECT_EQ(seen[i].ticks, 0);
        EXPECT_EQ(seen[i].si, KT_OP_SCENES + 2);
        EXPECT_EQ(seen[i].ax, KT_OP_TEST_SCENES);
    }
    EXPECT_EQ(seen[1].vsync_lo, 0x1234);
    EXPECT_EQ(seen[1].si, KT_OP_SCENES + 4);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(seen[0].cs, KT_OP_EXIT_CODE)), 1);
    // The stretch ran translated: only the start was interpreted.
    EXPECT_NE(log.find("100 is not recompiled"), std::string::npos) << log;
    EXPECT_EQ(log.find("1e0 is not recompiled"), std::string::npos) << log;
}

// 013Eh reached by `way_in` after the start's own steps, with DX at the text.
void EnOpInnerEntries::expect_set_up_from_013e(const std::string& way_in) {
    start_code(std::string(START_STEPS) + "mov dx, 0x03F7\n" + way_in);
    kt_op_set_scenes(image, {KT_OP_TEST_SCENES});
    std::string log;
    EXPECT_EQ(run(&log), 1);
    ASSERT_EQ(seen.size(), 1u) << log;
    EXPECT_EQ(seen[0].at_013e, en_op_013e);
    EXPECT_EQ(seen[0].read_buffer, 0x0400);
    EXPECT_EQ(seen[0].pictures, 0x4000);
    EXPECT_EQ(seen[0].decoder, (int)((decoder_bytes.size() + 15) / 16));
    uint16_t p = seen[0].cs;
    uint16_t decoder = kt_peek16(*cpu, kt_lin(p, 0x3A00));
    for (size_t k = 0; k < decoder_bytes.size(); k++)
        ASSERT_EQ(kt_peek8(*cpu, kt_lin(decoder, (uint16_t)k)), decoder_bytes[k]) << k;
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(p, 0x39FC)), kt_peek16(*cpu, kt_lin(p, 0x39FA)) + 0x2000);
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(p, 0x3A12)), 0x03A4);  // the retrace hook installed
    EXPECT_EQ(seen[0].ticks, 0);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(p, KT_OP_EXIT_CODE)), 1);
    EXPECT_EQ(log.find("13e is not recompiled"), std::string::npos) << log;
    EXPECT_EQ(log.find("1e0 is not recompiled"), std::string::npos) << log;
}

TEST_F(EnOpInnerEntries, At013EhTheSetUpRunsFromTheStartUpText) {
    expect_set_up_from_013e(
        "mov ax, 0x013E\n"
        "jmp ax\n");
}

TEST_F(EnOpInnerEntries, AFarCallTo013EhFindsItsTranslation) {
    expect_set_up_from_013e(
        "mov word [target], 0x013E\n"
        "mov [target + 2], cs\n"
        "call far [target]\n"
        "target: dd 0\n");
}

}  // namespace

}  // namespace en_op_main_test
