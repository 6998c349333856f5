// The loaders, one per kind of file, each putting its file into its fixed
// region; the graphics-driver gate; the picture slots, the MAG decoder's two
// calls and the guard against pictures that run into the stack.
#include "runtime/core/log.h"
#include "translated/ja/jo/jo.h"

// ---------------------------------------------------------------------------
// The gate.

// jo_grp_call: service AX of the driver in jo_driver_area, looked up in its
// table at each call; the service runs with the caller's DS and gets AX =
// its offset; BP comes back as the caller's, everything else as the
// service leaves it.
void jo_0e6c(CpuState* cpu) {
    // PUSH BP; PUSH DS; MOV BP,L+6ED8h; MOV CS:[08F4h],BP; MOV DS,BP;
    // SHL AX,1; MOV BP,AX; MOV AX,DS:[BP]; POP DS; MOV CS:[08F2h],AX;
    // CALL FAR CS:[08F2h]
    cpu->cycles += 11;
    jo_push16(cpu, cpu->bp);
    jo_push16(cpu, cpu->ds);
    cpu->bp = (uint16_t)(cpu->load_seg + JO_SEG_DRIVER_AREA);
    jo_cs_put16(cpu, JO_FAR_TARGET + 2, cpu->bp);
    cpu->ds = cpu->bp;
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->bp = cpu->ax;
    cpu->ax = jo_var16(cpu, cpu->bp);
    cpu->ds = jo_pop16(cpu);
    jo_cs_put16(cpu, JO_FAR_TARGET, cpu->ax);
    jo_far_call_target(cpu, 0x0E8A);
    // POP BP; RET
    cpu->cycles += 2;
    cpu->bp = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// Helpers of the loaders.

// MOV SI,DX; MOV DI,L+06E7h; MOV ES,DI; MOV DI,9C70h; MOV CX,14; CLD;
// REP MOVSB: 14 bytes of the caller's name into jo_name_copy (the zero not
// looked for), which is opened from then on. SI, DI, CX and ES are left as
// the copy leaves them.
static void copy_name(CpuState* cpu) {
    cpu->cycles += 7;
    cpu->si = cpu->dx;
    cpu->di = jo_data_seg(cpu);
    cpu->es = cpu->di;
    cpu->di = JO_NAME_COPY;
    cpu->cx = 14;
    rt_cld(cpu);
    rt_rep_movsb(cpu);
}

// The copy, then MOV DX,9C70h; PUSH ES; POP DS: DS:DX = jo_name_copy.
static void name_copy(CpuState* cpu) {
    copy_name(cpu);
    cpu->cycles += 3;
    cpu->dx = JO_NAME_COPY;
    jo_push16(cpu, cpu->es);
    cpu->ds = jo_pop16(cpu);
}

// PUSHA; PUSH DS; PUSH ES; CMP DX,FFFFh; JNE (the load); POP ES; POP DS;
// POPA; RET: the test after the saves. Nonzero when there is no file.
static int saved_no_name(CpuState* cpu) {
    cpu->cycles += 5;
    jo_save_all(cpu);
    rt_flags_cmp16(cpu, cpu->dx, 0xFFFF);
    if (!rt_je(cpu)) return 0;
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
    return 1;
}

// CMP DX,FFFFh; JNZ (the load); RET: nonzero when there is no file.
static int no_name(CpuState* cpu) {
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->dx, 0xFFFF);
    if (!rt_je(cpu)) return 0;
    cpu->cycles += 1;
    rt_ret(cpu, 0);
    return 1;
}

// MOV AX,seg; MOV ES,AX; MOV BX,off (XOR BX,BX for 0); MOV CX,limit; `nops`
// NOPs; CALL jo_load_file. `area` names a fixed area whose cut loads are
// logged (null: a load whose limit cuts by design). Nonzero when the load
// returned elsewhere.
static int load_to(CpuState* cpu, uint16_t seg, uint16_t off, uint16_t limit, uint16_t ret,
                   const char* area, int nops = 0) {
    jo_note_area_load(area);
    cpu->cycles += (uint64_t)(5 + nops);
    cpu->ax = seg;
    cpu->es = cpu->ax;
    cpu->bx = off ? off : rt_flags_szp16(cpu, 0);
    cpu->cx = limit;
    return rt_near_call(cpu, jo_load_file, ret);
}

// MOV AX,L+06E7h; MOV DS,AX: the program's own names lie in its data
// segment.
static void data_names(CpuState* cpu) {
    cpu->cycles += 2;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
}

// A loader of a name of the program's own: all saved, the file loaded,
// all restored.
static void fixed_load(CpuState* cpu, uint16_t name, uint16_t seg, uint16_t off, uint16_t limit,
                       uint16_t ret, const char* area) {
    // PUSHA; PUSH DS; PUSH ES; the data segment; MOV DX,name
    cpu->cycles += 3;
    jo_save_all(cpu);
    data_names(cpu);
    cpu->cycles += 1;
    cpu->dx = name;
    if (load_to(cpu, seg, off, limit, ret, area)) return;
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// The byte below the stack that picture loads must leave as 5Ch.
static uint16_t sentinel_seg(const CpuState* cpu) { return (uint16_t)(cpu->load_seg + JO_SEG_FILE_BUFFER); }

// PUSH ES; PUSH AX; MOV AX,L+5119h; MOV ES,AX; MOV byte ES:[9FFFh],5Ch;
// POP AX; POP ES
static void set_sentinel(CpuState* cpu) {
    cpu->cycles += 7;
    jo_push16(cpu, cpu->es);
    jo_push16(cpu, cpu->ax);
    cpu->ax = sentinel_seg(cpu);
    cpu->es = cpu->ax;
    jo_write8(cpu, cpu->es, JO_SENTINEL, 0x5C);
    cpu->ax = jo_pop16(cpu);
    cpu->es = jo_pop16(cpu);
}

void jo_log_overflow(CpuState* cpu, const char* what, int named) {
    char name[16];
    int i = 0;
    for (; named && i < 13; i++) {
        uint8_t c = jo_dvar8(cpu, (uint16_t)(JO_NAME_COPY + 1 + i));
        if (c < 0x20 || c > 0x7E) break;
        name[i] = (char)c;
    }
    name[i] = 0;
    rt_log("JO.EXE: %s%s%s ran into the stack (the byte below it, %04x:%04x, is %02x, not 5c): the "
           "picture area is too small for it; the program ends",
           what, named ? " " : "", named ? name : "", sentinel_seg(cpu), JO_SENTINEL,
           jo_read8(cpu, sentinel_seg(cpu), JO_SENTINEL));
}

// The sentinel check after a load or decode: MOV AX,L+5119h; MOV ES,AX;
// CMP byte ES:[9FFFh],5Ch; JE (on). When the byte has changed: the log,
// then MOV AX,L+06E7h; MOV DS,AX; MOV DX,2590h; MOV AH,09h; INT 21h (the
// program's message); `nops` NOPs; JMP jo_quit (the polling point
// poll_key). Nonzero when the program ends that way: the caller returns at
// once.
static int guard_tripped(CpuState* cpu, const char* what, int named, int nops, uint16_t poll_key) {
    cpu->cycles += 4;
    cpu->ax = sentinel_seg(cpu);
    cpu->es = cpu->ax;
    rt_flags_cmp8(cpu, jo_read8(cpu, cpu->es, JO_SENTINEL), 0x5C);
    if (rt_je(cpu)) return 0;
    jo_log_overflow(cpu, what, named);
    cpu->cycles += 5;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->dx = JO_TEXT_OVERFLOW;
    rt_set_ah(cpu, 0x09);
    dos_int(cpu, 0x21);
    cpu->cycles += (uint64_t)(1 + nops);
    jo_poll(cpu, poll_key);
    rt_tail_next = jo_quit;
    return 1;
}

// MOV DX,L+06E7h; MOV DS,DX; MOV DX,9C70h: DS:DX = jo_name_copy.
static void name_copy_is_name(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->dx = jo_data_seg(cpu);
    cpu->ds = cpu->dx;
    cpu->dx = JO_NAME_COPY;
}

// Slot AX (= n): MOV SI,AX; SHL SI,1; SHL SI,1; MOV BP,SI; ADD SI,2A99h;
// ADD BP,2AC5h; MOV BX,[BP]; MOV [SI],BX; MOV AX,[BP+2]; MOV [SI+2],AX;
// MOV ES,AX; MOV CX,FFFFh; PUSH SI; `nops` NOPs; CALL jo_load_file: the
// slot's pointer is where it is to be loaded, and the file goes there
// without a limit. Nonzero when the load returned elsewhere.
static int slot_load(CpuState* cpu, int nops, uint16_t ret) {
    cpu->cycles += (uint64_t)(14 + nops);
    cpu->si = rt_shl16(cpu, cpu->ax, 1);
    cpu->si = rt_shl16(cpu, cpu->si, 1);
    cpu->bp = cpu->si;
    cpu->si = rt_flags_add16(cpu, cpu->si, JO_SLOT_SHEETS);
    cpu->bp = rt_flags_add16(cpu, cpu->bp, JO_SLOT_LOAD_AT);
    cpu->bx = jo_var16(cpu, cpu->bp);
    jo_put16(cpu, cpu->si, cpu->bx);
    cpu->ax = jo_var16(cpu, (uint16_t)(cpu->bp + 2));
    jo_put16(cpu, (uint16_t)(cpu->si + 2), cpu->ax);
    cpu->es = cpu->ax;
    cpu->cx = 0xFFFF;
    jo_push16(cpu, cpu->si);
    return rt_near_call(cpu, jo_load_file, ret);
}

// After the slot's load: POP SI; MOV AX,CS:[08F6h]; ADD AX,[SI]; ADD AX,15;
// AND AX,FFF0h (O, the paragraph behind the file); PUSH AX;
// MOV AX,CS:[08F8h]; MOV DX,0800h; MUL DX; ADD AX,[SI+2]; MOV [BP+6],AX;
// POP AX; MOV DX,AX; SHR DX,4; ADD [BP+6],DX; AND AX,0Fh; MOV [BP+4],AX:
// the next slot is loaded there. O stays on the stack, not in the next
// slot's pointer: a slot reloaded alone leaves the pointer of the slot
// above it as it was.
static void next_slot_address(CpuState* cpu) {
    cpu->cycles += 17;
    cpu->si = jo_pop16(cpu);
    cpu->ax = jo_cs16(cpu, JO_LOAD_LAST);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, jo_var16(cpu, cpu->si));
    cpu->ax = rt_flags_add16(cpu, cpu->ax, 15);
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax & 0xFFF0));
    jo_push16(cpu, cpu->ax);
    cpu->ax = jo_cs16(cpu, JO_LOAD_CHUNKS);
    cpu->dx = 0x0800;
    rt_mul16(cpu, cpu->dx);
    cpu->ax = rt_flags_add16(cpu, cpu->ax, jo_var16(cpu, (uint16_t)(cpu->si + 2)));
    jo_put16(cpu, (uint16_t)(cpu->bp + 6), cpu->ax);
    cpu->ax = jo_pop16(cpu);
    cpu->dx = cpu->ax;
    cpu->dx = rt_shr16(cpu, cpu->dx, 4);
    jo_put16(cpu, (uint16_t)(cpu->bp + 6), rt_flags_add16(cpu, jo_var16(cpu, (uint16_t)(cpu->bp + 6)), cpu->dx));
    cpu->ax = rt_flags_szp16(cpu, (uint16_t)(cpu->ax & 0x000F));
    jo_put16(cpu, (uint16_t)(cpu->bp + 4), cpu->ax);
}

// ---------------------------------------------------------------------------
// Loaders.

// jo_load_slots: slot AX's sheet data from the name at DS:DX into the
// picture slots and its sheet table from the name at DS:BX to
// DS:jo_slot_tables[n]; the load address of slot n + 1 set behind the data.
// DX = FFFFh: nothing. A picture that runs into the stack ends the program.
void jo_1680(CpuState* cpu) {
    if (saved_no_name(cpu)) return;
    copy_name(cpu);
    set_sentinel(cpu);
    // PUSH AX; PUSH DS; PUSH BX; DS:DX = the name copy
    cpu->cycles += 3;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->bx);
    name_copy_is_name(cpu);
    if (slot_load(cpu, 1, 0x16DD)) return;
    next_slot_address(cpu);
    // POP BX; POP DS; MOV DX,BX; the table's name copied
    cpu->cycles += 3;
    cpu->bx = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    cpu->dx = cpu->bx;
    copy_name(cpu);
    name_copy_is_name(cpu);
    // POP AX; MOV BX,AX; SHL BX,1; MOV BX,[BX+2AF1h]; PUSH DS; POP ES;
    // MOV CX,FFFFh; CALL jo_load_file
    cpu->cycles += 8;
    cpu->ax = jo_pop16(cpu);
    cpu->bx = rt_shl16(cpu, cpu->ax, 1);
    cpu->bx = jo_var16(cpu, (uint16_t)(cpu->bx + JO_SLOT_TABLES));
    jo_push16(cpu, cpu->ds);
    cpu->es = jo_pop16(cpu);
    cpu->cx = 0xFFFF;
    RT_NEAR_CALL(cpu, jo_load_file, 0x1739);
    if (guard_tripped(cpu, "picture slot file", 1, 1, 0x1753)) return;
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_load_map: the map at DS:DX into jo_map_area, cleared first; its size
// words into jo_map_width and jo_map_height and their product into
// jo_map_cells. DX = FFFFh: nothing.
void jo_175a(CpuState* cpu) {
    if (saved_no_name(cpu)) return;
    name_copy(cpu);
    // MOV AX,L+5B59h; MOV ES,AX; XOR DI,DI; XOR AX,AX; MOV CX,3C02h; CLD;
    // REP STOSW: the whole map area cleared
    cpu->cycles += 7;
    cpu->ax = (uint16_t)(cpu->load_seg + JO_SEG_MAP);
    cpu->es = cpu->ax;
    cpu->di = rt_flags_szp16(cpu, 0);
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->cx = 0x3C02;
    rt_cld(cpu);
    rt_rep_stosw(cpu);
    // XOR BX,BX; MOV CX,7804h; two NOPs; CALL jo_load_file
    jo_note_area_load("map area");
    cpu->cycles += 5;
    cpu->bx = rt_flags_szp16(cpu, 0);
    cpu->cx = 0x7804;
    RT_NEAR_CALL(cpu, jo_load_file, 0x1794);
    // MOV AX,ES:[0000h]; MOV [2A93h],AX; MOV AX,ES:[0002h]; MOV [2A95h],AX;
    // MUL word [2A93h]; MOV [2A97h],AX
    cpu->cycles += 6;
    cpu->ax = jo_read16(cpu, cpu->es, 0);
    jo_put16(cpu, JO_MAP_WIDTH, cpu->ax);
    cpu->ax = jo_read16(cpu, cpu->es, 2);
    jo_put16(cpu, JO_MAP_HEIGHT, cpu->ax);
    rt_mul16(cpu, jo_var16(cpu, JO_MAP_WIDTH));
    jo_put16(cpu, JO_MAP_CELLS, cpu->ax);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_load_tiles: the tile file at DS:DX into the planes (jo_read_tiles),
// then driver service 18. DX = FFFFh: nothing.
void jo_17b8(CpuState* cpu) {
    if (no_name(cpu)) return;
    // PUSHA; PUSH DS; PUSH ES; the name copy; NOP; CALL jo_read_tiles
    cpu->cycles += 3;
    jo_save_all(cpu);
    name_copy(cpu);
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, jo_0f1b, 0x17DA);
    // MOV AX,18; CALL jo_grp_call
    cpu->cycles += 2;
    cpu->ax = 18;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x17E0);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_load_driver: VIRURA.COM when the BIOS reports the EGC (bit 6 of
// 0000:054Dh), else GRPGDC.COM, into jo_driver_area.
void jo_17e4(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; the data segment; PUSH ES; XOR AX,AX;
    // MOV ES,AX; MOV DX,A0FEh; TEST byte ES:[054Dh],40h; POP ES;
    // JZ (the load); MOV DX,A0F2h
    cpu->cycles += 3;
    jo_save_all(cpu);
    data_names(cpu);
    cpu->cycles += 7;
    jo_push16(cpu, cpu->es);
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->es = cpu->ax;
    cpu->dx = JO_NAME_GRPGDC;
    rt_flags_szp8(cpu, (uint8_t)(jo_read8(cpu, cpu->es, 0x054D) & 0x40));
    cpu->es = jo_pop16(cpu);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        cpu->dx = JO_NAME_VIRURA;
    }
    if (load_to(cpu, (uint16_t)(cpu->load_seg + JO_SEG_DRIVER_AREA), 0, 0x5A30, 0x180D, "driver area")) return;
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_load_palette: the 48-byte palette at DS:DX into jo_stage_palette.
// DX = FFFFh: nothing.
void jo_1811(CpuState* cpu) {
    if (no_name(cpu)) return;
    // PUSHA; PUSH DS; PUSH ES; the name copy
    cpu->cycles += 3;
    jo_save_all(cpu);
    name_copy(cpu);
    if (load_to(cpu, jo_data_seg(cpu), JO_STAGE_PALETTE, 0x30, 0x183E, nullptr, 1)) return;
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_load_story: the stage's story overlay into jo_story_area, the view
// state reset, the overlay's main entry far-called (DS:SI = the story
// dispatcher, AX = the code segment, ES = the overlay's segment, BX, CX and
// DX as the load left them), driver service 18, the restart point taken
// from the view the overlay left, driver service 8; all kept.
void jo_1842(CpuState* cpu) {
    uint16_t story = (uint16_t)(cpu->load_seg + JO_SEG_STORY_AREA);
    // PUSHA; PUSH DS; PUSH ES; the data segment; MOV BL,[2A87h]; XOR BH,BH;
    // SHL BX,1; MOV DX,[BX+A12Dh]
    cpu->cycles += 3;
    jo_save_all(cpu);
    data_names(cpu);
    cpu->cycles += 4;
    rt_set_bl(cpu, jo_var8(cpu, JO_STAGE));
    rt_set_bh(cpu, rt_flags_szp8(cpu, 0));
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    cpu->dx = jo_var16(cpu, (uint16_t)(cpu->bx + JO_STORY_NAMES));
    if (load_to(cpu, story, 0, 0x38A0, 0x1865, "story overlay area", 2)) return;
    // MOV byte [2A29h],0; MOV byte [2A25h],0; MOV byte [2A26h],0;
    // MOV byte [2A27h],0; MOV byte [2A41h],0; MOV byte [29F3h],0;
    // MOV word [2A42h],0; MOV word [2A72h],0Bh;
    // MOV word CS:[08F4h],L+747Bh; MOV AX,L+747Bh; MOV ES,AX;
    // MOV AX,ES:[0000h]; MOV CS:[08F2h],AX; PUSH DS; MOV AX,CS; MOV DS,AX;
    // MOV SI,63FCh; CALL FAR CS:[08F2h]
    cpu->cycles += 18;
    jo_put8(cpu, JO_FRONT_LAYER, 0);
    jo_put8(cpu, JO_PAN_HOLD, 0);
    jo_put8(cpu, JO_PAN_X, 0);
    jo_put8(cpu, JO_PAN_Y, 0);
    jo_put8(cpu, JO_BACK_LAYER, 0);
    jo_put8(cpu, 0x29F3, 0);
    jo_put16(cpu, JO_LAYER_PARAMS, 0);
    jo_put16(cpu, 0x2A72, 0x000B);
    jo_cs_put16(cpu, JO_FAR_TARGET + 2, story);
    cpu->ax = story;
    cpu->es = cpu->ax;
    cpu->ax = jo_read16(cpu, cpu->es, 0);
    jo_cs_put16(cpu, JO_FAR_TARGET, cpu->ax);
    jo_push16(cpu, cpu->ds);
    cpu->ax = cpu->cs;
    cpu->ds = cpu->ax;
    cpu->si = 0x63FC;
    jo_far_call_target(cpu, 0x18B0);
    // POP DS; MOV AX,18; CALL jo_grp_call
    cpu->cycles += 3;
    cpu->ds = jo_pop16(cpu);
    cpu->ax = 18;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x18B7);
    // MOV AL,[2A29h]; MOV [2A28h],AL; MOV AL,[2A26h]; MOV [2A21h],AL;
    // MOV AL,[2A27h]; MOV [2A22h],AL; MOV AX,[29F7h]; MOV [2A19h],AX;
    // MOV AX,[29F9h]; MOV [2A1Bh],AX; MOV AX,[2A07h]; MOV [2A1Dh],AX;
    // MOV AX,[2A09h]; MOV [2A1Fh],AX; MOV AX,8; CALL jo_grp_call
    cpu->cycles += 16;
    jo_put8(cpu, JO_RESTART_FRONT_LAYER, jo_var8(cpu, JO_FRONT_LAYER));
    jo_put8(cpu, 0x2A21, jo_var8(cpu, JO_PAN_X));
    jo_put8(cpu, 0x2A22, jo_var8(cpu, JO_PAN_Y));
    jo_put16(cpu, JO_RESTART_CAMERA, jo_var16(cpu, JO_CAMERA));
    jo_put16(cpu, JO_RESTART_CAMERA + 2, jo_var16(cpu, JO_CAMERA + 2));
    jo_put16(cpu, JO_RESTART_VIEW, jo_var16(cpu, JO_PLAYER_VIEW_X));
    jo_put16(cpu, JO_RESTART_VIEW + 2, jo_var16(cpu, JO_PLAYER_VIEW_Y));
    cpu->ax = 8;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x18E7);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_load_enemy: the object table cleared, the stage overlay at DS:DX into
// jo_enemy_area and started (jo_enemy_init). DX = FFFFh: nothing.
void jo_18eb(CpuState* cpu) {
    if (no_name(cpu)) return;
    // PUSHA; PUSH DS; PUSH ES; the name copy (ES is the data segment);
    // MOV DI,745Dh; XOR AX,AX; MOV CX,1600; REP STOSW: the object table
    // cleared
    cpu->cycles += 3;
    jo_save_all(cpu);
    name_copy(cpu);
    cpu->cycles += 4;
    cpu->di = JO_OBJECT_TABLE;
    cpu->ax = rt_flags_szp16(cpu, 0);
    cpu->cx = 1600;
    rt_rep_stosw(cpu);
    if (load_to(cpu, (uint16_t)(cpu->load_seg + JO_SEG_ENEMY_AREA), 0, jo_build(cpu)->enemy_read_limit,
                0x1921, "overlay area", 1))
        return;
    // CALL jo_enemy_init
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_enemy_init, 0x1924);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_load_hud_sheet: the status-line sheet into DS:85EFh.
void jo_1928(CpuState* cpu) {
    fixed_load(cpu, JO_NAME_HUD_SHEET, jo_data_seg(cpu), JO_HUD_SHEET, 0x1680, 0x1941, nullptr);
}

// jo_read_song: the song at DS:DX into ES:BX without a limit; when the
// board query answers 1 the name with "2" appended (in jo_song_name). All
// registers kept.
void jo_1945(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AH,09h; INT 60h; CMP AL,1; JNZ (the load)
    cpu->cycles += 5;
    jo_save_all(cpu);
    rt_set_ah(cpu, 0x09);
    dos_int(cpu, 0x60);
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_al(cpu), 1);
    if (rt_je(cpu)) {
        // PUSH ES; MOV SI,DX; MOV AX,L+06E7h; MOV ES,AX; MOV DI,25CBh; MOVSB
        cpu->cycles += 6;
        jo_push16(cpu, cpu->es);
        cpu->si = cpu->dx;
        cpu->ax = jo_data_seg(cpu);
        cpu->es = cpu->ax;
        cpu->di = JO_SONG_NAME;
        jo_movsb(cpu);
        for (;;) {
            // LODSB; OR AL,AL; JZ (the suffix)
            cpu->cycles += 3;
            jo_lodsb(cpu);
            rt_set_al(cpu, rt_flags_szp8(cpu, rt_al(cpu)));
            if (rt_je(cpu)) break;
            // STOSB; JMP (the copy)
            cpu->cycles += 2;
            jo_stosb(cpu);
            jo_poll(cpu, 0x1962);
        }
        // MOV AL,32h; STOSB; MOV AL,0; STOSB; MOV AX,L+06E7h; MOV DS,AX;
        // MOV DX,25CBh; POP ES
        cpu->cycles += 8;
        rt_set_al(cpu, 0x32);
        jo_stosb(cpu);
        rt_set_al(cpu, 0);
        jo_stosb(cpu);
        cpu->ax = jo_data_seg(cpu);
        cpu->ds = cpu->ax;
        cpu->dx = JO_SONG_NAME;
        cpu->es = jo_pop16(cpu);
    }
    // MOV CX,FFFFh; CALL jo_load_file
    cpu->cycles += 2;
    cpu->cx = 0xFFFF;
    RT_NEAR_CALL(cpu, jo_load_file, 0x1979);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_read_effects: the effect data at DS:DX into ES:BX, at most C350h bytes.
// All registers kept.
void jo_197d(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV CX,C350h; CALL jo_load_file
    cpu->cycles += 5;
    jo_save_all(cpu);
    cpu->cx = 0xC350;
    RT_NEAR_CALL(cpu, jo_load_file, 0x1986);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_load_magload: the MAG decoder into jo_driver_area, over the driver.
void jo_198a(CpuState* cpu) {
    fixed_load(cpu, JO_NAME_MAGLOAD, (uint16_t)(cpu->load_seg + JO_SEG_DRIVER_AREA), 0, 0x5A30, 0x19A2, "driver area");
}

// ---------------------------------------------------------------------------
// Pictures.

// jo_load_picture: the picture at DS:DX into slot AX, the slot chain
// advanced behind it; all kept. A picture that runs into the stack ends
// the program.
void jo_19a6(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES
    cpu->cycles += 3;
    jo_save_all(cpu);
    copy_name(cpu);
    set_sentinel(cpu);
    name_copy_is_name(cpu);
    if (slot_load(cpu, 2, 0x19F8)) return;
    next_slot_address(cpu);
    if (guard_tripped(cpu, "picture", 1, 5, 0x1A45)) return;
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_decode_mag: the picture in slot AX to graphics VRAM (all four planes),
// its palette into jo_picture_palette in the order red, green, blue (the
// decoder gives green, red, blue); all kept.
void jo_1a4c(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV SI,AX; SHL SI,1; SHL SI,1; ADD SI,2A99h;
    // MOV BX,L+06E7h; MOV DS,BX; MOV ES,BX; MOV DX,[SI]; MOV DS,[SI+2];
    // MOV word CS:[08F4h],L+6ED8h; MOV word CS:[08F2h],0; MOV AX,0F00h;
    // MOV DI,85BFh; NOP; CALL FAR CS:[08F2h]
    cpu->cycles += 18;
    jo_save_all(cpu);
    cpu->si = cpu->ax;
    cpu->si = rt_shl16(cpu, cpu->si, 1);
    cpu->si = rt_shl16(cpu, cpu->si, 1);
    cpu->si = rt_flags_add16(cpu, cpu->si, JO_SLOT_SHEETS);
    cpu->bx = jo_data_seg(cpu);
    cpu->ds = cpu->bx;
    cpu->es = cpu->bx;
    cpu->dx = jo_var16(cpu, cpu->si);
    cpu->ds = jo_var16(cpu, (uint16_t)(cpu->si + 2));
    jo_cs_put16(cpu, JO_FAR_TARGET + 2, (uint16_t)(cpu->load_seg + JO_SEG_DRIVER_AREA));
    jo_cs_put16(cpu, JO_FAR_TARGET, 0);
    cpu->ax = 0x0F00;
    cpu->di = JO_PICTURE_PALETTE;
    jo_far_call_target(cpu, 0x1A7F);
    // MOV AX,L+06E7h; MOV DS,AX; MOV SI,85BFh; MOV CX,16; 11 NOPs
    cpu->cycles += 15;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->si = JO_PICTURE_PALETTE;
    cpu->cx = 16;
    do {
        // MOV AL,[SI]; XCHG AL,[SI+1]; MOV [SI],AL; ADD SI,3; LOOP (the entry)
        cpu->cycles += 5;
        rt_set_al(cpu, jo_var8(cpu, cpu->si));
        uint8_t second = jo_var8(cpu, (uint16_t)(cpu->si + 1));
        jo_put8(cpu, (uint16_t)(cpu->si + 1), rt_al(cpu));
        rt_set_al(cpu, second);
        jo_put8(cpu, cpu->si, rt_al(cpu));
        cpu->si = rt_flags_add16(cpu, cpu->si, 3);
        jo_poll(cpu, 0x1A9F);
    } while (--cpu->cx);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// jo_decode_mag_buffered: the picture in slot AL into the decoder's plane
// buffers from the segment where slot n + 1 would go (AH = the decoder's
// plane mask); palette into jo_mag_palette_scratch in the decoder's order.
// BX = that segment; the other registers kept. An overrun of the buffers
// into the stack ends the program.
void jo_1aa5(CpuState* cpu) {
    // PUSH AX; PUSH CX; PUSH DX; PUSH SI; PUSH DI; PUSH BP; PUSH DS; PUSH ES;
    // MOV BL,AL; XOR BH,BH; SHL BX,1; SHL BX,1; MOV BP,BX; ADD BP,2AC5h;
    // MOV SI,BX; ADD SI,2A99h; MOV BX,L+06E7h; MOV DS,BX; MOV ES,BX
    cpu->cycles += 19;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->cx);
    jo_push16(cpu, cpu->dx);
    jo_push16(cpu, cpu->si);
    jo_push16(cpu, cpu->di);
    jo_push16(cpu, cpu->bp);
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->es);
    rt_set_bl(cpu, rt_al(cpu));
    rt_set_bh(cpu, rt_flags_szp8(cpu, 0));
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    cpu->bp = cpu->bx;
    cpu->bp = rt_flags_add16(cpu, cpu->bp, JO_SLOT_LOAD_AT);
    cpu->si = cpu->bx;
    cpu->si = rt_flags_add16(cpu, cpu->si, JO_SLOT_SHEETS);
    cpu->bx = jo_data_seg(cpu);
    cpu->ds = cpu->bx;
    cpu->es = cpu->bx;
    set_sentinel(cpu);
    // MOV BX,DS:[BP+6]; PUSH BX; MOV DX,[SI]; MOV DS,[SI+2]; PUSH CS; POP ES;
    // MOV word CS:[08F4h],L+6ED8h; MOV word CS:[08F2h],0; MOV AL,1;
    // MOV DI,1B24h; two NOPs; CALL FAR CS:[08F2h] (AH is the caller's)
    cpu->cycles += 13;
    cpu->bx = jo_var16(cpu, (uint16_t)(cpu->bp + 6));
    jo_push16(cpu, cpu->bx);
    cpu->dx = jo_var16(cpu, cpu->si);
    cpu->ds = jo_var16(cpu, (uint16_t)(cpu->si + 2));
    jo_push16(cpu, cpu->cs);
    cpu->es = jo_pop16(cpu);
    jo_cs_put16(cpu, JO_FAR_TARGET + 2, (uint16_t)(cpu->load_seg + JO_SEG_DRIVER_AREA));
    jo_cs_put16(cpu, JO_FAR_TARGET, 0);
    rt_set_al(cpu, 1);
    cpu->di = JO_MAG_PALETTE_SCRATCH;
    jo_far_call_target(cpu, 0x1AFD);
    if (guard_tripped(cpu, "the plane buffers of a buffered picture decode", 0, 1, 0x1B17)) return;
    // POP BX; POP ES; POP DS; POP BP; POP DI; POP SI; POP DX; POP CX; POP AX;
    // RET
    cpu->cycles += 10;
    cpu->bx = jo_pop16(cpu);
    cpu->es = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    cpu->bp = jo_pop16(cpu);
    cpu->di = jo_pop16(cpu);
    cpu->si = jo_pop16(cpu);
    cpu->dx = jo_pop16(cpu);
    cpu->cx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_load_guarded: jo_load_file of the name at DS:DX (through the name
// copy) into ES:BX with the limit CX, with the overflow guard around it.
// AX = jo_load_last, DX = jo_load_chunks; BX, CX, BP, DS and ES kept, SI
// and DI changed by the name copy.
void jo_1b54(CpuState* cpu) {
    // PUSH ES; PUSH DI; MOV DI,L+5119h; MOV ES,DI; MOV byte ES:[9FFFh],5Ch;
    // POP DI; POP ES (the sentinel); PUSH DS; PUSH ES; PUSH ES; PUSH CX;
    // the name copy; POP CX; POP ES; MOV DX,9C70h; MOV AX,L+06E7h;
    // MOV DS,AX; CALL jo_load_file
    cpu->cycles += 11;
    jo_push16(cpu, cpu->es);
    jo_push16(cpu, cpu->di);
    cpu->di = sentinel_seg(cpu);
    cpu->es = cpu->di;
    jo_write8(cpu, cpu->es, JO_SENTINEL, 0x5C);
    cpu->di = jo_pop16(cpu);
    cpu->es = jo_pop16(cpu);
    jo_push16(cpu, cpu->ds);
    jo_push16(cpu, cpu->es);
    jo_push16(cpu, cpu->es);
    jo_push16(cpu, cpu->cx);
    copy_name(cpu);
    cpu->cycles += 6;
    cpu->cx = jo_pop16(cpu);
    cpu->es = jo_pop16(cpu);
    cpu->dx = JO_NAME_COPY;
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    RT_NEAR_CALL(cpu, jo_load_file, 0x1B84);
    // PUSH DI; MOV DI,L+5119h; MOV ES,DI; CMP byte ES:[9FFFh],5Ch; POP DI;
    // JE (on); the message; NOP; JMP jo_quit
    cpu->cycles += 6;
    jo_push16(cpu, cpu->di);
    cpu->di = sentinel_seg(cpu);
    cpu->es = cpu->di;
    rt_flags_cmp8(cpu, jo_read8(cpu, cpu->es, JO_SENTINEL), 0x5C);
    cpu->di = jo_pop16(cpu);
    if (!rt_je(cpu)) {
        jo_log_overflow(cpu, "file", 1);
        cpu->cycles += 5;
        cpu->ax = jo_data_seg(cpu);
        cpu->ds = cpu->ax;
        cpu->dx = JO_TEXT_OVERFLOW;
        rt_set_ah(cpu, 0x09);
        dos_int(cpu, 0x21);
        cpu->cycles += 2;
        jo_poll(cpu, 0x1BA0);
        RT_TAIL(cpu, jo_quit);
    }
    // POP ES; POP DS; MOV AX,CS:[08F6h]; MOV DX,CS:[08F8h]; RET
    cpu->cycles += 5;
    cpu->es = jo_pop16(cpu);
    cpu->ds = jo_pop16(cpu);
    cpu->ax = jo_cs16(cpu, JO_LOAD_LAST);
    cpu->dx = jo_cs16(cpu, JO_LOAD_CHUNKS);
    rt_ret(cpu, 0);
}

// jo_load_vorada: the visual-scene overlay into jo_enemy_area.
void jo_1baf(CpuState* cpu) {
    fixed_load(cpu, JO_NAME_VORADA, (uint16_t)(cpu->load_seg + JO_SEG_ENEMY_AREA), 0,
               jo_build(cpu)->enemy_read_limit, 0x1BC7, "overlay area");
}
