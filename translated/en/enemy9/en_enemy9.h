// The English build's ninth stage overlay "en/ENEMY9.COM" is the Japanese
// build's file with other texts in the closing routine: the same list, offsets, lengths and hashes, the
// same library and stage code; the closing's three entries (3D0Ch, 3D0Fh,
// 3D19h) are its own functions, the shared body with the English text rows.
#pragma once
#include "translated/ja/enemy9/enemy9.h"

RT_DECLARE_EN_ALIASES(ENEMY9_ENTRIES, enemy9)

enum { EN_ENEMY9_ENTRY_COUNT = RT_ENTRY_EN_COUNT(ENEMY9_ENTRIES) };

// The English build's texts of the closing routine.
extern const Enemy9TextRow en_enemy9_closing_rows[ENEMY9_CLOSING_TEXTS];

extern const ModuleEntry en_enemy9_entries[];
