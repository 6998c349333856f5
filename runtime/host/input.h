// Keyboard and gamepad input of the window: SDL scancodes to PC-98 key codes,
// the front-end keys, and the gamepad masks shared by all open gamepads.
#pragma once
#include <stdint.h>

enum {
    HOST_KEY_UNMAPPED = 0xFF,
    HOST_SCANCODE_FIRST = 27,  // the map covers scancodes 27-96
    HOST_SCANCODE_COUNT = 70,
    HOST_GAMEPAD_BUTTONS = 15,  // buttons 0-14 can hold keys
    HOST_STICK_THRESHOLD = 16000,
};
static const uint32_t HOST_MASK_EAST = 1u << 30;   // east button held with left or right: up
static const uint32_t HOST_MASK_STICK = 1u << 31;  // the left stick holds the key

// Scancode 27 + i gives host_scancode_map[i]; FFh where nothing is mapped.
extern const uint8_t host_scancode_map[HOST_SCANCODE_COUNT];
// The PC-98 code of a scancode, or FFh (also outside 27-96).
uint8_t host_scancode_to_pc98(int scancode);

// Per PC-98 code: which gamepad sources hold it (bits 0-14 buttons, 30 the
// east rule, 31 the left stick). A key is held while its mask is nonzero.
extern uint32_t host_gamepad_masks[128];
extern int host_gamepad_east;

// A key event: a fresh press of G, F5, F6, F7, F9 or F11 is a front-end
// command; every other press, repeat and release goes through the map.
void host_input_key(int scancode, int down, int repeat);
// Gamepad button n (SDL numbering) down or up, then the east rule.
void host_input_gamepad_button(int button, int down);
// Gamepad axis motion (SDL numbering: 0 left stick x, 1 left stick y), then
// the east rule.
void host_input_gamepad_axis(int axis, int value);
// A gamepad went away: the east modifier goes, every held key is released.
void host_input_gamepad_release_all();

// Where key changes and the god-mode key go: pc98_key_changed and
// pc98_god_key, or the test's recorders. Null restores the machine's.
typedef void (*HostKeySink)(uint8_t code, int pressed);
typedef void (*HostGodKey)();
void host_input_set_sinks(HostKeySink keys, HostGodKey god);
// Clears the masks and the east modifier (tests).
void host_input_reset();
