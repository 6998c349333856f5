// Shared set-up of the snapshot and slot tests: the whole machine started as
// the kesto program starts it (fast, OPNA board, no ROMs), a slot folder of
// the test's own, and a synthetic state that touches every component.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/state_stream.h"
#include "tests/support/kt.h"

typedef std::vector<uint8_t> HmBytes;

struct HostMachineTest : ::testing::Test {
    KtMachine m;
    CpuState* cpu = &m.cpu;
    std::string state_dir;

    void SetUp() override;
    void TearDown() override;
    // The running machine serialised.
    HmBytes snapshot();
    // Loads bytes through the whole-machine traversal; the saver result.
    int load(const HmBytes& bytes, StateStream* after = nullptr);
    // Registers, memory, machine time, PIC, VRAM, sound board, DOS, console,
    // keyboard and the opened code files, all derived from the seed (1-9).
    void synthetic_state(int seed);
    // Bytes that the savers after the keyboard's write (the keyboard block
    // of 168 bytes ends that many bytes before the payload's end).
    size_t bytes_after_keyboard();
};

// Captured error stream of a piece of work.
std::string hm_stderr(const std::function<void()>& fn);
