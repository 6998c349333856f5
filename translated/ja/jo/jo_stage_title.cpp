// The stage title before every stage: the stage's visual scene first, then
// one or two title screens by the stage number. Stages 0-7: a picture on
// each page with one half of a one-plane overlay ORed into its fourth plane,
// the shown page built line by line from the other (bottom line first, one
// per frame, the number of lines passed to driver service 24), and at the
// stage's scroll end a one-plane picture dissolved into the fourth plane in
// sixteen masks. Stages 7-9: one picture, an optional one-plane overlay in
// all four planes and a second one dissolved into all four. Stage 7 shows
// both. Either button cuts the current form short; the end fades the music.
#include "translated/ja/jo/jo.h"

enum : uint16_t {
    TITLE_PAGE0_PICTURE = 0x9D2E,  // JoFileName of the first form's page 0 picture
    TITLE_PAGE1_PICTURE = 0x9D23,  // of its page 1 picture
    TITLE_LATE_PICTURE = 0x9D39,   // of the second form's picture
    TITLE_SONG = 0x9CE4,           // of the song
    TITLE_EFFECTS = 0x9CFA,        // of the effect data
    TITLE_SLOT = 3,                // the picture slot every load goes to
    TITLE_SECOND_HALF = 0x7D00,    // lines 400-799 of a first-form buffer
    TITLE_LINES = 400,
};

// The four planes of the page selected for drawing, in the order the copies
// visit them.
static const uint16_t title_planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};

// The skip check: PUSH reg; CALL jo_read_input; CALL jo_flush_keys; POP reg;
// MOV AX,[2A90h]; AND AX,30h; JNZ (the fade-out), or where the fade-out is
// out of a short jump's reach (`far_fade`) JZ (on); JMP (the fade-out). 1: a
// button is held; 0: none; -1: a call came back elsewhere (the caller
// returns).
static int title_skip(CpuState* cpu, uint16_t* reg, uint16_t read_ret, int far_fade) {
    cpu->cycles += 2;
    jo_push16(cpu, *reg);
    if (rt_near_call(cpu, jo_read_input, read_ret)) return -1;
    cpu->cycles += 1;
    if (rt_near_call(cpu, jo_flush_keys, (uint16_t)(read_ret + 3))) return -1;
    cpu->cycles += 4;
    *reg = jo_pop16(cpu);
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(jo_var16(cpu, JO_INPUT) & 0x30));
    if (cpu->ax == 0) return 0;
    cpu->cycles += far_fade;
    return 1;
}

// MOV AX,3; CALL jo_load_picture with DX = the name; MOV AX,3; CALL
// jo_decode_mag (the page selected for drawing).
#define TITLE_PICTURE(name, load_ret, decode_ret)    \
    do {                                             \
        cpu->cycles += 3;                            \
        cpu->dx = (name);                            \
        cpu->ax = TITLE_SLOT;                        \
        RT_NEAR_CALL(cpu, jo_load_picture, load_ret); \
        cpu->cycles += 2;                            \
        cpu->ax = TITLE_SLOT;                        \
        RT_NEAR_CALL(cpu, jo_decode_mag, decode_ret); \
    } while (0)

// MOV AX,3; CALL jo_load_picture; MOV AX,0103h; CALL jo_decode_mag_buffered:
// the one-plane picture named at DX into the buffers, BX = their segment.
#define TITLE_BUFFERED(load_ret, decode_ret)                     \
    do {                                                         \
        cpu->cycles += 2;                                        \
        cpu->ax = TITLE_SLOT;                                    \
        RT_NEAR_CALL(cpu, jo_load_picture, load_ret);            \
        cpu->cycles += 2;                                        \
        cpu->ax = 0x0100 | TITLE_SLOT;                           \
        RT_NEAR_CALL(cpu, jo_decode_mag_buffered, decode_ret);   \
    } while (0)

// MOV DX,9CE4h; CALL jo_load_music; MOV DX,9CFAh; CALL jo_load_effects;
// CALL jo_music_start_exclusive
#define TITLE_SONG_START(music_ret, effects_ret, start_ret)    \
    do {                                                       \
        cpu->cycles += 2;                                      \
        cpu->dx = TITLE_SONG;                                  \
        RT_NEAR_CALL(cpu, jo_load_music, music_ret);           \
        cpu->cycles += 2;                                      \
        cpu->dx = TITLE_EFFECTS;                               \
        RT_NEAR_CALL(cpu, jo_load_effects, effects_ret);       \
        cpu->cycles += 1;                                      \
        RT_NEAR_CALL(cpu, jo_music_start_exclusive, start_ret); \
    } while (0)

// OUT A6h,AL with AL = page.
static void title_draw_page(CpuState* cpu, uint8_t page) {
    rt_set_al(cpu, page);
    pc98_out8(cpu, 0xA6, rt_al(cpu));
}

// The second form's word step, after the test of the word v: JZ (the next
// word); MOV AX,plane; MOV ES,AX; OR ES:[SI],v for each plane; then INC SI;
// INC SI, `nops` NOPs (the distance to the stated loop) and the LOOP's
// polling point.
static void title_or_word(CpuState* cpu, uint16_t v, int nops, uint16_t loop_jump) {
    if (!rt_je(cpu)) {
        cpu->cycles += 12;
        for (int p = 0; p < 4; p++) {
            cpu->ax = title_planes[p];
            cpu->es = cpu->ax;
            jo_write16(cpu, cpu->es, cpu->si, rt_flags_szp16(cpu, (uint16_t)(jo_read16(cpu, cpu->es, cpu->si) | v)));
        }
    }
    cpu->cycles += 3 + nops;
    cpu->si = rt_flags_inc16(cpu, cpu->si);
    cpu->si = rt_flags_inc16(cpu, cpu->si);
    jo_poll(cpu, loop_jump);
}

// BX = 2 x jo_stage (MOV BL,[2A87h]; XOR BH,BH; SHL BX,1), less 14 for the
// second form's tables (SUB BX,7 before the shift).
static void title_stage_index(CpuState* cpu, uint16_t less) {
    rt_set_bl(cpu, jo_var8(cpu, JO_STAGE));
    rt_set_bh(cpu, 0);
    rt_flags_szp8(cpu, 0);
    if (less) cpu->bx = rt_flags_sub16(cpu, cpu->bx, less);
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
}

// jo_stage_title: all registers, DS and ES kept.
void jo_5c7c(CpuState* cpu) {
    int r;
    // PUSHA; PUSH DS; PUSH ES; MOV DX,L+06E7h; MOV DS,DX; MOV byte [2A8Eh],1;
    // MOV byte [296Fh],0; MOV word [296Dh],0; CALL jo_load_magload
    cpu->cycles += 9;
    jo_save_all(cpu);
    cpu->dx = jo_data_seg(cpu);
    cpu->ds = cpu->dx;
    jo_put8(cpu, JO_HUD_FRAME_REQUEST, 1);
    jo_put8(cpu, JO_STAGE_TITLE_DISSOLVED, 0);
    jo_put16(cpu, JO_STAGE_TITLE_SCROLL, 0);
    RT_NEAR_CALL(cpu, jo_load_magload, 0x5C97);
    // CALL jo_run_vorada_scene
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_run_vorada_scene, 0x5C9A);
    // CMP byte [2A87h],7; JBE (the first form); JMP (the second form)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_STAGE), 7);
    if (rt_ja(cpu)) {
        cpu->cycles += 1;
        goto second_form;
    }

    // The first form. MOV AL,0; OUT A4h,AL; OUT A6h,AL; the page 0 picture
    cpu->cycles += 3;
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0xA4, rt_al(cpu));
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    TITLE_PICTURE(TITLE_PAGE0_PICTURE, 0x5CB3, 0x5CB9);
    // MOV AL,1; OUT A6h,AL; the page 1 picture
    cpu->cycles += 2;
    title_draw_page(cpu, 1);
    TITLE_PICTURE(TITLE_PAGE1_PICTURE, 0x5CC6, 0x5CCC);
    // CALL jo_stage_title_overlay; CALL jo_stage_title_load_dissolve;
    // CALL jo_load_driver
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_stage_title_overlay, 0x5CCF);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_stage_title_load_dissolve, 0x5CD2);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_load_driver, 0x5CD5);
    TITLE_SONG_START(0x5CDB, 0x5CE1, 0x5CE4);
    // CALL jo_fill_bottom_text_row
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_fill_bottom_text_row, 0x5CE7);
    // MOV AX,17h; CALL jo_grp_call; MOV DX,[296Dh]; MOV AX,18h; CALL;
    // MOV SI,85BFh; MOV AX,0Dh; CALL (the fade-in)
    cpu->cycles += 2;
    JO_GRP(23, 0x5CED);
    cpu->cycles += 3;
    cpu->dx = jo_var16(cpu, JO_STAGE_TITLE_SCROLL);
    JO_GRP(24, 0x5CF7);
    cpu->cycles += 3;
    cpu->si = JO_PICTURE_PALETTE;
    JO_GRP(13, 0x5D00);
    // MOV CX,258h
    cpu->cycles += 1;
    cpu->cx = 600;
    for (;;) {
        // CALL jo_reset_vsync_counter; the skip check
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_reset_vsync_counter, 0x5D06);
        if ((r = title_skip(cpu, &cpu->cx, 0x5D0A, 1)) != 0) {
            if (r < 0) return;
            goto first_fade;
        }
        // CALL jo_stage_title_copy_line; CALL jo_wait_vsync; MOV DX,[296Dh];
        // MOV AX,18h; CALL jo_grp_call
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_stage_title_copy_line, 0x5D1C);
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_wait_vsync, 0x5D1F);
        cpu->cycles += 3;
        cpu->dx = jo_var16(cpu, JO_STAGE_TITLE_SCROLL);
        JO_GRP(24, 0x5D29);
        // BX = 2 x the stage (three instructions); MOV AX,[BX+2972h];
        // CMP [296Dh],AX; JAE (above or equal)
        cpu->cycles += 6;
        title_stage_index(cpu, 0);
        cpu->ax = jo_var16(cpu, (uint16_t)(cpu->bx + JO_STAGE_TITLE_SCROLL_ENDS));
        rt_flags_cmp16(cpu, jo_var16(cpu, JO_STAGE_TITLE_SCROLL), cpu->ax);
        if (rt_jb(cpu)) {
            // INC word [296Dh]; JMP (the count)
            cpu->cycles += 2;
            jo_put16(cpu, JO_STAGE_TITLE_SCROLL, rt_flags_inc16(cpu, jo_var16(cpu, JO_STAGE_TITLE_SCROLL)));
            goto count;
        }
        // JBE (on); JMP (the count); CMP byte [296Fh],1; JNZ (on); JMP (the
        // count)
        cpu->cycles += 1;
        if (rt_ja(cpu)) {
            cpu->cycles += 1;
            goto count;
        }
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_STAGE_TITLE_DISSOLVED), 1);
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            goto count;
        }
        // The dissolve. MOV BP,78h: 120 vsyncs first, each: the skip check;
        // CALL jo_wait_vsync; DEC BP; five NOPs (up to the stated jump); JNZ
        cpu->cycles += 1;
        cpu->bp = 120;
        do {
            if ((r = title_skip(cpu, &cpu->cx, 0x5D58, 1)) != 0) {
                if (r < 0) return;
                goto first_fade;
            }
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_wait_vsync, 0x5D6A);
            cpu->cycles += 7;
            cpu->bp = rt_flags_dec16(cpu, cpu->bp);
            jo_poll(cpu, 0x5D70);
        } while (!rt_je(cpu));
        // MOV DX,1; MOV BP,10h: sixteen masks
        cpu->cycles += 2;
        cpu->dx = 1;
        cpu->bp = 16;
        do {
            // The skip check; PUSHA; PUSH DS; PUSH ES; CALL jo_wait_vsync
            if ((r = title_skip(cpu, &cpu->cx, 0x5D7C, 0)) != 0) {
                if (r < 0) return;
                goto first_fade;
            }
            cpu->cycles += 4;
            jo_save_all(cpu);
            RT_NEAR_CALL(cpu, jo_wait_vsync, 0x5D8E);
            // CMP word [296Dh],190h; JZ (the upper lines)
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, jo_var16(cpu, JO_STAGE_TITLE_SCROLL), TITLE_LINES);
            if (!rt_je(cpu)) {
                // MOV AL,0; OUT A6h,AL; MOV BX,[2970h]; MOV SI,7D00h; MOV DI,0;
                // MOV CX,190h; SUB CX,[296Dh]; CALL jo_plane3_or_copy: the
                // buffer's second half into the lines not yet copied
                cpu->cycles += 8;
                title_draw_page(cpu, 0);
                cpu->bx = jo_var16(cpu, JO_STAGE_TITLE_BUFFER);
                cpu->si = TITLE_SECOND_HALF;
                cpu->di = 0;
                cpu->cx = TITLE_LINES;
                cpu->cx = rt_flags_sub16(cpu, cpu->cx, jo_var16(cpu, JO_STAGE_TITLE_SCROLL));
                RT_NEAR_CALL(cpu, jo_plane3_or_copy, 0x5DAE);
            }
            // CMP word [296Dh],0; JZ (the restore)
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, jo_var16(cpu, JO_STAGE_TITLE_SCROLL), 0);
            if (!rt_je(cpu)) {
                // MOV BX,[2970h]; MOV CX,[296Dh]; IMUL AX,CX,50h (the mask in
                // DX kept); MOV SI,7D00h; SUB SI,AX; MOV DI,SI; CALL
                // jo_plane3_or_copy: the first half's lines above into the
                // copied lines, with the same mask
                cpu->cycles += 7;
                cpu->bx = jo_var16(cpu, JO_STAGE_TITLE_BUFFER);
                cpu->cx = jo_var16(cpu, JO_STAGE_TITLE_SCROLL);
                cpu->ax = rt_imul16_2op(cpu, cpu->cx, 0x50);
                cpu->si = TITLE_SECOND_HALF;
                cpu->si = rt_flags_sub16(cpu, cpu->si, cpu->ax);
                cpu->di = cpu->si;
                RT_NEAR_CALL(cpu, jo_plane3_or_copy, 0x5DCA);
            }
            // POP ES; POP DS; POPA; SHL DX,1; DEC BP; four NOPs (up to the
            // stated jump); JNZ
            cpu->cycles += 10;
            jo_restore_all(cpu);
            cpu->dx = rt_shl16(cpu, cpu->dx, 1);
            cpu->bp = rt_flags_dec16(cpu, cpu->bp);
            jo_poll(cpu, 0x5DD4);
        } while (!rt_je(cpu));
        // MOV byte [296Fh],1
        cpu->cycles += 1;
        jo_put8(cpu, JO_STAGE_TITLE_DISSOLVED, 1);
    count:
        // DEC CX; JZ (the last wait); JMP (the next pass)
        cpu->cycles += 2;
        cpu->cx = rt_flags_dec16(cpu, cpu->cx);
        if (rt_je(cpu)) break;
        cpu->cycles += 1;
        jo_poll(cpu, 0x5DDE);
    }
    // MOV BP,78h: 120 vsyncs, each: the skip check; CALL jo_wait_vsync;
    // DEC BP; JNZ
    cpu->cycles += 1;
    cpu->bp = 120;
    do {
        if ((r = title_skip(cpu, &cpu->cx, 0x5DE8, 0)) != 0) {
            if (r < 0) return;
            break;
        }
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_wait_vsync, 0x5DF7);
        cpu->cycles += 2;
        cpu->bp = rt_flags_dec16(cpu, cpu->bp);
        jo_poll(cpu, 0x5DF8);
    } while (!rt_je(cpu));
first_fade:
    // MOV SI,85BFh; MOV AX,0Eh; CALL jo_grp_call (the fade-out)
    cpu->cycles += 3;
    cpu->si = JO_PICTURE_PALETTE;
    JO_GRP(14, 0x5E03);
    // MOV DX,A2D7h; MOV AH,9; INT 21h
    cpu->cycles += 3;
    cpu->dx = JO_TEXT_SETUP;
    rt_set_ah(cpu, 0x09);
    dos_int(cpu, 0x21);

second_form:
    // CMP byte [2A87h],7; JNB (on); JMP (the end); JNZ (above 7)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_STAGE), 7);
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        goto end;
    }
    cpu->cycles += 1;
    if (rt_je(cpu)) {
        // CALL jo_load_magload (the first form put the driver back); JMP
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_load_magload, 0x5E19);
        cpu->cycles += 1;
    } else {
        TITLE_SONG_START(0x5E21, 0x5E27, 0x5E2A);
    }
    // MOV AL,0; OUT A4h,AL; OUT A6h,AL; the picture
    cpu->cycles += 3;
    rt_set_al(cpu, 0);
    pc98_out8(cpu, 0xA4, rt_al(cpu));
    pc98_out8(cpu, 0xA6, rt_al(cpu));
    TITLE_PICTURE(TITLE_LATE_PICTURE, 0x5E39, 0x5E3F);
    // BX = 2 x (the stage - 7); MOV DX,[BX+29AAh]; CMP DX,FFFFh; JZ (none)
    cpu->cycles += 7;
    title_stage_index(cpu, 7);
    cpu->dx = jo_var16(cpu, (uint16_t)(cpu->bx + JO_LATE_TITLE_OVERLAY_NAMES));
    rt_flags_cmp16(cpu, cpu->dx, 0xFFFF);
    if (!rt_je(cpu)) {
        TITLE_BUFFERED(0x5E59, 0x5E5F);
        // PUSH DS; MOV DS,BX; MOV SI,0; MOV CX,3E80h
        cpu->cycles += 4;
        jo_push16(cpu, cpu->ds);
        cpu->ds = cpu->bx;
        cpu->si = 0;
        cpu->cx = 0x3E80;
        do {
            // MOV DX,[SI]; OR DX,DX; JZ (the next word)
            cpu->cycles += 3;
            cpu->dx = rt_flags_szp16(cpu, jo_read16(cpu, cpu->ds, cpu->si));
            title_or_word(cpu, cpu->dx, 2, 0x5E92);
        } while (--cpu->cx);
        // POP DS
        cpu->cycles += 1;
        cpu->ds = jo_pop16(cpu);
    }
    // BX = 2 x (the stage - 7); MOV DX,[BX+29B0h]; the dissolve picture;
    // MOV [2970h],BX; CALL jo_load_driver
    cpu->cycles += 5;
    title_stage_index(cpu, 7);
    cpu->dx = jo_var16(cpu, (uint16_t)(cpu->bx + JO_LATE_TITLE_DISSOLVE_NAMES));
    TITLE_BUFFERED(0x5EAA, 0x5EB0);
    cpu->cycles += 2;
    jo_put16(cpu, JO_STAGE_TITLE_BUFFER, cpu->bx);
    RT_NEAR_CALL(cpu, jo_load_driver, 0x5EB7);
    // MOV AX,17h; CALL jo_grp_call; MOV SI,85BFh; MOV AX,0Dh; CALL
    cpu->cycles += 2;
    JO_GRP(23, 0x5EBD);
    cpu->cycles += 3;
    cpu->si = JO_PICTURE_PALETTE;
    JO_GRP(13, 0x5EC6);
    // MOV CX,78h: 120 vsyncs, each: the skip check; CALL jo_wait_vsync; two
    // NOPs (up to the stated loop); LOOP
    cpu->cycles += 1;
    cpu->cx = 120;
    do {
        if ((r = title_skip(cpu, &cpu->cx, 0x5ECD, 0)) != 0) {
            if (r < 0) return;
            goto second_fade;
        }
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_wait_vsync, 0x5EDC);
        cpu->cycles += 3;
        jo_poll(cpu, 0x5EDE);
    } while (--cpu->cx);
    // MOV DX,1: a mask per step until it is shifted out
    cpu->cycles += 1;
    cpu->dx = 1;
    do {
        // The skip check (DX saved); PUSH DX; XOR SI,SI; MOV CX,190h
        if ((r = title_skip(cpu, &cpu->dx, 0x5EE7, 0)) != 0) {
            if (r < 0) return;
            goto second_fade;
        }
        cpu->cycles += 3;
        jo_push16(cpu, cpu->dx);
        cpu->si = rt_flags_szp16(cpu, 0);
        cpu->cx = TITLE_LINES;
        do {
            // PUSH CX; MOV CX,28h
            cpu->cycles += 2;
            jo_push16(cpu, cpu->cx);
            cpu->cx = 40;
            do {
                // PUSH DS; MOV AX,[2970h]; MOV DS,AX; MOV BX,[SI]; POP DS;
                // AND BX,DX; JZ (the next word)
                cpu->cycles += 7;
                jo_push16(cpu, cpu->ds);
                cpu->ax = jo_var16(cpu, JO_STAGE_TITLE_BUFFER);
                cpu->ds = cpu->ax;
                cpu->bx = jo_read16(cpu, cpu->ds, cpu->si);
                cpu->ds = jo_pop16(cpu);
                cpu->bx = rt_flags_szp16(cpu, (uint16_t)(cpu->bx & cpu->dx));
                title_or_word(cpu, cpu->bx, 2, 0x5F2E);
            } while (--cpu->cx);
            // ROL DX,8; ROL DX,1; POP CX; LOOP
            cpu->cycles += 4;
            cpu->dx = rt_rol16(cpu, cpu->dx, 8);
            cpu->dx = rt_rol16(cpu, cpu->dx, 1);
            cpu->cx = jo_pop16(cpu);
            jo_poll(cpu, 0x5F36);
        } while (--cpu->cx);
        // POP DX; CALL jo_wait_vsync; SHL DX,1; JNC
        cpu->cycles += 2;
        cpu->dx = jo_pop16(cpu);
        RT_NEAR_CALL(cpu, jo_wait_vsync, 0x5F3C);
        cpu->cycles += 2;
        cpu->dx = rt_shl16(cpu, cpu->dx, 1);
        jo_poll(cpu, 0x5F3E);
    } while (rt_jnc(cpu));
    // MOV CX,78h: 120 vsyncs as before
    cpu->cycles += 1;
    cpu->cx = 120;
    do {
        if ((r = title_skip(cpu, &cpu->cx, 0x5F47, 0)) != 0) {
            if (r < 0) return;
            break;
        }
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_wait_vsync, 0x5F56);
        cpu->cycles += 1;
        jo_poll(cpu, 0x5F56);
    } while (--cpu->cx);
second_fade:
    // MOV SI,85BFh; MOV AX,0Eh; CALL jo_grp_call (the fade-out)
    cpu->cycles += 3;
    cpu->si = JO_PICTURE_PALETTE;
    JO_GRP(14, 0x5F61);

end:
    // MOV DL,3; CALL jo_music_fade_out; XOR DX,DX; MOV AX,18h; CALL
    // jo_grp_call; MOV AX,16h; CALL; MOV AX,2; CALL; MOV AX,2; CALL
    cpu->cycles += 2;
    rt_set_dl(cpu, 3);
    RT_NEAR_CALL(cpu, jo_music_fade_out, 0x5F66);
    cpu->cycles += 3;
    cpu->dx = rt_flags_szp16(cpu, 0);
    JO_GRP(24, 0x5F6E);
    cpu->cycles += 2;
    JO_GRP(22, 0x5F74);
    cpu->cycles += 2;
    JO_GRP(2, 0x5F7A);
    cpu->cycles += 2;
    JO_GRP(2, 0x5F80);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_stage_title_overlay: the first form's overlay picture of the stage (none
// for stage 0), its second half into the fourth plane of page 0 and its
// first half into that of page 1; page 1 is left selected for drawing.
void jo_5f84(CpuState* cpu) {
    // MOV AX,L+06E7h; MOV DS,AX; MOV SI,2988h; MOV AL,[2A87h]; OR AL,AL;
    // JZ (the end)
    cpu->cycles += 6;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->si = JO_STAGE_TITLE_OVERLAY_NAMES;
    rt_set_al(cpu, rt_flags_szp8(cpu, jo_var8(cpu, JO_STAGE)));
    if (!rt_je(cpu)) {
        // XOR AH,AH; SHL AX,1; ADD SI,AX; MOV DX,[SI]; the picture
        cpu->cycles += 4;
        rt_set_ah(cpu, 0);
        cpu->ax = rt_shl16(cpu, cpu->ax, 1);
        cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
        cpu->dx = jo_var16(cpu, cpu->si);
        TITLE_BUFFERED(0x5FA1, 0x5FA7);
        // MOV AL,0; OUT A6h,AL; MOV CX,190h; MOV DX,FFFFh; MOV SI,7D00h;
        // XOR DI,DI; CALL jo_plane3_or_copy
        cpu->cycles += 7;
        title_draw_page(cpu, 0);
        cpu->cx = TITLE_LINES;
        cpu->dx = 0xFFFF;
        cpu->si = TITLE_SECOND_HALF;
        cpu->di = rt_flags_szp16(cpu, 0);
        RT_NEAR_CALL(cpu, jo_plane3_or_copy, 0x5FB9);
        // MOV AL,1; OUT A6h,AL; MOV CX,190h; MOV DX,FFFFh; XOR SI,SI;
        // XOR DI,DI; CALL jo_plane3_or_copy
        cpu->cycles += 7;
        title_draw_page(cpu, 1);
        cpu->cx = TITLE_LINES;
        cpu->dx = 0xFFFF;
        cpu->si = rt_flags_szp16(cpu, 0);
        cpu->di = rt_flags_szp16(cpu, 0);
        RT_NEAR_CALL(cpu, jo_plane3_or_copy, 0x5FCA);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_stage_title_load_dissolve: the first form's dissolve picture of the
// stage into the buffers, their segment into jo_stage_title_buffer.
void jo_5fcc(CpuState* cpu) {
    // MOV AX,L+06E7h; MOV DS,AX; MOV SI,299Ah; MOV AL,[2A87h]; XOR AH,AH;
    // SHL AX,1; ADD SI,AX; MOV DX,[SI]; the picture
    cpu->cycles += 8;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->si = JO_STAGE_TITLE_DISSOLVE_NAMES;
    rt_set_al(cpu, jo_var8(cpu, JO_STAGE));
    rt_set_ah(cpu, 0);
    rt_flags_szp8(cpu, 0);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
    cpu->dx = jo_var16(cpu, cpu->si);
    TITLE_BUFFERED(0x5FE5, 0x5FEB);
    // MOV [2970h],BX; RET
    cpu->cycles += 2;
    jo_put16(cpu, JO_STAGE_TITLE_BUFFER, cpu->bx);
    rt_ret(cpu, 0);
}

// jo_stage_title_copy_line: line 400 - jo_stage_title_scroll of the four
// planes from page 1 to page 0, word by word through port A6h (page 1 for
// the read, page 0 for the write); page 0 is left selected. All kept.
void jo_5ff1(CpuState* cpu) {
    static const uint16_t loop_jumps[4] = {0x601C, 0x6039, 0x6056, 0x6073};
    // PUSHA; PUSH DS; PUSH ES; MOV AX,190h; SUB AX,[296Dh]; MOV BX,50h;
    // MUL BX; MOV SI,AX; PUSH SI
    cpu->cycles += 9;
    jo_save_all(cpu);
    cpu->ax = TITLE_LINES;
    cpu->ax = rt_flags_sub16(cpu, cpu->ax, jo_var16(cpu, JO_STAGE_TITLE_SCROLL));
    cpu->bx = 0x50;
    rt_mul16(cpu, cpu->bx);
    cpu->si = cpu->ax;
    jo_push16(cpu, cpu->si);
    for (int p = 0; p < 4; p++) {
        // (POP SI; PUSH SI before each plane after the first); MOV AX,plane;
        // MOV ES,AX; MOV CX,28h
        if (p) {
            cpu->cycles += 2;
            cpu->si = jo_pop16(cpu);
            jo_push16(cpu, cpu->si);
        }
        cpu->cycles += 3;
        cpu->ax = title_planes[p];
        cpu->es = cpu->ax;
        cpu->cx = 40;
        do {
            // MOV AL,1; OUT A6h,AL; MOV DX,ES:[SI]; MOV AL,0; OUT A6h,AL;
            // MOV ES:[SI],DX; ADD SI,2; LOOP
            cpu->cycles += 8;
            title_draw_page(cpu, 1);
            cpu->dx = jo_read16(cpu, cpu->es, cpu->si);
            title_draw_page(cpu, 0);
            jo_write16(cpu, cpu->es, cpu->si, cpu->dx);
            cpu->si = rt_flags_add16(cpu, cpu->si, 2);
            jo_poll(cpu, loop_jumps[p]);
        } while (--cpu->cx);
    }
    // POP SI; POP ES; POP DS; POPA; RET
    cpu->cycles += 5;
    cpu->si = jo_pop16(cpu);
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_plane3_or_copy: CX lines of BX:SI, each word ANDed with the mask DX,
// ORed into the fourth plane (E000h) of the page selected for drawing from
// DI on; the mask turns left by 9 bits from line to line. All kept.
void jo_607a(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,E000h; MOV ES,AX; MOV DS,BX
    cpu->cycles += 6;
    jo_save_all(cpu);
    cpu->ax = 0xE000;
    cpu->es = cpu->ax;
    cpu->ds = cpu->bx;
    do {
        // PUSH CX; MOV CX,28h
        cpu->cycles += 2;
        jo_push16(cpu, cpu->cx);
        cpu->cx = 40;
        do {
            // LODSW; AND AX,DX; OR ES:[DI],AX; ADD DI,2; LOOP
            cpu->cycles += 5;
            jo_lodsw(cpu);
            cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax & cpu->dx));
            jo_write16(cpu, cpu->es, cpu->di,
                       rt_flags_szp16(cpu, (uint16_t)(jo_read16(cpu, cpu->es, cpu->di) | cpu->ax)));
            cpu->di = rt_flags_add16(cpu, cpu->di, 2);
            jo_poll(cpu, 0x6091);
        } while (--cpu->cx);
        // ROL DX,8; ROL DX,1; POP CX; LOOP
        cpu->cycles += 4;
        cpu->dx = rt_rol16(cpu, cpu->dx, 8);
        cpu->dx = rt_rol16(cpu, cpu->dx, 1);
        cpu->cx = jo_pop16(cpu);
        jo_poll(cpu, 0x6099);
    } while (--cpu->cx);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}
