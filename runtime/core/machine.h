// What the processor core needs of the machine below the translated code:
// the VRAM window of the memory rule, the scheduler of the polling points,
// the I/O ports and interrupt services of the interpreter, the PIC's end of
// interrupt of the BIOS stub and the game's code files that build detection
// hashes. The machine fills one record of functions when the program starts,
// as a system wires a processor core (runtime/pc98 its entries, runtime/dos
// its own); the core's own tests fill it with stand-ins. The core calls the
// machine only through it.
//
// The memory rule's fast test stays inline and compares with constant
// bounds: an access outside the window costs no load and no call; only an
// access inside it (and a polling point whose deadline has come) makes the
// indirect call.
#pragma once
#include <stdint.h>

struct CpuState;

// Graphics VRAM and the window around it, A8000h-E7FFFh, belong to the
// machine: an access there goes to the record's window entries.
enum : uint32_t { RT_WINDOW_BASE = 0xA8000u, RT_WINDOW_SIZE = 0x40000u };

struct RtMachine {
    // The memory rule's window, byte and word accesses at linear addresses.
    uint8_t (*vram_read8)(CpuState* cpu, uint32_t linear);
    void (*vram_write8)(CpuState* cpu, uint32_t linear, uint8_t value);
    uint16_t (*vram_read16)(CpuState* cpu, uint32_t linear);
    void (*vram_write16)(CpuState* cpu, uint32_t linear, uint16_t value);
    // REP MOVSW of count words from src to dst (the first elements' linear
    // addresses; the run lies inside both segments), downward when down: the
    // number of leading elements the machine made, each read and written as
    // the element-by-element path would have; 0 leaves the run to that path.
    uint32_t (*vram_move_words)(CpuState* cpu, uint32_t src, uint32_t dst, uint32_t count, int down);
    // One MOVSB (size 1) or MOVSW (size 2) element from src:SI to ES:DI with
    // a side in the window (src_linear and dst_linear their first bytes'
    // linear addresses): its read and its write, as the memory rule makes
    // them (the caller steps SI and DI).
    void (*vram_movs)(CpuState* cpu, uint16_t src, uint32_t src_linear, uint32_t dst_linear, int size);
    // Up to count MOVSB elements from src, a byte outside the window, to
    // dst, one in it (the first elements' linear addresses; the run lies
    // inside both segments), downward when down: the number of leading
    // elements the machine made, each as vram_movs would have and each
    // counted as progress; 0 leaves them to vram_movs.
    uint32_t (*vram_move_bytes)(CpuState* cpu, uint32_t src, uint32_t dst, uint32_t count, int down);
    // REP STOSB (size 1, value AL) or STOSW (size 2, value AX) of count
    // elements from dst (the first element's linear address, the run inside
    // its segment), downward when down: zero when the machine leaves the run
    // to the element-by-element path, nonzero when it made every write as
    // that path would have.
    int (*vram_store)(CpuState* cpu, uint32_t dst, uint32_t count, int size, int down, uint16_t value);
    // The scheduler, at a polling point whose deadline has come.
    void (*run_scheduler)(CpuState* cpu);
    // I/O ports; each charges the emulated time of the access first.
    uint8_t (*in8)(CpuState* cpu, uint16_t port);
    uint16_t (*in16)(CpuState* cpu, uint16_t port);
    void (*out8)(CpuState* cpu, uint16_t port, uint8_t value);
    void (*out16)(CpuState* cpu, uint16_t port, uint16_t value);
    // Every INT the interpreter executes.
    void (*interrupt)(CpuState* cpu, uint8_t n);
    // The BIOS stub's end of interrupt on the master (0) or slave (1) PIC.
    void (*pic_eoi)(int slave);
    // Whole-file reads of at most `length` bytes from the game: bytes read,
    // or -1 when absent; and the path of the mounted game (folder or disk
    // image), for messages.
    int32_t (*read_game_file)(const char* name, void* buffer, int32_t length);
    const char* (*game_path)();
};

// The machine in use. Until the machine fills it, each entry ends the
// program through rt_fatal naming what is missing (the game path is "").
extern RtMachine rt_machine;

// The machine's services that translated code calls directly (translated
// code sits above every layer of the runtime): the I/O ports, each charging
// the emulated time of the access first, and every INT. They are defined by
// runtime/pc98 and runtime/dos; the core itself reaches them only through
// rt_machine.
uint8_t pc98_in8(CpuState* cpu, uint16_t port);
uint16_t pc98_in16(CpuState* cpu, uint16_t port);
void pc98_out8(CpuState* cpu, uint16_t port, uint8_t value);
void pc98_out16(CpuState* cpu, uint16_t port, uint16_t value);
void dos_int(CpuState* cpu, uint8_t n);
