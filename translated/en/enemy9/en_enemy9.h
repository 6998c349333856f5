// The English build's ninth stage overlay "en/ENEMY9.COM" is the Japanese
// build's file with other texts in the closing routines: the same list, offsets, lengths and hashes, the
// same library and stage code.
#pragma once
#include "translated/ja/enemy9/enemy9.h"

RT_DECLARE_EN_ALIASES(ENEMY9_ENTRIES, enemy9)

enum { EN_ENEMY9_ENTRY_COUNT = RT_ENTRY_EN_COUNT(ENEMY9_ENTRIES) };

extern const ModuleEntry en_enemy9_entries[];
