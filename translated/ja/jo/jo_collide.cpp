// The player against the map: the collision step (feet, head and sides,
// with the push that climbs a low step), the solid probe of a map point,
// the push state, the doors and the map attribute lookup; the tile lookup,
// the conveyors, the climbing and deadly-cell tests and the stage timer.
#include "translated/ja/jo/jo.h"

static inline uint16_t map_seg(CpuState* cpu) { return (uint16_t)(cpu->load_seg + JO_SEG_MAP); }
static inline uint16_t camera_x(CpuState* cpu) { return jo_var16(cpu, JO_CAMERA); }
static inline uint16_t camera_y(CpuState* cpu) { return jo_var16(cpu, (uint16_t)(JO_CAMERA + 2)); }

enum : uint16_t {
    MAP_TILES = 4,          // the tile grid behind the map's 4-byte header
    SAVED_MAP = 0x7804,     // the saved copy of the map in the same region
    DOOR_RECORD = 6,
    DOOR_RECORDS = 64,
};

// The cell's offset in a grid that begins at `grid`: grid + (y >> 4) x
// width + (x >> 2), 16-bit, the product from an unsigned multiply.
static uint16_t cell_offset(CpuState* cpu, uint16_t grid, uint16_t x, uint16_t y) {
    uint16_t width = jo_var16(cpu, JO_MAP_WIDTH);
    return (uint16_t)(grid + (uint16_t)((uint32_t)(y >> 4) * width) + (x >> 2));
}

static inline uint16_t attr_grid(CpuState* cpu) { return (uint16_t)(MAP_TILES + jo_var16(cpu, JO_MAP_CELLS)); }
static inline uint16_t attr_end(CpuState* cpu) { return (uint16_t)(MAP_TILES + 2 * jo_var16(cpu, JO_MAP_CELLS)); }

// ---------------------------------------------------------------------------
// Probes.

// jo_probe_solid: CX = map x, DX = map y; AX non-zero when the point lies in
// a solid quarter of its cell or in a platform. Nothing is solid above the
// map. CX, DX and SI are kept.
void jo_3928(CpuState* cpu) {
    cpu->cycles += 2;
    if (cpu->dx & 0x8000) {
        cpu->cycles += 2;
        cpu->ax = rt_flags_szp16(cpu, 0);
        rt_ret(cpu, 0);
        return;
    }
    // The quarter's bit: 8 left upper, 4 right upper, 2 left lower, 1 right
    // lower.
    cpu->cycles += 14;
    unsigned qx = (cpu->cx >> 1) & 1, qy = (cpu->dx >> 3) & 1;
    uint8_t mask = (uint8_t)(8 >> (qx + 2 * qy));
    uint16_t at = cell_offset(cpu, attr_grid(cpu), cpu->cx, cpu->dx);
    uint8_t v = at < attr_end(cpu) ? (uint8_t)(jo_read8(cpu, map_seg(cpu), at) & mask) : 0;
    cpu->ax = rt_flags_szp16(cpu, v);
    // CALL jo_probe_platforms; RET
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_probe_platforms, 0x398B);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_map_attr_at: CX = map x, DX = map y; AX = the cell's attribute byte
// (AH 0), AX = 0 with ZF set above the map, 0 past the grid. SI = the
// byte's offset; BX, CX, DX, DI and DS are kept.
void jo_3cd7(CpuState* cpu) {
    // CMP DX,8000h; JBE
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->dx, 0x8000);
    if (rt_ja(cpu)) {
        // XOR AX,AX; RET
        cpu->cycles += 2;
        cpu->ax = rt_flags_szp16(cpu, 0);
        rt_ret(cpu, 0);
        return;
    }
    // PUSH DS; PUSH DX; PUSH CX; MOV AX,[2A93h]; SHR DX,4; MUL DX;
    // SHR CX,2; ADD AX,CX; MOV CX,[2A97h]; ADD AX,CX; ADD AX,4; MOV SI,AX;
    // SHL CX,1; ADD CX,4; MOV AX,L+5B59h; MOV DS,AX; XOR AX,AX; CMP SI,CX;
    // JAE
    cpu->cycles += 19;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->cx);
    cpu->ax = jo_var16(cpu, JO_MAP_WIDTH);
    cpu->dx = rt_shr16(cpu, cpu->dx, 4);
    rt_mul16(cpu, cpu->dx);
    cpu->cx = rt_shr16(cpu, cpu->cx, 2);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, cpu->cx);
    cpu->cx = jo_var16(cpu, JO_MAP_CELLS);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, cpu->cx);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, MAP_TILES);
    cpu->si = cpu->ax;
    cpu->cx = rt_shl16(cpu, cpu->cx, 1);
    cpu->cx = rt_flags_add16(cpu, cpu->cx, MAP_TILES);
    cpu->ax = map_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->ax = rt_flags_szp16(cpu, 0);
    rt_flags_cmp16(cpu, cpu->si, cpu->cx);
    if (rt_jb(cpu)) {
        // MOV AL,[SI]
        cpu->cycles += 1;
        jo_set_al(cpu, jo_read8(cpu, cpu->ds, cpu->si));
    }
    // POP CX; POP DX; POP DS; RET
    cpu->cycles += 4;
    cpu->cx = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_4336: AL = the tile number of the cell at (CX, DX), no range check. DS,
// SI, CX and DX kept; AH changed.
void jo_4336(CpuState* cpu) {
    cpu->cycles += 12;
    uint16_t at = cell_offset(cpu, MAP_TILES, cpu->cx, cpu->dx);
    cpu->ax = map_seg(cpu);
    jo_set_al(cpu, jo_read8(cpu, cpu->ax, at));
    rt_ret(cpu, 0);
}

// jo_43b5: AL = a tile number; conveyor tiles set the push (FDh-FFh right,
// F7h-F9h left), the others leave it.
void jo_43b5(CpuState* cpu) {
    cpu->cycles += 4;
    uint8_t t = jo_al(cpu);
    if (t >= 0xFD) {
        cpu->cycles += 1;
        jo_put16(cpu, JO_CONVEYOR_PUSH, 1);
    } else if (t >= 0xF7 && t <= 0xF9) {
        cpu->cycles += 3;
        jo_put16(cpu, JO_CONVEYOR_PUSH, 0xFFFF);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The push of the conveyor under the point (x, y): jo_4336, then jo_43b5.
static int conveyor_probe(CpuState* cpu, uint16_t x, uint16_t y, uint16_t ret_tile, uint16_t ret_push) {
    cpu->cycles += 4;
    cpu->cx = x;
    cpu->dx = y;
    if (rt_near_call(cpu, jo_4336, ret_tile)) return 1;
    return rt_near_call(cpu, jo_43b5, ret_push);
}

// jo_4358: on the frames of even parity the conveyor under either foot
// (none on opposite conveyors) pushes the player a byte. All registers kept.
void jo_4358(CpuState* cpu) {
    cpu->cycles += 5;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->dx);
    if (jo_var8(cpu, JO_CONVEYORS_ON) != 0) {
        cpu->cycles += 3;
        jo_put16(cpu, JO_CONVEYOR_PUSH, 0);
        if (jo_var8(cpu, JO_FRAME_PARITY) == 0) {
            uint16_t px = jo_var16(cpu, JO_PLAYER_X), py = jo_var16(cpu, JO_PLAYER_Y);
            if (conveyor_probe(cpu, (uint16_t)(px - 3), (uint16_t)(py + 1), 0x4374, 0x4377)) return;
            cpu->cycles += 1;
            uint16_t left = jo_var16(cpu, JO_CONVEYOR_PUSH);
            px = jo_var16(cpu, JO_PLAYER_X);
            py = jo_var16(cpu, JO_PLAYER_Y);
            if (conveyor_probe(cpu, (uint16_t)(px + 2), (uint16_t)(py + 1), 0x4389, 0x438C)) return;
            cpu->cycles += 4;
            if ((uint16_t)(left + jo_var16(cpu, JO_CONVEYOR_PUSH)) == 0)
                jo_put16(cpu, JO_CONVEYOR_PUSH, 0);
            else if (left != 0)
                jo_put16(cpu, JO_CONVEYOR_PUSH, left);
        }
        cpu->cycles += 2;
        jo_put16(cpu, JO_PLAYER_MOVE_X,
                 rt_flags_add16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X), jo_var16(cpu, JO_CONVEYOR_PUSH)));
    }
    cpu->cycles += 4;
    cpu->dx = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_43d2: the climbing test at the player's point (20 lines above his
// feet, never on a cell's first byte). AL and the zero flag: climbable.
void jo_43d2(CpuState* cpu) {
    cpu->cycles += 4;
    jo_put8(cpu, JO_LADDER_HERE, 0);
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(jo_var16(cpu, JO_PLAYER_X) & 3));
    if (rt_je(cpu)) {
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 5;
    jo_put8(cpu, JO_LADDER_HERE, 1);
    cpu->cx = jo_var16(cpu, JO_PLAYER_X);
    cpu->dx = (uint16_t)(jo_var16(cpu, JO_PLAYER_Y) - 20);
    RT_NEAR_CALL(cpu, jo_map_attr_at, 0x43EA);
    cpu->cycles += 2;
    jo_set_al(cpu, rt_flags_szp8(cpu, (uint8_t)(jo_al(cpu) & 0x20)));
    if (rt_je(cpu)) {
        // Not climbable: off the ladder (MOVs keep the flags).
        cpu->cycles += 3;
        jo_put8(cpu, JO_LADDER_HERE, 0);
        jo_put8(cpu, JO_CLIMB_HOLD, 0);
        jo_put8(cpu, JO_CLIMB_FRAME, 0xFF);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_42cd: a deadly cell at the player's head or body ends the life, unless
// he is on the rope or the hurt timer runs. All registers kept.
void jo_42cd(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CMP byte [2A34h],0; JNZ (the end)
    cpu->cycles += 5;
    jo_save_all(cpu);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HOOKED), 0);
    if (rt_je(cpu)) {
        // MOV BL,0; MOV CX,[2A15h]; SUB CX,2; MOV DX,[2A17h]; SUB DX,6;
        // CALL jo_map_attr_at
        cpu->cycles += 6;
        jo_set_bl(cpu, 0);
        cpu->cx = rt_flags_sub16(cpu, jo_var16(cpu, JO_PLAYER_X), 2);
        cpu->dx = rt_flags_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 6);
        RT_NEAR_CALL(cpu, jo_map_attr_at, 0x42EA);
        // OR BL,AL; ADD CX,3; CALL jo_map_attr_at
        cpu->cycles += 3;
        jo_set_bl(cpu, rt_flags_szp8(cpu, (uint8_t)(jo_bl(cpu) | jo_al(cpu))));
        cpu->cx = rt_flags_add16(cpu, cpu->cx, 3);
        RT_NEAR_CALL(cpu, jo_map_attr_at, 0x42F2);
        // OR BL,AL; MOV DX,[2A17h]; SUB DX,18h; CMP byte [29F4h],1; JZ;
        // SUB DX,0Eh
        cpu->cycles += 5;
        jo_set_bl(cpu, rt_flags_szp8(cpu, (uint8_t)(jo_bl(cpu) | jo_al(cpu))));
        cpu->dx = rt_flags_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 0x18);
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_CROUCH), 1);
        if (!rt_je(cpu)) {
            cpu->cycles += 1;
            cpu->dx = rt_flags_sub16(cpu, cpu->dx, 0x0E);
        }
        // SUB CX,3; CALL jo_map_attr_at
        cpu->cycles += 2;
        cpu->cx = rt_flags_sub16(cpu, cpu->cx, 3);
        RT_NEAR_CALL(cpu, jo_map_attr_at, 0x430B);
        // OR BL,AL; ADD CX,3; CALL jo_map_attr_at
        cpu->cycles += 3;
        jo_set_bl(cpu, rt_flags_szp8(cpu, (uint8_t)(jo_bl(cpu) | jo_al(cpu))));
        cpu->cx = rt_flags_add16(cpu, cpu->cx, 3);
        RT_NEAR_CALL(cpu, jo_map_attr_at, 0x4313);
        // OR BL,AL; TEST BL,80h; JZ (the end)
        cpu->cycles += 3;
        jo_set_bl(cpu, rt_flags_szp8(cpu, (uint8_t)(jo_bl(cpu) | jo_al(cpu))));
        rt_flags_szp8(cpu, (uint8_t)(jo_bl(cpu) & 0x80));
        if (!rt_je(cpu)) {
            // CMP word [29E0h],0; JNZ (the end)
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_HURT_TIMER), 0);
            if (rt_je(cpu)) {
                // MOV AL,0; CALL jo_set_health
                cpu->cycles += 2;
                jo_set_al(cpu, 0);
                RT_NEAR_CALL(cpu, jo_set_health, 0x4326);
            }
        }
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// PUSH BX; PUSH DX; MOV BX,n; MOV DH,0; CALL jo_play_effect; POP DX; POP BX:
// FM effect n, BX and DX kept. Nonzero when the call returned elsewhere.
int jo_effect_keeping_bx_dx(CpuState* cpu, uint8_t n, uint16_t ret) {
    cpu->cycles += 5;
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->dx);
    cpu->bx = n;
    jo_set_dh(cpu, 0);
    if (rt_near_call(cpu, jo_play_effect, ret)) return 1;
    cpu->cycles += 2;
    cpu->dx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    return 0;
}

// jo_4286: the stage timer: the tick of the time stop, the warning from 800
// frames down, and the life's end at 0; stopped once the stage is cleared.
// AX changed.
void jo_4286(CpuState* cpu) {
    // CMP byte [2A33h],1; JNZ
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_TIME_STOP), 1);
    if (rt_je(cpu)) {
        // MOV AX,[2A3Fh]; TEST AL,0Fh; JNZ
        cpu->cycles += 3;
        cpu->ax = jo_var16(cpu, JO_SPECIAL_TIMER);
        rt_flags_szp8(cpu, (uint8_t)(jo_al(cpu) & 0x0F));
        if (rt_je(cpu) && jo_effect_keeping_bx_dx(cpu, 0x26, 0x429E)) return;
    }
    // CMP byte [2A2Ah],1; JZ (RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_STAGE_CLEARED), 1);
    if (!rt_je(cpu)) {
        // MOV AX,[29ECh]; CMP AX,320h; JA
        cpu->cycles += 3;
        cpu->ax = jo_var16(cpu, JO_GAUGE);
        rt_flags_cmp16(cpu, cpu->ax, 800);
        if (!rt_ja(cpu)) {
            // TEST AL,0Fh; JNZ
            cpu->cycles += 2;
            rt_flags_szp8(cpu, (uint8_t)(jo_al(cpu) & 0x0F));
            if (rt_je(cpu) && jo_effect_keeping_bx_dx(cpu, 0x27, 0x42BD)) return;
        }
        // DEC word [29ECh]; JNZ (RET)
        cpu->cycles += 2;
        jo_put16(cpu, JO_GAUGE, rt_flags_dec16(cpu, jo_var16(cpu, JO_GAUGE)));
        if (rt_je(cpu)) {
            // MOV byte [29E2h],0
            cpu->cycles += 1;
            jo_put8(cpu, JO_HEALTH, 0);
        }
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Doors.

// jo_open_door: DS:SI = a DoorRecord; with an item of its kind held, one is
// used, the door marked open and its three cells made passable in both map
// copies. AX, DX and DI changed; ES kept.
void jo_2eec(CpuState* cpu) {
    cpu->cycles += 5;
    uint8_t kind = jo_var8(cpu, (uint16_t)(cpu->si + 5));
    uint16_t count_at = (uint16_t)(JO_ITEM_COUNTS + kind);
    if (jo_var8(cpu, count_at) == 0) {
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 2;
    jo_put8(cpu, count_at, rt_flags_dec8(cpu, jo_var8(cpu, count_at)));
    jo_put8(cpu, (uint16_t)(cpu->si + 4), 0);
    cpu->cycles += 10;
    jo_push16(cpu, cpu->es);
    cpu->es = map_seg(cpu);
    uint16_t width = jo_var16(cpu, JO_MAP_WIDTH);
    uint32_t product = (uint32_t)jo_var16(cpu, (uint16_t)(cpu->si + 2)) * width;
    cpu->dx = (uint16_t)(product >> 16);
    cpu->di = (uint16_t)(attr_grid(cpu) + (uint16_t)product + jo_var16(cpu, cpu->si));
    for (int row = 0; row < 3; row++) {
        cpu->cycles += 3;
        uint16_t at = (uint16_t)(cpu->di + row * width);
        jo_write8(cpu, cpu->es, at, (uint8_t)(jo_read8(cpu, cpu->es, at) & 0xF0));
        at = (uint16_t)(at + SAVED_MAP);
        jo_write8(cpu, cpu->es, at, (uint8_t)(jo_read8(cpu, cpu->es, at) & 0xF0));
    }
    cpu->cycles += 1;
    cpu->es = jo_pop16(cpu);
    if (jo_effect_keeping_bx_dx(cpu, 17, 0x2F4D)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_check_doors: a player almost still, or moved without walking, on the
// ground and not skidding opens the closed doors at the point he moves into.
void jo_2e65(CpuState* cpu) {
    cpu->cycles += 6;
    if (jo_var16(cpu, JO_PLAYER_MOVE_X) == 0 || jo_var8(cpu, JO_PLAYER_AIRBORNE) == 1 ||
        jo_var8(cpu, JO_PLAYER_SKID) == 1) {
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 6;
    uint16_t sx = jo_var16(cpu, JO_PLAYER_SPEED_X);
    if (sx != 0x7FFF && sx != 0x8000 && sx != 0x8001 && jo_var8(cpu, JO_PLAYER_WALKING) == 1) {
        rt_ret(cpu, 0);
        return;
    }
    // The test point in cells.
    cpu->cycles += 9;
    cpu->cx = (uint16_t)(jo_var16(cpu, JO_PLAYER_X) + jo_var16(cpu, JO_PLAYER_MOVE_X));
    if (jo_var16(cpu, JO_PLAYER_FACING) != 1) cpu->cx = (uint16_t)(cpu->cx + 1);
    cpu->dx = (uint16_t)(jo_var16(cpu, JO_PLAYER_Y) - 24);
    cpu->cx >>= 2;
    cpu->dx >>= 4;
    cpu->si = JO_DOOR_LIST;
    for (int i = 0; i < DOOR_RECORDS; i++) {
        cpu->cycles += 3;
        if (jo_var16(cpu, cpu->si) == 0xFFFF) break;
        uint16_t x = jo_var16(cpu, cpu->si), y = jo_var16(cpu, (uint16_t)(cpu->si + 2));
        cpu->cycles += 9;
        if (jo_var8(cpu, (uint16_t)(cpu->si + 4)) != 0 && cpu->cx >= x && cpu->cx <= (uint16_t)(x + 1) &&
            cpu->dx >= y && cpu->dx <= (uint16_t)(y + 3)) {
            // PUSH CX; PUSH DX; CALL jo_open_door; POP DX; POP CX
            cpu->cycles += 3;
            jo_push16(cpu, cpu->cx);
            jo_push16(cpu, cpu->dx);
            RT_NEAR_CALL(cpu, jo_open_door, 0x2EDA);
            cpu->cycles += 2;
            cpu->dx = jo_pop16(cpu);
            cpu->cx = jo_pop16(cpu);
        }
        cpu->cycles += 2;
        cpu->si = (uint16_t)(cpu->si + DOOR_RECORD);
        jo_poll(cpu, 0x2EE6);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Collision.

// jo_push_release: the push hold counts down.
void jo_328e(CpuState* cpu) {
    cpu->cycles += 3;
    uint8_t h = jo_var8(cpu, JO_PUSH_HOLD);
    if (h != 0) jo_put8(cpu, JO_PUSH_HOLD, rt_flags_dec8(cpu, h));
    rt_ret(cpu, 0);
}

// jo_push_clear: no push.
void jo_2f4f(CpuState* cpu) {
    cpu->cycles += 3;
    jo_put8(cpu, JO_PUSH_HOLD, 0);
    jo_put8(cpu, JO_PUSH_COUNT, 0);
    rt_ret(cpu, 0);
}

// One probe of jo_player_collide: *solid = the answer. Nonzero when the
// probe returned elsewhere (the caller returns).
static int probe(CpuState* cpu, uint16_t x, uint16_t y, uint16_t ret, int* solid) {
    cpu->cycles += 3;
    cpu->cx = x;
    cpu->dx = y;
    if (rt_near_call(cpu, jo_probe_solid, ret)) return 1;
    cpu->cycles += 2;
    cpu->ax = rt_flags_szp16(cpu, cpu->ax);
    *solid = cpu->ax != 0;
    return 0;
}

// Two probes at one line: *solid when either is solid (the second is not
// probed after a solid first).
static int probe_pair(CpuState* cpu, uint16_t x1, uint16_t x2, uint16_t y, const uint16_t ret[2], int* solid) {
    if (probe(cpu, x1, y, ret[0], solid)) return 1;
    if (*solid) return 0;
    return probe(cpu, x2, y, ret[1], solid);
}

// The player's top-left in the map.
static inline uint16_t map_x(CpuState* cpu) { return (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_X) + camera_x(cpu)); }
static inline uint16_t map_y(CpuState* cpu) { return (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_Y) + camera_y(cpu)); }

// jo_player_collide: the frame's movement against the solid quarters of the
// map and the platforms: floors, gravity, ceilings, walls and the step up.
void jo_2f5a(CpuState* cpu) {
    int solid = 0;
    cpu->cycles += 2;
    if (jo_var8(cpu, JO_PLAYER_HOOKED) != 0) {
        rt_ret(cpu, 0);
        return;
    }
    // The push cycle: while it runs the saved move is used again.
    cpu->cycles += 4;
    if (jo_var8(cpu, JO_PUSH_COUNT) & 7) {
        cpu->cycles += 2;
        jo_put16(cpu, JO_PLAYER_MOVE_X, jo_var16(cpu, JO_PUSH_MOVE_X));
        jo_put8(cpu, JO_PLAYER_WALKING, 1);
    } else {
        cpu->cycles += 3;
        jo_put16(cpu, JO_PUSH_MOVE_X, jo_var16(cpu, JO_PLAYER_MOVE_X));
        if (jo_var8(cpu, JO_PLAYER_WALKING) != 1) RT_NEAR_CALL(cpu, jo_push_clear, 0x2F83);
    }
    cpu->cycles += 4;
    jo_put8(cpu, JO_PLAYER_GROUNDED, jo_var8(cpu, JO_PLAYER_AIRBORNE) == 1 ? 1 : 0);

    // Feet: support lowers the speed line by line until the feet are free.
    for (;;) {
        static const uint16_t ret[3] = {0x2FAA, 0x2FB4, 0x2FBE};
        cpu->cycles += 6;
        uint16_t v = (uint16_t)(jo_var16(cpu, JO_PLAYER_SPEED_Y) - 0x8000);
        uint16_t x = map_x(cpu);
        uint16_t y = (uint16_t)(map_y(cpu) + 47 + v + jo_var16(cpu, JO_PLAYER_MOVE_Y));
        if (probe(cpu, (uint16_t)(x + 1), y, ret[0], &solid)) return;
        if (!solid && probe(cpu, (uint16_t)(x + 3), y, ret[1], &solid)) return;
        if (!solid && probe(cpu, (uint16_t)(x + 6), y, ret[2], &solid)) return;
        if (!solid) {
            cpu->cycles += 14;
            uint16_t sy = jo_var16(cpu, JO_PLAYER_SPEED_Y);
            if (jo_var8(cpu, JO_PLAYER_AIRBORNE) == 0) {
                if (sy != 0x8000) jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
                jo_put16(cpu, JO_PLAYER_STEP, 0);
            }
            if (sy > 0x8003 && jo_var8(cpu, JO_CLIMB_HOLD) == 0) {
                jo_put8(cpu, JO_PLAYER_AIRBORNE, 1);
                jo_put8(cpu, JO_CLIMB_FRAME, 0xFF);
            }
            jo_put16(cpu, JO_PLAYER_MOVE_Y, v);
            if (!(sy > 0x8009 || jo_var8(cpu, JO_CLIMB_HOLD) != 0))
                jo_put16(cpu, JO_PLAYER_SPEED_Y, (uint16_t)(sy + 2));
            break;
        }
        cpu->cycles += 8;
        jo_put8(cpu, JO_PLAYER_GROUNDED, 1);
        jo_put8(cpu, JO_CLIMB_HOLD, 0);
        jo_put16(cpu, JO_PLAYER_STEP, 0);
        jo_put8(cpu, JO_PLAYER_AIRBORNE, 0);
        jo_put16(cpu, JO_PLAYER_SPEED_Y, rt_flags_dec16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_Y)));
        if (jo_var16(cpu, JO_PLAYER_SPEED_Y) <= 0x7FFC) {
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_stop_fall, 0x2FFD);
            break;
        }
        jo_poll(cpu, 0x3001);
    }

    // Head: a rising move is shortened line by line below a ceiling; a
    // crouching player under a low ceiling cannot stand up.
    cpu->cycles += 1;
    jo_put8(cpu, JO_HEAD_BLOCKED, 0);
    for (;;) {
        static const uint16_t ret[2] = {0x3022, 0x302C};
        cpu->cycles += 6;
        int crouch = jo_var8(cpu, JO_PLAYER_CROUCH) == 1;
        uint16_t x = map_x(cpu), my = jo_var16(cpu, JO_PLAYER_MOVE_Y);
        uint16_t y = (uint16_t)(map_y(cpu) + 6 + my);
        if (probe_pair(cpu, (uint16_t)(x + 1), (uint16_t)(x + 6), (uint16_t)(y + (crouch ? 14 : 0)), ret, &solid))
            return;
        if (solid) {
            cpu->cycles += 3;
            jo_put8(cpu, JO_HEAD_BLOCKED, 1);
            if (jo_var16(cpu, JO_PLAYER_MOVE_Y) <= 0x8000) break;
            cpu->cycles += 2;
            jo_put16(cpu, JO_PLAYER_MOVE_Y, rt_flags_inc16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_Y)));
            jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x8001);
            jo_poll(cpu, 0x3043);
            continue;
        }
        if (crouch) {
            static const uint16_t ret_stand[2] = {0x3056, 0x3060};
            if (probe_pair(cpu, (uint16_t)(x + 1), (uint16_t)(x + 6), y, ret_stand, &solid)) return;
            if (solid) jo_put8(cpu, JO_HEAD_BLOCKED, 1);
        }
        break;
    }

    cpu->cycles += 2;
    if (jo_var16(cpu, JO_PLAYER_MOVE_X) == 0) {
        rt_ret(cpu, 0);
        return;
    }
    // Sides: each column top to bottom; the feet line on the ground is a
    // step, anything higher (or anything in the air) a wall.
    for (;;) {
        static const uint16_t ret[2][6] = {{0x3095, 0x309F, 0x30A9, 0x30B3, 0x30BD, 0x30C7},
                                           {0x30E9, 0x30F3, 0x30FD, 0x3107, 0x3111, 0x311B}};
        int airborne = jo_var8(cpu, JO_PLAYER_AIRBORNE) == 1;
        int step = 0, wall = 0;
        for (int c = 0; c < 2 && !step && !wall; c++) {
            for (int line = 0; line < 6; line++) {
                cpu->cycles += 4;
                uint16_t x = (uint16_t)(map_x(cpu) + (c ? 6 : 1) + jo_var16(cpu, JO_PLAYER_MOVE_X));
                uint16_t y = (uint16_t)(map_y(cpu) + 7 + 8 * line + jo_var16(cpu, JO_PLAYER_MOVE_Y));
                if (probe(cpu, x, y, ret[c][line], &solid)) return;
                if (!solid) continue;
                if (line < 5 || airborne)
                    wall = 1;
                else
                    step = 1;
                break;
            }
        }
        if (!step && !wall) {
            // Both columns free.
            if (!airborne) RT_NEAR_CALL(cpu, jo_push_release, 0x3137);
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
        int shorten = 0;
        if (step) {
            cpu->cycles += 8;
            jo_put16(cpu, JO_CONVEYOR_PUSH, 0);
            if (jo_var8(cpu, JO_PLAYER_WALKING) == 1 && jo_var8(cpu, JO_PLAYER_ATTACK) == 0 &&
                jo_var8(cpu, JO_PLAYER_FULL_SPEED) != 1) {
                cpu->cycles += 6;
                jo_put8(cpu, JO_PUSH_HOLD, 2);
                jo_put8(cpu, JO_PUSH_COUNT, (uint8_t)((jo_var8(cpu, JO_PUSH_COUNT) + 1) & 0x0F));
                if (jo_var8(cpu, JO_PUSH_COUNT) & 7) {
                    shorten = 1;
                } else {
                    cpu->cycles += 2;
                    if (jo_var16(cpu, JO_PLAYER_MOVE_X) == 0) goto facing;
                    // The step up: both points a quarter higher free.
                    static const uint16_t ret_up[2] = {0x318A, 0x3194};
                    uint16_t x = (uint16_t)(map_x(cpu) + jo_var16(cpu, JO_PLAYER_MOVE_X));
                    uint16_t y = (uint16_t)(map_y(cpu) + 7 + jo_var16(cpu, JO_PLAYER_MOVE_Y));
                    if (probe_pair(cpu, (uint16_t)(x + 1), (uint16_t)(x + 6), y, ret_up, &solid)) return;
                    if (!solid) {
                        cpu->cycles += 1;
                        jo_put16(cpu, JO_PLAYER_MOVE_Y, 0xFFF8);
                        goto facing;
                    }
                    jo_poll(cpu, 0x31A6);
                }
            }
        }
        if (!shorten) {
            // The wall.
            cpu->cycles += 3;
            jo_put16(cpu, JO_CONVEYOR_PUSH, 0);
            jo_put8(cpu, JO_PUSH_HOLD, 0);
            jo_put8(cpu, JO_PUSH_COUNT, 0);
        }
        cpu->cycles += 2;
        uint16_t mx = jo_var16(cpu, JO_PLAYER_MOVE_X);
        if (mx == 0) goto facing;
        cpu->cycles += 4;
        jo_put16(cpu, JO_PLAYER_MOVE_X, (uint16_t)((mx & 0x8000) ? mx + 1 : mx - 1));
        jo_put8(cpu, JO_PLAYER_WALKING, 0);
        jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
        jo_poll(cpu, 0x31D8);
    }
facing:
    cpu->cycles += 2;
    jo_put16(cpu, JO_PLAYER_STEP, jo_var16(cpu, JO_PLAYER_FACING));
    rt_ret(cpu, 0);
}
