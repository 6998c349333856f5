// The English build's second story overlay "en/STORY2.COM" runs the Japanese
// translation: the same code at the same offsets, the Japanese rows and
// hashes, and two inner entries that only its table lists (0920h in the
// closing, 0D2Eh in the scene with texts). The scene's texts lie elsewhere;
// the build record holds their rows.
#pragma once
#include "translated/ja/story2/story2.h"

RT_DECLARE_EN_ALIASES(STORY2_ENTRIES, story2)

enum { EN_STORY2_ENTRY_COUNT = RT_ENTRY_EN_COUNT(STORY2_ENTRIES) };

enum : uint16_t {
    EN_STORY2_TEXT_2 = 0x34AC,
    EN_STORY2_TEXT_3 = 0x34F1,
    EN_STORY2_TEXT_4 = 0x3587,
};

extern const Story2Build story2_english_build;
