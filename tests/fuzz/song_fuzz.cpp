// Songs and voice files through the music driver, on the tests' synthetic
// driver image placed as its installation leaves it on the OPNA board: the
// song into the music area and the voice file into the voice area (as the
// game's loads leave them), the song started through the driver's INT 60h
// service 0, then one emulated second of the board's timer interrupts, which
// step every part through the song's byte code.
//
// Input: a little-endian word n, n song bytes (the byte before the song base,
// then the song), the rest the voice file; each cut to its area.
#include <string.h>
#include <unistd.h>

#include "runtime/pc98/pc98.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/kt_pmd.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace {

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
        kt_pmd_put_services(image, kt_pmd_services);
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
};

SongRig* rig;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    fuzz_watchdog(20);
    if (size < 2) return 0;
    if (!rig) rig = new SongRig;
    rig->begin();
    fuzz_watch(rig->cpu);
    pc98_clock.max_frames = pc98_clock.frame_counter + 200;
    size_t n = (size_t)(data[0] | data[1] << 8);
    if (n > size - 2) n = size - 2;
    uint16_t music = (uint16_t)(rig->word_at(PMD_MUSIC_AREA) - 1);
    uint16_t voice = rig->word_at(PMD_VOICE_AREA), effect = rig->word_at(PMD_EFFECT_AREA);
    rig->put(music, data + 2, n, (size_t)(voice - music));
    rig->put(voice, data + 2 + n, size - 2 - n, (size_t)(effect - voice));
    fuzz_guard(SongRig::play, rig);
    fuzz_watch(&fuzz_cpu);
    rig->end();
    return 0;
}
