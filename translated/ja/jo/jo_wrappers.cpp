// The wrappers through which the overlays reach the graphics-driver gate,
// the loaders, the object table and parts of the frame: each sets up
// registers for, or calls in a fixed order, routines of the program. None
// has a caller inside the program; the service tables name them.
#include "translated/ja/jo/jo.h"

// ---------------------------------------------------------------------------
// Graphics-driver wrappers: every register kept.

// PUSHA; PUSH DS; PUSH ES; [MOV AX,L+06E7h; MOV DS,AX; MOV SI,858Fh;]
// MOV AX,n; CALL jo_grp_call; POP ES; POP DS; POPA; RET. With `palette` the
// driver gets DS:SI = the stage palette, else the overlay's registers.
static void grp_wrapper(CpuState* cpu, uint16_t service, int palette, uint16_t return_ip) {
    cpu->cycles += palette ? 8 : 5;
    jo_save_all(cpu);
    if (palette) {
        cpu->ax = jo_data_seg(cpu);
        cpu->ds = cpu->ax;
        cpu->si = JO_STAGE_PALETTE;
    }
    cpu->ax = service;
    RT_NEAR_CALL(cpu, jo_grp_call, return_ip);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

void jo_6a5e(CpuState* cpu) { grp_wrapper(cpu, 13, 1, 0x6A6F); }
void jo_6a73(CpuState* cpu) { grp_wrapper(cpu, 14, 1, 0x6A84); }
void jo_6a88(CpuState* cpu) { grp_wrapper(cpu, 20, 1, 0x6A99); }
void jo_6a9d(CpuState* cpu) { grp_wrapper(cpu, 21, 1, 0x6AAE); }
void jo_6b0b(CpuState* cpu) { grp_wrapper(cpu, 10, 1, 0x6B1C); }
void jo_6af1(CpuState* cpu) { grp_wrapper(cpu, 11, 0, 0x6AFA); }
void jo_6afe(CpuState* cpu) { grp_wrapper(cpu, 10, 0, 0x6B07); }
void jo_6b20(CpuState* cpu) { grp_wrapper(cpu, 17, 0, 0x6B29); }
void jo_6b81(CpuState* cpu) { grp_wrapper(cpu, 19, 0, 0x6B8A); }
void jo_6d00(CpuState* cpu) { grp_wrapper(cpu, 30, 0, 0x6D09); }
void jo_6d0d(CpuState* cpu) { grp_wrapper(cpu, 24, 0, 0x6D16); }

// jo_6b8e: service 5 with DS:SI and DI = the slot tables (sprite BL of the
// slot and colour in BH at CX, DX).
void jo_6b8e(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; MOV SI,2AF1h;
    // MOV DI,2A99h; MOV AX,5; CALL jo_grp_call
    cpu->cycles += 9;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->si = JO_SLOT_TABLES;
    cpu->di = JO_SLOT_SHEETS;
    cpu->ax = 5;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x6BA2);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_put_slot_sprite: sprite BL of picture slot BH through service 17: the
// slot's 12-byte sheet entry BL (behind the sheet's 8-byte header) gives the
// paragraphs (word 0) and bytes (word 2, plus 40h) from the slot's far
// pointer to the sprite. Every register kept.
void jo_6c49(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AH,0; MOV SI,2AF1h; MOV DI,2A99h;
    // MOV BP,L+06E7h; MOV DS,BP; MOV AL,BH; SHL AX,1; ADD SI,AX;
    // SHL AX,1; MOV SI,[SI]; ADD DI,AX; MOV ES,[DI+2]; MOV DI,[DI]
    cpu->cycles += 16;
    jo_save_all(cpu);
    rt_set_ah(cpu, 0);
    cpu->si = JO_SLOT_TABLES;
    cpu->di = JO_SLOT_SHEETS;
    cpu->bp = jo_data_seg(cpu);
    cpu->ds = cpu->bp;
    rt_set_al(cpu, rt_bh(cpu));
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->si = jo_add16(cpu, cpu->si, cpu->ax);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->si = jo_var16(cpu, cpu->si);
    cpu->di = jo_add16(cpu, cpu->di, cpu->ax);
    cpu->es = jo_var16(cpu, (uint16_t)(cpu->di + 2));
    cpu->di = jo_var16(cpu, cpu->di);
    // PUSH DX; MOV AH,0; ADD SI,8; MOV AL,BL; MOV DX,12; MUL DX; ADD SI,AX;
    // POP DX; ADD DI,[SI+2]; ADD DI,40h; MOV AX,ES; ADD AX,[SI]; MOV DS,AX;
    // MOV SI,DI; MOV AX,17; CALL jo_grp_call
    cpu->cycles += 16;
    jo_push16(cpu, cpu->dx);
    rt_set_ah(cpu, 0);
    cpu->si = jo_add16(cpu, cpu->si, 8);
    rt_set_al(cpu, rt_bl(cpu));
    cpu->dx = 12;
    rt_mul16(cpu, cpu->dx);
    cpu->si = jo_add16(cpu, cpu->si, cpu->ax);
    cpu->dx = jo_pop16(cpu);
    cpu->di = jo_add16(cpu, cpu->di, jo_var16(cpu, (uint16_t)(cpu->si + 2)));
    cpu->di = jo_add16(cpu, cpu->di, 0x40);
    cpu->ax = jo_add16(cpu, cpu->es, jo_var16(cpu, cpu->si));
    cpu->ds = cpu->ax;
    cpu->si = cpu->di;
    cpu->ax = 17;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x6C90);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_call_driver_area: far call of offset 0 of the driver area (the picture
// decoder, while it is loaded there) with AX = CX; every other register
// passes both ways.
void jo_6ccd(CpuState* cpu) {
    // MOV AX,L+6ED8h; MOV CS:[08F4h],AX; MOV word CS:[08F2h],0; MOV AX,CX;
    // CALL FAR CS:[08F2h]
    cpu->cycles += 5;
    cpu->ax = (uint16_t)(cpu->load_seg + JO_SEG_DRIVER_AREA);
    jo_cs_put16(cpu, (uint16_t)(JO_FAR_TARGET + 2), cpu->ax);
    jo_cs_put16(cpu, JO_FAR_TARGET, 0);
    cpu->ax = cpu->cx;
    jo_far_call_target(cpu, 0x6CE2);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Loader wrappers: DS:DX = the overlay's JoFileName (FFFFh: none); every
// register kept.

static void loader_wrapper(CpuState* cpu, TranslatedFn loader, int slot, uint16_t return_ip) {
    // PUSHA; PUSH DS; PUSH ES; [MOV AX,CX;] CALL loader
    cpu->cycles += slot ? 5 : 4;
    jo_save_all(cpu);
    if (slot) cpu->ax = cpu->cx;
    RT_NEAR_CALL(cpu, loader, return_ip);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

void jo_6849(CpuState* cpu) { loader_wrapper(cpu, jo_load_tiles, 0, 0x684F); }
void jo_6853(CpuState* cpu) { loader_wrapper(cpu, jo_load_map, 0, 0x6859); }
void jo_685d(CpuState* cpu) { loader_wrapper(cpu, jo_load_palette, 0, 0x6863); }
// Slot CX from the names at DS:DX and DS:BX.
void jo_6867(CpuState* cpu) { loader_wrapper(cpu, jo_load_slots, 1, 0x686F); }

// jo_load_stage_files: DS:SI = ten words, each a JoFileName offset in DS or
// FFFFh: the tiles, the palette, the map, the stage overlay, then three
// pairs for slots 3, 4 and 5 (only the pair's first word is tested).
void jo_67e4(CpuState* cpu) {
    static const struct {
        TranslatedFn loader;
        uint8_t word;
        uint8_t slot;  // 0: no slot
        uint16_t return_ip;
    } steps[] = {
        {jo_load_tiles, 0, 0, 0x67F1}, {jo_load_palette, 2, 0, 0x67FC}, {jo_load_map, 4, 0, 0x6807},
        {jo_load_enemy, 6, 0, 0x6812}, {jo_load_slots, 8, 3, 0x6823},   {jo_load_slots, 12, 4, 0x6834},
        {jo_load_slots, 16, 5, 0x6845},
    };
    // PUSHA; PUSH DS; PUSH ES
    cpu->cycles += 3;
    jo_save_all(cpu);
    for (const auto& s : steps) {
        // MOV DX,[SI+k]; CMP DX,FFFFh; JE (the next word)
        cpu->cycles += 3;
        cpu->dx = jo_var16(cpu, (uint16_t)(cpu->si + s.word));
        jo_cmp16(cpu, cpu->dx, 0xFFFF);
        if (rt_je(cpu)) continue;
        // [MOV BX,[SI+k+2]; MOV AX,slot;] CALL loader
        cpu->cycles += s.slot ? 3 : 1;
        if (s.slot) {
            cpu->bx = jo_var16(cpu, (uint16_t)(cpu->si + s.word + 2));
            cpu->ax = s.slot;
        }
        RT_NEAR_CALL(cpu, s.loader, s.return_ip);
    }
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Objects.

// jo_clear_objects: the 25 records zeroed (no handler called, the spawn
// lists left). Every register kept.
void jo_6873(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV ES,AX; MOV DI,745Dh;
    // MOV CX,640h; XOR AX,AX; REP STOSW
    cpu->cycles += 9;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->es = cpu->ax;
    cpu->di = JO_OBJECT_TABLE;
    cpu->cx = 0x640;
    cpu->ax = jo_logic16(cpu, 0);
    rt_rep_stosw(cpu);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_spawn_object: BL = type, CX = x, DI = y, BH = direction, DL = the
// byte for +15: the stage overlay spawns the object (no carrier). DI = the
// new record or FFFFh, ES = the data segment; AX, BX, CX, DX, SI, BP and DS
// kept.
void jo_6889(CpuState* cpu) {
    // PUSH AX; PUSH BX; PUSH CX; PUSH DX; PUSH SI; PUSH BP; PUSH DS;
    // MOV AX,L+06E7h; MOV DS,AX; MOV AH,FFh; MOV AL,BL; MOV BL,DL;
    // MOV DX,DI; CALL jo_enemy_spawn
    cpu->cycles += 14;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->bp);
    jo_push16(cpu, cpu->ds);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    rt_set_ah(cpu, 0xFF);
    rt_set_al(cpu, rt_bl(cpu));
    rt_set_bl(cpu, rt_dl(cpu));
    cpu->dx = cpu->di;
    RT_NEAR_CALL(cpu, jo_enemy_spawn, 0x68A0);
    // POP DS; POP BP; POP SI; POP DX; POP CX; POP BX; POP AX; RET
    cpu->cycles += 8;
    cpu->ds = jo_pop16(cpu);
    cpu->bp = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_6b4a: the stage overlay's init entry once more. Every register kept.
void jo_6b4a(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; CALL jo_enemy_init
    cpu->cycles += 6;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, jo_enemy_init, 0x6B55);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Frame steps: every register kept; the routines near-called in order with
// DS = the data segment.

struct FrameStep {
    TranslatedFn fn;
    uint16_t return_ip;
};

static void frame_steps(CpuState* cpu, const FrameStep* steps, int n) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX
    cpu->cycles += 5;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    for (int i = 0; i < n; i++) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, steps[i].fn, steps[i].return_ip);
    }
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// The working map kept, the view, player and map back at the restart point,
// the stage overlay's tick, the screen update.
void jo_6ab2(CpuState* cpu) {
    static const FrameStep steps[] = {
        {jo_save_map, 0x6ABD}, {jo_apply_restart_point, 0x6AC0}, {jo_enemy_tick, 0x6AC3}, {jo_screen_update, 0x6AC6}};
    frame_steps(cpu, steps, 4);
}

// The player's world position from his view position, the screen update.
void jo_6aca(CpuState* cpu) {
    static const FrameStep steps[] = {{jo_sync_player_position, 0x6AD5}, {jo_screen_update, 0x6AD8}};
    frame_steps(cpu, steps, 2);
}

// The working map kept, the stage overlay's tick, the screen update.
void jo_6adc(CpuState* cpu) {
    static const FrameStep steps[] = {{jo_save_map, 0x6AE7}, {jo_enemy_tick, 0x6AEA}, {jo_screen_update, 0x6AED}};
    frame_steps(cpu, steps, 3);
}

// jo_story_frame: one frame for a story script (objects, player, screen,
// the story tick, the position sync) lasting at least four vertical syncs
// from its own count reset. DS kept; AX = the count reached.
void jo_6be7(CpuState* cpu) {
    static const FrameStep steps[] = {{jo_reset_vsync_counter, 0x6BF0},
                                      {jo_player_frame, 0x6BF3},
                                      {jo_story_tick, 0x6BF6},
                                      {jo_sync_player_position, 0x6BF9}};
    jo_service_enter(cpu);
    for (const FrameStep& s : steps) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, s.fn, s.return_ip);
    }
    do {
        // CALL jo_get_vsync_counter; CMP AX,4; JB
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_get_vsync_counter, 0x6BFC);
        cpu->cycles += 2;
        jo_cmp16(cpu, cpu->ax, 4);
        jo_poll(cpu, 0x6BFF);
    } while (rt_jb(cpu));
    jo_service_leave(cpu);
}
