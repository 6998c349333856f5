// The install's number reader and decimal printing routines against their
// instructions, assembled with nasm and run by the interpreter beside the
// translation (registers, flags, instruction counts, polling points, memory
// and what they print).
#include <gtest/gtest.h>

#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/programs/programs.h"

// The listing (pmdb2_install_listing_body.asm), assembled after the head.
extern const char* const pmdb2_install_listing_body;

namespace pmdb2_install_listing_test {

namespace {

// Both tests fill vectors of named register set-ups, wrap a translated function and its entry
// offset with the fixture's routine(), and require the comparison's returned count to equal the
// number of cases. The constant exists only so that its initialiser registers the same listing
// text during static initialisation.
[[maybe_unused]] const bool pmdb2_numbers_checked =
    kt_check_register("PMDB2.COM", "installation's numbers",
                      [] { return kt_listing_head(0x100) + pmdb2_install_listing_body; });

class Pmdb2InstallListing : public KtProgramTest {
  protected:
    // The entry is an offset in the program's segment, so the image and the listing's head must
    // both use 100h, or entries such as 4173h would miss their code.
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtImage im = kt_image(0x100, 0);
        kt_image_put(im, 0x100, kt_nasm(kt_listing_head(0x100) + pmdb2_install_listing_body));
        return kt_diff_routine(&pmdb2_module, im, entry, fn);
    }
};

TEST_F(Pmdb2InstallListing, PrintRoutines) {
    std::vector<KtDiffCase> bytes, words, digits;
    // AH holds ABh, so a use of the whole of AX shows. The value is captured by copy because the
    // set-up runs after the loop.
    for (uint8_t v : {0, 7, 10, 100, 109, 255})
        bytes.push_back({"byte " + std::to_string(v), [v](CpuState* c) { c->ax = 0xAB00 | v; c->di = 5; }});
    // 1000 and 1001 have zeros inside the number; 40960 and 65535 would be negative if taken as
    // signed.
    for (uint16_t v : {0, 9, 1000, 1001, 40960, 65535})
        words.push_back({"word " + std::to_string(v), [v](CpuState* c) { c->ax = v; c->di = 9; }});
    for (uint16_t dh : {0, 1})
        digits.push_back({"below 1000, dh " + std::to_string(dh), [dh](CpuState* c) {
                              c->ax = 42;
                              c->dx = (uint16_t)(dh << 8);
                          }});
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x4173, pmd_print_byte), bytes), (int)bytes.size());
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x4433, pmd_print_word), words), (int)words.size());
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x4441, pmdb2_4441), digits), (int)digits.size());
}

TEST_F(Pmdb2InstallListing, NumberReader) {
    std::vector<KtDiffCase> cases;
    // 300 does not fit a byte (300 - 256 = 44), and the last three texts start with no digit.
    for (const char* text : {"0\r", "7/", "007 ", "255\r", "300\r", "12345x", " 5", "\r", "A"})
        cases.push_back({std::string("\"") + text + "\"", [text](CpuState* c) {
                             // The string's closing zero is not written, so each number needs its
                             // own non-digit after it.
                             for (int i = 0; text[i]; i++) rt_write8(c, c->ds, (uint16_t)(0x0081 + i), (uint8_t)text[i]);
                             c->si = 0x0081;
                             // A nonzero BX brings any dependence on its old value into the
                             // comparison.
                             c->bx = 0x1234;
                         }});
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x4409, pmd_read_number), cases), (int)cases.size());
}

}  // namespace

}  // namespace pmdb2_install_listing_test
