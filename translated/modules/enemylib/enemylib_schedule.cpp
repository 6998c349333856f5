// The spawn-schedule walks: for the section the main program names, the
// records of its marked and serial lists whose positions the camera window
// has reached are spawned, asked about and reported by record number.
//
// Every offset of 00ABh-036Eh at which some overlay's entry table lets
// execution begin is a resume point of its routine's one body; such an entry
// carries on with the registers, flags and stack as it finds them.
#include "translated/modules/enemylib/enemylib.h"

namespace {

inline uint16_t cs16(CpuState* cpu, uint16_t off) { return enemylib_read16(cpu, cpu->cs, off); }
inline uint8_t cs8(CpuState* cpu, uint16_t off) { return enemylib_read8(cpu, cpu->cs, off); }

// MOV AX,CS:[camera]; SUB AX,margin
inline void camera_minus(CpuState* cpu, uint16_t camera, uint16_t margin) {
    cpu->ax = enemylib_sub16(cpu, cs16(cpu, camera), margin);
}
// MOV AX,CS:[camera]; ADD AX,margin
inline void camera_plus(CpuState* cpu, uint16_t camera, uint16_t margin) {
    cpu->ax = enemylib_add16(cpu, cs16(cpu, camera), margin);
}
// INC WORD CS:[counter]; ADD BP,7 (INC's flags: ADD overwrites them all)
inline void next_record(CpuState* cpu, uint16_t counter) {
    enemylib_write16(cpu, cpu->cs, counter, (uint16_t)(cs16(cpu, counter) + 1));
    cpu->bp = enemylib_add16(cpu, cpu->bp, 7);
}
// MOV AX,n; CALL 0016h
#define HOST(n, ret) ENEMYLIB_HOST(n, ret)

// enemylib_schedule_walk_serial (00B2h-0174h), the full serial walk:
//   00B2 MOV AX,17; CALL 0016h   00B8 MOV BX,sections+2; MOV AL,DL; MOV AH,0
//   00BF SHL AX,2   00C2 ADD BX,AX; MOV BP,CS:[BX]   00C7 MOV WORD CS:[0371h],0
//   00CE CMP WORD CS:[BP],FFFFh; JNZ 00D8h; JMP 0174h
//   00D8 MOV DX,CS:[BP+2]; MOV AX,CS:[0014h]; SUB AX,64; JNS 00E7h; XOR AX,AX
//   00E7 CMP AX,DX; JBE 00EDh   00EB JMP 0169h
//   00ED MOV AX,CS:[0014h]; ADD AX,320; CMP AX,DX   00F6 JAE 00FAh   00F8 JMP 0169h
//   00FA MOV CX,CS:[BP]   00FE MOV AX,CS:[0012h]   0102 SUB AX,32   0105 JNS 0109h
//   0107 XOR AX,AX; CMP AX,CX; JA 0169h
//   010D MOV AX,CS:[0012h]; ADD AX,112; CMP AX,CX   0116 JB 0169h
//   0118 MOV CX,CS:[BP]; CALL 0353h   011F JB 0169h
//   0121 MOV DX,CS:[BP+2]; MOV AL,CS:[BP+4]; PUSH AX   012A AND AL,7Fh
//   012C MOV AH,FFh   012E MOV BH,CS:[BP+5]   0132 MOV BL,CS:[BP+6]   0136 PUSH BP
//   0137 CALL 03D0h; POP BP; POP AX   013C CMP DI,FFFFh   013F JZ 0174h
//   0141 MOV BYTE [DI+18],1; MOV DX,CS:[0371h]   014A ADD DX,8000h
//   014E MOV [DI+62],DX   0151 SUB DX,8000h; PUSH AX   0156 MOV AX,26; CALL 0016h
//   015C POP AX; CMP AL,80h   015F JB 0169h   0161 MOV BL,20
//   0163 MOV AX,53   0166 CALL 0016h   0169 INC WORD CS:[0371h]; ADD BP,7
//   0171 JMP 00CEh   0174 RET
void walk_serial(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x00B2: break;
        case 0x00B8: goto at_00b8;
        case 0x00BF: goto at_00bf;
        case 0x00C2: goto at_00c2;
        case 0x00C7: goto at_00c7;
        case 0x00CE: goto at_00ce;
        case 0x00EB: goto at_00eb;
        case 0x00F6: goto at_00f6;
        case 0x00F8: goto at_00f8;
        case 0x00FA: goto at_00fa;
        case 0x00FE: goto at_00fe;
        case 0x0102: goto at_0102;
        case 0x0105: goto at_0105;
        case 0x0107: goto at_0107;
        case 0x010D: goto at_010d;
        case 0x0116: goto at_0116;
        case 0x011F: goto at_011f;
        case 0x012A: goto at_012a;
        case 0x012C: goto at_012c;
        case 0x012E: goto at_012e;
        case 0x0132: goto at_0132;
        case 0x0136: goto at_0136;
        case 0x0137: goto at_0137;
        case 0x013C: goto at_013c;
        case 0x013F: goto at_013f;
        case 0x0141: goto at_0141;
        case 0x014A: goto at_014a;
        case 0x014E: goto at_014e;
        case 0x0151: goto at_0151;
        case 0x0156: goto at_0156;
        case 0x015F: goto at_015f;
        case 0x0166: goto at_0166;
        case 0x0171: goto at_0171;
        default: goto at_0174;
    }
    cpu->cycles += 2;
    HOST(17, 0x00B8);
at_00b8:
    cpu->cycles += 3;
    cpu->bx = (uint16_t)(enemylib_layout(cpu)->section_table + 2);
    cpu->ax = rt_lo(cpu->dx);
at_00bf:
    cpu->cycles += 1;
    cpu->ax = rt_shl16(cpu, cpu->ax, 2);
at_00c2:
    cpu->cycles += 2;
    cpu->bx = enemylib_add16(cpu, cpu->bx, cpu->ax);
    cpu->bp = cs16(cpu, cpu->bx);
at_00c7:
    cpu->cycles += 1;
    enemylib_write16(cpu, cpu->cs, ENEMY_SERIAL_RECORD_NO, 0);
at_00ce:
    // CMP WORD CS:[BP],FFFFh; JNZ 00D8h
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs16(cpu, cpu->bp), 0xFFFF);
    if (rt_je(cpu)) {
        cpu->cycles += 1;  // JMP 0174h
        goto at_0174;
    }
    // MOV DX,CS:[BP+2]; MOV AX,CS:[0014h]; SUB AX,64; JNS 00E7h
    cpu->cycles += 4;
    cpu->dx = cs16(cpu, (uint16_t)(cpu->bp + 2));
    camera_minus(cpu, ENEMY_HOST_DX, 64);
    if (rt_js(cpu)) {
        cpu->cycles += 1;
        cpu->ax = 0;
    }
    // CMP AX,DX; JBE 00EDh
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
    if (rt_jbe(cpu)) goto at_00ed;
at_00eb:
    cpu->cycles += 1;  // JMP 0169h
    goto at_0169;
at_00ed:
    cpu->cycles += 3;
    camera_plus(cpu, ENEMY_HOST_DX, 320);
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
at_00f6:
    cpu->cycles += 1;  // JAE 00FAh
    if (rt_jae(cpu)) goto at_00fa;
at_00f8:
    cpu->cycles += 1;  // JMP 0169h
    goto at_0169;
at_00fa:
    cpu->cycles += 1;
    cpu->cx = cs16(cpu, cpu->bp);
at_00fe:
    cpu->cycles += 1;
    cpu->ax = cs16(cpu, ENEMY_HOST_CX);
at_0102:
    cpu->cycles += 1;
    cpu->ax = enemylib_sub16(cpu, cpu->ax, 32);
at_0105:
    cpu->cycles += 1;  // JNS 0109h
    if (rt_jns(cpu)) goto at_0109;
at_0107:
    cpu->cycles += 1;
    cpu->ax = 0;
at_0109:
    // CMP AX,CX; JA 0169h
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
    if (rt_ja(cpu)) goto at_0169;
at_010d:
    cpu->cycles += 3;
    camera_plus(cpu, ENEMY_HOST_CX, 112);
    rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
at_0116:
    cpu->cycles += 1;  // JB 0169h
    if (rt_jb(cpu)) goto at_0169;
    // MOV CX,CS:[BP]; CALL 0353h
    cpu->cycles += 2;
    cpu->cx = cs16(cpu, cpu->bp);
    RT_NEAR_CALL(cpu, enemylib_spawn_filter, 0x011F);
at_011f:
    cpu->cycles += 1;  // JB 0169h
    if (rt_jb(cpu)) goto at_0169;
    // MOV DX,CS:[BP+2]; MOV AL,CS:[BP+4]; PUSH AX
    cpu->cycles += 3;
    cpu->dx = cs16(cpu, (uint16_t)(cpu->bp + 2));
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 4)));
    enemylib_push16(cpu, cpu->ax);
at_012a:
    cpu->cycles += 1;
    rt_set_lo(&cpu->ax, enemylib_logic8(cpu, rt_lo(cpu->ax) & 0x7F));
at_012c:
    cpu->cycles += 1;
    rt_set_hi(&cpu->ax, 0xFF);
at_012e:
    cpu->cycles += 1;
    rt_set_hi(&cpu->bx, cs8(cpu, (uint16_t)(cpu->bp + 5)));
at_0132:
    cpu->cycles += 1;
    rt_set_lo(&cpu->bx, cs8(cpu, (uint16_t)(cpu->bp + 6)));
at_0136:
    cpu->cycles += 1;
    enemylib_push16(cpu, cpu->bp);
at_0137:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_spawn_object_reserve, 0x013A);
    cpu->cycles += 2;
    cpu->bp = enemylib_pop16(cpu);
    cpu->ax = enemylib_pop16(cpu);
at_013c:
    cpu->cycles += 1;
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
at_013f:
    cpu->cycles += 1;  // JZ 0174h
    if (rt_je(cpu)) goto at_0174;
at_0141:
    cpu->cycles += 2;
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_OFF_SCREEN), 1);
    cpu->dx = cs16(cpu, ENEMY_SERIAL_RECORD_NO);
at_014a:
    cpu->cycles += 1;
    cpu->dx = enemylib_add16(cpu, cpu->dx, 0x8000);
at_014e:
    cpu->cycles += 1;
    enemylib_write16(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_SPAWN_ID), cpu->dx);
at_0151:
    cpu->cycles += 2;
    cpu->dx = enemylib_sub16(cpu, cpu->dx, 0x8000);
    enemylib_push16(cpu, cpu->ax);
at_0156:
    cpu->cycles += 2;
    HOST(26, 0x015C);
    // POP AX; CMP AL,80h
    cpu->cycles += 2;
    cpu->ax = enemylib_pop16(cpu);
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x80);
at_015f:
    cpu->cycles += 1;  // JB 0169h
    if (rt_jb(cpu)) goto at_0169;
    cpu->cycles += 2;
    rt_set_lo(&cpu->bx, 20);
    cpu->ax = 53;
at_0166:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_call_host, 0x0169);
at_0169:
    cpu->cycles += 2;
    next_record(cpu, ENEMY_SERIAL_RECORD_NO);
at_0171:
    cpu->cycles += 1;  // JMP 00CEh
    enemylib_poll(cpu, 0x0171);
    goto at_00ce;
at_0174:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_schedule_walk_marked (029Dh-0352h):
//   029D MOV AX,17; CALL 0016h   02A3 MOV BX,sections   02A6 MOV AL,DL; MOV AH,0;
//   SHL AX,2; ADD BX,AX   02AF MOV BP,CS:[BX]   02B2 MOV WORD CS:[036Fh],0
//   02B9 CMP WORD CS:[BP],FFFFh; JNZ 02C3h; JMP 0352h
//   02C3 MOV DX,CS:[BP+2]; MOV AX,CS:[0014h]; SUB AX,64   02CE JNS 02D2h; XOR AX,AX
//   02D2 CMP AX,DX; JBE 02D8h; JMP 0347h
//   02D8 MOV AX,CS:[0014h]; ADD AX,320   02DF CMP AX,DX; JAE 02E5h; JMP 0347h
//   02E5 MOV CX,CS:[BP]; MOV AX,CS:[0012h]; SUB AX,32   02F0 JNS 02F4h
//   02F2 XOR AX,AX   02F4 CMP AX,CX   02F6 JA 0347h
//   02F8 MOV AX,CS:[0012h]   02FC ADD AX,112   02FF CMP AX,CX   0301 JB 0347h
//   0303 MOV DX,CS:[036Fh]   0308 MOV AX,31   030B CALL 0016h   030E OR DL,DL;
//   JNZ 0347h   0312 MOV CX,CS:[BP]   0316 CALL 0353h; JB 0347h
//   031B MOV DX,CS:[BP+2]   031F MOV AL,CS:[BP+4]   0323 AND AL,7Fh
//   0325 MOV AH,FFh; MOV BH,CS:[BP+5]   032B MOV BL,CS:[BP+6]   032F PUSH BP
//   0330 CALL 0392h; POP BP; CMP DI,FFFFh; JZ 0352h; MOV DX,CS:[036Fh]
//   033E MOV [DI+62],DX; MOV AX,30; CALL 0016h
//   0347 INC WORD CS:[036Fh]   034C ADD BP,7   034F JMP 02B9h   0352 RET
void walk_marked(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x029D: break;
        case 0x02A6: goto at_02a6;
        case 0x02AF: goto at_02af;
        case 0x02B2: goto at_02b2;
        case 0x02CE: goto at_02ce;
        case 0x02D8: goto at_02d8;
        case 0x02DF: goto at_02df;
        case 0x02F0: goto at_02f0;
        case 0x02F2: goto at_02f2;
        case 0x02F4: goto at_02f4;
        case 0x02F6: goto at_02f6;
        case 0x02F8: goto at_02f8;
        case 0x02FC: goto at_02fc;
        case 0x02FF: goto at_02ff;
        case 0x0301: goto at_0301;
        case 0x0303: goto at_0303;
        case 0x0308: goto at_0308;
        case 0x030B: goto at_030b;
        case 0x030E: goto at_030e;
        case 0x0312: goto at_0312;
        case 0x0316: goto at_0316;
        case 0x031F: goto at_031f;
        case 0x0323: goto at_0323;
        case 0x0325: goto at_0325;
        case 0x032B: goto at_032b;
        case 0x032F: goto at_032f;
        case 0x0330: goto at_0330;
        case 0x033E: goto at_033e;
        default: goto at_034c;
    }
    cpu->cycles += 3;
    HOST(17, 0x02A3);
    cpu->bx = enemylib_layout(cpu)->section_table;
at_02a6:
    cpu->cycles += 4;
    cpu->ax = rt_lo(cpu->dx);
    cpu->ax = rt_shl16(cpu, cpu->ax, 2);
    cpu->bx = enemylib_add16(cpu, cpu->bx, cpu->ax);
at_02af:
    cpu->cycles += 1;
    cpu->bp = cs16(cpu, cpu->bx);
at_02b2:
    cpu->cycles += 1;
    enemylib_write16(cpu, cpu->cs, ENEMY_MARKED_RECORD_NO, 0);
at_02b9:
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs16(cpu, cpu->bp), 0xFFFF);
    if (rt_je(cpu)) {
        cpu->cycles += 1;  // JMP 0352h
        goto at_0352;
    }
    cpu->cycles += 3;
    cpu->dx = cs16(cpu, (uint16_t)(cpu->bp + 2));
    camera_minus(cpu, ENEMY_HOST_DX, 64);
at_02ce:
    cpu->cycles += 1;  // JNS 02D2h
    if (rt_js(cpu)) {
        cpu->cycles += 1;
        cpu->ax = 0;
    }
    // CMP AX,DX; JBE 02D8h
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
    if (rt_ja(cpu)) {
        cpu->cycles += 1;  // JMP 0347h
        goto at_0347;
    }
at_02d8:
    cpu->cycles += 2;
    camera_plus(cpu, ENEMY_HOST_DX, 320);
at_02df:
    // CMP AX,DX; JAE 02E5h
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
    if (rt_jb(cpu)) {
        cpu->cycles += 1;  // JMP 0347h
        goto at_0347;
    }
    cpu->cycles += 3;
    cpu->cx = cs16(cpu, cpu->bp);
    camera_minus(cpu, ENEMY_HOST_CX, 32);
at_02f0:
    cpu->cycles += 1;  // JNS 02F4h
    if (rt_jns(cpu)) goto at_02f4;
at_02f2:
    cpu->cycles += 1;
    cpu->ax = 0;
at_02f4:
    cpu->cycles += 1;
    rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
at_02f6:
    cpu->cycles += 1;  // JA 0347h
    if (rt_ja(cpu)) goto at_0347;
at_02f8:
    cpu->cycles += 1;
    cpu->ax = cs16(cpu, ENEMY_HOST_CX);
at_02fc:
    cpu->cycles += 1;
    cpu->ax = enemylib_add16(cpu, cpu->ax, 112);
at_02ff:
    cpu->cycles += 1;
    rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
at_0301:
    cpu->cycles += 1;  // JB 0347h
    if (rt_jb(cpu)) goto at_0347;
at_0303:
    cpu->cycles += 1;
    cpu->dx = cs16(cpu, ENEMY_MARKED_RECORD_NO);
at_0308:
    cpu->cycles += 1;
    cpu->ax = 31;
at_030b:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_call_host, 0x030E);
at_030e:
    // OR DL,DL; JNZ 0347h
    cpu->cycles += 2;
    enemylib_logic8(cpu, rt_lo(cpu->dx));
    if (rt_jne(cpu)) goto at_0347;
at_0312:
    cpu->cycles += 1;
    cpu->cx = cs16(cpu, cpu->bp);
at_0316:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_spawn_filter, 0x0319);
    cpu->cycles += 1;  // JB 0347h
    if (rt_jb(cpu)) goto at_0347;
    cpu->cycles += 1;
    cpu->dx = cs16(cpu, (uint16_t)(cpu->bp + 2));
at_031f:
    cpu->cycles += 1;
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 4)));
at_0323:
    cpu->cycles += 1;
    rt_set_lo(&cpu->ax, enemylib_logic8(cpu, rt_lo(cpu->ax) & 0x7F));
at_0325:
    cpu->cycles += 2;
    rt_set_hi(&cpu->ax, 0xFF);
    rt_set_hi(&cpu->bx, cs8(cpu, (uint16_t)(cpu->bp + 5)));
at_032b:
    cpu->cycles += 1;
    rt_set_lo(&cpu->bx, cs8(cpu, (uint16_t)(cpu->bp + 6)));
at_032f:
    cpu->cycles += 1;
    enemylib_push16(cpu, cpu->bp);
at_0330:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_spawn_object, 0x0333);
    // POP BP; CMP DI,FFFFh; JZ 0352h
    cpu->cycles += 3;
    cpu->bp = enemylib_pop16(cpu);
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
    if (rt_je(cpu)) goto at_0352;
    cpu->cycles += 1;
    cpu->dx = cs16(cpu, ENEMY_MARKED_RECORD_NO);
at_033e:
    cpu->cycles += 3;
    enemylib_write16(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_SPAWN_ID), cpu->dx);
    HOST(30, 0x0347);
at_0347:
    cpu->cycles += 1;
    enemylib_write16(cpu, cpu->cs, ENEMY_MARKED_RECORD_NO, (uint16_t)(cs16(cpu, ENEMY_MARKED_RECORD_NO) + 1));
at_034c:
    // ADD BP,7; JMP 02B9h
    cpu->cycles += 2;
    cpu->bp = enemylib_add16(cpu, cpu->bp, 7);
    enemylib_poll(cpu, 0x034F);
    goto at_02b9;
at_0352:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// enemylib_schedule_tick_serial (0175h-029Ch) with the edge pass:
//   0175 CALL 0032h; MOV AX,38; CALL 0016h; OR DL,DL   0180 JZ 018Dh
//   0182 XOR DL,DL; MOV AX,39; CALL 0016h   018A CALL 00B2h
//   018D MOV AX,17; CALL 0016h; MOV BX,sections+2   0196 MOV AL,DL; MOV AH,0;
//   SHL AX,2; ADD BX,AX   019F MOV BP,CS:[BX]   01A2 MOV WORD CS:[0371h],0
//   01A9 CMP WORD CS:[BP],FFFFh   01AE JNZ 01B3h   01B0 JMP 0299h
//   01B3 MOV DX,CS:[BP+2]; MOV AX,CS:[0014h]   01BB SUB AX,64; JNS 01C2h; XOR AX,AX
//   01C2 CMP AX,DX; JBE 01C9h; JMP 028Eh
//   01C9 MOV AX,CS:[0014h]; ADD AX,320; CMP AX,DX   01D2 JAE 01D7h; JMP 028Eh
//   01D7 MOV CX,CS:[BP]; MOV AX,CS:[0012h]   01DF SUB AX,30   01E2 JNS 01E6h; XOR AX,AX
//   01E6 CMP AX,CX; JBE 01EDh; JMP 028Eh
//   01ED MOV AX,CS:[0012h]; ADD AX,110   01F4 CMP AX,CX   01F6 JAE 01FBh; JMP 028Eh
//   01FB MOV DX,CS:[BP+2]   01FF MOV AX,CS:[0014h]   0203 MOV BX,AX; CMP AX,DX
//   0207 JA 022Eh; ADD AX,256; CMP AX,DX   020E JB 022Eh
//   0210 MOV CX,CS:[BP]; MOV AX,CS:[0012h]; SUB AX,16; JNS 021Fh; XOR AX,AX
//   021F CMP AX,CX   0221 JA 022Eh   0223 MOV AX,CS:[0012h]; ADD AX,96
//   022A CMP AX,CX; JAE 028Eh   022E MOV DX,CS:[0371h]   0233 MOV AX,27; CALL 0016h
//   0239 OR DL,DL; JNZ 028Eh; MOV CX,CS:[BP]; CALL 0353h; JB 028Eh
//   0246 MOV DX,CS:[BP+2]; MOV AL,CS:[BP+4]; PUSH AX; AND AL,7Fh; MOV AH,FFh;
//   MOV BH,CS:[BP+5]; MOV BL,CS:[BP+6]; PUSH BP; CALL 03D0h
//   025F POP BP; POP AX; CMP DI,FFFFh; JZ 0299h
//   0266 MOV BYTE [DI+18],1; MOV DX,CS:[0371h]   026F ADD DX,8000h
//   0273 MOV [DI+62],DX   0276 SUB DX,8000h; PUSH AX; MOV AX,26   027E CALL 0016h
//   0281 POP AX; CMP AL,80h; JB 028Eh   0286 MOV BL,200   0288 MOV AX,53; CALL 0016h
//   028E INC WORD CS:[0371h]; ADD BP,7   0296 JMP 01A9h   0299 CALL 029Dh   029C RETF
void tick_serial(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x0175: break;
        case 0x0180: goto at_0180;
        case 0x0182: goto at_0182;
        case 0x018A: goto at_018a;
        case 0x0196: goto at_0196;
        case 0x019F: goto at_019f;
        case 0x01A2: goto at_01a2;
        case 0x01AE: goto at_01ae;
        case 0x01B0: goto at_01b0;
        case 0x01BB: goto at_01bb;
        case 0x01C2: goto at_01c2;
        case 0x01D2: goto at_01d2;
        case 0x01DF: goto at_01df;
        case 0x01E2: goto at_01e2;
        case 0x01E6: goto at_01e6;
        case 0x01F4: goto at_01f4;
        case 0x01F6: goto at_01f6;
        case 0x01FF: goto at_01ff;
        case 0x0203: goto at_0203;
        case 0x0207: goto at_0207;
        case 0x020E: goto at_020e;
        case 0x021F: goto at_021f;
        case 0x0221: goto at_0221;
        case 0x0223: goto at_0223;
        case 0x022A: goto at_022a;
        case 0x0233: goto at_0233;
        case 0x025F: goto at_025f;
        case 0x0266: goto at_0266;
        case 0x026F: goto at_026f;
        case 0x0273: goto at_0273;
        case 0x0276: goto at_0276;
        case 0x027E: goto at_027e;
        case 0x0286: goto at_0286;
        case 0x0288: goto at_0288;
        default: goto at_028e;
    }
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_save_host_regs, 0x0178);
    cpu->cycles += 2;
    HOST(38, 0x017E);
    cpu->cycles += 1;
    enemylib_logic8(cpu, rt_lo(cpu->dx));
at_0180:
    cpu->cycles += 1;  // JZ 018Dh
    if (rt_je(cpu)) goto at_018d;
at_0182:
    // XOR DL,DL; MOV AX,39; CALL 0016h
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, enemylib_logic8(cpu, 0));
    HOST(39, 0x018A);
at_018a:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_schedule_walk_serial, 0x018D);
at_018d:
    cpu->cycles += 3;
    HOST(17, 0x0193);
    cpu->bx = (uint16_t)(enemylib_layout(cpu)->section_table + 2);
at_0196:
    cpu->cycles += 4;
    cpu->ax = rt_lo(cpu->dx);
    cpu->ax = rt_shl16(cpu, cpu->ax, 2);
    cpu->bx = enemylib_add16(cpu, cpu->bx, cpu->ax);
at_019f:
    cpu->cycles += 1;
    cpu->bp = cs16(cpu, cpu->bx);
at_01a2:
    cpu->cycles += 1;
    enemylib_write16(cpu, cpu->cs, ENEMY_SERIAL_RECORD_NO, 0);
at_01a9:
    cpu->cycles += 1;
    rt_flags_cmp16(cpu, cs16(cpu, cpu->bp), 0xFFFF);
at_01ae:
    cpu->cycles += 1;  // JNZ 01B3h
    if (rt_jne(cpu)) goto at_01b3;
at_01b0:
    cpu->cycles += 1;  // JMP 0299h
    goto at_0299;
at_01b3:
    cpu->cycles += 2;
    cpu->dx = cs16(cpu, (uint16_t)(cpu->bp + 2));
    cpu->ax = cs16(cpu, ENEMY_HOST_DX);
at_01bb:
    cpu->cycles += 2;  // SUB AX,64; JNS 01C2h
    cpu->ax = enemylib_sub16(cpu, cpu->ax, 64);
    if (rt_js(cpu)) {
        cpu->cycles += 1;
        cpu->ax = 0;
    }
at_01c2:
    // CMP AX,DX; JBE 01C9h; JMP 028Eh
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
    if (rt_ja(cpu)) {
        cpu->cycles += 1;
        goto at_028e;
    }
    cpu->cycles += 3;
    camera_plus(cpu, ENEMY_HOST_DX, 320);
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
at_01d2:
    cpu->cycles += 1;  // JAE 01D7h; JMP 028Eh
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        goto at_028e;
    }
    cpu->cycles += 2;
    cpu->cx = cs16(cpu, cpu->bp);
    cpu->ax = cs16(cpu, ENEMY_HOST_CX);
at_01df:
    cpu->cycles += 1;
    cpu->ax = enemylib_sub16(cpu, cpu->ax, 30);
at_01e2:
    cpu->cycles += 1;  // JNS 01E6h
    if (rt_js(cpu)) {
        cpu->cycles += 1;
        cpu->ax = 0;
    }
at_01e6:
    // CMP AX,CX; JBE 01EDh; JMP 028Eh
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
    if (rt_ja(cpu)) {
        cpu->cycles += 1;
        goto at_028e;
    }
    cpu->cycles += 2;
    camera_plus(cpu, ENEMY_HOST_CX, 110);
at_01f4:
    cpu->cycles += 1;
    rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
at_01f6:
    cpu->cycles += 1;  // JAE 01FBh; JMP 028Eh
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        goto at_028e;
    }
    cpu->cycles += 1;
    cpu->dx = cs16(cpu, (uint16_t)(cpu->bp + 2));
at_01ff:
    cpu->cycles += 1;
    cpu->ax = cs16(cpu, ENEMY_HOST_DX);
at_0203:
    // MOV BX,AX; CMP AX,DX
    cpu->cycles += 2;
    cpu->bx = cpu->ax;
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
at_0207:
    cpu->cycles += 1;  // JA 022Eh
    if (rt_ja(cpu)) goto at_022e;
    cpu->cycles += 2;
    cpu->ax = enemylib_add16(cpu, cpu->ax, 256);
    rt_flags_cmp16(cpu, cpu->ax, cpu->dx);
at_020e:
    cpu->cycles += 1;  // JB 022Eh
    if (rt_jb(cpu)) goto at_022e;
    // MOV CX,CS:[BP]; MOV AX,CS:[0012h]; SUB AX,16; JNS 021Fh
    cpu->cycles += 4;
    cpu->cx = cs16(cpu, cpu->bp);
    camera_minus(cpu, ENEMY_HOST_CX, 16);
    if (rt_js(cpu)) {
        cpu->cycles += 1;
        cpu->ax = 0;
    }
at_021f:
    cpu->cycles += 1;
    rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
at_0221:
    cpu->cycles += 1;  // JA 022Eh
    if (rt_ja(cpu)) goto at_022e;
at_0223:
    cpu->cycles += 2;
    camera_plus(cpu, ENEMY_HOST_CX, 96);
at_022a:
    // CMP AX,CX; JAE 028Eh
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->ax, cpu->cx);
    if (rt_jae(cpu)) goto at_028e;
at_022e:
    cpu->cycles += 1;
    cpu->dx = cs16(cpu, ENEMY_SERIAL_RECORD_NO);
at_0233:
    cpu->cycles += 2;
    HOST(27, 0x0239);
    // OR DL,DL; JNZ 028Eh
    cpu->cycles += 2;
    enemylib_logic8(cpu, rt_lo(cpu->dx));
    if (rt_jne(cpu)) goto at_028e;
    // MOV CX,CS:[BP]; CALL 0353h
    cpu->cycles += 2;
    cpu->cx = cs16(cpu, cpu->bp);
    RT_NEAR_CALL(cpu, enemylib_spawn_filter, 0x0244);
    // JB 028Eh
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto at_028e;
    cpu->cycles += 9;
    cpu->dx = cs16(cpu, (uint16_t)(cpu->bp + 2));
    rt_set_lo(&cpu->ax, cs8(cpu, (uint16_t)(cpu->bp + 4)));
    enemylib_push16(cpu, cpu->ax);
    rt_set_lo(&cpu->ax, enemylib_logic8(cpu, rt_lo(cpu->ax) & 0x7F));
    rt_set_hi(&cpu->ax, 0xFF);
    rt_set_hi(&cpu->bx, cs8(cpu, (uint16_t)(cpu->bp + 5)));
    rt_set_lo(&cpu->bx, cs8(cpu, (uint16_t)(cpu->bp + 6)));
    enemylib_push16(cpu, cpu->bp);
    RT_NEAR_CALL(cpu, enemylib_spawn_object_reserve, 0x025F);
at_025f:
    // POP BP; POP AX; CMP DI,FFFFh; JZ 0299h
    cpu->cycles += 4;
    cpu->bp = enemylib_pop16(cpu);
    cpu->ax = enemylib_pop16(cpu);
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
    if (rt_je(cpu)) goto at_0299;
at_0266:
    cpu->cycles += 2;
    enemylib_write8(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_OFF_SCREEN), 1);
    cpu->dx = cs16(cpu, ENEMY_SERIAL_RECORD_NO);
at_026f:
    cpu->cycles += 1;
    cpu->dx = enemylib_add16(cpu, cpu->dx, 0x8000);
at_0273:
    cpu->cycles += 1;
    enemylib_write16(cpu, cpu->ds, (uint16_t)(cpu->di + ENEMY_OBJ_SPAWN_ID), cpu->dx);
at_0276:
    cpu->cycles += 3;
    cpu->dx = enemylib_sub16(cpu, cpu->dx, 0x8000);
    enemylib_push16(cpu, cpu->ax);
    cpu->ax = 26;
at_027e:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_call_host, 0x0281);
    // POP AX; CMP AL,80h; JB 028Eh
    cpu->cycles += 3;
    cpu->ax = enemylib_pop16(cpu);
    rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x80);
    if (rt_jb(cpu)) goto at_028e;
at_0286:
    cpu->cycles += 1;
    rt_set_lo(&cpu->bx, 200);
at_0288:
    cpu->cycles += 2;
    HOST(53, 0x028E);
at_028e:
    cpu->cycles += 3;
    next_record(cpu, ENEMY_SERIAL_RECORD_NO);
    enemylib_poll(cpu, 0x0296);
    goto at_01a9;
at_0299:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_schedule_walk_marked, 0x029C);
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// enemylib_schedule_tick: 00AB CALL 0032h   00AE CALL 029Dh   00B1 RETF
void tick_marked(CpuState* cpu, uint16_t at) {
    if (at == 0x00AB) {
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, enemylib_save_host_regs, 0x00AE);
    }
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_schedule_walk_marked, 0x00B1);
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// enemylib_spawn_filter (0353h-036Eh):
//   0353 MOV AX,44   0356 CALL 0016h; CMP DL,1   035C JNZ 036Dh
//   035E MOV AX,CX; SUB AX,CS:[0012h]; CMP AX,80   0368 JB 036Dh; STC; JMP 036Eh
//   036D CLC   036E RET
void spawn_filter(CpuState* cpu, uint16_t at) {
    switch (at) {
        case 0x0353: break;
        case 0x0356: goto at_0356;
        case 0x035C: goto at_035c;
        case 0x0368: goto at_0368;
        default: goto at_036e;
    }
    cpu->cycles += 1;
    cpu->ax = 44;
at_0356:
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, enemylib_call_host, 0x0359);
    cpu->cycles += 1;
    rt_flags_cmp8(cpu, rt_lo(cpu->dx), 1);
at_035c:
    cpu->cycles += 1;  // JNZ 036Dh
    if (rt_jne(cpu)) goto at_036d;
    cpu->cycles += 3;
    cpu->ax = cpu->cx;
    cpu->ax = enemylib_sub16(cpu, cpu->ax, cs16(cpu, ENEMY_HOST_CX));
    rt_flags_cmp16(cpu, cpu->ax, 80);
at_0368:
    cpu->cycles += 1;  // JB 036Dh
    if (rt_jb(cpu)) goto at_036d;
    cpu->cycles += 2;  // STC; JMP 036Eh
    rt_stc(cpu);
    goto at_036e;
at_036d:
    cpu->cycles += 1;
    rt_clc(cpu);
at_036e:
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

}  // namespace

#define ENEMYLIB_RESUME_(fn, name, off) \
    void enemylib_##name(CpuState* cpu) { fn(cpu, off); }
#define SERIAL(name, off) ENEMYLIB_RESUME_(walk_serial, name, off)
#define MARKED(name, off) ENEMYLIB_RESUME_(walk_marked, name, off)
#define EDGE(name, off) ENEMYLIB_RESUME_(tick_serial, name, off)
#define FILTER(name, off) ENEMYLIB_RESUME_(spawn_filter, name, off)

ENEMYLIB_RESUME_(tick_marked, 00ab, 0x00AB)
ENEMYLIB_RESUME_(tick_marked, 00ae, 0x00AE)
SERIAL(00b2, 0x00B2) SERIAL(00b8, 0x00B8) SERIAL(00bf, 0x00BF) SERIAL(00c2, 0x00C2)
SERIAL(00c7, 0x00C7) SERIAL(00ce, 0x00CE) SERIAL(00eb, 0x00EB) SERIAL(00f6, 0x00F6)
SERIAL(00f8, 0x00F8) SERIAL(00fa, 0x00FA) SERIAL(00fe, 0x00FE) SERIAL(0102, 0x0102)
SERIAL(0105, 0x0105) SERIAL(0107, 0x0107) SERIAL(010d, 0x010D) SERIAL(0116, 0x0116)
SERIAL(011f, 0x011F) SERIAL(012a, 0x012A) SERIAL(012c, 0x012C) SERIAL(012e, 0x012E)
SERIAL(0132, 0x0132) SERIAL(0136, 0x0136) SERIAL(0137, 0x0137) SERIAL(013c, 0x013C)
SERIAL(013f, 0x013F) SERIAL(0141, 0x0141) SERIAL(014a, 0x014A) SERIAL(014e, 0x014E)
SERIAL(0151, 0x0151) SERIAL(0156, 0x0156) SERIAL(015f, 0x015F) SERIAL(0166, 0x0166)
SERIAL(0171, 0x0171) SERIAL(0174, 0x0174)
EDGE(0175, 0x0175) EDGE(0180, 0x0180) EDGE(0182, 0x0182) EDGE(018a, 0x018A)
EDGE(0196, 0x0196) EDGE(019f, 0x019F) EDGE(01a2, 0x01A2) EDGE(01ae, 0x01AE)
EDGE(01b0, 0x01B0) EDGE(01bb, 0x01BB) EDGE(01c2, 0x01C2) EDGE(01d2, 0x01D2)
EDGE(01df, 0x01DF) EDGE(01e2, 0x01E2) EDGE(01e6, 0x01E6) EDGE(01f4, 0x01F4)
EDGE(01f6, 0x01F6) EDGE(01ff, 0x01FF) EDGE(0203, 0x0203) EDGE(0207, 0x0207)
EDGE(020e, 0x020E) EDGE(021f, 0x021F) EDGE(0221, 0x0221) EDGE(0223, 0x0223)
EDGE(022a, 0x022A) EDGE(0233, 0x0233) EDGE(025f, 0x025F) EDGE(0266, 0x0266)
EDGE(026f, 0x026F) EDGE(0273, 0x0273) EDGE(0276, 0x0276) EDGE(027e, 0x027E)
EDGE(0286, 0x0286) EDGE(0288, 0x0288) EDGE(028e, 0x028E)
MARKED(029d, 0x029D) MARKED(02a6, 0x02A6) MARKED(02af, 0x02AF) MARKED(02b2, 0x02B2)
MARKED(02ce, 0x02CE) MARKED(02d8, 0x02D8) MARKED(02df, 0x02DF) MARKED(02f0, 0x02F0)
MARKED(02f2, 0x02F2) MARKED(02f4, 0x02F4) MARKED(02f6, 0x02F6) MARKED(02f8, 0x02F8)
MARKED(02fc, 0x02FC) MARKED(02ff, 0x02FF) MARKED(0301, 0x0301) MARKED(0303, 0x0303)
MARKED(0308, 0x0308) MARKED(030b, 0x030B) MARKED(030e, 0x030E) MARKED(0312, 0x0312)
MARKED(0316, 0x0316) MARKED(031f, 0x031F) MARKED(0323, 0x0323) MARKED(0325, 0x0325)
MARKED(032b, 0x032B) MARKED(032f, 0x032F) MARKED(0330, 0x0330) MARKED(033e, 0x033E)
MARKED(034c, 0x034C)
FILTER(0353, 0x0353) FILTER(0356, 0x0356) FILTER(035c, 0x035C) FILTER(0368, 0x0368)
FILTER(036e, 0x036E)
