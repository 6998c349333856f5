// The descriptor of "ENEMY10.COM" and its entry table; the out-of-line helpers
// of the stage's own code.
#include "translated/ja/enemy10/enemy10.h"
#include "translated/programs/programs.h"

static int enemy10_logged[ENEMY10_LOGS];
int enemy10_log_once(Enemy10Log line) {
    if (enemy10_logged[line]) return 0;
    enemy10_logged[line] = 1;
    return 1;
}
void enemy10_log_reset() {
    for (int& l : enemy10_logged) l = 0;
}

const ModuleEntry enemy10_entries[] = {RT_ENTRY_ROWS(ENEMY10_ENTRIES, enemy10) RT_ENTRY_END};

// The enemy library's values in this overlay: its type, section and
// per-type word tables.
const EnemyLibLayout enemy10_lib = {0x30A7, 0x4020, 0x35ED};

// Bytes 0Ah-15h (the saved host registers) do not count in the signature.
const ModuleDescriptor enemy10_module = {"ENEMY10.COM", ENEMY10_IMAGE, enemy10_entries,
                                         0x2928a62da5fc1f73ull, nullptr, nullptr,
                                         &enemy10_lib};
