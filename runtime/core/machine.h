// What the processor core calls of the machine below the translated code:
// the VRAM window of the memory rule, the scheduler of the polling points,
// the I/O ports, the interrupt services, the PIC's end of interrupt and the
// game's code files that build detection hashes. The machine (runtime/pc98,
// runtime/dos) defines them; the core's own tests link stand-ins. They are
// plain functions, not pointers, so that the memory rule's window path and
// the polling point cost one direct call.
#pragma once
#include <stdint.h>

struct CpuState;

// The memory rule's window (A8000h-BFFFFh, E0000h-E7FFFh).
uint8_t video_vram_read8(CpuState* cpu, uint32_t linear);
void video_vram_write8(CpuState* cpu, uint32_t linear, uint8_t value);
uint16_t video_vram_read16(CpuState* cpu, uint32_t linear);
void video_vram_write16(CpuState* cpu, uint32_t linear, uint16_t value);
// REP MOVSW of count words from src to dst (the first elements' linear
// addresses, even, the runs inside their segments), downward when down: zero
// when the machine leaves the run to the element-by-element path, nonzero
// when it made every read and write as that path would have.
int video_vram_move_words(CpuState* cpu, uint32_t src, uint32_t dst, uint32_t count, int down);
// One MOVSB (size 1) or MOVSW (size 2) element from src:SI to ES:DI with a
// side in the window (src_linear and dst_linear their first bytes' linear
// addresses): its read and its write, as the memory rule makes them (the
// caller steps SI and DI).
void video_vram_movs(CpuState* cpu, uint16_t src, uint32_t src_linear, uint32_t dst_linear, int size);
// The scheduler, at a polling point whose deadline has come.
void pc98_run_scheduler(CpuState* cpu);

// I/O ports; each charges the emulated time of the access first.
uint8_t pc98_in8(CpuState* cpu, uint16_t port);
uint16_t pc98_in16(CpuState* cpu, uint16_t port);
void pc98_out8(CpuState* cpu, uint16_t port, uint8_t value);
void pc98_out16(CpuState* cpu, uint16_t port, uint16_t value);

// Every INT of translated code and of the interpreter.
void dos_int(CpuState* cpu, uint8_t n);
// The BIOS stub's end of interrupt on the master (0) or slave (1) PIC.
void pic_default_eoi(int slave);

// Whole-file reads of at most `length` bytes from the game: bytes read, or -1
// when absent.
int32_t dos_read_game_file(const char* name, void* buffer, int32_t length);
// The path of the mounted game (folder or disk image).
const char* disk_game_path();
