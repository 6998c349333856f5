// The PCM driver: its descriptor, the INT 63h services and the playback
// interrupt, checked against a model of the playback (which level each tick
// writes to OPNA register 0Ah, at which time) through the port observer.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/registry.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_grp.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_pdr.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_pmd.h"
#include "translated/ja/pdr/pdr.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/programs/programs.h"

namespace {

// ---------------------------------------------------------------------------
// Descriptor.

TEST(PdrModule, DescriptorRows) {
    EXPECT_EQ(PDR_ENTRY_COUNT, 27);
    kt_expect_module(&pdr_module, "PDR.COM", 0x100, 0x00d4c38e4e3e6ee1ull, 0xFFFFFFFFu,
                     KT_ENTRY_ROWS(PDR_ENTRIES, pdr));
    // The stated hashed lengths: 3 at the program entry, 2 at 0103h and
    // 018Ch, 6 at 013Ah and 0188h, 4 at 0CB5h, 8 elsewhere.
    struct {
        uint16_t off;
        unsigned len;
    } short_rows[] = {{0x0100, 3}, {0x0103, 2}, {0x013A, 6}, {0x0188, 6}, {0x018C, 2}, {0x0CB5, 4}};
    int n = 0;
    for (const ModuleEntry* e = pdr_module.entries; e->func; e++, n++) {
        EXPECT_EQ(e->seg, 0);
        EXPECT_EQ(e->code_hash, RT_CODE_HASH_FROM_FILE);
        unsigned want = 8;
        for (auto& s : short_rows)
            if (s.off == e->off) want = s.len;
        EXPECT_EQ(e->code_len, want) << std::hex << e->off;
    }
    EXPECT_EQ(n, 27);
}

// The resident header as a listing: the INT 63h entry's short jump over
// the header and the signature after it. The jump to the installation at
// 0100h is a gap: its target is not known here.
const std::string HEADER_LISTING = kt_listing_head(0x100) + R"(
gap_to 0103h                    ; JMP to the installation
    jmp short int63             ; the INT 63h entry: over 0105h-0110h
    db "PDR"                    ; what the resident-copy tests read at the entry + 2
gap_to 0111h
int63:
)";
[[maybe_unused]] const bool header_checked = kt_check_register("PDR.COM", "resident header", [] { return HEADER_LISTING; });

TEST(PdrModule, HeaderListingJumpsOverTheSignature) {
    KtBytes b;
    std::string error;
    ASSERT_TRUE(kt_nasm(HEADER_LISTING, &b, &error)) << error;
    ASSERT_EQ(b.size(), 0x11u);
    const ModuleEntry* e = &pdr_module.entries[1];
    ASSERT_EQ(e->off, 0x0103);
    // The entry's hashed bytes are the jump, which lands past the header.
    EXPECT_EQ(e->code_len, 2u);
    EXPECT_EQ(b[3], 0xEB);
    EXPECT_EQ(0x0105 + (int8_t)b[4], 0x0111);
    EXPECT_EQ(std::string(b.begin() + 5, b.begin() + 8), "PDR");
}

// ---------------------------------------------------------------------------
// Fixture: the driver resident as its installation leaves it.

const uint16_t kPeriodCount = 346;  // 34650 / 100

class PdrTest : public KtPmdTest {
  protected:
    KtImage pdr_image;
    uint16_t pseg = 0;     // the driver's segment
    uint16_t sample = 0;   // the segment of the test's sample data
    ModuleDescriptor pdr_twin;
    uint8_t table[256];

    void SetUp() override {
        KtPmdTest::SetUp();
        // Levels: 0-15 as 2 x value + 1 for the one-stream entries; every
        // index of the mixed table gets a value of its own.
        for (int i = 0; i < 256; i++) table[i] = (uint8_t)(i < 16 ? 2 * i + 1 : (i * 7 + 3) & 0xFF);
        pdr_image = kt_pdr_image(table);
    }

    void place_pdr(uint8_t restart_mode = 1) {
        pseg = kt_pdr_place(cpu, pdr_image, &pdr_twin, restart_mode);
        sample = (uint16_t)(pseg + 0x100);
        cpu->module = &pdr_twin;
        cpu->cs = cpu->ds = cpu->es = cpu->ss = 0x0700;  // a caller
        cpu->sp = 0xFF00;
        cpu->flags = 0x0202;
    }
    uint8_t var8(uint16_t off) { return kt_peek8(*cpu, kt_lin(pseg, off)); }
    uint16_t var16(uint16_t off) { return kt_peek16(*cpu, kt_lin(pseg, off)); }
    void set8(uint16_t off, uint8_t v) { kt_poke8(*cpu, kt_lin(pseg, off), v); }
    void set16(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(pseg, off), v); }

    // INT 63h with the sample at sample:off.
    void start(uint8_t ah, uint16_t off, uint16_t count, uint8_t divisor, uint8_t atten) {
        cpu->ax = (uint16_t)(ah << 8 | divisor);
        cpu->bx = atten;
        cpu->cx = count;
        cpu->dx = off;
        cpu->es = sample;
        dos_int(cpu, 0x63);
    }
    void put_sample(uint16_t off, const KtBytes& b) { kt_poke_bytes(*cpu, kt_lin(sample, off), b); }
    // Emulated time on in small steps, so that each tick is taken on time.
    void run_us(int64_t us) {
        int64_t step = pc98_clock.cycles_per_ms / 500;  // 2 microseconds
        int64_t cycles = us * pc98_clock.cycles_per_ms / 1000;
        cpu->flags |= RT_IF;
        for (int64_t done = 0; done < cycles; done += step) {
            cpu->cycles += (uint64_t)step;
            pc98_run_scheduler(cpu);
        }
    }
    // Register 0Ah writes since recording began.
    std::vector<KtOpnaWrite> level_writes() {
        std::vector<KtOpnaWrite> out;
        for (auto& w : kt_opna_writes())
            if (w.bank == 0 && w.reg == 0x0A) out.push_back(w);
        return out;
    }
    bool irq0_masked() { return pc98_in8(cpu, 0x02) & 1; }
};

// The model: the levels one stream of `bytes` produces, tick by tick, from
// the first high nibble on (slow mode: the low nibbles only), the last low
// nibble not output; then the writes the register sees, a level equal to the
// one before left out, and the final 0.
std::vector<uint8_t> model_ticks(const KtBytes& bytes, const uint8_t* table, uint8_t atten, bool slow) {
    std::vector<uint8_t> t;
    for (size_t i = 0; i < bytes.size(); i++) {
        int hi = bytes[i] >> 4, lo = bytes[i] & 15;
        if (!slow) t.push_back(table[hi > atten ? hi - atten : 0]);
        if (i + 1 < bytes.size()) t.push_back(table[lo > atten ? lo - atten : 0]);
    }
    return t;
}
std::vector<uint8_t> model_writes(const std::vector<uint8_t>& ticks, uint8_t last) {
    std::vector<uint8_t> w;
    for (uint8_t v : ticks)
        if (v != last) w.push_back(last = v);
    w.push_back(0);
    return w;
}
std::vector<uint8_t> values(const std::vector<KtOpnaWrite>& ws) {
    std::vector<uint8_t> v;
    for (auto& w : ws) v.push_back(w.value);
    return v;
}

// ---------------------------------------------------------------------------
// INT 63h as a table.

TEST_F(PdrTest, ServiceTable) {
    place_pdr();
    kt_opna_record();
    // 02h idle: AX = 0000h whatever AL was.
    cpu->ax = 0x0255;
    dos_int(cpu, 0x63);
    EXPECT_EQ(cpu->ax, 0x0000);
    // 00h idle: nothing written, IRQ 0 stays masked, registers kept.
    cpu->ax = 0x0033;
    cpu->bx = 0x1234;
    cpu->cx = 0x5678;
    cpu->dx = 0x9ABC;
    dos_int(cpu, 0x63);
    EXPECT_EQ(cpu->ax, 0x0033);
    EXPECT_EQ(cpu->bx, 0x1234);
    EXPECT_EQ(cpu->cx, 0x5678);
    EXPECT_EQ(cpu->dx, 0x9ABC);
    EXPECT_TRUE(kt_opna_writes().empty());
    // 07h: AL = 24h, AH = 04h; FFh: AH = FCh.
    cpu->ax = 0x0700;
    dos_int(cpu, 0x63);
    EXPECT_EQ(cpu->ax, 0x0424);
    cpu->ax = 0xFF00;
    dos_int(cpu, 0x63);
    EXPECT_EQ(cpu->ax, 0xFC24);
    // 01h: ES comes back as the driver's segment, AH = 0, the sound plays.
    put_sample(0, {0x12, 0x34, 0x56, 0x78});
    start(0x01, 0, 4, 100, 0);
    EXPECT_EQ(cpu->es, pseg);
    EXPECT_EQ(rt_hi(cpu->ax), 0);
    EXPECT_EQ(rt_lo(cpu->ax), 100);
    EXPECT_EQ(cpu->dx, 0);
    EXPECT_EQ(cpu->cx, 4);
    EXPECT_FALSE(irq0_masked());
    EXPECT_EQ(var8(PDR_LINKED), 0);
    cpu->ax = 0x0200;
    dos_int(cpu, 0x63);
    EXPECT_EQ(cpu->ax, 0x0001);
    // 00h while playing: stopped, level 0, IRQ 0 masked.
    cpu->ax = 0x0000;
    dos_int(cpu, 0x63);
    EXPECT_TRUE(irq0_masked());
    EXPECT_EQ(var8(PDR_STATUS), 0);
    ASSERT_FALSE(level_writes().empty());
    EXPECT_EQ(level_writes().back().value, 0);
    // 03h without a music driver: ES as with 01h, no INT 60h, linked set.
    start(0x03, 0, 4, 100, 0);
    EXPECT_EQ(cpu->es, pseg);
    EXPECT_EQ(var8(PDR_LINKED), 1);
    EXPECT_EQ(var8(PDR_STATUS), 1);
}

TEST_F(PdrTest, StopEntryWithoutStatusTest) {
    place_pdr();
    set8(PDR_LAST_LEVEL, 9);
    pc98_out8(cpu, 0x02, (uint8_t)(pc98_in8(cpu, 0x02) & 0xFE));
    kt_opna_record();
    // Entered at 013Ah through an interrupt frame: the stop runs although
    // the status is 0.
    cpu->cs = pseg;
    rt_push16(cpu, cpu->flags);
    rt_push16(cpu, 0x0700);
    rt_push16(cpu, 0x1234);
    cpu->ax = 0x5555;
    rt_call(cpu, pdr_013a);
    EXPECT_EQ(cpu->ret_ip, 0x1234);
    EXPECT_EQ(cpu->ax, 0x5555);
    EXPECT_TRUE(irq0_masked());
    EXPECT_EQ(kt_opna_text(kt_opna_writes()), "0a=00");
}

// ---------------------------------------------------------------------------
// Playback.

TEST_F(PdrTest, OneStreamLevelsAndTimes) {
    place_pdr();
    KtBytes bytes = {0x0F, 0x3C, 0x55, 0x21, 0x9A};
    put_sample(0x10, bytes);
    kt_opna_record();
    start(0x01, 0x10, (uint16_t)bytes.size(), 100, 1);
    // Register 07h gets bits 2 and 5 set over its present value.
    std::string text = kt_opna_text(kt_opna_writes());
    EXPECT_NE(text.find("07="), std::string::npos);
    for (auto& w : kt_opna_writes())
        if (w.reg == 0x07) {
            EXPECT_EQ(w.value & 0x24, 0x24);
        }
    run_us(2 * 5 * 141 + 1000);
    std::vector<uint8_t> ticks = model_ticks(bytes, table, 1, false);
    ASSERT_EQ(ticks.size(), 9u);
    auto ws = level_writes();
    EXPECT_EQ(values(ws), model_writes(ticks, 0));
    EXPECT_TRUE(irq0_masked());
    EXPECT_EQ(var8(PDR_STATUS), 0);
    // Each write lies a whole number of timer periods after the one before:
    // count 346, 140.8 microseconds; only the same level repeated skips a tick.
    double period = kPeriodCount * 1e9 / 2457600.0;
    std::vector<size_t> tick_of;
    uint8_t last = 0;
    for (size_t k = 0; k < ticks.size(); k++)
        if (ticks[k] != last) tick_of.push_back(k), last = ticks[k];
    tick_of.push_back(ticks.size());  // the end of playback, one tick after the last level
    ASSERT_EQ(tick_of.size(), ws.size());
    for (size_t i = 1; i < ws.size(); i++) {
        double want = (double)(tick_of[i] - tick_of[i - 1]) * period;
        EXPECT_NEAR((double)(ws[i].ns - ws[i - 1].ns), want, 3000.0) << i;
    }
}

TEST_F(PdrTest, SlowModeLowNibblesAtDoubledCount) {
    place_pdr();
    set8(PDR_LOW_ONLY, 1);
    KtBytes bytes = {0x01, 0x02, 0x03, 0x04};
    put_sample(0, bytes);
    kt_opna_record();
    start(0x01, 0, 4, 100, 0);
    run_us(8 * 282 + 1000);
    auto ws = level_writes();
    EXPECT_EQ(values(ws), model_writes(model_ticks(bytes, table, 0, true), 0));
    ASSERT_EQ(ws.size(), 4u);  // n - 1 levels and the final 0
    double period = 2 * kPeriodCount * 1e9 / 2457600.0;
    for (size_t i = 1; i < ws.size(); i++)
        EXPECT_NEAR((double)(ws[i].ns - ws[i - 1].ns), period, 3000.0);
}

TEST_F(PdrTest, RepeatedLevelWrittenOnceAlsoAcrossSounds) {
    place_pdr();
    put_sample(0, {0x33, 0x34, 0x40});
    put_sample(0x20, {0x44, 0x40});
    kt_opna_record();
    start(0x01, 0, 3, 100, 0);
    run_us(4 * 141 + 70);
    // 3, 3, 3 then 4: two writes.
    EXPECT_EQ(values(level_writes()), (std::vector<uint8_t>{table[3], table[4]}));
    // A new sound that begins with the level left in the register writes
    // nothing for it: 4, 4, 4 and the end's 0.
    start(0x01, 0x20, 2, 100, 0);
    run_us(5 * 141);
    EXPECT_EQ(values(level_writes()), (std::vector<uint8_t>{table[3], table[4], 0}));
}

TEST_F(PdrTest, RestartStartResetsPhaseAndStreamTwo) {
    place_pdr();
    put_sample(0, {0x12, 0x34, 0x56});
    put_sample(0x20, {0xAB, 0xCD});
    kt_opna_record();
    start(0x01, 0, 3, 100, 0);
    run_us(141 + 70);  // one tick: the first high nibble
    EXPECT_EQ(values(level_writes()), (std::vector<uint8_t>{table[1]}));
    start(0x01, 0x20, 2, 100, 0);
    EXPECT_EQ(var16(PDR_S2_COUNT), 0);
    EXPECT_EQ(var8(PDR_NIBBLE_PHASE), 0);
    run_us(5 * 141);
    EXPECT_EQ(values(level_writes()), (std::vector<uint8_t>{table[1], table[0xA], table[0xB], table[0xC], 0}));
}

// Mixing starts: the phase goes on, the new sound is stream 1 and the old one
// stream 2; the index is stream 1 x 16 + stream 2, each reduced by its own
// attenuation; when stream 1 runs out first stream 2 takes over with its own.
TEST_F(PdrTest, MixingStartsTwoStreams) {
    place_pdr(0);
    put_sample(0, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD});  // first sound, attenuation 2
    put_sample(0x20, {0x53, 0x64});                     // second sound, attenuation 1
    kt_opna_record();
    start(0x01, 0, 6, 100, 2);
    run_us(141 + 70);  // one tick: the high nibble of 88h
    ASSERT_EQ(level_writes().size(), 1u);
    start(0x01, 0x20, 2, 100, 1);
    EXPECT_EQ(var8(PDR_NIBBLE_PHASE), 1);  // kept
    EXPECT_EQ(var16(PDR_S2_COUNT), 6);
    EXPECT_EQ(var8(PDR_S2_ATTEN), 2);
    EXPECT_EQ(var8(PDR_S1_ATTEN), 1);
    run_us(40 * 141);
    // Model, tick by tick after the mixing start: the phase says low first.
    auto mix = [&](int s1, int s2) {
        s1 = s1 > 1 ? s1 - 1 : 0;  // stream 1: the new sound, attenuation 1
        s2 = s2 > 2 ? s2 - 2 : 0;  // stream 2: the old one, attenuation 2
        return table[s1 * 16 + s2];
    };
    auto one = [&](int v, int att) { return table[v > att ? v - att : 0]; };
    std::vector<uint8_t> ticks = {
        table[8 - 2],
        mix(0x3, 0x8),  // low nibbles of 53h and 88h; stream 1 moves to 64h
        mix(0x6, 0x9),  // high nibbles of 64h and 99h
        mix(0x4, 0x9),  // stream 1 ends: stream 2 takes over, this pair still out
        one(0xA, 2), one(0xA, 2), one(0xB, 2), one(0xB, 2), one(0xC, 2), one(0xC, 2),
        one(0xD, 2),    // the last low nibble is not output
    };
    EXPECT_EQ(values(level_writes()), model_writes(ticks, 0));
    EXPECT_EQ(var8(PDR_S1_ATTEN), 2);
    EXPECT_TRUE(irq0_masked());
}

TEST_F(PdrTest, CountAndDivisorLimits) {
    place_pdr();
    // Count 0 plays 65536 bytes: after three ticks the count has gone round.
    start(0x01, 0, 0, 100, 0);
    run_us(3 * 141 + 70);
    EXPECT_EQ(var8(PDR_STATUS), 1);
    EXPECT_EQ(var16(PDR_S1_COUNT), 0xFFFF);
    cpu->ax = 0;
    dos_int(cpu, 0x63);
    // Divisor 0 counts as 1: one tick per 34650 counts, 14.1 ms.
    put_sample(0, {0x12, 0x30});
    kt_opna_record();
    start(0x01, 0, 2, 0, 0);
    run_us(4 * 14100 + 3000);
    auto ws = level_writes();
    ASSERT_EQ(ws.size(), 4u);
    EXPECT_NEAR((double)(ws[1].ns - ws[0].ns), 34650 * 1e9 / 2457600.0, 5000.0);
}

// The timer as a start sets it: counter 0 in mode 3, binary, the count's low
// byte then its high byte (control word 36h), then the count of the rate,
// 34650 / divisor (divisor 0 as 1), doubled in slow mode. Entered at 018Ch
// only the count is written, and AL is left with its high byte.
TEST_F(PdrTest, StartSetsTheTimerCounter) {
    place_pdr();
    put_sample(0, {0x12, 0x34});
    const struct {
        uint8_t low_only, divisor;
        uint16_t count;
    } cases[] = {{0, 100, 346}, {1, 100, 692}, {0, 0, 34650}, {0, 255, 135}};
    for (auto& c : cases) {
        set8(PDR_LOW_ONLY, c.low_only);
        KtPortLog log;
        start(0x01, 0, 2, c.divisor, 0);
        EXPECT_EQ(kt_port_text(log.of({0x71, 0x77})),
                  kt_port_text({kt_out(0x77, 0x36), kt_out(0x71, (uint8_t)c.count), kt_out(0x71, (uint8_t)(c.count >> 8))}))
            << (int)c.low_only << " " << (int)c.divisor;
        cpu->ax = 0;
        dos_int(cpu, 0x63);
    }
    cpu->cs = pseg;
    cpu->cx = 0xABCD;
    rt_push16(cpu, 0x1234);
    KtPortLog log;
    rt_call(cpu, pdr_018c);
    EXPECT_EQ(cpu->ret_ip, 0x1234);
    EXPECT_EQ(kt_port_text(log.all), kt_port_text({kt_out(0x71, 0xCD), kt_out(0x71, 0xAB)}));
    EXPECT_EQ(rt_lo(cpu->ax), 0xAB);
}

TEST_F(PdrTest, TickDuringHandlerDropped) {
    place_pdr();
    put_sample(0, {0x12, 0x34});
    start(0x01, 0, 2, 100, 0);
    set8(PDR_IN_IRQ, 1);
    kt_opna_record();
    run_us(3 * 141);
    EXPECT_TRUE(level_writes().empty());
    EXPECT_EQ(var16(PDR_S1_COUNT), 2);
    EXPECT_EQ(var8(PDR_NIBBLE_PHASE), 0);
    set8(PDR_IN_IRQ, 0);
    run_us(141);
    EXPECT_EQ(level_writes().size(), 1u);
}

// The instructions one tick runs, path by path, from the handler's entry
// (or the level write's, 0373h) to its IRET: one delay pass, the chip never
// busy, interrupts left disabled (05BEh = 1), nothing linked, no
// attenuation. The prologue up to the streams' test is 19 instructions, the
// exit 5; a level write from the tail is 19 with its tests, PUSH CX and
// POP CX; the end of playback 23 up to its jump to the exit. The count
// also holds the time the port accesses take (865 ns an IN, 649 ns an OUT,
// in machine cycles), from a carry of 0.
TEST_F(PdrTest, TickCountsItsInstructionsByPath) {
    place_pdr();
    const struct {
        const char* what;
        bool tail_entry;   // entered at 0373h with AH = the level
        uint8_t low_only;  // 1: the low nibble
        uint16_t count1, count2;
        bool level_kept;   // the level equals the last one written
        uint64_t instructions;
        int ins, outs;     // port accesses
    } cases[] = {
        {"high nibble, level kept", false, 0, 3, 0, true, 19 + 4 + 1 + 2 + 4 + 3 + 5, 0, 1},
        {"high nibble, level written", false, 0, 3, 0, false, 19 + 4 + 1 + 2 + 4 + 19 + 5, 1, 3},
        {"low nibble, level written", false, 1, 3, 0, false, 19 + 2 + 4 + 1 + 2 + 4 + 19 + 5, 1, 3},
        {"last low nibble: the end", false, 1, 1, 0, false, 19 + 2 + 4 + 23 + 5, 2, 4},
        // Two streams: the jump to their path and four reads, then the low
        // nibbles' six; stream 2 takes over in ten, the attenuations take
        // four, the mix six. After a takeover the translation runs two more:
        // it gives stream 1 the attenuation of the sound it now plays.
        {"stream 2 takes over", false, 1, 1, 2, false, 19 + 1 + 4 + 2 + 6 + 2 + 10 + 4 + 6 + 19 + 5, 1, 3},
        {"both streams end", false, 1, 1, 1, false, 19 + 1 + 4 + 2 + 6 + 2 + 1 + 23 + 5, 2, 4},
        {"level write entry, level kept", true, 0, 3, 0, true, 3 + 5, 0, 0},
    };
    put_sample(0, {0x35});
    put_sample(0x10, {0x21});
    for (auto& c : cases) {
        kt_poke16(*cpu, kt_lin(pseg, PDR_WRITE_DELAY), 1);
        kt_poke16(*cpu, kt_lin(pseg, PDR_S1_OFFSET), 0);
        kt_poke16(*cpu, kt_lin(pseg, PDR_S1_SEGMENT), sample);
        kt_poke16(*cpu, kt_lin(pseg, PDR_S1_COUNT), c.count1);
        kt_poke16(*cpu, kt_lin(pseg, PDR_S2_OFFSET), 0x10);
        kt_poke16(*cpu, kt_lin(pseg, PDR_S2_SEGMENT), sample);
        kt_poke16(*cpu, kt_lin(pseg, PDR_S2_COUNT), c.count2);
        set8(PDR_S1_ATTEN, 0);
        set8(PDR_S2_ATTEN, 0);
        set8(PDR_NIBBLE_PHASE, 0);
        set8(PDR_LOW_ONLY, c.low_only);
        set8(PDR_STATUS, 1);
        set8(PDR_LINKED, 0);
        set8(PDR_IN_IRQ, 0);
        set8(PDR_IRQ_NO_STI, 1);
        set8(PDR_LAST_LEVEL, c.level_kept ? table[3] : 0xEE);  // high nibble 3 of 35h
        cpu->cs = pseg;
        cpu->flags = 0x0002;
        rt_push16(cpu, cpu->flags);
        rt_push16(cpu, 0x0700);
        rt_push16(cpu, 0x1234);
        if (c.tail_entry) {
            rt_push16(cpu, 0x1111);  // AX, DX, DS of the handler's start
            rt_push16(cpu, 0x2222);
            rt_push16(cpu, 0x0700);
            cpu->ds = pseg;
            rt_set_hi(&cpu->ax, table[3]);
        }
        pc98_clock.port_cycle_millionths = 0;
        const uint64_t ports = (uint64_t)(865 * c.ins + 649 * c.outs) * (uint64_t)pc98_clock.cycles_per_ms / 1000000;
        const uint64_t before = cpu->cycles;
        rt_call(cpu, c.tail_entry ? pdr_0373 : pdr_playback_irq);
        EXPECT_EQ(cpu->cycles - before, c.instructions + (c.count2 == 2 ? 2 : 0) + ports) << c.what;
        EXPECT_EQ(cpu->ret_ip, 0x1234) << c.what;
        EXPECT_EQ(cpu->ret_cs, 0x0700) << c.what;
        EXPECT_EQ(cpu->sp, 0xFF00) << c.what;
        cpu->cs = cpu->ds = cpu->es = cpu->ss = 0x0700;
    }
}

// ---------------------------------------------------------------------------
// The music driver, as a small guest handler on INT 60h: "PMD" at +2,
// AH=09h answers AX = 4200h, AH=10h answers DS:DX = its part-address area
// (accepting) or leaves DS and DX as they came (refusing).

const char* kFakePmd = R"(
bits 16
org 0
    jmp short start
    db 'PMD'
start:
    cmp ah, 09h
    jne not9
    mov ax, 4200h
    iret
not9:
    cmp ah, 10h
    jne done
    cmp byte [cs:refuse], 0
    jne done
    push cs
    pop ds
    mov dx, area
done:
    inc word [cs:calls]
    iret
    times 40h-($-$$) db 90h
refuse: db 0
calls: dw 0
area: times 16 db 0
    dw rec_a, 0, rec_b
    times 60h-($-$$) db 0
rec_a: times 3Bh db 0
    db 0FFh
    times 0A0h-($-$$) db 0
rec_b: times 3Bh db 0
    db 0FFh
)";

class PdrMusicTest : public PdrTest {
  protected:
    uint16_t fseg = 0x0600;
    std::vector<uint8_t> code;
    // Offsets of the handler's data: the refusal switch, the call count and
    // the bytes +3Bh of its two part records.
    enum : uint16_t { REFUSE = 0x40, CALLS = 0x41, REC_A = 0x60 + 0x3B, REC_B = 0xA0 + 0x3B };
    void place_fake(bool refuse) {
        std::string err;
        ASSERT_TRUE(kt_nasm(kFakePmd, &code, &err)) << err;
        kt_poke_bytes(*cpu, kt_lin(fseg, 0), code);
        kt_poke8(*cpu, kt_lin(fseg, REFUSE), refuse ? 1 : 0);
        kt_poke16(*cpu, 0x180, 0);
        kt_poke16(*cpu, 0x182, fseg);
    }
    uint16_t fake_calls() { return kt_peek16(*cpu, kt_lin(fseg, CALLS)); }
};

TEST_F(PdrMusicTest, LinkedEndGivesPartsBack) {
    place_pdr();
    place_fake(false);
    put_sample(0, {0x12});
    start(0x03, 0, 1, 100, 0);
    EXPECT_EQ(fake_calls(), 2u);  // AX=1E08h and 1E0Ah
    run_us(3 * 141);
    EXPECT_EQ(var8(PDR_STATUS), 0);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(fseg, REC_A)), 0xFE);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(fseg, REC_B)), 0xFE);
}

// A sound started alone (01h) with a music driver resident: its end, by
// the tick or by 00h, leaves the driver's parts as they were and does not
// call it.
TEST_F(PdrMusicTest, UnlinkedEndLeavesTheMusicDriverAlone) {
    place_pdr();
    place_fake(false);
    put_sample(0, {0x12, 0x34});
    for (bool by_stop : {false, true}) {
        SCOPED_TRACE(by_stop ? "stopped by 00h" : "ended by the tick");
        start(0x01, 0, 2, 100, 0);
        EXPECT_EQ(var8(PDR_LINKED), 0);
        EXPECT_EQ(var8(PDR_STATUS), 1);
        if (by_stop) {
            cpu->ax = 0x0000;
            dos_int(cpu, 0x63);
        } else {
            run_us(5 * 141);
        }
        EXPECT_EQ(var8(PDR_STATUS), 0);
        EXPECT_TRUE(irq0_masked());
        EXPECT_EQ(fake_calls(), 0u);
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(fseg, REC_A)), 0xFF);
        EXPECT_EQ(kt_peek8(*cpu, kt_lin(fseg, REC_B)), 0xFF);
    }
}

TEST_F(PdrMusicTest, RefusedPartTableChangesNothing) {
    place_pdr();
    place_fake(true);
    put_sample(0, {0x12});
    start(0x03, 0, 1, 100, 0);
    // A refused call leaves DS:DX as the end of playback passed them: the
    // driver's segment and its OPNA data port (018Ah). The words there would
    // name two unrelated bytes.
    kt_poke16(*cpu, kt_lin(pseg, 0x018A + 16), 0x0700);
    kt_poke16(*cpu, kt_lin(pseg, 0x018A + 20), 0x0710);
    kt_poke8(*cpu, kt_lin(pseg, 0x0700 + 0x3B), 0xFF);
    kt_poke8(*cpu, kt_lin(pseg, 0x0710 + 0x3B), 0xFF);
    std::string log = kt_pmd_stderr([&] { run_us(3 * 141); });
    EXPECT_EQ(var8(PDR_STATUS), 0);
    EXPECT_EQ(var8(0x0700 + 0x3B), 0xFF);
    EXPECT_EQ(var8(0x0710 + 0x3B), 0xFF);
    EXPECT_NE(log.find("refused"), std::string::npos);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(fseg, REC_A)), 0xFF);
}

// The linked start with the real music driver: its part-mask table's rows 8
// and 10 name records 8 (SSG C) and 10 (rhythm). While the sound plays those
// parts keep time silently; after its end they sound again.
class PdrWithMusicDriver : public PdrTest {
  protected:
    void SetUp() override {
        PdrTest::SetUp();
        kt_pmd_put_ssg_periods(image);
        kt_pmd_put_song_commands(image);
        kt_pmd_put_pcm_links(image);
        place();
    }
    // A song whose SSG C part has a note and whose rhythm part has a drum
    // every 4 steps, then a linked sound of 1000 bytes (1999 ticks).
    void start_song_and_sound() {
        KtPmdSong song;
        song.parts.resize(11);
        KtBytes ssg = {KT_PMD_CMD_VOLUME, 15};
        for (int i = 0; i < 40; i++) ssg.insert(ssg.end(), {0x20, 4});
        ssg.push_back(0x80);
        song.parts[8] = ssg;
        song.parts[10] = {0x00, 0x80};
        uint16_t table = kt_pmd_song_part_offset(song, 11);
        KtBytes pattern;
        for (int i = 0; i < 40; i++) pattern.insert(pattern.end(), {0x80, 0x01, 4});
        pattern.push_back(0xFF);
        song.rhythm_patterns = {(uint8_t)(table + 2), (uint8_t)((table + 2) >> 8)};
        song.rhythm_patterns.insert(song.rhythm_patterns.end(), pattern.begin(), pattern.end());
        put_song(song);
        cpu->flags = 0x0002;
        ASSERT_TRUE(call(pmd_song_start));
        put_byte(PMD_EFFECTS_OFF, 1);
        run_ns(100 * 1000000LL);
        place_pdr();
        put_sample(0, KtBytes(1000, 0x57));
        kt_opna_record();
        start(0x03, 0, 1000, 100, 0);
        EXPECT_EQ(byte_at(PMD_REC_SSG3 + PMD_PART_MUTE), 1);
        EXPECT_EQ(byte_at(PMD_REC_RHYTHM + PMD_PART_MUTE), 1);
    }
};

TEST_F(PdrWithMusicDriver, LinkedSoundLendsSsgCAndRhythm) {
    start_song_and_sound();
    size_t from = kt_opna_writes().size();  // after the start's own writes
    int ms = 0;
    while (var8(PDR_STATUS) && ms < 1000) {
        run_us(1000);
        ms++;
    }
    EXPECT_GT(ms, 200);  // 1999 ticks of 140.8 us, the handlers' own instructions counted on top
    size_t to = kt_opna_writes().size();
    EXPECT_EQ(byte_at(PMD_REC_SSG3 + PMD_PART_MUTE), 0);
    EXPECT_EQ(byte_at(PMD_REC_RHYTHM + PMD_PART_MUTE), 0);
    run_us(100000);
    int tone_during = 0, drums_during = 0, tone_after = 0, drums_after = 0;
    for (size_t i = from; i < kt_opna_writes().size(); i++) {
        const KtOpnaWrite& w = kt_opna_writes()[i];
        bool tone = !w.bank && (w.reg == 0x04 || w.reg == 0x05);
        bool drum = !w.bank && w.reg == 0x10 && w.value == 0x01;
        (i < to ? tone_during : tone_after) += tone;
        (i < to ? drums_during : drums_after) += drum;
    }
    EXPECT_EQ(tone_during, 0);
    EXPECT_EQ(drums_during, 0);
    EXPECT_GT(tone_after, 0);
    EXPECT_GT(drums_after, 0);
}

// The end of the sound reached while an INT 60h call is in progress, with
// the part-table service marked to refuse nested calls: the refused answer
// changes no memory, the parts stay lent (the next song start gives them
// back); the line it logs is logged once per run (see the fake driver's test).
TEST_F(PdrWithMusicDriver, RefusedPartTableAtTheEndChangesNothing) {
    start_song_and_sound();
    put_byte(PMD_SERVICE_CHECK_TABLE + 0x10, 0x04);
    put_byte(PMD_INT60_NESTING, 1);
    std::vector<uint8_t> before(0x2000);
    for (uint32_t i = 0; i < 0x2000; i++) before[i] = var8((uint16_t)i);
    for (int ms = 0; var8(PDR_STATUS) && ms < 1000; ms++) run_us(1000);
    EXPECT_EQ(var8(PDR_STATUS), 0);
    EXPECT_EQ(byte_at(PMD_INT60_RESULT), 0xFF);
    EXPECT_EQ(byte_at(PMD_REC_SSG3 + PMD_PART_MUTE), 1);
    EXPECT_EQ(byte_at(PMD_REC_RHYTHM + PMD_PART_MUTE), 1);
    // The PCM driver's block: nothing but its work area changed (a refused
    // answer's DS:DX is its own segment and DX as passed).
    int changed = 0;
    for (uint32_t i = 0; i < 0x2000; i++)
        if (i < PDR_LEVEL_TABLE || i >= 0x05D0) changed += var8((uint16_t)i) != before[i];
    EXPECT_EQ(changed, 0);
}

TEST_F(PdrMusicTest, CheckEntries) {
    place_pdr();
    place_fake(false);
    // 02DCh with ZF clear: CF = 1 and no INT 60h.
    cpu->cs = pseg;
    // Entered inside the routine: called, then ES and BX pushed.
    auto inner = [&](TranslatedFn fn) {
        uint16_t sp = cpu->sp;
        rt_push16(cpu, 0xBEEF);
        rt_push16(cpu, cpu->es);
        rt_push16(cpu, cpu->bx);
        rt_call(cpu, fn);
        return cpu->ret_ip == 0xBEEF && cpu->sp == sp;
    };
    cpu->flags = 0x0202;
    EXPECT_TRUE(inner(pdr_02dc));
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_EQ(fake_calls(), 0u);
    // 02E3h calls INT 60h with the caller's AH: AH=10h is not AH=09h, and
    // its answer (AH = 10h) fails the test.
    cpu->ax = 0x1000;
    EXPECT_TRUE(inner(pdr_02e3));
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_EQ(fake_calls(), 1u);
    // The whole check: usable.
    EXPECT_TRUE(kt_near_call(*cpu, pdr_check_music_driver));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(cpu->ax, 0x4200);
}

}  // namespace

// ---------------------------------------------------------------------------
// Install-time routines.

namespace {

class PdrSetupTest : public PdrTest {
  protected:
    // Calls a routine of the driver with CS = DS = ES = its segment.
    bool call_pdr(TranslatedFn fn) {
        cpu->cs = cpu->ds = cpu->es = pseg;
        return kt_near_call(*cpu, fn);
    }
    // INT 21h AH=02h caught by a small guest handler that keeps DL.
    uint16_t cseg = 0x0680;
    void catch_chars() {
        std::vector<uint8_t> code;
        std::string err;
        ASSERT_TRUE(kt_nasm(R"(
bits 16
org 0
    push bx
    mov bx, [cs:80h]
    mov [cs:bx+82h], dl
    inc word [cs:80h]
    pop bx
    iret
)", &code, &err)) << err;
        kt_poke_bytes(*cpu, kt_lin(cseg, 0), code);
        kt_poke16(*cpu, kt_lin(cseg, 0x80), 0);
        kt_poke16(*cpu, 0x84, 0);
        kt_poke16(*cpu, 0x86, cseg);
    }
    std::string chars() {
        std::string s;
        uint16_t n = kt_peek16(*cpu, kt_lin(cseg, 0x80));
        for (uint16_t i = 0; i < n; i++) s += (char)kt_peek8(*cpu, kt_lin(cseg, (uint16_t)(0x82 + i)));
        kt_poke16(*cpu, kt_lin(cseg, 0x80), 0);
        return s;
    }
};

TEST_F(PdrSetupTest, ParseNumber) {
    place_pdr();
    struct {
        const char* text;
        uint8_t al;
        uint16_t si_step;
        bool cf;
    } cases[] = {{"7 ", 7, 1, false}, {"A", 0, 0, true}, {"12/", 12, 2, false},
                 {"300\r", 44, 3, false}, {"256", 0, 3, false}, {"9I", 9, 1, false}};
    for (auto& c : cases) {
        kt_poke_bytes(*cpu, kt_lin(pseg, 0x1100), KtBytes(c.text, c.text + strlen(c.text) + 1));
        cpu->si = 0x1100;
        ASSERT_TRUE(call_pdr(pdr_parse_number)) << c.text;
        EXPECT_EQ(rt_lo(cpu->ax), c.al) << c.text;
        EXPECT_EQ(cpu->si, 0x1100 + c.si_step) << c.text;
        EXPECT_EQ((cpu->flags & RT_CF) != 0, c.cf) << c.text;
        if (c.cf) {
            EXPECT_TRUE(cpu->flags & RT_ZF) << c.text;
        }
    }
}

TEST_F(PdrSetupTest, PrintNumber) {
    place_pdr();
    catch_chars();
    struct {
        uint16_t v;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {2573, "2573"}, {10000, "10000"}, {65535, "65535"}, {1005, "1005"}};
    for (auto& c : cases) {
        cpu->ax = c.v;
        ASSERT_TRUE(call_pdr(pdr_print_number));
        EXPECT_EQ(chars(), c.text) << c.v;
    }
    // 0B0Bh: the last three digits, DH as the caller set it.
    cpu->ax = 42;
    cpu->dx = 0x0100;
    ASSERT_TRUE(call_pdr(pdr_0b0b));
    EXPECT_EQ(chars(), "042");
}

// The ticks that the delay calibration counts, by the counting rules: from
// the write of the count's last byte the two loops run 100001 instructions;
// every tick taken adds its handler's three instructions and one OUT
// (649 ns); tick k comes k periods of 246 counts after the write and is
// taken at the first polling point at or after it. At 12000 instructions a
// millisecond the 84th tick would come at 8408.2 us, 0.16 us after the last
// polling point: 83 ticks, CX = 31.
int calibration_ticks(double per_ms) {
    double period_us = 246 / 2.4576, handler_us = 3 * 1000.0 / per_ms + 0.649, loops_us = 100001 * 1000.0 / per_ms;
    int n = 0;
    while ((n + 1) * period_us <= loops_us + n * handler_us) n++;
    return n;
}

TEST_F(PdrSetupTest, CalibrateDelay) {
    struct {
        const char* cycles;
        int ticks;  // 0: by the model
        const char* log;
    } cases[] = {
        // So fast that no tick comes: taken as one tick, CX = 2500, logged.
        {"100000000", 1, "no timer tick"},
        {"12000", 0, nullptr},
        {"9000", 0, nullptr},
        // A slow machine: 2500 ticks or more give CX = 1.
        {"300", 0, nullptr},
    };
    EXPECT_EQ(calibration_ticks(12000), 83);
    EXPECT_GE(calibration_ticks(300), 2500);
    for (auto& c : cases) {
        setenv("KESTO_CYCLES", c.cycles, 1);
        start_machine("opna");
        unsetenv("KESTO_CYCLES");
        place_pdr();
        uint16_t v08[2] = {kt_peek16(*cpu, 0x20), kt_peek16(*cpu, 0x22)};
        uint8_t mask = pc98_in8(cpu, 0x02), slave = pc98_in8(cpu, 0x0A);
        cpu->dx = 0x1111;
        bool ok = false;
        std::string log;
        {
            KtPollRecorder rec;
            log = kt_pmd_stderr([&] { ok = call_pdr(pdr_calibrate_delay); });
        }
        ASSERT_TRUE(ok) << c.cycles;
        if (c.ticks == 1) {
            // From the last pass of the pause before the slave mask's restore
            // to the first test of the final loop: eleven instructions (the
            // vector restored through AX in four), the OUT to port 0Ah (649 ns,
            // whole cycles at this clock) and the loop's four.
            const std::vector<KtPoll>& p = kt_polls();
            size_t first = 0;
            while (first < p.size() && (p[first].key & 0xFFFF) != 0x0CAF) first++;
            size_t last = first;
            while (last > 0 && (p[last].key & 0xFFFF) != 0x0C85) last--;
            ASSERT_LT(first, p.size());
            ASSERT_EQ(p[last].key & 0xFFFF, 0x0C85u);
            EXPECT_EQ(p[first].cycles - p[last].cycles, 11u + 4u + 649u * (uint64_t)pc98_clock.cycles_per_ms / 1000000u);
        }
        EXPECT_EQ(cpu->ax, c.ticks ? c.ticks : calibration_ticks(atof(c.cycles))) << c.cycles;
        EXPECT_EQ(cpu->cx, (2500 + cpu->ax - 1) / cpu->ax) << c.cycles;
        EXPECT_EQ(cpu->bx, cpu->cx * cpu->ax) << c.cycles;
        EXPECT_EQ(cpu->dx, 0x1111);
        EXPECT_TRUE(cpu->flags & RT_IF);
        EXPECT_EQ(kt_peek16(*cpu, 0x20), v08[0]);
        EXPECT_EQ(kt_peek16(*cpu, 0x22), v08[1]);
        EXPECT_EQ(pc98_in8(cpu, 0x02), mask);
        EXPECT_EQ(pc98_in8(cpu, 0x0A), slave);
        if (c.log) {
            EXPECT_NE(log.find(c.log), std::string::npos) << log;
        }
    }
}

TEST_F(PdrSetupTest, MeasureSpeed) {
    // 300 instructions per ms: 8000 passes outlast a 14.1 ms tick.
    struct {
        const char* cycles;
        uint8_t low_only;
    } cases[] = {{"12000", 0}, {"300", 1}};
    for (auto& c : cases) {
        setenv("KESTO_CYCLES", c.cycles, 1);
        start_machine("opna");
        unsetenv("KESTO_CYCLES");
        place_pdr();
        kt_poke16(*cpu, 0x20, 0x0BF4);
        pc98_out8(cpu, 0x02, (uint8_t)(pc98_in8(cpu, 0x02) & 0xFE));
        cpu->flags |= RT_IF;
        set8(PDR_LOW_ONLY, 7);
        ASSERT_TRUE(call_pdr(pdr_measure_speed));
        EXPECT_EQ(var8(PDR_LOW_ONLY), c.low_only) << c.cycles;
        EXPECT_GT(var16(0x106B), 0);
    }
}

// The identity probe waits 256 passes after selecting the identity
// register of the group that answers (096Ah) and steps over each group
// before it (097Ch): group 0188h on the first probe, or the four groups of
// the first probe and then 0188h on the second. A board without the
// identity register (the 26K board) is found by the plain scan of the port
// pairs, the first pair (0088h) stepped over at 0933h, as kind 0; with no
// board the scan steps over all four and CF is set, the port and the
// message's digit left as they were.
TEST_F(PdrSetupTest, DetectBoardKinds) {
    struct {
        const char* sound;
        bool found;
        uint8_t kind, a460_used;
        size_t waits, steps, scan_steps;  // visits of 096Ah, 097Ch, 0933h
    } cases[] = {{"opna", true, 1, 0, 256, 1, 0},
                 {"86", true, 2, 1, 256, 5, 0},
                 {"26k", true, 0, 0, 0, 4, 1},
                 {"none", false, 0, 0, 0, 4, 4}};
    for (auto& c : cases) {
        start_machine(c.sound);
        place_pdr();
        set16(PDR_OPNA_PORT, 0x1234);
        set8(0x1012, 0x77);
        set8(0x106F, 9);
        KtPollRecorder rec;
        ASSERT_TRUE(call_pdr(pdr_detect_board)) << c.sound;
        EXPECT_EQ(kt_poll_count(0x096A), c.waits) << c.sound;
        EXPECT_EQ(kt_poll_count(0x097C), c.steps) << c.sound;
        EXPECT_EQ(kt_poll_count(0x0933), c.scan_steps) << c.sound;
        EXPECT_EQ((cpu->flags & RT_CF) == 0, c.found) << c.sound;
        EXPECT_EQ(var8(0x106F), c.kind) << c.sound;
        EXPECT_EQ(var8(0x106E), c.a460_used) << c.sound;
        EXPECT_EQ(var16(PDR_OPNA_PORT), c.found ? 0x0188 : 0x1234) << c.sound;
        EXPECT_EQ(var8(0x1012), c.found ? 0x31 : 0x77) << c.sound;
        if (c.found) {
            EXPECT_EQ(cpu->dx, 0x3188) << c.sound;
        }
    }
}

// On the machine whose ROM identification is 2A27h with a byte below 6 at
// FD80:0004h the search leaves port A460h alone (byte 106Eh stays 0): the
// 86 board is then found as it stands. Any other identification writes
// A460h (bits 0 and 1 cleared, then bit 0 set) and finds it as kind 2.
TEST_F(PdrSetupTest, DetectBoardLeavesA460hOnTheRomItNames) {
    struct {
        uint16_t id;
        uint8_t model;
        bool skips;
    } cases[] = {{0x2A27, 5, true}, {0x2A27, 0, true}, {0x2A27, 6, false}, {0x2A26, 5, false}, {0x2B27, 0, false}};
    for (auto& c : cases) {
        start_machine("86");
        place_pdr();
        kt_poke16(*cpu, 0xFD802, c.id);
        kt_poke8(*cpu, 0xFD804, c.model);
        pc98_out8(cpu, 0xA460, 0x01);  // the board's sound on
        set8(0x106E, 7);
        ASSERT_TRUE(call_pdr(pdr_detect_board)) << c.id << " " << (int)c.model;
        EXPECT_FALSE(cpu->flags & RT_CF);
        EXPECT_EQ(var8(0x106E), c.skips ? 0 : 1) << c.id << " " << (int)c.model;
        EXPECT_EQ(var8(0x106F), c.skips ? 1 : 2) << c.id << " " << (int)c.model;
        EXPECT_EQ(pc98_in8(cpu, 0xA460) & 0x03, 0x01) << c.id << " " << (int)c.model;
        EXPECT_EQ(var16(PDR_OPNA_PORT), 0x0188);
    }
}

// The probe's return from the group whose identity register answers 01h:
// after the last pass of its wait, POP CX, IN AL,DX, SUB DX,2, CMP AL,01h,
// JNZ and RET, with the IN's 865 ns (whole cycles at this clock).
TEST_F(PdrSetupTest, ProbeReturnsFromTheAnsweringGroup) {
    setenv("KESTO_CYCLES", "1000000", 1);
    start_machine("opna");
    unsetenv("KESTO_CYCLES");
    place_pdr();
    KtPollRecorder rec;
    ASSERT_TRUE(call_pdr(pdr_probe_opna_id));
    EXPECT_FALSE(cpu->flags & RT_CF);
    EXPECT_EQ(cpu->dx, 0x0188);
    ASSERT_FALSE(kt_polls().empty());
    const KtPoll& last = kt_polls().back();
    EXPECT_EQ(last.key & 0xFFFF, 0x096Au);
    EXPECT_EQ(cpu->cycles - last.cycles, 6u + 865u * (uint64_t)pc98_clock.cycles_per_ms / 1000000u);
}

TEST_F(PdrSetupTest, UninstallRestoresVectorsAndMask) {
    place_pdr();
    // The resident copy's header: the vectors it found and the mask bit 1.
    kt_poke16(*cpu, kt_lin(pseg, PDR_OLD_INT08), 0x1234);
    kt_poke16(*cpu, kt_lin(pseg, PDR_OLD_INT08 + 2), 0x5678);
    kt_poke16(*cpu, kt_lin(pseg, PDR_OLD_INT63), 0x9ABC);
    kt_poke16(*cpu, kt_lin(pseg, PDR_OLD_INT63 + 2), 0xDEF0);
    set8(PDR_OLD_IRQ0_MASK, 0);
    pc98_out8(cpu, 0x02, (uint8_t)(pc98_in8(cpu, 0x02) | 0x01));
    // Run from another copy of the program: CS is its segment.
    uint16_t own = (uint16_t)(pseg + 0x180);
    cpu->cs = cpu->ds = cpu->es = own;
    ASSERT_TRUE(kt_near_call(*cpu, pdr_uninstall));
    EXPECT_EQ(kt_peek16(*cpu, 0x20), 0x1234);
    EXPECT_EQ(kt_peek16(*cpu, 0x22), 0x5678);
    EXPECT_EQ(kt_peek16(*cpu, 0x18C), 0x9ABC);
    EXPECT_EQ(kt_peek16(*cpu, 0x18E), 0xDEF0);
    EXPECT_EQ(pc98_in8(cpu, 0x02) & 1, 0);
    EXPECT_EQ(cpu->ds, own);
    EXPECT_EQ(cpu->es, pseg);
    // The copy here is no DOS block: the free fails, and says so.
    EXPECT_TRUE(cpu->flags & RT_CF);
    EXPECT_EQ(cpu->ax, 9);
}

}  // namespace

// ---------------------------------------------------------------------------
// Installation: whole runs of the program through the DOS loader.

namespace {

struct InstallCase {
    const char* tail;
    int code;
    const char* out;  // a part of the console text
    int restart, no_sti, low_only, delay;  // -1: not checked
};

class PdrInstallTest : public KtProgramTest {
  protected:
    KtImage im = kt_pdr_install_image();
    void SetUp() override {
        KtProgramTest::SetUp();
        start_machine("opna");
        kt_program_twin(&pdr_module, im);
    }
    int run(const char* tail) { return run_image(im.file, "PDR.COM", tail); }
    uint16_t resident_seg() { return kt_peek16(*cpu, 0x18E); }
    uint8_t res8(uint16_t off) { return kt_peek8(*cpu, kt_lin(resident_seg(), off)); }
    uint16_t res16(uint16_t off) { return kt_peek16(*cpu, kt_lin(resident_seg(), off)); }
    void check(const InstallCase& c, int code, const std::string& out) {
        EXPECT_EQ(code, c.code) << c.tail << "\n" << out;
        EXPECT_NE(out.find(c.out), std::string::npos) << c.tail << "\n" << out;
        if (c.restart >= 0) {
            EXPECT_EQ(res8(PDR_RESTART_MODE), c.restart) << c.tail;
        }
        if (c.no_sti >= 0) {
            EXPECT_EQ(res8(PDR_IRQ_NO_STI), c.no_sti) << c.tail;
        }
        if (c.low_only >= 0) {
            EXPECT_EQ(res8(PDR_LOW_ONLY), c.low_only) << c.tail;
        }
        if (c.delay >= 0) {
            EXPECT_EQ(res16(PDR_WRITE_DELAY), c.delay) << c.tail;
        }
    }
};

// The console text of fn's runs (the console also goes to standard output).
std::string console_of(const std::function<void()>& fn) {
    fflush(stdout);
    ::testing::internal::CaptureStdout();
    fn();
    fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

TEST_F(PdrInstallTest, FirstRunOptions) {
    // The calibration at the default clock: 83 ticks here, CX = 31.
    const InstallCase cases[] = {
        {"", 0x300, "BANNER BOTH RESTART STI D=31 P=2573. BOARD:KIND1 RESIDENT", 1, 0, 0, 31},
        {"   ", 1, "USAGE", -1, -1, -1, -1},
        {" /DE", 0x300, "MIX STI", 0, 0, -1, 31},
        {" /D/S", 0x300, "RESTART", 1, -1, -1, -1},  // the later letter holds
        {" /I-E", 0x300, " STI", -1, 0, -1, -1},
        {" /W9I", 0x300, "NOST D=9 P=747.", 1, 1, -1, 9},
        {" /w12", 0x300, "D=12 ", -1, -1, -1, 12},
        {" -W12", 0x300, "D=12 ", -1, -1, -1, 12},
        {" /W", 0x300, "D=31 ", -1, -1, -1, 31},
        {" /W0", 1, "USAGE", -1, -1, -1, -1},
        {" ?", 1, "USAGE", -1, -1, -1, -1},
        {" /?", 1, "USAGE", -1, -1, -1, -1},
        {" /H", 0x300, "BOTH", -1, -1, 0, -1},
        {" /L", 0x300, "LOW", -1, -1, 1, -1},
        {" /R", 1, "NOTRES", -1, -1, -1, -1},
    };
    uint16_t old63[2] = {kt_peek16(*cpu, 0x18C), kt_peek16(*cpu, 0x18E)};
    for (auto& c : cases) {
        // Each case a first run on a machine of its own: a forked child that
        // prints what the run left.
        KtChild ch = kt_run_child([&] {
            int code = run(c.tail);
            uint16_t s = resident_seg();
            int b = dos_find_block(s);
            // The tail area holds the image's text of 105Fh, its 00h included.
            int text_ok = 1;
            for (uint16_t i = 0;; i++) {
                uint8_t want = im.file[0x105F - 0x100 + i];
                text_ok &= kt_peek8(*cpu, kt_lin(s, (uint16_t)(0x81 + i))) == want;
                if (want == 0) break;
            }
            printf("\nSTATE %d %d %d %d %d %04x %04x %d %d %d %d %04x %04x %04x %04x %d\n", code,
                   res8(PDR_RESTART_MODE), res8(PDR_IRQ_NO_STI), res8(PDR_LOW_ONLY),
                   res16(PDR_WRITE_DELAY), kt_peek16(*cpu, 0x18C), kt_peek16(*cpu, 0x20),
                   kt_peek16(*cpu, 0x22) == s, kt_peek8(*cpu, kt_lin(s, 0x80)),
                   pc98_in8(cpu, 0x02) & 1, b >= 0 ? dos_blocks[b].paragraphs : -1,
                   res16(PDR_OLD_INT63), res16(PDR_OLD_INT63 + 2), res16(PDR_TIMER_BASE),
                   res16(PDR_OPNA_PORT), text_ok);
            fflush(stdout);
        });
        ASSERT_EQ(ch.exit_code, 0) << c.tail << ch.err;
        size_t at = ch.out.find("\nSTATE ");
        ASSERT_NE(at, std::string::npos) << c.tail << ch.out;
        std::string out = ch.out.substr(0, at);
        int code, restart, no_sti, low, delay, seg_ok, tail, masked, paras, text_ok;
        unsigned v63, v08, o63off, o63seg, base, port;
        ASSERT_EQ(sscanf(ch.out.c_str() + at, "\nSTATE %d %d %d %d %d %x %x %d %d %d %d %x %x %x %x %d",
                         &code, &restart, &no_sti, &low, &delay, &v63, &v08, &seg_ok, &tail,
                         &masked, &paras, &o63off, &o63seg, &base, &port, &text_ok),
                  16);
        EXPECT_EQ(code, c.code) << c.tail << "\n" << out;
        EXPECT_NE(out.find(c.out), std::string::npos) << c.tail << "\n" << out;
        if (c.code == 1) {
            EXPECT_EQ(v63, old63[0]) << c.tail;
            continue;
        }
        if (c.restart >= 0) {
            EXPECT_EQ(restart, c.restart) << c.tail;
        }
        if (c.no_sti >= 0) {
            EXPECT_EQ(no_sti, c.no_sti) << c.tail;
        }
        if (c.low_only >= 0) {
            EXPECT_EQ(low, c.low_only) << c.tail;
        }
        if (c.delay >= 0) {
            EXPECT_EQ(delay, c.delay) << c.tail;
        }
        EXPECT_EQ(v63, 0x0103u);
        EXPECT_EQ(v08, 0x02FCu);
        EXPECT_EQ(seg_ok, 1);
        EXPECT_EQ(tail, 0x0C);
        EXPECT_EQ(text_ok, 1) << c.tail;
        EXPECT_EQ(masked, 1);
        EXPECT_EQ(paras, 0x5D);
        EXPECT_EQ(o63off, old63[0]);
        EXPECT_EQ(o63seg, old63[1]);
        EXPECT_EQ(base, 34650u);
        EXPECT_EQ(port, 0x0188u);
    }
}

TEST_F(PdrInstallTest, ResidentPath) {
    ASSERT_EQ(run(""), 0x300);
    uint16_t s = resident_seg();
    // No options: the report, exit 0, nothing changed.
    std::string out = console_of([&] { EXPECT_EQ(run(""), 0); });
    EXPECT_NE(out.find("BOTH RESTART STI D=31 P=2573."), std::string::npos) << out;
    // Options write the resident copy; /L/X sets L, then the usage message.
    const InstallCase cases[] = {
        {" /DI", 0, "MIX NOST ", 0, 1, -1, 31},
        {" /W7", 0, "D=7 ", -1, -1, -1, 7},
        {" /W0", 1, "USAGE", -1, -1, -1, 7},  // refused: 0 would be 65536 passes
        {" /L/X", 1, "USAGE", -1, -1, 1, -1},
    };
    for (auto& c : cases) {
        int code = 0;
        std::string o = console_of([&] { code = run(c.tail); });
        check(c, code, o);
        EXPECT_EQ(resident_seg(), s);
    }
    // Vector 08h taken by another program: 0F25h, exit 1.
    kt_poke16(*cpu, 0x20, 0x1234);
    out = console_of([&] { EXPECT_EQ(run(" /R"), 1); });
    EXPECT_NE(out.find("TAKEN"), std::string::npos);
    kt_poke16(*cpu, 0x20, 0x02FC);
}

TEST_F(PdrInstallTest, RemovalRestoresTheMachine) {
    uint16_t old08[2] = {kt_peek16(*cpu, 0x20), kt_peek16(*cpu, 0x22)};
    uint16_t old63[2] = {kt_peek16(*cpu, 0x18C), kt_peek16(*cpu, 0x18E)};
    uint8_t mask = pc98_in8(cpu, 0x02) & 1;
    ASSERT_EQ(run(""), 0x300);
    uint16_t s = resident_seg();
    int loaded = rt_loaded_count;
    std::string out = console_of([&] { EXPECT_EQ(run(" /R"), 0); });
    EXPECT_NE(out.find("REMOVED"), std::string::npos) << out;
    EXPECT_EQ(kt_peek16(*cpu, 0x20), old08[0]);
    EXPECT_EQ(kt_peek16(*cpu, 0x22), old08[1]);
    EXPECT_EQ(kt_peek16(*cpu, 0x18C), old63[0]);
    EXPECT_EQ(kt_peek16(*cpu, 0x18E), old63[1]);
    EXPECT_EQ(pc98_in8(cpu, 0x02) & 1, mask);
    EXPECT_LT(dos_find_block(s), 0);
    // The freed copy's loaded-program row goes with its block.
    EXPECT_EQ(rt_loaded_count, loaded - 1);
    uint16_t base = 0;
    EXPECT_FALSE(rt_module_find_base(pdr_module.name, &base) && base == s);
}

// Runs in one machine: a first run that ends at once (nothing to remove)
// leaves the timer ticking fast with a tick waiting while IRQ 0 is masked;
// the next first run's calibration takes that tick and must still end it, so
// the following runs calibrate to the same delay and install; after the
// removal a new copy installs again with its own options.
TEST_F(PdrInstallTest, RunsAfterEachOtherInOneMachine) {
    std::string out = console_of([&] { EXPECT_EQ(run(" /R"), 1); });
    EXPECT_NE(out.find("NOTRES"), std::string::npos) << out;
    out = console_of([&] { EXPECT_EQ(run(" /W5"), 0x300); });
    EXPECT_NE(out.find("D=5 "), std::string::npos) << out;
    // The waiting tick counts as well: 84 instead of the fresh machine's 83.
    EXPECT_EQ(res16(PDR_CALIBRATION_TICKS), 84) << out;
    EXPECT_EQ(pc98_in8(cpu, 0x00), 0);  // nothing left in service
    out = console_of([&] { EXPECT_EQ(run(" /R"), 0); });
    EXPECT_NE(out.find("REMOVED"), std::string::npos) << out;
    out = console_of([&] { EXPECT_EQ(run(" /DI"), 0x300); });
    EXPECT_NE(out.find("MIX NOST D=31 "), std::string::npos) << out;
}

}  // namespace
