// Disk images: reading an image whole, the D88 track table, the HDI header
// with its PC-98 partition table, and mounting the FAT volume inside.
#include "runtime/dos/disk.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "runtime/core/log.h"
#include "runtime/dos/gamesrc.h"


// The length test keeps the suffix pointer inside the name and also makes a bare ".d88" count as
// raw.
DiskImageKind disk_image_kind(const char* name) {
    size_t n = strlen(name);
    if (n <= 4) return DISK_IMAGE_RAW;
    if (dos_name_equal(name + n - 4, ".d88")) return DISK_IMAGE_D88;
    if (dos_name_equal(name + n - 4, ".hdi")) return DISK_IMAGE_HDI;
    return DISK_IMAGE_RAW;
}

// Compares as unsigned bytes, so bytes from 80h up sort after ASCII whatever the host's char
// signedness.
int disk_name_compare(const char* a, const char* b) {
    const unsigned char* x = (const unsigned char*)a;
    const unsigned char* y = (const unsigned char*)b;
    while (*x && *x == *y) x++, y++;
    return (int)*x - (int)*y;
}

// ---------------------------------------------------------------------------
// D88.

enum { D88_HEADER = 0x2B0, D88_TRACKS = 164, D88_SECTOR_HEADER = 16, D88_MAX_SECTORS = 64 };

// Joins the sector contents, track by track, into a new buffer that the caller frees. On failure
// the result is null and the length stays 0.
uint8_t* disk_d88_flatten(const uint8_t* image, size_t length, size_t* out_length) {
    *out_length = 0;
    if (length < D88_HEADER) return nullptr;
    // The output holds sector data only and is held to the image's size, so one allocation of that
    // size is enough.
    uint8_t* out = (uint8_t*)malloc(length);
    if (!out) return nullptr;
    size_t used = 0;
    struct Sector {
        uint8_t r;
        uint16_t size;
        size_t data;
    } sectors[D88_MAX_SECTORS];
    for (int t = 0; t < D88_TRACKS; t++) {
        // The 164 four-byte entries from 20h end exactly at 2B0h, so the header length test above
        // covers the whole table.
        uint64_t track = disk_get32(image + 0x20 + 4 * t);
        // An absent track adds nothing to the output; no gap is left for it.
        if (track == 0) continue;
        if (track + D88_SECTOR_HEADER > length) goto bad;
        {
            // The track's sector count is taken from its first sector header.
            unsigned count = disk_get16(image + track + 4);
            // The count must fit the fixed sectors array.
            if (count > D88_MAX_SECTORS) goto bad;
            uint64_t p = track;
            for (unsigned s = 0; s < count; s++) {
                // Each header is checked before its size field is read, and the data after it
                // before it is recorded. The 64-bit p keeps these sums from wrapping.
                if (p + D88_SECTOR_HEADER > length) goto bad;
                uint16_t size = disk_get16(image + p + 0x0E);
                if (p + D88_SECTOR_HEADER + size > length) goto bad;
                sectors[s] = {image[p + 2], size, (size_t)(p + D88_SECTOR_HEADER)};
                p += D88_SECTOR_HEADER + size;
            }
            // Sectors by number; equal numbers keep their stored order.
            for (unsigned r = 0; r < 256; r++)
                for (unsigned s = 0; s < count; s++) {
                    if (sectors[s].r != r) continue;
                    // Tracks that repeat or overlap cannot add up to more
                    // than the image: such a table is rejected.
                    if (used + sectors[s].size > length) goto bad;
                    memcpy(out + used, image + sectors[s].data, sectors[s].size);
                    used += sectors[s].size;
                }
        }
    }
    *out_length = used;
    return out;
// The tests above jump here with *out_length still 0, as it is set only on success.
bad:
    free(out);
    return nullptr;
}

// ---------------------------------------------------------------------------
// HDI.

int disk_hdi_volume(const uint8_t* image, size_t length, size_t* data_start, size_t* data_length,
                    uint64_t* volume_offset) {
    // The last header field read below occupies bytes 24 to 27.
    if (length <= 27) return -1;
    uint64_t header = disk_get32(image + 8);
    if (header > length) return -1;
    uint64_t data = disk_get32(image + 12);
    uint64_t avail = length - header;
    // An image shorter than its header claims is cut to the bytes present.
    if (data > avail) data = avail;
    uint64_t sector_size = disk_get32(image + 16);
    uint64_t per_track = disk_get32(image + 20);
    uint64_t heads = disk_get32(image + 24);
    // The partition table is the second sector: 16 entries of 32 bytes make the 512. As data is
    // already limited to the image, this also keeps the table inside it.
    if (data < sector_size + 512) return -1;
    const uint8_t* table = image + header + sector_size;
    const uint8_t* entry = nullptr;
    for (int i = 0; i < 16 && !entry; i++)
        if (table[32 * i]) entry = table + 32 * i;
    if (!entry) return -1;
    // Turns cylinder, head and sector into a byte offset within the data area. Cylinder 1, head 0,
    // sector 0 with 8 heads, 33 sectors per track and 256-byte sectors is track 8, sector index
    // 264, offset 67584.
    uint64_t sector = entry[8], head = entry[9], cylinder = disk_get16(entry + 10);
    uint64_t track, index, offset;
    // Geometry that overflows cannot describe a partition of this image.
    if (__builtin_mul_overflow(cylinder, heads, &track) || __builtin_add_overflow(track, head, &track) ||
        __builtin_mul_overflow(track, per_track, &index) || __builtin_add_overflow(index, sector, &index) ||
        __builtin_mul_overflow(index, sector_size, &offset))
        return -1;
    *data_start = (size_t)header;
    *data_length = (size_t)data;
    *volume_offset = offset;
    // The offset has not been compared with the data length here; disk_fat_mount does that.
    return 0;
}

// ---------------------------------------------------------------------------
// FAT volume.

int disk_fat_mount(FatVolume* v, const uint8_t* bytes, uint64_t length, uint64_t offset) {
    // Clearing first leaves the table pointers null on the early failures below.
    memset(v, 0, sizeof *v);
    // The first comparison must precede the subtraction, which would wrap for an offset past the
    // end. At least 512 bytes must remain for the boot sector fields.
    if (offset > length || length - offset <= 511) return -1;
    const uint8_t* b = bytes + offset;
    uint32_t bps = disk_get16(b + 0x0B);
    if (bps != 256 && bps != 512 && bps != 1024 && bps != 2048) return -1;
    uint32_t spc = b[0x0D];
    uint32_t reserved = disk_get16(b + 0x0E);
    uint32_t fats = b[0x10];
    uint32_t root_entries = disk_get16(b + 0x11);
    uint64_t total = disk_get16(b + 0x13);
    // A zero 16-bit total means that the count is in the 32-bit field.
    if (total == 0) total = disk_get32(b + 0x20);
    uint32_t fat_sectors = disk_get16(b + 0x16);
    // The boot sector is reserved sector 0 and the FAT must have a sector:
    // a BPB without them describes no volume.
    if (spc == 0 || fats == 0 || reserved == 0 || fat_sectors == 0) return -1;
    // The regions follow each other in sectors: reserved, FATs, root folder, data. With 1 reserved
    // sector, 2 FATs of 2 sectors, 192 root entries and 1024-byte sectors, the root starts at 5,
    // takes 6 and the data starts at 11. A total of 1232 with one sector per cluster then gives
    // 1221 clusters, which is FAT12.
    uint64_t root_start = reserved + (uint64_t)fats * fat_sectors;
    uint64_t root_sectors = ((uint64_t)root_entries * 32 + bps - 1) / bps;
    uint64_t data_start = root_start + root_sectors;
    if (total <= data_start) return -1;
    uint64_t clusters = (total - data_start) / spc;
    // Above 65524 clusters a volume is not FAT16: its cluster numbers would
    // reach the end-of-chain values.
    if (clusters == 0 || clusters > 65524) return -1;
    // The volume borrows the image bytes, so they must outlive it; only the four tables below are
    // its own.
    v->bytes = bytes;
    v->length = length;
    v->offset = offset;
    v->bytes_per_sector = bps;
    v->sectors_per_cluster = spc;
    v->reserved_sectors = reserved;
    v->fat_sectors = fat_sectors;
    v->root_start = root_start;
    v->root_sectors = root_sectors;
    v->data_start = data_start;
    v->cluster_count = (uint32_t)clusters;
    v->fat12 = clusters <= 4084;
    // Cluster numbers start at 2, so the highest is clusters + 1 and the tables can be indexed by
    // the number directly.
    size_t slots = (size_t)clusters + 2;
    v->chain_mark = (uint32_t*)calloc(slots, sizeof(uint32_t));
    v->file_owned = (uint8_t*)calloc(slots, 1);
    v->dir_depth = (uint8_t*)malloc(slots);
    v->folder_of = (uint32_t*)calloc(slots, sizeof(uint32_t));
    v->cross_linked = 0;
    // The tables are tested together, and unmount frees whichever were obtained, as free accepts
    // null.
    if (!v->chain_mark || !v->file_owned || !v->dir_depth || !v->folder_of) {
        disk_fat_unmount(v);
        return -1;
    }
    memset(v->dir_depth, 0xFF, slots);
    return 0;
}

// Nulling the pointers makes a second call harmless.
void disk_fat_unmount(FatVolume* v) {
    free(v->chain_mark);
    free(v->file_owned);
    free(v->dir_depth);
    free(v->folder_of);
    v->folder_of = nullptr;
    v->chain_mark = nullptr;
    v->file_owned = nullptr;
    v->dir_depth = nullptr;
}

// ---------------------------------------------------------------------------
// Loading an image.

// Reads a whole regular file; null when it cannot be opened or read whole.
static uint8_t* read_whole(const char* path, size_t* length) {
    FILE* f = fopen(path, "rb");
    if (!f) return nullptr;
    struct stat st;
    uint8_t* data = nullptr;
    if (fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0) {
        size_t n = (size_t)st.st_size;
        // malloc(0) may return null, which would make an empty file look like a failed read.
        data = (uint8_t*)malloc(n ? n : 1);
        // The extra read must meet the end of the file, so one that grew after fstat is refused
        // rather than cut.
        if (data && fread(data, 1, n, f) == n && fgetc(f) == EOF) {
            *length = n;
        } else {
            free(data);
            data = nullptr;
        }
    }
    fclose(f);
    return data;
}

// A fatal error about an image that was read: its buffers are released
// first (a fuzz build goes on with the next input).
[[noreturn]] static void image_fatal(uint8_t* image, uint8_t* flat, const char* path, const char* what) {
    free(flat);
    free(image);
    rt_fatal("%s: %s", path, what);
}

// Unwraps the container according to the file name, mounts the FAT volume found in it and hands
// the root folder to the loaders. image owns the file's bytes and flat the joined floppy sectors;
// bytes merely points into one of them, so both are freed after the unmount.
void disk_load_image(const char* path) {
    size_t length = 0;
    uint8_t* image = read_whole(path, &length);
    if (!image) rt_fatal("cannot read %s", path);
    const uint8_t* bytes = image;
    uint8_t* flat = nullptr;
    uint64_t volume_length = length, offset = 0;
    switch (disk_image_kind(path)) {
    case DISK_IMAGE_D88: {
        size_t flat_length = 0;
        flat = disk_d88_flatten(image, length, &flat_length);
        if (!flat) image_fatal(image, flat, path, "not a valid D88 floppy image");
        bytes = flat;
        volume_length = flat_length;
        break;
    }
    case DISK_IMAGE_HDI: {
        size_t start = 0, data = 0;
        if (disk_hdi_volume(image, length, &start, &data, &offset) != 0)
            image_fatal(image, flat, path, "no PC-98 partition table in this HDI image");
        // The volume offset counts from the start of the data area, so the base moves past the
        // header.
        bytes = image + start;
        volume_length = data;
        break;
    }
    case DISK_IMAGE_RAW:
        break;
    }
    FatVolume v;
    if (disk_fat_mount(&v, bytes, volume_length, offset) != 0) image_fatal(image, flat, path, "no FAT file system");
    // Mounting checks the boot sector's place but not that the image reaches as far as its numbers
    // say. This test makes the whole root folder readable before a pointer to it is formed.
    if (v.offset + v.data_start * v.bytes_per_sector > v.length) {
        disk_fat_unmount(&v);
        image_fatal(image, flat, path, "the root folder is outside the image");
    }
    int before = disk_file_count;
    const uint8_t* root = v.bytes + v.offset + v.root_start * v.bytes_per_sector;
    size_t root_length = (size_t)(v.root_sectors * v.bytes_per_sector);
    // The root folder is loaded only when disk_fat_find_boot returns 0.
    if (!disk_fat_find_boot(&v, root, root_length, 0)) disk_fat_load_dir(&v, root, root_length);
    rt_log("disk: %s: %d files", path, disk_file_count - before);
    disk_fat_unmount(&v);
    free(flat);
    free(image);
}
