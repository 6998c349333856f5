// The sequence-command handlers against their listing
// (pmdb2_commands_listing_body.asm), which is also registered for the game
// check and the driver's generated check. The cases here are the edges of
// the routines whose instruction counts, flags or registers the listing
// fixed: the conditional jumps over a far JMP, the sign tests, the volume
// clamps, the rhythm key and total level, the loop end, the note
// transposer.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_diff.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_pmd.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/programs/programs.h"

extern const char* const pmdb2_commands_listing_body;

namespace pmdb2_commands_listing_test {

namespace {

std::string listing() { return kt_listing_head(0x100) + pmdb2_commands_listing_body; }

[[maybe_unused]] const bool pmdb2_commands_checked =
    kt_check_register("PMDB2.COM", "sequence commands", [] { return listing(); });

const uint16_t RECORD = 0x3292;  // FM channel 3's part
const uint16_t OPERANDS = 0x4000;

class Pmdb2CommandsListing : public KtProgramTest {
  protected:
    void SetUp() override {
        KtProgramTest::SetUp();
        start_machine("opna");
    }
    KtDiffRoutine routine(uint16_t entry, TranslatedFn fn) {
        KtImage im = kt_image(0x100, 0);
        kt_image_put(im, 0x100, kt_nasm(listing()));
        KtDiffRoutine s = kt_diff_routine(&pmdb2_module, im, entry, fn);
        s.callees = {{0x2107, pmd_write_opna},   {0x2155, pmd_write_opna_cur}, {0x1B82, pmd_fm_voice_load},
                     {0x0594, pmdb2_0594},       {0x06AF, pmd_effect_stop},    {0x074C, pmdb2_074c}};
        return s;
    }
    // The board's ports and delay, DI on the record and SI on the operands,
    // then the case's own bytes.
    static KtDiffCase with(const std::string& name, std::vector<uint8_t> operands,
                           std::function<void(CpuState*)> more) {
        return {name, [operands, more](CpuState* c) {
                    auto w16 = [c](uint16_t off, uint16_t v) { rt_write16(c, c->ds, off, v); };
                    w16(PMD_PORT_ADDRESS1, 0x188);
                    w16(PMD_PORT_DATA1, 0x18A);
                    w16(PMD_PORT_ADDRESS2, 0x18C);
                    w16(PMD_PORT_DATA2, 0x18E);
                    w16(PMD_PORT_ADDRESS, 0x188);
                    w16(PMD_PORT_DATA, 0x18A);
                    w16(PMD_WRITE_DELAY, 3);
                    for (size_t k = 0; k < operands.size(); k++)
                        rt_write8(c, c->ds, (uint16_t)(OPERANDS + k), operands[k]);
                    c->di = RECORD;
                    c->si = OPERANDS;
                    if (more) more(c);
                }};
    }
    static void put8(CpuState* c, uint16_t off, uint8_t v) { rt_write8(c, c->ds, off, v); }
    int expect(uint16_t entry, TranslatedFn fn, const std::vector<KtDiffCase>& cases) {
        return kt_diff_expect(cpu, routine(entry, fn), cases);
    }
};

// Off channel 3 of the first bank the detune commands skip their three
// operands by a JMP that a conditional jump steps over; on it they set the
// slots of the mask and the special mode.
TEST_F(Pmdb2CommandsListing, Fm3DetunesSkipOrSetTheSlots) {
    for (TranslatedFn fn : {pmd_cmd_fm3_detune, pmd_cmd_fm3_detune_add}) {
        const uint16_t entry = fn == pmd_cmd_fm3_detune ? 0x1035 : 0x0FFB;
        SCOPED_TRACE(entry);
        std::vector<KtDiffCase> cases;
        for (uint8_t channel : {2, 3})
            for (uint8_t bank : {0, 1})
                cases.push_back(with("channel " + std::to_string(channel) + " bank " + std::to_string(bank),
                                     {0x05, 0x10, 0x00}, [channel, bank](CpuState* c) {
                                         put8(c, PMD_CHANNEL, channel);
                                         put8(c, PMD_BANK, bank);
                                         rt_write16(c, c->ds, 0x31E4, 0x0007);
                                     }));
        cases.push_back(with("all slots back to 0, mode on", {0x0F, 0x00, 0x00}, [](CpuState* c) {
            put8(c, PMD_CHANNEL, 3);
            put8(c, 0x314A, 1);
            put8(c, RECORD + 0x38, 0xF0);
        }));
        EXPECT_EQ(expect(entry, fn, cases), (int)cases.size());
    }
}

TEST_F(Pmdb2CommandsListing, SlotMaskFromItsOperand) {
    std::vector<KtDiffCase> cases;
    for (uint8_t op : {0xC3, 0x0F, 0xF1})
        for (uint8_t channel : {1, 3})
            cases.push_back(with("operand " + std::to_string(op) + " channel " + std::to_string(channel), {op},
                                 [channel](CpuState* c) { put8(c, PMD_CHANNEL, channel); }));
    EXPECT_EQ(expect(0x10A9, pmd_cmd_slot_mask, cases), (int)cases.size());
}

// The FM one-shot clamp is the sign of the sum (carry of the ADD kept); the
// ADPCM form counts its carry test.
TEST_F(Pmdb2CommandsListing, OneShotVolumes) {
    std::vector<KtDiffCase> fm, adpcm;
    for (uint8_t volume : {0x70, 0x7F, 0xF0})
        for (uint8_t op : {0x00, 0x0F, 0x20, 0xF0}) {
            const std::string name = "volume " + std::to_string(volume) + " + " + std::to_string(op);
            auto set = [volume](CpuState* c) { put8(c, RECORD + 0x12, volume); };
            fm.push_back(with(name, {op}, set));
            adpcm.push_back(with(name, {op}, set));
        }
    EXPECT_EQ(expect(0x1261, pmd_cmd_fm_next_volume, fm), (int)fm.size());
    EXPECT_EQ(expect(0x1282, pmd_cmd_adpcm_next_volume, adpcm), (int)adpcm.size());
}

TEST_F(Pmdb2CommandsListing, VoiceOfAPlayingPartIsLoaded) {
    EXPECT_EQ(expect(0x13A8, pmd_cmd_fm_voice,
                     {
                         with("playing", {0x00}, [](CpuState* c) { put8(c, RECORD + 0x3B, 0); }),
                     }),
              1);
}

TEST_F(Pmdb2CommandsListing, FourValueEnvelope) {
    std::vector<KtDiffCase> cases;
    for (uint8_t state : {0x03, 0xFF})
        cases.push_back(with("state " + std::to_string(state), {1, 2, 3, 4},
                             [state](CpuState* c) { put8(c, RECORD + 0x21, state); }));
    EXPECT_EQ(expect(0x1505, pmd_cmd_ssg_envelope, cases), (int)cases.size());
}

TEST_F(Pmdb2CommandsListing, NoisePeriodChange) {
    std::vector<KtDiffCase> cases;
    const uint8_t rows[][2] = {{0x1E, 0x05}, {0x02, 0xFD}, {0x10, 0x70}, {0x10, 0x05}, {0x1F, 0x01}};
    for (const auto& r : rows) {
        const uint8_t period = r[0];
        cases.push_back(with(std::to_string(period) + " + " + std::to_string(r[1]), {r[1]},
                             [period](CpuState* c) { put8(c, PMD_NOISE_WANTED, period); }));
    }
    EXPECT_EQ(expect(0x153B, pmd_cmd_noise_period_add, cases), (int)cases.size());
}

// Key-on and dump, with the total level refreshed during a fade, and the
// delay before a following key command.
TEST_F(Pmdb2CommandsListing, RhythmKey) {
    std::vector<KtDiffCase> cases;
    for (uint8_t op : {0x05, 0x81, 0x40})
        for (uint8_t fade : {0x00, 0x80})
            cases.push_back(with("key " + std::to_string(op) + " fade " + std::to_string(fade), {op, 0xEB},
                                 [op, fade](CpuState* c) {
                                     put8(c, 0x31A2, op & 0x80 ? 0xFF : 0x3F);
                                     put8(c, PMD_FADE_LEVEL, fade);
                                     put8(c, 0x31C9, 0xC5);
                                     put8(c, 0x31CB, 0x5A);
                                     put8(c, 0x31C8, 0x82);
                                     rt_write16(c, c->ds, 0x31EC, 5);
                                 }));
    EXPECT_EQ(expect(0x15A3, pmd_cmd_rhythm_key, cases), (int)cases.size());
}

// The reduction and the fade are loaded into AL and tested there: AL and
// the flags the register write finds are theirs.
TEST_F(Pmdb2CommandsListing, RhythmTotalLevel) {
    std::vector<KtDiffCase> set, write, add;
    for (uint8_t down : {0x00, 0x40})
        for (uint8_t fade : {0x00, 0x80}) {
            const std::string name = "reduction " + std::to_string(down) + " fade " + std::to_string(fade);
            auto levels = [down, fade](CpuState* c) {
                put8(c, 0x31A8, down);
                put8(c, PMD_FADE_LEVEL, fade);
                put8(c, 0x31CF, 0x3E);
            };
            set.push_back(with(name, {0x3F}, levels));
            write.push_back(with(name, {}, [levels](CpuState* c) {
                levels(c);
                c->dx = 0x003F;
            }));
            for (uint8_t change : {0x05, 0x01, 0xC0})
                add.push_back(with(name + " + " + std::to_string(change), {change}, levels));
        }
    EXPECT_EQ(expect(0x1668, pmd_cmd_rhythm_total_level, set), (int)set.size());
    EXPECT_EQ(expect(0x167C, pmd_write_rhythm_total_level, write), (int)write.size());
    EXPECT_EQ(expect(0x168E, pmd_cmd_rhythm_total_level_add, add), (int)add.size());
}

// The loop end with its count and counter in the song: for ever, the count
// reached, a jump back; on the FM effect part from the effect area.
TEST_F(Pmdb2CommandsListing, LoopEnd) {
    std::vector<KtDiffCase> cases;
    const uint8_t rows[][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 0}, {3, 0xFF}};
    for (const auto& r : rows)
        for (uint16_t record : {RECORD, (uint16_t)PMD_FM_EFFECT_RECORD}) {
            const uint8_t count = r[0], counter = r[1];
            cases.push_back(with("count " + std::to_string(count) + " counter " + std::to_string(counter) +
                                     " record " + std::to_string(record),
                                 {count, counter, 0x10, 0x00}, [record](CpuState* c) {
                                     c->di = record;
                                     rt_write16(c, c->ds, PMD_MUSIC_AREA, 0x5000);
                                     rt_write16(c, c->ds, PMD_EFFECT_AREA, 0x6000);
                                 }));
        }
    EXPECT_EQ(expect(0x141B, pmd_cmd_loop_end, cases), (int)cases.size());
}

// Up and down by semitones across octaves, the rest byte, an octave below 0.
TEST_F(Pmdb2CommandsListing, TransposeNote) {
    std::vector<KtDiffCase> cases;
    const uint8_t rows[][2] = {{0x4B, 0x01}, {0x40, 0xFF}, {0x4B, 0x00}, {0x0F, 0x05}, {0x05, 0xF4},
                               {0x3F, 0x01}, {0x20, 0x30}, {0x7B, 0xD0}};
    for (const auto& r : rows) {
        const uint8_t note = r[0], by = r[1];
        cases.push_back(with("note " + std::to_string(note) + " by " + std::to_string(by), {}, [note, by](CpuState* c) {
            c->ax = note;
            put8(c, RECORD + 0x13, by);
        }));
    }
    EXPECT_EQ(expect(0x16AA, pmd_transpose_note, cases), (int)cases.size());
}

}  // namespace

}  // namespace pmdb2_commands_listing_test
