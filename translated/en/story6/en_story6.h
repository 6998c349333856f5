// The English build's sixth story overlay "en/STORY6.COM" runs the Japanese
// translation: the same code at the same offsets, the same rows and hashes.
// Six texts of the scene at 0A4Dh lie elsewhere and its first and fifth
// boxes have BX one higher (0105h, 0102h); the build record holds the
// scene's text rows.
#pragma once
#include "translated/ja/story6/story6.h"

RT_DECLARE_EN_ALIASES(STORY6_ENTRIES, story6)

enum : uint16_t {
    EN_STORY6_TEXT_2 = 0x1CDE,
    EN_STORY6_TEXT_3 = 0x1D25,
    EN_STORY6_TEXT_4 = 0x1D58,
    EN_STORY6_TEXT_5 = 0x1D75,
    EN_STORY6_TEXT_6 = 0x1D7B,
    EN_STORY6_TEXT_7 = 0x1DF1,
};

extern const Story6Build story6_english_build;
