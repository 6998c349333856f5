// The sprite put dispatcher: the mask through the GRCG in the put colour,
// then, for colour 0, the four planes ORed in. Widths up to 40 bytes go to
// the member for that width through grp_put_width_table (read from the image
// at every put, widths 0 and 1 included); wider sprites take the two
// byte-loop passes here.
#include "translated/ja/virura/virura.h"

GRPPUT_INSTANTIATE(virura, grp_put_rows, grp_put_colour)

// grp_put_dispatch. MOV DX,DI; MOV AL,[grp_put_colour]; CALL 4739h;
// MOV AX,A800h; MOV ES,AX; CMP WORD [grp_put_width],28h; JA 1660h
void virura_163b(CpuState* cpu) {
    cpu->cycles += 7;
    cpu->dx = cpu->di;
    virura_set_al(cpu, virura_read8(cpu, cpu->cs, grp_put_colour));
    RT_NEAR_CALL(cpu, virura_4739, 0x1644);
    cpu->ax = 0xA800;
    cpu->es = cpu->ax;
    virura_cmp16(cpu, virura_read16(cpu, cpu->cs, grp_put_width), 0x28);
    if (rt_ja(cpu)) {
        RT_TAIL(cpu, virura_1660);
        return;
    }
    // MOV BP,15E9h; MOV AX,[grp_put_width]; SHL AX,1; ADD BP,AX; JMP [CS:BP]
    cpu->cycles += 5;
    cpu->bp = grp_put_width_table;
    cpu->ax = virura_read16(cpu, cpu->cs, grp_put_width);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->bp = virura_add16(cpu, cpu->bp, cpu->ax);
    rt_jump_indirect(cpu, virura_read16(cpu, cpu->cs, cpu->bp));
}

// Wider than 40 bytes: the mask pass, then for colour 0 the four plane passes.
// CALL 1684h; CMP BYTE [grp_put_colour],0; JNZ 1683h
void virura_1660(CpuState* cpu) {
    cpu->cycles += 3;
    RT_NEAR_CALL(cpu, virura_1684, 0x1663);
    virura_cmp8(cpu, virura_read8(cpu, cpu->cs, grp_put_colour), 0);
    if (!(cpu->flags & RT_ZF)) goto ret;
    // 4 x (MOV AX,segment; CALL 16A0h), the last CALL at 1680h
    cpu->cycles += 8;
    cpu->ax = 0xA800;
    RT_NEAR_CALL(cpu, virura_16a0, 0x1671);
    cpu->ax = 0xB000;
    RT_NEAR_CALL(cpu, virura_16a0, 0x1677);
    cpu->ax = 0xB800;
    RT_NEAR_CALL(cpu, virura_16a0, 0x167D);
    cpu->ax = 0xE000;
    RT_NEAR_CALL(cpu, virura_16a0, 0x1683);
ret:
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}

// CALL 16A0h; RET
void virura_1680(CpuState* cpu) {
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, virura_16a0, 0x1683);
    rt_ret(cpu, 0);
}

// Mask pass of any width through the GRCG, then the GRCG off.
// MOV AX,[grp_put_rows]; MOV BX,[grp_put_width]; MOV BP,DI
void virura_1684(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->ax = virura_read16(cpu, cpu->cs, grp_put_rows);
    cpu->bx = virura_read16(cpu, cpu->cs, grp_put_width);
    cpu->bp = cpu->di;
    do {
        // MOV CX,BX; MOV DI,BP; REP MOVSB; ADD BP,50h; DEC AX; JNZ 1691h
        cpu->cycles += 6;
        cpu->cx = cpu->bx;
        cpu->di = cpu->bp;
        rt_rep_movsb(cpu);
        cpu->bp = virura_add16(cpu, cpu->bp, 0x50);
        cpu->ax = virura_dec16(cpu, cpu->ax);
        virura_poll(cpu, 0x1699);
    } while (!(cpu->flags & RT_ZF));
    // XOR AL,AL; OUT 7Ch,AL; RET
    cpu->cycles += 3;
    virura_set_al(cpu, virura_logic8(cpu, 0));
    pc98_out8(cpu, 0x7C, virura_al(cpu));
    rt_ret(cpu, 0);
}

// Plane pass of any width: the plane's data ORed in byte by byte.
// MOV DI,DX; MOV ES,AX; MOV BX,[grp_put_rows]; MOV BP,DI
void virura_16a0(CpuState* cpu) {
    cpu->cycles += 4;
    cpu->di = cpu->dx;
    cpu->es = cpu->ax;
    cpu->bx = virura_read16(cpu, cpu->cs, grp_put_rows);
    cpu->bp = cpu->di;
    do {
        // MOV CX,[grp_put_width]; MOV DI,BP
        cpu->cycles += 2;
        cpu->cx = virura_read16(cpu, cpu->cs, grp_put_width);
        cpu->di = cpu->bp;
        do {
            // LODSB; OR ES:[DI],AL; INC DI; LOOP 16B0h
            cpu->cycles += 4;
            virura_lodsb(cpu);
            virura_write8(cpu, cpu->es, cpu->di,
                          virura_logic8(cpu, (uint8_t)(virura_read8(cpu, cpu->es, cpu->di) | virura_al(cpu))));
            cpu->di = virura_inc16(cpu, cpu->di);
            virura_poll(cpu, 0x16B7);
        } while (--cpu->cx);
        // ADD BP,50h; DEC BX; JNZ 16ABh
        cpu->cycles += 3;
        cpu->bp = virura_add16(cpu, cpu->bp, 0x50);
        cpu->bx = virura_dec16(cpu, cpu->bx);
        virura_poll(cpu, 0x16BD);
    } while (!(cpu->flags & RT_ZF));
    cpu->cycles += 1;  // RET
    rt_ret(cpu, 0);
}
