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

// jo_map_attr_at: CX = map x, DX = map y; AL = the cell's attribute byte
// (AH the map segment's high byte), AX = 0 above the map or past the grid.
// SI = the byte's offset; CX, DX and DS are kept.
void jo_3cd7(CpuState* cpu) {
    cpu->cycles += 2;
    if (cpu->dx > 0x8000) {
        cpu->cycles += 2;
        cpu->ax = 0;
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 12;
    cpu->si = cell_offset(cpu, attr_grid(cpu), cpu->cx, cpu->dx);
    rt_flags_cmp16(cpu, cpu->si, attr_end(cpu));
    if (rt_jb(cpu)) {
        cpu->cycles += 6;
        cpu->ax = map_seg(cpu);
        jo_set_al(cpu, jo_read8(cpu, cpu->ax, cpu->si));
    } else {
        cpu->cycles += 1;
        cpu->ax = 0;
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_4336: AL = the tile number of the cell at (CX, DX), no range check;
// AH = the map segment's high byte, the flags those of the cell's sum. CX,
// DX, SI and DS kept.
void jo_4336(CpuState* cpu) {
    // PUSH CX; PUSH DX; PUSH SI; PUSH DS; SHR DX,4; MOV AX,DX;
    // MUL word [2A93h]; SHR CX,2; ADD AX,CX; MOV SI,AX; MOV AX,map;
    // MOV DS,AX; MOV AL,[SI+4]; POP DS; POP SI; POP DX; POP CX; RET
    cpu->cycles += 18;
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->ds);
    cpu->ax = (uint16_t)(cpu->dx >> 4);
    rt_mul16(cpu, jo_var16(cpu, JO_MAP_WIDTH));
    cpu->cx = (uint16_t)(cpu->cx >> 2);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, cpu->cx);
    cpu->si = cpu->ax;
    cpu->ax = map_seg(cpu);
    cpu->ds = cpu->ax;
    jo_set_al(cpu, jo_read8(cpu, cpu->ds, (uint16_t)(cpu->si + MAP_TILES)));
    cpu->ds = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_43b5: AL = a tile number; conveyor tiles set the push (FDh-FFh right,
// F7h-F9h left), the others leave it.
void jo_43b5(CpuState* cpu) {
    // CMP AL,F7h; JB (the RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_al(cpu), 0xF7);
    if (!rt_jb(cpu)) {
        // CMP AL,F9h; JBE (left)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_al(cpu), 0xF9);
        if (rt_jbe(cpu)) {
            // left: MOV word [2A2Eh],FFFFh
            cpu->cycles += 1;
            jo_put16(cpu, JO_CONVEYOR_PUSH, 0xFFFF);
        } else {
            // CMP AL,FDh; JB (the RET)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_al(cpu), 0xFD);
            if (!rt_jb(cpu)) {
                // MOV word [2A2Eh],1; RET
                cpu->cycles += 2;
                jo_put16(cpu, JO_CONVEYOR_PUSH, 1);
                rt_ret(cpu, 0);
                return;
            }
        }
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// CALL jo_4336 (the block's last instruction); CALL jo_43b5: the push of the
// tile at (CX, DX). Nonzero when a call returned elsewhere.
static int foot_push(CpuState* cpu, uint16_t ret_tile, uint16_t ret_push) {
    if (rt_near_call(cpu, jo_4336, ret_tile)) return 1;
    cpu->cycles += 1;
    return rt_near_call(cpu, jo_43b5, ret_push);
}

// jo_4358: while the conveyors run, on the frames of even parity the
// conveyor under either foot (none on opposite conveyors; the left foot's
// where both push) moves the player a byte. Saves all registers.
void jo_4358(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CMP byte [2A31h],0; JZ (done)
    cpu->cycles += 5;
    jo_save_all(cpu);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_CONVEYORS_ON), 0);
    if (!rt_je(cpu)) {
        // MOV word [2A2Eh],0; CMP byte [2A30h],0; JNZ (add)
        cpu->cycles += 3;
        jo_put16(cpu, JO_CONVEYOR_PUSH, 0);
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_FRAME_PARITY), 0);
        if (rt_je(cpu)) {
            // MOV CX,[2A15h]; SUB CX,3; MOV DX,[2A17h]; INC DX; CALL jo_4336;
            // CALL jo_43b5 (the left foot)
            cpu->cycles += 5;
            cpu->cx = rt_flags_sub16(cpu, jo_var16(cpu, JO_PLAYER_X), 3);
            cpu->dx = rt_flags_inc16(cpu, jo_var16(cpu, JO_PLAYER_Y));
            if (foot_push(cpu, 0x437E, 0x4381)) return;
            // MOV BX,[2A2Eh]; MOV CX,[2A15h]; ADD CX,2; CALL jo_4336;
            // CALL jo_43b5 (the right foot)
            cpu->cycles += 4;
            cpu->bx = jo_var16(cpu, JO_CONVEYOR_PUSH);
            cpu->cx = rt_flags_add16(cpu, jo_var16(cpu, JO_PLAYER_X), 2);
            if (foot_push(cpu, 0x438F, 0x4392)) return;
            // MOV AX,[2A2Eh]; ADD AX,BX; JNZ (left)
            cpu->cycles += 3;
            cpu->ax = rt_flags_add16(cpu, jo_var16(cpu, JO_CONVEYOR_PUSH), cpu->bx);
            if (rt_je(cpu)) {
                // MOV word [2A2Eh],0; JMP (add)
                cpu->cycles += 2;
                jo_put16(cpu, JO_CONVEYOR_PUSH, 0);
            } else {
                // left: OR BX,BX; JZ (add)
                cpu->cycles += 2;
                cpu->bx = rt_flags_szp16(cpu, cpu->bx);
                if (!rt_je(cpu)) {
                    // MOV [2A2Eh],BX
                    cpu->cycles += 1;
                    jo_put16(cpu, JO_CONVEYOR_PUSH, cpu->bx);
                }
            }
        }
        // add: MOV AX,[2A2Eh]; ADD [2A0Bh],AX
        cpu->cycles += 2;
        cpu->ax = jo_var16(cpu, JO_CONVEYOR_PUSH);
        jo_put16(cpu, JO_PLAYER_MOVE_X, rt_flags_add16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X), cpu->ax));
    }
    // done: POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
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
    cpu->cycles += 2;
    if (jo_var8(cpu, JO_PLAYER_HOOKED) != 0) {
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 6;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->si);
    cpu->bx = 0;
    static const uint16_t ret[4] = {0x42EC, 0x42F6, 0x4306, 0x4310};
    for (int i = 0; i < 4; i++) {
        // Points (px - 2, py - 6), (px + 1, py - 6), then the same at py - 24
        // crouching or py - 38 standing.
        cpu->cycles += 5;
        uint16_t px = jo_var16(cpu, JO_PLAYER_X), py = jo_var16(cpu, JO_PLAYER_Y);
        cpu->cx = (uint16_t)(px + ((i & 1) ? 1 : -2));
        cpu->dx = (uint16_t)(py - (i < 2 ? 6 : jo_var8(cpu, JO_PLAYER_CROUCH) == 1 ? 24 : 38));
        RT_NEAR_CALL(cpu, jo_map_attr_at, ret[i]);
        cpu->cycles += 1;
        jo_set_bl(cpu, rt_flags_szp8(cpu, (uint8_t)(jo_bl(cpu) | jo_al(cpu))));
    }
    cpu->cycles += 4;
    if ((jo_bl(cpu) & 0x80) && jo_var16(cpu, JO_PLAYER_HURT_TIMER) == 0) {
        cpu->cycles += 2;
        jo_set_al(cpu, 0);
        RT_NEAR_CALL(cpu, jo_set_health, 0x4326);
    }
    cpu->cycles += 6;
    cpu->si = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

int jo_effect_keeping_bx_dx(CpuState* cpu, uint8_t n, uint16_t ret) {
    cpu->cycles += 6;
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->dx);
    cpu->bx = n;
    jo_set_dh(cpu, 0);
    if (rt_near_call(cpu, jo_play_effect, ret)) return 1;
    cpu->dx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    return 0;
}

// jo_4286: the stage timer: the tick of the time stop, the warning from 800
// frames down, and the life's end at 0; stopped once the stage is cleared.
void jo_4286(CpuState* cpu) {
    cpu->cycles += 4;
    if (jo_var8(cpu, JO_TIME_STOP) == 1 && (jo_var16(cpu, JO_SPECIAL_TIMER) & 0x0F) == 0)
        if (jo_effect_keeping_bx_dx(cpu, 0x26, 0x429E)) return;
    cpu->cycles += 2;
    if (jo_var8(cpu, JO_STAGE_CLEARED) == 1) {
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 4;
    uint16_t g = jo_var16(cpu, JO_GAUGE);
    if (g <= 800 && (g & 0x0F) == 0)
        if (jo_effect_keeping_bx_dx(cpu, 0x27, 0x42C0)) return;
    cpu->cycles += 2;
    jo_put16(cpu, JO_GAUGE, rt_flags_dec16(cpu, jo_var16(cpu, JO_GAUGE)));
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        jo_put8(cpu, JO_HEALTH, 0);
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Doors.

// jo_open_door: DS:SI = a DoorRecord; with a key of its kind held, one is
// used, the door marked open and its three cells made passable in both map
// copies, then the door's sound. AX and DI changed, DX = the high word of
// row x width; ES kept.
void jo_2eec(CpuState* cpu) {
    // PUSH ES; MOV AX,map; MOV ES,AX; MOV AL,[SI+5]; XOR AH,AH; MOV DI,AX;
    // ADD DI,29E7h; CMP byte [DI],0; JZ (the end)
    cpu->cycles += 9;
    jo_push16(cpu, cpu->es);
    cpu->es = map_seg(cpu);
    cpu->ax = jo_var8(cpu, (uint16_t)(cpu->si + 5));
    cpu->di = (uint16_t)(cpu->ax + JO_ITEM_COUNTS);
    rt_flags_cmp8(cpu, jo_var8(cpu, cpu->di), 0);
    if (!rt_je(cpu)) {
        // DEC byte [DI]; MOV byte [SI+4],0; MOV AX,[SI+2]; MUL word [2A93h];
        // ADD AX,[SI]; ADD AX,[2A97h]; ADD AX,4; MOV DI,AX; then for the
        // three rows AND byte ES:[DI],F0h; AND byte ES:[DI+7804h],F0h with
        // ADD DI,[2A93h] between them; PUSH BX; MOV BX,11h; MOV DH,0;
        // CALL jo_play_effect
        cpu->cycles += 20;
        jo_put8(cpu, cpu->di, (uint8_t)(jo_var8(cpu, cpu->di) - 1));
        jo_put8(cpu, (uint16_t)(cpu->si + 4), 0);
        cpu->ax = jo_var16(cpu, (uint16_t)(cpu->si + 2));
        rt_mul16(cpu, jo_var16(cpu, JO_MAP_WIDTH));
        cpu->ax = (uint16_t)(cpu->ax + jo_var16(cpu, cpu->si) + jo_var16(cpu, JO_MAP_CELLS) + MAP_TILES);
        cpu->di = cpu->ax;
        for (int row = 0; row < 3; row++) {
            if (row) cpu->di = (uint16_t)(cpu->di + jo_var16(cpu, JO_MAP_WIDTH));
            jo_write8(cpu, cpu->es, cpu->di, (uint8_t)(jo_read8(cpu, cpu->es, cpu->di) & 0xF0));
            const uint16_t saved = (uint16_t)(cpu->di + SAVED_MAP);
            jo_write8(cpu, cpu->es, saved, rt_flags_szp8(cpu, (uint8_t)(jo_read8(cpu, cpu->es, saved) & 0xF0)));
        }
        jo_push16(cpu, cpu->bx);
        cpu->bx = 0x0011;
        jo_set_dh(cpu, 0);
        RT_NEAR_CALL(cpu, jo_play_effect, 0x2F49);
        // POP BX
        cpu->cycles += 1;
        cpu->bx = jo_pop16(cpu);
    }
    // end: POP ES; RET
    cpu->cycles += 2;
    cpu->es = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_check_doors: a player on the ground, not skidding, moving, and either
// not walking or at a momentum of -1 to 1, opens the locked doors at the
// point he moves into. The scan goes on with the DX an opened door leaves.
void jo_2e65(CpuState* cpu) {
    // CMP word [2A0Bh],0; JZ / CMP byte [29F6h],1; JZ /
    // CMP byte [25F8h],1; JZ (the RET)
    static const uint16_t tests[3] = {JO_PLAYER_MOVE_X, JO_PLAYER_AIRBORNE, JO_PLAYER_SKID};
    for (int i = 0; i < 3; i++) {
        cpu->cycles += 2;
        if (i == 0)
            rt_flags_cmp16(cpu, jo_var16(cpu, tests[i]), 0);
        else
            rt_flags_cmp8(cpu, jo_var8(cpu, tests[i]), 1);
        if (rt_je(cpu)) goto done;
    }
    {
        // MOV AX,[2A0Fh]; CMP AX,7FFFh; JZ (scan); CMP AX,8000h; JZ (scan);
        // CMP AX,8001h; JZ (scan)
        static const uint16_t slow[3] = {0x7FFF, 0x8000, 0x8001};
        cpu->ax = jo_var16(cpu, JO_PLAYER_SPEED_X);
        for (int i = 0; i < 3; i++) {
            cpu->cycles += i ? 2 : 3;
            rt_flags_cmp16(cpu, cpu->ax, slow[i]);
            if (rt_je(cpu)) goto scan;
        }
        // CMP byte [25F6h],1; JZ (the RET)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_WALKING), 1);
        if (rt_je(cpu)) goto done;
    }
scan:
    // MOV CX,[2A15h]; ADD CX,[2A0Bh]; CMP word [29EFh],1; JZ (row)
    cpu->cycles += 4;
    cpu->cx = (uint16_t)(jo_var16(cpu, JO_PLAYER_X) + jo_var16(cpu, JO_PLAYER_MOVE_X));
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_FACING), 1);
    if (!rt_je(cpu)) {
        // INC CX
        cpu->cycles += 1;
        cpu->cx = (uint16_t)(cpu->cx + 1);
    }
    // row: MOV DX,[2A17h]; SUB DX,18h; SHR CX,2; SHR DX,4; MOV SI,83DDh;
    // MOV BP,64
    cpu->cycles += 6;
    cpu->dx = (uint16_t)(jo_var16(cpu, JO_PLAYER_Y) - 0x18);
    cpu->cx = (uint16_t)(cpu->cx >> 2);
    cpu->dx = rt_shr16(cpu, cpu->dx, 4);
    cpu->si = JO_DOOR_LIST;
    cpu->bp = DOOR_RECORDS;
    for (;;) {
        // next: CMP word [SI],FFFFh; JZ (the RET)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, cpu->si), 0xFFFF);
        if (rt_je(cpu)) break;
        // CMP byte [SI+4],0; JZ (step)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, (uint16_t)(cpu->si + 4)), 0);
        if (!rt_je(cpu)) {
            // MOV AX,[SI]; CMP CX,AX; JB (step)
            cpu->cycles += 3;
            cpu->ax = jo_var16(cpu, cpu->si);
            rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
            if (rt_jb(cpu)) goto step;
            // INC AX; CMP CX,AX; JA (step)
            cpu->cycles += 3;
            cpu->ax = (uint16_t)(cpu->ax + 1);
            rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
            if (rt_ja(cpu)) goto step;
            // MOV AX,[SI+2]; CMP DX,AX; JB (step)
            cpu->cycles += 3;
            cpu->ax = jo_var16(cpu, (uint16_t)(cpu->si + 2));
            rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
            if (rt_jb(cpu)) goto step;
            // ADD AX,3; CMP DX,AX; JA (step)
            cpu->cycles += 3;
            cpu->ax = (uint16_t)(cpu->ax + 3);
            rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
            if (rt_ja(cpu)) goto step;
            // CALL jo_open_door
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_open_door, 0x2EDD);
        }
    step:
        // ADD SI,6; DEC BP; JNZ (next)
        cpu->cycles += 3;
        cpu->si = rt_flags_add16(cpu, cpu->si, DOOR_RECORD);
        cpu->bp = rt_flags_dec16(cpu, cpu->bp);
        jo_poll(cpu, 0x2EE1);
        if (rt_je(cpu)) break;
    }
done:
    // RET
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
