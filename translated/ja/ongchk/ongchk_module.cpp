// The board check's descriptor: its three entry addresses with the hashes of
// the code bytes at each, as the program file stores them.
#include "translated/ja/ongchk/ongchk.h"
#include "translated/programs/programs.h"

static const ModuleEntry ongchk_entries[] = {RT_ENTRY_ROWS(ONGCHK_ENTRIES, ongchk) RT_ENTRY_END};

const ModuleDescriptor ongchk_module = {"ONGCHK.COM", 0x100, 0x0846a390808a7f81ull, 0xFFFFFFFFu,
                                        ongchk_entries, 0x0161149f7123315full};
