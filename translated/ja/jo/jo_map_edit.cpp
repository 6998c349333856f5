// The map editing services of the story overlays: the door list, copies of
// rectangles of map cells inside the working map (and its saved image),
// pastes of blocks from the overlay's memory, single cells, the redraw and
// the view offset.
#include "runtime/core/log.h"
#include "translated/ja/jo/jo.h"

enum : uint16_t {
    DOOR_SIZE = 6,
    DOOR_Y = 2,
    DOOR_CLOSED = 4,
    DOOR_KIND = 5,
    DOOR_END = 0xFFFF,
    DOOR_ENTRIES = 64,
    MAP_GRID = 4,           // the tile grid behind the 4-byte header
    MAP_SAVED = 0x7804,     // the saved image behind the working one
    MAP_SAVED_GRID = 0x7808,
};

static inline uint16_t map_seg(const CpuState* cpu) { return (uint16_t)(cpu->load_seg + JO_SEG_MAP); }

// The overlays keep their cells inside the map; the first request of a run
// that leaves it (a rectangle of w x h cells at column x, row y, or a door's
// column of three) is logged, and served as asked.
static void check_inside_map(CpuState* cpu, const char* service, const char* what, uint16_t x, uint16_t y,
                             uint16_t w, uint16_t h) {
    uint16_t width = jo_dvar16(cpu, JO_MAP_WIDTH), height = jo_dvar16(cpu, JO_MAP_HEIGHT);
    if (jo_once_logs.outside_map || ((uint32_t)x + w <= width && (uint32_t)y + h <= height)) return;
    jo_once_logs.outside_map = 1;
    rt_log("JO.EXE: host service %s: %s of %ux%u cells at column %u, row %u leaves the %ux%u map (logged once)",
           service, what, w, h, x, y, width, height);
}

// ---------------------------------------------------------------------------
// Doors.

// jo_apply_doors: the three cells of every closed door blocked (attribute
// bits 01h and 04h) in the working map.
void jo_65ae(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV SI,83DDh; MOV CX,64; MOV AX,L+06E7h;
    // MOV DS,AX; MOV AX,L+5B59h; MOV ES,AX
    cpu->cycles += 9;
    jo_save_all(cpu);
    cpu->si = JO_DOOR_LIST;
    cpu->cx = DOOR_ENTRIES;
    cpu->ds = jo_data_seg(cpu);
    cpu->ax = map_seg(cpu);
    cpu->es = cpu->ax;
    for (;;) {
        // CMP word [SI],FFFFh; JE (the end); CMP byte [SI+4],1; JNE
        cpu->cycles += 2;
        if (jo_cmp16(cpu, jo_var16(cpu, cpu->si), DOOR_END), rt_je(cpu)) break;
        cpu->cycles += 2;
        if (jo_cmp8(cpu, jo_var8(cpu, (uint16_t)(cpu->si + DOOR_CLOSED)), 1), rt_je(cpu)) {
            // MOV AX,[SI+2]; MUL word [2A93h]; ADD AX,4; ADD AX,[2A97h];
            // ADD AX,[SI]; MOV DI,AX; OR byte ES:[DI],5; ADD DI,[2A93h];
            // OR byte ES:[DI],5; ADD DI,[2A93h]; OR byte ES:[DI],5
            cpu->cycles += 11;
            uint16_t width = jo_var16(cpu, JO_MAP_WIDTH);
            check_inside_map(cpu, "jo_apply_doors", "a door", jo_var16(cpu, cpu->si),
                             jo_var16(cpu, (uint16_t)(cpu->si + DOOR_Y)), 1, 3);
            cpu->ax = jo_var16(cpu, (uint16_t)(cpu->si + DOOR_Y));
            rt_mul16(cpu, width);
            cpu->ax = jo_add16(cpu, cpu->ax, MAP_GRID);
            cpu->ax = jo_add16(cpu, cpu->ax, jo_var16(cpu, JO_MAP_CELLS));
            cpu->ax = jo_add16(cpu, cpu->ax, jo_var16(cpu, cpu->si));
            cpu->di = cpu->ax;
            for (int row = 0; row < 3; row++) {
                if (row) cpu->di = jo_add16(cpu, cpu->di, width);
                jo_write8(cpu, cpu->es, cpu->di, jo_logic8(cpu, (uint8_t)(jo_read8(cpu, cpu->es, cpu->di) | 0x05)));
            }
        }
        // ADD SI,6; LOOP
        cpu->cycles += 2;
        cpu->si = jo_add16(cpu, cpu->si, DOOR_SIZE);
        jo_poll(cpu, 0x65F7);
        if (!--cpu->cx) break;
    }
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// A closed door of kind BL at column CX, row DX in the entry at SI.
static void write_door(CpuState* cpu) {
    cpu->cycles += 4;
    jo_put16(cpu, cpu->si, cpu->cx);
    jo_put16(cpu, (uint16_t)(cpu->si + DOOR_Y), cpu->dx);
    jo_put8(cpu, (uint16_t)(cpu->si + DOOR_KIND), rt_bl(cpu));
    jo_put8(cpu, (uint16_t)(cpu->si + DOOR_CLOSED), 1);
}

// jo_add_door: a closed door of kind BL at column CX, row DX, in the first
// free entry or at the end of the list (among the first 63 entries; with 63
// closed doors and no end among them, none is added), then applied.
void jo_6526(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV BP,63; MOV SI,83DDh; MOV AX,L+06E7h;
    // MOV DS,AX
    cpu->cycles += 7;
    jo_save_all(cpu);
    cpu->bp = 63;
    cpu->si = JO_DOOR_LIST;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    for (;;) {
        // CMP word [SI],FFFFh; JE (the end)
        cpu->cycles += 2;
        if (jo_cmp16(cpu, jo_var16(cpu, cpu->si), DOOR_END), rt_je(cpu)) {
            // The door; ADD SI,6; MOV word [SI],FFFFh; OR word [SI+2],FFFFh;
            // CALL jo_apply_doors; JMP (out)
            write_door(cpu);
            cpu->cycles += 4;
            cpu->si = jo_add16(cpu, cpu->si, DOOR_SIZE);
            jo_put16(cpu, cpu->si, DOOR_END);
            jo_put16(cpu, (uint16_t)(cpu->si + 2), jo_logic16(cpu, DOOR_END));
            RT_NEAR_CALL(cpu, jo_apply_doors, 0x656A);
            cpu->cycles += 1;
            break;
        }
        // CMP byte [SI+4],1; JE (closed)
        cpu->cycles += 2;
        if (jo_cmp8(cpu, jo_var8(cpu, (uint16_t)(cpu->si + DOOR_CLOSED)), 1), !rt_je(cpu)) {
            // The door; CALL jo_apply_doors; JMP (out)
            write_door(cpu);
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_apply_doors, 0x654E);
            cpu->cycles += 1;
            break;
        }
        // ADD SI,6; DEC BP; JNZ (the next entry)
        cpu->cycles += 3;
        cpu->si = jo_add16(cpu, cpu->si, DOOR_SIZE);
        cpu->bp = jo_dec16(cpu, cpu->bp);
        jo_poll(cpu, 0x6570);
        if (rt_je(cpu)) {
            if (!jo_once_logs.doors_full) {
                jo_once_logs.doors_full = 1;
                rt_log("JO.EXE: host service jo_add_door: door of kind %u at column %u, row %u not added: the "
                       "first 63 entries of the door list are closed doors (logged once)",
                       rt_bl(cpu), cpu->cx, cpu->dx);
            }
            break;
        }
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_set_doors: the door list replaced by the caller's list at DS:SI (x, y,
// kind, 6 bytes each, ended by a first word FFFFh; at most 64), all closed,
// then applied. ES kept; AX, CX, SI and DI changed.
void jo_6576(CpuState* cpu) {
    // PUSH ES; MOV DI,83DDh; MOV CX,64; MOV AX,L+06E7h; MOV ES,AX
    cpu->cycles += 5;
    jo_push16(cpu, cpu->es);
    cpu->di = JO_DOOR_LIST;
    cpu->cx = DOOR_ENTRIES;
    cpu->ax = jo_data_seg(cpu);
    cpu->es = cpu->ax;
    for (;;) {
        // CMP word [SI],FFFFh; JE
        cpu->cycles += 2;
        if (jo_cmp16(cpu, jo_var16(cpu, cpu->si), DOOR_END), rt_je(cpu)) break;
        // PUSH SI; PUSH DI; PUSH CX; MOV CX,4; REP MOVSB; LODSW; POP CX;
        // POP DI; POP SI; MOV ES:[DI+5],AL; MOV byte ES:[DI+4],1; ADD SI,6;
        // ADD DI,6; LOOP
        cpu->cycles += 14;
        jo_push16(cpu, cpu->si);
        jo_push16(cpu, cpu->di);
        jo_push16(cpu, cpu->cx);
        cpu->cx = 4;
        rt_rep_movsb(cpu);
        rt_lodsw(cpu);
        cpu->cx = jo_pop16(cpu);
        cpu->di = jo_pop16(cpu);
        cpu->si = jo_pop16(cpu);
        jo_write8(cpu, cpu->es, (uint16_t)(cpu->di + DOOR_KIND), rt_al(cpu));
        jo_write8(cpu, cpu->es, (uint16_t)(cpu->di + DOOR_CLOSED), 1);
        cpu->si = jo_add16(cpu, cpu->si, DOOR_SIZE);
        cpu->di = jo_add16(cpu, cpu->di, DOOR_SIZE);
        jo_poll(cpu, 0x65A2);
        if (!--cpu->cx) break;
    }
    // MOV word ES:[DI],FFFFh; CALL jo_apply_doors; POP ES; RET
    cpu->cycles += 2;
    jo_write16(cpu, cpu->es, cpu->di, DOOR_END);
    RT_NEAR_CALL(cpu, jo_apply_doors, 0x65AC);
    cpu->cycles += 2;
    cpu->es = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Rectangles of cells.

// jo_copy_rows: BH rows (0: 256) of BL bytes from DS:SI to ES:DI, the rows
// AX and BP bytes apart. BX, SI and DI kept; CX = 0.
void jo_666d(CpuState* cpu) {
    // PUSH BX; PUSH SI; PUSH DI
    cpu->cycles += 3;
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->di);
    do {
        // PUSH SI; PUSH DI; MOV CL,BL; XOR CH,CH; REP MOVSB; POP DI; POP SI;
        // ADD SI,AX; ADD DI,BP; DEC BH; JNZ
        cpu->cycles += 11;
        jo_push16(cpu, cpu->si);
        jo_push16(cpu, cpu->di);
        cpu->cx = rt_bl(cpu);
        rt_rep_movsb(cpu);
        cpu->di = jo_pop16(cpu);
        cpu->si = jo_pop16(cpu);
        cpu->si = jo_add16(cpu, cpu->si, cpu->ax);
        cpu->di = jo_add16(cpu, cpu->di, cpu->bp);
        rt_set_bh(cpu, jo_dec8(cpu, rt_bh(cpu)));
        jo_poll(cpu, 0x6680);
    } while (rt_bh(cpu));
    // POP DI; POP SI; POP BX; RET
    cpu->cycles += 4;
    cpu->di = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// The copy of a rectangle inside one image (`grid` = its tile grid): from
// column CX, row DX to column DI, row SI; BL x BH cells; tiles, then
// attributes. Nonzero when a call returned elsewhere.
static int copy_rect(CpuState* cpu, uint16_t grid, const uint16_t return_ip[2]) {
    // MOV BP,SI; MOV AX,L+06E7h; MOV DS,AX; MOV AX,DX; MUL word [2A93h];
    // ADD AX,CX; ADD AX,grid; MOV SI,AX; MOV AX,BP; MUL word [2A93h];
    // ADD DI,AX; ADD DI,grid
    cpu->cycles += 12;
    check_inside_map(cpu, "jo_copy_map_rect", "the source", cpu->cx, cpu->dx, rt_bl(cpu), rt_bh(cpu) ? rt_bh(cpu) : 256);
    check_inside_map(cpu, "jo_copy_map_rect", "the destination", cpu->di, cpu->si, rt_bl(cpu),
                     rt_bh(cpu) ? rt_bh(cpu) : 256);
    cpu->bp = cpu->si;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->ax = jo_var16(cpu, JO_MAP_WIDTH);
    rt_mul16(cpu, cpu->dx);
    cpu->ax = jo_add16(cpu, cpu->ax, cpu->cx);
    cpu->si = jo_add16(cpu, cpu->ax, grid);
    cpu->ax = jo_var16(cpu, JO_MAP_WIDTH);
    rt_mul16(cpu, cpu->bp);
    cpu->di = jo_add16(cpu, cpu->di, cpu->ax);
    cpu->di = jo_add16(cpu, cpu->di, grid);
    // MOV DX,[2A97h]; MOV BP,[2A93h]; MOV AX,BP; MOV CX,L+5B59h; MOV DS,CX;
    // MOV ES,CX; CALL jo_copy_rows
    cpu->cycles += 7;
    cpu->dx = jo_var16(cpu, JO_MAP_CELLS);
    cpu->bp = jo_var16(cpu, JO_MAP_WIDTH);
    cpu->ax = cpu->bp;
    cpu->cx = map_seg(cpu);
    cpu->ds = cpu->es = cpu->cx;
    if (rt_near_call(cpu, jo_copy_rows, return_ip[0])) return 1;
    // ADD SI,DX; ADD DI,DX; CALL jo_copy_rows
    cpu->cycles += 3;
    cpu->si = jo_add16(cpu, cpu->si, cpu->dx);
    cpu->di = jo_add16(cpu, cpu->di, cpu->dx);
    return rt_near_call(cpu, jo_copy_rows, return_ip[1]);
}

// jo_copy_map_rect: BL x BH cells from column CX, row DX to column DI, row
// SI of the working map, row by row from the top (so an overlapping
// rectangle reads rows already written).
void jo_662c(CpuState* cpu) {
    static const uint16_t returns[2] = {0x6662, 0x6669};
    cpu->cycles += 3;
    jo_save_all(cpu);
    if (copy_rect(cpu, MAP_GRID, returns)) return;
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_copy_map_rect_both: the same copy in the working map and in the saved
// one.
void jo_6686(CpuState* cpu) {
    static const uint16_t returns[2] = {0x66C1, 0x66C8};
    cpu->cycles += 4;
    jo_save_all(cpu);
    RT_NEAR_CALL(cpu, jo_copy_map_rect, 0x668C);
    if (copy_rect(cpu, MAP_SAVED_GRID, returns)) return;
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// The paste of the MapPaste record at DS:SI into the image whose tile grid
// is `grid`: the rectangle of the caller's block, tiles then attributes.
// The described steps leave `nops` bytes before the first call, which run
// as one-byte NOPs. Nonzero when a call returned elsewhere.
static int paste_block(CpuState* cpu, uint16_t grid, int nops, const uint16_t return_ip[2]) {
    // MOV BP,SI; MOV AX,DS:[BP+0]; PUSH AX; MUL word DS:[BP+2]; PUSH AX;
    // MOV CX,DS:[BP+4]; MOV DX,DS:[BP+6]; MOV BX,DS:[BP+8];
    // MOV DI,DS:[BP+10]; PUSH word DS:[BP+12]
    cpu->cycles += 10;
    cpu->bp = cpu->si;
    uint16_t w = jo_read16(cpu, cpu->ds, cpu->bp);
    cpu->ax = w;
    jo_push16(cpu, cpu->ax);
    rt_mul16(cpu, jo_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + 2)));
    jo_push16(cpu, cpu->ax);
    cpu->cx = jo_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + 4));
    cpu->dx = jo_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + 6));
    cpu->bx = jo_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + 8));
    cpu->di = jo_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + 10));
    jo_push16(cpu, jo_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + 12)));
    check_inside_map(cpu, "jo_paste_map_block", "the destination", cpu->di,
                     jo_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + 12)), rt_bl(cpu), rt_bh(cpu) ? rt_bh(cpu) : 256);
    // MOV AX,DS:[BP+0]; MUL DX; ADD AX,CX; ADD AX,4; ADD AX,DS:[BP+14];
    // MOV SI,AX
    cpu->cycles += 6;
    cpu->ax = w;
    rt_mul16(cpu, cpu->dx);
    cpu->ax = jo_add16(cpu, cpu->ax, cpu->cx);
    cpu->ax = jo_add16(cpu, cpu->ax, 4);
    cpu->ax = jo_add16(cpu, cpu->ax, jo_read16(cpu, cpu->ds, (uint16_t)(cpu->bp + 14)));
    cpu->si = cpu->ax;
    // PUSH DS; MOV AX,L+06E7h; MOV DS,AX; MOV AX,[2A93h]; POP DS;
    // MOV BP,AX (the map width); POP DX (the destination row); MUL DX;
    // ADD AX,grid; ADD DI,AX; MOV AX,L+5B59h; MOV ES,AX
    cpu->cycles += 12;
    uint16_t width = jo_dvar16(cpu, JO_MAP_WIDTH);
    cpu->ax = width;
    cpu->dx = jo_pop16(cpu);
    rt_mul16(cpu, cpu->dx);
    cpu->ax = jo_add16(cpu, cpu->ax, grid);
    cpu->di = jo_add16(cpu, cpu->di, cpu->ax);
    cpu->bp = width;
    cpu->ax = map_seg(cpu);
    cpu->es = cpu->ax;
    // POP DX (the block's cells); POP AX (w); the NOPs; CALL jo_copy_rows
    cpu->cycles += 3 + nops;
    cpu->dx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    if (rt_near_call(cpu, jo_copy_rows, return_ip[0])) return 1;
    // ADD SI,DX; PUSH DS; PUSH AX; MOV AX,L+06E7h; MOV DS,AX;
    // ADD DI,[2A97h]; POP AX; POP DS; CALL jo_copy_rows
    cpu->cycles += 9;
    cpu->si = jo_add16(cpu, cpu->si, cpu->dx);
    cpu->di = jo_add16(cpu, cpu->di, jo_dvar16(cpu, JO_MAP_CELLS));
    return rt_near_call(cpu, jo_copy_rows, return_ip[1]);
}

// jo_paste_map_block: the MapPaste record at the caller's DS:SI into the
// working map.
void jo_66cc(CpuState* cpu) {
    static const uint16_t returns[2] = {0x672B, 0x673D};
    cpu->cycles += 3;
    jo_save_all(cpu);
    if (paste_block(cpu, MAP_GRID, 13, returns)) return;
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_paste_map_block_both: the same paste into the working map and the
// saved one.
void jo_6741(CpuState* cpu) {
    static const uint16_t returns[2] = {0x67A7, 0x67B9};
    cpu->cycles += 4;
    jo_save_all(cpu);
    RT_NEAR_CALL(cpu, jo_paste_map_block, 0x6747);
    if (paste_block(cpu, MAP_SAVED_GRID, 17, returns)) return;
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_set_map_cell: tile BL and attribute BH at column CX, row DX of the
// working map.
void jo_67bd(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; MOV AX,L+5B59h;
    // MOV ES,AX; MOV AX,[2A93h]; MUL DX; ADD AX,CX; ADD AX,4; MOV DI,AX;
    // MOV ES:[DI],BL; ADD DI,[2A97h]; MOV ES:[DI],BH; POP ES; POP DS; POPA;
    // RET
    cpu->cycles += 19;
    jo_save_all(cpu);
    cpu->ds = jo_data_seg(cpu);
    cpu->ax = map_seg(cpu);
    cpu->es = cpu->ax;
    check_inside_map(cpu, "jo_set_map_cell", "the cell", cpu->cx, cpu->dx, 1, 1);
    cpu->ax = jo_var16(cpu, JO_MAP_WIDTH);
    rt_mul16(cpu, cpu->dx);
    cpu->ax = jo_add16(cpu, cpu->ax, cpu->cx);
    cpu->ax = jo_add16(cpu, cpu->ax, MAP_GRID);
    cpu->di = cpu->ax;
    jo_write8(cpu, cpu->es, cpu->di, rt_bl(cpu));
    cpu->di = jo_add16(cpu, cpu->di, jo_var16(cpu, JO_MAP_CELLS));
    jo_write8(cpu, cpu->es, cpu->di, rt_bh(cpu));
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The redraw and the view offset.

// jo_redraw_map: the map drawn at the view through service 7; the front
// layer off, the camera held and both pans on.
void jo_65fd(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; CALL jo_draw_map_7
    cpu->cycles += 6;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, jo_draw_map_7, 0x6608);
    // MOV byte [2A29h],0; MOV byte [2A25h],1; MOV byte [2A26h],1;
    // MOV byte [2A27h],1; POP ES; POP DS; POPA; RET
    cpu->cycles += 8;
    jo_put8(cpu, JO_FRONT_LAYER, 0);
    jo_put8(cpu, JO_PAN_HOLD, 1);
    jo_put8(cpu, JO_PAN_X, 1);
    jo_put8(cpu, JO_PAN_Y, 1);
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_set_view_offset: jo_view_offset = CX, DX.
void jo_6b71(CpuState* cpu) {
    jo_service_enter(cpu);
    cpu->cycles += 2;
    jo_put16(cpu, JO_VIEW_OFFSET, cpu->cx);
    jo_put16(cpu, (uint16_t)(JO_VIEW_OFFSET + 2), cpu->dx);
    jo_service_leave(cpu);
}
