// Drawing of the enemy objects: three passes by class (before the player,
// after it, and the class drawn even outside the view), the tint reset, and
// the drawing of one object from its animation pattern in the stage
// overlay, which also moves the pattern on.
#include "translated/ja/jo/jo_objects.h"

// Which records a pass draws.
enum DrawPass { DRAW_BEFORE, DRAW_AFTER, DRAW_LAST };

static int drawn_in(CpuState* cpu, DrawPass pass) {
    // CMP byte [SI+2],1; JNE; TEST byte [SI+1],80h; JNZ; and by pass the
    // class and in_view tests
    cpu->cycles += 4;
    if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_ACTIVE), 1)) return 0;
    uint8_t cls = jo_obj8(cpu, JO_OBJ_CLASS);
    if (jo_logic8(cpu, cls & 0x80)) return 0;
    cpu->cycles += 2;
    if (pass == DRAW_LAST) return !jo_cmp8(cpu, cls, 3);
    if (pass == DRAW_AFTER) {
        if (jo_cmp8(cpu, cls, 5)) return 0;
    } else if (!jo_cmp8(cpu, cls, 3) || !jo_cmp8(cpu, cls, 5)) {
        return 0;
    }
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
            cpu->cycles += 8;
            jo_push16(cpu, cpu->ax);
            cpu->ax = jo_obj8(cpu, JO_OBJ_TYPE);
            cpu->dx = jo_obj8(cpu, JO_OBJ_ANIM_STEP);
            jo_set_bl(cpu, jo_obj8(cpu, JO_OBJ_PICTURE_SET));
            if (rt_near_call(cpu, jo_4ca5, return_ip)) return 1;
            cpu->ax = jo_pop16(cpu);
        }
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
            jo_set_al(cpu, jo_logic8(cpu, (uint8_t)(jo_bh(cpu) & 0x0F)));
            if (jo_cmp8(cpu, jo_al(cpu), 5), rt_jb(cpu)) {
                cpu->cycles += 1;
                jo_set_bh(cpu, jo_inc8(cpu, jo_bh(cpu)));
            }
        }
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The silhouette nibble of a record's flash and tint: F0h at flash 4, D0h
// at 3, tint << 4 for a tint other than 14; -1 when neither (the flash 5 of
// a hit gives 0).
static int flash_colour(CpuState* cpu, uint16_t rec) {
    cpu->cycles += 6;
    uint8_t flash = jo_rec8(cpu, rec, JO_OBJ_FLASH_TIMER);
    if (flash == 5) return 0;
    if (flash == 4) return 0xF0;
    if (flash == 3) return 0xD0;
    uint8_t tint = jo_rec8(cpu, rec, JO_OBJ_TINT);
    if (jo_cmp8(cpu, tint, JO_OBJ_TINT_NONE)) return (uint8_t)(tint << 4);
    return -1;
}

// The colour nibble ORed into BH: from the parent when there is one (its
// flash, then its tint), else (or when the parent's tint is none) from the
// record's own. Nonzero when the call returned elsewhere.
static int colour(CpuState* cpu, uint16_t parent_return) {
    // CMP byte [SI+22],FFh; JE (own); CALL jo_47ae
    cpu->cycles += 2;
    int c = -1;
    if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_PARENT), JO_OBJ_NONE)) {
        cpu->cycles += 1;
        if (rt_near_call(cpu, jo_47ae, parent_return)) return 1;
        c = flash_colour(cpu, cpu->di);
    }
    if (c < 0) c = flash_colour(cpu, cpu->si);
    if (c > 0) jo_set_bh(cpu, jo_logic8(cpu, (uint8_t)(jo_bh(cpu) | c)));
    return 0;
}

// The record's place on the screen: CX = x - camera x - view x, DX the same
// in y.
static void screen_place(CpuState* cpu) {
    cpu->cycles += 6;
    cpu->cx = jo_sub16(cpu, jo_sub16(cpu, jo_obj16(cpu, JO_OBJ_X), jo_var16(cpu, JO_CAMERA)),
                       jo_var16(cpu, JO_VIEW_OFFSET));
    cpu->dx = jo_sub16(cpu, jo_sub16(cpu, jo_obj16(cpu, JO_OBJ_Y), jo_var16(cpu, JO_CAMERA + 2)),
                       jo_var16(cpu, JO_VIEW_OFFSET + 2));
}

// CALL jo_4eb3; PUSH SI; MOV SI,2AF1h; MOV DI,2A99h; MOV AX,5;
// CALL jo_grp_call; POP SI: the sprite BH/BL put at CX/DX.
static int put_sprite(CpuState* cpu, uint16_t slot_return, uint16_t put_return) {
    cpu->cycles += 1;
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

// Whether the record's pattern moves on this frame: not while
// jo_redraw_only is 1 nor under the time stop.
static int advances(CpuState* cpu) {
    cpu->cycles += 3;
    if (!jo_cmp8(cpu, jo_var8(cpu, JO_REDRAW_ONLY), 1)) return 0;
    return !jo_time_stopped(cpu, jo_obj8(cpu, JO_OBJ_TYPE));
}

// jo_4ca5: the record at SI (AX = type, BL = picture_set, DX = anim_step)
// drawn from its animation pattern, the pattern moved on.
void jo_4ca5(CpuState* cpu) {
    // PUSH ES; PUSH BP; MOV ES,L+6A5Ah; MOV BP,ES:[0]; SHL AX,1; ADD BP,AX;
    // MOV BP,ES:[BP]
    cpu->cycles += 8;
    jo_push16(cpu, cpu->es);
    jo_push16(cpu, cpu->bp);
    cpu->es = jo_enemy_seg(cpu);
    cpu->bp = jo_read16(cpu, cpu->es, 0);
    cpu->bp = jo_read16(cpu, cpu->es, (uint16_t)(cpu->bp + 2 * cpu->ax));
    // CMP BL,FFh; JE; XOR BH,BH; SHL BX,1; MOV BP,ES:[BP+BX]
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_bl(cpu), 0xFF)) {
        cpu->cycles += 3;
        cpu->bx = jo_bl(cpu);
        cpu->bp = jo_read16(cpu, cpu->es, (uint16_t)(cpu->bp + 2 * cpu->bx));
    }
    // SHL DX,2; MOV AX,BP; ADD BP,DX; MOV BX,ES:[BP]; OR BX,BX; JNS
    cpu->cycles += 6;
    cpu->dx = (uint16_t)(cpu->dx << 2);
    cpu->ax = cpu->bp;
    cpu->bp = jo_add16(cpu, cpu->bp, cpu->dx);
    cpu->bx = jo_logic16(cpu, jo_read16(cpu, cpu->es, cpu->bp));
    int advance = 1;  // 0: the entry is drawn without moving on
    if (cpu->bx & 0x8000) {
        cpu->cycles += 2;
        if (cpu->bx == 0xFFFD) {
            // MOV byte [SI+2],0; POP BP; POP ES; RET
            cpu->cycles += 4;
            jo_obj_put8(cpu, JO_OBJ_ACTIVE, 0);
            cpu->bp = jo_pop16(cpu);
            cpu->es = jo_pop16(cpu);
            rt_ret(cpu, 0);
            return;
        } else if (cpu->bx == 0xFFFF) {
            // MOV byte [SI+12],0; MOV byte [SI+13],0; MOV BP,AX
            cpu->cycles += 3;
            jo_obj_put8(cpu, JO_OBJ_ANIM_STEP, 0);
            jo_obj_put8(cpu, JO_OBJ_ANIM_HOLD, 0);
            cpu->bp = cpu->ax;
        } else if (cpu->bx == 0xFFFE) {
            // The hold count raised under the advance rule;
            // MOV DX,ES:[BP+2]; SUB BP,4; CMP DL,[SI+13]; JAE (draw)
            if (advances(cpu)) {
                cpu->cycles += 1;
                jo_obj_put8(cpu, JO_OBJ_ANIM_HOLD, jo_inc8(cpu, jo_obj8(cpu, JO_OBJ_ANIM_HOLD)));
            }
            cpu->cycles += 3;
            cpu->dx = jo_read16(cpu, cpu->es, (uint16_t)(cpu->bp + 2));
            cpu->bp = jo_sub16(cpu, cpu->bp, 4);
            if (jo_cmp8(cpu, jo_dl(cpu), jo_obj8(cpu, JO_OBJ_ANIM_HOLD)), !rt_jb(cpu)) {
                advance = 0;
            } else {
                // MOV byte [SI+13],0
                cpu->cycles += 1;
                jo_obj_put8(cpu, JO_OBJ_ANIM_HOLD, 0);
            }
        } else if (cpu->bx == 0xFFFC) {
            // MOV DX,ES:[BP+2]; SUB BP,4
            cpu->cycles += 2;
            cpu->dx = jo_read16(cpu, cpu->es, (uint16_t)(cpu->bp + 2));
            cpu->bp = jo_sub16(cpu, cpu->bp, 4);
            advance = 0;
        } else if (cpu->bx == 0xFFFB) {
            // MOV AH... : BP = ES:[start + 4 * pattern_jump + 2]
            cpu->cycles += 5;
            uint16_t start = cpu->ax;
            cpu->ax = jo_obj8(cpu, JO_OBJ_PATTERN_JUMP);
            cpu->bp = jo_read16(cpu, cpu->es, (uint16_t)(start + 4 * cpu->ax + 2));
            advance = 0;
        }
    }
    if (advance && advances(cpu)) {
        // INC byte [SI+12]
        cpu->cycles += 1;
        jo_obj_put8(cpu, JO_OBJ_ANIM_STEP, jo_inc8(cpu, jo_obj8(cpu, JO_OBJ_ANIM_STEP)));
    }
    // MOV BX,ES:[BP]; OR BX,BX; JNZ (parts)
    cpu->cycles += 3;
    cpu->bx = jo_logic16(cpu, jo_read16(cpu, cpu->es, cpu->bp));
    if (!cpu->bx) {
        // MOV BH,ES:[BP+2]; the colour; MOV BL,ES:[BP+3]; the place
        cpu->cycles += 2;
        jo_set_bh(cpu, jo_read8(cpu, cpu->es, (uint16_t)(cpu->bp + 2)));
        if (colour(cpu, 0x4D8B)) return;
        jo_set_bl(cpu, jo_read8(cpu, cpu->es, (uint16_t)(cpu->bp + 3)));
        screen_place(cpu);
        if (put_sprite(cpu, 0x4DEF, 0x4DFC)) return;
    } else {
        for (;;) {
            // CMP word ES:[BX],FFFFh; JE (end)
            cpu->cycles += 2;
            if (!jo_cmp16(cpu, jo_read16(cpu, cpu->es, cpu->bx), 0xFFFF)) break;
            // PUSH BX; MOV BP,BX; MOV BH,ES:[BP]; the colour; MOV BL,ES:[BP+1]
            cpu->cycles += 4;
            jo_push16(cpu, cpu->bx);
            cpu->bp = cpu->bx;
            jo_set_bh(cpu, jo_read8(cpu, cpu->es, cpu->bp));
            if (colour(cpu, 0x4E19)) return;
            jo_set_bl(cpu, jo_read8(cpu, cpu->es, (uint16_t)(cpu->bp + 1)));
            screen_place(cpu);
            // MOV AL,ES:[BP+2]; CBW; minus when mirrored is 1 and direction
            // above 80h, else plus; MOV AL,ES:[BP+3]; CBW; ADD DX,AX
            cpu->cycles += 8;
            cpu->ax = (uint16_t)(int16_t)(int8_t)jo_read8(cpu, cpu->es, (uint16_t)(cpu->bp + 2));
            if (jo_obj8(cpu, JO_OBJ_MIRRORED) == 1 && jo_obj8(cpu, JO_OBJ_DIRECTION) > 0x80)
                cpu->cx = jo_sub16(cpu, cpu->cx, cpu->ax);
            else
                cpu->cx = jo_add16(cpu, cpu->cx, cpu->ax);
            cpu->ax = (uint16_t)(int16_t)(int8_t)jo_read8(cpu, cpu->es, (uint16_t)(cpu->bp + 3));
            cpu->dx = jo_add16(cpu, cpu->dx, cpu->ax);
            if (put_sprite(cpu, 0x4E9B, 0x4EA8)) return;
            // POP BX; ADD BX,4; JMP (the loop)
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
