// Programs without translation whose code loops without a jump back: run by
// the real loader on the whole machine, time still goes on and the frame limit
// ends them with the state line.
#include <gtest/gtest.h>

#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_program.h"

namespace guest_loops_test {

namespace {

// No entry: the program's start runs in the interpreter.
const ModuleEntry no_entries[] = {{0, 0, nullptr, 0, 0}};
const ModuleDescriptor untranslated = {"LOOP.COM", 0x100, 0, 0xFFFFFFFFu, no_entries};

class GuestLoops : public KtProgramTest {};

TEST_F(GuestLoops, LoopsThatNeverJumpBackKeepFramesComing) {
    struct Case {
        const char* what;
        KtBytes code;
    };
    const Case cases[] = {
        {"JCXZ to itself", {0xE3, 0xFE}},
        {"return to itself", {0xB8, 0x00, 0x01, 0x50, 0xC3}},          // mov ax,0100h; push ax; ret
        {"far jump into zeroed memory", {0xEA, 0x00, 0x00, 0x00, 0x50}},  // runs straight round 5000h
        {"indirect jump to itself", {0xB8, 0x00, 0x01, 0xFF, 0xE0}},   // mov ax,0100h; jmp ax
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kt_program_clear();
        KtImage image{0x100, c.code};
        kt_program_twin(&untranslated, image);
        put_program("LOOP.COM", image);
        KtChild r = kt_run_child([&] {
            pc98_clock.max_frames = 3;
            dos_run_file(cpu, "LOOP.COM", "");
            printf("run returned\n");
        });
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.out.find("run returned"), std::string::npos);
        EXPECT_NE(r.err.find("frame limit 3 reached: stop (instructions "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(", state "), std::string::npos) << r.err;
    }
}

}  // namespace

}  // namespace guest_loops_test
