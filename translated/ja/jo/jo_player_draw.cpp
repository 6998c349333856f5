// The player's drawing: the pose choice, the trail with its afterimages, the
// blink and the white flash, the whip and the rope, and the player sprite,
// every sprite and line through the graphics-driver gate.
#include "translated/ja/jo/jo.h"

enum : uint16_t { VECTOR_TABLE = 0x1E10, JO_AFTERIMAGE_COLOURS = 0x282D };
enum : uint8_t { POSE_HURT = 0xFF };
enum : uint16_t { SERVICE_PUT = 4, SERVICE_PUT_SPRITE = 5, SERVICE_LINE = 19 };

static inline uint16_t camera_x(CpuState* cpu) { return jo_var16(cpu, JO_CAMERA); }
static inline uint16_t camera_y(CpuState* cpu) { return jo_var16(cpu, (uint16_t)(JO_CAMERA + 2)); }
static inline int attack_running(CpuState* cpu) {
    uint8_t a = jo_var8(cpu, JO_PLAYER_ATTACK);
    return a != 0 && a != 0xFF;
}
static inline void set_pose(CpuState* cpu, uint8_t v) { jo_put8(cpu, JO_PLAYER_POSE, v); }

// MOV SI,2AF1h; MOV DI,2A99h; MOV AX,service; CALL jo_grp_call: the sprite
// BX at (CX, DX). Nonzero when the call returned elsewhere.
static int put(CpuState* cpu, uint16_t service, uint16_t return_ip) {
    cpu->cycles += 4;
    cpu->si = JO_SLOT_TABLES;
    cpu->di = JO_SLOT_SHEETS;
    cpu->ax = service;
    return rt_near_call(cpu, jo_grp_call, return_ip);
}

// ---------------------------------------------------------------------------
// Pose.

// jo_hurt_pose: the hurt pose ends, or begins while the player is hurt.
void jo_2397(CpuState* cpu) {
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_POSE), POSE_HURT), rt_je(cpu)) {
        cpu->cycles += 1;
        set_pose(cpu, 0);
    }
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_var8(cpu, JO_HEALTH), 0), !rt_je(cpu)) {
        cpu->cycles += 2;
        if (jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HURT), 0), !rt_je(cpu)) {
            cpu->cycles += 1;
            set_pose(cpu, POSE_HURT);
        }
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The rope pose by the angle: `low` below 70h, 25h for 70h-90h, `high`
// above 90h: MOV AL,[2A37h]; MOV AH,low; CMP AL,70h; JB .set; MOV AH,25h;
// CMP AL,90h; JBE .set; MOV AH,high; .set: MOV [25F0h],AH; RET
static void rope_pose(CpuState* cpu, uint8_t low, uint8_t high) {
    cpu->cycles += 4;
    rt_set_al(cpu, jo_var8(cpu, JO_SWING_ANGLE));
    rt_set_ah(cpu, low);
    jo_cmp8(cpu, rt_al(cpu), 0x70);
    if (!rt_jb(cpu)) {
        cpu->cycles += 3;
        rt_set_ah(cpu, 0x25);
        jo_cmp8(cpu, rt_al(cpu), 0x90);
        if (!rt_jbe(cpu)) {
            cpu->cycles += 1;
            rt_set_ah(cpu, high);
        }
    }
    cpu->cycles += 2;
    set_pose(cpu, rt_ah(cpu));
    rt_ret(cpu, 0);
}

enum PoseStart {
    POSE_START, POSE_AT_282D, POSE_AT_2837, POSE_AT_28B7, POSE_AT_28CF, POSE_AT_28FF, POSE_AT_290F,
    POSE_AT_2958, POSE_AT_2972, POSE_AT_2988,
};

// The pose rules are tested in order at the front; each rule's body lies
// further on. The inner entries resume with the registers and flags they
// are given.
static void choose_pose(CpuState* cpu, PoseStart start) {
    switch (start) {
    case POSE_AT_282D: goto at_282d;
    case POSE_AT_2837: goto at_2837;
    case POSE_AT_28B7: goto at_28b7;
    case POSE_AT_28CF: goto at_28cf;
    case POSE_AT_28FF: goto at_28ff;
    case POSE_AT_290F: goto at_290f;
    case POSE_AT_2958: goto at_2958;
    case POSE_AT_2972: goto at_2972;
    case POSE_AT_2988: goto at_2988;
    default: break;
    }
    // CMP byte [2A2Ah],1; JNZ .lives
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_STAGE_CLEARED), 1);
    if (rt_je(cpu)) {
        // PUSH SI; JMP .cleared
        cpu->cycles += 2;
        jo_push16(cpu, cpu->si);
        goto at_2972;
    }
    // .lives: CMP byte [29E2h],0; JNZ .swing
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_HEALTH), 0);
    if (rt_je(cpu)) {
        // Dying: MOV AL,[2607h]; SHR AL,2; ADD AL,1Fh; MOV [25F0h],AL;
        // INC byte [2607h]; RET
        cpu->cycles += 6;
        rt_set_al(cpu, (uint8_t)(jo_var8(cpu, JO_PLAYER_DEATH_STEP) >> 2));
        rt_set_al(cpu, jo_add8(cpu, rt_al(cpu), 0x1F));
        set_pose(cpu, rt_al(cpu));
        jo_put8(cpu, JO_PLAYER_DEATH_STEP, jo_inc8(cpu, jo_var8(cpu, JO_PLAYER_DEATH_STEP)));
        rt_ret(cpu, 0);
        return;
    }
    // .swing: MOV AL,[25FBh]; INC AL; CMP AL,1; JBE .rope (0 and FFh: none)
    cpu->cycles += 4;
    rt_set_al(cpu, (uint8_t)(jo_var8(cpu, JO_PLAYER_ATTACK) + 1));
    jo_cmp8(cpu, rt_al(cpu), 1);
    if (!rt_jbe(cpu)) {
        // CMP byte [25FCh],0; JNZ .up_go
        cpu->cycles += 2;
        jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK_UP), 0);
        if (!rt_je(cpu)) {
            // .up_go: JMP .up
            cpu->cycles += 1;
            goto up;
        }
        // CMP byte [29F4h],0; JNZ .crouch_go
        cpu->cycles += 2;
        jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_CROUCH), 0);
        if (!rt_je(cpu)) {
            // .crouch_go: JMP .crouch_attack
            cpu->cycles += 1;
            goto at_28ff;
        }
        // JMP .stand; .stand: MOV byte [25F0h],1Ch; CMP byte [29F6h],1
        cpu->cycles += 1;
        cpu->cycles += 2;
        set_pose(cpu, 0x1C);
        jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 1);
        goto at_28b7;
    }
    // .rope: CMP byte [2A34h],0; JNZ .rope_go
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HOOKED), 0);
    if (!rt_je(cpu)) {
        // .rope_go: JMP .rope_left
        cpu->cycles += 1;
        goto rope_left;
    }
    // CMP byte [2601h],0; JNZ .ladder
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_CLIMB_HOLD), 0);
    if (!rt_je(cpu)) {
        // .ladder: PUSH SI; MOV AL,[2600h]; SHR AL,1; XOR AH,AH; MOV SI,AX;
        // MOV AL,[SI+27B6h]; MOV [25F0h],AL; POP SI; RET
        cpu->cycles += 9;
        jo_push16(cpu, cpu->si);
        rt_set_al(cpu, (uint8_t)(jo_var8(cpu, JO_CLIMB_FRAME) >> 1));
        rt_set_ah(cpu, jo_logic8(cpu, 0));
        cpu->si = cpu->ax;
        rt_set_al(cpu, jo_var8(cpu, (uint16_t)(cpu->si + 0x27B6)));
        set_pose(cpu, rt_al(cpu));
        cpu->si = jo_pop16(cpu);
        rt_ret(cpu, 0);
        return;
    }
    // CMP byte [29F6h],0; JNZ .air_go
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 0);
    if (!rt_je(cpu)) {
        // .air_go: JMP .air
        cpu->cycles += 1;
        goto air;
    }
    // CMP byte [25F8h],0; JNZ .skid
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_SKID), 0);
    if (!rt_je(cpu)) {
        // .skid: MOV AL,17h; CMP byte [25F9h],0; JZ .skid_set
        cpu->cycles += 3;
        rt_set_al(cpu, 0x17);
        jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_CREEP), 0);
        if (!rt_je(cpu)) {
            // MOV AL,18h
            cpu->cycles += 1;
            rt_set_al(cpu, 0x18);
        }
        // .skid_set: MOV [25F0h],AL; RET
        cpu->cycles += 2;
        set_pose(cpu, rt_al(cpu));
        rt_ret(cpu, 0);
        return;
    }
    // CMP byte [25FDh],0; JNZ .push
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_PUSH_HOLD), 0);
    if (!rt_je(cpu)) {
        // .push: CALL jo_hurt_pose
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_hurt_pose, 0x2880);
        // CMP byte [25F0h],FFh; JZ .push_end
        cpu->cycles += 2;
        jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_POSE), POSE_HURT);
        if (!rt_je(cpu)) {
            // MOV byte [25F0h],22h
            cpu->cycles += 1;
            set_pose(cpu, 0x22);
        }
        // .push_end: RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // CMP byte [29F4h],0; JNZ .crouch
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_CROUCH), 0);
    if (!rt_je(cpu)) {
        // .crouch: MOV byte [25F0h],0Bh; RET
        cpu->cycles += 2;
        set_pose(cpu, 0x0B);
        rt_ret(cpu, 0);
        return;
    }
    // Standing: CALL jo_hurt_pose
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_hurt_pose, 0x2809);
    // CMP byte [25F0h],FFh; JZ .end
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_POSE), POSE_HURT);
    if (rt_je(cpu)) goto end;
    // CMP word [2A0Fh],8000h; JNZ .moving
    cpu->cycles += 2;
    jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_X), 0x8000);
    if (rt_je(cpu)) {
        // CMP byte [2602h],1; JZ .zero
        cpu->cycles += 2;
        jo_cmp8(cpu, jo_var8(cpu, JO_NO_DIRECTION), 1);
        if (rt_je(cpu)) goto zero;
    }
    // .moving: CMP byte [260Ch],1; JZ .walk
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_WALK_SAMPLE_FLAG), 1);
    if (rt_je(cpu)) goto walk;
    // MOV AX,[2A0Bh]; OR AX,[2A2Eh]
    cpu->cycles += 2;
    cpu->ax = jo_logic16(cpu, (uint16_t)(jo_var16(cpu, JO_PLAYER_MOVE_X) | jo_var16(cpu, JO_CONVEYOR_PUSH)));
at_282d:
    // JZ .zero
    cpu->cycles += 1;
    if (rt_je(cpu)) goto zero;
walk:
    // .walk: CMP byte [2A82h],1; MOV AL,[25F0h]
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_REDRAW_ONLY), 1);
    rt_set_al(cpu, jo_var8(cpu, JO_PLAYER_POSE));
at_2837:
    // JZ .end
    cpu->cycles += 1;
    if (rt_je(cpu)) goto end;
    // INC byte [25F0h]; CMP byte [25F0h],8; JB .end
    cpu->cycles += 3;
    set_pose(cpu, jo_inc8(cpu, jo_var8(cpu, JO_PLAYER_POSE)));
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_POSE), 8);
    if (!rt_jb(cpu)) {
        // MOV byte [25F0h],0
        cpu->cycles += 1;
        set_pose(cpu, 0);
    }
end:
    // .end: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
    return;
zero:
    // .zero: MOV byte [25F0h],0; RET
    cpu->cycles += 2;
    set_pose(cpu, 0);
    rt_ret(cpu, 0);
    return;
at_28b7:
    // JZ .frame (airborne: no 19h base)
    cpu->cycles += 1;
    if (!rt_je(cpu)) {
        // CMP byte [2600h],FFh; JNZ .frame
        cpu->cycles += 2;
        jo_cmp8(cpu, jo_var8(cpu, JO_CLIMB_FRAME), 0xFF);
        if (rt_je(cpu)) {
            // MOV byte [25F0h],19h
            cpu->cycles += 1;
            set_pose(cpu, 0x19);
        }
    }
    // .frame: JMP .offset
    cpu->cycles += 1;
    goto offset;
up:
    // .up: MOV byte [25F0h],27h; MOV AL,[25FBh]
    cpu->cycles += 2;
    set_pose(cpu, 0x27);
    rt_set_al(cpu, jo_var8(cpu, JO_PLAYER_ATTACK));
at_28cf:
    // CMP AL,4; JBE .up_frame
    cpu->cycles += 2;
    jo_cmp8(cpu, rt_al(cpu), 4);
    if (!rt_jbe(cpu)) {
        // MOV AL,4
        cpu->cycles += 1;
        rt_set_al(cpu, 4);
    }
    // .up_frame: DEC AL; JMP .add
    cpu->cycles += 2;
    rt_set_al(cpu, jo_dec8(cpu, rt_al(cpu)));
    goto at_290f;
at_28ff:
    // .crouch_attack: MOV byte [25F0h],14h
    cpu->cycles += 1;
    set_pose(cpu, 0x14);
offset:
    // .offset: MOV AL,[25FBh]; CMP AL,4; JB .frame_less
    cpu->cycles += 3;
    rt_set_al(cpu, jo_var8(cpu, JO_PLAYER_ATTACK));
    jo_cmp8(cpu, rt_al(cpu), 4);
    if (!rt_jb(cpu)) {
        // MOV AL,3
        cpu->cycles += 1;
        rt_set_al(cpu, 3);
    }
    // .frame_less: DEC AL
    cpu->cycles += 1;
    rt_set_al(cpu, jo_dec8(cpu, rt_al(cpu)));
at_290f:
    // .add: ADD [25F0h],AL; RET
    cpu->cycles += 2;
    set_pose(cpu, jo_add8(cpu, jo_var8(cpu, JO_PLAYER_POSE), rt_al(cpu)));
    rt_ret(cpu, 0);
    return;
air:
    // .air: MOV AL,8; CMP word [2A0Fh],7FF1h; JZ .air_full
    cpu->cycles += 3;
    rt_set_al(cpu, 8);
    jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_X), 0x7FF1);
    if (!rt_je(cpu)) {
        // CMP word [2A0Fh],800Fh; JZ .air_full
        cpu->cycles += 2;
        jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_X), 0x800F);
        if (!rt_je(cpu)) {
            // CMP word [2A11h],8000h; JAE .air_set
            cpu->cycles += 2;
            jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_Y), 0x8000);
            if (!rt_jae(cpu)) {
                // MOV AL,9; JMP .air_set (rising)
                cpu->cycles += 2;
                rt_set_al(cpu, 9);
            }
            goto air_set;
        }
    }
    // .air_full: MOV AL,0Ah
    cpu->cycles += 1;
    rt_set_al(cpu, 0x0A);
air_set:
    // .air_set: MOV [25F0h],AL; RET
    cpu->cycles += 2;
    set_pose(cpu, rt_al(cpu));
    rt_ret(cpu, 0);
    return;
rope_left:
    // .rope_left: CMP word [29EFh],1; JZ .rope_right
    cpu->cycles += 2;
    jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_FACING), 1);
    if (rt_je(cpu)) goto at_2958;
    rope_pose(cpu, 0x24, 0x26);
    return;
at_2958:
    rope_pose(cpu, 0x26, 0x24);
    return;
at_2972:
    // .cleared: MOV AL,[2A2Bh]; XOR AH,AH; MOV SI,AX; MOV AL,[SI+281Ch];
    // MOV [25F0h],AL; POP SI; CMP byte [2A2Bh],10h; JAE .cleared_end
    cpu->cycles += 8;
    rt_set_al(cpu, jo_var8(cpu, JO_CLEAR_STEP));
    rt_set_ah(cpu, 0);
    cpu->si = cpu->ax;
    rt_set_al(cpu, jo_var8(cpu, (uint16_t)(cpu->si + 0x281C)));
    set_pose(cpu, rt_al(cpu));
    cpu->si = jo_pop16(cpu);
    jo_cmp8(cpu, jo_var8(cpu, JO_CLEAR_STEP), 0x10);
    if (rt_jae(cpu)) goto cleared_end;
at_2988:
    // INC byte [2A2Bh]
    cpu->cycles += 1;
    jo_put8(cpu, JO_CLEAR_STEP, jo_inc8(cpu, jo_var8(cpu, JO_CLEAR_STEP)));
cleared_end:
    // .cleared_end: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void jo_27a0(CpuState* cpu) { choose_pose(cpu, POSE_START); }
void jo_282d(CpuState* cpu) { choose_pose(cpu, POSE_AT_282D); }
void jo_2837(CpuState* cpu) { choose_pose(cpu, POSE_AT_2837); }
void jo_28b7(CpuState* cpu) { choose_pose(cpu, POSE_AT_28B7); }
void jo_28cf(CpuState* cpu) { choose_pose(cpu, POSE_AT_28CF); }
void jo_28ff(CpuState* cpu) { choose_pose(cpu, POSE_AT_28FF); }
void jo_290f(CpuState* cpu) { choose_pose(cpu, POSE_AT_290F); }
void jo_2958(CpuState* cpu) { choose_pose(cpu, POSE_AT_2958); }
void jo_2972(CpuState* cpu) { choose_pose(cpu, POSE_AT_2972); }
void jo_2988(CpuState* cpu) { choose_pose(cpu, POSE_AT_2988); }

// ---------------------------------------------------------------------------
// Trail and afterimages.

// jo_trail_shift: every entry one older, the phase on (0-4), the shield
// time down to 0. CX, SI, DI changed.
void jo_247d(CpuState* cpu) {
    // MOV SI,2613h; MOV DI,260Dh; MOV CX,21; CLD; REP MOVSW;
    // INC byte [2606h]; CMP byte [2606h],4; JBE .phase
    cpu->cycles += 8;
    cpu->si = (uint16_t)(JO_PLAYER_TRAIL + 6);
    cpu->di = JO_PLAYER_TRAIL;
    cpu->cx = 21;
    rt_cld(cpu);
    rt_rep_movsw(cpu);
    jo_put8(cpu, JO_AFTERIMAGE_PHASE, jo_inc8(cpu, jo_var8(cpu, JO_AFTERIMAGE_PHASE)));
    jo_cmp8(cpu, jo_var8(cpu, JO_AFTERIMAGE_PHASE), 4);
    if (!rt_jbe(cpu)) {
        // MOV byte [2606h],0
        cpu->cycles += 1;
        jo_put8(cpu, JO_AFTERIMAGE_PHASE, 0);
    }
    // .phase: CMP word [2604h],0; JZ .end
    cpu->cycles += 2;
    jo_cmp16(cpu, jo_var16(cpu, JO_AFTERIMAGE_TIMER), 0);
    if (!rt_je(cpu)) {
        // DEC word [2604h]
        cpu->cycles += 1;
        jo_put16(cpu, JO_AFTERIMAGE_TIMER, jo_dec16(cpu, jo_var16(cpu, JO_AFTERIMAGE_TIMER)));
    }
    // .end: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_trail_store_position: the newest entry at the player's world position.
// AX, SI changed.
void jo_24a5(CpuState* cpu) {
    // MOV SI,2637h; MOV AX,[2A15h]; MOV [SI],AX; MOV AX,[2A17h];
    // MOV [SI+2],AX; RET
    cpu->cycles += 6;
    cpu->si = (uint16_t)(JO_PLAYER_TRAIL + 7 * 6);
    cpu->ax = jo_var16(cpu, JO_PLAYER_X);
    jo_put16(cpu, cpu->si, cpu->ax);
    cpu->ax = jo_var16(cpu, JO_PLAYER_Y);
    jo_put16(cpu, (uint16_t)(cpu->si + 2), cpu->ax);
    rt_ret(cpu, 0);
}

// jo_trail_store_sprite: BX into the newest entry; while the shield lasts
// the player flashes white in phase 0. SI kept.
void jo_24b4(CpuState* cpu) {
    // PUSH SI; MOV SI,2637h; MOV [SI+4],BX; CMP word [2604h],0; JZ .end
    cpu->cycles += 5;
    jo_push16(cpu, cpu->si);
    cpu->si = (uint16_t)(JO_PLAYER_TRAIL + 7 * 6);
    jo_put16(cpu, (uint16_t)(cpu->si + 4), cpu->bx);
    jo_cmp16(cpu, jo_var16(cpu, JO_AFTERIMAGE_TIMER), 0);
    if (!rt_je(cpu)) {
        // CMP byte [2606h],0; JNZ .end
        cpu->cycles += 2;
        jo_cmp8(cpu, jo_var8(cpu, JO_AFTERIMAGE_PHASE), 0);
        if (rt_je(cpu)) {
            // OR BH,F0h
            cpu->cycles += 1;
            rt_set_bh(cpu, jo_logic8(cpu, (uint8_t)(rt_bh(cpu) | 0xF0)));
        }
    }
    // .end: POP SI; RET
    cpu->cycles += 2;
    cpu->si = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_draw_afterimages: the trail moved on, then while the shield lasts up
// to four images from every second entry, coloured by phase, fewer as the
// time runs out. An entry at (0, 0) is empty.
void jo_23f8(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,data; MOV DS,AX; MOV ES,AX;
    // CALL jo_trail_shift
    cpu->cycles += 7;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    RT_NEAR_CALL(cpu, jo_trail_shift, 0x2405);
    // CALL jo_trail_store_position
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_trail_store_position, 0x2408);
    // MOV AX,[2604h]; TEST AX,AX; JZ .done
    cpu->cycles += 3;
    cpu->ax = jo_logic16(cpu, jo_var16(cpu, JO_AFTERIMAGE_TIMER));
    if (rt_je(cpu)) goto done;
    // MOV SI,260Dh; MOV CX,4; CMP AX,100; JA .images
    cpu->cycles += 4;
    cpu->si = JO_PLAYER_TRAIL;
    cpu->cx = 4;
    jo_cmp16(cpu, cpu->ax, 100);
    if (!rt_ja(cpu)) {
        // MOV BL,25; DIV BL; XOR AH,AH; MOV CX,AX; JCXZ .done
        cpu->cycles += 5;
        rt_set_bl(cpu, 25);
        rt_div8(cpu, 25);
        rt_set_ah(cpu, jo_logic8(cpu, 0));
        cpu->cx = cpu->ax;
        if (cpu->cx == 0) goto done;
        // MOV AX,4; SUB AX,CX; MOV BL,12; MUL BL; ADD SI,AX
        cpu->cycles += 5;
        cpu->ax = jo_sub16(cpu, 4, cpu->cx);
        rt_set_bl(cpu, 12);
        rt_mul8(cpu, 12);
        cpu->si = jo_add16(cpu, cpu->si, cpu->ax);
    }
    // .images: MOV AL,[2606h]
    cpu->cycles += 1;
    rt_set_al(cpu, jo_var8(cpu, JO_AFTERIMAGE_PHASE));
next:
    // .next: PUSH CX; PUSH AX; PUSH SI; MOV CX,[SI]; MOV DX,[SI+2];
    // MOV DI,CX; OR DI,DX; JZ .skip
    cpu->cycles += 8;
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->si);
    cpu->cx = jo_var16(cpu, cpu->si);
    cpu->dx = jo_var16(cpu, (uint16_t)(cpu->si + 2));
    cpu->di = jo_logic16(cpu, (uint16_t)(cpu->cx | cpu->dx));
    if (!rt_je(cpu)) {
        // MOV BX,282Dh; XLAT; SHL AL,4; MOV BX,[SI+4]; AND BH,0Fh; OR BH,AL;
        // SUB CX,[29F7h]; SUB DX,[29F9h]; MOV SI,2AF1h; MOV DI,2A99h;
        // MOV AX,5; CALL jo_grp_call
        cpu->cycles += 12;
        cpu->bx = JO_AFTERIMAGE_COLOURS;
        rt_xlat(cpu);
        rt_set_al(cpu, (uint8_t)rt_shl8(cpu, rt_al(cpu), 4));
        cpu->bx = jo_var16(cpu, (uint16_t)(cpu->si + 4));
        rt_set_bh(cpu, (uint8_t)(rt_bh(cpu) & 0x0F));
        rt_set_bh(cpu, (uint8_t)(rt_bh(cpu) | rt_al(cpu)));
        cpu->cx = (uint16_t)(cpu->cx - camera_x(cpu));
        cpu->dx = jo_sub16(cpu, cpu->dx, camera_y(cpu));
        cpu->si = JO_SLOT_TABLES;
        cpu->di = JO_SLOT_SHEETS;
        cpu->ax = SERVICE_PUT_SPRITE;
        RT_NEAR_CALL(cpu, jo_grp_call, 0x2463);
    }
    // .skip: POP SI; POP AX; POP CX; INC AL; ADD SI,12; LOOP .next
    cpu->cycles += 6;
    cpu->si = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    rt_set_al(cpu, jo_inc8(cpu, rt_al(cpu)));
    cpu->si = jo_add16(cpu, cpu->si, 12);
    jo_poll(cpu, 0x246B);
    if (--cpu->cx) goto next;
done:
    // .done: POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Weapon.

// The rope from CX = the anchor's x in pixels on the screen: a line two
// pixels wide from near the anchor to the player's hand, unless a
// coordinate has bit 15 set.
static void rope_from_2590(CpuState* cpu) {
    // MOV DX,[2A3Ah]; SUB DX,[29F9h]; SUB DX,4; MOV BL,[2A37h]; XOR BH,BH;
    // SHL BX,2; ADD BX,1E10h; MOV SI,BX; MOV AX,CS:[SI]; MOV BX,7; PUSH DX;
    // IMUL BX; MOV BX,DX; MOV AX,CS:[SI+2]; MOV DI,5; IMUL DI; MOV AX,DX;
    // POP DX; ADD CX,BX; ADD DX,AX; MOV SI,[2A15h]; SUB SI,[29F7h];
    // SHL SI,3; MOV DI,[2A17h]; SUB DI,[29F9h]; SUB DI,2Ch; MOV BL,0Bh;
    // MOV AX,CX; OR AX,DX; OR AX,SI; OR AX,DI; JS .rope_end
    cpu->cycles += 32;
    cpu->dx = (uint16_t)(jo_var16(cpu, JO_SWING_PIVOT_Y) - camera_y(cpu));
    cpu->dx = jo_sub16(cpu, cpu->dx, 4);
    cpu->bx = jo_var8(cpu, JO_SWING_ANGLE);
    cpu->bx = (uint16_t)(cpu->bx << 2);
    cpu->bx = jo_add16(cpu, cpu->bx, VECTOR_TABLE);
    cpu->si = cpu->bx;
    cpu->ax = jo_cs16(cpu, cpu->si);
    cpu->bx = 7;
    jo_push16(cpu, cpu->dx);
    rt_imul16(cpu, cpu->bx);
    cpu->bx = cpu->dx;
    cpu->ax = jo_cs16(cpu, (uint16_t)(cpu->si + 2));
    cpu->di = 5;
    rt_imul16(cpu, cpu->di);
    cpu->ax = cpu->dx;
    cpu->dx = jo_pop16(cpu);
    cpu->cx = (uint16_t)(cpu->cx + cpu->bx);
    cpu->dx = (uint16_t)(cpu->dx + cpu->ax);
    cpu->si = (uint16_t)((uint16_t)(jo_var16(cpu, JO_PLAYER_X) - camera_x(cpu)) << 3);
    cpu->di = (uint16_t)(jo_var16(cpu, JO_PLAYER_Y) - camera_y(cpu));
    cpu->di = (uint16_t)(cpu->di - 0x2C);
    rt_set_bl(cpu, 0x0B);
    cpu->ax = jo_logic16(cpu, (uint16_t)(cpu->cx | cpu->dx | cpu->si | cpu->di));
    if (!rt_js(cpu)) {
        // MOV AX,19; CALL jo_grp_call
        cpu->cycles += 2;
        cpu->ax = SERVICE_LINE;
        RT_NEAR_CALL(cpu, jo_grp_call, 0x25ED);
        // INC CX; INC SI; MOV AX,19; CALL jo_grp_call
        cpu->cycles += 4;
        cpu->cx = jo_inc16(cpu, cpu->cx);
        cpu->si = jo_inc16(cpu, cpu->si);
        cpu->ax = SERVICE_LINE;
        RT_NEAR_CALL(cpu, jo_grp_call, 0x25F5);
    }
    // .rope_end: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void jo_2590(CpuState* cpu) { rope_from_2590(cpu); }

// jo_draw_weapon: shot record 0 freed; the rope while hanging on it, else
// the sprite of the running swing with its hit box.
void jo_24ce(CpuState* cpu) {
    // MOV AL,0; CALL jo_4277
    cpu->cycles += 2;
    rt_set_al(cpu, 0);
    RT_NEAR_CALL(cpu, jo_4277, 0x24D3);
    // CMP byte [29E2h],0; JZ .none
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_HEALTH), 0);
    if (rt_je(cpu)) goto none;
    // CMP byte [2A34h],0; JNZ .to_rope
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HOOKED), 0);
    if (!rt_je(cpu)) {
        // .to_rope: JMP .rope; .rope: MOV CX,[2A38h]; SUB CX,[29F7h]; SHL CX,3
        cpu->cycles += 4;
        cpu->cx = jo_sub16(cpu, jo_var16(cpu, JO_SWING_PIVOT_X), camera_x(cpu));
        cpu->cx = rt_shl16(cpu, cpu->cx, 3);
        rope_from_2590(cpu);
        return;
    }
    // MOV AL,[25FBh]; CMP AL,0; JZ .none
    cpu->cycles += 3;
    rt_set_al(cpu, jo_var8(cpu, JO_PLAYER_ATTACK));
    jo_cmp8(cpu, rt_al(cpu), 0);
    if (rt_je(cpu)) goto none;
    // CMP AL,FFh; JNZ .swing
    cpu->cycles += 2;
    jo_cmp8(cpu, rt_al(cpu), 0xFF);
    if (rt_je(cpu)) goto none;
    // .swing:
    // MOV BX,277Ah; CMP byte [25FCh],1; JZ .side
    cpu->cycles += 3;
    cpu->bx = 0x277A;
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK_UP), 1);
    if (!rt_je(cpu)) {
        // MOV BX,2702h; CMP byte [29F4h],0; JZ .side
        cpu->cycles += 3;
        cpu->bx = 0x2702;
        jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_CROUCH), 0);
        if (!rt_je(cpu)) {
            // MOV BX,273Eh
            cpu->cycles += 1;
            cpu->bx = 0x273E;
        }
    }
    // .side: CMP word [29EFh],1; JNZ .hitbox
    cpu->cycles += 2;
    jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_FACING), 1);
    if (rt_je(cpu)) {
        // ADD BX,1Eh
        cpu->cycles += 1;
        cpu->bx = jo_add16(cpu, cpu->bx, 0x1E);
    }
    // .hitbox: PUSH BX; XOR AH,AH; CALL jo_attack_hitbox
    cpu->cycles += 3;
    jo_push16(cpu, cpu->bx);
    rt_set_ah(cpu, jo_logic8(cpu, 0));
    RT_NEAR_CALL(cpu, jo_attack_hitbox, 0x2517);
    // POP BX; CMP AL,5; JBE .entry
    cpu->cycles += 3;
    cpu->bx = jo_pop16(cpu);
    jo_cmp8(cpu, rt_al(cpu), 5);
    if (!rt_jbe(cpu)) {
        // MOV AL,5
        cpu->cycles += 1;
        rt_set_al(cpu, 5);
    }
    // .entry: DEC AL; MOV AH,6; MUL AH; MOV SI,BX; ADD SI,AX; MOV CX,[2A07h];
    // SUB CX,[29FBh]; ADD CX,[SI]; MOV DX,[2A09h]; SUB DX,[29FDh];
    // ADD DX,[SI+2]; MOV BX,[SI+4]; CMP byte [25FCh],1; JNZ .slot
    cpu->cycles += 14;
    rt_set_al(cpu, (uint8_t)(rt_al(cpu) - 1));
    rt_set_ah(cpu, 6);
    rt_mul8(cpu, 6);
    cpu->si = (uint16_t)(cpu->bx + cpu->ax);
    cpu->cx = (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_X) - jo_var16(cpu, JO_VIEW_OFFSET) + jo_var16(cpu, cpu->si));
    cpu->dx = (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_Y) - jo_var16(cpu, (uint16_t)(JO_VIEW_OFFSET + 2)) +
                         jo_var16(cpu, (uint16_t)(cpu->si + 2)));
    cpu->bx = jo_var16(cpu, (uint16_t)(cpu->si + 4));
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK_UP), 1);
    if (rt_je(cpu)) {
        // ADD BX,0Ch
        cpu->cycles += 1;
        cpu->bx = jo_add16(cpu, cpu->bx, 0x0C);
    }
    // .slot: MOV BH,1; CMP byte [25FCh],1; JZ .put
    cpu->cycles += 3;
    rt_set_bh(cpu, 1);
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK_UP), 1);
    if (!rt_je(cpu)) {
        // CMP word [29EFh],1; JZ .put
        cpu->cycles += 2;
        jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_FACING), 1);
        if (!rt_je(cpu)) {
            // ADD BL,6
            cpu->cycles += 1;
            rt_set_bl(cpu, jo_add8(cpu, rt_bl(cpu), 6));
        }
    }
    // .put: MOV SI,2AF1h; MOV DI,2A99h; MOV AX,4; CALL jo_grp_call
    if (put(cpu, SERVICE_PUT, 0x2569)) return;
none:
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The player.

// jo_draw_player: the trail, the blink, the pose, the swing or rope and the
// shots, then the player sprite; in the special mode only sprite 0 at the
// world position. All registers kept.
void jo_2210(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CMP byte [2A2Bh],FFh; JNZ .normal
    cpu->cycles += 5;
    jo_save_all(cpu);
    jo_cmp8(cpu, jo_var8(cpu, JO_CLEAR_STEP), 0xFF);
    if (rt_je(cpu)) {
        // XOR BX,BX; CMP word [2A09h],B4h; JB .special_put
        cpu->cycles += 3;
        cpu->bx = jo_logic16(cpu, 0);
        jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_VIEW_Y), 0xB4);
        if (!rt_jb(cpu)) {
            // The player back at the restart view once he has left the
            // screen: six MOVs through AX; CALL jo_sync_player_position
            cpu->cycles += 7;
            cpu->ax = jo_var16(cpu, JO_RESTART_VIEW);
            jo_put16(cpu, JO_PLAYER_VIEW_X, cpu->ax);
            cpu->ax = jo_var16(cpu, (uint16_t)(JO_RESTART_VIEW + 2));
            jo_put16(cpu, JO_PLAYER_VIEW_Y, cpu->ax);
            cpu->ax = jo_var16(cpu, JO_RESTART_FACING);
            jo_put16(cpu, JO_PLAYER_FACING, cpu->ax);
            RT_NEAR_CALL(cpu, jo_sync_player_position, 0x2239);
        }
        // .special_put: MOV CX,[2A15h]; SUB CX,[29F7h]; MOV DX,[2A17h];
        // SUB DX,[29F9h]; MOV AX,5; JMP .put
        cpu->cycles += 6;
        cpu->cx = (uint16_t)(jo_var16(cpu, JO_PLAYER_X) - camera_x(cpu));
        cpu->dx = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), camera_y(cpu));
        cpu->ax = SERVICE_PUT_SPRITE;
        goto put;
    }
    // .normal: CALL jo_draw_afterimages
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_draw_afterimages, 0x2252);
    // MOV AX,[29E0h]; CMP AX,20; JZ .pose
    cpu->cycles += 3;
    cpu->ax = jo_var16(cpu, JO_PLAYER_HURT_TIMER);
    jo_cmp16(cpu, cpu->ax, 20);
    if (!rt_je(cpu)) {
        // AND AL,1; JNZ .quit (the blink: nothing more on odd counts)
        cpu->cycles += 2;
        rt_set_al(cpu, jo_logic8(cpu, (uint8_t)(rt_al(cpu) & 1)));
        if (!rt_je(cpu)) goto quit;
    }
    // .pose: CALL jo_choose_pose
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_choose_pose, 0x2261);
    // CMP byte [2607h],0Ch; JB .shots (else the death sequence has ended)
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_DEATH_STEP), 0x0C);
    if (!rt_jb(cpu)) goto quit;
    // .shots: CALL jo_draw_shots
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_draw_shots, 0x226E);
    // MOV CX,[2A07h]; SUB CX,[29FBh]; MOV DX,[2A09h]; SUB DX,[29FDh];
    // MOV BH,0; MOV BL,[25F0h]; CMP BL,FFh; JNZ .attack
    cpu->cycles += 8;
    cpu->cx = (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_X) - jo_var16(cpu, JO_VIEW_OFFSET));
    cpu->dx = (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_Y) - jo_var16(cpu, (uint16_t)(JO_VIEW_OFFSET + 2)));
    rt_set_bh(cpu, 0);
    rt_set_bl(cpu, jo_var8(cpu, JO_PLAYER_POSE));
    jo_cmp8(cpu, rt_bl(cpu), POSE_HURT);
    if (rt_je(cpu)) {
        // MOV BL,1Fh; JMP .offsets
        cpu->cycles += 2;
        rt_set_bl(cpu, 0x1F);
        goto offsets;
    }
    // .attack: MOV AL,[25FBh]; INC AL; CMP AL,1; JA .offsets (a swing runs)
    cpu->cycles += 4;
    rt_set_al(cpu, (uint8_t)(jo_var8(cpu, JO_PLAYER_ATTACK) + 1));
    jo_cmp8(cpu, rt_al(cpu), 1);
    if (rt_ja(cpu)) goto offsets;
    // CMP byte [2A34h],1; JZ .offsets
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HOOKED), 1), rt_je(cpu)) goto offsets;
    // CMP byte [2A2Ah],1; JZ .offsets
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_var8(cpu, JO_STAGE_CLEARED), 1), rt_je(cpu)) goto offsets;
    // CMP byte [29E2h],0; JZ .offsets
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_var8(cpu, JO_HEALTH), 0), rt_je(cpu)) goto offsets;
    // MOV AL,[2601h]; OR AL,[29F6h]; OR AL,[29F4h]; OR AL,[25F8h];
    // OR AL,[25FDh]; JNZ .offsets
    cpu->cycles += 6;
    rt_set_al(cpu, jo_logic8(cpu, (uint8_t)(jo_var8(cpu, JO_CLIMB_HOLD) | jo_var8(cpu, JO_PLAYER_AIRBORNE) |
                                            jo_var8(cpu, JO_PLAYER_CROUCH) | jo_var8(cpu, JO_PLAYER_SKID) |
                                            jo_var8(cpu, JO_PUSH_HOLD))));
    if (!rt_je(cpu)) goto offsets;
    // CMP byte [25F6h],0; JZ .offsets
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_WALKING), 0), rt_je(cpu)) goto offsets;
    // CMP word [2A0Bh],0; JZ .offsets
    cpu->cycles += 2;
    if (jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X), 0), rt_je(cpu)) goto offsets;
    // ADD BL,0Ch (the walking sprites)
    cpu->cycles += 1;
    rt_set_bl(cpu, jo_add8(cpu, rt_bl(cpu), 0x0C));
offsets:
    // .offsets: MOV BP,BX; SHL BP,2; ADD BP,263Eh; CMP byte [2A2Ah],1;
    // JZ .push
    cpu->cycles += 5;
    cpu->bp = (uint16_t)(JO_POSE_OFFSETS + (uint16_t)(cpu->bx << 2));
    jo_cmp8(cpu, jo_var8(cpu, JO_STAGE_CLEARED), 1);
    if (!rt_je(cpu)) {
        // ADD CX,DS:[BP]; ADD DX,DS:[BP+2]; CMP byte [2A34h],0; JZ .push
        cpu->cycles += 4;
        cpu->cx = (uint16_t)(cpu->cx + jo_var16(cpu, cpu->bp));
        cpu->dx = (uint16_t)(cpu->dx + jo_var16(cpu, (uint16_t)(cpu->bp + 2)));
        jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HOOKED), 0);
        if (!rt_je(cpu)) {
            // MOV SI,290Fh; CMP word [29EFh],FFFFh; JZ .rope; MOV SI,2915h
            cpu->cycles += 3;
            cpu->si = 0x290F;
            jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_FACING), 0xFFFF);
            if (!rt_je(cpu)) {
                cpu->cycles += 1;
                cpu->si = 0x2915;
            }
            // .rope: MOV AL,[25F0h]; SUB AL,24h; XOR AH,AH; SHL AX,1;
            // ADD SI,AX; MOV AL,[SI]; CBW; ADD CX,AX
            cpu->cycles += 8;
            cpu->ax = (uint16_t)((uint8_t)(jo_var8(cpu, JO_PLAYER_POSE) - 0x24) << 1);
            cpu->si = (uint16_t)(cpu->si + cpu->ax);
            rt_set_al(cpu, jo_var8(cpu, cpu->si));
            rt_cbw(cpu);
            cpu->cx = jo_add16(cpu, cpu->cx, cpu->ax);
        }
    }
    // .push: CMP byte [25FDh],0; JZ .facing
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_PUSH_HOLD), 0);
    if (!rt_je(cpu)) {
        // The push sprite and its offset, mirrored by the facing:
        // PUSH SI; PUSH DX; MOV SI,27BCh; CMP word [29EFh],1; JZ .entry;
        // MOV SI,27ECh
        cpu->cycles += 5;
        jo_push16(cpu, cpu->si);
        jo_push16(cpu, cpu->dx);
        cpu->si = 0x27BC;
        jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_FACING), 1);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;
            cpu->si = 0x27EC;
        }
        // .entry: MOV AL,[25FEh]; SHR AL,1; MOV AH,6; MUL AH; ADD SI,AX;
        // MOV BL,[SI]; MOV AX,[SI+2]; IMUL word [29EFh]; POP DX; ADD CX,AX;
        // ADD DX,[SI+4]; POP SI
        cpu->cycles += 12;
        cpu->ax = (uint16_t)(6 * (jo_var8(cpu, JO_PUSH_COUNT) >> 1));
        cpu->si = (uint16_t)(cpu->si + cpu->ax);
        rt_set_bl(cpu, jo_var8(cpu, cpu->si));
        cpu->ax = jo_var16(cpu, (uint16_t)(cpu->si + 2));
        rt_imul16(cpu, jo_var16(cpu, JO_PLAYER_FACING));
        cpu->dx = jo_pop16(cpu);
        cpu->cx = (uint16_t)(cpu->cx + cpu->ax);
        cpu->dx = jo_add16(cpu, cpu->dx, jo_var16(cpu, (uint16_t)(cpu->si + 4)));
        cpu->si = jo_pop16(cpu);
    }
    // .facing: CMP byte [25FCh],1; JZ .turn
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK_UP), 1), rt_je(cpu)) goto turn;
    // CMP byte [2A2Ah],1; JNZ .sides
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_STAGE_CLEARED), 1);
    if (rt_je(cpu)) {
        // Stage cleared: the plain sprite beside the screen place, without
        // the pose offsets, through service 5: ADD CX,step; MOV BH,0;
        // ADD DX,2Fh; MOV AX,5; JMP .sprite
        cpu->cycles += 5;
        cpu->cx = jo_add16(cpu, cpu->cx, jo_build(cpu)->cleared_pose_x);
        rt_set_bh(cpu, 0);
        cpu->dx = jo_add16(cpu, cpu->dx, 0x2F);
        cpu->ax = SERVICE_PUT_SPRITE;
        goto sprite;
    }
    // .sides: MOV AL,[25FBh]; INC AL; CMP AL,1; JA .right
    cpu->cycles += 4;
    rt_set_al(cpu, (uint8_t)(jo_var8(cpu, JO_PLAYER_ATTACK) + 1));
    jo_cmp8(cpu, rt_al(cpu), 1);
    if (!rt_ja(cpu)) {
        // CMP byte [2601h],0; JNZ .turn (on a ladder)
        cpu->cycles += 2;
        if (jo_cmp8(cpu, jo_var8(cpu, JO_CLIMB_HOLD), 0), !rt_je(cpu)) goto turn;
    }
    // .right: CMP word [29EFh],1; JNZ .flash
    cpu->cycles += 2;
    if (jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_FACING), 1), !rt_je(cpu)) goto flash;
turn:
    // .turn: ADD BL,27h (the right-facing sprites)
    cpu->cycles += 1;
    rt_set_bl(cpu, jo_add8(cpu, rt_bl(cpu), 0x27));
flash:
    // .flash: CMP byte [29E2h],0; JNZ .store. The white silhouette at the
    // guard timer's 20 when no life is left (read while lives remain
    // before).
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_HEALTH), 0);
    if (rt_je(cpu)) {
        // CMP word [29E0h],20; JNZ .store
        cpu->cycles += 2;
        jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_HURT_TIMER), 20);
        if (rt_je(cpu)) {
            // OR BH,F0h
            cpu->cycles += 1;
            rt_set_bh(cpu, jo_logic8(cpu, (uint8_t)(rt_bh(cpu) | 0xF0)));
        }
    }
    // .store: MOV AX,4
    cpu->cycles += 1;
    cpu->ax = SERVICE_PUT;
sprite:
    // .sprite: CALL jo_trail_store_sprite
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_trail_store_sprite, 0x238A);
put:
    // .put: MOV SI,2AF1h; MOV DI,2A99h; CALL jo_grp_call
    cpu->cycles += 3;
    cpu->si = JO_SLOT_TABLES;
    cpu->di = JO_SLOT_SHEETS;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x2393);
    goto done;
quit:
    // .quit: JMP .done
    cpu->cycles += 1;
done:
    // .done: POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}
