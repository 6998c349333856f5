// The seventh stage's story overlay "STORY7.COM": a flat image that the main
// program reads into its story area and far-calls. Its story library lies
// at 04D6h (translated/modules/storylib); its scene code starts the stage's
// story, steps a three-cell animation and an alternating service-10 flag on
// every frame, runs a scene with four texts whose event routine is the ring
// in its service-3 form, and closes the stage.
#pragma once
#include "translated/ja/story7/story7_entries.h"
#include "translated/modules/storylib/storylib.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define STORY7_IMAGE 0, 0x87f2591fe2652597ull, 0xFFFFFFF0u

RT_DECLARE_ENTRIES(STORY7_ENTRIES, story7)
RT_DECLARE_PROGRAM_HELPERS(story7)

enum { STORY7_ENTRY_COUNT = RT_ENTRY_COUNT(STORY7_ENTRIES) };

extern const StoryLibLayout story7_lib;
extern const StoryRingLayout story7_ring;
extern const ModuleEntry story7_entries[];

// Offsets of the overlay's variables and of the data it passes to services.
enum Story7Image : uint16_t {
    STORY7_CAMERA_EVENT_TABLE = 0x0016,
    STORY7_HOST_REGS = 0x0026,        // StoryHostRegs
    STORY7_HOST_CX = 0x002E,          // saved camera x (the closing stores service 1's CX)
    STORY7_HOST_DX = 0x0030,          // saved camera y (and service 1's DX)
    STORY7_START_BYTE = 0x0032,       // cleared by the start routine
    STORY7_RING_ANGLES = 0x0034,
    STORY7_RING_RADII = 0x0434,
    STORY7_RING_COUNTER = 0x04D4,     // 09DFh's frame count, stops at 120
    STORY7_SERVICE_0_DATA = 0x069A,
    STORY7_FLAG_10 = 0x089C,          // BL of 089Dh's service 10, flips each call
    STORY7_SPRITE_X = 0x0AD8,         // single sprite: x (word), 32h or 1Eh
    STORY7_SPRITE_Y = 0x0ADA,         // y (word), moves by 2 up to 9Fh
    STORY7_SPRITE_STEP = 0x0ADC,      // pattern step (byte), up to 10
    STORY7_SERVICE_13_DATA = 0x0ADD,
    STORY7_CLOSE_14_DX = 0x0B6C,      // service 14 of the closing: DX, BX
    STORY7_CLOSE_14_BX = 0x0B77,
    STORY7_INTRO_14_DX = 0x0B82,      // of the scene intro
    STORY7_INTRO_14_BX = 0x0B8C,
    STORY7_SCENE_14_DX = 0x0B96,      // of 08F3h
    STORY7_SCENE_14_BX = 0x0BA2,
    STORY7_START_17_DX = 0x0BAE,      // service 17: start, closing, intro
    STORY7_CLOSE_17_DX = 0x0BB8,
    STORY7_INTRO_17_DX = 0x0BC0,
    STORY7_INTRO_24_DX = 0x0BC9,      // service 24: intro, start
    STORY7_START_24_DX = 0x0BD4,
    STORY7_CELLS = 0x1ADF,            // 08BAh: three cells of two words
    STORY7_CELL_PHASE = 0x226B,       // byte: 08BAh's phase, 0-7
    STORY7_TEXT_1 = 0x226C,           // texts of 08F3h
    STORY7_TEXT_2 = 0x2280,
    STORY7_TEXT_3 = 0x22A6,
    STORY7_TEXT_4 = 0x22D7,
};

enum { STORY7_TEXTS = 4 };

// The values in which the two builds differ: the rows of 08F3h's texts (the
// English build's texts 2 to 4 lie elsewhere). One record per build, the
// English one in translated/en/story7.
struct Story7Build {
    StoryTextRow texts[STORY7_TEXTS];
};
extern const Story7Build story7_japanese_build;
// The running build's record; fatal under a program of neither build.
const Story7Build* story7_build(CpuState* cpu);
