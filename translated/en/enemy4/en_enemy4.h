// The English build's fourth stage overlay "en/ENEMY4.COM" is the Japanese
// build's file with other texts in the closing routine: the same list, offsets, lengths and hashes, the
// same library and stage code; the closing (3E09h) is its own function, the
// shared body with the English text rows.
#pragma once
#include "translated/ja/enemy4/enemy4.h"

RT_DECLARE_EN_ALIASES(ENEMY4_ENTRIES, enemy4)

enum { EN_ENEMY4_ENTRY_COUNT = RT_ENTRY_EN_COUNT(ENEMY4_ENTRIES) };

// The English build's texts of the closing routine.
extern const Enemy4TextRow en_enemy4_closing_rows[ENEMY4_CLOSING_TEXTS];

extern const ModuleEntry en_enemy4_entries[];
