// The file layer: the open that tries every drive letter and asks for the
// disk when none has the file, the read-ahead byte reader, the plain body
// reader in 32 KB pieces and the unpacker of the program's LZSS files, the
// close; and the whole-file load on top of them.
#include <string.h>

#include "runtime/core/log.h"
#include "runtime/dos/files.h"
#include "translated/ja/jo/jo.h"

// The file-layer variables lie in the data segment; the routines reach them
// there whatever DS holds.

// The cut-load log. An area load names its area; jo_read_file notes the
// size its seek found (0: none found); jo_load_file then compares.
static const char* area_load;
static uint32_t opened_size;
static uint16_t opened_unpacked;
enum { CUT_ROWS = 32, CUT_NAME = 16 };
static char cut_logged[CUT_ROWS][CUT_NAME];
static int cut_count;

void jo_note_area_load(const char* area) { area_load = area; }
void jo_cut_log_reset() {
    cut_count = 0;
    area_load = nullptr;
}

JoOnceLogs jo_once_logs;
void jo_once_logs_reset() { jo_once_logs = JoOnceLogs{}; }

// The name of the open file (the path without its letter and colon).
static void opened_name(CpuState* cpu, char* name) {
    int i = 0;
    for (; i < 13; i++) {
        uint8_t c = jo_dvar8(cpu, (uint16_t)(JO_PATH + 2 + i));
        if (c < 0x20 || c > 0x7E) break;
        name[i] = (char)c;
    }
    name[i] = 0;
}

// The running program's file ("JO.EXE" or "en/JO.EXE"), which the log
// lines name.
static const char* program_file(const CpuState* cpu) {
    return cpu->module && cpu->module->name ? cpu->module->name : "JO.EXE";
}

// After the body's read (AX = last piece, DX = whole pieces): a plain file
// longer than what was read, or a packed one whose unpacking stopped at the
// limit, is logged once per name; the game goes on with the part it has.
static void log_cut(CpuState* cpu, const char* area) {
    int packed = jo_dvar8(cpu, JO_FILE_PACKED) == 1;
    // Both forms: DX pieces of 8000h bytes, then AX bytes.
    uint32_t read = (uint32_t)cpu->dx * 0x8000u + cpu->ax;
    if (packed ? jo_dvar8(cpu, JO_LZSS_SUSPENDED) == 0 : opened_size <= read) return;
    char name[CUT_NAME];
    opened_name(cpu, name);
    for (int i = 0; i < cut_count; i++)
        if (strcmp(cut_logged[i], name) == 0) return;
    if (cut_count < CUT_ROWS) memcpy(cut_logged[cut_count++], name, sizeof name);
    const char* program = program_file(cpu);
    if (packed)
        rt_log("%s: %s was cut to its first %u bytes by the limit of the %s; the packed file "
               "unpacks to %u bytes, the rest is not loaded",
               program, name, (unsigned)read, area, (unsigned)opened_unpacked);
    else
        rt_log("%s: %s was cut to its first %u bytes by the limit of the %s; the file holds %u "
               "bytes, the rest is not loaded",
               program, name, (unsigned)read, area, (unsigned)opened_size);
}

// MOV CS:[08F6h],AX; MOV CS:[08F8h],DX; POP DX; POP DS; CALL jo_close_file;
// RET: the end of a whole-file load (0F76h), which the plane load reaches
// too. The caller pushed DS and DX.
static void load_tail(CpuState* cpu) {
    cpu->cycles += 5;
    jo_cs_put16(cpu, JO_LOAD_LAST, cpu->ax);
    jo_cs_put16(cpu, JO_LOAD_CHUNKS, cpu->dx);
    cpu->dx = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    RT_NEAR_CALL(cpu, jo_close_file, 0x0F84);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_read_tiles: the file named at DS:DX into the four planes at 3E80h
// (4000h bytes each, one LZSS stream or four parts of a plain file), then
// the end of jo_load_file, whose registers it leaves (AX = the last read's
// count, DS:DX the name).
void jo_0f1b(CpuState* cpu) {
    static const uint16_t planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};
    static const uint16_t body_ret[4] = {0x0F31, 0x0F3F, 0x0F4D, 0x0F5B};
    // CALL jo_save_load_request
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_save_load_request, 0x0F1E);
    // CALL jo_read_file
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_read_file, 0x0F21);
    // PUSH DS; PUSH DX
    cpu->cycles += 2;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->dx);
    for (int p = 0; p < 4; p++) {
        // MOV AX,plane; MOV DS,AX; MOV DX,3E80h; MOV CX,4000h; CALL jo_read_body
        cpu->cycles += 5;
        cpu->ax = planes[p];
        cpu->ds = cpu->ax;
        cpu->dx = 0x3E80;
        cpu->cx = 0x4000;
        RT_NEAR_CALL(cpu, jo_read_body, body_ret[p]);
    }
    // JMP SHORT 0F76h
    cpu->cycles += 1;
    load_tail(cpu);
}

// jo_load_file: the file named at DS:DX into ES:BX with the limit CX; AX =
// jo_load_last, the whole pieces in jo_load_chunks; all others kept. The
// carry of the open is not tested.
void jo_0f68(CpuState* cpu) {
    const char* area = area_load;
    area_load = nullptr;
    // CALL jo_read_file
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_read_file, 0x0F6B);
    // PUSH DS; PUSH DX; PUSH ES; POP DS; MOV DX,BX; NOP; NOP; CALL jo_read_body
    cpu->cycles += 8;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->es);
    cpu->ds = jo_pop16(cpu);
    cpu->dx = cpu->bx;
    RT_NEAR_CALL(cpu, jo_read_body, 0x0F76);
    if (area) log_cut(cpu, area);
    load_tail(cpu);
}

// Reached from jo_read_file when no drive letter had the file: the disk
// message, then the open from the start with the request's registers.
void jo_0f85(CpuState* cpu) {
    // CALL jo_disk_message
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_disk_message, 0x0F88);
    // JMP jo_read_file
    cpu->cycles += 1;
    RT_TAIL(cpu, jo_read_file);
}

// MOV AH,09h; INT 21h with DS:DX set: a "$"-ended text on the console.
static void print_dx(CpuState* cpu) {
    rt_set_ah(cpu, 0x09);
    dos_int(cpu, 0x21);
}

// jo_disk_message: asks for the disk of the file being opened (its letter
// from jo_load_disk) with the graphics screen hidden, waits for button 1 or
// 2 (jo_input keeps only those two bits meanwhile), and returns with DX,
// DS, BX, ES, CX of the request.
void jo_0fd5(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX; MOV AH,09h;
    // MOV DX,A2D7h; INT 21h; CMP byte CS:[0F67h],0; JNZ (the disk's letter)
    cpu->cycles += 8;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->dx = JO_TEXT_SETUP;
    print_dx(cpu);
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_cs8(cpu, JO_LOAD_DISK), 0);
    if (rt_je(cpu)) {
        // MOV DX,0229h; JMP SHORT (the print)
        cpu->cycles += 2;
        cpu->dx = JO_TEXT_NO_DISK;
    } else {
        // MOV AH,09h; MOV DX,00EDh; INT 21h; MOV AL,CS:[0F67h]; XOR AH,AH;
        // ADD AX,825Fh; XCHG AH,AL; MOV [0171h],AX; MOV DX,0171h: the
        // full-width capital letter of the disk
        cpu->cycles += 3;
        cpu->dx = JO_TEXT_DISK;
        print_dx(cpu);
        cpu->cycles += 6;
        rt_set_al(cpu, jo_cs8(cpu, JO_LOAD_DISK));
        rt_set_ah(cpu, rt_flags_szp8(cpu, 0));
        cpu->ax = rt_flags_add16(cpu, cpu->ax, 0x825F);
        cpu->ax = (uint16_t)(cpu->ax << 8 | cpu->ax >> 8);
        jo_put16(cpu, JO_TEXT_DISK_LETTER, cpu->ax);
        cpu->dx = JO_TEXT_DISK_LETTER;
    }
    // MOV AH,09h; INT 21h; MOV AH,41h; INT 18h (the graphics screen hidden);
    // ten NOPs
    cpu->cycles += 2;
    print_dx(cpu);
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x41);
    dos_int(cpu, 0x18);
    cpu->cycles += 10;
    do {
        // CALL jo_read_input
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_read_input, 0x101E);
        // CALL jo_flush_keys
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_flush_keys, 0x1021);
        // AND word [2A90h],30h; JZ (the wait)
        cpu->cycles += 2;
        jo_put16(cpu, JO_INPUT, rt_flags_szp16(cpu, (uint16_t)(jo_var16(cpu, JO_INPUT) & 0x0030)));
        jo_poll(cpu, 0x1026);
    } while (rt_je(cpu));
    // MOV AH,09h; MOV DX,A2D7h; INT 21h; MOV AH,40h; INT 18h (shown again);
    // POP ES; POP DS; POPA; MOV DX,CS:[0F5Dh]; MOV DS,CS:[0F5Fh];
    // MOV BX,CS:[0F61h]; MOV ES,CS:[0F63h]; MOV CX,CS:[0F65h]; RET
    cpu->cycles += 3;
    cpu->dx = JO_TEXT_SETUP;
    print_dx(cpu);
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x40);
    dos_int(cpu, 0x18);
    cpu->cycles += 9;
    jo_restore_all(cpu);
    cpu->dx = jo_cs16(cpu, JO_LOAD_REQUEST);
    cpu->ds = jo_cs16(cpu, JO_LOAD_REQUEST + 2);
    cpu->bx = jo_cs16(cpu, JO_LOAD_REQUEST + 4);
    cpu->es = jo_cs16(cpu, JO_LOAD_REQUEST + 6);
    cpu->cx = jo_cs16(cpu, JO_LOAD_REQUEST + 8);
    rt_ret(cpu, 0);
}

// The name whose open failed on every letter, for the log (the path
// without its letter and colon; at most 12 characters).
static void log_missing(CpuState* cpu) {
    char name[16];
    int i = 0;
    for (; i < 13; i++) {
        uint8_t c = jo_dvar8(cpu, (uint16_t)(JO_PATH + 2 + i));
        if (!c) break;
        name[i] = (char)c;
    }
    name[i] = 0;
    dos_log_missing_file(program_file(cpu), name);
}

// MOV AX,42xxh; XOR CX,CX; XOR DX,DX; INT 21h (BX = the handle): a seek by
// CX:DX = 0 from the start or the end.
static void seek_zero(CpuState* cpu, uint16_t ax) {
    cpu->ax = ax;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = rt_flags_szp16(cpu, 0);
    dos_int(cpu, 0x21);
}

// jo_read_file: opens the JoFileName at DS:DX (ES:BX and CX only recorded)
// from the current drive's letter on through every letter; when none has
// it, the disk message and the open again from the start. Measures the file
// and recognises the packed form ("LZ" 1Ah): CF clear, all registers kept;
// CF set when a size or position query fails or a packed file ends inside
// its header (jo_file_packed then keeps what the previous file left).
void jo_1050(CpuState* cpu) {
    // CALL jo_save_load_request
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_save_load_request, 0x1053);
    // PUSH SI; PUSHA; PUSH DS; PUSH ES; MOV SI,DX; MOV DI,00C0h;
    // MOV AX,L+06E7h; MOV ES,AX; MOV AL,[SI]; MOV CS:[0F67h],AL; INC SI;
    // MOV AH,19h; INT 21h; ADD AL,41h; MOV AH,3Ah; STOSW (the current
    // drive's letter and the colon); three NOPs
    cpu->cycles += 13;
    jo_push16(cpu, cpu->si);
    jo_save_all(cpu);
    cpu->si = cpu->dx;
    cpu->di = JO_PATH;
    cpu->ax = jo_data_seg(cpu);
    cpu->es = cpu->ax;
    rt_set_al(cpu, jo_var8(cpu, cpu->si));
    jo_cs_put8(cpu, JO_LOAD_DISK, rt_al(cpu));
    cpu->si = rt_flags_inc16(cpu, cpu->si);
    rt_set_ah(cpu, 0x19);
    dos_int(cpu, 0x21);
    cpu->cycles += 6;
    rt_set_al(cpu, rt_flags_add8(cpu, rt_al(cpu), 0x41));
    rt_set_ah(cpu, ':');
    jo_stosw(cpu);
    do {
        // LODSB; STOSB; OR AL,AL; JNZ (the copy)
        cpu->cycles += 4;
        jo_lodsb(cpu);
        jo_stosb(cpu);
        rt_set_al(cpu, rt_flags_szp8(cpu, rt_al(cpu)));
        jo_poll(cpu, 0x1078);
    } while (!rt_je(cpu));
    // POP ES; POP DS; POPA
    cpu->cycles += 3;
    jo_restore_all(cpu);
    for (;;) {
        // PUSH DS; PUSH AX; PUSH BX; PUSH CX; PUSH DX; MOV DX,00C0h;
        // PUSH L+06E7h; POP DS; MOV AX,3D00h; INT 21h; MOV CS:[08FAh],AX;
        // POP DX; POP CX; POP BX; POP AX; JNC (opened)
        cpu->cycles += 10;
        jo_push16(cpu, cpu->ds);
        jo_push16(cpu, cpu->ax);
        jo_push16(cpu, cpu->bx);
        jo_push16(cpu, cpu->cx);
        jo_push16(cpu, cpu->dx);
        cpu->dx = JO_PATH;
        jo_push16(cpu, jo_data_seg(cpu));
        cpu->ds = jo_pop16(cpu);
        cpu->ax = 0x3D00;
        dos_int(cpu, 0x21);
        cpu->cycles += 6;
        jo_cs_put16(cpu, JO_FILE_HANDLE, cpu->ax);
        cpu->dx = jo_pop16(cpu);
        cpu->cx = jo_pop16(cpu);
        cpu->bx = jo_pop16(cpu);
        cpu->ax = jo_pop16(cpu);
        if (!rt_jb(cpu)) break;
        // PUSH AX; MOV AH,19h; INT 21h; OR AL,AL; JNZ; MOV AL,1Ah: the stop
        // letter, that of the drive before the current one ("Z" before "A")
        cpu->cycles += 3;
        jo_push16(cpu, cpu->ax);
        rt_set_ah(cpu, 0x19);
        dos_int(cpu, 0x21);
        cpu->cycles += 2;
        rt_set_al(cpu, rt_flags_szp8(cpu, rt_al(cpu)));
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            rt_set_al(cpu, 0x1A);
        }
        // ADD AL,40h; MOV SI,00C0h; CMP AL,[SI]; POP AX; JE (every letter
        // tried)
        cpu->cycles += 5;
        rt_set_al(cpu, rt_flags_add8(cpu, rt_al(cpu), 0x40));
        cpu->si = JO_PATH;
        rt_flags_cmp8(cpu, rt_al(cpu), jo_var8(cpu, cpu->si));
        cpu->ax = jo_pop16(cpu);
        if (rt_je(cpu)) {
            // The log names the file once, so the user sees why the game
            // waits. POP DS; POP SI; JMP 0F85h
            log_missing(cpu);
            cpu->cycles += 3;
            cpu->ds = jo_pop16(cpu);
            cpu->si = jo_pop16(cpu);
            jo_poll(cpu, 0x10BE);
            RT_TAIL(cpu, jo_0f85);
            return;
        }
        // INC byte [SI]; CMP byte [SI],5Bh; JNE; MOV byte [SI],41h
        cpu->cycles += 3;
        jo_put8(cpu, cpu->si, rt_flags_inc8(cpu, jo_var8(cpu, cpu->si)));
        rt_flags_cmp8(cpu, jo_var8(cpu, cpu->si), 0x5B);
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            jo_put8(cpu, cpu->si, 'A');
        }
        // POP DS; NOP; NOP; JMP (the open)
        cpu->cycles += 4;
        cpu->ds = jo_pop16(cpu);
        jo_poll(cpu, 0x10BA);
    }
    // POP DS; POP SI; PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX;
    // MOV ES,AX; MOV word [0568h],0; MOV BX,CS:[08FAh]; the seek to the end;
    // JC (the end)
    cpu->cycles += 14;
    cpu->ds = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    jo_put16(cpu, JO_READ_LEFT, 0);
    cpu->bx = jo_cs16(cpu, JO_FILE_HANDLE);
    opened_size = 0;
    seek_zero(cpu, 0x4202);
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto end;
    // MOV [056Ch],DX; MOV [056Ah],AX; the seek to the start; JC (the end)
    cpu->cycles += 6;
    opened_size = ((uint32_t)cpu->dx << 16) | cpu->ax;
    jo_put16(cpu, JO_FILE_LEFT + 2, cpu->dx);
    jo_put16(cpu, JO_FILE_LEFT, cpu->ax);
    seek_zero(cpu, 0x4200);
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto end;
    {
        // The signature: four NOPs; CALL jo_read_byte, then CMP AL,sig;
        // JNE (plain); CALL jo_read_byte twice more.
        static const uint8_t sig[3] = {'L', 'Z', 0x1A};
        static const uint16_t byte_ret[3] = {0x10FC, 0x1103, 0x110A};
        cpu->cycles += 4;
        for (int i = 0; i < 3; i++) {
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, jo_read_byte, byte_ret[i]);
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, rt_al(cpu), sig[i]);
            if (!rt_je(cpu)) {
                // MOV AX,4200h; XOR CX,CX; XOR DX,DX; INT 21h; MOV AL,0
                cpu->cycles += 4;
                seek_zero(cpu, 0x4200);
                cpu->cycles += 1;
                rt_set_al(cpu, 0);
                goto flag;
            }
        }
    }
    // CALL jo_read_word
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_read_word, 0x1111);
    opened_unpacked = cpu->ax;  // the header's unpacked length, for the cut-load log
    // JC (the end); CALL jo_read_word
    cpu->cycles += 2;
    if (rt_jb(cpu)) goto end;
    RT_NEAR_CALL(cpu, jo_read_word, 0x1116);
    // JC (the end)
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto end;
    // MOV byte [2580h],0; MOV DI,156Fh; MOV CX,0FEEh; XOR AX,AX; SHR CX,1;
    // REP STOSW; RCL CX,1; REP STOSB (the ring's first 0FEEh bytes cleared);
    // MOV AL,1; JMP SHORT (the flag)
    cpu->cycles += 10;
    jo_put8(cpu, JO_LZSS_SUSPENDED, 0);
    cpu->di = JO_LZSS_RING;
    cpu->cx = 0x0FEE;
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->cx = rt_shr16(cpu, cpu->cx, 1);
    rt_rep_stosw(cpu);
    cpu->cx = rt_rcl16(cpu, cpu->cx, 1);
    rt_rep_stosb(cpu);
    rt_set_al(cpu, 1);
flag:
    // MOV [156Eh],AL; CLC
    cpu->cycles += 2;
    jo_put8(cpu, JO_FILE_PACKED, rt_al(cpu));
    rt_clc(cpu);
end:
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_read_body: the open file's body to DS:DX with the limit CX (FFFFh =
// none): unpacked when packed, else read in 32 KB pieces, DS going 800h
// further per piece. AX = bytes of the last piece, DX = whole pieces; BX,
// CX, SI, DI and BP kept; after a plain read DS is the last piece's.
void jo_1145(CpuState* cpu) {
    // PUSH AX; PUSH DS; MOV AX,L+06E7h; MOV DS,AX; CMP byte [156Eh],1;
    // POP DS; POP AX; JNE (plain)
    cpu->cycles += 8;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->ds);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_FILE_PACKED), 1);
    cpu->ds = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    if (rt_je(cpu)) {
        // CALL jo_lzss_decode
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_lzss_decode, 0x1158);
        // RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // PUSH BX; PUSH CX; PUSH DI; PUSH BP; XOR DI,DI; MOV CS:[08F6h],CX
    cpu->cycles += 6;
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->di);
    jo_push16(cpu, cpu->bp);
    cpu->di = rt_flags_szp16(cpu, 0);
    jo_cs_put16(cpu, JO_LOAD_LAST, cpu->cx);
    for (;;) {
        // MOV CX,CS:[08F6h]; TEST CH,80h; JZ (the read); MOV CX,8000h
        cpu->cycles += 3;
        cpu->cx = jo_cs16(cpu, JO_LOAD_LAST);
        rt_flags_szp8(cpu, (uint8_t)(rt_ch(cpu) & 0x80));
        if (!rt_je(cpu)) {
            cpu->cycles += 1;
            cpu->cx = 0x8000;
        }
        // MOV BP,DX; MOV BX,CS:[08FAh]; MOV AH,3Fh; INT 21h; CMP AX,8000h;
        // JNE (the end)
        cpu->cycles += 4;
        cpu->bp = cpu->dx;
        cpu->bx = jo_cs16(cpu, JO_FILE_HANDLE);
        rt_set_ah(cpu, 0x3F);
        dos_int(cpu, 0x21);
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->ax, 0x8000);
        if (!rt_je(cpu)) break;
        // INC DI; MOV BX,DS; ADD BX,0800h; MOV DS,BX; MOV DX,BP;
        // CMP word CS:[08F6h],FFFFh; JNE (the lowering)
        cpu->cycles += 7;
        cpu->di = rt_flags_inc16(cpu, cpu->di);
        cpu->bx = rt_flags_add16(cpu, cpu->ds, 0x0800);
        cpu->ds = cpu->bx;
        cpu->dx = cpu->bp;
        rt_flags_cmp16(cpu, jo_cs16(cpu, JO_LOAD_LAST), 0xFFFF);
        if (rt_je(cpu)) {
            // NOP; JMP (the piece)
            cpu->cycles += 2;
            jo_poll(cpu, 0x1195);
        } else {
            // SUB word CS:[08F6h],8000h; JMP (the piece)
            cpu->cycles += 2;
            jo_cs_put16(cpu, JO_LOAD_LAST, rt_flags_sub16(cpu, jo_cs16(cpu, JO_LOAD_LAST), 0x8000));
            jo_poll(cpu, 0x119E);
        }
    }
    // MOV DX,DI; POP BP; POP DI; POP CX; POP BX; RET
    cpu->cycles += 6;
    cpu->dx = cpu->di;
    cpu->bp = jo_pop16(cpu);
    cpu->di = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_close_file: closes jo_file_handle unless it is 0, and clears it; all
// registers kept.
void jo_11a7(CpuState* cpu) {
    // PUSH AX; PUSH BX; PUSH CX; PUSH DX; MOV BX,CS:[08FAh]; OR BX,BX;
    // JZ (the end)
    cpu->cycles += 7;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->dx);
    cpu->bx = rt_flags_szp16(cpu, jo_cs16(cpu, JO_FILE_HANDLE));
    if (!rt_je(cpu)) {
        // MOV AH,3Eh; INT 21h; MOV word CS:[08FAh],0
        cpu->cycles += 2;
        rt_set_ah(cpu, 0x3E);
        dos_int(cpu, 0x21);
        cpu->cycles += 1;
        jo_cs_put16(cpu, JO_FILE_HANDLE, 0);
    }
    // POP DX; POP CX; POP BX; POP AX; RET
    cpu->cycles += 5;
    cpu->dx = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_save_load_request: DX, DS, BX, ES and CX into jo_load_request.
void jo_11c5(CpuState* cpu) {
    // MOV CS:[0F5Dh],DX; MOV CS:[0F5Fh],DS; MOV CS:[0F61h],BX;
    // MOV CS:[0F63h],ES; MOV CS:[0F65h],CX; RET
    cpu->cycles += 6;
    jo_cs_put16(cpu, JO_LOAD_REQUEST, cpu->dx);
    jo_cs_put16(cpu, JO_LOAD_REQUEST + 2, cpu->ds);
    jo_cs_put16(cpu, JO_LOAD_REQUEST + 4, cpu->bx);
    jo_cs_put16(cpu, JO_LOAD_REQUEST + 6, cpu->es);
    jo_cs_put16(cpu, JO_LOAD_REQUEST + 8, cpu->cx);
    rt_ret(cpu, 0);
}

// jo_read_word: AX = the next two bytes, low first; CF when a read failed
// (the second is not tried after a failed first).
void jo_11df(CpuState* cpu) {
    // CALL jo_read_byte
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_read_byte, 0x11E2);
    // JC (the end)
    cpu->cycles += 1;
    if (!rt_jb(cpu)) {
        // MOV AH,AL; CALL jo_read_byte
        cpu->cycles += 2;
        rt_set_ah(cpu, rt_al(cpu));
        RT_NEAR_CALL(cpu, jo_read_byte, 0x11E9);
        // XCHG AH,AL
        cpu->cycles += 1;
        cpu->ax = (uint16_t)(cpu->ax << 8 | cpu->ax >> 8);
    }
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_read_byte: AL = the next byte through the 4096-byte read-ahead buffer,
// CF clear; AL = 0 and CF at the end of the file or on a read error. AH and
// all other registers kept.
void jo_11ec(CpuState* cpu) {
    // PUSH DS; MOV CS:[125Ch],AH; MOV AX,L+06E7h; MOV DS,AX; MOV AX,[0568h];
    // OR AX,AX; JNZ (the take)
    cpu->cycles += 7;
    jo_push16(cpu, cpu->ds);
    jo_cs_put8(cpu, JO_SAVED_AH, rt_ah(cpu));
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->ax = rt_flags_szp16(cpu, jo_var16(cpu, JO_READ_LEFT));
    if (rt_je(cpu)) {
        // PUSH BX; PUSH CX; PUSH DX; MOV AX,[056Ah]; OR AX,[056Ch];
        // JNZ (the refill)
        cpu->cycles += 6;
        jo_push16(cpu, cpu->bx);
        jo_push16(cpu, cpu->cx);
        jo_push16(cpu, cpu->dx);
        cpu->ax = rt_flags_szp16(cpu, (uint16_t)(jo_var16(cpu, JO_FILE_LEFT) | jo_var16(cpu, JO_FILE_LEFT + 2)));
        if (rt_je(cpu)) {
            // STC; JMP SHORT (the pops)
            cpu->cycles += 2;
            rt_stc(cpu);
        } else {
            // MOV BX,CS:[08FAh]; MOV CX,1000h; MOV DX,056Eh;
            // MOV word [0566h],056Eh; MOV AH,3Fh; INT 21h; JC (the pops)
            cpu->cycles += 6;
            cpu->bx = jo_cs16(cpu, JO_FILE_HANDLE);
            cpu->cx = 0x1000;
            cpu->dx = JO_READ_BUFFER;
            jo_put16(cpu, JO_READ_POS, JO_READ_BUFFER);
            rt_set_ah(cpu, 0x3F);
            dos_int(cpu, 0x21);
            cpu->cycles += 1;
            if (!rt_jb(cpu)) {
                // MOV [0568h],AX; SUB [056Ah],AX; SBB word [056Ch],0
                cpu->cycles += 3;
                jo_put16(cpu, JO_READ_LEFT, cpu->ax);
                jo_put16(cpu, JO_FILE_LEFT, rt_flags_sub16(cpu, jo_var16(cpu, JO_FILE_LEFT), cpu->ax));
                jo_put16(cpu, JO_FILE_LEFT + 2, rt_flags_sbb16(cpu, jo_var16(cpu, JO_FILE_LEFT + 2), 0));
            }
        }
        // POP DX; POP CX; POP BX; JNC (the take)
        cpu->cycles += 4;
        cpu->dx = jo_pop16(cpu);
        cpu->cx = jo_pop16(cpu);
        cpu->bx = jo_pop16(cpu);
        if (rt_jb(cpu)) {
            // MOV AL,0; JMP SHORT (the end)
            cpu->cycles += 2;
            rt_set_al(cpu, 0);
            goto end;
        }
    }
    // DEC AX; MOV [0568h],AX; PUSH SI; CLD; MOV SI,[0566h]; LODSB;
    // MOV [0566h],SI; POP SI
    cpu->cycles += 8;
    cpu->ax = rt_flags_dec16(cpu, cpu->ax);
    jo_put16(cpu, JO_READ_LEFT, cpu->ax);
    jo_push16(cpu, cpu->si);
    rt_cld(cpu);
    cpu->si = jo_var16(cpu, JO_READ_POS);
    jo_lodsb(cpu);
    jo_put16(cpu, JO_READ_POS, cpu->si);
    cpu->si = jo_pop16(cpu);
end:
    // MOV AH,CS:[125Ch]; POP DS; RET
    cpu->cycles += 3;
    rt_set_ah(cpu, jo_cs8(cpu, JO_SAVED_AH));
    cpu->ds = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The unpacker. Registers carry its state: AL the byte, BX the ring's write
// position, CX the bytes left of a copy, DX the flag word (FF00h + the flag
// byte, shifted right once per item), SI the ring's copy position, ES:DI
// the output, BP the bytes still allowed (FFFFh: no limit).

// MOV [BX+156Fh],AL; INC BX; AND BX,0FFFh: a byte into the ring.
static void ring_put(CpuState* cpu) {
    jo_put8(cpu, (uint16_t)(cpu->bx + JO_LZSS_RING), rt_al(cpu));
    cpu->bx = rt_flags_inc16(cpu, cpu->bx);
    cpu->bx = rt_flags_szp16(cpu, (uint16_t)(cpu->bx & 0x0FFF));
}

// The output of AL: to ES:DI (ES 1000h further when DI wraps), counted,
// and the limit. Nonzero when the limit is reached: MOV byte [2581h],
// in_match; JMP SHORT (the suspension), which the caller takes.
static int output(CpuState* cpu, uint8_t in_match) {
    // STOSB; OR DI,DI; JNZ (the count)
    cpu->cycles += 3;
    jo_stosb(cpu);
    cpu->di = rt_flags_szp16(cpu, cpu->di);
    if (rt_je(cpu)) {
        // PUSH AX; MOV AX,ES; ADD AX,1000h; MOV ES,AX; POP AX
        cpu->cycles += 5;
        jo_push16(cpu, cpu->ax);
        cpu->ax = rt_flags_add16(cpu, cpu->es, 0x1000);
        cpu->es = cpu->ax;
        cpu->ax = jo_pop16(cpu);
    }
    // ADD word [0562h],1; ADC word [0564h],0; CMP BP,FFFFh; JE (on)
    cpu->cycles += 4;
    jo_put16(cpu, JO_LZSS_COUNT, rt_flags_add16(cpu, jo_var16(cpu, JO_LZSS_COUNT), 1));
    jo_put16(cpu, JO_LZSS_COUNT + 2, rt_flags_adc16(cpu, jo_var16(cpu, JO_LZSS_COUNT + 2), 0));
    rt_flags_cmp16(cpu, cpu->bp, 0xFFFF);
    if (rt_je(cpu)) return 0;
    // DEC BP; JNZ (on)
    cpu->cycles += 2;
    cpu->bp = rt_flags_dec16(cpu, cpu->bp);
    if (!rt_je(cpu)) return 0;
    cpu->cycles += 2;
    jo_put8(cpu, JO_LZSS_IN_MATCH, in_match);
    return 1;
}

// jo_lzss_decode: unpacks the open packed file to DS:DX with the limit CX,
// resuming a suspended unpacking first. DX = count >> 15, AX = count AND
// 7FFFh (count = bytes output by this call); all others kept; the flags as
// the unpacking stopped (CF set at the end of the file).
void jo_125d(CpuState* cpu) {
    // CLD; PUSH DS; PUSH ES; PUSHA; XOR AX,AX; PUSH DS; POP ES; MOV DI,DX;
    // MOV DX,L+06E7h; MOV DS,DX; MOV [0564h],AX; MOV [0562h],AX; MOV BP,CX;
    // CMP byte [2580h],1; JNE (fresh)
    cpu->cycles += 15;
    rt_cld(cpu);
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->es);
    rt_pusha(cpu);
    cpu->ax = rt_flags_szp16(cpu, 0);
    jo_push16(cpu, cpu->ds);
    cpu->es = jo_pop16(cpu);
    cpu->di = cpu->dx;
    cpu->dx = jo_data_seg(cpu);
    cpu->ds = cpu->dx;
    jo_put16(cpu, JO_LZSS_COUNT + 2, cpu->ax);
    jo_put16(cpu, JO_LZSS_COUNT, cpu->ax);
    cpu->bp = cpu->cx;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_LZSS_SUSPENDED), 1);
    if (rt_je(cpu)) {
        // MOV byte [2580h],0; MOV AX,[0558h]; MOV BX,[055Ah]; MOV CX,[055Ch];
        // MOV DX,[055Eh]; MOV SI,[0560h]; CMP byte [2581h],0; JNE (in a copy)
        cpu->cycles += 8;
        jo_put8(cpu, JO_LZSS_SUSPENDED, 0);
        cpu->ax = jo_var16(cpu, JO_LZSS_SAVED);
        cpu->bx = jo_var16(cpu, JO_LZSS_SAVED + 2);
        cpu->cx = jo_var16(cpu, JO_LZSS_SAVED + 4);
        cpu->dx = jo_var16(cpu, JO_LZSS_SAVED + 6);
        cpu->si = jo_var16(cpu, JO_LZSS_SAVED + 8);
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_LZSS_IN_MATCH), 0);
        // JMP SHORT (after a literal), or JMP NEAR (the copy's ring byte)
        cpu->cycles += 1;
        if (rt_je(cpu)) goto after_literal;
        goto match_ring;
    }
    // MOV BX,0FEEh; XOR DX,DX; three NOPs
    cpu->cycles += 5;
    cpu->bx = 0x0FEE;
    cpu->dx = rt_flags_szp16(cpu, 0);
item:
    // SHR DX,1; TEST DH,1; JNZ (the flag byte's bit)
    cpu->cycles += 3;
    cpu->dx = rt_shr16(cpu, cpu->dx, 1);
    rt_flags_szp8(cpu, (uint8_t)(rt_dh(cpu) & 1));
    if (rt_je(cpu)) {
        // CALL jo_read_byte
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_read_byte, 0x12B1);
        // JC (the end); MOV DH,FFh; MOV DL,AL
        cpu->cycles += 1;
        if (rt_jb(cpu)) goto to_end;
        cpu->cycles += 2;
        rt_set_dh(cpu, 0xFF);
        rt_set_dl(cpu, rt_al(cpu));
    }
    // TEST DL,1; JZ (a copy)
    cpu->cycles += 2;
    rt_flags_szp8(cpu, (uint8_t)(rt_dl(cpu) & 1));
    if (rt_je(cpu)) goto match;
    // Four NOPs; CALL jo_read_byte
    cpu->cycles += 5;
    RT_NEAR_CALL(cpu, jo_read_byte, 0x12C3);
    // JC (the end)
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto to_end;
    if (output(cpu, 0)) goto suspend;
after_literal:
    // The byte into the ring; JMP SHORT 1357h
    cpu->cycles += 4;
    ring_put(cpu);
    goto next_item;
to_end:
    // JMP NEAR (the end)
    cpu->cycles += 1;
    goto end;
match:
    // CALL jo_read_byte
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_read_byte, 0x12FE);
    // JC (the end); MOV AH,0; MOV SI,AX; CALL jo_read_byte
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto end;
    cpu->cycles += 3;
    rt_set_ah(cpu, 0);
    cpu->si = cpu->ax;
    RT_NEAR_CALL(cpu, jo_read_byte, 0x1307);
    // JC (the end)
    cpu->cycles += 1;
    if (rt_jb(cpu)) goto end;
    // MOV CL,AL; MOV CH,0; AND AX,00F0h; SHL AX,4; OR SI,AX; AND CX,0Fh;
    // ADD CX,3: position b1 + 16 * (b2 AND F0h), length (b2 AND 0Fh) + 3
    cpu->cycles += 7;
    rt_set_cl(cpu, rt_al(cpu));
    rt_set_ch(cpu, 0);
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax & 0x00F0));
    cpu->ax = rt_shl16(cpu, cpu->ax, 4);
    cpu->si = rt_flags_szp16(cpu, (uint16_t)(cpu->si | cpu->ax));
    cpu->cx = rt_flags_szp16(cpu, (uint16_t)(cpu->cx & 0x000F));
    cpu->cx = rt_flags_add16(cpu, cpu->cx, 3);
copy:
    // MOV AL,[SI+156Fh]; INC SI; AND SI,0FFFh
    cpu->cycles += 3;
    rt_set_al(cpu, jo_var8(cpu, (uint16_t)(cpu->si + JO_LZSS_RING)));
    cpu->si = rt_flags_inc16(cpu, cpu->si);
    cpu->si = rt_flags_szp16(cpu, (uint16_t)(cpu->si & 0x0FFF));
    if (output(cpu, 1)) goto suspend;
match_ring:
    // The byte into the ring; LOOP (the copy)
    cpu->cycles += 4;
    ring_put(cpu);
    jo_poll(cpu, 0x1355);
    if (--cpu->cx) goto copy;
next_item:
    // JMP NEAR (the next item)
    cpu->cycles += 1;
    jo_poll(cpu, 0x1357);
    goto item;
suspend:
    // CLC (a stop at the limit is no end of the file); MOV byte [2580h],1;
    // MOV [0558h],AX; MOV [055Ah],BX; MOV [055Ch],CX; MOV [055Eh],DX;
    // MOV [0560h],SI
    cpu->cycles += 7;
    rt_clc(cpu);
    jo_put8(cpu, JO_LZSS_SUSPENDED, 1);
    jo_put16(cpu, JO_LZSS_SAVED, cpu->ax);
    jo_put16(cpu, JO_LZSS_SAVED + 2, cpu->bx);
    jo_put16(cpu, JO_LZSS_SAVED + 4, cpu->cx);
    jo_put16(cpu, JO_LZSS_SAVED + 6, cpu->dx);
    jo_put16(cpu, JO_LZSS_SAVED + 8, cpu->si);
end:
    // POPA; PUSHF; MOV DX,[0564h]; MOV AX,[0562h]; SHL AX,1; RCL DX,1;
    // SHR AX,1; POPF; POP ES; POP DS; RET
    cpu->cycles += 11;
    rt_popa(cpu);
    rt_pushf(cpu);
    cpu->dx = jo_var16(cpu, JO_LZSS_COUNT + 2);
    cpu->ax = jo_var16(cpu, JO_LZSS_COUNT);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->dx = rt_rcl16(cpu, cpu->dx, 1);
    cpu->ax = rt_shr16(cpu, cpu->ax, 1);
    rt_popf(cpu);
    jo_poll_sti(cpu);
    cpu->es = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    rt_ret(cpu, 0);
}
