// Constant descriptions of the translated programs.
#pragma once
#include <stdint.h>

struct CpuState;
typedef void (*TranslatedFn)(CpuState* cpu);

// One entry address of a translated program.
struct ModuleEntry {
    uint16_t seg;        // relative to the load segment
    uint16_t off;
    TranslatedFn func;   // null ends the table
    uint64_t code_hash;  // FNV-1a 64 of the first code_len bytes at the entry,
                         // or RT_CODE_HASH_FROM_FILE
    unsigned code_len;   // 1..8, or RT_CODE_LEN_FROM_FILE; 0 takes the entry out
                         // of the search by code
};

// code_hash of an entry whose hash is taken at start-up from the user's code
// file, once build detection has verified that file (the code_len bytes at the
// entry as the file stores them). Until then the entry is not found by code.
static const uint64_t RT_CODE_HASH_FROM_FILE = 0;
// code_len of an entry whose length is measured in the same verified file: the
// instructions up to and including the first JMP, RET or IRET, at most 8 bytes.
static const unsigned RT_CODE_LEN_FROM_FILE = 0xFF;

// A shared library's layout in one program: the library's own record of the
// values in which that program's copy differs, and the kind of that record.
// The kind is taken from the record's type where the reference is made, so
// code of one library never reads another library's record for its own:
// `as<L>()` gives the record only when it is of type L, else null.
template <class L>
inline char rt_layout_kind = 0;  // its address names the layout type L

struct RtLayoutRef {
    const void* kind = nullptr;
    const void* values = nullptr;
    constexpr RtLayoutRef() = default;
    template <class L>
    constexpr RtLayoutRef(const L* layout) : kind(&rt_layout_kind<L>), values(layout) {}
    template <class L>
    const L* as() const {
        return kind == &rt_layout_kind<L> ? (const L*)values : nullptr;
    }
    friend bool operator==(const RtLayoutRef& a, const RtLayoutRef& b) {
        return a.kind == b.kind && a.values == b.values;
    }
};

// One translated program of one build: the record that holds all of its
// identity. Each is defined in the program's own folder and listed once in
// the list of all programs.
struct ModuleDescriptor {
    const char* name;         // "BOOT.COM"; the English build's names begin "en/"
    uint16_t load_offset;     // 0x100 for COM programs run by EXEC, else 0
    uint64_t signature;       // FNV-1a 64 of the first 32 image bytes (masked)
    uint32_t signature_mask;  // bit i set: byte i counts; clear: taken as 00h
    const ModuleEntry* entries;
    uint64_t file_hash = 0;   // FNV-1a 64 of the whole code file (0: no code file)
    // The English build's record: the Japanese program it was made from
    // (null for a Japanese record).
    const ModuleDescriptor* parent = nullptr;
    const void* build = nullptr;   // the program's record of its build's values, of its own type
    RtLayoutRef layout = {};       // a shared library's values in this program, of the library's type
};

// The code file's name in the game data: the name without the "en/" of the
// English build.
static inline const char* rt_module_file_name(const ModuleDescriptor* m) {
    const char* n = m->name;
    return n[0] == 'e' && n[1] == 'n' && n[2] == '/' ? n + 3 : n;
}

// FNV-1a 64: the one hash of the system.
static const uint64_t RT_FNV_BASIS = 0xcbf29ce484222325ull;
static const uint64_t RT_FNV_PRIME = 0x100000001b3ull;

// Eight bytes a round (one load, one loop test), taken in memory order from
// the little-endian word; the steps and so the value are those of the byte
// loop that ends the data.
static inline uint64_t rt_fnv1a_update(uint64_t h, const void* data, unsigned long len) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the word's bytes in memory order");
    const uint8_t* p = (const uint8_t*)data;
    unsigned long i = 0;
    for (; len - i >= 8; i += 8) {
        uint64_t w;
        __builtin_memcpy(&w, p + i, 8);
        for (int k = 0; k < 64; k += 8) {
            h ^= (w >> k) & 0xFF;
            h *= RT_FNV_PRIME;
        }
    }
    for (; i < len; i++) {
        h ^= p[i];
        h *= RT_FNV_PRIME;
    }
    return h;
}

static inline uint64_t rt_fnv1a(const void* data, unsigned long len) {
    return rt_fnv1a_update(RT_FNV_BASIS, data, len);
}
