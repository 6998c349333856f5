// The execution core's reset: what a new machine starts from.
#include <string.h>

#include "runtime/core/cpu.h"
#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"

void rt_reset_core(CpuState* cpu) {
    uint8_t* mem = cpu->mem;
    memset(cpu, 0, sizeof *cpu);
    cpu->mem = mem;
    memset(mem, 0, RT_MEM_SIZE);
    rt_reset_polling();
    rt_dispatch_reset();
    rt_registry_reset_loaded();
}
