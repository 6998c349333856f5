// The launcher's instructions as a listing: its bytes against every code
// hash the descriptor states and every offset its description gives
// (entries, the refusal loop, the main loop, return offsets, jump targets),
// then the listing run by the interpreter against the translation on a
// table of inputs.
#include <gtest/gtest.h>
#include <stdio.h>

#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_listing.h"
#include "tests/support/kt_nasm.h"
#include "tests/translated/ja/boot/boot_image.h"
#include "translated/programs/programs.h"

extern const KtListing boot_listing_built;

namespace boot_listing_test {

namespace {

const std::string BOOT_LISTING = kt_listing_source(boot_listing_built);
// The English launcher runs the same code at the same offsets.
[[maybe_unused]] const bool boot_checked = kt_check_register("BOOT.COM", "launcher", [] { return BOOT_LISTING; }) &&
                                           kt_check_register("en/BOOT.COM", "launcher", [] { return BOOT_LISTING; });

KtBytes boot_listing() {
    KtBytes b;
    std::string error;
    EXPECT_TRUE(kt_nasm(BOOT_LISTING, &b, &error)) << error;
    return b;
}

// The launcher's image with the listing's code in place: the JMP at 0100h
// and everything from 01A6h on; the data between stays the fixture's.
KtImage listed_image() {
    KtImage im = boot_image();
    KtBytes code = boot_listing();
    if (code.size() <= 0xA6) return im;
    kt_image_put(im, 0x0100, KtBytes(code.begin(), code.begin() + 3));
    kt_image_put(im, 0x01A6, KtBytes(code.begin() + 0xA6, code.end()));
    return im;
}

TEST(BootListing, ReproducesEveryStatedCodeHash) {
    KtBytes code = boot_listing();
    ASSERT_EQ(code.size(), 0x0375u - 0x100);
    int n = 0;
    for (const ModuleEntry* e = boot_module.entries; e->func; e++, n++) {
        ASSERT_LE(e->off - 0x100u + e->code_len, code.size());
        EXPECT_EQ(rt_fnv1a(code.data() + e->off - 0x100, e->code_len), e->code_hash) << std::hex << e->off;
    }
    EXPECT_EQ(n, 10);
}

// The cases run for each build's launcher (one translation under two
// records), so that the game check holds each build's file against them.
class BootListingTest : public BootTest, public testing::WithParamInterface<const ModuleDescriptor*> {
  protected:
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        return kt_diff_routine(GetParam(), listed_image(), entry, fn);
    }
    void SetUp() override {
        descriptor = GetParam();
        BootTest::SetUp();
        put_all_untranslated();
        kt_setenv("KESTO_EXEC_LIMIT", "1000");
    }
    void TearDown() override {
        kt_setenv("KESTO_EXEC_LIMIT", nullptr);
        kt_setenv("KESTO_EXEC_CODES", nullptr);
        BootTest::TearDown();
    }
};

TEST_P(BootListingTest, FcbsAndPrinting) {
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x02F0, boot_02f0),
                             {
                                 {"first FCB", [](CpuState* c) { c->di = BOOT_FCB1; }},
                                 {"direction flag set",
                                  [](CpuState* c) {
                                      c->di = BOOT_FCB2;
                                      c->flags |= RT_DF;
                                      c->ax = 0x1234;
                                      c->cx = 9;
                                  }},
                                 {"another segment", [](CpuState* c) { c->es = 0x0700; c->di = 0x0FF0; }},
                             }),
              3);
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x02E5, boot_02e5),
                             {
                                 {"plain", nullptr},
                                 {"direction flag set", [](CpuState* c) { c->flags |= RT_DF | RT_CF; c->es = 0; }},
                             }),
              2);
    testing::internal::CaptureStdout();
    int same = kt_diff_expect(cpu, routine(0x0303, boot_0303),
                              {
                                  {"message", [](CpuState* c) { c->dx = BOOT_MSG_EXEC_FAILED; c->ds = 0x9999; }},
                                  {"empty text", [](CpuState* c) { c->dx = BOOT_TAIL_PLAIN + 1; }},
                              });
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(same, 2);
    EXPECT_EQ(out, "kt: exec failed\nkt: exec failed\n");  // once per run
}

TEST_P(BootListingTest, ExecAndTheDriversOfEachBoardCode) {
    struct Tail {
        const char* name;
        uint16_t tail;
    } tails[] = {{"empty", BOOT_TAIL_PLAIN}, {"ended by 00h", BOOT_TAIL_PDR}, {"ended by 0Dh", BOOT_TAIL_PMD_FIRST}};
    std::vector<KtDiffCase> inputs;
    for (const Tail& t : tails) {
        uint16_t tail = t.tail;
        inputs.push_back({t.name, [tail](CpuState* c) {
                              dos_psp = c->cs;
                              c->dx = BOOT_NAME_MAIN;
                              c->si = tail;
                              c->ds = c->es = 0x9999;
                          }});
    }
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0292, boot_exec), inputs), 3);
    inputs.clear();
    for (const char* codes : {"ONGCHK.COM=0", "ONGCHK.COM=1", "ONGCHK.COM=2", "ONGCHK.COM=3", "ONGCHK.COM=4"}) {
        std::string v = codes;
        inputs.push_back({v, [v](CpuState* c) {
                              kt_setenv("KESTO_EXEC_CODES", v.c_str());
                              dos_psp = c->cs;
                              c->flags |= RT_IF;
                          }});
    }
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0319, boot_load_drivers), inputs), 5);
}

TEST_P(BootListingTest, TheRefusedMachineLoopsAt01C4h) {
    KtDiffRoutine s = routine(0x01A6, boot_main);
    s.stop_key = 0x01C4;
    s.stop_count = 3;
    testing::internal::CaptureStdout();
    KtDiffResult r = kt_diff_case(cpu, s, {"port 31h 00h", [](CpuState*) { pc98_ports.port31_value = 0x00; }});
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.end, "stop");
    // One instruction a turn, the JMP at 01C4h.
    ASSERT_EQ(r.listing.polls.size(), 3u);
    EXPECT_EQ(r.listing.polls[0].key & 0xFFFF, 0x01C4u);
    EXPECT_EQ(r.listing.polls[2].cycles - r.listing.polls[0].cycles, 2u);
    EXPECT_EQ(r.listing.regs.w[7], 0x0100);  // SP
}

TEST_P(BootListingTest, TheMainRoutineUpToItsLoop) {
    // The launcher's PSP must be a block of the arena: the routine resizes it.
    cpu->ax = 0x4800;
    cpu->bx = 0x0100;
    dos_int(cpu, 0x21);
    ASSERT_EQ(cpu->flags & RT_CF, 0);
    KtDiffRoutine s = routine(0x01A6, boot_main);
    s.seg = cpu->ax;
    s.stop_key = 0x026D;  // JMP 0261h
    s.stop_count = 2;
    std::vector<KtDiffCase> inputs;
    for (const char* codes : {"ONGCHK.COM=1", "ONGCHK.COM=3"}) {
        std::string v = codes;
        inputs.push_back({v, [v](CpuState* c) {
                              kt_setenv("KESTO_EXEC_CODES", v.c_str());
                              dos_psp = c->cs;
                          }});
    }
    for (const KtDiffCase& input : inputs) {
        KtDiffResult r = kt_diff_case(cpu, s, input);
        EXPECT_EQ(r.difference, "") << input.name;
        EXPECT_EQ(r.listing.end, "stop") << input.name;
        // Between the two visits of the loop's jump: CALL 02E5h and its 23
        // instructions, the tail copy of an empty tail, the EXEC.
        ASSERT_EQ(r.listing.polls.size(), r.translation.polls.size());
    }
}

TEST_P(BootListingTest, TooLittleMemoryPrintsItsMessage) {
    // A block that another block right above keeps from growing to 8480h
    // paragraphs: the message at 0713h goes out through 0303h (stopped at
    // the third turn of its loop; the HLT after it would end the process).
    cpu->ax = 0x4800;
    cpu->bx = 0x0100;
    dos_int(cpu, 0x21);
    uint16_t psp = cpu->ax;
    cpu->ax = 0x4800;
    cpu->bx = 0x0010;
    dos_int(cpu, 0x21);
    ASSERT_EQ(cpu->flags & RT_CF, 0);
    KtDiffRoutine s = routine(0x01A6, boot_main);
    s.seg = psp;
    s.stop_key = 0x0313;  // JMP 0308h
    s.stop_count = 3;
    testing::internal::CaptureStdout();
    KtDiffResult r = kt_diff_case(cpu, s, {"blocked", [](CpuState* c) { dos_psp = c->cs; }});
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r.difference, "");
    EXPECT_EQ(r.listing.end, "stop");
    EXPECT_EQ(r.listing.regs.w[4], BOOT_MSG_NO_MEMORY + 3);  // SI past three characters
    EXPECT_EQ(out, "kt:kt:");  // once per run
}

INSTANTIATE_TEST_SUITE_P(BothBuilds, BootListingTest, testing::Values(&boot_module, &en_boot_module),
                         [](const testing::TestParamInfo<const ModuleDescriptor*>& p) {
                             return std::string(p.param == &boot_module ? "Japanese" : "English");
                         });

}  // namespace

}  // namespace boot_listing_test
