// The tenth stage's three-mode flyer: mode 0 brings it into the view, drops
// it to the floor line, holds it and lifts it to fix its anchor; mode 1
// moves it on a path about the anchor; mode 2 jumps, falls, holds and lifts
// it back to mode 1.
#include "runtime/core/log.h"
#include "translated/ja/enemy10/enemy10.h"

// enemy10_3bd0, mode 0. Phase +64: 0 rising 8 a frame while below view y
// 130 (its animation held), 1 dropping 4 a frame to below view y 192, where
// it lands at the absolute y 192 (services 33 and 12); 2 holding 59 frames,
// then lifting 3 a frame and touching the player until view y 100, where
// mode 1/1 starts with its view position as the anchor (+68, +70).
void enemy10_3bd0(CpuState* cpu) {
    // CALL 0032h; CMP BYTE [SI+64],0; JNZ 3BFCh
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3BD3)) return;
    cpu->cycles += 2;
    enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY10_OBJ_STATE), 0);
    if (rt_je(cpu)) {
        // MOV AX,CS:[0014h]; ADD AX,130; CMP [SI+46],AX; JB 3BFCh
        cpu->cycles += 4;
        cpu->ax = enemy10_add16(cpu, enemy10_read16(cpu, cpu->cs, ENEMY_HOST_DX), 130);
        enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), cpu->ax);
        if (!rt_jb(cpu)) {
            // SUB WORD [SI+46],8; MOV WORD [SI+32],0; MOV BYTE [SI+11],0;
            // MOV BYTE [SI+12],0; MOV BYTE [SI+13],0; JMP 3C7Ah
            cpu->cycles += 6;
            enemy10_set_obj16(cpu, ENEMY_OBJ_Y, enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), 8));
            enemy10_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
            enemy10_set_obj8(cpu, ENEMY_OBJ_ANIM_BRANCH, 0);
            enemy10_set_obj8(cpu, ENEMY_OBJ_ANIM_STEP, 0);
            enemy10_set_obj8(cpu, ENEMY_OBJ_ANIM_COUNT, 0);
            goto end;
        }
    }
    // CMP BYTE [SI+64],2; JZ 3C3Fh
    cpu->cycles += 2;
    enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY10_OBJ_STATE), 2);
    if (!rt_je(cpu)) {
        // MOV BYTE [SI+64],1; MOV AX,CS:[0014h]; ADD AX,192; CMP [SI+46],AX; JA 3C18h
        cpu->cycles += 5;
        enemy10_set_obj8(cpu, ENEMY10_OBJ_STATE, 1);
        cpu->ax = enemy10_add16(cpu, enemy10_read16(cpu, cpu->cs, ENEMY_HOST_DX), 192);
        enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), cpu->ax);
        if (!rt_ja(cpu)) {
            // ADD WORD [SI+46],4; JMP 3C7Ah
            cpu->cycles += 2;
            enemy10_set_obj16(cpu, ENEMY_OBJ_Y, enemy10_add16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), 4));
            goto end;
        }
        // MOV DL,9; MOV AX,33; CALL 0016h; effect 12h
        cpu->cycles += 2;
        rt_set_lo(&cpu->dx, 9);
        cpu->ax = 33;
        if (enemy10_call(cpu, enemylib_call_host, 0x3C20)) return;
        if (enemylib_effect(cpu, 0x12, 0x3C2D)) return;
        // MOV WORD [SI+46],192; MOV BYTE [SI+64],2; MOV WORD [SI+32],0; JMP 3C7Ah
        cpu->cycles += 4;
        enemy10_set_obj16(cpu, ENEMY_OBJ_Y, 192);
        enemy10_set_obj8(cpu, ENEMY10_OBJ_STATE, 2);
        enemy10_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
        goto end;
    }
    // CMP WORD [SI+32],60; JB 3C7Ah
    cpu->cycles += 2;
    enemy10_cmp_frame(cpu, 60);
    if (rt_jb(cpu)) goto end;
    // MOV WORD [SI+36],FFFDh; MOV BYTE [SI+25],1; CALL 1687h
    cpu->cycles += 2;
    enemy10_set_obj16(cpu, ENEMY_OBJ_DY, 0xFFFD);
    enemy10_set_obj8(cpu, ENEMY_OBJ_ALWAYS_RUN, 1);
    if (enemy10_call(cpu, enemylib_hit_player, 0x3C51)) return;
    // MOV AX,CS:[0014h]; ADD AX,100; CMP [SI+46],AX; JA 3C7Ah
    cpu->cycles += 4;
    cpu->ax = enemy10_add16(cpu, enemy10_read16(cpu, cpu->cs, ENEMY_HOST_DX), 100);
    enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), cpu->ax);
    if (rt_ja(cpu)) goto end;
    // MOV AH,1; MOV AL,1; CALL 074Ah
    if (enemy10_set_mode(cpu, 0x0101, 0x3C64)) return;
    // MOV AX,[SI+42]; SUB AX,CS:[0012h]; MOV [SI+68],AX;
    // MOV AX,[SI+46]; SUB AX,CS:[0014h]; MOV [SI+70],AX
    cpu->cycles += 6;
    cpu->ax = enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_X), enemy10_read16(cpu, cpu->cs, ENEMY_HOST_CX));
    enemy10_set_obj16(cpu, ENEMY10_OBJ_ANCHOR_X, cpu->ax);
    cpu->ax = enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), enemy10_read16(cpu, cpu->cs, ENEMY_HOST_DX));
    enemy10_set_obj16(cpu, ENEMY10_OBJ_ANCHOR_Y, cpu->ax);
end:
    // JMP 0A6Ch
    enemy10_far_return_jump_to(cpu, 0x3C7A, enemylib_far_return);
}

// enemy10_3c7d, mode 1: the counter runs 0-31 and places the object at
// the path's entry (dx, dy) from the anchor in the view; a draw of 0 of 20
// selects mode 2/2 with a jump of 8 up and the counter kept in +72.
void enemy10_3c7d(CpuState* cpu) {
    // CALL 0032h; MOV BYTE [SI+25],0; MOV BX,[SI+32]; AND BX,1Fh; MOV [SI+32],BX;
    // SHL BX,1; SHL BX,1
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3C80)) return;
    cpu->cycles += 6;
    enemy10_set_obj8(cpu, ENEMY_OBJ_ALWAYS_RUN, 0);
    cpu->bx = (uint16_t)(enemy10_obj16(cpu, ENEMY_OBJ_FRAME) & 0x1F);
    enemy10_set_obj16(cpu, ENEMY_OBJ_FRAME, cpu->bx);
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    // MOV AX,CS:[BX+3CD9h]; ADD AX,[SI+68]; ADD AX,CS:[0012h]; MOV [SI+42],AX; the
    // same for y from 3CDBh, +70 and CS:[0014h]; MOV DH,20; MOV AX,23; CALL 0016h
    cpu->cycles += 10;
    cpu->ax = enemy10_read16(cpu, cpu->cs, (uint16_t)(cpu->bx + ENEMY10_PATH_TABLE));
    cpu->ax = enemy10_add16(cpu, cpu->ax, enemy10_obj16(cpu, ENEMY10_OBJ_ANCHOR_X));
    cpu->ax = enemy10_add16(cpu, cpu->ax, enemy10_read16(cpu, cpu->cs, ENEMY_HOST_CX));
    enemy10_set_obj16(cpu, ENEMY_OBJ_X, cpu->ax);
    cpu->ax = enemy10_read16(cpu, cpu->cs, (uint16_t)(cpu->bx + ENEMY10_PATH_TABLE + 2));
    cpu->ax = enemy10_add16(cpu, cpu->ax, enemy10_obj16(cpu, ENEMY10_OBJ_ANCHOR_Y));
    cpu->ax = enemy10_add16(cpu, cpu->ax, enemy10_read16(cpu, cpu->cs, ENEMY_HOST_DX));
    enemy10_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
    rt_set_hi(&cpu->dx, 20);
    cpu->ax = 23;
    if (enemy10_call(cpu, enemylib_call_host, 0x3CB9)) return;
    // OR DL,DL; JNZ 3CD6h
    cpu->cycles += 2;
    enemy10_logic8(cpu, rt_lo(cpu->dx));
    if (rt_je(cpu)) {
        // MOV AH,2; MOV AL,2; CALL 074Ah; MOV AX,[SI+32]; MOV [SI+72],AX;
        // MOV BYTE [SI+64],0; MOV BYTE [SI+4],1; MOV BYTE [SI+21],F8h
        if (enemy10_set_mode(cpu, 0x0202, 0x3CC4)) return;
        cpu->cycles += 5;
        cpu->ax = enemy10_obj16(cpu, ENEMY_OBJ_FRAME);
        enemy10_set_obj16(cpu, ENEMY10_OBJ_SAVED, cpu->ax);
        enemy10_set_obj8(cpu, ENEMY10_OBJ_STATE, 0);
        enemy10_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 1);
        enemy10_set_obj8(cpu, ENEMY_OBJ_FALL_SPEED, 0xF8);
    }
    // JMP 0A6Ch
    enemy10_far_return_jump_to(cpu, 0x3CD6, enemylib_far_return);
}

// enemy10_3d59, mode 2. Phase +64: 0 the jump and the fall until view y
// 192, where it lands (services 33 and 12; phase 1, counter 0, gravity
// off); 1 holding 29 frames, then lifting 3 a frame (touching the player in
// frames 30-60) until the absolute y 100, where mode 1/1 takes the path's
// counter back from +72. The game's code tests any other phase for 0 again
// and again with nothing changing it, which would hang the frame: such a
// call ends at once (logged once), the phase untouched.
void enemy10_3d59(CpuState* cpu) {
    // CALL 0032h; MOV BYTE [SI+9],0; MOV BYTE [SI+25],0; CMP BYTE [SI+64],1; JNZ 3D97h
    if (enemy10_call(cpu, enemylib_save_host_regs, 0x3D5C)) return;
    cpu->cycles += 4;
    enemy10_set_obj8(cpu, ENEMY_OBJ_CONTACT, 0);
    enemy10_set_obj8(cpu, ENEMY_OBJ_ALWAYS_RUN, 0);
    enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY10_OBJ_STATE), 1);
    if (rt_je(cpu)) {
        // CMP WORD [SI+32],30; JB 3DDFh
        cpu->cycles += 2;
        enemy10_cmp_frame(cpu, 30);
        if (rt_jb(cpu)) goto end;
        // MOV WORD [SI+36],FFFDh; CMP WORD [SI+32],60; JA 3D82h
        cpu->cycles += 3;
        enemy10_set_obj16(cpu, ENEMY_OBJ_DY, 0xFFFD);
        enemy10_cmp_frame(cpu, 60);
        if (!rt_ja(cpu)) {
            // MOV BYTE [SI+25],1; CALL 1687h
            cpu->cycles += 1;
            enemy10_set_obj8(cpu, ENEMY_OBJ_ALWAYS_RUN, 1);
            if (enemy10_call(cpu, enemylib_hit_player, 0x3D82)) return;
        }
        // CMP WORD [SI+46],100; JA 3DDFh
        cpu->cycles += 2;
        enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), 100);
        if (rt_ja(cpu)) goto end;
        // MOV AH,1; MOV AL,1; CALL 074Ah; MOV AX,[SI+72]; MOV [SI+32],AX; JMP 3DDFh
        if (enemy10_set_mode(cpu, 0x0101, 0x3D8F)) return;
        cpu->cycles += 3;
        cpu->ax = enemy10_obj16(cpu, ENEMY10_OBJ_SAVED);
        enemy10_set_obj16(cpu, ENEMY_OBJ_FRAME, cpu->ax);
        goto end;
    }
    // CMP BYTE [SI+64],0; JNZ 3D97h
    cpu->cycles += 2;
    enemy10_sub8(cpu, enemy10_obj8(cpu, ENEMY10_OBJ_STATE), 0);
    enemy10_poll(cpu, 0x3D9B);
    if (rt_jne(cpu)) {
        if (enemy10_log_once(ENEMY10_LOG_JUMP_PHASE))
            rt_log("%s: jump mode in phase %u, which it does not handle: the call ends", cpu->module->name,
                   enemy10_obj8(cpu, ENEMY10_OBJ_STATE));
        goto end;
    }
    // MOV BYTE [SI+9],1; CALL 0070h; CALL 0051h
    cpu->cycles += 1;
    enemy10_set_obj8(cpu, ENEMY_OBJ_CONTACT, 1);
    if (enemy10_call(cpu, enemylib_fall_stop, 0x3DA4)) return;
    if (enemy10_call(cpu, enemylib_fall_step, 0x3DA7)) return;
    // MOV AX,CS:[0014h]; ADD AX,192; CMP [SI+46],AX; JB 3DDFh
    cpu->cycles += 4;
    cpu->ax = enemy10_add16(cpu, enemy10_read16(cpu, cpu->cs, ENEMY_HOST_DX), 192);
    enemy10_sub16(cpu, enemy10_obj16(cpu, ENEMY_OBJ_Y), cpu->ax);
    if (rt_jb(cpu)) goto end;
    // MOV WORD [SI+36],0; MOV [SI+46],AX; MOV DL,9; MOV AX,33; CALL 0016h; effect 12h
    cpu->cycles += 4;
    enemy10_set_obj16(cpu, ENEMY_OBJ_DY, 0);
    enemy10_set_obj16(cpu, ENEMY_OBJ_Y, cpu->ax);
    rt_set_lo(&cpu->dx, 9);
    cpu->ax = 33;
    if (enemy10_call(cpu, enemylib_call_host, 0x3DC3)) return;
    if (enemylib_effect(cpu, 0x12, 0x3DD0)) return;
    // MOV BYTE [SI+64],1; MOV WORD [SI+32],0; MOV BYTE [SI+4],0
    cpu->cycles += 3;
    enemy10_set_obj8(cpu, ENEMY10_OBJ_STATE, 1);
    enemy10_set_obj16(cpu, ENEMY_OBJ_FRAME, 0);
    enemy10_set_obj8(cpu, ENEMY_OBJ_GRAVITY, 0);
end:
    // JMP 0A6Ch
    enemy10_far_return_jump_to(cpu, 0x3DDF, enemylib_far_return);
}
