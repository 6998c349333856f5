// The stage flow: the screen update with its drawing order, the new-game
// state, the restart point and the player's placement, the story overlay's
// trigger scan, event call and host-service dispatcher, the state check
// with the loss of the player, the game-over path, and the stage-clear path
// with its tally and the advance to the next stage.
#include "runtime/core/log.h"
#include "translated/ja/jo/jo.h"

enum : uint16_t {
    SECTION = 0x29F2,           // the stage section: the trigger list in use
    FRAME_END_AL = 0x2A8F,      // AL that service 2 left, kept by every screen update
    STORY_DISPATCH = 0x63FC,    // jo_story_service_dispatch, handed to the overlay in DS:SI
    SONG_GAME_OVER = 0x9CD8,    // file names: the game-over song,
    EFFECTS_STAGE = 0x9CFA,     // the stage's effect file,
    EFFECTS_TALLY = 0x9D10,     // the tally's effect file,
    SLOT0_SHEET = 0x9C7E,       // picture slot 0's sheet and table
    SLOT0_TABLE = 0x9C89,
    GAUGE_FULL = 7999,
    ENERGY_START = 10,
    HURT_AFTER_LOSS = 18,
    JO_CAMERA_Y = JO_CAMERA + 2,
};

static uint16_t story_seg(const CpuState* cpu) { return (uint16_t)(cpu->load_seg + JO_SEG_STORY_AREA); }

// ---------------------------------------------------------------------------
// Screen update.

// jo_draw_frame: back and main layers, the story event 0, doors, the first
// object pass, the player, the second object pass, the front layer, the
// status line, the story event 1. AH goes to the overlay as the routine
// before left it.
void jo_0253(CpuState* cpu) {
    // CALL jo_draw_back_layer; CALL jo_draw_main_layer
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_draw_back_layer, 0x0256);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_draw_main_layer, 0x0259);
    // XOR AL,AL; CALL jo_story_event
    cpu->cycles += 2;
    rt_set_al(cpu, rt_flags_szp8(cpu, 0));
    RT_NEAR_CALL(cpu, jo_story_event, 0x025E);
    static const struct {
        TranslatedFn fn;
        uint16_t ret;
    } middle[] = {
        {jo_draw_doors, 0x0261}, {jo_45be, 0x0264},           {jo_draw_player, 0x0267},
        {jo_4601, 0x026A},       {jo_draw_front_layer, 0x026D}, {jo_draw_hud, 0x0270},
    };
    for (const auto& m : middle) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, m.fn, m.ret);
    }
    // MOV AL,1; CALL jo_story_event; RET
    cpu->cycles += 2;
    rt_set_al(cpu, 1);
    RT_NEAR_CALL(cpu, jo_story_event, 0x0275);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The screen updates: the frame (with the text record at DS:0004h for the
// third), the wait for the next vertical sync, service 2 that shows the
// page; AL of the service kept at DS:2A8Fh.
struct ScreenUpdate {
    int with_text;
    uint16_t frame_ret, text_ret, vsync_ret, show_ret;
};
static const ScreenUpdate update_main = {0, 0x0279, 0, 0x027C, 0x0282};
static const ScreenUpdate update_alt = {0, 0x0289, 0, 0x028C, 0x0292};
static const ScreenUpdate update_text = {1, 0x0299, 0x029C, 0x029F, 0x02A5};

static void screen_update(CpuState* cpu, const ScreenUpdate* u) {
    // CALL jo_draw_frame; [CALL jo_draw_text_record;] CALL jo_wait_vsync
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_draw_frame, u->frame_ret);
    if (u->with_text) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_089d, u->text_ret);
    }
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_wait_vsync, u->vsync_ret);
    // MOV AX,2; CALL jo_grp_call; MOV [2A8Fh],AL; RET
    cpu->cycles += 2;
    cpu->ax = 2;
    RT_NEAR_CALL(cpu, jo_grp_call, u->show_ret);
    cpu->cycles += 2;
    jo_put8(cpu, FRAME_END_AL, rt_al(cpu));
    rt_ret(cpu, 0);
}
void jo_0276(CpuState* cpu) { screen_update(cpu, &update_main); }
void jo_0286(CpuState* cpu) { screen_update(cpu, &update_alt); }
void jo_0296(CpuState* cpu) { screen_update(cpu, &update_text); }

// ---------------------------------------------------------------------------
// New game, restart point, placement.

struct Call {
    TranslatedFn fn;
    uint16_t ret;
};
// MOV AL,n; CALL fn
static int call_al(CpuState* cpu, uint8_t al, TranslatedFn fn, uint16_t ret) {
    cpu->cycles += 2;
    rt_set_al(cpu, al);
    return rt_near_call(cpu, fn, ret);
}

// The refill after a lost life and at a new game: weapon 0, energy 10, time
// 7999.
static void refill(CpuState* cpu) {
    cpu->cycles += 3;
    jo_put8(cpu, JO_SPECIAL_WEAPON, 0);
    jo_put8(cpu, JO_SPECIAL_ENERGY, ENERGY_START);
    jo_put16(cpu, JO_GAUGE, GAUGE_FULL);
}

// jo_new_game_state: the game-state block 29E0h-2A85h cleared, health 6 and
// two stock lives through their routines, the pan bytes, keys and weapon 0,
// energy 10, time 7999. The stage number above the block stays. Leaves
// AX = 2, CX = 0, DL = 0, DI = 2A86h.
void jo_3b34(CpuState* cpu) {
    // MOV AX,DS; MOV ES,AX; MOV DI,29E0h; MOV CX,00A6h; XOR AX,AX; REP STOSB
    cpu->cycles += 6;
    cpu->ax = cpu->ds;
    cpu->es = cpu->ax;
    cpu->di = JO_PLAYER_HURT_TIMER;
    cpu->cx = 0xA6;
    cpu->ax = rt_flags_szp16(cpu, 0);
    rt_rep_stosb(cpu);
    // MOV AL,6; CALL jo_set_health
    if (call_al(cpu, 6, jo_set_health, 0x3B47)) return;
    // MOV AL,2; CALL jo_set_count_99
    if (call_al(cpu, 2, jo_set_count_99, 0x3B4C)) return;
    // the pan bytes 0; MOV DL,0; the four key counts = DL; the refill; RET
    cpu->cycles += 8;
    for (uint16_t p = JO_PAN_HOLD; p <= JO_PAN_Y; p++) jo_put8(cpu, p, 0);
    rt_set_dl(cpu, 0);
    for (int i = 0; i < 4; i++) jo_put8(cpu, (uint16_t)(JO_ITEM_COUNTS + i), rt_dl(cpu));
    refill(cpu);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_apply_restart_point: the pan flags and targets, the camera and the
// front layer from the restart point; the player placed; driver service 8;
// the pan free again; the saved map copied back.
void jo_3b81(CpuState* cpu) {
    // Fourteen MOVs through AL or AX; CALL jo_place_player
    cpu->cycles += 15;
    rt_set_al(cpu, jo_var8(cpu, (uint16_t)(JO_RESTART_CAMERA + 8)));
    jo_put8(cpu, JO_PAN_X, rt_al(cpu));
    rt_set_al(cpu, jo_var8(cpu, (uint16_t)(JO_RESTART_CAMERA + 9)));
    jo_put8(cpu, JO_PAN_Y, rt_al(cpu));
    cpu->ax = jo_var16(cpu, JO_RESTART_PAN);
    jo_put16(cpu, JO_PAN_TARGET_X, cpu->ax);
    cpu->ax = jo_var16(cpu, (uint16_t)(JO_RESTART_PAN + 2));
    jo_put16(cpu, JO_PAN_TARGET_Y, cpu->ax);
    cpu->ax = jo_var16(cpu, JO_RESTART_CAMERA);
    jo_put16(cpu, JO_CAMERA, cpu->ax);
    cpu->ax = jo_var16(cpu, (uint16_t)(JO_RESTART_CAMERA + 2));
    jo_put16(cpu, JO_CAMERA_Y, cpu->ax);
    rt_set_al(cpu, jo_var8(cpu, JO_RESTART_FRONT_LAYER));
    jo_put8(cpu, JO_FRONT_LAYER, rt_al(cpu));
    RT_NEAR_CALL(cpu, jo_place_player, 0x3BAE);
    // MOV AX,8; CALL jo_grp_call
    cpu->cycles += 2;
    cpu->ax = 8;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x3BB4);
    // MOV byte [2A25h],0; CALL jo_restore_map
    cpu->cycles += 2;
    jo_put8(cpu, JO_PAN_HOLD, 0);
    RT_NEAR_CALL(cpu, jo_restore_map, 0x3BBC);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_place_player: at the restart point's view position and facing, its
// world point from the current camera, the player block cleared, no shake,
// no offset, at rest, off the rope, not climbing; all registers kept.
void jo_3bbd(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; the view position and facing; the world
    // point; MOV AX,DS; MOV ES,AX; MOV DI,25F0h; MOV CX,4Dh; MOV AL,0;
    // REP STOSB; eight MOVs; POP ES; POP DS; POPA; RET
    cpu->cycles += 3 + 6 + 8 + 6 + 8 + 4;
    jo_save_all(cpu);
    cpu->ax = jo_var16(cpu, JO_RESTART_VIEW);
    jo_put16(cpu, JO_PLAYER_VIEW_X, cpu->ax);
    cpu->ax = jo_var16(cpu, (uint16_t)(JO_RESTART_VIEW + 2));
    jo_put16(cpu, JO_PLAYER_VIEW_Y, cpu->ax);
    cpu->ax = jo_var16(cpu, JO_RESTART_FACING);
    jo_put16(cpu, JO_PLAYER_FACING, cpu->ax);
    cpu->ax = rt_flags_add16(cpu, jo_var16(cpu, JO_PLAYER_VIEW_X), jo_var16(cpu, JO_CAMERA));
    cpu->ax = rt_flags_add16(cpu, cpu->ax, 4);
    jo_put16(cpu, JO_PLAYER_X, cpu->ax);
    cpu->ax = rt_flags_add16(cpu, jo_var16(cpu, JO_PLAYER_VIEW_Y), jo_var16(cpu, JO_CAMERA_Y));
    cpu->ax = rt_flags_add16(cpu, cpu->ax, 47);
    jo_put16(cpu, JO_PLAYER_Y, cpu->ax);
    cpu->ax = cpu->ds;
    cpu->es = cpu->ax;
    cpu->di = JO_PLAYER_POSE;
    cpu->cx = 77;
    rt_set_al(cpu, 0);
    rt_rep_stosb(cpu);
    jo_put8(cpu, JO_SHAKE_FRAMES, 0);
    jo_put8(cpu, (uint16_t)(JO_SHAKE_FRAMES + 1), 1);
    jo_put16(cpu, JO_VIEW_OFFSET, 0);
    jo_put16(cpu, (uint16_t)(JO_VIEW_OFFSET + 2), 0);
    jo_put16(cpu, JO_PLAYER_SPEED_X, 0x8000);
    jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x8000);
    jo_put8(cpu, JO_PLAYER_HOOKED, 0);
    jo_put8(cpu, JO_CLIMB_FRAME, 0xFF);
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The story overlay.

// DS = JO CS, SI = 63FCh, AX = JO CS; the far call through the far-call
// pointer, whose segment and offset the caller has set.
static void story_call(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 4;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->si = STORY_DISPATCH;
    jo_far_call_target(cpu, ret);
}

// MOV AX,L+06E7h; MOV DS,AX; MOV CX,[29F7h]; MOV DX,[29F9h]: DS = the data
// segment, CX, DX = the camera.
static void camera_in_cx_dx(CpuState* cpu) {
    cpu->cycles += 4;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->cx = jo_var16(cpu, JO_CAMERA);
    cpu->dx = jo_var16(cpu, JO_CAMERA_Y);
}

// PUSH L+06E7h; POP DS; MOV CX,[29F7h]; MOV DX,[29F9h]: DS = the data
// segment through the stack (AX left alone), CX, DX = the camera.
static void data_and_camera(CpuState* cpu) {
    cpu->cycles += 4;
    jo_push16(cpu, jo_data_seg(cpu));
    cpu->ds = jo_pop16(cpu);
    cpu->cx = jo_var16(cpu, JO_CAMERA);
    cpu->dx = jo_var16(cpu, JO_CAMERA_Y);
}

// jo_story_tick: the handler of every trigger box of the current section's
// list that holds the player's cell, in list order, then the main entry;
// all registers kept around each call and around the whole. Each record's
// words go through AX (one read serves the end test and the x compare), the
// data segment through the stack: the short forms that bring the handler's
// return to 3CA0h and the main entry's to 3CD3h.
void jo_3c2b(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV BP,L+747Bh; MOV CS:[08F4h],BP; MOV ES,BP
    cpu->cycles += 6;
    jo_save_all(cpu);
    cpu->bp = story_seg(cpu);
    jo_cs_put16(cpu, (uint16_t)(JO_FAR_TARGET + 2), cpu->bp);
    cpu->es = cpu->bp;
    // MOV CX,[2A15h]; SHR CX,2; MOV DX,[2A17h]; SHR DX,4; MOV AH,0;
    // MOV AL,[29F2h]; SHL AX,1; XCHG SI,AX; MOV SI,ES:[SI+8]
    cpu->cycles += 9;
    cpu->cx = rt_shr16(cpu, jo_var16(cpu, JO_PLAYER_X), 2);
    cpu->dx = rt_shr16(cpu, jo_var16(cpu, JO_PLAYER_Y), 4);
    cpu->ax = jo_var8(cpu, SECTION);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    uint16_t t = cpu->si;
    cpu->si = cpu->ax;
    cpu->ax = t;
    cpu->si = jo_read16(cpu, cpu->es, (uint16_t)(cpu->si + 8));
    for (;;) {
        // MOV AX,ES:[SI]; CMP AX,FFFFh; JE (after the list)
        cpu->cycles += 3;
        cpu->ax = jo_read16(cpu, cpu->es, cpu->si);
        rt_flags_cmp16(cpu, cpu->ax, 0xFFFF);
        if (rt_je(cpu)) break;
        // CMP CX,AX; JB; ADD AX,ES:[SI+4]; CMP CX,AX; JA; MOV AX,ES:[SI+2];
        // CMP DX,AX; JB; ADD AX,ES:[SI+6]; CMP DX,AX; JA. The sums are
        // 16-bit: a box whose x + width passes FFFFh wraps below x, and no
        // column is both at least x and at most the wrapped sum, so such a
        // box holds no cell.
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
        int hit = !rt_jb(cpu);
        if (hit) {
            cpu->cycles += 3;
            cpu->ax = rt_flags_add16(cpu, cpu->ax, jo_read16(cpu, cpu->es, (uint16_t)(cpu->si + 4)));
            rt_flags_cmp16(cpu, cpu->cx, cpu->ax);
            hit = !rt_ja(cpu);
        }
        if (hit) {
            cpu->cycles += 3;
            cpu->ax = jo_read16(cpu, cpu->es, (uint16_t)(cpu->si + 2));
            rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
            hit = !rt_jb(cpu);
            if (hit) {
                cpu->cycles += 3;
                cpu->ax = rt_flags_add16(cpu, cpu->ax, jo_read16(cpu, cpu->es, (uint16_t)(cpu->si + 6)));
                rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
                hit = !rt_ja(cpu);
            }
        }
        if (hit) {
            // PUSHA; PUSH DS; PUSH ES; DS = data; CX, DX = camera; MOV BP,SI;
            // MOV AX,ES:[SI+8]; MOV CS:[08F2h],AX; MOV CS:[08F4h],ES
            cpu->cycles += 7;
            jo_save_all(cpu);
            data_and_camera(cpu);
            cpu->bp = cpu->si;
            cpu->ax = jo_read16(cpu, cpu->es, (uint16_t)(cpu->si + 8));
            jo_cs_put16(cpu, JO_FAR_TARGET, cpu->ax);
            jo_cs_put16(cpu, (uint16_t)(JO_FAR_TARGET + 2), cpu->es);
            story_call(cpu, 0x3CA0);
            cpu->cycles += 3;
            jo_restore_all(cpu);
        }
        // ADD SI,10; JMP (the next record)
        cpu->cycles += 2;
        cpu->si = rt_flags_add16(cpu, cpu->si, 10);
        jo_poll(cpu, 0x3CA6);
    }
    // DS = data; CX, DX = camera; MOV AX,L+747Bh; MOV CS:[08F4h],AX;
    // MOV ES,AX; MOV SI,0; MOV AX,ES:[SI]; MOV CS:[08F2h],AX; the main entry
    data_and_camera(cpu);
    cpu->cycles += 6;
    cpu->ax = story_seg(cpu);
    jo_cs_put16(cpu, (uint16_t)(JO_FAR_TARGET + 2), cpu->ax);
    cpu->es = cpu->ax;
    cpu->si = 0;
    cpu->ax = jo_read16(cpu, cpu->es, cpu->si);
    jo_cs_put16(cpu, JO_FAR_TARGET, cpu->ax);
    story_call(cpu, 0x3CD3);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_story_event: the overlay's event entry (word 2) with the caller's whole
// AX, the camera in CX and DX; all registers kept.
void jo_6ba6(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; PUSH AX
    cpu->cycles += 4;
    jo_save_all(cpu);
    jo_push16(cpu, cpu->ax);
    camera_in_cx_dx(cpu);
    // MOV AX,L+747Bh; MOV CS:[08F4h],AX; MOV ES,AX; MOV SI,2; MOV AX,ES:[SI];
    // MOV CS:[08F2h],AX; MOV AX,CS; MOV DS,AX; MOV SI,63FCh; POP AX;
    // CALL FAR CS:[08F2h]
    cpu->cycles += 11;
    cpu->ax = story_seg(cpu);
    jo_cs_put16(cpu, (uint16_t)(JO_FAR_TARGET + 2), cpu->ax);
    cpu->es = cpu->ax;
    cpu->si = 2;
    cpu->ax = jo_read16(cpu, cpu->es, cpu->si);
    jo_cs_put16(cpu, JO_FAR_TARGET, cpu->ax);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->si = STORY_DISPATCH;
    cpu->ax = jo_pop16(cpu);
    jo_far_call_target(cpu, 0x6BD7);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_story_service_dispatch: service AX of the story overlays and the
// visual-scene overlay, entered with AX = 2n and BP = its table word's
// address; only BP is restored. The doubled number wraps at 16 bits (8000h
// reads the first word); there is no range check: a number past the table
// calls what the word behind it names.
void jo_63fc(CpuState* cpu) {
    // PUSH BP; MOV BP,6360h; SHL AX,1; ADD BP,AX; CALL CS:[BP]
    cpu->cycles += 5;
    jo_push16(cpu, cpu->bp);
    cpu->bp = JO_STORY_SERVICE_TABLE;
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->bp = rt_flags_add16(cpu, cpu->bp, cpu->ax);
    RT_NEAR_CALL_INDIRECT(cpu, jo_cs16(cpu, cpu->bp), 0x6408);
    // POP BP; RETF
    cpu->cycles += 2;
    cpu->bp = jo_pop16(cpu);
    rt_retf(cpu, 0);
}

// ---------------------------------------------------------------------------
// State check and the loss of the player.

// MOV SI,858Fh; MOV AX,service; CALL jo_grp_call: a fade with the stage
// palette.
static int stage_fade(CpuState* cpu, uint16_t service, uint16_t ret) {
    cpu->cycles += 3;
    cpu->si = JO_STAGE_PALETTE;
    cpu->ax = service;
    return rt_near_call(cpu, jo_grp_call, ret);
}

// CMP byte [2A2Dh],1: nonzero when the music is to be left alone.
static int keep_music(CpuState* cpu) {
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_KEEP_MUSIC), 1);
    return rt_je(cpu);
}

// jo_state_check: the hazard test and the stage timer; at health 0 (and the
// stage not cleared) the loss: the objects drawn once more, PCM effect 3,
// ten idle frames, a life taken (none left: the game is over), and the
// player back with full health, energy and time, in place while the
// schedule is held, else at the restart point behind a fade.
void jo_3a69(CpuState* cpu) {
    // CALL jo_42cd; CALL jo_4286
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_42cd, 0x3A6C);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_4286, 0x3A6F);
    // CMP byte [29E2h],0; JZ; JMP (RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_HEALTH), 0);
    if (!rt_je(cpu)) {
        cpu->cycles += 2;
        rt_ret(cpu, 0);
        return;
    }
    // CMP byte [2A2Ah],1; JNZ; JMP (RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_STAGE_CLEARED), 1);
    if (rt_je(cpu)) {
        cpu->cycles += 2;
        rt_ret(cpu, 0);
        return;
    }
    // PUSHA; PUSH DS; PUSH ES; CALL jo_45be
    cpu->cycles += 4;
    jo_save_all(cpu);
    RT_NEAR_CALL(cpu, jo_45be, 0x3A89);
    // CALL jo_4601
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_4601, 0x3A8C);
    // PUSH DX; MOV DX,3; CALL jo_play_pcm_effect
    cpu->cycles += 3;
    jo_push16(cpu, cpu->dx);
    cpu->dx = 3;
    RT_NEAR_CALL(cpu, jo_play_pcm_effect, 0x3A93);
    // POP DX; MOV CX,10
    cpu->cycles += 2;
    cpu->dx = jo_pop16(cpu);
    cpu->cx = 10;
    do {
        // PUSH CX; CALL jo_idle_frame
        cpu->cycles += 2;
        jo_push16(cpu, cpu->cx);
        RT_NEAR_CALL(cpu, jo_idle_frame, 0x3A9B);
        // POP CX; LOOP
        cpu->cycles += 2;
        cpu->cx = jo_pop16(cpu);
        jo_poll(cpu, 0x3A9C);
    } while (--cpu->cx);
    // POP ES; POP DS; POPA; CMP byte [2A2Ch],1; JNZ (the full path)
    cpu->cycles += 5;
    jo_restore_all(cpu);
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_SCHEDULE_HOLD), 1);
    if (rt_je(cpu)) {
        // In place: only the player goes back. CALL jo_player_fall_out
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_player_fall_out, 0x3AAB);
        if (call_al(cpu, 1, jo_take_life, 0x3AB0)) return;
        if (call_al(cpu, 6, jo_set_health, 0x3AB5)) return;
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_place_player, 0x3AB8);
        // the refill; CALL jo_clear_shots
        refill(cpu);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_clear_shots, 0x3ACB);
        // MOV word [29E0h],12h; RET
        cpu->cycles += 2;
        jo_put16(cpu, JO_PLAYER_HURT_TIMER, HURT_AFTER_LOSS);
        rt_ret(cpu, 0);
        return;
    }
    // The full path: CMP byte [2A2Dh],1; JZ
    if (!keep_music(cpu)) {
        // MOV DL,14h; CALL jo_music_fade_out
        cpu->cycles += 2;
        rt_set_dl(cpu, 20);
        RT_NEAR_CALL(cpu, jo_music_fade_out, 0x3ADE);
    }
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_player_fall_out, 0x3AE1);
    if (call_al(cpu, 1, jo_take_life, 0x3AE6)) return;
    if (call_al(cpu, 6, jo_set_health, 0x3AEB)) return;
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_apply_restart_point, 0x3AEE);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_reset_spawned_objects, 0x3AF1);
    // the refill; MOV word [29E0h],12h; the fade-out
    refill(cpu);
    cpu->cycles += 1;
    jo_put16(cpu, JO_PLAYER_HURT_TIMER, HURT_AFTER_LOSS);
    if (stage_fade(cpu, 14, 0x3B10)) return;
    static const Call dark[] = {
        {jo_idle_frame, 0x3B13}, {jo_enemy_tick, 0x3B16}, {jo_update_objects, 0x3B19}, {jo_call_object_routines, 0x3B1C}};
    for (const Call& c : dark) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, c.fn, c.ret);
    }
    if (!keep_music(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_music_start, 0x3B26);
    }
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_idle_frame, 0x3B29);
    if (stage_fade(cpu, 13, 0x3B32)) return;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Game over.

enum GameOverAt { GAME_OVER_START, GAME_OVER_AT_013B, GAME_OVER_AT_0140 };

// PUSH CX; CALL fn; POP CX; LOOP: n frames. Nonzero when a call returned
// elsewhere.
static int frames(CpuState* cpu, uint16_t n, TranslatedFn fn, uint16_t ret, uint16_t loop_jump) {
    cpu->cycles += 1;
    cpu->cx = n;
    do {
        cpu->cycles += 2;
        jo_push16(cpu, cpu->cx);
        if (rt_near_call(cpu, fn, ret)) return 1;
        cpu->cycles += 2;
        cpu->cx = jo_pop16(cpu);
        jo_poll(cpu, loop_jump);
    } while (--cpu->cx);
    return 0;
}

// jo_game_over: the music faded, 40 idle frames, the effects and the
// game-over song loaded and started, 25 frames with the text record, then
// such frames until the song has ended; then the game-over menu.
static void game_over(CpuState* cpu, int at) {
    if (at == GAME_OVER_AT_013B) goto at_013b;
    if (at == GAME_OVER_AT_0140) goto at_0140;
    // MOV DL,10; CALL jo_music_fade_out
    cpu->cycles += 2;
    rt_set_dl(cpu, 10);
    RT_NEAR_CALL(cpu, jo_music_fade_out, 0x0114);
    if (frames(cpu, 40, jo_idle_frame, 0x011C, 0x011D)) return;
    // MOV DX,9CFAh; CALL jo_load_effects; MOV DX,9CD8h; CALL jo_load_music;
    // CALL jo_music_start_exclusive
    cpu->cycles += 2;
    cpu->dx = EFFECTS_STAGE;
    RT_NEAR_CALL(cpu, jo_load_effects, 0x0125);
    cpu->cycles += 2;
    cpu->dx = SONG_GAME_OVER;
    RT_NEAR_CALL(cpu, jo_load_music, 0x012B);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_music_start_exclusive, 0x012E);
    if (frames(cpu, 25, jo_idle_frame_text, 0x0135, 0x0136)) return;
    for (;;) {
        // CALL jo_idle_frame_text
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_idle_frame_text, 0x013B);
    at_013b:
        // CALL jo_music_status; CMP AL,FFh
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_music_status, 0x013E);
        cpu->cycles += 1;
        rt_flags_cmp8(cpu, rt_al(cpu), 0xFF);
    at_0140:
        // JNZ 0138h
        cpu->cycles += 1;
        jo_poll(cpu, 0x0140);
        if (rt_je(cpu)) break;
    }
    // JMP 06A0h
    cpu->cycles += 1;
    RT_TAIL(cpu, jo_game_over_menu);
}
void jo_010f(CpuState* cpu) { game_over(cpu, GAME_OVER_START); }
void jo_013b(CpuState* cpu) { game_over(cpu, GAME_OVER_AT_013B); }
void jo_0140(CpuState* cpu) { game_over(cpu, GAME_OVER_AT_0140); }

// ---------------------------------------------------------------------------
// Stage clear.

// The far call of the story overlay's entry at word `word` of its image:
// all saved; DS = data; CX, DX = camera; ES and the far-call pointer's
// segment = the overlay; its offset = the word; DS:SI = JO CS:63FCh,
// AX = JO CS. The registers are restored behind it (at 0210h for the
// finish entry).
static void story_stage_call(CpuState* cpu, uint16_t word, uint16_t ret) {
    // PUSHA; PUSH DS; PUSH ES; (DS, CX, DX); MOV AX,L+747Bh;
    // MOV CS:[08F4h],AX; MOV SI,word; MOV ES,AX; MOV AX,ES:[SI];
    // MOV CS:[08F2h],AX; (the call)
    cpu->cycles += 9;
    jo_save_all(cpu);
    camera_in_cx_dx(cpu);
    cpu->ax = story_seg(cpu);
    jo_cs_put16(cpu, (uint16_t)(JO_FAR_TARGET + 2), cpu->ax);
    cpu->si = word;
    cpu->es = cpu->ax;
    cpu->ax = jo_read16(cpu, cpu->es, cpu->si);
    jo_cs_put16(cpu, JO_FAR_TARGET, cpu->ax);
    story_call(cpu, ret);
}

enum StageClearAt { CLEAR_START, CLEAR_AT_0210, CLEAR_AT_0229 };

// jo_stage_clear: the story overlay's clear entry, the tally, its finish
// entry, the advance, a fade-out, the picture between stages, picture slot
// 0 loaded again, and the next stage's start.
static void stage_clear(CpuState* cpu, int at) {
    if (at == CLEAR_AT_0210) goto at_0210;
    if (at == CLEAR_AT_0229) goto at_0229;
    // MOV byte [2A2Bh],0; MOV word [29E0h],0
    cpu->cycles += 2;
    jo_put8(cpu, JO_CLEAR_STEP, 0);
    jo_put16(cpu, JO_PLAYER_HURT_TIMER, 0);
    story_stage_call(cpu, 4, 0x01D1);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    RT_NEAR_CALL(cpu, jo_stage_clear_tally, 0x01D7);
    // MOV byte [2A8Eh],1; MOV byte [2A2Bh],FFh; the finish entry
    cpu->cycles += 2;
    jo_put8(cpu, JO_HUD_FRAME_REQUEST, 1);
    jo_put8(cpu, JO_CLEAR_STEP, 0xFF);
    story_stage_call(cpu, 6, 0x0210);
at_0210:
    // POP ES; POP DS; POPA; MOV byte [2A8Eh],1; MOV byte [2A2Bh],0;
    // CALL jo_advance_stage
    cpu->cycles += 6;
    jo_restore_all(cpu);
    jo_put8(cpu, JO_HUD_FRAME_REQUEST, 1);
    jo_put8(cpu, JO_CLEAR_STEP, 0);
    RT_NEAR_CALL(cpu, jo_advance_stage, 0x0220);
    if (stage_fade(cpu, 14, 0x0229)) return;
at_0229:
    // CALL jo_show_picture; MOV AX,0; MOV BX,9C89h; MOV DX,9C7Eh;
    // CALL jo_load_slots; JMP 0096h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_show_picture, 0x022C);
    cpu->cycles += 4;
    cpu->ax = 0;
    cpu->bx = SLOT0_TABLE;
    cpu->dx = SLOT0_SHEET;
    RT_NEAR_CALL(cpu, jo_load_slots, 0x0238);
    cpu->cycles += 1;
    jo_poll(cpu, 0x0238);
    RT_TAIL(cpu, jo_stage_start);
}
void jo_0197(CpuState* cpu) { stage_clear(cpu, CLEAR_START); }
void jo_0210(CpuState* cpu) { stage_clear(cpu, CLEAR_AT_0210); }
void jo_0229(CpuState* cpu) { stage_clear(cpu, CLEAR_AT_0229); }

// BX = n, DH = 0 with BX and DX kept: effect n.
static int effect(CpuState* cpu, uint8_t n, uint16_t ret) { return jo_effect_keeping_bx_dx(cpu, n, ret); }

// jo_stage_clear_tally: the song's end awaited, the tally's effect file
// loaded and its PCM effect played out; the time (its low four bits
// dropped) counted in steps of 112 frames of one point each, the energy in
// points of 10, the health refilled point by point; 20 vertical syncs; the
// shots cleared and the stage's effect file loaded again.
void jo_4446(CpuState* cpu) {
    do {
        // CALL jo_music_status; CMP AL,FFh; JNZ 4446h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_music_status, 0x4449);
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, rt_al(cpu), 0xFF);
        jo_poll(cpu, 0x444B);
    } while (!rt_je(cpu));
    // MOV DX,9D10h; CALL jo_load_effects
    cpu->cycles += 2;
    cpu->dx = EFFECTS_TALLY;
    RT_NEAR_CALL(cpu, jo_load_effects, 0x4453);
    // PUSH DX; MOV DX,0; CALL jo_play_pcm_effect; POP DX
    cpu->cycles += 3;
    jo_push16(cpu, cpu->dx);
    cpu->dx = 0;
    RT_NEAR_CALL(cpu, jo_play_pcm_effect, 0x445A);
    cpu->cycles += 1;
    cpu->dx = jo_pop16(cpu);
    do {
        // CALL jo_wait_vsync; CALL jo_pcm_effect_status; OR DL,DL; JNZ 445Bh
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_wait_vsync, 0x445E);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_pcm_effect_status, 0x4461);
        cpu->cycles += 2;
        rt_set_dl(cpu, rt_flags_szp8(cpu, rt_dl(cpu)));
        jo_poll(cpu, 0x4463);
    } while (!rt_je(cpu));
    // AND word [29ECh],FFF0h
    cpu->cycles += 1;
    jo_put16(cpu, JO_GAUGE, rt_flags_szp16(cpu, (uint16_t)(jo_var16(cpu, JO_GAUGE) & 0xFFF0)));
    for (;;) {
        // CMP word [29ECh],70h; JB 4491h
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_GAUGE), 0x70);
        if (rt_jb(cpu)) break;
        // SUB word [29ECh],70h; CALL jo_idle_frame
        cpu->cycles += 2;
        jo_put16(cpu, JO_GAUGE, rt_flags_sub16(cpu, jo_var16(cpu, JO_GAUGE), 0x70));
        RT_NEAR_CALL(cpu, jo_idle_frame, 0x447C);
        // MOV AX,1; CALL jo_add_score
        cpu->cycles += 2;
        cpu->ax = 1;
        RT_NEAR_CALL(cpu, jo_add_score, 0x4482);
        if (effect(cpu, 19, 0x448C)) return;
        // NOP (the byte before the loop's jump at 448Fh); JMP 446Bh
        cpu->cycles += 2;
        jo_poll(cpu, 0x448F);
    }
    for (;;) {
        // MOV word [29ECh],0; CMP byte [29EBh],0; JZ 44BAh
        cpu->cycles += 3;
        jo_put16(cpu, JO_GAUGE, 0);
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_SPECIAL_ENERGY), 0);
        if (rt_je(cpu)) break;
        if (call_al(cpu, 1, jo_spend_energy, 0x44A3)) return;
        // CALL jo_idle_frame
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_idle_frame, 0x44A6);
        // MOV AX,10; CALL jo_add_score
        cpu->cycles += 2;
        cpu->ax = 10;
        RT_NEAR_CALL(cpu, jo_add_score, 0x44AC);
        if (effect(cpu, 19, 0x44B6)) return;
        // JMP 4491h
        cpu->cycles += 1;
        jo_poll(cpu, 0x44B8);
    }
    for (;;) {
        // CMP byte [29E2h],6; JZ 44DAh
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_HEALTH), 6);
        if (rt_je(cpu)) break;
        if (call_al(cpu, 1, jo_add_health, 0x44C6)) return;
        // CALL jo_idle_frame; CALL jo_idle_frame
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_idle_frame, 0x44C9);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_idle_frame, 0x44CC);
        if (effect(cpu, 43, 0x44D6)) return;
        // JMP 44BAh
        cpu->cycles += 1;
        jo_poll(cpu, 0x44D8);
    }
    // MOV CX,20; CALL jo_wait_vsync; LOOP
    cpu->cycles += 1;
    cpu->cx = 20;
    do {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_wait_vsync, 0x44E0);
        cpu->cycles += 1;
        jo_poll(cpu, 0x44E0);
    } while (--cpu->cx);
    // CALL jo_clear_shots
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_clear_shots, 0x44E5);
    // MOV DX,9CFAh; CALL jo_load_effects; RET
    cpu->cycles += 2;
    cpu->dx = EFFECTS_STAGE;
    RT_NEAR_CALL(cpu, jo_load_effects, 0x44EB);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_advance_stage: the stage's flags and its section cleared, the next
// stage, health 6, keys and weapon 0, energy 10, time 7999, shots cleared.
// The stock of lives carries over.
void jo_44ec(CpuState* cpu) {
    // MOV byte [2A2Ch],0; MOV byte [2A2Dh],0; MOV byte [2A2Ah],0;
    // INC byte [2A87h]; MOV byte [29F2h],0
    cpu->cycles += 5;
    jo_put8(cpu, JO_SCHEDULE_HOLD, 0);
    jo_put8(cpu, JO_KEEP_MUSIC, 0);
    jo_put8(cpu, JO_STAGE_CLEARED, 0);
    jo_put8(cpu, JO_STAGE, rt_flags_inc8(cpu, jo_var8(cpu, JO_STAGE)));
    jo_put8(cpu, SECTION, 0);
    if (call_al(cpu, 6, jo_set_health, 0x4509)) return;
    // the four key counts 0; the refill; CALL jo_clear_shots; RET
    cpu->cycles += 4;
    for (int i = 0; i < 4; i++) jo_put8(cpu, (uint16_t)(JO_ITEM_COUNTS + i), 0);
    refill(cpu);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_clear_shots, 0x4530);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
