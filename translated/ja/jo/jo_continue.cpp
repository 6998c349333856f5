// The continue file "GAMEDATA.CFG": the record of the stage reached, built
// from the program's reference record by the one rule of the play aids, the
// general file writer with its create, write and close, and the reader that
// checks a record and sets the stage from it (or ends the program).
#include <stdio.h>
#include <string.h>

#include "runtime/core/front_end.h"
#include "runtime/core/log.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/jo/jo_continue_rule.h"

enum { SAVE_NOTICE_SECONDS = 5 };

// What went wrong in the writer since jo_save_continue began ("" nothing):
// the DOS answers its three routines see, noted beside the guest's flow,
// which goes on as the program's own does.
static char save_fault[96];

static void note_save_fault(const char* fmt, unsigned a, unsigned b) {
    if (save_fault[0]) return;  // the first fault tells why
    snprintf(save_fault, sizeof save_fault, fmt, a, b);
}

// ---------------------------------------------------------------------------
// Writing.

// jo_save_continue: the record of jo_stage in jo_continue_work, written to
// the file of jo_continue_name; all registers, DS and ES kept. A save that
// did not reach the disk whole is logged and shown; the previous file stays
// (the DOS layer moves a created file into place only when it is whole).
void jo_0841(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; MOV ES,AX;
    // MOV SI,A2F1h; MOV DI,A301h; MOV CX,10h; REP MOVSB
    cpu->cycles += 10;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    cpu->si = JO_CONTINUE_REFERENCE;
    cpu->di = JO_CONTINUE_WORK;
    cpu->cx = JO_CONTINUE_SIZE;
    rt_rep_movsb(cpu);
    // MOV AL,[2A87h]; MOV DI,A301h; then ADD or SUB [DI+i],AL for the 16
    // bytes
    cpu->cycles += 2 + JO_CONTINUE_SIZE;
    rt_set_al(cpu, jo_var8(cpu, JO_STAGE));
    cpu->di = JO_CONTINUE_WORK;
    for (int i = 0; i < JO_CONTINUE_SIZE; i++) {
        uint16_t at = (uint16_t)(JO_CONTINUE_WORK + i);
        uint8_t b = jo_var8(cpu, at);
        jo_put8(cpu, at, replay_continue_adds(i) ? rt_flags_add8(cpu, b, rt_al(cpu)) : rt_flags_sub8(cpu, b, rt_al(cpu)));
    }
    // XOR AX,AX; MOV BX,A301h; MOV CX,10h; MOV DX,9D50h; CALL jo_write_continue
    cpu->cycles += 5;
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->cx = JO_CONTINUE_SIZE;
    cpu->bx = JO_CONTINUE_WORK;
    cpu->dx = JO_CONTINUE_NAME;
    save_fault[0] = 0;
    RT_NEAR_CALL(cpu, jo_write_continue, 0x0899);
    if (save_fault[0]) {
        rt_log("GAMEDATA.CFG: the continue file could not be saved (%s); a previous one is kept", save_fault);
        char notice[160];
        snprintf(notice, sizeof notice, "The continue file could not be saved (%s)", save_fault);
        rt_front_end.notice(notice, SAVE_NOTICE_SECONDS);
    }
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_write_continue: DS:DX = a JoFileName, ES:BX = the data, AX whole 32 KB
// pieces and CX bytes after them. Returns with DX + 1 and the carry of a
// failed create; nothing else reported.
void jo_1387(CpuState* cpu) {
    // INC DX; MOV CS:[08F6h],CX; MOV CS:[08F8h],AX; CALL jo_13a7
    cpu->cycles += 4;
    cpu->dx = rt_flags_inc16(cpu, cpu->dx);
    jo_cs_put16(cpu, JO_LOAD_LAST, cpu->cx);
    jo_cs_put16(cpu, JO_LOAD_CHUNKS, cpu->ax);
    RT_NEAR_CALL(cpu, jo_13a7, 0x1394);
    // JB (the RET): the create failed, nothing written
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // PUSH DS; PUSH DX; PUSH ES; POP DS; MOV DX,BX; NOP; NOP; CALL jo_13bc
    // (two NOPs counted: the stretch is two bytes longer than its steps)
    cpu->cycles += 8;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->es);
    cpu->ds = jo_pop16(cpu);
    cpu->dx = cpu->bx;
    RT_NEAR_CALL(cpu, jo_13bc, 0x13A1);
    // POP DX; POP DS; CALL jo_1404
    cpu->cycles += 3;
    cpu->dx = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    RT_NEAR_CALL(cpu, jo_1404, 0x13A6);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// PUSH AX; PUSH BX; PUSH CX; PUSH DX and the reverse.
static void push4(CpuState* cpu) {
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->dx);
}
static void pop4_ret(CpuState* cpu) {
    cpu->dx = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_13a7: creates the file named at DS:DX; jo_write_handle = the handle or
// the error code; AX, BX, CX and DX kept; the carry of the create.
void jo_13a7(CpuState* cpu) {
    // PUSH AX; PUSH BX; PUSH CX; PUSH DX; MOV AX,3C00h; MOV CX,0; INT 21h;
    // MOV CS:[08FCh],AX; POP DX; POP CX; POP BX; POP AX; RET
    cpu->cycles += 7;
    push4(cpu);
    cpu->ax = 0x3C00;
    cpu->cx = 0;
    dos_int(cpu, 0x21);
    cpu->cycles += 6;
    if (cpu->flags & RT_CF) note_save_fault("the create failed, DOS error %u", cpu->ax, 0);
    jo_cs_put16(cpu, JO_WRITE_HANDLE, cpu->ax);
    pop4_ret(cpu);
}

// INT 21h AH=40h of CX bytes at DS:DX to jo_write_handle, with the answer
// noted: a carry, or fewer bytes than asked (which DOS answers with the
// carry clear).
static void write_piece(CpuState* cpu) {
    uint16_t asked = cpu->cx;
    dos_int(cpu, 0x21);
    if (cpu->flags & RT_CF)
        note_save_fault("a write failed, DOS error %u", cpu->ax, 0);
    else if (cpu->ax != asked)
        note_save_fault("a write came up short: %u of %u bytes", cpu->ax, asked);
}

// jo_13bc: jo_load_chunks pieces of 32 KB and then jo_load_last bytes from
// DS:DX to jo_write_handle, DS advanced past each piece; AX, BX, CX and DX
// kept (BP not); the carry of the first failed write.
void jo_13bc(CpuState* cpu) {
    // PUSH AX; PUSH BX; PUSH CX; PUSH DX; MOV CX,CS:[08F8h]; JCXZ (the rest)
    cpu->cycles += 6;
    push4(cpu);
    cpu->cx = jo_cs16(cpu, JO_LOAD_CHUNKS);
    if (cpu->cx) {
    loop_13c7:
        // PUSH CX; MOV BP,DX; MOV AH,40h; MOV BX,CS:[08FCh]; MOV CX,8000h;
        // INT 21h; JB (the failure)
        cpu->cycles += 6;
        jo_push16(cpu, cpu->cx);
        cpu->bp = cpu->dx;
        rt_set_ah(cpu, 0x40);
        cpu->bx = jo_cs16(cpu, JO_WRITE_HANDLE);
        cpu->cx = 0x8000;
        write_piece(cpu);
        cpu->cycles += 1;
        if (rt_jb(cpu)) {
            // POP CX; JMP (the end), the carry kept
            cpu->cycles += 2;
            cpu->cx = jo_pop16(cpu);
            cpu->cycles += 5;
            pop4_ret(cpu);
            return;
        }
        // ADD AX,0Fh; MOV CL,4; SHR AX,CL; MOV CX,DS; ADD CX,AX; MOV DS,CX;
        // MOV DX,BP; POP CX; four NOPs; LOOP 13C7h (the NOPs counted: the
        // piece loop is four bytes longer than its steps)
        cpu->cycles += 13;
        cpu->ax = rt_flags_add16(cpu, cpu->ax, 0x0F);
        rt_set_cl(cpu, 4);
        cpu->ax = rt_shr16(cpu, cpu->ax, rt_cl(cpu));
        cpu->cx = cpu->ds;
        cpu->cx = rt_flags_add16(cpu, cpu->cx, cpu->ax);
        cpu->ds = cpu->cx;
        cpu->dx = cpu->bp;
        cpu->cx = jo_pop16(cpu);
        jo_poll(cpu, 0x13EC);
        if (--cpu->cx) goto loop_13c7;
    }
    // MOV AH,40h; MOV BX,CS:[08FCh]; MOV CX,CS:[08F6h]; INT 21h; POP DX;
    // POP CX; POP BX; POP AX; RET
    cpu->cycles += 4;
    rt_set_ah(cpu, 0x40);
    cpu->bx = jo_cs16(cpu, JO_WRITE_HANDLE);
    cpu->cx = jo_cs16(cpu, JO_LOAD_LAST);
    write_piece(cpu);
    cpu->cycles += 5;
    pop4_ret(cpu);
}

// jo_1404: closes jo_write_handle unless it is 0, then sets it to 0; AX,
// BX, CX and DX kept.
void jo_1404(CpuState* cpu) {
    // PUSH AX; PUSH BX; PUSH CX; PUSH DX; MOV BX,CS:[08FCh]; OR BX,BX;
    // JZ (the clear)
    cpu->cycles += 7;
    push4(cpu);
    cpu->bx = rt_flags_szp16(cpu, jo_cs16(cpu, JO_WRITE_HANDLE));
    if (!rt_je(cpu)) {
        // MOV AH,3Eh; INT 21h
        cpu->cycles += 2;
        rt_set_ah(cpu, 0x3E);
        dos_int(cpu, 0x21);
        if (cpu->flags & RT_CF) note_save_fault("the close failed, DOS error %u", cpu->ax, 0);
    }
    // MOV word CS:[08FCh],0; POP DX; POP CX; POP BX; POP AX; RET
    cpu->cycles += 6;
    jo_cs_put16(cpu, JO_WRITE_HANDLE, 0);
    pop4_ret(cpu);
}

// ---------------------------------------------------------------------------
// Reading.

// The one log line of a record the check refuses.
static void log_refused(const char* why) {
    rt_log("GAMEDATA.CFG does not pass the game's check (%s): the main program ends and the launcher starts it "
           "again",
           why);
}

// jo_read_continue: at most 18 bytes of the continue file into
// jo_continue_work, the stage taken from byte 0, the combination undone by
// the rule and every byte compared with the reference; jo_stage = the stage,
// all registers, DS and ES kept. A record that fails ends the program.
//
// Beyond the program's own check: fewer than 16 bytes read, or a stage
// above the ten the game has, fail like an altered byte; a byte that holds
// the stage subtracted where the rule adds it (or added where it
// subtracts) still passes, so that records written by another pattern of
// the same form stay readable, and is logged.
void jo_07d5(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; MOV ES,AX;
    // XOR AX,AX; MOV BX,A301h; MOV CX,12h; MOV DX,9D50h; CALL jo_load_file
    cpu->cycles += 11;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->bx = JO_CONTINUE_WORK;
    cpu->cx = 0x12;
    cpu->dx = JO_CONTINUE_NAME;
    RT_NEAR_CALL(cpu, jo_load_file, 0x07ED);
    uint32_t got = (uint32_t)jo_cs16(cpu, JO_LOAD_CHUNKS) * 0x8000u + jo_cs16(cpu, JO_LOAD_LAST);
    // MOV SI,A2F1h; MOV DI,A301h; MOV AL,[DI]; SUB AL,[SI]; then SUB or ADD
    // [DI+i],AL for the 16 bytes
    cpu->cycles += 4 + JO_CONTINUE_SIZE;
    cpu->si = JO_CONTINUE_REFERENCE;
    cpu->di = JO_CONTINUE_WORK;
    rt_set_al(cpu, jo_var8(cpu, cpu->di));
    rt_set_al(cpu, rt_flags_sub8(cpu, rt_al(cpu), jo_var8(cpu, cpu->si)));
    for (int i = 0; i < JO_CONTINUE_SIZE; i++) {
        uint16_t at = (uint16_t)(JO_CONTINUE_WORK + i);
        uint8_t b = jo_var8(cpu, at);
        jo_put8(cpu, at, replay_continue_adds(i) ? rt_flags_sub8(cpu, b, rt_al(cpu)) : rt_flags_add8(cpu, b, rt_al(cpu)));
    }
    // MOV CX,10h
    cpu->cycles += 1;
    cpu->cx = JO_CONTINUE_SIZE;
    int wider = 0;
    char why[64] = "";
loop_0829:
    // MOV AH,[SI]; CMP AH,[DI]; JNZ (the end)
    cpu->cycles += 3;
    rt_set_ah(cpu, jo_var8(cpu, cpu->si));
    rt_flags_cmp8(cpu, rt_ah(cpu), jo_var8(cpu, cpu->di));
    if (!rt_je(cpu)) {
        // The other way of undoing the byte: the stage twice back. Byte 0
        // carries the stage by definition and has no other way.
        int i = (int)(cpu->di - JO_CONTINUE_WORK);
        uint8_t other = (uint8_t)(replay_continue_adds(i) ? jo_var8(cpu, cpu->di) + 2 * rt_al(cpu)
                                                          : jo_var8(cpu, cpu->di) - 2 * rt_al(cpu));
        if (i == 0 || other != rt_ah(cpu)) {
            snprintf(why, sizeof why, "byte %d does not match", i);
            goto refused;
        }
        jo_put8(cpu, cpu->di, other);
        wider = 1;
        rt_flags_cmp8(cpu, rt_ah(cpu), other);
    }
    // INC SI; INC DI; LOOP 0829h
    cpu->cycles += 3;
    cpu->si = rt_flags_inc16(cpu, cpu->si);
    cpu->di = rt_flags_inc16(cpu, cpu->di);
    jo_poll(cpu, 0x0831);
    if (--cpu->cx) goto loop_0829;
    if (got < JO_CONTINUE_SIZE) {
        snprintf(why, sizeof why, "%u of its 16 bytes", (unsigned)got);
        goto refused;
    }
    if (rt_al(cpu) >= JO_STAGE_COUNT) {
        snprintf(why, sizeof why, "stage index %u: the game has 0 to 9", rt_al(cpu));
        goto refused;
    }
    if (wider)
        rt_log("GAMEDATA.CFG passes the game's check only when its bytes may carry the stage either added or "
               "subtracted: read as stage index %u",
               rt_al(cpu));
    // MOV [2A87h],AL; POP ES; POP DS; POPA; RET
    cpu->cycles += 5;
    jo_put8(cpu, JO_STAGE, rt_al(cpu));
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
    return;
refused:
    // JMP jo_quit
    cpu->cycles += 1;
    log_refused(why);
    RT_TAIL(cpu, jo_quit);
}
