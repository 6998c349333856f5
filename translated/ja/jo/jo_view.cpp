// The view: the frame's movement as scrolling of the camera or as movement
// on the screen, the player's screen limits, the fall out of the view and
// the stop of a vertical motion; the camera pan and the screen shake with
// the pan and shake services.
#include "translated/ja/jo/jo.h"

static inline uint16_t camera_x(CpuState* cpu) { return jo_var16(cpu, JO_CAMERA); }
static inline uint16_t camera_y(CpuState* cpu) { return jo_var16(cpu, (uint16_t)(JO_CAMERA + 2)); }
static inline void set_camera_x(CpuState* cpu, uint16_t v) { jo_put16(cpu, JO_CAMERA, v); }
static inline void set_camera_y(CpuState* cpu, uint16_t v) { jo_put16(cpu, (uint16_t)(JO_CAMERA + 2), v); }

enum : uint16_t {
    VIEW_RIGHT_END = 72,   // the player is 8 bytes wide
    VIEW_BOTTOM = 192,     // the bottom line of the view
    VIEW_CEILING = 0xFFCE, // 50 lines above the view
    JO_VIEW_OFFSET_Y = JO_VIEW_OFFSET + 2,
};

// One axis of the scroll: the camera takes the frame's move when the player
// stands in the low window moving back (down to the camera's 0) or in the
// high window moving on (up to the map's end less the view). The y axis
// tests its low window with JA, the x axis with JAE; the map's end is
// (size - margin) << shift, in the instructions SUB and the shifts.
struct ScrollAxis {
    uint16_t view, move, camera, map_size;
    uint16_t low, high; // CMP AX,low; JA/JAE .high ... CMP AX,high; JBE .screen
    uint16_t margin;
    uint8_t shift;
    uint8_t low_ja;     // 1: the low test is JA (y), 0: JAE (x)
    uint8_t head_count; // instructions of the block that loads DX
};

static const ScrollAxis SCROLL_X = {JO_PLAYER_VIEW_X, JO_PLAYER_MOVE_X, JO_CAMERA, JO_MAP_WIDTH, 0x20, 0x28, 20, 2,
                                    0, 4};
static const ScrollAxis SCROLL_Y = {JO_PLAYER_VIEW_Y, JO_PLAYER_MOVE_Y, (uint16_t)(JO_CAMERA + 2), JO_MAP_HEIGHT,
                                    0x40, 0x70, 12, 4, 1, 3};

// 1 when the camera took the move (the caller then jumps on), 0 when the
// move is left to the screen. AX, DX and the flags as the instructions
// leave them.
static int scroll_axis(CpuState* cpu, const ScrollAxis* a) {
    // (x: MOV AX,[2A07h];) MOV DX,move; CMP AX,low; JAE/JA .high
    cpu->cycles += a->head_count;
    cpu->ax = jo_var16(cpu, a->view);
    cpu->dx = jo_var16(cpu, a->move);
    rt_flags_cmp16(cpu, cpu->ax, a->low);
    if (!(a->low_ja ? rt_ja(cpu) : rt_jae(cpu))) {
        // TEST DX,DX; JNS .high
        cpu->cycles += 2;
        rt_flags_szp16(cpu, cpu->dx);
        if (!rt_jns(cpu)) {
            // MOV AX,DX; NEG AX; CMP [camera],AX; JB .zero
            cpu->cycles += 4;
            cpu->ax = rt_flags_neg16(cpu, cpu->dx);
            rt_flags_cmp16(cpu, jo_var16(cpu, a->camera), cpu->ax);
            if (!rt_jb(cpu)) {
                // ADD [camera],DX; JMP .y (x) / RET (y)
                cpu->cycles += 2;
                jo_put16(cpu, a->camera, rt_flags_add16(cpu, jo_var16(cpu, a->camera), cpu->dx));
                return 1;
            }
            // .zero: MOV word [camera],0; JMP .screen
            cpu->cycles += 2;
            jo_put16(cpu, a->camera, 0);
            return 0;
        }
    }
    // .high: CMP AX,high; JBE .screen
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, a->high);
    if (rt_jbe(cpu)) return 0;
    // TEST DX,DX; JS .screen
    cpu->cycles += 2;
    rt_flags_szp16(cpu, cpu->dx);
    if (rt_js(cpu)) return 0;
    // MOV AX,map_size; SUB AX,margin; SHL AX,1 (shift times); ADD DX,[camera];
    // CMP DX,AX; JAE .screen
    cpu->cycles += 5u + a->shift;
    cpu->ax = (uint16_t)((uint16_t)(jo_var16(cpu, a->map_size) - a->margin) << a->shift);
    cpu->dx = (uint16_t)(cpu->dx + jo_var16(cpu, a->camera));
    rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
    if (rt_jae(cpu)) return 0;
    // MOV [camera],DX; JMP .y (x) / RET (y)
    cpu->cycles += 2;
    jo_put16(cpu, a->camera, cpu->dx);
    return 1;
}

// jo_scroll_view: the frame's move scrolls the camera inside the scroll
// windows (x below 20h moving left or above 28h moving right; y at most
// 40h moving up or above 70h moving down, never from above the view),
// else moves the player on the screen (the ceiling 50 lines above the view
// and the bottom line hold him). A pan lock on an axis leaves that axis to
// the screen. A move of 8000h counts as negative on both sides. AX, DX
// changed.
void jo_334d(CpuState* cpu) {
    // CMP byte [2A26h],0; JNZ .move_x
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PAN_X), 0);
    if (rt_je(cpu) && scroll_axis(cpu, &SCROLL_X)) goto y;
    // .move_x: MOV AX,[2A07h]; ADD AX,[2A0Bh]; CMP AX,FFF7h; JBE .set_x
    cpu->cycles += 4;
    cpu->ax = (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_X) + jo_var16(cpu, JO_PLAYER_MOVE_X));
    rt_flags_cmp16(cpu, cpu->ax, 0xFFF7);
    if (!rt_jbe(cpu)) {
        // XOR AX,AX (a small negative x)
        cpu->cycles += 1;
        cpu->ax = rt_flags_szp16(cpu, 0);
    }
    // .set_x: MOV [2A07h],AX
    cpu->cycles += 1;
    jo_put16(cpu, JO_PLAYER_VIEW_X, cpu->ax);
y:
    // CMP byte [2A27h],0; JNZ .move_y
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PAN_Y), 0);
    if (rt_je(cpu)) {
        // MOV AX,[2A09h]; CMP AX,8000h; JA .move_y
        cpu->cycles += 3;
        cpu->ax = jo_var16(cpu, JO_PLAYER_VIEW_Y);
        rt_flags_cmp16(cpu, cpu->ax, 0x8000);
        if (!rt_ja(cpu) && scroll_axis(cpu, &SCROLL_Y)) {
            rt_ret(cpu, 0);
            return;
        }
    }
    // .move_y: MOV DX,[2A0Dh]; TEST DX,DX; JNS .fall
    cpu->cycles += 3;
    cpu->dx = rt_flags_szp16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_Y));
    if (!rt_jns(cpu)) {
        // MOV AX,DX; NEG AX; SUB [2A09h],AX; MOV AX,[2A09h]; TEST AX,AX;
        // JNS .end
        cpu->cycles += 6;
        cpu->ax = (uint16_t)(0 - cpu->dx);
        jo_put16(cpu, JO_PLAYER_VIEW_Y, (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_Y) - cpu->ax));
        cpu->ax = rt_flags_szp16(cpu, jo_var16(cpu, JO_PLAYER_VIEW_Y));
        if (!rt_jns(cpu)) {
            // CMP AX,FFCEh; JA .end
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->ax, VIEW_CEILING);
            if (!rt_ja(cpu)) {
                // MOV word [2A09h],FFCEh; MOV word [2A0Dh],0; RET
                cpu->cycles += 3;
                jo_put16(cpu, JO_PLAYER_VIEW_Y, VIEW_CEILING);
                jo_put16(cpu, JO_PLAYER_MOVE_Y, 0);
                rt_ret(cpu, 0);
                return;
            }
        }
    } else {
        // .fall: ADD [2A09h],DX; MOV AX,[2A09h]; CMP AX,C0h; JB .end
        cpu->cycles += 4;
        jo_put16(cpu, JO_PLAYER_VIEW_Y, (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_Y) + cpu->dx));
        cpu->ax = jo_var16(cpu, JO_PLAYER_VIEW_Y);
        rt_flags_cmp16(cpu, cpu->ax, VIEW_BOTTOM);
        if (!rt_jb(cpu)) {
            // CMP AX,8000h; JA .end
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->ax, 0x8000);
            if (!rt_ja(cpu)) {
                // MOV word [2A09h],C0h; MOV word [2A0Dh],0; CALL jo_stop_fall
                cpu->cycles += 3;
                jo_put16(cpu, JO_PLAYER_VIEW_Y, VIEW_BOTTOM);
                jo_put16(cpu, JO_PLAYER_MOVE_Y, 0);
                RT_NEAR_CALL(cpu, jo_stop_fall, 0x344E);
            }
        }
    }
    // .end: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_limit_player_view: the ceiling, the fall out of the bottom line, and
// the left and right edges (which stop the x speed). AX, DX changed.
void jo_32b0(CpuState* cpu) {
    // MOV DX,[2A0Dh]; TEST DX,DX; JNS .down
    cpu->cycles += 3;
    cpu->dx = rt_flags_szp16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_Y));
    if (!rt_jns(cpu)) {
        // MOV AX,[2A09h]; TEST AX,AX; JNS .x
        cpu->cycles += 3;
        cpu->ax = rt_flags_szp16(cpu, jo_var16(cpu, JO_PLAYER_VIEW_Y));
        if (!rt_jns(cpu)) {
            // CMP AX,FFCEh; JA .x
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->ax, VIEW_CEILING);
            if (!rt_ja(cpu)) {
                // MOV word [2A09h],FFCEh; MOV word [2A0Dh],0; JMP .x
                cpu->cycles += 3;
                jo_put16(cpu, JO_PLAYER_VIEW_Y, VIEW_CEILING);
                jo_put16(cpu, JO_PLAYER_MOVE_Y, 0);
            }
        }
    } else {
        // .down: MOV AX,[2A09h]; CMP AX,8000h; JA .x
        cpu->cycles += 3;
        cpu->ax = jo_var16(cpu, JO_PLAYER_VIEW_Y);
        rt_flags_cmp16(cpu, cpu->ax, 0x8000);
        if (!rt_ja(cpu)) {
            // ADD AX,DX; CMP AX,C0h; JB .x
            cpu->cycles += 3;
            cpu->ax = (uint16_t)(cpu->ax + cpu->dx);
            rt_flags_cmp16(cpu, cpu->ax, VIEW_BOTTOM);
            if (!rt_jb(cpu)) {
                // CMP AX,8000h; JA .x
                cpu->cycles += 2;
                rt_flags_cmp16(cpu, cpu->ax, 0x8000);
                if (!rt_ja(cpu)) {
                    // MOV word [2A09h],C0h; MOV word [2A0Dh],0; CALL jo_player_fall_out
                    cpu->cycles += 3;
                    jo_put16(cpu, JO_PLAYER_VIEW_Y, VIEW_BOTTOM);
                    jo_put16(cpu, JO_PLAYER_MOVE_Y, 0);
                    RT_NEAR_CALL(cpu, jo_player_fall_out, 0x32F5);
                }
            }
        }
    }
    // .x: MOV DX,[2A0Bh]; TEST DX,DX; JZ .end
    cpu->cycles += 3;
    cpu->dx = rt_flags_szp16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X));
    if (!rt_jz(cpu)) {
        int stop = 0;
        // JS .left
        cpu->cycles += 1;
        if (!rt_js(cpu)) {
            // MOV AX,[2A07h]; ADD AX,DX; CMP AX,48h; JBE .end
            cpu->cycles += 4;
            cpu->ax = (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_X) + cpu->dx);
            rt_flags_cmp16(cpu, cpu->ax, VIEW_RIGHT_END);
            if (!rt_jbe(cpu)) {
                // MOV word [2A07h],48h; JMP .stop
                cpu->cycles += 2;
                jo_put16(cpu, JO_PLAYER_VIEW_X, VIEW_RIGHT_END);
                stop = 1;
            }
        } else {
            // .left: MOV AX,DX; NEG AX; CMP [2A07h],AX; JAE .end
            cpu->cycles += 4;
            cpu->ax = rt_flags_neg16(cpu, cpu->dx);
            rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_VIEW_X), cpu->ax);
            if (!rt_jae(cpu)) {
                // MOV word [2A07h],0
                cpu->cycles += 1;
                jo_put16(cpu, JO_PLAYER_VIEW_X, 0);
                stop = 1;
            }
        }
        if (stop) {
            // .stop: MOV word [2A0Bh],0; MOV word [2A0Fh],8000h
            cpu->cycles += 2;
            jo_put16(cpu, JO_PLAYER_MOVE_X, 0);
            jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
        }
    }
    // .end: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_player_fall_out: the life ends (unless the stage is cleared) and the
// player's motion state is reset; the shots are freed. AX changed.
void jo_3a08(CpuState* cpu) {
    // CMP byte [2A2Ah],1; JZ .keep
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_STAGE_CLEARED), 1);
    if (!rt_je(cpu)) {
        // MOV AL,0; CALL jo_set_health
        cpu->cycles += 2;
        rt_set_al(cpu, 0);
        RT_NEAR_CALL(cpu, jo_set_health, 0x3A14);
        // MOV byte [25F0h],0
        cpu->cycles += 1;
        jo_put8(cpu, JO_PLAYER_POSE, 0);
    }
    // .keep: fourteen MOVs; CALL jo_clear_shots
    cpu->cycles += 15;
    jo_put16(cpu, JO_PLAYER_FACING, 1);
    jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
    jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x8000);
    jo_put16(cpu, JO_PLAYER_MOVE_X, 0);
    jo_put16(cpu, JO_PLAYER_MOVE_Y, 0);
    jo_put8(cpu, JO_PLAYER_AIRBORNE, 0);
    jo_put16(cpu, JO_PLAYER_STEP, 0);
    static const uint16_t flags[] = {JO_JUMP_FLAG, JO_PLAYER_CROUCH, JO_PLAYER_WALKING, JO_PLAYER_SKID,
                                     JO_PLAYER_CREEP, JO_PLAYER_ATTACK, JO_PLAYER_ATTACK_UP};
    for (uint16_t f : flags) jo_put8(cpu, f, 0);
    RT_NEAR_CALL(cpu, jo_clear_shots, 0x3A68);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_stop_fall: the vertical speed to rest, except a fall during a jump.
// No general register changes.
void jo_329a(CpuState* cpu) {
    // CMP word [2A11h],8000h; JBE (rest)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_Y), 0x8000);
    if (!rt_jbe(cpu)) {
        // CMP byte [29F5h],1; JZ (the RET)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_JUMP_FLAG), 1);
        if (rt_je(cpu)) goto done;
    }
    // rest: MOV word [2A11h],8000h
    cpu->cycles += 1;
    jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x8000);
done:
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Pan and shake.

// One axis of the camera step: CMP byte [lock],0; JE (next); MOV AX,[target];
// CMP AX,[camera]; JE (next); JB (towards lower): DEC [camera]; INC [sprite];
// else INC [camera]; DEC [sprite]; then JMP (next), or on the y axis JNS
// (next) with the life ended when the sprite went above the view (MOV byte
// [29E2h],0; JMP).
static void pan_axis(CpuState* cpu, uint16_t lock, uint16_t target, uint16_t camera, uint16_t sprite, int y) {
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, lock), 0);
    if (rt_je(cpu)) return;
    cpu->cycles += 3;
    cpu->ax = jo_var16(cpu, target);
    jo_cmp16(cpu, cpu->ax, jo_var16(cpu, camera));
    if (rt_je(cpu)) return;
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        cpu->cycles += 2;
        jo_put16(cpu, camera, jo_dec16(cpu, jo_var16(cpu, camera)));
        jo_put16(cpu, sprite, jo_inc16(cpu, jo_var16(cpu, sprite)));
        return;
    }
    cpu->cycles += 3;
    jo_put16(cpu, camera, jo_inc16(cpu, jo_var16(cpu, camera)));
    jo_put16(cpu, sprite, jo_dec16(cpu, jo_var16(cpu, sprite)));
    if (y && rt_js(cpu)) {
        cpu->cycles += 2;
        jo_put8(cpu, JO_HEALTH, 0);
    }
}

// jo_view_step: one byte or line of each locked pan towards its target
// (the player keeps his world position), then one frame of the shake. AX
// and SI changed; the flags of its last test.
void jo_53d0(CpuState* cpu) {
    // CMP byte [2A25h],1; JE (the shake)
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_PAN_HOLD), 1);
    if (!rt_je(cpu)) {
        pan_axis(cpu, JO_PAN_X, JO_PAN_TARGET_X, JO_CAMERA, JO_PLAYER_VIEW_X, 0);
        pan_axis(cpu, JO_PAN_Y, JO_PAN_TARGET_Y, (uint16_t)(JO_CAMERA + 2), JO_PLAYER_VIEW_Y, 1);
    }
    // CMP byte [2A83h],0; JE (RET)
    cpu->cycles += 2;
    jo_cmp8(cpu, jo_var8(cpu, JO_SHAKE_FRAMES), 0);
    if (!rt_je(cpu)) {
        // DEC byte [2A83h]; MOV AL,[2A83h]; XOR AH,AH; MOV SI,AX; SHL SI,1;
        // ADD SI,29B6h; MOV AX,[SI]; MOV [29FDh],AX
        cpu->cycles += 8;
        jo_put8(cpu, JO_SHAKE_FRAMES, jo_dec8(cpu, jo_var8(cpu, JO_SHAKE_FRAMES)));
        rt_set_al(cpu, jo_var8(cpu, JO_SHAKE_FRAMES));
        rt_set_ah(cpu, jo_logic8(cpu, 0));
        cpu->si = cpu->ax;
        cpu->si = rt_shl16(cpu, cpu->si, 1);
        cpu->si = jo_add16(cpu, cpu->si, JO_SHAKE_TABLE);
        cpu->ax = jo_var16(cpu, cpu->si);
        jo_put16(cpu, (uint16_t)(JO_VIEW_OFFSET + 2), cpu->ax);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_pan_x_stop, jo_pan_y_stop: the target is the camera, the pan off (AX
// changed). jo_pan_x_to, jo_pan_y_to: AX = the target, the pan on.
static void pan_stop(CpuState* cpu, uint16_t camera, uint16_t target, uint16_t flag) {
    cpu->cycles += 4;
    cpu->ax = jo_var16(cpu, camera);
    jo_put16(cpu, target, cpu->ax);
    jo_put8(cpu, flag, 0);
    rt_ret(cpu, 0);
}

static void pan_to(CpuState* cpu, uint16_t target, uint16_t flag) {
    cpu->cycles += 3;
    jo_put16(cpu, target, cpu->ax);
    jo_put8(cpu, flag, 1);
    rt_ret(cpu, 0);
}

void jo_545c(CpuState* cpu) { pan_stop(cpu, JO_CAMERA, JO_PAN_TARGET_X, JO_PAN_X); }
void jo_5468(CpuState* cpu) { pan_to(cpu, JO_PAN_TARGET_X, JO_PAN_X); }
void jo_5471(CpuState* cpu) { pan_stop(cpu, (uint16_t)(JO_CAMERA + 2), JO_PAN_TARGET_Y, JO_PAN_Y); }
void jo_547d(CpuState* cpu) { pan_to(cpu, JO_PAN_TARGET_Y, JO_PAN_Y); }

// jo_start_shake: DL = the frames of shake.
void jo_52ec(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 1;
    jo_put8(cpu, JO_SHAKE_FRAMES, rt_dl(cpu));
    jo_service_leave(cpu);
}

// jo_5360: DL = jo_pan_x, DH = jo_pan_y.
void jo_5360(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 2;
    rt_set_dl(cpu, jo_var8(cpu, JO_PAN_X));
    rt_set_dh(cpu, jo_var8(cpu, JO_PAN_Y));
    jo_service_leave(cpu);
}
