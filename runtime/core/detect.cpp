// Build detection: hashes every code file of the game data, rejects one that
// belongs to neither build, builds the active list and takes the entry code
// hashes that the descriptors leave to the verified files.
#include "runtime/core/detect.h"

#include <stdlib.h>
#include <string.h>

#include "runtime/core/insn_length.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"

int rt_english_build;

static const CodeFile* code_files;  // null: rt_all_code_files()
static uint8_t file_buffer[RT_CODE_FILE_BUFFER];
// Code hashes taken from each verified file, by row of the table.
static uint64_t* row_code_hashes[RT_CODE_FILE_ROWS_MAX];
static uint8_t* row_code_lens[RT_CODE_FILE_ROWS_MAX];

const CodeFile* rt_all_code_files() {
    static CodeFile rows[RT_CODE_FILE_ROWS_MAX + 1];
    static bool built;
    if (!built) {
        int n = 0;
        for (; n < RT_CODE_FILE_ROWS_MAX && rt_all_modules[n]; n++)
            rows[n] = {rt_all_modules[n], rt_module_file_name(rt_all_modules[n]),
                       rt_all_modules[n]->file_hash};
        rows[n] = {nullptr, nullptr, 0};
        built = true;
    }
    return rows;
}

const CodeFile* rt_code_file_table() { return code_files ? code_files : rt_all_code_files(); }

void rt_registry_set_code_files(const CodeFile* table) { code_files = table; }

// The LZSS stream after the header: flag bytes govern eight items each, bit
// 0 first; 1 a literal, 0 a copy of 3-18 bytes from a 4096-byte ring that
// starts zeroed with its write position at 0FEEh. The stream ends with the
// file.
static int32_t lzss_unpack(const uint8_t* in, int32_t size, uint8_t* out, int32_t cap) {
    static uint8_t ring[4096];
    memset(ring, 0, sizeof ring);
    int32_t i = 7, n = 0;
    unsigned r = 0xFEE;
    while (i < size && n < cap) {
        uint8_t flags = in[i++];
        for (int bit = 0; bit < 8 && i < size && n < cap; bit++) {
            if (flags >> bit & 1) {
                out[n++] = ring[r] = in[i++];
                r = (r + 1) & 0xFFF;
                continue;
            }
            if (i + 1 >= size) return n;  // a half-read reference is dropped
            unsigned p = in[i] | (in[i + 1] >> 4) << 8, len = (in[i + 1] & 0x0F) + 3u;
            i += 2;
            for (unsigned k = 0; k < len && n < cap; k++) {
                out[n++] = ring[r] = ring[p];
                r = (r + 1) & 0xFFF;
                p = (p + 1) & 0xFFF;
            }
        }
    }
    return n;
}

int32_t rt_unpack_code_file(const uint8_t* file, int32_t size, uint8_t* out, int32_t cap) {
    if (size < 7 || file[0] != 'L' || file[1] != 'Z' || file[2] != 0x1A) return -1;
    return lzss_unpack(file, size, out, cap);
}

// The program image as the file stores it: a packed file unpacked; the bytes
// after the header for an MZ file (relocated words as stored); else the whole
// file (a COM file or an image the game reads into memory itself).
static void file_image(const uint8_t* file, int32_t size, const uint8_t** image, int32_t* length) {
    static uint8_t unpacked[RT_CODE_FILE_BUFFER];
    int32_t n = rt_unpack_code_file(file, size, unpacked, (int32_t)sizeof unpacked);
    if (n >= 0) {
        size = n;
        file = unpacked;
    }
    *image = file;
    *length = size;
    if (size < 28 || file[0] != 'M' || file[1] != 'Z') return;
    int32_t pages = file[4] | (file[5] << 8);
    int32_t last = file[2] | (file[3] << 8);
    int32_t header = (file[8] | (file[9] << 8)) * 16;
    int32_t end = pages * 512 - (last ? 512 - last : 0);
    if (end > size) end = size;
    if (header > end) header = end;
    *image = file + header;
    *length = end - header;
}

// Hashes (and lengths) of the entries whose code_hash (or code_len) is left
// to the file; null when the program has none. A length left to the file is
// measured with the instruction-length decoder. An entry whose bytes lie
// outside the image gets 0 and is not found by code.
static uint64_t* take_code_hashes(const ModuleDescriptor* m, const uint8_t* file, int32_t size,
                                  uint8_t** lens_out) {
    *lens_out = nullptr;
    if (!m->entries) return nullptr;
    int n = 0, wanted = 0, measured = 0;
    for (; m->entries[n].func; n++) {
        const ModuleEntry& e = m->entries[n];
        if (e.code_hash == RT_CODE_HASH_FROM_FILE && e.code_len) wanted++;
        if (e.code_len == RT_CODE_LEN_FROM_FILE) measured++;
    }
    if (!wanted) return nullptr;
    uint64_t* hashes = (uint64_t*)calloc((size_t)n, sizeof(uint64_t));
    uint8_t* lens = measured ? (uint8_t*)calloc((size_t)n, 1) : nullptr;
    if (!hashes || (measured && !lens)) rt_fatal("out of memory");
    const uint8_t* image;
    int32_t length;
    file_image(file, size, &image, &length);
    int outside = 0;
    for (int i = 0; i < n; i++) {
        const ModuleEntry& e = m->entries[i];
        if (e.code_hash != RT_CODE_HASH_FROM_FILE || !e.code_len) continue;
        int32_t at = (int32_t)e.seg * 16 + e.off - m->load_offset;
        unsigned len = e.code_len;
        if (len == RT_CODE_LEN_FROM_FILE && at >= 0 && at < length)
            len = rt_entry_code_length(image + at, (unsigned)(length - at));
        if (len == 0 || len > 8 || at < 0 || at + (int32_t)len > length) {
            outside++;
            continue;
        }
        hashes[i] = rt_fnv1a(image + at, len);
        if (lens) lens[i] = (uint8_t)len;
    }
    if (outside)
        rt_log("%s: %d entries lie outside the code file and are not found by their code",
               m->name, outside);
    *lens_out = lens;
    return hashes;
}

void rt_detect_version() {
    const CodeFile* table = rt_code_file_table();
    if (!table || !table[0].module) return;
    static int status[RT_CODE_FILE_ROWS_MAX];
    static uint64_t hash[RT_CODE_FILE_ROWS_MAX];
    int rows = 0;
    for (; rows < RT_CODE_FILE_ROWS_MAX && table[rows].module; rows++) {
        int32_t n = rt_machine.read_game_file(table[rows].file_name, file_buffer, RT_CODE_FILE_BUFFER);
        if (n < 0) {
            status[rows] = -1;
            continue;
        }
        if (n > RT_CODE_FILE_BUFFER) n = RT_CODE_FILE_BUFFER;
        hash[rows] = rt_fnv1a(file_buffer, (unsigned long)n);
        status[rows] = hash[rows] == table[rows].file_hash;
        if (status[rows] == 1 && !row_code_hashes[rows])
            row_code_hashes[rows] =
                take_code_hashes(table[rows].module, file_buffer, n, &row_code_lens[rows]);
    }
    for (int r = 0; r < rows; r++) {
        if (status[r] != 0) continue;
        int other = 0;
        for (int k = 0; k < rows && !other; k++)
            other = status[k] == 1 && strcmp(table[k].file_name, table[r].file_name) == 0;
        if (!other)
            rt_fatal("%s/%s: unknown version of this code file (hash %016llx). Supported: the "
                     "Japanese original and the English translation by Lanternfall (v1.0.3)",
                     rt_machine.game_path(), table[r].file_name, (unsigned long long)hash[r]);
    }
    const ModuleDescriptor* const* all = rt_registry_all();
    int active = 0;
    for (int i = 0; all[i] && active < RT_MAX_ACTIVE; i++) {
        int has_row = 0, verified = -1;
        for (int r = 0; r < rows; r++) {
            if (table[r].module != all[i]) continue;
            has_row = 1;
            if (status[r] == 1 && verified < 0) verified = r;
        }
        if (has_row && verified < 0) continue;
        rt_active_code_hashes[active] = verified >= 0 ? row_code_hashes[verified] : nullptr;
        rt_active_code_lens[active] = verified >= 0 ? row_code_lens[verified] : nullptr;
        rt_active_modules[active++] = all[i];
    }
    rt_active_modules[active] = nullptr;
    rt_active_code_hashes[active] = nullptr;
    rt_active_code_lens[active] = nullptr;
    rt_active_built = 1;
    rt_module_list_changed();
    rt_english_build = 0;
    for (int i = 0; i < active; i++)
        if (strncmp(rt_active_modules[i]->name, "en/", 3) == 0) rt_english_build = 1;
    rt_log("game version: %s (%d modules)",
           rt_english_build ? "English (Lanternfall v1.0.3)" : "Japanese", active);
}

void rt_registry_reset() {
    rt_registry_reset_loaded();
    rt_active_built = 0;
    rt_module_list_changed();
    memset(rt_active_modules, 0, sizeof rt_active_modules);
    memset(rt_active_code_hashes, 0, sizeof rt_active_code_hashes);
    memset(rt_active_code_lens, 0, sizeof rt_active_code_lens);
    for (int r = 0; r < RT_CODE_FILE_ROWS_MAX; r++) {
        free(row_code_hashes[r]);
        row_code_hashes[r] = nullptr;
        free(row_code_lens[r]);
        row_code_lens[r] = nullptr;
    }
    rt_english_build = 0;
}
