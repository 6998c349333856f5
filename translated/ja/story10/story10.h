// The story overlay "STORY10.COM": a flat image that the main program reads
// into its story area and far-calls. Its story library lies at 0522h
// (translated/modules/storylib). Of its scene code, the start routine, the
// per-frame camera dispatch, the two object hooks that the tenth stage's
// overlay far-calls, the finale routine and the ring animation of the event
// entry are translated.
#pragma once
#include "translated/ja/story10/story10_entries.h"
#include "translated/modules/storylib/storylib.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define STORY10_IMAGE 0, 0x284d22ad87ca6c25ull, 0xFFFFFFF0u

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
    STORY10_CAMERA_X = 0x007A,          // StoryHostRegs' CX and DX: the camera copy that
    STORY10_CAMERA_Y = 0x007C,          // the scenes overwrite with services 2 and 9
    STORY10_0765_0_DATA = 0x06E8,
    STORY10_0765_29_DX = 0x10C6,
    STORY10_07DF_17_DX = 0x120E,
    STORY10_0A43_17_DX = 0x121A,
    STORY10_09AE_17_DX = 0x1222,
    STORY10_CELLS = 0x1254,             // 12 rows of 20 BL values; the BH values 0F0h further
    STORY10_SCROLL_STEP = 0x2334,       // byte: 0-26 in the scroll-in, 0-43 in the wobble
    STORY10_WOBBLE_COUNT = 0x2335,      // word: 0-287
    STORY10_WOBBLE_STEPS = 0x2338,      // 36 signed bytes, one per 8 counts
    STORY10_FADE_TABLE = 0x2360,        // 16 DL values of service 68
    STORY10_PARTICLES = 0x2372,         // 60 records of STORY10_PARTICLE_BYTES
    STORY10_TEXT_0706 = 0x258E,         // the texts of service 64 (SI)
    STORY10_TEXT_08F5_4 = 0x25B0,
    STORY10_TEXT_08F5_2 = 0x25D6,
    STORY10_TEXT_0717 = 0x2601,
    STORY10_TEXT_073E = 0x2623,
    STORY10_TEXT_08F5_1 = 0x2658,
    STORY10_TEXT_08F5_3 = 0x268D,
    STORY10_TEXT_08F5_5 = 0x2743,
};

// The final scene's values.
enum Story10Scene : uint16_t {
    STORY10_HOOK_OFFSET = 0x44,         // the far pointer an object record's hook holds
    STORY10_HOOK_SEGMENT = 0x46,
    STORY10_PARTICLE_BYTES = 9,         // x, y, sprite (byte), speed, y fraction
    STORY10_PARTICLE_COUNT = 60,
    STORY10_PARTICLES_LOW = 45,         // the first 45 start at y 0480h, the rest at 0240h
    STORY10_SPEED_BASE = 0x7530,        // service 63's DX and what its answer gets added
    STORY10_SCROLL_X = 0x0DC0,          // the final scene's camera x
    STORY10_CELL_COLUMNS = 20,
    STORY10_CELL_ROWS = 12,
    STORY10_CELL_REPEATS = 44,          // each row of cells repeated side by side
    STORY10_CELL_BYTES = 0xF0,
};

enum { STORY10_TEXTS = 8 };

// The values in which the two builds differ: the rows of the texts of 06F0h
// (0706h), 0717h, 073Eh and 08F5h (0908h). One record per build, the
// English one in translated/en/story10.
struct Story10Build {
    StoryTextRow texts[STORY10_TEXTS];
};
extern const Story10Build story10_japanese_build;
// The running build's record; fatal under a program of neither build.
const Story10Build* story10_build(CpuState* cpu);

// Forgets the hooks not written that were logged once, as a new process has them.
void story10_log_reset();
