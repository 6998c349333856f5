// The music driver's start-up run by EXEC on a synthetic image: the install
// (defaults, the delay measurement against a model of the timer, options,
// sizes, the data areas, board detection in each sound setting, vectors,
// masks, the chip set-up, report, resident size) and the resident path (the
// listing from the first copy, options written into it, the taken-over
// board vector).
#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/core/registry.h"
#include "runtime/pc98/pic.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_polls.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/programs/programs.h"

namespace pmdb2_install_test {

namespace {

// The tick count of the measurement at `per_ms` instructions per ms, from
// the counting rules: counter 0 (246 at 2.4576 MHz) starts at the write of
// its high byte, which sees its block counted up to the first of the
// 100 000 LOOP passes (the eight instructions after it included); the
// passes count one instruction each, with one more between the two loops;
// each tick adds the handler's three instructions and the 649 ns of its OUT.
int model_ticks(double per_ms, double count = 246) {
    double ns = 1e6 / per_ms, period = count * 1e9 / 2457600.0;
    int t = 0;
    for (int i = 0; i < 20; i++) t = (int)floor((100001 * ns + t * (3 * ns + 649)) / period);
    return t;
}
// The delay count the install stores: n + 1 for the least n with n x T >= 2128.
int model_delay(int ticks) { return (2128 + ticks - 1) / ticks + 1; }

// Nonzero when the texts occur in `out` in this order.
::testing::AssertionResult in_order(const std::string& out, const std::vector<std::string>& texts) {
    size_t at = 0;
    for (const std::string& t : texts) {
        size_t f = out.find(t, at);
        if (f == std::string::npos) return ::testing::AssertionFailure() << "\"" << t << "\" missing in\n" << out;
        at = f + t.size();
    }
    return ::testing::AssertionSuccess();
}

class Pmdb2Install : public KtPmdTest {
  protected:
    KtImage im = kt_pmd_install_image();
    void SetUp() override {
        KtPmdTest::SetUp();
        kt_program_twin(&pmdb2_module, im);
    }
    void TearDown() override {
        pc98_port42_value = 0x94;
        kt_setenv("KESTO_CYCLES", nullptr);
        KtPmdTest::TearDown();
    }
    int install(const char* tail) { return run_image(im.file, "PMDB2.COM", tail); }
    uint16_t copy_seg() { return kt_peek16(*cpu, 0x182); }
    uint8_t c8(uint16_t off) { return kt_peek8(*cpu, kt_lin(copy_seg(), off)); }
    uint16_t c16(uint16_t off) { return kt_peek16(*cpu, kt_lin(copy_seg(), off)); }
    uint16_t kept() {
        int b = dos_find_block(copy_seg());
        return b >= 0 ? dos_blocks[b].paragraphs : 0;
    }
    uint16_t row_size() {
        for (int i = 0; i < rt_loaded_count; i++)
            if (rt_loaded_modules[i].base == copy_seg()) return rt_loaded_modules[i].paragraphs;
        return 0;
    }
    // Runs the install with `tail` in a forked child; the child prints the
    // console text, the exit code and the copy's values as "V" lines.
    KtChild install_in_child(const char* tail) {
        return kt_run_child([&] {
            uint16_t before = kt_peek16(*cpu, 0x180);
            KtPollRecorder rec;
            int code = install(tail);
            bool hooked = kt_peek16(*cpu, 0x180) != before;
            printf("\nV code %d\nV hooked %d\n", code, hooked);
            // The option parser's polling points (below).
            printf("V at_42c4 %zu\nV at_42e0 %zu\nV at_42e9 %zu\n", kt_poll_count(0x42C4), kt_poll_count(0x42E0),
                   kt_poll_count(0x42E9));
            if (!hooked) return;
            struct {
                const char* name;
                uint16_t off;
                int width;
            } vars[] = {
                {"music", 0x4FD3, 1}, {"voice", 0x4FD4, 1}, {"effect", 0x4FD5, 1},
                {"fm_down", PMD_FM_VOLUME_DOWN, 1}, {"ssg_down", PMD_SSG_VOLUME_DOWN, 1},
                {"pcm_down", PMD_ADPCM_VOLUME_DOWN, 1}, {"rhythm_down", PMD_RHYTHM_VOLUME_DOWN, 1},
                {"keys", PMD_KEY_CHECKS, 1}, {"stop_keys", PMD_STOP_KEYS, 1}, {"fast_keys", PMD_FAST_KEYS, 1},
                {"voice_area", PMD_VOICE_AREA, 2}, {"effect_area", PMD_EFFECT_AREA, 2},
                {"psp0", 0x0000, 2}, {"sig", 0x0105, 2}, {"tail", 0x0080, 1}, {"board_vector", 0x0111, 2},
            };
            for (auto& v : vars) printf("V %s %ld\n", v.name, (long)(v.width == 1 ? c8(v.off) : c16(v.off)));
            printf("V kept %u\n", kept());
            fflush(stdout);
        });
    }
};

// ---------------------------------------------------------------------------
// The install on the default board.

TEST_F(Pmdb2Install, DefaultBoardIsFoundThroughTheEnablePortAndTheDriverStaysResident) {
    start_machine("86");
    uint16_t old14[2] = {kt_peek16(*cpu, 0x50), kt_peek16(*cpu, 0x52)};
    uint16_t old60[2] = {kt_peek16(*cpu, 0x180), kt_peek16(*cpu, 0x182)};
    uint8_t master = pc98_in8(cpu, 0x02), slave = pc98_in8(cpu, 0x0A);
    ASSERT_EQ(slave & 0x10, 0x10);
    int code = 0;
    std::string out = kt_pmd_stdout([&] { code = install(""); });
    EXPECT_EQ(code, 0x300);
    int ticks = model_ticks(12000);
    EXPECT_EQ(ticks, 83);
    char report[64];
    snprintf(report, sizeof report, " DELAY=%d PROD=%d NS", model_delay(ticks), model_delay(ticks) * ticks);
    EXPECT_TRUE(in_order(out, {"BANNER", "LVL 3 PORT 1", "HOW2", " END", " A460", report, " RESIDENT", " KEYS"}));
    EXPECT_EQ(out.find("EFFECTS"), std::string::npos);
    EXPECT_EQ(c16(PMD_WRITE_DELAY), 27);
    EXPECT_EQ(c16(PMD_DELAY_TICKS), 83);
    // Detection: the first scan failed, the retry with A460h bit 0 found 0188h.
    EXPECT_EQ(c8(PMD_ADPCM_STATE), 1);
    EXPECT_EQ(c8(0x4FD7), 2);
    EXPECT_EQ(c8(0x4FD6), 1);
    EXPECT_EQ(pc98_in8(cpu, 0xA460) & 3, 1);
    const uint16_t ports[] = {PMD_PORT_ADDRESS1, PMD_PORT_DATA1, PMD_PORT_ADDRESS2, PMD_PORT_DATA2};
    for (int i = 0; i < 4; i++) EXPECT_EQ(c16(ports[i]), 0x0188 + 2 * i);
    EXPECT_EQ(c8(0x4665), '1');
    EXPECT_EQ(c8(0x465E), '3');
    // Register 0Eh reads FFh: row 3, IRQ 12 on the slave's line 4.
    EXPECT_EQ(c16(PMD_BOARD_VECTOR), 0x0050);
    EXPECT_EQ(c8(PMD_BOARD_IRQ), 0x0C);
    EXPECT_EQ(c16(PMD_MASK_PORT), 0x000A);
    EXPECT_EQ(c16(PMD_EOI_PORT), 0x0008);
    EXPECT_EQ(c8(PMD_MASK_BIT), 0x10);
    EXPECT_EQ(c8(PMD_MASK_BIT_INVERTED), 0xEF);
    EXPECT_EQ(c8(PMD_EOI_SPECIFIC), 0x64);
    EXPECT_EQ(c8(PMD_BOARD_FOUND), 1);
    EXPECT_EQ(c8(PMD_EFFECT_DRIVER), 0);
    EXPECT_EQ(c8(PMD_RHYTHM_SECTION), 1);
    // Masks: the master's line 7 and the slave's line 4 opened, nothing else.
    EXPECT_EQ(pc98_in8(cpu, 0x02), master & 0x7F);
    EXPECT_EQ(pc98_in8(cpu, 0x0A), slave & 0xEF);
    EXPECT_EQ(c8(PMD_CHAIN_FLAG), 0x10);
    // Vectors, the old ones saved.
    uint16_t s = copy_seg();
    EXPECT_EQ(kt_peek16(*cpu, 0x180), 0x0103);
    EXPECT_EQ(kt_peek16(*cpu, 0x50), 0x28DC);
    EXPECT_EQ(kt_peek16(*cpu, 0x52), s);
    EXPECT_EQ(c16(PMD_OLD_INT60), old60[0]);
    EXPECT_EQ(c16(PMD_OLD_INT60 + 2), old60[1]);
    EXPECT_EQ(c16(PMD_OLD_BOARD_VECTOR), old14[0]);
    EXPECT_EQ(c16(PMD_OLD_BOARD_VECTOR + 2), old14[1]);
    // Resident size and the data areas.
    EXPECT_EQ(kept(), 2742);
    EXPECT_EQ(row_size(), 2742);
    EXPECT_EQ(c16(PMD_MUSIC_AREA), 0x3B57);
    EXPECT_EQ(c16(PMD_VOICE_AREA), 0x7B56);
    EXPECT_EQ(c16(PMD_EFFECT_AREA), 0x9B56);
    bool voice_clear = true;
    for (uint32_t i = 0; i < 0x2000; i++) voice_clear &= c8((uint16_t)(0x7B56 + i)) == 0;
    EXPECT_TRUE(voice_clear);
    for (int i = 0; i < 128; i++) ASSERT_EQ(c16((uint16_t)(0x9B56 + 2 * i)), 0x0100) << i;
    EXPECT_EQ(c8(0x9B56 + 0x100), 0x80);
    EXPECT_EQ(kt_psp_tail(cpu, s).substr(0, 9), std::string("PMD TAIL", 9));
    EXPECT_EQ(c8(0x0080), 0x18);
    // The measurement left INT 08h and counter 0 at its rate.
    EXPECT_EQ(pc98_pit.pit_reload, 246);
    // The chip's timers run: the board interrupt reaches the driver.
    uint8_t ticks_before = c8(PMD_TICK_COUNT);
    run_ns(50 * 1000000LL);
    EXPECT_NE(c8(PMD_TICK_COUNT), ticks_before);
}

// The install leaves the work area and the chip as the placing helper of the
// other tests does; the helper's register writes follow the probe writes.
// The 86 board's OPNA found enabled (port A460h bit 0 set): the search
// first disables it (bits 1-0 cleared), so that the first scan finds no
// board, and enables it again for the second.
TEST_F(Pmdb2Install, AnEnabledBoardIsDisabledBeforeTheFirstScan) {
    start_machine("86");
    pc98_out8(cpu, 0xA460, 0x01);
    int code = 0;
    std::string out = kt_pmd_stdout([&] { code = install(""); });
    EXPECT_EQ(code, 0x300);
    EXPECT_NE(out.find("HOW2"), std::string::npos) << out;
    EXPECT_EQ(c8(0x4FD6), 1);
    EXPECT_EQ(c8(0x4FD7), 2);
    EXPECT_EQ(c16(PMD_PORT_ADDRESS1), 0x0188);
    EXPECT_EQ(pc98_in8(cpu, 0xA460) & 3, 1);
}

TEST_F(Pmdb2Install, LeavesWhatThePlacingHelperSets) {
    kt_opna_record();
    ASSERT_EQ(install(""), 0x300);
    kt_opna_stop();
    std::vector<KtOpnaWrite> installed = kt_opna_writes();
    struct {
        uint16_t off;
        int width;
    } vars[] = {
        {PMD_OWN_EFFECT_STATE, 1}, {PMD_EFFECT_DRIVER, 1}, {PMD_REQUESTS, 1}, {PMD_EOI_SPECIFIC, 1},
        {PMD_MASK_BIT, 1}, {PMD_MASK_BIT_INVERTED, 1}, {PMD_BOARD_FOUND, 1}, {PMD_KEY_CHECKS, 1},
        {PMD_FM_VOLUME_DOWN, 1}, {PMD_SSG_VOLUME_DOWN, 1}, {PMD_ADPCM_VOLUME_DOWN, 1},
        {PMD_RHYTHM_VOLUME_DOWN, 1}, {PMD_FM_EFFECT, 1}, {PMD_FM_EFFECT_ON, 1}, {PMD_KEEP_CLI, 1},
        {PMD_ADPCM_EFFECT, 1}, {PMD_FADE_STOPS, 1}, {PMD_RHYTHM_SECTION, 1}, {PMD_ADPCM_STATE, 1},
        {PMD_STOP_KEYS, 1}, {PMD_FAST_KEYS, 1}, {PMD_HOOK_BITS, 1}, {PMD_TIMER_B_FAST, 1},
        {PMD_BOARD_IRQ, 1}, {PMD_PORT_ADDRESS1, 2}, {PMD_PORT_DATA1, 2}, {PMD_PORT_ADDRESS2, 2},
        {PMD_PORT_DATA2, 2}, {PMD_PORT_ADDRESS, 2}, {PMD_PORT_DATA, 2}, {PMD_EOI_PORT, 2},
        {PMD_MASK_PORT, 2}, {PMD_MUSIC_AREA, 2}, {PMD_VOICE_AREA, 2}, {PMD_EFFECT_AREA, 2},
        {PMD_STEP_HOOK, 2}, {PMD_STEP_HOOK + 2, 2}, {PMD_TICK_HOOK, 2}, {PMD_TICK_HOOK + 2, 2},
        {PMD_WRITE_DELAY, 2}, {PMD_BOARD_VECTOR, 2},
    };
    std::vector<uint16_t> got;
    for (auto& v : vars) got.push_back(v.width == 1 ? c8(v.off) : c16(v.off));
    // The helper counts 83 ticks, as the measurement here does.
    EXPECT_EQ(c16(PMD_DELAY_TICKS), 83);
    kt_opna_record();
    place();
    kt_opna_stop();
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_EQ(got[i], vars[i].width == 1 ? byte_at(vars[i].off) : word_at(vars[i].off))
            << std::hex << vars[i].off;
    std::string probes = "29=00 24=00 25=00 26=00 27=3f 07=3f ";
    EXPECT_EQ(kt_opna_text(installed), probes + kt_opna_text(kt_opna_writes()));
}

TEST_F(Pmdb2Install, SoundSettings) {
    struct {
        const char* sound;
        int found, how, adpcm_state;
        const char* text;
    } cases[] = {
        {"opna", 1, 1, 0, "LVL 3 PORT 1HOW1 END DELAY="},
        {"none", 0, 0, 1, "BANNERNOBOARD DELAY="},
    };
    for (auto& c : cases) {
        start_machine(c.sound);
        KtChild ch = kt_run_child([&] {
            uint16_t v14 = kt_peek16(*cpu, 0x50), v14s = kt_peek16(*cpu, 0x52);
            uint8_t master = pc98_in8(cpu, 0x02), slave = pc98_in8(cpu, 0x0A);
            int code = install("");
            printf("\nV code %d\nV found %d\nV how %d\nV adpcm %d\nV int60 %d\n", code, c8(PMD_BOARD_FOUND),
                   c8(0x4FD7), c8(PMD_ADPCM_STATE), kt_peek16(*cpu, 0x180));
            printf("V board_vector_same %d\nV masks_same %d\nV kept %u\n",
                   kt_peek16(*cpu, 0x50) == v14 && kt_peek16(*cpu, 0x52) == v14s,
                   pc98_in8(cpu, 0x02) == master && pc98_in8(cpu, 0x0A) == slave, kept());
            fflush(stdout);
        });
        std::map<std::string, long long> v = kt_pmd_values(ch.out);
        EXPECT_EQ(v["code"], 0x300) << c.sound << ch.out;
        EXPECT_EQ(v["found"], c.found) << c.sound;
        EXPECT_EQ(v["how"], c.how) << c.sound;
        EXPECT_EQ(v["adpcm"], c.adpcm_state) << c.sound;
        EXPECT_EQ(v["int60"], 0x0103) << c.sound;
        EXPECT_EQ(v["kept"], 2742) << c.sound;
        EXPECT_EQ(v["board_vector_same"], !c.found) << c.sound;
        EXPECT_EQ(v["masks_same"], !c.found) << c.sound;
        EXPECT_NE(ch.out.find(c.text), std::string::npos) << c.sound << "\n" << ch.out;
        if (!c.found) {
            EXPECT_NE(ch.err.find("board vector is not hooked"), std::string::npos) << ch.err;
        }
    }
}

// ---------------------------------------------------------------------------
// Options and sizes.

TEST_F(Pmdb2Install, OptionsAndSizes) {
    struct Case {
        const char* tail;
        int code;         // 0x300 resident, else the exit code
        const char* out;  // text the run prints
        std::map<std::string, long long> want;
    };
    const Case cases[] = {
        {"", 0x300, " KEYS", {{"music", 16}, {"voice", 8}, {"effect", 4}, {"keys", 1}, {"kept", 2742}}},
        {"   ", 0x300, " RESIDENT", {{"music", 16}, {"fm_down", 0}, {"keys", 1}}},
        {" /M6/V0/E0", 0x300, " RESIDENT", {{"kept", 950 + 64 * 6}, {"voice_area", 0x5356}, {"effect_area", 0x5356}}},
        {" /M5/V0/E0", 1, "SMALL", {}},
        {" /m16/v8/e25", 0x300, " RESIDENT", {{"effect", 25}, {"kept", 950 + 64 * 49}}},
        {" -M16-V8-E27", 1, "LARGE", {}},
        {" /M200/V100/E0", 1, "LARGE", {}},
        {" /M007", 0x300, " RESIDENT", {{"music", 7}}},
        {" /DF300", 0x300, " RESIDENT", {{"fm_down", 44}}},
        {" /DS5/dp6 -DR7/Df0", 0x300, " RESIDENT", {{"ssg_down", 5}, {"pcm_down", 6}, {"rhythm_down", 7}, {"fm_down", 0}}},
        {" /M 16", 1, "BADOPT", {}},
        {" /DX5", 1, "BADOPT", {}},
        {" /D", 1, "BADOPT", {}},
        {" /M16X", 1, "BADOPT", {}},
        {" /Z", 1, "BADOPT", {}},
        {" /", 1, "BADOPT", {}},
        {" x", 1, "BADOPT", {}},
        // The key switch: "-" on, G or E with a number (0 without digits),
        // anything else off and read again by the parser.
        {" /K", 0x300, " RESIDENT", {{"keys", 0}}},
        {" /K /K-", 0x300, " KEYS", {{"keys", 1}}},
        {" /K/N", 0x300, " KEYS", {{"keys", 1}}},
        {" /KG5/KE", 0x300, " KEYS", {{"fast_keys", 5}, {"stop_keys", 0}, {"keys", 1}}},
        {" /Ke12", 0x300, " KEYS", {{"stop_keys", 12}, {"fast_keys", 16}}},
        {" /KX", 1, "BADOPT", {}},
        {" /N", 0x300, " KEYS", {{"keys", 1}}},
    };
    for (const Case& c : cases) {
        KtChild ch = install_in_child(c.tail);
        std::map<std::string, long long> v = kt_pmd_values(ch.out);
        EXPECT_EQ(v["code"], c.code) << "\"" << c.tail << "\"\n" << ch.out;
        EXPECT_EQ(v["hooked"], c.code == 0x300) << c.tail;
        EXPECT_NE(ch.out.find(c.out), std::string::npos) << "\"" << c.tail << "\"\n" << ch.out;
        for (auto& w : c.want) EXPECT_EQ(v[w.first], w.second) << "\"" << c.tail << "\" " << w.first;
        // With the key checks off the resident message says nothing of them.
        if (c.want.count("keys") && c.want.at("keys") == 0) {
            EXPECT_EQ(ch.out.find(" KEYS"), std::string::npos) << "\"" << c.tail << "\"\n" << ch.out;
        }
        if (c.code == 1 && std::string(c.out) == "BADOPT") {
            EXPECT_NE(ch.err.find("bad option"), std::string::npos) << ch.err;
        }
    }
}

// The parser's three polling points, counted as its steps give them. The
// jump at 42C4h is reached by every character of 20h or above that is no
// option's start (a space, or the stray character before the error), the
// walk's jump back at 42E0h once for each table entry passed over on the
// way to the letter (the fixture's table is M, V, E, D, K, N), and 42E9h
// once for each option whose handler returned. A handler reads its own
// characters (a number, the key switch's sub-letter), which the parser then
// does not see.
TEST_F(Pmdb2Install, TheOptionParsersPollingPoints) {
    const struct {
        const char* tail;
        long long at_42c4, at_42e0, at_42e9;
    } cases[] = {
        {"", 0, 0, 0},
        {"   ", 3, 0, 0},
        {" /M6/V0/E0", 1, 0 + 1 + 2, 3},
        {" /K /K-", 2, 4 + 4, 2},
        {"  /N", 2, 5, 1},
        {" /D", 1, 3, 0},  // the volume option's missing sub-letter ends the run
        {" /Z", 1, 6, 0},  // past every entry to the table's end
        {" x", 2, 0, 0},   // a stray character
    };
    for (const auto& c : cases) {
        std::map<std::string, long long> v = kt_pmd_values(install_in_child(c.tail).out);
        EXPECT_EQ(v["at_42c4"], c.at_42c4) << "\"" << c.tail << "\"";
        EXPECT_EQ(v["at_42e0"], c.at_42e0) << "\"" << c.tail << "\"";
        EXPECT_EQ(v["at_42e9"], c.at_42e9) << "\"" << c.tail << "\"";
    }
}

// A sum of exactly 50 KB lays the last area up to 854 bytes past FFFFh: the
// clear or the fill stops there instead of wrapping over the PSP and the
// resident header.
TEST_F(Pmdb2Install, SizesOfFiftyKilobytesNeverWrap) {
    const struct {
        const char* tail;
        uint16_t voice_area, effect_area;
    } cases[] = {
        {" /M16/V8/E26", 0x7B56, 0x9B56},  // the effect area runs past the segment
        {" /M6/V44/E0", 0x5356, 0x0356},   // the voice clear would wrap
        {" /M6/V43/E1", 0x5356, 0xFF56},   // the effect fill would wrap
    };
    for (auto& c : cases) {
        KtChild ch = install_in_child(c.tail);
        std::map<std::string, long long> v = kt_pmd_values(ch.out);
        EXPECT_EQ(v["code"], 0x300) << c.tail << ch.out;
        EXPECT_EQ(v["kept"], 950 + 64 * 50) << c.tail;
        EXPECT_EQ(v["voice_area"], c.voice_area) << c.tail;
        EXPECT_EQ(v["effect_area"], c.effect_area) << c.tail;
        EXPECT_EQ(v["psp0"], 0x20CD) << c.tail;
        EXPECT_EQ(v["sig"], 0x4D50) << c.tail;
        EXPECT_EQ(v["tail"], 0x18) << c.tail;
        EXPECT_EQ(v["board_vector"], 0x0050) << c.tail;
        EXPECT_NE(ch.err.find("854 bytes past the segment"), std::string::npos) << c.tail << ch.err;
    }
}

// ---------------------------------------------------------------------------
// The delay measurement.

TEST_F(Pmdb2Install, DelayMeasurementFollowsTheTimer) {
    struct {
        const char* cycles;
        uint8_t port42;
        int count, ticks, delay;
    } cases[] = {
        {"12000", 0x94, 246, model_ticks(12000), 27},
        {"24000", 0x94, 246, model_ticks(24000), 53},
        {"12000", 0xB4, 200, model_ticks(12000, 200), model_delay(model_ticks(12000, 200))},
        {"2000000", 0x94, 246, 1, 2129},  // no tick at all: taken as one
    };
    EXPECT_EQ(model_ticks(24000), 41);
    for (auto& c : cases) {
        kt_setenv("KESTO_CYCLES", c.cycles);
        start_machine("opna");
        pc98_port42_value = c.port42;
        uint16_t v08[2] = {kt_peek16(*cpu, 0x20), kt_peek16(*cpu, 0x22)};
        KtChild ch = kt_run_child([&] {
            // Two slave lines that nothing raises unmasked, so that the
            // measurement's masking of every slave line must be undone.
            pc98_out8(cpu, 0x0A, 0xB7);
            uint8_t master = pc98_in8(cpu, 0x02), slave = pc98_in8(cpu, 0x0A);
            int code = install("");
            // The board's two lines are the only mask change.
            printf("\nV code %d\nV ticks %d\nV delay %d\nV reload %d\nV v08 %d\nV masks %d\n", code,
                   c16(PMD_DELAY_TICKS), c16(PMD_WRITE_DELAY), pc98_pit.pit_reload,
                   kt_peek16(*cpu, 0x20) == v08[0] && kt_peek16(*cpu, 0x22) == v08[1],
                   pc98_in8(cpu, 0x02) == (master & 0x7F) && pc98_in8(cpu, 0x0A) == (slave & 0xEF));
            fflush(stdout);
        });
        std::map<std::string, long long> v = kt_pmd_values(ch.out);
        EXPECT_EQ(v["code"], 0x300) << c.cycles << ch.out;
        EXPECT_EQ(v["ticks"], c.ticks) << c.cycles << " " << (int)c.port42;
        EXPECT_EQ(v["delay"], c.delay) << c.cycles << " " << (int)c.port42;
        EXPECT_EQ(v["reload"], c.count) << c.cycles;
        EXPECT_EQ(v["v08"], 1) << c.cycles;
        EXPECT_EQ(v["masks"], 1) << c.cycles;
        if (c.ticks == 1) {
            EXPECT_NE(ch.err.find("no timer tick"), std::string::npos) << ch.err;
        }
        pc98_port42_value = 0x94;
    }
}

// The division entered with no tick counted (AX = 0), which would never
// reach 0850h: taken as one tick, BX as it came or 1 for 0; the loop then
// counts to 0850h in steps of 1, and the three pushed words come back.
TEST_F(Pmdb2Install, DivisionWithoutATickTakesOne) {
    place();
    const struct {
        TranslatedFn fn;
        uint16_t bx, cx, want_cx;
    } cases[] = {
        {pmdb2_458a, 0, 1, 2128},  // from the comparison: BX 1, then 1 more each pass
        {pmdb2_458a, 5, 1, 2124},
        {pmdb2_4588, 0, 1, 2127},  // from the addition: BX 2 before the first comparison
        {pmdb2_4588, 0x0900, 7, 7},
    };
    for (const auto& c : cases) {
        cpu->ax = 0;
        cpu->bx = c.bx;
        cpu->cx = c.cx;
        // The measurement's frame: its return, then DX DS ES.
        const uint16_t sp = cpu->sp;
        rt_push16(cpu, 0xBEEF);
        rt_push16(cpu, 0x1357);
        rt_push16(cpu, 0x2468);
        rt_push16(cpu, 0x3579);
        rt_call(cpu, c.fn);
        ASSERT_FALSE(rt_check_near_return(cpu, 0xBEEF)) << c.bx;
        EXPECT_EQ(cpu->ax, 1) << c.bx;
        EXPECT_EQ(cpu->cx, c.want_cx) << c.bx;
        EXPECT_EQ(cpu->bx, c.bx < 0x0850 ? 0x0850 : c.bx + 1) << c.bx;
        EXPECT_EQ(cpu->dx, 0x1357);
        EXPECT_EQ(cpu->ds, 0x2468);
        EXPECT_EQ(cpu->es, 0x3579);
        EXPECT_EQ(cpu->sp, sp);
        cpu->ds = cpu->es = seg;
    }
}

// ---------------------------------------------------------------------------
// The resident path.

TEST_F(Pmdb2Install, SecondRunListsAndChangesTheFirstCopy) {
    ASSERT_EQ(install(""), 0x300);
    uint16_t s = copy_seg();
    uint16_t v14 = kt_peek16(*cpu, 0x50), v60 = kt_peek16(*cpu, 0x180);
    uint8_t master = pc98_in8(cpu, 0x02), slave = pc98_in8(cpu, 0x0A);
    int rows = rt_loaded_count;
    struct {
        uint8_t bytes[4];
        uint16_t delay, ticks;
        const char* listing;
    } cases[] = {
        {{0, 7, 100, 255}, 0, 84, "FM=0/SSG=7/PCM=100/RHY=255/RS=ONKEYS=ONSTOP=16/FAST=16/"
                                  "FADE=ONCLI=OFFPPS=OFFDELAY=0 P=0!TB=250/"},
        {{1, 0, 0, 0}, 1000, 1, "DELAY=1000 P=1000!"},
        {{1, 0, 0, 0}, 65535, 1, "DELAY=65535 P=65535!"},
        {{1, 0, 0, 0}, 1000, 70, "DELAY=1000 P=4464!"},  // the product's low 16 bits
    };
    for (auto& c : cases) {
        for (int i = 0; i < 4; i++) kt_poke8(*cpu, kt_lin(s, (uint16_t)(PMD_FM_VOLUME_DOWN + i)), c.bytes[i]);
        kt_poke16(*cpu, kt_lin(s, PMD_WRITE_DELAY), c.delay);
        kt_poke16(*cpu, kt_lin(s, PMD_DELAY_TICKS), c.ticks);
        int code = -1;
        std::string out = kt_pmd_stdout([&] { code = install(""); });
        EXPECT_EQ(code, 0) << out;
        EXPECT_NE(out.find(c.listing), std::string::npos) << out;
        EXPECT_EQ(out.find("SET"), std::string::npos) << out;
        EXPECT_EQ(out.find("BANNER"), 0u) << out;
    }
    // Options go into the first copy; a tail of spaces runs the parser.
    struct {
        const char* tail;
        uint16_t off;
        uint8_t v;
        const char* text;
    } options[] = {
        {" /DS9", PMD_SSG_VOLUME_DOWN, 9, "SETFM=1/SSG=9/"},
        {" -k", PMD_KEY_CHECKS, 0, "KEYS=OFF"},
        {" /N", PMD_KEY_CHECKS, 1, "KEYS=ON"},
        {"  ", PMD_KEY_CHECKS, 1, "SETFM="},
    };
    for (auto& o : options) {
        int code = -1;
        std::string out = kt_pmd_stdout([&] { code = install(o.tail); });
        EXPECT_EQ(code, 0) << o.tail << out;
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(s, o.off)), o.v) << o.tail;
        EXPECT_NE(out.find(o.text), std::string::npos) << o.tail << out;
    }
    // A bad option ends the run; what was stored before it stays.
    int code = -1;
    std::string out = kt_pmd_stdout([&] { code = install(" /DS3/Z"); });
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("BADOPT"), std::string::npos) << out;
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(s, PMD_SSG_VOLUME_DOWN)), 3);
    // Nothing else was touched, nothing new stayed.
    EXPECT_EQ(kt_peek16(*cpu, 0x50), v14);
    EXPECT_EQ(kt_peek16(*cpu, 0x180), v60);
    EXPECT_EQ(kt_peek16(*cpu, 0x182), s);
    EXPECT_EQ(pc98_in8(cpu, 0x02), master);
    EXPECT_EQ(pc98_in8(cpu, 0x0A), slave);
    EXPECT_EQ(rt_loaded_count, rows);
    // The board vector taken over by another program: 4753h, exit 1.
    kt_poke16(*cpu, 0x50, 0x1234);
    out = kt_pmd_stdout([&] { code = install(" /DS1"); });
    EXPECT_EQ(code, 1);
    EXPECT_NE(out.find("BANNERTAKEN"), std::string::npos) << out;
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(s, PMD_SSG_VOLUME_DOWN)), 3);
}

}  // namespace

}  // namespace pmdb2_install_test
