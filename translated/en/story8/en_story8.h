// The English build's eighth story overlay "en/STORY8.COM" runs the
// Japanese translation: the same code at the same offsets, the same rows and
// hashes. Three texts of the scene at 0B6Eh lie elsewhere and its fourth box
// sits one row higher (BX 0210h); the build record holds the scene's text
// rows.
#pragma once
#include "translated/ja/story8/story8.h"

RT_DECLARE_EN_ALIASES(STORY8_ENTRIES, story8)

enum : uint16_t {
    EN_STORY8_TEXT_2 = 0x1ECE,
    EN_STORY8_TEXT_3 = 0x1EF2,
    EN_STORY8_TEXT_4 = 0x1F30,
};

extern const Story8Build story8_english_build;
