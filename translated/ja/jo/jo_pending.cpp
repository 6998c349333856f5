// Entries whose routines are not translated yet: each hands its offset to
// the interpreter, which runs the program's own code from there (logged once
// per address and listed in the KESTO_MISSING file). Each row leaves this
// file when its routine is translated.
#include "runtime/core/dispatch.h"
#include "translated/ja/jo/jo.h"

#define JO_PENDING(off, fn) \
    void fn(CpuState* cpu) { rt_untranslated(cpu, off, "entry"); }

JO_PENDING(0x02A9, jo_02a9)
JO_PENDING(0x0365, jo_0365)
JO_PENDING(0x03E8, jo_03e8)
JO_PENDING(0x0402, jo_0402)
JO_PENDING(0x0418, jo_0418)
JO_PENDING(0x0640, jo_0640)
JO_PENDING(0x609F, jo_609f)
JO_PENDING(0x6103, jo_6103)
JO_PENDING(0x622A, jo_622a)
JO_PENDING(0x627F, jo_627f)
JO_PENDING(0x62B6, jo_62b6)
