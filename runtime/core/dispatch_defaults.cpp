// Weak minimal dispatcher: no program registry yet, so every transfer that needs
// one is fatal.
#include "runtime/core/dispatch.h"
#include "runtime/core/log.h"

// Link-time fallbacks for control transfers: each definition is weak, so a strong one with the
// same signature, as in dispatch.cpp, replaces it without a duplicate-symbol error, and otherwise
// the attempted transfer is reported through rt_fatal.
__attribute__((weak)) void rt_far_call(CpuState* cpu, uint16_t seg, uint16_t off) {
    rt_fatal("far call to %04x:%04x from %04x: no dispatcher", seg, off, cpu->cs);
}
__attribute__((weak)) void rt_far_jump(CpuState* cpu, uint16_t seg, uint16_t off) {
    rt_fatal("far jump to %04x:%04x from %04x: no dispatcher", seg, off, cpu->cs);
}
// A near transfer passes only an offset, so the segment reported is the current cs.
__attribute__((weak)) void rt_call_indirect(CpuState* cpu, uint16_t target) {
    rt_fatal("indirect call to %04x:%04x: no dispatcher", cpu->cs, target);
}
__attribute__((weak)) void rt_jump_indirect(CpuState* cpu, uint16_t target) {
    rt_fatal("indirect jump to %04x:%04x: no dispatcher", cpu->cs, target);
}
__attribute__((weak)) void rt_continue_at(CpuState* cpu, uint16_t ip) {
    rt_fatal("no translation at %04x:%04x", cpu->cs, ip);
}
__attribute__((weak)) void rt_program_entry(CpuState* cpu, uint16_t seg, uint16_t off) {
    rt_fatal("start at %04x:%04x: no dispatcher", seg, off);
}
// Neither the vector table nor the guest stack is touched, so the message can give the interrupt
// number but not the handler's address.
__attribute__((weak)) void rt_int_guest(CpuState* cpu, uint8_t n) {
    rt_fatal("INT %02xh into a guest handler: no dispatcher", n);
}
