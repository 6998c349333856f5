// A stage of the English main program with a fake stage overlay of this
// test's own and the fake story overlay, under the polling recorder: the
// overlay's tick spawns through its schedule (records written, the marked
// list asked and set through the enemy services), the story side spawns
// through the spawn service, edits the map (conveyor cells, a block copied,
// a ceiling, doors), places trigger boxes, pans and shakes the camera,
// holds the schedule, runs a frame of its own and starts the overlay
// again; the behaviour routine moves a walker against the map, a moving
// platform, a rider on it (carried only), an object on the conveyor and
// one moving up against the ceiling; the player's whip hits the walker
// until its exit handler runs, which has the object pass run again. The
// census: the polling keys met in the routines of the object passes, the
// object drawing and movement, the overlay calls, the trigger scan and the
// host services are only the keys those routines have, and no address of
// the main program is interpreted.
#include <stdio.h>
#include <string.h>

#include <map>
#include <set>

#include "runtime/core/registry.h"
#include "runtime/pc98/pc98.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo_stage.h"
#include "tests/support/kt_polls.h"
#include "tests/translated/en/jo/en_jo_census.h"
#include "translated/en/jo/en_jo.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/jo/jo_objects.h"

namespace en_jo_stage_census_test {

namespace {

// The fake overlay's entries and data.
static inline uint16_t entry(int n) { return (uint16_t)(0x0300 + 4 * n); }
enum { INIT, SPAWN, TICK, BEHAVIOUR = 4, EXIT_HANDLER = 8, TOUCH_HANDLER = 9, ENTRIES = 10 };
enum : uint16_t {
    ANIMATIONS = 0x0100,    // word 0: a step table per type
    BEHAVIOURS = 0x0020,    // word 2: every group and mode the behaviour entry
    STEPS = 0x0140,         // the one step table of every type
    PARTS = 0x0180,         // a parts list of two sprites
    SERVICE_RETURN = 0x03F0,
    STORY_RETURN = 0x7101,  // in the story fake
};
// The object types the overlay places.
enum : uint8_t { WALKER = 2, PLATFORM = 3, RIDER = 4, CONVEYED = 5, JUMPER = 6 };
enum : uint8_t { WALKER_STRENGTH = 6 };  // two hits of the whip
// Enemy services the synthetic table leaves unused, pointed for this run at
// the routine that has the object pass run again (537Dh) and at the
// mirrored offset (4ABAh).
enum { ENEMY_PASS_AGAIN = 7, ENEMY_MIRROR = 8 };

KtImage census_overlay() {
    KtImage im = kt_image(0, 0x400);
    const uint16_t header[] = {ANIMATIONS, BEHAVIOURS, entry(INIT), entry(SPAWN), entry(TICK)};
    for (int i = 0; i < 5; i++) kt_image_put(im, (uint16_t)(2 * i), {(uint8_t)header[i], (uint8_t)(header[i] >> 8)});
    kt_image_put(im, 0x16, {'k', 't', ' ', 'c', 'e', 'n', 's', 'u', 's', 0});
    auto word = [&](uint16_t at, uint16_t w) { kt_image_put(im, at, {(uint8_t)w, (uint8_t)(w >> 8)}); };
    for (int g = 0; g < 8; g++) word((uint16_t)(BEHAVIOURS + 2 * g), 0x0060);
    for (int m = 0; m < 8; m++) word((uint16_t)(0x0060 + 2 * m), entry(BEHAVIOUR));
    for (int t = 0; t < 16; t++) word((uint16_t)(ANIMATIONS + 2 * t), STEPS);
    // A sprite, a hold of 2 frames, the parts list, the loop back.
    const uint16_t steps[] = {0x0000, 0x0100, 0xFFFE, 0x0002, PARTS, 0x0000, 0xFFFF, 0x0000};
    for (int i = 0; i < 8; i++) word((uint16_t)(STEPS + 2 * i), steps[i]);
    kt_image_put(im, PARTS, {0x00, 0x01, 0xFC, 0x00, 0x01, 0x02, 0x04, 0xF8, 0xFF, 0xFF});
    return im;
}

// The child's side.
struct Census {
    uint16_t jo_cs = 0, data = 0;
    int ticks = 0, heads = 0, draws = 0;
    int platform_slot = -1;
    std::set<uint32_t> keys;
} census;

void note_key(CpuState*, const KtPoll& p) {
    if (census.keys.insert(p.key).second) printf("cenkey %04x %04x\n", p.key >> 16, p.key & 0xFFFF);
}

struct Saved {
    uint16_t r[10];
};
Saved save(const CpuState* c) { return {{c->ax, c->bx, c->cx, c->dx, c->si, c->di, c->bp, c->ds, c->es, c->flags}}; }
void restore(CpuState* c, const Saved& s) {
    c->ax = s.r[0], c->bx = s.r[1], c->cx = s.r[2], c->dx = s.r[3], c->si = s.r[4];
    c->di = s.r[5], c->bp = s.r[6], c->ds = s.r[7], c->es = s.r[8], c->flags = s.r[9];
}

// Enemy service n through the main program's dispatcher (the far pointer
// the overlay's calls are given); the registers as the service leaves them.
void enemy_service(CpuState* cpu, uint16_t n) {
    cpu->ax = n;
    rt_far_call_checked(cpu, census.jo_cs, 0x45B0, SERVICE_RETURN);
}
// Story service n from the story side through the story dispatcher; the
// registers as the service leaves them (the callers put theirs back).
void story_service(CpuState* cpu, uint16_t n) {
    cpu->ax = n;
    rt_far_call_checked(cpu, census.jo_cs, 0x63FC, STORY_RETURN);
}

uint16_t record(int slot) { return (uint16_t)(JO_OBJECT_TABLE + JO_OBJ_SIZE * slot); }
uint8_t obj8(CpuState* cpu, int slot, int f) { return rt_read8(cpu, census.data, (uint16_t)(record(slot) + f)); }
void put8(CpuState* cpu, int slot, int f, uint8_t v) { rt_write8(cpu, census.data, (uint16_t)(record(slot) + f), v); }
void put16(CpuState* cpu, int slot, int f, uint16_t v) { rt_write16(cpu, census.data, (uint16_t)(record(slot) + f), v); }

int free_slot(CpuState* cpu) {
    for (int s = 1; s < JO_OBJ_COUNT; s++)
        if (obj8(cpu, s, JO_OBJ_ACTIVE) != 1) return s;
    return -1;
}

// A record as the overlay places one of its types.
void place(CpuState* cpu, int slot, uint8_t type, uint16_t x, uint16_t y, uint16_t spawn_id) {
    for (int f = 0; f < JO_OBJ_SIZE; f++) put8(cpu, slot, f, 0);
    const bool walker = type == WALKER, platform = type == PLATFORM;
    put8(cpu, slot, JO_OBJ_CLASS, platform ? 3 : type == RIDER ? 5 : 0);
    put8(cpu, slot, JO_OBJ_ACTIVE, 1);
    // Strength FFh lets a move up pass a ceiling: the one moving up has 1
    // (and no shot can hit it).
    put8(cpu, slot, JO_OBJ_HIT_POINTS, walker ? WALKER_STRENGTH : type == JUMPER ? 1 : 0xFF);
    put8(cpu, slot, JO_OBJ_BUMPS_BODIES, platform || type == RIDER ? 0 : 1);  // the rider not held by its solid carrier
    put8(cpu, slot, JO_OBJ_HITS_TERRAIN, 1);
    put8(cpu, slot, JO_OBJ_SHOT_TARGET, walker ? 1 : 0);
    put8(cpu, slot, JO_OBJ_TOUCH_ENABLED, walker ? 1 : 0);
    put8(cpu, slot, JO_OBJ_DIRECTION, 192);
    put8(cpu, slot, JO_OBJ_TYPE, type);
    put8(cpu, slot, JO_OBJ_CARRIED_KIND, 0xFF);
    put8(cpu, slot, JO_OBJ_CULL_MODE, walker ? 0 : 0xFF);
    put8(cpu, slot, JO_OBJ_PARENT, JO_OBJ_NONE);
    put8(cpu, slot, JO_OBJ_MIRRORED, 1);
    put8(cpu, slot, JO_OBJ_SOLID_BODY, platform ? 1 : 0);
    put8(cpu, slot, JO_OBJ_PICTURE_SET, 0xFF);
    put8(cpu, slot, JO_OBJ_HIT_DY, 0xF8);
    put8(cpu, slot, JO_OBJ_TINT, JO_OBJ_TINT_NONE);
    put16(cpu, slot, JO_OBJ_HALF_WIDTH, platform ? 8 : 4);
    put16(cpu, slot, JO_OBJ_HEIGHT, platform ? 8 : 24);
    put16(cpu, slot, JO_OBJ_X, x);
    put16(cpu, slot, JO_OBJ_Y, y);
    put16(cpu, slot, JO_OBJ_EXIT_SEG, cpu->cs);
    put16(cpu, slot, JO_OBJ_EXIT_OFF, entry(EXIT_HANDLER));
    put16(cpu, slot, JO_OBJ_CONTACT_SEG, cpu->cs);
    put16(cpu, slot, JO_OBJ_CONTACT_OFF, entry(TOUCH_HANDLER));
    put16(cpu, slot, JO_OBJ_SPAWN_ID, spawn_id);
    printf("censpawn %d %d %u %u %u\n", (int)pc98_frame_counter(), slot, type, x, y);
}

void overlay_init(CpuState* cpu) {
    printf("ceninit %d\n", (int)pc98_frame_counter());
    rt_retf(cpu, 0);
}

// The spawn entry (through the spawn service): AL the type, AH the carrier,
// CX, DX the place; DI the record or FFFFh.
void overlay_spawn(CpuState* cpu) {
    int slot = free_slot(cpu);
    if (slot < 0) {
        cpu->di = 0xFFFF;
    } else {
        place(cpu, slot, rt_lo(cpu->ax), cpu->cx, cpu->dx, JO_OBJ_SPAWN_NONE);
        put8(cpu, slot, JO_OBJ_PARENT, rt_hi(cpu->ax));
        put8(cpu, slot, JO_OBJ_DIRECTION, 0);  // the main program stores the caller's BH
        cpu->di = record(slot);
    }
    rt_retf(cpu, 0);
}

// The schedule: on its third call, marked records 0-2 (the walker, the
// platform and its rider) where the marked list has them free.
void overlay_tick(CpuState* cpu) {
    Saved s = save(cpu);
    census.jo_cs = cpu->es;
    census.data = cpu->ds;
    if (++census.ticks == 3) {
        enemy_service(cpu, 0);  // the player: CX, DX
        uint16_t px = cpu->cx;
        const struct {
            uint8_t type;
            int dx, dy;
        } schedule[] = {{WALKER, 36, -4}, {PLATFORM, 20, -40}, {RIDER, 20, -48}};
        for (uint16_t id = 0; id < 3; id++) {
            cpu->dx = id;
            enemy_service(cpu, 31);  // DL: spawned already
            if (rt_lo(cpu->dx)) continue;
            int slot = free_slot(cpu);
            if (slot < 0) break;
            place(cpu, slot, schedule[id].type, (uint16_t)(px + schedule[id].dx),
                  (uint16_t)(KT_JO_STAGE_FLOOR_Y + schedule[id].dy), id);
            if (schedule[id].type == PLATFORM) census.platform_slot = slot;
            if (schedule[id].type == RIDER) put8(cpu, slot, JO_OBJ_PARENT, (uint8_t)census.platform_slot);
            cpu->dx = id;
            enemy_service(cpu, 30);  // marked as spawned
        }
    }
    restore(cpu, s);
    rt_retf(cpu, 0);
}

// The behaviour routine of every record (DS:SI): the walker walks left and
// falls, the platform goes right and left, the rider stays on its carrier,
// the jumper moves up, the conveyed object falls; the walker asks for its
// way to the player and the map under it, and once for its mirrored
// offset.
void overlay_behaviour(CpuState* cpu) {
    Saved s = save(cpu);
    uint16_t r = cpu->si;
    uint8_t type = rt_read8(cpu, cpu->ds, (uint16_t)(r + JO_OBJ_TYPE));
    uint16_t frame = rt_read16(cpu, cpu->ds, (uint16_t)(r + JO_OBJ_FRAME_COUNT));
    int16_t dx = 0, dy = 2;
    if (type == WALKER) {
        dx = frame % 2 ? -1 : 0;
        cpu->cx = rt_read16(cpu, cpu->ds, (uint16_t)(r + JO_OBJ_X));
        cpu->dx = rt_read16(cpu, cpu->ds, (uint16_t)(r + JO_OBJ_Y));
        enemy_service(cpu, 28);  // DL: the way to the player
        cpu->cx = rt_read16(cpu, s.r[7], (uint16_t)(r + JO_OBJ_X));
        cpu->dx = (uint16_t)(rt_read16(cpu, s.r[7], (uint16_t)(r + JO_OBJ_Y)) + 1);
        enemy_service(cpu, 18);  // DL: the map attribute under its feet
        restore(cpu, s);
    } else if (type == PLATFORM) {
        dx = (frame / 24) % 2 ? -1 : 1;
        dy = 0;
    } else if (type == RIDER) {
        dy = 0;  // it stands on its carrier
    } else if (type == JUMPER) {
        dy = -3;  // up, against the ceiling
    }
    if (type == WALKER && frame == 5) {
        enemy_service(cpu, ENEMY_MIRROR);  // its hit-box offset mirrored (AX)
        restore(cpu, s);
    }
    rt_write16(cpu, cpu->ds, (uint16_t)(r + JO_OBJ_MOVE_DX), (uint16_t)dx);
    rt_write16(cpu, cpu->ds, (uint16_t)(r + JO_OBJ_MOVE_DY), (uint16_t)dy);
    restore(cpu, s);
    rt_retf(cpu, 0);
}

// The exit handler: the record freed (else the next pass calls it again).
void overlay_exit(CpuState* cpu) {
    int slot = (int)((cpu->si - JO_OBJECT_TABLE) / JO_OBJ_SIZE);
    printf("cenexit %d %d %u\n", (int)pc98_frame_counter(), slot, obj8(cpu, slot, JO_OBJ_TYPE));
    put8(cpu, slot, JO_OBJ_ACTIVE, 0);
    Saved s = save(cpu);
    enemy_service(cpu, ENEMY_PASS_AGAIN);  // the object pass runs again this frame
    restore(cpu, s);
    rt_retf(cpu, 0);
}

void overlay_touch(CpuState* cpu) {
    printf("centouch %d\n", (int)pc98_frame_counter());
    rt_retf(cpu, 0);
}

ModuleEntry census_entries[ENTRIES + 1];
ModuleDescriptor census_module = {"KTCENSUS.COM", 0, 0, 0xFFC003FFu, census_entries};
void census_rows() {
    const TranslatedFn fns[ENTRIES] = {overlay_init, overlay_spawn, overlay_tick, nullptr, overlay_behaviour,
                                       nullptr, nullptr, nullptr, overlay_exit, overlay_touch};
    int k = 0;
    for (int n = 0; n < ENTRIES; n++)
        if (fns[n]) census_entries[k++] = {0, entry(n), fns[n], 0, 0};
    census_entries[k] = {0, 0, nullptr, 0, 0};
}

// Story services the synthetic table leaves unused, pointed at routines of
// the host services for this run.
enum {
    STORY_SECTION_JUMP = 5,
    STORY_ADD_DOOR = 11,
    STORY_INPUT_OFF_JUMP = 23,
    STORY_RESTART_OVERLAY = 25,
    STORY_CONVEYORS = 26,
    STORY_LOAD_DOORS = 57,
};
// The door list the story side loads (in its overlay, after the trigger
// list): two doors, the end.
enum : uint16_t { DOORS = 0x0064 };

// The trigger list the story side puts into its overlay (section 0).
enum : uint16_t { TRIGGERS = KT_JO_STORY_LISTS + 2 };
void put_triggers(CpuState* cpu, uint16_t col, uint16_t row) {
    printf("centrigs %u %u\n", col, row);
    const uint16_t list[] = {
        (uint16_t)(col + 8),  0, 30, 40, kt_jo_story_handler(0),  // wide, from 8 columns on
        (uint16_t)(col + 10), 0, 0,  40, kt_jo_story_handler(1),  // one column inside the first
        (uint16_t)(col + 12), row, 0, 0, kt_jo_story_handler(2),  // one cell
        0xFFFF,
    };
    for (size_t i = 0; i < sizeof list / 2; i++) rt_write16(cpu, cpu->cs, (uint16_t)(TRIGGERS + 2 * i), list[i]);
    rt_write16(cpu, cpu->cs, 8, TRIGGERS);
}

// The story side at each loop head (CS the story overlay, DS the main
// program's code).
void at_head(CpuState* cpu, int head) {
    census.jo_cs = cpu->ds;
    census.data = (uint16_t)(cpu->ds + JO_SEG_DATA);
    census.heads = head;
    uint16_t d = census.data;
    uint16_t px = rt_read16(cpu, d, JO_PLAYER_X), py = rt_read16(cpu, d, JO_PLAYER_Y);
    printf("cenhead %d %d %u %u %u %d\n", head, (int)pc98_frame_counter(), px, py, rt_read16(cpu, d, JO_CAMERA),
           census.draws);
    if (head == 1) {
        printf("cencs %u\n", cpu->ds);
        kt_polls_start();
        kt_polls_set_hook(note_key);
    }
    if (head == 121) kt_polls_stop();
    Saved s = save(cpu);
    switch (head) {
    case 2:
        put_triggers(cpu, (uint16_t)(px >> 2), (KT_JO_STAGE_FLOOR_Y - 1) >> 4);
        cpu->dx = 0;
        story_service(cpu, 43);  // section 0
        break;
    case 3:  // conveyor cells under the place of the conveyed object, a block copied aloft, a ceiling
        for (uint16_t c = 0; c < 5; c++) {
            cpu->cx = (uint16_t)((px >> 2) + 14 + c), cpu->dx = KT_JO_STAGE_FLOOR_ROW;
            cpu->bx = 0x0FFD;  // a conveyor to the right
            story_service(cpu, 70);
            restore(cpu, s);
        }
        cpu->dx = 1;  // conveyors on
        story_service(cpu, STORY_CONVEYORS);
        restore(cpu, s);
        cpu->cx = (uint16_t)(px >> 2), cpu->dx = KT_JO_STAGE_FLOOR_ROW;
        cpu->di = (uint16_t)((px >> 2) + 30), cpu->si = 6;
        cpu->bx = 0x0202;
        story_service(cpu, 12);
        restore(cpu, s);
        for (uint16_t c = 0; c < 9; c++) {  // a ceiling: solid cells in row 7 (lines 112-127)
            cpu->cx = (uint16_t)((px >> 2) + 25 + c), cpu->dx = 7;
            cpu->bx = 0x0F01;
            story_service(cpu, 70);
            restore(cpu, s);
        }
        for (uint16_t c = 0; c < 3; c++) {  // below it, empty cells of a conveyor to the left
            cpu->cx = (uint16_t)((px >> 2) + 31 + c), cpu->dx = 9;
            cpu->bx = 0x00F8;
            story_service(cpu, 70);
            restore(cpu, s);
        }
        break;
    case 4:  // the conveyed object through the spawn service
        cpu->bx = (uint16_t)(64 << 8 | CONVEYED);
        cpu->cx = (uint16_t)(px + 60), cpu->di = (uint16_t)(KT_JO_STAGE_FLOOR_Y - 4);
        cpu->dx = 0x00FF;
        story_service(cpu, 16);
        printf("censpawned %u %u\n", cpu->es, cpu->di);
        break;
    case 5:  // one that moves up under the ceiling
        cpu->bx = (uint16_t)(64 << 8 | JUMPER);
        cpu->cx = (uint16_t)(4 * ((px >> 2) + 30) + 4), cpu->di = 160;
        cpu->dx = 0x00FF;
        story_service(cpu, 16);
        break;
    case 6: case 7:  // two doors far from the way
        cpu->cx = (uint16_t)(144 + head), cpu->dx = 4, cpu->bx = 1;
        story_service(cpu, STORY_ADD_DOOR);
        break;
    case 9: {  // the door list replaced by two of the story's
        const uint16_t doors[] = {140, 3, 2, 142, 3, 1, 0xFFFF};
        for (int i = 0; i < 7; i++) rt_write16(cpu, cpu->cs, (uint16_t)(DOORS + 2 * i), doors[i]);
        cpu->ds = cpu->cs, cpu->si = DOORS;
        story_service(cpu, STORY_LOAD_DOORS);
        break;
    }
    case 8:
        story_service(cpu, STORY_SECTION_JUMP);
        printf("censection %u\n", rt_lo(cpu->dx));
        restore(cpu, s);
        cpu->dx = 0;
        story_service(cpu, STORY_INPUT_OFF_JUMP);
        break;
    case 20: case 21: case 22: {  // a shake
        const uint16_t v[3][2] = {{1, 2}, {0xFFFF, 0xFFFE}, {0, 0}};
        cpu->cx = v[head - 20][0], cpu->dx = v[head - 20][1];
        story_service(cpu, 45);
        break;
    }
    case 30:  // a pan to the right, none vertically
        cpu->cx = 1, cpu->dx = 1;
        story_service(cpu, 50);
        restore(cpu, s);
        cpu->cx = (uint16_t)(rt_read16(cpu, d, JO_CAMERA) + 8), cpu->dx = 0xFFFF;
        story_service(cpu, 9);
        break;
    case 40:
        cpu->cx = 0xFFFF, cpu->dx = 0xFFFF;
        story_service(cpu, 9);
        break;
    case 45:  // the world shifted by the camera's own values
        story_service(cpu, 1);
        story_service(cpu, 55);
        break;
    case 50: case 53:
        cpu->dx = head == 50 ? 1 : 0;
        story_service(cpu, 47);
        break;
    case 60: {  // a frame of the story's own
        int before = (int)pc98_frame_counter();
        story_service(cpu, 48);
        printf("cenframe %d %d %u\n", before, (int)pc98_frame_counter(), cpu->ax);
        break;
    }
    case 70:
        story_service(cpu, STORY_RESTART_OVERLAY);
        break;
    }
    restore(cpu, s);
}

// A trigger handler: its line (BP the record), and at the first the
// restart point saved.
void trigger(CpuState* cpu, int n) {
    printf("centrig %d %d %u %u %u\n", (int)pc98_frame_counter(), n, cpu->bp, rt_read16(cpu, cpu->ds, 0x08F4), cpu->cs);
    static bool saved;
    if (n == 0 && !saved) {
        saved = true;
        Saved s = save(cpu);
        story_service(cpu, 7);
        restore(cpu, s);
    }
    rt_retf(cpu, 0);
}

// The entries of those routines; each reaches to the next entry of the
// program's entry list.
const uint16_t routines[] = {
    0x4687, 0x49A7, 0x4A8F, 0x4ABA, 0x4AC9, 0x4BAD, 0x4BCE, 0x4C00, 0x4C1B,                          // passes
    0x4ECA, 0x4F24, 0x4F64, 0x6889, 0x6B4A,                                                  // overlay calls
    0x45BE, 0x4601, 0x4644, 0x4676, 0x47AE, 0x4CA5, 0x4EB3,                                  // drawing
    0x4750, 0x47A2, 0x47BD, 0x488A, 0x48E8, 0x4938, 0x5058, 0x506F, 0x50D1,                  // movement
    0x3C2B, 0x6BA6, 0x6BE7, 0x45B0, 0x63FC,                                                  // story, dispatch
    0x4FAD, 0x5063, 0x5143, 0x524D, 0x525F, 0x5271, 0x5282, 0x5293, 0x52A5, 0x52F8, 0x5304,  // variables
    0x5310, 0x531C, 0x5328, 0x5338, 0x5348, 0x5354, 0x5360, 0x5370, 0x537D, 0x538A, 0x5396,
    0x53B1, 0x53BD, 0x6474, 0x648B, 0x6620, 0x6B2D, 0x6B39, 0x6B59, 0x6B65, 0x6BDB, 0x6C03,
    0x6CC2, 0x6CF0, 0x6D1A, 0x6D2A, 0x50EE,
    0x4FC1, 0x4FCE, 0x4FDB, 0x4FE8, 0x4FF5, 0x500F, 0x501C, 0x5042, 0x50EF, 0x50FE, 0x52B6,  // counters
    0x52D7, 0x53A6, 0x6CE3,
    0x4405, 0x510B, 0x511D, 0x517F, 0x52EC, 0x53D0, 0x545C, 0x5468, 0x5471, 0x547D, 0x640A,  // camera
    0x641A, 0x6437, 0x6447, 0x6464, 0x6497, 0x64B9, 0x6501, 0x6B71, 0x6C23, 0x6C94,
    0x6526, 0x6576, 0x65AE, 0x662C, 0x666D, 0x6686, 0x66CC, 0x6741, 0x67BD,                  // map
    0x6873, 0x6AB2, 0x6ACA, 0x6ADC, 0x6C49, 0x6CCD,                                          // frames
};

// The routine whose bytes hold `off` (its entry; 0: none of those).
uint16_t routine_of(uint16_t off) {
    uint16_t best = 0, next = 0xFFFF;
    for (const ModuleEntry* e = en_jo_module.entries; e->func; e++) {
        if (e->seg != 0) continue;
        if (e->off <= off && e->off >= best) best = e->off;
    }
    for (const ModuleEntry* e = en_jo_module.entries; e->func; e++)
        if (e->seg == 0 && e->off > best && e->off < next) next = e->off;
    if (off >= next) return 0;
    for (uint16_t r : routines)
        if (r == best) return r;
    return 0;
}

class EnJoStageCensus : public KtJoStageRun {
  protected:
    EnJoStageCensus() { program = &en_jo_module; }
    std::string missing;
    void SetUp() override {
        KtJoStageRun::SetUp();
        missing = kt_temp_dir() + "/en-jo-census-missing.txt";
        remove(missing.c_str());
        kt_setenv("KESTO_MISSING", missing.c_str());
        census_rows();
        overlay = census_overlay();
        overlay_module = &census_module;
        stage = 0;
        frame_limit = 260;
        const uint16_t patched[][2] = {{STORY_SECTION_JUMP, 0x6B2D},
                                       {STORY_ADD_DOOR, 0x6526},
                                       {STORY_INPUT_OFF_JUMP, 0x6BDB},
                                       {STORY_RESTART_OVERLAY, 0x6B4A},
                                       {STORY_CONVEYORS, 0x6B59},
                                       {STORY_LOAD_DOORS, 0x6576}};
        for (const auto& p : patched) kt_jo_put16(image, (uint32_t)(JO_STORY_SERVICE_TABLE + 2 * p[0]), p[1]);
        kt_jo_put16(image, (uint32_t)(JO_ENEMY_SERVICE_TABLE + 2 * ENEMY_PASS_AGAIN), 0x537D);
        kt_jo_put16(image, (uint32_t)(JO_ENEMY_SERVICE_TABLE + 2 * ENEMY_MIRROR), 0x4ABA);
        census = Census{};
        kt_jo_stage_at_head = at_head;
        for (int n = 0; n < 3; n++) kt_jo_answer(kt_jo_story_handler(n), [n](CpuState* cpu) { trigger(cpu, n); });
        // Sprites the object drawing puts (driver service 5).
        kt_jo_answer(kt_jo_grp(0, 5), [](CpuState* cpu) {
            census.draws++;
            kt_jo_retf(cpu);
        });
    }
    void TearDown() override {
        kt_setenv("KESTO_MISSING", nullptr);
        kt_jo_stage_at_head = nullptr;
        KtJoStageRun::TearDown();
    }
};

// The numbers of the child's lines of one kind, in order ("cenkey" lines in
// hexadecimal).
struct Lines {
    std::vector<std::vector<long>> of(const std::string& out, const char* kind) const {
        std::vector<std::vector<long>> v;
        size_t k = strlen(kind);
        for (size_t at = 0; at < out.size();) {
            size_t e = out.find('\n', at);
            if (e == std::string::npos) e = out.size();
            if (out.compare(at, k + 1, std::string(kind) + " ") == 0) {
                std::vector<long> nums;
                std::string line = out.substr(at + k, e - at - k);
                const char* p = line.c_str();
                char* end;
                for (;;) {
                    long n = strtol(p, &end, kind == std::string("cenkey") ? 16 : 10);
                    if (end == p) break;
                    nums.push_back(n);
                    p = end;
                }
                v.push_back(nums);
            }
            at = e + 1;
        }
        return v;
    }
};

TEST_F(EnJoStageCensus, ObjectsTriggersAndServicesPollOnlyAtTheirKeys) {
    KtJoStageRunResult a = run_stage();
    SCOPED_TRACE(a.child.err.substr(0, 3000));
    ASSERT_EQ(a.child.exit_code, 0) << a.child.out.substr(0, 3000);
    EXPECT_EQ(a.child.err.find("would run in the interpreter"), std::string::npos);
    KtBytes m = kt_read_file(missing);
    std::string list(m.begin(), m.end());
    EXPECT_EQ(list.find("en/JO.EXE"), std::string::npos) << list;
    ASSERT_GE(a.heads.size(), 120u) << a.child.out.substr(0, 3000);

    Lines l;
    const std::string& out = a.child.out;
    // The census over the main program's segment.
    auto heads = l.of(out, "cenhead");
    auto keys = l.of(out, "cenkey");
    std::set<uint16_t> met, unknown;
    ASSERT_FALSE(keys.empty());
    auto cs_line = l.of(out, "cencs");
    ASSERT_EQ(cs_line.size(), 1u);
    const long cs = cs_line[0][0];
    for (const auto& k : keys) {
        if (k.size() != 2 || k[0] != cs) continue;
        uint16_t off = (uint16_t)k[1];
        if (!routine_of(off)) continue;
        met.insert(off);
        if (!en_jo_known_key(off)) unknown.insert(off);
    }
    auto hex = [](const std::set<uint16_t>& v) {
        std::string t;
        char b[8];
        for (uint16_t k : v) snprintf(b, sizeof b, " %04X", k), t += b;
        return t;
    };
    EXPECT_TRUE(unknown.empty()) << "keys no routine of these has:" << hex(unknown);
    const std::string shown = hex(met);
    if (getenv("CENSUS_DUMP")) printf("met:%s\n%s\n", shown.c_str(), out.c_str());
    // The run met the loops of the passes (the pass run again too), the
    // drawing, the movement (a move up cut by the ceiling), the trigger
    // scan, the story frame, the world shift and the door and map services,
    // and the tail jumps.
    for (uint16_t k : {0x50EC, 0x65A2, 0x4A7E, 0x4A88, 0x4ABA, 0x486E, 0x4AB7, 0x4BA7, 0x4749, 0x45FB, 0x4638, 0x4673, 0x4684, 0x4EAD, 0x499E, 0x484F,
                       0x479C, 0x50E4, 0x3CA6, 0x6BFF, 0x6CB9, 0x4422, 0x4440, 0x6570, 0x65F7, 0x6680,
                       0x6B2D, 0x6BDB})
        EXPECT_TRUE(met.count(k)) << std::hex << k;

    // The schedule's three on one frame, the spawn service's record in the
    // data segment with the caller's direction (BH = 64) over the overlay's 0.
    auto spawns = l.of(out, "censpawn");
    ASSERT_EQ(spawns.size(), 5u);
    EXPECT_EQ(spawns[0][0], spawns[2][0]);
    EXPECT_EQ(spawns[3][2], CONVEYED);
    auto spawned = l.of(out, "censpawned");
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(spawned[0][1], (long)(JO_OBJECT_TABLE + JO_OBJ_SIZE * spawns[3][1]));
    const int platform = (int)spawns[1][1], rider = (int)spawns[2][1], conveyed = (int)spawns[3][1];
    const KtJoStageHead* last = &a.heads.back();
    const KtJoStageObject* c = kt_jo_stage_in_slot(*last, conveyed);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->direction, 64u);
    // The conveyor carried it to its right end (its behaviour asks for no x
    // move): from 65 to the last conveyor column's right edge + 1 + its
    // half width at the least.
    EXPECT_GE(c->x, 80u);
    // The one moving up stopped with its top at the ceiling's bottom line
    // (row 8 begins at line 128).
    const KtJoStageObject* j = kt_jo_stage_in_slot(*last, (int)spawns[4][1]);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->type, JUMPER);
    EXPECT_EQ(j->y, 128u + j->half_height);
    // ... and the conveyor to the left under it (from its column on) took
    // it until its right foot left the conveyor's first column.
    EXPECT_LE((long)j->x, spawns[4][3] - 5);
    // The rider moved by its carrier's x move from head to head.
    int compared = 0;
    for (size_t i = 1; i < a.heads.size(); i++) {
        const KtJoStageObject *p0 = kt_jo_stage_in_slot(a.heads[i - 1], platform),
                              *p1 = kt_jo_stage_in_slot(a.heads[i], platform),
                              *r0 = kt_jo_stage_in_slot(a.heads[i - 1], rider),
                              *r1 = kt_jo_stage_in_slot(a.heads[i], rider);
        if (!p0 || !p1 || !r0 || !r1 || a.heads[i].frame != a.heads[i - 1].frame + 1) continue;
        EXPECT_EQ((int)r1->x - (int)r0->x, (int)p1->x - (int)p0->x) << "frame " << a.heads[i].frame;
        compared++;
    }
    EXPECT_GT(compared, 50);
    // The walker: hit by the whip (its strength lowered), then its exit handler
    // once, and gone.
    auto exits = l.of(out, "cenexit");
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(exits[0][1], spawns[0][1]);
    EXPECT_EQ(exits[0][2], WALKER);
    bool hurt = false;
    for (const KtJoStageHead& h : a.heads)
        if (const KtJoStageObject* w = kt_jo_stage_in_slot(h, (int)spawns[0][1]))
            if (w->type == WALKER && w->strength < WALKER_STRENGTH) hurt = true;
    EXPECT_TRUE(hurt);
    for (const KtJoStageHead& h : a.heads)
        if (h.frame > exits[0][0]) {
            EXPECT_EQ(kt_jo_stage_in_slot(h, (int)spawns[0][1]), nullptr);
        }
    // Its box met the player's: its touch handler was called.
    EXPECT_FALSE(l.of(out, "centouch").empty());
    // Drawn: sprites put on most frames; the overlay started at the load
    // and again by the restart service; the story frame returned after four
    // vertical syncs or more.
    ASSERT_FALSE(heads.empty());
    EXPECT_GT(heads.back()[5], 200);
    EXPECT_EQ(l.of(out, "ceninit").size(), 2u);
    auto frame = l.of(out, "cenframe");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_GE(frame[0][2], 4);
    EXPECT_GE(frame[0][1] - frame[0][0], 4);

    // The triggers: at each head, the handlers called in its tick are the
    // boxes that hold the player's cell, in list order, each with the story
    // segment in the far pointer (the tick nested in the story frame left
    // out).
    auto trigs = l.of(out, "centrigs");
    ASSERT_EQ(trigs.size(), 1u);
    const long col = trigs[0][0], row = trigs[0][1];
    const long box[3][4] = {{col + 8, 0, 30, 40}, {col + 10, 0, 0, 40}, {col + 12, row, 0, 0}};
    std::vector<long> fired;
    int checked = 0, fired_2 = 0;
    for (size_t at = 0; at < out.size();) {
        size_t e = out.find('\n', at);
        if (e == std::string::npos) e = out.size();
        std::string line = out.substr(at, e - at);
        at = e + 1;
        int f, n;
        unsigned bp, vec, story;
        int hd, hf;
        unsigned px, py;
        if (sscanf(line.c_str(), "centrig %d %d %u %u %u", &f, &n, &bp, &vec, &story) == 5) {
            fired.push_back(n);
            EXPECT_EQ(vec, story);
            EXPECT_EQ(bp, TRIGGERS + 10u * n);
            if (n == 2) fired_2++;
        } else if (sscanf(line.c_str(), "cenhead %d %d %u %u", &hd, &hf, &px, &py) == 4) {
            if (hd >= 3 && hd != 49) {
                std::vector<long> want;
                const long cx = px / 4, cy = py / 16;  // the head's cell
                for (int k = 0; k < 3; k++)
                    if (cx >= box[k][0] && cx <= box[k][0] + box[k][2] && cy >= box[k][1] &&
                        cy <= box[k][1] + box[k][3])
                        want.push_back(k);
                EXPECT_EQ(fired, want) << "head " << hd << " at " << px << "," << py;
                checked++;
            }
            fired.clear();
        }
    }
    EXPECT_GT(checked, 100);
    EXPECT_GT(fired_2, 0);
}

}  // namespace

}  // namespace en_jo_stage_census_test
