// Entries whose routines are not translated yet: each hands its offset to
// the interpreter, which runs the program's own code from there (logged once
// per address and listed in the KESTO_MISSING file). Each row leaves this
// file when its routine is translated.
#include "runtime/core/dispatch.h"
#include "translated/ja/jo/jo.h"

#define JO_PENDING(off, fn) \
    void fn(CpuState* cpu) { rt_untranslated(cpu, off, "entry"); }

JO_PENDING(0x5C7C, jo_5c7c)
JO_PENDING(0x5F84, jo_5f84)
JO_PENDING(0x5FCC, jo_5fcc)
JO_PENDING(0x5FF1, jo_5ff1)
JO_PENDING(0x607A, jo_607a)
