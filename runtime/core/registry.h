// Registry of translated programs: the constant list of descriptors, the
// hashes by which an image in memory is recognised, and the run-time tables of
// loaded programs, opened code files and active programs.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "runtime/core/cpu.h"
#include "runtime/core/module.h"

struct StateStream;

enum {
    RT_MAX_LOADED = 16,   // rows of rt_loaded_modules
    RT_MAX_OPENED = 256,  // slots of rt_opened_modules
    RT_MAX_ACTIVE = 256,  // descriptors of rt_active_modules
    RT_OPENED_NAME_SIZE = 32,  // name field of a saved opened slot
};

// All translated programs in their fixed order (ties are decided by it),
// null-terminated. Defined in translated/programs.
extern const ModuleDescriptor* const rt_all_modules[];

// One program placed in memory by the DOS loader.
struct LoadedModule {
    const ModuleDescriptor* module;
    uint16_t base;        // segment of the image's first paragraph
    uint16_t paragraphs;  // image size
};
extern LoadedModule rt_loaded_modules[RT_MAX_LOADED];  // oldest first
extern int rt_loaded_count;

// The order in which the game opened code files. The used slots come first;
// the first null module ends the list. A higher sequence is a later open.
struct OpenedModule {
    const ModuleDescriptor* module;
    uint32_t sequence;
};
extern OpenedModule rt_opened_modules[RT_MAX_OPENED];
extern uint32_t rt_opened_counter;

// The programs valid for the game version found, null-terminated; built once
// by rt_detect_version. Before that the module list is rt_all_modules.
extern const ModuleDescriptor* rt_active_modules[RT_MAX_ACTIVE + 1];
extern int rt_active_built;
// The list that lookups walk: rt_active_modules once built, else all programs.
const ModuleDescriptor* const* rt_module_list();

// FNV-1a 64 of the 32 bytes at linear (each wrapping at 1 MB), a byte whose
// mask bit is clear counting as 00h.
uint64_t rt_signature_hash(const CpuState* cpu, uint32_t linear, uint32_t mask);
// The same over 32 bytes in host memory.
uint64_t rt_signature_of(const uint8_t* bytes32, uint32_t mask);
// The first program of the module list whose signature matches the image at
// segment:load_offset; null when none does.
const ModuleDescriptor* rt_find_module_by_signature(const CpuState* cpu, uint16_t segment);
// Called at every change of the module list or of its descriptors (a new
// list, the active list built or dropped): the signature lookup's answers
// kept from before it are not used again. Code that changes a descriptor of the list
// in place calls rt_module_list_changed.
void rt_module_list_changed();
// The function of the first entry at rel_seg:off; null for a null module or none.
TranslatedFn rt_find_entry(const ModuleDescriptor* module, uint16_t rel_seg, uint16_t off);
// Index of that entry in module->entries, -1 when none.
int rt_find_entry_index(const ModuleDescriptor* module, uint16_t rel_seg, uint16_t off);

// The loaded-program table. Removal keeps the order of the other rows, so the
// newest row stays the last.
void rt_module_add(const ModuleDescriptor* module, uint16_t base, uint16_t paragraphs);
void rt_module_set_size(uint16_t base, uint16_t paragraphs);
// Cuts the row at base to at most `paragraphs` (a program whose file holds
// areas into which it reads other programs keeps only its own extent).
void rt_module_limit_size(uint16_t base, uint16_t paragraphs);
void rt_module_remove(uint16_t base);
// Newest row first: the base of the first row whose module is named `name`
// (exact, case matters). 1 when found.
int rt_module_find_base(const char* name, uint16_t* base);

// Called by the DOS file open with the base name of every opened file: the
// programs of that code file get a new open sequence.
void rt_note_opened_file(const char* file_name);
// Open sequence of a program, 0 when its file was never opened.
uint32_t rt_open_sequence(const ModuleDescriptor* module);
// Saver of rt_opened_modules (both directions). A loaded count above 256 is
// refused: the stream's error flag is set and the table stays as it was.
void rt_save_opened_modules(StateStream* stream);
// Number of the story overlay opened last ("en/STORY10.COM" gives 10), 0 when none.
int rt_story_chapter();
// Hash of the loaded programs and the running one, for save states.
uint64_t rt_module_fingerprint(const CpuState* cpu);
// "en" for the English build, else "ja".
const char* rt_language_dir();
// The build record that shared code of `program` (its Japanese record) reads
// under the running program: an English record whose parent is `program`
// gives its own; `program`, or a copy of it (rt_module_twin, which keeps the
// record's name string), gives program's; any other record (or none) is
// fatal, as no record of this program's type would be right. No name is
// compared as text.
const void* rt_program_build(const CpuState* cpu, const ModuleDescriptor* program);

// Entry code hashes taken from the verified code files, parallel to
// rt_active_modules and to each program's entry table (null: none taken).
extern const uint64_t* rt_active_code_hashes[RT_MAX_ACTIVE + 1];
// Code hash of entry `index` of the program at `list_index` of the module list:
// the stated one, else the one taken from its code file; 0 when not known,
// which keeps the entry out of the search by code.
uint64_t rt_entry_code_hash(int list_index, const ModuleDescriptor* module, int index);
// Code lengths measured in the verified code files for the entries that leave
// them to the file, parallel to rt_active_code_hashes (null: none measured).
extern const uint8_t* rt_active_code_lens[RT_MAX_ACTIVE + 1];
// Code length of that entry: the stated one, else the measured one; 0 when
// not known.
unsigned rt_entry_code_len(int list_index, const ModuleDescriptor* module, int index);

// Empties the tables of the programs loaded and opened (rt_reset_core):
// build detection and the list of programs stay.
void rt_registry_reset_loaded();

// ---------------------------------------------------------------------------
// Test seams: nothing at run time calls these.

// Replaces the list of all programs (null restores rt_all_modules) and drops
// the active list.
void rt_registry_set_modules(const ModuleDescriptor* const* list);
// A copy of `real` whose signature is that of the 32 bytes of `image` under
// real's mask: the real entry table runs on a synthetic image.
ModuleDescriptor rt_module_twin(const ModuleDescriptor* real, const uint8_t* image32);
// Empties every run-time table of the registry and of build detection.
void rt_registry_reset();

// The current list of all programs (rt_all_modules unless replaced).
const ModuleDescriptor* const* rt_registry_all();
