// The English build's seventh story overlay "en/STORY7.COM" runs the
// Japanese translation: the same code at the same offsets, the same rows and
// hashes. Three texts of the scene at 08F3h lie elsewhere; the build record
// holds the scene's text rows.
#pragma once
#include "translated/ja/story7/story7.h"

RT_DECLARE_EN_ALIASES(STORY7_ENTRIES, story7)

enum : uint16_t {
    EN_STORY7_TEXT_2 = 0x227D,
    EN_STORY7_TEXT_3 = 0x22A1,
    EN_STORY7_TEXT_4 = 0x22D6,
};

extern const Story7Build story7_english_build;
