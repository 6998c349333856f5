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
    // CMP byte [SI+24],0; JZ (RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, obj8(cpu, JO_OBJ_MIRRORED), 0);
    if (!rt_je(cpu)) {
        // CMP byte [SI+10],80h; JB (RET)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, obj8(cpu, JO_OBJ_DIRECTION), 0x80);
        if (!rt_jb(cpu)) {
            // NEG AX
            cpu->cycles += 1;
            cpu->ax = rt_flags_sub16(cpu, 0, cpu->ax);
        }
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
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

// MOV AL,[SI+28]; CBW; ADD AX,[SI+46]; CMP AX,8000h; JA (the next
// record): the box's foot line, *past set when it lies past 8000h.
static void edge_y(CpuState* cpu, int* past) {
    cpu->cycles += 5;
    cpu->ax = (uint16_t)(int16_t)(int8_t)obj8(cpu, JO_OBJ_HIT_DY);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, obj16(cpu, JO_OBJ_Y));
    rt_flags_cmp16(cpu, cpu->ax, 0x8000);
    *past = rt_ja(cpu);
}
// The same for the foot x: the mirrored x offset plus [SI+42]. Nonzero when
// the call returned elsewhere.
static int edge_x(CpuState* cpu, uint16_t ret, int* past) {
    // MOV AL,[SI+27]; CBW; CALL jo_mirror_offset
    cpu->cycles += 3;
    cpu->ax = (uint16_t)(int16_t)(int8_t)obj8(cpu, JO_OBJ_HIT_DX);
    if (rt_near_call(cpu, jo_mirror_offset, ret)) return 1;
    // ADD AX,[SI+42]; CMP AX,8000h; JA (the next record)
    cpu->cycles += 3;
    cpu->ax = rt_flags_add16(cpu, cpu->ax, obj16(cpu, JO_OBJ_X));
    rt_flags_cmp16(cpu, cpu->ax, 0x8000);
    *past = rt_ja(cpu);
    return 0;
}

void jo_3d13(CpuState* cpu) {
    int past;
    // PUSHA; PUSH DS; PUSH ES; CMP word [29E0h],0; JNZ (the count)
    cpu->cycles += 5;
    jo_save_all(cpu);
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_HURT_TIMER), 0);
    if (!rt_je(cpu)) goto skip;
    // CMP byte [2A2Ah],1; JNZ (the scan)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_STAGE_CLEARED), 1);
    if (!rt_je(cpu)) goto scan;
skip:
    // JMP (the count)
    cpu->cycles += 1;
    goto count;
scan:
    // MOV SI,745Dh; MOV BP,25
    cpu->cycles += 2;
    cpu->si = JO_OBJECT_TABLE;
    cpu->bp = 25;
record:
    // MOV CX,[2A15h]; MOV DX,[2A17h]; CMP word [SI+38],0; JZ (fail)
    cpu->cycles += 4;
    cpu->cx = jo_var16(cpu, JO_PLAYER_X);
    cpu->dx = jo_var16(cpu, JO_PLAYER_Y);
    rt_flags_cmp16(cpu, obj16(cpu, JO_OBJ_HALF_WIDTH), 0);
    if (rt_je(cpu)) goto fail;
    // CMP word [SI+40],0; JZ (fail)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, obj16(cpu, JO_OBJ_HEIGHT), 0);
    if (rt_je(cpu)) goto fail;
    // CMP byte [SI+2],1; JNZ (fail)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, obj8(cpu, JO_OBJ_ACTIVE), 1);
    if (!rt_je(cpu)) goto fail;
    // MOV AL,[SI+1]; AND AL,7Fh; TEST AL,7Ch; JZ (fail)
    cpu->cycles += 4;
    rt_set_al(cpu, rt_flags_szp8(cpu, (uint8_t)(obj8(cpu, JO_OBJ_CLASS) & 0x7F)));
    rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & 0x7C));
    if (rt_je(cpu)) goto fail;
    // CMP byte [SI+9],1; JZ (the edges)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, obj8(cpu, JO_OBJ_TOUCH_ENABLED), 1);
    if (rt_je(cpu)) goto edges;
fail:
    // JMP (the next record)
    cpu->cycles += 1;
    goto next;
edges:
    // MOV BX,CX; the left edge
    cpu->cycles += 1;
    cpu->bx = cpu->cx;
    if (edge_x(cpu, 0x3D82, &past)) return;
    if (past) goto next;
    // SUB AX,[SI+38]; CMP AX,8000h; JA (next)
    cpu->cycles += 3;
    cpu->ax = rt_flags_sub16(cpu, cpu->ax, obj16(cpu, JO_OBJ_HALF_WIDTH));
    rt_flags_cmp16(cpu, cpu->ax, 0x8000);
    if (rt_ja(cpu)) goto next;
    // INC BX; CMP AX,BX; JA (next)
    cpu->cycles += 3;
    cpu->bx = rt_flags_inc16(cpu, cpu->bx);
    rt_flags_cmp16(cpu, cpu->ax, cpu->bx);
    if (rt_ja(cpu)) goto next;
    // the right edge
    if (edge_x(cpu, 0x3D9E, &past)) return;
    if (past) goto next;
    // ADD AX,[SI+38]; CMP AX,CX; JB (next)
    cpu->cycles += 3;
    cpu->ax = rt_flags_add16(cpu, cpu->ax, obj16(cpu, JO_OBJ_HALF_WIDTH));
    rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
    if (rt_jb(cpu)) goto next;
    // the top edge: SUB AX,[SI+40]; JNS; XOR AX,AX; CMP AX,DX; JA (next)
    edge_y(cpu, &past);
    if (past) goto next;
    cpu->cycles += 2;
    cpu->ax = rt_flags_sub16(cpu, cpu->ax, obj16(cpu, JO_OBJ_HEIGHT));
    if (rt_js(cpu)) {
        cpu->cycles += 1;
        cpu->ax = rt_flags_szp16(cpu, 0);
    }
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
    if (rt_ja(cpu)) goto next;
    // the head line: MOV DX,[2A17h]; SUB DX,14h; CMP byte [29F4h],1; JZ;
    // SUB DX,0Eh
    cpu->cycles += 4;
    cpu->dx = rt_flags_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 0x14);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_CROUCH), 1);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        cpu->dx = rt_flags_sub16(cpu, cpu->dx, 0x0E);
    }
    // the bottom edge: CMP AX,DX; JB (next)
    edge_y(cpu, &past);
    if (past) goto next;
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
    if (rt_jb(cpu)) goto next;
    // CMP word [2604h],0; JNZ (the count)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_AFTERIMAGE_TIMER), 0);
    if (!rt_je(cpu)) goto count;
    // MOV AL,[SI+30]; CALL jo_sub_health
    cpu->cycles += 2;
    rt_set_al(cpu, obj8(cpu, JO_OBJ_CONTACT_DAMAGE));
    RT_NEAR_CALL(cpu, jo_sub_health, 0x3DF2);
    // MOV word [29E0h],21; MOV byte [260Bh],1; JMP (the count)
    cpu->cycles += 3;
    jo_put16(cpu, JO_PLAYER_HURT_TIMER, 21);
    jo_put8(cpu, JO_PLAYER_HURT, 1);
    goto count;
next:
    // ADD SI,80h; DEC BP; JZ (the count); JMP (the record)
    cpu->cycles += 3;
    cpu->si = rt_flags_add16(cpu, cpu->si, JO_OBJ_SIZE);
    cpu->bp = rt_flags_dec16(cpu, cpu->bp);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        jo_poll(cpu, 0x3E06);
        goto record;
    }
count:
    // CMP word [29E0h],0; JZ; DEC word [29E0h]
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_HURT_TIMER), 0);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        jo_put16(cpu, JO_PLAYER_HURT_TIMER, rt_flags_dec16(cpu, jo_var16(cpu, JO_PLAYER_HURT_TIMER)));
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}
