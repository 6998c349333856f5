// The English build's graphics driver: the Japanese driver's signature and
// entry table under its own name (the same routines at the same offsets; the
// hashes not stated in the list are taken from the English file), and the
// English build record.
#include "translated/en/virura/en_virura.h"
#include "translated/programs/programs.h"

// The conversion sends the English text code 82h:nn (nn 00h-7Fh) to the ROM
// code 09h:nn: the trail keeps its value below 80h (SUB AL,00h), loses 1
// from 80h and 5Fh from 9Fh on (after the decrement, SUB AL,5Eh), and the
// row loses 1Ah. The parameter write pauses between its two bytes with
// one instruction that does nothing.
const ViruraBuild virura_build_en = {{0x00, 0x5E, 0x1A}, 1};

const ModuleDescriptor en_virura_module = {"en/VIRURA.COM", VIRURA_IMAGE, virura_entries,
                                           0x5e7022d7c255ffbeull, &virura_module, &virura_build_en};
