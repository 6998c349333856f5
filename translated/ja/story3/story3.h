// The third stage's story overlay "STORY3.COM": a flat image that the main
// program reads into its story area and far-calls. Its story library lies
// at 04E4h (translated/modules/storylib); its scene code starts the stage's
// story, steps two cell animations every frame, plays a scene with texts and
// the ring animation of its event entry, and closes the stage at one camera
// position. Several routines are also entered part-way through.
#pragma once
#include "translated/ja/story3/story3_entries.h"
#include "translated/modules/storylib/storylib.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define STORY3_IMAGE 0, 0xfd1fb4f54bd94dabull, 0xFFFFFFF0u

RT_DECLARE_ENTRIES(STORY3_ENTRIES, story3)
RT_DECLARE_PROGRAM_HELPERS(story3)

enum { STORY3_ENTRY_COUNT = RT_ENTRY_COUNT(STORY3_ENTRIES) };

extern const StoryLibLayout story3_lib;
extern const StoryRingLayout story3_ring;
extern const ModuleEntry story3_entries[];

// Offsets of the overlay's variables and of the data it passes to services.
enum Story3Image : uint16_t {
    STORY3_CAMERA_EVENT_TABLE = 0x002A,
    STORY3_HOST_CX = 0x003C,           // saved camera x
    STORY3_HOST_DX = 0x003E,           // saved camera y
    STORY3_START_BYTE = 0x0040,        // cleared by the start routine
    STORY3_RING_ANGLES = 0x0042,
    STORY3_RING_RADII = 0x0442,
    STORY3_RING_COUNTER = 0x04E2,      // the ring's step, stops at 120
    STORY3_SERVICE_0_DATA = 0x06A8,
    STORY3_SPRITE_X = 0x0AF1,          // falling sprite: x (word)
    STORY3_SPRITE_Y = 0x0AF3,          // y (word), up to AFh
    STORY3_SPRITE_STEP = 0x0AF5,       // frame offset (byte), up to 10
    STORY3_SERVICE_13_DATA = 0x0AF6,
    STORY3_CLOSE_14_DX_1 = 0x0B85,     // the closing's three service-14 calls: DX, BX
    STORY3_CLOSE_14_BX_1 = 0x0B92,
    STORY3_CLOSE_14_DX_2 = 0x0B9F,
    STORY3_CLOSE_14_BX_2 = 0x0BAC,
    STORY3_CLOSE_14_DX_3 = 0x0BB9,
    STORY3_CLOSE_14_BX_3 = 0x0BC6,
    STORY3_INTRO_14_DX = 0x0BD3,       // of the scene intro
    STORY3_INTRO_14_BX = 0x0BDD,
    STORY3_SCENE_14_DX = 0x0BE7,       // of 0928h
    STORY3_SCENE_14_BX = 0x0BF3,
    STORY3_START_17_DX = 0x0BFF,       // service 17: start, closing, intro
    STORY3_CLOSE_17_DX = 0x0C09,
    STORY3_INTRO_17_DX = 0x0C11,
    STORY3_INTRO_24_DX = 0x0C1A,       // service 24: intro, start
    STORY3_START_24_DX = 0x0C25,
    STORY3_CELLS_1 = 0x0C30,           // the three-part animation's word tables
    STORY3_CELLS_2 = 0x0C36,
    STORY3_CELLS_3 = 0x0C3C,
    STORY3_STRIP = 0x1042,             // strip frames: 1042h + f x 140h + k x 280h
    STORY3_STRIP_PHASE = 0x3582,       // byte: 0-3
    STORY3_THREE_PHASE = 0x3583,       // byte: 0-11
    STORY3_TEXT_1 = 0x3584,            // texts of 0928h
    STORY3_TEXT_2 = 0x35AA,
    STORY3_TEXT_3 = 0x35F5,
    STORY3_TEXT_4 = 0x3745,
    // Where the closing acts.
    STORY3_CLOSE_X = 0x0258,
    STORY3_CLOSE_Y = 0x0020,
};

enum { STORY3_TEXTS = 4 };

// The values in which the two builds differ: the rows of 0928h's texts (the
// English build's texts 2 to 4 lie elsewhere). One record per build, the
// English one in translated/en/story3.
struct Story3Build {
    StoryTextRow texts[STORY3_TEXTS];
};
extern const Story3Build story3_japanese_build;
// The running build's record; fatal under a program of neither build.
const Story3Build* story3_build(CpuState* cpu);
