// The board check's descriptor: its three entry addresses with the hashes of
// the code bytes at each, as the program file stores them.
#include "translated/ja/ongchk/ongchk.h"
#include "translated/modules/modules.h"

static const ModuleEntry ongchk_entries[] = {
    {0, 0x0100, ongchk_main, 0xfa57c86d2cfed75full, 8},
    {0, 0x0113, ongchk_detect_board, 0x2e68c35f5b49efa0ull, 8},
    {0, 0x0189, ongchk_probe_opna, 0x83bf654eca239e59ull, 8},
    {0, 0, nullptr, 0, 0},
};

const ModuleDescriptor ongchk_module = {"ONGCHK.COM", 0x100, 0x0846a390808a7f81ull, 0xFFFFFFFFu,
                                        ongchk_entries};
