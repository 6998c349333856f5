// Entries whose routines are not translated yet: each hands its offset to
// the interpreter, which runs the driver's own code from there (logged once
// per address and listed in the KESTO_MISSING file). Each row leaves this
// file when its routine is translated.
#include "runtime/core/dispatch.h"
#include "translated/ja/pdr/pdr.h"

#define PDR_PENDING(off, fn) \
    void fn(CpuState* cpu) { rt_untranslated(cpu, off, "entry"); }

PDR_PENDING(0x0100, pdr_0100)
