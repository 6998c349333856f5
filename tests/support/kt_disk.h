// Disk-image fixtures: FAT volumes made with mkfs.fat and mtools, hand-made
// FAT volumes for what the tools cannot make, and the HDI, D88 and raw
// containers around a volume.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

typedef std::vector<uint8_t> KtBytes;

KtBytes kt_read_file(const std::string& path);
void kt_write_file(const std::string& path, const KtBytes& bytes);
void kt_write_text(const std::string& path, const std::string& text);
KtBytes kt_bytes(const std::string& text);
// Deterministic filler bytes.
KtBytes kt_pattern(size_t length, uint32_t seed);
// Runs a shell command; returns its exit status.
int kt_sh(const std::string& command);
// `text` as one word of a shell command, whatever it holds (a path with
// spaces, quotes or non-ASCII letters).
std::string kt_sh_word(const std::string& text);
// A new empty folder in the test's folder (kt_temp_dir).
std::string kt_new_dir(const std::string& name);

// A file to put into a volume; folders in the path are made first.
struct KtFile {
    std::string path;  // e.g. "GAME/BOOT.COM"
    KtBytes data;
};

struct KtMkfs {
    int fat_bits;           // 12 or 16
    int sector_size;        // 512, 1024, 2048 ... (mkfs.fat -S)
    int sectors_per_cluster;
    int kib;                // volume size in 1024-byte blocks
    int root_entries;
};

// A raw FAT volume made by mkfs.fat holding the files (copied with mtools).
// Empty on failure (the test fails with the command's output).
KtBytes kt_mkfs(const KtMkfs& options, const std::vector<KtFile>& files);
// The PC-98 2HD floppy volume: 1024-byte sectors, 8 per track, 2 heads,
// 77 cylinders (1,261,568 bytes), FAT12.
KtBytes kt_mkfs_2hd(const std::vector<KtFile>& files);

// An .hdi image: a 4096-byte header, the disk data with the PC-98 partition
// table in sector 1, and the volume at the partition's start.
struct KtHdi {
    int sector_size;
    int sectors_per_track;
    int heads;
    int cylinder, head, sector;  // partition start
    int entry;                   // partition table row used (the rows before it stay empty)
};
KtBytes kt_wrap_hdi(const KtBytes& volume, const KtHdi& geometry);

// A .d88 image of a volume: tracks of `per_track` sectors; every track's
// sectors are stored in the order of `order` (sector numbers from 1), or
// 1, 2, ... when it is empty.
KtBytes kt_wrap_d88(const KtBytes& volume, int sector_size, int per_track, const std::vector<int>& order = {});

// Hand-made FAT volume: boot sector fields, FATs, root folder, data area.
struct KtFat {
    KtBytes image;
    uint32_t bps, spc, reserved, fats, root_entries, spf, total;
    uint32_t clusters;
    bool fat12;
    size_t fat_offset, root_offset, data_offset;
};
// Total sectors derived from the wanted cluster count.
KtFat kt_fat_make(uint32_t bps, uint32_t spc, uint32_t root_entries, uint32_t spf, uint32_t clusters);
void kt_fat_set(KtFat& fat, uint32_t n, uint32_t value);  // in every FAT
uint8_t* kt_fat_cluster(KtFat& fat, uint32_t n);
// A directory entry; name83 is the 11 padded name bytes ("BOOT    COM").
void kt_fat_dirent(uint8_t* entry, const char* name83, uint8_t attr, uint32_t cluster, uint32_t size);
uint8_t* kt_fat_root(KtFat& fat, int index);
// A file in consecutive clusters from `first`, its chain ended; entry in
// the root folder row `index`.
void kt_fat_add_file(KtFat& fat, int index, const char* name83, const KtBytes& data, uint32_t first);
