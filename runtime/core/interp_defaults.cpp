// Weak minimal interpreter: none yet.
#include "runtime/core/interp.h"
#include "runtime/core/log.h"

// The weak symbol gives way to an ordinary definition linked in, so this body runs only without
// one.
__attribute__((weak)) void rt_interpret(CpuState* cpu, uint16_t ip) {
    rt_fatal("no interpreter for %04x:%04x", cpu->cs, ip);
}
__attribute__((weak)) void rt_interp_near_call(CpuState* cpu, uint16_t target) {
    rt_interpret(cpu, target);
}
