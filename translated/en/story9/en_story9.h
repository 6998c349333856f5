// The English build's ninth story overlay "en/STORY9.COM" runs the Japanese
// translation: the same code at the same offsets, the same rows and hashes.
// Eight texts of the closing at 086Ah lie elsewhere and its first and fifth
// boxes have other BX; the build record holds the closing's text rows.
#pragma once
#include "translated/ja/story9/story9.h"

RT_DECLARE_EN_ALIASES(STORY9_ENTRIES, story9)

enum : uint16_t {
    EN_STORY9_TEXT_2 = 0x32C6,
    EN_STORY9_TEXT_3 = 0x3468,
    EN_STORY9_TEXT_4 = 0x32E9,
    EN_STORY9_TEXT_5 = 0x3490,
    EN_STORY9_TEXT_6 = 0x332F,
    EN_STORY9_TEXT_7 = 0x3497,
    EN_STORY9_TEXT_8 = 0x33CB,
    EN_STORY9_TEXT_9 = 0x3452,
};

extern const Story9Build story9_english_build;
