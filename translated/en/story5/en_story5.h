// The English build's fifth story overlay "en/STORY5.COM" runs the Japanese
// translation: the same code at the same offsets and the Japanese rows, one
// with its English hash (0B0Eh, whose MOV SI loads the moved sixth text).
// Four texts of the scene at 0A06h lie elsewhere; the build record holds
// the scene's text rows.
#pragma once
#include "translated/ja/story5/story5.h"

RT_DECLARE_EN_ALIASES(STORY5_ENTRIES, story5)

enum { EN_STORY5_ENTRY_COUNT = RT_ENTRY_EN_COUNT(STORY5_ENTRIES) };

enum : uint16_t {
    EN_STORY5_TEXT_2 = 0x367E,
    EN_STORY5_TEXT_4 = 0x3706,
    EN_STORY5_TEXT_5 = 0x3737,
    EN_STORY5_TEXT_6 = 0x3790,
};

extern const Story5Build story5_english_build;
