// The sound drivers' data, on the tests' synthetic driver images placed as
// their installations leave them on the OPNA board, then one emulated second
// of the timer and board interrupts:
// - a song and a voice file through the music driver: the song into the
//   music area and the voice file into the voice area (as the game's loads
//   leave them), the song started through INT 60h service 0; the board's
//   timer steps every part through the song's byte code;
// - an effect file through the effect driver (the PCM driver resident): the
//   file in its data buffer, effects started through INT 64h service 01h;
// - a PCM sample through the PCM driver's start service (INT 63h AH=01h or
//   03h) and its playback interrupt.
//
// Input: a selector byte s; s mod 3 chooses:
// 0: a little-endian word n, n song bytes (the byte before the song base,
//    then the song), the rest the voice file; each cut to its area;
// 1: a count c (mod 8) of effects (effect numbers 0 to c - 1 started in turn), the
//    rest the effect file, cut to the buffer;
// 2: the rate divisor (AL), the attenuation (BL), the byte count (CX, a
//    little-endian word), the rest the sample at offset 0 of a 64 KB segment;
//    AH = 03h (linked to the music driver) when bit 7 of s is set, else 01h.
#include <string.h>
#include <unistd.h>

#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/kt_pdr.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_pps.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/ja/pmdb2/pmdb2_entries.h"
#include "translated/ja/ppsdrv/ppsdrv.h"

namespace {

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
const Handler driver_rows[] = {PMDB2_ENTRIES(SONG_HANDLER_ROW, pmdb2)};
#undef SONG_HANDLER_ROW

enum { TABLE_WORDS = 60 };
enum : uint16_t { ADPCM_HANDLERS_FROM = 0x02C8, ADPCM_HANDLERS_TO = 0x03A0 };

// The part kind a handler belongs to (0 FM, 1 SSG, 2 rhythm, 3 ADPCM;
// -1 every kind), or -2 when the row is no command handler.
int handler_kind(const Handler& h) {
    if (strncmp(h.role, "adpcm_", 6) == 0) return h.off >= ADPCM_HANDLERS_FROM && h.off < ADPCM_HANDLERS_TO ? 3 : -2;
    if (strncmp(h.role, "cmd_", 4) != 0) return -2;
    const char* r = h.role + 4;
    if (strncmp(r, "fm", 2) == 0) return 0;
    if (strncmp(r, "ssg", 3) == 0) return 1;
    if (strncmp(r, "rhythm", 6) == 0) return 2;
    if (strncmp(r, "adpcm", 5) == 0) return 3;
    return -1;
}

void fill_command_tables(KtImage& image) {
    const uint16_t tables[4] = {PMD_FM_COMMAND_TABLE, PMD_SSG_COMMAND_TABLE, PMD_RHYTHM_COMMAND_TABLE,
                                PMD_ADPCM_COMMAND_TABLE};
    for (int kind = 0; kind < 4; kind++) {
        uint16_t t = tables[kind];
        auto word = [&](int i) {
            return (uint16_t)(kt_image_at(image, (uint16_t)(t + 2 * i)) |
                              kt_image_at(image, (uint16_t)(t + 2 * i + 1)) << 8);
        };
        size_t next = 0, rows = sizeof driver_rows / sizeof driver_rows[0];
        for (int i = 0; i < TABLE_WORDS; i++) {
            if (word(i)) continue;
            for (; next < rows; next++) {
                const Handler& h = driver_rows[next];
                int k = handler_kind(h);
                if (k == -2 || (k >= 0 && k != kind)) continue;
                bool present = false;
                for (int j = 0; j < TABLE_WORDS; j++) present |= word(j) == h.off;
                if (!present) break;
            }
            if (next == rows) break;
            kt_image_put(image, (uint16_t)(t + 2 * i), {(uint8_t)driver_rows[next].off, (uint8_t)(driver_rows[next].off >> 8)});
            next++;
        }
    }
}

struct SongRig : KtPmdTest {
    using KtPmdTest::cpu;
    using KtPmdTest::word_at;
    void TestBody() override {}
    void begin() {
        SetUp();
        seg = 0;  // placed anew on the machine just reset
        image = kt_pmd_image();
        kt_pmd_put_fm_tables(image);
        kt_pmd_put_ssg_periods(image);
        kt_pmd_put_pitch_commands(image);
        kt_pmd_put_song_commands(image);
        kt_pmd_put_loop_commands(image);
        kt_pmd_put_pcm_links(image);
        kt_pmd_put_services(image, kt_pmd_services);
        fill_command_tables(image);
        place();
    }
    void end() {
        TearDown();
        fuzz_remove_dir(game_dir.c_str());
        fuzz_remove_dir(save_dir.c_str());
    }
    // Bytes into the driver's segment at off, at most `room` of them.
    void put(uint16_t off, const uint8_t* data, size_t n, size_t room) {
        if (n > room) n = room;
        memcpy(cpu->mem + kt_lin(seg, off), data, n);
    }
    static void play(void* arg) {
        SongRig* r = (SongRig*)arg;
        r->cpu->ax = 0x0000;  // service 0: the song's start
        r->cpu->flags = 0x0002;
        r->int60();
        r->run_ns(1000000000);
    }

    // The PCM driver resident with a level table of its own, and the effect
    // driver with a data buffer of `buffer` bytes.
    ModuleDescriptor pdr_twin, pps_twin;
    uint16_t pps = 0;
    void drivers(uint16_t buffer) {
        uint8_t levels[256];
        for (int i = 0; i < 256; i++) levels[i] = (uint8_t)(i * 7 + 3);
        kt_pdr_place(cpu, kt_pdr_image(levels), &pdr_twin);
        pps = kt_pps_place(cpu, kt_pps_image(buffer), &pps_twin, PPS_BUFFER_FILE);
        cpu->cs = cpu->ds = cpu->es = cpu->ss = 0x0700;  // a caller
        cpu->sp = 0xFF00;
        cpu->flags = 0x0202;
    }
    // A software interrupt from the caller, its return slots kept.
    void int_from_caller(uint8_t n) {
        uint16_t ip = cpu->ret_ip, cs = cpu->ret_cs;
        dos_int(cpu, n);
        cpu->ret_ip = ip;
        cpu->ret_cs = cs;
    }
    int effects = 0;
    static void play_effects(void* arg) {
        SongRig* r = (SongRig*)arg;
        // Each effect in turn, a fifth of a second apart.
        for (int n = 0; n < r->effects; n++) {
            r->cpu->ax = (uint16_t)(0x0100 | n);
            r->cpu->bx = 0;
            r->int_from_caller(0x64);
            r->run_ns(200000000);
        }
        r->run_ns(1000000000);
    }
    uint16_t pcm_ax = 0, pcm_bx = 0, pcm_cx = 0, sample = 0;
    static void play_sample(void* arg) {
        SongRig* r = (SongRig*)arg;
        r->cpu->ax = r->pcm_ax;
        r->cpu->bx = r->pcm_bx;
        r->cpu->cx = r->pcm_cx;
        r->cpu->dx = 0;
        r->cpu->es = r->sample;
        r->int_from_caller(0x63);
        r->run_ns(1000000000);
    }
};

enum : uint16_t { EFFECT_BUFFER = 0x0400 };

SongRig* rig;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    fuzz_watchdog(20);
    if (size < 3) return 0;
    if (!rig) rig = new SongRig;
    rig->begin();
    fuzz_watch(rig->cpu);
    pc98_clock.max_frames = pc98_clock.frame_counter + 200;
    uint8_t selector = data[0];
    data++;
    size--;
    switch (selector % 3) {
    case 0: {
        size_t n = (size_t)(data[0] | data[1] << 8);
        if (n > size - 2) n = size - 2;
        uint16_t music = (uint16_t)(rig->word_at(PMD_MUSIC_AREA) - 1);
        uint16_t voice = rig->word_at(PMD_VOICE_AREA), effect = rig->word_at(PMD_EFFECT_AREA);
        rig->put(music, data + 2, n, (size_t)(voice - music));
        rig->put(voice, data + 2 + n, size - 2 - n, (size_t)(effect - voice));
        fuzz_guard(SongRig::play, rig);
        break;
    }
    case 1: {
        rig->drivers(EFFECT_BUFFER);
        rig->effects = data[0] % 8;
        size_t n = size - 1 < EFFECT_BUFFER ? size - 1 : EFFECT_BUFFER;
        memcpy(rig->cpu->mem + kt_lin(rig->pps, PPS_BUFFER_FILE), data + 1, n);
        fuzz_guard(SongRig::play_effects, rig);
        break;
    }
    default: {
        if (size < 4) break;
        rig->drivers(EFFECT_BUFFER);
        rig->pcm_ax = (uint16_t)((selector & 0x80 ? 0x0300 : 0x0100) | data[0]);
        rig->pcm_bx = data[1];
        rig->pcm_cx = (uint16_t)(data[2] | data[3] << 8);
        rig->sample = dos_lower_mem_top(0x1000);
        size_t n = size - 4 < 0x10000 ? size - 4 : 0x10000;
        memcpy(rig->cpu->mem + kt_lin(rig->sample, 0), data + 4, n);
        fuzz_guard(SongRig::play_sample, rig);
        break;
    }
    }
    fuzz_watch(&fuzz_cpu);
    rig->end();
    return 0;
}
