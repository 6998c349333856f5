// The player and the objects: contact damage from the first harmful object
// whose box overlaps the player's, the hurt time, the platforms that the
// solid probe finds a point in, and the x offset turned by an object's
// facing.
#include "translated/ja/jo/jo_objects.h"

static inline uint8_t obj8(CpuState* cpu, uint16_t field) { return jo_var8(cpu, (uint16_t)(cpu->si + field)); }
static inline uint16_t obj16(CpuState* cpu, uint16_t field) { return jo_var16(cpu, (uint16_t)(cpu->si + field)); }

// jo_mirror_offset: AX = a signed offset, DS:SI = a record; negated when the
// record is mirrored and faces left (direction 128 or more).
void jo_3e18(CpuState* cpu) {
    cpu->cycles += 2;
    if (obj8(cpu, JO_OBJ_MIRRORED) != 0) {
        cpu->cycles += 2;
        if (obj8(cpu, JO_OBJ_DIRECTION) >= 128) {
            cpu->cycles += 1;
            cpu->ax = rt_flags_sub16(cpu, 0, cpu->ax);
        }
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The foot x of the record at DS:SI: x + its mirrored hit_dx (in AX).
static int foot_x(CpuState* cpu, uint16_t ret, uint16_t* fx) {
    cpu->cycles += 2;
    cpu->ax = (uint16_t)(int16_t)(int8_t)obj8(cpu, JO_OBJ_HIT_DX);
    if (rt_near_call(cpu, jo_mirror_offset, ret)) return 1;
    cpu->cycles += 1;
    *fx = (uint16_t)(obj16(cpu, JO_OBJ_X) + cpu->ax);
    return 0;
}

static inline uint16_t foot_y(CpuState* cpu) {
    return (uint16_t)(obj16(cpu, JO_OBJ_Y) + (int8_t)obj8(cpu, JO_OBJ_HIT_DY));
}

// jo_probe_platforms: AX = the map's answer for the point (CX, DX); ORed
// with 1 when the point lies in the box of an active solid object in view
// (its left edge and foot line included, its right edge not). BX, CX, DX,
// SI and BP kept.
void jo_398c(CpuState* cpu) {
    cpu->cycles += 4;
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->ax);
    cpu->si = JO_OBJECT_TABLE;
    for (unsigned n = 0; n < JO_OBJ_COUNT; n++) {
        cpu->cycles += 6;
        if (obj8(cpu, JO_OBJ_ACTIVE) == 1 && obj8(cpu, JO_OBJ_IN_VIEW) == 1 && obj8(cpu, JO_OBJ_SOLID_BODY) == 1) {
            uint16_t fx;
            if (foot_x(cpu, 0x39B0, &fx)) return;
            cpu->cycles += 12;
            uint16_t hw = obj16(cpu, JO_OBJ_HALF_WIDTH);
            uint16_t left = (uint16_t)(fx - hw);
            if (left & 0x8000) left = 0;
            uint16_t right = (uint16_t)(fx + hw), fy = foot_y(cpu);
            uint16_t top = (uint16_t)(fy - obj16(cpu, JO_OBJ_HEIGHT));
            if (cpu->cx >= left && cpu->cx < right && cpu->dx <= fy && ((top & 0x8000) || top <= cpu->dx)) {
                // The point is in this platform: the scan ends.
                cpu->cycles += 2;
                cpu->ax = rt_flags_szp16(cpu, (uint16_t)(jo_pop16(cpu) | 1));
                cpu->si = jo_pop16(cpu);
                rt_ret(cpu, 0);
                return;
            }
        }
        cpu->cycles += 2;
        cpu->si = (uint16_t)(cpu->si + JO_OBJ_SIZE);
        jo_poll(cpu, 0x39FE);
    }
    cpu->cycles += 3;
    cpu->ax = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_player_contact: unless the hurt time runs or the stage is cleared, the
// first harmful object (table order) whose box overlaps the player's takes
// its damage from the health and starts the hurt time; while the afterimage
// runs the overlap only ends the scan. The hurt time counts down. All
// registers, DS and ES kept.
void jo_3d13(CpuState* cpu) {
    cpu->cycles += 5;
    jo_save_all(cpu);
    if (jo_var16(cpu, JO_PLAYER_HURT_TIMER) == 0 && jo_var8(cpu, JO_STAGE_CLEARED) != 1) {
        cpu->si = JO_OBJECT_TABLE;
        for (unsigned n = 0; n < JO_OBJ_COUNT; n++) {
            cpu->cycles += 10;
            if (obj16(cpu, JO_OBJ_HALF_WIDTH) != 0 && obj16(cpu, JO_OBJ_HEIGHT) != 0 &&
                obj8(cpu, JO_OBJ_ACTIVE) == 1 && (obj8(cpu, JO_OBJ_CLASS) & 0x7C) != 0 &&
                obj8(cpu, JO_OBJ_TOUCH_ENABLED) == 1) {
                uint16_t fx;
                if (foot_x(cpu, 0x3D56, &fx)) return;
                cpu->cycles += 20;
                uint16_t px = jo_var16(cpu, JO_PLAYER_X), py = jo_var16(cpu, JO_PLAYER_Y);
                uint16_t hw = obj16(cpu, JO_OBJ_HALF_WIDTH), left = (uint16_t)(fx - hw);
                uint16_t fy = foot_y(cpu), top = (uint16_t)(fy - obj16(cpu, JO_OBJ_HEIGHT));
                uint16_t reach = jo_var8(cpu, JO_PLAYER_CROUCH) == 1 ? 20 : 34;
                bool overlap = fx <= 0x8000 && left <= 0x8000 && left <= (uint16_t)(px + 1) &&
                               (uint16_t)(fx + hw) >= px && fy <= 0x8000 && ((top & 0x8000) || py >= top) &&
                               fy >= (uint16_t)(py - reach);
                if (overlap) {
                    cpu->cycles += 2;
                    if (jo_var16(cpu, JO_AFTERIMAGE_TIMER) == 0) {
                        // MOV AL,[SI+30]; CALL jo_sub_health; MOV word [29E0h],21;
                        // MOV byte [260Bh],1
                        cpu->cycles += 2;
                        jo_set_al(cpu, obj8(cpu, JO_OBJ_CONTACT_DAMAGE));
                        RT_NEAR_CALL(cpu, jo_sub_health, 0x3DE3);
                        cpu->cycles += 2;
                        jo_put16(cpu, JO_PLAYER_HURT_TIMER, 21);
                        jo_put8(cpu, JO_PLAYER_HURT, 1);
                    }
                    break;
                }
            }
            cpu->cycles += 2;
            cpu->si = (uint16_t)(cpu->si + JO_OBJ_SIZE);
            jo_poll(cpu, 0x3DF7);
        }
    }
    cpu->cycles += 3;
    uint16_t t = jo_var16(cpu, JO_PLAYER_HURT_TIMER);
    if (t != 0) jo_put16(cpu, JO_PLAYER_HURT_TIMER, rt_flags_dec16(cpu, t));
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}
