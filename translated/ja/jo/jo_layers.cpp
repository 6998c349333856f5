// The map layers: the view offset kept inside the map, the back, main and
// front layers through the driver's map services (the main layer settles
// the camera from the view the driver drew), the closed doors, and the
// saved copy of the map that a restart after a lost life copies back.
#include "translated/ja/jo/jo.h"

enum : uint16_t {
    VIEW_BYTES = 80,
    VIEW_LINES = 192,
    STAGE_SPLIT = 7,          // the stage with its own layer set-up
    SPLIT_FROM = 224,         // its camera x range of the other set-up
    SPLIT_TO = 520,
    SECTION = 0x29F2,         // the stage section byte
    MAP_SAVED = 0x7804,       // the saved map in the map area
    MAP_WORDS = 0x3C02,
    DOOR_RECORDS = 64,
    JO_VIEW_OFFSET_Y = JO_VIEW_OFFSET + 2,
    JO_CAMERA_Y = JO_CAMERA + 2,
};

static uint16_t map_seg(const CpuState* cpu) { return (uint16_t)(cpu->load_seg + JO_SEG_MAP); }

// MOV DX,dx; MOV AX,9; CALL jo_grp_call.
static int service_9(CpuState* cpu, uint16_t dx, uint16_t ret) {
    cpu->cycles += 3;
    cpu->dx = dx;
    cpu->ax = 9;
    return rt_near_call(cpu, jo_grp_call, ret);
}

// CMP camera x,224; JB; CMP camera x,520; JA: nonzero inside the range.
static int camera_in_split(CpuState* cpu) {
    cpu->cycles += 2;
    uint16_t x = jo_var16(cpu, JO_CAMERA);
    rt_flags_cmp16(cpu, x, SPLIT_FROM);
    if (rt_jb(cpu)) return 0;
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, x, SPLIT_TO);
    return !rt_ja(cpu);
}

// jo_clamp_view_offset: an offset whose view would leave the map (or start
// past its end: the comparisons are unsigned) is dropped whole; AX and DX
// kept.
static void clamp_axis(CpuState* cpu, uint16_t camera, uint16_t offset, uint16_t size, uint8_t shift,
                       uint16_t view) {
    // MOV AX,camera; ADD AX,offset; MOV DX,size; SHL DX,shift; CMP DX,AX;
    // JB .clear
    cpu->cycles += 6;
    cpu->ax = jo_add16(cpu, jo_var16(cpu, camera), jo_var16(cpu, offset));
    cpu->dx = rt_shl16(cpu, jo_var16(cpu, size), shift);
    rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
    if (!rt_jb(cpu)) {
        // ADD AX,view; CMP DX,AX; JAE (kept)
        cpu->cycles += 3;
        cpu->ax = jo_add16(cpu, cpu->ax, view);
        rt_flags_cmp16(cpu, cpu->dx, cpu->ax);
        if (rt_jae(cpu)) return;
    }
    // .clear: MOV word [offset],0
    cpu->cycles += 1;
    jo_put16(cpu, offset, 0);
}

void jo_5486(CpuState* cpu) {
    // PUSH AX; PUSH DX
    cpu->cycles += 2;
    jo_push16(cpu, cpu->ax);
    jo_push16(cpu, cpu->dx);
    clamp_axis(cpu, JO_CAMERA, JO_VIEW_OFFSET, JO_MAP_WIDTH, 2, VIEW_BYTES);
    clamp_axis(cpu, JO_CAMERA_Y, JO_VIEW_OFFSET_Y, JO_MAP_HEIGHT, 4, VIEW_LINES);
    // .end: POP DX; POP AX; RET
    cpu->cycles += 3;
    cpu->dx = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_draw_main_layer: the driver set up for the main layer (and the back
// layer's values when it is on), the front-layer byte passed on, the layer
// drawn at the camera plus the view offset; the view the driver drew (DI,
// BX back) becomes the camera, the player's view x corrected by the move so
// that he keeps his place on the map.
void jo_54c9(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV DX,0B00h; MOV AX,9; CALL jo_grp_call
    cpu->cycles += 3;
    jo_save_all(cpu);
    if (service_9(cpu, 0x0B00, 0x54D5)) return;
    // CMP byte [2A41h],0; JZ .layer25
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_BACK_LAYER), 0);
    if (!rt_je(cpu)) {
        // MOV SI,2A42h; MOV DL,[SI]; MOV SI,2A72h; MOV DH,[SI];
        // CMP byte [2A87h],7; JNZ .other
        cpu->cycles += 6;
        cpu->si = JO_LAYER_PARAMS;
        rt_set_dl(cpu, jo_var8(cpu, cpu->si));
        cpu->si = (uint16_t)(JO_LAYER_PARAMS + 0x30);
        rt_set_dh(cpu, jo_var8(cpu, cpu->si));
        rt_flags_cmp8(cpu, jo_var8(cpu, JO_STAGE), STAGE_SPLIT);
        if (rt_je(cpu)) {
            // CMP byte [29F2h],1; JNZ .layer25
            cpu->cycles += 2;
            rt_flags_cmp8(cpu, jo_var8(cpu, SECTION), 1);
            if (rt_je(cpu)) {
                // MOV DL,0Ah; then FFh inside the camera range
                cpu->cycles += 1;
                rt_set_dl(cpu, 0x0A);
                if (camera_in_split(cpu)) {
                    cpu->cycles += 1;
                    rt_set_dl(cpu, 0xFF);
                }
                // .split: MOV DH,0Bh; MOV AX,9; CALL jo_grp_call; JMP .layer25
                cpu->cycles += 3;
                rt_set_dh(cpu, 0x0B);
                cpu->ax = 9;
                RT_NEAR_CALL(cpu, jo_grp_call, 0x5510);
                cpu->cycles += 1;
            }
        } else if (service_9(cpu, 0x0B08, 0x551B)) {
            // .other: MOV DX,0B08h; MOV AX,9; CALL jo_grp_call
            return;
        }
    }
    // .layer25: MOV DL,[2A29h]; MOV AX,25; CALL jo_grp_call
    cpu->cycles += 3;
    rt_set_dl(cpu, jo_var8(cpu, JO_FRONT_LAYER));
    cpu->ax = 25;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x5525);
    // CALL jo_clamp_view_offset
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, jo_clamp_view_offset, 0x5528);
    // MOV DI,[29F7h]; ADD DI,[29FBh]; PUSH DI; MOV BX,[29F9h]; ADD BX,[29FDh];
    // MOV CX,[2A93h]; MOV DX,[2A95h]; PUSH DS; XOR SI,SI; MOV AX,3;
    // MOV BP,map; MOV DS,BP; CALL jo_grp_call
    cpu->cycles += 13;
    cpu->di = (uint16_t)(jo_var16(cpu, JO_CAMERA) + jo_var16(cpu, JO_VIEW_OFFSET));
    jo_push16(cpu, cpu->di);
    cpu->bx = (uint16_t)(jo_var16(cpu, JO_CAMERA_Y) + jo_var16(cpu, JO_VIEW_OFFSET_Y));
    cpu->cx = jo_var16(cpu, JO_MAP_WIDTH);
    cpu->dx = jo_var16(cpu, JO_MAP_HEIGHT);
    jo_push16(cpu, cpu->ds);
    cpu->si = jo_logic16(cpu, 0);
    cpu->ax = 3;
    cpu->bp = map_seg(cpu);
    cpu->ds = cpu->bp;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x554F);
    // POP DS; POP AX; SUB AX,DI; ADD [2A07h],AX; SUB DI,[29FBh];
    // MOV [29F7h],DI; SUB BX,[29FDh]; MOV [29F9h],BX; POP ES; POP DS; POPA;
    // RET
    cpu->cycles += 12;
    cpu->ds = jo_pop16(cpu);
    cpu->ax = jo_pop16(cpu);
    cpu->ax = (uint16_t)(cpu->ax - cpu->di);
    jo_put16(cpu, JO_PLAYER_VIEW_X, (uint16_t)(jo_var16(cpu, JO_PLAYER_VIEW_X) + cpu->ax));
    cpu->di = (uint16_t)(cpu->di - jo_var16(cpu, JO_VIEW_OFFSET));
    jo_put16(cpu, JO_CAMERA, cpu->di);
    cpu->bx = rt_flags_sub16(cpu, cpu->bx, jo_var16(cpu, JO_VIEW_OFFSET_Y));
    jo_put16(cpu, JO_CAMERA_Y, cpu->bx);
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// The map at the view through `service` in mode 0, with every register
// saved by the caller: MOV DI,[29F7h]; ADD DI,[29FBh]; MOV BX,[29F9h];
// ADD BX,[29FDh]; MOV CX,[2A93h]; MOV DX,[2A95h]; XOR SI,SI; MOV AX,service;
// MOV BP,map; MOV DS,BP; CALL jo_grp_call. Nonzero when the call returned
// elsewhere.
static int map_at_view(CpuState* cpu, uint16_t service, uint16_t ret) {
    cpu->cycles += 11;
    cpu->di = (uint16_t)(jo_var16(cpu, JO_CAMERA) + jo_var16(cpu, JO_VIEW_OFFSET));
    cpu->bx = (uint16_t)(jo_var16(cpu, JO_CAMERA_Y) + jo_var16(cpu, JO_VIEW_OFFSET_Y));
    cpu->cx = jo_var16(cpu, JO_MAP_WIDTH);
    cpu->dx = jo_var16(cpu, JO_MAP_HEIGHT);
    cpu->si = jo_logic16(cpu, 0);
    cpu->ax = service;
    cpu->bp = map_seg(cpu);
    cpu->ds = cpu->bp;
    return rt_near_call(cpu, jo_grp_call, ret);
}

// jo_draw_front_layer: when it is on (exactly 1), service 6 at the view.
void jo_5571(CpuState* cpu) {
    // CMP byte [2A29h],1; JNZ .end
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_FRONT_LAYER), 1);
    if (rt_je(cpu)) {
        // PUSHA; PUSH DS; PUSH ES; CALL jo_clamp_view_offset
        cpu->cycles += 4;
        jo_save_all(cpu);
        RT_NEAR_CALL(cpu, jo_clamp_view_offset, 0x557E);
        if (map_at_view(cpu, 6, 0x55A3)) return;
        // POP ES; POP DS; POPA
        cpu->cycles += 3;
        jo_restore_all(cpu);
    }
    // .end: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_draw_map_7: service 7 at the view, without the clamp.
void jo_55a7(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES
    cpu->cycles += 3;
    jo_save_all(cpu);
    if (map_at_view(cpu, 7, 0x55CF)) return;
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// The back layer's map: every register saved, service 3 in mode 1 at view
// x `di` (from the camera halved when `half`), view y 0: PUSHA; PUSH DS;
// PUSH ES; XOR DI,DI (or MOV DI,[29F7h]; SHR DI,1); XOR BX,BX;
// MOV CX,[2A93h]; MOV DX,[2A95h]; MOV SI,1; MOV AX,3; MOV BP,map;
// MOV DS,BP; CALL jo_grp_call; POP ES; POP DS; POPA.
static int back_map(CpuState* cpu, int half, uint16_t ret) {
    cpu->cycles += half ? 13 : 12;
    jo_save_all(cpu);
    if (half) {
        cpu->di = rt_shr16(cpu, jo_var16(cpu, JO_CAMERA), 1);
    } else {
        cpu->di = jo_logic16(cpu, 0);
    }
    cpu->bx = jo_logic16(cpu, 0);
    cpu->cx = jo_var16(cpu, JO_MAP_WIDTH);
    cpu->dx = jo_var16(cpu, JO_MAP_HEIGHT);
    cpu->si = 1;
    cpu->ax = 3;
    cpu->bp = map_seg(cpu);
    cpu->ds = cpu->bp;
    if (rt_near_call(cpu, jo_grp_call, ret)) return 1;
    cpu->cycles += 3;
    jo_restore_all(cpu);
    return 0;
}

// jo_draw_back_layer: when it is on, the two back passes (the second at half
// the camera's x); in stage 7 one pass in section 1 only, its driver value
// by the camera's x.
void jo_55d3(CpuState* cpu) {
    // CMP byte [2A41h],0; JNZ .on
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_BACK_LAYER), 0);
    if (rt_je(cpu)) {
        // RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // .on: CMP byte [2A87h],7; JNZ .two
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_STAGE), STAGE_SPLIT);
    if (rt_je(cpu)) {
        // CMP byte [29F2h],1; JNZ .end7
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_var8(cpu, SECTION), 1);
        if (rt_je(cpu)) {
            // MOV DH,9; then 0Bh inside the camera range
            cpu->cycles += 1;
            rt_set_dh(cpu, 9);
            if (camera_in_split(cpu)) {
                cpu->cycles += 1;
                rt_set_dh(cpu, 0x0B);
            }
            // .dh: MOV DL,0; MOV AX,9; CALL jo_grp_call
            cpu->cycles += 3;
            rt_set_dl(cpu, 0);
            cpu->ax = 9;
            RT_NEAR_CALL(cpu, jo_grp_call, 0x5605);
            if (back_map(cpu, 0, 0x5622)) return;
        }
        // .end7: RET
        cpu->cycles += 1;
        rt_ret(cpu, 0);
        return;
    }
    // .two: the two passes, the second at half the camera's x
    if (service_9(cpu, 0x0300, 0x562F)) return;
    if (back_map(cpu, 0, 0x564C)) return;
    if (service_9(cpu, 0x0704, 0x5658)) return;
    if (back_map(cpu, 1, 0x5679)) return;
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_draw_doors: every closed door whose cell lies from one column left of
// the camera's cell to 21 right, and from two rows above to 14 below: the
// frame's two halves (sprite 13h twice, 32 lines apart) and the key kind's
// sign (sprite 14h + kind) one byte left, 16 lines below the top.
void jo_5688(CpuState* cpu) {
    // MOV CX,[29F7h]; SHR CX,2; MOV DX,[29F9h]; SHR DX,4; MOV SI,83DDh;
    // MOV BP,40h
    cpu->cycles += 6;
    cpu->cx = rt_shr16(cpu, jo_var16(cpu, JO_CAMERA), 2);
    cpu->dx = rt_shr16(cpu, jo_var16(cpu, JO_CAMERA_Y), 4);
    cpu->si = JO_DOOR_LIST;
    cpu->bp = DOOR_RECORDS;
next:
    // .next: CMP word [SI],FFFFh; JZ .end
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, jo_var16(cpu, cpu->si), 0xFFFF);
    if (rt_je(cpu)) goto end;
    // CMP byte [SI+4],0; JZ .skip
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, jo_var8(cpu, (uint16_t)(cpu->si + 4)), 0);
    if (rt_je(cpu)) goto skip;
    // MOV AX,[SI]; INC AX; SUB AX,CX; CMP AX,15h; JA .skip
    cpu->cycles += 5;
    cpu->ax = (uint16_t)(jo_var16(cpu, cpu->si) + 1 - cpu->cx);
    rt_flags_cmp16(cpu, cpu->ax, 0x15);
    if (rt_ja(cpu)) goto skip;
    // MOV AX,[SI+2]; INC AX; INC AX; SUB AX,DX; CMP AX,0Eh; JA .skip
    cpu->cycles += 6;
    cpu->ax = (uint16_t)(jo_var16(cpu, (uint16_t)(cpu->si + 2)) + 2 - cpu->dx);
    rt_flags_cmp16(cpu, cpu->ax, 0x0E);
    if (rt_ja(cpu)) goto skip;
    // PUSHA; PUSH DS; PUSH ES; CALL jo_clamp_view_offset
    cpu->cycles += 4;
    jo_save_all(cpu);
    RT_NEAR_CALL(cpu, jo_clamp_view_offset, 0x56C3);
    // MOV CX,[SI]; SHL CX,2; SUB CX,[29F7h]; SUB CX,[29FBh]; INC CX;
    // MOV DX,[SI+2]; SHL DX,4; SUB DX,[29F9h]; SUB DX,[29FDh]; MOV AL,[SI+5];
    // PUSH AX; MOV BX,0213h; MOV SI,2AF1h; MOV DI,2A99h; MOV AX,4;
    // CALL jo_grp_call
    cpu->cycles += 16;
    cpu->cx = (uint16_t)(((uint16_t)(jo_var16(cpu, cpu->si) << 2)) - jo_var16(cpu, JO_CAMERA) -
                         jo_var16(cpu, JO_VIEW_OFFSET) + 1);
    cpu->dx = (uint16_t)((uint16_t)(jo_var16(cpu, (uint16_t)(cpu->si + 2)) << 4) - jo_var16(cpu, JO_CAMERA_Y));
    cpu->dx = rt_flags_sub16(cpu, cpu->dx, jo_var16(cpu, JO_VIEW_OFFSET_Y));
    rt_set_al(cpu, jo_var8(cpu, (uint16_t)(cpu->si + 5)));
    jo_push16(cpu, cpu->ax);
    cpu->bx = 0x0213;
    cpu->si = JO_SLOT_TABLES;
    cpu->di = JO_SLOT_SHEETS;
    cpu->ax = 4;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x56F2);
    // ADD DX,20h; MOV AX,4; CALL jo_grp_call
    cpu->cycles += 3;
    cpu->dx = rt_flags_add16(cpu, cpu->dx, 0x20);
    cpu->ax = 4;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x56FB);
    // POP AX; ADD AL,14h; MOV BL,AL; DEC CX; SUB DX,10h; MOV AX,4;
    // CALL jo_grp_call
    cpu->cycles += 7;
    cpu->ax = jo_pop16(cpu);
    rt_set_al(cpu, (uint8_t)(rt_al(cpu) + 0x14));
    rt_set_bl(cpu, rt_al(cpu));
    cpu->cx = (uint16_t)(cpu->cx - 1);
    cpu->dx = rt_flags_sub16(cpu, cpu->dx, 0x10);
    cpu->ax = 4;
    RT_NEAR_CALL(cpu, jo_grp_call, 0x570A);
    // POP ES; POP DS; POPA
    cpu->cycles += 3;
    jo_restore_all(cpu);
skip:
    // .skip: ADD SI,6; DEC BP; JNZ .next
    cpu->cycles += 3;
    cpu->si = rt_flags_add16(cpu, cpu->si, 6);
    cpu->bp = rt_flags_dec16(cpu, cpu->bp);
    jo_poll(cpu, 0x5711);
    if (!rt_je(cpu)) goto next;
end:
    // .end: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// jo_save_map, jo_restore_map: the working map (offset 0, 7804h bytes) and
// its saved copy (offset 7804h) copied one onto the other by REP MOVSW with
// DS = ES = the map segment, all registers kept.
static void copy_map(CpuState* cpu, uint16_t from, uint16_t to) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,L+5B59h; MOV DS,AX; MOV ES,AX;
    // MOV SI,from; MOV DI,to; MOV CX,3C02h; REP MOVSW
    cpu->cycles += 10;
    jo_save_all(cpu);
    cpu->ax = map_seg(cpu);
    cpu->ds = cpu->ax;
    cpu->es = cpu->ax;
    // (XOR SI,SI or XOR DI,DI for the offset 0: the flags the caller sees)
    cpu->si = from ? from : rt_flags_szp16(cpu, 0);
    cpu->di = to ? to : rt_flags_szp16(cpu, 0);
    cpu->cx = MAP_WORDS;
    rt_rep_movsw(cpu);
    // POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}
void jo_5c4c(CpuState* cpu) { copy_map(cpu, 0, MAP_SAVED); }
void jo_5c64(CpuState* cpu) { copy_map(cpu, MAP_SAVED, 0); }
