// The English build's launcher: the Japanese launcher's signature and entry
// table (same code at the same offsets, same code hashes) under its own name.
#include "translated/en/boot/en_boot.h"
#include "translated/programs/programs.h"

const ModuleDescriptor en_boot_module = {"en/BOOT.COM", BOOT_IMAGE, boot_entries,
                                         0xa1d0799071b19a84ull, &boot_module};
