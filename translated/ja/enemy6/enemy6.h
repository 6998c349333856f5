// The sixth stage's enemy overlay "ENEMY6.COM": a flat image that the main
// program reads to offset 0 of its enemy-overlay area and far-calls. Its
// first part is the enemy library (translated/modules/enemylib), whose
// functions this overlay's entries name under its own prefix.
#pragma once
#include "translated/ja/enemy6/enemy6_entries.h"
#include "translated/modules/enemylib/enemy_crawl.h"
#include "translated/modules/enemylib/enemy_stage.h"

RT_DECLARE_PROGRAM_HELPERS(enemy6)

// The enemy library's values in this overlay (its record's layout).
extern const EnemyLibLayout enemy6_lib;

// The library's entries, as enemy6_<offset>.
ENEMY6_LIBRARY_ENTRIES(ENEMYLIB_ALIAS_, enemy6)
// The stage's own routines.
ENEMY6_STAGE_ENTRIES(RT_ENTRY_DECLARE_, enemy6)

enum {
    ENEMY6_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY6_ENTRIES),
    ENEMY6_LIBRARY_ENTRY_COUNT = RT_ENTRY_COUNT(ENEMY6_LIBRARY_ENTRIES),
};

// Where the overlay's code reads its stage data (the data are the game's).
enum : uint16_t {
    ENEMY6_TYPE_TABLE = 0x2D2B,    // a word per type: its descriptor
    ENEMY6_VALUE_TABLE = 0x3303,   // a word per type: what a drop passes to service 1
    ENEMY6_STAGE_CODE = 0x344D,    // the first of the stage's own routines
    ENEMY6_CELL_TABLE = 0x3596,    // map cells of the cell routines
    ENEMY6_PATH_TABLE = 0x3B14,    // steps of the path routines
    ENEMY6_SECTION_TABLE = 0x3D66, // per section: the marked list, the serial list
};

// Record words that the stage's routines keep for themselves.
enum : uint16_t {
    ENEMY6_OBJ_HOME_Y = 68,  // word: the droppers' and jumpers' home height
};

// Where the surface crawlers and their near probe stand in this overlay.
inline constexpr EnemyCrawlLayout enemy6_crawl = {0x37C7, 0x3831, 0x389B, 0x3904, enemy6_3904, enemylib_behave_none};

// The stage routines' steps, through the module's own out-of-line copies.
ENEMY_STAGE_HELPERS(enemy6)

// MOV DH,0; PUSH BX; MOV BX,DX; CMP BYTE [CS:BX+3596h],1; POP BX: the map
// code in DL looked up in the cell table of the image; ZF when it is marked.
void enemy6_cmp_cell(CpuState* cpu);

// MOV AL,[SI+10]; ADD AL,16; MOV CL,5; SHR AL,CL; MOV [SI+26],AL; MOV
// BYTE [SI+11],0; MOV BYTE [SI+12],0; MOV BYTE [SI+13],0: the image by the
// eighth of the circle the direction lies in, the animation counters cleared.
void enemy6_image_by_direction(CpuState* cpu);

extern const ModuleEntry enemy6_entries[];
