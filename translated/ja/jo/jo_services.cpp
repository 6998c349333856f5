// The host services of the overlays that read and write the player, the
// stage state, the spawn lists, the camera and the restart point, and the
// shift of every position to a new camera. None of them has a caller inside
// the program: the two service tables of the image name them.
#include "runtime/core/log.h"
#include "translated/ja/jo/jo.h"

enum : uint16_t {
    JO_CAMERA_Y = JO_CAMERA + 2,
    JO_SECTION = 0x29F2,
    JO_OVERLAY_FLAG = 0x29F3,
    JO_SECTION_FLAG = 0x2A84,
    JO_BACK_LAYER_X = 0x2A52,
    JO_BACK_LAYER_Y = 0x2A62,
    JO_RESTART_PAN_X = 0x2A21,
    JO_RESTART_PAN_Y = 0x2A22,
    JO_SPAWN_LIST_BYTES = 0x100,
    JO_TEXT_ATTRIBUTES_SEG = 0xA200,
    JO_TEXT_CODES_SEG = 0xA000,
    JO_TEXT_ROW_24 = 0x0F00,
};

// A far-off index of a spawn list: the overlays pass numbers below 256, so
// the first request of a run past its list is logged (and served as asked,
// inside the data segment).
static void check_list_index(CpuState* cpu, const char* service, uint16_t list) {
    if (cpu->dx < JO_SPAWN_LIST_BYTES || jo_once_logs.list_index) return;
    jo_once_logs.list_index = 1;
    rt_log("JO.EXE: host service %s: number %04x indexes past the 256-byte list at %04x (byte %04x written or "
           "read; logged once)",
           service, cpu->dx, list, (uint16_t)(list + cpu->dx));
}

// ---------------------------------------------------------------------------
// Player and stage.

// jo_get_player: CX, DX = the world position, BX = the vertical speed.
void jo_4fad(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 3;
    cpu->cx = jo_var16(cpu, JO_PLAYER_X);
    cpu->dx = jo_var16(cpu, JO_PLAYER_Y);
    cpu->bx = jo_var16(cpu, JO_PLAYER_SPEED_Y);
    jo_service_leave(cpu);
}

// jo_set_special_weapon: DL = the weapon; the shots cleared, the time stop
// and the weapon's timer ended; weapon 4 fires its first shot.
void jo_501c(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; MOV [29EEh],DL;
    // MOV byte [2A33h],0; MOV word [2A3Fh],0; CALL jo_clear_shots
    cpu->cycles += 9;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    jo_put8(cpu, JO_SPECIAL_WEAPON, rt_dl(cpu));
    jo_put8(cpu, JO_TIME_STOP, 0);
    jo_put16(cpu, JO_SPECIAL_TIMER, 0);
    RT_NEAR_CALL(cpu, jo_clear_shots, 0x5036);
    // CMP DL,4; JNE
    cpu->cycles += 2;
    if (jo_cmp8(cpu, rt_dl(cpu), 4), rt_je(cpu)) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_spawn_weapon4_shot, 0x503E);
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_end_stage: the stage is cleared; the music fades out at speed 7.
void jo_5042(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX;
    // MOV byte [2A2Ah],1; MOV DL,7; CALL jo_music_fade_out
    cpu->cycles += 8;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    jo_put8(cpu, JO_STAGE_CLEARED, 1);
    rt_set_dl(cpu, 7);
    RT_NEAR_CALL(cpu, jo_music_fade_out, 0x5054);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_5058: the point probe at CX, DX (record DS:SI as the overlay gives it);
// its answer in AX.
void jo_5058(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_488a, 0x5061);
    jo_service_leave(cpu);
}

// jo_5063: DL = the stage section.
void jo_5063(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 1;
    rt_set_dl(cpu, jo_var8(cpu, JO_SECTION));
    jo_service_leave(cpu);
}

// jo_50ee: a service that does nothing.
void jo_50ee(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_50ef: DL = the map attribute byte at the point CX, DX (SI kept).
void jo_50ef(CpuState* cpu) {
    // PUSH DS; PUSH SI; MOV AX,L+06E7h; MOV DS,AX; CALL jo_map_attr_at
    cpu->cycles += 5;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->si);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, jo_map_attr_at, 0x50F9);
    // MOV DL,AL; POP SI; POP DS; RET
    cpu->cycles += 4;
    rt_set_dl(cpu, rt_al(cpu));
    cpu->si = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_50fe: DL = the tile number at the point CX, DX.
void jo_50fe(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_4336, 0x5107);
    cpu->cycles += 1;
    rt_set_dl(cpu, rt_al(cpu));
    jo_service_leave(cpu);
}

// jo_510b: the world x = CX, falling at speed 6.
void jo_510b(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 2;
    jo_put16(cpu, JO_PLAYER_X, cpu->cx);
    jo_put16(cpu, JO_PLAYER_SPEED_Y, 0x8006);
    jo_service_leave(cpu);
}

// jo_set_player_position: the world position CX, DX and the view position
// that goes with it at the present camera (left in CX, DX).
void jo_511d(CpuState* cpu) {
    // MOV [2A15h],CX; MOV [2A17h],DX; SUB CX,[29F7h]; SUB CX,4;
    // MOV [2A07h],CX; SUB DX,[29F9h]; SUB DX,2Fh; MOV [2A09h],DX
    jo_service_enter(cpu);
    cpu->cycles += 8;
    jo_put16(cpu, JO_PLAYER_X, cpu->cx);
    jo_put16(cpu, JO_PLAYER_Y, cpu->dx);
    cpu->cx = jo_sub16(cpu, cpu->cx, jo_var16(cpu, JO_CAMERA));
    cpu->cx = jo_sub16(cpu, cpu->cx, 4);
    jo_put16(cpu, JO_PLAYER_VIEW_X, cpu->cx);
    cpu->dx = jo_sub16(cpu, cpu->dx, jo_var16(cpu, JO_CAMERA_Y));
    cpu->dx = jo_sub16(cpu, cpu->dx, 47);
    jo_put16(cpu, JO_PLAYER_VIEW_Y, cpu->dx);
    jo_service_leave(cpu);
}

// jo_5143: AX = jo_attack_started.
void jo_5143(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 2;
    rt_set_al(cpu, jo_var8(cpu, JO_ATTACK_STARTED));
    rt_set_ah(cpu, jo_logic8(cpu, 0));
    jo_service_leave(cpu);
}

// jo_5150: DL = a random number below DH.
void jo_5150(CpuState* cpu) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_random, 0x5153);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_5154: two random numbers, DH the first and DL the second: below DH
// when DL is nonzero, up to DH when it is 0 (DH = FFh then gives two 0s, its
// range of 256 having wrapped to 0). AX = the range and the first number.
// The described instructions leave one byte before the call that returns
// at 5171h and two before the one that returns at 5161h: they run as NOPs.
void jo_5154(CpuState* cpu) {
    // TEST DL,DL; JZ
    cpu->cycles += 2;
    if (!jo_logic8(cpu, rt_dl(cpu))) {
        // MOV AL,0; MOV DL,DH; INC DH; MOV AH,DH; NOP; CALL jo_random
        cpu->cycles += 6;
        rt_set_al(cpu, 0);
        rt_set_dl(cpu, rt_dh(cpu));
        rt_set_dh(cpu, jo_inc8(cpu, rt_dh(cpu)));
        rt_set_ah(cpu, rt_dh(cpu));
        RT_NEAR_CALL(cpu, jo_random, 0x5171);
        // CMP AH,DL; JNE 515Bh
        cpu->cycles += 2;
        jo_cmp8(cpu, rt_ah(cpu), rt_dl(cpu));
        jo_poll(cpu, 0x5173);
        if (rt_je(cpu)) {
            // MOV AH,DL; MOV DH,AL; CALL jo_random; MOV DH,AH; RET
            cpu->cycles += 3;
            rt_set_ah(cpu, rt_dl(cpu));
            rt_set_dh(cpu, rt_al(cpu));
            RT_NEAR_CALL(cpu, jo_random, 0x517C);
            cpu->cycles += 2;
            rt_set_dh(cpu, rt_ah(cpu));
            rt_ret(cpu, 0);
            return;
        }
    } else {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_random, 0x515B);
    }
    // PUSH DX; NOP; NOP; CALL jo_random
    cpu->cycles += 4;
    jo_push16(cpu, cpu->dx);
    RT_NEAR_CALL(cpu, jo_random, 0x5161);
    // POP AX; MOV DH,AL; RET
    cpu->cycles += 3;
    cpu->ax = jo_pop16(cpu);
    rt_set_dh(cpu, rt_al(cpu));
    rt_ret(cpu, 0);
}

// jo_hook_rope: the player hooks onto the rope's fixed point CX, DX: from
// the side he swings out (radius twice the distance, speed 5 towards the
// far side); from almost straight below, at least 8 lines under it, he
// hangs down (radius half the height, at rest).
void jo_517f(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; MOV AX,[2A15h];
    // SUB AX,CX; JNC; NEG AX
    cpu->cycles += 8;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->ax = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_X), cpu->cx);
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        cpu->ax = rt_flags_neg16(cpu, cpu->ax);
    }
    // CMP AX,5; JB (from below)
    cpu->cycles += 2;
    if (jo_cmp16(cpu, cpu->ax, 5), !rt_jb(cpu)) {
        // SHL AX,1; MOV [2A35h],AX; the hook; MOV word [2A3Ch],FFFBh;
        // MOV byte [2A37h],C0h; CMP [2A15h],CX; JB
        cpu->cycles += 10;
        jo_put16(cpu, JO_SWING_RADIUS, rt_shl16(cpu, cpu->ax, 1));
        jo_put8(cpu, JO_SWING_COUNT, 0);
        jo_put8(cpu, JO_PLAYER_HOOKED, 1);
        jo_put16(cpu, JO_SWING_PIVOT_X, cpu->cx);
        jo_put16(cpu, JO_SWING_PIVOT_Y, cpu->dx);
        jo_put16(cpu, JO_SWING_SPEED, 0xFFFB);
        jo_put8(cpu, JO_SWING_ANGLE, 0xC0);
        if (jo_cmp16(cpu, jo_var16(cpu, JO_PLAYER_X), cpu->cx), !rt_jb(cpu)) {
            // MOV word [2A3Ch],5; MOV byte [2A37h],40h; JMP (out)
            cpu->cycles += 3;
            jo_put16(cpu, JO_SWING_SPEED, 5);
            jo_put8(cpu, JO_SWING_ANGLE, 0x40);
        }
    } else {
        // MOV AX,[2A17h]; SUB AX,1Ch; SUB AX,DX; JS (out); then CMP AX,8;
        // JB (out)
        cpu->cycles += 4;
        cpu->ax = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 0x1C);
        cpu->ax = jo_sub16(cpu, cpu->ax, cpu->dx);
        if (!rt_js(cpu) && (cpu->cycles += 2, jo_cmp16(cpu, cpu->ax, 8), !rt_jb(cpu))) {
            // The hook; SHR AX,1; MOV [2A35h],AX; MOV word [2A3Ch],0;
            // MOV byte [2A37h],80h
            cpu->cycles += 8;
            jo_put8(cpu, JO_SWING_COUNT, 0);
            jo_put8(cpu, JO_PLAYER_HOOKED, 1);
            jo_put16(cpu, JO_SWING_PIVOT_X, cpu->cx);
            jo_put16(cpu, JO_SWING_PIVOT_Y, cpu->dx);
            jo_put16(cpu, JO_SWING_RADIUS, rt_shr16(cpu, cpu->ax, 1));
            jo_put16(cpu, JO_SWING_SPEED, 0);
            jo_put8(cpu, JO_SWING_ANGLE, 0x80);
        }
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The spawn lists: DX = the number; the segment loaded through SI, so AX,
// SI and DS are kept.

// PUSH DS; PUSH SI; MOV SI,L+06E7h; MOV DS,SI; MOV SI,list; ADD SI,DX:
// SI = the byte of the number in the list.
static void list_enter(CpuState* cpu, const char* service, uint16_t list) {
    cpu->cycles += 6;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->si);
    cpu->si = jo_data_seg(cpu);
    cpu->ds = cpu->si;
    check_list_index(cpu, service, list);
    cpu->si = jo_add16(cpu, list, cpu->dx);
}

// POP SI; POP DS; RET
static void list_leave(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->si = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

static void list_put(CpuState* cpu, const char* service, uint16_t list, uint8_t v) {
    list_enter(cpu, service, list);
    cpu->cycles += 1;
    jo_put8(cpu, cpu->si, v);
    list_leave(cpu);
}

static void list_get(CpuState* cpu, const char* service, uint16_t list) {
    list_enter(cpu, service, list);
    cpu->cycles += 1;
    rt_set_dl(cpu, jo_var8(cpu, cpu->si));
    list_leave(cpu);
}

void jo_524d(CpuState* cpu) { list_put(cpu, "jo_524d", JO_SERIAL_STATE, 1); }
void jo_525f(CpuState* cpu) { list_put(cpu, "jo_525f", JO_SERIAL_STATE, 0); }
void jo_5271(CpuState* cpu) { list_get(cpu, "jo_5271", JO_SERIAL_STATE); }
void jo_5282(CpuState* cpu) { list_put(cpu, "jo_5282", JO_SERIAL_RESPAWN, rt_bl(cpu)); }
void jo_5293(CpuState* cpu) { list_put(cpu, "jo_5293", JO_MARKED_STATE, 1); }
void jo_52a5(CpuState* cpu) { list_get(cpu, "jo_52a5", JO_MARKED_STATE); }

// ---------------------------------------------------------------------------
// Aiming.

// jo_aim_at_player: DL = the direction from the point CX, DX to the player's
// body, 25 lines above his reference point.
void jo_52b6(CpuState* cpu) {
    // MOV AX,[2A15h]; SUB AX,CX; XCHG AX,CX; MOV AX,[2A17h]; SUB AX,19h;
    // SUB AX,DX; MOV DX,AX; SHL CX,1; SHL CX,1; CALL jo_direction
    jo_service_enter(cpu);
    cpu->cycles += 10;
    cpu->ax = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_X), cpu->cx);
    cpu->cx = cpu->ax;
    cpu->ax = jo_sub16(cpu, jo_var16(cpu, JO_PLAYER_Y), 0x19);
    cpu->ax = jo_sub16(cpu, cpu->ax, cpu->dx);
    cpu->dx = cpu->ax;
    cpu->cx = rt_shl16(cpu, cpu->cx, 1);
    cpu->cx = rt_shl16(cpu, cpu->cx, 1);
    RT_NEAR_CALL(cpu, jo_direction, 0x52D3);
    // MOV DL,AL
    cpu->cycles += 1;
    rt_set_dl(cpu, rt_al(cpu));
    jo_service_leave(cpu);
}

// jo_aim_at_point: DL = the direction from CX, DX to BX, DI.
void jo_52d7(CpuState* cpu) {
    // MOV AX,BX; SUB AX,CX; XCHG AX,CX; SHL CX,1; SHL CX,1; MOV AX,DI;
    // SUB AX,DX; MOV DX,AX; CALL jo_direction
    cpu->cycles += 9;
    cpu->cx = jo_sub16(cpu, cpu->bx, cpu->cx);
    cpu->cx = rt_shl16(cpu, cpu->cx, 1);
    cpu->cx = rt_shl16(cpu, cpu->cx, 1);
    cpu->ax = jo_sub16(cpu, cpu->di, cpu->dx);
    cpu->dx = cpu->ax;
    RT_NEAR_CALL(cpu, jo_direction, 0x52E9);
    // MOV DL,AL; RET
    cpu->cycles += 2;
    rt_set_dl(cpu, rt_al(cpu));
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Small getters and setters: one move each between a register and a
// variable (or a constant into one).

enum ServiceMove : uint8_t {
    GET_DL,     // DL = byte
    GET_DX,     // DX = word
    GET_CX_DX,  // CX = word, DX = the next word at `off2`
    SET_DL,     // byte = DL
    SET_BL,     // byte = BL
    SET_DX,     // word = DX
    SET_CX_DX,  // word = CX, word at `off2` = DX
    SET_CONST,  // byte = `value`
};

static void service_move(CpuState* cpu, ServiceMove kind, uint16_t off, uint16_t off2 = 0, uint8_t value = 0) {
    jo_service_enter(cpu);
    cpu->cycles += (kind == GET_CX_DX || kind == SET_CX_DX) ? 2 : 1;
    switch (kind) {
    case GET_DL: rt_set_dl(cpu, jo_var8(cpu, off)); break;
    case GET_DX: cpu->dx = jo_var16(cpu, off); break;
    case GET_CX_DX:
        cpu->cx = jo_var16(cpu, off);
        cpu->dx = jo_var16(cpu, off2);
        break;
    case SET_DL: jo_put8(cpu, off, rt_dl(cpu)); break;
    case SET_BL: jo_put8(cpu, off, rt_bl(cpu)); break;
    case SET_DX: jo_put16(cpu, off, cpu->dx); break;
    case SET_CX_DX:
        jo_put16(cpu, off, cpu->cx);
        jo_put16(cpu, off2, cpu->dx);
        break;
    case SET_CONST: jo_put8(cpu, off, value); break;
    }
    jo_service_leave(cpu);
}

void jo_52f8(CpuState* cpu) { service_move(cpu, GET_DX, JO_PLAYER_FACING); }
void jo_5304(CpuState* cpu) { service_move(cpu, GET_DL, JO_PLAYER_CROUCH); }
void jo_5310(CpuState* cpu) { service_move(cpu, GET_DL, JO_SECTION_FLAG); }
void jo_531c(CpuState* cpu) { service_move(cpu, SET_DL, JO_SECTION_FLAG); }
void jo_5328(CpuState* cpu) { service_move(cpu, SET_CX_DX, JO_PLAYER_SPEED_X, JO_PLAYER_SPEED_Y); }
void jo_5338(CpuState* cpu) { service_move(cpu, GET_CX_DX, JO_PLAYER_SPEED_X, JO_PLAYER_SPEED_Y); }
void jo_5348(CpuState* cpu) { service_move(cpu, SET_DL, JO_PLAYER_INPUT_LOCK); }
void jo_5354(CpuState* cpu) { service_move(cpu, SET_DX, JO_JUMP_BOOST); }
void jo_5370(CpuState* cpu) { service_move(cpu, SET_CONST, JO_TIME_STOP, 0, 0); }
void jo_537d(CpuState* cpu) { service_move(cpu, SET_CONST, JO_OBJECT_PASS_AGAIN, 0, 1); }
void jo_538a(CpuState* cpu) { service_move(cpu, GET_DL, JO_PLAYER_AIRBORNE); }
// The x move in both registers (the y move is not read).
void jo_5396(CpuState* cpu) { service_move(cpu, GET_CX_DX, JO_PLAYER_MOVE_X, JO_PLAYER_MOVE_X); }
void jo_53b1(CpuState* cpu) { service_move(cpu, GET_DL, JO_OVERLAY_FLAG); }
void jo_53bd(CpuState* cpu) { service_move(cpu, SET_CONST, JO_OBJECT_SIGNAL, 0, 1); }

// jo_53a6: jo_push_clear.
void jo_53a6(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_push_clear, 0x53AF);
    jo_service_leave(cpu);
}

// ---------------------------------------------------------------------------
// Camera and pan.

void jo_640a(CpuState* cpu) { service_move(cpu, GET_CX_DX, JO_CAMERA, JO_CAMERA_Y); }

// CMP reg,FFFFh; JE: true when the register sets its variable.
static int given(CpuState* cpu, uint16_t reg) {
    cpu->cycles += 2;
    jo_cmp16(cpu, reg, 0xFFFF);
    return !rt_je(cpu);
}

// jo_set_camera: the camera to CX, DX (FFFFh keeps that axis); the trail of
// afterimages cleared in any case.
void jo_641a(CpuState* cpu) {
    jo_service_enter(cpu);
    if (given(cpu, cpu->cx)) {
        cpu->cycles += 1;
        jo_put16(cpu, JO_CAMERA, cpu->cx);
    }
    if (given(cpu, cpu->dx)) {
        cpu->cycles += 1;
        jo_put16(cpu, JO_CAMERA_Y, cpu->dx);
    }
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_clear_trail, 0x6435);
    jo_service_leave(cpu);
}

void jo_6437(CpuState* cpu) { service_move(cpu, GET_CX_DX, JO_PLAYER_VIEW_X, JO_PLAYER_VIEW_Y); }

// jo_set_player_view: the view position CX, DX - 20h (FFFFh keeps that
// axis; DX is returned lowered).
void jo_6447(CpuState* cpu) {
    jo_service_enter(cpu);
    if (given(cpu, cpu->cx)) {
        cpu->cycles += 1;
        jo_put16(cpu, JO_PLAYER_VIEW_X, cpu->cx);
    }
    if (given(cpu, cpu->dx)) {
        cpu->cycles += 2;
        cpu->dx = jo_sub16(cpu, cpu->dx, 0x20);
        jo_put16(cpu, JO_PLAYER_VIEW_Y, cpu->dx);
    }
    jo_service_leave(cpu);
}

void jo_6464(CpuState* cpu) { service_move(cpu, GET_CX_DX, JO_PLAYER_X, JO_PLAYER_Y); }

// jo_set_schedule_hold: DL; the special weapon's timer and the time stop
// end (MOV [2A2Ch],DL; MOV word [2A3Fh],0; MOV byte [2A33h],0).
void jo_6474(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 3;
    jo_put8(cpu, JO_SCHEDULE_HOLD, rt_dl(cpu));
    jo_put16(cpu, JO_SPECIAL_TIMER, 0);
    jo_put8(cpu, JO_TIME_STOP, 0);
    jo_service_leave(cpu);
}

void jo_648b(CpuState* cpu) { service_move(cpu, SET_DL, JO_KEEP_MUSIC); }

// jo_pan_to: both pans stopped, then the axes whose register is not FFFFh
// pan towards it.
void jo_6497(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_pan_x_stop, 0x64A0);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_pan_y_stop, 0x64A3);
    if (given(cpu, cpu->cx)) {
        cpu->cycles += 2;
        cpu->ax = cpu->cx;
        RT_NEAR_CALL(cpu, jo_pan_x_to, 0x64AD);
    }
    if (given(cpu, cpu->dx)) {
        cpu->cycles += 2;
        cpu->ax = cpu->dx;
        RT_NEAR_CALL(cpu, jo_pan_y_to, 0x64B7);
    }
    jo_service_leave(cpu);
}

// jo_set_pan_flags: jo_pan_x = CL with the x target at the camera, jo_pan_y
// = DL with the y target at the camera (FFFFh keeps that axis).
void jo_6c23(CpuState* cpu) {
    jo_service_enter(cpu);
    if (given(cpu, cpu->cx)) {
        cpu->cycles += 3;
        jo_put8(cpu, JO_PAN_X, rt_cl(cpu));
        cpu->ax = jo_var16(cpu, JO_CAMERA);
        jo_put16(cpu, JO_PAN_TARGET_X, cpu->ax);
    }
    if (given(cpu, cpu->dx)) {
        cpu->cycles += 3;
        jo_put8(cpu, JO_PAN_Y, rt_dl(cpu));
        cpu->ax = jo_var16(cpu, JO_CAMERA_Y);
        jo_put16(cpu, JO_PAN_TARGET_Y, cpu->ax);
    }
    jo_service_leave(cpu);
}

// The shift of BP = `count` position pairs `step` bytes apart from SI by
// the camera's move from CX, DX: x - CX + camera x, y - DX + camera y (the
// loop's jump at `jump`). The count's MOV BP is in the caller's block.
static void shift_positions(CpuState* cpu, uint16_t count, uint16_t step, uint16_t x, uint16_t y,
                            uint16_t jump) {
    cpu->bp = count;
    do {
        // SUB [SI+x],CX; MOV AX,[29F7h]; ADD [SI+x],AX; SUB [SI+y],DX;
        // MOV AX,[29F9h]; ADD [SI+y],AX; ADD SI,step; DEC BP; JNZ
        cpu->cycles += 9;
        uint16_t at = (uint16_t)(cpu->si + x);
        jo_put16(cpu, at, jo_sub16(cpu, jo_var16(cpu, at), cpu->cx));
        cpu->ax = jo_var16(cpu, JO_CAMERA);
        jo_put16(cpu, at, jo_add16(cpu, jo_var16(cpu, at), cpu->ax));
        at = (uint16_t)(cpu->si + y);
        jo_put16(cpu, at, jo_sub16(cpu, jo_var16(cpu, at), cpu->dx));
        cpu->ax = jo_var16(cpu, JO_CAMERA_Y);
        jo_put16(cpu, at, jo_add16(cpu, jo_var16(cpu, at), cpu->ax));
        cpu->si = jo_add16(cpu, cpu->si, step);
        cpu->bp = jo_dec16(cpu, cpu->bp);
        jo_poll(cpu, jump);
    } while (cpu->bp);
}

// jo_shift_world: every object record (used or not), then the trail and the
// shots, moved so that they keep their place on the screen after the camera
// went from CX, DX to where it is.
void jo_6c94(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV SI,745Dh; MOV BP,25; MOV AX,L+06E7h;
    // MOV DS,AX
    cpu->cycles += 7;
    jo_save_all(cpu);
    cpu->si = JO_OBJECT_TABLE;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    shift_positions(cpu, 25, 0x80, 42, 46, 0x6CB9);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_4405, 0x6CBE);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_4405: the same shift for the eight trail entries and the nine shot
// records (DS as the caller has it).
void jo_4405(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV SI,260Dh; MOV BP,8
    cpu->cycles += 5;
    jo_save_all(cpu);
    cpu->si = JO_PLAYER_TRAIL;
    shift_positions(cpu, 8, 6, 0, 2, 0x4422);
    // MOV SI,733Dh; MOV BP,9
    cpu->cycles += 2;
    cpu->si = JO_SHOT_TABLE;
    shift_positions(cpu, 9, 0x20, 20, 24, 0x4440);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Player getters.

// jo_get_player_speed: the segment loaded through DX, so AX is kept.
void jo_6cf0(CpuState* cpu) {
    // PUSH DS; MOV DX,L+06E7h; MOV DS,DX; MOV CX,[2A0Fh]; MOV DX,[2A11h];
    // POP DS; RET
    cpu->cycles += 7;
    jo_push16(cpu, cpu->ds);
    cpu->dx = jo_data_seg(cpu);
    cpu->ds = cpu->dx;
    cpu->cx = jo_var16(cpu, JO_PLAYER_SPEED_X);
    cpu->dx = jo_var16(cpu, JO_PLAYER_SPEED_Y);
    cpu->ds = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_get_health: AL = jo_health (AH the data segment's high byte).
void jo_6cc2(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 1;
    rt_set_al(cpu, jo_var8(cpu, JO_HEALTH));
    jo_service_leave(cpu);
}

// jo_get_input: DX = AX = the new input word.
void jo_6ce3(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_read_input, 0x6CEC);
    cpu->cycles += 1;
    cpu->dx = cpu->ax;
    jo_service_leave(cpu);
}

// ---------------------------------------------------------------------------
// Restart point.

// jo_save_restart_point: the pans, their targets, the camera, the view
// position, the facing and the front layer, kept for a restart.
void jo_64b9(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; then each copy
    // through AL or AX (MOV; MOV)
    cpu->cycles += 5 + 2 * 10 + 4;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    rt_set_al(cpu, jo_var8(cpu, JO_PAN_Y));
    jo_put8(cpu, JO_RESTART_PAN_Y, rt_al(cpu));
    rt_set_al(cpu, jo_var8(cpu, JO_PAN_X));
    jo_put8(cpu, JO_RESTART_PAN_X, rt_al(cpu));
    static const uint16_t words[][2] = {
        {JO_PAN_TARGET_X, JO_RESTART_PAN},
        {JO_PAN_TARGET_Y, JO_RESTART_PAN + 2},
        {JO_CAMERA, JO_RESTART_CAMERA},
        {JO_CAMERA_Y, JO_RESTART_CAMERA + 2},
        {JO_PLAYER_VIEW_X, JO_RESTART_VIEW},
        {JO_PLAYER_VIEW_Y, JO_RESTART_VIEW + 2},
        {JO_PLAYER_FACING, JO_RESTART_FACING},
    };
    for (const auto& w : words) {
        cpu->ax = jo_var16(cpu, w[0]);
        jo_put16(cpu, w[1], cpu->ax);
    }
    rt_set_al(cpu, jo_var8(cpu, JO_FRONT_LAYER));
    jo_put8(cpu, JO_RESTART_FRONT_LAYER, rt_al(cpu));
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_set_restart_point: the present view kept, then the view position CX,
// DX and the camera BX, DI for the restart, with the present facing.
void jo_6501(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX;
    // CALL jo_save_restart_point
    cpu->cycles += 6;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, jo_save_restart_point, 0x650C);
    // MOV [2A1Dh],CX; MOV [2A1Fh],DX; MOV [2A19h],BX; MOV [2A1Bh],DI;
    // MOV AX,[29EFh]; MOV [2A23h],AX; POP ES; POP DS; POPA; RET
    cpu->cycles += 10;
    jo_put16(cpu, JO_RESTART_VIEW, cpu->cx);
    jo_put16(cpu, (uint16_t)(JO_RESTART_VIEW + 2), cpu->dx);
    jo_put16(cpu, JO_RESTART_CAMERA, cpu->bx);
    jo_put16(cpu, (uint16_t)(JO_RESTART_CAMERA + 2), cpu->di);
    cpu->ax = jo_var16(cpu, JO_PLAYER_FACING);
    jo_put16(cpu, JO_RESTART_FACING, cpu->ax);
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

void jo_6d2a(CpuState* cpu) { service_move(cpu, SET_DX, JO_RESTART_FACING); }

// ---------------------------------------------------------------------------
// Stage state.

void jo_6620(CpuState* cpu) { service_move(cpu, SET_BL, JO_FRONT_LAYER); }

// jo_set_back_layer: BL = the layer; the words n = BX of the two parameter
// tables = CX, DX. Every register kept.
void jo_6c03(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; MOV [2A41h],BL;
    // SHL BX,1; MOV SI,BX; ADD SI,2A52h; MOV [SI],CX; MOV SI,BX;
    // ADD SI,2A62h; MOV [SI],DX; POP ES; POP DS; POPA; RET
    cpu->cycles += 17;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    jo_put8(cpu, JO_BACK_LAYER, rt_bl(cpu));
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    cpu->si = jo_add16(cpu, cpu->bx, JO_BACK_LAYER_X);
    jo_put16(cpu, cpu->si, cpu->cx);
    cpu->si = jo_add16(cpu, cpu->bx, JO_BACK_LAYER_Y);
    jo_put16(cpu, cpu->si, cpu->dx);
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_set_section: the stage section DL, and the overlays' flag of a new one.
void jo_6b39(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 2;
    jo_put8(cpu, JO_SECTION, rt_dl(cpu));
    jo_put8(cpu, JO_SECTION_FLAG, 1);
    jo_service_leave(cpu);
}

// jo_6b2d: JMP jo_5063 (a backward jump: its polling point).
void jo_6b2d(CpuState* cpu) {
    cpu->cycles += 1;
    jo_poll(cpu, 0x6B2D);
    RT_TAIL(cpu, jo_5063);
}

void jo_6b59(CpuState* cpu) { service_move(cpu, SET_DL, JO_CONVEYORS_ON); }
void jo_6b65(CpuState* cpu) { service_move(cpu, GET_DL, JO_CONVEYORS_ON); }

// jo_6bdb: JMP jo_5348 (a backward jump: its polling point).
void jo_6bdb(CpuState* cpu) {
    cpu->cycles += 1;
    jo_poll(cpu, 0x6BDB);
    RT_TAIL(cpu, jo_5348);
}

// jo_6d1a: the overlays' flag byte 29F3h = DL; every register kept.
void jo_6d1a(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; MOV [29F3h],DL;
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 10;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    jo_put8(cpu, JO_OVERLAY_FLAG, rt_dl(cpu));
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_fill_bottom_text_row: text row 24 blank: attribute 09h and code 0080h
// in all 80 cells.
void jo_632f(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,A200h; MOV ES,AX; MOV DI,0F00h;
    // MOV CX,A0h; MOV AL,09h; REP STOSB
    cpu->cycles += 9;
    jo_save_all(cpu);
    cpu->ax = JO_TEXT_ATTRIBUTES_SEG;
    cpu->es = cpu->ax;
    cpu->di = JO_TEXT_ROW_24;
    cpu->cx = 0xA0;
    rt_set_al(cpu, 0x09);
    rt_rep_stosb(cpu);
    // MOV AX,A000h; MOV ES,AX; MOV DI,0F00h; MOV AX,0080h; MOV CX,50h;
    // REP STOSW; POP ES; POP DS; POPA; RET
    cpu->cycles += 10;
    cpu->ax = JO_TEXT_CODES_SEG;
    cpu->es = cpu->ax;
    cpu->di = JO_TEXT_ROW_24;
    cpu->ax = 0x0080;
    cpu->cx = 0x50;
    rt_rep_stosw(cpu);
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}
