// Keyboard and gamepad input: the scancode map, the front-end keys and the
// gamepad masks with the east rule.
#include "runtime/host/input.h"

#include <string.h>

#include "runtime/host/slots.h"
#include "runtime/host/window.h"
#include "runtime/pc98/pc98.h"

#define NO HOST_KEY_UNMAPPED
const uint8_t host_scancode_map[HOST_SCANCODE_COUNT] = {
    0x2A, NO,   0x29, NO,   NO,   NO,   NO,   NO,   NO,   NO,    // 27-36: 27 X, 29 Z
    NO,   NO,   NO,   0x1C, 0x00, NO,   NO,   0x34, NO,   NO,    // 37-46: 40 Return, 41 Escape, 44 Space
    NO,   NO,   NO,   NO,   NO,   NO,   NO,   NO,   NO,   NO,    // 47-56
    NO,   0x62, 0x63, NO,   NO,   NO,   NO,   NO,   NO,   NO,    // 57-66: 58 F1, 59 F2
    0x6B, NO,   NO,   NO,   NO,   NO,   NO,   NO,   NO,   NO,    // 67-76: 67 F10
    NO,   NO,   0x48, 0x46, 0x4B, 0x43, NO,   NO,   NO,   NO,    // 77-86: 79-82 arrows
    NO,   NO,   NO,   0x4B, NO,   0x46, NO,   0x48, NO,   0x43,  // 87-96: keypad 2, 4, 6, 8
};
#undef NO

uint8_t host_scancode_to_pc98(int scancode) {
    int i = scancode - HOST_SCANCODE_FIRST;
    return i >= 0 && i < HOST_SCANCODE_COUNT ? host_scancode_map[i] : (uint8_t)HOST_KEY_UNMAPPED;
}

uint32_t host_gamepad_masks[128];
int host_gamepad_east;

static HostKeySink key_sink = pc98_key_changed;
static HostGodKey god_key = pc98_god_key;

void host_input_set_sinks(HostKeySink keys, HostGodKey god) {
    key_sink = keys ? keys : pc98_key_changed;
    god_key = god ? god : pc98_god_key;
}

void host_input_reset() {
    memset(host_gamepad_masks, 0, sizeof host_gamepad_masks);
    host_gamepad_east = 0;
}

// SDL scancodes of the front-end keys.
enum { SC_G = 10, SC_F5 = 62, SC_F6 = 63, SC_F7 = 64, SC_F9 = 66, SC_F11 = 68 };

// Carries out a front-end key; 0 when the scancode is none of them.
static int front_end_key(int scancode) {
    switch (scancode) {
    case SC_G: god_key(); return 1;
    case SC_F5: state_request(0); return 1;
    case SC_F6: state_select_slot(-1); return 1;
    case SC_F7: state_select_slot(+1); return 1;
    case SC_F9: state_request(1); return 1;
    case SC_F11: host_window_toggle_fullscreen(); return 1;
    }
    return 0;
}

void host_input_key(int scancode, int down, int repeat) {
    if (down && !repeat && front_end_key(scancode)) return;
    uint8_t code = host_scancode_to_pc98(scancode);
    if (code != HOST_KEY_UNMAPPED) key_sink(code, down ? 1 : 0);
}

// Sets or clears source bits of a key's mask; a change between zero and
// nonzero is a key change.
static void set_mask(uint8_t code, uint32_t bits, int on) {
    uint32_t old = host_gamepad_masks[code];
    uint32_t now = on ? old | bits : old & ~bits;
    host_gamepad_masks[code] = now;
    if ((old != 0) != (now != 0)) key_sink(code, now != 0);
}

// Up is held while the east button is down and left or right is held.
static void east_rule() {
    int on = host_gamepad_east && (host_gamepad_masks[0x46] || host_gamepad_masks[0x48]);
    set_mask(0x43, HOST_MASK_EAST, on);
}

// Keys of gamepad buttons 0-14 (SDL numbering); FFh ends a list.
static const uint8_t button_keys[HOST_GAMEPAD_BUTTONS][2] = {
    {0x29, 0xFF},  // 0 south: Z
    {0xFF, 0xFF},  // 1 east: the east modifier
    {0x2A, 0xFF},  // 2 west: X
    {0x29, 0x2A},  // 3 north: Z and X
    {0x00, 0xFF},  // 4 back: ESC
    {0xFF, 0xFF},  // 5 guide
    {0x1C, 0xFF},  // 6 start: RETURN
    {0xFF, 0xFF},  // 7 left stick
    {0xFF, 0xFF},  // 8 right stick
    {0x6B, 0xFF},  // 9 left shoulder: f.10
    {0x62, 0xFF},  // 10 right shoulder: f.1
    {0x43, 0xFF},  // 11 d-pad up: keypad 8
    {0x4B, 0xFF},  // 12 d-pad down: keypad 2
    {0x46, 0xFF},  // 13 d-pad left: keypad 4
    {0x48, 0xFF},  // 14 d-pad right: keypad 6
};

enum { BUTTON_EAST = 1, AXIS_LEFT_X = 0, AXIS_LEFT_Y = 1 };

void host_input_gamepad_button(int button, int down) {
    if (button == BUTTON_EAST) host_gamepad_east = down ? 1 : 0;
    if (button >= 0 && button < HOST_GAMEPAD_BUTTONS) {
        for (int k = 0; k < 2 && button_keys[button][k] != 0xFF; k++)
            set_mask(button_keys[button][k], 1u << button, down);
    }
    east_rule();
}

void host_input_gamepad_axis(int axis, int value) {
    if (axis == AXIS_LEFT_X) {
        set_mask(0x46, HOST_MASK_STICK, value < -HOST_STICK_THRESHOLD);
        set_mask(0x48, HOST_MASK_STICK, value > HOST_STICK_THRESHOLD);
    } else if (axis == AXIS_LEFT_Y) {
        set_mask(0x43, HOST_MASK_STICK, value < -HOST_STICK_THRESHOLD);
        set_mask(0x4B, HOST_MASK_STICK, value > HOST_STICK_THRESHOLD);
    }
    east_rule();
}

void host_input_gamepad_release_all() {
    host_gamepad_east = 0;
    for (int code = 0; code < 128; code++) {
        if (!host_gamepad_masks[code]) continue;
        host_gamepad_masks[code] = 0;
        key_sink((uint8_t)code, 0);
    }
}
