// What the program shows besides the running stage: the picture after a
// cleared stage, the visual scene of the stage-title sequence, and the text
// box the overlays type their dialogue into.
#include "runtime/core/registry.h"
#include "translated/ja/jo/jo.h"

enum : uint16_t {
    PICTURE_SONG = 0x9CEE,     // JoFileName of the picture's song
    PICTURE_EFFECTS = 0x9D1B,  // and of the effect data loaded with it
    STAGE_IN_CODE = 0x98F7,    // jo_stage as the code segment reaches it
    // jo_text_box_state, in the code segment.
    BOX_X = JO_TEXT_BOX_STATE,
    BOX_Y = JO_TEXT_BOX_STATE + 2,
    BOX_WIDTH = JO_TEXT_BOX_STATE + 4,   // frame pieces per row
    BOX_HEIGHT = JO_TEXT_BOX_STATE + 5,  // rows of 8 lines
    BOX_DELAY = JO_TEXT_BOX_STATE + 6,   // vsyncs per text byte
    BOX_COLOUR = JO_TEXT_BOX_STATE + 7,
    STORY_DISPATCH = 0x63FC,  // jo_story_service_dispatch, handed to the overlay in DS:SI
};

// ---------------------------------------------------------------------------
// The picture after a cleared stage.

// jo_show_picture: the picture of stage jo_stage - 1 (the stage just
// cleared) from its name in the stage table, with its song, until a button
// is pressed; an entry FFFFh shows nothing. All registers, DS and ES kept.
void jo_62b6(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AL,0; OUT A4h,AL; OUT A6h,AL
    cpu->cycles += 6;
    jo_save_all(cpu);
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0xA4, 0);
    pc98_out8(cpu, 0xA6, 0);
    // MOV AH,0; MOV AL,[2A87h]; DEC AL; SHL AX,1; MOV SI,A24Eh; ADD SI,AX;
    // MOV DX,[SI]; CMP DX,FFFFh; JZ (the end)
    cpu->cycles += 9;
    rt_set_ah(cpu, 0);
    rt_set_al(cpu, jo_var8(cpu, JO_STAGE));
    rt_set_al(cpu, rt_flags_dec8(cpu, rt_al(cpu)));
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->si = JO_STAGE_PICTURE_NAMES;
    cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
    cpu->dx = jo_var16(cpu, cpu->si);
    rt_flags_cmp16(cpu, cpu->dx, 0xFFFF);
    if (!rt_je(cpu)) {
        // PUSH DX; CALL jo_load_magload; POP DX; MOV AX,3; CALL jo_load_picture;
        // MOV AX,3; CALL jo_decode_mag; CALL jo_load_driver
        cpu->cycles += 2;
        jo_push16(cpu, cpu->dx);
        RT_NEAR_CALL(cpu, jo_load_magload, 0x62D8);
        cpu->cycles += 3;
        cpu->dx = jo_pop16(cpu);
        cpu->ax = 3;
        RT_NEAR_CALL(cpu, jo_load_picture, 0x62DF);
        cpu->cycles += 2;
        cpu->ax = 3;
        RT_NEAR_CALL(cpu, jo_decode_mag, 0x62E5);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_load_driver, 0x62E8);
        // MOV AX,17h; CALL jo_grp_call
        cpu->cycles += 2;
        JO_GRP(23, 0x62EE);
        // MOV DX,9CEEh; CALL jo_load_music; MOV DX,9D1Bh; CALL jo_load_effects;
        // CALL jo_music_start_exclusive
        cpu->cycles += 2;
        cpu->dx = PICTURE_SONG;
        RT_NEAR_CALL(cpu, jo_load_music, 0x62F4);
        cpu->cycles += 2;
        cpu->dx = PICTURE_EFFECTS;
        RT_NEAR_CALL(cpu, jo_load_effects, 0x62FA);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_music_start_exclusive, 0x62FD);
        // MOV SI,85BFh; MOV AX,13; CALL jo_grp_call: the fade-in
        cpu->cycles += 3;
        cpu->si = JO_PICTURE_PALETTE;
        JO_GRP(13, 0x6306);
        for (;;) {
            // PUSH CX; CALL jo_read_input; CALL jo_flush_keys
            cpu->cycles += 2;
            jo_push16(cpu, cpu->cx);
            RT_NEAR_CALL(cpu, jo_read_input, 0x630A);
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_flush_keys, 0x630D);
            // POP CX; MOV AX,[2A90h]; AND AX,30h; JZ 6306h
            cpu->cycles += 4;
            cpu->cx = jo_pop16(cpu);
            cpu->ax = jo_var16(cpu, JO_INPUT);
            cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax & 0x30));
            jo_poll(cpu, 0x6314);
            if (!rt_je(cpu)) break;
        }
        // MOV SI,85BFh; MOV AX,14; CALL jo_grp_call: the fade-out
        cpu->cycles += 3;
        cpu->si = JO_PICTURE_PALETTE;
        JO_GRP(14, 0x631F);
        // MOV AX,16h; CALL jo_grp_call; MOV AX,2; CALL jo_grp_call
        cpu->cycles += 4;
        JO_GRP(22, 0x6325);
        JO_GRP(2, 0x632B);
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The visual scene.

// jo_run_vorada_scene: the scene of jo_stage from the table behind this
// routine (FFh: none) is played by the visual-scene overlay, loaded into the
// stage overlay's area and far-called at the offset its scene table gives.
// The overlay gets the story dispatcher in DS:SI, the free memory after the
// picture slots in ES:DI and the map's segment in BX. After scene 6 the game
// is over: the main routine starts again at its restart point with stage 0,
// which loads a fresh stack (the native chain of this call is unwound
// there). Otherwise all registers, DS and ES kept.
void jo_609f(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX
    cpu->cycles += 5;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    // MOV AH,0; MOV AL,CS:[98F7h]; MOV BX,AX; MOV AL,CS:[BX+60F8h];
    // CMP AL,FFh; JZ (the end)
    cpu->cycles += 6;
    rt_set_ah(cpu, 0);
    rt_set_al(cpu, jo_cs8(cpu, STAGE_IN_CODE));
    cpu->bx = cpu->ax;
    rt_set_al(cpu, jo_cs8(cpu, (uint16_t)(cpu->bx + JO_VORADA_SCENE_TABLE)));
    rt_flags_cmp8(cpu, rt_al(cpu), 0xFF);
    if (!rt_je(cpu)) {
        // PUSH AX; CALL jo_load_vorada (it keeps every register)
        cpu->cycles += 2;
        jo_push16(cpu, cpu->ax);
        RT_NEAR_CALL(cpu, jo_load_vorada, 0x60BC);
        // MOV DI,[2AD1h]; MOV ES,[2AD3h]; MOV SI,AX; SHL SI,1;
        // MOV AX,L+6A5Ah; MOV DS,AX; MOV BX,L+5B59h; MOV CS:[08F4h],AX;
        // MOV AX,[SI]; MOV CS:[08F2h],AX; MOV AX,CS; MOV DS,AX; MOV SI,63FCh;
        // four NOPs (up to the call that returns at 60EAh); CALL FAR
        // CS:[08F2h]
        cpu->cycles += 18;
        cpu->di = jo_var16(cpu, JO_SLOT_LOAD_AT + 12);
        cpu->es = jo_var16(cpu, JO_SLOT_LOAD_AT + 14);
        cpu->si = cpu->ax;
        cpu->si = rt_shl16(cpu, cpu->si, 1);
        cpu->ax = (uint16_t)(cpu->load_seg + JO_SEG_ENEMY_AREA);
        cpu->ds = cpu->ax;
        cpu->bx = (uint16_t)(cpu->load_seg + JO_SEG_MAP);
        jo_cs_put16(cpu, JO_FAR_TARGET + 2, cpu->ax);
        cpu->ax = jo_read16(cpu, cpu->ds, cpu->si);
        jo_cs_put16(cpu, JO_FAR_TARGET, cpu->ax);
        cpu->ax = cpu->cs;
        cpu->ds = cpu->ax;
        cpu->si = STORY_DISPATCH;
        jo_far_call_target(cpu, 0x60EA);
        // POP AX; CMP AL,6; JNZ (the end)
        cpu->cycles += 3;
        cpu->ax = jo_pop16(cpu);
        rt_flags_cmp8(cpu, rt_al(cpu), 6);
        if (rt_je(cpu)) {
            // XOR DX,DX; JMP 001Ah: the title again, the pushed registers
            // abandoned
            cpu->cycles += 2;
            cpu->dx = rt_flags_szp16(cpu, 0);
            jo_poll(cpu, 0x60F1);
            RT_TAIL(cpu, jo_001a);
            return;
        }
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The text box.

// The piece BL through service 15 at CX, DX of the sheet at DS:SI, AX kept
// around the call (PUSH AX; MOV AX,0Fh; CALL jo_grp_call; POP AX). Nonzero
// when the call returned elsewhere.
static int put_piece(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 3;
    jo_push16(cpu, cpu->ax);
    cpu->ax = 15;
    if (rt_near_call(cpu, jo_grp_call, ret)) return 1;
    cpu->cycles += 1;
    cpu->ax = jo_pop16(cpu);
    return 0;
}

// (box width - 2) pieces BL from CX on, counted in AL down before the test
// (so a width of 2 pieces would wrap the count to 256), with the polling
// point of the loop's jump; AX is pushed and popped around each piece, AL
// comes back 0.
static int put_inner_pieces(CpuState* cpu, uint16_t ret, uint16_t loop_jump) {
    // MOV AL,CS:[62B2h]; SUB AL,2
    cpu->cycles += 2;
    rt_set_al(cpu, rt_flags_sub8(cpu, jo_cs8(cpu, BOX_WIDTH), 2));
    do {
        if (put_piece(cpu, ret)) return 1;
        // DEC AL; JNZ (the piece)
        cpu->cycles += 2;
        rt_set_al(cpu, rt_flags_dec8(cpu, rt_al(cpu)));
        jo_poll(cpu, loop_jump);
    } while (!rt_je(cpu));
    return 0;
}

// jo_text_box_row: a row of the frame at the box's x and line DX: piece BL,
// then the edge piece BL + 1 across, then BL + 2; returns DX + 8 and BL the
// right piece, AL the spent count (0), AH unchanged. Service 15 leaves CX at
// the next piece.
void jo_627f(CpuState* cpu) {
    // MOV CX,CS:[62AEh]
    cpu->cycles += 1;
    cpu->cx = jo_cs16(cpu, BOX_X);
    if (put_piece(cpu, 0x628B)) return;
    // INC BL
    cpu->cycles += 1;
    rt_set_bl(cpu, rt_flags_inc8(cpu, rt_bl(cpu)));
    if (put_inner_pieces(cpu, 0x629B, 0x629E)) return;
    // INC BL
    cpu->cycles += 1;
    rt_set_bl(cpu, rt_flags_inc8(cpu, rt_bl(cpu)));
    if (put_piece(cpu, 0x62A9)) return;
    // ADD DX,8; RET
    cpu->cycles += 2;
    cpu->dx = rt_flags_add16(cpu, cpu->dx, 8);
    rt_ret(cpu, 0);
}

// jo_text_box_frame: the box of jo_text_box_state from the status-line
// sheet: the top row (3Fh-41h), (height - 2) middle rows (42h-44h) and the
// bottom row (45h-47h), 8 lines each. All registers, DS and ES kept.
void jo_622a(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV SI,85EFh; MOV DX,CS:[62B0h]; MOV BL,3Fh;
    // CALL jo_text_box_row
    cpu->cycles += 7;
    jo_save_all(cpu);
    cpu->si = JO_HUD_SHEET;
    cpu->dx = jo_cs16(cpu, BOX_Y);
    rt_set_bl(cpu, 0x3F);
    RT_NEAR_CALL(cpu, jo_text_box_row, 0x623A);
    // MOV AH,CS:[62B3h]; SUB AH,2: the middle rows, counted down before
    // the test
    cpu->cycles += 2;
    rt_set_ah(cpu, rt_flags_sub8(cpu, jo_cs8(cpu, BOX_HEIGHT), 2));
    do {
        // MOV CX,CS:[62AEh]; MOV BL,42h; the piece
        cpu->cycles += 2;
        cpu->cx = jo_cs16(cpu, BOX_X);
        rt_set_bl(cpu, 0x42);
        if (put_piece(cpu, 0x6250)) return;
        // MOV BL,43h before the edge pieces
        cpu->cycles += 1;
        rt_set_bl(cpu, 0x43);
        if (put_inner_pieces(cpu, 0x6260, 0x6263)) return;
        // MOV BL,44h; the piece
        cpu->cycles += 1;
        rt_set_bl(cpu, 0x44);
        if (put_piece(cpu, 0x626E)) return;
        // ADD DX,8; DEC AH; JNZ (the row)
        cpu->cycles += 3;
        cpu->dx = rt_flags_add16(cpu, cpu->dx, 8);
        rt_set_ah(cpu, rt_flags_dec8(cpu, rt_ah(cpu)));
        jo_poll(cpu, 0x6274);
    } while (!rt_je(cpu));
    // MOV BL,45h; CALL jo_text_box_row
    cpu->cycles += 2;
    rt_set_bl(cpu, 0x45);
    RT_NEAR_CALL(cpu, jo_text_box_row, 0x627B);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// Reads the input with DS = jo_data (jo_read_input, jo_flush_keys): AX =
// the input word. Nonzero when a call returned elsewhere.
static int read_input(CpuState* cpu, uint16_t read_ret, uint16_t flush_ret) {
    if (rt_near_call(cpu, jo_read_input, read_ret)) return 1;
    cpu->cycles += 1;
    return rt_near_call(cpu, jo_flush_keys, flush_ret);
}

// One wait of a page end: the input read until its buttons (AND 30h) are
// `pressed` or not, polling at the loop's jump.
static int wait_buttons(CpuState* cpu, int pressed, uint16_t read_ret, uint16_t flush_ret, uint16_t loop_jump) {
    for (;;) {
        // CALL jo_read_input; CALL jo_flush_keys
        cpu->cycles += 1;
        if (read_input(cpu, read_ret, flush_ret)) return 1;
        // AND AX,30h; JNZ / JZ (the read)
        cpu->cycles += 2;
        cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax & 0x30));
        jo_poll(cpu, loop_jump);
        if (rt_je(cpu) == !pressed) return 0;
    }
}

// jo_text_box: the text at DS:SI typed into a box at CX (bytes), DI (lines)
// of 2 x BL + 2 pieces by 2 x BH + 1 rows, DL vsyncs per text byte, colour
// DH, with a click per character; 09h ends a page (shown, then the buttons
// released, pressed and released), 0Dh a line, 00h the text. Button 1 types
// without the delays once ten vsyncs have passed. Each page starts on the
// stage drawn twice (once per page) under jo_redraw_only, so that the
// redraws advance no animation. All registers, DS and ES kept. The English
// build takes one script byte per character and draws every one (its own
// code stretch), the pen 2 bytes on.
void jo_6103(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CALL jo_reset_vsync_counter
    cpu->cycles += 4;
    jo_save_all(cpu);
    RT_NEAR_CALL(cpu, jo_reset_vsync_counter, 0x6109);
    // MOV CS:[62AEh],CX; MOV CS:[62B0h],DI; MOV AL,BL; SHL AL,1; ADD AL,2;
    // MOV CS:[62B2h],AL; MOV AL,BH; SHL AL,1; INC AL; MOV CS:[62B3h],AL;
    // MOV CS:[62B4h],DL; MOV CS:[62B5h],DH
    cpu->cycles += 12;
    jo_cs_put16(cpu, BOX_X, cpu->cx);
    jo_cs_put16(cpu, BOX_Y, cpu->di);
    rt_set_al(cpu, (uint8_t)rt_shl8(cpu, rt_bl(cpu), 1));
    rt_set_al(cpu, rt_flags_add8(cpu, rt_al(cpu), 2));
    jo_cs_put8(cpu, BOX_WIDTH, rt_al(cpu));
    rt_set_al(cpu, (uint8_t)rt_shl8(cpu, rt_bh(cpu), 1));
    rt_set_al(cpu, rt_flags_inc8(cpu, rt_al(cpu)));
    jo_cs_put8(cpu, BOX_HEIGHT, rt_al(cpu));
    jo_cs_put8(cpu, BOX_DELAY, rt_dl(cpu));
    jo_cs_put8(cpu, BOX_COLOUR, rt_dh(cpu));
    for (;;) {
        // The page: CMP byte [SI],0; JNZ (the redraws); JMP (the end)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_read8(cpu, cpu->ds, cpu->si), 0);
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            break;
        }
        // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX;
        // MOV byte [2A82h],1; CALL jo_draw_frame
        cpu->cycles += 7;
        jo_save_all(cpu);
        cpu->ax = jo_data_seg(cpu);
        cpu->ds = cpu->ax;
        jo_put8(cpu, JO_REDRAW_ONLY, 1);
        RT_NEAR_CALL(cpu, jo_draw_frame, 0x6149);
        // CALL jo_text_box_frame; MOV AX,2; CALL jo_grp_call: once per page
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_text_box_frame, 0x614C);
        cpu->cycles += 2;
        JO_GRP(2, 0x6152);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_draw_frame, 0x6155);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_text_box_frame, 0x6158);
        cpu->cycles += 2;
        JO_GRP(2, 0x615E);
        // MOV byte [2A82h],0; POP ES; POP DS; POPA; MOV CX,CS:[62AEh];
        // ADD CX,2; MOV DX,CS:[62B0h]; ADD DX,4
        cpu->cycles += 8;
        jo_put8(cpu, JO_REDRAW_ONLY, 0);
        jo_restore_all(cpu);
        cpu->cx = rt_flags_add16(cpu, jo_cs16(cpu, BOX_X), 2);
        cpu->dx = rt_flags_add16(cpu, jo_cs16(cpu, BOX_Y), 4);
        for (;;) {
            // The text byte: CALL jo_get_vsync_counter
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_get_vsync_counter, 0x6179);
            // CMP AX,0Ah; JB (the delay)
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cpu->ax, 0x0A);
            int hurry = 0;
            if (!rt_jb(cpu)) {
                // PUSH DS; PUSH DX; PUSH CX; MOV AX,L+06E7h; MOV DS,AX;
                // CALL jo_read_input; CALL jo_flush_keys
                cpu->cycles += 6;
                jo_push16(cpu, cpu->ds);
                jo_push16(cpu, cpu->dx);
                jo_push16(cpu, cpu->cx);
                cpu->ax = jo_data_seg(cpu);
                cpu->ds = cpu->ax;
                if (read_input(cpu, 0x6189, 0x618C)) return;
                // MOV AX,[2A90h]; POP CX; POP DX; POP DS; TEST AX,10h;
                // JNZ (the byte)
                cpu->cycles += 6;
                cpu->ax = jo_var16(cpu, JO_INPUT);
                cpu->cx = jo_pop16(cpu);
                cpu->dx = jo_pop16(cpu);
                cpu->ds = jo_pop16(cpu);
                rt_flags_szp16(cpu, (uint16_t)(cpu->ax & 0x10));
                hurry = !rt_je(cpu);
            }
            if (!hurry) {
                // MOV AL,CS:[62B4h]; OR AL,AL; JZ (the byte)
                cpu->cycles += 3;
                rt_set_al(cpu, rt_flags_szp8(cpu, jo_cs8(cpu, BOX_DELAY)));
                if (!rt_je(cpu)) {
                    do {
                        // CALL jo_wait_vsync (AX kept)
                        cpu->cycles += 1;
                        RT_NEAR_CALL(cpu, jo_wait_vsync, 0x61A2);
                        // DEC AL; JNZ 619Fh
                        cpu->cycles += 2;
                        rt_set_al(cpu, rt_flags_dec8(cpu, rt_al(cpu)));
                        jo_poll(cpu, 0x61A4);
                    } while (!rt_je(cpu));
                }
            }
            // MOV AL,[SI]; CMP AL,0; JZ (the end)
            cpu->cycles += 3;
            rt_set_al(cpu, jo_read8(cpu, cpu->ds, cpu->si));
            rt_flags_cmp8(cpu, rt_al(cpu), 0);
            if (rt_je(cpu)) goto done;
            // CMP AL,0Dh; JZ (the new line)
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, rt_al(cpu), 0x0D);
            if (rt_je(cpu)) {
                // MOV CX,CS:[62AEh]; ADD CX,2; ADD DX,10h
                cpu->cycles += 3;
                cpu->cx = rt_flags_add16(cpu, jo_cs16(cpu, BOX_X), 2);
                cpu->dx = rt_flags_add16(cpu, cpu->dx, 0x10);
            } else {
                // CMP AL,9; JZ (the page end)
                cpu->cycles += 2;
                rt_flags_cmp8(cpu, rt_al(cpu), 0x09);
                if (rt_je(cpu)) break;
                // The English build takes the character byte where it stands
                // (no INC SI) and draws every code (no test of 8140h); its
                // patched stretch fills the distance with six NOPs before
                // the call.
                const int english = jo_build(cpu) != &jo_japanese_build;
                // INC SI (Japanese); MOV AH,0; CMP AL,80h; JBE (the code)
                cpu->cycles += english ? 3 : 4;
                if (!english) cpu->si = rt_flags_inc16(cpu, cpu->si);
                rt_set_ah(cpu, 0);
                rt_flags_cmp8(cpu, rt_al(cpu), 0x80);
                if (!rt_jbe(cpu)) {
                    // MOV AH,AL; MOV AL,[SI]: the double-byte code (English:
                    // the byte twice)
                    cpu->cycles += 2;
                    rt_set_ah(cpu, rt_al(cpu));
                    rt_set_al(cpu, jo_read8(cpu, cpu->ds, cpu->si));
                }
                int drawn = 1;
                if (!english) {
                    // CMP AX,8140h; JZ (the advance)
                    cpu->cycles += 2;
                    rt_flags_cmp16(cpu, cpu->ax, 0x8140);
                    drawn = !rt_je(cpu);
                }
                if (drawn) {
                    // MOV BX,AX; PUSH DX; MOV DI,DX; MOV DL,CS:[62B5h];
                    // MOV AX,1Ah; (English: six NOPs;) CALL jo_grp_call
                    cpu->cycles += english ? 12 : 6;
                    cpu->bx = cpu->ax;
                    jo_push16(cpu, cpu->dx);
                    cpu->di = cpu->dx;
                    rt_set_dl(cpu, jo_cs8(cpu, BOX_COLOUR));
                    JO_GRP(26, 0x61D4);
                    // PUSH BX; PUSH DX; MOV DH,0; MOV BX,13h;
                    // CALL jo_play_effect; POP DX; POP BX: the click
                    if (jo_effect_keeping_bx_dx(cpu, 19, 0x61DE)) return;
                    // POP DX
                    cpu->cycles += 1;
                    cpu->dx = jo_pop16(cpu);
                }
                // ADD CX,4 (English: 2); JMP (the step)
                cpu->cycles += 2;
                cpu->cx = rt_flags_add16(cpu, cpu->cx, jo_build(cpu)->text_step);
            }
            // INC SI; JMP 6176h
            cpu->cycles += 2;
            cpu->si = rt_flags_inc16(cpu, cpu->si);
            jo_poll(cpu, 0x61F2);
        }
        // The page end: MOV AX,2; CALL jo_grp_call
        cpu->cycles += 2;
        JO_GRP(2, 0x61FA);
        // PUSH DS; MOV AX,L+06E7h; MOV DS,AX
        cpu->cycles += 3;
        jo_push16(cpu, cpu->ds);
        cpu->ax = jo_data_seg(cpu);
        cpu->ds = cpu->ax;
        if (wait_buttons(cpu, 0, 0x6203, 0x6206, 0x6209)) return;
        if (wait_buttons(cpu, 1, 0x620E, 0x6211, 0x6214)) return;
        if (wait_buttons(cpu, 0, 0x6219, 0x621C, 0x621F)) return;
        // POP DS; INC SI; JMP 6131h
        cpu->cycles += 3;
        cpu->ds = jo_pop16(cpu);
        cpu->si = rt_flags_inc16(cpu, cpu->si);
        jo_poll(cpu, 0x6223);
    }
done:
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}
