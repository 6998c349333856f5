// The eighth stage's story overlay "STORY8.COM": a flat image that the main
// program reads into its story area and far-calls. Its story library lies
// at 04F4h (translated/modules/storylib); its scene code starts the stage's
// story, steps a 31-cell animation and an alternating camera call every
// frame, moves the camera from two triggers, runs a scene with an object
// table, a scene with texts and the ring animation, and closes the stage.
#pragma once
#include "translated/ja/story8/story8_entries.h"
#include "translated/modules/storylib/storylib.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define STORY8_IMAGE 0, 0x50687562b8edb4e2ull, 0xFFFFFFF0u

RT_DECLARE_ENTRIES(STORY8_ENTRIES, story8)
RT_DECLARE_PROGRAM_HELPERS(story8)

enum { STORY8_ENTRY_COUNT = RT_ENTRY_COUNT(STORY8_ENTRIES) };

extern const StoryLibLayout story8_lib;
extern const StoryRingLayout story8_ring;
extern const ModuleEntry story8_entries[];

// Offsets of the overlay's variables and of the data it passes to services.
enum Story8Image : uint16_t {
    STORY8_CAMERA_EVENT_TABLE = 0x003C,
    STORY8_HOST_REGS = 0x0044,         // StoryHostRegs
    STORY8_HOST_CX = 0x004C,           // saved camera x (the closing puts service 2's CX there)
    STORY8_HOST_DX = 0x004E,           // saved camera y (and service 2's DX)
    STORY8_SCENE_STATE = 0x0050,       // 0 after the start, 1 after 0770h, 2 after the closing
    STORY8_RING_ANGLES = 0x0052,
    STORY8_RING_RADII = 0x0452,
    STORY8_RING_COUNTER = 0x04F2,      // 0C7Ah's frame count, stops at 120
    STORY8_START_0_DATA = 0x06B8,      // SI of service 0: start, 0770h
    STORY8_SCENE_0_DATA = 0x06F0,
    STORY8_CELLS = 0x0AF8,             // 31 words: low byte mirrors, high byte adds to BL, FFFFh skips
    STORY8_SPRITE_X = 0x0D57,          // single sprite: x (word)
    STORY8_SPRITE_Y = 0x0D59,          // y (word), moves by 2 up to 159
    STORY8_SPRITE_STEP = 0x0D5B,       // pattern step (byte), up to 10
    STORY8_START_13_DATA = 0x0D5C,
    STORY8_SCENE_28_DX = 0x0DEB,       // 0770h: DX of services 28, 29, 30
    STORY8_SCENE_29_DX = 0x0DFF,
    STORY8_SCENE_30_DX = 0x0DF5,
    STORY8_CLOSE_28_DX = 0x0E09,       // the closing: DX of 28, 29
    STORY8_CLOSE_29_DX = 0x0E13,
    STORY8_CLOSE_14_DX = 0x0E1D,       // its three service-14 calls: DX, BX 0Dh apart
    STORY8_CLOSE_14_BX = 0x0E2A,
    STORY8_INTRO_14_DX = 0x0E6B,
    STORY8_INTRO_14_BX = 0x0E75,
    STORY8_TEXT_14_DX = 0x0E7F,        // 0B6Eh's service 14
    STORY8_TEXT_14_BX = 0x0E8B,
    STORY8_START_17_DX = 0x0E97,
    STORY8_CLOSE_17_DX = 0x0EA1,
    STORY8_INTRO_17_DX = 0x0EA9,
    STORY8_INTRO_24_DX = 0x0EB2,
    STORY8_START_24_DX = 0x0EBD,
    STORY8_OBJECTS = 0x1DC8,           // 0B36h: BX - 500h, x, y per record; BX word FFFFh ends
    STORY8_SWING = 0x1EAE,             // byte: 0A5Fh's alternation bit
    STORY8_CELL_PHASE = 0x1EAF,        // byte: the cell animation's phase 0-11
    STORY8_TEXT_1 = 0x1EB0,            // the five texts of 0B6Eh
    STORY8_TEXT_2 = 0x1ED6,
    STORY8_TEXT_3 = 0x1EFA,
    STORY8_TEXT_4 = 0x1F37,
    STORY8_TEXT_5 = 0x1F8E,
};

// The text calls of the scene with texts: the registers of the text service.
enum { STORY8_TEXTS = 5 };

// The values in which the two builds differ: the rows of 0B6Eh's texts (the
// English build's texts 2 to 4 lie elsewhere, and its fourth box has
// another BX). One record per build, the English one in translated/en/story8.
struct Story8Build {
    StoryTextRow texts[STORY8_TEXTS];
};
extern const Story8Build story8_japanese_build;
// The running build's record; fatal under a program of neither build.
const Story8Build* story8_build(CpuState* cpu);
