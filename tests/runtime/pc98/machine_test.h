// Shared set-up of the machine tests: a machine in its start-up state with a
// stack, the BIOS stub's vectors, a host clock that the test moves by hand,
// and a small guest program whose entries serve as interrupt handlers.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "tests/support/kt.h"

// Host clock under the test's control: sleeping moves it on.
extern int64_t km_host_ns;
extern std::vector<uint32_t> km_sleeps;
int64_t km_host_now();
void km_host_sleep(uint32_t ms);

// Segment of the guest handler program and its entry table, filled by tests
// through km_set_handler; every vector set with km_hook points into it.
enum : uint16_t { KM_HANDLER_SEG = 0x2000, KM_STACK_SEG = 0x3000 };
// Entry n of the handler program is at KM_HANDLER_SEG:(0100h + 10h n).
void km_set_handler(int n, TranslatedFn fn);
// Points vector `vector` at handler entry n.
void km_hook(CpuState& cpu, uint8_t vector, int n);

// Cycles of one emulated millisecond at the default rate.
enum : uint64_t { KM_MS = 12000 };

struct MachineTest : ::testing::Test {
    KtMachine m;
    CpuState& cpu = m.cpu;
    void SetUp() override;
    void TearDown() override;
    // Runs the scheduler with cycles set to c.
    void run_at(uint64_t c) {
        cpu.cycles = c;
        pc98_run_scheduler(&cpu);
    }
    // Programs counter 0 in mode 3 with the given count and unmasks IRQ 0.
    void start_timer(uint16_t count, uint8_t control = 0x36);
};

// Captured error stream of a piece of work.
std::string km_stderr(const std::function<void()>& fn);
