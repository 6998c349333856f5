// Weak minimal DOS: no service is available yet.
#include "runtime/core/log.h"
#include "runtime/dos/dos.h"

__attribute__((weak)) void dos_int(CpuState* cpu, uint8_t n) {
    rt_progress_counter++;
    rt_fatal("unsupported INT %02xh (AX=%04x)", n, cpu->ax);
}
