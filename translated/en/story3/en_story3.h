// The English build's third story overlay "en/STORY3.COM" runs the Japanese
// translation: the same code at the same offsets, the same rows and hashes.
// Only three texts of the scene at 0928h lie elsewhere; the build record
// holds the scene's text rows.
#pragma once
#include "translated/ja/story3/story3.h"

RT_DECLARE_EN_ALIASES(STORY3_ENTRIES, story3)

enum : uint16_t {
    EN_STORY3_TEXT_2 = 0x35A6,
    EN_STORY3_TEXT_3 = 0x35E7,
    EN_STORY3_TEXT_4 = 0x375C,
};

extern const Story3Build story3_english_build;
