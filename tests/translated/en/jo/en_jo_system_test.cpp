// The exit of the English build: its instructions rebuilt at their offsets
// (the listing holds the stated return offsets), and a run in a child that
// finds those return offsets on the stack at the music stop and at the
// removal of the vertical-sync handler, then the end with exit code 0.
#include <gtest/gtest.h>

#include <stdio.h>

#include "tests/support/kt_jo.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_sound.h"
#include "tests/translated/en/jo/en_jo_system_listing.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_system_test {

namespace {

struct EnJoQuit : KtJoTest {
    EnJoQuit() { program = &en_jo_module; }
    void SetUp() override {
        KtJoTest::SetUp();
        place();
    }
};

// The first word of the stack inside jo_quit (0E5Bh-0E6Bh): the return
// offset of the call the service is reached through.
uint16_t quit_return(CpuState* cpu) {
    for (uint16_t i = 0; i < 40; i += 2) {
        uint16_t w = rt_read16(cpu, cpu->ss, (uint16_t)(cpu->sp + i));
        if (w >= 0x0E5B && w < 0x0E6C) return w;
    }
    return 0;
}

// The music driver: a board; the stop (AH=01h) notes where it came from.
void music(CpuState* cpu) {
    if (rt_hi(cpu->ax) == 0x09) rt_set_lo(&cpu->ax, 0x01);
    if (rt_hi(cpu->ax) == 0x01) printf("stop from %04x\n", quit_return(cpu));
}

// DOS: the vector's restoration (AH=25h) notes where it came from.
void dos(CpuState* cpu) {
    if (rt_hi(cpu->ax) == 0x25 && rt_lo(cpu->ax) == 0x0A) printf("restore from %04x\n", quit_return(cpu));
    kt_int_pass(cpu, 0x21);
}

uint16_t quit_L;
void quit_child(CpuState* cpu) {
    // As the program stands when it ends: its code segment, its handler
    // installed, the main routine's base frame set.
    cpu->cs = quit_L;
    cpu->load_seg = quit_L;
    cpu->ds = 0x1234;
    cpu->bx = cpu->cx = cpu->dx = cpu->si = cpu->di = cpu->bp = 0;
    rt_near_call(cpu, jo_install_vsync, 0x0100);
    rt_unwind_set(&jo_base);
    rt_near_call(cpu, jo_quit, 0x0100);
    printf("jo_quit returned\n");
}

TEST_F(EnJoQuit, ListingHoldsTheStatedOffsets) {
    KtBytes bytes;
    std::string error;
    ASSERT_TRUE(kt_nasm(en_jo_quit_listing(data_seg()), &bytes, &error)) << error;
    EXPECT_EQ(bytes.size(), 0x0E6Cu - 0x0E5B);
}

TEST_F(EnJoQuit, QuitReturnsAtItsStatedOffsetsAndEndsWithCode0) {
    set8(JO_SOUND_FLAG, 1);
    quit_L = L;
    put_child("KTQUIT.COM", quit_child);
    KtChild r = kt_run_child([&] {
        kt_int_hook(cpu, 0x60, music);
        kt_int_hook(cpu, 0x21, dos);
        int32_t code = dos_run_file(cpu, "KTQUIT.COM", "");
        printf("code %d\n", (int)code);
    });
    EXPECT_NE(r.out.find("stop from 0e63\nrestore from 0e66\ncode 0\n"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("jo_quit returned"), std::string::npos) << r.out;
}

}  // namespace

}  // namespace en_jo_system_test
