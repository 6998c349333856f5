/*
 * Builds the machine that the interrupt and timer tests run on. SetUp resets it, installs a clock
 * that moves only by hand or by sleeping, and registers a handler module with an empty table,
 * which tests fill afterwards. A handler's entry and the vector pointing at it compute the same
 * offset, so the two formulas must stay equal: entry 2 is at 0120h in both.
 */
#include "tests/runtime/pc98/machine_test.h"

#include "runtime/pc98/keyboard.h"
#include "runtime/pc98/bios.h"

int64_t km_host_ns;
std::vector<uint32_t> km_sleeps;

int64_t km_host_now() { return km_host_ns; }
void km_host_sleep(uint32_t ms) {
    km_sleeps.push_back(ms);
    km_host_ns += (int64_t)ms * 1000000;
}

enum { KM_ENTRIES = 16 };
// The extra entry stays null, so the table still ends when all 16 handlers are set.
static ModuleEntry km_entries[KM_ENTRIES + 1];
static const ModuleDescriptor km_module = {"HANDLERS.COM", 0, 0, 0, km_entries};

void km_set_handler(int n, TranslatedFn fn) {
    km_entries[n] = ModuleEntry{0, (uint16_t)(0x100 + 0x10 * n), fn, 0, 0};
}

void km_hook(CpuState& cpu, uint8_t vector, int n) {
    kt_poke16(cpu, 4u * vector, (uint16_t)(0x100 + 0x10 * n));
    kt_poke16(cpu, 4u * vector + 2, KM_HANDLER_SEG);
}

void MachineTest::SetUp() {
    m.reset();
    pc98_reset_state();
    km_host_ns = 1000000000;
    km_sleeps.clear();
    pc98_set_host_clock(km_host_now, km_host_sleep);
    pc98_clock.fast_time = 1;
    pc98_sound_mode = 0;
    rt_registry_reset();
    rt_dispatch_reset();
    // Unused entries stay out of every lookup: a null function ends the table,
    // so the table is packed from entry 0 by the tests that use it.
    for (auto& e : km_entries) e = ModuleEntry{0, 0, nullptr, 0, 0};
    rt_module_add(&km_module, KM_HANDLER_SEG, 0x1000);
    rt_bios_init(&cpu);
    cpu.ss = KM_STACK_SEG;
    cpu.sp = 0xFFF0;
    cpu.cs = 0x1000;
    cpu.ds = 0x1000;
}

// Other tests of this program expect the machine as at start.
void MachineTest::TearDown() {
    pc98_set_host_clock(nullptr, nullptr);
    pc98_reset();
    rt_registry_reset();
    rt_reset_polling();
}

void MachineTest::start_timer(uint16_t count, uint8_t control) {
    pc98_out8(&cpu, 0x77, control);
    // Low byte first, as control 36h expects: 2458 is 099Ah, sent as 9Ah, then 09h.
    pc98_out8(&cpu, 0x71, (uint8_t)count);
    pc98_out8(&cpu, 0x71, (uint8_t)(count >> 8));
    // Clears bit 0 alone, so FFh becomes FEh and other masks stay.
    pc98_out8(&cpu, 0x02, (uint8_t)(pc98_pic.master_mask & ~1));
}

std::string km_stderr(const std::function<void()>& fn) {
    fflush(stderr);
    ::testing::internal::CaptureStderr();
    fn();
    fflush(stderr);
    return ::testing::internal::GetCapturedStderr();
}
