// Movement of the enemy objects against the map's solid quarters, the solid
// bodies among them and the player's box, and the hits of the player's shots
// on them.
#include "translated/ja/jo/jo_objects.h"

// ---------------------------------------------------------------------------
// Movement.

// jo_4938: AX |= 1 when the point CX/DX lies in the box of another solid
// body in view (only for a record with bumps_bodies). BX, DI, SI, BP kept.
void jo_4938(CpuState* cpu) {
    // CMP byte [SI+4],0; JE (RET)
    cpu->cycles += 2;
    if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_BUMPS_BODIES), 0)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // PUSH BX; PUSH DI; MOV BX,AX; MOV DI,SI; PUSH SI; PUSH BP; MOV SI,745Dh;
    // MOV BP,25
    cpu->cycles += 8;
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->di);
    cpu->bx = cpu->ax;
    cpu->di = cpu->si;
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->bp);
    cpu->si = JO_OBJECT_TABLE;
    cpu->bp = JO_OBJ_COUNT;
    do {
        // CMP SI,DI; JE; CMP byte [SI+2],1; JNE; CMP byte [SI],1; JNE;
        // CMP byte [SI+25],1; JNE
        cpu->cycles += 8;
        if (jo_cmp16(cpu, cpu->si, cpu->di) && !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_ACTIVE), 1) &&
            !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_IN_VIEW), 1) && !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_SOLID_BODY), 1)) {
            // The box at the body's displaced place: left (0 when negative)
            // <= CX < right, top (0 when negative) <= DX <= bottom
            cpu->cycles += 16;
            uint16_t x = jo_add16(cpu, jo_obj16(cpu, JO_OBJ_X), jo_obj16(cpu, JO_OBJ_MOVE_DX));
            uint16_t half = jo_obj16(cpu, JO_OBJ_HALF_WIDTH);
            uint16_t left = jo_sub16(cpu, x, half);
            int inside = rt_js(cpu) || (jo_cmp16(cpu, cpu->cx, left), !rt_jb(cpu));
            if (inside) {
                jo_cmp16(cpu, cpu->cx, (uint16_t)(x + half));
                inside = rt_jb(cpu);
            }
            uint16_t bottom = jo_add16(cpu, jo_obj16(cpu, JO_OBJ_Y), jo_obj16(cpu, JO_OBJ_MOVE_DY));
            if (inside) inside = (jo_cmp16(cpu, bottom, cpu->dx), !rt_jb(cpu));
            if (inside) {
                uint16_t top = jo_sub16(cpu, bottom, jo_obj16(cpu, JO_OBJ_HEIGHT));
                inside = rt_js(cpu) || (jo_cmp16(cpu, cpu->dx, top), !rt_jb(cpu));
            }
            if (inside) {
                // OR BX,1; JMP (the end)
                cpu->cycles += 2;
                cpu->bx = jo_logic16(cpu, (uint16_t)(cpu->bx | 1));
                break;
            }
        }
        // ADD SI,80h; DEC BP; JNZ
        cpu->cycles += 3;
        cpu->si = jo_add16(cpu, cpu->si, JO_OBJ_SIZE);
        cpu->bp = jo_dec16(cpu, cpu->bp);
        jo_poll(cpu, 0x499E);
    } while (cpu->bp);
    // POP BP; POP SI; MOV AX,BX; POP DI; POP BX; RET
    cpu->cycles += 6;
    cpu->bp = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    cpu->ax = cpu->bx;
    cpu->di = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_48e8: AX |= 1 when the point CX/DX lies in the player's obstacle box
// (only for a solid body in view). BX and BP kept.
void jo_48e8(CpuState* cpu) {
    // PUSH BP; PUSH BX; CMP byte [SI],1; JNE; CMP byte [SI+25],1; JNE
    cpu->cycles += 6;
    jo_push16(cpu, cpu->bp);
    jo_push16(cpu, cpu->bx);
    if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_IN_VIEW), 1) && !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_SOLID_BODY), 1)) {
        // Unsigned: CX - 2 < px, CX + 3 > px, DX <= py - 2, DX > py - 36
        // (py - 22 while crouching)
        cpu->cycles += 16;
        uint16_t px = jo_var16(cpu, JO_PLAYER_X), py = jo_var16(cpu, JO_PLAYER_Y);
        int inside = (jo_cmp16(cpu, (uint16_t)(cpu->cx - 2), px), rt_jb(cpu));
        if (inside) inside = (jo_cmp16(cpu, (uint16_t)(cpu->cx + 3), px), rt_ja(cpu));
        if (inside) inside = (jo_cmp16(cpu, (uint16_t)(py - 2), cpu->dx), !rt_jb(cpu));
        if (inside) {
            uint16_t head = (uint16_t)(py - 20 - (jo_var8(cpu, JO_PLAYER_CROUCH) == 1 ? 0 : 14) - 2);
            inside = (jo_cmp16(cpu, head, cpu->dx), rt_jb(cpu));
        }
        if (inside) {
            cpu->cycles += 1;
            cpu->ax = jo_logic16(cpu, (uint16_t)(cpu->ax | 1));
        }
    }
    // POP BX; POP BP; RET
    cpu->cycles += 3;
    cpu->bx = jo_pop16(cpu);
    cpu->bp = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_488a: AX = 0 when the point CX/DX is free for the record at SI, else
// the map's quarter bit, with bit 0 for a solid body or the player there.
// Points past the attribute grid are free.
void jo_488a(CpuState* cpu) {
    // PUSH DS; PUSH DX; PUSH SI; the cell's index; the quarter bit into AH
    cpu->cycles += 18;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->si);
    uint16_t cells = jo_var16(cpu, JO_MAP_CELLS);
    cpu->si = (uint16_t)(4 + cells + jo_var16(cpu, JO_MAP_WIDTH) * (uint16_t)(cpu->dx >> 4) + (cpu->cx >> 2));
    uint8_t quarter = (cpu->dx & 8) ? ((cpu->cx & 2) ? 1 : 2) : ((cpu->cx & 2) ? 4 : 8);
    jo_set_ah(cpu, quarter);
    jo_set_al(cpu, 0);
    // CMP SI,(2 * cells + 4); JAE; MOV DS,L+5B59h; AND AH,[SI]; MOV AL,AH
    cpu->cycles += 3;
    if (jo_cmp16(cpu, cpu->si, (uint16_t)(2 * cells + 4)), rt_jb(cpu)) {
        cpu->cycles += 3;
        cpu->ds = (uint16_t)(cpu->load_seg + JO_SEG_MAP);
        jo_set_al(cpu, jo_logic8(cpu, (uint8_t)(jo_read8(cpu, cpu->ds, cpu->si) & quarter)));
    }
    // XOR AH,AH; POP SI; POP DX; POP DS; CALL jo_4938; CALL jo_48e8; RET
    cpu->cycles += 5;
    jo_set_ah(cpu, 0);
    cpu->si = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    RT_NEAR_CALL(cpu, jo_4938, 0x48E4);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_48e8, 0x48E7);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// One probe of jo_47bd at CX/DX: nonzero (in *blocked) when blocked;
// nonzero returned when the call returned elsewhere.
static int probe(CpuState* cpu, uint16_t return_ip, int* blocked) {
    // CALL jo_488a; OR AX,AX; JNZ
    cpu->cycles += 3;
    if (rt_near_call(cpu, jo_488a, return_ip)) return 1;
    *blocked = jo_logic16(cpu, cpu->ax) != 0;
    return 0;
}

// jo_47bd: the record's move_dx/move_dy shortened until its box at the new
// place is free of the map, the solid bodies and the player; blocked and
// on_ground set. BP kept.
void jo_47bd(CpuState* cpu) {
    // PUSH BP; MOV byte [SI+6],0; MOV byte [SI+7],0; MOV byte [2920h],0;
    // CMP byte [SI+5],1; JNE (the end); CMP byte [SI+4],1; JNE;
    // MOV byte [SI+7],1
    cpu->cycles += 7;
    jo_push16(cpu, cpu->bp);
    jo_obj_put8(cpu, JO_OBJ_BLOCKED, 0);
    jo_obj_put8(cpu, JO_OBJ_ON_GROUND, 0);
    jo_put8(cpu, JO_MOVE_HIT, 0);
    if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_HITS_TERRAIN), 1)) {
        if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_BUMPS_BODIES), 1)) {
            cpu->cycles += 1;
            jo_obj_put8(cpu, JO_OBJ_ON_GROUND, 1);
        }
        for (;;) {
            // BX = x + move_dx; DX = y + move_dy - height; BP = half width;
            // CX = BX - BP
            cpu->cycles += 9;
            cpu->bx = jo_add16(cpu, jo_obj16(cpu, JO_OBJ_X), jo_obj16(cpu, JO_OBJ_MOVE_DX));
            cpu->dx = (uint16_t)(jo_obj16(cpu, JO_OBJ_Y) + jo_obj16(cpu, JO_OBJ_MOVE_DY));
            cpu->dx = jo_sub16(cpu, cpu->dx, jo_obj16(cpu, JO_OBJ_HEIGHT));
            cpu->bp = jo_obj16(cpu, JO_OBJ_HALF_WIDTH);
            cpu->cx = jo_sub16(cpu, cpu->bx, cpu->bp);
            int blocked = 0, top = 1;
            // The top corners, then (DX += height) the bottom corners and the
            // middle, up to the first blocked point
            if (probe(cpu, 0x47F7, &blocked)) return;
            if (!blocked) {
                cpu->cycles += 2;
                cpu->cx = (uint16_t)(cpu->bx + cpu->bp - 1);
                if (probe(cpu, 0x4803, &blocked)) return;
            }
            if (!blocked) {
                cpu->cycles += 4;
                top = 0;
                cpu->dx = jo_add16(cpu, cpu->dx, jo_obj16(cpu, JO_OBJ_HEIGHT));
                cpu->cx = jo_sub16(cpu, cpu->bx, cpu->bp);
                if (probe(cpu, 0x4811, &blocked)) return;
            }
            if (!blocked) {
                cpu->cycles += 2;
                cpu->cx = (uint16_t)(cpu->bx + cpu->bp - 1);
                if (probe(cpu, 0x481D, &blocked)) return;
            }
            if (!blocked) {
                cpu->cycles += 1;
                cpu->cx = cpu->bx;
                if (probe(cpu, 0x4826, &blocked)) return;
            }
            if (!blocked) {
                // All free: CMP byte [2920h],0; JE; CMP word [SI+36],0; JE (end);
                // MOV byte [SI+7],0
                cpu->cycles += 4;
                if (!jo_cmp8(cpu, jo_var8(cpu, JO_MOVE_HIT), 0) || jo_cmp16(cpu, jo_obj16(cpu, JO_OBJ_MOVE_DY), 0))
                    jo_obj_put8(cpu, JO_OBJ_ON_GROUND, 0);
                break;
            }
            if (top) {
                // MOV byte [2920h],1; MOV byte [SI+6],1; CMP byte [SI+3],FFh; JE (end)
                cpu->cycles += 4;
                jo_put8(cpu, JO_MOVE_HIT, 1);
                jo_obj_put8(cpu, JO_OBJ_BLOCKED, 1);
                if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_HIT_POINTS), 0xFF)) break;
            } else {
                // MOV byte [2920h],1; MOV byte [SI+7],1; CMP word [SI+36],0; JE;
                // DEC word [SI+36]; JMP (the loop)
                cpu->cycles += 4;
                jo_put8(cpu, JO_MOVE_HIT, 1);
                jo_obj_put8(cpu, JO_OBJ_ON_GROUND, 1);
                uint16_t dy = jo_obj16(cpu, JO_OBJ_MOVE_DY);
                if (jo_cmp16(cpu, dy, 0)) {
                    cpu->cycles += 2;
                    jo_obj_put16(cpu, JO_OBJ_MOVE_DY, jo_dec16(cpu, dy));
                    jo_poll(cpu, 0x484F);
                    continue;
                }
            }
            // MOV byte [SI+6],1; CMP word [SI+36],0; JGE; INC word [SI+36]; JMP
            cpu->cycles += 3;
            jo_obj_put8(cpu, JO_OBJ_BLOCKED, 1);
            uint16_t dy = jo_obj16(cpu, JO_OBJ_MOVE_DY);
            if (jo_cmp16(cpu, dy, 0), rt_jl(cpu)) {
                cpu->cycles += 2;
                jo_obj_put16(cpu, JO_OBJ_MOVE_DY, jo_inc16(cpu, dy));
                jo_poll(cpu, 0x486E);
                continue;
            }
            // MOV word [SI+36],0; CMP word [SI+34],0; JE (end); MOV word [SI+34],0;
            // MOV byte [SI+6],1; JMP
            cpu->cycles += 3;
            jo_obj_put16(cpu, JO_OBJ_MOVE_DY, 0);
            if (!jo_cmp16(cpu, jo_obj16(cpu, JO_OBJ_MOVE_DX), 0)) break;
            cpu->cycles += 3;
            jo_obj_put16(cpu, JO_OBJ_MOVE_DX, 0);
            jo_obj_put8(cpu, JO_OBJ_BLOCKED, 1);
            jo_poll(cpu, 0x4885);
        }
    }
    // POP BP; RET
    cpu->cycles += 2;
    cpu->bp = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Shot hits.

// jo_4aba: AX negated when the record is mirrored and faces left (direction
// 80h and up).
void jo_4aba(CpuState* cpu) {
    // CMP byte [SI+24],0; JE; CMP byte [SI+10],80h; JB; NEG AX; RET
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_MIRRORED), 0)) {
        cpu->cycles += 2;
        if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_DIRECTION), 0x80), !rt_jb(cpu)) {
            cpu->cycles += 1;
            cpu->ax = rt_flags_neg16(cpu, cpu->ax);
        }
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_4bad: the hit sound, effect 1Ah for type 15, else 0Bh. BX, DX kept.
void jo_4bad(CpuState* cpu) {
    // PUSH BX; PUSH DX; XOR DH,DH; CMP byte [SI+14],0Fh; JNE; MOV BX,1Ah;
    // CALL jo_play_effect (or MOV BX,0Bh; CALL jo_play_effect); POP DX; POP BX; RET
    cpu->cycles += 6;
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->dx);
    jo_set_dh(cpu, 0);
    if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_TYPE), 15)) {
        cpu->bx = 0x1A;
        RT_NEAR_CALL(cpu, jo_play_effect, 0x4BBD);
    } else {
        cpu->bx = 0x0B;
        RT_NEAR_CALL(cpu, jo_play_effect, 0x4BCB);
    }
    cpu->cycles += 3;
    cpu->dx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// Whether the record at SI can still be hit by a further shot of the same
// test: in use with hit points neither 0 nor FFh.
static int still_target(CpuState* cpu) {
    cpu->cycles += 6;
    uint8_t hp = jo_obj8(cpu, JO_OBJ_HIT_POINTS);
    return !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_ACTIVE), 1) && hp != 0 && hp != 0xFF;
}

// jo_4ac9: the player's nine shots against the record's hit box; each
// overlapping shot marks it (a whip's), flashes it, sounds and takes its
// damage, the exit handler called when it dies. A shot after a kill is not
// tested against the record any more. All registers, DS and ES kept.
void jo_4ac9(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CMP byte [SI+23],0; JNE; CMP byte [SI+3],0; JE;
    // AND byte [SI+8],7Fh; JZ
    cpu->cycles += 9;
    jo_save_all(cpu);
    if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_FLASH_TIMER), 0) && jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_HIT_POINTS), 0)) {
        uint8_t target = jo_logic8(cpu, (uint8_t)(jo_obj8(cpu, JO_OBJ_SHOT_TARGET) & 0x7F));
        jo_obj_put8(cpu, JO_OBJ_SHOT_TARGET, target);
        if (target) {
            // MOV AL,[SI+27]; CBW; CALL jo_mirror_offset; ADD AX,[SI+42]; MOV CX,AX
            cpu->cycles += 3;
            cpu->ax = (uint16_t)(int16_t)(int8_t)jo_obj8(cpu, JO_OBJ_HIT_DX);
            RT_NEAR_CALL(cpu, jo_mirror_offset, 0x4AF4);
            // ...; the foot y; CMP DX,8000h; JA; CMP CX,8000h; JA
            cpu->cycles += 9;
            cpu->cx = jo_add16(cpu, cpu->ax, jo_obj16(cpu, JO_OBJ_X));
            cpu->dx = jo_add16(cpu, (uint16_t)(int16_t)(int8_t)jo_obj8(cpu, JO_OBJ_HIT_DY), jo_obj16(cpu, JO_OBJ_Y));
            if ((jo_cmp16(cpu, cpu->dx, 0x8000), !rt_ja(cpu)) && (jo_cmp16(cpu, cpu->cx, 0x8000), !rt_ja(cpu))) {
                // BX = bottom; AX = right; CX = left, DX = top (0 when negative)
                cpu->cycles += 10;
                cpu->bx = cpu->dx;
                cpu->ax = jo_add16(cpu, cpu->cx, jo_obj16(cpu, JO_OBJ_HALF_WIDTH));
                cpu->cx = jo_sub16(cpu, cpu->cx, jo_obj16(cpu, JO_OBJ_HALF_WIDTH));
                if (rt_js(cpu)) cpu->cx = 0;
                cpu->dx = jo_sub16(cpu, cpu->dx, jo_obj16(cpu, JO_OBJ_HEIGHT));
                if (rt_js(cpu)) cpu->dx = 0;
                // MOV DI,733Dh; MOV BP,9
                cpu->cycles += 2;
                cpu->di = JO_SHOT_TABLE;
                cpu->bp = 9;
                int hit_before = 0;
                do {
                    // PUSH BP; the six conditions
                    cpu->cycles += 1;
                    jo_push16(cpu, cpu->bp);
                    if (hit_before && !still_target(cpu)) {
                        cpu->bp = jo_pop16(cpu);
                        break;
                    }
                    cpu->cycles += 24;
                    uint16_t sx = jo_rec16(cpu, cpu->di, 0x14), sy = jo_rec16(cpu, cpu->di, 0x18);
                    uint16_t shalf = jo_rec16(cpu, cpu->di, 0x10), sheight = jo_rec16(cpu, cpu->di, 0x12);
                    int over = !jo_cmp8(cpu, jo_rec8(cpu, cpu->di, 0), 1);
                    if (over) over = (jo_cmp16(cpu, jo_obj16(cpu, JO_OBJ_X), 0xFFD8), !rt_ja(cpu));
                    uint16_t right = (uint16_t)(sx + shalf);
                    if (over) over = (jo_cmp16(cpu, right, 0x8000), !rt_ja(cpu));
                    if (over) over = (jo_cmp16(cpu, right, cpu->cx), !rt_jb(cpu));
                    if (over) {
                        uint16_t left = jo_sub16(cpu, sx, shalf);
                        if (rt_js(cpu)) left = 0;
                        over = (jo_cmp16(cpu, cpu->ax, left), !rt_jb(cpu));
                    }
                    if (over) {
                        uint16_t top = jo_sub16(cpu, sy, sheight);
                        if (rt_js(cpu)) top = 0;
                        over = (jo_cmp16(cpu, cpu->bx, top), !rt_jb(cpu));
                    }
                    if (over) over = (jo_cmp16(cpu, sy, 0x8000), !rt_ja(cpu));
                    if (over) over = (jo_cmp16(cpu, sy, cpu->dx), !rt_jb(cpu));
                    if (over) {
                        // CMP byte [DI+7],0; JNE; OR byte [SI+8],80h;
                        // MOV AL,[DI+2]; OR AL,AL; JZ (the box's right edge
                        // in AX is kept for the next shots)
                        cpu->cycles += 5;
                        uint16_t right_edge = cpu->ax;
                        if (!jo_cmp8(cpu, jo_rec8(cpu, cpu->di, 7), 0))
                            jo_obj_put8(cpu, JO_OBJ_SHOT_TARGET,
                                        jo_logic8(cpu, (uint8_t)(jo_obj8(cpu, JO_OBJ_SHOT_TARGET) | 0x80)));
                        jo_set_al(cpu, jo_logic8(cpu, jo_rec8(cpu, cpu->di, 2)));
                        if (jo_al(cpu)) {
                            // MOV byte [SI+23],5; MOV byte [DI+3],1; CALL jo_4bad
                            cpu->cycles += 3;
                            hit_before = 1;
                            jo_obj_put8(cpu, JO_OBJ_FLASH_TIMER, 5);
                            jo_rec_put8(cpu, cpu->di, 3, 1);
                            RT_NEAR_CALL(cpu, jo_4bad, 0x4B96);
                            // SUB [SI+3],AL; JBE; CALL jo_call_exit_handler
                            cpu->cycles += 2;
                            jo_obj_put8(cpu, JO_OBJ_HIT_POINTS, jo_sub8(cpu, jo_obj8(cpu, JO_OBJ_HIT_POINTS), jo_al(cpu)));
                            if (rt_jbe(cpu)) {
                                cpu->cycles += 1;
                                RT_NEAR_CALL(cpu, jo_call_exit_handler, 0x4BA0);
                            }
                        }
                        cpu->ax = right_edge;
                    }
                    // ADD DI,20h; POP BP; DEC BP; JNZ
                    cpu->cycles += 4;
                    cpu->di = jo_add16(cpu, cpu->di, 0x20);
                    cpu->bp = jo_pop16(cpu);
                    cpu->bp = jo_dec16(cpu, cpu->bp);
                    jo_poll(cpu, 0x4BA7);
                } while (cpu->bp);
            }
        }
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}
