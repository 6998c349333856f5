// The ADPCM part's and the own SSG effect's routines as a listing
// (pmdb2_adpcm_listing_body.asm), held against the game's file by the game
// check and run against the translation by the generated check
// (pmdb2_generated_test.cpp); here the cases that need a frame or a
// fixture of their own.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/programs/programs.h"

// The listing, assembled after the head.
extern const char* const pmdb2_adpcm_listing_body;

namespace pmdb2_adpcm_listing_test {

namespace {

[[maybe_unused]] const bool pmdb2_adpcm_checked = kt_check_register(
    "PMDB2.COM", "ADPCM part and own effects", [] { return kt_listing_head(0x100) + pmdb2_adpcm_listing_body; });

TEST(Pmdb2AdpcmListing, AssemblesToEveryStatedOffset) {
    std::vector<uint8_t> out;
    std::string error;
    const std::string text = kt_listing_head(0x100) + pmdb2_adpcm_listing_body;
    ASSERT_TRUE(kt_nasm(text, &out, &error)) << error;
    EXPECT_EQ(out.size(), 0x0DBEu - 0x100u);
    // A stated offset moved by one no longer assembles.
    std::string moved = text;
    size_t at = moved.find("offset_is 01B4h");
    ASSERT_NE(at, std::string::npos);
    moved.replace(at, 15, "offset_is 01B5h");
    EXPECT_FALSE(kt_nasm(moved, &out, &error));
}

// The image of the driver's listings (this one and the driver routines'
// with the chip writes), and one stand-in: the portamento commands' shared
// skip of a muted part at 1210h (LODSB; RET).
KtImage driver_image() {
    KtImage im = kt_image(0x100, 0x2A97 - 0x100);
    for (const char* what : {"ADPCM part and own effects", "driver routines"}) {
        const KtCheckBytes& b = kt_check_assembled(kt_check_listing_row("PMDB2.COM", what));
        for (size_t k = 0; k < b.bytes.size() && k < im.file.size(); k++)
            if (b.held[k]) im.file[k] = b.bytes[k];
    }
    im.file[0x1210 - 0x100] = 0xAC;
    im.file[0x1211 - 0x100] = 0xC3;
    return im;
}

class Pmdb2AdpcmDiff : public KtProgramTest {
  protected:
    void SetUp() override {
        KtProgramTest::SetUp();
        start_machine("opna");
    }
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s = kt_diff_routine(&pmdb2_module, driver_image(), entry, fn);
        s.callees = {{0x1DAC, pmd_ssg_note_start}, {0x16AA, pmd_transpose_note}, {0x0555, pmd_adpcm_note_freq},
                     {0x0B88, pmd_keyoff_threshold}, {0x03A0, pmd_adpcm_volume_out}, {0x1CA1, pmd_lfo_step},
                     {0x118B, pmd_portamento_step}, {0x1E90, pmd_ssg_envelope_step}, {0x1B6B, pmd_ssg_key_off}};
        return s;
    }
    // The board's ports and a short write delay; the ADPCM record's DI.
    static KtDiffCase with(const std::string& name, std::function<void(CpuState*)> more) {
        return {name, [more](CpuState* c) {
                    rt_write16(c, c->ds, PMD_PORT_ADDRESS1, 0x188);
                    rt_write16(c, c->ds, PMD_PORT_DATA1, 0x18A);
                    rt_write16(c, c->ds, PMD_PORT_ADDRESS2, 0x18C);
                    rt_write16(c, c->ds, PMD_PORT_DATA2, 0x18E);
                    rt_write16(c, c->ds, PMD_WRITE_DELAY, 3);
                    c->di = PMD_REC_ADPCM;
                    more(c);
                }};
    }
    static void put8(CpuState* c, uint16_t off, uint8_t v) { rt_write8(c, c->ds, off, v); }
    static void put16(CpuState* c, uint16_t off, uint16_t v) { rt_write16(c, c->ds, off, v); }
};

// The repeat command's words by sign: each path of its two tests.
TEST_F(Pmdb2AdpcmDiff, RepeatWordsBySign) {
    std::vector<KtDiffCase> cases;
    const uint16_t words[][3] = {{0x0010, 0xFFF0, 0x8000}, {0x0000, 0x0000, 0x1234},
                                 {0x8000, 0x0001, 0x0000}, {0xFFFF, 0x7FFF, 0xFFFF}};
    for (const auto& w : words)
        cases.push_back(with("repeat words", [w](CpuState* c) {
            put16(c, 0x31BB, 0x1000);
            put16(c, 0x31BD, 0x2000);
            for (int k = 0; k < 3; k++) put16(c, (uint16_t)(0x3C00 + 2 * k), w[k]);
            c->si = 0x3C00;
        }));
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x02C8, pmd_adpcm_set_repeat), cases), (int)cases.size());
}

// Key-on with and without the repeat, the one-shot volume kept or dropped;
// key-off by envelope kind and phase, with and without a release address.
TEST_F(Pmdb2AdpcmDiff, KeyOnAndKeyOffPaths) {
    std::vector<KtDiffCase> on;
    for (int repeat = 0; repeat < 2; repeat++)
        for (uint8_t one_shot : {0, 1, 2})
            on.push_back(with("key-on", [repeat, one_shot](CpuState* c) {
                put16(c, PMD_REC_ADPCM + 0x06, 0x1234);
                put8(c, PMD_REC_ADPCM + 0x1D, one_shot ? 0x41 : 0);
                put8(c, 0x313E, one_shot == 1 ? 1 : 0);
                put8(c, PMD_REC_ADPCM + 0x2F, 0xC0);
                put16(c, 0x31BB, 0x0100);
                put16(c, 0x31BD, 0x01FF);
                put16(c, 0x314E, repeat ? 0x0120 : 0);
                put16(c, 0x3150, repeat ? 0x01E0 : 0);
            }));
    on.push_back(with("rest", [](CpuState* c) { put16(c, PMD_REC_ADPCM + 0x06, 0); }));
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x043C, pmd_adpcm_key_on), on), (int)on.size());
    std::vector<KtDiffCase> off;
    for (uint8_t kind : {0x00, 0x02, 0xFF})
        for (uint8_t phase : {1, 4})
            for (uint16_t release : {0x8000, 0x0180})
                off.push_back(with("key-off", [kind, phase, release](CpuState* c) {
                    put8(c, PMD_REC_ADPCM + 0x21, kind);
                    put8(c, PMD_REC_ADPCM + 0x22, phase);
                    put16(c, 0x3152, release);
                    put16(c, 0x31BD, 0x01FF);
                }));
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x04D5, pmd_adpcm_key_off), off), (int)off.size());
}

// The portamento of a muted part reads note 1 only (its jump to the shared
// skip at 1210h); a sounding one ends the turn in the part loop.
TEST_F(Pmdb2AdpcmDiff, PortamentoMutedAndSounding) {
    KtDiffRoutine r = routine(0x02F3, pmd_adpcm_portamento);
    EXPECT_EQ(kt_diff_expect(cpu, r, {with("muted", [](CpuState* c) {
                                 put8(c, PMD_REC_ADPCM + PMD_PART_MUTE, 2);
                                 c->si = 0x3C00;
                             })}),
              1);
    r.pushed = {0x019D, 0x0A15};
    EXPECT_EQ(kt_diff_expect(cpu, r, {with("sounding", [](CpuState* c) {
                                 put8(c, PMD_REC_ADPCM + PMD_PART_MUTE, 0);
                                 put8(c, 0x3C00, 0x40);
                                 put8(c, 0x3C01, 0x47);
                                 put8(c, 0x3C02, 0x18);
                                 c->si = 0x3C00;
                             })}),
              1);
}

// One tick of the part: a note keyed on, a tied note, a command then a
// note, the end byte with a loop address, the per-tick work.
TEST_F(Pmdb2AdpcmDiff, PartTicks) {
    struct Tick {
        const char* name;
        std::vector<uint8_t> bytes;
        uint8_t length, tie, switches;
    } ticks[] = {
        {"note", {0x40, 0x10, 0x80}, 1, 0, 0},
        {"tied note", {0x45, 0x08, 0x80}, 1, 1, 0},
        {"command, note", {0xFD, 0x52, 0x04, 0x80}, 1, 0, 0},
        {"end byte, loop", {0x80}, 1, 0, 0},
        {"per tick", {0x40, 0x10}, 5, 0, 0x0B},
    };
    std::vector<KtDiffCase> cases;
    for (const Tick& t : ticks)
        cases.push_back(with(t.name, [t](CpuState* c) {
            put16(c, PMD_ADPCM_COMMAND_TABLE + 4, 0x034E);  // FDh: the volume down
            for (size_t k = 0; k < t.bytes.size(); k++) put8(c, (uint16_t)(0x3C10 + k), t.bytes[k]);
            put16(c, PMD_REC_ADPCM, 0x3C10);
            put16(c, PMD_REC_ADPCM + 0x02, t.bytes.size() == 1 ? 0x3C20 : 0);
            put8(c, 0x3C20, 0x41);
            put8(c, 0x3C21, 0x02);
            put8(c, PMD_REC_ADPCM + PMD_PART_LENGTH, t.length);
            put8(c, PMD_REC_ADPCM + PMD_PART_MUTE, 0);
            put8(c, PMD_REC_ADPCM + 0x3C, 1);
            put8(c, PMD_REC_ADPCM + 0x1C, t.switches);
            put8(c, PMD_REC_ADPCM + 0x12, 0x80);
            put8(c, 0x313D, t.tie);
        }));
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0146, pmd_adpcm_part), cases), (int)cases.size());
}

// The own effect's tick: a step that goes on (the sweeps) and one that ends
// into the next step.
TEST_F(Pmdb2AdpcmDiff, EffectStepGoesOnOrLoadsTheNext) {
    std::vector<KtDiffCase> cases;
    for (uint8_t ticks : {1, 3})
        for (uint8_t noise : {0x00, 0xF1, 0x2B})
            cases.push_back(with("step", [ticks, noise](CpuState* c) {
                put8(c, 0x0736, ticks);
                put16(c, 0x0730, 0x3C40);
                put16(c, 0x0732, 0x0100);
                put16(c, 0x0734, 0xFFFF);
                put8(c, 0x0737, 0x10);
                put8(c, 0x0738, noise);
                put8(c, 0x0739, 1);
                const uint8_t step[11] = {4, 0x20, 0x01, 0x08, 0x01, 0x0F, 0, 0, 0, 0xFE, 0x12};
                for (int k = 0; k < 11; k++) put8(c, (uint16_t)(0x3C40 + k), step[k]);
                put8(c, 0x3149, 0);
            }));
    EXPECT_EQ(kt_diff_expect(cpu, routine(0x0637, pmd_effect_step), cases), (int)cases.size());
}

}  // namespace

}  // namespace pmdb2_adpcm_listing_test
