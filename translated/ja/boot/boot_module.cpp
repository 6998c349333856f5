// The launcher's descriptor: its ten entry addresses with the hashes of the
// code bytes at each, as the program file stores them.
#include "translated/ja/boot/boot.h"
#include "translated/programs/programs.h"

const ModuleEntry boot_entries[] = {RT_ENTRY_ROWS(BOOT_ENTRIES, boot) RT_ENTRY_END};

const ModuleDescriptor boot_module = {"BOOT.COM", BOOT_IMAGE, boot_entries, 0xa88d18b59788067eull};
