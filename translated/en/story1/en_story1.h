// The English build's first story overlay "en/STORY1.COM" runs the Japanese
// translation: the same code at the same offsets, the same rows and hashes.
// Only the second text of the scene at 099Eh lies elsewhere; the build
// record holds the scene's text rows.
#pragma once
#include "translated/ja/story1/story1.h"

RT_DECLARE_EN_ALIASES(STORY1_ENTRIES, story1)

enum : uint16_t { EN_STORY1_TEXT_2 = 0x32BE };

extern const Story1Build story1_english_build;
