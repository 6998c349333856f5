// Keyboard state: the held-key matrix and the 32-entry key buffer (31 usable).
#include "runtime/pc98/keyboard.h"

#include <string.h>

#include "runtime/core/log.h"
#include "runtime/core/state_stream.h"

// Keeps two views of key changes in one shared state: which keys are down now, and the order in
// which they went down. host_key_change feeds both, host_key_fifo_pop drains the ring, and the
// held queries read only the table. Equal indices mean an empty ring, so the writer stops one
// entry short of the reader.
KeyboardState host_keyboard;

void host_key_change(uint8_t code, int pressed) {
    if (code >= KEY_CODES) return;
    KeyboardState& k = host_keyboard;
    // A repeated press of a key still held adds nothing to the ring.
    if (pressed && !k.held[code]) {
        int next = (k.write_index + 1) % KEY_FIFO_SIZE;
        // With read_index 0 and write_index 31, next is 0: the press is dropped, yet the key still
        // becomes held below.
        if (next != k.read_index) {
            k.fifo[k.write_index] = code;
            k.write_index = next;
        }
    }
    k.held[code] = pressed ? 1 : 0;
}

void host_key_set_held(uint8_t code, int held) {
    if (code < KEY_CODES) host_keyboard.held[code] = held ? 1 : 0;
}

bool host_key_is_held(uint8_t code) { return code < KEY_CODES && host_keyboard.held[code]; }

// A group never straddles the end of the held table.
static_assert(KEY_CODES % 8 == 0, "key groups of eight");
uint8_t host_key_group_bits(uint8_t group) {
    // Group 17 gives 136, past the table, and answers 0; group 32 wraps to code 0.
    unsigned first = (unsigned)(group * 8) & 0xFFu;
    if (first >= KEY_CODES) return 0;
    const uint8_t* held = host_keyboard.held + first;
    unsigned bits = 0;
    for (unsigned i = 0; i < 8; i++) bits |= (unsigned)(held[i] != 0) << i;
    return (uint8_t)bits;
}

bool host_key_fifo_pop(uint8_t* out, int take) {
    KeyboardState& k = host_keyboard;
    if (k.read_index == k.write_index) return false;
    *out = k.fifo[k.read_index];
    if (take) k.read_index = (k.read_index + 1) % KEY_FIFO_SIZE;
    return true;
}

int host_keyboard_save_state(StateStream* stream) {
    KeyboardState& k = host_keyboard;
    state_io(stream, k.held, sizeof k.held);
    state_io(stream, k.fifo, sizeof k.fifo);
    state_io(stream, &k.read_index, 4);
    state_io(stream, &k.write_index, 4);
    if (!state_is_loading(stream)) return 1;
    // A loaded state is outside input: the indices address the buffer.
    int ok = k.read_index >= 0 && k.read_index < KEY_FIFO_SIZE && k.write_index >= 0 &&
             k.write_index < KEY_FIFO_SIZE;
    // Slots already popped are checked too, so one bad stale code refuses the load.
    for (int i = 0; ok && i < KEY_FIFO_SIZE; i++) ok = k.fifo[i] < KEY_CODES;
    if (!ok) {
        rt_log("state: keyboard state out of range (buffer indices %d, %d)", (int)k.read_index,
               (int)k.write_index);
        memset(&k, 0, sizeof k);
    }
    return ok;
}
