// The launcher's descriptor: its ten entry addresses with the hashes of the
// code bytes at each, as the program file stores them.
#include "translated/ja/boot/boot.h"
#include "translated/modules/modules.h"

const ModuleEntry boot_entries[] = {
    {0, 0x0100, boot_0100, 0x7dc6c11b9da1011full, 3},
    {0, 0x01A6, boot_main, 0xd680c1b494e8d40aull, 8},
    {0, 0x026F, boot_026f, 0x9455d8a76c7cd4a2ull, 8},
    {0, 0x0278, boot_0278, 0xaf64824c8603069eull, 1},
    {0, 0x0292, boot_exec, 0x4db7f599865c4a92ull, 8},
    {0, 0x02E5, boot_02e5, 0x487a76346f24fa51ull, 8},
    {0, 0x02F0, boot_02f0, 0x1657295575286661ull, 8},
    {0, 0x0303, boot_0303, 0x62bbd1ec351f1511ull, 8},
    {0, 0x0316, boot_critical_error, 0xa367f71a9184b6b1ull, 3},
    {0, 0x0319, boot_load_drivers, 0xb0d34e7d2da39074ull, 8},
    {0, 0, nullptr, 0, 0},
};

const ModuleDescriptor boot_module = {"BOOT.COM", 0x100, 0x424a751772b34f2dull, 0xFFFFFFFFu,
                                      boot_entries};
