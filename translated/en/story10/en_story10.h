// The English build's tenth story overlay "en/STORY10.COM" runs the Japanese
// translation: the same code at the same offsets and the Japanese rows, one
// with its English hash (0706h, whose MOV BX loads the first box's English
// position). Seven texts lie elsewhere and 06F0h's box has other BX and CX;
// the build record holds the text rows.
#pragma once
#include "translated/ja/story10/story10.h"

RT_DECLARE_EN_ALIASES(STORY10_ENTRIES, story10)

enum { EN_STORY10_ENTRY_COUNT = RT_ENTRY_EN_COUNT(STORY10_ENTRIES) };

enum : uint16_t {
    EN_STORY10_TEXT_0717 = 0x2605,
    EN_STORY10_TEXT_073E = 0x262C,
    EN_STORY10_TEXT_08F5_1 = 0x2663,
    EN_STORY10_TEXT_08F5_2 = 0x25D9,
    EN_STORY10_TEXT_08F5_3 = 0x2694,
    EN_STORY10_TEXT_08F5_4 = 0x25B6,
    EN_STORY10_TEXT_08F5_5 = 0x2765,
};

extern const Story10Build story10_english_build;
