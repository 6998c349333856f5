// Entries whose routines are not translated yet: each hands its offset to
// the interpreter, which runs the driver's own code from there (logged once
// per address and listed in the KESTO_MISSING file). Each row leaves this
// file when its routine is translated.
#include "runtime/core/dispatch.h"
#include "translated/ja/pdr/pdr.h"

#define PDR_PENDING(off, fn) \
    void fn(CpuState* cpu) { rt_untranslated(cpu, off, "entry"); }

PDR_PENDING(0x0100, pdr_0100)
PDR_PENDING(0x0882, pdr_0882)
PDR_PENDING(0x08A8, pdr_08a8)
PDR_PENDING(0x0944, pdr_0944)
PDR_PENDING(0x0ACD, pdr_0acd)
PDR_PENDING(0x0AFD, pdr_0afd)
PDR_PENDING(0x0B0B, pdr_0b0b)
PDR_PENDING(0x0B20, pdr_0b20)
PDR_PENDING(0x0B64, pdr_0b64)
PDR_PENDING(0x0BF4, pdr_0bf4)
PDR_PENDING(0x0C00, pdr_0c00)
PDR_PENDING(0x0C0C, pdr_0c0c)
PDR_PENDING(0x0CB5, pdr_0cb5)
