// The frame that every width-unrolled put member runs: its set-up, mask rows,
// colour test and plane passes, around the member's own plane row.
#include "translated/modules/grpput/grpput.h"

#include "runtime/core/log.h"
#include "runtime/pc98/pc98.h"

static const uint16_t grpput_plane_segments[4] = {0xA800, 0xB000, 0xB800, 0xE000};

const GrpPutMember* grpput_member(const GrpPutLayout* lay, int w) {
    for (int i = 0; i < lay->count; i++)
        if (lay->members[i].width == w) return &lay->members[i];
    return nullptr;
}

GrpPutOffsets grpput_offsets(const GrpPutMember* m) {
    GrpPutOffsets r;
    int w = m->width, n = w / 2, o = w % 2;
    int row_bytes = 5 * n - 1 + 5 * o;
    uint16_t e = m->entry;
    r.entry = e;
    r.mask_row = (uint16_t)(e + 10);
    r.mask_jump = (uint16_t)(e + 18 + o);
    r.colour_test = (uint16_t)(e + 20 + o);
    r.colour_jump = (uint16_t)(e + 30 + o);
    uint16_t setup = (uint16_t)(e + 35 + o - (w < 7 ? 3 : 0));
    for (int p = 0; p < 4; p++) {
        r.plane_setup[p] = setup;
        r.plane_row[p] = (uint16_t)(setup + (p == 0 ? 15 : 12));
        r.plane_loop[p] = (uint16_t)(r.plane_row[p] + row_bytes + 2);
        setup = (uint16_t)(r.plane_loop[p] + 2);
    }
    r.ret = setup;
    return r;
}

bool grpput_place_of(const GrpPutMember* m, uint16_t offset, GrpPutPlace* out) {
    GrpPutOffsets at = grpput_offsets(m);
    int w = m->width, n = w / 2, o = w % 2;
    int d = offset - at.entry;
    out->pass = 0;
    // Byte offsets of the instructions of each fixed stretch.
    static const int entry_at[] = {0, 3, 7};
    for (int i = 0; i < 3; i++)
        if (d == entry_at[i]) return *out = {GRPPUT_AT_ENTRY, 0, i}, true;
    const int mask_at[] = {10, 12, o ? 14 : -1, 14 + o, 16 + o, 18 + o};
    for (int i = 0; i < 6; i++)
        if (d == mask_at[i]) return *out = {GRPPUT_AT_MASK_ROW, 0, i}, true;
    const int test_at[] = {20 + o, 22 + o, 24 + o, 30 + o, w >= 7 ? 32 + o : -1};
    for (int i = 0; i < 5; i++)
        if (d == test_at[i]) return *out = {GRPPUT_AT_TEST, 0, i}, true;
    for (int p = 0; p < 4; p++) {
        int s = at.plane_setup[p] - at.entry;
        static const int setup0_at[] = {0, 3, 6, 8, 10}, setup_at[] = {0, 3, 5, 7};
        for (int i = 0; i < (p == 0 ? 5 : 4); i++)
            if (d == s + (p == 0 ? setup0_at[i] : setup_at[i])) return *out = {GRPPUT_AT_SETUP, p, i}, true;
        int h = at.plane_row[p] - at.entry;
        for (int k = 0; k < n + o; k++) {
            int load = k == 0 ? 0 : 5 * k - 1;
            if (d == h + load) return *out = {GRPPUT_AT_ROW, p, 2 * k}, true;
            if (d == h + load + 1) return *out = {GRPPUT_AT_ROW, p, 2 * k + 1}, true;
        }
        if (d == at.plane_loop[p] - 2 - at.entry) return *out = {GRPPUT_AT_ROW, p, 2 * (n + o)}, true;
        if (d == at.plane_loop[p] - at.entry) return *out = {GRPPUT_AT_ROW, p, 2 * (n + o) + 1}, true;
    }
    if (offset == at.ret) return *out = {GRPPUT_AT_RET, 0, 0}, true;
    return false;
}

void grpput_run(CpuState* cpu, const GrpPutLayout* lay, const GrpPutMember* m, uint16_t offset) {
    GrpPutPlace at;
    if (!grpput_place_of(m, offset, &at)) rt_fatal("sprite put entered at %04Xh, inside an instruction", offset);
    GrpPutOffsets off = grpput_offsets(m);
    const int w = m->width, n = w / 2, o = w % 2, row_len = 2 * (n + o);
    int i = at.index, pass = at.pass;
    switch (at.stage) {
    case GRPPUT_AT_ENTRY:
        // MOV BX,80-w; MOV AX,[rows]; MOV BP,n
        cpu->cycles += (uint64_t)(3 - i);
        if (i <= 0) cpu->bx = (uint16_t)(80 - w);
        if (i <= 1) cpu->ax = rt_read16(cpu, cpu->cs, lay->rows);
        cpu->bp = (uint16_t)n;
        i = 0;
        [[fallthrough]];
    case GRPPUT_AT_MASK_ROW:
        for (;;) {
            // MOV CX,BP; REP MOVSW; [MOVSB]; ADD DI,BX; DEC AL; JNZ (the
            // repeated move counts its words itself)
            cpu->cycles += (uint64_t)(5 + o - i + (!o && i > 2 ? 1 : 0));
            if (i <= 0) cpu->cx = cpu->bp;
            if (i <= 1) rt_rep_movsw(cpu);
            if (i <= 2 && o) rt_movsb(cpu);
            if (i <= 3) cpu->di = rt_flags_add16(cpu, cpu->di, cpu->bx);
            if (i <= 4) rt_set_lo(&cpu->ax, rt_flags_dec8(cpu, rt_lo(cpu->ax)));
            rt_poll(cpu, off.mask_jump);
            i = 0;
            if (cpu->flags & RT_ZF) break;
        }
        [[fallthrough]];
    case GRPPUT_AT_TEST:
        if (i == 4) {  // entered at the JMP to the RET
            cpu->cycles += 1;
            goto ret;
        }
        // XOR AL,AL; OUT 7Ch,AL; CMP BYTE [colour],0; JZ over the JMP (or
        // JNZ to the RET)
        cpu->cycles += (uint64_t)(4 - i);
        if (i <= 0) rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, 0));
        if (i <= 1) pc98_out8(cpu, 0x7C, rt_lo(cpu->ax));
        if (i <= 2) rt_flags_sub8(cpu, rt_read8(cpu, cpu->cs, lay->colour), 0);
        if (!(cpu->flags & RT_ZF)) {
            if (w >= 7) cpu->cycles += 1;  // JMP to the RET
            goto ret;
        }
        pass = 0;
        i = 0;
        [[fallthrough]];
    case GRPPUT_AT_SETUP:
    case GRPPUT_AT_ROW:
        for (; pass < 4; pass++, i = 0, at.stage = GRPPUT_AT_SETUP) {
            if (at.stage != GRPPUT_AT_ROW) {
                if (pass == 0) {
                    // MOV BX,80; MOV AX,A800h; MOV DI,DX; MOV ES,AX; MOV CX,[rows]
                    cpu->cycles += (uint64_t)(5 - i);
                    if (i <= 0) cpu->bx = 80;
                    if (i <= 1) cpu->ax = 0xA800;
                    i--;
                } else {
                    // MOV AX,seg; MOV DI,DX; MOV ES,AX; MOV CX,[rows]
                    cpu->cycles += (uint64_t)(4 - i);
                    if (i <= 0) cpu->ax = grpput_plane_segments[pass];
                }
                if (i <= 1) cpu->di = cpu->dx;
                if (i <= 2) cpu->es = cpu->ax;
                cpu->cx = rt_read16(cpu, cpu->cs, lay->rows);
                i = 0;
            }
            for (;;) {
                // The row's loads and ORs; ADD DI,BX; LOOP
                cpu->cycles += (uint64_t)(row_len + 2 - i);
                if (i < row_len) m->row(cpu, i);
                if (i <= row_len) cpu->di = rt_flags_add16(cpu, cpu->di, cpu->bx);
                rt_poll(cpu, off.plane_loop[pass]);
                i = 0;
                if (--cpu->cx == 0) break;
            }
        }
        [[fallthrough]];
    default:
    ret:
        cpu->cycles += 1;  // RET
        rt_ret(cpu, 0);
    }
}

// ---------------------------------------------------------------------------
// The dispatcher and the generic path.

void grpput_dispatch(CpuState* cpu, const GrpDispatchLayout* lay) {
    // MOV DX,DI; MOV AL,[colour]; CALL set_tile_colour; MOV AX,A800h;
    // MOV ES,AX; CMP WORD [width],28h; JA (the generic path)
    cpu->cycles += 7;
    cpu->dx = cpu->di;
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->cs, lay->colour));
    RT_NEAR_CALL(cpu, lay->set_tile_colour, lay->tile_colour_return);
    cpu->ax = 0xA800;
    cpu->es = cpu->ax;
    rt_flags_sub16(cpu, rt_read16(cpu, cpu->cs, lay->width), 0x28);
    if (rt_ja(cpu)) {
        RT_TAIL(cpu, lay->wide);
        return;
    }
    // MOV BP,width_table; MOV AX,[width]; SHL AX,1; ADD BP,AX; JMP [CS:BP]
    cpu->cycles += 5;
    cpu->bp = lay->width_table;
    cpu->ax = rt_shl16(cpu, rt_read16(cpu, cpu->cs, lay->width), 1);
    cpu->bp = rt_flags_add16(cpu, cpu->bp, cpu->ax);
    rt_jump_indirect(cpu, rt_read16(cpu, cpu->cs, cpu->bp));
}

void grpput_wide(CpuState* cpu, const GrpDispatchLayout* lay, int start) {
    static const uint16_t segments[4] = {0xA800, 0xB000, 0xB800, 0xE000};
    if (start == GRPPUT_WIDE_AT_LAST_PLANE) {
        // CALL plane pass; RET
        cpu->cycles += 2;
        RT_NEAR_CALL(cpu, lay->wide_plane_pass, lay->wide_plane_return[3]);
        rt_ret(cpu, 0);
        return;
    }
    // CALL mask pass; CMP BYTE [colour],0; JNZ (to the RET)
    cpu->cycles += 3;
    RT_NEAR_CALL(cpu, lay->wide_mask_pass, lay->wide_mask_return);
    rt_flags_sub8(cpu, rt_read8(cpu, cpu->cs, lay->colour), 0);
    if (cpu->flags & RT_ZF) {
        // 4 x (MOV AX,segment; CALL plane pass)
        cpu->cycles += 8;
        for (int p = 0; p < 4; p++) {
            cpu->ax = segments[p];
            RT_NEAR_CALL(cpu, lay->wide_plane_pass, lay->wide_plane_return[p]);
        }
    }
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}

void grpput_wide_mask_pass(CpuState* cpu, const GrpDispatchLayout* lay) {
    // MOV AX,[rows]; MOV BX,[width]; MOV BP,DI
    cpu->cycles += 3;
    cpu->ax = rt_read16(cpu, cpu->cs, lay->rows);
    cpu->bx = rt_read16(cpu, cpu->cs, lay->width);
    cpu->bp = cpu->di;
    do {
        // MOV CX,BX; MOV DI,BP; REP MOVSB; ADD BP,50h; DEC AX; JNZ
        cpu->cycles += 6;
        cpu->cx = cpu->bx;
        cpu->di = cpu->bp;
        rt_rep_movsb(cpu);
        cpu->bp = rt_flags_add16(cpu, cpu->bp, 0x50);
        cpu->ax = rt_flags_dec16(cpu, cpu->ax);
        rt_poll(cpu, lay->mask_row_jump);
    } while (!(cpu->flags & RT_ZF));
    // XOR AL,AL; OUT 7Ch,AL; RET
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, rt_flags_szp8(cpu, 0));
    pc98_out8(cpu, 0x7C, rt_lo(cpu->ax));
    rt_ret(cpu, 0);
}

void grpput_wide_plane_pass(CpuState* cpu, const GrpDispatchLayout* lay) {
    // MOV DI,DX; MOV ES,AX; MOV BX,[rows]; MOV BP,DI
    cpu->cycles += 4;
    cpu->di = cpu->dx;
    cpu->es = cpu->ax;
    cpu->bx = rt_read16(cpu, cpu->cs, lay->rows);
    cpu->bp = cpu->di;
    do {
        // MOV CX,[width]; MOV DI,BP
        cpu->cycles += 2;
        cpu->cx = rt_read16(cpu, cpu->cs, lay->width);
        cpu->di = cpu->bp;
        do {
            // LODSB; OR ES:[DI],AL; INC DI; LOOP
            cpu->cycles += 4;
            rt_lodsb(cpu);
            rt_write8(cpu, cpu->es, cpu->di,
                      rt_flags_szp8(cpu, (uint8_t)(rt_read8(cpu, cpu->es, cpu->di) | rt_lo(cpu->ax))));
            cpu->di = rt_flags_inc16(cpu, cpu->di);
            rt_poll(cpu, lay->plane_byte_jump);
        } while (--cpu->cx);
        // ADD BP,50h; DEC BX; JNZ
        cpu->cycles += 3;
        cpu->bp = rt_flags_add16(cpu, cpu->bp, 0x50);
        cpu->bx = rt_flags_dec16(cpu, cpu->bx);
        rt_poll(cpu, lay->plane_row_jump);
    } while (!(cpu->flags & RT_ZF));
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}
