// Registry of translated programs: signature lookup, the loaded-program
// table, the opened code files and their save-state form, the fingerprint.
#include "runtime/core/registry.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "runtime/core/detect.h"
#include "runtime/core/game.h"
#include "runtime/core/log.h"
#include "runtime/core/state_stream.h"

LoadedModule rt_loaded_modules[RT_MAX_LOADED];
int rt_loaded_count;
OpenedModule rt_opened_modules[RT_MAX_OPENED];
uint32_t rt_opened_counter;
const ModuleDescriptor* rt_active_modules[RT_MAX_ACTIVE + 1];
const uint64_t* rt_active_code_hashes[RT_MAX_ACTIVE + 1];
const uint8_t* rt_active_code_lens[RT_MAX_ACTIVE + 1];
int rt_active_built;

static const ModuleDescriptor* const* all_list = rt_all_modules;

const ModuleDescriptor* const* rt_registry_all() { return all_list; }

const ModuleDescriptor* const* rt_module_list() {
    return rt_active_built ? rt_active_modules : all_list;
}

// ---------------------------------------------------------------------------
// Hashes and lookups.

// A byte left out by the mask enters as zero (its mask bit spread to a
// byte mask, no branch).
uint64_t rt_signature_of(const uint8_t* bytes32, uint32_t mask) {
    uint64_t h = RT_FNV_BASIS;
    for (int i = 0; i < 32; i++) {
        h ^= bytes32[i] & (0u - ((mask >> i) & 1u));
        h *= RT_FNV_PRIME;
    }
    return h;
}

// Every far call into a segment that no loaded program holds hashes here,
// mostly the same bytes again: the last hashes are kept with the bytes and
// mask they were made of, and a hash is made anew only when its bytes
// differ. The bytes are read in place unless they wrap at 1 MB.
struct SignatureMemo {
    int kept;  // 0: empty
    uint32_t mask;
    uint8_t bytes[32];
    uint64_t hash;
};
// Rows enough for every (program, mask) pair of a lookup at a few segments:
// with fewer, the pairs of one lookup evict each other and every hash is
// made anew.
enum { SIGNATURE_MEMO_ROWS = 512 };
static SignatureMemo signature_memo[SIGNATURE_MEMO_ROWS];

uint64_t rt_signature_hash(const CpuState* cpu, uint32_t linear, uint32_t mask) {
    if (linear <= 0x100000u - 32) {
        const uint8_t* at = cpu->mem + linear;
        uint32_t key = (linear * 0x9E3779B1u ^ mask) * 0x85EBCA6Bu;
        SignatureMemo& m = signature_memo[key >> 23 & (SIGNATURE_MEMO_ROWS - 1)];
        if (m.kept && m.mask == mask && memcmp(m.bytes, at, 32) == 0) return m.hash;
        m.kept = 1;
        m.mask = mask;
        memcpy(m.bytes, at, 32);
        m.hash = rt_signature_of(at, mask);
        return m.hash;
    }
    uint8_t bytes[32];
    for (int i = 0; i < 32; i++) bytes[i] = cpu->mem[(linear + (uint32_t)i) & 0xFFFFFu];
    return rt_signature_of(bytes, mask);
}

// A far call into a segment that no loaded program holds (a driver read in
// as data) looks it up again at every call. The answer depends on the module
// list, its descriptors and the bytes that their signatures read at the
// segment: it is kept per segment with the list's generation and a copy of
// those bytes, and used while both are the same.
static uint32_t rt_module_list_generation = 1;
enum { LOOKUP_ROWS = 64, LOOKUP_SPAN = 512 };
struct LookupRow {
    uint32_t generation;  // 0: empty
    uint16_t segment;
    uint32_t first;  // linear address of the first byte read
    uint32_t span;   // bytes read from there
    const ModuleDescriptor* found;
    uint8_t bytes[LOOKUP_SPAN];
};
static LookupRow lookup_rows[LOOKUP_ROWS];

void rt_registry_reset_loaded() {
    rt_loaded_count = 0;
    memset(rt_loaded_modules, 0, sizeof rt_loaded_modules);
    memset(rt_opened_modules, 0, sizeof rt_opened_modules);
    rt_opened_counter = 0;
    rt_module_list_changed();
}

void rt_module_list_changed() {
    if (++rt_module_list_generation == 0) {
        memset(lookup_rows, 0, sizeof lookup_rows);
        rt_module_list_generation = 1;
    }
}

static const ModuleDescriptor* find_by_signature(const CpuState* cpu, uint16_t segment, uint32_t* low,
                                                 uint32_t* high) {
    // Many programs share a (load offset, mask) pair: hash each pair once.
    struct Pair {
        uint16_t load_offset;
        uint32_t mask;
        uint64_t hash;
    } cache[8];
    int cached = 0;
    const ModuleDescriptor* const* list = rt_module_list();
    for (int i = 0; list[i] && i < RT_MAX_ACTIVE; i++) {
        const ModuleDescriptor* m = list[i];
        uint64_t h = 0;
        int found = 0;
        for (int k = 0; k < cached; k++) {
            if (cache[k].load_offset == m->load_offset && cache[k].mask == m->signature_mask) {
                h = cache[k].hash;
                found = 1;
                break;
            }
        }
        if (!found) {
            if (m->load_offset < *low) *low = m->load_offset;
            if (m->load_offset + 32u > *high) *high = m->load_offset + 32u;
            h = rt_signature_hash(cpu, ((uint32_t)segment * 16u + m->load_offset) & 0xFFFFFu,
                                  m->signature_mask);
            if (cached < 8) cache[cached++] = {m->load_offset, m->signature_mask, h};
        }
        if (h == m->signature) return m;
    }
    return nullptr;
}

const ModuleDescriptor* rt_find_module_by_signature(const CpuState* cpu, uint16_t segment) {
    LookupRow& row = lookup_rows[(segment ^ segment >> 6) & (LOOKUP_ROWS - 1)];
    if (row.generation == rt_module_list_generation && row.segment == segment &&
        (row.span == 0 || memcmp(row.bytes, cpu->mem + row.first, row.span) == 0))
        return row.found;
    // The offsets (from the segment) of the bytes that the hashes read.
    uint32_t low = 0x10000u, high = 0;
    const ModuleDescriptor* m = find_by_signature(cpu, segment, &low, &high);
    uint32_t first = (uint32_t)segment * 16u + low;
    uint32_t span = high > low ? high - low : 0;
    // Bytes that wrap at 1 MB or spread too wide are not kept: looked up anew.
    if (span <= LOOKUP_SPAN && first + span <= 0x100000u) {
        row.generation = rt_module_list_generation;
        row.segment = segment;
        row.first = span ? first : 0;
        row.span = span;
        row.found = m;
        if (span) memcpy(row.bytes, cpu->mem + first, span);
    } else {
        row.generation = 0;
    }
    return m;
}

static int scan_entries(const ModuleEntry* entries, uint16_t rel_seg, uint16_t off) {
    for (int i = 0; entries[i].func; i++)
        if (entries[i].seg == rel_seg && entries[i].off == off) return i;
    return -1;
}

// Every transfer looks its target up, interrupts thousands of times a second,
// and the main program's list has hundreds of rows: answers for the built-in
// programs' entry lists (static, never changed or freed) are kept in a small
// direct-mapped table keyed by the list itself. Lists made at run time (tests
// build their own) are always scanned.
struct EntryCacheRow {
    const ModuleEntry* entries;
    uint16_t seg, off;
    int index;
};
static const unsigned ENTRY_CACHE_ROWS = 4096;
static EntryCacheRow entry_cache[ENTRY_CACHE_ROWS];

// Whether a list is built in never changes (the built-in lists are static,
// a list made at run time never lies where one of them does): the last few
// answers are kept, for the lists made at run time that miss every time.
static bool built_in_list(const ModuleEntry* entries) {
    enum { KEPT = 4 };
    static const ModuleEntry* kept[KEPT];
    static bool answers[KEPT];
    static unsigned next;
    for (int k = 0; k < KEPT; k++)
        if (kept[k] == entries) return answers[k];
    bool found = false;
    for (int i = 0; rt_all_modules[i] && !found; i++) found = rt_all_modules[i]->entries == entries;
    kept[next] = entries;
    answers[next] = found;
    next = (next + 1) % KEPT;
    return found;
}

int rt_find_entry_index(const ModuleDescriptor* module, uint16_t rel_seg, uint16_t off) {
    if (!module || !module->entries) return -1;
    const ModuleEntry* entries = module->entries;
    uintptr_t key = (uintptr_t)entries;
    unsigned slot = (unsigned)((key >> 4) * 0x9E3779B1u ^ (uint32_t)rel_seg << 16 ^ off) *
                        0x85EBCA6Bu >> 20 & (ENTRY_CACHE_ROWS - 1);
    EntryCacheRow& row = entry_cache[slot];
    if (row.entries == entries && row.seg == rel_seg && row.off == off) return row.index;
    int index = scan_entries(entries, rel_seg, off);
    if (built_in_list(entries)) row = {entries, rel_seg, off, index};
    return index;
}

TranslatedFn rt_find_entry(const ModuleDescriptor* module, uint16_t rel_seg, uint16_t off) {
    int i = rt_find_entry_index(module, rel_seg, off);
    return i < 0 ? nullptr : module->entries[i].func;
}

uint64_t rt_entry_code_hash(int list_index, const ModuleDescriptor* module, int index) {
    uint64_t h = module->entries[index].code_hash;
    if (h != RT_CODE_HASH_FROM_FILE) return h;
    if (!rt_active_built || list_index < 0 || list_index >= RT_MAX_ACTIVE) return 0;
    const uint64_t* taken = rt_active_code_hashes[list_index];
    return taken ? taken[index] : 0;
}

unsigned rt_entry_code_len(int list_index, const ModuleDescriptor* module, int index) {
    unsigned len = module->entries[index].code_len;
    if (len != RT_CODE_LEN_FROM_FILE) return len;
    if (!rt_active_built || list_index < 0 || list_index >= RT_MAX_ACTIVE) return 0;
    const uint8_t* measured = rt_active_code_lens[list_index];
    return measured ? measured[index] : 0;
}

// ---------------------------------------------------------------------------
// Loaded programs.

void rt_module_add(const ModuleDescriptor* module, uint16_t base, uint16_t paragraphs) {
    if (rt_loaded_count >= RT_MAX_LOADED) {
        rt_log("loaded-program table full (%d rows): %s at %04x is not registered",
               (int)RT_MAX_LOADED, module ? module->name : "(none)", base);
        return;
    }
    rt_loaded_modules[rt_loaded_count++] = {module, base, paragraphs};
}

void rt_module_set_size(uint16_t base, uint16_t paragraphs) {
    for (int i = 0; i < rt_loaded_count; i++)
        if (rt_loaded_modules[i].base == base) rt_loaded_modules[i].paragraphs = paragraphs;
}

void rt_module_limit_size(uint16_t base, uint16_t paragraphs) {
    for (int i = 0; i < rt_loaded_count; i++)
        if (rt_loaded_modules[i].base == base && rt_loaded_modules[i].paragraphs > paragraphs)
            rt_loaded_modules[i].paragraphs = paragraphs;
}

void rt_module_remove(uint16_t base) {
    for (int i = 0; i < rt_loaded_count; i++) {
        if (rt_loaded_modules[i].base != base) continue;
        // Close the gap in order: the lookups rely on the newest row being last.
        memmove(&rt_loaded_modules[i], &rt_loaded_modules[i + 1],
                sizeof(LoadedModule) * (size_t)(rt_loaded_count - i - 1));
        rt_loaded_count--;
        rt_loaded_modules[rt_loaded_count] = {nullptr, 0, 0};
        return;
    }
}

int rt_module_find_base(const char* name, uint16_t* base) {
    for (int i = rt_loaded_count - 1; i >= 0; i--) {
        const ModuleDescriptor* m = rt_loaded_modules[i].module;
        if (m && strcmp(m->name, name) == 0) {
            *base = rt_loaded_modules[i].base;
            return 1;
        }
    }
    return 0;
}

// ---------------------------------------------------------------------------
// Opened code files.

static int opened_used() {
    int n = 0;
    while (n < RT_MAX_OPENED && rt_opened_modules[n].module) n++;
    return n;
}

void rt_note_opened_file(const char* file_name) {
    const CodeFile* table = rt_code_file_table();
    if (!file_name || !table) return;
    for (int r = 0; r < RT_CODE_FILE_ROWS_MAX && table[r].module; r++) {
        if (strcasecmp(table[r].file_name, file_name) != 0) continue;
        const ModuleDescriptor* m = table[r].module;
        int used = opened_used();
        int slot = -1;
        for (int i = 0; i < used; i++) {
            if (rt_opened_modules[i].module == m) {
                slot = i;
                break;
            }
        }
        if (slot < 0) {
            if (used >= RT_MAX_OPENED) continue;  // every slot holds another program
            slot = used;
            rt_opened_modules[slot].module = m;
        }
        rt_opened_modules[slot].sequence = ++rt_opened_counter;
    }
}

uint32_t rt_open_sequence(const ModuleDescriptor* module) {
    for (int i = 0; i < RT_MAX_OPENED && rt_opened_modules[i].module; i++)
        if (rt_opened_modules[i].module == module) return rt_opened_modules[i].sequence;
    return 0;
}

static const ModuleDescriptor* find_by_name_field(const char* field) {
    // A field without its terminating zero names no program.
    if (!memchr(field, 0, RT_OPENED_NAME_SIZE)) return nullptr;
    const ModuleDescriptor* const* list = all_list;
    for (int i = 0; list[i] && i < RT_MAX_ACTIVE; i++)
        if (strcmp(list[i]->name, field) == 0) return list[i];
    return nullptr;
}

void rt_save_opened_modules(StateStream* stream) {
    int loading = state_is_loading(stream);
    uint32_t count = (uint32_t)opened_used();
    uint32_t counter = rt_opened_counter;
    state_io(stream, &count, sizeof count);
    state_io(stream, &counter, sizeof counter);
    if (!loading) {
        for (uint32_t i = 0; i < count; i++) {
            char field[RT_OPENED_NAME_SIZE];
            memset(field, 0, sizeof field);
            strncpy(field, rt_opened_modules[i].module->name, sizeof field - 1);
            uint32_t seq = rt_opened_modules[i].sequence;
            state_io(stream, field, sizeof field);
            state_io(stream, &seq, sizeof seq);
        }
        return;
    }
    if (stream->error) return;
    if (count > RT_MAX_OPENED) {
        rt_log("state: %u opened code files in the snapshot, at most %d: refused", count,
               (int)RT_MAX_OPENED);
        stream->error = 1;
        return;
    }
    // Read into a copy first, so that a payload that runs short leaves the
    // table as it was.
    static OpenedModule loaded[RT_MAX_OPENED];
    memset(loaded, 0, sizeof loaded);
    int ended = 0;
    for (uint32_t i = 0; i < count; i++) {
        char field[RT_OPENED_NAME_SIZE];
        uint32_t seq = 0;
        memset(field, 0, sizeof field);
        state_io(stream, field, sizeof field);
        state_io(stream, &seq, sizeof seq);
        // An unknown name leaves a null slot, which ends the list there.
        const ModuleDescriptor* m = ended ? nullptr : find_by_name_field(field);
        if (!m) ended = 1;
        loaded[i] = {m, m ? seq : 0};
    }
    if (stream->error) return;
    memcpy(rt_opened_modules, loaded, sizeof loaded);
    rt_opened_counter = counter;
}

RtChapterOfFn rt_chapter_of;
const PlayAidsProgram* rt_play_aids_program;
const char* rt_music_driver_name;
const char* rt_no_egc_english_notice;
void (*rt_game_reset)();

int rt_story_chapter() {
    if (!rt_chapter_of) return 0;
    int best = -1, chapter = 0;
    uint32_t best_seq = 0;
    for (int i = 0; i < RT_MAX_OPENED && rt_opened_modules[i].module; i++) {
        int c = rt_chapter_of(rt_opened_modules[i].module->name);
        if (c < 0) continue;
        if (best < 0 || rt_opened_modules[i].sequence > best_seq) {
            best = i;
            best_seq = rt_opened_modules[i].sequence;
            chapter = c;
        }
    }
    return chapter;
}

// ---------------------------------------------------------------------------
// Fingerprint and language.

static uint64_t fold16(uint64_t h, uint16_t v) { return (h ^ v) * RT_FNV_PRIME; }

uint64_t rt_module_fingerprint(const CpuState* cpu) {
    uint64_t h = RT_FNV_BASIS;
    for (int i = 0; i < rt_loaded_count; i++) {
        const LoadedModule& row = rt_loaded_modules[i];
        if (row.module) h = rt_fnv1a_update(h, row.module->name, strlen(row.module->name));
        h = fold16(h, row.base);
        h = fold16(h, row.paragraphs);
    }
    if (cpu->module) h = rt_fnv1a_update(h, cpu->module->name, strlen(cpu->module->name));
    return fold16(h, cpu->load_seg);
}

const char* rt_language_dir() { return rt_english_build ? "en" : "ja"; }

const void* rt_program_build(const CpuState* cpu, const ModuleDescriptor* program) {
    const ModuleDescriptor* m = cpu->module;
    if (m && m->parent == program) return m->build;
    // The program's own record, or a copy of it made for another image (a
    // twin), which keeps the record's own name string; a copy given another
    // name is another program.
    if (m && !m->parent && (m == program || m->name == program->name)) return program->build;
    rt_fatal("the build record of %s asked under \"%s\", neither %s nor en/%s", program->name,
             m ? m->name : "no program", program->name, program->name);
}

// ---------------------------------------------------------------------------
// Test seams.

void rt_registry_set_modules(const ModuleDescriptor* const* list) {
    all_list = list ? list : rt_all_modules;
    rt_active_built = 0;
    rt_active_modules[0] = nullptr;
    rt_module_list_changed();
}

ModuleDescriptor rt_module_twin(const ModuleDescriptor* real, const uint8_t* image32) {
    ModuleDescriptor twin = *real;
    twin.signature = rt_signature_of(image32, real->signature_mask);
    return twin;
}
