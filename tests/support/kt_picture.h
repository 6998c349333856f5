// A picture encoder for the game's two picture formats, written from their
// descriptions: MAG (the main program's pictures, decoded by "MAGLOAD.COM")
// and MGX (the opening's, decoded by "DEVIRER.ERA"). Both are a signature, a
// comment ended by 1Ah, an 80-byte header with the palette and three streams:
// flag A (one bit per flag byte), flag B (bytes XORed into the flag line) and
// units (MGX: planar 4-pixel words; MAG: pixel pairs of 4-bit pixels). A flag
// nibble 0 takes the next stream unit, n = 1-15 copies the unit at reference
// position n from the decoder's ring of the last 16 lines.
//
// The encoder simulates that ring, so it can take units from references that
// reach lines decoded by an earlier call (the ring is never cleared).
#pragma once
#include <stdint.h>

#include <functional>
#include <string>
#include <vector>

typedef std::vector<uint8_t> KtPicBytes;

// 16-colour pixels, whole 8-pixel columns: width a multiple of 8.
struct KtPicPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> px;  // px[y * width + x], 0-15
    uint8_t at(int x, int y) const { return px[(size_t)y * width + x]; }
};
KtPicPixels kt_pixels(int width, int height, const std::function<uint8_t(int x, int y)>& colour);

// The byte of plane p (bit p of each colour) for the 8 pixels of column c of line y.
uint8_t kt_pixels_plane_byte(const KtPicPixels& pic, int plane, int column, int y);

// A decoder's reference table entry for the unit dy lines up and dx units to
// the left, for a ring based at ring_base.
uint16_t kt_pic_ref(uint16_t ring_base, int dy, int dx);

// The expansion tables of a MAG decoder: the unit of a pixel pair (first byte
// f, second byte s) is first[f] | second[s].
uint16_t kt_mag_expand_first(uint8_t f);
uint16_t kt_mag_expand_second(uint8_t s);

struct KtPicOptions {
    bool mag = true;
    uint8_t signature[8] = {'K', 'T', 'P', 'I', 'C', '-', '0', '1'};
    std::string comment = "kt picture";  // free bytes before the 1Ah (no 00h, no 1Ah)
    uint8_t mode = 0;                    // header byte 03h
    uint16_t x1 = 0, y1 = 0, x2 = 639, y2 = 399;
    uint8_t palette[48] = {};
    uint16_t ring_base = 0;    // image offset of the decoder's ring
    uint16_t table[16] = {};   // the decoder's reference table
    bool use_refs = true;      // false: every unit from the stream (else the highest
                               // reference position that holds the unit)
    // The ring as the call finds it (16384 bytes); empty: unknown, and no
    // reference reaches a unit this call has not written.
    KtPicBytes ring_before;
    uint32_t unit_gap = 0;  // bytes between the flag-B stream and the unit stream
    // Flag bytes (line, column) that get a flag-B byte even when unchanged.
    std::function<bool(int line, int column)> empty_xor;
};

struct KtPicEncoded {
    KtPicBytes file;
    uint32_t header_at = 0;        // file offset of the first header byte
    uint32_t units_offset = 0;     // header-relative offset of the unit stream
    std::vector<uint32_t> unit_bytes;  // unit-stream bytes consumed after each line
    int ref_uses[16] = {};         // units taken from each reference position
    int stream_units = 0;
    int flag_b_bytes = 0;
    KtPicBytes ring_after;         // the ring after the decode
};

// Encodes the lines of pic (one decoded line each) with the header of opt.
KtPicEncoded kt_pic_encode(const KtPicPixels& pic, const KtPicOptions& opt);
