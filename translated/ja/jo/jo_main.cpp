// The main routine: start-up, stage start and frame loop; the frame wait,
// the reduced frames that other paths run and the reader of the command
// tail's number.
#include "runtime/core/front_end.h"
#include "runtime/core/log.h"
#include "runtime/core/registry.h"
#include "translated/ja/jo/jo.h"

RtUnwindBase jo_base;

// Where the main routine is resumed: its entries, the stage start, and the
// two places behind the loads of a fresh stack from which the base frame
// goes on after an unwind.
enum JoMainAt {
    AT_0000, AT_0001, AT_0002, AT_0003, AT_0006, AT_0007, AT_0008, AT_000B, AT_000D,
    AT_0017, AT_001A, AT_001F, AT_0022, AT_0024, AT_0027, AT_002B, AT_0032, AT_0040,
    AT_0057, AT_0064, AT_006D, AT_0088, AT_0096, AT_0099, AT_00A6, AT_00C8,
};

static void main_run(CpuState* cpu, int at);

static void main_from_0024(CpuState* cpu) { main_run(cpu, AT_0024); }
static void main_from_00a6(CpuState* cpu) { main_run(cpu, AT_00A6); }
static void main_from_0000(CpuState* cpu) { main_run(cpu, AT_0000); }

// The steps that open a frame pass: story tick, position sync, conveyor word
// cleared and frame parity toggled, vertical-sync counter reset, enemy tick
// and the two object passes. `ret` holds the return offsets of the seven
// calls. Nonzero when a callee returned elsewhere: the caller returns.
struct FrameHead {
    uint16_t story_tick, sync, reset_vsync, enemy_tick, update_objects, call_object_routines;
};

static void clear_conveyor_toggle_parity(CpuState* cpu) {
    // MOV word [2A2Eh],0; XOR byte [2A30h],1
    jo_put16(cpu, JO_CONVEYOR_PUSH, 0);
    jo_put8(cpu, JO_FRAME_PARITY, rt_flags_szp8(cpu, (uint8_t)(jo_var8(cpu, JO_FRAME_PARITY) ^ 1)));
}

// A CALL: its instruction counted before the callee runs, so that the
// callee's polling points see it.
static int call(CpuState* cpu, TranslatedFn fn, uint16_t ret) {
    cpu->cycles += 1;
    return rt_near_call(cpu, fn, ret);
}
#define MAIN_CALL(cpu, fn, ret)                  \
    do {                                         \
        if (call((cpu), (fn), (ret))) return;    \
    } while (0)

static int frame_head(CpuState* cpu, const FrameHead* r) {
    if (call(cpu, jo_story_tick, r->story_tick)) return 1;
    if (call(cpu, jo_sync_player_position, r->sync)) return 1;
    cpu->cycles += 2;
    clear_conveyor_toggle_parity(cpu);
    if (call(cpu, jo_reset_vsync_counter, r->reset_vsync)) return 1;
    if (call(cpu, jo_enemy_tick, r->enemy_tick)) return 1;
    if (call(cpu, jo_update_objects, r->update_objects)) return 1;
    return call(cpu, jo_call_object_routines, r->call_object_routines);
}

static const FrameHead loop_head = {0x00D7, 0x00DA, 0x00E8, 0x00EB, 0x00EE, 0x00F1};

// After a load of a fresh stack: the native callers of the path that came
// here belong to the stack just dropped, so the chain is unwound to the main
// routine's base frame, which goes on with `next`. Without a base (an inner
// entry reached first from the interpreter) the routine goes on in place.
static void unwind_to_base(TranslatedFn next) { rt_unwind(&jo_base, next); }

static void main_run(CpuState* cpu, int at) {
    switch (at) {
    case AT_0001: goto at_0001;
    case AT_0002: goto at_0002;
    case AT_0003: goto at_0003;
    case AT_0006: goto at_0006;
    case AT_0007: goto at_0007;
    case AT_0008: goto at_0008;
    case AT_000B: goto at_000b;
    case AT_000D: goto at_000d;
    case AT_0017: goto at_0017;
    case AT_001A: goto at_001a;
    case AT_001F: goto at_001f;
    case AT_0022: goto at_0022;
    case AT_0024: goto at_0024;
    case AT_0027: goto at_0027;
    case AT_002B: goto at_002b;
    case AT_0032: goto at_0032;
    case AT_0040: goto at_0040;
    case AT_0057: goto at_0057;
    case AT_0064: goto at_0064;
    case AT_006D: goto at_006d;
    case AT_0088: goto at_0088;
    case AT_0096: goto at_0096;
    case AT_0099: goto at_0099;
    case AT_00A6: goto at_00a6;
    case AT_00C8: goto at_00c8;
    default: break;
    }
    // PUSHA: the registers DOS started the program with, never popped.
    cpu->cycles += 1;
    rt_pusha(cpu);
at_0001:
    // PUSH DS
    cpu->cycles += 1;
    jo_push16(cpu, cpu->ds);
at_0002:
    // PUSH ES
    cpu->cycles += 1;
    jo_push16(cpu, cpu->es);
at_0003:
    // MOV SI,0080h
    cpu->cycles += 1;
    cpu->si = 0x0080;
at_0006:
    // INC SI
    cpu->cycles += 1;
    cpu->si = rt_flags_inc16(cpu, cpu->si);
at_0007:
    // INC SI: the tail's second character (the first is the blank)
    cpu->cycles += 1;
    cpu->si = rt_flags_inc16(cpu, cpu->si);
at_0008:
    // CALL jo_read_tail_number
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_read_tail_number, 0x000B);
at_000b:
    // MOV DL,0
    cpu->cycles += 1;
    rt_set_dl(cpu, 0);
at_000d:
    // JB 0017h: no number
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto at_0017;
    // OR AL,AL; JZ 0017h: the number 0
    cpu->cycles += 2;
    rt_set_al(cpu, rt_flags_szp8(cpu, rt_al(cpu)));
    if (rt_je(cpu)) goto at_0017;
    // MOV DL,AL; DEC DL: the stage index
    cpu->cycles += 2;
    rt_set_dl(cpu, rt_flags_dec8(cpu, rt_al(cpu)));
at_0017:
    // The instruction before the stack switch, which changes nothing here.
    cpu->cycles += 1;
at_001a:
    // MOV AX,L+5B19h; MOV SS,AX
    cpu->cycles += 2;
    cpu->ax = (uint16_t)(cpu->load_seg + JO_SEG_STACK);
    cpu->ss = cpu->ax;
at_001f:
    // MOV AX,03FEh
    cpu->cycles += 1;
    cpu->ax = JO_STACK_TOP;
at_0022:
    // MOV SP,AX
    cpu->cycles += 1;
    cpu->sp = cpu->ax;
    unwind_to_base(main_from_0024);
at_0024:
    // MOV AX,L+06E7h
    cpu->cycles += 1;
    cpu->ax = (uint16_t)(cpu->load_seg + JO_SEG_DATA);
at_0027:
    // MOV DS,AX; MOV ES,AX
    cpu->cycles += 2;
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
at_002b:
    // MOV [2A87h],DL; CALL jo_load_driver
    cpu->cycles += 2;
    jo_put8(cpu, JO_STAGE, rt_dl(cpu));
    RT_NEAR_CALL(cpu, jo_load_driver, 0x0032);
at_0032:
    // CALL jo_load_hud_sheet; CALL jo_system_init; MOV byte [2A88h],0; CALL jo_title
    MAIN_CALL(cpu, jo_load_hud_sheet, 0x0035);
    MAIN_CALL(cpu, jo_system_init, 0x0038);
    cpu->cycles += 1;
    jo_put8(cpu, JO_INPUT_MODE, 0);
    MAIN_CALL(cpu, jo_title, 0x0040);
at_0040:
    // CMP byte [2A92h],0; JZ 005Ch
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_SOUND_FLAG), 0);
    if (rt_je(cpu)) goto at_005c;
    // CMP byte [2A8Bh],0; JZ 005Ch
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_EXT_MEMORY_OPTION), 0);
    if (rt_je(cpu)) goto at_005c;
    // MOV DX,A236h; MOV BX,A242h; CALL jo_load_extended
    cpu->cycles += 3;
    cpu->dx = 0xA236;
    cpu->bx = 0xA242;
    RT_NEAR_CALL(cpu, jo_load_extended, 0x0057);
at_0057:
    // MOV byte [2A8Bh],0
    cpu->cycles += 1;
    jo_put8(cpu, JO_EXT_MEMORY_OPTION, 0);
at_005c:
    // CALL jo_new_game_state; MOV AX,L+06E7h; MOV DS,AX
    MAIN_CALL(cpu, jo_new_game_state, 0x005F);
    cpu->cycles += 2;
    cpu->ax = (uint16_t)(cpu->load_seg + JO_SEG_DATA);
    cpu->ds = cpu->ax;
at_0064:
    // MOV AX,0; MOV DX,9C7Eh; MOV BX,9C89h
    cpu->cycles += 3;
    cpu->ax = 0;
    cpu->dx = 0x9C7E;
    cpu->bx = 0x9C89;
at_006d:
    // CALL jo_load_slots; the same for slots 1 and 2
    MAIN_CALL(cpu, jo_load_slots, 0x0070);
    cpu->cycles += 3;
    cpu->ax = 1;
    cpu->dx = 0x9C94;
    cpu->bx = 0x9C9F;
    MAIN_CALL(cpu, jo_load_slots, 0x007C);
    cpu->cycles += 3;
    cpu->ax = 2;
    cpu->dx = 0x9CAA;
    cpu->bx = 0x9CB5;
    MAIN_CALL(cpu, jo_load_slots, 0x0088);
at_0088:
    // MOV AX,2; CALL jo_grp_call; MOV [0000h],SP; MOV [0002h],SS
    cpu->cycles += 1;
    cpu->ax = 2;
    MAIN_CALL(cpu, jo_grp_call, 0x008E);
    cpu->cycles += 2;
    jo_put16(cpu, JO_RESTART_SP, cpu->sp);
    jo_put16(cpu, JO_RESTART_SS, cpu->ss);
at_0096:
    // MOV AX,L+06E7h
    cpu->cycles += 1;
    cpu->ax = (uint16_t)(cpu->load_seg + JO_SEG_DATA);
at_0099:
    // CLI; MOV DS,AX; MOV ES,AX; MOV SP,[0000h]; MOV SS,[0002h]
    cpu->cycles += 5;
    rt_cli(cpu);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    cpu->sp = jo_var16(cpu, JO_RESTART_SP);
    cpu->ss = jo_var16(cpu, JO_RESTART_SS);
    unwind_to_base(main_from_00a6);
at_00a6:
    // STI; MOV word [2A89h],0; MOV word [29EFh],1; MOV word [2A23h],1;
    // CALL jo_stage_title; CALL jo_load_story; CALL jo_save_map;
    // CALL jo_apply_restart_point; CALL jo_story_tick
    cpu->cycles += 4;
    rt_sti(cpu);
    jo_put16(cpu, JO_DEMO_POS, 0);
    jo_put16(cpu, JO_PLAYER_FACING, 1);
    jo_put16(cpu, JO_RESTART_FACING, 1);
    MAIN_CALL(cpu, jo_stage_title, 0x00BC);
    MAIN_CALL(cpu, jo_load_story, 0x00BF);
    MAIN_CALL(cpu, jo_save_map, 0x00C2);
    MAIN_CALL(cpu, jo_apply_restart_point, 0x00C5);
    MAIN_CALL(cpu, jo_story_tick, 0x00C8);
at_00c8:
    // CALL jo_idle_frame; MOV SI,858Fh; MOV AX,13; CALL jo_grp_call (fade in)
    MAIN_CALL(cpu, jo_idle_frame, 0x00CB);
    cpu->cycles += 2;
    cpu->si = JO_STAGE_PALETTE;
    cpu->ax = 13;
    MAIN_CALL(cpu, jo_grp_call, 0x00D4);
loop_00d4:
    // The loop head, where save states are taken and restored. The stage
    // start is written once and every path back into play (the stage-clear
    // path, the game-over menu) jumps to it, so this is the checkpoint's one
    // call site for all copies of the loop the program has; the position
    // argument is not used. From here on everything comes from the CpuState
    // and memory, so a state loaded here goes on at the loop head.
    rt_front_end.state_checkpoint(cpu, 0x00D4);
    // CALL jo_story_tick; CALL jo_sync_player_position; MOV word [2A2Eh],0;
    // XOR byte [2A30h],1; CALL jo_reset_vsync_counter; CALL jo_enemy_tick;
    // CALL jo_update_objects; CALL jo_call_object_routines; CALL jo_state_check;
    // CALL jo_player; CALL jo_player_contact; CALL jo_view_step;
    // CMP byte [2A2Ah],1; JNZ 0107h
    if (frame_head(cpu, &loop_head)) return;
    MAIN_CALL(cpu, jo_state_check, 0x00F4);
    MAIN_CALL(cpu, jo_player, 0x00F7);
    MAIN_CALL(cpu, jo_player_contact, 0x00FA);
    MAIN_CALL(cpu, jo_view_step, 0x00FD);
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_STAGE_CLEARED), 1);
    if (rt_je(cpu)) {
        // JMP 0197h: the stage is cleared
        cpu->cycles += 1;
        RT_TAIL(cpu, jo_stage_clear);
    }
    // CALL jo_screen_update; CALL jo_frame_wait; JMP 00D4h
    MAIN_CALL(cpu, jo_screen_update, 0x010A);
    MAIN_CALL(cpu, jo_frame_wait, 0x010D);
    cpu->cycles += 1;
    jo_poll(cpu, 0x010D);
    goto loop_00d4;
}

// jo_main: the program entry. Sets the base frame of the routine once and
// runs the routine in it; after each unwind the base frame runs the rest of
// the routine from behind the stack load. The program ends only through
// INT 21h AH=4Ch (jo_quit drops the base before it), so the base frame
// returns only when the emulated code returns from the entry routine.
void jo_0000(CpuState* cpu) {
    jo_cut_log_reset();
    // The program's row in the loaded-program table covers its own code and
    // data: the driver, decoder and overlays read into the areas above are
    // found by their own signatures.
    for (int i = 0; i < rt_loaded_count; i++)
        if (rt_loaded_modules[i].base == cpu->load_seg && rt_loaded_modules[i].paragraphs >= JO_SEG_FILE_BUFFER)
            rt_log("JO.EXE at %04x: its registered image of %04x paragraphs reaches the areas of the "
                   "programs it reads in (from %04x); cut to its own %04x paragraphs",
                   cpu->load_seg, rt_loaded_modules[i].paragraphs,
                   (uint16_t)(cpu->load_seg + JO_SEG_FILE_BUFFER), JO_OWN_PARAGRAPHS);
    rt_module_limit_size(cpu->load_seg, JO_OWN_PARAGRAPHS);
    TranslatedFn volatile fn = main_from_0000;
    rt_unwind_set(&jo_base);
    if (setjmp(jo_base.jump) != 0) fn = rt_unwind_next;
    rt_call(cpu, fn);
    rt_unwind_drop(&jo_base);
}
void jo_0001(CpuState* cpu) { main_run(cpu, AT_0001); }
void jo_0002(CpuState* cpu) { main_run(cpu, AT_0002); }
void jo_0003(CpuState* cpu) { main_run(cpu, AT_0003); }
void jo_0006(CpuState* cpu) { main_run(cpu, AT_0006); }
void jo_0007(CpuState* cpu) { main_run(cpu, AT_0007); }
void jo_0008(CpuState* cpu) { main_run(cpu, AT_0008); }
void jo_000b(CpuState* cpu) { main_run(cpu, AT_000B); }
void jo_000d(CpuState* cpu) { main_run(cpu, AT_000D); }
void jo_0017(CpuState* cpu) { main_run(cpu, AT_0017); }
void jo_001a(CpuState* cpu) { main_run(cpu, AT_001A); }
void jo_001f(CpuState* cpu) { main_run(cpu, AT_001F); }
void jo_0022(CpuState* cpu) { main_run(cpu, AT_0022); }
void jo_0027(CpuState* cpu) { main_run(cpu, AT_0027); }
void jo_002b(CpuState* cpu) { main_run(cpu, AT_002B); }
void jo_0032(CpuState* cpu) { main_run(cpu, AT_0032); }
void jo_0040(CpuState* cpu) { main_run(cpu, AT_0040); }
void jo_0057(CpuState* cpu) { main_run(cpu, AT_0057); }
void jo_0064(CpuState* cpu) { main_run(cpu, AT_0064); }
void jo_006d(CpuState* cpu) { main_run(cpu, AT_006D); }
void jo_0088(CpuState* cpu) { main_run(cpu, AT_0088); }
void jo_0099(CpuState* cpu) { main_run(cpu, AT_0099); }
void jo_00c8(CpuState* cpu) { main_run(cpu, AT_00C8); }
void jo_stage_start(CpuState* cpu) { main_run(cpu, AT_0096); }

// ---------------------------------------------------------------------------
// Frame wait and the reduced frames.

// jo_frame_wait: until the vertical-sync counter has reached jo_frame_vsyncs.
static void frame_wait(CpuState* cpu, int counter_read) {
    if (counter_read) goto at_0190;
loop_018d:
    // CALL jo_get_vsync_counter
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_get_vsync_counter, 0x0190);
at_0190:
    // CMP AX,[2A8Ch]; JB 018Dh
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, jo_var16(cpu, JO_FRAME_VSYNCS));
    jo_poll(cpu, 0x0194);
    if (rt_jb(cpu)) goto loop_018d;
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
void jo_018d(CpuState* cpu) { frame_wait(cpu, 0); }
void jo_0190(CpuState* cpu) { frame_wait(cpu, 1); }

// The frame head, a screen update and the frame wait (jo_idle_frame with
// jo_screen_update_alt, jo_idle_frame_text with jo_screen_update_text).
struct IdleFrame {
    FrameHead head;
    TranslatedFn screen_update;
    uint16_t screen_update_ret, frame_wait_ret;
};
static const IdleFrame idle_frame_calls = {
    {0x0148, 0x014B, 0x0159, 0x015C, 0x015F, 0x0162}, jo_screen_update_alt, 0x0165, 0x0168};
static const IdleFrame idle_frame_text_calls = {
    {0x016C, 0x016F, 0x017D, 0x0180, 0x0183, 0x0186}, jo_screen_update_text, 0x0189, 0x018C};

static void idle_frame(CpuState* cpu, const IdleFrame* f) {
    // CALL jo_story_tick; CALL jo_sync_player_position; MOV word [2A2Eh],0;
    // XOR byte [2A30h],1; CALL jo_reset_vsync_counter; CALL jo_enemy_tick;
    // CALL jo_update_objects; CALL jo_call_object_routines; CALL (screen
    // update); CALL jo_frame_wait; RET
    if (frame_head(cpu, &f->head)) return;
    MAIN_CALL(cpu, f->screen_update, f->screen_update_ret);
    MAIN_CALL(cpu, jo_frame_wait, f->frame_wait_ret);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
void jo_0145(CpuState* cpu) { idle_frame(cpu, &idle_frame_calls); }
void jo_0169(CpuState* cpu) { idle_frame(cpu, &idle_frame_text_calls); }

// jo_player_frame: the object passes, the player and the screen update,
// without the story and enemy ticks and without the wait.
void jo_023b(CpuState* cpu) {
    // MOV word [2A2Eh],0; XOR byte [2A30h],1; CALL jo_update_objects;
    // CALL jo_call_object_routines; CALL jo_player; CALL jo_screen_update; RET
    cpu->cycles += 3;
    clear_conveyor_toggle_parity(cpu);
    RT_NEAR_CALL(cpu, jo_update_objects, 0x0249);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_call_object_routines, 0x024C);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_player, 0x024F);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_screen_update, 0x0252);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// jo_read_tail_number: the decimal number at DS:SI, modulo 256.

// SUB AL,30h; CMP AL,9; JA (out): nonzero for a digit (AL its value).
static int digit_test(CpuState* cpu) {
    cpu->cycles += 3;
    rt_set_al(cpu, rt_flags_sub8(cpu, rt_al(cpu), 0x30));
    rt_flags_cmp8(cpu, rt_al(cpu), 9);
    return !rt_ja(cpu);
}

void jo_08fe(CpuState* cpu) {
    // XOR BX,BX; LODSB; the digit test
    cpu->cycles += 2;
    cpu->bx = rt_flags_szp16(cpu, 0);
    jo_lodsb(cpu);
    if (!digit_test(cpu)) {
        // DEC SI; XOR AL,AL; STC; RET: no number
        cpu->cycles += 4;
        cpu->si = rt_flags_dec16(cpu, cpu->si);
        rt_set_al(cpu, rt_flags_szp8(cpu, 0));
        rt_stc(cpu);
        rt_ret(cpu, 0);
        return;
    }
    // MOV BL,AL
    cpu->cycles += 1;
    rt_set_bl(cpu, rt_al(cpu));
    for (;;) {
        // LODSB; the digit test
        cpu->cycles += 1;
        jo_lodsb(cpu);
        if (!digit_test(cpu)) break;
        // SHL BL,1; MOV AH,BL; SHL BL,1; SHL BL,1; ADD BL,AH; ADD BL,AL;
        // JMP (the read). The shifts' flags are overwritten by the additions.
        cpu->cycles += 7;
        rt_set_bl(cpu, (uint8_t)(rt_bl(cpu) << 1));
        rt_set_ah(cpu, rt_bl(cpu));
        rt_set_bl(cpu, (uint8_t)(rt_bl(cpu) << 2));
        rt_set_bl(cpu, rt_flags_add8(cpu, rt_bl(cpu), rt_ah(cpu)));
        rt_set_bl(cpu, rt_flags_add8(cpu, rt_bl(cpu), rt_al(cpu)));
        jo_poll(cpu, 0x091C);
    }
    // DEC SI; CLC; MOV AL,BL; RET
    cpu->cycles += 4;
    cpu->si = rt_flags_dec16(cpu, cpu->si);
    rt_clc(cpu);
    rt_set_al(cpu, rt_bl(cpu));
    rt_ret(cpu, 0);
}
