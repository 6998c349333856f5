// The installation's number parser and file-name copy against their
// instructions, assembled with nasm and run by the interpreter beside the
// translation.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "translated/ja/ppsdrv/ppsdrv.h"
#include "translated/programs/programs.h"

// The listings (ppsdrv_install_listing_body.asm, ppsdrv_resident_listing_body.asm),
// assembled after the head.
extern const char* const ppsdrv_install_listing_body;
extern const char* const ppsdrv_resident_listing_body;

namespace ppsdrv_listing_test {

namespace {

// The initialiser runs for its side effect before main, and the name is never read. The listing's
// text is put together only when the lambda is called.
[[maybe_unused]] const bool ppsdrv_checked =
    kt_check_register("PPSDRV.COM", "installation",
                      [] { return kt_listing_head(0x100) + ppsdrv_install_listing_body; });
[[maybe_unused]] const bool ppsdrv_resident_checked =
    kt_check_register("PPSDRV.COM", "resident routines",
                      [] { return kt_listing_head(0x100) + ppsdrv_resident_listing_body; });

class PpsdrvListing : public KtProgramTest {
  protected:
    // Both tests enter the installation listing, assembled at 0100h, so an entry such as 0502h is
    // an offset in that image and must move with the listing.
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtImage im = kt_image(0x100, 0);
        kt_image_put(im, 0x100, kt_nasm(kt_listing_head(0x100) + ppsdrv_install_listing_body));
        return kt_diff_routine(&ppsdrv_module, im, entry, fn);
    }
    // The closing zero is not written, so a case that needs an end of line carries its own 0Dh.
    // The lambda keeps the pointer, not the characters: pass string literals, which outlive the
    // case.
    static KtDiffCase text_at_0081(const char* text) {
        return {std::string("\"") + text + "\"", [text](CpuState* c) {
                    for (int i = 0; text[i]; i++) rt_write8(c, c->ds, (uint16_t)(0x0081 + i), (uint8_t)text[i]);
                    c->si = 0x0081;
                    c->di = 0x0869;
                    c->bx = 0x0855;
                    // The default extension at ES:BX has to be written here, as the listing does
                    // not hold it.
                    rt_write8(c, c->es, 0x0855, 'P');
                    rt_write8(c, c->es, 0x0856, 'P');
                    rt_write8(c, c->es, 0x0857, 'S');
                }};
    }
};

TEST_F(PpsdrvListing, NumberParser) {
    std::vector<KtDiffCase> cases;
    // 255 is the largest number a byte holds, 256 the first past it, and 99999 is past 16 bits as
    // well; "x" has no digit at all.
    for (const char* t : {"32X", "0/", "63\r", "255 ", "256\r", "1000", "99999", "x"}) cases.push_back(text_at_0081(t));
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0502, pps_parse_number), cases), (int)cases.size());
}

TEST_F(PpsdrvListing, FileNameCopy) {
    std::vector<KtDiffCase> cases;
    // In "A.B\NAME" the dot belongs to the directory, so the name itself still lacks an extension.
    for (const char* t : {"NAME\r", "NAME.X /f", "A.B\\NAME\r", "DIR\\N.E,REST", "\r", ".\\X "})
        cases.push_back(text_at_0081(t));
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x052C, pps_copy_file_name), cases), (int)cases.size());
}

// The jumps, the header and the service tests hold the image's first 32
// bytes: the resident listing assembled gives the program's signature.
TEST(PpsdrvResidentListing, FirstBytesGiveTheSignature) {
    const KtBytes bytes = kt_nasm(kt_listing_head(0x100) + ppsdrv_resident_listing_body);
    // A shorter result ends the test here, before the signature is taken from the first 32 bytes.
    ASSERT_GE(bytes.size(), 32u);
    EXPECT_EQ(rt_signature_of(bytes.data(), ppsdrv_module.signature_mask), ppsdrv_module.signature);
}

}  // namespace

}  // namespace ppsdrv_listing_test
