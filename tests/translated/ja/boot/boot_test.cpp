// The launcher over a synthetic image, run through the real DOS loader, EXEC
// and machine: whole runs in a child process (the launcher never returns; a
// run ends by the EXEC limit, HLT or the frame limit), single routines in
// the test process.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_pdr.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_pps.h"
#include "tests/translated/ja/boot/boot_image.h"
#include "tests/translated/ja/ongchk/ongchk_image.h"
#include "translated/programs/programs.h"

namespace boot_test {

namespace {

using npos_t = std::string::size_type;
const npos_t npos = std::string::npos;

// The launcher's PSP in the fixture's arena: its environment block takes the
// first 16 paragraphs at 0863h.
const uint16_t BOOT_PSP = 0x0873;

std::string hex_bytes(CpuState* cpu, uint16_t seg, uint16_t off, int n) {
    std::string s;
    char b[4];
    for (int i = 0; i < n; i++) {
        snprintf(b, sizeof b, i ? " %02x" : "%02x", rt_read8(cpu, seg, (uint16_t)(off + i)));
        s += b;
    }
    return s;
}

std::string vector_text(CpuState* cpu, int n) {
    char b[16];
    snprintf(b, sizeof b, "%04x:%04x", rt_read16(cpu, 0, (uint16_t)(4 * n + 2)), rt_read16(cpu, 0, (uint16_t)(4 * n)));
    return b;
}

// ---------------------------------------------------------------------------
// Whole runs.

TEST_F(BootTest, RunsTheCheckTheDriversTheLogoTheOpeningThenTheMainProgramForEver) {
    install();
    put_all_untranslated();
    kt_setenv("KESTO_EXEC_LIMIT", "9");
    KtChild r = run_in_child("BOOT.COM");
    // The board check answers 3 by default: PMDB2.COM with its second tail.
    std::string want = boot_exec_line("ONGCHK.COM", "", 3) + boot_exec_line("PDR.COM", "pd", 0) +
                       boot_exec_line("PPSDRV.COM", "pp", 0) +
                       boot_exec_line("PMDB2.COM", "pmd second", 0) + "kt: drivers loaded\n" +
                       boot_exec_line("VORNLOGO.EXE", "", 0) + boot_exec_line("OP.COM", "", 0);
    for (int i = 0; i < 3; i++) want += boot_exec_line("JO.EXE", "", 0);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, want);
    EXPECT_NE(r.err.find("EXEC limit reached: stop"), npos);
    // The block: as large as it can grow, then 8Eh paragraphs before the
    // drivers and 32h before the main program.
    npos_t a = r.err.find("resize block 0873 -> CF=1 BX=978d");
    npos_t b = r.err.find("resize block 0873 -> CF=0 BX=008e");
    npos_t c = r.err.find("resize block 0873 -> CF=0 BX=0032");
    ASSERT_NE(a, npos) << r.err;
    ASSERT_NE(b, npos);
    ASSERT_NE(c, npos);
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, r.err.find("JO.EXE"));
    EXPECT_NE(r.err.find("set vector 24h = 0873:0316"), npos);
    EXPECT_NE(r.err.find("set vector 05h = 0873:0278"), npos);
    EXPECT_NE(r.err.find("set vector 06h = 0873:0278"), npos);
}

TEST_F(BootTest, TheTranslatedBoardCheckChoosesTheMusicDriver) {
    struct Case {
        const char* sound;
        std::string music;
    } cases[] = {
        {"none", boot_exec_line("PMD.COM", "old board", 0)},
        {"26k", boot_exec_line("PMD.COM", "old board", 0)},
        {"opna", boot_exec_line("PMDB2.COM", "pmd first", 0)},
        {"86", boot_exec_line("PMDB2.COM", "pmd second", 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        kt_program_clear();
        start_machine(c.sound);
        install();
        put_all_untranslated();
        KtImage check = ongchk_image();
        put_program("ONGCHK.COM", check);
        kt_program_add(&ongchk_module);  // the image is the real program's first bytes
        kt_setenv("KESTO_EXEC_LIMIT", "3");
        KtChild r = run_in_child("BOOT.COM");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(r.out, boot_exec_line("PDR.COM", "pd", 0) + boot_exec_line("PPSDRV.COM", "pp", 0) +
                             c.music + "kt: drivers loaded\n");
        EXPECT_NE(r.err.find("run ONGCHK.COM \"\": ONGCHK.COM"), npos) << r.err;
    }
}

// The start-up with the three sound drivers translated: each installs from
// its tail and stays resident; the main program finds their vectors, the
// timer's and the board's interrupt lines as the drivers leave them, and
// their memory blocks in load order.
void ends_at_once(CpuState* cpu) {
    cpu->ax = 0x4C00;
    dos_int(cpu, 0x21);
}
void probe_sound_drivers(CpuState* cpu) {
    auto seg = [cpu](int n) { return rt_read16(cpu, 0, (uint16_t)(4 * n + 2)); };
    auto off = [cpu](int n) { return rt_read16(cpu, 0, (uint16_t)(4 * n)); };
    auto sig = [cpu](int n) {
        uint16_t s = rt_read16(cpu, 0, (uint16_t)(4 * n + 2)), o = rt_read16(cpu, 0, (uint16_t)(4 * n));
        return std::string{(char)rt_read8(cpu, s, (uint16_t)(o + 2)), (char)rt_read8(cpu, s, (uint16_t)(o + 3)),
                           (char)rt_read8(cpu, s, (uint16_t)(o + 4))};
    };
    printf("\nV off60 %u\nV off63 %u\nV off64 %u\nV off08 %u\nV off14 %u\n", off(0x60), off(0x63), off(0x64),
           off(0x08), off(0x14));
    printf("V seg60 %u\nV seg63 %u\nV seg64 %u\nV seg08 %u\nV seg14 %u\n", seg(0x60), seg(0x63), seg(0x64),
           seg(0x08), seg(0x14));
    printf("V pmd %d\nV pdr %d\nV pmp %d\n", sig(0x60) == "PMD", sig(0x63) == "PDR", sig(0x64) == "PMP");
    printf("V irq0_masked %d\nV irq12_open %d\n", pc98_in8(cpu, 0x02) & 1, !(pc98_in8(cpu, 0x0A) & 0x10));
    printf("V psp %u\n", cpu->ds);
    fflush(stdout);
    exit(0);
}

TEST_F(BootTest, TheThreeSoundDriversStayResidentForTheMainProgram) {
    start_machine("86");
    install_for_drivers();
    KtImage pdr = kt_pdr_install_image(), pps = kt_pps_image(), pmd = kt_pmd_install_image();
    put_program("PDR.COM", pdr);
    kt_program_twin(&pdr_module, pdr);
    put_program("PPSDRV.COM", pps);
    kt_program_twin(&ppsdrv_module, pps);
    put_program("PMDB2.COM", pmd);
    kt_program_twin(&pmdb2_module, pmd);
    put_child("VORNLOGO.EXE", ends_at_once);
    put_child("OP.COM", ends_at_once);
    put_child("JO.EXE", probe_sound_drivers);
    KtChild r = run_in_child("BOOT.COM");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    std::map<std::string, long long> v = kt_pmd_values(r.out);
    ASSERT_EQ(v.count("pmd"), 1u) << r.out << r.err;
    // Each install's report, in the launcher's order, before its own line.
    npos_t a = r.out.find("BOARD:KIND2 RESIDENT"), b = r.out.find("PPS INSTALLED"), c = r.out.find("RESIDENT KEYS");
    ASSERT_NE(a, npos) << r.out;
    ASSERT_NE(b, npos) << r.out;
    ASSERT_NE(c, npos) << r.out;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_LT(c, r.out.find("kt: drivers loaded"));
    EXPECT_EQ(v["pmd"], 1);
    EXPECT_EQ(v["pdr"], 1);
    EXPECT_EQ(v["pmp"], 1);
    EXPECT_EQ(v["off60"], 0x0103);
    EXPECT_EQ(v["off63"], 0x0103);
    EXPECT_EQ(v["off64"], 0x0103);
    EXPECT_EQ(v["off08"], 0x02FC);
    EXPECT_EQ(v["seg08"], v["seg63"]);
    EXPECT_EQ(v["off14"], 0x28DC);
    EXPECT_EQ(v["seg14"], v["seg60"]);
    EXPECT_EQ(v["irq0_masked"], 1);
    EXPECT_EQ(v["irq12_open"], 1);
    // Loaded in order, each block below the next program's.
    EXPECT_LT(v["seg63"], v["seg64"]);
    EXPECT_LT(v["seg64"], v["seg60"]);
    EXPECT_LT(v["seg60"], v["psp"]);
}

TEST_F(BootTest, AFailedExecPrintsItsMessageAndHalts) {
    install();
    put_all_untranslated();
    remove((game_dir + "/OP.COM").c_str());
    KtChild r = run_in_child("BOOT.COM");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out.substr(r.out.find("kt: drivers loaded\n")),
              std::string("kt: drivers loaded\n") + boot_exec_line("VORNLOGO.EXE", "", 0) + "kt: exec failed\n");
    EXPECT_NE(r.err.find("EXEC OP.COM: file not found"), npos);
    EXPECT_NE(r.err.find("HLT executed: stop"), npos);
}

TEST_F(BootTest, NeedsRoomFor8480hParagraphs) {
    struct Case {
        uint16_t room;
        int exit_code;
        std::string out;
    } cases[] = {
        {0x847F, 2, "kt: not enough memory\n"},
        {0x8480, 0, ""},  // goes on to its first EXEC, which the limit of 0 stops
    };
    install();
    put_all_untranslated();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        dos_mem_top = (uint16_t)(BOOT_PSP + c.room);
        kt_setenv("KESTO_EXEC_LIMIT", "0");
        KtChild r = run_in_child("BOOT.COM");
        EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
        EXPECT_EQ(r.out, c.out);
        char line[64];
        snprintf(line, sizeof line, "resize block 0873 -> CF=1 BX=%04x", c.room);
        EXPECT_NE(r.err.find(line), npos) << r.err;
        EXPECT_EQ(r.err.find("HLT executed") != npos, c.exit_code == 2);
    }
}

TEST_F(BootTest, RefusesAMachineWhosePort31hHasBit7Clear) {
    struct Case {
        uint8_t port31;
        bool refused;
    } cases[] = {{0x7F, true}, {0x00, true}, {0x80, false}, {0xFF, false}};
    install();
    put_all_untranslated();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port31);
        pc98_ports.port31_value = c.port31;
        pc98_clock.max_frames = 2;
        kt_setenv("KESTO_EXEC_LIMIT", "0");
        KtChild r = run_in_child("BOOT.COM");
        EXPECT_EQ(r.exit_code, 0) << r.err;
        if (c.refused) {
            // The message, then the launcher spins; only the frame limit ends it.
            EXPECT_EQ(r.out, "kt: not a PC-9801\n");
            EXPECT_NE(r.err.find("frame limit 2 reached: stop"), npos) << r.err;
            EXPECT_EQ(r.err.find("resize block"), npos);
        } else {
            EXPECT_EQ(r.out, "");
            EXPECT_NE(r.err.find("EXEC limit reached: stop"), npos) << r.err;
        }
    }
}

// What the first driver finds of the launcher: its vectors, the BIOS byte,
// its block, its flags, the tail it was given, the parameter block and the
// FCBs, and what the launcher's INT 24h and INT 05h handlers do.
void probe_first_driver(CpuState* cpu) {
    uint16_t parent = rt_read16(cpu, cpu->ds, 0x16);
    printf("vectors 05=%s 06=%s 24=%s 60=%s 61=%s\n", vector_text(cpu, 0x05).c_str(),
           vector_text(cpu, 0x06).c_str(), vector_text(cpu, 0x24).c_str(), vector_text(cpu, 0x60).c_str(),
           vector_text(cpu, 0x61).c_str());
    printf("bios 0500=%02x\n", rt_read8(cpu, 0, 0x0500));
    int i = dos_find_block(parent);
    printf("block %04x\n", i >= 0 ? dos_blocks[i].paragraphs : 0);
    printf("IF %d\n", (dos_run_frames[dos_run_depth - 1].saved.flags & RT_IF) ? 1 : 0);
    printf("tail %s\n", hex_bytes(cpu, parent, BOOT_TAIL_BUFFER, 6).c_str());
    printf("exec");
    for (int w = 0; w < 7; w++) printf(" %04x", rt_read16(cpu, parent, (uint16_t)(BOOT_EXEC_BLOCK + 2 * w)));
    printf("\nfcb1 %s\n", hex_bytes(cpu, parent, BOOT_FCB1, 37).c_str());
    printf("fcb2 %s\n", hex_bytes(cpu, parent, BOOT_FCB2, 37).c_str());
    CpuState before = *cpu;
    cpu->ax = 0x0000;
    dos_int(cpu, 0x24);
    printf("int24 al=%02x\n", rt_lo(cpu->ax));
    cpu->ax = before.ax;
    KtRegs regs = kt_regs(*cpu);
    dos_int(cpu, 0x05);
    KtRegs after = kt_regs(*cpu);
    // Only the return slots change: the handler is a lone IRET.
    after.w[13] = regs.w[13];
    after.w[14] = regs.w[14];
    printf("int05 changed=[%s]\n", kt_changed(regs, after).c_str());
    fflush(stdout);
}

TEST_F(BootTest, TheFirstDriverFindsTheLauncherSetUp) {
    // FCB areas full of 77h, their last five bytes marked: those stay.
    for (uint16_t o = BOOT_FCB1; o < BOOT_FCB1 + 74; o++) kt_image_put(image, o, {0x77});
    kt_image_put(image, BOOT_FCB1 + 32, {0xAB, 0xAB, 0xAB, 0xAB, 0xAB});
    kt_image_put(image, BOOT_FCB2 + 32, {0xCD, 0xCD, 0xCD, 0xCD, 0xCD});
    install();
    put_all_untranslated();
    put_child("PDR.COM", probe_first_driver);
    kt_poke8(*cpu, 0x0500, 0x01);
    ASSERT_NE(kt_peek16(*cpu, 0x0180 + 2), 0);  // the BIOS stub's vectors of INT 60h and 61h
    ASSERT_NE(kt_peek16(*cpu, 0x0184 + 2), 0);
    kt_setenv("KESTO_EXEC_LIMIT", "1");
    KtChild r = run_in_child("BOOT.COM");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // A blank FCB: byte 0 and bytes 12-31 00h, the name field 1-11 spaces.
    std::string blank = "00 ";
    for (int i = 1; i < 32; i++) blank += i <= 11 ? "20 " : "00 ";
    std::string want = boot_exec_line("ONGCHK.COM", "", 3) +
                       "vectors 05=0873:0278 06=0873:0278 24=0873:0316 60=0000:0000 61=0000:0000\n"
                       "bios 0500=21\n"
                       "block 008e\n"
                       "IF 0\n"
                       "tail 02 70 64 0d 00 00\n"
                       "exec 0863 0080 0873 0116 0873 013b 0873\n"
                       "fcb1 " + blank + "ab ab ab ab ab\n"
                       "fcb2 " + blank + "cd cd cd cd cd\n"
                       "int24 al=03\n"
                       "int05 changed=[]\n";
    EXPECT_EQ(r.out, want);
}

// The main program reports the resident drivers' vectors and the
// launcher's block, then ends the process.
void probe_main_program(CpuState* cpu) {
    uint16_t parent = rt_read16(cpu, cpu->ds, 0x16);
    printf("vectors 60=%s 63=%s 64=%s\n", vector_text(cpu, 0x60).c_str(), vector_text(cpu, 0x63).c_str(),
           vector_text(cpu, 0x64).c_str());
    int i = dos_find_block(parent);
    printf("block %04x\n", i >= 0 ? dos_blocks[i].paragraphs : 0);
    fflush(stdout);
    exit(0);
}

TEST_F(BootTest, ResidentDriversStayLowAndTheMainProgramFindsThem) {
    install();
    put_all_untranslated();
    put_resident("PDR.COM", 0x63, 0x20);
    put_resident("PPSDRV.COM", 0x64, 0x20);
    put_resident("PMDB2.COM", 0x60, 0x20);
    put_child("JO.EXE", probe_main_program);
    KtChild r = run_in_child("BOOT.COM");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // Each driver's environment (10h) and PSP follow the block before it,
    // from the launcher's 8Eh paragraphs at 0873h on.
    std::string want = boot_exec_line("ONGCHK.COM", "", 3) + "resident PDR.COM tail=\"pd\"\n" +
                       "resident PPSDRV.COM tail=\"pp\"\n" + "resident PMDB2.COM tail=\"pmd second\"\n" +
                       "kt: drivers loaded\n" + boot_exec_line("VORNLOGO.EXE", "", 0) +
                       boot_exec_line("OP.COM", "", 0) +
                       "vectors 60=0971:0100 63=0911:0100 64=0941:0100\n"
                       "block 0032\n";
    EXPECT_EQ(r.out, want);
}

// The opening takes the memory right above a shrunk launcher and stays.
void squeeze_launcher(CpuState* cpu) {
    uint16_t parent = rt_read16(cpu, cpu->ds, 0x16);
    cpu->es = parent;
    cpu->bx = 0x10;
    cpu->ax = 0x4A00;
    dos_int(cpu, 0x21);
    cpu->bx = 0x40;
    cpu->ax = 0x4800;
    dos_int(cpu, 0x21);
    printf("taken %04x\n", cpu->ax);
    fflush(stdout);
    cpu->ax = 0x3100;
    cpu->dx = 6;
    dos_int(cpu, 0x21);
}

TEST_F(BootTest, AFailedShrinkBeforeTheMainProgramPrintsItsMessageAndHalts) {
    install();
    put_all_untranslated();
    put_child("OP.COM", squeeze_launcher);
    KtChild r = run_in_child("BOOT.COM");
    EXPECT_EQ(r.exit_code, 2) << r.err;
    EXPECT_EQ(r.out.substr(r.out.find("taken")), "taken 0883\nkt: resize failed\n");
    EXPECT_NE(r.err.find("resize block 0873 -> CF=1 BX=0010"), npos) << r.err;
    EXPECT_EQ(r.err.find("JO.EXE"), npos);
}

// ---------------------------------------------------------------------------
// Routines on their own: the image at 0500h (outside the DOS arena), its
// children loaded by the real DOS.

const uint16_t SEG = 0x0500;

struct ChildRun {
    std::string name, tail;
    bool operator==(const ChildRun& o) const { return name == o.name && tail == o.tail; }
};
std::vector<ChildRun> runs;
uint8_t board_code;

// A child that notes its name and tail and exits, the board check with
// board_code.
void record_run(CpuState* cpu) {
    runs.push_back(ChildRun{cpu->module->name, kt_psp_tail(cpu, cpu->ds)});
    uint8_t code = strcmp(cpu->module->name, "ONGCHK.COM") == 0 ? board_code : 0;
    cpu->ax = (uint16_t)(0x4C00 | code);
    dos_int(cpu, 0x21);
}

std::ostream& operator<<(std::ostream& o, const ChildRun& r) { return o << r.name << " \"" << r.tail << "\""; }

class BootRoutineTest : public BootTest {
  protected:
    void SetUp() override {
        BootTest::SetUp();
        runs.clear();
        board_code = 0;
    }
    void place() {
        kt_place_image(*cpu, SEG, 0x100, image.file, 0x0100);
        cpu->flags = 0x0202;
        dos_psp = SEG;
    }
};

TEST_F(BootRoutineTest, TheBoardCheckCodeChoosesTheMusicDriverAndItsTail) {
    struct Case {
        uint8_t code;
        ChildRun music;
    } cases[] = {
        {0, {"PMD.COM", "old board"}},     {1, {"PMD.COM", "old board"}},
        {2, {"PMDB2.COM", "pmd first"}},   {3, {"PMDB2.COM", "pmd second"}},
        {4, {"PMDB2.COM", "pmd first"}},   {0xFF, {"PMDB2.COM", "pmd first"}},
    };
    for (const char* n : {"ONGCHK.COM", "PDR.COM", "PPSDRV.COM", "PMDB2.COM", "PMD.COM"}) put_child(n, record_run);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        runs.clear();
        board_code = c.code;
        place();
        cpu->ax = 0x7777;
        ASSERT_TRUE(kt_near_call(*cpu, boot_load_drivers));
        std::vector<ChildRun> want = {{"ONGCHK.COM", ""}, {"PDR.COM", "pd"}, {"PPSDRV.COM", "pp"}, c.music};
        EXPECT_EQ(runs, want);
        EXPECT_EQ(cpu->ax, 0x0000);  // the music driver's return code
        EXPECT_EQ(cpu->flags & RT_IF, 0);
    }
}

void record_seen(CpuState* cpu) { runs.push_back(ChildRun{cpu->module->name, kt_psp_tail(cpu, cpu->ds)}); }

TEST_F(BootRoutineTest, ExecCopiesTheTailWithItsCountAnEndingCrAndAZero) {
    struct Case {
        std::string text;      // at 0400h
        std::string buffer;    // 0080h on: count, text, 0Dh, 00h
        std::string child;
    } cases[] = {
        {std::string("abc\0", 4), std::string("\x03" "abc\r\0", 6), "abc"},
        {"abc\r", std::string("\x03" "abc\r\0", 6), "abc"},
        {std::string("\0", 1), std::string("\0\r\0", 3), ""},
        {"\r", std::string("\0\r\0", 3), ""},
        {std::string("a\rb\0", 4), std::string("\x01" "a\r\0", 4), "a"},
    };
    kt_image_put_text(image, 0x0420, std::string("CHILD.COM", 10));
    put_child("CHILD.COM", record_seen);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        runs.clear();
        kt_image_put_text(image, 0x0400, c.text);
        place();
        for (uint16_t o = 0x80; o < 0xF0; o++) rt_write8(cpu, SEG, o, 0xEE);
        rt_write16(cpu, SEG, BOOT_ENV_SEGMENT, 0x1234);
        cpu->dx = 0x0420;
        cpu->si = 0x0400;
        cpu->cx = 0x5555;
        cpu->ds = cpu->es = 0x9999;
        ASSERT_TRUE(kt_near_call(*cpu, boot_exec));
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].tail, c.child);
        std::string buffer;
        for (size_t i = 0; i <= c.buffer.size(); i++) buffer += (char)rt_read8(cpu, SEG, (uint16_t)(0x80 + i));
        EXPECT_EQ(buffer, c.buffer + "\xEE");
        std::vector<uint16_t> block;
        for (int w = 0; w < 7; w++) block.push_back(rt_read16(cpu, SEG, (uint16_t)(BOOT_EXEC_BLOCK + 2 * w)));
        EXPECT_EQ(block, (std::vector<uint16_t>{0x1234, 0x0080, SEG, BOOT_FCB1, SEG, BOOT_FCB2, SEG}));
        EXPECT_EQ(cpu->ax, SEG);
        EXPECT_EQ(cpu->ds, SEG);
        EXPECT_EQ(cpu->es, SEG);
        EXPECT_EQ(cpu->cx, 0x5555);
        EXPECT_EQ(cpu->dx, 0x0420);
        EXPECT_EQ(cpu->flags & RT_CF, 0);
    }
}

TEST_F(BootRoutineTest, BlanksBothFcbsAndPrintsAsciizText) {
    place();
    for (uint16_t o = BOOT_FCB1; o < BOOT_FCB2 + 37; o++) rt_write8(cpu, SEG, o, 0x77);
    ASSERT_TRUE(kt_near_call(*cpu, boot_02e5));
    for (int f = 0; f < 2; f++) {
        uint16_t base = f ? BOOT_FCB2 : BOOT_FCB1;
        for (int i = 0; i < 37; i++) {
            uint8_t want = i >= 32 ? 0x77 : (i >= 1 && i <= 11) ? 0x20 : 0x00;
            EXPECT_EQ(rt_read8(cpu, SEG, (uint16_t)(base + i)), want) << f << " " << i;
        }
    }
    EXPECT_EQ(cpu->es, SEG);
    EXPECT_EQ(cpu->di, BOOT_FCB2 + 12);
    EXPECT_EQ(cpu->cx, 0);
    EXPECT_EQ(rt_lo(cpu->ax), 0x20);

    // The text goes out one character at a time through INT 21h AH=06h.
    cpu->ds = 0x9999;
    cpu->dx = BOOT_MSG_EXEC_FAILED;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(kt_near_call(*cpu, boot_0303));
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "kt: exec failed\n");
    EXPECT_EQ(cpu->ds, SEG);
    EXPECT_EQ(cpu->si, BOOT_MSG_EXEC_FAILED + strlen(BOOT_TEXT_EXEC_FAILED) + 1);
    EXPECT_EQ(cpu->flags & RT_DF, 0);
    EXPECT_EQ(kt_peek8(*cpu, 0xA0000), 'k');  // and on the text screen
}

}  // namespace

}  // namespace boot_test
