// The second stage's story overlay "STORY2.COM": a flat image that the main
// program reads into its story area and far-calls. Its story library lies
// at 0544h (translated/modules/storylib); its scene code starts the stage's
// story with a timed cycle of services, runs a scripted sequence, switches
// to a second mode, plays a scene with texts and the ring of its event entry,
// and closes the stage with two timed steps after it.
#pragma once
#include "translated/ja/story2/story2_entries.h"
#include "translated/modules/storylib/storylib.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define STORY2_IMAGE 0, 0x6c41a192ac5b8f9dull, 0xFFFFFFF0u

RT_DECLARE_ENTRIES(STORY2_ENTRIES, story2)
RT_DECLARE_PROGRAM_HELPERS(story2)

enum { STORY2_ENTRY_COUNT = RT_ENTRY_COUNT(STORY2_ENTRIES) };

extern const StoryLibLayout story2_lib;
extern const StoryRingLayout story2_ring;
extern const ModuleEntry story2_entries[];

// Offsets of the overlay's variables and of the data it passes to services.
enum Story2Image : uint16_t {
    STORY2_CAMERA_EVENT_TABLE = 0x0088,
    STORY2_MODE = 0x00A0,              // byte: 0 first mode, 1 second mode
    STORY2_PHASE = 0x00A1,             // pattern phase
    STORY2_RING_ANGLES = 0x00A2,
    STORY2_RING_RADII = 0x04A2,
    STORY2_RING_COUNTER = 0x0542,
    STORY2_SERVICE_0_DATA = 0x0708,    // the start's; 070Ah the second mode's
    STORY2_SECOND_0_DATA = 0x070A,
    STORY2_SPRITE_X = 0x0E16,          // single sprite: x (word)
    STORY2_SPRITE_Y = 0x0E18,          // y (word), up to 9Fh
    STORY2_SPRITE_STEP = 0x0E1A,       // pattern step (byte), up to 10
    STORY2_SERVICE_13_DATA = 0x0E1B,
    STORY2_SECOND_28_DX = 0x0EAD,      // services 28, 29, 30 of the second mode
    STORY2_SECOND_29_DX = 0x0EBF,
    STORY2_SECOND_30_DX = 0x0EB6,
    STORY2_CLOSE_14_DX_1 = 0x0EC8,     // the closing's three service-14 calls: DX, BX
    STORY2_CLOSE_14_BX_1 = 0x0ED5,
    STORY2_CLOSE_14_DX_2 = 0x0EE2,
    STORY2_CLOSE_14_BX_2 = 0x0EEF,
    STORY2_CLOSE_14_DX_3 = 0x0EFC,
    STORY2_CLOSE_14_BX_3 = 0x0F09,
    STORY2_INTRO_14_DX = 0x0F16,       // of the scene intro
    STORY2_INTRO_14_BX = 0x0F20,
    STORY2_SCENE_14_DX = 0x0F2A,       // of 0C42h
    STORY2_SCENE_14_BX = 0x0F36,
    STORY2_START_17_DX = 0x0F42,       // service 17: start, closing, intro
    STORY2_CLOSE_17_DX = 0x0F4C,
    STORY2_INTRO_17_DX = 0x0F54,
    STORY2_INTRO_24_DX = 0x0F5D,       // service 24: intro, start
    STORY2_START_24_DX = 0x0F68,
    STORY2_DURATIONS = 0x0F73,         // timed cycle: one word per cycle, FFFFh restarts
    STORY2_CYCLE_35_SI = 0x0F87,
    STORY2_CYCLE_34_SI = 0x0FB7,       // three 3-byte records
    STORY2_PATTERN_DATA = 0x1000,
    STORY2_SLOT_CELLS = 0x1EC0,        // four words
    STORY2_SCRIPT = 0x33BC,            // SI of service 42, a word per two frames, FFFFh ends
    STORY2_POSITIONS = 0x347C,         // x, y records; x 8000h restarts
    STORY2_CYCLE_STEP = 0x3486,        // word
    STORY2_CYCLE_INDEX = 0x3488,       // word
    STORY2_SLOT_COUNTER = 0x348A,      // byte
    STORY2_SCRIPT_INDEX = 0x348B,      // byte
    STORY2_POSITION_INDEX = 0x348C,    // word, FFFFh: no position step
    STORY2_CLOSE_CALLS = 0x348E,       // byte: 0B11h's calls
    STORY2_CLOSE_FRAMES = 0x348F,      // byte: 0B75h's frames
    STORY2_TEXT_1 = 0x3490,
    STORY2_TEXT_2 = 0x34B9,
    STORY2_TEXT_3 = 0x34FA,
    STORY2_TEXT_4 = 0x358E,
};

// The values in which the two builds differ: the rows of 0C42h's texts (the
// English build's texts lie elsewhere). One record per build, the English
// one in translated/en/story2.
struct Story2Build {
    StoryTextRow texts[STORYSCENE_TEXTS];
};
extern const Story2Build story2_japanese_build;
// The running build's record; fatal under a program of neither build.
const Story2Build* story2_build(CpuState* cpu);

// The closing from its service-16 call at 0920h, with the registers it finds.
void story2_at_0920(CpuState* cpu);
// The scene with texts of 0C42h from `start`, with the running build's texts.
void story2_text_scene(CpuState* cpu, StorySceneStart start);
