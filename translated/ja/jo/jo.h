// The main game program "JO.EXE": an MZ program whose code lies at the load
// segment L (CS = L in every routine) and whose variables lie in the data
// segment L + 06E7h (DS in every routine unless a routine says otherwise).
// Above them it keeps fixed regions for its file buffer, its stack, the map
// and the programs it reads in (graphics driver or picture decoder, stage or
// visual-scene overlay, story overlay). One native function per entry offset.
// A block's count that holds an INT is added in two parts, the INT closing
// the first: a handler of the vector that is guest code sees only the
// instructions run before the INT, as it sees those before a CALL.
#pragma once
#include "runtime/core/entries.h"
#include "runtime/core/insn.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/jo/jo_entries.h"

// Load offset, signature and mask of the image: both builds' records
// recognise the program by them.
#define JO_IMAGE 0, 0x9c8167b456edbaeaull, 0xFFFFFFFFu

RT_DECLARE_PROGRAM_HELPERS(jo)

// After STI and POPF: the scheduler, when IF is set and an interrupt waits.
static inline void jo_poll_sti(CpuState* cpu) { jo_after_sti(cpu); }
// ADC with the carry in given: the 9-bit sum, CF its ninth bit.
static inline uint16_t jo_adc8(CpuState* cpu, uint8_t a, uint8_t b, uint8_t carry) {
    cpu->flags = (uint16_t)((cpu->flags & ~RT_CF) | (carry ? RT_CF : 0));
    uint8_t sum = jo_adc8(cpu, a, b);
    return (uint16_t)(sum | (cpu->flags & RT_CF) << 8);
}

// Variables of the data segment (DS) and of the code segment (CS).
static inline uint8_t jo_var8(CpuState* cpu, uint16_t off) { return jo_read8(cpu, cpu->ds, off); }
static inline uint16_t jo_var16(CpuState* cpu, uint16_t off) { return jo_read16(cpu, cpu->ds, off); }
static inline void jo_put8(CpuState* cpu, uint16_t off, uint8_t v) { jo_write8(cpu, cpu->ds, off, v); }
static inline void jo_put16(CpuState* cpu, uint16_t off, uint16_t v) { jo_write16(cpu, cpu->ds, off, v); }
static inline uint16_t jo_cs16(CpuState* cpu, uint16_t off) { return jo_read16(cpu, cpu->cs, off); }
static inline void jo_cs_put16(CpuState* cpu, uint16_t off, uint16_t v) { jo_write16(cpu, cpu->cs, off, v); }

// ---------------------------------------------------------------------------
// Entries and role names.

RT_DECLARE_ENTRIES(JO_ENTRIES, jo)
enum { JO_ENTRY_COUNT = RT_ENTRY_COUNT(JO_ENTRIES) };
// The table both builds' descriptors share.
extern const ModuleEntry jo_entries[];

// The values that differ between the Japanese and the English build, one
// record per build (the English one in translated/en/jo).
struct JoBuild {
    uint16_t enemy_read_limit;  // bytes an overlay may fill of the enemy area
    uint8_t cleared_pose_x;     // the stage-cleared sprite's step right
    uint8_t text_step;          // the pen's step per character of the strings and the text box
    // The English build's own instructions (translated/en/jo), run by the
    // shared routines where the builds' instructions part; null in the
    // Japanese build. The string routines' code of a character byte (AL):
    // AH = 82h, DL = the colour, BX pushed.
    TranslatedFn string_code;
};
extern const JoBuild jo_japanese_build;
// The running build's record; fatal under a program of neither build.
const JoBuild* jo_build(CpuState* cpu);


// ---------------------------------------------------------------------------
// Memory regions: segments relative to the load segment L.

enum : uint16_t {
    JO_SEG_CODE = 0x0000,         // code and code-segment variables, 6E70h bytes
    JO_SEG_DATA = 0x06E7,         // variables and tables, DS:0000h-A310h
    JO_SEG_FILE_BUFFER = 0x5119,  // A000h bytes; its last byte holds the sentinel 5Ch
    JO_SEG_STACK = 0x5B19,        // 0400h bytes
    JO_SEG_MAP = 0x5B59,          // F008h bytes: the map and, from 7804h, its saved copy
    JO_SEG_ENEMY_AREA = 0x6A5A,   // 47E0h bytes (English: 47D0h read): stage or visual-scene overlay
    JO_SEG_DRIVER_AREA = 0x6ED8,  // 5A30h bytes: graphics driver or picture decoder
    JO_SEG_STORY_AREA = 0x747B,   // 38A0h bytes: story overlay
    JO_SEG_END = 0x7805,          // the end of the story area
};
// The program's own code and data, in paragraphs from L: the extent of its
// row in the loaded-program table (the areas above belong to the programs
// read into them).
enum : uint16_t { JO_OWN_PARAGRAPHS = 0x1119 };
// SP of the program's own stack when it is loaded afresh.
enum : uint16_t { JO_STACK_TOP = 0x03FE };

// ---------------------------------------------------------------------------
// Variables and tables of the code segment.

enum : uint16_t {
    JO_FAR_TARGET = 0x08F2,
    JO_LOAD_LAST = 0x08F6,
    JO_LOAD_CHUNKS = 0x08F8,
    JO_FILE_HANDLE = 0x08FA,
    JO_WRITE_HANDLE = 0x08FC,
    JO_RANDOM_STATE = 0x0F0B,
    JO_LOAD_REQUEST = 0x0F5D,
    JO_LOAD_DISK = 0x0F67,
    JO_VSYNC_COUNTER = 0x166D,
    JO_OLD_VSYNC_VECTOR = 0x1673,
    JO_VSYNC_UNUSED_BYTE = 0x1677,  // cleared by the installation, read by nothing
    JO_MAG_PALETTE_SCRATCH = 0x1B24,
    JO_SPECIAL_TABLE = 0x2BDC,
    JO_DIRECTION_TABLE = 0x35A5,
    JO_SHOT_KIND_TABLE = 0x3F17,
    JO_ENEMY_SERVICE_TABLE = 0x4540,
    JO_VORADA_SCENE_TABLE = 0x60F8,
    JO_TEXT_BOX_STATE = 0x62AE,
    JO_STORY_SERVICE_TABLE = 0x6360,
    JO_EFFECT_BLOCK = 0x69D6,
    JO_DIRECTION_THRESHOLDS = 0x6DE2,};

// Variables and tables of the data segment.
enum : uint16_t {
    JO_RESTART_SP = 0x0000,
    JO_RESTART_SS = 0x0002,
    JO_TITLE_MUSIC_CHOICE = 0x007A,
    JO_PATH = 0x00C0,
    JO_EXTENDED_READY = 0x0364,
    JO_BLOCK_MOVE_TABLE = 0x03E8,
    JO_EXTENDED_INDEX = 0x0418,
    JO_LZSS_SAVED = 0x0558,
    JO_LZSS_COUNT = 0x0562,
    JO_READ_POS = 0x0566,
    JO_READ_LEFT = 0x0568,
    JO_FILE_LEFT = 0x056A,
    JO_READ_BUFFER = 0x056E,
    JO_FILE_PACKED = 0x156E,
    JO_LZSS_RING = 0x156F,
    JO_LZSS_SUSPENDED = 0x2580,
    JO_LZSS_IN_MATCH = 0x2581,
    JO_SONG_NAME = 0x25CB,
    JO_DEMO_RUN = 0x25E2,
    JO_PLAYER_POSE = 0x25F0,
    JO_PUSH_MOVE_X = 0x25F1,
    JO_PLAYER_STEP = 0x25F3,
    JO_PLAYER_GROUNDED = 0x25F5,
    JO_PLAYER_WALKING = 0x25F6,
    JO_PLAYER_FULL_SPEED = 0x25F7,
    JO_PLAYER_SKID = 0x25F8,
    JO_PLAYER_CREEP = 0x25F9,
    JO_PLAYER_SKID_SOUND = 0x25FA,
    JO_PLAYER_ATTACK = 0x25FB,
    JO_PLAYER_ATTACK_UP = 0x25FC,
    JO_PUSH_HOLD = 0x25FD,
    JO_PUSH_COUNT = 0x25FE,
    JO_LADDER_HERE = 0x25FF,
    JO_CLIMB_FRAME = 0x2600,
    JO_CLIMB_HOLD = 0x2601,
    JO_NO_DIRECTION = 0x2602,
    JO_HEAD_BLOCKED = 0x2603,
    JO_AFTERIMAGE_TIMER = 0x2604,
    JO_AFTERIMAGE_PHASE = 0x2606,
    JO_PLAYER_DEATH_STEP = 0x2607,
    JO_PLAYER_WAS_SWINGING = 0x2608,
    JO_JUMP_LATCH = 0x2609,
    JO_LOW_JUMP = 0x260A,
    JO_PLAYER_HURT = 0x260B,
    JO_WALK_SAMPLE_FLAG = 0x260C,
    JO_PLAYER_TRAIL = 0x260D,
    JO_POSE_OFFSETS = 0x263E,
    JO_MOVE_HIT = 0x2920,
    JO_OBJECT_PASS_AGAIN = 0x2921,
    JO_HUD_FRAME_TILES = 0x2930,
    JO_HUD_LABELS = 0x2958,
    JO_HUD_FRAME_PASS = 0x295F,
    JO_HUD_SCORE_SHOWN = 0x2960,
    JO_HUD_SCORE_PASS = 0x2962,
    JO_HUD_ITEMS_SHOWN = 0x2963,
    JO_HUD_ITEMS_PASS = 0x2964,
    JO_HUD_STOCK_SHOWN = 0x2965,
    JO_HUD_STOCK_PASS = 0x2966,
    JO_HUD_HEALTH_SHOWN = 0x2967,
    JO_HUD_HEALTH_PASS = 0x2968,
    JO_HUD_ENERGY_SHOWN = 0x2969,
    JO_HUD_ENERGY_PASS = 0x296A,
    JO_TEXT_LINE_X = 0x296B,
    JO_STAGE_TITLE_SCROLL = 0x296D,
    JO_STAGE_TITLE_DISSOLVED = 0x296F,
    JO_STAGE_TITLE_BUFFER = 0x2970,
    JO_STAGE_TITLE_SCROLL_ENDS = 0x2972,
    JO_STAGE_TITLE_OVERLAY_NAMES = 0x2988,
    JO_STAGE_TITLE_DISSOLVE_NAMES = 0x299A,
    JO_LATE_TITLE_OVERLAY_NAMES = 0x29AA,
    JO_LATE_TITLE_DISSOLVE_NAMES = 0x29B0,
    JO_SHAKE_TABLE = 0x29B6,
    JO_PLAYER_HURT_TIMER = 0x29E0,
    JO_HEALTH = 0x29E2,
    JO_COUNT_99 = 0x29E3,
    JO_SCORE = 0x29E4,
    JO_SCORE_HIGH = 0x29E6,
    JO_ITEM_COUNTS = 0x29E7,
    JO_SPECIAL_ENERGY = 0x29EB,
    JO_GAUGE = 0x29EC,
    JO_SPECIAL_WEAPON = 0x29EE,
    JO_PLAYER_FACING = 0x29EF,
    JO_ATTACK_STARTED = 0x29F1,
    JO_PLAYER_CROUCH = 0x29F4,
    JO_JUMP_FLAG = 0x29F5,
    JO_PLAYER_AIRBORNE = 0x29F6,
    JO_CAMERA = 0x29F7,
    JO_VIEW_OFFSET = 0x29FB,
    JO_PAN_TARGET_X = 0x29FF,
    JO_PAN_TARGET_Y = 0x2A01,
    JO_RESTART_PAN = 0x2A03,
    JO_PLAYER_VIEW_X = 0x2A07,
    JO_PLAYER_VIEW_Y = 0x2A09,
    JO_PLAYER_MOVE_X = 0x2A0B,
    JO_PLAYER_MOVE_Y = 0x2A0D,
    JO_PLAYER_SPEED_X = 0x2A0F,
    JO_PLAYER_SPEED_Y = 0x2A11,
    JO_JUMP_BOOST = 0x2A13,
    JO_PLAYER_X = 0x2A15,
    JO_PLAYER_Y = 0x2A17,
    JO_RESTART_CAMERA = 0x2A19,
    JO_RESTART_VIEW = 0x2A1D,
    JO_RESTART_FACING = 0x2A23,
    JO_PAN_HOLD = 0x2A25,
    JO_PAN_X = 0x2A26,
    JO_PAN_Y = 0x2A27,
    JO_RESTART_FRONT_LAYER = 0x2A28,
    JO_FRONT_LAYER = 0x2A29,
    JO_STAGE_CLEARED = 0x2A2A,
    JO_CLEAR_STEP = 0x2A2B,
    JO_SCHEDULE_HOLD = 0x2A2C,
    JO_KEEP_MUSIC = 0x2A2D,
    JO_CONVEYOR_PUSH = 0x2A2E,
    JO_FRAME_PARITY = 0x2A30,
    JO_CONVEYORS_ON = 0x2A31,
    JO_PLAYER_INPUT_LOCK = 0x2A32,
    JO_TIME_STOP = 0x2A33,
    JO_PLAYER_HOOKED = 0x2A34,
    JO_SWING_RADIUS = 0x2A35,
    JO_SWING_ANGLE = 0x2A37,
    JO_SWING_PIVOT_X = 0x2A38,
    JO_SWING_PIVOT_Y = 0x2A3A,
    JO_SWING_SPEED = 0x2A3C,
    JO_SWING_COUNT = 0x2A3E,
    JO_SPECIAL_TIMER = 0x2A3F,
    JO_BACK_LAYER = 0x2A41,
    JO_LAYER_PARAMS = 0x2A42,
    JO_REDRAW_ONLY = 0x2A82,
    JO_SHAKE_FRAMES = 0x2A83,
    JO_OBJECT_SIGNAL = 0x2A85,
    JO_STAGE = 0x2A87,
    JO_INPUT_MODE = 0x2A88,
    JO_DEMO_POS = 0x2A89,
    JO_EXT_MEMORY_OPTION = 0x2A8B,
    JO_FRAME_VSYNCS = 0x2A8C,
    JO_HUD_FRAME_REQUEST = 0x2A8E,
    JO_INPUT = 0x2A90,
    JO_SOUND_FLAG = 0x2A92,
    JO_MAP_WIDTH = 0x2A93,
    JO_MAP_HEIGHT = 0x2A95,
    JO_MAP_CELLS = 0x2A97,
    JO_SLOT_SHEETS = 0x2A99,
    JO_SLOT_LOAD_AT = 0x2AC5,
    JO_SLOT_TABLES = 0x2AF1,
    JO_SHOT_TABLE = 0x733D,
    JO_OBJECT_TABLE = 0x745D,
    JO_SERIAL_STATE = 0x80DD,
    JO_SERIAL_RESPAWN = 0x81DD,
    JO_MARKED_STATE = 0x82DD,
    JO_DOOR_LIST = 0x83DD,
    JO_BASE_PALETTE = 0x855F,
    JO_STAGE_PALETTE = 0x858F,
    JO_PICTURE_PALETTE = 0x85BF,
    JO_HUD_SHEET = 0x85EF,
    JO_DEMO_BUFFER = 0x9C6F,
    JO_NAME_COPY = 0x9C70,
    JO_CONTINUE_NAME = 0x9D50,
    JO_TITLE_MUSIC_NAMES = 0x9D5E,
    JO_TITLE_MUSIC_TEXTS = 0x9EB7,
    JO_STORY_NAMES = 0xA12D,
    JO_STAGE_PICTURE_NAMES = 0xA24E,
    JO_CONTINUE_REFERENCE = 0xA2F1,
    JO_CONTINUE_WORK = 0xA301,};

// Names, strings and fixed places the file layer and the set-up read.
enum : uint16_t {
    JO_NAME_VIRURA = 0xA0F2,       // JoFileName of the driver with the EGC
    JO_NAME_GRPGDC = 0xA0FE,       // of the driver without it
    JO_NAME_HUD_SHEET = 0xA10A,    // of the status-line sprite sheet
    JO_NAME_MAGLOAD = 0xA114,      // of the picture decoder
    JO_NAME_VORADA = 0xA121,       // of the visual-scene overlay
    JO_TEXT_SETUP = 0xA2D7,        // "$"-ended: at set-up and around the disk message
    JO_TEXT_NO_DISK = 0x0229,      // the disk message without a disk number
    JO_TEXT_DISK = 0x00ED,         // its first line with one
    JO_TEXT_DISK_LETTER = 0x0171,  // its second, led by the disk's full-width letter
    JO_TEXT_OVERFLOW = 0x2590,     // the picture area ran into the stack
    JO_TEXT_EXTENDED = 0x0365,     // before the extended-memory copy
    JO_TEXT_EXTENDED_DONE = 0x03E5,  // after it
    JO_SENTINEL = 0x9FFF,          // in the file buffer: 5Ch while no picture overran it
    JO_SAVED_AH = 0x125C,          // code segment: AH of jo_read_byte's caller
};

// ---------------------------------------------------------------------------
// Shared by the routines.

// The data segment L + 06E7h (the file layer reaches its variables there
// whatever DS holds: a body is read with DS = the target).
static inline uint16_t jo_data_seg(const CpuState* cpu) { return (uint16_t)(cpu->load_seg + JO_SEG_DATA); }
static inline uint8_t jo_dvar8(CpuState* cpu, uint16_t off) { return jo_read8(cpu, jo_data_seg(cpu), off); }
static inline uint16_t jo_dvar16(CpuState* cpu, uint16_t off) { return jo_read16(cpu, jo_data_seg(cpu), off); }
static inline void jo_dput8(CpuState* cpu, uint16_t off, uint8_t v) { jo_write8(cpu, jo_data_seg(cpu), off, v); }
static inline void jo_dput16(CpuState* cpu, uint16_t off, uint16_t v) { jo_write16(cpu, jo_data_seg(cpu), off, v); }
static inline uint8_t jo_cs8(CpuState* cpu, uint16_t off) { return jo_read8(cpu, cpu->cs, off); }
static inline void jo_cs_put8(CpuState* cpu, uint16_t off, uint8_t v) { jo_write8(cpu, cpu->cs, off, v); }

// PUSHA; PUSH DS; PUSH ES and the reverse: what "saves all" means here.
static inline void jo_save_all(CpuState* cpu) {
    rt_pusha(cpu);
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->es);
}
static inline void jo_restore_all(CpuState* cpu) {
    cpu->es = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    rt_popa(cpu);
}

// The picture loaders' guard tripped: logs what ran over (with the file of
// the name copy when `named`), before the program's own message and its end.
void jo_log_overflow(CpuState* cpu, const char* what, int named);
// The area the next jo_load_file fills ("stage overlay area" ...), named by
// the loaders of the program's fixed areas just before they call it: a load
// that its limit stops while the file has more is logged once per file name.
void jo_note_area_load(const char* area);
// Forgets the names already logged (a new run of the program).
void jo_cut_log_reset();
// What the program logs only the first time it happens: a speed beyond the
// byte quotient, a direction too steep to divide, a request leaving the map,
// a door that the full door list turns away, a spawn-list number past its
// list, an object caught between a ceiling and a floor.
struct JoOnceLogs {
    int wide_speed, steep, outside_map, doors_full, list_index, stuck;
};
extern JoOnceLogs jo_once_logs;
// Forgets them, as a new process has them.
void jo_once_logs_reset();

// CALL FAR [CS:08F2h]: the far call into another image (driver, decoder,
// overlays) through the far-call pointer, read from memory at each call.
static inline void jo_far_call_target(CpuState* cpu, uint16_t return_ip) {
    rt_far_call_ptr(cpu, cpu->cs, JO_FAR_TARGET, return_ip);
}

// The stage start at 0096h: AX = data segment, then the stack reset of
// 0099h, the stage's set-up and the frame loop. The routines that go back
// into play (the stage-clear path, the game-over menu) jump here:
// RT_TAIL(cpu, jo_stage_start).
void jo_stage_start(CpuState* cpu);

// The main routine's base frame (set by jo_main): after each load of a fresh
// stack the native chain is unwound to it. jo_quit drops it before the
// program ends.
extern RtUnwindBase jo_base;
static inline void jo_drop_base() { rt_unwind_drop(&jo_base); }

// Effect n through jo_play_effect (BX = n, DH = 0) with BX and DX saved
// around the call, as the player's routines make it. Nonzero when the call
// returned elsewhere (the caller returns).
int jo_effect_keeping_bx_dx(CpuState* cpu, uint8_t n, uint16_t return_ip);
// The same instructions with the counts left to the caller: PUSH BX;
// PUSH DX; MOV BX,n; MOV DH,0; CALL jo_play_effect closing the caller's
// block, POP DX; POP BX opening the next.
int jo_effect_saved_uncounted(CpuState* cpu, uint8_t n, uint16_t return_ip);

// The small host services' frame: PUSH DS; MOV AX,L+06E7h; MOV DS,AX ...
// POP DS; RET (AX is left holding the data segment unless the service puts
// a result there).
static inline void jo_service_enter(CpuState* cpu) {
    cpu->cycles += 3;
    jo_push16(cpu, cpu->ds);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
}
static inline void jo_service_leave(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->ds = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// MOV AX,n; CALL jo_grp_call: the graphics-driver gate with service n,
// returning at ret (RT_NEAR_CALL returns from the routine when the call
// came back elsewhere).
#define JO_GRP(n, ret)                         \
    do {                                       \
        cpu->ax = (n);                         \
        RT_NEAR_CALL(cpu, jo_grp_call, (ret)); \
    } while (0)
