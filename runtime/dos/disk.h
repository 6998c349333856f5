// Disk images (".hdi" with a PC-98 partition table, ".d88", raw sectors)
// and their FAT12/FAT16 volumes: the folder that holds "BOOT.COM" is found
// and its files are copied into disk_files. Images are outside input: every
// offset, size and cluster chain is bounded by the image's bytes.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Little-endian fields of image structures.
static inline uint16_t disk_get16(const uint8_t* p) { return (uint16_t)(p[0] | p[1] << 8); }
static inline uint32_t disk_get32(const uint8_t* p) {
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

enum DiskImageKind { DISK_IMAGE_RAW, DISK_IMAGE_D88, DISK_IMAGE_HDI };

// In-memory view of one FAT volume. Sector numbers count from `offset`.
struct FatVolume {
    const uint8_t* bytes;  // the volume bytes (flattened D88, HDI disk data, raw file)
    uint64_t length;
    uint64_t offset;  // byte offset of the boot sector within `bytes`
    uint32_t bytes_per_sector;
    uint32_t sectors_per_cluster;
    uint32_t reserved_sectors;  // the first FAT starts there
    uint32_t fat_sectors;       // length of one FAT
    uint64_t root_start;        // sectors
    uint64_t root_sectors;
    uint64_t data_start;
    uint32_t cluster_count;
    int fat12;
    // Bookkeeping of the chain walks, one slot per cluster number.
    uint32_t* chain_mark;  // serial of the last chain that visited the cluster (loops)
    uint8_t* file_owned;   // cluster belongs to a file already read (cross links)
    uint8_t* dir_depth;    // shallowest depth at which a folder was searched
    uint32_t* folder_of;   // start cluster of the folder chain read through the cluster, 0 none
    uint32_t chain_serial;
    int cross_linked;      // the last broken chain ran into a cluster of another chain
};

DiskImageKind disk_image_kind(const char* name);

// Loads one image and adds the files of its game folder to disk_files;
// every failure is fatal.
void disk_load_image(const char* path);

// The sectors of a D88 image in order (each track by sector number), in a
// new buffer of `length` bytes; null when the image is not a valid D88
// image or its tracks add up to more than `length` bytes.
uint8_t* disk_d88_flatten(const uint8_t* image, size_t length, size_t* out_length);

// The disk data of an HDI image (after its header) and the volume offset
// of the first used PC-98 partition within it. 0, or -1 when there is none.
int disk_hdi_volume(const uint8_t* image, size_t length, size_t* data_start, size_t* data_length,
                    uint64_t* volume_offset);

// Reads the boot sector at `offset` of `bytes`: 0 with the volume filled,
// -1 when it is no usable FAT12/FAT16 file system.
int disk_fat_mount(FatVolume* v, const uint8_t* bytes, uint64_t length, uint64_t offset);
void disk_fat_unmount(FatVolume* v);

// The whole clusters of the chain from `cluster` in a new buffer, size =
// bytes read; null when the chain is broken (below 2, past the cluster
// count, outside the volume, looping, or crossing a file read before).
// file_size >= 0 reads a file: only as many clusters as that size needs,
// and the clusters become the file's. file_size < 0 reads a folder whole;
// a folder chain that runs into a cluster of another folder's chain is
// broken too. cross_linked tells a broken chain that crossed another.
uint8_t* disk_fat_read_file(FatVolume* v, uint32_t cluster, size_t* size, int64_t file_size);
// Adds every file of one folder (its raw entry bytes) to disk_files.
void disk_fat_load_dir(FatVolume* v, const uint8_t* entries, size_t length);
// Nonzero when the folder or one up to four levels below it holds
// "BOOT.COM"; that folder's files are then loaded.
int disk_fat_find_boot(FatVolume* v, const uint8_t* entries, size_t length, int depth);
// The 8.3 name of a directory entry with its dot; out has room for 13 bytes.
int disk_fat_name(const uint8_t* entry, char* out);
// Byte order of two paths.
int disk_name_compare(const char* a, const char* b);
