#include "runtime/dos/exepack.h"

#include <string.h>

const char exepack_corrupt_text[] = "Packed file is corrupt";

static uint16_t rd16(const uint8_t* p) { return (uint16_t)(p[0] | (p[1] << 8)); }
static void wr16(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

static bool has_rb(const uint8_t* p) { return p[0] == 'R' && p[1] == 'B'; }

const uint8_t* exepack_header(const uint8_t* image, size_t length) {
    if (length < 0x18) return nullptr;
    size_t at = ((size_t)rd16(image + 0x08) + rd16(image + 0x16)) * 16;
    if (at + 18 > length) return nullptr;
    const uint8_t* h = image + at;
    if (has_rb(h + 0x10) || has_rb(h + 0x0E)) return h;
    return nullptr;
}

bool exepack_detect(const uint8_t* image, size_t length) {
    return length > 27 && image[0] == 'M' && image[1] == 'Z' && exepack_header(image, length);
}

// Walks the 16 relocation groups that start at byte `at` of the image, taking
// at most EXEPACK_MAX_RELOCATIONS entries. With `table` set, writes each as
// offset and segment words. Returns the number taken, or -1 when the groups
// run past the end of the image.
static int read_relocations(const uint8_t* image, size_t length, size_t at, uint8_t* table) {
    int taken = 0;
    for (int group = 0; group < 16 && taken < EXEPACK_MAX_RELOCATIONS; group++) {
        if (at + 2 > length) return -1;
        unsigned count = rd16(image + at);
        at += 2;
        for (unsigned i = 0; i < count && taken < EXEPACK_MAX_RELOCATIONS; i++) {
            if (at + 2 > length) return -1;
            if (table) {
                wr16(table + 4 * taken, rd16(image + at));
                wr16(table + 4 * taken + 2, (uint32_t)group * 0x1000);
            }
            at += 2;
            taken++;
        }
    }
    return taken;
}

size_t exepack_unpack(const uint8_t* image, size_t length, uint8_t* out, size_t capacity) {
    const uint8_t* h = exepack_header(image, length);
    if (!h) return 0;
    size_t header_bytes = (size_t)rd16(image + 0x08) * 16;
    size_t code_bytes = (size_t)rd16(image + 0x16) * 16;
    size_t header_at = header_bytes + code_bytes;
    // Skip length: 1 in the 16-byte form, else the word before "RB".
    long skip = has_rb(h + 0x10) ? (long)rd16(h + EXEPACK_SKIP_LENGTH) : 1;

    size_t block = length - header_at;
    if (rd16(h + EXEPACK_BLOCK_LENGTH) < block) block = rd16(h + EXEPACK_BLOCK_LENGTH);
    if (block <= 21) return 0;
    size_t text_at = 0;
    bool found = false;
    for (size_t i = 0; i + EXEPACK_CORRUPT_TEXT_LENGTH <= block; i++) {
        if (memcmp(h + i, exepack_corrupt_text, EXEPACK_CORRUPT_TEXT_LENGTH) == 0) {
            text_at = i;
            found = true;
            break;
        }
    }
    if (!found) return 0;
    size_t groups_at = header_at + text_at + EXEPACK_CORRUPT_TEXT_LENGTH;
    int relocations = read_relocations(image, length, groups_at, nullptr);
    if (relocations < 0) return 0;

    size_t new_header = (28 + 4 * (size_t)relocations + 15) & ~(size_t)15;
    size_t dest_bytes = (size_t)rd16(h + EXEPACK_DEST_PARAGRAPHS) * 16;
    size_t total = dest_bytes + new_header;
    if (total > capacity) return 0;

    // The packed data: the code segment up to the packer's own stub.
    long packed = (long)code_bytes - (skip - 1) * 16;
    if (packed <= 0 || (size_t)packed > dest_bytes) return 0;
    if (header_bytes + (size_t)packed > length) return 0;
    uint8_t* area = out + new_header;
    memset(area, 0, dest_bytes);
    memcpy(area, image + header_bytes, (size_t)packed);

    // Commands are read from the end backwards and expand towards the end of
    // the area; W never falls below P, so unread input is never overwritten.
    size_t p = (size_t)packed;
    size_t w = dest_bytes;
    for (int i = 0; i < 16 && p > 0 && area[p - 1] == 0xFF; i++) p--;
    while (p > 2) {
        uint8_t command = area[p - 1];
        size_t count = (size_t)(area[p - 3] | (area[p - 2] << 8));
        if ((command & 0xFE) == 0xB0) {
            if (p < 4 || count > w) return 0;
            uint8_t fill = area[p - 4];
            w -= count;
            memset(area + w, fill, count);
            p -= 4;
        } else if ((command & 0xFE) == 0xB2) {
            if (count > w || count + 3 > p) return 0;
            size_t src = p - 3 - count;
            size_t dst = w - count;
            // Byte by byte from the top: the ranges may overlap, the target above.
            for (size_t k = count; k-- > 0;) area[dst + k] = area[src + k];
            w -= count;
            p -= count + 3;
        } else {
            return 0;
        }
        if (w < p) return 0;
        if (command & 1) {
            memset(out, 0, new_header);
            out[0] = 'M';
            out[1] = 'Z';
            wr16(out + 0x02, (uint32_t)(total & 0x1FF));
            wr16(out + 0x04, (uint32_t)((total + 511) >> 9));
            wr16(out + 0x06, (uint32_t)relocations);
            wr16(out + 0x08, (uint32_t)(new_header >> 4));
            wr16(out + 0x0A, rd16(image + 0x0A));
            wr16(out + 0x0C, rd16(image + 0x0C));
            wr16(out + 0x0E, rd16(h + EXEPACK_REAL_SS));
            wr16(out + 0x10, rd16(h + EXEPACK_REAL_SP));
            wr16(out + 0x14, rd16(h + EXEPACK_REAL_IP));
            wr16(out + 0x16, rd16(h + EXEPACK_REAL_CS));
            wr16(out + 0x18, 28);
            read_relocations(image, length, groups_at, out + 28);
            return total;
        }
    }
    return 0;
}
