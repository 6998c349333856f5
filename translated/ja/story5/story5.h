// The fifth stage's story overlay "STORY5.COM": a flat image that the main
// program reads into its story area and far-calls. Its story library lies
// at 0526h (translated/modules/storylib); its scene code runs the stage's
// story in three parts with their per-frame effects (a service-54 step, a
// flicker of the view's y, a twelve-call pattern, a camera path driven leg
// by leg with two table animations and sprites at given frames of each
// leg), the two changes of part, a scene with six texts whose clock slows
// the path to a stop, and the ring on the event entry.
#pragma once
#include "translated/ja/story5/story5_entries.h"
#include "translated/modules/storylib/storylib.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define STORY5_IMAGE 0, 0x4f6b609c325a44e9ull, 0xFFFFFFF0u

RT_DECLARE_ENTRIES(STORY5_ENTRIES, story5)
RT_DECLARE_PROGRAM_HELPERS(story5)

enum { STORY5_ENTRY_COUNT = RT_ENTRY_COUNT(STORY5_ENTRIES) };

extern const StoryLibLayout story5_lib;
extern const StoryRingLayout story5_ring;
extern const ModuleEntry story5_entries[];

// Offsets of the overlay's variables and of the data it passes to services.
enum Story5Image : uint16_t {
    STORY5_CAMERA_EVENT_TABLE = 0x006E,
    STORY5_HOST_REGS = 0x0076,        // StoryHostRegs
    STORY5_HOST_CX = 0x007E,          // saved camera x
    STORY5_HOST_DX = 0x0080,          // saved camera y
    STORY5_PART = 0x0082,             // byte: part of the stage, 0, 1 or 2
    STORY5_RING_ANGLES = 0x0084,
    STORY5_RING_RADII = 0x0484,
    STORY5_RING_COUNTER = 0x0524,     // the ring's frame count, stops at 120
    STORY5_START_0_SI = 0x06EA,       // SI of service 0: start, part 1, part 2
    STORY5_PART1_0_SI = 0x0704,
    STORY5_PART2_0_SI = 0x0706,
    STORY5_SPRITE_X = 0x0C20,         // falling sprite: x (word)
    STORY5_SPRITE_Y = 0x0C22,         // y (word), +2 up to 9Fh
    STORY5_SPRITE_STEP = 0x0C24,      // picture step (byte), up to 10
    STORY5_SPRITE_LISTS = 0x0F53,     // word per leg: its sprite list
    STORY5_START_13_SI = 0x1155,
    STORY5_PART1_29_DX = 0x11EA,
    STORY5_PART1_14_DX = 0x11F5,      // service 14 of part 1: DX, BX
    STORY5_PART1_14_BX = 0x1203,
    STORY5_PART2_13_SI = 0x1211,
    STORY5_INTRO_14_DX = 0x1262,      // of the scene intro
    STORY5_INTRO_14_BX = 0x126C,
    STORY5_SCENE_14_DX = 0x1276,      // of the scene 0A06h
    STORY5_SCENE_14_BX = 0x1282,
    STORY5_START_17_DX = 0x128E,      // service 17: start, part 2, path index 28, intro
    STORY5_PART2_17_DX = 0x1298,
    STORY5_PATH_17_DX = 0x12A4,
    STORY5_INTRO_17_DX = 0x12AC,
    STORY5_INTRO_24_DX = 0x12B5,      // service 24: intro, start
    STORY5_START_24_DX = 0x12C0,
    STORY5_PATTERN_PICTURES = 0x12CB, // 20 bytes: the part-2 pattern's first picture
    STORY5_LEG_OF_INDEX = 0x12DF,     // 44 bytes: leg number of each path index
    STORY5_LEGS = 0x130B,             // 8 bytes per leg: start x, y, end x, -
    STORY5_ANIM_A = 0x138B,           // 29 words: SI of service 41
    STORY5_ANIM_B = 0x1475,           // 26 words
    STORY5_PART0_COUNTER = 0x3631,    // byte, 0-0Fh
    STORY5_PART2_COUNTER = 0x3632,    // byte, 0-27h
    STORY5_FLICKER = 0x3633,          // byte, 0-2
    STORY5_PATH_INDEX = 0x3634,       // word, 0-43
    STORY5_LEG_FRAME = 0x3638,        // word: frame within the leg
    STORY5_ANIM_A_COUNTER = 0x363A,   // byte, 0-1Ch
    STORY5_ANIM_B_COUNTER = 0x363B,   // byte, 0-19h
    STORY5_PAIR_SWITCH = 0x363C,      // byte: the object pair on (1)
    STORY5_PAIR_PHASE = 0x363D,       // byte, 0-3Fh
    STORY5_SCENE_CLOCK = 0x363E,      // byte: 0, or counted by the scene
    STORY5_BIG_SPRITE_DONE = 0x363F,  // byte: 1 once a picture-2Fh record was drawn
    STORY5_TEXT_1 = 0x3640,           // texts of the scene
    STORY5_TEXT_2 = 0x367D,
    STORY5_TEXT_3 = 0x3689,
    STORY5_TEXT_4 = 0x3714,
    STORY5_TEXT_5 = 0x3757,
    STORY5_TEXT_6 = 0x37AF,
};

enum { STORY5_TEXTS = 6 };

// The values in which the two builds differ: the rows of 0A06h's texts (the
// English build's texts 2, 4, 5 and 6 lie elsewhere). One record per build,
// the English one in translated/en/story5.
struct Story5Build {
    StoryTextRow texts[STORY5_TEXTS];
};
extern const Story5Build story5_japanese_build;
// The running build's record; fatal under a program of neither build.
const Story5Build* story5_build(CpuState* cpu);
