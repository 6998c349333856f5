// The fourth stage's story overlay "STORY4.COM": a flat image that the main
// program reads into its story area and far-calls. Its story library lies
// at 04EEh (translated/modules/storylib); its scene code starts the stage's
// story, steps three cell animations every frame, plays a scene with a text
// and a four-frame pattern, and closes the stage at one camera position.
#pragma once
#include "translated/ja/story4/story4_entries.h"
#include "translated/modules/storylib/storylib.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define STORY4_IMAGE 0, 0x7c29eac96ab97958ull, 0xFFFFFFFCu

RT_DECLARE_ENTRIES(STORY4_ENTRIES, story4)
RT_DECLARE_PROGRAM_HELPERS(story4)

enum { STORY4_ENTRY_COUNT = RT_ENTRY_COUNT(STORY4_ENTRIES) };

extern const StoryLibLayout story4_lib;
extern const ModuleEntry story4_entries[];

// Offsets of the overlay's variables and of the data it passes to services.
enum Story4Image : uint16_t {
    STORY4_CAMERA_EVENT_TABLE = 0x0034,
    STORY4_HOST_CX = 0x0046,           // saved camera x
    STORY4_HOST_DX = 0x0048,           // saved camera y
    STORY4_START_BYTE = 0x004A,        // cleared by the start routine
    STORY4_PHASE = 0x004B,             // pattern phase
    STORY4_SERVICE_0_DATA = 0x06B2,
    STORY4_SERVICE_13_DATA = 0x0ABA,
    STORY4_CLOSE_14_DX_1 = 0x0B49,     // the closing's three service-14 calls: DX, BX
    STORY4_CLOSE_14_BX_1 = 0x0B56,
    STORY4_CLOSE_14_DX_2 = 0x0B63,
    STORY4_CLOSE_14_BX_2 = 0x0B70,
    STORY4_CLOSE_14_DX_3 = 0x0B7D,
    STORY4_CLOSE_14_BX_3 = 0x0B8A,
    STORY4_INTRO_14_DX = 0x0B97,       // of the scene intro
    STORY4_INTRO_14_BX = 0x0BA1,
    STORY4_START_17_DX = 0x0BAB,       // service 17: start, closing, intro
    STORY4_CLOSE_17_DX = 0x0BB5,
    STORY4_INTRO_17_DX = 0x0BBE,
    STORY4_INTRO_24_DX = 0x0BC7,       // service 24: intro, start
    STORY4_START_24_DX = 0x0BD2,
    STORY4_CELLS_1 = 0x0BDD,           // the three-cell animation's word tables
    STORY4_CELLS_2 = 0x0BE3,
    STORY4_CELLS_3 = 0x0BE9,
    STORY4_PATTERN_DATA = 0x0C2F,      // four frames of 3C0h bytes
    STORY4_ONE_CELL = 0x1B2F,          // two cells of 140h bytes
    STORY4_ONE_PHASE = 0x28AF,         // byte: one-cell phase 0-3
    STORY4_THREE_PHASE = 0x28B0,       // byte: three-cell phase 0-11
    STORY4_TEXT_1 = 0x28B1,            // texts of the closing and the scene
    STORY4_TEXT_3 = 0x28FB,
    STORY4_TEXT_2 = 0x2943,
    STORY4_SCENE_TEXT = 0x2967,
    // Where the closing acts.
    STORY4_CLOSE_X = 0x0078,
    STORY4_CLOSE_Y = 0x0190,
};

enum { STORY4_CLOSE_TEXTS = 3 };

// The values in which the two builds differ: the rows of the closing's
// three texts and of 094Dh's text (the English build's lie elsewhere). One
// record per build, the English one in translated/en/story4.
struct Story4Build {
    StoryTextRow close_texts[STORY4_CLOSE_TEXTS];
    StoryTextRow scene_text;
};
extern const Story4Build story4_japanese_build;
// The running build's record; fatal under a program of neither build.
const Story4Build* story4_build(CpuState* cpu);
