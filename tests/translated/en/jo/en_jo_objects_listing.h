// The behaviour pass (4687h) rebuilt from its description at its offset:
// each record's behaviour routine far-called through the code segment's
// pointer, then the conveyor push, the riders, the terrain test and the
// call of the lone RET at the routine's end (474Fh), and the move applied.
// Its instructions are this program's choice within the bytes it has (the
// 16-bit displacements fill them).
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

extern const char* const en_jo_object_pass_listing_body;
static inline std::string en_jo_object_pass_listing(uint16_t data, uint16_t enemy) {
    return en_jo_listing_head(0x4687, {{"DATA", data}, {"ENEMY", enemy}}) + en_jo_object_pass_listing_body;
}

// The respawn countdowns (4A8Fh) of the serial spawn ids that are finished
// (state FFh): each delay lowered by one, the state back to 0 when it runs
// out. The displacement forms fill the routine's bytes.
extern const char* const en_jo_respawn_listing_body;
static inline std::string en_jo_respawn_listing(uint16_t data) {
    return en_jo_listing_head(0x4A8F, {{"DATA", data}}) + en_jo_respawn_listing_body;
}

// The exit-handler call (4BCEh, with the inner entry 4C00h): a serial id
// marked finished, the hurt timer and the strength cleared, the handler
// far-called through the code segment's pointer with every register, DS
// and ES kept. The marked byte is addressed as id + DDh (the same byte as
// 80DDh + id - 8000h), which fits the routine's bytes.
extern const char* const en_jo_exit_handler_listing_body;
static inline std::string en_jo_exit_handler_listing() {
    return en_jo_listing_head(0x4BCE, {}) + en_jo_exit_handler_listing_body;
}

// The update pass (49A7h): the view test and culling of every active
// record, the contact handler and the shot test while it has strength, the
// exit handler once it has none and its hurt timer has run out, the hurt
// timer lowered, the pass again while DS:2921h is set, then the respawn
// countdowns. The record loop ends with DEC CX / JZ / JMP (its start lies
// beyond a LOOP's reach), so 4A7Eh is passed once less than there are
// records.
extern const char* const en_jo_update_pass_listing_body;
static inline std::string en_jo_update_pass_listing() {
    return en_jo_listing_head(0x49A7, {}) + en_jo_update_pass_listing_body;
}

// The contact-handler call (4C1Bh): the record's box at its asked place
// against the player's body (DI kept around the compares), then the
// record's tick handler with the host register set, every register, DS and
// ES kept around it.
extern const char* const en_jo_tick_handler_listing_body;
static inline std::string en_jo_tick_handler_listing() {
    return en_jo_listing_head(0x4C1B, {}) + en_jo_tick_handler_listing_body;
}

// The shot test (4AC9h): the record's hit box against the nine shot
// records; the far ends of the early leaves are reached through near JMPs,
// the box's right edge waits in BP (the shot loop's spare register after
// its compares) while AL holds a shot's damage, so that every overlapping
// shot hits, and the shot loop ends with DEC BP / JZ / JMP, so 4BA7h is
// passed eight times.
extern const char* const en_jo_shot_test_listing_body;
static inline std::string en_jo_shot_test_listing() {
    return en_jo_listing_head(0x4AC9, {}) + en_jo_shot_test_listing_body;
}

// The hit sound (4BADh) and the jump at 4ABAh to the mirror rule. The
// effect-0Bh path of the hit sound holds six NOPs before its call: the
// stated steps do not fill the bytes up to its return offset 4BCBh.
extern const char* const en_jo_hit_sound_listing_body;
static inline std::string en_jo_hit_sound_listing() {
    return en_jo_listing_head(0x4ABA, {}) + en_jo_hit_sound_listing_body;
}

// The movement against the map (4750h to 49A7h, one stretch): the riders
// moved with their carrier (4750h, its record number 47A2h), the carrier's
// record (47AEh), the terrain test (47BDh), the point test (488Ah) with
// the solid objects (4938h) and the player's body (48E8h). The map's
// segment comes from MAP. Where the stated steps leave bytes over, the
// 16-bit displacement and immediate forms fill them; the solid-object scan
// loops by DEC BP / JNZ.
extern const char* const en_jo_movement_listing_body;
static inline std::string en_jo_movement_listing(uint16_t map) {
    return en_jo_listing_head(0x4750, {{"MAP", map}}) + en_jo_movement_listing_body;
}

// The conveyor push (506Fh, the left foot a column left of the box) and
// the tile rule (50D1h) with its shared RET, up to the bare RET at 50EEh.
extern const char* const en_jo_conveyor_listing_506f_body;
static inline std::string en_jo_conveyor_listing() {
    return en_jo_listing_head(0x506F, {}) + en_jo_conveyor_listing_506f_body;
}

// The point test as a host service (5058h): DS the program's data.
extern const char* const en_jo_point_service_listing_body;
static inline std::string en_jo_point_service_listing(uint16_t data) {
    return en_jo_listing_head(0x5058, {{"DATA", data}}) + en_jo_point_service_listing_body;
}

// The drawing passes (45BEh to 4687h): the back pass, the front pass with
// the class-3 pass (4644h) and the colour reset (4676h).
extern const char* const en_jo_draw_passes_listing_body;
static inline std::string en_jo_draw_passes_listing() {
    return en_jo_listing_head(0x45BE, {}) + en_jo_draw_passes_listing_body;
}

// One object's drawing (4CA5h) with the mirrored slot (4EB3h): the
// animation commands, the colour of the carrier or the object's own (its
// hurt timer read once into AL, the colour byte shifted by SHL AL,4), the
// single sprite or the parts list through the driver's sprite service. The
// overlay's segment comes from ENEMY.
extern const char* const en_jo_draw_object_listing_body;
static inline std::string en_jo_draw_object_listing(uint16_t enemy) {
    return en_jo_listing_head(0x4CA5, {{"ENEMY", enemy}}) + en_jo_draw_object_listing_body;
}

// The enemy overlay's entries (4ECAh to 4FADh): its init entry after the
// three spawn lists are cleared, its tick entry unless the schedule is
// held (which leaves through the routine's final RET), its spawn entry
// with the caller's direction and carried kind written into the new
// record. The list clears stand at their three offsets whatever the
// direction flag; a 16-bit displacement fills the init entry's bytes.
extern const char* const en_jo_enemy_calls_listing_body;
static inline std::string en_jo_enemy_calls_listing(uint16_t data, uint16_t enemy) {
    return en_jo_listing_head(0x4ECA, {{"DATA", data}, {"ENEMY", enemy}}) + en_jo_enemy_calls_listing_body;
}

// The two service entries over them: the spawn without a carrier (6889h)
// and the overlay's init once more (6B4Ah).
extern const char* const en_jo_enemy_services_listing_body;
static inline std::string en_jo_enemy_services_listing(uint16_t data) {
    return en_jo_listing_head(0x6889, {{"DATA", data}}) + en_jo_enemy_services_listing_body;
}

// The story tick (3C2Bh): the trigger boxes of the current section's list
// that hold the player's cell, each handler far-called with every register
// kept around it, then the main entry. Each record's words go through AX
// (one read serves the end test and the x compare), the list word through
// XCHG and an 8-bit displacement, the data segment through the stack, and
// the main entry's word through SI = 0: the forms that bring the returns to
// their offsets.
extern const char* const en_jo_story_tick_listing_body;
static inline std::string en_jo_story_tick_listing(uint16_t data, uint16_t story) {
    return en_jo_listing_head(0x3C2B, {{"DATA", data}, {"STORY", story}}) + en_jo_story_tick_listing_body;
}

// The story overlay's event entry (6BA6h) with the caller's AX, and the
// frame a story script runs (6BE7h): the vertical-sync count reset, the
// frame's second half, the trigger scan, the position sync, then a wait
// until four vertical syncs have passed. The event entry reads its word
// through SI = 2, which fits its bytes.
extern const char* const en_jo_story_calls_listing_body;
static inline std::string en_jo_story_calls_listing(uint16_t data, uint16_t story) {
    return en_jo_listing_head(0x6BA6, {{"DATA", data}, {"STORY", story}}) + en_jo_story_calls_listing_body;
}
