// FAT12/FAT16 reading: cluster chains, directory entries, the search for the
// folder that holds "BOOT.COM" and the copying of its files into disk_files.
#include <stdlib.h>
#include <string.h>

#include "runtime/core/log.h"
#include "runtime/dos/console.h"
#include "runtime/dos/disk.h"
#include "runtime/dos/gamesrc.h"

enum : uint8_t { ATTR_VOLUME = 0x08, ATTR_FOLDER = 0x10, ATTR_LONG_NAME = 0x0F };
enum { ENTRY_SIZE = 32, MAX_SEARCH_DEPTH = 4 };

// The FAT entry of cluster n from the first FAT. 0 when the entry lies
// outside that FAT or outside the volume bytes.
static int fat_next(const FatVolume* v, uint32_t n, uint32_t* next) {
    uint64_t pos = v->fat12 ? (uint64_t)n + n / 2 : (uint64_t)n * 2;
    if (pos + 2 > (uint64_t)v->fat_sectors * v->bytes_per_sector) return 0;
    uint64_t at = v->offset + (uint64_t)v->reserved_sectors * v->bytes_per_sector + pos;
    if (at + 2 > v->length) return 0;
    uint32_t w = (uint32_t)(v->bytes[at] | v->bytes[at + 1] << 8);
    *next = v->fat12 ? (n & 1 ? w >> 4 : w & 0xFFF) : w;
    return 1;
}

uint8_t* disk_fat_read_file(FatVolume* v, uint32_t n, size_t* size, int64_t file_size) {
    *size = 0;
    if (n < 2) return nullptr;
    const bool is_file = file_size >= 0;
    const uint64_t cluster_bytes = (uint64_t)v->bytes_per_sector * v->sectors_per_cluster;
    const uint64_t needed = is_file ? ((uint64_t)file_size + cluster_bytes - 1) / cluster_bytes : UINT64_MAX;
    const uint32_t end_of_chain = v->fat12 ? 0xFF8 : 0xFFF8;
    const uint32_t serial = ++v->chain_serial;
    const uint32_t first = n;
    v->cross_linked = 0;
    uint8_t* buf = nullptr;
    uint64_t count = 0, capacity = 0;
    while (count < needed && n < end_of_chain) {
        if (n > v->cluster_count + 1 || count >= (uint64_t)v->cluster_count + 1) goto broken;
        // A cluster seen before in this chain is a loop; one that belongs to a
        // file read before, or to the chain of another folder, is a cross
        // link (folder chains sharing one long tail would otherwise each read
        // all of it).
        if (v->chain_mark[n] == serial) goto broken;
        if (is_file ? v->file_owned[n] != 0 : v->folder_of[n] != 0 && v->folder_of[n] != first) {
            v->cross_linked = 1;
            goto broken;
        }
        {
            uint64_t at = v->offset +
                          (uint64_t)v->bytes_per_sector * (v->data_start + (uint64_t)(n - 2) * v->sectors_per_cluster);
            if (at + cluster_bytes > v->length) goto broken;
            if (count == capacity) {
                capacity = capacity ? capacity * 2 : 4;
                uint8_t* grown = (uint8_t*)realloc(buf, (size_t)(capacity * cluster_bytes));
                if (!grown) goto broken;
                buf = grown;
            }
            memcpy(buf + count * cluster_bytes, v->bytes + at, (size_t)cluster_bytes);
            count++;
            v->chain_mark[n] = serial;
        }
        uint32_t next;
        if (count < needed) {
            // An entry outside the FAT, or a free or reserved value, ends the
            // chain with what was read.
            if (!fat_next(v, n, &next) || next < 2) break;
            n = next;
        }
    }
    if (!buf && !(buf = (uint8_t*)malloc(1))) return nullptr;
    {
        uint32_t m = first;
        for (uint64_t i = 0; i < count; i++) {
            if (is_file)
                v->file_owned[m] = 1;
            else
                v->folder_of[m] = first;
            if (i + 1 < count) fat_next(v, m, &m);
        }
    }
    *size = (size_t)(count * cluster_bytes);
    return buf;
broken:
    free(buf);
    return nullptr;
}

int disk_fat_name(const uint8_t* entry, char* out) {
    int n = 0;
    for (int i = 0; i < 8 && entry[i] != ' '; i++) out[n++] = (char)(i == 0 && entry[0] == 0x05 ? 0xE5 : entry[i]);
    if (entry[8] != ' ') {
        out[n++] = '.';
        for (int i = 8; i < 11 && entry[i] != ' '; i++) out[n++] = (char)entry[i];
    }
    out[n] = 0;
    return n;
}


void disk_fat_load_dir(FatVolume* v, const uint8_t* entries, size_t length) {
    for (size_t at = 0; at + ENTRY_SIZE <= length; at += ENTRY_SIZE) {
        const uint8_t* e = entries + at;
        if (e[0] == 0x00) break;
        uint8_t attr = e[0x0B];
        if (e[0] == 0xE5 || attr == ATTR_LONG_NAME || (attr & (ATTR_FOLDER | ATTR_VOLUME))) continue;
        char name[13];
        // An entry without a name cannot be asked for by any program.
        if (disk_fat_name(e, name) == 0 || disk_find_file(name) >= 0) continue;
        if (disk_file_count >= DISK_MAX_FILES) {
            char shown[4 * sizeof name + 1];
            rt_log("disk: %s: the file table is full, file skipped", con_escape(name, shown, sizeof shown));
            continue;
        }
        uint32_t size = disk_get32(e + 0x1C);
        uint8_t* data;
        if (size == 0) {
            data = (uint8_t*)malloc(1);
        } else {
            size_t got = 0;
            data = size <= INT32_MAX ? disk_fat_read_file(v, disk_get16(e + 0x1A), &got, size) : nullptr;
            if (data && got < size) {
                free(data);
                data = nullptr;
            }
            if (!data) {
                // Names from the image may hold any byte: escaped as the console shows them.
                char shown[4 * sizeof name + 1];
                rt_log("disk: %s: broken FAT chain, file skipped", con_escape(name, shown, sizeof shown));
                continue;
            }
        }
        if (!data) continue;
        disk_add_file(name, data, (int32_t)size);
    }
}

static bool is_boot_name(const char* name) { return dos_name_equal(name, "BOOT.COM"); }

int disk_fat_find_boot(FatVolume* v, const uint8_t* entries, size_t length, int depth) {
    if (length < ENTRY_SIZE) return 0;
    char name[13];
    for (size_t at = 0; at + ENTRY_SIZE <= length; at += ENTRY_SIZE) {
        const uint8_t* e = entries + at;
        if (e[0] == 0x00) break;
        uint8_t attr = e[0x0B];
        if (e[0] == 0xE5 || attr == ATTR_LONG_NAME || (attr & (ATTR_FOLDER | ATTR_VOLUME))) continue;
        disk_fat_name(e, name);
        if (is_boot_name(name)) {
            disk_fat_load_dir(v, entries, length);
            return 1;
        }
    }
    if (depth >= MAX_SEARCH_DEPTH) return 0;
    for (size_t at = 0; at + ENTRY_SIZE <= length; at += ENTRY_SIZE) {
        const uint8_t* e = entries + at;
        if (e[0] == 0x00) break;
        uint8_t attr = e[0x0B];
        if (attr == ATTR_LONG_NAME || !(attr & ATTR_FOLDER) || e[0] == '.' || e[0] == 0xE5) continue;
        uint32_t cluster = disk_get16(e + 0x1A);
        // Each folder is searched once from its shallowest depth, so folder
        // entries that point back up the tree cannot multiply the work.
        if (cluster < 2 || cluster > v->cluster_count + 1 || v->dir_depth[cluster] <= depth + 1) continue;
        v->dir_depth[cluster] = (uint8_t)(depth + 1);
        size_t sub_length = 0;
        uint8_t* sub = disk_fat_read_file(v, cluster, &sub_length, -1);
        if (!sub) {
            disk_fat_name(e, name);
            char shown[4 * sizeof name + 1];
            con_escape(name, shown, sizeof shown);
            // Folders that share a tail are many copies of one broken
            // structure: the rest of this folder is not searched.
            if (v->cross_linked) {
                rt_log("disk: %s: broken FAT chain, folder skipped with the rest of its folder", shown);
                return 0;
            }
            rt_log("disk: %s: broken FAT chain, folder skipped", shown);
            continue;
        }
        int found = disk_fat_find_boot(v, sub, sub_length, depth + 1);
        free(sub);
        if (found) return found;
    }
    return 0;
}
