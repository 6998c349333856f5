// The English build's fourth stage overlay "en/ENEMY4.COM" is the Japanese
// build's file with other texts in the closing routine: the same list, offsets, lengths and hashes, the
// same library and stage code.
#pragma once
#include "translated/ja/enemy4/enemy4.h"

RT_DECLARE_EN_ALIASES(ENEMY4_ENTRIES, enemy4)

enum { EN_ENEMY4_ENTRY_COUNT = RT_ENTRY_EN_COUNT(ENEMY4_ENTRIES) };

extern const ModuleEntry en_enemy4_entries[];
