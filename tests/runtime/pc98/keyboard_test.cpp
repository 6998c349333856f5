// The keyboard as the BIOS sees it: held keys, the 32-entry key buffer that
// holds 31 presses, and the saver's bounds on a loaded state.
#include <string.h>

#include <gtest/gtest.h>

#include <vector>

#include "runtime/pc98/keyboard.h"
#include "runtime/core/state_stream.h"

namespace keyboard_test {

namespace {

// The keyboard state is one global, so it is cleared both before and after each test. All zero
// bytes mean no key held and an empty buffer.
struct KeyboardTest : ::testing::Test {
    void SetUp() override { memset(&host_keyboard, 0, sizeof host_keyboard); }
    void TearDown() override { memset(&host_keyboard, 0, sizeof host_keyboard); }
    // Every code the buffer gives, taken.
    std::vector<int> drain() {
        // The second argument 1 takes the code out. The call returns 0 once nothing is left, which
        // ends the loop, so the buffer is empty afterwards.
        std::vector<int> codes;
        uint8_t c;
        while (host_key_fifo_pop(&c, 1)) codes.push_back(c);
        return codes;
    }
};

}  // namespace

TEST_F(KeyboardTest, ChangesAndWhatTheBufferHolds) {
    // Each step: code, pressed; then what the buffer holds.
    struct Step {
        int code, pressed;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<int> buffer;
    } cases[] = {
        {"press enters once", {{0x29, 1}}, {0x29}},
        {"repeated presses while held enter once", {{0x29, 1}, {0x29, 1}, {0x29, 1}}, {0x29}},
        {"release then press enters again", {{0x29, 1}, {0x29, 0}, {0x29, 1}}, {0x29, 0x29}},
        {"release alone enters nothing", {{0x1C, 0}}, {}},
        {"presses keep their order", {{0x2A, 1}, {0x29, 1}, {0x00, 1}}, {0x2A, 0x29, 0x00}},
        {"codes 80h and above are ignored", {{0x80, 1}, {0xF0, 1}, {0xFF, 1}}, {}},
        {"a nonzero pressed value counts as a press", {{0x43, 7}}, {0x43}},
    };
    for (const Case& c : cases) {
        // The rows share one test, so the fixture's clearing is repeated by hand. Without it the
        // first row would leave 29h held, and the second row's presses would enter nothing.
        SetUp();
        for (const Step& s : c.steps) host_key_change((uint8_t)s.code, s.pressed);
        EXPECT_EQ(drain(), c.buffer) << c.what;
        const Step& last = c.steps.back();
        // The last step alone decides the held state, so a row needs at least one step. Codes from
        // 80h up are never held, even after a press.
        EXPECT_EQ(host_key_is_held((uint8_t)last.code), last.pressed != 0 && last.code < 0x80) << c.what;
    }
}

TEST_F(KeyboardTest, ThirtyOnePressesFillTheBufferAndTheNextIsLost) {
    for (int code = 0; code < 32; code++) host_key_change((uint8_t)code, 1);
    // The 32nd press, code 31, finds the buffer full but still marks its key as held.
    for (int code = 0; code < 32; code++) EXPECT_TRUE(host_key_is_held((uint8_t)code)) << code;
    std::vector<int> want;
    for (int code = 0; code < 31; code++) want.push_back(code);
    EXPECT_EQ(drain(), want);
    // Once read, there is room again, across the wrap of the indices.
    host_key_change(31, 0);
    // Code 31 is still held from its lost press, so only a release before this press makes it
    // count as new.
    host_key_change(31, 1);
    host_key_change(0x50, 1);
    EXPECT_EQ(drain(), (std::vector<int>{31, 0x50}));
}

TEST_F(KeyboardTest, LookingDoesNotTake) {
    host_key_change(0x1C, 1);
    host_key_change(0x34, 1);
    uint8_t c = 0;
    for (int i = 0; i < 3; i++) {
        ASSERT_TRUE(host_key_fifo_pop(&c, 0));
        EXPECT_EQ(c, 0x1C);
    }
    ASSERT_TRUE(host_key_fifo_pop(&c, 1));
    EXPECT_EQ(c, 0x1C);
    ASSERT_TRUE(host_key_fifo_pop(&c, 0));
    EXPECT_EQ(c, 0x34);
    ASSERT_TRUE(host_key_fifo_pop(&c, 1));
    // A marker value: a failed call must leave the caller's byte untouched, whether it looks or
    // takes.
    c = 0xAA;
    EXPECT_FALSE(host_key_fifo_pop(&c, 0));
    EXPECT_FALSE(host_key_fifo_pop(&c, 1));
    EXPECT_EQ(c, 0xAA);
}

TEST_F(KeyboardTest, SetHeldLeavesTheBufferAlone) {
    host_key_set_held(0x48, 1);
    EXPECT_TRUE(host_key_is_held(0x48));
    EXPECT_TRUE(drain().empty());
    // Already held: a press is no new press.
    host_key_change(0x48, 1);
    EXPECT_TRUE(drain().empty());
    host_key_set_held(0x48, 0);
    EXPECT_FALSE(host_key_is_held(0x48));
    // Codes from 80h up are ignored here too.
    host_key_set_held(0x90, 1);
    EXPECT_FALSE(host_key_is_held(0x90));
}

TEST_F(KeyboardTest, SaverRoundTripAndBoundsOfALoadedState) {
    host_key_change(0x29, 1);
    host_key_change(0x2A, 1);
    uint8_t c;
    // Taking 29h makes the two indices differ and moves the read index off zero: one code, 2Ah,
    // stays buffered while both keys stay held.
    host_key_fifo_pop(&c, 1);
    StateStream out;
    memset(&out, 0, sizeof out);
    EXPECT_EQ(host_keyboard_save_state(&out), 1);
    // 128 held bytes, 32 buffered codes at 128, then the 4-byte read index at 160 and write index
    // at 164. The offsets in the table below rely on this layout.
    ASSERT_EQ(out.length, 168u);
    std::vector<uint8_t> saved(out.data, out.data + out.length);
    free(out.data);

    struct Case {
        const char* what;
        size_t at;
        int32_t value;  // written as 4 bytes at `at`, or 1 byte when at < 160
        int ok;
    } cases[] = {
        {"as saved", 0, -1, 1},
        {"read index 32", 160, 32, 0},
        {"read index -1", 160, -1, 0},
        {"write index 99", 164, 99, 0},
        {"code 80h in the buffer", 128 + 5, 0x80, 0},
        {"held value 2 is held", 0x10, 2, 1},
    };
    for (const Case& k : cases) {
        std::vector<uint8_t> bytes = saved;
        // Value -1 at offset 0 marks the unchanged row. The read index -1 row has the same value
        // but offset 160, so it is still patched.
        if (k.value != -1 || k.at) {
            if (k.at >= 160)
                memcpy(&bytes[k.at], &k.value, 4);
            else
                bytes[k.at] = (uint8_t)k.value;
        }
        // Cleared so that whatever the checks find after a good load came from the stream.
        memset(&host_keyboard, 0, sizeof host_keyboard);
        StateStream in;
        memset(&in, 0, sizeof in);
        in.loading = 1;
        // The stream borrows the vector's memory, so nothing may resize the vector before the load
        // is done.
        in.data = bytes.data();
        in.length = in.capacity = bytes.size();
        EXPECT_EQ(host_keyboard_save_state(&in), k.ok) << k.what;
        // A refused state is still read to its end, so data that follows it in a stream would be
        // read from the right place.
        EXPECT_EQ(in.position, in.length) << k.what;
        if (k.ok) {
            EXPECT_TRUE(host_key_is_held(0x29)) << k.what;
            // 29h was taken before saving, so it comes back held but not buffered.
            EXPECT_EQ(drain(), std::vector<int>{0x2A}) << k.what;
        } else {
            // Emptied: nothing held, nothing buffered.
            EXPECT_FALSE(host_key_is_held(0x29)) << k.what;
            EXPECT_TRUE(drain().empty()) << k.what;
        }
    }
}

}  // namespace keyboard_test
