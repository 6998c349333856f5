// The sixth stage's story overlay "STORY6.COM": a flat image that the main
// program reads into its story area and far-calls. Its story library lies
// at 0512h (translated/modules/storylib); its scene code starts the stage's
// story, runs an effect of service 54 and an alternating service-10 flag on
// every frame, five seven-step sequences of service 12 that trigger boxes
// start, a scene with seven texts whose event routine is the ring, and the
// closing.
#pragma once
#include "translated/ja/story6/story6_entries.h"
#include "translated/modules/storylib/storylib.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define STORY6_IMAGE 0, 0x265df703534f5e05ull, 0xFFFFFFF0u

RT_DECLARE_ENTRIES(STORY6_ENTRIES, story6)
RT_DECLARE_PROGRAM_HELPERS(story6)

enum { STORY6_ENTRY_COUNT = RT_ENTRY_COUNT(STORY6_ENTRIES) };

extern const StoryLibLayout story6_lib;
extern const StoryRingLayout story6_ring;
extern const ModuleEntry story6_entries[];

// Offsets of the overlay's variables and of the data it passes to services.
enum Story6Image : uint16_t {
    STORY6_CAMERA_EVENT_TABLE = 0x005C,
    STORY6_HOST_REGS = 0x0062,        // StoryHostRegs
    STORY6_HOST_CX = 0x006A,          // saved camera x (the closing stores service 1's CX)
    STORY6_HOST_DX = 0x006C,          // saved camera y (and service 1's DX)
    STORY6_STORY_VALUE = 0x006E,      // copy of the value of services 38 and 39
    STORY6_RING_ANGLES = 0x0070,
    STORY6_RING_RADII = 0x0470,
    STORY6_RING_COUNTER = 0x0510,     // 0BA5h's frame count, stops at 120
    STORY6_SERVICE_0_START = 0x06D6,  // SI of service 0: start, closing
    STORY6_SERVICE_0_CLOSE = 0x06FC,
    STORY6_SPRITE_X = 0x0C82,         // single sprite: x (word)
    STORY6_SPRITE_Y = 0x0C84,         // y (word), moves by 2 up to 175
    STORY6_SPRITE_STEP = 0x0C86,      // pattern step (byte), up to 10
    STORY6_SERVICE_13_DATA = 0x0C87,
    STORY6_CLOSE_29_DX = 0x0D16,
    STORY6_CLOSE_14_DX1 = 0x0D21,     // the closing's three service-14 pairs (DX, BX)
    STORY6_CLOSE_14_BX1 = 0x0D2E,
    STORY6_CLOSE_14_DX2 = 0x0D3B,
    STORY6_CLOSE_14_BX2 = 0x0D48,
    STORY6_CLOSE_14_DX3 = 0x0D55,
    STORY6_CLOSE_14_BX3 = 0x0D62,
    STORY6_INTRO_14_DX = 0x0D6F,      // of the scene intro
    STORY6_INTRO_14_BX = 0x0D79,
    STORY6_SCENE_14_DX = 0x0D83,      // of 0A4Dh
    STORY6_SCENE_14_BX = 0x0D8F,
    STORY6_START_17_DX = 0x0D9B,      // service 17: start, closing, intro
    STORY6_CLOSE_17_DX = 0x0DA5,
    STORY6_INTRO_17_DX = 0x0DAD,
    STORY6_INTRO_24_DX = 0x0DB6,      // service 24: intro, start
    STORY6_START_24_DX = 0x0DC1,
    STORY6_EFFECT_PHASE = 0x1CCC,     // byte: 0A24h's phase, 0-3
    STORY6_FLAG_10 = 0x1CCD,          // byte: BL of 0A0Dh's service 10, flips each call
    STORY6_SEQUENCES = 0x1CCE,        // five bytes: the sequences' counters, 0 idle, 1-7 next step
    STORY6_TEXT_1 = 0x1CD3,           // texts of 0A4Dh
    STORY6_TEXT_2 = 0x1CDD,
    STORY6_TEXT_3 = 0x1D28,
    STORY6_TEXT_4 = 0x1D4F,
    STORY6_TEXT_5 = 0x1D73,
    STORY6_TEXT_6 = 0x1D77,
    STORY6_TEXT_7 = 0x1DEE,
};

enum { STORY6_TEXTS = 7, STORY6_SEQUENCE_COUNT = 5 };

// The values in which the two builds differ: the rows of 0A4Dh's texts (the
// English build's texts 2 to 7 lie elsewhere, and its first and fifth boxes
// have other BX). One record per build, the English one in
// translated/en/story6.
struct Story6Build {
    StoryTextRow texts[STORY6_TEXTS];
};
extern const Story6Build story6_japanese_build;
// The running build's record; fatal under a program of neither build.
const Story6Build* story6_build(CpuState* cpu);
