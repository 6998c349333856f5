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

// jo_read_tiles: the tile file named at DS:DX into the four planes at 3E80h
// (4000h bytes each, one LZSS stream or four parts of a plain file), then
// driver service 18; all registers, DS and ES kept.
void jo_0f1b(CpuState* cpu) {
    static const uint16_t planes[4] = {0xA800, 0xB000, 0xB800, 0xE000};
    static const uint16_t body_ret[4] = {0x0F34, 0x0F40, 0x0F4C, 0x0F58};
    // PUSHA; PUSH DS; PUSH ES; CALL jo_save_load_request; CALL jo_read_file
    cpu->cycles += 5;
    jo_save_all(cpu);
    RT_NEAR_CALL(cpu, jo_save_load_request, 0x0F21);
    RT_NEAR_CALL(cpu, jo_read_file, 0x0F24);
    for (int p = 0; p < 4; p++) {
        // PUSH DS; MOV AX,plane; MOV DS,AX; MOV DX,3E80h; MOV CX,4000h;
        // CALL jo_read_body
        cpu->cycles += 6;
        jo_push16(cpu, cpu->ds);
        cpu->ax = planes[p];
        cpu->ds = cpu->ax;
        cpu->dx = 0x3E80;
        cpu->cx = 0x4000;
        RT_NEAR_CALL(cpu, jo_read_body, body_ret[p]);
        // POP DS
        cpu->cycles += 1;
        cpu->ds = jo_pop16(cpu);
    }
    // MOV CS:[08F6h],AX; MOV CS:[08F8h],DX; CALL jo_close_file
    cpu->cycles += 3;
    jo_cs_put16(cpu, JO_LOAD_LAST, cpu->ax);
    jo_cs_put16(cpu, JO_LOAD_CHUNKS, cpu->dx);
    RT_NEAR_CALL(cpu, jo_close_file, 0x0F62);
    // MOV AX,18; CALL jo_grp_call
    cpu->cycles += 2;
    cpu->ax = 18;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x0F65);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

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
    if (packed)
        rt_log("JO.EXE: %s was cut to its first %u bytes by the limit of the %s; the packed file "
               "unpacks to %u bytes, the rest is not loaded",
               name, (unsigned)read, area, (unsigned)opened_unpacked);
    else
        rt_log("JO.EXE: %s was cut to its first %u bytes by the limit of the %s; the file holds %u "
               "bytes, the rest is not loaded",
               name, (unsigned)read, area, (unsigned)opened_size);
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
    // PUSH DS; PUSH DX; PUSH ES; POP DS; MOV DX,BX; CALL jo_read_body
    cpu->cycles += 6;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->es);
    cpu->ds = jo_pop16(cpu);
    cpu->dx = cpu->bx;
    RT_NEAR_CALL(cpu, jo_read_body, 0x0F74);
    if (area) log_cut(cpu, area);
    // MOV CS:[08F6h],AX; MOV CS:[08F8h],DX; POP DX; POP DS; CALL jo_close_file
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

// Reached from jo_read_file when no drive letter had the file: the disk
// message, then the open from the start with the request's registers.
void jo_0f85(CpuState* cpu) {
    // CALL jo_disk_message; JMP jo_read_file
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, jo_disk_message, 0x0F88);
    RT_TAIL(cpu, jo_read_file);
}

// MOV DX,off; MOV AH,09h; INT 21h
static void print(CpuState* cpu, uint16_t off) {
    cpu->cycles += 3;
    cpu->dx = off;
    jo_set_ah(cpu, 0x09);
    dos_int(cpu, 0x21);
}

// jo_disk_message: asks for the disk of the file being opened (its letter
// from jo_load_disk) with the graphics screen hidden, waits for button 1 or
// 2, and returns with DX, DS, BX, ES, CX of the request.
void jo_0fd5(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX
    cpu->cycles += 5;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    print(cpu, JO_TEXT_SETUP);
    // MOV AL,CS:[0F67h]; OR AL,AL; JNZ (the disk's letter)
    cpu->cycles += 3;
    jo_set_al(cpu, jo_cs8(cpu, JO_LOAD_DISK));
    jo_set_al(cpu, rt_flags_szp8(cpu, jo_al(cpu)));
    if (rt_je(cpu)) {
        print(cpu, JO_TEXT_NO_DISK);
    } else {
        // PUSH AX; the first line; POP AX; ADD AL,5Fh; MOV AH,AL; MOV AL,82h;
        // MOV [0171h],AX: the full-width capital letter of the disk
        cpu->cycles += 2;
        jo_push16(cpu, cpu->ax);
        print(cpu, JO_TEXT_DISK);
        cpu->cycles += 5;
        cpu->ax = jo_pop16(cpu);
        jo_set_al(cpu, rt_flags_add8(cpu, jo_al(cpu), 0x5F));
        jo_set_ah(cpu, jo_al(cpu));
        jo_set_al(cpu, 0x82);
        jo_put16(cpu, JO_TEXT_DISK_LETTER, cpu->ax);
        print(cpu, JO_TEXT_DISK_LETTER);
    }
    // MOV AH,41h; INT 18h: the graphics screen hidden
    cpu->cycles += 2;
    jo_set_ah(cpu, 0x41);
    dos_int(cpu, 0x18);
    for (;;) {
        // CALL jo_read_input
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_read_input, 0x101E);
        // CALL jo_flush_keys
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_flush_keys, 0x1021);
        // MOV AX,[2A90h]; AND AX,0030h; JZ (the wait)
        cpu->cycles += 3;
        cpu->ax = rt_flags_szp16(cpu, (uint16_t)(jo_var16(cpu, JO_INPUT) & 0x0030));
        jo_poll(cpu, 0x1027);
        if (!rt_je(cpu)) break;
    }
    print(cpu, JO_TEXT_SETUP);
    // MOV AH,40h; INT 18h: shown again
    cpu->cycles += 2;
    jo_set_ah(cpu, 0x40);
    dos_int(cpu, 0x18);
    // POP ES; POP DS; POPA; MOV DX,CS:[0F5Dh]; MOV DS,CS:[0F5Fh];
    // MOV BX,CS:[0F61h]; MOV ES,CS:[0F63h]; MOV CX,CS:[0F65h]; RET
    cpu->cycles += 9;
    jo_restore_all(cpu);
    cpu->dx = jo_cs16(cpu, JO_LOAD_REQUEST);
    cpu->ds = jo_cs16(cpu, JO_LOAD_REQUEST + 2);
    cpu->bx = jo_cs16(cpu, JO_LOAD_REQUEST + 4);
    cpu->es = jo_cs16(cpu, JO_LOAD_REQUEST + 6);
    cpu->cx = jo_cs16(cpu, JO_LOAD_REQUEST + 8);
    rt_ret(cpu, 0);
}

// MOV AH,19h; INT 21h; ADD AL,41h: the current drive's letter in AL.
static void current_letter(CpuState* cpu) {
    cpu->cycles += 3;
    jo_set_ah(cpu, 0x19);
    dos_int(cpu, 0x21);
    jo_set_al(cpu, rt_flags_add8(cpu, jo_al(cpu), 0x41));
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
    dos_log_missing_file("JO.EXE", name);
}

// INT 21h AX=4200h with CX:DX = 0: back to the start of the file.
static void seek_start(CpuState* cpu) {
    // MOV AX,4200h; MOV BX,CS:[08FAh]; XOR CX,CX; XOR DX,DX; INT 21h
    cpu->cycles += 5;
    cpu->ax = 0x4200;
    cpu->bx = jo_cs16(cpu, JO_FILE_HANDLE);
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = rt_flags_szp16(cpu, 0);
    dos_int(cpu, 0x21);
}

// jo_read_file: opens the JoFileName at DS:DX (ES:BX and CX only recorded)
// from the current drive's letter on through every letter; when none has
// it, the disk message and the open again from the start. Measures the file
// and recognises the packed form ("LZ" 1Ah): CF clear, all registers kept;
// CF set when a size or position query fails or a packed file ends inside
// its header.
void jo_1050(CpuState* cpu) {
    // CALL jo_save_load_request
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_save_load_request, 0x1053);
    // PUSH SI; PUSH AX; PUSH DI; PUSH ES; MOV SI,DX; LODSB;
    // MOV CS:[0F67h],AL; the current drive's letter
    cpu->cycles += 7;
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->di);
    jo_push16(cpu, cpu->es);
    cpu->si = cpu->dx;
    jo_lodsb(cpu);
    jo_cs_put8(cpu, JO_LOAD_DISK, jo_al(cpu));
    current_letter(cpu);
    // MOV AH,3Ah; MOV DI,L+06E7h; MOV ES,DI; MOV DI,00C0h; STOSW
    cpu->cycles += 5;
    jo_set_ah(cpu, ':');
    cpu->di = jo_data_seg(cpu);
    cpu->es = cpu->di;
    cpu->di = JO_PATH;
    jo_stosw(cpu);
    for (;;) {
        // LODSB; STOSB; OR AL,AL; JNZ (the copy)
        cpu->cycles += 4;
        jo_lodsb(cpu);
        jo_stosb(cpu);
        jo_set_al(cpu, rt_flags_szp8(cpu, jo_al(cpu)));
        jo_poll(cpu, 0x1072);
        if (rt_je(cpu)) break;
    }
    // POP ES; POP DI; POP AX
    cpu->cycles += 3;
    cpu->es = jo_pop16(cpu);
    cpu->di = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    for (;;) {
        // PUSH AX; PUSH BX; PUSH CX; PUSH DX; PUSH DS; MOV DX,L+06E7h;
        // MOV DS,DX; MOV DX,00C0h; MOV AX,3D00h; INT 21h; MOV CS:[08FAh],AX;
        // POP DS; POP DX; POP CX; POP BX; POP AX; JNB (the size)
        cpu->cycles += 16;
        jo_push16(cpu, cpu->ax);
        jo_push16(cpu, cpu->bx);
        jo_push16(cpu, cpu->cx);
        jo_push16(cpu, cpu->dx);
        jo_push16(cpu, cpu->ds);
        cpu->dx = jo_data_seg(cpu);
        cpu->ds = cpu->dx;
        cpu->dx = JO_PATH;
        cpu->ax = 0x3D00;
        dos_int(cpu, 0x21);
        jo_cs_put16(cpu, JO_FILE_HANDLE, cpu->ax);
        cpu->ds = jo_pop16(cpu);
        cpu->dx = jo_pop16(cpu);
        cpu->cx = jo_pop16(cpu);
        cpu->bx = jo_pop16(cpu);
        cpu->ax = jo_pop16(cpu);
        if (!rt_jb(cpu)) break;
        // PUSH AX; the current drive's letter; DEC AL; CMP AL,40h; JNZ
        // (the compare); MOV AL,5Ah
        cpu->cycles += 3;
        jo_push16(cpu, cpu->ax);
        current_letter(cpu);
        jo_set_al(cpu, rt_flags_dec8(cpu, jo_al(cpu)));
        rt_flags_cmp8(cpu, jo_al(cpu), 0x40);
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            jo_set_al(cpu, 'Z');
        }
        // CMP AL,[data:00C0h]; POP AX; JNZ (the next letter)
        cpu->cycles += 3;
        rt_flags_cmp8(cpu, jo_al(cpu), jo_dvar8(cpu, JO_PATH));
        cpu->ax = jo_pop16(cpu);
        if (rt_je(cpu)) {
            // Every letter tried. The log names the file once, so the user
            // sees why the game waits. POP SI; JMP 0F85h
            log_missing(cpu);
            cpu->cycles += 2;
            cpu->si = jo_pop16(cpu);
            jo_poll(cpu, 0x109D);
            RT_TAIL(cpu, jo_0f85);
            return;
        }
        // INC byte [data:00C0h]; CMP byte [data:00C0h],5Bh; JNZ (the open);
        // MOV byte [data:00C0h],41h
        cpu->cycles += 3;
        jo_dput8(cpu, JO_PATH, rt_flags_inc8(cpu, jo_dvar8(cpu, JO_PATH)));
        rt_flags_cmp8(cpu, jo_dvar8(cpu, JO_PATH), 0x5B);
        if (rt_je(cpu)) {
            cpu->cycles += 1;
            jo_dput8(cpu, JO_PATH, 'A');
        }
        // JMP (the open)
        cpu->cycles += 1;
        jo_poll(cpu, 0x10B4);
    }
    // POP SI; PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV DS,AX;
    // MOV word [0568h],0; MOV AX,4202h; MOV BX,CS:[08FAh]; XOR CX,CX;
    // XOR DX,DX; INT 21h; JB (the failure)
    cpu->cycles += 13;
    cpu->si = jo_pop16(cpu);
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    jo_put16(cpu, JO_READ_LEFT, 0);
    cpu->ax = 0x4202;
    cpu->bx = jo_cs16(cpu, JO_FILE_HANDLE);
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = rt_flags_szp16(cpu, 0);
    opened_size = 0;
    dos_int(cpu, 0x21);
    if (rt_jb(cpu)) goto failed;
    // MOV [056Ah],AX; MOV [056Ch],DX; the seek to the start; JB (the failure)
    cpu->cycles += 3;
    opened_size = ((uint32_t)cpu->dx << 16) | cpu->ax;
    jo_put16(cpu, JO_FILE_LEFT, cpu->ax);
    jo_put16(cpu, JO_FILE_LEFT + 2, cpu->dx);
    seek_start(cpu);
    if (rt_jb(cpu)) goto failed;
    {
        // The signature: CALL jo_read_byte; CMP AL,sig; JNZ (plain), three
        // times.
        static const uint8_t sig[3] = {'L', 'Z', 0x1A};
        static const uint16_t byte_ret[3] = {0x10F0, 0x10F7, 0x10FE};
        for (int i = 0; i < 3; i++) {
            cpu->cycles += 3;
            RT_NEAR_CALL(cpu, jo_read_byte, byte_ret[i]);
            rt_flags_cmp8(cpu, jo_al(cpu), sig[i]);
            if (!rt_je(cpu)) {
                // The seek to the start; MOV byte [156Eh],0; JMP (the end)
                seek_start(cpu);
                cpu->cycles += 2;
                jo_put8(cpu, JO_FILE_PACKED, 0);
                goto opened;
            }
        }
    }
    // CALL jo_read_word; JB (the failure)
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, jo_read_word, 0x1111);
    if (rt_jb(cpu)) goto failed;
    opened_unpacked = cpu->ax;  // the header's unpacked length, for the cut-load log
    // CALL jo_read_word; JB (the failure)
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, jo_read_word, 0x1116);
    if (rt_jb(cpu)) goto failed;
    // MOV byte [2580h],0; PUSH DS; POP ES; MOV DI,156Fh; XOR AX,AX;
    // MOV CX,07F7h; CLD; REP STOSW; MOV byte [156Eh],1
    cpu->cycles += 9;
    jo_put8(cpu, JO_LZSS_SUSPENDED, 0);
    jo_push16(cpu, cpu->ds);
    cpu->es = jo_pop16(cpu);
    cpu->di = JO_LZSS_RING;
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->cx = 0x07F7;
    rt_cld(cpu);
    rt_rep_stosw(cpu);
    jo_put8(cpu, JO_FILE_PACKED, 1);
opened:
    // CLC; POP ES; POP DS; POPA; RET
    cpu->cycles += 5;
    rt_clc(cpu);
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
    return;
failed:
    // STC; POP ES; POP DS; POPA; RET
    cpu->cycles += 5;
    rt_stc(cpu);
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_read_body: the open file's body to DS:DX with the limit CX (FFFFh =
// none): unpacked when packed, else read in 32 KB pieces, DS going 800h
// further per piece. AX = bytes of the last piece, DX = whole pieces; BX,
// CX, SI, DI and BP kept; after a plain read DS is the last piece's.
void jo_1145(CpuState* cpu) {
    // CMP byte [data:156Eh],1; JNZ (plain); JMP jo_lzss_decode
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_dvar8(cpu, JO_FILE_PACKED), 1);
    if (rt_je(cpu)) {
        cpu->cycles += 1;
        RT_TAIL(cpu, jo_lzss_decode);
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
        // MOV CX,CS:[08F6h]; CMP CX,8000h; JBE (the read); MOV CX,8000h
        cpu->cycles += 3;
        cpu->cx = jo_cs16(cpu, JO_LOAD_LAST);
        rt_flags_cmp16(cpu, cpu->cx, 0x8000);
        if (!rt_jbe(cpu)) {
            cpu->cycles += 1;
            cpu->cx = 0x8000;
        }
        // MOV BP,DX; MOV BX,CS:[08FAh]; MOV AH,3Fh; INT 21h; CMP AX,8000h;
        // JNZ (the end)
        cpu->cycles += 6;
        cpu->bp = cpu->dx;
        cpu->bx = jo_cs16(cpu, JO_FILE_HANDLE);
        jo_set_ah(cpu, 0x3F);
        dos_int(cpu, 0x21);
        rt_flags_cmp16(cpu, cpu->ax, 0x8000);
        if (!rt_je(cpu)) break;
        // INC DI; MOV BX,DS; ADD BX,0800h; MOV DS,BX; MOV DX,BP;
        // CMP word CS:[08F6h],FFFFh; JZ (the loop)
        cpu->cycles += 7;
        cpu->di = rt_flags_inc16(cpu, cpu->di);
        cpu->bx = rt_flags_add16(cpu, cpu->ds, 0x0800);
        cpu->ds = cpu->bx;
        cpu->dx = cpu->bp;
        rt_flags_cmp16(cpu, jo_cs16(cpu, JO_LOAD_LAST), 0xFFFF);
        if (!rt_je(cpu)) {
            // SUB word CS:[08F6h],8000h
            cpu->cycles += 1;
            jo_cs_put16(cpu, JO_LOAD_LAST, rt_flags_sub16(cpu, jo_cs16(cpu, JO_LOAD_LAST), 0x8000));
        }
        // JMP (the piece)
        cpu->cycles += 1;
        jo_poll(cpu, 0x1198);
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
    // PUSH AX; PUSH BX; MOV BX,CS:[08FAh]; OR BX,BX; JZ (the end)
    cpu->cycles += 5;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->bx);
    cpu->bx = rt_flags_szp16(cpu, jo_cs16(cpu, JO_FILE_HANDLE));
    if (!rt_je(cpu)) {
        // MOV AH,3Eh; INT 21h; MOV word CS:[08FAh],0
        cpu->cycles += 3;
        jo_set_ah(cpu, 0x3E);
        dos_int(cpu, 0x21);
        jo_cs_put16(cpu, JO_FILE_HANDLE, 0);
    }
    // POP BX; POP AX; RET
    cpu->cycles += 3;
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
    // JB (the end)
    cpu->cycles += 1;
    if (!rt_jb(cpu)) {
        // MOV AH,AL; CALL jo_read_byte
        cpu->cycles += 2;
        jo_set_ah(cpu, jo_al(cpu));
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
    // MOV CS:[125Ch],AH; PUSH BX; PUSH CX; PUSH DX; PUSH DS;
    // MOV AX,L+06E7h; MOV DS,AX; CMP word [0568h],0; JNZ (the take)
    cpu->cycles += 9;
    jo_cs_put8(cpu, JO_SAVED_AH, jo_ah(cpu));
    jo_push16(cpu, cpu->bx);
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->ds);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    rt_flags_cmp16(cpu, jo_var16(cpu, JO_READ_LEFT), 0);
    if (rt_je(cpu)) {
        // MOV AX,[056Ah]; OR AX,[056Ch]; JZ (the failure)
        cpu->cycles += 3;
        cpu->ax = rt_flags_szp16(cpu, (uint16_t)(jo_var16(cpu, JO_FILE_LEFT) | jo_var16(cpu, JO_FILE_LEFT + 2)));
        if (rt_je(cpu)) goto failed;
        // MOV word [0566h],056Eh; MOV AH,3Fh; MOV BX,CS:[08FAh];
        // MOV CX,1000h; MOV DX,056Eh; INT 21h; JB (the failure)
        cpu->cycles += 7;
        jo_put16(cpu, JO_READ_POS, JO_READ_BUFFER);
        jo_set_ah(cpu, 0x3F);
        cpu->bx = jo_cs16(cpu, JO_FILE_HANDLE);
        cpu->cx = 0x1000;
        cpu->dx = JO_READ_BUFFER;
        dos_int(cpu, 0x21);
        if (rt_jb(cpu)) goto failed;
        // MOV [0568h],AX; SUB [056Ah],AX; SBB word [056Ch],0
        cpu->cycles += 3;
        jo_put16(cpu, JO_READ_LEFT, cpu->ax);
        jo_put16(cpu, JO_FILE_LEFT, rt_flags_sub16(cpu, jo_var16(cpu, JO_FILE_LEFT), cpu->ax));
        jo_put16(cpu, JO_FILE_LEFT + 2, rt_flags_sbb16(cpu, jo_var16(cpu, JO_FILE_LEFT + 2), 0));
    }
    // DEC word [0568h]; MOV BX,[0566h]; MOV AL,[BX]; INC word [0566h]; CLC;
    // JMP (the end)
    cpu->cycles += 6;
    jo_put16(cpu, JO_READ_LEFT, rt_flags_dec16(cpu, jo_var16(cpu, JO_READ_LEFT)));
    cpu->bx = jo_var16(cpu, JO_READ_POS);
    jo_set_al(cpu, jo_var8(cpu, cpu->bx));
    jo_put16(cpu, JO_READ_POS, rt_flags_inc16(cpu, jo_var16(cpu, JO_READ_POS)));
    rt_clc(cpu);
    goto done;
failed:
    // MOV AL,0; STC
    cpu->cycles += 2;
    jo_set_al(cpu, 0);
    rt_stc(cpu);
done:
    // POP DS; POP DX; POP CX; POP BX; MOV AH,CS:[125Ch]; RET
    cpu->cycles += 6;
    cpu->ds = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    cpu->bx = jo_pop16(cpu);
    jo_set_ah(cpu, jo_cs8(cpu, JO_SAVED_AH));
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The unpacker. Registers carry its state: AL the byte, BX the ring's write
// position, CX the bytes left of a copy, DX the flag word (FF00h + the flag
// byte, shifted right once per item), SI the ring's copy position, ES:DI
// the output, BP the bytes still allowed (FFFFh: no limit).

enum LzssStep { LZSS_NEXT, LZSS_CONTINUE, LZSS_END };

// MOV [BX+156Fh],AL; INC BX; AND BX,0FFFh: a byte into the ring.
static void ring_put(CpuState* cpu) {
    cpu->cycles += 3;
    jo_put8(cpu, (uint16_t)(cpu->bx + JO_LZSS_RING), jo_al(cpu));
    cpu->bx = rt_flags_inc16(cpu, cpu->bx);
    cpu->bx = rt_flags_szp16(cpu, (uint16_t)(cpu->bx & 0x0FFF));
}

// The output of AL: to ES:DI (ES 1000h further when DI wraps), counted,
// and the limit; at the limit the state is kept in jo_lzss_saved (the byte
// goes into the ring when the unpacking resumes) and the call ends.
static LzssStep output(CpuState* cpu, uint8_t in_match) {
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
    // ADD word [0562h],1; ADC word [0564h],0; CMP BP,FFFFh; JZ (on)
    cpu->cycles += 4;
    jo_put16(cpu, JO_LZSS_COUNT, rt_flags_add16(cpu, jo_var16(cpu, JO_LZSS_COUNT), 1));
    jo_put16(cpu, JO_LZSS_COUNT + 2, rt_flags_adc16(cpu, jo_var16(cpu, JO_LZSS_COUNT + 2), 0));
    rt_flags_cmp16(cpu, cpu->bp, 0xFFFF);
    if (rt_je(cpu)) return LZSS_CONTINUE;
    // DEC BP; JNZ (on)
    cpu->cycles += 2;
    cpu->bp = rt_flags_dec16(cpu, cpu->bp);
    if (!rt_je(cpu)) return LZSS_CONTINUE;
    // MOV byte [2581h],in_match; MOV byte [2580h],1; MOV [0558h],AX;
    // MOV [055Ah],BX; MOV [055Ch],CX; MOV [055Eh],DX; MOV [0560h],SI; CLC;
    // JMP (the end): the call ends with the carry of its last read, which
    // succeeded
    cpu->cycles += 9;
    rt_clc(cpu);
    jo_put8(cpu, JO_LZSS_IN_MATCH, in_match);
    jo_put8(cpu, JO_LZSS_SUSPENDED, 1);
    jo_put16(cpu, JO_LZSS_SAVED, cpu->ax);
    jo_put16(cpu, JO_LZSS_SAVED + 2, cpu->bx);
    jo_put16(cpu, JO_LZSS_SAVED + 4, cpu->cx);
    jo_put16(cpu, JO_LZSS_SAVED + 6, cpu->dx);
    jo_put16(cpu, JO_LZSS_SAVED + 8, cpu->si);
    return LZSS_END;
}

// jo_lzss_decode: unpacks the open packed file to DS:DX with the limit CX,
// resuming a suspended unpacking first. DX = count >> 15, AX = count AND
// 7FFFh (count = bytes output by this call); all others kept; CF as the
// last read left it (set at the end of the file).
void jo_125d(CpuState* cpu) {
    // PUSH DS; PUSH ES; PUSHA; MOV DI,DX; PUSH DS; POP ES; MOV AX,L+06E7h;
    // MOV DS,AX; XOR AX,AX; MOV [0562h],AX; MOV [0564h],AX; MOV BP,CX;
    // CMP byte [2580h],1; JNZ (fresh)
    cpu->cycles += 14;
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->es);
    rt_pusha(cpu);
    cpu->di = cpu->dx;
    jo_push16(cpu, cpu->ds);
    cpu->es = jo_pop16(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->ax = rt_flags_szp16(cpu, 0);
    jo_put16(cpu, JO_LZSS_COUNT, cpu->ax);
    jo_put16(cpu, JO_LZSS_COUNT + 2, cpu->ax);
    cpu->bp = cpu->cx;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_LZSS_SUSPENDED), 1);
    if (rt_je(cpu)) {
        // MOV byte [2580h],0; MOV AX,[0558h]; MOV BX,[055Ah]; MOV CX,[055Ch];
        // MOV DX,[055Eh]; MOV SI,[0560h]; the byte into the ring;
        // CMP byte [2581h],1; JZ (the copy's count)
        cpu->cycles += 8;
        jo_put8(cpu, JO_LZSS_SUSPENDED, 0);
        cpu->ax = jo_var16(cpu, JO_LZSS_SAVED);
        cpu->bx = jo_var16(cpu, JO_LZSS_SAVED + 2);
        cpu->cx = jo_var16(cpu, JO_LZSS_SAVED + 4);
        cpu->dx = jo_var16(cpu, JO_LZSS_SAVED + 6);
        cpu->si = jo_var16(cpu, JO_LZSS_SAVED + 8);
        ring_put(cpu);
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_LZSS_IN_MATCH), 1);
        if (rt_je(cpu)) goto copy_count;
        cpu->cycles += 1;
        goto next_item;
    }
    // MOV BX,0FEEh; XOR DX,DX
    cpu->cycles += 2;
    cpu->bx = 0x0FEE;
    cpu->dx = rt_flags_szp16(cpu, 0);
next_item:
    // SHR DX,1; TEST DH,1; JNZ (the item)
    cpu->cycles += 3;
    cpu->dx = rt_shr16(cpu, cpu->dx, 1);
    rt_flags_szp8(cpu, (uint8_t)(jo_dh(cpu) & 1));
    if (rt_je(cpu)) {
        // CALL jo_read_byte; JB (the end); MOV DH,FFh; MOV DL,AL
        cpu->cycles += 4;
        RT_NEAR_CALL(cpu, jo_read_byte, 0x129E);
        if (rt_jb(cpu)) goto end;
        jo_set_dh(cpu, 0xFF);
        jo_set_dl(cpu, jo_al(cpu));
    }
    // TEST DL,1; JZ (the copy)
    cpu->cycles += 2;
    rt_flags_szp8(cpu, (uint8_t)(jo_dl(cpu) & 1));
    if (!rt_je(cpu)) {
        // CALL jo_read_byte; JB (the end); the output
        cpu->cycles += 2;
        RT_NEAR_CALL(cpu, jo_read_byte, 0x12AD);
        if (rt_jb(cpu)) goto end;
        if (output(cpu, 0) == LZSS_END) goto end;
        // The byte into the ring; JMP (the next item)
        ring_put(cpu);
        cpu->cycles += 1;
        jo_poll(cpu, 0x12E0);
        goto next_item;
    }
    // CALL jo_read_byte; JB (the end); MOV AH,AL; CALL jo_read_byte;
    // JB (the end)
    cpu->cycles += 5;
    RT_NEAR_CALL(cpu, jo_read_byte, 0x12E8);
    if (rt_jb(cpu)) goto end;
    jo_set_ah(cpu, jo_al(cpu));
    RT_NEAR_CALL(cpu, jo_read_byte, 0x12EF);
    if (rt_jb(cpu)) goto end;
    // MOV CL,AL; AND CL,0Fh; ADD CL,3; XOR CH,CH; AND AL,F0h; XOR SI,SI;
    // MOV SI,AX; SHR SI,4 gives b2's high nibble in bits 8-11 with b1 low
    cpu->cycles += 8;
    jo_set_cl(cpu, (uint8_t)((jo_al(cpu) & 0x0F) + 3));
    jo_set_ch(cpu, 0);
    cpu->si = (uint16_t)(jo_ah(cpu) | (uint16_t)(jo_al(cpu) & 0xF0) << 4);
    rt_flags_szp16(cpu, cpu->si);
    for (;;) {
        // MOV AL,[SI+156Fh]; INC SI; AND SI,0FFFh; the output
        cpu->cycles += 3;
        jo_set_al(cpu, jo_var8(cpu, (uint16_t)(cpu->si + JO_LZSS_RING)));
        cpu->si = rt_flags_inc16(cpu, cpu->si);
        cpu->si = rt_flags_szp16(cpu, (uint16_t)(cpu->si & 0x0FFF));
        if (output(cpu, 1) == LZSS_END) goto end;
        ring_put(cpu);
    copy_count:
        // LOOP (the copy)
        cpu->cycles += 1;
        jo_poll(cpu, 0x1326);
        if (!--cpu->cx) break;
    }
    // JMP (the next item)
    cpu->cycles += 1;
    jo_poll(cpu, 0x1328);
    goto next_item;
end:
    // POPA; PUSHF; MOV AX,[0562h]; MOV DX,[0564h]; SHL AX,1; RCL DX,1;
    // SHR AX,1; POPF; POP ES; POP DS; RET
    cpu->cycles += 11;
    rt_popa(cpu);
    rt_pushf(cpu);
    cpu->ax = jo_var16(cpu, JO_LZSS_COUNT);
    cpu->dx = jo_var16(cpu, JO_LZSS_COUNT + 2);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->dx = rt_rcl16(cpu, cpu->dx, 1);
    cpu->ax = rt_shr16(cpu, cpu->ax, 1);
    rt_popf(cpu);
    jo_poll_sti(cpu);
    cpu->es = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    rt_ret(cpu, 0);
}
