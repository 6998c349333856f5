// The eighth stage's behaviours at the ground and the player's footing: the
// bouncer that rumbles, drops in at the top of the view and bounces, and the
// surface whose top follows a height profile under the falling player. Each
// is far-called by the main program once per object and frame with DS:SI =
// the record and ends with the JMP to the lone RETF at 0A6Ch.
#include "translated/ja/enemy8/enemy8.h"

namespace {

// The rumble from 38BCh: service 33 with DL = 6, then effect 12h with BX
// and DX kept; the end jump at 38D3h.
void enemy8_rumble(CpuState* cpu) {
    // MOV DL,6; MOV AX,33; CALL 0016h
    cpu->cycles += 2;
    rt_set_lo(&cpu->dx, 6);
    cpu->ax = 33;
    if (enemy8_call(cpu, enemylib_call_host, 0x38C4)) return;
    // PUSH BX; PUSH DX; MOV DH,0; MOV AX,12; MOV BX,12h; CALL 0016h; POP DX; POP BX
    if (enemylib_effect(cpu, 0x12, 0x38D1)) return;
    enemy8_far_return_jump_to(cpu, 0x38D3, enemylib_far_return);
}

}  // namespace

// enemy8_385f: freed once 240 or more below the top of the view (the call
// goes on with the freed record); frames 1-23 rumble on 8 and 16; frame 24
// puts it at the top of the view with fall speed 6; from then on it falls,
// and where the ground below is solid more than 80 below its last bounce
// it bounces with speed -6 and rumbles.
void enemy8_385f(CpuState* cpu) {
    // CALL 0032h
    if (enemy8_call(cpu, enemylib_save_host_regs, 0x3862)) return;
    // MOV AX,[SI+46]; SUB AX,[CS:14h]; JS 3874h
    cpu->cycles += 3;
    cpu->ax = enemy8_sub16(cpu, enemy8_obj16(cpu, ENEMY_OBJ_Y), enemy8_read16(cpu, cpu->cs, ENEMY_HOST_DX));
    if (!rt_js(cpu)) {
        // CMP AX,240; JB 3874h
        cpu->cycles += 2;
        enemy8_sub16(cpu, cpu->ax, 240);
        if (!rt_jb(cpu)) {
            // CALL 0581h
            if (enemy8_call(cpu, enemylib_free_object, 0x3874)) return;
        }
    }
    // CMP WORD [SI+32],24; JA 3891h
    cpu->cycles += 2;
    enemy8_cmp_frame(cpu, 24);
    if (!rt_ja(cpu)) {
        // JB 3889h
        cpu->cycles += 1;
        if (rt_jb(cpu)) {
            // TEST BYTE [SI+32],7; JNZ 38D3h
            cpu->cycles += 2;
            enemy8_logic8(cpu, (uint8_t)(enemy8_obj8(cpu, ENEMY_OBJ_FRAME) & 7));
            if (rt_jne(cpu)) {
                enemy8_far_return_jump_to(cpu, 0x38D3, enemylib_far_return);
                return;
            }
            // JMP 38BCh
            cpu->cycles += 1;
            enemy8_rumble(cpu);
            return;
        }
        // MOV AX,[CS:14h]; MOV [SI+46],AX; MOV BYTE [SI+21],6; JMP 3891h
        cpu->cycles += 4;
        cpu->ax = enemy8_read16(cpu, cpu->cs, ENEMY_HOST_DX);
        enemy8_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
        enemy8_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 6);
    }
    // CALL 0070h; CALL 0051h
    if (enemy8_call(cpu, enemylib_fall_stop, 0x3894)) return;
    if (enemy8_call(cpu, enemylib_fall_step, 0x3897)) return;
    // MOV AX,[SI+68]; ADD AX,80; CMP AX,[SI+46]; JNB 38D3h
    cpu->cycles += 4;
    cpu->ax = enemy8_add16(cpu, enemy8_obj16(cpu, ENEMY8_OBJ_BOUNCE_Y), 80);
    enemy8_sub16(cpu, cpu->ax, enemy8_obj16(cpu, ENEMY_OBJ_Y));
    if (rt_jae(cpu)) {
        enemy8_far_return_jump_to(cpu, 0x38D3, enemylib_far_return);
        return;
    }
    // MOV CX,[SI+42]; MOV DX,[SI+46]; MOV AX,6; CALL 0016h
    cpu->cycles += 3;
    cpu->cx = enemy8_obj16(cpu, ENEMY_OBJ_X);
    cpu->dx = enemy8_obj16(cpu, ENEMY_OBJ_Y);
    cpu->ax = 6;
    if (enemy8_call(cpu, enemylib_call_host, 0x38AE)) return;
    // OR AL,AL; JZ 38D3h
    cpu->cycles += 2;
    enemy8_logic8(cpu, rt_lo(cpu->ax));
    if (rt_je(cpu)) {
        enemy8_far_return_jump_to(cpu, 0x38D3, enemylib_far_return);
        return;
    }
    // MOV AX,[SI+46]; MOV [SI+68],AX; MOV BYTE [SI+21],FAh
    cpu->cycles += 3;
    cpu->ax = enemy8_obj16(cpu, ENEMY_OBJ_Y);
    enemy8_set_obj16(cpu, ENEMY8_OBJ_BOUNCE_Y, cpu->ax);
    enemy8_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xFA);
    enemy8_rumble(cpu);
}

namespace {

// From 392Fh: the lower bound y + 6 (BX = y), the column index r = CX + w -
// x + 2 (service 35 with CX = r when r is 16 or more; the index is CX as it
// leaves it), the profile's height h from the table, word +40 = h, +25 = 1
// and service 41 with CX = the shifted player x, DX = y - h, DI kept.
void enemy8_surface_catch(CpuState* cpu) {
    // MOV AX,BX; ADD AX,6; CMP DX,AX; JA 396Bh
    cpu->cycles += 4;
    cpu->ax = enemy8_add16(cpu, cpu->bx, 6);
    enemy8_sub16(cpu, cpu->dx, cpu->ax);
    if (rt_ja(cpu)) {
        enemy8_far_return_jump_to(cpu, 0x396B, enemylib_far_return);
        return;
    }
    // PUSH CX; ADD CX,[SI+38]; SUB CX,[SI+42]; ADD CX,2; CMP CX,16; JB 394Fh
    cpu->cycles += 6;
    enemy8_push16(cpu, cpu->cx);
    cpu->cx = enemy8_add16(cpu, cpu->cx, enemy8_obj16(cpu, ENEMY_OBJ_HALF_WIDTH));
    cpu->cx = enemy8_sub16(cpu, cpu->cx, enemy8_obj16(cpu, ENEMY_OBJ_X));
    cpu->cx = enemy8_add16(cpu, cpu->cx, 2);
    enemy8_sub16(cpu, cpu->cx, 16);
    if (!rt_jb(cpu)) {
        // MOV BX,AX; MOV AX,35; CALL 0016h
        cpu->cycles += 2;
        cpu->bx = cpu->ax;
        cpu->ax = 35;
        if (enemy8_call(cpu, enemylib_call_host, 0x394F)) return;
    }
    // MOV BX,CX; SHL BX,1; MOV AX,[CS:BX+3988h]; MOV [SI+40],AX;
    // MOV BYTE [SI+25],1; POP CX; MOV DX,[SI+46]; SUB DX,AX; MOV AX,41; CALL 0016h
    cpu->cycles += 9;
    cpu->bx = rt_shl16(cpu, cpu->cx, 1);
    cpu->ax = enemy8_read16(cpu, cpu->cs, (uint16_t)(cpu->bx + ENEMY8_SURFACE_TABLE));
    enemy8_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, cpu->ax);
    enemy8_set_obj8(cpu, ENEMY_OBJ_ALWAYS_RUN, 1);
    cpu->cx = enemy8_pop16(cpu);
    cpu->dx = enemy8_sub16(cpu, enemy8_obj16(cpu, ENEMY_OBJ_Y), cpu->ax);
    cpu->ax = 41;
    if (enemy8_call(cpu, enemylib_call_host, 0x396B)) return;
    enemy8_far_return_jump_to(cpu, 0x396B, enemylib_far_return);
}

// From 392Dh: JB 396Bh on the flags of CMP DX,y-20, then the rest.
void enemy8_surface_vertical(CpuState* cpu) {
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        enemy8_far_return_jump_to(cpu, 0x396B, enemylib_far_return);
        return;
    }
    enemy8_surface_catch(cpu);
}

// From 38E5h with DI = the probe shift: service 0 for the player; words +40
// and +25 cleared; CX = player x + DI, DX = player y + (BX - 8000h); no
// further steps unless the player is moving down and the point lies within
// x - w - 1 .. x + w + 1; then word +40 = 20 and the vertical tests.
void enemy8_surface_probe(CpuState* cpu) {
    // MOV AX,0; CALL 0016h
    cpu->cycles += 1;
    cpu->ax = 0;
    if (enemy8_call(cpu, enemylib_call_host, 0x38EB)) return;
    // MOV WORD [SI+40],0; MOV BYTE [SI+25],0; ADD CX,DI; MOV AX,BX;
    // SUB AX,8000h; ADD DX,AX; CMP BX,8000h; JBE 396Bh
    cpu->cycles += 8;
    enemy8_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, 0);
    enemy8_set_obj8(cpu, ENEMY_OBJ_ALWAYS_RUN, 0);
    cpu->cx = enemy8_add16(cpu, cpu->cx, cpu->di);
    cpu->ax = enemy8_sub16(cpu, cpu->bx, 0x8000);
    cpu->dx = enemy8_add16(cpu, cpu->dx, cpu->ax);
    enemy8_sub16(cpu, cpu->bx, 0x8000);
    if (rt_jbe(cpu)) {
        enemy8_far_return_jump_to(cpu, 0x396B, enemylib_far_return);
        return;
    }
    // MOV AX,[SI+42]; SUB AX,[SI+38]; DEC AX; CMP CX,AX; JB 396Bh
    cpu->cycles += 5;
    cpu->ax = enemy8_sub16(cpu, enemy8_obj16(cpu, ENEMY_OBJ_X), enemy8_obj16(cpu, ENEMY_OBJ_HALF_WIDTH));
    cpu->ax = enemy8_dec16(cpu, cpu->ax);
    enemy8_sub16(cpu, cpu->cx, cpu->ax);
    if (rt_jb(cpu)) {
        enemy8_far_return_jump_to(cpu, 0x396B, enemylib_far_return);
        return;
    }
    // MOV AX,[SI+42]; ADD AX,[SI+38]; INC AX; CMP CX,AX; JA 396Bh
    cpu->cycles += 5;
    cpu->ax = enemy8_add16(cpu, enemy8_obj16(cpu, ENEMY_OBJ_X), enemy8_obj16(cpu, ENEMY_OBJ_HALF_WIDTH));
    cpu->ax = enemy8_inc16(cpu, cpu->ax);
    enemy8_sub16(cpu, cpu->cx, cpu->ax);
    if (rt_ja(cpu)) {
        enemy8_far_return_jump_to(cpu, 0x396B, enemylib_far_return);
        return;
    }
    // MOV WORD [SI+40],20; MOV BX,[SI+46]; MOV AX,BX; SUB AX,[SI+40];
    // CMP DX,AX; five NOPs
    cpu->cycles += 10;
    enemy8_set_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT, 20);
    cpu->bx = enemy8_obj16(cpu, ENEMY_OBJ_Y);
    cpu->ax = enemy8_sub16(cpu, cpu->bx, enemy8_obj16(cpu, ENEMY_OBJ_HALF_HEIGHT));
    enemy8_sub16(cpu, cpu->dx, cpu->ax);
    enemy8_surface_vertical(cpu);
}

}  // namespace

// enemy8_38d7: the surface profile with the player's probe one step right.
void enemy8_38d7(CpuState* cpu) {
    // CALL 0032h; MOV DI,1; JMP 38E5h
    if (enemy8_call(cpu, enemylib_save_host_regs, 0x38DA)) return;
    cpu->cycles += 2;
    cpu->di = 1;
    enemy8_surface_probe(cpu);
}

// enemy8_38df: the same with the probe one step left.
void enemy8_38df(CpuState* cpu) {
    // CALL 0032h; MOV DI,-1
    if (enemy8_call(cpu, enemylib_save_host_regs, 0x38E2)) return;
    cpu->cycles += 1;
    cpu->di = 0xFFFF;
    enemy8_surface_probe(cpu);
}

// enemy8_392d: entered at the first vertical test, on the flags as found.
void enemy8_392d(CpuState* cpu) { enemy8_surface_vertical(cpu); }

// enemy8_392f: entered after the carry test.
void enemy8_392f(CpuState* cpu) { enemy8_surface_catch(cpu); }
