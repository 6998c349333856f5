// Picture files through the game's two picture decoders, far-called as their
// callers call them: the main program's MAG decoder (into VRAM through the
// GRCG, or into plane buffers, with the palette handed out) and the opening's
// packed-picture decoder. The decoder image is the tests' synthetic one (its
// signature and reference table those of the picture encoder's options), so
// a picture from the encoder decodes whole; the fuzzed file is every header
// field and stream behind it.
//
// Input: byte 0 bit 0 the decoder (0 MAG, 1 the opening's), bit 1 the
// destination (0 VRAM, 1 plane buffers); byte 1 AH (the MAG plane mask);
// then the picture file, placed at the start of the caller's segment.
#include <string.h>

#include "runtime/pc98/pc98.h"
#include "tests/fuzz/fuzz.h"
#include "tests/fuzz/picture_fuzz.h"
#include "tests/support/kt.h"
#include "translated/ja/devirer/devirer.h"
#include "translated/ja/magload/magload.h"

struct Call {
    TranslatedFn entry;
    uint16_t ax;
};

static void decode(void* arg) {
    const Call* c = (const Call*)arg;
    CpuState& cpu = fuzz_cpu;
    cpu.ax = c->ax;
    cpu.bx = FUZZ_PIC_BUF;
    cpu.cx = 0;
    cpu.dx = 0;
    cpu.si = 0;
    cpu.di = 0x0010;
    cpu.bp = 0;
    cpu.ds = FUZZ_PIC_FILE;
    cpu.es = FUZZ_PIC_PAL;
    cpu.ss = FUZZ_PIC_STACK;
    cpu.sp = 0xFFF0;
    cpu.flags = 0x0002;
    kt_far_call(cpu, FUZZ_PIC_DEC, c->entry);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    fuzz_watchdog(20);
    if (size < 2) return 0;
    bool mag = !(data[0] & 1);
    size_t file = size - 2;
    if (file > FUZZ_PIC_FILE_MAX) file = FUZZ_PIC_FILE_MAX;
    fuzz_reset(nullptr, "none");
    // A decoder that polls for ever on bad data ends at the frame limit.
    pc98_clock.max_frames = 600;
    const PicdecLayout* lay = mag ? &magload_layout : &mgxload_layout;
    KtBytes image = fuzz_picture_decoder(lay, mag ? MAGLOAD_IMAGE_END : MGXLOAD_IMAGE_END);
    kt_poke_bytes(fuzz_cpu, (uint32_t)FUZZ_PIC_DEC << 4, image);
    memcpy(fuzz_cpu.mem + ((uint32_t)FUZZ_PIC_FILE << 4), data + 2, file);
    Call c = {mag ? magload_0000 : mgxload_0000, (uint16_t)(data[1] << 8 | ((data[0] >> 1) & 1))};
    fuzz_guard(decode, &c);
    return 0;
}
