// The PC-98 keyboard as the BIOS sees it: held keys and a buffer of presses.
#pragma once
#include <stdint.h>

struct StateStream;

enum { KEY_CODES = 128, KEY_FIFO_SIZE = 32 };

struct KeyboardState {
    uint8_t held[KEY_CODES];  // nonzero while the key is held
    uint8_t fifo[KEY_FIFO_SIZE];  // codes of presses, oldest at read_index
    int32_t read_index;
    int32_t write_index;
};

extern KeyboardState host_keyboard;

// A key change: a new press enters the buffer (dropped when it is full).
void host_key_change(uint8_t code, int pressed);
// Stores the held value without touching the buffer.
void host_key_set_held(uint8_t code, int held);
bool host_key_is_held(uint8_t code);
// The held bits of key group g as the BIOS key sense gives them: bit i for
// code g * 8 + i, the code taken modulo 100h (codes 80h-FFh are never held).
uint8_t host_key_group_bits(uint8_t group);
// False when the buffer is empty; else the oldest code, removed when take is nonzero.
bool host_key_fifo_pop(uint8_t* out, int take);
// Saver, both directions: held (128 bytes), fifo (32), read index (4), write
// index (4). Returns 0 when loaded data is out of range (an index outside
// 0-31, a code of 80h or above): the keyboard is then emptied and the load is
// to be refused.
int host_keyboard_save_state(StateStream* stream);
