// The sound board's class: ymfm's interface around the one YM2608 it owns.
#pragma once
#include <stdint.h>
#include <stdio.h>

#include <vector>

#include "runtime/pc98/board.h"
#include "ymfm_opn.h"

// Chip clock and the length of one clock: 1e9 / 7,987,200 = 1,953,125 / 15,600 ns.
static const uint32_t BOARD_CHIP_CLOCK = 7987200;
static const uint64_t BOARD_CLOCK_NS_NUM = 1953125;
static const uint64_t BOARD_CLOCK_NS_DEN = 15600;
static const uint32_t BOARD_ADPCM_RAM_SIZE = 262144;
static const uint32_t BOARD_RHYTHM_ROM_SIZE = 8192;
// out_buffer is pushed once it holds more than this many bytes (1024 frames).
static const uint32_t BOARD_PUSH_BYTES = 4094;

// The one class of the runtime: ymfm's interface for the chip it owns.
class Board final : public ymfm::ymfm_interface {
public:
    Board();
    ~Board();

    void ymfm_set_timer(uint32_t timer, int32_t clocks) override;
    void ymfm_update_irq(bool asserted) override;
    uint8_t ymfm_external_read(ymfm::access_class type, uint32_t address) override;
    void ymfm_external_write(ymfm::access_class type, uint32_t address, uint8_t data) override;

    // Runs the chip up to machine time t (ns) and mixes its output.
    void generate_to(int64_t t);
    // Lets the chip's engine handle the expiry of timer k.
    void timer_expired(uint32_t k) { m_engine->engine_timer_expired(k); }

    ymfm::ym2608 opna_chip;
    uint32_t chip_rate;
    int64_t time_ns;
    int64_t timer_deadline_ns[2];
    uint8_t irq_line;
    uint8_t audio_out;
    uint8_t adpcm_started;
    uint16_t address_latch[2];
    uint32_t irq_edges;
    uint32_t timer_expiries[2];
    int64_t chip_position;
    int32_t accum_left, accum_right;
    int32_t accum_count;
    std::vector<uint8_t> adpcm_ram;
    uint8_t rhythm_rom[BOARD_RHYTHM_ROM_SIZE];
    uint8_t rhythm_present;  // 1 once a good rhythm ROM is loaded
    std::vector<int16_t> out_buffer;
    FILE* wav_file;
    uint32_t wav_frames;
};

