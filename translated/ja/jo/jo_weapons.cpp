// The player's weapons: the whip attack with its hit box, the rope swing,
// the special weapons with their trigger, and the clearing of the trail and
// of the shot records.
#include "translated/ja/jo/jo.h"

enum : uint16_t { IN_BUTTON2 = 0x0020, IN_BOTH_BUTTONS = 0x0030 };
enum : uint16_t { VECTOR_TABLE = 0x1E10, SHOT_SIZE = 0x20 };

// ---------------------------------------------------------------------------
// Attack.

// The attack's body from 2AF1h: a new attack only from phase 0 with the
// attack button and off the rope, then one phase on; the swing ends at 8
// (FFh in the air, 0 on the ground with the walk stopped). No general
// register changes.
static void attack_from_2af1(CpuState* cpu) {
    // CMP byte [25FBh],0; JNZ (step)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK), 0);
    if (rt_je(cpu)) {
        // CMP byte [2A34h],0; JNZ (none)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HOOKED), 0);
        int start = 0;
        if (rt_je(cpu)) {
            // TEST byte [2A90h],20h; JNZ (start)
            cpu->cycles += 2;
            rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, JO_INPUT) & IN_BUTTON2));
            start = !rt_je(cpu);
        }
        if (!start) {
            // none: MOV byte [25FCh],0; RET
            cpu->cycles += 2;
            jo_put8(cpu, JO_PLAYER_ATTACK_UP, 0);
            rt_ret(cpu, 0);
            return;
        }
        // start: MOV byte [29F1h],1; PUSH BX; PUSH DX; MOV BX,0Ch; MOV DH,0;
        // CALL jo_play_effect
        cpu->cycles += 6;
        jo_put8(cpu, JO_ATTACK_STARTED, 1);
        if (jo_effect_saved_uncounted(cpu, 0x0C, 0x2B1B)) return;
        // POP DX; POP BX; CALL jo_push_clear
        cpu->cycles += 3;
        RT_NEAR_CALL(cpu, jo_push_clear, 0x2B20);
        // CMP byte [2601h],0; JZ (step)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_CLIMB_HOLD), 0);
        if (!rt_je(cpu)) {
            // MOV byte [2601h],4
            cpu->cycles += 1;
            jo_put8(cpu, JO_CLIMB_HOLD, 4);
        }
    }
    // step: INC byte [25FBh]; CMP byte [25FBh],8; JB (end)
    cpu->cycles += 3;
    jo_put8(cpu, JO_PLAYER_ATTACK, jo_inc8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK)));
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK), 8);
    if (!rt_jb(cpu)) {
        // MOV byte [25FBh],FFh; CMP byte [29F6h],1; JZ (end)
        cpu->cycles += 3;
        jo_put8(cpu, JO_PLAYER_ATTACK, 0xFF);
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 1);
        if (!rt_je(cpu)) {
            // MOV byte [25F6h],0; MOV word [2A0Fh],8000h; MOV byte [25FBh],0
            cpu->cycles += 3;
            jo_put8(cpu, JO_PLAYER_WALKING, 0);
            jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
            jo_put8(cpu, JO_PLAYER_ATTACK, 0);
        }
    }
    // end: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

int jo_effect_saved_uncounted(CpuState* cpu, uint8_t n, uint16_t return_ip) {
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->dx);
    cpu->bx = n;
    rt_set_dh(cpu, 0);
    if (rt_near_call(cpu, jo_play_effect, return_ip)) return 1;
    cpu->dx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    return 0;
}

// jo_attack: the seven phases of the swing; FFh for one frame after an
// attack that ended in the air.
void jo_2aec(CpuState* cpu) {
    // MOV byte [29F1h],0
    cpu->cycles += 1;
    jo_put8(cpu, JO_ATTACK_STARTED, 0);
    attack_from_2af1(cpu);
}

void jo_2af1(CpuState* cpu) { attack_from_2af1(cpu); }

// jo_attack_hitbox: AL = the attack frame; the swing's box in shot record 0
// in frames 4-6 of the upward swing and 3-6 of the level one. All
// registers kept.
enum HitboxStart { HITBOX_START, HITBOX_AT_260D, HITBOX_AT_2613 };

static void attack_hitbox(CpuState* cpu, HitboxStart start) {
    switch (start) {
    case HITBOX_AT_260D: goto at_260d;
    case HITBOX_AT_2613: goto at_2613;
    default: break;
    }
    // PUSHA; PUSH DS; PUSH ES; CMP byte [25FCh],1; JNZ .level
    cpu->cycles += 5;
    jo_save_all(cpu);
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK_UP), 1);
    if (rt_je(cpu)) {
        // CMP AL,4; JB .end
        cpu->cycles += 2;
        jo_cmp8(cpu, rt_al(cpu), 4);
        if (rt_jb(cpu)) goto done;
        // CMP AL,7
        cpu->cycles += 1;
        jo_cmp8(cpu, rt_al(cpu), 7);
    at_260d:
        // JB .up
        cpu->cycles += 1;
        if (rt_jb(cpu)) goto up;
        // JMP .end
        cpu->cycles += 1;
        goto done;
    }
    // .level: CMP AL,3
    cpu->cycles += 1;
    jo_cmp8(cpu, rt_al(cpu), 3);
at_2613:
    // JB .end
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto done;
    // CMP AL,7; JNB .end
    cpu->cycles += 2;
    jo_cmp8(cpu, rt_al(cpu), 7);
    if (!rt_jb(cpu)) goto done;
    // MOV DI,[2A15h]; CMP word [29EFh],1; JNZ .left
    cpu->cycles += 3;
    cpu->di = jo_var16(cpu, JO_PLAYER_X);
    jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_FACING), 1);
    if (rt_je(cpu)) {
        // ADD DI,7; JMP .y
        cpu->cycles += 2;
        cpu->di = jo_add16(cpu, cpu->di, 7);
    } else {
        // .left: SUB DI,7
        cpu->cycles += 1;
        cpu->di = jo_sub16(cpu, cpu->di, 7);
    }
    // .y: MOV BP,[2A17h]; SUB BP,1Eh; CMP byte [29F4h],1; JNZ .box
    cpu->cycles += 4;
    cpu->bp = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 0x1E);
    jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_CROUCH), 1);
    if (rt_je(cpu)) {
        // ADD BP,10h
        cpu->cycles += 1;
        cpu->bp = jo_add16(cpu, cpu->bp, 0x10);
    }
    // .box: MOV BX,0808h; MOV AX,DI; SUB AX,8; JNS .make
    cpu->cycles += 4;
    cpu->bx = 0x0808;
    cpu->ax = jo_sub16(cpu, cpu->di, 8);
    if (!rt_jns(cpu)) {
        // MOV BX,DI; MOV BH,8; JMP .make (a box at the left edge as wide as x)
        cpu->cycles += 3;
        cpu->bx = cpu->di;
        rt_set_bh(cpu, 8);
    }
    goto make;
up:
    // .up: MOV DI,[2A15h]; MOV BP,[2A17h]; SUB BP,2Eh; MOV BX,3201h
    cpu->cycles += 4;
    cpu->di = jo_var16(cpu, JO_PLAYER_X);
    cpu->bp = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 0x2E);
    cpu->bx = 0x3201;
make:
    // .make: MOV AX,0; MOV CL,3; MOV DX,0; CALL jo_4211
    cpu->cycles += 4;
    cpu->ax = 0;
    rt_set_cl(cpu, 3);
    cpu->dx = 0;
    RT_NEAR_CALL(cpu, jo_4211, 0x2666);
done:
    // .end: POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

void jo_25fd(CpuState* cpu) { attack_hitbox(cpu, HITBOX_START); }
void jo_260d(CpuState* cpu) { attack_hitbox(cpu, HITBOX_AT_260D); }
void jo_2613(CpuState* cpu) { attack_hitbox(cpu, HITBOX_AT_2613); }

// ---------------------------------------------------------------------------
// Rope swing.

enum SwingStart { SWING_START, SWING_AT_299A, SWING_AT_29AA, SWING_AT_2A42, SWING_AT_2A62, SWING_AT_2A86 };

// jo_swing: while the attack button is held on the rope, the player at the
// rope's end and the pendulum's next angle; letting go throws him off
// (upward when the swing was fast). AX, BX, CX, DX, BP changed. The inner
// entries go on with the registers and flags they find.
static void swing(CpuState* cpu, SwingStart start) {
    switch (start) {
    case SWING_AT_299A: goto at_299a;
    case SWING_AT_29AA: goto at_29aa;
    case SWING_AT_2A42: goto at_2a42;
    case SWING_AT_2A62: goto at_2a62;
    case SWING_AT_2A86: goto at_2a86;
    default: break;
    }
    // MOV AX,[2A90h]; AND AX,20h
    cpu->cycles += 2;
    cpu->ax = jo_logic16(cpu, (uint16_t)(jo_var16(cpu, JO_INPUT) & IN_BUTTON2));
at_299a:
    // JNZ (hold)
    cpu->cycles += 1;
    if (!rt_je(cpu)) goto hold;
    // CMP byte [2608h],1; JZ (thrown)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_WAS_SWINGING), 1);
    if (rt_je(cpu)) {
        // thrown: MOV byte [2608h],0; MOV byte [29F6h],1; MOV AX,[2A3Ch];
        // OR AX,AX; JNS (abs)
        cpu->cycles += 5;
        jo_put8(cpu, JO_PLAYER_WAS_SWINGING, 0);
        jo_put8(cpu, JO_PLAYER_AIRBORNE, 1);
        cpu->ax = jo_logic16(cpu, jo_var16(cpu, JO_SWING_SPEED));
        if (rt_js(cpu)) {
            // NEG AX
            cpu->cycles += 1;
            cpu->ax = rt_flags_neg16(cpu, cpu->ax);
        }
        // abs: CMP AX,3; JBE (off)
        cpu->cycles += 2;
        jo_cmp16(cpu, cpu->ax, 3);
        if (!rt_jbe(cpu)) {
            // MOV word [2A11h],7FF7h: thrown upward
            cpu->cycles += 1;
            jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x7FF7);
        }
        // off: MOV byte [2A34h],0; RET
        cpu->cycles += 2;
        jo_put8(cpu, JO_PLAYER_HOOKED, 0);
        rt_ret(cpu, 0);
        return;
    }
    // MOV byte [2608h],0; NOP; NOP
    cpu->cycles += 3;
    jo_put8(cpu, JO_PLAYER_WAS_SWINGING, 0);
at_29aa:
    // MOV byte [2A34h],0; RET
    cpu->cycles += 2;
    jo_put8(cpu, JO_PLAYER_HOOKED, 0);
    rt_ret(cpu, 0);
    return;
hold:
    // CMP byte [2A34h],1; JZ (held)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HOOKED), 1);
    if (!rt_je(cpu)) {
        // RET: not on a rope
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // held: MOV byte [2608h],1; MOV word [2A0Fh],8000h; MOV word [2A11h],8000h;
    // MOV byte [25FBh],0; MOV AX,FFFFh; CMP word [2A3Ch],8000h; JBE (dir)
    cpu->cycles += 7;
    jo_put8(cpu, JO_PLAYER_WAS_SWINGING, 1);
    jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
    jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x8000);
    jo_put8(cpu, JO_PLAYER_ATTACK, 0);
    cpu->ax = 0xFFFF;
    jo_cmp16(cpu, jo_var16(cpu, JO_SWING_SPEED), 0x8000);
    if (!rt_jbe(cpu)) {
        // MOV AX,1: the air speed for a release, against a negative swing
        cpu->cycles += 1;
        cpu->ax = 1;
    }
    // dir: MOV DL,[2A37h]; CMP DL,70h; JB (step)
    cpu->cycles += 3;
    rt_set_dl(cpu, jo_var8(cpu, JO_SWING_ANGLE));
    rt_flags_cmp8(cpu, rt_dl(cpu), 0x70);
    if (!rt_jb(cpu)) {
        // CMP DL,90h; JA (step)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, rt_dl(cpu), 0x90);
        if (!rt_ja(cpu)) {
            // XOR AX,AX: near the bottom a straight drop
            cpu->cycles += 1;
            cpu->ax = jo_logic16(cpu, 0);
        }
    }
    // step: MOV [25F3h],AX; MOV BL,[2A37h]; XOR BH,BH; SHL BX,2; MOV BP,BX;
    // ADD BP,1E10h; MOV AX,CS:[BP]; IMUL word [2A35h]; ADD DX,[2A38h];
    // MOV CX,DX; MOV AX,CS:[BP+2]; MOV DX,[2A35h]; SHL DX,1; 8 NOPs: the
    // rope end's x, and 2r for its y
    cpu->cycles += 13 + 8;
    jo_put16(cpu, JO_PLAYER_STEP, cpu->ax);
    cpu->bx = rt_shl16(cpu, jo_var8(cpu, JO_SWING_ANGLE), 2);
    cpu->bp = jo_add16(cpu, cpu->bx, VECTOR_TABLE);
    cpu->ax = jo_cs16(cpu, cpu->bp);
    rt_imul16(cpu, jo_var16(cpu, JO_SWING_RADIUS));
    cpu->dx = jo_add16(cpu, cpu->dx, jo_var16(cpu, JO_SWING_PIVOT_X));
    cpu->cx = cpu->dx;
    cpu->ax = jo_cs16(cpu, (uint16_t)(cpu->bp + 2));
    cpu->dx = rt_shl16(cpu, jo_var16(cpu, JO_SWING_RADIUS), 1);
at_2a42:
    // ADD DX,[2A35h]; IMUL DX; ADD DX,[2A3Ah]; MOV [2A15h],CX; ADD DX,28h;
    // MOV [2A17h],DX; MOV AX,[2A15h]; SUB AX,[2A07h]; 4 NOPs: the feet 40
    // lines below the rope's end
    cpu->cycles += 8 + 4;
    cpu->dx = jo_add16(cpu, cpu->dx, jo_var16(cpu, JO_SWING_RADIUS));
    rt_imul16(cpu, cpu->dx);
    cpu->dx = jo_add16(cpu, cpu->dx, jo_var16(cpu, JO_SWING_PIVOT_Y));
    jo_put16(cpu, JO_PLAYER_X, cpu->cx);
    cpu->dx = jo_add16(cpu, cpu->dx, 0x28);
    jo_put16(cpu, JO_PLAYER_Y, cpu->dx);
    cpu->ax = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_X), jo_var16(cpu, JO_PLAYER_VIEW_X));
at_2a62:
    // SUB AX,[29F7h]; SUB AX,4; MOV [2A0Bh],AX; MOV AX,[2A17h];
    // SUB AX,[2A09h]; SUB AX,[29F9h]; SUB AX,2Fh; MOV [2A0Dh],AX;
    // INC byte [2A3Eh]; MOV AX,[2A3Ch]; OR AX,AX: the move there, and the
    // swing's frame
    cpu->cycles += 11;
    cpu->ax = jo_sub16(cpu, cpu->ax, jo_var16(cpu, JO_CAMERA));
    cpu->ax = jo_sub16(cpu, cpu->ax, 4);
    jo_put16(cpu, JO_PLAYER_MOVE_X, cpu->ax);
    cpu->ax = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), jo_var16(cpu, JO_PLAYER_VIEW_Y));
    cpu->ax = jo_sub16(cpu, cpu->ax, jo_var16(cpu, (uint16_t)(JO_CAMERA + 2)));
    cpu->ax = jo_sub16(cpu, cpu->ax, 0x2F);
    jo_put16(cpu, JO_PLAYER_MOVE_Y, cpu->ax);
    jo_put8(cpu, JO_SWING_COUNT, rt_flags_inc8(cpu, jo_var8(cpu, JO_SWING_COUNT)));
    cpu->ax = jo_logic16(cpu, jo_var16(cpu, JO_SWING_SPEED));
at_2a86:
    // JZ (accel)
    cpu->cycles += 1;
    if (!rt_je(cpu)) {
        // CMP AX,8000h; JA (neg)
        cpu->cycles += 2;
        jo_cmp16(cpu, cpu->ax, 0x8000);
        int count = 0;
        if (!rt_ja(cpu)) {
            // CMP byte [2A37h],80h; JB (count)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, JO_SWING_ANGLE), 0x80);
            if (rt_jb(cpu)) {
                count = 1;
            } else {
                // JA (accel)
                cpu->cycles += 1;
                if (rt_ja(cpu)) goto accel;
            }
        }
        if (!count) {
            // neg: CMP byte [2A37h],80h; JB (accel)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, JO_SWING_ANGLE), 0x80);
            if (rt_jb(cpu)) goto accel;
        }
        // count: AND byte [2A3Eh],3; JZ (angle): towards the bottom, one
        // frame in four without the pull
        cpu->cycles += 2;
        jo_put8(cpu, JO_SWING_COUNT, jo_logic8(cpu, (uint8_t)(jo_var8(cpu, JO_SWING_COUNT) & 3)));
        if (rt_je(cpu)) goto angle;
    }
accel:
    // CMP byte [2A37h],80h; JNZ (side)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_SWING_ANGLE), 0x80);
    if (rt_je(cpu)) {
        // MOV AX,[2A3Ch]; INC AX; AND AX,FFFCh; JNZ (angle)
        cpu->cycles += 4;
        cpu->ax = jo_logic16(cpu, (uint16_t)(rt_flags_inc16(cpu, jo_var16(cpu, JO_SWING_SPEED)) & 0xFFFC));
        if (!rt_je(cpu)) goto angle;
        // MOV word [2A3Ch],0; MOV byte [2A37h],80h; JMP (angle): at rest
        cpu->cycles += 3;
        jo_put16(cpu, JO_SWING_SPEED, 0);
        jo_put8(cpu, JO_SWING_ANGLE, 0x80);
        goto angle;
    }
    // side: JB (below)
    cpu->cycles += 1;
    if (!rt_jb(cpu)) {
        // DEC word [2A3Ch]; JMP (angle)
        cpu->cycles += 2;
        jo_put16(cpu, JO_SWING_SPEED, rt_flags_dec16(cpu, jo_var16(cpu, JO_SWING_SPEED)));
    } else {
        // below: INC word [2A3Ch]
        cpu->cycles += 1;
        jo_put16(cpu, JO_SWING_SPEED, rt_flags_inc16(cpu, jo_var16(cpu, JO_SWING_SPEED)));
    }
angle:
    // MOV AL,[2A3Ch]; ADD [2A37h],AL; RET
    cpu->cycles += 3;
    rt_set_al(cpu, jo_var8(cpu, JO_SWING_SPEED));
    jo_put8(cpu, JO_SWING_ANGLE, jo_add8(cpu, jo_var8(cpu, JO_SWING_ANGLE), rt_al(cpu)));
    rt_ret(cpu, 0);
}

void jo_2994(CpuState* cpu) { swing(cpu, SWING_START); }
void jo_299a(CpuState* cpu) { swing(cpu, SWING_AT_299A); }
void jo_29aa(CpuState* cpu) { swing(cpu, SWING_AT_29AA); }
void jo_2a42(CpuState* cpu) { swing(cpu, SWING_AT_2A42); }
void jo_2a62(CpuState* cpu) { swing(cpu, SWING_AT_2A62); }
void jo_2a86(CpuState* cpu) { swing(cpu, SWING_AT_2A86); }

// ---------------------------------------------------------------------------
// Special weapons.

// MOV AX,[2A90h]; AND AX,30h; CMP AX,30h: ZF set when both buttons are held.
static void both_buttons(CpuState* cpu) {
    cpu->ax = (uint16_t)(jo_var16(cpu, JO_INPUT) & IN_BOTH_BUTTONS);
    jo_cmp16(cpu, cpu->ax, IN_BOTH_BUTTONS);
}

// jo_special_trigger: both buttons fire the weapon of jo_special_weapon
// through the table at CS:2BDCh, on the ground standing still or on a
// ladder, not during an attack, when no weapon runs; both buttons while one
// runs drop the frame's input. Saves all registers, DS and ES.
void jo_2b56(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,[2A90h]; AND AX,30h; CMP AX,30h;
    // JNZ (timer)
    cpu->cycles += 7;
    jo_save_all(cpu);
    both_buttons(cpu);
    if (rt_je(cpu)) {
        // CMP word [2A3Fh],0; JZ (timer)
        cpu->cycles += 2;
        jo_cmp16(cpu, jo_var16(cpu, JO_SPECIAL_TIMER), 0);
        if (!rt_je(cpu)) {
            // MOV word [2A90h],0
            cpu->cycles += 1;
            jo_put16(cpu, JO_INPUT, 0);
        }
    }
    // timer: CMP word [2A3Fh],0; JNZ (count)
    cpu->cycles += 2;
    jo_cmp16(cpu, jo_var16(cpu, JO_SPECIAL_TIMER), 0);
    if (rt_je(cpu)) {
        // MOV byte [2A33h],0; CALL jo_6903
        cpu->cycles += 2;
        jo_put8(cpu, JO_TIME_STOP, 0);
        RT_NEAR_CALL(cpu, jo_6903, 0x2B80);
        // JMP (zero)
        cpu->cycles += 1;
    } else {
        // count: DEC word [2A3Fh]; JNZ (done)
        cpu->cycles += 2;
        jo_put16(cpu, JO_SPECIAL_TIMER, jo_dec16(cpu, jo_var16(cpu, JO_SPECIAL_TIMER)));
        if (!rt_je(cpu)) goto done;
    }
    // zero: CMP byte [2601h],0; JNZ (attack)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_CLIMB_HOLD), 0);
    if (rt_je(cpu)) {
        // CMP byte [29F6h],0; JNZ / CMP byte [25F8h],0; JNZ /
        // CMP byte [25F6h],0; JNZ (done): standing still on the ground
        static const uint16_t still[3] = {JO_PLAYER_AIRBORNE, JO_PLAYER_SKID, JO_PLAYER_WALKING};
        for (int i = 0; i < 3; i++) {
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, still[i]), 0);
            if (!rt_je(cpu)) goto done;
        }
    }
    // attack: CMP byte [25FBh],0; JNZ (done)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK), 0);
    if (!rt_je(cpu)) goto done;
    // MOV AX,[2A90h]; AND AX,30h; CMP AX,30h; JNZ (done)
    cpu->cycles += 4;
    both_buttons(cpu);
    if (!rt_je(cpu)) goto done;
    // MOV word [2A90h],0; MOV BL,[29EEh]; XOR BH,BH; SHL BX,1;
    // CALL CS:[BX+2BDCh]
    cpu->cycles += 5;
    jo_put16(cpu, JO_INPUT, 0);
    cpu->bx = rt_shl16(cpu, jo_var8(cpu, JO_SPECIAL_WEAPON), 1);
    RT_NEAR_CALL_INDIRECT(cpu, jo_cs16(cpu, (uint16_t)(JO_SPECIAL_TABLE + cpu->bx)), 0x2BC9);
done:
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// Weapons 0 and 4: nothing when fired.
void jo_2be6(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
void jo_2ca8(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// MOV AL,cost; CALL jo_spend_energy, then JC: nonzero when the call
// returned elsewhere; *refused = the carry (too few magic points).
static int spend(CpuState* cpu, uint8_t cost, uint16_t return_ip, int* refused) {
    cpu->cycles += 2;
    rt_set_al(cpu, cost);
    if (rt_near_call(cpu, jo_spend_energy, return_ip)) return 1;
    cpu->cycles += 1;
    *refused = rt_jb(cpu);
    return 0;
}

// PUSH DX; MOV DX,n; CALL jo_play_pcm_effect; POP DX (the POP begins the
// caller's next block).
static int pcm_effect(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    cpu->cycles += 3;
    jo_push16(cpu, cpu->dx);
    cpu->dx = n;
    if (rt_near_call(cpu, jo_play_pcm_effect, return_ip)) return 1;
    cpu->dx = jo_pop16(cpu);
    return 0;
}

// jo_special_afterimage: 10 magic points, the shield for 200 frames.
void jo_2be7(CpuState* cpu) {
    int refused;
    if (spend(cpu, 10, 0x2BEC, &refused)) return;
    if (!refused) {
        if (pcm_effect(cpu, 1, 0x2BF5)) return;
        // POP DX; MOV word [2A3Fh],C8h; MOV word [2604h],C8h;
        // CALL jo_clear_trail
        cpu->cycles += 4;
        jo_put16(cpu, JO_SPECIAL_TIMER, 200);
        jo_put16(cpu, JO_AFTERIMAGE_TIMER, 200);
        RT_NEAR_CALL(cpu, jo_clear_trail, 0x2C05);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_clear_trail: the 24 words of the player trail to 0. Saves all
// registers, DS and ES.
void jo_2c06(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; PUSH DS; POP ES; MOV DI,260Dh; MOV CX,24;
    // XOR AX,AX; CLD; REP STOSW
    cpu->cycles += 10;
    jo_save_all(cpu);
    jo_push16(cpu, cpu->ds);
    cpu->es = jo_pop16(cpu);
    cpu->di = JO_PLAYER_TRAIL;
    cpu->cx = 24;
    cpu->ax = jo_logic16(cpu, 0);
    rt_cld(cpu);
    rt_rep_stosw(cpu);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_special_burst: 5 magic points, eight shots in all directions for 51
// frames (none where the spawn point is negative, the time all the same).
void jo_2c1c(CpuState* cpu) {
    int refused;
    if (spend(cpu, 5, 0x2C21, &refused)) return;
    if (!refused) {
        // XOR DX,DX; CALL jo_play_pcm_effect
        cpu->cycles += 2;
        cpu->dx = jo_logic16(cpu, 0);
        RT_NEAR_CALL(cpu, jo_play_pcm_effect, 0x2C28);
        // MOV word [2A3Fh],33h; PUSHA; PUSH DS; PUSH ES; MOV DI,[2A15h];
        // MOV BP,[2A17h]; SUB BP,0Ah; MOV CL,2; MOV BX,2004h; MOV DX,0
        cpu->cycles += 10;
        jo_put16(cpu, JO_SPECIAL_TIMER, 0x33);
        jo_save_all(cpu);
        cpu->di = jo_var16(cpu, JO_PLAYER_X);
        cpu->bp = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 0x0A);
        rt_set_cl(cpu, 2);
        cpu->bx = 0x2004;
        cpu->dx = 0;
        for (uint16_t n = 1; n <= 8; n++) {
            // MOV AX,dir*256+n; CALL jo_4211
            cpu->cycles += 2;
            cpu->ax = (uint16_t)(((n - 1) * 0x20) << 8 | n);
            RT_NEAR_CALL(cpu, jo_4211, (uint16_t)(0x2C44 + 6 * n));
        }
        // POP ES; POP DS; POPA
        cpu->cycles += 3;
        jo_restore_all(cpu);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_special_time_stop: 5 magic points, the objects frozen for 100 frames
// and the music held, unless the stage keeps its music (the points are
// spent all the same).
void jo_2c83(CpuState* cpu) {
    int refused;
    if (spend(cpu, 5, 0x2C88, &refused)) return;
    if (!refused) {
        // CMP byte [2A2Dh],1; JZ (the RET)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_KEEP_MUSIC), 1);
        if (!rt_je(cpu)) {
            // MOV word [2A3Fh],64h; MOV byte [2A33h],1; CALL jo_68eb
            cpu->cycles += 3;
            jo_put16(cpu, JO_SPECIAL_TIMER, 100);
            jo_put8(cpu, JO_TIME_STOP, 1);
            RT_NEAR_CALL(cpu, jo_68eb, 0x2C9F);
            if (pcm_effect(cpu, 2, 0x2CA6)) return;
            // POP DX (with the RET)
            cpu->cycles += 1;
        }
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_spawn_weapon4_shot: weapon 4's shot in record 1, 60 lines above the
// feet, to the player's facing.
void jo_2ca9(CpuState* cpu) {
    // MOV DI,[2A15h]; MOV BP,[2A17h]; SUB BP,3Ch; MOV AX,4001h;
    // TEST byte [29F0h],80h; JZ (right)
    cpu->cycles += 6;
    cpu->di = jo_var16(cpu, JO_PLAYER_X);
    cpu->bp = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 0x3C);
    cpu->ax = 0x4001;
    rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, (uint16_t)(JO_PLAYER_FACING + 1)) & 0x80));
    if (!rt_je(cpu)) {
        // MOV AH,C0h: facing left
        cpu->cycles += 1;
        rt_set_ah(cpu, 0xC0);
    }
    // right: MOV CL,0; MOV BX,1003h; MOV DX,2823h; CALL jo_4211
    cpu->cycles += 4;
    rt_set_cl(cpu, 0);
    cpu->bx = 0x1003;
    cpu->dx = 0x2823;
    RT_NEAR_CALL(cpu, jo_4211, 0x2CCB);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_clear_shots: the live byte of all nine shot records to 0. Saves all
// registers, DS and ES.
void jo_2678(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV SI,733Dh; MOV CX,9
    cpu->cycles += 5;
    jo_save_all(cpu);
    cpu->si = JO_SHOT_TABLE;
    cpu->cx = 9;
    do {
        // MOV byte [SI],0; ADD SI,20h; LOOP
        cpu->cycles += 3;
        jo_put8(cpu, cpu->si, 0);
        cpu->si = jo_add16(cpu, cpu->si, SHOT_SIZE);
        jo_poll(cpu, 0x2687);
    } while (--cpu->cx);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}
