// Keyboard state: the held-key matrix and the 32-entry key buffer (31 usable).
#include "runtime/host/keyboard.h"

// Key changes set a held flag per code and queue fresh presses in a ring that is read oldest
// first.
KeyboardState host_keyboard;

void host_key_change(uint8_t code, int pressed) {
    if (code >= KEY_CODES) return;
    KeyboardState& k = host_keyboard;
    if (pressed && !k.held[code]) {
        int next = (k.write_index + 1) % KEY_FIFO_SIZE;
        // Equal indexes mean empty, so one slot stays free: with read at 0 and write at 31, the
        // press is dropped yet still marked held.
        if (next != k.read_index) {
            k.fifo[k.write_index] = code;
            k.write_index = next;
        }
    }
    k.held[code] = pressed ? 1 : 0;
}

// Leaves the buffer alone; a later press of a code marked held here is not queued.
void host_key_set_held(uint8_t code, int held) {
    if (code < KEY_CODES) host_keyboard.held[code] = held ? 1 : 0;
}

bool host_key_is_held(uint8_t code) { return code < KEY_CODES && host_keyboard.held[code]; }

bool host_key_fifo_pop(uint8_t* out, int take) {
    KeyboardState& k = host_keyboard;
    if (k.read_index == k.write_index) return false;
    *out = k.fifo[k.read_index];
    if (take) k.read_index = (k.read_index + 1) % KEY_FIFO_SIZE;
    return true;
}
