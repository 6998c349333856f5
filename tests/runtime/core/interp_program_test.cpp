// A small program entered through the dispatcher that runs partly native and
// partly interpreted, and ends on an unsupported instruction.
#include <gtest/gtest.h>

#include "runtime/core/dispatch.h"
#include "runtime/core/interp.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "tests/support/fakes/fakes.h"
#include "tests/support/kt.h"
#include "tests/support/kt_nasm.h"

namespace interp_program_test {

namespace {

const uint16_t SEG = 0x2000;

// 0100h and 0140h have translations (the twins below); 0120h has none.
const char* const PROGRAM = R"(bits 16
org 100h
start:                  ; 0100h
    call work
    call work
    ret
    times 20h-($-$$) db 90h
work:                   ; 0120h
    inc byte [count]
    cmp byte [count], 2
    je bad
    call helper
    ret
bad:
    db 0Fh              ; POP CS on an 8086: not supported
    times 40h-($-$$) db 90h
helper:                 ; 0140h
    add ax, 10h
    ret
count: db 0
)";

// Twin of start: the near calls to 0120h go through the dispatcher, which has
// no translation for it.
void prog_start(CpuState* c) {
    c->cycles += 2;
    rt_push16(c, 0x103);
    rt_call_indirect(c, 0x120);
    if (rt_check_near_return(c, 0x103)) return;
    printf("after first call: ax=%04x\n", c->ax);
    c->cycles += 1;
    rt_push16(c, 0x106);
    rt_call_indirect(c, 0x120);
    if (rt_check_near_return(c, 0x106)) return;
    c->cycles += 1;
    rt_ret(c, 0);
}

// Twin of helper.
void prog_helper(CpuState* c) {
    c->cycles += 2;
    c->ax = rt_flags_add16(c, c->ax, 0x10);
    rt_ret(c, 0);
}

const ModuleEntry entries[] = {
    {0, 0x0100, prog_start, 0, 0},
    {0, 0x0140, prog_helper, 0, 0},
    {0, 0, nullptr, 0, 0},
};
const ModuleDescriptor program = {"TEST.COM", 0x100, 0, 0xFFFFFFFFu, entries};

std::string read_text(const std::string& path) {
    std::string s;
    FILE* f = fopen(path.c_str(), "r");
    if (!f) return "(missing)";
    int c;
    while ((c = fgetc(f)) != EOF) s += (char)c;
    fclose(f);
    return s;
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
}

struct Program : ::testing::Test {
    KtMachine m;
    CpuState& cpu = m.cpu;
    std::vector<uint8_t> image;
    std::string missing = kt_temp_dir() + "/missing.txt";
    void SetUp() override {
        std::string err;
        ASSERT_TRUE(kt_nasm(PROGRAM, &image, &err)) << err;
        remove(missing.c_str());
    }
    // Loads and starts the program in a child, with KESTO_NO_INTERPRETER as given.
    KtChild run(const char* no_interpreter) {
        return kt_run_child([&] {
            kt_setenv("KESTO_NO_INTERPRETER", no_interpreter);
            kt_setenv("KESTO_MISSING", missing.c_str());
            m.reset();
            kt_fakes.clear();
            rt_registry_reset();
            rt_dispatch_reset();
            rt_poll_deadline = ~0ull;
            kt_place_image(cpu, SEG, 0x100, image);
            rt_module_add(&program, SEG, 0x1000);
            rt_push16(&cpu, 0x0000);
            rt_program_entry(&cpu, SEG, 0x100);
        });
    }
};

TEST_F(Program, RunsPartlyInterpretedAndEndsOnTheUnsupportedInstruction) {
    KtChild r = run(nullptr);
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    // The interpreted routine called the native helper and came back.
    EXPECT_EQ(r.out, "after first call: ax=0010\n");
    EXPECT_EQ(count_of(r.err, "[rt] TEST.COM: indirect call to 0000:0120 is not recompiled: interpreted\n"), 1u)
        << r.err;
    EXPECT_NE(r.err.find("rt fatal: interpreter: unsupported instruction 0f at 2000:012f\n"), std::string::npos)
        << r.err;
    EXPECT_EQ(read_text(missing), "TEST.COM 0000:0120\n");
}

TEST_F(Program, WithoutTheInterpreterTheAddressIsUnknown) {
    for (const char* value : {"1", ""}) {
        SCOPED_TRACE(value);
        remove(missing.c_str());
        KtChild r = run(value);
        EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("rt fatal: TEST.COM: indirect call to unknown address 2000:0120\n"), std::string::npos)
            << r.err;
        EXPECT_EQ(read_text(missing), "TEST.COM 0000:0120\n");
    }
}

TEST_F(Program, FarCallIntoTheBiosRomWithoutEntryIsAnUnknownAddress) {
    // F000:0102 lies between two stub entries: the stub has no function for it.
    image = {0x9A, 0x02, 0x01, 0x00, 0xF0};  // call far F000:0102 at 0100h
    const ModuleEntry none[] = {{0, 0, nullptr, 0, 0}};
    const ModuleDescriptor bare = {"BARE.COM", 0x100, 0, 0xFFFFFFFFu, none};
    KtChild r = kt_run_child([&] {
        m.reset();
        kt_fakes.clear();
        rt_registry_reset();
        rt_dispatch_reset();
        kt_place_image(cpu, SEG, 0x100, image);
        rt_module_add(&bare, SEG, 0x1000);
        rt_program_entry(&cpu, SEG, 0x100);
    });
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    EXPECT_NE(r.err.find("BIOS stub: far call to 0000:0102 is not recompiled: interpreted\n"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("rt fatal: BIOS stub: execution continues at unknown address f000:0102\n"),
              std::string::npos)
        << r.err;
}

}  // namespace

}  // namespace interp_program_test
