/*
 * Loads the emulated CPU's registers, calls DOS services through dos_call or dos_int, and compares
 * the registers, carry, charged cycles, text cells and log lines that come back. The base fixture
 * sets up segments and a stack, and two fixtures built on it add a small memory arena for the
 * block services and a program file for EXEC. Calls that end the process, or whose error stream is
 * checked, run in a child process. What a child changes stays in the child, so a test that needs
 * the effect itself makes the call again in the parent.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <string>

#include "runtime/core/registry.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "tests/runtime/dos/dos_programs.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_dos.h"

namespace services_test {

namespace {

class Services : public KtDosTest {
  protected:
    // The base SetUp has to run first because the lines after it use cpu. With DS at 2000h,
    // strings poked at 2000:xxxx are reached by a service that takes DS:DX.
    void SetUp() override {
        KtDosTest::SetUp();
        cpu->ds = cpu->es = cpu->ss = 0x2000;
        cpu->sp = 0xFFF0;
    }
    // INT 21h with AX; the cycles it charged. The console echo on standard
    // output is dropped unless `echo` is set.
    uint64_t call(uint16_t ax, bool echo = false) {
        uint64_t before = cpu->cycles;
        if (!echo) {
            // Text still waiting in the stdio buffer is flushed before the redirection, or it
            // would land in the capture and be dropped with the echo.
            fflush(stdout);
            testing::internal::CaptureStdout();
        }
        dos_call(cpu, ax);
        if (!echo) {
            fflush(stdout);
            testing::internal::GetCapturedStdout();
        }
        return cpu->cycles - before;
    }
    // Text memory starts at A0000h with two bytes per cell, so column 2 is read at A0004h. Columns
    // 0 to 79 are the top row.
    uint8_t cell(int col) { return kt_peek8(*cpu, 0xA0000 + 2 * col); }
};

// The clock runs 12 cycles per microsecond: 850 us is 10200 cycles. The result is 16 bits wide, so
// a cost above 5461 us would not fit; the largest used here, 4140 us, gives 49680.
uint16_t cycles_of(double us) { return (uint16_t)(us * 12); }

}  // namespace

// Pins the cost table entry by entry, so a changed or shifted row shows up with its AH in hex.
TEST(DosCosts, TimeTableOfTheServices) {
    struct Cost {
        uint8_t ah;
        double us;
    };
    const Cost stated[] = {{0x09, 850}, {0x25, 12}, {0x35, 13}, {0x3B, 700}, {0x3C, 15}, {0x3D, 4140}, {0x3E, 26},
                           {0x3F, 290}, {0x40, 23}, {0x42, 17}, {0x44, 17}, {0x48, 42}, {0x49, 15}, {0x4A, 19}};
    for (int ah = 0x09; ah <= 0x4A; ah++) {
        // A service that is not in the stated list is expected to cost 15 us.
        double expect = 15;
        for (const Cost& c : stated)
            if (c.ah == ah) expect = c.us;
        // The table's first entry belongs to AH=09h, so AH=3Dh is entry 34h.
        EXPECT_EQ(dos_int21_cost_us[ah - 0x09], expect) << std::hex << ah;
    }
}

TEST_F(Services, RegistersCarryAndTimeOfEachService) {
    struct Case {
        const char* what;
        uint16_t ax, bx, cx, dx;
        // Expected registers afterwards (the rest unchanged) and CF.
        const char* changed;
        // CX has no expected value of its own; a change to it would show as a name missing from
        // `changed`.
        uint16_t ax_out, bx_out, dx_out;
        int cf;
        double us;
    };
    // Rows with CF 1 are services that leave the carry as it was; rows with "flags" clear it.
    // Version 1406h is major 6 in AL and minor 14h (20) in AH. For 44h AL=0, bit 7 of DX tells a
    // device from a file: it is set in 80D3h and clear in 0002h.
    const Case cases[] = {
        {"02h character output", 0x0200, 0, 0, 'A', "", 0x0200, 0, 'A', 1, 15},
        {"06h output", 0x0600, 0, 0, 'B', "", 0x0600, 0, 'B', 1, 15},
        {"06h input DL=FFh does nothing", 0x0600, 0, 0, 0x00FF, "", 0x0600, 0, 0x00FF, 1, 15},
        {"0Eh select disk", 0x0E00, 0, 0, 3, "ax", 0x0E04, 0, 3, 1, 15},
        {"19h current disk", 0x19FF, 0, 0, 0, "ax", 0x1900, 0, 0, 1, 15},
        {"30h version", 0x3000, 0x1234, 0, 0, "ax bx", 0x1406, 0, 0, 1, 15},
        {"33h AL=0", 0x3300, 0, 0, 0x12FF, "dx", 0x3300, 0, 0x1200, 1, 15},
        {"33h AL=1", 0x3301, 0, 0, 0x12FF, "", 0x3301, 0, 0x12FF, 1, 15},
        {"3Bh change folder", 0x3B00, 0, 0, 0, "flags", 0x3B00, 0, 0, 0, 700},
        {"44h AL=0 console", 0x4400, 1, 0, 0, "dx flags", 0x4400, 1, 0x80D3, 0, 17},
        {"44h AL=0 file", 0x4400, 7, 0, 0, "dx flags", 0x4400, 7, 0x0002, 0, 17},
        {"44h AL=7", 0x4407, 7, 0, 0x5555, "flags", 0x4407, 7, 0x5555, 0, 17},
        {"4Dh return code", 0x4D00, 0, 0, 0, "ax", 0x0042, 0, 0, 1, 15},
        {"51h get PSP", 0x5100, 0, 0, 0, "bx", 0x5100, 0x0777, 0, 1, 15},
        {"62h get PSP", 0x6200, 0, 0, 0, "bx", 0x6200, 0x0777, 0, 1, 15},
    };
    for (const Case& c : cases) {
        // The 4Dh row reads this return code back, and the 51h and 62h rows read the PSP.
        dos_last_code = 0x42;
        dos_psp = 0x0777;
        cpu->bx = c.bx;
        cpu->cx = c.cx;
        cpu->dx = c.dx;
        cpu->ax = c.ax;
        // Starting with the carry set tells a service that clears it from one that does not touch
        // it.
        cpu->flags = 0x0203;  // CF set
        KtRegs before = kt_regs(*cpu);
        uint64_t cycles = cpu->cycles;
        fflush(stdout);
        testing::internal::CaptureStdout();
        // AX is loaded before the snapshot and the interrupt is raised directly, so "ax" is
        // reported as changed just when the service itself changes it.
        dos_int(cpu, 0x21);
        fflush(stdout);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), c.changed) << c.what;
        EXPECT_EQ(cpu->ax, c.ax_out) << c.what;
        EXPECT_EQ(cpu->bx, c.bx_out) << c.what;
        EXPECT_EQ(cpu->dx, c.dx_out) << c.what;
        EXPECT_EQ(cpu->flags & RT_CF, c.cf) << c.what;
        EXPECT_EQ(cpu->cycles - cycles, cycles_of(c.us)) << c.what;
    }
    // The rows share one console, so the two characters stand side by side. Cell 2 stays empty
    // because 06h with DL=FFh prints nothing.
    EXPECT_EQ(cell(0), 'A');
    EXPECT_EQ(cell(1), 'B');
    EXPECT_EQ(cell(2), 0);
}

TEST_F(Services, StringOutputChargesTheSameForAnyLength) {
    kt_poke_str(*cpu, kt_lin(0x2000, 0x100), "Hi$there", false);
    cpu->dx = 0x100;
    // 850 us at 12 cycles each, the same for 2 characters here and for 1000 below.
    EXPECT_EQ(call(0x0900), 10200u);
    EXPECT_EQ(cell(0), 'H');
    EXPECT_EQ(cell(1), 'i');
    EXPECT_EQ(cell(2), 0);
    // Puts the cursor back at the start; otherwise the 1000 characters would begin at column 2 and
    // end at column 42.
    con_reset();
    std::string longer(1000, 'x');
    kt_poke_str(*cpu, kt_lin(0x2000, 0x100), longer + "$", false);
    EXPECT_EQ(call(0x0900), 10200u);
    EXPECT_EQ(con_row, 12);  // 1000 cells: 12 rows and 40 columns
    EXPECT_EQ(con_col, 40);
}

TEST_F(Services, StringOutputWrapsInItsSegmentAndStopsWithoutDollar) {
    // The string starts at FFFEh and goes on at 0000h.
    kt_poke_str(*cpu, kt_lin(0x2000, 0xFFFE), "ab", false);
    // The third character lies at linear 20000h, the start of the same segment. Reading straight
    // on from 2000:FFFF would take linear 30000h instead and miss it.
    kt_poke_str(*cpu, kt_lin(0x2000, 0x0000), "c$", false);
    cpu->dx = 0xFFFE;
    call(0x0900);
    EXPECT_EQ(cell(2), 'c');
    EXPECT_EQ(con_col, 3);
    // No '$' anywhere in the segment: one whole segment is printed.
    con_reset();
    for (uint32_t i = 0; i < 0x10000; i++) kt_poke8(*cpu, 0x30000 + i, '.');
    cpu->ds = 0x3000;
    cpu->dx = 0x1234;
    // The full output and the warning are both checked, so the call runs in a child with the echo
    // left on.
    KtChild r = kt_run_child([&] {
        call(0x0900, true);
        exit(0);
    });
    EXPECT_EQ(r.exit_code, 0);
    // Output begins at offset 1234h, wraps at FFFFh and ends after 65536 bytes, so each byte of
    // the segment is printed once.
    EXPECT_EQ(r.out, std::string(0x10000, '.'));
    EXPECT_NE(r.err.find("string output at 3000:1234 has no '$' in its segment: stopped after 65536 bytes"),
              std::string::npos);
}

TEST_F(Services, WriteToTheConsoleHandles) {
    kt_poke_str(*cpu, kt_lin(0x2000, 0x40), "xyz", false);
    for (uint16_t handle : {1, 2}) {
        // Without the reset, the text for handle 2 would follow that of handle 1, and cell 2 would
        // show the first pass's 'z' whatever the second one did.
        con_reset();
        cpu->bx = handle;
        cpu->cx = 3;
        cpu->dx = 0x40;
        // Set beforehand so that the check below proves the service clears it.
        cpu->flags |= RT_CF;
        EXPECT_EQ(call(0x4000), cycles_of(23));
        EXPECT_EQ(cpu->ax, 3);
        EXPECT_EQ(cpu->flags & RT_CF, 0);
        EXPECT_EQ(cell(2), 'z');
    }
    // Other handles go to the file table: handle 9 is not open.
    cpu->bx = 9;
    call(0x4000);
    // Error 6 is DOS's invalid handle.
    EXPECT_EQ(cpu->ax, 6);
    EXPECT_EQ(cpu->flags & RT_CF, RT_CF);
}

TEST_F(Services, FileServicesGoThroughTheHandleTable) {
    // Stored in lower case and opened in upper case below, so the open also depends on a lookup
    // that ignores case.
    put_game_file("data.bin", kt_bytes("0123456789"));
    kt_poke_str(*cpu, kt_lin(0x2000, 0x10), "A:\\GAME\\DATA.BIN");
    cpu->dx = 0x10;
    EXPECT_EQ(call(0x3D00), cycles_of(4140));
    ASSERT_EQ(cpu->flags & RT_CF, 0);
    uint16_t h = cpu->ax;
    // Handles 0 to 4 are the standard ones, which makes 5 the first free handle.
    EXPECT_EQ(h, 5);
    cpu->bx = h;
    cpu->cx = 0;
    // AL=0 seeks from the start of the file, and CX:DX holds the offset, here 0:4.
    cpu->dx = 4;
    EXPECT_EQ(call(0x4200), cycles_of(17));
    EXPECT_EQ(cpu->ax, 4);
    cpu->bx = h;
    cpu->cx = 100;
    cpu->dx = 0x80;
    EXPECT_EQ(call(0x3F00), cycles_of(290));
    // 100 bytes are asked for but 6 remain after offset 4. A short read returns the count and is
    // no error.
    EXPECT_EQ(cpu->ax, 6);
    EXPECT_EQ(kt_peek_str(*cpu, kt_lin(0x2000, 0x80), 6), "456789");
    cpu->bx = h;
    EXPECT_EQ(call(0x3E00), cycles_of(26));
    EXPECT_EQ(cpu->flags & RT_CF, 0);
    // Create goes to the save folder.
    kt_poke_str(*cpu, kt_lin(0x2000, 0x10), "NEW.DAT");
    cpu->dx = 0x10;
    cpu->cx = 0;
    EXPECT_EQ(call(0x3C00), cycles_of(15));
    EXPECT_EQ(cpu->flags & RT_CF, 0);
    // The new handle is closed before the host opens the file by its path in save_dir.
    cpu->bx = cpu->ax;
    call(0x3E00);
    FILE* f = fopen((save_dir + "/NEW.DAT").c_str(), "rb");
    EXPECT_NE(f, nullptr);
    if (f) fclose(f);
}

TEST_F(Services, VectorsAreSetAndRead) {
    cpu->ds = 0x1234;
    cpu->dx = 0x5678;
    // The child serves to check the log line and the cost. Its vector table is its own, so the
    // vector is set again in the parent below.
    KtChild r = kt_run_child([&] {
        uint64_t c = call(0x2560);
        exit(c == cycles_of(12) ? 0 : 1);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.err.find("[rt] set vector 60h = 1234:5678\n"), std::string::npos) << r.err;
    call(0x2560);
    // Vector 60h lies at 60h * 4 = 180h, offset word first and segment word after it.
    EXPECT_EQ(kt_peek16(*cpu, 0x180), 0x5678);
    EXPECT_EQ(kt_peek16(*cpu, 0x182), 0x1234);
    // Cleared so that the values read back must come from the service.
    cpu->es = 0;
    cpu->bx = 0;
    EXPECT_EQ(call(0x3560), cycles_of(13));
    EXPECT_EQ(cpu->es, 0x1234);
    EXPECT_EQ(cpu->bx, 0x5678);
    // An unhooked vector reads as the BIOS stub's.
    call(0x3508);
    EXPECT_EQ(cpu->es, 0xF000);
    EXPECT_EQ(cpu->bx, 0x0120);
}

TEST_F(Services, DateAndTimeFromTheEmulatedClock) {
    const char* tz = getenv("TZ");
    // The value is copied because setenv may invalidate the pointer from getenv; later `tz` serves
    // only to tell whether TZ was set.
    std::string old_tz = tz ? tz : "";
    // The expected date and hour are in UTC. tzset makes the C library take up the changed
    // variable.
    setenv("TZ", "UTC", 1);
    tzset();
    int64_t saved_now = pc98_clock.now_ns;
    pc98_clock.now_ns = 0;
    // Thursday, 29 February 2024, 13:14:15 UTC.
    int64_t target = 1709212455;
    // With now_ns at 0 the clock reads its starting time, so the difference to the target, in
    // nanoseconds, moves it exactly there.
    pc98_clock.now_ns = (target - pc98_clock_seconds()) * 1000000000LL;
    ASSERT_EQ(pc98_clock_seconds(), target);
    call(0x2A00);
    EXPECT_EQ(cpu->cx, 2024);
    // DH is the month, 02h, and DL the day, 1Dh = 29. AL counts weekdays from Sunday = 0, so
    // Thursday is 4.
    EXPECT_EQ(cpu->dx, 0x021D);
    EXPECT_EQ(rt_lo(cpu->ax), 4);
    call(0x2C00);
    // CH:CL is 0Dh:0Eh, or 13:14. DH below is 0Fh = 15 seconds, and DL, the hundredths, is 0.
    EXPECT_EQ(cpu->cx, 0x0D0E);
    EXPECT_EQ(cpu->dx, 0x0F00);
    // The clock and TZ belong to the whole process, so they are put back for the tests that
    // follow.
    pc98_clock.now_ns = saved_now;
    if (tz)
        setenv("TZ", old_tz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(Services, SetPspAndExitServices) {
    cpu->bx = 0x4321;
    call(0x5000);
    EXPECT_EQ(dos_psp, 0x4321);
    // Exit and keep-resident outside any run are the end-service fatal. The
    // child's output is its own already: a capture of it would stay open,
    // and leave its file behind, as the fatal error ends the child.
    for (uint16_t ax : {0x4C00, 0x3100}) {
        KtChild r = kt_run_child([&] { call(ax, true); });
        EXPECT_EQ(r.exit_code, 3);
        EXPECT_NE(r.err.find("rt fatal: program end outside of a program run"), std::string::npos);
    }
}

TEST_F(Services, UnsupportedInterruptsAreFatal) {
    struct Case {
        uint8_t n;
        uint16_t ax;
        const char* fatal;
    };
    // 3Ah and 63h sit right beside the supported 3Bh and 62h. The message names AH for INT 21h and
    // the full AX for other interrupts.
    const Case cases[] = {
        {0x21, 0x0100, "rt fatal: unsupported INT 21h AH=01h\n"},
        {0x21, 0x3A00, "rt fatal: unsupported INT 21h AH=3ah\n"},
        {0x21, 0x6300, "rt fatal: unsupported INT 21h AH=63h\n"},
        {0x21, 0xFF00, "rt fatal: unsupported INT 21h AH=ffh\n"},
        {0x99, 0x1234, "rt fatal: unsupported INT 99h (AX=1234)\n"},
        {0x10, 0x0E41, "rt fatal: unsupported INT 10h (AX=0e41)\n"},
    };
    for (const Case& c : cases) {
        // The fatal error ends the process, so each row needs a child of its own.
        KtChild r = kt_run_child([&] {
            cpu->ax = c.ax;
            dos_int(cpu, c.n);
        });
        EXPECT_EQ(r.exit_code, 3) << c.fatal;
        EXPECT_NE(r.err.find(c.fatal), std::string::npos) << r.err;
    }
}

TEST_F(Services, OtherInterruptsGoToTheBiosAndEveryIntCountsProgress) {
    uint64_t progress = rt_progress_counter;
    cpu->ax = 0x0000;
    dos_int(cpu, 0xDC);  // accepted by the BIOS part without effect
    // The BIOS path may count more than once, so this is a lower bound; the DOS call below must
    // count exactly once.
    EXPECT_GE(rt_progress_counter, progress + 1);
    progress = rt_progress_counter;
    cpu->dx = 0x00FF;
    call(0x0600);
    EXPECT_EQ(rt_progress_counter, progress + 1);
}

// ---------------------------------------------------------------------------
// A program that hooks INT 21h gets every later INT 21h.

namespace {
// The handler is passed as a plain function and can't carry state, so it records its calls here.
int handler_calls;
uint16_t handler_ax;
void twin_handler(CpuState* cpu) {
    handler_calls++;
    handler_ax = cpu->ax;
    // Drops the frame that the interrupt pushed; the test's comparison of SP before and after
    // depends on it.
    rt_iret(cpu);
}
}  // namespace

TEST_F(Services, HookedVectorGoesToTheProgramsHandler) {
    // CFh is the IRET opcode. The first 32 bytes are replaced by a distinctive text, and the same
    // image is both poked at 3000:0000 and registered with kt_twin, so a vector to that address
    // reaches twin_handler.
    KtBytes image(64, 0xCF);
    memcpy(image.data(), "KESTO INT 21h HANDLER 0123456789", 32);
    kt_poke_bytes(*cpu, kt_lin(0x3000, 0), image);
    kt_twin("HOOK.COM", 0, image.data(), 0, 0x0000, twin_handler);
    handler_calls = 0;
    cpu->ds = 0x3000;
    cpu->dx = 0x0000;
    // Points vector 21h at 3000:0000. This call is still served by DOS, so the handler's count
    // starts with the next one.
    call(0x2521);
    cpu->ds = 0x2000;
    uint16_t sp = cpu->sp;
    uint64_t charged = call(0x4C00);  // would end a run; the handler takes it
    EXPECT_EQ(handler_calls, 1);
    EXPECT_EQ(handler_ax, 0x4C00);
    // The built-in service is bypassed, and with it its charge.
    EXPECT_EQ(charged, 0u);
    EXPECT_EQ(cpu->sp, sp);
    cpu->dx = 'Q';
    call(0x0200);
    EXPECT_EQ(handler_calls, 2);
    // The handler took the 02h call as well, so 'Q' never reached the console.
    EXPECT_EQ(cell(0), 0);
}

// ---------------------------------------------------------------------------
// Memory blocks.

class Blocks : public Services {
  protected:
    // Gives the tests an arena of 1000h paragraphs, from segment 1000h up to but not including
    // 2000h. The PSP is a recognisable value that new blocks must carry as their owner.
    void SetUp() override {
        Services::SetUp();
        dos_reset_memory(cpu, 0x1000);
        dos_mem_top = 0x2000;
        dos_psp = 0x0999;
    }
};

TEST_F(Blocks, AllocateFirstFit) {
    // Used: 1000-10FF, 1200-12FF. Free: 1100-11FF (100h), 1300-1FFF (D00h).
    dos_blocks[0] = DosMemBlock{0x1000, 0x100, 1, 1};
    dos_blocks[1] = DosMemBlock{0x1200, 0x100, 1, 1};
    dos_block_count = 2;
    cpu->bx = 0x80;
    EXPECT_EQ(call(0x4800), cycles_of(42));
    // The lower gap is taken although the upper one is larger.
    EXPECT_EQ(cpu->ax, 0x1100);
    EXPECT_EQ(cpu->flags & RT_CF, 0);
    EXPECT_EQ(dos_blocks[2].owner, 0x0999);
    cpu->bx = 0x100;  // does not fit in the 80h left below 1200h
    call(0x4800);
    // The 80h paragraphs left at 1180h are too few, so the block goes to the next gap, at 1300h.
    EXPECT_EQ(cpu->ax, 0x1300);
    // The block at 1300h ends at 13FFh, which leaves 1400h-1FFFh, or C00h paragraphs. The request
    // fails with error 8 and that size in BX.
    cpu->bx = 0xD00;
    KtChild r = kt_run_child([&] {
        call(0x4800);
        exit(cpu->ax == 8 && cpu->bx == 0xC00 && (cpu->flags & RT_CF) ? 0 : 1);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.err.find("[rt] alloc 0d00 paragraphs: fail (largest 0c00)\n"), std::string::npos) << r.err;
    // With 64 rows in use it fails even though memory is free.
    dos_block_count = DOS_MAX_BLOCKS;
    // Rows 0 to 3 hold the two given blocks and the two allocated ones. The filler rows repeat the
    // first block's range, so the largest gap remains C00h.
    for (int i = 4; i < DOS_MAX_BLOCKS; i++) dos_blocks[i] = DosMemBlock{0x1000, 0x100, 1, 1};
    cpu->bx = 0x10;
    call(0x4800);
    EXPECT_EQ(cpu->ax, 8);
    EXPECT_EQ(cpu->bx, 0xC00);
    EXPECT_EQ(cpu->flags & RT_CF, RT_CF);
}

TEST_F(Blocks, FreeAnyOwnersBlock) {
    dos_blocks[0] = DosMemBlock{0x1000, 0x100, 1, 7};
    dos_blocks[1] = DosMemBlock{0x1200, 0x100, 1, 8};
    dos_blocks[2] = DosMemBlock{0x1400, 0x100, 1, 9};
    dos_block_count = 3;
    cpu->es = 0x1000;
    EXPECT_EQ(call(0x4900), cycles_of(15));
    EXPECT_EQ(cpu->flags & RT_CF, 0);
    ASSERT_EQ(dos_block_count, 2);
    // Rows are not kept in address order, so code that walks the table can't rely on it.
    EXPECT_EQ(dos_blocks[0].segment, 0x1400);  // the last row moved into the gap
    // The same block is freed a second time: no row matches any more, which gives error 9.
    cpu->es = 0x1000;
    call(0x4900);
    EXPECT_EQ(cpu->ax, 9);
    EXPECT_EQ(cpu->flags & RT_CF, RT_CF);
}

TEST_F(Blocks, ResizeGrowsUpToTheNextBlock) {
    dos_blocks[0] = DosMemBlock{0x1000, 0x100, 1, 1};
    dos_blocks[1] = DosMemBlock{0x1800, 0x100, 1, 1};
    dos_block_count = 2;
    cpu->es = 0x1000;
    // 1000h + 800h = 1800h, so the block ends exactly where the next one starts.
    cpu->bx = 0x800;
    EXPECT_EQ(call(0x4A00), cycles_of(19));
    EXPECT_EQ(cpu->flags & RT_CF, 0);
    EXPECT_EQ(dos_blocks[0].paragraphs, 0x800);
    // One paragraph more would overlap the next block. The call fails with error 8 and returns the
    // largest possible size, 800h, in BX.
    cpu->bx = 0x801;
    KtChild r = kt_run_child([&] {
        call(0x4A00);
        exit(cpu->ax == 8 && cpu->bx == 0x800 && (cpu->flags & RT_CF) ? 0 : 1);
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.err.find("[rt] resize block 1000 -> CF=1 BX=0800\n"), std::string::npos) << r.err;
    // The last block grows up to the top.
    cpu->es = 0x1800;
    // 1800h + 801h passes the top at 2000h, so the limit is again 800h.
    cpu->bx = 0x801;
    call(0x4A00);
    EXPECT_EQ(cpu->flags & RT_CF, RT_CF);
    EXPECT_EQ(cpu->bx, 0x800);
    // No such block.
    cpu->es = 0x1234;
    cpu->bx = 1;
    r = kt_run_child([&] {
        call(0x4A00);
        exit(cpu->ax == 9 && (cpu->flags & RT_CF) ? 0 : 1);
    });
    EXPECT_EQ(r.exit_code, 0);
    // An unknown segment gives error 9 without the resize log line.
    EXPECT_EQ(r.err.find("resize block"), std::string::npos);
}

// ---------------------------------------------------------------------------
// EXEC.

class Exec : public Services {
  protected:
    void SetUp() override {
        Services::SetUp();
        // A program file that no translated program matches.
        put_game_file("ONGCHK.COM", kt_nasm(dos_com_source("ongchk")));
        cpu->ds = 0x2000;
    }
    // EXEC in a child process: exit code, standard output, error stream and
    // the registers afterwards (AX, CF and the return code from AH=4Dh).
    KtChild exec(const char* name, const char* tail) {
        return kt_run_child([&] {
            dos_exec_from(cpu, name, tail);
            // Saved first, because the 4Dh call below overwrites AX with the return code.
            uint16_t ax = cpu->ax, cf = cpu->flags & RT_CF;
            dos_call(cpu, 0x4D00);
            fflush(stdout);
            // Written to the error stream so that standard output holds just the EXEC report.
            fprintf(stderr, "result ax=%04x cf=%d code=%d\n", ax, cf, cpu->ax);
            exit(0);
        });
    }
};

TEST_F(Exec, ProgramWithoutTranslationGetsTheConfiguredCode) {
    struct Case {
        const char* codes;  // null: unset
        const char* name;
        unsigned code;
    };
    // The codes are a comma-separated list of NAME=code, compared by the last part of the path and
    // without regard to case. The first match wins (4, not 5), a code keeps its low byte (300 -
    // 256 = 44), and an entry without '=' counts for nothing. An unset variable gives 3 for this
    // program, while an empty one gives 0.
    const Case cases[] = {
        {nullptr, "A:\\ONGCHK.COM", 3},
        {"ONGCHK.COM=2,PDR.COM=1", "A:\\ONGCHK.COM", 2},
        {"PDR.COM=1,ongchk.com=7", "A:\\ONGCHK.COM", 7},
        {"", "A:\\ONGCHK.COM", 0},
        {"ONGCHK.COMX=5,ONGCHK.COM", "A:\\ONGCHK.COM", 0},
        {"ONGCHK.COM=300", "ongchk.com", 44},
        {"ONGCHK.COM=4,ONGCHK.COM=5", "C:\\A\\B\\ONGCHK.COM", 4},
    };
    for (const Case& c : cases) {
        kt_setenv("KESTO_EXEC_CODES", c.codes);
        KtChild r = exec(c.name, " -v");
        std::string padded = c.name;
        // The report pads names to 14 columns and leaves longer ones whole; A:\ONGCHK.COM has 13
        // characters and gets one space.
        padded.resize(padded.size() < 14 ? 14 : padded.size(), ' ');
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.out, "EXEC " + padded + " tail=\" -v\" -> return code " + std::to_string(c.code) + "\n")
            << (c.codes ? c.codes : "(unset)");
        char result[64];
        snprintf(result, sizeof result, "result ax=%04x cf=0 code=%u\n", (unsigned)0x4B00, c.code);
        EXPECT_NE(r.err.find(result), std::string::npos) << r.err;
    }
}

TEST_F(Exec, GuestBytesInTheReportAreEscaped) {
    KtChild r = exec("ONGCHK.COM", "a\"\x1b\n");
    // The quote passes through unchanged, while the control bytes 1Bh and 0Ah become \x1b and
    // \x0a, which keeps the report on one line.
    EXPECT_EQ(r.out, "EXEC ONGCHK.COM     tail=\"a\"\\x1b\\x0a\" -> return code 3\n");
    // A name that cannot name a file is not found; the log line escapes it.
    r = exec("ODD\x01\n.COM", "");
    EXPECT_NE(r.err.find("[rt] EXEC ODD\\x01\\x0a.COM: file not found\n"), std::string::npos) << r.err;
}

TEST_F(Exec, MissingFileIsError2) {
    KtChild r = exec("A:\\NOPE.COM", "");
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("[rt] EXEC A:\\NOPE.COM: file not found\n"), std::string::npos) << r.err;
    // A failed EXEC returns to the caller with the carry set and AX=2, DOS's file not found.
    EXPECT_NE(r.err.find("result ax=0002 cf=1"), std::string::npos) << r.err;
}

TEST_F(Exec, NameLongerThan127CharactersIsNotCut) {
    // Cut at 127 characters the name would end in "\\ONGCHK.COM".
    std::string cut = "A:\\" + std::string(113, 'D') + "\\ONGCHK.COM";
    ASSERT_EQ(cut.size(), 127u);
    struct Case {
        std::string name;
        bool found;
    };
    // The first name has the longest accepted length. The second would run ONGCHK.COM if it were
    // cut, so it must fail instead.
    const Case cases[] = {{cut, true}, {cut + "\\OTHER.COM", false}, {cut + "X", false}};
    for (const Case& c : cases) {
        KtChild r = kt_run_child([&] {
            dos_exec_setup(cpu, "", "");
            // The bound is inclusive so that the terminating zero is written too.
            for (size_t i = 0; i <= c.name.size(); i++)
                rt_write8(cpu, cpu->ds, (uint16_t)(0x400 + i), (uint8_t)c.name.c_str()[i]);
            // Replaces the name that dos_exec_setup prepared; the other registers stay as it left
            // them.
            cpu->dx = 0x400;
            dos_int(cpu, 0x21);
            fprintf(stderr, "result ax=%04x cf=%d\n", cpu->ax, cpu->flags & RT_CF);
            exit(0);
        });
        if (c.found) {
            EXPECT_NE(r.out.find("return code 3"), std::string::npos) << r.out;
            EXPECT_NE(r.err.find("result ax=4b00 cf=0"), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("[rt] EXEC " + cut + "...: the name is longer than 127 characters: file not found\n"),
                      std::string::npos)
                << r.err;
            EXPECT_NE(r.err.find("result ax=0002 cf=1"), std::string::npos) << r.err;
        }
    }
}

TEST_F(Exec, LimitEndsTheProcess) {
    kt_setenv("KESTO_EXEC_LIMIT", "0");
    KtChild r = exec("ONGCHK.COM", "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("[rt] EXEC limit reached: stop\n"), std::string::npos) << r.err;
    // The process ended inside EXEC with code 0, so the line printed after it never appears.
    EXPECT_EQ(r.err.find("result"), std::string::npos);

    // With a limit of 2, runs 0 and 1 complete and the third EXEC ends the process.
    kt_setenv("KESTO_EXEC_LIMIT", "2");
    r = kt_run_child([&] {
        for (int i = 0; i < 5; i++) {
            dos_exec_from(cpu, "ONGCHK.COM", "");
            fprintf(stderr, "exec %d done\n", i);
        }
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_NE(r.err.find("exec 1 done"), std::string::npos);
    EXPECT_EQ(r.err.find("exec 2 done"), std::string::npos);
    EXPECT_NE(r.err.find("EXEC limit reached: stop"), std::string::npos);
    EXPECT_EQ(dos_exec_count, 0);  // the children's counts stayed in the children

    kt_setenv("KESTO_EXEC_LIMIT", "many");
    r = exec("ONGCHK.COM", "");
    EXPECT_NE(r.err.find("KESTO_EXEC_LIMIT=\"many\" is not a number: the limit stays 20"), std::string::npos);
    EXPECT_NE(r.err.find("result ax=4b00 cf=0 code=3"), std::string::npos) << r.err;
}

TEST_F(Exec, TranslatedProgramRunsNested) {
    // Static, so the lambda can use it without a capture and still be passed as a plain function.
    static int ran;
    ran = 0;
    KtBytes com = kt_nasm(dos_com_source("runs"));
    kt_twin_com("RUNS.COM", com, [](CpuState* c) {
        ran++;
        dos_call(c, 0x4C21);
    });
    // The same bytes are registered as a translation and stored as a file, so EXEC finds both. It
    // runs in this process, where `ran` can be seen.
    put_game_file("RUNS.COM", com);
    // A marker in SI and a set carry show that the caller's registers come back after the nested
    // run and that success clears CF.
    cpu->si = 0xABCD;
    cpu->flags |= RT_CF;
    dos_exec_from(cpu, "A:\\RUNS.COM", "");
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(cpu->flags & RT_CF, 0);
    EXPECT_EQ(cpu->si, 0xABCD);
    EXPECT_EQ(cpu->ax, 0x4B00);
    call(0x4D00);
    // AL is the 21h passed to AH=4Ch, and AH is 0 for a normal end.
    EXPECT_EQ(cpu->ax, 0x21);
    // Running a translated program does not count towards the EXEC limit.
    EXPECT_EQ(dos_exec_count, 0);
}

}  // namespace services_test
