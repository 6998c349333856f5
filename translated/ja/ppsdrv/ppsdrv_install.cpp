// The installation: the options of the command tail, then an install
// without a data file, an install with a file read into the buffer, a load
// into the buffer of a copy already resident, or the removal of that copy;
// with the routines it calls (own command tail, the data file's name and its
// search through the directories of the environment variable PMD, the
// resident-copy check, the number parser).
//
// A transfer to code beyond a short jump's reach is the opposite short jump
// over a near JMP: the JMP is counted where it is taken.
#include "runtime/core/log.h"
#include "translated/ja/ppsdrv/ppsdrv.h"

// MOV DX,msg; MOV AH,09h; INT 21h (DS as it stands, the program's own;
// counted in the caller's block).
static void pps_print(CpuState* cpu, uint16_t msg) {
    cpu->dx = msg;
    rt_set_hi(&cpu->ax, 0x09);
    dos_int(cpu, 0x21);
}

// The error exit at 0571h with the message in DX: MOV AX,CS; MOV DS,AX;
// MOV AH,09h; INT 21h; MOV AX,4C02h; INT 21h.
static void pps_error_exit(CpuState* cpu) {
    cpu->cycles += 6;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    rt_set_hi(&cpu->ax, 0x09);
    dos_int(cpu, 0x21);
    cpu->ax = 0x4C02;
    dos_int(cpu, 0x21);
    rt_continue_at(cpu, 0x057E);
}

// MOV DX,msg; JMP 0571h where the failure is found.
static void pps_exit2(CpuState* cpu, uint16_t msg) {
    cpu->cycles += 2;
    cpu->dx = msg;
    pps_error_exit(cpu);
}

// The near JMP to a stub at 057Eh-059Ah, then the stub: MOV DX,msg; JMP
// 0571h (the backward jump a polling point).
static void pps_exit2_stub(CpuState* cpu, uint16_t msg, uint16_t jump) {
    cpu->cycles += 3;
    cpu->dx = msg;
    ppsdrv_poll(cpu, jump);
    pps_error_exit(cpu);
}

// The read-error exit at 0222h: MOV DX,0242h; MOV AH,09h; INT 21h;
// MOV AX,4C01h; INT 21h. The message is the running program's, also when a
// load into a resident copy left that copy's segment in DS.
static void pps_read_error(CpuState* cpu) {
    cpu->cycles += 5;
    cpu->ds = cpu->cs;
    cpu->dx = PPS_MSG_READ_ERROR;
    rt_set_hi(&cpu->ax, 0x09);
    dos_int(cpu, 0x21);
    cpu->ax = 0x4C01;
    dos_int(cpu, 0x21);
    rt_continue_at(cpu, 0x022E);
}

// An exit with code 0 after its message: MOV DX,msg; MOV AX,CS; MOV DS,AX;
// MOV AH,09h; INT 21h; MOV AX,4C00h; INT 21h.
static void pps_exit0(CpuState* cpu, uint16_t msg, uint16_t next) {
    cpu->cycles += 7;
    cpu->dx = msg;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    rt_set_hi(&cpu->ax, 0x09);
    dos_int(cpu, 0x21);
    cpu->ax = 0x4C00;
    dos_int(cpu, 0x21);
    rt_continue_at(cpu, next);
}

// XOR AX,AX; MOV ES,AX; MOV word ES:[0190h],0103h; MOV ES:[0192h],CS
// (counted in the caller's block).
static void pps_hook_int64(CpuState* cpu) {
    cpu->ax = ppsdrv_logic16(cpu, 0);
    cpu->es = 0;
    ppsdrv_write16(cpu, 0, 0x0190, PPS_INT64_HANDLER);
    ppsdrv_write16(cpu, 0, 0x0192, cpu->cs);
}

// The install with a data file, from the open on.
static void pps_install_file(CpuState* cpu) {
    uint16_t s = cpu->cs;
    // MOV ES,CS:[0867h]; MOV AH,49h; INT 21h; MOV word CS:[01E7h],025Ch;
    // MOV AX,026Ch; CMP byte CS:[022Eh],1; JZ
    cpu->cycles += 7;
    cpu->es = ppsdrv_read16(cpu, s, PPS_ENV_SEGMENT);
    rt_set_hi(&cpu->ax, 0x49);
    dos_int(cpu, 0x21);
    ppsdrv_write16(cpu, s, PPS_DATA_OFFSET, PPS_BUFFER_FILE);
    cpu->ax = 0x026C;
    // The program's own sum is 16-bit, so that a buffer of nearly 64 KB wraps
    // to a few paragraphs and the buffer that INT 64h AH=04h reports would lie
    // in memory the driver does not keep; the carry is kept here.
    uint32_t end = 0x026C;
    if (ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, s, PPS_FIT_FLAG), 1) != 0) {
        // ADD AX,CS:[01E9h]
        cpu->cycles += 1;
        uint16_t size = ppsdrv_read16(cpu, s, PPS_DATA_SIZE);
        end += size;
        cpu->ax = ppsdrv_add16(cpu, cpu->ax, size);
        if (end > 0xFFFF) rt_log("PPSDRV.COM: a buffer of %u bytes: the resident size keeps it whole", (unsigned)size);
    }
    // SHR AX,4; PUSH AX; MOV BX,CS:[022Fh]; MOV CX,FC00h; MOV DX,025Ch;
    // MOV AH,3Fh; JMP 01EBh
    cpu->cycles += 7;
    cpu->ax = rt_shr16(cpu, cpu->ax, 4);
    if (end > 0xFFFF) cpu->ax = (uint16_t)(end >> 4);
    ppsdrv_push16(cpu, cpu->ax);
    cpu->bx = ppsdrv_read16(cpu, s, PPS_FILE_HANDLE);
    cpu->cx = 0xFC00;
    cpu->dx = PPS_BUFFER_FILE;
    rt_set_hi(&cpu->ax, 0x3F);
    ppsdrv_poll(cpu, 0x0349);
    // INT 21h; JC 0222h
    cpu->cycles += 2;
    // After a search through the PMD directories DS is still the environment's
    // segment, and the program's own read would put the file there instead of
    // into the buffer (and take the handle to close and the fit flag from
    // there); the read goes to the driver's own segment.
    if (cpu->ds != s) {
        rt_log("PPSDRV.COM: the data file is read into the driver's segment, not %04x", cpu->ds);
        cpu->ds = s;
    }
    dos_int(cpu, 0x21);
    if (rt_jb(cpu)) {
        pps_read_error(cpu);
        return;
    }
    // PUSH AX; MOV BX,[022Fh]; MOV AH,3Eh; INT 21h; (the vector); MOV DX,0231h;
    // MOV AH,09h; INT 21h; POP AX; SHR AX,4; POP DX; CMP byte [022Eh],1; JNZ
    cpu->cycles += 16;
    ppsdrv_push16(cpu, cpu->ax);
    cpu->bx = ppsdrv_read16(cpu, cpu->ds, PPS_FILE_HANDLE);
    rt_set_hi(&cpu->ax, 0x3E);
    dos_int(cpu, 0x21);
    pps_hook_int64(cpu);
    pps_print(cpu, PPS_MSG_INSTALLED);
    cpu->ax = ppsdrv_pop16(cpu);
    uint16_t read = cpu->ax;
    cpu->ax = rt_shr16(cpu, cpu->ax, 4);
    cpu->dx = ppsdrv_pop16(cpu);
    if (ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, PPS_FIT_FLAG), 1) == 0) {
        // ADD DX,AX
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

// MOV ES,[0867h]; MOV DX,0869h; CALL open_data_file; JNC; JMP (not found).
// Nonzero: the routine ended (the file not found ends the program).
static int pps_open_name(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 3;
    cpu->es = ppsdrv_read16(cpu, cpu->ds, PPS_ENV_SEGMENT);
    cpu->dx = PPS_FILE_NAME;
    if (rt_near_call(cpu, pps_open_data_file, ret)) return 1;
    cpu->cycles += 1;
    if (!rt_jb(cpu)) return 0;
    pps_exit2_stub(cpu, PPS_MSG_NOT_FOUND, 0x058B);
    return 1;
}

// MOV AX,DS; MOV ES,AX; MOV AX,CS; MOV DS,AX; CALL set_psp_tail (ES = the
// PSP). Nonzero: the routine ended.
static int pps_own_tail(CpuState* cpu, uint16_t ret) {
    cpu->cycles += 5;
    cpu->ax = cpu->ds;
    cpu->es = cpu->ax;
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    return rt_near_call(cpu, pps_set_psp_tail, ret);
}

// Load into the resident copy.
static void pps_load_resident(CpuState* cpu) {
    uint16_t s = cpu->cs;
    if (pps_name_from_tail(cpu, 0x0355) || pps_open_name(cpu, 0x035F)) return;
    // MOV AH,04h; INT 64h (DS:DX = the resident copy's buffer, CX = its size);
    // INC CX; MOV BX,CS:[022Fh]; PUSH CX; MOV AH,3Fh; INT 21h; JNC
    cpu->cycles += 8;
    rt_set_hi(&cpu->ax, 0x04);
    dos_int(cpu, 0x64);
    uint16_t size = cpu->cx;
    cpu->cx = ppsdrv_inc16(cpu, cpu->cx);
    cpu->bx = ppsdrv_read16(cpu, s, PPS_FILE_HANDLE);
    ppsdrv_push16(cpu, cpu->cx);
    rt_set_hi(&cpu->ax, 0x3F);
    // The program's own read asks for the size plus one byte into the
    // resident buffer, so that a file that is too large writes one byte past
    // it (into the next program): that byte is put back.
    uint16_t past = (uint16_t)(cpu->dx + size);
    uint8_t beyond = ppsdrv_read8(cpu, cpu->ds, past);
    dos_int(cpu, 0x21);
    if (!rt_jb(cpu) && cpu->ax == cpu->cx) {
        rt_log("PPSDRV.COM: the data file is larger than the resident copy's buffer (%u bytes): the byte past "
               "it is kept",
               (unsigned)size);
        ppsdrv_write8(cpu, cpu->ds, past, beyond);
    }
    if (rt_jb(cpu)) {
        // JMP 0222h
        cpu->cycles += 1;
        ppsdrv_poll(cpu, 0x0375);
        pps_read_error(cpu);
        return;
    }
    // PUSH AX; MOV BX,CS:[022Fh]; MOV AH,3Eh; INT 21h; POP AX; POP CX; CMP AX,CX; JNZ
    cpu->cycles += 8;
    ppsdrv_push16(cpu, cpu->ax);
    cpu->bx = ppsdrv_read16(cpu, s, PPS_FILE_HANDLE);
    rt_set_hi(&cpu->ax, 0x3E);
    dos_int(cpu, 0x21);
    cpu->ax = ppsdrv_pop16(cpu);
    cpu->cx = ppsdrv_pop16(cpu);
    if (ppsdrv_cmp16(cpu, cpu->ax, cpu->cx) == 0) {
        pps_exit2_stub(cpu, PPS_MSG_TOO_LARGE, 0x059A);
        return;
    }
    pps_exit0(cpu, PPS_MSG_LOADED, 0x039B);
}

// A file name given: install with it, or load it into the resident copy.
static void pps_with_file(CpuState* cpu) {
    // DEC SI; CALL check_resident
    cpu->cycles += 2;
    cpu->si = ppsdrv_dec16(cpu, cpu->si);
    RT_NEAR_CALL(cpu, pps_check_resident, 0x02F0);
    // JC (the resident copy)
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        pps_load_resident(cpu);
        return;
    }
    if (pps_name_from_tail(cpu, 0x02FB) || pps_own_tail(cpu, 0x0306) || pps_open_name(cpu, 0x0310)) return;
    pps_install_file(cpu);
}

// No file name: install without one.
static void pps_without_file(CpuState* cpu) {
    // CALL check_resident; JNC; JMP (a copy is resident)
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pps_check_resident, 0x0459);
    cpu->cycles += 1;
    if (rt_jb(cpu)) {
        pps_exit2_stub(cpu, PPS_MSG_NO_FILE_RESIDENT, 0x0586);
        return;
    }
    uint16_t s = cpu->cs;
    // CMP byte [022Eh],1; JNZ; JMP (fit without a file)
    cpu->cycles += 2;
    if (ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, PPS_FIT_FLAG), 1) == 0) {
        pps_exit2_stub(cpu, PPS_MSG_FIT_NO_FILE, 0x0590);
        return;
    }
    if (pps_own_tail(cpu, 0x0473)) return;
    // MOV ES,[0867h]; MOV AH,49h; INT 21h; (the vector); MOV DX,0231h;
    // MOV AH,09h; INT 21h; MOV DX,01EBh; MOV [01E7h],DX; ADD DX,[01E9h];
    // ADD DX,10h; SHR DX,1 (x4); MOV AX,3100h; INT 21h (does not return)
    cpu->cycles += 20;
    cpu->es = ppsdrv_read16(cpu, s, PPS_ENV_SEGMENT);
    rt_set_hi(&cpu->ax, 0x49);
    dos_int(cpu, 0x21);
    pps_hook_int64(cpu);
    pps_print(cpu, PPS_MSG_INSTALLED);
    cpu->dx = PPS_BUFFER_NO_FILE;
    ppsdrv_write16(cpu, s, PPS_DATA_OFFSET, cpu->dx);
    uint16_t size = ppsdrv_read16(cpu, s, PPS_DATA_SIZE);
    cpu->dx = ppsdrv_add16(cpu, cpu->dx, size);
    cpu->dx = ppsdrv_add16(cpu, cpu->dx, 0x10);
    for (int i = 0; i < 4; i++) cpu->dx = rt_shr16(cpu, cpu->dx, 1);
    // The program's own sum is 16-bit: a buffer of nearly 64 KB would wrap to
    // a few paragraphs; the carry is kept here.
    uint32_t end = (uint32_t)PPS_BUFFER_NO_FILE + size + 0x10;
    if (end > 0xFFFF) {
        rt_log("PPSDRV.COM: a buffer of %u bytes: the resident size keeps it whole", (unsigned)size);
        cpu->dx = (uint16_t)(end >> 4);
    }
    cpu->ax = 0x3100;
    dos_int(cpu, 0x21);
}

// Option R: the resident copy removed.
static void pps_remove(CpuState* cpu) {
    // CALL check_resident; JC; JMP (no copy)
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, pps_check_resident, 0x04B0);
    cpu->cycles += 1;
    if (!rt_jb(cpu)) {
        pps_exit2_stub(cpu, PPS_MSG_NOT_RESIDENT, 0x0581);
        return;
    }
    // XOR AX,AX; MOV DS,AX; LDS BX,[0190h]; PUSH DS; LES DX,[BX+5]; XOR AX,AX;
    // MOV DS,AX; MOV [0190h],DX; MOV [0192h],ES; POP ES; MOV AH,49h; INT 21h
    cpu->cycles += 12;
    cpu->ax = ppsdrv_logic16(cpu, 0);
    cpu->bx = ppsdrv_read16(cpu, 0, 0x0190);
    cpu->ds = ppsdrv_read16(cpu, 0, 0x0192);
    ppsdrv_push16(cpu, cpu->ds);
    cpu->dx = ppsdrv_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 5));
    cpu->es = ppsdrv_read16(cpu, cpu->ds, (uint16_t)(cpu->bx + 7));
    cpu->ax = ppsdrv_logic16(cpu, 0);
    cpu->ds = 0;
    ppsdrv_write16(cpu, 0, 0x0190, cpu->dx);
    ppsdrv_write16(cpu, 0, 0x0192, cpu->es);
    cpu->es = ppsdrv_pop16(cpu);
    rt_set_hi(&cpu->ax, 0x49);
    dos_int(cpu, 0x21);
    pps_exit0(cpu, PPS_MSG_REMOVED, 0x04E2);
}

void ppsdrv_025c(CpuState* cpu) {
    // MOV AX,CS; MOV ES,AX; PUSH DS; MOV DS,AX; MOV DX,059Ch; MOV AH,09h; INT 21h;
    // POP DS; MOV AX,[002Ch]; MOV CS:[0867h],AX; MOV SI,0080h; CMP byte [SI],0; JNZ
    cpu->cycles += 13;
    cpu->ax = cpu->cs;
    cpu->es = cpu->ax;
    ppsdrv_push16(cpu, cpu->ds);
    cpu->ds = cpu->ax;
    cpu->dx = PPS_MSG_BANNER;
    rt_set_hi(&cpu->ax, 0x09);
    dos_int(cpu, 0x21);
    cpu->ds = ppsdrv_pop16(cpu);
    uint16_t s = cpu->cs;
    cpu->ax = ppsdrv_read16(cpu, cpu->ds, 0x002C);
    ppsdrv_write16(cpu, s, PPS_ENV_SEGMENT, cpu->ax);
    cpu->si = 0x0080;
    if (ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, cpu->si), 0) == 0) {
        // JMP (no options)
        cpu->cycles += 1;
        pps_without_file(cpu);
        return;
    }
options:
    // INC SI
    cpu->cycles += 1;
    cpu->si = ppsdrv_inc16(cpu, cpu->si);
    for (;;) {
        // CMP byte [SI],20h; JZ (INC SI and the test again)
        cpu->cycles += 2;
        ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, cpu->si), 0x20);
        ppsdrv_poll(cpu, 0x0281);
        if (rt_je(cpu)) goto options;
        // LODSB; CMP AL,20h; JNB; JMP (no more options)
        cpu->cycles += 3;
        ppsdrv_lodsb(cpu);
        uint8_t al = rt_lo(cpu->ax);
        ppsdrv_cmp8(cpu, al, 0x20);
        if (rt_jb(cpu)) {
            cpu->cycles += 1;
            pps_without_file(cpu);
            return;
        }
        // CMP AL,"/"; JZ (option); CMP AL,"-"; JNZ (the file name)
        cpu->cycles += 2;
        if (ppsdrv_cmp8(cpu, al, '/') != 0) {
            cpu->cycles += 2;
            if (ppsdrv_cmp8(cpu, al, '-') != 0) {
                pps_with_file(cpu);
                return;
            }
        }
        // LODSB; CMP AL,"0"; JB (bad option)
        cpu->cycles += 3;
        ppsdrv_lodsb(cpu);
        al = rt_lo(cpu->ax);
        ppsdrv_cmp8(cpu, al, '0');
        if (rt_jb(cpu)) {
            pps_exit2(cpu, PPS_MSG_BAD_OPTION);
            return;
        }
        // CMP AL,"9"; JBE (the size)
        cpu->cycles += 2;
        ppsdrv_cmp8(cpu, al, '9');
        if (rt_jbe(cpu)) {
            // CALL check_resident; JNC; JMP (refused)
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, pps_check_resident, 0x02C2);
            cpu->cycles += 1;
            if (rt_jb(cpu)) {
                pps_exit2_stub(cpu, PPS_MSG_RESIDENT, 0x0595);
                return;
            }
            // DEC SI; CALL parse_number
            cpu->cycles += 2;
            cpu->si = ppsdrv_dec16(cpu, cpu->si);
            RT_NEAR_CALL(cpu, pps_parse_number, 0x02CB);
            // JC (bad size); OR AL,AL; JZ (bad size); CMP AL,3Fh; JBE (the size set)
            cpu->cycles += 1;
            bool bad = rt_jb(cpu);
            if (!bad) {
                cpu->cycles += 2;
                bad = ppsdrv_logic8(cpu, rt_lo(cpu->ax)) == 0;
            }
            if (!bad) {
                cpu->cycles += 2;
                ppsdrv_cmp8(cpu, rt_lo(cpu->ax), 0x3F);
                bad = !rt_jbe(cpu);
            }
            if (bad) {
                pps_exit2(cpu, PPS_MSG_BAD_SIZE);
                return;
            }
            // MOV AH,AL; MOV AL,0; SHL AX,1; SHL AX,1; MOV CS:[01E9h],AX; JMP (the test)
            cpu->cycles += 6;
            cpu->ax = (uint16_t)(rt_lo(cpu->ax) << 8);
            cpu->ax = rt_shl16(cpu, cpu->ax, 1);
            cpu->ax = rt_shl16(cpu, cpu->ax, 1);
            ppsdrv_write16(cpu, s, PPS_DATA_SIZE, cpu->ax);
            ppsdrv_poll(cpu, 0x02EA);
            continue;
        }
        // AND AL,DFh; CMP AL,52h; JNZ; JMP (removal)
        cpu->cycles += 3;
        al = ppsdrv_logic8(cpu, al & 0xDF);
        rt_set_lo(&cpu->ax, al);
        if (ppsdrv_cmp8(cpu, al, 0x52) == 0) {
            cpu->cycles += 1;
            pps_remove(cpu);
            return;
        }
        // CMP AL,46h; JZ (fit)
        cpu->cycles += 2;
        if (ppsdrv_cmp8(cpu, al, 0x46) != 0) {
            pps_exit2(cpu, PPS_MSG_BAD_OPTION);
            return;
        }
        // CALL check_resident; JNC; JMP (refused)
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, pps_check_resident, 0x02B2);
        cpu->cycles += 1;
        if (rt_jb(cpu)) {
            pps_exit2_stub(cpu, PPS_MSG_RESIDENT, 0x0595);
            return;
        }
        // MOV byte CS:[022Eh],1; JMP (the test)
        cpu->cycles += 2;
        ppsdrv_write8(cpu, s, PPS_FIT_FLAG, 1);
        ppsdrv_poll(cpu, 0x02BD);
    }
}

void ppsdrv_039b(CpuState* cpu) {
    // PUSH AX; PUSH SI; PUSH DI; MOV DI,0080h; MOV AL,0Fh; STOSB; MOV SI,0858h
    cpu->cycles += 7;
    ppsdrv_push16(cpu, cpu->ax);
    ppsdrv_push16(cpu, cpu->si);
    ppsdrv_push16(cpu, cpu->di);
    cpu->di = 0x0080;
    rt_set_lo(&cpu->ax, 0x0F);
    ppsdrv_stosb(cpu);
    cpu->si = PPS_PSP_NAME;
    for (;;) {
        // MOVSB; CMP byte [SI-1],0; JNZ
        cpu->cycles += 3;
        ppsdrv_movsb(cpu);
        ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, (uint16_t)(cpu->si - 1)), 0);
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
    ppsdrv_push16(cpu, cpu->ds);
    ppsdrv_push16(cpu, cpu->es);
    cpu->ds = ppsdrv_pop16(cpu);
    cpu->es = ppsdrv_pop16(cpu);
    cpu->bx = cpu->dx;
    // The base name: DX after the last ":" or "\".
    for (;;) {
        // MOV AL,ES:[BX]; INC BX; OR AL,AL; JZ (the end)
        cpu->cycles += 4;
        rt_set_lo(&cpu->ax, ppsdrv_read8(cpu, cpu->es, cpu->bx));
        cpu->bx = ppsdrv_inc16(cpu, cpu->bx);
        uint8_t al = ppsdrv_logic8(cpu, rt_lo(cpu->ax));
        if (al == 0) break;
        // CMP AL,":"; JZ (after it)
        cpu->cycles += 2;
        bool sep = ppsdrv_cmp8(cpu, al, ':') == 0;
        if (!sep) {
            // CMP AL,"\"; JZ (after it); JMP (again)
            cpu->cycles += 2;
            sep = ppsdrv_cmp8(cpu, al, '\\') == 0;
        }
        if (!sep) {
            cpu->cycles += 1;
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
        // CMP byte [SI],0; JNZ (next string)
        cpu->cycles += 2;
        ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, cpu->si), 0);
        ppsdrv_poll(cpu, 0x03FF);
        if (rt_je(cpu)) {
            // STC; RET
            cpu->cycles += 2;
            rt_stc(cpu);
            rt_ret(cpu, 0);
            return;
        }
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
            // CMP byte [SI],0; JZ (copied)
            cpu->cycles += 2;
            if (ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, cpu->si), 0) == 0) break;
            // LODSB; CMP AL,";"; JZ (copied)
            cpu->cycles += 3;
            ppsdrv_lodsb(cpu);
            uint8_t al = rt_lo(cpu->ax);
            if (ppsdrv_cmp8(cpu, al, ';') == 0) break;
            // MOV CS:[DI],AL; INC DI; JMP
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
        // POP BX; PUSH DS; PUSH ES; PUSH BX; PUSH SI; MOV AX,CS; MOV DS,AX;
        // MOV DX,08E9h; MOV AX,3D00h; INT 21h; POP SI; POP BX; POP ES; POP DS;
        // JNC (opened)
        cpu->cycles += 15;
        cpu->bx = ppsdrv_pop16(cpu);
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
        // CMP byte [SI],0; JNZ (next directory)
        cpu->cycles += 2;
        ppsdrv_cmp8(cpu, ppsdrv_read8(cpu, cpu->ds, cpu->si), 0);
        ppsdrv_poll(cpu, 0x044D);
        if (rt_je(cpu)) {
            // STC; RET
            cpu->cycles += 2;
            rt_stc(cpu);
            rt_ret(cpu, 0);
            return;
        }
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
        cpu->cycles += 3;
        ppsdrv_lodsb(cpu);
        uint8_t d = ppsdrv_sub8(cpu, rt_lo(cpu->ax), 0x30);
        rt_set_lo(&cpu->ax, d);
        bool end = rt_jb(cpu);
        if (!end) {
            cpu->cycles += 2;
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
            cpu->cycles += 2;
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
        cpu->cycles += 1;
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
        cpu->cycles += 3;
        ppsdrv_lodsb(cpu);
        uint8_t al = rt_lo(cpu->ax);
        ppsdrv_cmp8(cpu, al, 0x21);
        if (rt_jb(cpu)) break;
        cpu->cycles += 2;
        if (ppsdrv_cmp8(cpu, al, ',') == 0) break;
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
