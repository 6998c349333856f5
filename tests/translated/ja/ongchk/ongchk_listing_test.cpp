// The board check's listing run by the interpreter against the translation,
// on every sound board and with the BIOS bytes that decide whether port
// A460h is used; the probe's wait loop polls at 01ACh.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/translated/ja/ongchk/ongchk_image.h"
#include "translated/ja/ongchk/ongchk.h"
#include "translated/programs/programs.h"

namespace ongchk_listing_test {

namespace {

class OngchkListingTest : public KtProgramTest {
  protected:
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        return kt_diff_routine(&ongchk_module, ongchk_image(), entry, fn);
    }
};

const char* const SOUNDS[] = {"none", "26k", "opna", "86"};

TEST_F(OngchkListingTest, TheProbeOnEveryBoard) {
    for (const char* sound : SOUNDS) {
        SCOPED_TRACE(sound);
        start_machine(sound);
        std::vector<KtDiffCase> inputs = {
            {"A460h bit 0 clear", [](CpuState*) { pc98_ports.a460_value = 0; }},
            {"A460h bit 0 set", [](CpuState* c) {
                 pc98_ports.a460_value = 1;
                 c->cx = 0x1234;
                 c->flags |= RT_CF;
             }},
        };
        EXPECT_EQ(kt_diff_expect(cpu, routine(0x0189, ongchk_probe_opna), inputs), 2);
    }
}

TEST_F(OngchkListingTest, TheProbeWaits256TurnsAt01AChOnEachBaseThatAnswers) {
    start_machine("opna");  // the extended ports answer at 0188h only
    KtDiffResult r = kt_diff_case(cpu, routine(0x0189, ongchk_probe_opna), {"plain", nullptr});
    EXPECT_EQ(r.difference, "");
    size_t wait = 0, next = 0;
    for (const KtPoll& p : r.listing.polls) {
        wait += (p.key & 0xFFFF) == 0x01AC;
        next += (p.key & 0xFFFF) == 0x01BB;
    }
    EXPECT_EQ(wait, 256u);
    EXPECT_EQ(next, 1u);  // after 0088h; found at 0188h
    EXPECT_EQ(r.listing.polls.size(), 257u);
}

TEST_F(OngchkListingTest, DetectionOnEveryBoardWithEachBiosAnswer) {
    struct Rom {
        const char* name;
        uint16_t word;
        uint8_t byte;
    } roms[] = {{"no A460h", 0x2A27, 0x05}, {"A460h", 0x2A27, 0x06}, {"other machine", 0x0000, 0x05}};
    for (const char* sound : SOUNDS) {
        SCOPED_TRACE(sound);
        start_machine(sound);
        std::vector<KtDiffCase> inputs;
        for (const Rom& rom : roms) {
            Rom r = rom;
            inputs.push_back({r.name, [r](CpuState* c) {
                                  kt_poke16(*c, 0xFD802, r.word);
                                  kt_poke8(*c, 0xFD804, r.byte);
                                  pc98_ports.a460_value = 2;
                              }});
        }
        EXPECT_EQ(kt_diff_expect(cpu, routine(0x0113, ongchk_detect_board), inputs), 3);
    }
}

}  // namespace

}  // namespace ongchk_listing_test
