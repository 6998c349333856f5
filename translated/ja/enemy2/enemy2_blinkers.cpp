// The second stage's blinking routines: each flashes its object by its
// strength on every frame while it runs a short timed script. Far-called by
// the main program once per object and frame with DS:SI = the record; each
// ends with the JMP to the lone RETF at 1090h, the leaper's early ends
// through the one at 3BC1h.
#include "translated/ja/enemy2/enemy2.h"

// enemy2_3b9e: falls and blinks; the fall flag +4 is cleared whenever the
// speed is 0 after the fall step (landed, or at the top of a throw); from
// frame 68 mode 1/1.
void enemy2_3b9e(CpuState* cpu) {
    if (enemy2_save_and_fall(cpu, 0x3B9E)) return;
    // CALL 08A0h
    if (enemy2_call(cpu, enemylib_blink_by_strength, 0x3BAA)) return;
    // CMP BYTE [SI+21],0; JNZ 3BB4h
    cpu->cycles += 2;
    enemy2_sub8(cpu, enemy2_obj8(cpu, ENEMY_OBJ_FALL_SPEED), 0);
    if (rt_je(cpu)) {
        // MOV BYTE [SI+4],0
        cpu->cycles += 1;
        enemy2_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 0);
    }
    // CMP WORD [SI+32],68; JB 3BC1h
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 68);
    if (!rt_jb(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        if (enemy2_set_mode(cpu, 0x0101, 0x3BC1)) return;
    }
    enemy2_far_return_jump(cpu, 0x3BC1);
}

namespace {

// MOV DH,90; MOV AX,23; CALL 0016h (returning to `ret`); MOV DH,0;
// MOV CX,384; ADD CX,DX: CX = a draw in the band, 384 to 473.
int band_x(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 2;
    rt_set_hi(&cpu->dx, 90);
    cpu->ax = 23;
    if (enemy2_call(cpu, enemylib_call_host, ret)) return 1;
    cpu->cycles += 3;
    rt_set_hi(&cpu->dx, 0);
    cpu->cx = enemy2_add16(cpu, 384, cpu->dx);
    return 0;
}

}  // namespace

// enemy2_3bc4: blinks; from frame 15 on the odd frames a type-64 object
// (flags FFh, nothing carried, the spawner's own direction) at (384 + a draw
// below 90, 159) in the eighth record not reserved; at frame 24 mode 2/2
// instead. From frame 25 on it spawns again on the odd frames until its
// mode's routine changes.
void enemy2_3bc4(CpuState* cpu) {
    // CALL 0032h; CALL 08A0h
    if (enemy2_call(cpu, enemylib_save_host_regs, 0x3BC7)) return;
    if (enemy2_call(cpu, enemylib_blink_by_strength, 0x3BCA)) return;
    // CMP WORD [SI+32],15; JB 3C05h
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 15);
    if (rt_jb(cpu)) goto end;
    // CMP WORD [SI+32],24; JNZ 3BDFh
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 24);
    if (rt_je(cpu)) {
        // MOV AH,2; MOV AL,2; CALL 074Ah; JMP 3C05h
        if (enemy2_set_mode(cpu, 0x0202, 0x3BDD)) return;
        cpu->cycles += 1;
        goto end;
    }
    // MOV AX,[SI+32]; AND AX,1; JZ 3C05h
    cpu->cycles += 3;
    cpu->ax = enemy2_logic16(cpu, (uint16_t)(enemy2_obj16(cpu, ENEMY_OBJ_FRAME) & 1));
    if (rt_je(cpu)) goto end;
    if (band_x(cpu, 0x3BEF)) return;
    // MOV DX,159; MOV BL,FFh; MOV BH,[SI+10]; MOV AH,FFh; MOV AL,40h;
    // CALL 03D0h
    cpu->cycles += 5;
    cpu->dx = 159;
    rt_set_lo(&cpu->bx, 0xFF);
    rt_set_hi(&cpu->bx, enemy2_obj8(cpu, ENEMY_OBJ_DIRECTION));
    cpu->ax = 0xFF40;
    if (enemy2_call(cpu, enemylib_spawn_object_reserve, 0x3C05)) return;
end:
    enemy2_far_return_jump(cpu, 0x3C05);
}

// enemy2_3c08: falls and blinks; before frame 6 nothing more, from frame 6
// the fall flag is set; at frame 30 mode 0/0 and the leap: fall speed -20
// from y 248 at x 384 + a draw below 90. The early ends take the backward
// JB to the jump at 3BC1h: its polling point on every execution, then the
// one of that jump.
void enemy2_3c08(CpuState* cpu) {
    if (enemy2_save_and_fall(cpu, 0x3C08)) return;
    // CALL 08A0h
    if (enemy2_call(cpu, enemylib_blink_by_strength, 0x3C14)) return;
    // CMP WORD [SI+32],6; JB 3BC1h
    cpu->cycles += 2;
    enemy2_cmp_frame(cpu, 6);
    enemy2_poll(cpu, 0x3C18);
    if (rt_jb(cpu)) {
        enemy2_far_return_jump(cpu, 0x3BC1);
        return;
    }
    // MOV BYTE [SI+4],1; CMP WORD [SI+32],30; JB 3BC1h
    cpu->cycles += 3;
    enemy2_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
    enemy2_cmp_frame(cpu, 30);
    enemy2_poll(cpu, 0x3C22);
    if (rt_jb(cpu)) {
        enemy2_far_return_jump(cpu, 0x3BC1);
        return;
    }
    // MOV AH,0; MOV AL,0; CALL 074Ah
    if (enemy2_set_mode(cpu, 0x0000, 0x3C2B)) return;
    // MOV BYTE [SI+21],ECh; MOV WORD [SI+46],248; the band's x;
    // MOV [SI+42],CX
    cpu->cycles += 2;
    enemy2_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xEC);
    enemy2_set_obj16(cpu, ENEMY_OBJ_Y, 248);
    if (band_x(cpu, 0x3C3C)) return;
    cpu->cycles += 1;
    enemy2_set_obj16(cpu, ENEMY_OBJ_X, cpu->cx);
    enemy2_far_return_jump(cpu, 0x3C46);
}
