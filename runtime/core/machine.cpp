// The machine record before the machine fills it: every entry ends the
// program naming what is missing, so that a program linked without a machine
// fails plainly instead of calling through an empty pointer.
#include "runtime/core/machine.h"

#include "runtime/core/log.h"

// Being noreturn, it lets the stubs below that have a result type go without a return statement.
[[noreturn]] static void no_machine(const char* what) { rt_fatal("no machine is wired to the core (%s)", what); }

// Each stub repeats the exact signature of its record entry, because the table below takes its
// address without a cast.
static uint8_t none_vram_read8(CpuState*, uint32_t) { no_machine("VRAM window"); }
static void none_vram_write8(CpuState*, uint32_t, uint8_t) { no_machine("VRAM window"); }
static uint16_t none_vram_read16(CpuState*, uint32_t) { no_machine("VRAM window"); }
static void none_vram_write16(CpuState*, uint32_t, uint16_t) { no_machine("VRAM window"); }
static uint32_t none_vram_move_words(CpuState*, uint32_t, uint32_t, uint32_t, int) { no_machine("VRAM window"); }
static void none_vram_movs(CpuState*, uint16_t, uint32_t, uint32_t, int) { no_machine("VRAM window"); }
static uint32_t none_vram_move_bytes(CpuState*, uint32_t, uint32_t, uint32_t, int) { no_machine("VRAM window"); }
static int none_vram_store(CpuState*, uint32_t, uint32_t, int, int, uint16_t) { no_machine("VRAM window"); }
static void none_run_scheduler(CpuState*) { no_machine("scheduler"); }
static uint8_t none_in8(CpuState*, uint16_t) { no_machine("I/O ports"); }
static uint16_t none_in16(CpuState*, uint16_t) { no_machine("I/O ports"); }
static void none_out8(CpuState*, uint16_t, uint8_t) { no_machine("I/O ports"); }
static void none_out16(CpuState*, uint16_t, uint16_t) { no_machine("I/O ports"); }
static void none_interrupt(CpuState*, uint8_t) { no_machine("interrupt services"); }
static void none_pic_eoi(int) { no_machine("interrupt controller"); }
// Ends the program rather than returning -1, which would read as a file that is merely absent.
static int32_t none_read_game_file(const char*, void*, int32_t) { no_machine("game files"); }
// The one stub that returns: the path serves messages, so an empty text is enough.
static const char* none_game_path() { return ""; }

// The initializer goes by position and must follow the member order of RtMachine. Entries of the
// same type, such as vram_move_words and vram_move_bytes, can be swapped without a compile error,
// and a member added at the end without a stub here would be null.
RtMachine rt_machine = {
    none_vram_read8, none_vram_write8,  none_vram_read16,   none_vram_write16,
    none_vram_move_words, none_vram_movs, none_vram_move_bytes, none_vram_store, none_run_scheduler, none_in8,
    none_in16,       none_out8,         none_out16,         none_interrupt,
    none_pic_eoi,    none_read_game_file, none_game_path,
};
