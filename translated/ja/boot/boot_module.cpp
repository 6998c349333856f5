// The launcher's descriptor: its ten entry addresses with the hashes of the
// code bytes at each, as the program file stores them.
#include "translated/ja/boot/boot.h"
#include "translated/modules/modules.h"

const ModuleEntry boot_entries[] = {RT_ENTRY_ROWS(BOOT_ENTRIES, boot) RT_ENTRY_END};

const ModuleDescriptor boot_module = {"BOOT.COM", 0x100, 0x424a751772b34f2dull, 0xFFFFFFFFu,
                                      boot_entries};
