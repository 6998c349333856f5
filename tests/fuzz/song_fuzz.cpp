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
// - a song, a voice file and FM effect data through the music driver with
//   the effect and PCM drivers resident, and calls of the three drivers'
//   services while the song plays, as the game's programs make them
//   (effects, the PCM driver's linked starts that mask the song's parts,
//   fades, pause and resume, the memo texts, the skip to a bar, the masks).
//
// The service tables name the driver's effect routines in the slots that
// the tests' image leaves empty: AH = 03h the effect request (059Bh), 04h
// its stop (06AFh), 0Ch the ADPCM effect (279Ah), 0Dh and 0Fh the FM
// effect's start and stop (284Eh, 28B0h).
//
// Input: a selector byte s; s mod 3 chooses:
// 0: a little-endian word n, n song bytes (the byte before the song base,
//    then the song), the rest the voice file; each cut to its area. With
//    bit 7 of s set: the word n and the song, a word v and v bytes of the
//    voice file, a word e and e bytes of the effect area, then at most 16
//    calls of 10 bytes: a wait before the call (in 1/512 s), the vector
//    (its value mod 3: INT 60h, 64h, 63h), AX, BX, CX and DX (words); DS is
//    the caller's, ES the segment of the song bytes (a sample for INT 63h).
//    INT 60h AH = 13h and 14h (the hooks, which far-call the caller's code)
//    are left out. The play goes on for a second after the last call;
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
#include "tests/fuzz/song_fuzz.h"

namespace {

enum { CALLS_MAX = 16, CALL_BYTES = 10 };

struct SongRig : KtPmdTest {
    using KtPmdTest::cpu;
    using KtPmdTest::word_at;
    using KtPmdTest::seg;
    void TestBody() override {}
    void begin() {
        SetUp();
        seg = 0;  // placed anew on the machine just reset
        image = fuzz_song_image();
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
    // The calls of a song's play (selector 0 with bit 7).
    struct Call {
        uint8_t wait, vector;
        uint16_t ax, bx, cx, dx;
    };
    Call calls[CALLS_MAX];
    int call_count = 0;
    uint16_t caller_es = 0;
    static void play_calls(void* arg) {
        SongRig* r = (SongRig*)arg;
        r->cpu->ax = 0x0000;
        r->cpu->flags = 0x0202;
        r->int_from_caller(0x60);
        for (int i = 0; i < r->call_count; i++) {
            const Call& c = r->calls[i];
            r->run_ns((int64_t)c.wait * 1000000000 / 512);
            static const uint8_t vectors[3] = {0x60, 0x64, 0x63};
            uint8_t v = vectors[c.vector % 3];
            if (v == 0x60 && (c.ax >> 8 == 0x13 || c.ax >> 8 == 0x14)) continue;
            r->cpu->ax = c.ax;
            r->cpu->bx = c.bx;
            r->cpu->cx = c.cx;
            r->cpu->dx = c.dx;
            r->cpu->ds = 0x0700;
            r->cpu->es = r->caller_es;
            r->int_from_caller(v);
            r->cpu->ds = r->cpu->es = 0x0700;
        }
        r->run_ns(1000000000);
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

// The effect driver's data buffer; the FM effect data of a song with calls,
// well clear of the effect area's tail, where the tests' image logs its
// voice loads; the frame limit of such a song (its calls' waits and the
// second after them).
enum : uint16_t { EFFECT_BUFFER = 0x0400, EFFECT_DATA = 0x0400, CALLS_FRAMES = 600 };

SongRig* rig;

// Selector 0: the song, the rest the voice file.
void song_alone(const uint8_t* data, size_t size) {
    size_t n = (size_t)(data[0] | data[1] << 8);
    if (n > size - 2) n = size - 2;
    uint16_t music = (uint16_t)(rig->word_at(PMD_MUSIC_AREA) - 1);
    uint16_t voice = rig->word_at(PMD_VOICE_AREA), effect = rig->word_at(PMD_EFFECT_AREA);
    rig->put(music, data + 2, n, (size_t)(voice - music));
    rig->put(voice, data + 2 + n, size - 2 - n, (size_t)(effect - voice));
    fuzz_guard(SongRig::play, rig);
}

// Selector 0 with bit 7: the song, the voice file and the effect area, each
// a word and its bytes (a length past the input's end takes what is there),
// then the calls.
void song_with_calls(const uint8_t* data, size_t size) {
    const uint8_t* p = data;
    const uint8_t* e = data + size;
    auto part = [&](const uint8_t** at) {
        size_t k = e - p >= 2 ? (size_t)(p[0] | p[1] << 8) : 0;
        p += e - p >= 2 ? 2 : e - p;
        if (k > (size_t)(e - p)) k = (size_t)(e - p);
        *at = p;
        p += k;
        return k;
    };
    const uint8_t *song, *voices, *effects;
    size_t n = part(&song), v = part(&voices), fx = part(&effects);
    uint16_t music = (uint16_t)(rig->word_at(PMD_MUSIC_AREA) - 1);
    uint16_t voice = rig->word_at(PMD_VOICE_AREA), effect = rig->word_at(PMD_EFFECT_AREA);
    rig->drivers(EFFECT_BUFFER);
    rig->put(music, song, n, (size_t)(voice - music));
    rig->put(voice, voices, v, (size_t)(effect - voice));
    rig->put(effect, effects, fx, EFFECT_DATA);
    rig->caller_es = (uint16_t)(rig->seg + (music >> 4));
    rig->call_count = 0;
    for (; e - p >= CALL_BYTES && rig->call_count < CALLS_MAX; p += CALL_BYTES)
        rig->calls[rig->call_count++] = {p[0], p[1], (uint16_t)(p[2] | p[3] << 8), (uint16_t)(p[4] | p[5] << 8),
                                         (uint16_t)(p[6] | p[7] << 8), (uint16_t)(p[8] | p[9] << 8)};
    pc98_clock.max_frames = pc98_clock.frame_counter + CALLS_FRAMES;
    fuzz_guard(SongRig::play_calls, rig);
}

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
    case 0:
        if (selector & 0x80)
            song_with_calls(data, size);
        else
            song_alone(data, size);
        break;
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
