// The enemy objects of the main program: the 128-byte record of one live
// object (enemy, item, effect, platform, block), the table of 25 records in
// the data segment and the three spawn lists that follow it. The stage
// overlays read and write the same records (table base in BX, a record in
// DS:SI), so the layout is fixed.
#pragma once
#include "translated/ja/jo/jo.h"

// Offsets inside one record (b = byte, w = word).
enum JoObjectField : uint16_t {
    JO_OBJ_IN_VIEW = 0,           // b: 1 while inside the view window this frame
    JO_OBJ_CLASS = 1,             // b: bit 7 never drawn; low bits 3 last pass, 5 after the player
    JO_OBJ_ACTIVE = 2,            // b: 1 in use, 0 free
    JO_OBJ_HIT_POINTS = 3,        // b: 0 dying, FFh invulnerable
    JO_OBJ_BUMPS_BODIES = 4,      // b: blocked by solid bodies; 1 also presets on_ground, conveyors push
    JO_OBJ_HITS_TERRAIN = 5,      // b: 1 = movement resolved against the map
    JO_OBJ_BLOCKED = 6,           // b: result of the last movement
    JO_OBJ_ON_GROUND = 7,         // b: result of the last movement
    JO_OBJ_SHOT_TARGET = 8,       // b: bits 0-6 shootable, bit 7 whip mark
    JO_OBJ_TOUCH_ENABLED = 9,     // b: 1 = player-contact test runs
    JO_OBJ_DIRECTION = 10,        // b: 0-255 clockwise from up
    JO_OBJ_PATTERN_JUMP = 11,     // b: entry number of pattern code FFFBh
    JO_OBJ_ANIM_STEP = 12,        // b: current entry of the animation pattern
    JO_OBJ_ANIM_HOLD = 13,        // b: hold counter of pattern code FFFEh
    JO_OBJ_TYPE = 14,             // b: object type (28 and up slowed by the time stop)
    JO_OBJ_CARRIED_KIND = 15,     // b: what the object leaves behind, FFh none
    JO_OBJ_BEHAVIOUR_GROUP = 16,  // b: first index of the behaviour table
    JO_OBJ_BEHAVIOUR_MODE = 17,   // b: second index
    JO_OBJ_CULL_MODE = 18,        // b: FFh never culled, 1 dropped outside the view, else in_view cleared
    JO_OBJ_SPEED_X = 19,          // b: the enemy library's
    JO_OBJ_SPEED_Y = 20,          // b: the enemy library's
    JO_OBJ_FALL_SPEED = 21,       // b signed: the enemy library's
    JO_OBJ_PARENT = 22,           // b: index of the carrying record, FFh none
    JO_OBJ_FLASH_TIMER = 23,      // b: frames of hit flash
    JO_OBJ_MIRRORED = 24,         // b: pictures and offsets follow the facing
    JO_OBJ_SOLID_BODY = 25,       // b: 1 = blocks bodies, runs outside the view
    JO_OBJ_PICTURE_SET = 26,      // b: second picture-table index, FFh = the pattern itself
    JO_OBJ_HIT_DX = 27,           // b signed: shot-hit box x offset from the foot point
    JO_OBJ_HIT_DY = 28,           // b signed: its y offset
    JO_OBJ_TINT = 29,             // b: one-frame silhouette colour, 14 = none
    JO_OBJ_CONTACT_DAMAGE = 30,   // b: taken from the player's health on contact
    JO_OBJ_FRAME_COUNT = 32,      // w: raised before each behaviour call
    JO_OBJ_MOVE_DX = 34,          // w signed: displacement of this frame
    JO_OBJ_MOVE_DY = 36,          // w signed
    JO_OBJ_HALF_WIDTH = 38,       // w: the box spans x - w to x + w
    JO_OBJ_HEIGHT = 40,           // w: the box spans y - h to y
    JO_OBJ_X = 42,                // w: foot point
    JO_OBJ_X_FRAC = 44,           // w: the enemy library's fraction
    JO_OBJ_Y = 46,                // w
    JO_OBJ_Y_FRAC = 48,           // w
    JO_OBJ_AUX_SEG = 50,          // w + w: far pointer, segment first; not called here
    JO_OBJ_AUX_OFF = 52,
    JO_OBJ_EXIT_SEG = 54,         // w + w: called once when the object dies
    JO_OBJ_EXIT_OFF = 56,
    JO_OBJ_CONTACT_SEG = 58,      // w + w: called while the box touches the player's
    JO_OBJ_CONTACT_OFF = 60,
    JO_OBJ_SPAWN_ID = 62,         // w: FFFFh none, n marked record n, 8000h + n serial n
    JO_OBJ_OVERLAY_STORE = 64,    // 64 bytes the overlay keeps for itself
};

// The table (JO_OBJECT_TABLE, record n at 745Dh + 80h * n) and the lists
// behind it (JO_SERIAL_STATE, JO_SERIAL_RESPAWN, JO_MARKED_STATE).
enum : uint16_t {
    JO_OBJ_SIZE = 0x80,
    JO_OBJ_COUNT = 25,
    JO_OBJ_NONE = 0xFF,          // parent of an uncarried object
    JO_OBJ_TINT_NONE = 14,
    JO_OBJ_SPAWN_NONE = 0xFFFF,  // no spawn id; also the spawn entry's DI when no record is free
    JO_OBJ_SPAWN_SERIAL = 0x8000,
    JO_SPAWN_LIST_SIZE = 0x100,  // each of the three lists
    JO_ENEMY_SERVICE_DISPATCH = 0x45B0,  // the far address handed to the overlay, in the code segment
};

static_assert(JO_OBJECT_TABLE + (unsigned)JO_OBJ_SIZE * JO_OBJ_COUNT == JO_SERIAL_STATE, "the lists follow the table");
static_assert(JO_SERIAL_RESPAWN == JO_SERIAL_STATE + (unsigned)JO_SPAWN_LIST_SIZE, "respawn counts follow the states");
static_assert(JO_MARKED_STATE == JO_SERIAL_RESPAWN + (unsigned)JO_SPAWN_LIST_SIZE, "marked states follow");

// Offset in the data segment of record n.
static inline uint16_t jo_object_at(unsigned n) { return (uint16_t)(JO_OBJECT_TABLE + JO_OBJ_SIZE * n); }

// The stage overlay's segment (jo_enemy_area).
static inline uint16_t jo_enemy_seg(const CpuState* cpu) { return (uint16_t)(cpu->load_seg + JO_SEG_ENEMY_AREA); }

// Fields of the record at DS:SI, and of the record at DS:rec.
static inline uint8_t jo_obj8(CpuState* cpu, uint16_t f) { return jo_read8(cpu, cpu->ds, (uint16_t)(cpu->si + f)); }
static inline uint16_t jo_obj16(CpuState* cpu, uint16_t f) { return jo_read16(cpu, cpu->ds, (uint16_t)(cpu->si + f)); }
static inline void jo_obj_put8(CpuState* cpu, uint16_t f, uint8_t v) { jo_write8(cpu, cpu->ds, (uint16_t)(cpu->si + f), v); }
static inline void jo_obj_put16(CpuState* cpu, uint16_t f, uint16_t v) {
    jo_write16(cpu, cpu->ds, (uint16_t)(cpu->si + f), v);
}
static inline uint8_t jo_rec8(CpuState* cpu, uint16_t rec, uint16_t f) { return jo_read8(cpu, cpu->ds, (uint16_t)(rec + f)); }
static inline uint16_t jo_rec16(CpuState* cpu, uint16_t rec, uint16_t f) {
    return jo_read16(cpu, cpu->ds, (uint16_t)(rec + f));
}
static inline void jo_rec_put8(CpuState* cpu, uint16_t rec, uint16_t f, uint8_t v) {
    jo_write8(cpu, cpu->ds, (uint16_t)(rec + f), v);
}
static inline void jo_rec_put16(CpuState* cpu, uint16_t rec, uint16_t f, uint16_t v) {
    jo_write16(cpu, cpu->ds, (uint16_t)(rec + f), v);
}
