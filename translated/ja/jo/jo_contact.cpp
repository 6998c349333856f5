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
// (its left edge and foot line included, its right edge not). The answer is
// built in BX; BX, CX, DX, SI, DI and BP kept.
void jo_398c(CpuState* cpu) {
    // PUSH BX; PUSH SI; PUSH BP; MOV BX,AX; MOV SI,745Dh
    cpu->cycles += 5;
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->bp);
    cpu->bx = cpu->ax;
    cpu->si = JO_OBJECT_TABLE;
    for (;;) {
        // CMP byte [SI+2],1; JNZ .skip; CMP byte [SI],1; JNZ .skip;
        // CMP byte [SI+25],1; JNZ .skip
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, obj8(cpu, JO_OBJ_ACTIVE), 1);
        if (rt_je(cpu)) {
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, obj8(cpu, JO_OBJ_IN_VIEW), 1);
        }
        if (rt_je(cpu)) {
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, obj8(cpu, JO_OBJ_SOLID_BODY), 1);
        }
        if (rt_je(cpu)) {
            // MOV AL,[SI+27]; CBW; CALL jo_mirror_offset
            cpu->cycles += 3;
            cpu->ax = (uint16_t)(int16_t)(int8_t)obj8(cpu, JO_OBJ_HIT_DX);
            RT_NEAR_CALL(cpu, jo_mirror_offset, 0x39AC);
            // ADD AX,[SI+42]; MOV BP,AX; SUB AX,[SI+38]; JNS .left
            cpu->cycles += 4;
            cpu->ax = (uint16_t)(cpu->ax + obj16(cpu, JO_OBJ_X));
            cpu->bp = cpu->ax;
            cpu->ax = rt_flags_sub16(cpu, cpu->ax, obj16(cpu, JO_OBJ_HALF_WIDTH));
            if (!rt_jns(cpu)) {
                // XOR AX,AX
                cpu->cycles += 1;
                cpu->ax = 0;
            }
            // .left: CMP AX,CX; JA .skip
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
            if (!rt_ja(cpu)) {
                // MOV AX,BP; ADD AX,[SI+38]; CMP CX,AX; JAE .skip
                cpu->cycles += 4;
                cpu->ax = (uint16_t)(cpu->bp + obj16(cpu, JO_OBJ_HALF_WIDTH));
                rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
                if (!rt_jae(cpu)) {
                    // MOV AL,[SI+28]; CBW; ADD AX,[SI+46]; CMP DX,AX; JA .skip
                    cpu->cycles += 5;
                    cpu->ax = (uint16_t)((int16_t)(int8_t)obj8(cpu, JO_OBJ_HIT_DY) + obj16(cpu, JO_OBJ_Y));
                    rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
                    if (!rt_ja(cpu)) {
                        // SUB AX,[SI+40]; JS .on; CMP DX,AX; JB .skip
                        cpu->cycles += 2;
                        cpu->ax = rt_flags_sub16(cpu, cpu->ax, obj16(cpu, JO_OBJ_HEIGHT));
                        int on = !rt_jns(cpu);
                        if (!on) {
                            cpu->cycles += 2;
                            rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
                            on = !rt_jb(cpu);
                        }
                        if (on) {
                            // .on: OR BX,1; JMP .done
                            cpu->cycles += 2;
                            cpu->bx = rt_flags_szp16(cpu, (uint16_t)(cpu->bx | 1));
                            break;
                        }
                    }
                }
            }
        }
        // .skip: ADD SI,80h; CMP SI,80DDh; JB .next
        cpu->cycles += 3;
        cpu->si = (uint16_t)(cpu->si + JO_OBJ_SIZE);
        rt_flags_cmp16(cpu, cpu->si, (uint16_t)(JO_OBJECT_TABLE + JO_OBJ_SIZE * JO_OBJ_COUNT));
        jo_poll(cpu, 0x39E6);
        if (!rt_jb(cpu)) break;
    }
    // .done: MOV AX,BX; POP BP; POP SI; POP BX; RET
    cpu->cycles += 5;
    cpu->ax = cpu->bx;
    cpu->bp = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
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
