// Drawing of the enemy objects: three passes by class (before the player,
// after it, and the class drawn even outside the view), the tint reset, and
// the drawing of one object from its animation pattern in the stage
// overlay, which also moves the pattern on.
#include "translated/ja/jo/jo_objects.h"

// Which records a pass draws.
enum DrawPass { DRAW_BEFORE, DRAW_AFTER, DRAW_LAST };

// The record's tests of a pass, each a compare and its jump: the back pass
// tests bit 7 of the class, the classes 3 and 5, active and in view; the
// front pass bit 7, class 5, active and in view; the last pass active, bit
// 7 and class 3.
static int drawn_in(CpuState* cpu, DrawPass pass) {
    uint8_t cls = jo_obj8(cpu, JO_OBJ_CLASS);
    if (pass == DRAW_LAST) {
        // CMP byte [SI+2],1; JNE; TEST byte [SI+1],80h; JNZ; CMP byte [SI+1],3; JNE
        cpu->cycles += 2;
        if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_ACTIVE), 1)) return 0;
        cpu->cycles += 2;
        if (jo_logic8(cpu, cls & 0x80)) return 0;
        cpu->cycles += 2;
        return !jo_cmp8(cpu, cls, 3);
    }
    // TEST byte [SI+1],80h; JNZ
    cpu->cycles += 2;
    if (jo_logic8(cpu, cls & 0x80)) return 0;
    if (pass == DRAW_BEFORE) {
        // CMP byte [SI+1],3; JE; CMP byte [SI+1],5; JE
        cpu->cycles += 2;
        if (!jo_cmp8(cpu, cls, 3)) return 0;
        cpu->cycles += 2;
        if (!jo_cmp8(cpu, cls, 5)) return 0;
    } else {
        // CMP byte [SI+1],5; JNE
        cpu->cycles += 2;
        if (jo_cmp8(cpu, cls, 5)) return 0;
    }
    // CMP byte [SI+2],1; JNE; CMP byte [SI],1; JNE
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_ACTIVE), 1)) return 0;
    cpu->cycles += 2;
    return !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_IN_VIEW), 1);
}

// MOV SI,745Dh; MOV AX,25; for each record of the pass: PUSH AX;
// MOV AL,[SI+14]; XOR AH,AH; MOV DL,[SI+12]; XOR DH,DH; MOV BL,[SI+26];
// CALL jo_4ca5; POP AX; then ADD SI,80h; DEC AX; JNZ. Nonzero when a call
// returned elsewhere.
static int draw_pass(CpuState* cpu, DrawPass pass, uint16_t return_ip, uint16_t loop_jump) {
    cpu->cycles += 2;
    cpu->si = JO_OBJECT_TABLE;
    cpu->ax = JO_OBJ_COUNT;
    do {
        if (drawn_in(cpu, pass)) {
            // PUSH AX; MOV AL,[SI+14]; XOR AH,AH; MOV DL,[SI+12]; XOR DH,DH;
            // MOV BL,[SI+26]; CALL jo_4ca5
            cpu->cycles += 7;
            jo_push16(cpu, cpu->ax);
            cpu->ax = jo_obj8(cpu, JO_OBJ_TYPE);
            cpu->dx = jo_obj8(cpu, JO_OBJ_ANIM_STEP);
            rt_set_dh(cpu, jo_logic8(cpu, 0));
            rt_set_bl(cpu, jo_obj8(cpu, JO_OBJ_PICTURE_SET));
            if (rt_near_call(cpu, jo_4ca5, return_ip)) return 1;
            // POP AX
            cpu->cycles += 1;
            cpu->ax = jo_pop16(cpu);
        }
        // ADD SI,80h; DEC AX; JNZ
        cpu->cycles += 3;
        cpu->si = jo_add16(cpu, cpu->si, JO_OBJ_SIZE);
        cpu->ax = jo_dec16(cpu, cpu->ax);
        jo_poll(cpu, loop_jump);
    } while (cpu->ax);
    return 0;
}

// Pass 1, before the player: every class but 3 and 5, in view.
void jo_45be(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES
    cpu->cycles += 3;
    jo_save_all(cpu);
    if (draw_pass(cpu, DRAW_BEFORE, 0x45F5, 0x45FB)) return;
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// Pass 2, after the player: class 5 in view; then pass 3 and the tint reset.
void jo_4601(CpuState* cpu) {
    cpu->cycles += 3;
    jo_save_all(cpu);
    if (draw_pass(cpu, DRAW_AFTER, 0x4632, 0x4638)) return;
    // CALL jo_4644; CALL jo_4676
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_4644, 0x463D);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_4676, 0x4640);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// Pass 3: class 3, in view or not.
void jo_4644(CpuState* cpu) {
    if (draw_pass(cpu, DRAW_LAST, 0x466D, 0x4673)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// Every tint back to 14 (none).
void jo_4676(CpuState* cpu) {
    // MOV SI,745Dh; MOV CX,25
    cpu->cycles += 2;
    cpu->si = JO_OBJECT_TABLE;
    cpu->cx = JO_OBJ_COUNT;
    do {
        // MOV byte [SI+29],0Eh; ADD SI,80h; LOOP
        cpu->cycles += 3;
        jo_obj_put8(cpu, JO_OBJ_TINT, JO_OBJ_TINT_NONE);
        cpu->si = jo_add16(cpu, cpu->si, JO_OBJ_SIZE);
        jo_poll(cpu, 0x4684);
    } while (--cpu->cx);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_4eb3: a mirrored object facing right (direction below 80h) takes the
// next picture slot, for slots below 5.
void jo_4eb3(CpuState* cpu) {
    // CMP byte [SI+24],0; JE; CMP byte [SI+10],80h; JAE; MOV AL,BH;
    // AND AL,0Fh; CMP AL,5; JAE; INC BH; RET
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_MIRRORED), 0)) {
        cpu->cycles += 2;
        if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_DIRECTION), 0x80), rt_jb(cpu)) {
            cpu->cycles += 4;
            rt_set_al(cpu, jo_logic8(cpu, (uint8_t)(rt_bh(cpu) & 0x0F)));
            if (jo_cmp8(cpu, rt_al(cpu), 5), rt_jb(cpu)) {
                cpu->cycles += 1;
                rt_set_bh(cpu, jo_inc8(cpu, rt_bh(cpu)));
            }
        }
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The colour of the record at `rec` ORed into BH, from its hurt timer and
// colour byte: MOV AL,[rec+23]; CMP AL,5; JE (none); CMP AL,4; JE (F0h);
// CMP AL,3; JE (D0h); CMP byte [rec+29],0Eh; JE; MOV AL,[rec+29]; SHL AL,4;
// OR BH,AL; JMP. Nonzero when the colour byte is 0Eh (nothing ORed).
static int colour_of(CpuState* cpu, uint16_t rec) {
    cpu->cycles += 3;
    rt_set_al(cpu, jo_rec8(cpu, rec, JO_OBJ_FLASH_TIMER));
    if (!jo_cmp8(cpu, rt_al(cpu), 5)) return 0;
    cpu->cycles += 2;
    if (!jo_cmp8(cpu, rt_al(cpu), 4)) {
        // OR BH,F0h; JMP
        cpu->cycles += 2;
        rt_set_bh(cpu, jo_logic8(cpu, (uint8_t)(rt_bh(cpu) | 0xF0)));
        return 0;
    }
    cpu->cycles += 2;
    if (!jo_cmp8(cpu, rt_al(cpu), 3)) {
        // OR BH,D0h
        cpu->cycles += 1;
        rt_set_bh(cpu, jo_logic8(cpu, (uint8_t)(rt_bh(cpu) | 0xD0)));
        return 0;
    }
    cpu->cycles += 2;
    if (!jo_cmp8(cpu, jo_rec8(cpu, rec, JO_OBJ_TINT), JO_OBJ_TINT_NONE)) return 1;
    cpu->cycles += 4;
    rt_set_al(cpu, rt_shl8(cpu, jo_rec8(cpu, rec, JO_OBJ_TINT), 4));
    rt_set_bh(cpu, jo_logic8(cpu, (uint8_t)(rt_bh(cpu) | rt_al(cpu))));
    return 0;
}

// The colour ORed into BH: the carrier's when there is one and its colour
// byte is not 0Eh, else the record's own. CMP byte [SI+22],FFh; JE (own);
// CALL jo_47ae. Nonzero when the call returned elsewhere.
static int colour(CpuState* cpu, uint16_t carrier_return) {
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_PARENT), JO_OBJ_NONE)) {
        cpu->cycles += 1;
        if (rt_near_call(cpu, jo_47ae, carrier_return)) return 1;
        if (!colour_of(cpu, cpu->di)) return 0;
    }
    colour_of(cpu, cpu->si);
    return 0;
}

// MOV CX,[SI+42]; SUB CX,[29F7h]; SUB CX,[29FBh]: the record's screen column.
static void screen_x(CpuState* cpu) {
    cpu->cx = jo_sub16(cpu, jo_sub16(cpu, jo_obj16(cpu, JO_OBJ_X), jo_var16(cpu, JO_CAMERA)),
                       jo_var16(cpu, JO_VIEW_OFFSET));
}

// MOV DX,[SI+46]; SUB DX,[29F9h]; SUB DX,[29FDh]: its screen line.
static void screen_y(CpuState* cpu) {
    cpu->dx = jo_sub16(cpu, jo_sub16(cpu, jo_obj16(cpu, JO_OBJ_Y), jo_var16(cpu, JO_CAMERA + 2)),
                       jo_var16(cpu, JO_VIEW_OFFSET + 2));
}

// CALL jo_4eb3 (counted by the caller); PUSH SI; MOV SI,2AF1h; MOV DI,2A99h;
// MOV AX,5; CALL jo_grp_call; POP SI: the sprite BH/BL put at CX/DX.
static int put_sprite(CpuState* cpu, uint16_t slot_return, uint16_t put_return) {
    if (rt_near_call(cpu, jo_4eb3, slot_return)) return 1;
    cpu->cycles += 5;
    jo_push16(cpu, cpu->si);
    cpu->si = JO_SLOT_TABLES;
    cpu->di = JO_SLOT_SHEETS;
    cpu->ax = 5;
    if (rt_near_call(cpu, jo_grp_call, put_return)) return 1;
    cpu->cycles += 1;
    cpu->si = jo_pop16(cpu);
    return 0;
}

// jo_4ca5: the record at SI (AX = type, BL = picture_set, DX = anim_step)
// drawn from its animation pattern, the pattern moved on.
void jo_4ca5(CpuState* cpu) {
    // PUSH ES; PUSH BP; MOV BP,L+6A5Ah; MOV ES,BP; MOV BP,ES:[0]; SHL AX,1;
    // ADD BP,AX; MOV BP,ES:[BP]; CMP BL,FFh; JE
    cpu->cycles += 10;
    jo_push16(cpu, cpu->es);
    jo_push16(cpu, cpu->bp);
    cpu->bp = jo_enemy_seg(cpu);
    cpu->es = cpu->bp;
    cpu->bp = jo_read16(cpu, cpu->es, 0);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->bp = jo_add16(cpu, cpu->bp, cpu->ax);
    cpu->bp = jo_read16(cpu, cpu->es, cpu->bp);
    if (jo_cmp8(cpu, rt_bl(cpu), 0xFF)) {
        // XOR BH,BH; SHL BX,1; ADD BP,BX; MOV BP,ES:[BP]
        cpu->cycles += 4;
        rt_set_bh(cpu, 0);
        cpu->bx = rt_shl16(cpu, cpu->bx, 1);
        cpu->bp = jo_add16(cpu, cpu->bp, cpu->bx);
        cpu->bp = jo_read16(cpu, cpu->es, cpu->bp);
    }
    // SHL DX,1; SHL DX,1; MOV AX,BP; ADD BP,DX; MOV BX,ES:[BP]; OR BX,BX; JNS
    cpu->cycles += 7;
    cpu->dx = rt_shl16(cpu, cpu->dx, 1);
    cpu->dx = rt_shl16(cpu, cpu->dx, 1);
    cpu->ax = cpu->bp;
    cpu->bp = jo_add16(cpu, cpu->bp, cpu->dx);
    cpu->bx = jo_logic16(cpu, jo_read16(cpu, cpu->es, cpu->bp));
    int advance = 1;  // 0: the entry is drawn without moving on
    if (cpu->bx & 0x8000) {
        // CMP BX,FFFDh; JNE
        cpu->cycles += 2;
        if (!jo_cmp16(cpu, cpu->bx, 0xFFFD)) {
            // MOV byte [SI+2],0; POP BP; POP ES; RET
            cpu->cycles += 4;
            jo_obj_put8(cpu, JO_OBJ_ACTIVE, 0);
            cpu->bp = jo_pop16(cpu);
            cpu->es = jo_pop16(cpu);
            rt_ret(cpu, 0);
            return;
        }
        // CMP BX,FFFFh; JNE
        cpu->cycles += 2;
        if (!jo_cmp16(cpu, cpu->bx, 0xFFFF)) {
            // MOV byte [SI+12],0; MOV byte [SI+13],0; MOV BP,AX; JMP (the advance)
            cpu->cycles += 4;
            jo_obj_put8(cpu, JO_OBJ_ANIM_STEP, 0);
            jo_obj_put8(cpu, JO_OBJ_ANIM_HOLD, 0);
            cpu->bp = cpu->ax;
        } else if (cpu->cycles += 2, !jo_cmp16(cpu, cpu->bx, 0xFFFE)) {
            // CMP byte [2A82h],1; JE; CMP byte [SI+14],1Bh; JBE; CMP byte [2A33h],0;
            // JE; TEST word [2A3Fh],3; JNZ; INC byte [SI+13]
            int count = 0;
            cpu->cycles += 2;
            if (jo_cmp8(cpu, jo_var8(cpu, JO_REDRAW_ONLY), 1)) {
                cpu->cycles += 2;
                count = (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_TYPE), 0x1B), rt_jbe(cpu));
                if (!count) {
                    cpu->cycles += 2;
                    count = !jo_cmp8(cpu, jo_var8(cpu, JO_TIME_STOP), 0);
                }
                if (!count) {
                    cpu->cycles += 2;
                    count = !jo_logic16(cpu, (uint16_t)(jo_var16(cpu, JO_SPECIAL_TIMER) & 3));
                }
                if (count) {
                    cpu->cycles += 1;
                    jo_obj_put8(cpu, JO_OBJ_ANIM_HOLD, jo_inc8(cpu, jo_obj8(cpu, JO_OBJ_ANIM_HOLD)));
                }
            }
            // MOV DX,ES:[BP+2]; SUB BP,4; CMP DL,[SI+13]; JAE (the drawing)
            cpu->cycles += 4;
            cpu->dx = jo_read16(cpu, cpu->es, (uint16_t)(cpu->bp + 2));
            cpu->bp = jo_sub16(cpu, cpu->bp, 4);
            if (jo_cmp8(cpu, rt_dl(cpu), jo_obj8(cpu, JO_OBJ_ANIM_HOLD)), !rt_jb(cpu)) {
                advance = 0;
            } else {
                // MOV byte [SI+13],0; JMP (the advance)
                cpu->cycles += 2;
                jo_obj_put8(cpu, JO_OBJ_ANIM_HOLD, 0);
            }
        } else if (cpu->cycles += 2, !jo_cmp16(cpu, cpu->bx, 0xFFFC)) {
            // MOV DX,ES:[BP+2]; SUB BP,4; JMP (the drawing)
            cpu->cycles += 3;
            cpu->dx = jo_read16(cpu, cpu->es, (uint16_t)(cpu->bp + 2));
            cpu->bp = jo_sub16(cpu, cpu->bp, 4);
            advance = 0;
        } else if (cpu->cycles += 2, !jo_cmp16(cpu, cpu->bx, 0xFFFB)) {
            // MOV BP,AX; XOR AH,AH; MOV AL,[SI+11]; SHL AX,1; SHL AX,1; ADD BP,AX;
            // MOV BP,ES:[BP+2]; JMP (the drawing)
            cpu->cycles += 8;
            cpu->bp = cpu->ax;
            cpu->ax = jo_obj8(cpu, JO_OBJ_PATTERN_JUMP);
            cpu->ax = rt_shl16(cpu, cpu->ax, 1);
            cpu->ax = rt_shl16(cpu, cpu->ax, 1);
            cpu->bp = jo_add16(cpu, cpu->bp, cpu->ax);
            cpu->bp = jo_read16(cpu, cpu->es, (uint16_t)(cpu->bp + 2));
            advance = 0;
        }
    }
    if (advance) {
        // CMP byte [2A82h],1; JE; CMP byte [2A33h],0; JE (INC); CMP byte [SI+14],1Bh;
        // JBE (INC); TEST word [2A3Fh],3; JNZ; INC byte [SI+12]
        int step = 0;
        cpu->cycles += 2;
        if (jo_cmp8(cpu, jo_var8(cpu, JO_REDRAW_ONLY), 1)) {
            cpu->cycles += 2;
            step = !jo_cmp8(cpu, jo_var8(cpu, JO_TIME_STOP), 0);
            if (!step) {
                cpu->cycles += 2;
                step = (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_TYPE), 0x1B), rt_jbe(cpu));
            }
            if (!step) {
                cpu->cycles += 2;
                step = !jo_logic16(cpu, (uint16_t)(jo_var16(cpu, JO_SPECIAL_TIMER) & 3));
            }
            if (step) {
                cpu->cycles += 1;
                jo_obj_put8(cpu, JO_OBJ_ANIM_STEP, jo_inc8(cpu, jo_obj8(cpu, JO_OBJ_ANIM_STEP)));
            }
        }
    }
    // MOV BX,ES:[BP]; OR BX,BX; JZ (the single sprite)
    cpu->cycles += 3;
    cpu->bx = jo_logic16(cpu, jo_read16(cpu, cpu->es, cpu->bp));
    if (!cpu->bx) {
        // MOV BH,ES:[BP+2]; the colour; MOV BL,ES:[BP+3]; the place; CALL jo_4eb3
        cpu->cycles += 1;
        rt_set_bh(cpu, jo_read8(cpu, cpu->es, (uint16_t)(cpu->bp + 2)));
        if (colour(cpu, 0x4D8B)) return;
        cpu->cycles += 8;
        rt_set_bl(cpu, jo_read8(cpu, cpu->es, (uint16_t)(cpu->bp + 3)));
        screen_x(cpu);
        screen_y(cpu);
        if (put_sprite(cpu, 0x4DEF, 0x4DFC)) return;
        // JMP (the end)
        cpu->cycles += 1;
    } else {
        // JMP (the parts)
        cpu->cycles += 1;
        for (;;) {
            // CMP word ES:[BX],FFFFh; JNE; JMP (the end)
            cpu->cycles += 2;
            if (!jo_cmp16(cpu, jo_read16(cpu, cpu->es, cpu->bx), 0xFFFF)) {
                cpu->cycles += 1;
                break;
            }
            // PUSH BX; MOV BP,BX; MOV BH,ES:[BP]; the colour
            cpu->cycles += 3;
            jo_push16(cpu, cpu->bx);
            cpu->bp = cpu->bx;
            rt_set_bh(cpu, jo_read8(cpu, cpu->es, cpu->bp));
            if (colour(cpu, 0x4E19)) return;
            // MOV BL,ES:[BP+1]; the column; MOV AL,ES:[BP+2]; CBW;
            // CMP byte [SI+24],1; JNE (ADD)
            cpu->cycles += 8;
            rt_set_bl(cpu, jo_read8(cpu, cpu->es, (uint16_t)(cpu->bp + 1)));
            screen_x(cpu);
            cpu->ax = (uint16_t)(int16_t)(int8_t)jo_read8(cpu, cpu->es, (uint16_t)(cpu->bp + 2));
            int minus = !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_MIRRORED), 1);
            if (minus) {
                // CMP byte [SI+10],80h; JBE (ADD)
                cpu->cycles += 2;
                minus = (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_DIRECTION), 0x80), rt_ja(cpu));
            }
            if (minus) {
                // SUB CX,AX; JMP
                cpu->cycles += 2;
                cpu->cx = jo_sub16(cpu, cpu->cx, cpu->ax);
            } else {
                // ADD CX,AX
                cpu->cycles += 1;
                cpu->cx = jo_add16(cpu, cpu->cx, cpu->ax);
            }
            // The line; MOV AL,ES:[BP+3]; CBW; ADD DX,AX; CALL jo_4eb3
            cpu->cycles += 7;
            screen_y(cpu);
            cpu->ax = (uint16_t)(int16_t)(int8_t)jo_read8(cpu, cpu->es, (uint16_t)(cpu->bp + 3));
            cpu->dx = jo_add16(cpu, cpu->dx, cpu->ax);
            if (put_sprite(cpu, 0x4E9B, 0x4EA8)) return;
            // POP BX; ADD BX,4; JMP (the parts)
            cpu->cycles += 3;
            cpu->bx = jo_pop16(cpu);
            cpu->bx = jo_add16(cpu, cpu->bx, 4);
            jo_poll(cpu, 0x4EAD);
        }
    }
    // POP BP; POP ES; RET
    cpu->cycles += 3;
    cpu->bp = jo_pop16(cpu);
    cpu->es = jo_pop16(cpu);
    rt_ret(cpu, 0);
}
