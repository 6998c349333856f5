// The first stage's story overlay "STORY1.COM": a flat image that the main
// program reads into its story area and far-calls. Its story library lies
// at 0508h (translated/modules/storylib); its scene code starts the stage's
// story, runs two temporary main-entry states, a sequence of objects and
// camera moves, a scene with texts and the ring animation of its event
// entry, and closes the stage.
#pragma once
#include "translated/ja/story1/story1_entries.h"
#include "translated/modules/storylib/storylib.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define STORY1_IMAGE 0, 0xecec0f81ab0f03cdull, 0xFFFFFFF0u

RT_DECLARE_ENTRIES(STORY1_ENTRIES, story1)
RT_DECLARE_PROGRAM_HELPERS(story1)

enum { STORY1_ENTRY_COUNT = RT_ENTRY_COUNT(STORY1_ENTRIES) };

extern const StoryLibLayout story1_lib;
extern const StoryRingLayout story1_ring;
extern const ModuleEntry story1_entries[];

// Offsets of the overlay's variables and of the data it passes to services.
enum Story1Image : uint16_t {
    STORY1_CAMERA_EVENT_TABLE = 0x002A,
    STORY1_HOST_REGS = 0x0058,         // StoryHostRegs
    STORY1_HOST_CX = 0x0060,           // saved camera x
    STORY1_HOST_DX = 0x0062,           // saved camera y
    STORY1_START_BYTE = 0x0064,        // cleared by the start routine
    STORY1_PHASE = 0x0065,             // pattern phase
    STORY1_RING_ANGLES = 0x0066,
    STORY1_RING_RADII = 0x0466,
    STORY1_RING_COUNTER = 0x0506,      // 0A6Ah's frame count, stops at 120
    STORY1_SERVICE_0_DATA = 0x06CC,
    STORY1_SPRITE_X = 0x0B47,          // single sprite: x (word)
    STORY1_SPRITE_Y = 0x0B49,          // y (word), moves by 2 up to 175
    STORY1_SPRITE_STEP = 0x0B4B,       // pattern step (byte), up to 10
    STORY1_SERVICE_13_DATA = 0x0B4C,
    STORY1_CLOSE_14_DX = 0x0BDB,       // service 14 of the closing: DX, BX
    STORY1_CLOSE_14_BX = 0x0BE6,
    STORY1_INTRO_14_DX = 0x0BF1,       // of the scene intro
    STORY1_INTRO_14_BX = 0x0BFB,
    STORY1_SCENE_14_DX = 0x0C05,       // of 099Eh
    STORY1_SCENE_14_BX = 0x0C11,
    STORY1_START_17_DX = 0x0C1D,       // service 17: start, closing, intro
    STORY1_CLOSE_17_DX = 0x0C27,
    STORY1_INTRO_17_DX = 0x0C2F,
    STORY1_INTRO_24_DX = 0x0C38,       // service 24: intro, start
    STORY1_START_24_DX = 0x0C43,
    STORY1_PATTERN_DATA = 0x0C8E,      // four frames of 3C0h bytes
    STORY1_STEP_TABLE = 0x31D2,        // 08ACh: one word per two steps, FFFFh ends
    STORY1_PATH = 0x3292,              // 08ACh: CX, DX pairs of service 45; CX 8000h restarts
    STORY1_FRAME_COUNT = 0x329D,       // byte: 086Fh's frame count
    STORY1_STEP = 0x329E,              // byte: 08ACh's step
    STORY1_PATH_INDEX = 0x329F,        // word: 08ACh's record index, FFFFh: none
    STORY1_OBJECTS_MADE = 0x32A1,      // byte: 1 once both objects exist
    STORY1_TEXT_1 = 0x32A2,            // texts of 099Eh (6, 8 and 4 long)
    STORY1_TEXT_2 = 0x32C4,
    STORY1_TEXT_3 = 0x334A,
};

enum { STORY1_TEXTS = 3 };

// The values in which the two builds differ: the rows of 099Eh's texts (the
// English build's second text lies elsewhere). One record per build, the
// English one in translated/en/story1.
struct Story1Build {
    StoryTextRow texts[STORY1_TEXTS];
};
extern const Story1Build story1_japanese_build;
// The running build's record; fatal under a program of neither build.
const Story1Build* story1_build(CpuState* cpu);
