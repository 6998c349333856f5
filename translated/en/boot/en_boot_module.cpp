// The English build's launcher: the Japanese launcher's signature and entry
// table (same code at the same offsets, same code hashes) under its own name.
#include "translated/en/boot/en_boot.h"
#include "translated/modules/modules.h"

const ModuleDescriptor en_boot_module = {"en/BOOT.COM", 0x100, 0x424a751772b34f2dull, 0xFFFFFFFFu,
                                         boot_entries};
