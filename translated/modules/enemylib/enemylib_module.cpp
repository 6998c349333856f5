// The library's out-of-line helpers, shared by every overlay.
#include "runtime/core/log.h"
#include "translated/modules/enemylib/enemylib.h"

void enemylib_no_layout(const CpuState* cpu) {
    rt_fatal("%s: the enemy library runs in a program that is no stage overlay",
             cpu->module ? cpu->module->name : "unknown code");
}
