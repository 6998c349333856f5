// DOS: process model and interrupt services. The memory arena is a table of
// blocks on the host side (there are no memory control blocks in emulated
// memory); programs run in nested runs that end by returning, by an exit
// service or by staying resident.
#pragma once
#include <setjmp.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

#include "runtime/core/cpu.h"

struct StateStream;

enum {
    DOS_MAX_BLOCKS = 64,
    DOS_MAX_RUNS = 8,
    DOS_IMAGE_SIZE = 0x80000,     // largest program file
    DOS_ENV_PARAGRAPHS = 16,
    DOS_ENV_TEXT_MAX = 160,       // environment text with its final 00h
    DOS_COM_MAX = 0xFF00,         // bytes of a COM image that are loaded
    DOS_TAIL_MAX = 126,           // command-tail bytes kept in the PSP
    DOS_NAME_MAX = 127,           // ASCIIZ names and tails taken from the guest
    DOS_RESIDENT_MIN = 6,         // fewest paragraphs a resident program keeps
    DOS_END_RESIDENT = 0x300,     // end type "kept resident" in an end code
    DOS_INT21_LAST = 0x62,
};

// One row of the block table. 12 bytes with the padding: the save state
// stores the rows as they lie in memory.
struct DosMemBlock {
    uint16_t segment;
    uint16_t paragraphs;
    int32_t in_use;  // 1 for every row in the table
    uint16_t owner;  // PSP of the owning program; FFFFh for an environment before its PSP exists
};
static_assert(sizeof(DosMemBlock) == 12, "DosMemBlock layout");

// One nested run.
struct DosRunFrame {
    jmp_buf jump;       // where an ending program returns to
    uint16_t psp;
    int32_t end_code;   // bits 0-7 return code, bits 8-9 end type (0 ended, 3 resident)
    // Kept for the end of the run.
    CpuState saved;     // the caller's registers
    uint16_t saved_psp;
    int call_depth;     // rt_call_depth when the run began
    uint16_t base;      // load segment registered in the loaded-program table
    uint16_t registered_paragraphs;
    const ModuleDescriptor* module;
};

extern uint16_t dos_arena_start;
extern uint16_t dos_mem_top;
extern DosMemBlock dos_blocks[DOS_MAX_BLOCKS];
extern int32_t dos_block_count;
extern DosRunFrame dos_run_frames[DOS_MAX_RUNS];
extern int32_t dos_run_depth;
extern uint16_t dos_psp;
extern uint8_t dos_last_code;
extern int32_t dos_exec_count;
extern uint8_t dos_program_image[DOS_IMAGE_SIZE];
extern uint8_t dos_unpacked_image[DOS_IMAGE_SIZE];

// Fills DOS's entries of the core's machine record (the interrupt services,
// the game's files and path); done when the program starts.
void dos_wire_core();

// DOS as the program starts: no arena (dos_reset_memory makes it), the memory
// top at A000h, no run, no PSP, no exit code, no EXEC yet, no file open, the
// console at its start. The game source stays mounted.
void dos_reset(CpuState* cpu);
// The machine below the front end as the program starts: the execution core
// (rt_reset_core: registers and memory zero), the machine (pc98_reset), DOS
// (dos_reset) and the translation's own state (rt_game_reset), in that
// order. What is put in from outside stays: the game source, build detection,
// the list of programs, the records of the machine and the front end, the
// settings, the probes and observers of the tests. Start-up calls it before
// pc98_init; so does every test fixture that starts a machine.
void machine_reset(CpuState* cpu);

// ---------------------------------------------------------------------------
// Memory arena.

// Empties the block table; the arena begins at arena_start.
void dos_reset_memory(CpuState* cpu, uint16_t arena_start);
// Takes paragraphs from the top of the arena; the new top.
uint16_t dos_lower_mem_top(uint16_t paragraphs);
// Segment and size of the largest free stretch (the lowest of equal ones);
// segment 0 and size 0 when there is none.
uint16_t dos_largest_free(uint16_t* size);
// First fit: the segment of the first free stretch of at least `paragraphs`
// (*found 0 when none), and the size of the largest free stretch.
uint16_t dos_first_fit(uint16_t paragraphs, int* found, uint16_t* largest);
// Room a block at `segment` may grow into: up to the next used block above it
// or the top of the arena.
uint16_t dos_room_above(uint16_t segment);
// The first `paragraphs` of the largest free stretch as a new block; fatal
// when there is no such room or the table is full.
uint16_t dos_alloc_largest(uint16_t paragraphs, uint16_t owner);
// Index of the first row whose segment is `segment`, -1 when none.
int dos_find_block(uint16_t segment);
// Removes row i (the last row moves into its place).
void dos_remove_block(int i);

// ---------------------------------------------------------------------------
// Runs.

// Loads the image in dos_program_image (size bytes) and runs it to its end:
// the end code AND 3FFh, or -2 when no translated program matches.
int32_t dos_run_image(CpuState* cpu, size_t size, const char* name, const char* tail);
// Runs a file of the game data (save folder first): as dos_run_image, or -1
// when the file does not exist.
int32_t dos_run_file(CpuState* cpu, const char* name, const char* tail);
// Runs a host file opened by main (closed here): -1 when file is null.
int32_t dos_run_stream(CpuState* cpu, FILE* file, const char* name, const char* tail);
// Ends the current run: paragraphs -1 exits, any other value keeps the
// program resident with that many paragraphs (at least 6).
[[noreturn]] void dos_end_program(int code, int paragraphs);
// dos_run_depth << 16 | dos_psp, for the save-state fingerprint.
uint32_t dos_run_id();
// Saver of the block table, arena bounds, last code and EXEC count, both
// directions. 0 when a loaded value was out of range and had to be replaced
// by a safe one (the state is then suspect), else 1.
int dos_save_state(StateStream* stream);

// ---------------------------------------------------------------------------
// Interrupt services.

// The BIOS's fallback buffers of INT 60h and INT 64h, taken from the top of
// lower memory when no music driver holds INT 60h and none is translated;
// once, after the resident drivers have been started.
void bios_init_music_buffers(CpuState* cpu);

// INT 21h AH=4Bh.
void dos_exec(CpuState* cpu);

// Emulated time of INT 21h AH=09h to 4Ah in microseconds, indexed by AH - 09h;
// every other service costs 15.
extern const double dos_int21_cost_us[0x4A - 0x09 + 1];

// ---------------------------------------------------------------------------
// Neighbours that DOS calls (the registry, dispatcher, BIOS and clock have
// their own headers).

// Save-state transfer.
void state_io(StateStream* stream, void* buffer, size_t n);
