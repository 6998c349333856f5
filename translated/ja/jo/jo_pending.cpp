// Entries whose routines are not translated yet: each hands its offset to
// the interpreter, which runs the program's own code from there (logged once
// per address and listed in the KESTO_MISSING file). Each row leaves this
// file when its routine is translated.
#include "runtime/core/dispatch.h"
#include "translated/ja/jo/jo.h"

#define JO_PENDING(off, fn) \
    void fn(CpuState* cpu) { rt_untranslated(cpu, off, "entry"); }

JO_PENDING(0x609F, jo_609f)
JO_PENDING(0x6103, jo_6103)
JO_PENDING(0x622A, jo_622a)
JO_PENDING(0x627F, jo_627f)
JO_PENDING(0x62B6, jo_62b6)
