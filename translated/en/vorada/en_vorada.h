// The English build's visual-scene overlay "en/VORADA.COM" runs the Japanese
// overlay's code at the same offsets: its entries are the Japanese functions
// under en_ names. Four scene scripts lie elsewhere, and the text is drawn by
// the English scheme (one byte a character, drawn as the pair 82h:byte, the
// space through the single-byte path): the moved values are the build
// record's, the character step's branch and the code conversion English-only
// code (vorada_en_char_lead, vorada_en_sjis_to_jis).
#pragma once
#include "translated/ja/vorada/vorada.h"

RT_DECLARE_EN_ALIASES(VORADA_ENTRIES, vorada)

enum { EN_VORADA_ENTRY_COUNT = RT_ENTRY_EN_COUNT(VORADA_ENTRIES) };

// The English build's values of the build record.
extern const VoradaBuild vorada_english_build;
// The English-only code of the record (char_lead, sjis_to_jis).
int vorada_en_char_lead(CpuState* cpu);
void vorada_en_sjis_to_jis(CpuState* cpu);
