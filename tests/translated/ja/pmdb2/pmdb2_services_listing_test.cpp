// The INT 60h frame and the service routines as a listing
// (pmdb2_services_listing_body.asm), held by the game check and run against
// the translation by the generated check (pmdb2_generated_test.cpp).
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_pmd.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/programs/programs.h"

extern const char* const pmdb2_services_listing_body;

namespace pmdb2_services_listing_test {

namespace {

std::string services_listing() { return kt_listing_head(0x100) + pmdb2_services_listing_body; }

[[maybe_unused]] const bool pmdb2_services_checked =
    kt_check_register("PMDB2.COM", "service interrupt", services_listing);

// The listing holds the frame and the services whose bytes are fixed, and
// leaves the tables and the other routines to the driver's file.
TEST(Pmdb2ServicesListing, HoldsTheFrameAndServicesButNoTable) {
    const size_t row = kt_check_listing_row("PMDB2.COM", "service interrupt");
    ASSERT_LT(row, kt_check_listings().size());
    const KtCheckBytes& held = kt_check_assembled(row);
    ASSERT_EQ(held.error, "");
    ASSERT_EQ(held.origin, 0x100);
    ASSERT_EQ(held.bytes.size(), 0x28DCu - 0x100u);
    auto holds = [&](uint16_t off) { return (bool)held.held[off - 0x100]; };
    for (uint16_t off : {0x0103, 0x0114, 0x011C, 0x012C, 0x0139, 0x2198, 0x21CD, 0x2207, 0x22B5, 0x22E1, 0x22E9, 0x2364, 0x2378,
                         0x239C, 0x240A, 0x242C, 0x24E3, 0x2524, 0x2580, 0x25D9, 0x2600, 0x260B, 0x2613, 0x2627,
                         0x2635, 0x2664, 0x26A0, 0x26AE, 0x26E8, 0x279A, 0x27FB, 0x28B0})
        EXPECT_TRUE(holds(off)) << std::hex << off;
    // the signature and saved vectors, the tables, the routines left out,
    // the part mask's bytes that no step fixes
    for (uint16_t off : {0x0105, 0x0113, 0x2258, 0x2277, 0x22B4, 0x22E8, 0x2441, 0x2540, 0x257F, 0x2611,
                         0x2631, 0x2690, 0x26B0, 0x26B8, 0x2748, 0x2785, 0x284E, 0x28AF})
        EXPECT_FALSE(holds(off)) << std::hex << off;
}

// A stated offset moved by one no longer assembles.
TEST(Pmdb2ServicesListing, EveryStatedOffsetIsAsserted) {
    std::vector<uint8_t> out;
    std::string error;
    ASSERT_TRUE(kt_nasm(services_listing(), &out, &error)) << error;
    for (const char* stated : {"offset_is 21FEh", "offset_is 2255h", "offset_is 2524h", "offset_is 25D9h", "offset_is 25E1h",
                                "offset_is 2626h", "offset_is 268Eh", "offset_is 26AEh", "offset_is 27BFh",
                                "offset_is 28DAh"}) {
        std::string moved = services_listing();
        size_t at = moved.find(stated);
        ASSERT_NE(at, std::string::npos) << stated;
        moved[at + 13] = (char)(moved[at + 13] == '0' ? '1' : '0');
        EXPECT_FALSE(kt_nasm(moved, &out, &error)) << stated;
    }
}

class Pmdb2ServicesDiff : public KtProgramTest {
  protected:
    void SetUp() override {
        KtProgramTest::SetUp();
        start_machine("opna");
    }
    // The listing's bytes; the register writes it calls run natively.
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtImage im = kt_image(0x100, 0);
        kt_image_put(im, 0x100, kt_nasm(services_listing()));
        KtDiffRoutine r = kt_diff_routine(&pmdb2_module, im, entry, fn);
        r.callees = {{0x2107, pmd_write_opna}, {0x212E, pmd_write_opna_ext}};
        return r;
    }
    static void ports(CpuState* c) {
        rt_write16(c, c->ds, PMD_PORT_ADDRESS1, 0x188);
        rt_write16(c, c->ds, PMD_PORT_DATA1, 0x18A);
        rt_write16(c, c->ds, PMD_PORT_ADDRESS2, 0x18C);
        rt_write16(c, c->ds, PMD_PORT_DATA2, 0x18E);
        rt_write16(c, c->ds, PMD_WRITE_DELAY, 3);
    }
};

// The ADPCM effect's register writes: a register value from BL, BH or AL
// takes a MOV DH and a MOV DL before its CALL; the second rate register is
// DH + 1 (INC DH, whose flags the routine returns); the sides' AND sets the
// flags the two rotations keep.
TEST_F(Pmdb2ServicesDiff, AdpcmEffectWritesAsListed) {
    std::vector<KtDiffCase> rates, starts;
    for (uint16_t bx : {0x0000, 0x49BA, 0xFFFF})
        for (uint16_t flags : {0x0002, 0x08D7})
            rates.push_back({"rate", [bx, flags](CpuState* c) {
                                 ports(c);
                                 c->bx = bx;
                                 c->flags = flags;
                             }});
    for (uint8_t sides : {0x00, 0x01, 0x02, 0x03, 0xFC})
        starts.push_back({"sides", [sides](CpuState* c) {
                              ports(c);
                              rt_write8(c, c->ds, 0x31C6, sides);
                              rt_write16(c, c->ds, 0x31C0, 0x1234);
                              rt_write16(c, c->ds, 0x31C2, 0xFEDC);
                              c->flags = 0x08D7;
                          }});
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x27EC, pmd_adpcm_effect_rate), rates), (int)rates.size());
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x27FB, pmd_adpcm_effect_start), starts), (int)starts.size());
}

// The mask's mixer write: OR AL,AH, then DH and DL set one by one.
TEST_F(Pmdb2ServicesDiff, MixerWriteAsListed) {
    KtDiffRoutine r = routine(0x2600, pmdb2_2600);
    r.pushed = {0x0202};
    std::vector<KtDiffCase> cases;
    for (uint16_t ax : {0x0000, 0x09B6, 0x3F80})
        cases.push_back({"ax", [ax](CpuState* c) {
                             ports(c);
                             c->ax = ax;
                         }});
    EXPECT_EQ(kt_diff_expect(cpu, r, cases), (int)cases.size());
}

// The fade level and the own effect's state: the bytes reach the caller's
// AL and AH through AL alone (the effect's state AL := 073Bh at the end, AH
// as the service found it).
TEST_F(Pmdb2ServicesDiff, ByteReadsThroughAlAsListed) {
    std::vector<KtDiffCase> cases;
    for (uint16_t ax : {0x0000, 0x1CFF, 0x8A5B})
        for (uint8_t state : {0x00, 0x02})
            cases.push_back({"ax", [ax, state](CpuState* c) {
                                 c->ax = ax;
                                 rt_write8(c, c->ds, 0x31AF, (uint8_t)(ax >> 3));
                                 rt_write8(c, c->ds, 0x073A, state);
                                 rt_write8(c, c->ds, 0x073B, (uint8_t)(0x85 - state));
                             }});
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x22E1, pmdb2_22e1), cases), (int)cases.size());
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x2364, pmdb2_2364), cases), (int)cases.size());
}

}  // namespace

}  // namespace pmdb2_services_listing_test
