// The enemy objects: the calls into the stage overlay (its init, spawn and
// tick entries, the records' behaviour routines and handlers), the update
// pass (view test and culling, player contact, shot test, deaths, respawn
// countdown), the behaviour pass with the carrying of children, the enemy
// host-service dispatcher, the conveyor push of objects and the spawn reset
// after a lost life.
#include "runtime/core/log.h"
#include "translated/ja/jo/jo_objects.h"

// MOV CS:[08F4h],seg; MOV CS:[08F2h],off: the far-call pointer.
static void far_target(CpuState* cpu, uint16_t seg, uint16_t off) {
    jo_cs_put16(cpu, JO_FAR_TARGET + 2, seg);
    jo_cs_put16(cpu, JO_FAR_TARGET, off);
}

// MOV BX,745Dh; MOV AX,CS; MOV ES,AX; MOV DI,45B0h; MOV CX,[29F7h];
// MOV DX,[29F9h]: the host register set of every call into the overlay.
static void host_regs(CpuState* cpu) {
    cpu->cycles += 6;
    cpu->bx = JO_OBJECT_TABLE;
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    cpu->di = JO_ENEMY_SERVICE_DISPATCH;
    cpu->cx = jo_var16(cpu, JO_CAMERA);
    cpu->dx = jo_var16(cpu, JO_CAMERA + 2);
}

// Far call through the pointer with the host register set, all registers,
// DS and ES saved around it (the caller has saved them).
static void host_call(CpuState* cpu, uint16_t return_ip) {
    host_regs(cpu);
    // CALL FAR CS:[08F2h]
    cpu->cycles += 1;
    jo_far_call_target(cpu, return_ip);
    // POP ES; POP DS; POPA
    cpu->cycles += 3;
    jo_restore_all(cpu);
}

// ---------------------------------------------------------------------------
// The overlay's header entries.

// The overlay's header word `word` into the pointer: MOV AX,L+6A5Ah;
// MOV CS:[08F4h],AX; MOV ES,AX; MOV SI,word; MOV AX,ES:[SI]; MOV CS:[08F2h],AX.
static void header_target(CpuState* cpu, uint16_t word) {
    cpu->cycles += 6;
    uint16_t seg = jo_enemy_seg(cpu);
    cpu->es = seg;
    cpu->si = word;
    cpu->ax = jo_read16(cpu, seg, word);
    far_target(cpu, seg, cpu->ax);
}

// jo_enemy_init: the three spawn lists cleared, the overlay's init entry
// called with SI = the table.
void jo_4eca(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV ES,AX; XOR AX,AX;
    // MOV DI,80DDh; MOV CX,80h; REP STOSW (and for 81DDh, 82DDh)
    cpu->cycles += 6;
    jo_save_all(cpu);
    cpu->es = jo_data_seg(cpu);
    cpu->ax = rt_flags_szp16(cpu, 0);
    for (uint16_t list = JO_SERIAL_STATE; list <= JO_MARKED_STATE; list = (uint16_t)(list + JO_SPAWN_LIST_SIZE)) {
        cpu->cycles += 3;
        cpu->di = list;
        cpu->cx = JO_SPAWN_LIST_SIZE / 2;
        rt_rep_stosw(cpu);
    }
    header_target(cpu, 4);
    // MOV AX,L+06E7h; MOV DS,AX; MOV SI,745Dh
    cpu->cycles += 3;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->si = JO_OBJECT_TABLE;
    host_call(cpu, 0x4F20);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_enemy_tick: the overlay's spawn schedules, unless jo_schedule_hold is 1.
void jo_4f24(CpuState* cpu) {
    // CMP byte [2A2Ch],1; JE (the RET)
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_SCHEDULE_HOLD), 1);
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // PUSHA; PUSH DS; PUSH ES
    cpu->cycles += 3;
    jo_save_all(cpu);
    header_target(cpu, 8);
    // MOV CX,[29F7h]; MOV DX,[29F9h] (through the caller's DS); MOV SI,745Dh;
    // MOV DI,45B0h; MOV AX,CS; MOV ES,AX; MOV BX,L+06E7h; MOV DS,BX;
    // MOV BX,745Dh
    cpu->cycles += 9;
    cpu->cx = jo_var16(cpu, JO_CAMERA);
    cpu->dx = jo_var16(cpu, JO_CAMERA + 2);
    cpu->si = JO_OBJECT_TABLE;
    cpu->di = JO_ENEMY_SERVICE_DISPATCH;
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    cpu->ds = jo_data_seg(cpu);
    cpu->bx = JO_OBJECT_TABLE;
    // CALL FAR CS:[08F2h]; POP ES; POP DS; POPA; RET
    cpu->cycles += 1;
    jo_far_call_target(cpu, 0x4F60);
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_enemy_spawn: AL type, AH parent (FFh none), CX/DX position, BH
// direction, BL carried kind. DI = the new record or FFFFh, ES = data.
void jo_4f64(CpuState* cpu) {
    // PUSH AX; PUSH BX; PUSH CX; PUSH DX; PUSH SI; PUSH BP; PUSH DS;
    // MOV SI,L+06E7h; MOV DS,SI; MOV SI,L+6A5Ah; MOV CS:[08F4h],SI;
    // MOV ES,SI; MOV SI,6; MOV SI,ES:[SI]; MOV CS:[08F2h],SI
    cpu->cycles += 15;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->bp);
    jo_push16(cpu, cpu->ds);
    cpu->ds = jo_data_seg(cpu);
    cpu->es = jo_enemy_seg(cpu);
    cpu->si = jo_read16(cpu, cpu->es, 6);
    far_target(cpu, cpu->es, cpu->si);
    // PUSH BX; MOV BX,745Dh; MOV DI,45B0h; MOV SI,CS; MOV ES,SI;
    // CALL FAR CS:[08F2h]
    cpu->cycles += 6;
    jo_push16(cpu, cpu->bx);
    cpu->bx = JO_OBJECT_TABLE;
    cpu->di = JO_ENEMY_SERVICE_DISPATCH;
    cpu->si = cpu->cs;
    cpu->es = cpu->si;
    jo_far_call_target(cpu, 0x4F95);
    // POP BX; CMP DI,FFFFh; JE
    cpu->cycles += 3;
    cpu->bx = jo_pop16(cpu);
    rt_flags_cmp16(cpu, cpu->di, JO_OBJ_SPAWN_NONE);
    if (!rt_je(cpu)) {
        // MOV [DI+10],BH; MOV [DI+15],BL
        cpu->cycles += 2;
        jo_write8(cpu, cpu->ds, (uint16_t)(cpu->di + JO_OBJ_DIRECTION), rt_bh(cpu));
        jo_write8(cpu, cpu->ds, (uint16_t)(cpu->di + JO_OBJ_CARRIED_KIND), rt_bl(cpu));
    }
    // MOV AX,DS; MOV ES,AX; POP DS; POP BP; POP SI; POP DX; POP CX; POP BX;
    // POP AX; RET
    cpu->cycles += 10;
    cpu->ax = cpu->ds;
    cpu->es = cpu->ax;
    cpu->ds = jo_pop16(cpu);
    cpu->bp = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The record's handlers.

// jo_call_contact_handler: the record's box at its asked place against the
// player's body; on contact its contact handler. AX-DX hold the box
// afterwards on every path; DI is kept around the compares.
void jo_4c1b(CpuState* cpu) {
    // CMP byte [SI],1; JNE (RET); CMP byte [SI+9],1; JNE (RET)
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_IN_VIEW), 1)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_TOUCH_ENABLED), 1)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // MOV CX,[SI+42]; ADD CX,[SI+34]; MOV DX,[SI+46]; ADD DX,[SI+36];
    // MOV BX,DX; MOV AX,CX; SUB AX,[SI+38]; ADD CX,[SI+38]; SUB BX,[SI+40];
    // ADD BX,2; ADD DX,4; PUSH DI; MOV DI,[2A15h]; SUB DI,2; CMP DI,CX; JA
    cpu->cycles += 16;
    cpu->cx = (uint16_t)(jo_obj16(cpu, JO_OBJ_X) + jo_obj16(cpu, JO_OBJ_MOVE_DX));
    cpu->dx = (uint16_t)(jo_obj16(cpu, JO_OBJ_Y) + jo_obj16(cpu, JO_OBJ_MOVE_DY));
    cpu->bx = cpu->dx;
    cpu->ax = (uint16_t)(cpu->cx - jo_obj16(cpu, JO_OBJ_HALF_WIDTH));
    cpu->cx = (uint16_t)(cpu->cx + jo_obj16(cpu, JO_OBJ_HALF_WIDTH));
    cpu->bx = (uint16_t)(cpu->bx - jo_obj16(cpu, JO_OBJ_HEIGHT));
    cpu->bx = (uint16_t)(cpu->bx + 2);
    cpu->dx = (uint16_t)(cpu->dx + 4);
    jo_push16(cpu, cpu->di);
    cpu->di = (uint16_t)(jo_var16(cpu, JO_PLAYER_X) - 2);
    int touch = !(jo_cmp16(cpu, cpu->di, cpu->cx), rt_ja(cpu));
    if (touch) {
        // ADD DI,4; CMP DI,AX; JB
        cpu->cycles += 3;
        cpu->di = (uint16_t)(cpu->di + 4);
        touch = !(jo_cmp16(cpu, cpu->di, cpu->ax), rt_jb(cpu));
    }
    if (touch) {
        // MOV DI,[2A17h]; CMP DI,BX; JB
        cpu->cycles += 3;
        cpu->di = jo_var16(cpu, JO_PLAYER_Y);
        touch = !(jo_cmp16(cpu, cpu->di, cpu->bx), rt_jb(cpu));
    }
    if (touch) {
        // SUB DI,14h; CMP byte [29F4h],1; JE; SUB DI,0Eh; CMP DI,DX; JBE
        cpu->cycles += 3;
        cpu->di = (uint16_t)(cpu->di - 0x14);
        if (jo_cmp8(cpu, jo_var8(cpu, JO_PLAYER_CROUCH), 1)) {
            cpu->cycles += 1;
            cpu->di = jo_sub16(cpu, cpu->di, 0x0E);
        }
        cpu->cycles += 2;
        touch = (jo_cmp16(cpu, cpu->di, cpu->dx), rt_jbe(cpu));
    }
    if (!touch) {
        // POP DI; RET
        cpu->cycles += 2;
        cpu->di = jo_pop16(cpu);
        rt_ret(cpu, 0);
        return;
    }
    // POP DI; PUSHA; PUSH DS; PUSH ES; MOV AX,[SI+58]; MOV CS:[08F4h],AX;
    // MOV AX,[SI+60]; MOV CS:[08F2h],AX
    cpu->cycles += 8;
    cpu->di = jo_pop16(cpu);
    jo_save_all(cpu);
    cpu->ax = jo_obj16(cpu, JO_OBJ_CONTACT_OFF);
    far_target(cpu, jo_obj16(cpu, JO_OBJ_CONTACT_SEG), cpu->ax);
    host_call(cpu, 0x4CA1);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// From 4C00h: the host register set, the far call through whatever the
// pointer holds, the restore and RET (the registers saved by the caller).
static void exit_call(CpuState* cpu) {
    host_call(cpu, 0x4C17);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_call_exit_handler: a serial spawn marked defeated, flash_timer and
// hit_points cleared, the record's exit handler called.
void jo_4bce(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,[SI+62]; CMP AX,FFFFh; JE;
    // TEST AX,8000h; JZ; the serial id's state byte = FFh
    cpu->cycles += 6;
    jo_save_all(cpu);
    cpu->ax = jo_obj16(cpu, JO_OBJ_SPAWN_ID);
    if (jo_cmp16(cpu, cpu->ax, JO_OBJ_SPAWN_NONE)) {
        cpu->cycles += 2;
        if (rt_flags_szp16(cpu, cpu->ax & JO_OBJ_SPAWN_SERIAL)) {
            cpu->cycles += 2;
            cpu->di = (uint16_t)(cpu->ax & 0x7FFF);
            jo_put8(cpu, (uint16_t)(JO_SERIAL_STATE + cpu->di), 0xFF);
        }
    }
    // POP ES; POP DS; POPA; PUSHA; PUSH DS; PUSH ES; MOV byte [SI+23],0;
    // MOV byte [SI+3],0; the pointer from +54/+56 (two MOVs each)
    cpu->cycles += 12;
    jo_restore_all(cpu);
    jo_save_all(cpu);
    jo_obj_put8(cpu, JO_OBJ_FLASH_TIMER, 0);
    jo_obj_put8(cpu, JO_OBJ_HIT_POINTS, 0);
    far_target(cpu, jo_obj16(cpu, JO_OBJ_EXIT_SEG), jo_obj16(cpu, JO_OBJ_EXIT_OFF));
    exit_call(cpu);
}

// The second entry inside it: the call through the pointer as it stands.
void jo_4c00(CpuState* cpu) { exit_call(cpu); }

// ---------------------------------------------------------------------------
// The update pass.

// jo_4a8f: the respawn countdowns of the defeated serial objects.
void jo_4a8f(CpuState* cpu) {
    // MOV AX,L+06E7h; MOV DS,AX; MOV BP,80DDh; MOV DI,81DDh; MOV CX,256
    cpu->cycles += 5;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->bp = JO_SERIAL_STATE;
    cpu->di = JO_SERIAL_RESPAWN;
    cpu->cx = 256;
    do {
        // CMP byte DS:[BP],FFh; JNE; CMP byte [DI],0; JE; DEC byte [DI]; JNZ;
        // MOV byte DS:[BP],0; INC DI; INC BP; LOOP
        cpu->cycles += 2;
        if (!jo_cmp8(cpu, jo_var8(cpu, cpu->bp), 0xFF)) {
            cpu->cycles += 2;
            if (jo_cmp8(cpu, jo_var8(cpu, cpu->di), 0)) {
                cpu->cycles += 2;
                uint8_t left = jo_dec8(cpu, jo_var8(cpu, cpu->di));
                jo_put8(cpu, cpu->di, left);
                if (!left) {
                    cpu->cycles += 1;
                    jo_put8(cpu, cpu->bp, 0);
                }
            }
        }
        cpu->cycles += 3;
        cpu->di++;
        cpu->bp = rt_flags_inc16(cpu, cpu->bp);
        jo_poll(cpu, 0x4AB7);
    } while (--cpu->cx);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// The view test of the record at SI: nonzero when its foot point lies in
// the window (BX, DX = the low edges). CX and AX changed.
static int in_window(CpuState* cpu) {
    // MOV AX,[SI+42]; CMP AX,FFD8h; JA (the y test)
    cpu->cycles += 3;
    cpu->ax = jo_obj16(cpu, JO_OBJ_X);
    if (jo_cmp16(cpu, cpu->ax, 0xFFD8), !rt_ja(cpu)) {
        // CMP AX,8000h; JA; CMP AX,BX; JB; MOV CX,[29F7h]; ADD CX,78h;
        // CMP AX,CX; JA (outside)
        cpu->cycles += 2;
        if (jo_cmp16(cpu, cpu->ax, 0x8000), rt_ja(cpu)) return 0;
        cpu->cycles += 2;
        if (jo_cmp16(cpu, cpu->ax, cpu->bx), rt_jb(cpu)) return 0;
        cpu->cycles += 4;
        cpu->cx = (uint16_t)(jo_var16(cpu, JO_CAMERA) + 0x78);
        if (jo_cmp16(cpu, cpu->ax, cpu->cx), rt_ja(cpu)) return 0;
    }
    // MOV AX,[SI+46]; CMP AX,FF60h; JA (inside)
    cpu->cycles += 3;
    cpu->ax = jo_obj16(cpu, JO_OBJ_Y);
    if (jo_cmp16(cpu, cpu->ax, 0xFF60), rt_ja(cpu)) return 1;
    // CMP AX,8000h; JA; CMP AX,DX; JB; MOV CX,[29F9h]; ADD CX,14Ch;
    // CMP AX,CX; JNA (inside)
    cpu->cycles += 2;
    if (jo_cmp16(cpu, cpu->ax, 0x8000), rt_ja(cpu)) return 0;
    cpu->cycles += 2;
    if (jo_cmp16(cpu, cpu->ax, cpu->dx), rt_jb(cpu)) return 0;
    cpu->cycles += 4;
    cpu->cx = (uint16_t)(jo_var16(cpu, JO_CAMERA + 2) + 0x14C);
    return !(jo_cmp16(cpu, cpu->ax, cpu->cx), rt_ja(cpu));
}

// The record at SI outside the window: in_view cleared unless cull_mode is
// FFh; with cull_mode 1 the record freed and its spawn-list byte reset.
// Nonzero when the record was freed with a spawn id (it goes on at the
// restore of its registers).
static int cull(CpuState* cpu) {
    // CMP byte [SI+18],FFh; JE
    cpu->cycles += 2;
    if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_CULL_MODE), 0xFF)) return 0;
    // MOV byte [SI],0; CMP byte [SI+18],1; JNE
    cpu->cycles += 3;
    jo_obj_put8(cpu, JO_OBJ_IN_VIEW, 0);
    if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_CULL_MODE), 1)) return 0;
    // MOV byte [SI+2],0; MOV AX,[SI+62]; CMP AX,FFFFh; JE
    cpu->cycles += 4;
    jo_obj_put8(cpu, JO_OBJ_ACTIVE, 0);
    cpu->ax = jo_obj16(cpu, JO_OBJ_SPAWN_ID);
    if (!jo_cmp16(cpu, cpu->ax, JO_OBJ_SPAWN_NONE)) return 0;
    // TEST AX,8000h; JZ
    cpu->cycles += 2;
    if (jo_logic16(cpu, (uint16_t)(cpu->ax & JO_OBJ_SPAWN_SERIAL))) {
        // AND AX,7FFFh; MOV DI,AX; MOV byte [DI+80DDh],0; JMP
        cpu->cycles += 4;
        cpu->ax = jo_logic16(cpu, (uint16_t)(cpu->ax & 0x7FFF));
        cpu->di = cpu->ax;
        jo_put8(cpu, (uint16_t)(JO_SERIAL_STATE + cpu->di), 0);
    } else {
        // MOV DI,AX; MOV byte [DI+82DDh],0; JMP
        cpu->cycles += 3;
        cpu->di = cpu->ax;
        jo_put8(cpu, (uint16_t)(JO_MARKED_STATE + cpu->di), 0);
    }
    return 1;
}

// jo_update_objects: for every active record the view test and culling,
// then (one test of hit_points) the contact handler and the shot test while
// it has hit points, or the exit handler once it has none and its flash has
// run out; the flash countdown; the whole pass again while a host service
// set jo_object_pass_again; the respawn countdowns.
void jo_49a7(CpuState* cpu) {
again:
    // MOV byte [2921h],0; MOV SI,745Dh; MOV BX,[29F7h]; SUB BX,28h; JNS
    // (XOR BX,BX)
    cpu->cycles += 5;
    jo_put8(cpu, JO_OBJECT_PASS_AGAIN, 0);
    cpu->si = JO_OBJECT_TABLE;
    cpu->bx = jo_sub16(cpu, jo_var16(cpu, JO_CAMERA), 0x28);
    if (rt_js(cpu)) {
        cpu->cycles += 1;
        cpu->bx = rt_flags_szp16(cpu, 0);
    }
    // MOV DX,[29F9h]; SUB DX,64h; JNS (XOR DX,DX); MOV CX,25
    cpu->cycles += 3;
    cpu->dx = jo_sub16(cpu, jo_var16(cpu, JO_CAMERA + 2), 0x64);
    if (rt_js(cpu)) {
        cpu->cycles += 1;
        cpu->dx = rt_flags_szp16(cpu, 0);
    }
    cpu->cycles += 1;
    cpu->cx = JO_OBJ_COUNT;
    for (;;) {
        // PUSH CX; CMP byte [SI+2],1; JE
        cpu->cycles += 3;
        jo_push16(cpu, cpu->cx);
        if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_ACTIVE), 1)) {
            cpu->cycles += 1;  // JMP (the next record)
        } else {
            // PUSH SI; PUSH BX; PUSH DX; MOV byte [SI],1
            cpu->cycles += 4;
            jo_push16(cpu, cpu->si);
            jo_push16(cpu, cpu->bx);
            jo_push16(cpu, cpu->dx);
            jo_obj_put8(cpu, JO_OBJ_IN_VIEW, 1);
            if (in_window(cpu) || !cull(cpu)) {
                // CMP byte [SI+2],1; JNE
                cpu->cycles += 2;
                if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_ACTIVE), 1)) {
                    // CMP byte [SI+3],0; JE
                    cpu->cycles += 2;
                    if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_HIT_POINTS), 0)) {
                        // CALL jo_call_contact_handler; CMP byte [SI+3],FFh;
                        // JE; CALL jo_4ac9; JMP
                        cpu->cycles += 1;
                        RT_NEAR_CALL(cpu, jo_call_contact_handler, 0x4A56);
                        cpu->cycles += 2;
                        if (jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_HIT_POINTS), 0xFF)) {
                            cpu->cycles += 1;
                            RT_NEAR_CALL(cpu, jo_4ac9, 0x4A5F);
                            cpu->cycles += 1;
                        }
                    } else {
                        // CMP byte [SI+23],0; JNE; CALL jo_call_exit_handler
                        cpu->cycles += 2;
                        if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_FLASH_TIMER), 0)) {
                            cpu->cycles += 1;
                            RT_NEAR_CALL(cpu, jo_call_exit_handler, 0x4A6A);
                        }
                    }
                }
                // CMP byte [SI+23],0; JE; DEC byte [SI+23]
                cpu->cycles += 2;
                uint8_t flash = jo_obj8(cpu, JO_OBJ_FLASH_TIMER);
                if (jo_cmp8(cpu, flash, 0)) {
                    cpu->cycles += 1;
                    jo_obj_put8(cpu, JO_OBJ_FLASH_TIMER, jo_dec8(cpu, flash));
                }
            }
            // POP DX; POP BX; POP SI
            cpu->cycles += 3;
            cpu->dx = jo_pop16(cpu);
            cpu->bx = jo_pop16(cpu);
            cpu->si = jo_pop16(cpu);
        }
        // ADD SI,80h; POP CX; DEC CX; JZ; JMP (the next record)
        cpu->cycles += 4;
        cpu->si = jo_add16(cpu, cpu->si, JO_OBJ_SIZE);
        cpu->cx = jo_pop16(cpu);
        cpu->cx = jo_dec16(cpu, cpu->cx);
        if (!cpu->cx) break;
        cpu->cycles += 1;
        jo_poll(cpu, 0x4A7E);
    }
    // CMP byte [2921h],0; JE; JMP (the pass)
    cpu->cycles += 2;
    if (jo_cmp8(cpu, jo_var8(cpu, JO_OBJECT_PASS_AGAIN), 0)) {
        cpu->cycles += 1;
        jo_poll(cpu, 0x4A88);
        goto again;
    }
    // CALL jo_4a8f; RET
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_4a8f, 0x4A8E);
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The behaviour pass.

// x += move_dx, y += move_dy, both zeroed (AX = 0 after).
static void apply_move(CpuState* cpu, uint16_t rec) {
    // MOV AX,[rec+34]; ADD [rec+42],AX; MOV AX,[rec+36]; ADD [rec+46],AX;
    // XOR AX,AX; MOV [rec+34],AX; MOV [rec+36],AX
    cpu->cycles += 7;
    jo_rec_put16(cpu, rec, JO_OBJ_X, jo_add16(cpu, jo_rec16(cpu, rec, JO_OBJ_X), jo_rec16(cpu, rec, JO_OBJ_MOVE_DX)));
    jo_rec_put16(cpu, rec, JO_OBJ_Y, jo_add16(cpu, jo_rec16(cpu, rec, JO_OBJ_Y), jo_rec16(cpu, rec, JO_OBJ_MOVE_DY)));
    cpu->ax = rt_flags_szp16(cpu, 0);
    jo_rec_put16(cpu, rec, JO_OBJ_MOVE_DX, 0);
    jo_rec_put16(cpu, rec, JO_OBJ_MOVE_DY, 0);
}

// The RET at 474Fh that ends jo_call_object_routines, which its loop also
// near-calls on its own after the terrain test (no effect but the call).
static void jo_at_474f(CpuState* cpu) {
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_call_object_routines: each record's behaviour routine (with the skip
// rules), then its conveyor push, its children, its movement resolved and
// applied.
void jo_4687(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX;
    // MOV byte [2A85h],0; MOV CX,25; MOV SI,745Dh
    cpu->cycles += 8;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    jo_put8(cpu, JO_OBJECT_SIGNAL, 0);
    cpu->cx = JO_OBJ_COUNT;
    cpu->si = JO_OBJECT_TABLE;
    for (;;) {
        // PUSH CX; CMP byte [SI+14],1Bh; JBE; CMP byte [2A33h],0; JE;
        // TEST word [2A3Fh],3; JNZ (skip)
        cpu->cycles += 3;
        jo_push16(cpu, cpu->cx);
        uint8_t type = jo_obj8(cpu, JO_OBJ_TYPE);
        int run = 1;
        if (type > 0x1B) {
            cpu->cycles += 2;
            if (jo_var8(cpu, JO_TIME_STOP) != 0) {
                cpu->cycles += 2;
                run = (jo_var16(cpu, JO_SPECIAL_TIMER) & 3) == 0;
            }
        }
        if (run) {
            // CMP byte [SI+2],1; JNE (skip); CMP byte [SI+22],FFh; JNE (run);
            // CMP byte [SI+25],1; JE; CMP byte [2A2Ch],1; JE; CMP byte [SI],1;
            // JE (run)
            cpu->cycles += 2;
            run = !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_ACTIVE), 1);
            if (run) {
                cpu->cycles += 2;
                if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_PARENT), JO_OBJ_NONE)) {
                    cpu->cycles += 2;
                    run = !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_SOLID_BODY), 1);
                    if (!run) {
                        cpu->cycles += 2;
                        run = !jo_cmp8(cpu, jo_var8(cpu, JO_SCHEDULE_HOLD), 1);
                    }
                    if (!run) {
                        cpu->cycles += 2;
                        run = !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_IN_VIEW), 1);
                    }
                }
            }
        }
        if (run) {
            // MOV AX,L+6A5Ah; MOV CS:[08F4h],AX; MOV ES,AX; MOV BP,ES:[2];
            // twice MOV AL,[SI+16/17]; XOR AH,AH; SHL AX,1; ADD BP,AX;
            // MOV BP,ES:[BP]; INC word [SI+32]; MOV CS:[08F2h],BP
            cpu->cycles += 16;
            cpu->ax = jo_enemy_seg(cpu);
            cpu->es = cpu->ax;
            cpu->bp = jo_read16(cpu, cpu->es, 2);
            cpu->bp = jo_read16(cpu, cpu->es, (uint16_t)(cpu->bp + 2 * jo_obj8(cpu, JO_OBJ_BEHAVIOUR_GROUP)));
            cpu->bp = jo_read16(cpu, cpu->es, (uint16_t)(cpu->bp + 2 * jo_obj8(cpu, JO_OBJ_BEHAVIOUR_MODE)));
            jo_obj_put16(cpu, JO_OBJ_FRAME_COUNT, jo_inc16(cpu, jo_obj16(cpu, JO_OBJ_FRAME_COUNT)));
            far_target(cpu, cpu->es, cpu->bp);
            // PUSH SI; PUSH DS; the host register set
            cpu->cycles += 2;
            jo_push16(cpu, cpu->si);
            jo_push16(cpu, cpu->ds);
            host_regs(cpu);
            // CALL FAR CS:[08F2h]; POP DS; POP SI
            cpu->cycles += 1;
            jo_far_call_target(cpu, 0x471F);
            cpu->cycles += 2;
            cpu->ds = jo_pop16(cpu);
            cpu->si = jo_pop16(cpu);
            // CALL jo_apply_conveyor; CALL jo_4750; CALL jo_47bd; CALL 474Fh
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_apply_conveyor, 0x4724);
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_4750, 0x4727);
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_47bd, 0x472A);
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_at_474f, 0x472D);
            apply_move(cpu, cpu->si);
        } else {
            // JMP (skip)
            cpu->cycles += 1;
        }
        // ADD SI,80h; POP CX; DEC CX; JZ; JMP (the next record)
        cpu->cycles += 4;
        cpu->si = jo_add16(cpu, cpu->si, JO_OBJ_SIZE);
        cpu->cx = jo_pop16(cpu);
        cpu->cx = rt_flags_dec16(cpu, cpu->cx);
        if (!cpu->cx) break;
        cpu->cycles += 1;
        jo_poll(cpu, 0x4749);
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_4750: the records that the record at SI carries move by its
// displacement, each resolved and applied (their active flag not tested).
void jo_4750(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CALL jo_47a2
    cpu->cycles += 4;
    jo_save_all(cpu);
    RT_NEAR_CALL(cpu, jo_47a2, 0x4756);
    // MOV DI,745Dh; MOV CX,25
    cpu->cycles += 2;
    cpu->di = JO_OBJECT_TABLE;
    cpu->cx = JO_OBJ_COUNT;
    do {
        // PUSH CX; PUSH SI; PUSH DI; PUSH AX; CMP DI,SI; JE
        cpu->cycles += 6;
        jo_push16(cpu, cpu->cx);
        jo_push16(cpu, cpu->si);
        jo_push16(cpu, cpu->di);
        jo_push16(cpu, cpu->ax);
        int rider = jo_cmp16(cpu, cpu->di, cpu->si) != 0;
        if (rider) {
            // MOV AL,[DI+22]; CMP AL,FFh; JE
            cpu->cycles += 3;
            rt_set_al(cpu, jo_rec8(cpu, cpu->di, JO_OBJ_PARENT));
            rider = jo_cmp8(cpu, rt_al(cpu), JO_OBJ_NONE) != 0;
        }
        if (rider) {
            // CMP AL,AH; JNE
            cpu->cycles += 2;
            rider = !jo_cmp8(cpu, rt_al(cpu), rt_ah(cpu));
        }
        if (rider) {
            // MOV AX,[SI+34]; ADD [DI+34],AX; MOV AX,[SI+36]; ADD [DI+36],AX;
            // MOV SI,DI; CALL jo_47bd
            cpu->cycles += 6;
            cpu->ax = jo_obj16(cpu, JO_OBJ_MOVE_DX);
            jo_rec_put16(cpu, cpu->di, JO_OBJ_MOVE_DX, jo_add16(cpu, jo_rec16(cpu, cpu->di, JO_OBJ_MOVE_DX), cpu->ax));
            cpu->ax = jo_obj16(cpu, JO_OBJ_MOVE_DY);
            jo_rec_put16(cpu, cpu->di, JO_OBJ_MOVE_DY, jo_add16(cpu, jo_rec16(cpu, cpu->di, JO_OBJ_MOVE_DY), cpu->ax));
            cpu->si = cpu->di;
            RT_NEAR_CALL(cpu, jo_47bd, 0x4780);
            apply_move(cpu, cpu->si);
        }
        // POP AX; POP DI; ADD DI,80h; POP SI; POP CX; LOOP
        cpu->cycles += 6;
        cpu->ax = jo_pop16(cpu);
        cpu->di = jo_pop16(cpu);
        cpu->di = jo_add16(cpu, cpu->di, JO_OBJ_SIZE);
        cpu->si = jo_pop16(cpu);
        cpu->cx = jo_pop16(cpu);
        jo_poll(cpu, 0x479C);
    } while (--cpu->cx);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_47a2: AH = AL = the index of the record at SI; CL = 80h.
void jo_47a2(CpuState* cpu) {
    // MOV AX,SI; SUB AX,745Dh; MOV CL,80h; DIV CL; MOV AH,AL; RET
    cpu->cycles += 6;
    cpu->ax = jo_sub16(cpu, cpu->si, JO_OBJECT_TABLE);
    rt_set_cl(cpu, 0x80);
    rt_div8(cpu, 0x80);
    rt_set_ah(cpu, rt_al(cpu));
    rt_ret(cpu, 0);
}

// jo_47ae: DI = the record of the parent of the record at SI (no test for
// FFh); AX kept.
void jo_47ae(CpuState* cpu) {
    // PUSH AX; MOV AL,[SI+22]; MOV AH,80h; MUL AH; ADD AX,745Dh; MOV DI,AX;
    // POP AX; RET
    cpu->cycles += 8;
    jo_push16(cpu, cpu->ax);
    rt_set_al(cpu, jo_obj8(cpu, JO_OBJ_PARENT));
    rt_set_ah(cpu, 0x80);
    rt_mul8(cpu, 0x80);
    cpu->di = jo_add16(cpu, cpu->ax, JO_OBJECT_TABLE);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The enemy host-service dispatcher.

// jo_enemy_service_dispatch: service AX, entered by a near call through its
// table word with AX = 2n and BP = the word's address; only BP is restored.
// The doubled number wraps at 16 bits (8000h reads the first word); there
// is no range check: a number past the table calls what the word behind it
// names.
void jo_45b0(CpuState* cpu) {
    // PUSH BP; MOV BP,4540h; SHL AX,1; ADD BP,AX; CALL CS:[BP]
    cpu->cycles += 5;
    jo_push16(cpu, cpu->bp);
    cpu->bp = JO_ENEMY_SERVICE_TABLE;
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->bp = jo_add16(cpu, cpu->bp, cpu->ax);
    RT_NEAR_CALL_INDIRECT(cpu, jo_cs16(cpu, cpu->bp), 0x45BC);
    // POP BP; RETF
    cpu->cycles += 2;
    cpu->bp = jo_pop16(cpu);
    rt_retf(cpu, 0);
}

// ---------------------------------------------------------------------------
// Conveyors and the spawn reset.

// jo_conveyor_cell: the push of tile AL into jo_conveyor_push (F7h-F9h
// left, FDh-FFh right, others leave it).
void jo_50d1(CpuState* cpu) {
    // CMP AL,F7h; JB (RET); CMP AL,FDh; JAE; CMP AL,FAh; JAE (RET)
    cpu->cycles += 2;
    uint8_t tile = rt_al(cpu);
    if (jo_cmp8(cpu, tile, 0xF7), !rt_jb(cpu)) {
        cpu->cycles += 2;
        if (jo_cmp8(cpu, tile, 0xFD), !rt_jb(cpu)) {
            // MOV word [2A2Eh],1; JMP (RET)
            cpu->cycles += 2;
            jo_put16(cpu, JO_CONVEYOR_PUSH, 1);
            jo_poll(cpu, 0x50E4);
        } else if (cpu->cycles += 2, jo_cmp8(cpu, tile, 0xFA), rt_jb(cpu)) {
            // MOV word [2A2Eh],FFFFh; JMP (RET)
            cpu->cycles += 2;
            jo_put16(cpu, JO_CONVEYOR_PUSH, 0xFFFF);
            jo_poll(cpu, 0x50EC);
        }
    }
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_apply_conveyor: on a stage with conveyors, the push of the tiles under
// both feet of the record at SI (the left one a column left of its box)
// added to its move_dx (on frames of toggle 0, for records that fall and
// meet the map).
void jo_506f(CpuState* cpu) {
    // MOV word [2A2Eh],0; CMP byte [2A31h],0; JNE; RET
    cpu->cycles += 3;
    jo_put16(cpu, JO_CONVEYOR_PUSH, 0);
    if (!jo_cmp8(cpu, jo_var8(cpu, JO_CONVEYORS_ON), 0)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // CMP byte [SI+4],1; JNE; CMP byte [SI+5],1; JNE; CMP byte [2A30h],0; JNE
    // (each to the push)
    cpu->cycles += 2;
    int feet = !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_BUMPS_BODIES), 1);
    if (feet) {
        cpu->cycles += 2;
        feet = !jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_HITS_TERRAIN), 1);
    }
    if (feet) {
        cpu->cycles += 2;
        feet = !jo_cmp8(cpu, jo_var8(cpu, JO_FRAME_PARITY), 0);
    }
    if (feet) {
        // MOV CX,[SI+42]; SUB CX,[SI+38]; DEC CX; MOV DX,[SI+46]; INC DX;
        // CALL jo_4336
        cpu->cycles += 6;
        cpu->cx = jo_sub16(cpu, jo_obj16(cpu, JO_OBJ_X), jo_obj16(cpu, JO_OBJ_HALF_WIDTH));
        cpu->cx = jo_dec16(cpu, cpu->cx);
        cpu->dx = jo_inc16(cpu, jo_obj16(cpu, JO_OBJ_Y));
        RT_NEAR_CALL(cpu, jo_4336, 0x509F);
        // CALL jo_conveyor_cell
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_conveyor_cell, 0x50A2);
        // PUSH word [2A2Eh]; MOV CX,[SI+42]; ADD CX,[SI+38]; CALL jo_4336
        cpu->cycles += 4;
        jo_push16(cpu, jo_var16(cpu, JO_CONVEYOR_PUSH));
        cpu->cx = jo_add16(cpu, jo_obj16(cpu, JO_OBJ_X), jo_obj16(cpu, JO_OBJ_HALF_WIDTH));
        RT_NEAR_CALL(cpu, jo_4336, 0x50AF);
        // CALL jo_conveyor_cell
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_conveyor_cell, 0x50B2);
        // POP AX; MOV BX,AX; ADD BX,[2A2Eh]; JNZ
        cpu->cycles += 4;
        cpu->ax = jo_pop16(cpu);
        cpu->bx = jo_add16(cpu, cpu->ax, jo_var16(cpu, JO_CONVEYOR_PUSH));
        if (!cpu->bx) {
            // MOV word [2A2Eh],0; JMP
            cpu->cycles += 2;
            jo_put16(cpu, JO_CONVEYOR_PUSH, 0);
        } else {
            // OR AX,AX; JZ; MOV [2A2Eh],AX
            cpu->cycles += 2;
            if (jo_logic16(cpu, cpu->ax)) {
                cpu->cycles += 1;
                jo_put16(cpu, JO_CONVEYOR_PUSH, cpu->ax);
            }
        }
    }
    // MOV AX,[2A2Eh]; ADD [SI+34],AX; RET
    cpu->cycles += 3;
    cpu->ax = jo_var16(cpu, JO_CONVEYOR_PUSH);
    jo_obj_put16(cpu, JO_OBJ_MOVE_DX, jo_add16(cpu, jo_obj16(cpu, JO_OBJ_MOVE_DX), cpu->ax));
    rt_ret(cpu, 0);
}

// jo_reset_spawned_objects: every record with cull_mode 1 freed (a marked
// one's jo_marked_state byte reset), the serial states and respawn counts
// cleared.
void jo_51ff(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; MOV ES,AX;
    // MOV SI,745Dh; MOV CX,25
    cpu->cycles += 8;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->es = cpu->ax;
    cpu->si = JO_OBJECT_TABLE;
    cpu->cx = JO_OBJ_COUNT;
    do {
        // CMP byte [SI+2],1; JNE
        cpu->cycles += 2;
        if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_ACTIVE), 1)) {
            // CMP byte [SI+18],1; JNE
            cpu->cycles += 2;
            if (!jo_cmp8(cpu, jo_obj8(cpu, JO_OBJ_CULL_MODE), 1)) {
                // MOV byte [SI+2],0; MOV AX,[SI+62]; TEST AX,8000h; JNZ
                cpu->cycles += 4;
                jo_obj_put8(cpu, JO_OBJ_ACTIVE, 0);
                cpu->ax = jo_obj16(cpu, JO_OBJ_SPAWN_ID);
                if (!jo_logic16(cpu, cpu->ax & JO_OBJ_SPAWN_SERIAL)) {
                    // MOV DI,AX; MOV byte [DI+82DDh],0
                    cpu->cycles += 2;
                    cpu->di = cpu->ax;
                    jo_put8(cpu, (uint16_t)(JO_MARKED_STATE + cpu->di), 0);
                }
            }
        }
        // ADD SI,80h; NOP (the stretch up to the loop's jump); LOOP
        cpu->cycles += 3;
        cpu->si = jo_add16(cpu, cpu->si, JO_OBJ_SIZE);
        jo_poll(cpu, 0x5233);
    } while (--cpu->cx);
    // XOR AX,AX; MOV DI,80DDh; MOV CX,80h; REP STOSW; MOV DI,81DDh;
    // MOV CX,80h; REP STOSW
    cpu->cycles += 7;
    cpu->ax = rt_flags_szp16(cpu, 0);
    for (uint16_t list = JO_SERIAL_STATE; list <= JO_SERIAL_RESPAWN; list = (uint16_t)(list + JO_SPAWN_LIST_SIZE)) {
        cpu->di = list;
        cpu->cx = JO_SPAWN_LIST_SIZE / 2;
        rt_rep_stosw(cpu);
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}
