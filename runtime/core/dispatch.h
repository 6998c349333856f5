// The dispatcher: far calls and jumps, program entry, indirect transfers,
// code without translation, interrupts into guest handlers; and the BIOS stub
// that every empty interrupt vector points into.
#pragma once
#include <stdint.h>

#include "runtime/core/cpu.h"

// rt_far_call, rt_far_jump, rt_call_indirect, rt_jump_indirect and
// rt_continue_at are declared in cpu.h.

// Finds the native function for seg:off, and the program and base segment to
// run it with; null when the address has no translation (module may still be
// set). Fatal when nothing fits and the interpreter is switched off.
TranslatedFn rt_resolve(CpuState* cpu, uint16_t seg, uint16_t off, const ModuleDescriptor** module,
                        uint16_t* base);
// Starts a loaded program at seg:off (the DOS loader); module, cs and
// load_seg stay as found.
void rt_program_entry(CpuState* cpu, uint16_t seg, uint16_t off);
// CS:off has no translation: the interpreter runs it (each address is logged
// and written to the KESTO_MISSING list once), or with KESTO_NO_INTERPRETER
// set the process ends. `what` names the transfer ("far call to" ...).
void rt_untranslated(CpuState* cpu, uint16_t off, const char* what);
// Appends "name seg:off" to the file named by KESTO_MISSING, when set.
void rt_log_missing(const ModuleDescriptor* module, uint16_t rel_seg, uint16_t off);
// Runs the guest handler of interrupt vector n to completion.
void rt_int_guest(CpuState* cpu, uint8_t n);

// The BIOS stub: entry n at F000:(0100h + 4n) is the default handler of
// vector n (EOI for the IRQ vectors 08h-17h, then IRET).
extern const ModuleDescriptor rt_bios_stub;
// Fills the stub, every empty vector (0000:0000) and the banner at F000:0000.
void rt_bios_init(CpuState* cpu);
// 1 when vector n is neither 0000:0000 nor in segment F000h.
int rt_vector_hooked(CpuState* cpu, uint8_t n);
void rt_bios_irq_master(CpuState* cpu);
void rt_bios_irq_slave(CpuState* cpu);

// Forgets the reported addresses, the logged resolutions and the cached
// KESTO_NO_INTERPRETER setting (rt_reset_core).
void rt_dispatch_reset();

// ---------------------------------------------------------------------------
// Test seams: nothing at run time calls these.

// Replaces the interpreter that rt_untranslated runs (null: rt_interpret).
void rt_dispatch_set_interpreter(void (*interpret)(CpuState* cpu, uint16_t ip));
