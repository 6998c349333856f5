// The font and rhythm ROM files through their loaders. The first byte picks
// the ROM: even the kanji font (then a few glyph rows are read through the
// font ports), odd the rhythm ROM (then all six drums are keyed on and a
// tenth of a second of sound is made from it).
#include <stdlib.h>

#include "runtime/pc98/board.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/video.h"
#include "tests/fuzz/fuzz.h"

static void font(void*) {
    video_load_kanji_rom();
    for (int code = 0; code < 4; code++) {
        pc98_out8(&fuzz_cpu, 0xA1, (uint8_t)(0x30 + code));
        pc98_out8(&fuzz_cpu, 0xA3, (uint8_t)(0x21 + code));
        for (int row = 0; row < 16; row++) {
            pc98_out8(&fuzz_cpu, 0xA5, (uint8_t)row);
            pc98_in8(&fuzz_cpu, 0xA9);
        }
    }
}

static void rhythm(void*) {
    board_load_rhythm_rom();
    int64_t t = 1000000;
    const uint8_t writes[][2] = {{0x11, 0x3F}, {0x18, 0xDF}, {0x19, 0xDF}, {0x1A, 0xDF},
                                 {0x1B, 0xDF}, {0x1C, 0xDF}, {0x1D, 0xDF}, {0x10, 0x3F}};
    for (const auto& w : writes) {
        board_write(0, w[0], t);
        board_write(1, w[1], t);
        t += 1000;
    }
    board_catch_up(t + 100000000);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    if (size < 1) return 0;
    const char* path = fuzz_path("rom.bin");
    if (!fuzz_write(path, data + 1, size - 1)) return 0;
    const bool is_font = (data[0] & 1) == 0;
    setenv(is_font ? "KESTO_FONT_ROM" : "KESTO_RHYTHM_ROM", path, 1);
    fuzz_reset(nullptr, "86");
    fuzz_guard(is_font ? font : rhythm, nullptr);
    unsetenv("KESTO_FONT_ROM");
    unsetenv("KESTO_RHYTHM_ROM");
    return 0;
}
