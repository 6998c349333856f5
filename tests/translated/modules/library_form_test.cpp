// The form of a library that several overlays carry: one routine written
// once over a layout record, thin entries per overlay from each overlay's
// own entry list. Two overlays hold the same routine at different bases with
// their own data, polling key and return offset; each module resolves only
// its own entries, and each run uses only its own offsets.
#include <gtest/gtest.h>

#include "runtime/core/entries.h"
#include "runtime/core/insn.h"
#include "runtime/core/registry.h"
#include "tests/support/kt.h"
#include "tests/support/kt_program.h"

namespace library_form_test {

namespace {

// ---------------------------------------------------------------------------
// The library: one routine. Sums four bytes of the overlay's table into AH,
// calls the host through the overlay's own host-call entry, returns far.

struct KitLibLayout {
    TranslatedFn call_host;         // this overlay's entry of the host call
    uint16_t sum_table;             // data: the bytes summed
    uint16_t sum_loop_jump;         // polling key of the loop's LOOP
    uint16_t sum_call_host_return;  // return offset of its call
};

void kitlib_sum(CpuState* cpu, const KitLibLayout* lay) {
    // XOR AX,AX; MOV SI,table; MOV CX,4
    cpu->cycles += 3;
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->si = lay->sum_table;
    cpu->cx = 4;
loop:
    // CS: LODSB; ADD AH,AL; LOOP
    cpu->cycles += 3;
    rt_lodsb_seg(cpu, cpu->cs);
    rt_set_hi(&cpu->ax, rt_flags_add8(cpu, rt_hi(cpu->ax), rt_lo(cpu->ax)));
    rt_poll(cpu, lay->sum_loop_jump);
    if (--cpu->cx) goto loop;
    // CALL call_host
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, lay->call_host, lay->sum_call_host_return);
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// What the host calls saw: the return offset on top of the stack.
std::vector<uint16_t> host_call_returns;

void host_call(CpuState* cpu) {
    host_call_returns.push_back(rt_read16(cpu, cpu->ss, cpu->sp));
    rt_ret(cpu, 0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Two overlays. In the first the library stands at 0000h, in the second at
// 0020h after a routine of the overlay's own.

#define KTA_ENTRIES(X, p)                                   \
    X(p, 0, 0x0000, 0000, call_host, RT_CODE_HASH_FROM_FILE, 8) \
    X(p, 0, 0x0010, 0010, sum, RT_CODE_HASH_FROM_FILE, 8)       \
    X(p, 0, 0x0030, 0030, _, RT_CODE_HASH_FROM_FILE, 8)
#define KTB_ENTRIES(X, p)                                   \
    X(p, 0, 0x0000, 0000, _, RT_CODE_HASH_FROM_FILE, 8)         \
    X(p, 0, 0x0020, 0020, call_host, RT_CODE_HASH_FROM_FILE, 8) \
    X(p, 0, 0x0030, 0030, sum, RT_CODE_HASH_FROM_FILE, 8)

RT_DECLARE_ENTRIES(KTA_ENTRIES, kta)
RT_DECLARE_ENTRIES(KTB_ENTRIES, ktb)

static const KitLibLayout kta_kitlib = {kta_0000, 0x0100, 0x001B, 0x0022};
static const KitLibLayout ktb_kitlib = {ktb_0020, 0x0240, 0x003B, 0x0042};

void kta_0000(CpuState* cpu) { host_call(cpu); }
void kta_0010(CpuState* cpu) { kitlib_sum(cpu, &kta_kitlib); }
void kta_0030(CpuState* cpu) { rt_retf(cpu, 0); }
void ktb_0000(CpuState* cpu) { rt_retf(cpu, 0); }
void ktb_0020(CpuState* cpu) { host_call(cpu); }
void ktb_0030(CpuState* cpu) { kitlib_sum(cpu, &ktb_kitlib); }

static const ModuleEntry kta_entries[] = {RT_ENTRY_ROWS(KTA_ENTRIES, kta) RT_ENTRY_END};
static const ModuleEntry ktb_entries[] = {RT_ENTRY_ROWS(KTB_ENTRIES, ktb) RT_ENTRY_END};
static const ModuleDescriptor kta_module = {"KTA.COM", 0, 0x1111, 0xFFFFFFFFu, kta_entries};
static const ModuleDescriptor ktb_module = {"KTB.COM", 0, 0x2222, 0xFFFFFFFFu, ktb_entries};

namespace {

TEST(LibraryForm, EachModuleExposesExactlyItsOwnEntries) {
    kt_expect_module(&kta_module, "KTA.COM", 0, 0x1111, 0xFFFFFFFFu, KT_ENTRY_ROWS(KTA_ENTRIES, kta));
    kt_expect_module(&ktb_module, "KTB.COM", 0, 0x2222, 0xFFFFFFFFu, KT_ENTRY_ROWS(KTB_ENTRIES, ktb));
    EXPECT_EQ(rt_find_entry(&kta_module, 0, 0x0010), kta_sum);
    EXPECT_EQ(rt_find_entry(&ktb_module, 0, 0x0030), ktb_sum);
    EXPECT_EQ(rt_find_entry(&kta_module, 0, 0x0020), nullptr);  // B's host call is not A's
    EXPECT_EQ(rt_find_entry(&ktb_module, 0, 0x0010), nullptr);  // nor A's sum B's
    EXPECT_NE(kta_sum, ktb_sum);
}

TEST(LibraryForm, EachOverlayRunsTheRoutineWithItsOwnOffsets) {
    struct Case {
        TranslatedFn entry;
        uint16_t table;
        uint16_t loop_jump, call_return;
        uint8_t bytes[4];
        uint8_t sum;
    } cases[] = {
        {kta_sum, 0x0100, 0x001B, 0x0022, {1, 2, 3, 4}, 10},
        {ktb_sum, 0x0240, 0x003B, 0x0042, {10, 20, 30, 40}, 100},
    };
    KtMachine m;
    for (const Case& c : cases) {
        m.reset();
        CpuState& cpu = m.cpu;
        host_call_returns.clear();
        rt_poll_deadline = ~0ull;
        cpu.cs = 0x3000, cpu.ss = 0x0800, cpu.sp = 0x0100;
        for (int i = 0; i < 4; i++) kt_poke8(cpu, 0x30000 + c.table + i, c.bytes[i]);
        // Bytes where the other overlay's table would be, which must not count.
        kt_poke8(cpu, 0x30000 + (c.table ^ 0x0340), 0x77);
        rt_push16(&cpu, cpu.cs);
        rt_push16(&cpu, 0x1234);
        rt_call(&cpu, c.entry);
        EXPECT_EQ(rt_hi(cpu.ax), c.sum);
        ASSERT_EQ(host_call_returns.size(), 1u);
        EXPECT_EQ(host_call_returns[0], c.call_return);
        EXPECT_EQ(rt_poll_last_key, (uint32_t)0x3000 << 16 | c.loop_jump);
        EXPECT_EQ(cpu.ret_ip, 0x1234);
        EXPECT_EQ(cpu.cycles, 3u + 4 * 3 + 1 + 1);
    }
}

}  // namespace

#undef KTA_ENTRIES
#undef KTB_ENTRIES

}  // namespace library_form_test
