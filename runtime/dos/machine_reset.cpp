// The one reset of the machine below the front end: each layer's own, from
// the bottom up.
#include "runtime/core/cpu.h"
#include "runtime/core/game.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"

void machine_reset(CpuState* cpu) {
    rt_reset_core(cpu);
    pc98_reset();
    dos_reset(cpu);
    if (rt_game_reset) rt_game_reset();
}
