// Movement of the enemy objects against the map's solid quarters, the solid
// bodies among them and the player's box, and the hits of the player's shots
// on them.
#include "runtime/core/log.h"
#include "translated/ja/jo/jo_objects.h"

// ---------------------------------------------------------------------------
// Movement.

// jo_4938: AX |= 1 when the point CX/DX lies in the box of another solid
// body in view (only for a record with bumps_bodies). BX, DI, SI, BP kept.
void jo_4938(CpuState* cpu) {
    // CMP byte [SI+4],0; JNE; RET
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
    for (;;) {
        // CMP SI,DI; JE; CMP byte [SI+2],1; JNE; CMP byte [SI],1; JNE;
        // CMP byte [SI+25],1; JNE (the next record)
        int body = 0;
        cpu->cycles += 2;
        if (jo_cmp16(cpu, cpu->si, cpu->di)) {
            cpu->cycles += 2;
            if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_ACTIVE), 1)) {
                cpu->cycles += 2;
                if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_IN_VIEW), 1)) {
                    cpu->cycles += 2;
                    body = !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_SOLID_BODY), 1);
                }
            }
        }
        int inside = body;
        if (inside) {
            // MOV AX,[SI+42]; ADD AX,[SI+34]; SUB AX,[SI+38]; JS (from 0);
            // CMP CX,AX; JB
            cpu->cycles += 4;
            cpu->ax = jo_add16(cpu, jo_obj16(cpu, JO_OBJ_X), jo_obj16(cpu, JO_OBJ_MOVE_DX));
            cpu->ax = jo_sub16(cpu, cpu->ax, jo_obj16(cpu, JO_OBJ_HALF_WIDTH));
            if (!rt_js(cpu)) {
                cpu->cycles += 2;
                inside = !(jo_cmp16(cpu, cpu->cx, cpu->ax), rt_jb(cpu));
            }
        }
        if (inside) {
            // MOV AX,[SI+42]; ADD AX,[SI+34]; ADD AX,[SI+38]; CMP CX,AX; JAE
            cpu->cycles += 5;
            cpu->ax = jo_add16(cpu, jo_obj16(cpu, JO_OBJ_X), jo_obj16(cpu, JO_OBJ_MOVE_DX));
            cpu->ax = jo_add16(cpu, cpu->ax, jo_obj16(cpu, JO_OBJ_HALF_WIDTH));
            inside = (jo_cmp16(cpu, cpu->cx, cpu->ax), rt_jb(cpu));
        }
        if (inside) {
            // MOV AX,[SI+46]; ADD AX,[SI+36]; CMP AX,DX; JB
            cpu->cycles += 4;
            cpu->ax = jo_add16(cpu, jo_obj16(cpu, JO_OBJ_Y), jo_obj16(cpu, JO_OBJ_MOVE_DY));
            inside = !(jo_cmp16(cpu, cpu->ax, cpu->dx), rt_jb(cpu));
        }
        if (inside) {
            // SUB AX,[SI+40]; JS (a hit); CMP DX,AX; JB
            cpu->cycles += 2;
            cpu->ax = jo_sub16(cpu, cpu->ax, jo_obj16(cpu, JO_OBJ_HEIGHT));
            if (!rt_js(cpu)) {
                cpu->cycles += 2;
                inside = !(jo_cmp16(cpu, cpu->dx, cpu->ax), rt_jb(cpu));
            }
        }
        if (inside) {
            // OR BX,1; JMP (the end)
            cpu->cycles += 2;
            cpu->bx = jo_logic16(cpu, (uint16_t)(cpu->bx | 1));
            break;
        }
        // ADD SI,80h; DEC BP; JNZ
        cpu->cycles += 3;
        cpu->si = jo_add16(cpu, cpu->si, JO_OBJ_SIZE);
        cpu->bp = jo_dec16(cpu, cpu->bp);
        jo_poll(cpu, 0x499E);
        if (!cpu->bp) break;
    }
    // POP BP; POP SI; MOV AX,BX; POP DI; POP BX; RET
    cpu->cycles += 6;
    cpu->bp = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    cpu->ax = cpu->bx;
    cpu->di = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_48e8: AX |= 1 when the point CX/DX lies in the player's body (only for
// a solid body in view): CX - 2 < px < CX + 3, py - 2 >= DX and py - 36
// (py - 22 crouching) < DX, unsigned. BX and BP kept.
void jo_48e8(CpuState* cpu) {
    // PUSH BP; PUSH BX; CMP byte [SI],1; JNE
    cpu->cycles += 4;
    jo_push16(cpu, cpu->bp);
    jo_push16(cpu, cpu->bx);
    int inside = !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_IN_VIEW), 1);
    if (inside) {
        // CMP byte [SI+25],1; JNE
        cpu->cycles += 2;
        inside = !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_SOLID_BODY), 1);
    }
    if (inside) {
        // MOV BP,CX; SUB BP,2; CMP BP,[2A15h]; JAE
        cpu->cycles += 4;
        cpu->bp = jo_sub16(cpu, cpu->cx, 2);
        inside = (jo_cmp16(cpu, cpu->bp, jo_var16(cpu, JO_PLAYER_X)), rt_jb(cpu));
    }
    if (inside) {
        // MOV BP,CX; ADD BP,3; CMP BP,[2A15h]; JBE
        cpu->cycles += 4;
        cpu->bp = jo_add16(cpu, cpu->cx, 3);
        inside = (jo_cmp16(cpu, cpu->bp, jo_var16(cpu, JO_PLAYER_X)), rt_ja(cpu));
    }
    if (inside) {
        // MOV BX,[2A17h]; SUB BX,2; CMP BX,DX; JB
        cpu->cycles += 4;
        cpu->bx = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 2);
        inside = !(jo_cmp16(cpu, cpu->bx, cpu->dx), rt_jb(cpu));
    }
    if (inside) {
        // MOV BX,[2A17h]; SUB BX,14h; CMP byte [29F4h],1; JE (SUB BX,0Eh)
        cpu->cycles += 4;
        cpu->bx = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 0x14);
        if (jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_CROUCH), 1)) {
            cpu->cycles += 1;
            cpu->bx = jo_sub16(cpu, cpu->bx, 0x0E);
        }
        // SUB BX,2; CMP BX,DX; JAE; OR AX,1
        cpu->cycles += 3;
        cpu->bx = jo_sub16(cpu, cpu->bx, 2);
        inside = (jo_cmp16(cpu, cpu->bx, cpu->dx), rt_jb(cpu));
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
// Points past the attribute grid are free; an index that wraps in 16 bits
// reads whatever map byte it names. All other registers kept.
void jo_488a(CpuState* cpu) {
    // PUSH DS; PUSH DX; PUSH SI; MOV SI,DX; MOV AX,DX; SHR AX,1 (four
    // times); MUL word [2A93h]; XCHG AX,SI; MOV DX,AX (y back); MOV AX,CX;
    // SHR AX,1 (twice); ADD SI,AX; ADD SI,[2A97h]; ADD SI,4; MOV AH,8;
    // TEST CL,2; JZ
    cpu->cycles += 21;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->si);
    uint16_t cells = jo_var16(cpu, JO_MAP_CELLS);
    cpu->si = (uint16_t)(jo_var16(cpu, JO_MAP_WIDTH) * (uint16_t)(cpu->dx >> 4));
    cpu->ax = (uint16_t)(cpu->cx >> 2);
    cpu->si = jo_add16(cpu, cpu->si, cpu->ax);
    cpu->si = jo_add16(cpu, cpu->si, cells);
    cpu->si = jo_add16(cpu, cpu->si, 4);
    rt_set_ah(cpu, 8);
    if (jo_logic8(cpu, (uint8_t)(rt_cl(cpu) & 2))) {
        // MOV AH,4
        cpu->cycles += 1;
        rt_set_ah(cpu, 4);
    }
    // TEST DL,8; JZ (SHR AH,1 twice)
    cpu->cycles += 2;
    if (jo_logic8(cpu, (uint8_t)(rt_dl(cpu) & 8))) {
        cpu->cycles += 2;
        rt_set_ah(cpu, rt_shr8(cpu, rt_ah(cpu), 1));
        rt_set_ah(cpu, rt_shr8(cpu, rt_ah(cpu), 1));
    }
    // MOV AL,0; PUSH BX; MOV BX,[2A97h]; SHL BX,1; ADD BX,4; CMP SI,BX; JAE
    cpu->cycles += 7;
    rt_set_al(cpu, 0);
    jo_push16(cpu, cpu->bx);
    cpu->bx = rt_shl16(cpu, cells, 1);
    cpu->bx = jo_add16(cpu, cpu->bx, 4);
    if (jo_cmp16(cpu, cpu->si, cpu->bx), rt_jb(cpu)) {
        // MOV BX,L+5B59h; MOV DS,BX; AND AH,[SI]; MOV AL,AH
        cpu->cycles += 4;
        cpu->bx = (uint16_t)(cpu->load_seg + JO_SEG_MAP);
        cpu->ds = cpu->bx;
        rt_set_ah(cpu, jo_logic8(cpu, (uint8_t)(rt_ah(cpu) & jo_read8(cpu, cpu->ds, cpu->si))));
        rt_set_al(cpu, rt_ah(cpu));
    }
    // POP BX; XOR AH,AH; POP SI; POP DX; POP DS; CALL jo_4938
    cpu->cycles += 6;
    cpu->bx = jo_pop16(cpu);
    rt_set_ah(cpu, jo_logic8(cpu, 0));
    cpu->si = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    RT_NEAR_CALL(cpu, jo_4938, 0x48E4);
    // CALL jo_48e8
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_48e8, 0x48E7);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The terrain loop has no bound of its own: a blocked top steps the asked
// y move down by one line, a blocked bottom steps it up by one, and in a gap
// that the box fits no better than that the two undo each other for ever.
// A pass's outcome depends only on the two move words (nothing else changes
// inside the loop), and the y word moves by one line at a time while the x
// word keeps its value (it is dropped to 0 at most once, when y is set to 0),
// so a pass meets a pair already tried exactly when the y step turns back
// within one x value. The loop then ends with the object left where it
// stands, blocked and standing.
static void terrain_stuck(CpuState* cpu) {
    if (!jo_once_logs.stuck) {
        jo_once_logs.stuck = 1;
        rt_log("JO.EXE: object of type %02x at %04x,%04x (move %04x,%04x) is caught between a ceiling and a floor; "
               "it stays where it stands (logged once)",
               jo_obj8(cpu, JO_OBJ_TYPE), jo_obj16(cpu, JO_OBJ_X), jo_obj16(cpu, JO_OBJ_Y),
               jo_obj16(cpu, JO_OBJ_MOVE_DX), jo_obj16(cpu, JO_OBJ_MOVE_DY));
    }
    jo_obj_put16(cpu, JO_OBJ_MOVE_DX, 0);
    jo_obj_put16(cpu, JO_OBJ_MOVE_DY, 0);
    jo_obj_put8(cpu, JO_OBJ_BLOCKED, 1);
    jo_obj_put8(cpu, JO_OBJ_ON_GROUND, 1);
    jo_put8(cpu, JO_MOVE_HIT, 1);
}

// MOV CX,BX; ADD CX,BP; DEC CX; CALL jo_488a: the right corner's point.
// Nonzero when the call returned elsewhere.
static int probe_right(CpuState* cpu, uint16_t return_ip) {
    cpu->cycles += 4;
    cpu->cx = jo_add16(cpu, cpu->bx, cpu->bp);
    cpu->cx = jo_dec16(cpu, cpu->cx);
    return rt_near_call(cpu, jo_488a, return_ip);
}

// OR AX,AX; JNZ: the point just probed is blocked.
static int blocked_point(CpuState* cpu) {
    cpu->cycles += 2;
    return jo_logic16(cpu, cpu->ax) != 0;
}

// jo_47bd: the record's move_dx/move_dy shortened until its box at the new
// place is free of the map, the solid bodies and the player; blocked and
// on_ground set. BP kept.
void jo_47bd(CpuState* cpu) {
    // PUSH BP; MOV byte [SI+6],0; MOV byte [SI+7],0; MOV byte [2920h],0;
    // CMP byte [SI+5],1; JE
    cpu->cycles += 6;
    jo_push16(cpu, cpu->bp);
    jo_obj_put8(cpu, JO_OBJ_BLOCKED, 0);
    jo_obj_put8(cpu, JO_OBJ_ON_GROUND, 0);
    jo_put8(cpu, JO_MOVE_HIT, 0);
    if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_HITS_TERRAIN), 1)) {
        // CMP byte [SI+4],1; JNE; MOV byte [SI+7],1
        cpu->cycles += 2;
        if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_BUMPS_BODIES), 1)) {
            cpu->cycles += 1;
            jo_obj_put8(cpu, JO_OBJ_ON_GROUND, 1);
        }
        int last_step = 0;  // the y step of the pass before (+1, -1), 0 after a new x value
        int repeat = 0;
        for (;;) {
            if (repeat) {
                terrain_stuck(cpu);
                break;
            }
            // MOV BX,[SI+42]; ADD BX,[SI+34]; MOV DX,[SI+46]; ADD DX,[SI+36];
            // SUB DX,[SI+40]; MOV CX,BX; MOV BP,[SI+38]; SUB CX,BP; CALL jo_488a
            cpu->cycles += 9;
            cpu->bx = jo_add16(cpu, jo_obj16(cpu, JO_OBJ_X), jo_obj16(cpu, JO_OBJ_MOVE_DX));
            cpu->dx = jo_add16(cpu, jo_obj16(cpu, JO_OBJ_Y), jo_obj16(cpu, JO_OBJ_MOVE_DY));
            cpu->dx = jo_sub16(cpu, cpu->dx, jo_obj16(cpu, JO_OBJ_HEIGHT));
            cpu->cx = cpu->bx;
            cpu->bp = jo_obj16(cpu, JO_OBJ_HALF_WIDTH);
            cpu->cx = jo_sub16(cpu, cpu->cx, cpu->bp);
            RT_NEAR_CALL(cpu, jo_488a, 0x47F7);
            int top = blocked_point(cpu), bottom = 0;
            if (!top) {
                if (probe_right(cpu, 0x4803)) return;
                if (blocked_point(cpu)) top = 1;
            }
            if (!top) {
                // ADD DX,[SI+40]; MOV CX,BX; SUB CX,BP; CALL jo_488a; OR AX,AX; JNZ
                cpu->cycles += 4;
                cpu->dx = jo_add16(cpu, cpu->dx, jo_obj16(cpu, JO_OBJ_HEIGHT));
                cpu->cx = jo_sub16(cpu, cpu->bx, cpu->bp);
                RT_NEAR_CALL(cpu, jo_488a, 0x4811);
                if (blocked_point(cpu)) bottom = 1;
            }
            if (!top && !bottom) {
                if (probe_right(cpu, 0x481D)) return;
                if (blocked_point(cpu)) bottom = 1;
            }
            if (!top && !bottom) {
                // MOV CX,BX; CALL jo_488a; OR AX,AX; JNZ
                cpu->cycles += 2;
                cpu->cx = cpu->bx;
                RT_NEAR_CALL(cpu, jo_488a, 0x4826);
                if (blocked_point(cpu)) bottom = 1;
            }
            if (!top && !bottom) {
                // All free: CMP byte [2920h],0; JE (the clear); CMP word [SI+36],0;
                // JE (the end); MOV byte [SI+7],0; JMP (the end)
                cpu->cycles += 2;
                int clear = 1;
                if (jo_cmp8(cpu, jo_var8(cpu, JO_MOVE_HIT), 0)) {
                    cpu->cycles += 2;
                    clear = jo_cmp16(cpu, jo_obj16(cpu, JO_OBJ_MOVE_DY), 0) != 0;
                }
                if (clear) {
                    cpu->cycles += 2;
                    jo_obj_put8(cpu, JO_OBJ_ON_GROUND, 0);
                }
                break;
            }
            if (bottom) {
                // MOV byte [2920h],1; MOV byte [SI+7],1; CMP word [SI+36],0; JE
                cpu->cycles += 4;
                jo_put8(cpu, JO_MOVE_HIT, 1);
                jo_obj_put8(cpu, JO_OBJ_ON_GROUND, 1);
                uint16_t dy = jo_obj16(cpu, JO_OBJ_MOVE_DY);
                if (jo_cmp16(cpu, dy, 0)) {
                    // DEC word [SI+36]; JMP (the loop)
                    cpu->cycles += 2;
                    jo_obj_put16(cpu, JO_OBJ_MOVE_DY, jo_dec16(cpu, dy));
                    repeat = last_step == 1;
                    last_step = -1;
                    jo_poll(cpu, 0x484F);
                    continue;
                }
            } else {
                // MOV byte [2920h],1; MOV byte [SI+6],1; CMP byte [SI+3],FFh; JE (the end)
                cpu->cycles += 4;
                jo_put8(cpu, JO_MOVE_HIT, 1);
                jo_obj_put8(cpu, JO_OBJ_BLOCKED, 1);
                if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_HIT_POINTS), 0xFF)) break;
            }
            // MOV byte [SI+6],1; CMP word [SI+36],0; JGE
            cpu->cycles += 3;
            jo_obj_put8(cpu, JO_OBJ_BLOCKED, 1);
            uint16_t dy = jo_obj16(cpu, JO_OBJ_MOVE_DY);
            if (jo_cmp16(cpu, dy, 0), rt_jl(cpu)) {
                // INC word [SI+36]; JMP (the loop)
                cpu->cycles += 2;
                jo_obj_put16(cpu, JO_OBJ_MOVE_DY, jo_inc16(cpu, dy));
                repeat = last_step == -1;
                last_step = 1;
                jo_poll(cpu, 0x486E);
                continue;
            }
            // MOV word [SI+36],0; CMP word [SI+34],0; JE (the end)
            cpu->cycles += 3;
            jo_obj_put16(cpu, JO_OBJ_MOVE_DY, 0);
            if (!jo_cmp16(cpu, jo_obj16(cpu, JO_OBJ_MOVE_DX), 0)) break;
            // MOV word [SI+34],0; MOV byte [SI+6],1; JMP (the loop)
            cpu->cycles += 3;
            jo_obj_put16(cpu, JO_OBJ_MOVE_DX, 0);
            jo_obj_put8(cpu, JO_OBJ_BLOCKED, 1);
            last_step = 0;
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

// jo_4aba: a jump to jo_mirror_offset, which returns to this entry's caller.
void jo_4aba(CpuState* cpu) {
    // JMP jo_mirror_offset (a backward jump)
    cpu->cycles += 1;
    jo_poll(cpu, 0x4ABA);
    RT_TAIL(cpu, jo_mirror_offset);
}

// jo_4bad: the hit sound, effect 1Ah for type 15, else 0Bh. BX, DX kept; AL
// passed through. The effect-0Bh path holds six NOPs before its call.
void jo_4bad(CpuState* cpu) {
    // PUSH BX; PUSH DX; XOR DH,DH; CMP byte [SI+14],0Fh; JNE
    cpu->cycles += 5;
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->dx);
    rt_set_dh(cpu, jo_logic8(cpu, 0));
    if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_TYPE), 15)) {
        // MOV BX,1Ah; CALL jo_play_effect; JMP
        cpu->cycles += 2;
        cpu->bx = 0x1A;
        RT_NEAR_CALL(cpu, jo_play_effect, 0x4BBD);
        cpu->cycles += 1;
    } else {
        // MOV BX,0Bh; six NOPs; CALL jo_play_effect
        cpu->cycles += 8;
        cpu->bx = 0x0B;
        RT_NEAR_CALL(cpu, jo_play_effect, 0x4BCB);
    }
    // POP DX; POP BX; RET
    cpu->cycles += 3;
    cpu->dx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_4ac9: the player's nine shots against the record's hit box; each
// overlapping shot marks it (a whip's), flashes it, sounds and takes its
// damage, the exit handler called when the strength runs out. Once a shot of
// this test has spent the record (its exit handler ran and left it free or
// without strength), later overlapping shots pass it over instead of
// calling the handler again. All registers, DS and ES kept.
void jo_4ac9(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CMP byte [SI+23],0; JE
    cpu->cycles += 5;
    jo_save_all(cpu);
    if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_FLASH_TIMER), 0)) {
        cpu->cycles += 1;  // JMP (the end)
        goto leave;
    }
    // CMP byte [SI+3],0; JNE
    cpu->cycles += 2;
    if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_HIT_POINTS), 0)) {
        cpu->cycles += 1;
        goto leave;
    }
    {
        // MOV AL,[SI+8]; AND AL,7Fh; MOV [SI+8],AL; JNZ
        cpu->cycles += 4;
        rt_set_al(cpu, jo_logic8(cpu, (uint8_t)(jo_obj8(cpu, JO_OBJ_SHOT_TARGET) & 0x7F)));
        jo_obj_put8(cpu, JO_OBJ_SHOT_TARGET, rt_al(cpu));
        if (!rt_al(cpu)) {
            cpu->cycles += 1;
            goto leave;
        }
    }
    // MOV AL,[SI+27]; CBW; CALL jo_mirror_offset
    cpu->cycles += 3;
    cpu->ax = (uint16_t)(int16_t)(int8_t)jo_obj8(cpu, JO_OBJ_HIT_DX);
    RT_NEAR_CALL(cpu, jo_mirror_offset, 0x4AF4);
    // ADD AX,[SI+42]; MOV CX,AX; MOV AL,[SI+28]; CBW; ADD AX,[SI+46];
    // MOV DX,AX; CMP DX,8000h; JA
    cpu->cycles += 8;
    cpu->cx = (uint16_t)(cpu->ax + jo_obj16(cpu, JO_OBJ_X));
    cpu->ax = jo_add16(cpu, (uint16_t)(int16_t)(int8_t)jo_obj8(cpu, JO_OBJ_HIT_DY), jo_obj16(cpu, JO_OBJ_Y));
    cpu->dx = cpu->ax;
    if (jo_cmp16(cpu, cpu->dx, 0x8000), rt_ja(cpu)) {
        cpu->cycles += 1;  // JMP (the end)
        goto leave;
    }
    // CMP CX,8000h; JNA
    cpu->cycles += 2;
    if (jo_cmp16(cpu, cpu->cx, 0x8000), rt_ja(cpu)) {
        cpu->cycles += 1;
        goto leave;
    }
    {
        // MOV BX,DX; MOV AX,CX; SUB CX,[SI+38]; JNS (XOR CX,CX);
        // SUB DX,[SI+40]; JNS (XOR DX,DX); ADD AX,[SI+38]; MOV DI,733Dh;
        // MOV BP,9
        cpu->cycles += 4;
        cpu->bx = cpu->dx;
        cpu->ax = cpu->cx;
        cpu->cx = jo_sub16(cpu, cpu->cx, jo_obj16(cpu, JO_OBJ_HALF_WIDTH));
        if (rt_js(cpu)) {
            cpu->cycles += 1;
            cpu->cx = rt_flags_szp16(cpu, 0);
        }
        cpu->cycles += 2;
        cpu->dx = jo_sub16(cpu, cpu->dx, jo_obj16(cpu, JO_OBJ_HEIGHT));
        if (rt_js(cpu)) {
            cpu->cycles += 1;
            cpu->dx = rt_flags_szp16(cpu, 0);
        }
        cpu->cycles += 3;
        cpu->ax = jo_add16(cpu, cpu->ax, jo_obj16(cpu, JO_OBJ_HALF_WIDTH));
        cpu->di = JO_SHOT_TABLE;
        cpu->bp = 9;
        int spent = 0;
        for (;;) {
            // PUSH BP; CMP byte [DI],1; JNE
            cpu->cycles += 3;
            jo_push16(cpu, cpu->bp);
            int over = !jo_cmp8(cpu, jo_rec8(cpu, cpu->di, 0), 1);
            // CMP word [SI+42],FFD8h; JA
            if (over) {
                cpu->cycles += 2;
                over = !(jo_cmp16(cpu, jo_obj16(cpu, JO_OBJ_X), 0xFFD8), rt_ja(cpu));
            }
            // MOV BP,[DI+14h]; ADD BP,[DI+10h]; CMP BP,8000h; JA; CMP BP,CX; JB
            if (over) {
                cpu->cycles += 4;
                cpu->bp = (uint16_t)(jo_rec16(cpu, cpu->di, 0x14) + jo_rec16(cpu, cpu->di, 0x10));
                over = !(jo_cmp16(cpu, cpu->bp, 0x8000), rt_ja(cpu));
                if (over) {
                    cpu->cycles += 2;
                    over = !(jo_cmp16(cpu, cpu->bp, cpu->cx), rt_jb(cpu));
                }
            }
            // MOV BP,[DI+14h]; SUB BP,[DI+10h]; JNS (XOR BP,BP); CMP AX,BP; JB
            if (over) {
                cpu->cycles += 3;
                cpu->bp = jo_sub16(cpu, jo_rec16(cpu, cpu->di, 0x14), jo_rec16(cpu, cpu->di, 0x10));
                if (rt_js(cpu)) {
                    cpu->cycles += 1;
                    cpu->bp = rt_flags_szp16(cpu, 0);
                }
                cpu->cycles += 2;
                over = !(jo_cmp16(cpu, cpu->ax, cpu->bp), rt_jb(cpu));
            }
            // MOV BP,[DI+18h]; SUB BP,[DI+12h]; JNS (XOR BP,BP); CMP BX,BP; JB
            if (over) {
                cpu->cycles += 3;
                cpu->bp = jo_sub16(cpu, jo_rec16(cpu, cpu->di, 0x18), jo_rec16(cpu, cpu->di, 0x12));
                if (rt_js(cpu)) {
                    cpu->cycles += 1;
                    cpu->bp = rt_flags_szp16(cpu, 0);
                }
                cpu->cycles += 2;
                over = !(jo_cmp16(cpu, cpu->bx, cpu->bp), rt_jb(cpu));
            }
            // MOV BP,[DI+18h]; CMP BP,8000h; JA; CMP BP,DX; JB
            if (over) {
                cpu->cycles += 3;
                cpu->bp = jo_rec16(cpu, cpu->di, 0x18);
                over = !(jo_cmp16(cpu, cpu->bp, 0x8000), rt_ja(cpu));
                if (over) {
                    cpu->cycles += 2;
                    over = !(jo_cmp16(cpu, cpu->bp, cpu->dx), rt_jb(cpu));
                }
            }
            // A record that an earlier shot of this test spent is passed over.
            if (over && spent &&
                (jo_obj8(cpu, JO_OBJ_ACTIVE) != 1 || jo_obj8(cpu, JO_OBJ_HIT_POINTS) == 0))
                over = 0;
            if (over) {
                // CMP byte [DI+7],0; JNE (OR byte [SI+8],80h)
                cpu->cycles += 2;
                if (!jo_cmp8(cpu, jo_rec8(cpu, cpu->di, 7), 0)) {
                    cpu->cycles += 1;
                    jo_obj_put8(cpu, JO_OBJ_SHOT_TARGET,
                                jo_logic8(cpu, (uint8_t)(jo_obj8(cpu, JO_OBJ_SHOT_TARGET) | 0x80)));
                }
                // MOV BP,AX; MOV AL,[DI+2]; OR AL,AL; JNZ (the right edge
                // kept in BP while AL holds the damage)
                cpu->cycles += 4;
                cpu->bp = cpu->ax;
                rt_set_al(cpu, jo_logic8(cpu, jo_rec8(cpu, cpu->di, 2)));
                if (!rt_al(cpu)) {
                    // MOV AX,BP; JMP (the next shot)
                    cpu->cycles += 2;
                    cpu->ax = cpu->bp;
                } else {
                    // MOV byte [SI+23],5; MOV byte [DI+3],1; CALL jo_4bad
                    cpu->cycles += 3;
                    jo_obj_put8(cpu, JO_OBJ_FLASH_TIMER, 5);
                    jo_rec_put8(cpu, cpu->di, 3, 1);
                    RT_NEAR_CALL(cpu, jo_4bad, 0x4B96);
                    // SUB [SI+3],AL; MOV AX,BP; JA (the next shot);
                    // CALL jo_call_exit_handler
                    cpu->cycles += 3;
                    jo_obj_put8(cpu, JO_OBJ_HIT_POINTS, jo_sub8(cpu, jo_obj8(cpu, JO_OBJ_HIT_POINTS), rt_al(cpu)));
                    cpu->ax = cpu->bp;
                    if (!rt_ja(cpu)) {
                        cpu->cycles += 1;
                        spent = 1;
                        RT_NEAR_CALL(cpu, jo_call_exit_handler, 0x4BA0);
                    }
                }
            }
            // ADD DI,20h; POP BP; DEC BP; JZ (the end); JMP (the next shot)
            cpu->cycles += 4;
            cpu->di = jo_add16(cpu, cpu->di, 0x20);
            cpu->bp = jo_pop16(cpu);
            cpu->bp = jo_dec16(cpu, cpu->bp);
            if (!cpu->bp) break;
            cpu->cycles += 1;
            jo_poll(cpu, 0x4BA7);
        }
    }
leave:
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}
