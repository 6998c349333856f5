// The installation: the options of the command tail, then an install
// without a data file, an install with a file read into the buffer, a load
// into the buffer of a copy already resident, or the removal of that copy;
// with the routines it calls (own command tail, the data file's name and its
// search through the directories of the environment variable PMD, the
// resident-copy check, the number parser).
#include "runtime/core/log.h"
#include "translated/ja/ppsdrv/ppsdrv.h"

// MOV DX,msg; MOV AH,09h; INT 21h with DS = CS.
static void pps_print(CpuState* cpu, uint16_t msg) {
    cpu->cycles += 4;
    cpu->ds = cpu->cs;
    cpu->dx = msg;
    rt_set_hi(&cpu->ax, 0x09);
    dos_int(cpu, 0x21);
}

// The error exit at 0571h with the message in DX: AX = CS; DS = AX;
// AH = 09h; INT 21h; AX = 4C02h; INT 21h.
static void pps_exit2(CpuState* cpu, uint16_t msg) {
    cpu->cycles += 1;
    cpu->dx = msg;
    pps_print(cpu, msg);
    cpu->cycles += 2;
    cpu->ax = 0x4C02;
    dos_int(cpu, 0x21);
    rt_continue_at(cpu, 0x057E);
}

// The stubs at 057Eh-059Ah: MOV DX,msg; JMP 0571h (the backward jump a
// polling point).
static void pps_exit2_stub(CpuState* cpu, uint16_t msg, uint16_t jump) {
    cpu->cycles += 2;
    cpu->dx = msg;
    ppsdrv_poll(cpu, jump);
    pps_exit2(cpu, msg);
}

// The read-error exit at 0222h: DX = 0242h; AH = 09h; INT 21h; AX = 4C01h; INT 21h.
static void pps_read_error(CpuState* cpu) {
    pps_print(cpu, PPS_MSG_READ_ERROR);
    cpu->cycles += 2;
    cpu->ax = 0x4C01;
    dos_int(cpu, 0x21);
    rt_continue_at(cpu, 0x022E);
}

// An exit with code 0 after its message, printed inline.
static void pps_exit0(CpuState* cpu, uint16_t msg, uint16_t next) {
    pps_print(cpu, msg);
    cpu->cycles += 2;
    cpu->ax = 0x4C00;
    dos_int(cpu, 0x21);
    rt_continue_at(cpu, next);
}

// MOV AX,0; MOV ES,AX; MOV word ES:[0190h],0103h; MOV ES:[0192h],CS
static void pps_hook_int64(CpuState* cpu) {
    cpu->cycles += 4;
    cpu->ax = 0;
    cpu->es = 0;
    ppsdrv_write16(cpu, 0, 0x0190, PPS_INT64_HANDLER);
    ppsdrv_write16(cpu, 0, 0x0192, cpu->cs);
}

// Paragraphs of a buffer's end: the program's own sum is 16-bit, so that a
// buffer of 63 KB wraps to a few paragraphs and the buffer that INT 64h
// AH=04h reports would lie in memory the driver does not keep; the carry is
// kept here.
static uint16_t pps_paragraphs_to(uint32_t end) { return (uint16_t)(end >> 4); }

// The install with a data file, from the read on (the code below 025Ch).
static void pps_install_file(CpuState* cpu) {
    uint16_t s = cpu->cs;
    // PPS data offset = 025Ch; MOV AX,026Ch; CMP byte [022Eh],1; JZ; ADD AX,[01E9h];
    // SHR AX,4; PUSH AX
    cpu->cycles += 8;
    ppsdrv_write16(cpu, s, PPS_DATA_OFFSET, PPS_BUFFER_FILE);
    bool fit = ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, s, PPS_FIT_FLAG), 1) == 0;
    uint32_t end = 0x026C;
    if (!fit) end += ppsdrv_read16(cpu, s, PPS_DATA_SIZE);
    if (end > 0xFFFF)
        rt_log("PPSDRV.COM: a buffer of %u bytes: the resident size keeps it whole",
               (unsigned)ppsdrv_read16(cpu, s, PPS_DATA_SIZE));
    cpu->ax = pps_paragraphs_to(end);
    ppsdrv_push16(cpu, cpu->ax);
    // JMP (the read); MOV BX,[022Fh]; MOV CX,FC00h; MOV DX,025Ch; MOV AH,3Fh; INT 21h; JC
    cpu->cycles += 1;
    ppsdrv_poll(cpu, 0x0349);
    // After a search through the PMD directories DS is still the environment's
    // segment, and the program's own read would put the file there instead of
    // into the buffer; the read goes to the driver's own segment.
    cpu->cycles += 6;
    if (cpu->ds != s) {
        rt_log("PPSDRV.COM: the data file is read into the driver's segment, not %04x", cpu->ds);
        cpu->ds = s;
    }
    cpu->bx = ppsdrv_read16(cpu, s, PPS_FILE_HANDLE);
    cpu->cx = 0xFC00;
    cpu->dx = PPS_BUFFER_FILE;
    rt_set_hi(&cpu->ax, 0x3F);
    dos_int(cpu, 0x21);
    if (rt_jb(cpu)) {
        pps_read_error(cpu);
        return;
    }
    // PUSH AX; MOV BX,[022Fh]; MOV AH,3Eh; INT 21h
    cpu->cycles += 4;
    ppsdrv_push16(cpu, cpu->ax);
    cpu->bx = ppsdrv_read16(cpu, s, PPS_FILE_HANDLE);
    rt_set_hi(&cpu->ax, 0x3E);
    dos_int(cpu, 0x21);
    pps_hook_int64(cpu);
    pps_print(cpu, PPS_MSG_INSTALLED);
    // POP AX; SHR AX,4; POP DX; CMP byte [022Eh],1; JNZ; ADD DX,AX
    cpu->cycles += 5;
    cpu->ax = ppsdrv_pop16(cpu);
    uint16_t read = cpu->ax;
    cpu->ax = (uint16_t)(cpu->ax >> 4);
    cpu->dx = ppsdrv_pop16(cpu);
    if (ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, s, PPS_FIT_FLAG), 1) == 0) {
        cpu->cycles += 1;
        cpu->dx = ppsdrv_add16(cpu, cpu->dx, cpu->ax);
    } else {
        // A file larger than the buffer was read in full; the program's own
        // code keeps only the buffer, so the samples beyond it would be lost
        // to the next program loaded. At least what was read stays resident.
        uint16_t needed = (uint16_t)(0x26 + cpu->ax);
        if (needed > cpu->dx) {
            rt_log("PPSDRV.COM: the data file (%u bytes) is larger than the buffer (%u bytes): "
                   "%04x paragraphs kept",
                   (unsigned)read, (unsigned)ppsdrv_read16(cpu, s, PPS_DATA_SIZE), needed);
            cpu->dx = needed;
        }
    }
    // MOV AX,3100h; INT 21h (does not return)
    cpu->cycles += 2;
    cpu->ax = 0x3100;
    dos_int(cpu, 0x21);
}

// MOV DI,0869h; MOV BX,0855h; CALL copy_file_name. Nonzero: the routine ended.
static int pps_name_from_tail(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 3;
    cpu->di = PPS_FILE_NAME;
    cpu->bx = PPS_DEFAULT_EXT;
    return rt_near_call(cpu, pps_copy_file_name, ret);
}

// MOV ES,CS:[0867h]; MOV DX,0869h; CALL open_data_file; JC (not found).
// Nonzero: the routine ended (the file not found ends the program).
static int pps_open_name(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 3;
    cpu->es = ppsdrv_read16(cpu, cpu->cs, PPS_ENV_SEGMENT);
    cpu->dx = PPS_FILE_NAME;
    if (rt_near_call(cpu, pps_open_data_file, ret)) return 1;
    cpu->cycles += 1;
    if (!rt_jb(cpu)) return 0;
    pps_exit2_stub(cpu, PPS_MSG_NOT_FOUND, 0x058B);
    return 1;
}

// MOV AX,CS; MOV DS,AX; ES = the PSP; CALL set_psp_tail. Nonzero: the routine ended.
static int pps_own_tail(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 4;
    uint16_t psp = cpu->ds;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->cs;
    cpu->es = psp;
    return rt_near_call(cpu, pps_set_psp_tail, ret);
}

// MOV ES,CS:[0867h]; MOV AH,49h; INT 21h: the environment freed.
static void pps_free_environment(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->es = ppsdrv_read16(cpu, cpu->cs, PPS_ENV_SEGMENT);
    rt_set_hi(&cpu->ax, 0x49);
    dos_int(cpu, 0x21);
}

// A file name given: install with it, or load it into the resident copy.
static void pps_with_file(CpuState* cpu) {
    RT_NEAR_CALL(cpu, pps_check_resident, 0x02F0);
    cpu->cycles += 1;
    uint16_t s = cpu->cs;
    if (!rt_jb(cpu)) {
        if (pps_name_from_tail(cpu, 0x02FB) || pps_own_tail(cpu, 0x0306) || pps_open_name(cpu, 0x0310))
            return;
        pps_free_environment(cpu);
        pps_install_file(cpu);
        return;
    }
    // Load into the resident copy.
    if (pps_name_from_tail(cpu, 0x0355) || pps_open_name(cpu, 0x035F)) return;
    // MOV AH,04h; INT 64h: DS:DX = the resident copy's buffer, CX = its size
    cpu->cycles += 2;
    rt_set_hi(&cpu->ax, 0x04);
    dos_int(cpu, 0x64);
    // The program's own code asks for the size plus one byte into the
    // resident buffer, so that a file that is too large writes one byte past
    // it (into the next program). The buffer's size is read into the buffer,
    // and one more byte is looked for in the running program's own memory.
    cpu->cycles += 5;
    uint16_t size = cpu->cx;
    cpu->bx = ppsdrv_read16(cpu, s, PPS_FILE_HANDLE);
    ppsdrv_push16(cpu, cpu->cx);
    rt_set_hi(&cpu->ax, 0x3F);
    dos_int(cpu, 0x21);
    if (rt_jb(cpu)) {
        ppsdrv_poll(cpu, 0x0375);
        pps_read_error(cpu);
        return;
    }
    bool too_large = false;
    if (cpu->ax == size) {
        uint16_t read = cpu->ax;
        cpu->ds = s;
        cpu->dx = PPS_PATH_BUFFER;
        cpu->cx = 1;
        cpu->bx = ppsdrv_read16(cpu, s, PPS_FILE_HANDLE);
        rt_set_hi(&cpu->ax, 0x3F);
        dos_int(cpu, 0x21);
        too_large = !rt_jb(cpu) && cpu->ax == 1;
        cpu->ax = read;
    }
    // PUSH AX; MOV BX,CS:[022Fh]; MOV AH,3Eh; INT 21h; POP AX; POP CX; CMP AX,CX; JZ
    cpu->cycles += 7;
    ppsdrv_push16(cpu, cpu->ax);
    cpu->bx = ppsdrv_read16(cpu, s, PPS_FILE_HANDLE);
    rt_set_hi(&cpu->ax, 0x3E);
    dos_int(cpu, 0x21);
    cpu->ax = ppsdrv_pop16(cpu);
    cpu->cx = ppsdrv_pop16(cpu);
    if (too_large) {
        pps_exit2_stub(cpu, PPS_MSG_TOO_LARGE, 0x059A);
        return;
    }
    pps_exit0(cpu, PPS_MSG_LOADED, 0x039B);
}

// No file name: install without one.
static void pps_without_file(CpuState* cpu) {
    RT_NEAR_CALL(cpu, pps_check_resident, 0x0459);
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        pps_exit2_stub(cpu, PPS_MSG_NO_FILE_RESIDENT, 0x0586);
        return;
    }
    uint16_t s = cpu->cs;
    // CMP byte CS:[022Eh],1; JZ (fit without a file)
    cpu->cycles += 2;
    if (ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, s, PPS_FIT_FLAG), 1) == 0) {
        pps_exit2_stub(cpu, PPS_MSG_FIT_NO_FILE, 0x0590);
        return;
    }
    if (pps_own_tail(cpu, 0x0473)) return;
    pps_free_environment(cpu);
    pps_hook_int64(cpu);
    pps_print(cpu, PPS_MSG_INSTALLED);
    // MOV word [01E7h],01EBh; MOV DX,01EBh; ADD DX,[01E9h]; ADD DX,10h; SHR DX,1 (x4)
    cpu->cycles += 8;
    ppsdrv_write16(cpu, s, PPS_DATA_OFFSET, PPS_BUFFER_NO_FILE);
    uint32_t end = (uint32_t)PPS_BUFFER_NO_FILE + ppsdrv_read16(cpu, s, PPS_DATA_SIZE) + 0x10;
    if (end > 0xFFFF)
        rt_log("PPSDRV.COM: a buffer of %u bytes: the resident size keeps it whole",
               (unsigned)ppsdrv_read16(cpu, s, PPS_DATA_SIZE));
    cpu->dx = pps_paragraphs_to(end);
    // MOV AX,3100h; INT 21h (does not return)
    cpu->cycles += 2;
    cpu->ax = 0x3100;
    dos_int(cpu, 0x21);
}

// Option R: the resident copy removed.
static void pps_remove(CpuState* cpu) {
    RT_NEAR_CALL(cpu, pps_check_resident, 0x04B0);
    cpu->cycles += 1;
    if (!rt_jb(cpu)) {
        pps_exit2_stub(cpu, PPS_MSG_NOT_RESIDENT, 0x0581);
        return;
    }
    // MOV AX,0; MOV DS,AX; LDS BX,[0190h]; PUSH DS; MOV DX,[BX+5]; MOV ES,[BX+7];
    // MOV AX,0; MOV DS,AX; MOV [0190h],DX; MOV [0192h],ES; POP ES; MOV AH,49h; INT 21h
    cpu->cycles += 14;
    cpu->ax = 0;
    cpu->bx = ppsdrv_read16(cpu, 0, 0x0190);
    cpu->ds = ppsdrv_read16(cpu, 0, 0x0192);
    ppsdrv_push16(cpu, cpu->ds);
    cpu->dx = ppsdrv_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 5));
    cpu->es = ppsdrv_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 7));
    cpu->ds = 0;
    ppsdrv_write16(cpu, 0, 0x0190, cpu->dx);
    ppsdrv_write16(cpu, 0, 0x0192, cpu->es);
    cpu->es = ppsdrv_pop16(cpu);
    rt_set_hi(&cpu->ax, 0x49);
    dos_int(cpu, 0x21);
    pps_exit0(cpu, PPS_MSG_REMOVED, 0x04E2);
}

void ppsdrv_025c(CpuState* cpu) {
    // MOV AX,CS; MOV ES,AX; PUSH DS; MOV DS,AX; MOV DX,059Ch; MOV AH,09h; INT 21h; POP DS
    cpu->cycles += 8;
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    ppsdrv_push16(cpu, cpu->ds);
    cpu->ds = cpu->ax;
    cpu->dx = PPS_MSG_BANNER;
    rt_set_hi(&cpu->ax, 0x09);
    dos_int(cpu, 0x21);
    cpu->ds = ppsdrv_pop16(cpu);
    uint16_t s = cpu->cs;
    // MOV AX,[002Ch]; MOV CS:[0867h],AX; MOV SI,0080h; CMP byte [SI],0; JZ (no options)
    cpu->cycles += 5;
    cpu->ax = ppsdrv_read16(cpu, cpu->ds, 0x002C);
    ppsdrv_write16(cpu, s, PPS_ENV_SEGMENT, cpu->ax);
    cpu->si = 0x0080;
    if (ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, cpu->si), 0) == 0) {
        pps_without_file(cpu);
        return;
    }
    // INC SI
    cpu->cycles += 1;
    cpu->si = ppsdrv_inc16(cpu, cpu->si);
    for (;;) {
        // CMP byte [SI],20h; JNZ; INC SI; JMP (the test again)
        cpu->cycles += 2;
        ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, cpu->si), 0x20);
        if (rt_je(cpu)) {
            cpu->cycles += 2;
            cpu->si = ppsdrv_inc16(cpu, cpu->si);
            ppsdrv_poll(cpu, 0x0281);
            continue;
        }
        // LODSB; CMP AL,20h; JB (no more options)
        cpu->cycles += 3;
        ppsdrv_lodsb(cpu);
        uint8_t al = rt_lo(cpu->ax);
        ppsdrv_cmp8(cpu, al, 0x20);
        if (rt_jb(cpu)) {
            pps_without_file(cpu);
            return;
        }
        // CMP AL,"/"; JZ; CMP AL,"-"; JZ
        cpu->cycles += 4;
        if (al != '/' && ppsdrv_cmp8(cpu, al, '-') != 0) {
            // DEC SI: the first character of the file name
            cpu->cycles += 1;
            cpu->si = ppsdrv_dec16(cpu, cpu->si);
            pps_with_file(cpu);
            return;
        }
        // LODSB; CMP AL,"0"; JB (bad option); CMP AL,"9"; JA (letter)
        cpu->cycles += 5;
        ppsdrv_lodsb(cpu);
        al = rt_lo(cpu->ax);
        ppsdrv_cmp8(cpu, al, '0');
        if (rt_jb(cpu)) {
            pps_exit2(cpu, PPS_MSG_BAD_OPTION);
            return;
        }
        ppsdrv_cmp8(cpu, al, '9');
        if (!rt_ja(cpu)) {
            // CALL check_resident; JC (refused)
            RT_NEAR_CALL(cpu, pps_check_resident, 0x02C2);
            cpu->cycles += 1;
            if (rt_jb(cpu)) {
                pps_exit2_stub(cpu, PPS_MSG_RESIDENT, 0x0595);
                return;
            }
            // DEC SI; CALL parse_number; JC; OR AL,AL; JZ; CMP AL,3Fh; JA
            cpu->cycles += 2;
            cpu->si = ppsdrv_dec16(cpu, cpu->si);
            RT_NEAR_CALL(cpu, pps_parse_number, 0x02CB);
            cpu->cycles += 5;
            bool bad = rt_jb(cpu);
            if (!bad) bad = ppsdrv_logic8(cpu, rt_lo(cpu->ax)) == 0;
            if (!bad) {
                ppsdrv_cmp8(cpu, rt_lo(cpu->ax), 0x3F);
                bad = rt_ja(cpu);
            }
            if (bad) {
                pps_exit2(cpu, PPS_MSG_BAD_SIZE);
                return;
            }
            // MOV AH,AL; MOV AL,0; SHL AX,1; SHL AX,1; MOV [01E9h],AX; JMP (the test)
            cpu->cycles += 6;
            cpu->ax = (uint16_t)(rt_lo(cpu->ax) << 8);
            cpu->ax = rt_shl16(cpu, cpu->ax, 1);
            cpu->ax = rt_shl16(cpu, cpu->ax, 1);
            ppsdrv_write16(cpu, s, PPS_DATA_SIZE, cpu->ax);
            ppsdrv_poll(cpu, 0x02EA);
            continue;
        }
        // AND AL,DFh; CMP AL,52h; JZ (removal); CMP AL,46h; JNZ (bad option)
        cpu->cycles += 5;
        al = ppsdrv_logic8(cpu, al & 0xDF);
        rt_set_lo(&cpu->ax, al);
        if (ppsdrv_cmp8(cpu, al, 0x52) == 0) {
            pps_remove(cpu);
            return;
        }
        if (ppsdrv_cmp8(cpu, al, 0x46) != 0) {
            pps_exit2(cpu, PPS_MSG_BAD_OPTION);
            return;
        }
        // CALL check_resident; JC (refused); MOV byte [022Eh],1; JMP (the test)
        RT_NEAR_CALL(cpu, pps_check_resident, 0x02B2);
        cpu->cycles += 1;
        if (rt_jb(cpu)) {
            pps_exit2_stub(cpu, PPS_MSG_RESIDENT, 0x0595);
            return;
        }
        cpu->cycles += 2;
        ppsdrv_write8(cpu, s, PPS_FIT_FLAG, 1);
        ppsdrv_poll(cpu, 0x02BD);
    }
}

void ppsdrv_039b(CpuState* cpu) {
    // PUSH AX; PUSH SI; PUSH DI; MOV byte ES:[0080h],0Fh; MOV SI,0858h; MOV DI,0081h
    cpu->cycles += 6;
    ppsdrv_push16(cpu, cpu->ax);
    ppsdrv_push16(cpu, cpu->si);
    ppsdrv_push16(cpu, cpu->di);
    ppsdrv_write8(cpu, cpu->es, 0x0080, 0x0F);
    cpu->si = PPS_PSP_NAME;
    cpu->di = 0x0081;
    for (;;) {
        // LODSB; STOSB; OR AL,AL; JNZ
        cpu->cycles += 4;
        ppsdrv_lodsb(cpu);
        ppsdrv_stosb(cpu);
        ppsdrv_logic8(cpu, rt_lo(cpu->ax));
        ppsdrv_poll(cpu, 0x03AC);
        if (rt_je(cpu)) break;
    }
    // POP DI; POP SI; POP AX; RET
    cpu->cycles += 4;
    cpu->di = ppsdrv_pop16(cpu);
    cpu->si = ppsdrv_pop16(cpu);
    cpu->ax = ppsdrv_pop16(cpu);
    rt_ret(cpu, 0);
}

// MOV CS:[022Fh],AX; RET (CF clear from the open).
static void pps_opened(CpuState* cpu) {
    cpu->cycles += 2;
    ppsdrv_write16(cpu, cpu->cs, PPS_FILE_HANDLE, cpu->ax);
    rt_ret(cpu, 0);
}

void ppsdrv_03b2(CpuState* cpu) {
    // PUSH ES; PUSH DS; PUSH DX; MOV AX,3D00h; INT 21h; POP DX; POP DS; POP ES; JC
    cpu->cycles += 9;
    ppsdrv_push16(cpu, cpu->es);
    ppsdrv_push16(cpu, cpu->ds);
    ppsdrv_push16(cpu, cpu->dx);
    cpu->ax = 0x3D00;
    dos_int(cpu, 0x21);
    cpu->dx = ppsdrv_pop16(cpu);
    cpu->ds = ppsdrv_pop16(cpu);
    cpu->es = ppsdrv_pop16(cpu);
    if (!rt_jb(cpu)) {
        pps_opened(cpu);
        return;
    }
    // PUSH DS; PUSH ES; POP DS; POP ES; MOV BX,DX
    cpu->cycles += 5;
    uint16_t name_seg = cpu->ds;
    cpu->ds = cpu->es;
    cpu->es = name_seg;
    cpu->bx = cpu->dx;
    // The base name: DX after the last ":" or "\".
    for (;;) {
        // MOV AL,ES:[BX]; INC BX; OR AL,AL; JZ; CMP AL,":"; JZ; CMP AL,"\"; JNZ (again)
        cpu->cycles += 8;
        rt_set_lo(&cpu->ax, ppsdrv_read8(cpu, cpu->es, cpu->bx));
        cpu->bx = ppsdrv_inc16(cpu, cpu->bx);
        uint8_t al = ppsdrv_logic8(cpu, rt_lo(cpu->ax));
        if (al == 0) break;
        if (ppsdrv_cmp8(cpu, al, ':') != 0 && ppsdrv_cmp8(cpu, al, '\\') != 0) {
            ppsdrv_poll(cpu, 0x03E0);
            continue;
        }
        // MOV DX,BX; JMP (again)
        cpu->cycles += 2;
        cpu->dx = cpu->bx;
        ppsdrv_poll(cpu, 0x03E4);
    }
    // MOV BX,DX; XOR SI,SI
    cpu->cycles += 2;
    cpu->bx = cpu->dx;
    cpu->si = ppsdrv_logic16(cpu, 0);
    for (;;) {
        // CMP word [SI],4D50h; JNZ (skip); CMP word [SI+2],3D44h; JZ (found)
        cpu->cycles += 2;
        ppsdrv_sub16(cpu, ppsdrv_read16(cpu, cpu->ds, cpu->si), 0x4D50);
        bool found = rt_je(cpu);
        if (found) {
            cpu->cycles += 2;
            ppsdrv_sub16(cpu, ppsdrv_read16(cpu, cpu->ds, (uint16_t)(cpu->si + 2)), 0x3D44);
            found = rt_je(cpu);
        }
        if (found) break;
        for (;;) {
            // LODSB; OR AL,AL; JNZ
            cpu->cycles += 3;
            ppsdrv_lodsb(cpu);
            ppsdrv_logic8(cpu, rt_lo(cpu->ax));
            ppsdrv_poll(cpu, 0x03FA);
            if (rt_je(cpu)) break;
        }
        // CMP byte [SI],0; JNZ (next string); STC; RET
        cpu->cycles += 2;
        ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, cpu->si), 0);
        if (rt_je(cpu)) {
            cpu->cycles += 2;
            rt_stc(cpu);
            rt_ret(cpu, 0);
            return;
        }
        ppsdrv_poll(cpu, 0x03FF);
    }
    // ADD SI,4
    cpu->cycles += 1;
    cpu->si = ppsdrv_add16(cpu, cpu->si, 4);
    uint16_t s = cpu->cs;
    for (;;) {
        // MOV DI,08E9h; the directory up to 00h or ";"
        cpu->cycles += 1;
        cpu->di = PPS_PATH_BUFFER;
        for (;;) {
            // MOV AL,[SI]; OR AL,AL; JZ; INC SI; CMP AL,";"; JZ; MOV CS:[DI],AL; INC DI; JMP
            cpu->cycles += 5;
            uint8_t al = ppsdrv_read8(cpu, cpu->ds, cpu->si);
            rt_set_lo(&cpu->ax, al);
            if (ppsdrv_logic8(cpu, al) == 0) break;
            cpu->si = ppsdrv_inc16(cpu, cpu->si);
            if (ppsdrv_cmp8(cpu, al, ';') == 0) break;
            cpu->cycles += 3;
            ppsdrv_write8(cpu, s, cpu->di, al);
            cpu->di = ppsdrv_inc16(cpu, cpu->di);
            ppsdrv_poll(cpu, 0x0417);
        }
        // CMP byte CS:[DI-1],5Ch; JZ; MOV AL,5Ch; MOV CS:[DI],AL; INC DI
        cpu->cycles += 2;
        if (ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, s, (uint16_t)(cpu->di - 1)), 0x5C) != 0) {
            cpu->cycles += 3;
            rt_set_lo(&cpu->ax, 0x5C);
            ppsdrv_write8(cpu, s, cpu->di, 0x5C);
            cpu->di = ppsdrv_inc16(cpu, cpu->di);
        }
        // PUSH BX; the base name with its 00h; POP BX
        cpu->cycles += 1;
        ppsdrv_push16(cpu, cpu->bx);
        for (;;) {
            // MOV AL,ES:[BX]; MOV CS:[DI],AL; INC BX; INC DI; OR AL,AL; JNZ
            cpu->cycles += 6;
            rt_set_lo(&cpu->ax, ppsdrv_read8(cpu, cpu->es, cpu->bx));
            ppsdrv_write8(cpu, s, cpu->di, rt_lo(cpu->ax));
            cpu->bx = ppsdrv_inc16(cpu, cpu->bx);
            cpu->di = ppsdrv_inc16(cpu, cpu->di);
            ppsdrv_logic8(cpu, rt_lo(cpu->ax));
            ppsdrv_poll(cpu, 0x0431);
            if (rt_je(cpu)) break;
        }
        cpu->cycles += 1;
        cpu->bx = ppsdrv_pop16(cpu);
        // PUSH DS; PUSH ES; PUSH BX; PUSH SI; MOV AX,CS; MOV DS,AX; MOV DX,08E9h;
        // MOV AX,3D00h; INT 21h; POP SI; POP BX; POP ES; POP DS; JNC (opened)
        cpu->cycles += 14;
        ppsdrv_push16(cpu, cpu->ds);
        ppsdrv_push16(cpu, cpu->es);
        ppsdrv_push16(cpu, cpu->bx);
        ppsdrv_push16(cpu, cpu->si);
        cpu->ax = s;
        cpu->ds = s;
        cpu->dx = PPS_PATH_BUFFER;
        cpu->ax = 0x3D00;
        dos_int(cpu, 0x21);
        cpu->si = ppsdrv_pop16(cpu);
        cpu->bx = ppsdrv_pop16(cpu);
        cpu->es = ppsdrv_pop16(cpu);
        cpu->ds = ppsdrv_pop16(cpu);
        if (!rt_jb(cpu)) {
            pps_opened(cpu);
            return;
        }
        // CMP byte [SI],0; JZ (none); JMP (next directory)
        cpu->cycles += 2;
        ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, cpu->si), 0);
        if (rt_je(cpu)) {
            cpu->cycles += 2;
            rt_stc(cpu);
            rt_ret(cpu, 0);
            return;
        }
        ppsdrv_poll(cpu, 0x044D);
    }
}

void ppsdrv_04e2(CpuState* cpu) {
    // PUSH DS; PUSH AX; PUSH BX; XOR AX,AX; MOV DS,AX; LDS BX,[0190h];
    // CMP word [BX+2],4D50h; JNZ; CMP byte [BX+4],50h; JNZ
    cpu->cycles += 8;
    ppsdrv_push16(cpu, cpu->ds);
    ppsdrv_push16(cpu, cpu->ax);
    ppsdrv_push16(cpu, cpu->bx);
    cpu->ax = ppsdrv_logic16(cpu, 0);
    cpu->bx = ppsdrv_read16(cpu, 0, 0x0190);
    cpu->ds = ppsdrv_read16(cpu, 0, 0x0192);
    ppsdrv_sub16(cpu, ppsdrv_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 2)), 0x4D50);
    bool found = rt_je(cpu);
    if (found) {
        cpu->cycles += 2;
        ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, (uint16_t)(cpu->bx + 4)), 0x50);
        found = rt_je(cpu);
    }
    // STC; JMP (out) or CLC
    cpu->cycles += found ? 2 : 1;
    if (found)
        rt_stc(cpu);
    else
        rt_clc(cpu);
    // POP BX; POP AX; POP DS; RET
    cpu->cycles += 4;
    cpu->bx = ppsdrv_pop16(cpu);
    cpu->ax = ppsdrv_pop16(cpu);
    cpu->ds = ppsdrv_pop16(cpu);
    rt_ret(cpu, 0);
}

void ppsdrv_0502(CpuState* cpu) {
    // MOV BL,0
    cpu->cycles += 1;
    rt_set_lo(&cpu->bx, 0);
    for (;;) {
        // LODSB; SUB AL,30h; JB (end); CMP AL,9; JA (end)
        cpu->cycles += 5;
        ppsdrv_lodsb(cpu);
        uint8_t d = ppsdrv_sub8(cpu, rt_lo(cpu->ax), 0x30);
        rt_set_lo(&cpu->ax, d);
        bool end = rt_jb(cpu);
        if (!end) {
            ppsdrv_cmp8(cpu, d, 9);
            end = rt_ja(cpu);
        }
        if (end) {
            // MOV AL,BL; DEC SI; CLC; RET
            cpu->cycles += 4;
            rt_set_lo(&cpu->ax, rt_lo(cpu->bx));
            cpu->si = ppsdrv_dec16(cpu, cpu->si);
            rt_clc(cpu);
            rt_ret(cpu, 0);
            return;
        }
        // SHL BL,1; JC; MOV BH,BL; SHL BL,1; JC; SHL BL,1; JC; ADD BL,BH; JC;
        // ADD BL,AL; JC; JMP (each carry: the overflow)
        bool overflow;
        {
            cpu->cycles += 2;
            uint8_t bl = (uint8_t)rt_shl8(cpu, rt_lo(cpu->bx), 1);
            rt_set_lo(&cpu->bx, bl);
            overflow = rt_jb(cpu);
        }
        if (!overflow) {
            cpu->cycles += 3;
            rt_set_hi(&cpu->bx, rt_lo(cpu->bx));
            rt_set_lo(&cpu->bx, (uint8_t)rt_shl8(cpu, rt_lo(cpu->bx), 1));
            overflow = rt_jb(cpu);
        }
        if (!overflow) {
            cpu->cycles += 2;
            rt_set_lo(&cpu->bx, (uint8_t)rt_shl8(cpu, rt_lo(cpu->bx), 1));
            overflow = rt_jb(cpu);
        }
        if (!overflow) {
            cpu->cycles += 2;
            rt_set_lo(&cpu->bx, ppsdrv_add8(cpu, rt_lo(cpu->bx), rt_hi(cpu->bx)));
            overflow = rt_jb(cpu);
        }
        if (!overflow) {
            cpu->cycles += 3;
            rt_set_lo(&cpu->bx, ppsdrv_add8(cpu, rt_lo(cpu->bx), d));
            overflow = rt_jb(cpu);
        }
        if (overflow) {
            // STC; RET
            cpu->cycles += 2;
            rt_stc(cpu);
            rt_ret(cpu, 0);
            return;
        }
        ppsdrv_poll(cpu, 0x0523);
    }
}

void ppsdrv_052c(CpuState* cpu) {
    // MOV AH,0
    cpu->cycles += 1;
    rt_set_hi(&cpu->ax, 0);
    for (;;) {
        // LODSB; CMP AL,21h; JB (end); CMP AL,","; JZ (end); STOSB; CMP AL,5Ch; JZ;
        // CMP AL,"."; JZ; JMP
        cpu->cycles += 5;
        ppsdrv_lodsb(cpu);
        uint8_t al = rt_lo(cpu->ax);
        ppsdrv_cmp8(cpu, al, 0x21);
        if (rt_jb(cpu) || ppsdrv_cmp8(cpu, al, ',') == 0) break;
        cpu->cycles += 3;
        ppsdrv_stosb(cpu);
        if (ppsdrv_cmp8(cpu, al, 0x5C) == 0) {
            // MOV AH,0; JMP
            cpu->cycles += 2;
            rt_set_hi(&cpu->ax, 0);
            ppsdrv_poll(cpu, 0x0544);
            continue;
        }
        cpu->cycles += 2;
        if (ppsdrv_cmp8(cpu, al, '.') == 0) {
            // MOV AH,1; JMP
            cpu->cycles += 2;
            rt_set_hi(&cpu->ax, 1);
            ppsdrv_poll(cpu, 0x0548);
            continue;
        }
        cpu->cycles += 1;
        ppsdrv_poll(cpu, 0x0540);
    }
    // OR AH,AH; JNZ; MOV AL,"."; STOSB; MOV AX,ES:[BX]; STOSW; MOV AL,ES:[BX+2]; STOSB
    cpu->cycles += 2;
    if (ppsdrv_logic8(cpu, rt_hi(cpu->ax)) == 0) {
        cpu->cycles += 6;
        rt_set_lo(&cpu->ax, '.');
        ppsdrv_stosb(cpu);
        cpu->ax = ppsdrv_read16(cpu, cpu->es, cpu->bx);
        ppsdrv_stosw(cpu);
        rt_set_lo(&cpu->ax, ppsdrv_read8(cpu, cpu->es, (uint16_t)(cpu->bx + 2)));
        ppsdrv_stosb(cpu);
    }
    // MOV AL,0; STOSB; RET
    cpu->cycles += 3;
    rt_set_lo(&cpu->ax, 0);
    ppsdrv_stosb(cpu);
    rt_ret(cpu, 0);
}
