// The whole-cell copy of the block map draw (0393h) and the ten entries
// inside its stream: one map cell's tile, 16 rows of 4 bytes from the tile
// store at 3E80h + 64 n, to the screen, plane after plane (A800h, B000h,
// B800h, E000h), two word moves and a line step of 76 per row, without a
// loop and without a polling point. The stream is one straight stretch, so
// each entry charges what is left of it at once.
#include "translated/ja/grpgdc/grpgdc.h"
#include "translated/ja/grpgdc/grpgdc_blocks.h"

static const uint16_t cell_planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};

// Where the stream is entered.
enum CellPhase {
    CELL_PUSH,        // PUSH SI before the first plane's set-up (03CFh)
    CELL_SET_DS,      // MOV DS,AX of a plane's set-up, ES as found (0473h)
    CELL_ROW,         // the first word move of a row
    CELL_LINE_STEP,   // the ADD DI,AX of a row
    CELL_POP_DS,      // the closing POP DS (0509h)
};

// Instructions from the entry to the RET: rows of 3 (MOVSW, MOVSW, ADD DI,AX),
// 55 for each later plane (POP SI, PUSH SI, MOV DI,DX, 4 of set-up, 16 rows),
// 5 at the end (POP SI, MOV SI,BX, POP DS, ADD DX,4, RET).
static uint32_t cell_charge(int plane, int row, int phase) {
    uint32_t n = 55u * (uint32_t)(3 - plane) + 5;
    switch (phase) {
    case CELL_PUSH: return n + 1 + 1 + 4 + 48;
    case CELL_SET_DS: return n + 2 + 48;
    case CELL_ROW: return n + 3u * (uint32_t)(16 - row);
    case CELL_LINE_STEP: return n + 1 + 3u * (uint32_t)(15 - row);
    default: return 3;
    }
}

// The stream from plane `plane`, row `row`, at `phase`. The line steps' flags
// are left out: ADD DX,4 at the end overwrites them before anything sees
// them (no call, port or polling point in between).
static void cell_stream(CpuState* cpu, int plane, int row, int phase) {
    cpu->cycles += cell_charge(plane, row, phase);
    switch (phase) {
    case CELL_PUSH: goto push;
    case CELL_SET_DS: goto set_ds;
    case CELL_ROW: goto rows;
    case CELL_LINE_STEP: goto line_step;
    default: goto pop_ds;
    }
push:
    // PUSH SI; MOV DI,DX
    grpgdc_push16(cpu, cpu->si);
    cpu->di = cpu->dx;
set_up:
    // MOV AX,plane; MOV ES,AX; MOV DS,AX; MOV AX,004Ch (ES first)
    cpu->ax = cell_planes[plane];
    cpu->es = cpu->ax;
set_ds:
    cpu->ds = cpu->ax;
    cpu->ax = 0x004C;
    row = 0;
rows:
    // MOVSW; MOVSW; ADD DI,AX per row
    while (row < 16) {
        rt_movsw(cpu);
        rt_movsw(cpu);
    line_step:
        cpu->di = (uint16_t)(cpu->di + cpu->ax);
        row++;
    }
    if (++plane < 4) {
        // POP SI; PUSH SI; MOV DI,DX
        cpu->si = grpgdc_pop16(cpu);
        grpgdc_push16(cpu, cpu->si);
        cpu->di = cpu->dx;
        goto set_up;
    }
    // POP SI (dropped); MOV SI,BX
    (void)grpgdc_pop16(cpu);
    cpu->si = cpu->bx;
pop_ds:
    // POP DS; ADD DX,4; RET
    cpu->ds = grpgdc_pop16(cpu);
    cpu->dx = grpgdc_add16(cpu, cpu->dx, 4);
    rt_ret(cpu, 0);
}

// JMP 050Ah; ADD DX,4; RET: a cell left out.
static void cell_skip(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->dx = grpgdc_add16(cpu, cpu->dx, 4);
    rt_ret(cpu, 0);
}

// One whole cell: DS:SI its tile number, DS:BP its attribute, DX its top-left
// screen byte. Left out when the attribute test is on and the attribute has
// bit 40h, or the band's row count lies outside the row window. The
// compares' flags are left out as well: each way ends with ADD DX,4.
void grpgdc_0393(CpuState* cpu) {
    // LODSB; CMP BYTE CS:[grp_attr_enable],0; JZ
    cpu->cycles += 3;
    rt_lodsb(cpu);
    if (grpgdc_read8(cpu, cpu->cs, grp_attr_enable) != 0) {
        // MOV AH,DS:[BP]; INC BP; AND AH,40h; JZ
        cpu->cycles += 4;
        rt_set_hi(&cpu->ax, (uint8_t)(grpgdc_read8(cpu, cpu->ds, cpu->bp) & 0x40));
        cpu->bp = (uint16_t)(cpu->bp + 1);
        if (rt_hi(cpu->ax) != 0) {
            cell_skip(cpu);
            return;
        }
    }
    // MOV AH,CS:[grp_block_row]; CMP AH,CS:[grp_row_first]; JNB
    cpu->cycles += 3;
    uint8_t row = grpgdc_read8(cpu, cpu->cs, grp_block_row);
    rt_set_hi(&cpu->ax, row);
    if (row < grpgdc_read8(cpu, cpu->cs, grp_row_first)) {
        cell_skip(cpu);
        return;
    }
    // CMP AH,CS:[grp_row_end]; JB
    cpu->cycles += 2;
    if (row >= grpgdc_read8(cpu, cpu->cs, grp_row_end)) {
        cell_skip(cpu);
        return;
    }
    // PUSH DS; MOV BX,SI; MOV AH,0; SHL AX,6; ADD AX,3E80h; MOV SI,AX
    cpu->cycles += 6;
    grpgdc_push16(cpu, cpu->ds);
    cpu->bx = cpu->si;
    rt_set_hi(&cpu->ax, 0);
    cpu->ax = rt_shl16(cpu, cpu->ax, 6);
    cpu->ax = (uint16_t)(cpu->ax + 0x3E80);
    cpu->si = cpu->ax;
    cell_stream(cpu, 0, 0, CELL_PUSH);
}

void grpgdc_03cf(CpuState* cpu) { cell_stream(cpu, 0, 0, CELL_PUSH); }
void grpgdc_03f0(CpuState* cpu) { cell_stream(cpu, 0, 5, CELL_ROW); }
void grpgdc_0408(CpuState* cpu) { cell_stream(cpu, 0, 11, CELL_ROW); }
void grpgdc_0410(CpuState* cpu) { cell_stream(cpu, 0, 13, CELL_ROW); }
void grpgdc_0460(CpuState* cpu) { cell_stream(cpu, 1, 13, CELL_LINE_STEP); }
void grpgdc_0473(CpuState* cpu) { cell_stream(cpu, 2, 0, CELL_SET_DS); }
void grpgdc_04b0(CpuState* cpu) { cell_stream(cpu, 2, 14, CELL_ROW); }
void grpgdc_04e0(CpuState* cpu) { cell_stream(cpu, 3, 6, CELL_LINE_STEP); }
void grpgdc_0500(CpuState* cpu) { cell_stream(cpu, 3, 14, CELL_LINE_STEP); }
void grpgdc_0509(CpuState* cpu) { cell_stream(cpu, 3, 16, CELL_POP_DS); }
