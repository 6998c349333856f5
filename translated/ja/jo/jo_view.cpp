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

// One axis of the scrolling: the camera follows a move up (left) while the
// view position is below `up_below`, a move down (right) while it is above
// `down_above`, within 0 and (map cells - screen cells) x cell size.
struct ScrollAxis {
    uint16_t pan, view, move, camera, map_cells;
    uint16_t up_below, down_above, screen_cells, cell;
};
static const ScrollAxis axis_x = {JO_PAN_X, JO_PLAYER_VIEW_X, JO_PLAYER_MOVE_X, JO_CAMERA, JO_MAP_WIDTH,
                                  32, 40, 20, 4};
static const ScrollAxis axis_y = {JO_PAN_Y, JO_PLAYER_VIEW_Y, JO_PLAYER_MOVE_Y, (uint16_t)(JO_CAMERA + 2),
                                  JO_MAP_HEIGHT, 65, 112, 12, 16};

// True when the camera took the move; otherwise the move is the player's
// on the screen (the camera set to 0 when it was short of a move up).
static int scroll_axis(CpuState* cpu, const ScrollAxis* a) {
    cpu->cycles += 4;
    if (jo_var8(cpu, a->pan) != 0) return 0;
    uint16_t v = jo_var16(cpu, a->view), mv = jo_var16(cpu, a->move), cam = jo_var16(cpu, a->camera);
    if (v < a->up_below && (mv & 0x8000)) {
        cpu->cycles += 4;
        int takes = cam >= (uint16_t)(0 - mv);
        jo_put16(cpu, a->camera, takes ? (uint16_t)(cam + mv) : 0);
        return takes;
    }
    cpu->cycles += 3;
    if (v > a->down_above && mv <= 0x8000) {
        cpu->cycles += 6;
        uint16_t limit = (uint16_t)((jo_var16(cpu, a->map_cells) - a->screen_cells) * a->cell);
        if ((uint16_t)(cam + mv) < limit) {
            jo_put16(cpu, a->camera, (uint16_t)(cam + mv));
            return 1;
        }
    }
    return 0;
}

// jo_scroll_view: the frame's move scrolls the camera inside the scroll
// windows, else moves the player on the screen (the ceiling 50 lines above
// the view and the bottom line hold him).
void jo_334d(CpuState* cpu) {
    if (!scroll_axis(cpu, &axis_x)) {
        cpu->cycles += 4;
        uint16_t vx = (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_X) + jo_var16(cpu, JO_PLAYER_MOVE_X));
        if (vx > 0xFFF7) vx = 0;
        jo_put16(cpu, JO_PLAYER_VIEW_X, vx);
    }
    // Above the view the player moves on the screen.
    cpu->cycles += 2;
    if (jo_var16(cpu, JO_PLAYER_VIEW_Y) > 0x8000 || !scroll_axis(cpu, &axis_y)) {
        cpu->cycles += 4;
        uint16_t mv = jo_var16(cpu, JO_PLAYER_MOVE_Y);
        uint16_t vy = (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_Y) + mv);
        if (mv & 0x8000) {
            if (vy >= 0x8000 && vy <= VIEW_CEILING) {
                cpu->cycles += 2;
                vy = VIEW_CEILING;
                jo_put16(cpu, JO_PLAYER_MOVE_Y, 0);
            }
            jo_put16(cpu, JO_PLAYER_VIEW_Y, vy);
        } else {
            jo_put16(cpu, JO_PLAYER_VIEW_Y, vy);
            if (vy >= VIEW_BOTTOM && vy <= 0x8000) {
                cpu->cycles += 3;
                jo_put16(cpu, JO_PLAYER_VIEW_Y, VIEW_BOTTOM);
                jo_put16(cpu, JO_PLAYER_MOVE_Y, 0);
                RT_NEAR_CALL(cpu, jo_stop_fall, 0x343D);
            }
        }
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_limit_player_view: the ceiling, the fall out of the bottom line, and
// the left and right edges (which stop the x speed).
void jo_32b0(CpuState* cpu) {
    cpu->cycles += 4;
    uint16_t vy = jo_var16(cpu, JO_PLAYER_VIEW_Y), my = jo_var16(cpu, JO_PLAYER_MOVE_Y);
    if (my & 0x8000) {
        cpu->cycles += 3;
        if ((vy & 0x8000) && vy <= VIEW_CEILING) {
            jo_put16(cpu, JO_PLAYER_VIEW_Y, VIEW_CEILING);
            jo_put16(cpu, JO_PLAYER_MOVE_Y, 0);
        }
    } else {
        cpu->cycles += 4;
        uint16_t to = (uint16_t)(vy + my);
        if (vy <= 0x8000 && to >= VIEW_BOTTOM && to <= 0x8000) {
            cpu->cycles += 3;
            jo_put16(cpu, JO_PLAYER_VIEW_Y, VIEW_BOTTOM);
            jo_put16(cpu, JO_PLAYER_MOVE_Y, 0);
            RT_NEAR_CALL(cpu, jo_player_fall_out, 0x32F2);
        }
    }
    cpu->cycles += 3;
    uint16_t vx = jo_var16(cpu, JO_PLAYER_VIEW_X), mx = jo_var16(cpu, JO_PLAYER_MOVE_X);
    if (mx != 0 && !(mx & 0x8000)) {
        cpu->cycles += 3;
        if ((uint16_t)(vx + mx) > VIEW_RIGHT_END) {
            cpu->cycles += 3;
            jo_put16(cpu, JO_PLAYER_VIEW_X, VIEW_RIGHT_END);
            jo_put16(cpu, JO_PLAYER_MOVE_X, 0);
            jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
        }
    } else if (mx & 0x8000) {
        cpu->cycles += 3;
        if (vx < (uint16_t)(0 - mx)) {
            cpu->cycles += 3;
            jo_put16(cpu, JO_PLAYER_VIEW_X, 0);
            jo_put16(cpu, JO_PLAYER_MOVE_X, 0);
            jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
        }
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_player_fall_out: the life ends (unless the stage is cleared) and the
// player's motion state is reset; the shots are freed.
void jo_3a08(CpuState* cpu) {
    cpu->cycles += 2;
    if (jo_var8(cpu, JO_STAGE_CLEARED) != 1) {
        // MOV AL,0; CALL jo_set_health; MOV byte [25F0h],0
        cpu->cycles += 3;
        jo_set_al(cpu, 0);
        RT_NEAR_CALL(cpu, jo_set_health, 0x3A14);
        jo_put8(cpu, JO_PLAYER_POSE, 0);
    }
    cpu->cycles += 15;
    jo_put16(cpu, JO_PLAYER_FACING, 1);
    jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
    jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x8000);
    jo_put16(cpu, JO_PLAYER_MOVE_X, 0);
    jo_put16(cpu, JO_PLAYER_MOVE_Y, 0);
    jo_put16(cpu, JO_PLAYER_STEP, 0);
    static const uint16_t flags[] = {JO_PLAYER_AIRBORNE, JO_JUMP_FLAG, JO_PLAYER_CROUCH,
                                     JO_PLAYER_WALKING, JO_PLAYER_SKID, JO_PLAYER_CREEP,
                                     JO_PLAYER_ATTACK, JO_PLAYER_ATTACK_UP};
    for (uint16_t f : flags) jo_put8(cpu, f, 0);
    RT_NEAR_CALL(cpu, jo_clear_shots, 0x3A67);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_stop_fall: the vertical speed to rest, except a fall during a jump.
// No general register changes.
void jo_329a(CpuState* cpu) {
    cpu->cycles += 4;
    if (!(jo_var16(cpu, JO_PLAYER_SPEED_Y) > 0x8000 && jo_var8(cpu, JO_JUMP_FLAG) == 1))
        jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x8000);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Pan and shake.

// jo_view_step: one byte or line of each pan towards its target (the player
// keeps his world position), then one frame of the shake.
void jo_53d0(CpuState* cpu) {
    cpu->cycles += 2;
    if (jo_var8(cpu, JO_PAN_HOLD) != 1) {
        cpu->cycles += 4;
        uint16_t cx = camera_x(cpu), tx = jo_var16(cpu, JO_PAN_TARGET_X);
        if (jo_var8(cpu, JO_PAN_X) != 0 && tx != cx) {
            cpu->cycles += 3;
            int d = tx < cx ? 1 : -1;
            set_camera_x(cpu, (uint16_t)(cx - d));
            jo_put16(cpu, JO_PLAYER_VIEW_X, (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_X) + d));
        }
        cpu->cycles += 4;
        uint16_t cy = camera_y(cpu), ty = jo_var16(cpu, JO_PAN_TARGET_Y);
        if (jo_var8(cpu, JO_PAN_Y) != 0 && ty != cy) {
            cpu->cycles += 3;
            if (ty < cy) {
                set_camera_y(cpu, (uint16_t)(cy - 1));
                jo_put16(cpu, JO_PLAYER_VIEW_Y, (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_Y) + 1));
            } else {
                set_camera_y(cpu, (uint16_t)(cy + 1));
                uint16_t vy = (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_Y) - 1);
                jo_put16(cpu, JO_PLAYER_VIEW_Y, vy);
                // Carried off the top of the view: the life ends.
                if (vy & 0x8000) jo_put8(cpu, JO_HEALTH, 0);
            }
        }
    }
    cpu->cycles += 2;
    uint8_t n = jo_var8(cpu, JO_SHAKE_FRAMES);
    if (n != 0) {
        cpu->cycles += 5;
        n = rt_flags_dec8(cpu, n);
        jo_put8(cpu, JO_SHAKE_FRAMES, n);
        jo_put16(cpu, JO_VIEW_OFFSET_Y, jo_var16(cpu, (uint16_t)(JO_SHAKE_TABLE + 2 * n)));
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
    jo_put8(cpu, JO_SHAKE_FRAMES, jo_dl(cpu));
    jo_service_leave(cpu);
}

// jo_5360: DL = jo_pan_x, DH = jo_pan_y.
void jo_5360(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 2;
    jo_set_dl(cpu, jo_var8(cpu, JO_PAN_X));
    jo_set_dh(cpu, jo_var8(cpu, JO_PAN_Y));
    jo_service_leave(cpu);
}
