// The music driver's routines whose instructions their description fixes,
// as a listing: every stated offset (entries, inner entries, polling points,
// return offsets) checked by the assembly, then the listing run by the
// interpreter against the translation on a table of inputs.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_listing.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_pmd.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/programs/programs.h"

extern const KtListing pmdb2_listing_built;

namespace pmdb2_listing_test {

namespace {

const std::string LISTING = kt_listing_source(pmdb2_listing_built);
// The game check holds the listing without its stand-ins.
const char* const STAND_INS_ARE_GAPS = "%define STAND_INS_ARE_GAPS\n";
[[maybe_unused]] const bool pmdb2_checked =
    kt_check_register("PMDB2.COM", "driver routines", [] { return STAND_INS_ARE_GAPS + LISTING; });
// The stand-ins' offsets: the part loops and the own effect step.
const uint16_t STAND_INS[] = {0x0146, 0x0637, 0x0AD6, 0x0C09, 0x0D2A};

KtImage listed_image() {
    KtImage im = kt_image(0x100, 0);
    KtBytes code = kt_nasm(LISTING);
    kt_image_put(im, 0x100, code);
    return im;
}

// The work area as the installation leaves it, with the part table.
void work_area(CpuState* c) {
    auto w8 = [c](uint16_t off, uint8_t v) { rt_write8(c, c->ds, off, v); };
    auto w16 = [c](uint16_t off, uint16_t v) { rt_write16(c, c->ds, off, v); };
    w16(PMD_PORT_ADDRESS1, 0x188);
    w16(PMD_PORT_DATA1, 0x18A);
    w16(PMD_PORT_ADDRESS2, 0x18C);
    w16(PMD_PORT_DATA2, 0x18E);
    w16(PMD_PORT_ADDRESS, 0x188);
    w16(PMD_PORT_DATA, 0x18A);
    w16(PMD_WRITE_DELAY, 27);
    w16(PMD_MUSIC_AREA, 0x3B57);
    w8(PMD_KEY_CHECKS, 0);
    w8(PMD_TIMER_B, 0xC8);
    for (int n = 0; n < 11; n++) w16((uint16_t)(PMD_PART_TABLE + 2 * n), (uint16_t)(PMD_PART_RECORDS + 0x40 * n));
}

class Pmdb2Listing : public KtProgramTest {
  protected:
    void SetUp() override {
        KtProgramTest::SetUp();
        start_machine("opna");
    }
    KtDiffRoutine diff_routine(uint16_t entry, TranslatedFn fn) {
        KtDiffRoutine s;
        s.module = &pmdb2_module;
        s.image = listed_image();
        s.entry = entry;
        s.fn = fn;
        s.callees = {{0x2A97, pmd_reload_timer_b}, {0x0751, pmd_fm_effect_step}, {0x0146, pmd_adpcm_part},
                     {0x0D2A, pmd_rhythm_part}};
        return s;
    }
    static KtDiffCase with(const char* name, std::function<void(CpuState*)> more) {
        return {name, [more](CpuState* c) {
                    work_area(c);
                    if (more) more(c);
                }};
    }
};

TEST_F(Pmdb2Listing, AssemblesToEveryStatedOffset) {
    KtBytes code = kt_nasm(LISTING);
    ASSERT_EQ(code.size(), 0x2A97u - 0x100u);
    // One byte changed in a routine, or one stated offset moved, and the
    // listing no longer assembles or no longer matches.
    std::string moved = LISTING;
    size_t at = moved.find("offset_is 2174h");
    ASSERT_NE(at, std::string::npos);
    moved.replace(at, 15, "offset_is 2175h");
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_FALSE(kt_nasm(moved, &out, &error));
}

// The routines the runs pass through stand in in the tests' image; the listing the game check holds against the file leaves them out,
// and holds every other byte the same.
TEST_F(Pmdb2Listing, GameCheckHoldsNoStandIn) {
    const size_t row = kt_check_listing_row("PMDB2.COM", "driver routines");
    ASSERT_LT(row, kt_check_listings().size());
    const KtCheckBytes& held = kt_check_assembled(row);
    ASSERT_EQ(held.error, "");
    ASSERT_EQ(held.origin, 0x100);
    KtBytes code = kt_nasm(LISTING);
    ASSERT_EQ(held.bytes.size(), code.size());
    for (uint16_t off : STAND_INS) {
        EXPECT_NE(code[off - 0x100], 0x00) << std::hex << off;  // RET or the part test
        EXPECT_FALSE(held.held[off - 0x100]) << std::hex << off;
    }
    for (size_t k = 0; k < code.size(); k++)
        if (held.held[k]) {
            EXPECT_EQ(held.bytes[k], code[k]) << std::hex << 0x100 + k;
        }
    EXPECT_TRUE(held.held[0x088C - 0x100]);
}

TEST_F(Pmdb2Listing, WriteRoutinesAndMixerRead) {
    struct Entry {
        uint16_t off;
        TranslatedFn fn;
    } entries[] = {{0x2107, pmd_write_opna}, {0x212E, pmd_write_opna_ext}, {0x2155, pmd_write_opna_cur},
                   {0x217C, pmd_read_ssg_mixer}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.off);
        EXPECT_EQ(kt_diff_expect(cpu, diff_routine(e.off, e.fn),
                                 {
                                     with("plain", [](CpuState* c) { c->dx = 0x3071; }),
                                     with("IF and DF set", [](CpuState* c) {
                                         c->dx = 0xB4C0;
                                         c->flags |= RT_IF | RT_DF | RT_CF;
                                     }),
                                     with("delay 1", [](CpuState* c) {
                                         rt_write16(c, c->ds, PMD_WRITE_DELAY, 1);
                                         c->dx = 0x2200;
                                     }),
                                     with("delay 0: 65536 passes", [](CpuState* c) {
                                         rt_write16(c, c->ds, PMD_WRITE_DELAY, 0);
                                         c->dx = 0x2900;
                                     }),
                                 }),
                  4);
    }
}

TEST_F(Pmdb2Listing, TimersAndSilence) {
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x201D, pmd_timer_init),
                             {with("plain", nullptr), with("IF set", [](CpuState* c) { c->flags |= RT_IF; })}),
              2);
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x203D, pmd_set_bar_count), {with("AL 21h", [](CpuState* c) { c->ax = 0x0021; })}), 1);
    std::vector<KtDiffCase> cases;
    for (int fm = 0; fm < 2; fm++)
        for (int own = 0; own < 2; own++)
            for (int adpcm = 0; adpcm < 3; adpcm++)
                cases.push_back(with("case", [fm, own, adpcm](CpuState* c) {
                    rt_write8(c, c->ds, PMD_FM_EFFECT_ON, (uint8_t)fm);
                    rt_write8(c, c->ds, PMD_OWN_EFFECT_STATE, (uint8_t)(own ? 2 : 0));
                    rt_write8(c, c->ds, PMD_ADPCM_STATE, adpcm == 1);
                    rt_write8(c, c->ds, PMD_ADPCM_EFFECT_ON, adpcm == 2);
                }));
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x2049, pmd_silence), cases), (int)cases.size());
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x2072, pmdb2_2072), {with("second bank, list byte 10", [](CpuState* c) {
                                 c->ax = 0x0100;
                                 c->bx = PMD_SILENCE_LIST + 10;
                             })}),
              1);
}

TEST_F(Pmdb2Listing, SongStateChipAndStop) {
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x088C, pmd_clear_song_state),
                             {with("plain", nullptr), with("DF set", [](CpuState* c) { c->flags |= RT_DF; c->di = 0x3591; })}),
              2);
    std::vector<KtDiffCase> chip;
    for (uint8_t down : {0x00, 0x10, 0x80})
        for (uint8_t state : {0, 1})
            chip.push_back(with("case", [down, state](CpuState* c) {
                rt_write8(c, c->ds, PMD_RHYTHM_VOLUME_DOWN, down);
                rt_write8(c, c->ds, PMD_ADPCM_STATE, state);
            }));
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x0919, pmd_init_chip), chip), (int)chip.size());
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x0974, pmdb2_0974), {with("DL E1h", [](CpuState* c) { c->dx = 0x00E1; })}), 1);
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x09AC, pmd_song_stop),
                             {with("stops", nullptr),
                              with("deferred", [](CpuState* c) { rt_write8(c, c->ds, PMD_IN_TEMPO_TICK, 1); }),
                              with("deferred in the tick", [](CpuState* c) { rt_write8(c, c->ds, PMD_IN_MUSIC_TICK, 1); })}),
              3);
}

TEST_F(Pmdb2Listing, PlayStepAndItsEntries) {
    auto records = [](CpuState* c, uint8_t state) {
        for (int n = 0; n < 11; n++) rt_write8(c, c->ds, (uint16_t)(PMD_PART_RECORDS + 0x40 * n + 0x32), n == 3 ? 3 : state);
    };
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x09DF, pmd_play_step),
                             {with("all parts", nullptr),
                              with("FM only", [](CpuState* c) { rt_write8(c, c->ds, PMD_FM_ONLY, 1); }),
                              with("count FEh", [](CpuState* c) { rt_write8(c, c->ds, PMD_LOOP_COUNT, 0xFE); })}),
              3);
    struct Entry {
        uint16_t off;
        TranslatedFn fn;
        uint16_t di;
    } entries[] = {{0x0A12, pmdb2_0a12, PMD_REC_ADPCM}, {0x0A39, pmdb2_0a39, PMD_REC_FM3},
                   {0x0A3C, pmdb2_0a3c, 0}, {0x0A45, pmdb2_0a45, PMD_REC_FM3_EXTRA2}};
    for (const Entry& e : entries)
        EXPECT_EQ(kt_diff_expect(cpu, diff_routine(e.off, e.fn), {with("entry", [e](CpuState* c) {
                                     c->di = e.di;
                                     rt_write8(c, c->ds, PMD_LOOP_ACCUMULATOR, 3);
                                 })}),
                  1)
            << e.off;
    std::vector<KtDiffCase> pass;
    for (uint8_t acc : {1, 3})
        for (uint8_t count : {0x00, 0xFE})
            pass.push_back(with("pass", [acc, count, records](CpuState* c) {
                records(c, 1);
                rt_write8(c, c->ds, PMD_LOOP_ACCUMULATOR, acc);
                rt_write8(c, c->ds, PMD_LOOP_COUNT, count);
                c->di = PMD_PART_RECORDS;
                c->bx = PMD_PART_TABLE + 2;
                c->cx = 11;
            }));
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x0A8A, pmdb2_0a8a), pass), (int)pass.size());
    for (uint16_t off : {0x0AAE, 0x0AC1, 0x0AC2}) {
        TranslatedFn fn = off == 0x0AAE ? pmd_select_bank2 : off == 0x0AC1 ? pmdb2_0ac1 : pmd_select_bank1;
        EXPECT_EQ(kt_diff_expect(cpu, diff_routine(off, fn), {with("bank", [](CpuState* c) { c->ax = 0x1234; })}), 1) << off;
    }
}

TEST_F(Pmdb2Listing, TimerBStepAndBarCounter) {
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x29C7, pmd_tempo_tick),
                             {with("not playing", nullptr),
                              with("playing", [](CpuState* c) { rt_write8(c, c->ds, PMD_PLAYING, 1); }),
                              with("deferred stop", [](CpuState* c) {
                                  rt_write8(c, c->ds, PMD_PLAYING, 1);
                                  rt_write8(c, c->ds, PMD_REQUESTS, 2);
                              })}),
              3);
    std::vector<KtDiffCase> ticks;
    for (uint8_t count : {0x06, 0x07})
        for (uint8_t keys : {0x00, 0x10})
            ticks.push_back(with("tick", [count, keys](CpuState* c) {
                rt_write8(c, c->ds, PMD_TICK_COUNT, count);
                rt_write8(c, c->ds, PMD_FADE_SPEED, 0x14);
                rt_write8(c, c->ds, PMD_KEY_CHECKS, 1);
                rt_write8(c, c->ds, PMD_PLAYING, 1);
                rt_write8(c, c->ds, PMD_STOP_KEYS, 0x10);
                rt_write8(c, 0, 0x0538, keys);
                rt_write8(c, 0, 0x052A, 1);
                c->es = 0x2222;
            }));
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x2A10, pmd_music_tick), ticks), (int)ticks.size());
    std::vector<KtDiffCase> bars;
    for (uint8_t step : {0x00, 0x5F, 0xFF})
        for (uint8_t length : {0x60, 0x00})
            bars.push_back(with("bar", [step, length](CpuState* c) {
                rt_write8(c, c->ds, PMD_BAR_STEP, step);
                rt_write8(c, c->ds, PMD_BAR_LENGTH, length);
                rt_write8(c, c->ds, PMD_BAR, 7);
            }));
    EXPECT_EQ(kt_diff_expect(cpu, diff_routine(0x2A82, pmd_count_bar), bars), (int)bars.size());
}

}  // namespace

}  // namespace pmdb2_listing_test
