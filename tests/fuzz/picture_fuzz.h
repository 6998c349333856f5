// What the picture target and its seeds share: the memory of one decoder
// call and the decoder image, both those of the decoders' own tests.
#pragma once
#include "tests/translated/picdec_rig.h"

enum : uint16_t {
    FUZZ_PIC_DEC = picrig::DEC,
    FUZZ_PIC_FILE = picrig::PIC,
    FUZZ_PIC_BUF = picrig::BUF,
    FUZZ_PIC_PAL = picrig::PAL,
    FUZZ_PIC_STACK = picrig::STK,
};
// The picture's room: up to the plane buffers.
enum : size_t { FUZZ_PIC_FILE_MAX = (size_t)(picrig::BUF - picrig::PIC) << 4 };

// The encoder's options that the decoder image matches.
inline KtPicOptions fuzz_picture_options(const PicdecLayout* lay) { return picrig::rig_options(lay); }

inline KtPicBytes fuzz_picture_decoder(const PicdecLayout* lay, uint16_t size) {
    return picrig::rig_image(lay, size, fuzz_picture_options(lay));
}
