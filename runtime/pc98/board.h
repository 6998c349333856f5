// The sound board: a YM2608 (OPNA) synthesised by ymfm, run lazily on the
// machine's emulated time, mixed into 55,466 Hz 16-bit stereo for the host's
// audio stream and an optional WAV capture. The class itself is in
// board_chip.h, so that callers of these functions need no ymfm headers.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

struct StateStream;

class Board;
extern Board* board_instance;  // null without a board
extern int32_t opna_trace;     // -1 until the first register write looks it up
// What the SSG's I/O port A reads while the chip has it as input (register
// 0Eh): FFh, no joystick switch closed. A test seam; nothing else writes it.
extern uint8_t board_ssg_port_a;

// Register index: 0 address low bank (port 188h), 1 data low bank (18Ah),
// 2 address high bank (18Ch), 3 data high bank (18Eh). Times are machine ns.
void board_init();
void board_write(int index, uint8_t value, int64_t t);
uint8_t board_read(int index, int64_t t);
uint32_t board_irq_edges(int64_t t);
int64_t board_next_event();
void board_flush_audio();
uint32_t board_output_rate();
void board_set_audio_output(int flag);
// The board saver, both directions. Returns 0 when loaded data does not fit
// this board: a chip-state length other than this chip saves or longer than
// the bytes left (the stream's error flag is then set, as the rest cannot be
// read in step), a chip value the chip never holds, or clocks that disagree
// with each other or with the machine time (which the machine-core saver has
// loaded before); the board then keeps its state and a log line names the
// field.
int board_save_state(StateStream* stream);
// The same traversal through any transfer function (tests use their own);
// bytes_left: the payload bytes left when loading starts here; now_ns: the
// machine time the loaded board must agree with.
typedef void (*BoardFieldIo)(void* context, void* field, size_t bytes);
int board_state_fields(BoardFieldIo io, void* context, int loading, uint64_t bytes_left, int64_t now_ns);
// Bytes of the chip state that ymfm saves for this chip, and the offset in
// it of one named element ("fm.operator[5].env_state"; -1 when unknown), as
// the log lines of a refused load name them.
size_t board_chip_state_size();
long board_chip_field_offset(const char* name);
void board_load_rhythm_rom();
void board_write_wav_header(FILE* file, uint32_t rate, uint32_t frames);
void board_finish_wav();
// No board, as before board_init: a WAV being written is finished first.
void board_reset();
void board_print_stats();
// Expires every timer due by t, then generates up to t.
void board_catch_up(int64_t t);

// The mix, per chip sample and per group of three.
// The sums are taken in 64 bits, so that no chip output overflows them.
// SSG level: 18/100 of the chip's SSG output, truncating toward zero.
static inline int32_t board_ssg_level(int32_t ssg) { return (int32_t)((int64_t)ssg * 18 / 100); }
// A group sum plus one chip sample (FM and ADPCM, and the SSG level), held
// within int32.
static inline int32_t board_accumulate(int32_t sum, int32_t sample, int32_t ssg) {
    int64_t v = (int64_t)sum + sample + ssg;
    return (int32_t)(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}
// One output sample from the sum of a group of three: the average with a
// gain of 1.6, clamped to 16 bits.
static inline int16_t board_group_level(int32_t sum) {
    int64_t v = (int64_t)sum * 160 / 300;
    return (int16_t)(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
}
// Chip samples owed at time t: floor(t * rate / 1e9) without 64-bit overflow.
static inline int64_t board_samples_at(int64_t t, uint32_t rate) {
    const int64_t ns = 1000000000;
    int64_t q = t / ns, r = t % ns;
    if (r < 0) {
        q -= 1;
        r += ns;
    }
    return q * (int64_t)rate + r * (int64_t)rate / ns;
}
