// The ninth stage's story overlay "STORY9.COM": a flat image that the main
// program reads into its story area and far-calls. Its story library lies
// at 0508h (translated/modules/storylib); its scene code starts the stage's
// story, steps three pattern animations every frame, runs three trigger
// handlers and closes the stage from one camera cell.
#pragma once
#include "translated/ja/story9/story9_entries.h"
#include "translated/modules/storylib/storylib.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define STORY9_IMAGE 0, 0x1d8dd9bc7db84e65ull, 0xFFFFFFFCu

RT_DECLARE_ENTRIES(STORY9_ENTRIES, story9)
RT_DECLARE_PROGRAM_HELPERS(story9)

enum { STORY9_ENTRY_COUNT = RT_ENTRY_COUNT(STORY9_ENTRIES) };

extern const StoryLibLayout story9_lib;
extern const ModuleEntry story9_entries[];

// Offsets of the overlay's variables and of the data it passes to services.
enum Story9Image : uint16_t {
    STORY9_CAMERA_EVENT_TABLE = 0x0046,
    STORY9_HOST_REGS = 0x0058,         // StoryHostRegs
    STORY9_HOST_CX = 0x0060,           // saved camera x
    STORY9_HOST_DX = 0x0062,           // saved camera y
    STORY9_LIST_BYTE = 0x0064,         // the DL last passed to service 39
    STORY9_PHASE = 0x0065,             // six-pattern frame 0-3
    STORY9_START_0_DATA = 0x06CC,      // SI of service 0: start, 073Bh, 07C3h
    STORY9_SCENE1_0_DATA = 0x06FE,
    STORY9_SCENE2_0_DATA = 0x0700,
    STORY9_START_13_DATA = 0x0CFD,
    STORY9_SCENE1_29_DX = 0x0D8E,      // DX of service 29: 073Bh, 07C3h
    STORY9_SCENE2_29_DX = 0x0D98,
    STORY9_CLOSE_14_DX = 0x0DA2,       // the closing's three service-14 calls: DX, BX 1Ah apart
    STORY9_CLOSE_14_BX = 0x0DAF,
    STORY9_INTRO_14_DX = 0x0DF0,
    STORY9_INTRO_14_BX = 0x0DFA,
    STORY9_START_17_DX = 0x0E1C,       // service 17: start, closing, 07C3h, intro
    STORY9_CLOSE_17_DX = 0x0E26,
    STORY9_SCENE2_17_DX = 0x0E2F,
    STORY9_INTRO_17_DX = 0x0E37,
    STORY9_INTRO_24_DX = 0x0E40,       // service 24: intro, start
    STORY9_START_24_DX = 0x0E4B,
    STORY9_FRAMES_F2 = 0x0E56,         // three words each: the frames of patterns F2h, F1h, F0h
    STORY9_FRAMES_F1 = 0x0E5C,
    STORY9_FRAMES_F0 = 0x0E62,
    STORY9_PATTERN_DATA = 0x0EA8,      // four frames of 3C0h bytes
    STORY9_FOUR_DATA = 0x1DA8,         // pattern F6h - p in frame f at + 280h p + 140h f
    STORY9_FOUR_FRAME = 0x32A8,        // byte: the four-pattern frame 0-3
    STORY9_THREE_TICK = 0x32A9,        // byte: the three-pattern tick 0-11
};

enum { STORY9_TEXTS = 9 };

// The values in which the two builds differ: the rows of the closing's nine
// texts (the English build's texts 2 to 9 lie elsewhere, and its first and
// fifth boxes have other BX). One record per build, the English one in
// translated/en/story9.
struct Story9Build {
    StoryTextRow texts[STORY9_TEXTS];
};
extern const Story9Build story9_japanese_build;
// The running build's record; fatal under a program of neither build.
const Story9Build* story9_build(CpuState* cpu);
