// The board check over a synthetic image, run by the real DOS loader on the
// machine's own ports and sound board.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "tests/translated/ja/ongchk/ongchk_image.h"
#include "translated/ja/ongchk/ongchk.h"
#include "translated/programs/programs.h"

namespace ongchk_test {

namespace {

// The check's PSP in the fixture's arena, after its 16-paragraph environment.
const uint16_t PSP = 0x0873;

class OngchkTest : public KtProgramTest {
  protected:
    // Starts the machine with `sound`, runs the check; its exit code.
    int run_check(const char* sound, void (*before)(CpuState* cpu) = nullptr) {
        kt_program_clear();
        start_machine(sound);
        if (before) before(cpu);
        KtImage image = ongchk_image();
        put_program("ONGCHK.COM", image);
        kt_program_add(&ongchk_module);  // the listing gives the real signature
        int32_t r = dos_run_file(cpu, "ONGCHK.COM", "");
        EXPECT_EQ(r & 0x300, 0) << "the check exits, it does not stay";
        return r & 0xFF;
    }
    uint8_t var(uint16_t off) { return rt_read8(cpu, PSP, off); }
};

TEST_F(OngchkTest, ExitCodeUnderEachSoundSetting) {
    struct Case {
        const char* sound;
        int code;
        uint8_t a460_found, detected, a460_after;
    } cases[] = {
        {"none", ONGCHK_NO_BOARD, 0, 0, 0},      // every port reads FFh, A460h too
        {"26k", ONGCHK_NO_OPNA, 0, 0, 0},        // no extended ports, but 188h answers
        {"opna", ONGCHK_OPNA, 0, 1, 0},          // the OPNA answers at once
        {"86", ONGCHK_OPNA_AFTER_A460, 1, 2, 1}, // after A460h bit 0 is set
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        EXPECT_EQ(run_check(c.sound), c.code);
        EXPECT_EQ(var(ONGCHK_A460_FOUND), c.a460_found);
        EXPECT_EQ(var(ONGCHK_DETECTED), c.detected);
        EXPECT_EQ(pc98_ports.a460_value, c.a460_after);
    }
}

// The BIOS bytes at FD80:0002h-0004h say whether the machine has port A460h.
struct RomCase {
    uint16_t word;
    uint8_t byte;
    uint8_t a460_before;
    int code;
    uint8_t a460_after;
};
RomCase rom_case;
void set_rom(CpuState* cpu) {
    kt_poke16(*cpu, 0xFD802, rom_case.word);
    kt_poke8(*cpu, 0xFD804, rom_case.byte);
    pc98_ports.a460_value = rom_case.a460_before;
}

TEST_F(OngchkTest, TheBiosRomBytesDecideWhetherPortA460hIsUsed) {
    const RomCase cases[] = {
        // 2A27h and a byte below 6: A460h is left alone (its value stays),
        // a failed first probe goes straight to the scan.
        {0x2A27, 0x05, 0x02, ONGCHK_NO_OPNA, 0x02},
        {0x2A27, 0x05, 0x03, ONGCHK_OPNA, 0x03},
        // Otherwise A460h is cleared, then enabled for the second probe.
        {0x2A27, 0x06, 0x02, ONGCHK_OPNA_AFTER_A460, 0x01},
        {0x0000, 0x05, 0x02, ONGCHK_OPNA_AFTER_A460, 0x01},
    };
    for (const RomCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.word << " " << (int)c.byte << " " << (int)c.a460_before);
        rom_case = c;
        EXPECT_EQ(run_check("86", set_rom), c.code);
        EXPECT_EQ(pc98_ports.a460_value, c.a460_after);
    }
}

TEST_F(OngchkTest, TheProbeReportsTheBaseOfTheOpna) {
    struct Case {
        const char* sound;
        bool found;
        uint16_t dx;
    } cases[] = {{"opna", true, 0x0188}, {"none", false, 0x0488}, {"26k", false, 0x0488}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        start_machine(c.sound);
        kt_place_image(*cpu, 0x0500, 0x100, ongchk_image().file);
        ASSERT_TRUE(kt_near_call(*cpu, ongchk_probe_opna));
        EXPECT_EQ((cpu->flags & RT_CF) == 0, c.found);
        EXPECT_EQ(cpu->dx, c.dx);
        EXPECT_EQ(cpu->cx, c.found ? 3 : 0);  // the LOOP counter: turns left
    }
}

TEST(OngchkModule, ThreeEntriesWithTheHashesOfTheirFirstBytes) {
    // The rows come from the entry list, the code bytes from the listing at
    // each entry; its first 32 bytes give the signature.
    const KtBytes& b = ongchk_image().file;
    ASSERT_EQ(b.size(), 0x01C3u - 0x100);
    auto at = [&](uint16_t off) { return KtBytes(b.begin() + (off - 0x100), b.begin() + (off - 0x100) + 8); };
    std::vector<KtEntryRow> rows = kt_with_code_bytes(KT_ENTRY_ROWS(ONGCHK_ENTRIES, ongchk), {
        {0, 0x0100, at(0x0100)},  // CALL 0113h; JB 010Eh; MOV AL,[01C2h]
        {0, 0x0113, at(0x0113)},  // MOV BYTE [01C1h],0; MOV AX,FD80h
        {0, 0x0189, at(0x0189)},  // MOV DX,0088h; MOV CX,4; ADD DX,...
    });
    EXPECT_EQ(rows.size(), 3u);
    kt_expect_module(&ongchk_module, "ONGCHK.COM", 0x100, rt_fnv1a(b.data(), 32), 0xFFFFFFFFu, rows);
    EXPECT_EQ(ongchk_module.signature, 0x0846a390808a7f81ull);
    EXPECT_EQ(rt_find_entry(&ongchk_module, 0, 0x0100), ongchk_main);
    EXPECT_EQ(rt_find_entry(&ongchk_module, 0, 0x0113), ongchk_detect_board);
    EXPECT_EQ(rt_find_entry(&ongchk_module, 0, 0x0189), ongchk_probe_opna);
    EXPECT_EQ(rt_all_modules[1], &ongchk_module);
}

}  // namespace

}  // namespace ongchk_test
