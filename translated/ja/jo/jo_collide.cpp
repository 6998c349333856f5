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

static inline uint16_t attr_grid(CpuState* cpu) { return (uint16_t)(MAP_TILES + jo_var16(cpu, JO_MAP_CELLS)); }
static inline uint16_t attr_end(CpuState* cpu) { return (uint16_t)(MAP_TILES + 2 * jo_var16(cpu, JO_MAP_CELLS)); }

// ---------------------------------------------------------------------------
// Probes.

// jo_probe_solid: CX = map x, DX = map y; AX non-zero when the point lies in
// a solid quarter of its cell (or, through jo_probe_platforms, in a
// platform). A negative y is free, without the platform test. BX, CX, DX,
// SI and BP kept.
void jo_3928(CpuState* cpu) {
    // OR DX,DX; JNS (map)
    cpu->cycles += 2;
    rt_flags_szp16(cpu, cpu->dx);
    if (rt_js(cpu)) {
        // XOR AX,AX; RET
        cpu->cycles += 2;
        cpu->ax = rt_flags_szp16(cpu, 0);
        rt_ret(cpu, 0);
        return;
    }
    // map: PUSH DX; PUSH SI; PUSH BX; MOV BL,8; TEST CL,2; JZ (upper)
    cpu->cycles += 6;
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->bx);
    rt_set_bl(cpu, 8);
    rt_flags_szp8(cpu, (uint8_t)(rt_cl(cpu) & 2));
    if (!rt_je(cpu)) {
        // SHR BL,1: the right half
        cpu->cycles += 1;
        rt_set_bl(cpu, (uint8_t)rt_shr8(cpu, rt_bl(cpu), 1));
    }
    // upper: TEST DL,8; JZ (cell)
    cpu->cycles += 2;
    rt_flags_szp8(cpu, (uint8_t)(rt_dl(cpu) & 8));
    if (!rt_je(cpu)) {
        // SHR BL,2: the lower half
        cpu->cycles += 1;
        rt_set_bl(cpu, (uint8_t)rt_shr8(cpu, rt_bl(cpu), 2));
    }
    // cell: MOV AX,DX; SHR AX,4; MUL word [2A93h]; MOV SI,CX; SHR SI,2;
    // ADD SI,AX; ADD SI,[2A97h]; ADD SI,4; MOV AX,[2A97h]; SHL AX,1;
    // ADD AX,4; CMP SI,AX; MOV AL,0; JAE (done): past the attribute grid
    // nothing is solid
    cpu->cycles += 14;
    cpu->ax = rt_shr16(cpu, cpu->dx, 4);
    rt_mul16(cpu, jo_var16(cpu, JO_MAP_WIDTH));
    cpu->si = rt_shr16(cpu, cpu->cx, 2);
    cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
    cpu->si = rt_flags_add16(cpu, cpu->si, jo_var16(cpu, JO_MAP_CELLS));
    cpu->si = rt_flags_add16(cpu, cpu->si, MAP_TILES);
    cpu->ax = rt_shl16(cpu, jo_var16(cpu, JO_MAP_CELLS), 1);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, MAP_TILES);
    rt_flags_cmp16(cpu, cpu->si, cpu->ax);
    rt_set_al(cpu, 0);
    if (!rt_jae(cpu)) {
        // PUSH DS; MOV AX,map; MOV DS,AX; MOV AL,[SI]; POP DS; AND AL,BL
        cpu->cycles += 6;
        jo_push16(cpu, cpu->ds);
        cpu->ax = map_seg(cpu);
        cpu->ds = cpu->ax;
        rt_set_al(cpu, jo_read8(cpu, cpu->ds, cpu->si));
        cpu->ds = jo_pop16(cpu);
        rt_set_al(cpu, rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & rt_bl(cpu))));
    }
    // done: MOV AH,0; POP BX; POP SI; POP DX; then 20 NOPs to the platform
    // test, which the routine runs into
    cpu->cycles += 4 + 20;
    rt_set_ah(cpu, 0);
    cpu->bx = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    RT_TAIL(cpu, jo_probe_platforms);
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
        rt_set_al(cpu, jo_read8(cpu, cpu->ds, cpu->si));
    }
    // POP CX; POP DX; POP DS; RET
    cpu->cycles += 4;
    cpu->cx = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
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
    rt_set_al(cpu, jo_read8(cpu, cpu->ds, (uint16_t)(cpu->si + MAP_TILES)));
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
    rt_flags_cmp8(cpu, rt_al(cpu), 0xF7);
    if (!rt_jb(cpu)) {
        // CMP AL,F9h; JBE (left)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, rt_al(cpu), 0xF9);
        if (rt_jbe(cpu)) {
            // left: MOV word [2A2Eh],FFFFh
            cpu->cycles += 1;
            jo_put16(cpu, JO_CONVEYOR_PUSH, 0xFFFF);
        } else {
            // CMP AL,FDh; JB (the RET)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, rt_al(cpu), 0xFD);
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

// jo_43d2: the ladder column: the feet off a cell's first byte and a ladder
// cell 20 lines above them. Off it the climbing ends. AX, CX, DX changed.
void jo_43d2(CpuState* cpu) {
    // MOV byte [25FFh],0; MOV CX,[2A15h]; MOV AX,CX; AND AX,3; JZ (the RET)
    cpu->cycles += 5;
    jo_put8(cpu, JO_LADDER_HERE, 0);
    cpu->cx = jo_var16(cpu, JO_PLAYER_X);
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->cx & 3));
    if (!rt_je(cpu)) {
        // MOV byte [25FFh],1; MOV DX,[2A17h]; SUB DX,14h; CALL jo_map_attr_at
        cpu->cycles += 4;
        jo_put8(cpu, JO_LADDER_HERE, 1);
        cpu->dx = rt_flags_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 0x14);
        RT_NEAR_CALL(cpu, jo_map_attr_at, 0x43F1);
        // AND AL,20h; JNZ (the RET)
        cpu->cycles += 2;
        rt_set_al(cpu, rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & 0x20)));
        if (rt_je(cpu)) {
            // MOV byte [25FFh],0; MOV byte [2601h],0; MOV byte [2600h],FFh
            cpu->cycles += 3;
            jo_put8(cpu, JO_LADDER_HERE, 0);
            jo_put8(cpu, JO_CLIMB_HOLD, 0);
            jo_put8(cpu, JO_CLIMB_FRAME, 0xFF);
        }
    }
    // RET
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
        rt_set_bl(cpu, 0);
        cpu->cx = rt_flags_sub16(cpu, jo_var16(cpu, JO_PLAYER_X), 2);
        cpu->dx = rt_flags_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 6);
        RT_NEAR_CALL(cpu, jo_map_attr_at, 0x42EA);
        // OR BL,AL; ADD CX,3; CALL jo_map_attr_at
        cpu->cycles += 3;
        rt_set_bl(cpu, rt_flags_szp8(cpu, (uint8_t)(rt_bl(cpu) | rt_al(cpu))));
        cpu->cx = rt_flags_add16(cpu, cpu->cx, 3);
        RT_NEAR_CALL(cpu, jo_map_attr_at, 0x42F2);
        // OR BL,AL; MOV DX,[2A17h]; SUB DX,18h; CMP byte [29F4h],1; JZ;
        // SUB DX,0Eh
        cpu->cycles += 5;
        rt_set_bl(cpu, rt_flags_szp8(cpu, (uint8_t)(rt_bl(cpu) | rt_al(cpu))));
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
        rt_set_bl(cpu, rt_flags_szp8(cpu, (uint8_t)(rt_bl(cpu) | rt_al(cpu))));
        cpu->cx = rt_flags_add16(cpu, cpu->cx, 3);
        RT_NEAR_CALL(cpu, jo_map_attr_at, 0x4313);
        // OR BL,AL; TEST BL,80h; JZ (the end)
        cpu->cycles += 3;
        rt_set_bl(cpu, rt_flags_szp8(cpu, (uint8_t)(rt_bl(cpu) | rt_al(cpu))));
        rt_flags_szp8(cpu, (uint8_t)(rt_bl(cpu) & 0x80));
        if (!rt_je(cpu)) {
            // CMP word [29E0h],0; JNZ (the end)
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_HURT_TIMER), 0);
            if (rt_je(cpu)) {
                // MOV AL,0; CALL jo_set_health
                cpu->cycles += 2;
                rt_set_al(cpu, 0);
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
    rt_set_dh(cpu, 0);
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
        rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & 0x0F));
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
            rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & 0x0F));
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
        rt_set_dh(cpu, 0);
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
    // CMP byte [25FDh],0; JZ (the RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PUSH_HOLD), 0);
    if (!rt_je(cpu)) {
        // DEC byte [25FDh]
        cpu->cycles += 1;
        jo_put8(cpu, JO_PUSH_HOLD, rt_flags_dec8(cpu, jo_var8(cpu, JO_PUSH_HOLD)));
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_push_clear: no push.
void jo_2f4f(CpuState* cpu) {
    // MOV byte [25FDh],0; MOV byte [25FEh],0; RET
    cpu->cycles += 3;
    jo_put8(cpu, JO_PUSH_HOLD, 0);
    jo_put8(cpu, JO_PUSH_COUNT, 0);
    rt_ret(cpu, 0);
}

// CALL jo_probe_solid (its block's last instruction), then OR AX,AX and the
// jump on it: *solid when the point is solid. Nonzero when the call returned
// elsewhere (the caller returns).
static int probe_at(CpuState* cpu, uint16_t ret, int* solid) {
    if (rt_near_call(cpu, jo_probe_solid, ret)) return 1;
    cpu->cycles += 2;
    cpu->ax = rt_flags_szp16(cpu, cpu->ax);
    *solid = !rt_je(cpu);
    return 0;
}

// DI = camera x + view x (+ 1), BP = camera y + view y + `down`: the
// player's corner in the map.
static void corner(CpuState* cpu, int one, uint16_t down) {
    cpu->di = rt_flags_add16(cpu, camera_x(cpu), jo_var16(cpu, JO_PLAYER_VIEW_X));
    if (one) cpu->di = rt_flags_inc16(cpu, cpu->di);
    cpu->bp = rt_flags_add16(cpu, camera_y(cpu), jo_var16(cpu, JO_PLAYER_VIEW_Y));
    cpu->bp = rt_flags_add16(cpu, cpu->bp, down);
}

// Five probes of a side column from DX down in steps of 8 lines (after each
// free one ADD DX,8), then the foot line's: *solid = 1 at the first solid
// of the five (its JMP counted), 2 when only the foot line is solid.
static int side_column(CpuState* cpu, const uint16_t ret[6], int* solid) {
    int s = 0;
    for (int i = 0; i < 6; i++) {
        if (i) {
            // ADD DX,8; CALL jo_probe_solid
            cpu->cycles += 2;
            cpu->dx = rt_flags_add16(cpu, cpu->dx, 8);
        }
        if (probe_at(cpu, ret[i], &s)) return 1;
        if (s && i < 5) {
            // JMP (blocked)
            cpu->cycles += 1;
            *solid = 1;
            return 0;
        }
    }
    *solid = s ? 2 : 0;
    return 0;
}

// jo_player_collide: the frame's movement against the solid quarters of the
// map and the platforms: the feet with gravity and landing, the head, the
// sides with the push up a one-step ledge. AX, CX, DX, DI, BP changed.
void jo_2f5a(CpuState* cpu) {
    int solid = 0;
    // CMP byte [2A34h],0; JZ (push)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_HOOKED), 0);
    if (!rt_je(cpu)) {
        // RET: on the rope
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // push: TEST byte [25FEh],7; JZ (save)
    cpu->cycles += 2;
    rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, JO_PUSH_COUNT) & 7));
    if (!rt_je(cpu)) {
        // MOV AX,[25F1h]; MOV [2A0Bh],AX; MOV byte [25F6h],1; JMP (feet): the
        // push goes on with its displacement
        cpu->cycles += 4;
        cpu->ax = jo_var16(cpu, JO_PUSH_MOVE_X);
        jo_put16(cpu, JO_PLAYER_MOVE_X, cpu->ax);
        jo_put8(cpu, JO_PLAYER_WALKING, 1);
    } else {
        // save: MOV AX,[2A0Bh]; MOV [25F1h],AX; CMP byte [25F6h],1; JZ (feet)
        cpu->cycles += 4;
        cpu->ax = jo_var16(cpu, JO_PLAYER_MOVE_X);
        jo_put16(cpu, JO_PUSH_MOVE_X, cpu->ax);
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_WALKING), 1);
        if (!rt_je(cpu)) {
            // CALL jo_push_clear
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_push_clear, 0x2F86);
        }
    }
    // feet: MOV byte [25F5h],0; CMP byte [29F6h],1; JNZ (base)
    cpu->cycles += 3;
    jo_put8(cpu, JO_PLAYER_GROUNDED, 0);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 1);
    if (rt_je(cpu)) {
        // MOV byte [25F5h],1
        cpu->cycles += 1;
        jo_put8(cpu, JO_PLAYER_GROUNDED, 1);
    }
    // base: MOV DI,[29F7h]; ADD DI,[2A07h]; INC DI; MOV BP,[29F9h];
    // ADD BP,[2A09h]; ADD BP,2Fh
    cpu->cycles += 6;
    corner(cpu, 1, 0x2F);
    for (;;) {
        // probe: MOV CX,DI; MOV DX,[2A11h]; SUB DX,8000h; ADD DX,BP;
        // ADD DX,[2A0Dh]; CALL jo_probe_solid (CX), then CX + 2, then DI + 5
        cpu->cycles += 6;
        cpu->cx = cpu->di;
        cpu->dx = rt_flags_sub16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_Y), 0x8000);
        cpu->dx = rt_flags_add16(cpu, cpu->dx, cpu->bp);
        cpu->dx = rt_flags_add16(cpu, cpu->dx, jo_var16(cpu, JO_PLAYER_MOVE_Y));
        if (probe_at(cpu, 0x2FBE, &solid)) return;
        if (!solid) {
            // ADD CX,2; CALL jo_probe_solid
            cpu->cycles += 2;
            cpu->cx = rt_flags_add16(cpu, cpu->cx, 2);
            if (probe_at(cpu, 0x2FC8, &solid)) return;
        }
        if (!solid) {
            // MOV CX,DI; ADD CX,5; CALL jo_probe_solid
            cpu->cycles += 3;
            cpu->cx = rt_flags_add16(cpu, cpu->di, 5);
            if (probe_at(cpu, 0x2FD4, &solid)) return;
        }
        if (!solid) break;
        // ground: MOV byte [25F5h],1; MOV byte [2601h],0; MOV word [25F3h],0;
        // MOV byte [29F6h],0; DEC word [2A11h]; CMP word [2A11h],7FFCh;
        // JBE (landed)
        cpu->cycles += 7;
        jo_put8(cpu, JO_PLAYER_GROUNDED, 1);
        jo_put8(cpu, JO_CLIMB_HOLD, 0);
        jo_put16(cpu, JO_PLAYER_STEP, 0);
        jo_put8(cpu, JO_PLAYER_AIRBORNE, 0);
        jo_put16(cpu, JO_PLAYER_SPEED_Y, rt_flags_dec16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_Y)));
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_Y), 0x7FFC);
        if (rt_jbe(cpu)) {
            // landed: CALL jo_stop_fall
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_stop_fall, 0x3052);
            goto head;
        }
        // JMP (probe)
        cpu->cycles += 1;
        jo_poll(cpu, 0x304C);
    }
    // All three free. CMP byte [29F6h],0; JNZ (fall)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 0);
    if (rt_je(cpu)) {
        // CMP word [2A11h],8000h; JZ (keep)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_Y), 0x8000);
        if (!rt_je(cpu)) {
            // MOV word [2A0Fh],8000h
            cpu->cycles += 1;
            jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
        }
        // keep: MOV word [25F3h],0
        cpu->cycles += 1;
        jo_put16(cpu, JO_PLAYER_STEP, 0);
    }
    // fall: CMP word [2A11h],8003h; JBE (rest)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_Y), 0x8003);
    if (!rt_jbe(cpu)) {
        // CMP byte [2601h],0; JNZ (rest)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_CLIMB_HOLD), 0);
        if (rt_je(cpu)) {
            // MOV byte [29F6h],1; MOV byte [2600h],FFh
            cpu->cycles += 2;
            jo_put8(cpu, JO_PLAYER_AIRBORNE, 1);
            jo_put8(cpu, JO_CLIMB_FRAME, 0xFF);
        }
    }
    // rest: MOV AX,[2A11h]; SUB AX,8000h; MOV [2A0Dh],AX;
    // CMP word [2A11h],8009h; JA (head)
    cpu->cycles += 5;
    cpu->ax = rt_flags_sub16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_Y), 0x8000);
    jo_put16(cpu, JO_PLAYER_MOVE_Y, cpu->ax);
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_Y), 0x8009);
    if (!rt_ja(cpu)) {
        // CMP byte [2601h],0; JNZ (head)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_CLIMB_HOLD), 0);
        if (rt_je(cpu)) {
            // ADD word [2A11h],2; JMP (head): gravity
            cpu->cycles += 2;
            jo_put16(cpu, JO_PLAYER_SPEED_Y, rt_flags_add16(cpu, jo_var16(cpu, JO_PLAYER_SPEED_Y), 2));
        }
    }
head:
    // MOV byte [2603h],0; MOV DI,[29F7h]; ADD DI,[2A07h]; MOV BP,[29F9h];
    // ADD BP,[2A09h]; ADD BP,6; CMP byte [29F4h],1; JNZ (up)
    cpu->cycles += 8;
    jo_put8(cpu, JO_HEAD_BLOCKED, 0);
    corner(cpu, 0, 6);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_CROUCH), 1);
    if (rt_je(cpu)) {
        // ADD BP,0Eh
        cpu->cycles += 1;
        cpu->bp = rt_flags_add16(cpu, cpu->bp, 0x0E);
    }
    for (;;) {
        // up: MOV CX,DI; INC CX; MOV DX,BP; ADD DX,[2A0Dh]; CALL
        // jo_probe_solid, then DI + 6
        cpu->cycles += 5;
        cpu->cx = rt_flags_inc16(cpu, cpu->di);
        cpu->dx = rt_flags_add16(cpu, cpu->bp, jo_var16(cpu, JO_PLAYER_MOVE_Y));
        if (probe_at(cpu, 0x3080, &solid)) return;
        if (!solid) {
            // MOV CX,DI; ADD CX,6; CALL jo_probe_solid
            cpu->cycles += 3;
            cpu->cx = rt_flags_add16(cpu, cpu->di, 6);
            if (probe_at(cpu, 0x308C, &solid)) return;
        }
        if (!solid) {
            // CMP byte [29F4h],1; JNZ (sides)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_CROUCH), 1);
            if (!rt_je(cpu)) goto sides;
            // SUB DX,0Eh; MOV CX,DI; INC CX; CALL jo_probe_solid, then DI + 6:
            // the standing head's line
            cpu->cycles += 4;
            cpu->dx = rt_flags_sub16(cpu, cpu->dx, 0x0E);
            cpu->cx = rt_flags_inc16(cpu, cpu->di);
            if (probe_at(cpu, 0x30A0, &solid)) return;
            if (!solid) {
                // MOV CX,DI; ADD CX,6; CALL jo_probe_solid (JZ (sides))
                cpu->cycles += 3;
                cpu->cx = rt_flags_add16(cpu, cpu->di, 6);
                if (probe_at(cpu, 0x30AC, &solid)) return;
                if (!solid) goto sides;
            }
            // low: MOV byte [2603h],1; JMP (sides): no room to stand up
            cpu->cycles += 2;
            jo_put8(cpu, JO_HEAD_BLOCKED, 1);
            goto sides;
        }
        // bump: MOV byte [2603h],1; CMP word [2A0Dh],8000h; JBE (sides)
        cpu->cycles += 3;
        jo_put8(cpu, JO_HEAD_BLOCKED, 1);
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_Y), 0x8000);
        if (rt_jbe(cpu)) goto sides;
        // INC word [2A0Dh]; MOV word [2A11h],8001h; JMP (up): the jump ends
        cpu->cycles += 3;
        jo_put16(cpu, JO_PLAYER_MOVE_Y, rt_flags_inc16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_Y)));
        jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x8001);
        jo_poll(cpu, 0x30CE);
    }
sides:
    // CMP word [2A0Bh],0; JNZ (side start)
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X), 0);
    if (rt_je(cpu)) {
        // RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // side start: MOV DI,[29F7h]; ADD DI,[2A07h]; INC DI; MOV BP,[29F9h];
    // ADD BP,[2A09h]; ADD BP,7; ADD BP,[2A0Dh]
    cpu->cycles += 7;
    corner(cpu, 1, 7);
    cpu->bp = rt_flags_add16(cpu, cpu->bp, jo_var16(cpu, JO_PLAYER_MOVE_Y));
    for (;;) {
        static const uint16_t left_ret[6] = {0x30FB, 0x3108, 0x3115, 0x3122, 0x312F, 0x313C};
        static const uint16_t right_ret[6] = {0x3152, 0x315F, 0x316C, 0x3179, 0x3186, 0x3193};
        // side: MOV CX,DI; ADD CX,[2A0Bh]; MOV DX,BP; CALL jo_probe_solid ...
        cpu->cycles += 4;
        cpu->cx = rt_flags_add16(cpu, cpu->di, jo_var16(cpu, JO_PLAYER_MOVE_X));
        cpu->dx = cpu->bp;
        if (side_column(cpu, left_ret, &solid)) return;
        if (solid == 1) goto blocked;
        if (solid == 2) {
            // CMP byte [29F6h],1; JNZ (step)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 1);
            if (!rt_je(cpu)) goto step;
            // JMP (blocked)
            cpu->cycles += 1;
            goto blocked;
        }
        // right: ADD CX,5; MOV DX,BP; CALL jo_probe_solid ...
        cpu->cycles += 3;
        cpu->cx = rt_flags_add16(cpu, cpu->cx, 5);
        cpu->dx = cpu->bp;
        if (side_column(cpu, right_ret, &solid)) return;
        if (solid == 1) goto blocked;
        if (solid == 0) {
            // CMP byte [29F6h],1; JZ (out)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 1);
            if (!rt_je(cpu)) {
                // CALL jo_push_release
                cpu->cycles += 1;
                RT_NEAR_CALL(cpu, jo_push_release, 0x31A1);
            }
            // out: RET
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
        // right foot: CMP byte [29F6h],1; JZ (blocked)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_AIRBORNE), 1);
        if (rt_je(cpu)) goto blocked;
    step:
        // MOV word [2A2Eh],0; CMP byte [25F6h],1; JNZ (blocked)
        cpu->cycles += 3;
        jo_put16(cpu, JO_CONVEYOR_PUSH, 0);
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_WALKING), 1);
        if (!rt_je(cpu)) goto blocked;
        // CMP byte [25FBh],0; JNZ (blocked)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_ATTACK), 0);
        if (!rt_je(cpu)) goto blocked;
        // CMP byte [25F7h],1; JZ (blocked)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_PLAYER_FULL_SPEED), 1);
        if (rt_je(cpu)) goto blocked;
        // MOV byte [25FDh],2; MOV AL,[25FEh]; INC AL; AND AL,0Fh;
        // MOV [25FEh],AL; TEST AL,7; JNZ (shrink): the push lasts eight frames
        cpu->cycles += 7;
        jo_put8(cpu, JO_PUSH_HOLD, 2);
        rt_set_al(cpu, (uint8_t)((jo_var8(cpu, JO_PUSH_COUNT) + 1) & 0x0F));
        jo_put8(cpu, JO_PUSH_COUNT, rt_al(cpu));
        rt_flags_szp8(cpu, (uint8_t)(rt_al(cpu) & 7));
        if (!rt_je(cpu)) goto shrink;
        // CMP word [2A0Bh],0; JZ (finish)
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X), 0);
        if (rt_je(cpu)) goto finish;
        // MOV CX,[29F7h]; ADD CX,[2A07h]; INC CX; ADD CX,[2A0Bh];
        // MOV DX,[29F9h]; ADD DX,[2A09h]; ADD DX,7; ADD DX,[2A0Dh]; MOV DI,CX;
        // CALL jo_probe_solid, then DI + 5: room on the ledge
        cpu->cycles += 10;
        cpu->cx = rt_flags_add16(cpu, camera_x(cpu), jo_var16(cpu, JO_PLAYER_VIEW_X));
        cpu->cx = rt_flags_inc16(cpu, cpu->cx);
        cpu->cx = rt_flags_add16(cpu, cpu->cx, jo_var16(cpu, JO_PLAYER_MOVE_X));
        cpu->dx = rt_flags_add16(cpu, camera_y(cpu), jo_var16(cpu, JO_PLAYER_VIEW_Y));
        cpu->dx = rt_flags_add16(cpu, cpu->dx, 7);
        cpu->dx = rt_flags_add16(cpu, cpu->dx, jo_var16(cpu, JO_PLAYER_MOVE_Y));
        cpu->di = cpu->cx;
        if (probe_at(cpu, 0x31FF, &solid)) return;
        if (solid) goto blocked;
        // MOV CX,DI; ADD CX,5; CALL jo_probe_solid
        cpu->cycles += 3;
        cpu->cx = rt_flags_add16(cpu, cpu->di, 5);
        if (probe_at(cpu, 0x320B, &solid)) return;
        if (solid) goto blocked;
        // MOV word [2A0Dh],FFF8h; JMP (finish): up 8 lines onto the ledge
        cpu->cycles += 2;
        jo_put16(cpu, JO_PLAYER_MOVE_Y, 0xFFF8);
        goto finish;
    blocked:
        // MOV word [2A2Eh],0; MOV byte [25FDh],0; MOV byte [25FEh],0
        cpu->cycles += 3;
        jo_put16(cpu, JO_CONVEYOR_PUSH, 0);
        jo_put8(cpu, JO_PUSH_HOLD, 0);
        jo_put8(cpu, JO_PUSH_COUNT, 0);
    shrink:
        // MOV AX,[2A0Bh]; OR AX,AX; JZ (finish)
        cpu->cycles += 3;
        cpu->ax = rt_flags_szp16(cpu, jo_var16(cpu, JO_PLAYER_MOVE_X));
        if (rt_je(cpu)) goto finish;
        // JS (neg)
        cpu->cycles += 1;
        if (!rt_js(cpu)) {
            // DEC AX; JMP (set)
            cpu->cycles += 2;
            cpu->ax = rt_flags_dec16(cpu, cpu->ax);
        } else {
            // neg: INC AX
            cpu->cycles += 1;
            cpu->ax = rt_flags_inc16(cpu, cpu->ax);
        }
        // set: MOV [2A0Bh],AX; MOV byte [25F6h],0; MOV word [2A0Fh],8000h;
        // JMP (side): one column less, again
        cpu->cycles += 4;
        jo_put16(cpu, JO_PLAYER_MOVE_X, cpu->ax);
        jo_put8(cpu, JO_PLAYER_WALKING, 0);
        jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
        jo_poll(cpu, 0x3242);
    }
finish:
    // MOV AX,[29EFh]; MOV [25F3h],AX; RET
    cpu->cycles += 3;
    cpu->ax = jo_var16(cpu, JO_PLAYER_FACING);
    jo_put16(cpu, JO_PLAYER_STEP, cpu->ax);
    rt_ret(cpu, 0);
}
