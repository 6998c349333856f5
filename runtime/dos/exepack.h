// EXEPACK unpacker: turns an MZ file compressed by EXEPACK back into a plain
// MZ image with its relocation table, so the loader never runs the packer's
// stub. Every offset and count is taken from the file and checked against
// the input and output buffers before it is used.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Byte offsets inside the EXEPACK header.
enum {
    EXEPACK_REAL_IP = 0x00,
    EXEPACK_REAL_CS = 0x02,
    EXEPACK_BLOCK_LENGTH = 0x06,
    EXEPACK_REAL_SP = 0x08,
    EXEPACK_REAL_SS = 0x0A,
    EXEPACK_DEST_PARAGRAPHS = 0x0C,
    EXEPACK_SKIP_LENGTH = 0x0E,  // 18-byte form only
    EXEPACK_MAX_RELOCATIONS = 4096,
};

// The text that the relocation groups follow.
extern const char exepack_corrupt_text[];  // "Packed file is corrupt", 22 bytes
enum { EXEPACK_CORRUPT_TEXT_LENGTH = 22 };

// The EXEPACK header at (header paragraphs + initial CS) x 16, or null when
// the file is too short for one or "RB" stands neither at +10h nor at +0Eh.
const uint8_t* exepack_header(const uint8_t* image, size_t length);
// True for an MZ image of at least 28 bytes with an EXEPACK header.
bool exepack_detect(const uint8_t* image, size_t length);
// Writes the unpacked MZ image into out; its length, or 0 when the data is
// corrupt or the result does not fit in capacity bytes.
size_t exepack_unpack(const uint8_t* image, size_t length, uint8_t* out, size_t capacity);
