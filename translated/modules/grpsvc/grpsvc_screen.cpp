// The page clears and the screen save: both pages cleared with a flip
// between them, one page cleared over all 400 lines, and a drawn map view
// kept below line 200 of both pages, where the map draw copies it back from
// while the saved flag is set. All clearing goes through the GRCG in
// read-modify-write mode with tile colour 0: every byte written as FFh clears
// its eight pixels in the four planes at once. The string stores follow the
// direction flag as the caller left it.
#include "translated/modules/grpsvc/grpsvc.h"


// The map draw with the caller's registers, lines 200 and on cleared, lines
// 0-191 copied there, the copy carried to the other page, the flag set. ES
// comes back A800h, DS as the caller's (or the word on top of the stack for
// an inner entry); AX, CX, DX, SI and DI as the block copy leaves them.
void grpsvc_save_screen(CpuState* cpu, const GrpScreenLayout* lay, int start) {
    switch (start) {
    case GRPSVC_SAVE_ENTRY:
        // PUSH CS; CALL map_draw
        cpu->cycles += 2;
        RT_PUSH_CS_NEAR_CALL(cpu, lay->map_draw, lay->save_draw_return);
        // PUSH DS; MOV AL,0; CALL set_tile_colour
        cpu->cycles += 3;
        rt_push16(cpu, cpu->ds);
        rt_set_al(cpu, 0);
        RT_NEAR_CALL(cpu, lay->set_tile_colour, lay->save_colour_return);
        // MOV AX,A800h; MOV ES,AX; MOV DI,3E80h
        cpu->cycles += 3;
        cpu->ax = 0xA800;
        cpu->es = cpu->ax;
        cpu->di = 0x3E80;
        [[fallthrough]];
    case GRPSVC_SAVE_AT_FILL:
        // MOV CX,4180h; MOV AL,FFh; REP STOSB; CALL grcg_off: line 200 to the
        // end of every plane to colour 0 (the tile store is gone)
        cpu->cycles += 4;
        cpu->cx = 0x4180;
        rt_set_al(cpu, 0xFF);
        rt_rep_stosb(cpu);
        RT_NEAR_CALL(cpu, lay->grcg_off, lay->save_grcg_off_return);
        // MOV AX,A800h; MOV ES,AX
        cpu->cycles += 2;
        cpu->ax = 0xA800;
        cpu->es = cpu->ax;
        [[fallthrough]];
    case GRPSVC_SAVE_AT_SOURCE:
        // MOV DS,AX; XOR SI,SI; MOV DI,3E80h; CALL block_copy
        cpu->cycles += 3;
        cpu->ds = cpu->ax;
        cpu->si = rt_flags_szp16(cpu, 0);
        cpu->di = 0x3E80;
        [[fallthrough]];
    default:
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, lay->block_copy, lay->save_copy_return);
        // PUSH CS; CALL page_copy
        cpu->cycles += 2;
        RT_PUSH_CS_NEAR_CALL(cpu, lay->page_copy, lay->save_pages_return);
        // POP DS; MOV BYTE CS:[background_saved],1; RETF
        cpu->cycles += 3;
        cpu->ds = rt_pop16(cpu);
        rt_write8(cpu, cpu->cs, lay->background_saved, 1);
        rt_retf(cpu, 0);
    }
}

// Clears the access page, flips, clears the new access page: both pages
// cleared over all 400 lines, grp_page inverted once, every register kept.
// PUSHA; PUSH DS; PUSH ES; CALL page_clear; PUSH CS; CALL flip;
// CALL page_clear; POP ES; POP DS; POPA; RETF
void grpsvc_clear_pages(CpuState* cpu, const GrpScreenLayout* lay) {
    cpu->cycles += 4;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    RT_NEAR_CALL(cpu, lay->page_clear, lay->clear_first_return);
    cpu->cycles += 2;
    RT_PUSH_CS_NEAR_CALL(cpu, lay->flip, lay->clear_flip_return);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, lay->page_clear, lay->clear_second_return);
    cpu->cycles += 4;
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_retf(cpu, 0);
}

// Lines 0-399 of the access page (32000 bytes of each plane) to colour 0;
// AX = FF00h, CX = 0, ES = A800h and DI 7D00h past its start at the end.
// MOV AX,A800h; MOV ES,AX; XOR DI,DI; XOR AL,AL; CALL set_tile_colour;
// MOV CX,3E80h; MOV AX,FFFFh; REP STOSW; CALL grcg_off; RET
void grpsvc_page_clear(CpuState* cpu, const GrpScreenLayout* lay) {
    cpu->cycles += 5;
    cpu->ax = 0xA800;
    cpu->es = cpu->ax;
    cpu->di = rt_flags_szp16(cpu, 0);
    rt_set_al(cpu, rt_flags_szp8(cpu, 0));
    RT_NEAR_CALL(cpu, lay->set_tile_colour, lay->page_clear_colour_return);
    cpu->cycles += 4;
    cpu->cx = 0x3E80;
    cpu->ax = 0xFFFF;
    rt_rep_stosw(cpu);
    RT_NEAR_CALL(cpu, lay->grcg_off, lay->page_clear_grcg_off_return);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
