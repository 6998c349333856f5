// The English build's tenth stage overlay "en/ENEMY10.COM" runs the Japanese
// translation: the same list, with one more library entry (01BBh, inside
// the schedule's edge pass), the English file's own hashes at 01BBh, 03FFh
// and 05FFh, and its own functions at the four routines that show texts
// (36F5h, 3800h, 3F3Ch, 3F8Dh): the shared bodies with the English rows.
#pragma once
#include "translated/ja/enemy10/enemy10.h"

// The library's entries as en_enemy10_<offset>, its extra row 01BBh with them.
#define EN_ENEMY10_ALIAS_both(p, name) constexpr TranslatedFn en_##p##_##name = enemylib_##name;
#define EN_ENEMY10_ALIAS_enh EN_ENEMY10_ALIAS_both
#define EN_ENEMY10_ALIAS_en EN_ENEMY10_ALIAS_both
#define EN_ENEMY10_ALIAS_ja(p, name)
#define EN_ENEMY10_ALIAS_(p, seg, off, name, role, hash, len, ...) \
    RT_ENTRY_BY_KIND(EN_ENEMY10_ALIAS_, RT_ENTRY_KIND(__VA_ARGS__))(p, name)
ENEMY10_LIBRARY_ENTRIES(EN_ENEMY10_ALIAS_, enemy10)
RT_DECLARE_EN_ALIASES(ENEMY10_STAGE_ENTRIES, enemy10)

enum { EN_ENEMY10_ENTRY_COUNT = RT_ENTRY_EN_COUNT(ENEMY10_ENTRIES) };

// The English build's texts: only SI, and BX of the dialogue's fourth call,
// differ from the Japanese rows.
extern const Enemy10TextRow en_enemy10_dialogue_rows[ENEMY10_DIALOGUE_TEXTS];
extern const Enemy10TextRow en_enemy10_closing_rows[ENEMY10_CLOSING_TEXTS];

extern const ModuleEntry en_enemy10_entries[];
