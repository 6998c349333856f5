// Keyboard map, front-end keys and the gamepad masks with the east rule, fed
// straight into the input functions and recorded at the key sink.
#include <gtest/gtest.h>

#include "runtime/host/slots.h"
#include "tests/runtime/host/frontend_test.h"

namespace input_test {

namespace {

// The key sink, the held-key masks and the current slot are globals. TearDown therefore takes the
// recording sink out and clears the masks, so that a button left down in one test cannot hold a
// key in the next.
struct Input : ::testing::Test {
    void SetUp() override {
        kw_record_input();
        kt_setenv("KESTO_STATE_DIR", kt_temp_dir().c_str());
        state_slots_reset();
    }
    void TearDown() override {
        host_input_set_sinks(nullptr, nullptr);
        host_input_reset();
        state_slots_reset();
    }
    std::string keys() { return kw_keys_text(kw_keys); }
};

TEST_F(Input, ScancodeMapHasExactlyTheListedKeys) {
    struct Case {
        int scancode;
        uint8_t code;
    };
    // Several scancodes may share one code, as 79 and 94 both give 0x48. Scancode 41 gives 0x00,
    // so zero is a real key and only 0xFF can stand for a key without a mapping.
    const Case mapped[] = {{27, 0x2A}, {29, 0x29}, {40, 0x1C}, {41, 0x00}, {44, 0x34}, {58, 0x62},
                           {59, 0x63}, {67, 0x6B}, {79, 0x48}, {80, 0x46}, {81, 0x4B}, {82, 0x43},
                           {90, 0x4B}, {92, 0x46}, {94, 0x48}, {96, 0x43}};
    uint8_t expect[HOST_SCANCODE_COUNT];
    memset(expect, 0xFF, sizeof expect);
    for (const Case& c : mapped) expect[c.scancode - HOST_SCANCODE_FIRST] = c.code;
    for (int i = 0; i < HOST_SCANCODE_COUNT; i++) {
        EXPECT_EQ(host_scancode_map[i], expect[i]) << "scancode " << i + HOST_SCANCODE_FIRST;
        EXPECT_EQ(host_scancode_to_pc98(i + HOST_SCANCODE_FIRST), expect[i]);
    }
    // Scancodes outside the table, negative ones included, must give 0xFF as well instead of
    // indexing past its ends.
    for (int sc : {-1, 0, 4, 10, 26, 97, 200, 511, 4096}) EXPECT_EQ(host_scancode_to_pc98(sc), 0xFF) << sc;
}

TEST_F(Input, MappedKeysPassPressesRepeatsAndReleases) {
    host_input_key(SDL_SCANCODE_X, 1, 0);
    host_input_key(SDL_SCANCODE_F10, 1, 0);
    host_input_key(SDL_SCANCODE_F10, 1, 1);  // held: each repeat is one more press
    host_input_key(SDL_SCANCODE_F10, 1, 1);
    host_input_key(SDL_SCANCODE_F10, 0, 0);
    host_input_key(SDL_SCANCODE_X, 0, 0);
    host_input_key(SDL_SCANCODE_A, 1, 0);  // not mapped
    host_input_key(SDL_SCANCODE_A, 0, 0);
    // Keypad 8 and the up arrow share code 0x43, and the release of an arrow that was not pressed
    // is still passed on. The keyboard path keeps no count of held keys; it forwards what it is
    // told.
    host_input_key(SDL_SCANCODE_KP_8, 1, 0);
    host_input_key(SDL_SCANCODE_UP, 0, 0);
    EXPECT_EQ(keys(), "2a+ 6b+ 6b+ 6b+ 6b- 2a- 43+ 43-");
}

TEST_F(Input, FrontEndKeysActOnFreshPressesOnly) {
    EXPECT_EQ(state_current_slot(), 1);
    host_input_key(SDL_SCANCODE_F7, 1, 0);
    host_input_key(SDL_SCANCODE_F7, 1, 1);  // repeat: nothing
    host_input_key(SDL_SCANCODE_F7, 0, 0);  // release: nothing
    EXPECT_EQ(state_current_slot(), 2);
    // Two presses without a release between them both count, since the repeat flag alone decides
    // what is fresh. From slot 2 they lead to 1 and then to 9.
    host_input_key(SDL_SCANCODE_F6, 1, 0);
    host_input_key(SDL_SCANCODE_F6, 1, 0);
    EXPECT_EQ(state_current_slot(), 9);  // wraps from 1 to 9
    host_input_key(SDL_SCANCODE_F7, 1, 0);
    EXPECT_EQ(state_current_slot(), 1);  // and from 9 to 1

    EXPECT_EQ(state_pending_request(), 0);
    host_input_key(SDL_SCANCODE_F9, 1, 1);  // a repeat alone requests nothing
    EXPECT_EQ(state_pending_request(), 0);
    // A save is request 1 and a load is request 2. Only one can wait at a time, so the later key
    // replaces the earlier one.
    host_input_key(SDL_SCANCODE_F5, 1, 0);
    EXPECT_EQ(state_pending_request(), 1);
    host_input_key(SDL_SCANCODE_F9, 1, 0);
    EXPECT_EQ(state_pending_request(), 2);
    host_input_key(SDL_SCANCODE_F5, 1, 1);
    host_input_key(SDL_SCANCODE_F5, 0, 0);
    EXPECT_EQ(state_pending_request(), 2);

    host_input_key(SDL_SCANCODE_G, 1, 0);
    host_input_key(SDL_SCANCODE_G, 1, 1);
    host_input_key(SDL_SCANCODE_G, 0, 0);
    EXPECT_EQ(kw_god_keys, 1);
    host_input_key(SDL_SCANCODE_F11, 1, 0);  // no window here: nothing to switch
    EXPECT_EQ(keys(), "");  // none of them reaches the PC-98 keyboard
}

TEST_F(Input, ButtonsHoldTheirKeys) {
    struct Case {
        int button;
        const char* down;
        const char* up;
    };
    const Case cases[] = {
        {0, "29+", "29-"},         {2, "2a+", "2a-"},  {3, "29+ 2a+", "29- 2a-"}, {4, "00+", "00-"},
        {6, "1c+", "1c-"},         {9, "6b+", "6b-"},  {10, "62+", "62-"},        {11, "43+", "43-"},
        {12, "4b+", "4b-"},        {13, "46+", "46-"}, {14, "48+", "48-"},        {1, "", ""},
        {5, "", ""},               {7, "", ""},        {8, "", ""},               {15, "", ""},
        {20, "", ""},              {-1, "", ""},       {255, "", ""},
    };
    // Button 3 holds the keys of buttons 0 and 2 together. Button 1 gives nothing by itself, and
    // numbers without a key, -1 and 255 among them, must leave the masks alone.
    for (const Case& c : cases) {
        kw_keys.clear();
        host_input_gamepad_button(c.button, 1);
        EXPECT_EQ(keys(), c.down) << "button " << c.button;
        kw_keys.clear();
        host_input_gamepad_button(c.button, 0);
        EXPECT_EQ(keys(), c.up) << "button " << c.button;
        for (int code = 0; code < 128; code++) ASSERT_EQ(host_gamepad_masks[code], 0u) << c.button;
    }
}

TEST_F(Input, StickThresholdsAndOtherAxes) {
    struct Case {
        int axis, value;
        const char* keys;
    };
    // The rows run in order on one stick, so each starts from the position the row before left.
    // Both limits are exclusive: 16000 is still the centre and 16001 is a push. A jump from full
    // right to full left gives both changes in one call, with the negative direction's key first:
    // "46+ 48-", and likewise "43- 4b+" on axis 1.
    const Case cases[] = {
        {0, -16000, ""}, {0, -16001, "46+"}, {0, 0, "46-"},      {0, 16000, ""}, {0, 16001, "48+"},
        {0, -32768, "46+ 48-"}, {0, 0, "46-"}, {1, -16001, "43+"}, {1, 32767, "43- 4b+"}, {1, 0, "4b-"},
        {2, -32768, ""}, {3, 32767, ""}, {4, 32767, ""}, {5, 32767, ""}, {6, -32768, ""},
    };
    for (const Case& c : cases) {
        kw_keys.clear();
        host_input_gamepad_axis(c.axis, c.value);
        EXPECT_EQ(keys(), c.keys) << "axis " << c.axis << " value " << c.value;
    }
}

// Each key has a mask with one bit per source. A press goes out when the mask leaves zero and a
// release when it returns to zero, so letting go of the d-pad is silent while the stick bit
// remains.
TEST_F(Input, KeyHeldByTwoSourcesIsReleasedByTheLast) {
    host_input_gamepad_button(14, 1);  // d-pad right
    host_input_gamepad_axis(0, 20000);  // stick right
    host_input_gamepad_button(14, 0);
    EXPECT_EQ(keys(), "48+");
    EXPECT_EQ(host_gamepad_masks[0x48], HOST_MASK_STICK);
    host_input_gamepad_axis(0, 0);
    EXPECT_EQ(keys(), "48+ 48-");
}

// A keyboard release goes out at once and leaves the stick bit standing. The log therefore has two
// presses but one release, and the mask still counts the key as held.
TEST_F(Input, KeyboardDoesNotShareTheMasks) {
    host_input_gamepad_axis(0, 20000);
    host_input_key(SDL_SCANCODE_RIGHT, 1, 0);
    host_input_key(SDL_SCANCODE_RIGHT, 0, 0);  // released although the stick still pushes
    EXPECT_EQ(keys(), "48+ 48+ 48-");
    EXPECT_EQ(host_gamepad_masks[0x48], HOST_MASK_STICK);
}

// The east rule has a bit of its own in the mask of the up key, apart from d-pad up's bit 11.
// Either can let go without releasing the key under the other. The rule is worked out again on
// each change, so the order of pressing east and the direction does not matter.
TEST_F(Input, EastWithLeftOrRightAlsoHoldsUp) {
    host_input_gamepad_button(1, 1);  // east alone: nothing
    EXPECT_EQ(keys(), "");
    EXPECT_EQ(host_gamepad_east, 1);
    host_input_gamepad_axis(0, -20000);  // stick left: left, and up by the east rule
    EXPECT_EQ(keys(), "46+ 43+");
    EXPECT_EQ(host_gamepad_masks[0x43], HOST_MASK_EAST);
    host_input_gamepad_button(11, 1);  // d-pad up as well: no change passed on
    host_input_gamepad_button(1, 0);  // east up: the rule lets go, d-pad up still holds
    EXPECT_EQ(keys(), "46+ 43+");
    EXPECT_EQ(host_gamepad_masks[0x43], 1u << 11);
    host_input_gamepad_button(11, 0);
    EXPECT_EQ(keys(), "46+ 43+ 43-");
    kw_keys.clear();
    host_input_gamepad_button(1, 1);  // east again with left still held
    host_input_gamepad_axis(0, 0);  // left goes, so does up
    EXPECT_EQ(keys(), "43+ 46- 43-");
    kw_keys.clear();
    host_input_gamepad_button(14, 1);  // d-pad right with east held
    host_input_gamepad_button(14, 0);
    EXPECT_EQ(keys(), "48+ 43+ 48- 43-");
}

TEST_F(Input, RemovalReleasesEveryHeldKey) {
    // These four inputs hold five keys: button 12 gives 4b, button 3 gives 29 and 2a, the stick
    // gives 48, and east with the stick to the right adds 43. Clearing the log leaves just the
    // releases to compare.
    host_input_gamepad_button(12, 1);
    host_input_gamepad_button(3, 1);
    host_input_gamepad_button(1, 1);
    host_input_gamepad_axis(0, 30000);
    kw_keys.clear();
    host_input_gamepad_release_all();
    EXPECT_EQ(keys(), "29- 2a- 43- 48- 4b-");  // in code order
    EXPECT_EQ(host_gamepad_east, 0);
    for (int code = 0; code < 128; code++) EXPECT_EQ(host_gamepad_masks[code], 0u) << code;
    kw_keys.clear();
    host_input_gamepad_release_all();  // nothing left to release
    EXPECT_EQ(keys(), "");
}

}  // namespace

}  // namespace input_test
