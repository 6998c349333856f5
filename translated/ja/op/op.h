// The opening "OP.COM": a COM program (CS = DS = ES = SS, image at 0100h)
// that plays a table of scenes over music until a key or a joystick button
// ends it. One native function per entry address.
#pragma once
#include "runtime/core/cpu.h"
#include "runtime/core/insn.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/op/op_entries.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define OP_IMAGE 0x100, 0x44348799fb4535ddull, 0xFFFFFFFFu

RT_DECLARE_PROGRAM_HELPERS(op)


// The tick wait that the fade, the flash, the text wipe and the scenes write
// out, one shape for all: PUSHF; PUSHA; DX := ticks; CX := tick counter;
// until (counter - CX) >= DX or a key is waiting (INT 18h AH=01h); POPA;
// POPF. poll_ip is the offset of its closing jump.
void op_tick_wait(CpuState* cpu, uint16_t ticks, uint16_t poll_ip);
// The same wait for the DX the caller holds (no MOV DX,n of its own).
void op_tick_wait_dx(CpuState* cpu, uint16_t poll_ip);

// ---------------------------------------------------------------------------
// Entries. The main routine runs on through its two inner stretches from
// 013Eh (the start-up text) and 01E0h (the head of the scene loop), which
// the English build lists as entries of their own.

RT_DECLARE_ENTRIES(OP_ENTRIES, op)
// Both builds run these stretches; their functions carry the English
// table's names, and the Japanese main routine reaches them by their roles.
void en_op_013e(CpuState* cpu);
void en_op_01e0(CpuState* cpu);
constexpr TranslatedFn op_main_from_013e = en_op_013e;
constexpr TranslatedFn op_main_from_01e0 = en_op_01e0;
