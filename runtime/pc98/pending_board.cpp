// Weak minimal sound board until its own definitions land: a chip that
// reads 00h, never interrupts and has no timers.
#include <stdint.h>

#include "runtime/pc98/pc98.h"

__attribute__((weak)) void board_init() {}
__attribute__((weak)) void board_write(int, uint8_t, int64_t) {}
__attribute__((weak)) uint8_t board_read(int, int64_t) { return 0; }
__attribute__((weak)) uint32_t board_irq_edges(int64_t) { return 0; }
__attribute__((weak)) int64_t board_next_event() { return INT64_MAX; }
__attribute__((weak)) void board_flush_audio() {}
