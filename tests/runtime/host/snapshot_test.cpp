// The save-state stream and the whole-machine snapshot: round trips through
// every saver, the payload layout, short and long payloads, the sticky error
// and loaded values that the savers refuse.
#include <string.h>

#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/keyboard.h"
#include "runtime/host/snapshot.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "runtime/pc98/video.h"
#include "tests/runtime/host/host_machine.h"

namespace snapshot_test {

namespace {

struct SnapshotTest : HostMachineTest {};

}  // namespace

TEST_F(SnapshotTest, RoundTripRestoresEveryComponent) {
    synthetic_state(1);
    HmBytes first = snapshot();
    synthetic_state(2);
    HmBytes second = snapshot();
    ASSERT_NE(first, second);  // also longer: a second code file was opened
    StateStream after;
    EXPECT_EQ(load(first, &after), 1);
    EXPECT_EQ(after.error, 0u);
    EXPECT_EQ(after.position, after.length);
    EXPECT_EQ(snapshot(), first);
    // A few fields of each component, as synthetic_state(1) set them.
    EXPECT_EQ(cpu->ax, 0x1111);
    EXPECT_EQ(cpu->ret_cs, 0x1111 + 14);
    EXPECT_EQ(cpu->cycles, 10000007u);
    EXPECT_EQ(pc98_clock.frame_counter, 10);
    EXPECT_EQ(pc98_pic.master_mask, 0x11);
    EXPECT_EQ(video_vram_read8(cpu, 0xA8003), 0x13);
    EXPECT_EQ(dos_exec_count, 1);
    EXPECT_EQ(dos_last_code, 0x41);
    EXPECT_EQ(con_row, 1);
    uint8_t key = 0;
    EXPECT_TRUE(host_key_fifo_pop(&key, 0));
    EXPECT_EQ(key, 0x21);
    EXPECT_EQ(rt_story_chapter(), 1);
    // The memory pointer stays the process's own.
    EXPECT_EQ(cpu->mem, m.memory.data());
}

TEST_F(SnapshotTest, PayloadBeginsWithRegistersCyclesAndMemory) {
    synthetic_state(3);
    HmBytes b = snapshot();
    ASSERT_GT(b.size(), 38u + RT_MEM_SIZE);
    const uint16_t* words = &cpu->ax;
    for (int i = 0; i < RT_REG_WORDS; i++) EXPECT_EQ(b[2 * i] | (b[2 * i + 1] << 8), words[i]) << i;
    uint64_t cycles;
    memcpy(&cycles, &b[30], 8);
    EXPECT_EQ(cycles, cpu->cycles);
    EXPECT_EQ(memcmp(&b[38], cpu->mem, RT_MEM_SIZE), 0);
}

TEST_F(SnapshotTest, PayloadOneByteShortOrLong) {
    synthetic_state(1);
    HmBytes good = snapshot();
    synthetic_state(2);
    HmBytes shorter(good.begin(), good.end() - 1);
    StateStream after;
    load(shorter, &after);
    EXPECT_EQ(after.error, 1u);
    HmBytes longer = good;
    longer.push_back(0x5A);
    load(longer, &after);
    EXPECT_EQ(after.error, 0u);
    EXPECT_EQ(after.position + 1, after.length);
    EXPECT_EQ(snapshot(), good);
}

TEST_F(SnapshotTest, ErrorIsSticky) {
    uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (uint32_t loading : {0u, 1u}) {
        StateStream s;
        memset(&s, 0, sizeof s);
        s.loading = loading;
        if (loading) {
            s.data = bytes;
            s.length = s.capacity = sizeof bytes;
        }
        s.error = 1;
        StateStream before = s;
        uint8_t field[4] = {9, 9, 9, 9};
        state_io(&s, field, 0);
        state_io(&s, field, 4);
        EXPECT_EQ(memcmp(&s, &before, sizeof s), 0) << loading;
        EXPECT_EQ(field[0], 9);
    }
    // A reading stream that runs out keeps the field's old contents.
    StateStream r;
    memset(&r, 0, sizeof r);
    r.loading = 1;
    r.data = bytes;
    r.length = r.capacity = 3;
    uint8_t field[4] = {9, 9, 9, 9};
    state_io(&r, field, 4);
    EXPECT_EQ(r.error, 1u);
    EXPECT_EQ(r.position, 0u);
    EXPECT_EQ(field[0], 9);
}

TEST_F(SnapshotTest, LoadedValuesOutOfRangeAreFound) {
    synthetic_state(1);
    HmBytes good = snapshot();
    size_t keyboard = good.size() - bytes_after_keyboard() - 168;
    // Count word of the opened files, after the replay clock base and the
    // two god-mode words (16 bytes).
    size_t opened = good.size() - bytes_after_keyboard() + 16;
    // pc98 block: a460 (1), OPNA latches (2), port 31h (1) ...
    size_t port31 = 38 + RT_MEM_SIZE + 3;
    struct Case {
        const char* what;
        size_t at;
        uint32_t value, bytes;
        int ok;
        uint32_t error;
    } cases[] = {
        {"keyboard read index 40", keyboard + 160, 40, 4, 0, 0},
        {"keyboard code 90h in the buffer", keyboard + 128, 0x90, 1, 0, 0},
        {"machine port 31h value", port31, 0x00, 1, 0, 0},
        {"opened files count 1000", opened, 1000, 4, 1, 1},
    };
    for (const Case& c : cases) {
        HmBytes bad = good;
        memcpy(&bad[c.at], &c.value, c.bytes);
        StateStream after;
        int ok;
        hm_stderr([&] { ok = load(bad, &after); });
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(after.error, c.error) << c.what;
    }
}

}  // namespace snapshot_test
