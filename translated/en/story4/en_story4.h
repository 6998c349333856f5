// The English build's fourth story overlay "en/STORY4.COM" runs the Japanese
// translation: the same code at the same offsets, the same rows and hashes.
// Only three texts (two of the closing's, 094Dh's) lie elsewhere; the build
// record holds the text rows.
#pragma once
#include "translated/ja/story4/story4.h"

RT_DECLARE_EN_ALIASES(STORY4_ENTRIES, story4)

enum : uint16_t {
    EN_STORY4_TEXT_2 = 0x2942,
    EN_STORY4_TEXT_3 = 0x2903,
    EN_STORY4_SCENE_TEXT = 0x2960,
};

extern const Story4Build story4_english_build;
