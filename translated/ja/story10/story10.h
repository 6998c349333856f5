// The story overlay "STORY10.COM": a flat image that the main program reads
// into its story area and far-calls. Its story library lies at 0522h
// (translated/modules/storylib). Of its scene code, the start routine, the
// per-frame camera dispatch, the two object hooks that the tenth stage's
// overlay far-calls, the finale routine and the ring animation of the event
// entry are translated.
#pragma once
#include "translated/ja/story10/story10_entries.h"
#include "translated/modules/storylib/storylib.h"

RT_DECLARE_ENTRIES(STORY10_ENTRIES, story10)
RT_DECLARE_PROGRAM_HELPERS(story10)

enum { STORY10_ENTRY_COUNT = RT_ENTRY_COUNT(STORY10_ENTRIES) };

extern const StoryLibLayout story10_lib;
extern const StoryRingLayout story10_ring;
extern const ModuleEntry story10_entries[];

// Offsets of the overlay's variables and of the data it passes to services.
enum Story10Image : uint16_t {
    STORY10_CAMERA_EVENT_TABLE = 0x005A,
    STORY10_RING_ANGLES = 0x0080,
    STORY10_RING_RADII = 0x0480,
    STORY10_RING_COUNTER = 0x0520,      // 0FA3h's frame count, stops at 120
    STORY10_LIST_BYTE = 0x007E,         // the DL the start passes to service 39
    STORY10_START_0_DATA = 0x06E6,
    STORY10_START_13_DATA = 0x1085,
    STORY10_START_17_DX = 0x1203,
    STORY10_START_24_DX = 0x1245,
    STORY10_SPRITE_X = 0x1080,          // falling sprite: x (word)
    STORY10_SPRITE_Y = 0x1082,          // y (word), moves by 2 up to 175
    STORY10_SPRITE_STEP = 0x1084,       // picture step (byte), up to 10
    STORY10_FINALE_14_DX = 0x11E9,      // 0F4Ch's service 14
    STORY10_FINALE_14_BX = 0x11F6,
    STORY10_COUNTDOWN = 0x235C,         // word: 20 from 0F2Eh, down by 1 per call of 0D89h
    STORY10_FINALE_COUNT = 0x235E,      // word: 1 from 0F43h, then the particle routine's count
};
