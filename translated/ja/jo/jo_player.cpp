// The player routine and its input steps (speed keys, pause), the position
// sync, the direction handlers with their walking, facing, ladder and swing
// parts, the jump step and the ground speed with its skid.
#include "runtime/core/log.h"
#include "translated/ja/jo/jo.h"

// Input bits of jo_input.
enum : uint16_t {
    IN_UP = 0x0001, IN_DOWN = 0x0002, IN_LEFT = 0x0004, IN_RIGHT = 0x0008, IN_BUTTON1 = 0x0010,
    IN_PAUSE = 0x0100, IN_FASTER = 0x0200, IN_SLOWER = 0x4000,
};

static inline uint16_t camera_x(CpuState* cpu) { return jo_var16(cpu, JO_CAMERA); }
static inline uint16_t camera_y(CpuState* cpu) { return jo_var16(cpu, (uint16_t)(JO_CAMERA + 2)); }

// jo_player: one frame of the player's input, movement and actions.
void jo_268d(CpuState* cpu) {
    // MOV AX,[2A15h]; SUB AX,[2A07h]; SUB AX,[29F7h]; SUB AX,4;
    // MOV [2A0Bh],AX; MOV AX,[2A17h]; SUB AX,[2A09h]; SUB AX,[29F9h];
    // SUB AX,2Fh; MOV [2A0Dh],AX; CALL jo_read_input: the move that brings
    // the sprite to the world position (16-bit)
    cpu->cycles += 11;
    cpu->ax = (uint16_t)(jo_var16(cpu, JO_PLAYER_X) - jo_var16(cpu, JO_PLAYER_VIEW_X) - camera_x(cpu) - 4);
    jo_put16(cpu, JO_PLAYER_MOVE_X, cpu->ax);
    cpu->ax = (uint16_t)(jo_var16(cpu, JO_PLAYER_Y) - jo_var16(cpu, JO_PLAYER_VIEW_Y) - camera_y(cpu));
    cpu->ax = rt_flags_sub16(cpu, cpu->ax, 0x2F);
    jo_put16(cpu, JO_PLAYER_MOVE_Y, cpu->ax);
    RT_NEAR_CALL(cpu, jo_read_input, 0x26B2);
    // CALL jo_flush_keys / jo_speed_keys / jo_pause / jo_43d2
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_flush_keys, 0x26B5);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_speed_keys, 0x26B8);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_pause, 0x26BB);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_43d2, 0x26BE);
    // CMP byte [2A32h],1; JZ (no input)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_INPUT_LOCK), 1);
    if (!rt_je(cpu)) {
        // CMP byte [2A2Ah],1; JNZ (the stun)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_STAGE_CLEARED), 1);
        if (!rt_je(cpu)) goto stun;
    }
    // MOV word [2A90h],0
    cpu->cycles += 1;
    jo_put16(cpu, JO_INPUT, 0);
stun:
    // CMP byte [260Bh],0; JZ (the steps)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HURT), 0);
    if (!rt_je(cpu)) {
        // CMP word [29E0h],0Fh; JAE (held)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_HURT_TIMER), 0x0F);
        if (!rt_jae(cpu)) {
            // MOV byte [260Bh],0; JMP (the steps)
            cpu->cycles += 2;
            jo_put8(cpu, JO_PLAYER_HURT, 0);
        } else {
            // AND word [2A90h],FFF2h; MOV word [2A0Fh],8000h: left, right and
            // up dropped, the momentum held
            cpu->cycles += 2;
            jo_put16(cpu, JO_INPUT, rt_flags_szp16(cpu, (uint16_t)(jo_var16(cpu, JO_INPUT) & 0xFFF2)));
            jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
        }
    }
    // CALL jo_player_direction / jo_swing / jo_ground_speed /
    // jo_special_trigger / jo_player_jump / jo_attack
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_player_direction, 0x26F5);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_swing, 0x26F8);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_ground_speed, 0x26FB);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_special_trigger, 0x26FE);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_player_jump, 0x2701);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_attack, 0x2704);
    // CMP byte [2A32h],1; JZ (the doors)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_INPUT_LOCK), 1);
    if (!rt_je(cpu)) {
        // CMP byte [2A2Ah],1; JZ (the doors)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_STAGE_CLEARED), 1);
        if (!rt_je(cpu)) {
            // CALL jo_4358
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_4358, 0x2715);
        }
    }
    // CALL jo_check_doors / jo_player_collide / jo_limit_player_view /
    // jo_scroll_view / jo_update_shots / jo_sync_player_position; RET
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_check_doors, 0x2718);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_player_collide, 0x271B);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_limit_player_view, 0x271E);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_scroll_view, 0x2721);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_update_shots, 0x2724);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_sync_player_position, 0x2727);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_speed_keys: the slower key alone raises jo_frame_vsyncs up to 10, the
// faster key (alone or with it) lowers it down to 0, each change waiting for
// the release; both keys leave the input word.
void jo_2734(CpuState* cpu) {
    // MOV AX,[2A90h]; AND AX,4200h; JZ (the mask)
    cpu->cycles += 3;
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(jo_var16(cpu, JO_INPUT) & (IN_SLOWER | IN_FASTER)));
    if (!rt_je(cpu)) {
        // CMP AX,4000h; JNZ (faster)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->ax, IN_SLOWER);
        if (rt_je(cpu)) {
            // CMP word [2A8Ch],0Ah; JZ (the mask)
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, jo_var16(cpu, JO_FRAME_VSYNCS), 10);
            if (!rt_je(cpu)) {
                // INC word [2A8Ch]; CALL jo_wait_release
                cpu->cycles += 2;
                jo_put16(cpu, JO_FRAME_VSYNCS, rt_flags_inc16(cpu, jo_var16(cpu, JO_FRAME_VSYNCS)));
                RT_NEAR_CALL(cpu, jo_wait_release, 0x274F);
                // JMP (the mask)
                cpu->cycles += 1;
            }
        } else {
            // CMP word [2A8Ch],0; JZ (the mask)
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, jo_var16(cpu, JO_FRAME_VSYNCS), 0);
            if (!rt_je(cpu)) {
                // DEC word [2A8Ch]; CALL jo_wait_release
                cpu->cycles += 2;
                jo_put16(cpu, JO_FRAME_VSYNCS, rt_flags_dec16(cpu, jo_var16(cpu, JO_FRAME_VSYNCS)));
                RT_NEAR_CALL(cpu, jo_wait_release, 0x275F);
            }
        }
    }
    // AND word [2A90h],813Fh; RET
    cpu->cycles += 2;
    jo_put16(cpu, JO_INPUT, rt_flags_szp16(cpu, (uint16_t)(jo_var16(cpu, JO_INPUT) & 0x813F)));
    rt_ret(cpu, 0);
}

// jo_pause: with the pause key alone, waits for its release, a second press
// and that one's release; the machine runs at each turn of the waits.
void jo_2766(CpuState* cpu) {
    // CMP word [2A90h],0100h; JNZ (the end)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_INPUT), IN_PAUSE);
    if (rt_je(cpu)) {
        do {
            // CALL jo_read_input; OR AX,AX; JNZ (this wait)
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_read_input, 0x2771);
            cpu->cycles += 2;
            cpu->ax = rt_flags_szp16(cpu, cpu->ax);
            jo_poll(cpu, 0x2773);
        } while (!rt_je(cpu));
        do {
            // CALL jo_read_input; CMP AX,0100h; JNZ (this wait)
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_read_input, 0x2778);
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->ax, IN_PAUSE);
            jo_poll(cpu, 0x277B);
        } while (!rt_je(cpu));
        do {
            // CALL jo_read_input; OR AX,AX; JNZ (this wait)
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_read_input, 0x2780);
            cpu->cycles += 2;
            cpu->ax = rt_flags_szp16(cpu, cpu->ax);
            jo_poll(cpu, 0x2782);
        } while (!rt_je(cpu));
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_sync_player_position: world = view + camera + (4, 47); AX = world y.
void jo_2785(CpuState* cpu) {
    // MOV AX,[2A07h]; ADD AX,[29F7h]; ADD AX,4; MOV [2A15h],AX;
    // MOV AX,[2A09h]; ADD AX,[29F9h]; ADD AX,2Fh; MOV [2A17h],AX; RET
    cpu->cycles += 9;
    cpu->ax = (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_X) + camera_x(cpu) + 4);
    jo_put16(cpu, JO_PLAYER_X, cpu->ax);
    cpu->ax = (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_Y) + camera_y(cpu));
    cpu->ax = rt_flags_add16(cpu, cpu->ax, 0x2F);
    jo_put16(cpu, JO_PLAYER_Y, cpu->ax);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Direction handlers.

// The player's left edge on byte 2 of its map cell.
static void ladder_centre(CpuState* cpu) {
    // MOV AX,[29F7h]; ADD AX,[2A07h]; AND AX,FFFCh; OR AX,2; SUB AX,[29F7h];
    // MOV [2A07h],AX (the SUB's flags stay)
    cpu->cycles += 6;
    uint16_t cx = camera_x(cpu);
    const uint16_t cell = (uint16_t)(((uint16_t)(cx + jo_var16(cpu, JO_PLAYER_VIEW_X)) & 0xFFFC) | 2);
    cpu->ax = rt_flags_sub16(cpu, cell, cx);
    jo_put16(cpu, JO_PLAYER_VIEW_X, cpu->ax);
}

// MOV AL,[25FBh]; OR AL,AL; JZ (yes); CMP AL,FFh; JNZ (no): nonzero when no
// attack runs (phase 0, or FFh after one ended in the air).
static int no_attack(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_al(cpu, rt_flags_szp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK)));
    if (rt_je(cpu)) return 1;
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_al(cpu), 0xFF);
    return rt_je(cpu);
}

// jo_player_direction: the frame's direction state reset, a climbing player
// held and snapped to the ladder's middle, then the jump through the handler
// table at CS:35A5h (the handler's return goes back to the player routine).
void jo_35c5(CpuState* cpu) {
    // CMP byte [2601h],0; JZ (the attack)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_CLIMB_HOLD), 0);
    if (!rt_je(cpu)) {
        // MOV word [2A11h],8000h; MOV AX,[29F7h]; ADD AX,[2A07h];
        // AND AX,FFFCh; ADD AX,2; SUB AX,[29F7h]; MOV [2A07h],AX (the flags
        // go with the OR below)
        cpu->cycles += 7;
        jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x8000);
        cpu->ax = (uint16_t)((((uint16_t)(camera_x(cpu) + jo_var16(cpu, JO_PLAYER_VIEW_X)) & 0xFFFC) + 2) -
                             camera_x(cpu));
        jo_put16(cpu, JO_PLAYER_VIEW_X, cpu->ax);
    }
    // MOV byte [25FCh],0 without an attack: no second pose
    if (no_attack(cpu)) {
        cpu->cycles += 1;
        jo_put8(cpu, JO_PLAYER_ATTACK_UP, 0);
    }
    // MOV byte [2602h],0; CMP byte [2603h],1; JZ (the dispatch)
    cpu->cycles += 3;
    jo_put8(cpu, JO_NO_DIRECTION, 0);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_HEAD_BLOCKED), 1);
    if (!rt_je(cpu)) {
        // MOV byte [29F4h],0: room above and no attack, the player stands
        // up
        if (no_attack(cpu)) {
            cpu->cycles += 1;
            jo_put8(cpu, JO_PLAYER_CROUCH, 0);
        }
    }
    // MOV byte [260Ah],0; MOV byte [25F6h],0; MOV BX,[2A90h]; AND BX,0Fh;
    // SHL BX,1; JMP CS:[BX+35A5h]
    cpu->cycles += 6;
    jo_put8(cpu, JO_LOW_JUMP, 0);
    jo_put8(cpu, JO_PLAYER_WALKING, 0);
    cpu->bx = rt_shl16(cpu, (uint16_t)(jo_var16(cpu, JO_INPUT) & 0x0F), 1);
    rt_jump_indirect(cpu, jo_cs16(cpu, (uint16_t)(JO_DIRECTION_TABLE + cpu->bx)));
}

// jo_dir_none: no direction key.
void jo_3632(CpuState* cpu) {
    // MOV byte [2602h],1; MOV byte [25F6h],0; CMP byte [2601h],0; JZ (the RET)
    cpu->cycles += 4;
    jo_put8(cpu, JO_NO_DIRECTION, 1);
    jo_put8(cpu, JO_PLAYER_WALKING, 0);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_CLIMB_HOLD), 0);
    if (!rt_je(cpu)) {
        // MOV byte [2601h],4
        cpu->cycles += 1;
        jo_put8(cpu, JO_CLIMB_HOLD, 4);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_dir_right and jo_dir_left: the ladder's sideways part, then on the
// ground a walking step with the facing. Three NOPs stand before the facing
// call (its return lies three bytes further on than the instructions fill).
static void dir_sideways(CpuState* cpu, TranslatedFn ladder, uint16_t dir, TranslatedFn walk,
                         const uint16_t ret[3]) {
    // CALL (the ladder's side)
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, ladder, ret[0]);
    // CMP byte [29F6h],0; JNZ (the RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 0);
    if (rt_je(cpu)) {
        // MOV byte [25F6h],1; MOV AX,dir; NOP; NOP; NOP; CALL jo_set_facing
        cpu->cycles += 6;
        jo_put8(cpu, JO_PLAYER_WALKING, 1);
        cpu->ax = dir;
        RT_NEAR_CALL(cpu, jo_set_facing, ret[1]);
        // CALL (the walk)
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, walk, ret[2]);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void jo_364b(CpuState* cpu) {
    static const uint16_t ret[3] = {0x364E, 0x3663, 0x3666};
    dir_sideways(cpu, jo_ladder_right, 0x0001, jo_walk_right, ret);
}

void jo_3669(CpuState* cpu) {
    static const uint16_t ret[3] = {0x366C, 0x3681, 0x3684};
    dir_sideways(cpu, jo_ladder_left, 0xFFFF, jo_walk_left, ret);
}

// jo_dir_down_right, jo_dir_down_left: the facing, then jo_dir_down.
static void dir_down(CpuState* cpu, uint16_t dir, uint16_t facing_ret, uint16_t down_ret) {
    // MOV AX,dir; CALL jo_set_facing
    cpu->cycles += 2;
    cpu->ax = dir;
    RT_NEAR_CALL(cpu, jo_set_facing, facing_ret);
    // CALL jo_dir_down
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_dir_down, down_ret);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void jo_3687(CpuState* cpu) { dir_down(cpu, 0x0001, 0x368D, 0x3690); }
void jo_3693(CpuState* cpu) { dir_down(cpu, 0xFFFF, 0x3699, 0x369C); }

// jo_dir_up: a climb step up at a ladder, else the upward attack armed for
// a player standing still on the ground.
void jo_369f(CpuState* cpu) {
    // CMP byte [25FFh],0; JZ (other)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_LADDER_HERE), 0);
    if (!rt_je(cpu)) {
        // CMP byte [25FBh],0; JNZ (other)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK), 0);
        if (rt_je(cpu)) {
            ladder_centre(cpu);
            // MOV word [2A0Fh],8000h; MOV word [2A11h],7FFEh; XOR AX,AX;
            // MOV [2A0Bh],AX; MOV [2A0Dh],AX; MOV [25F3h],AX; MOV [2A2Eh],AX;
            // MOV [29F5h],AL; MOV [29F6h],AL; MOV byte [2601h],4;
            // INC byte [2600h]; CMP byte [2600h],0Ch; JB (the RET)
            cpu->cycles += 13;
            jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
            jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x7FFE);
            cpu->ax = 0;
            jo_put16(cpu, JO_PLAYER_MOVE_X, 0);
            jo_put16(cpu, JO_PLAYER_MOVE_Y, 0);
            jo_put16(cpu, JO_PLAYER_STEP, 0);
            jo_put16(cpu, JO_CONVEYOR_PUSH, 0);
            jo_put8(cpu, JO_JUMP_FLAG, 0);
            jo_put8(cpu, JO_PLAYER_AIRBORNE, 0);
            jo_put8(cpu, JO_CLIMB_HOLD, 4);
            jo_put8(cpu, JO_CLIMB_FRAME, (uint8_t)(jo_var8(cpu, JO_CLIMB_FRAME) + 1));
            rt_flags_cmp8(cpu, jo_var8(cpu, JO_CLIMB_FRAME), 12);
            if (!rt_jb(cpu)) {
                // MOV byte [2600h],0
                cpu->cycles += 1;
                jo_put8(cpu, JO_CLIMB_FRAME, 0);
            }
            // RET
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
    }
    // other: not attacking, on the ground, not crouching, walking or
    // skidding, and still: the upward attack armed.
    static const uint16_t not_one[4] = {JO_PLAYER_AIRBORNE, JO_PLAYER_CROUCH, JO_PLAYER_WALKING, JO_PLAYER_SKID};
    // CMP byte [25FBh],0; JNZ (the RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK), 0);
    if (rt_je(cpu)) {
        for (int i = 0; i < 4; i++) {
            // CMP byte [...],1; JZ (the RET)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, not_one[i]), 1);
            if (rt_je(cpu)) goto done;
        }
        // CMP word [2A0Fh],8000h; JNZ (the RET)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_X), 0x8000);
        if (rt_je(cpu)) {
            // MOV byte [25FCh],1
            cpu->cycles += 1;
            jo_put8(cpu, JO_PLAYER_ATTACK_UP, 1);
        }
    }
done:
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_dir_down: a climb step down on a ladder (not while rising), else off
// the ladder and, on the ground almost still, the low jump armed and a
// crouch.
void jo_374b(CpuState* cpu) {
    // MOV AL,0; CMP byte [29F5h],1; JZ (the test)
    cpu->cycles += 3;
    rt_set_al(cpu, 0);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_JUMP_FLAG), 1);
    if (!rt_je(cpu)) {
        // MOV AL,[2601h]
        cpu->cycles += 1;
        rt_set_al(cpu, jo_var8(cpu, JO_CLIMB_HOLD));
    }
    // OR AL,AL; JZ (off the ladder)
    cpu->cycles += 2;
    rt_set_al(cpu, rt_flags_szp8(cpu, rt_al(cpu)));
    if (!rt_je(cpu)) {
        // CMP byte [25FBh],0; JNZ (the RET)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK), 0);
        if (rt_je(cpu)) {
            ladder_centre(cpu);
            // MOV word [2A0Fh],8000h; MOV word [2A11h],8004h; XOR AX,AX;
            // MOV [2A0Bh],AX; MOV [2A0Dh],AX; MOV [25F3h],AX; MOV [29F6h],AL;
            // MOV byte [2601h],4; MOV byte [2600h],0Ah; CMP word [29EFh],1;
            // JZ (the RET)
            cpu->cycles += 11;
            jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
            jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x8004);
            cpu->ax = 0;
            jo_put16(cpu, JO_PLAYER_MOVE_X, 0);
            jo_put16(cpu, JO_PLAYER_MOVE_Y, 0);
            jo_put16(cpu, JO_PLAYER_STEP, 0);
            jo_put8(cpu, JO_PLAYER_AIRBORNE, 0);
            jo_put8(cpu, JO_CLIMB_HOLD, 4);
            jo_put8(cpu, JO_CLIMB_FRAME, 10);
            rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_FACING), 1);
            if (!rt_je(cpu)) {
                // MOV byte [2600h],4
                cpu->cycles += 1;
                jo_put8(cpu, JO_CLIMB_FRAME, 4);
            }
        }
        // RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV byte [2600h],FFh; MOV byte [2601h],0; CMP byte [29F6h],0;
    // JNZ (the RET)
    cpu->cycles += 4;
    jo_put8(cpu, JO_CLIMB_FRAME, 0xFF);
    jo_put8(cpu, JO_CLIMB_HOLD, 0);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 0);
    if (rt_je(cpu)) {
        // MOV AX,[2A0Fh]; CMP AX,7FF8h; JB (the RET)
        cpu->cycles += 3;
        cpu->ax = jo_var16(cpu, JO_PLAYER_SPEED_X);
        rt_flags_cmp16(cpu, cpu->ax, 0x7FF8);
        if (!rt_jb(cpu)) {
            // CMP AX,8008h; JA (the RET)
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->ax, 0x8008);
            if (!rt_ja(cpu)) {
                // MOV byte [260Ah],1; MOV AL,[25FBh]; OR AL,AL; JZ (crouch)
                cpu->cycles += 4;
                jo_put8(cpu, JO_LOW_JUMP, 1);
                rt_set_al(cpu, rt_flags_szp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK)));
                int crouch = rt_je(cpu);
                if (!crouch) {
                    // CMP AL,FFh; JNZ (the RET)
                    cpu->cycles += 2;
                    rt_flags_cmp8(cpu, rt_al(cpu), 0xFF);
                    crouch = rt_je(cpu);
                }
                if (crouch) {
                    // MOV byte [29F4h],1
                    cpu->cycles += 1;
                    jo_put8(cpu, JO_PLAYER_CROUCH, 1);
                }
            }
        }
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_walk_right and jo_walk_left: the walk sample, the ladder's sideways
// part, the facing and the swing push (both with AX = the direction), then
// the step on the screen; AX = the view x moved by one, DX = 1 after.
struct WalkCalls {
    TranslatedFn ladder;
    uint16_t dir;
    uint16_t ret[4];
};

static int walk_parts(CpuState* cpu, const WalkCalls* w) {
    // CALL jo_walk_sample
    cpu->cycles += 1;
    if (rt_near_call(cpu, jo_walk_sample, w->ret[0])) return 1;
    // CALL (the ladder's side)
    cpu->cycles += 1;
    if (rt_near_call(cpu, w->ladder, w->ret[1])) return 1;
    // MOV AX,dir; CALL jo_set_facing
    cpu->cycles += 2;
    cpu->ax = w->dir;
    if (rt_near_call(cpu, jo_set_facing, w->ret[2])) return 1;
    // CALL jo_swing_input
    cpu->cycles += 1;
    return rt_near_call(cpu, jo_swing_input, w->ret[3]);
}

void jo_37f6(CpuState* cpu) {
    static const WalkCalls w = {jo_ladder_left, 0xFFFF, {0x37F9, 0x37FC, 0x3802, 0x3805}};
    if (walk_parts(cpu, &w)) return;
    // MOV AX,[2A07h]; SUB AX,1; MOV DX,1; JNB (the step): the left edge of
    // the view keeps the player
    cpu->cycles += 4;
    cpu->ax = rt_flags_sub16(cpu, jo_var16(cpu, JO_PLAYER_VIEW_X), 1);
    cpu->dx = 1;
    if (!rt_jae(cpu)) {
        // MOV word [2A07h],0; RET
        cpu->cycles += 2;
        jo_put16(cpu, JO_PLAYER_VIEW_X, 0);
        rt_ret(cpu, 0);
        return;
    }
    // At rest or moving left, not attacking: one byte more to the left.
    // CMP word [2A0Bh],FFFFh; JAE (the RET)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X), 0xFFFF);
    if (!rt_jae(cpu)) {
        // CMP word [2A0Fh],8000h; JA (the RET)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_X), 0x8000);
        if (!rt_ja(cpu)) {
            // CMP byte [25FBh],0; JNZ (the RET)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK), 0);
            if (rt_je(cpu)) {
                // DEC word [2A0Bh]
                cpu->cycles += 1;
                jo_put16(cpu, JO_PLAYER_MOVE_X, rt_flags_dec16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X)));
            }
        }
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void jo_3833(CpuState* cpu) {
    static const WalkCalls w = {jo_ladder_right, 0x0001, {0x3836, 0x3839, 0x383F, 0x3842}};
    if (walk_parts(cpu, &w)) return;
    // MOV AX,[2A07h]; INC AX; MOV DX,1; CMP AX,48h; JB (the step): at the
    // right edge (view x 72) the player stops there
    cpu->cycles += 5;
    cpu->ax = (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_X) + 1);
    cpu->dx = 1;
    rt_flags_cmp16(cpu, cpu->ax, 72);
    if (!rt_jb(cpu)) {
        // MOV word [2A07h],48h; RET
        cpu->cycles += 2;
        jo_put16(cpu, JO_PLAYER_VIEW_X, 72);
        rt_ret(cpu, 0);
        return;
    }
    // At rest or moving right, not attacking, no step yet: one byte.
    // CMP word [2A0Bh],1; JAE (the RET)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X), 1);
    if (!rt_jae(cpu)) {
        // CMP word [2A0Fh],8000h; JB (the RET)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_X), 0x8000);
        if (!rt_jb(cpu)) {
            // CMP byte [25FBh],0; JNZ (the RET)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK), 0);
            if (rt_je(cpu)) {
                // INC word [2A0Bh]
                cpu->cycles += 1;
                jo_put16(cpu, JO_PLAYER_MOVE_X, rt_flags_inc16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X)));
            }
        }
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_walk_sample: the walk cycle runs without movement while the object
// signal is 1.
void jo_3872(CpuState* cpu) {
    // MOV byte [260Ch],0; CMP byte [2A85h],1; JNZ (the RET)
    cpu->cycles += 3;
    jo_put8(cpu, JO_WALK_SAMPLE_FLAG, 0);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_OBJECT_SIGNAL), 1);
    if (rt_je(cpu)) {
        // MOV byte [260Ch],1
        cpu->cycles += 1;
        jo_put8(cpu, JO_WALK_SAMPLE_FLAG, 1);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_ladder_right and jo_ladder_left: on a ladder, off the rope and not
// attacking, the facing and step turn to the side; without the first button
// the hold counts down.
static void ladder_side(CpuState* cpu, uint16_t dir) {
    static const uint16_t tests[3] = {JO_PLAYER_HOOKED, JO_CLIMB_HOLD, JO_PLAYER_ATTACK};
    for (int i = 0; i < 3; i++) {
        // CMP byte [2A34h],0; JNZ / CMP byte [2601h],0; JZ /
        // CMP byte [25FBh],0; JNZ (the RET)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, tests[i]), 0);
        if (rt_je(cpu) == (i == 1)) goto done;
    }
    // MOV word [29EFh],dir; MOV word [25F3h],dir; MOV AX,[2A90h];
    // AND AX,0010h; JNZ (the RET)
    cpu->cycles += 5;
    jo_put16(cpu, JO_PLAYER_FACING, dir);
    jo_put16(cpu, JO_PLAYER_STEP, dir);
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(jo_var16(cpu, JO_INPUT) & IN_BUTTON1));
    if (rt_je(cpu)) {
        // DEC byte [2601h]
        cpu->cycles += 1;
        jo_put8(cpu, JO_CLIMB_HOLD, rt_flags_dec8(cpu, jo_var8(cpu, JO_CLIMB_HOLD)));
    }
done:
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void jo_3884(CpuState* cpu) { ladder_side(cpu, 0x0001); }
void jo_38b2(CpuState* cpu) { ladder_side(cpu, 0xFFFF); }

// jo_set_facing: AX = 1 right, FFFFh left; not on the rope, in the air or
// during an attack.
void jo_38e0(CpuState* cpu) {
    // CMP byte [2A34h],0; JNZ (the RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HOOKED), 0);
    if (rt_je(cpu)) {
        // CMP byte [29F6h],1; JZ (the RET)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 1);
        if (!rt_je(cpu)) {
            // CMP byte [25FBh],0; JNZ (the RET)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK), 0);
            if (rt_je(cpu)) {
                // MOV [29EFh],AX; MOV [25F3h],AX
                cpu->cycles += 2;
                jo_put16(cpu, JO_PLAYER_FACING, cpu->ax);
                jo_put16(cpu, JO_PLAYER_STEP, cpu->ax);
            }
        }
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_swing_input: AX = the pressed side; on the rope a push against the
// swing near the bottom of its arc (74h-8Ch) slows it. DX = AX AND 8000h,
// CX = the swing's sign after the compare.
void jo_38fc(CpuState* cpu) {
    // CMP byte [2608h],1; JNZ (the RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_WAS_SWINGING), 1);
    if (rt_je(cpu)) {
        // MOV DX,AX; AND DX,8000h; MOV CX,[2A3Ch]; AND CX,8000h; CMP CX,DX;
        // JZ (the RET)
        cpu->cycles += 6;
        cpu->dx = (uint16_t)(cpu->ax & 0x8000);
        cpu->cx = (uint16_t)(jo_var16(cpu, JO_SWING_SPEED) & 0x8000);
        rt_flags_cmp16(cpu, cpu->cx, cpu->dx);
        if (!rt_je(cpu)) {
            // CMP byte [2A37h],74h; JB (the RET)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, JO_SWING_ANGLE), 0x74);
            if (!rt_jb(cpu)) {
                // CMP byte [2A37h],8Ch; JA (the RET)
                cpu->cycles += 2;
                rt_flags_cmp8(cpu, jo_var8(cpu, JO_SWING_ANGLE), 0x8C);
                if (!rt_ja(cpu)) {
                    // SUB [2A3Ch],AX
                    cpu->cycles += 1;
                    jo_put16(cpu, JO_SWING_SPEED, rt_flags_sub16(cpu, jo_var16(cpu, JO_SWING_SPEED), cpu->ax));
                }
            }
        }
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Jump.

// jo_player_jump: a jump on a new press of the jump button from the ground
// or a ladder, the air control, and the extra strength used up. AX, BX, DX
// changed.
void jo_346f(CpuState* cpu) {
    // TEST byte [2A90h],10h; JNZ (rope)
    cpu->cycles += 2;
    rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, JO_INPUT) & IN_BUTTON1));
    if (rt_je(cpu)) {
        // MOV byte [2609h],0: the button let go
        cpu->cycles += 1;
        jo_put8(cpu, JO_JUMP_LATCH, 0);
    }
    // rope: CMP byte [2A34h],0; JNZ (exit)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HOOKED), 0);
    if (!rt_je(cpu)) goto exit;
    // CMP byte [2601h],0; JNZ (climbing)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_CLIMB_HOLD), 0);
    if (rt_je(cpu)) {
        // CMP byte [25F5h],0; JZ (exit): no support
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_GROUNDED), 0);
        if (rt_je(cpu)) goto exit;
        // CMP byte [2603h],1; JZ (exit): no room above
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_HEAD_BLOCKED), 1);
        if (rt_je(cpu)) goto exit;
        // CMP byte [29F6h],1; JNZ (start)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 1);
        if (rt_je(cpu)) {
            // MOV byte [29F4h],0; MOV AX,[25F3h]; MOV [2A0Bh],AX;
            // CMP word [2A11h],8000h; JB (exit): the air speed is the move
            cpu->cycles += 5;
            jo_put8(cpu, JO_PLAYER_CROUCH, 0);
            cpu->ax = jo_var16(cpu, JO_PLAYER_STEP);
            jo_put16(cpu, JO_PLAYER_MOVE_X, cpu->ax);
            rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_Y), 0x8000);
            if (!rt_jb(cpu)) {
                // MOV byte [29F5h],0; JMP (exit): no longer rising
                cpu->cycles += 2;
                jo_put8(cpu, JO_JUMP_FLAG, 0);
            }
            goto exit;
        }
    } else {
        // climbing: CMP word [2A0Bh],0; JZ (exit)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X), 0);
        if (rt_je(cpu)) goto exit;
    }
    // start: CMP byte [2609h],0; JNZ (exit)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_JUMP_LATCH), 0);
    if (!rt_je(cpu)) goto exit;
    // TEST byte [2A90h],10h; JNZ (go)
    cpu->cycles += 2;
    rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, JO_INPUT) & IN_BUTTON1));
    if (!rt_je(cpu)) goto go;
exit:
    // MOV word [2A13h],0; RET
    cpu->cycles += 2;
    jo_put16(cpu, JO_JUMP_BOOST, 0);
    rt_ret(cpu, 0);
    return;
go:
    // MOV byte [2609h],1; MOV byte [29F4h],0; CALL jo_push_clear
    cpu->cycles += 3;
    jo_put8(cpu, JO_JUMP_LATCH, 1);
    jo_put8(cpu, JO_PLAYER_CROUCH, 0);
    RT_NEAR_CALL(cpu, jo_push_clear, 0x34E1);
    // CMP byte [2601h],0; JZ (held)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_CLIMB_HOLD), 0);
    if (!rt_je(cpu)) {
        // MOV AX,[29EFh]; MOV [25F3h],AX; MOV byte [25F6h],1;
        // MOV byte [260Ah],1: off the ladder with the facing
        cpu->cycles += 4;
        cpu->ax = jo_var16(cpu, JO_PLAYER_FACING);
        jo_put16(cpu, JO_PLAYER_STEP, cpu->ax);
        jo_put8(cpu, JO_PLAYER_WALKING, 1);
        jo_put8(cpu, JO_LOW_JUMP, 1);
    }
    // held: MOV AL,[2601h]; MOV byte [2601h],0; CMP byte [25FBh],0;
    // JNZ (done)
    cpu->cycles += 4;
    rt_set_al(cpu, jo_var8(cpu, JO_CLIMB_HOLD));
    jo_put8(cpu, JO_CLIMB_HOLD, 0);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK), 0);
    if (!rt_je(cpu)) goto done;
    // OR AL,AL; JNZ (takeoff)
    cpu->cycles += 2;
    rt_set_al(cpu, rt_flags_szp8(cpu, rt_al(cpu)));
    if (rt_je(cpu)) {
        // MOV BX,[2A0Fh]; CMP BX,8000h; JZ (takeoff)
        cpu->cycles += 3;
        cpu->bx = jo_var16(cpu, JO_PLAYER_SPEED_X);
        rt_flags_cmp16(cpu, cpu->bx, 0x8000);
        if (!rt_je(cpu)) {
            // SUB BX,8000h; XOR BX,[29EFh]; JS (done): skidding against the
            // facing, no jump
            cpu->cycles += 3;
            cpu->bx = rt_flags_szp16(cpu, (uint16_t)((cpu->bx - 0x8000) ^ jo_var16(cpu, JO_PLAYER_FACING)));
            if (rt_js(cpu)) goto done;
        }
    }
    // takeoff: MOV byte [29F5h],1; MOV byte [29F6h],1; MOV DX,7FF3h;
    // CMP byte [25F6h],1; JNZ (ladder)
    cpu->cycles += 5;
    jo_put8(cpu, JO_JUMP_FLAG, 1);
    jo_put8(cpu, JO_PLAYER_AIRBORNE, 1);
    cpu->dx = 0x7FF3;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_WALKING), 1);
    if (rt_je(cpu)) {
        // MOV AX,[2A0Fh]; CMP AX,7FF8h; JB (walk)
        cpu->cycles += 3;
        cpu->ax = jo_var16(cpu, JO_PLAYER_SPEED_X);
        rt_flags_cmp16(cpu, cpu->ax, 0x7FF8);
        int fast = rt_jb(cpu);
        if (!fast) {
            // CMP AX,8008h; JBE (ladder)
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->ax, 0x8008);
            fast = !rt_jbe(cpu);
        }
        if (fast) {
            // walk: MOV DX,7FF7h
            cpu->cycles += 1;
            cpu->dx = 0x7FF7;
        }
    }
    // ladder: CMP byte [260Ah],1; JNZ (boost)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_LOW_JUMP), 1);
    if (rt_je(cpu)) {
        // MOV DX,7FF7h
        cpu->cycles += 1;
        cpu->dx = 0x7FF7;
    }
    // boost: SUB DX,[2A13h]; MOV [2A11h],DX
    cpu->cycles += 2;
    cpu->dx = rt_flags_sub16(cpu, cpu->dx, jo_var16(cpu, JO_JUMP_BOOST));
    jo_put16(cpu, JO_PLAYER_SPEED_Y, cpu->dx);
done:
    // MOV word [2A13h],0; RET
    cpu->cycles += 2;
    jo_put16(cpu, JO_JUMP_BOOST, 0);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Ground speed.

// Speeds whose quotient by 8 leaves the signed byte (beyond about 1023
// units either way, which only a host service can store) are divided in 16
// bits; the first of them in a run is logged.

// jo_ground_speed: the walking push as acceleration, the skid with its
// sound, friction, and the speed as this frame's movement.
void jo_2d46(CpuState* cpu) {
    // MOV byte [25F7h],0; CMP byte [2A34h],0; JNZ (out)
    cpu->cycles += 3;
    jo_put8(cpu, JO_PLAYER_FULL_SPEED, 0);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HOOKED), 0);
    if (rt_je(cpu)) {
        // CMP byte [2601h],0; JNZ (out)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_CLIMB_HOLD), 0);
        if (rt_je(cpu)) {
            // CMP byte [29F6h],1; JNZ (go)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 1);
            if (!rt_je(cpu)) goto go;
        }
    }
    // out: RET (on the rope, on a ladder or in the air)
    cpu->cycles += 1;
    rt_ret(cpu, 0);
    return;
go:
    // CMP byte [25F6h],0; JZ (the skid)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_WALKING), 0);
    if (!rt_je(cpu)) {
        // MOV AX,[2A0Fh]; ADD AX,[2A0Bh]; CMP AX,7FF1h; JB (the skid): the
        // walking step taken while it keeps the momentum within 7FF1h-800Fh
        cpu->cycles += 4;
        cpu->ax = (uint16_t)(jo_var16(cpu, JO_PLAYER_SPEED_X) + jo_var16(cpu, JO_PLAYER_MOVE_X));
        rt_flags_cmp16(cpu, cpu->ax, 0x7FF1);
        if (!rt_jb(cpu)) {
            // CMP AX,800Fh; JA (the skid)
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->ax, 0x800F);
            if (!rt_ja(cpu)) {
                // MOV [2A0Fh],AX
                cpu->cycles += 1;
                jo_put16(cpu, JO_PLAYER_SPEED_X, cpu->ax);
            }
        }
    }
    // skid: MOV DL,[25F8h]; MOV byte [25F8h],0; CMP word [2A0Fh],8000h;
    // JNZ (the sign)
    cpu->cycles += 4;
    rt_set_dl(cpu, jo_var8(cpu, JO_PLAYER_SKID));
    jo_put8(cpu, JO_PLAYER_SKID, 0);
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_X), 0x8000);
    if (rt_je(cpu)) {
        // RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV AX,[2A0Fh]; SUB AX,8000h; XOR AX,[29EFh]; JS (against): the
    // momentum's sign against the facing's
    cpu->cycles += 4;
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)((jo_var16(cpu, JO_PLAYER_SPEED_X) - 0x8000) ^
                                             jo_var16(cpu, JO_PLAYER_FACING)));
    if (!rt_js(cpu)) {
        // MOV byte [25FAh],0; OR DL,DL; JZ (same)
        cpu->cycles += 3;
        jo_put8(cpu, JO_PLAYER_SKID_SOUND, 0);
        rt_set_dl(cpu, rt_flags_szp8(cpu, rt_dl(cpu)));
        if (!rt_je(cpu)) {
            // MOV word [2A0Fh],8000h: a finished skid ends the momentum
            cpu->cycles += 1;
            jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
        }
        // same: CMP byte [25F6h],1; JZ (the move)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_WALKING), 1);
        if (rt_je(cpu)) goto move;
        // JMP (friction)
        cpu->cycles += 1;
    } else {
        // against: MOV byte [25F8h],1; CMP byte [25FAh],1; JZ (friction)
        cpu->cycles += 3;
        jo_put8(cpu, JO_PLAYER_SKID, 1);
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_SKID_SOUND), 1);
        if (!rt_je(cpu)) {
            // MOV AX,[2A0Fh]; CMP AX,7FF8h; JB (the sound)
            cpu->cycles += 3;
            cpu->ax = jo_var16(cpu, JO_PLAYER_SPEED_X);
            rt_flags_cmp16(cpu, cpu->ax, 0x7FF8);
            int sound = rt_jb(cpu);
            if (!sound) {
                // CMP AX,8008h; JBE (friction)
                cpu->cycles += 2;
                rt_flags_cmp16(cpu, cpu->ax, 0x8008);
                sound = !rt_jbe(cpu);
            }
            if (sound) {
                // PUSH BX; PUSH DX; MOV BX,10h; MOV DH,0; CALL jo_play_effect
                cpu->cycles += 5;
                if (jo_effect_saved_uncounted(cpu, 0x10, 0x2DD5)) return;
                // POP DX; POP BX; MOV byte [25FAh],1: once per skid
                cpu->cycles += 3;
                jo_put8(cpu, JO_PLAYER_SKID_SOUND, 1);
            }
        }
    }
    // friction: MOV AX,[2A0Fh]; CMP AX,8000h; JZ (the move)
    cpu->cycles += 3;
    cpu->ax = jo_var16(cpu, JO_PLAYER_SPEED_X);
    rt_flags_cmp16(cpu, cpu->ax, 0x8000);
    if (!rt_je(cpu)) {
        // JB (up)
        cpu->cycles += 1;
        if (!rt_jb(cpu)) {
            // DEC AX; JMP (store)
            cpu->cycles += 2;
            cpu->ax = rt_flags_dec16(cpu, cpu->ax);
        } else {
            // up: INC AX
            cpu->cycles += 1;
            cpu->ax = rt_flags_inc16(cpu, cpu->ax);
        }
        // store: MOV [2A0Fh],AX
        cpu->cycles += 1;
        jo_put16(cpu, JO_PLAYER_SPEED_X, cpu->ax);
    }
move:
    // CMP byte [25F8h],1; JZ (apply)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_SKID), 1);
    if (rt_je(cpu)) goto apply;
    // CMP word [2A0Bh],0; JZ (apply)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X), 0);
    if (rt_je(cpu)) goto apply;
    // MOV byte [25F7h],1; CMP word [2A0Fh],7FF8h; JZ (apply)
    cpu->cycles += 3;
    jo_put8(cpu, JO_PLAYER_FULL_SPEED, 1);
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_X), 0x7FF8);
    if (rt_je(cpu)) goto apply;
    // CMP word [2A0Fh],8008h; JZ (apply)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_X), 0x8008);
    if (rt_je(cpu)) goto apply;
    // MOV byte [25F7h],0; TEST byte [29F7h],1; JZ (apply)
    cpu->cycles += 3;
    jo_put8(cpu, JO_PLAYER_FULL_SPEED, 0);
    rt_flags_szp8(cpu, (uint8_t)(camera_x(cpu) & 1));
    if (rt_je(cpu)) goto apply;
    // RET: an odd camera x and no other reason, no displacement
    cpu->cycles += 1;
    rt_ret(cpu, 0);
    return;
apply:
    // MOV byte [25F9h],0; MOV AX,[2A0Fh]; SUB AX,8000h; MOV CL,8; IDIV CL;
    // CBW; OR AX,AX; JNZ (add)
    cpu->cycles += 8;
    jo_put8(cpu, JO_PLAYER_CREEP, 0);
    cpu->ax = (uint16_t)(jo_var16(cpu, JO_PLAYER_SPEED_X) - 0x8000);
    rt_set_cl(cpu, 8);
    {
        const int16_t v = (int16_t)cpu->ax;
        if (v / 8 > 127 || v / 8 < -128) {
            // A quotient the byte cannot hold (beyond about 1023 units
            // either way, which only a host service can store) is taken
            // from a 16-bit division; logged once a run.
            if (!jo_once_logs.wide_speed) {
                jo_once_logs.wide_speed = 1;
                rt_log("JO.EXE: player x speed %04x is beyond the byte quotient; divided in 16 bits",
                       jo_var16(cpu, JO_PLAYER_SPEED_X));
            }
            cpu->ax = (uint16_t)(int16_t)(v / 8);
        } else {
            rt_idiv8(cpu, rt_cl(cpu));
            rt_cbw(cpu);
        }
    }
    cpu->ax = rt_flags_szp16(cpu, cpu->ax);
    if (rt_je(cpu)) {
        // MOV byte [25F9h],1
        cpu->cycles += 1;
        jo_put8(cpu, JO_PLAYER_CREEP, 1);
    }
    // add: ADD [2A0Bh],AX; MOV AX,[2A0Fh]; CMP AX,800Eh; JA (double)
    cpu->cycles += 4;
    jo_put16(cpu, JO_PLAYER_MOVE_X, rt_flags_add16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X), cpu->ax));
    cpu->ax = jo_var16(cpu, JO_PLAYER_SPEED_X);
    rt_flags_cmp16(cpu, cpu->ax, 0x800E);
    int dash = rt_ja(cpu);
    if (!dash) {
        // CMP AX,7FF1h; JA (the end)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->ax, 0x7FF1);
        dash = !rt_ja(cpu);
    }
    if (dash) {
        // double: SHL word [25F3h],1: 15 units or more either way
        cpu->cycles += 1;
        jo_put16(cpu, JO_PLAYER_STEP, rt_shl16(cpu, jo_var16(cpu, JO_PLAYER_STEP), 1));
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
