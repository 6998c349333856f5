// The music driver's image of the song target, which its seeds read too (to
// find the command bytes that name a handler).
#pragma once
#include <stdint.h>
#include <string.h>

#include "tests/support/kt_pmd.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/ja/pmdb2/pmdb2_entries.h"

namespace fuzz_song {

// The music driver's command tables are data of its image; the tests' image
// holds the handlers of the commands the tests use under their bytes. Every
// other slot of each part kind's table gets one more of the driver's command
// handlers (the entry list's cmd_ rows and the ADPCM part's own handlers,
// each kind's table those not named for another kind), so that the song's
// bytes reach the whole command set.
struct Handler {
    uint16_t off;
    const char* role;
};
#define SONG_HANDLER_ROW(p, seg, off, hex, role, ...) {off, #role},
inline const Handler driver_rows[] = {PMDB2_ENTRIES(SONG_HANDLER_ROW, pmdb2)};
#undef SONG_HANDLER_ROW

enum { FUZZ_SONG_TABLE_WORDS = 60 };
enum : uint16_t { ADPCM_HANDLERS_FROM = 0x02C8, ADPCM_HANDLERS_TO = 0x03A0 };

// The part kind a handler belongs to (0 FM, 1 SSG, 2 rhythm, 3 ADPCM;
// -1 every kind), or -2 when the row is no command handler.
inline int handler_kind(const Handler& h) {
    if (strncmp(h.role, "adpcm_", 6) == 0) return h.off >= ADPCM_HANDLERS_FROM && h.off < ADPCM_HANDLERS_TO ? 3 : -2;
    if (strncmp(h.role, "cmd_", 4) != 0) return -2;
    const char* r = h.role + 4;
    if (strncmp(r, "fm", 2) == 0) return 0;
    if (strncmp(r, "ssg", 3) == 0) return 1;
    if (strncmp(r, "rhythm", 6) == 0) return 2;
    if (strncmp(r, "adpcm", 5) == 0) return 3;
    return -1;
}

inline void fill_command_tables(KtImage& image) {
    const uint16_t tables[4] = {PMD_FM_COMMAND_TABLE, PMD_SSG_COMMAND_TABLE, PMD_RHYTHM_COMMAND_TABLE,
                                PMD_ADPCM_COMMAND_TABLE};
    for (int kind = 0; kind < 4; kind++) {
        uint16_t t = tables[kind];
        auto word = [&](int i) {
            return (uint16_t)(kt_image_at(image, (uint16_t)(t + 2 * i)) |
                              kt_image_at(image, (uint16_t)(t + 2 * i + 1)) << 8);
        };
        size_t next = 0, rows = sizeof driver_rows / sizeof driver_rows[0];
        for (int i = 0; i < FUZZ_SONG_TABLE_WORDS; i++) {
            if (word(i)) continue;
            for (; next < rows; next++) {
                const Handler& h = driver_rows[next];
                int k = handler_kind(h);
                if (k == -2 || (k >= 0 && k != kind)) continue;
                bool present = false;
                for (int j = 0; j < FUZZ_SONG_TABLE_WORDS; j++) present |= word(j) == h.off;
                if (!present) break;
            }
            if (next == rows) break;
            kt_image_put(image, (uint16_t)(t + 2 * i), {(uint8_t)driver_rows[next].off, (uint8_t)(driver_rows[next].off >> 8)});
            next++;
        }
    }
}

// Part number, record index (bit 7: the rhythm section), channel, kind.
inline const uint8_t MASK_ROWS[][4] = {{0, 0, 1, 0}, {1, 1, 2, 0}, {2, 2, 3, 0}, {3, 3, 1, 1}, {4, 4, 2, 1},
                                {5, 5, 3, 1}, {6, 6, 1, 2}, {7, 7, 2, 2}, {9, 9, 0, 3}, {11, 0x80, 0, 0}};

}  // namespace fuzz_song

// The tests' image of the music driver with the song target's tables: the
// command tables filled, the effect routines in the service tables' empty
// slots (AH = 03h the effect request 059Bh, 04h its stop 06AFh, 0Ch the
// ADPCM effect 279Ah, 0Dh and 0Fh the FM effect's start and stop 284Eh and
// 28B0h), the part-mask rows of every part kind.
inline KtImage fuzz_song_image() {
    using namespace fuzz_song;
    KtImage image = kt_pmd_image();
    kt_pmd_put_fm_tables(image);
    kt_pmd_put_ssg_periods(image);
    kt_pmd_put_pitch_commands(image);
    kt_pmd_put_song_commands(image);
    kt_pmd_put_loop_commands(image);
    kt_pmd_put_pcm_links(image);
    kt_pmd_put_services(image, kt_pmd_services);
    kt_pmd_put_services(image, {{0x03, 0x059B}, {0x04, 0x06AF}, {0x0C, 0x279A}, {0x0D, 0x284E}, {0x0F, 0x28B0}});
    for (const auto& row : MASK_ROWS) kt_image_put(image, (uint16_t)(PMD_PART_MASK_TABLE + 3 * row[0]), {row[1], row[2], row[3]});
    fill_command_tables(image);
    return image;
}

// The command byte whose slot in a command table (PMD_FM_COMMAND_TABLE ...)
// of `image` names `handler`; 0 when none does.
inline uint8_t fuzz_song_command(const KtImage& image, uint16_t table, uint16_t handler) {
    for (int i = 0; i < fuzz_song::FUZZ_SONG_TABLE_WORDS; i++)
        if ((kt_image_at(image, (uint16_t)(table + 2 * i)) | kt_image_at(image, (uint16_t)(table + 2 * i + 1)) << 8) == handler)
            return (uint8_t)(0xFF - i);
    return 0;
}
