// The scene code of "STORY5.COM": the two handlers of services 67 and 22,
// the object-pair switches, the two changes of part, the start routine, the
// per-frame routine with its effects (the part-0 step, the part-2 pattern,
// the part-1 flicker, the camera path with its two animations and its
// sprites) and the scene with six texts. Every service goes through the
// overlay's storylib_call_host (storylib_service: AX = n, near call).
#include "translated/ja/story5/story5.h"

namespace {

inline int service(CpuState* cpu, uint16_t n, uint16_t return_ip) {
    return storylib_service(cpu, &story5_lib, n, return_ip);
}
inline uint8_t cs_byte(CpuState* cpu, uint16_t off) { return rt_read8(cpu, cpu->cs, off); }
inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return story5_read16(cpu, cpu->cs, off); }
inline void set_cs_byte(CpuState* cpu, uint16_t off, uint8_t v) { rt_write8(cpu, cpu->cs, off, v); }
inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { story5_write16(cpu, cpu->cs, off, v); }

inline void save_all(CpuState* cpu) { storylib_save_all(cpu); }
inline void restore_all(CpuState* cpu) { storylib_restore_all(cpu); }
inline int services(CpuState* cpu, const uint16_t (*calls)[2], int n) {
    return storylib_services(cpu, &story5_lib, calls, n);
}

// The handlers of services 67 and 22: their start, BL, CX and DX.
struct Handler6722 {
    uint16_t start;
    uint8_t bl;
    uint16_t cx, dx;
};

void services_67_22(CpuState* cpu, const Handler6722* h) {
    // CALL save_host_regs; CALL reset_host_record
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0542, (uint16_t)(h->start + 3));
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0561, (uint16_t)(h->start + 6));
    // MOV CX; MOV DX; MOV BL; MOV AX,43h; CALL call_host
    cpu->cycles += 5;
    cpu->cx = h->cx;
    cpu->dx = h->dx;
    rt_set_lo(&cpu->bx, h->bl);
    if (service(cpu, 0x43, (uint16_t)(h->start + 0x14))) return;
    // PUSH BX; PUSH DX; XOR DH,DH; MOV BX,11h; MOV AX,16h; CALL call_host
    // (DL as service 67 left it)
    cpu->cycles += 6;
    story5_push16(cpu, cpu->bx);
    story5_push16(cpu, cpu->dx);
    rt_set_hi(&cpu->dx, rt_flags_szp8(cpu, 0));
    cpu->bx = 0x11;
    if (service(cpu, 0x16, (uint16_t)(h->start + 0x21))) return;
    // POP DX; POP BX; RETF
    cpu->cycles += 3;
    cpu->dx = story5_pop16(cpu);
    cpu->bx = story5_pop16(cpu);
    rt_retf(cpu, 0);
}

// The object-pair switch: CALL save_host_regs; MOV byte [CS:363Ch],on; RETF.
void pair_switch(CpuState* cpu, uint16_t start, uint8_t on) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0542, (uint16_t)(start + 3));
    cpu->cycles += 2;
    set_cs_byte(cpu, STORY5_PAIR_SWITCH, on);
    rt_retf(cpu, 0);
}

// The common head of the two changes of part: CALL save_host_regs; CALL
// reset_host_record; MOV word [CS:0],09A5h; MOV DL,part; MOV [CS:82h],DL;
// MOV AX,27h; CALL call_host.
int part_change(CpuState* cpu, uint16_t start, uint8_t part) {
    cpu->cycles += 1;
    if (rt_near_call(cpu, story5_0542, (uint16_t)(start + 3))) return 1;
    cpu->cycles += 1;
    if (rt_near_call(cpu, story5_0561, (uint16_t)(start + 6))) return 1;
    cpu->cycles += 5;
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x09A5);
    rt_set_lo(&cpu->dx, part);
    set_cs_byte(cpu, STORY5_PART, part);
    return service(cpu, 0x27, (uint16_t)(start + 0x1A));
}

// The calls from 0909h on: CALL call_host (AX as it stands); services 40,
// 33 and 31; RETF.
void part2_tail(CpuState* cpu) {
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0526, 0x090C);
    static const uint16_t rest[3][2] = {{0x28, 0x0912}, {0x21, 0x0918}, {0x1F, 0x091E}};
    if (services(cpu, rest, 3)) return;
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// The scene's last 20 frame waits, service 47 with DL = 0 and its RETF.
void scene_end(CpuState* cpu) {
    if (storylib_wait_frames(cpu, &story5_lib, 0x14, 0x0B37, 0x0B38)) return;
    // MOV DL,0; MOV AX,2Fh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 0);
    if (service(cpu, 0x2F, 0x0B42)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// The leg record of the path index: MOV SI,[CS:3634h]; MOV BL,[CS:SI+12DFh];
// XOR BH,BH; SHL BX,3; ADD BX,130Bh (5 instructions).
void leg_record(CpuState* cpu) {
    cpu->si = cs_word(cpu, STORY5_PATH_INDEX);
    rt_set_lo(&cpu->bx, cs_byte(cpu, (uint16_t)(cpu->si + STORY5_LEG_OF_INDEX)));
    rt_set_hi(&cpu->bx, rt_flags_szp8(cpu, 0));
    cpu->bx = rt_shl16(cpu, cpu->bx, 3);
    cpu->bx = rt_flags_add16(cpu, cpu->bx, STORY5_LEGS);
}

// MOV CX,[CS:7Eh]; AND CX,FFFCh; ADD CX,4; MOV DX,[CS:80h] (4 instructions).
void camera_step(CpuState* cpu) {
    cpu->cx = rt_flags_szp16(cpu, cs_word(cpu, STORY5_HOST_CX) & 0xFFFC);
    cpu->cx = rt_flags_add16(cpu, cpu->cx, 4);
    cpu->dx = cs_word(cpu, STORY5_HOST_DX);
}

// The second table animation and the end of 0E3Ch: MOV SI,1475h; MOV
// AL,[CS:363Bh]; CALL 0E81h; counter B + 1, 1Ah or more becomes 0; POP ES;
// POP DS; POPA; RET.
void animation_b(CpuState* cpu) {
    cpu->cycles += 3;
    cpu->si = STORY5_ANIM_B;
    rt_set_lo(&cpu->ax, cs_byte(cpu, STORY5_ANIM_B_COUNTER));
    RT_NEAR_CALL(cpu, story5_0e81, 0x0E6A);
    // INC byte [CS:363Bh]; CMP byte [CS:363Bh],1Ah; JB out
    cpu->cycles += 3;
    set_cs_byte(cpu, STORY5_ANIM_B_COUNTER, rt_flags_inc8(cpu, cs_byte(cpu, STORY5_ANIM_B_COUNTER)));
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_ANIM_B_COUNTER), 0x1A);
    if (!rt_jb(cpu)) {
        // MOV byte [CS:363Bh],0
        cpu->cycles += 1;
        set_cs_byte(cpu, STORY5_ANIM_B_COUNTER, 0);
    }
    // out: POP ES; POP DS; POPA; RET
    cpu->cycles += 4;
    restore_all(cpu);
    rt_ret(cpu, 0);
}

const Handler6722 handler_0708 = {0x0708, 0, 0x40, 0x07};
const Handler6722 handler_072c = {0x072C, 1, 0x5C, 0x1E};

}  // namespace

void story5_0708(CpuState* cpu) { services_67_22(cpu, &handler_0708); }
void story5_072c(CpuState* cpu) { services_67_22(cpu, &handler_072c); }
void story5_07b4(CpuState* cpu) { pair_switch(cpu, 0x07B4, 1); }
void story5_07be(CpuState* cpu) { pair_switch(cpu, 0x07BE, 0); }

void story5_07c8(CpuState* cpu) {
    if (part_change(cpu, 0x07C8, 1)) return;
    // MOV CX,FFFFh; MOV DX,FFFFh; MOV AX,9; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0xFFFF;
    cpu->dx = 0xFFFF;
    if (service(cpu, 9, 0x07EE)) return;
    // MOV AX,20h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x20, 0x07F4)) return;
    // MOV DL,0; MOV AX,2Bh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 0);
    if (service(cpu, 0x2B, 0x07FC)) return;
    // MOV BL,0; MOV AX,0Ah; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, 0);
    if (service(cpu, 0x0A, 0x0804)) return;
    // MOV AX,CS; MOV DS,AX; MOV DX,11EAh; MOV AX,1Dh; CALL call_host
    cpu->cycles += 5;
    cpu->ds = cpu->cs;
    cpu->dx = STORY5_PART1_29_DX;
    if (service(cpu, 0x1D, 0x0811)) return;
    // MOV BX,1203h; MOV CX,5; MOV DX,11F5h; MOV AX,0Eh; CALL call_host
    cpu->cycles += 5;
    cpu->bx = STORY5_PART1_14_BX;
    cpu->cx = 5;
    cpu->dx = STORY5_PART1_14_DX;
    if (service(cpu, 0x0E, 0x0820)) return;
    // MOV SI,0704h; CALL service_0_local_ds
    cpu->cycles += 2;
    cpu->si = STORY5_PART1_0_SI;
    RT_NEAR_CALL(cpu, story5_0604, 0x0826);
    // XOR CX,CX; MOV DX,80h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = 0x80;
    if (service(cpu, 4, 0x0831)) return;
    // XOR CX,CX; XOR DX,DX; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = rt_flags_szp16(cpu, 0);
    if (service(cpu, 2, 0x083B)) return;
    // MOV CX,1; MOV DX,FFFFh; MOV AX,32h; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 1;
    cpu->dx = 0xFFFF;
    if (service(cpu, 0x32, 0x0847)) return;
    // Services 7, 15, 40, 33 and 31
    static const uint16_t last[5][2] = {{7, 0x084D}, {0x0F, 0x0853}, {0x28, 0x0859}, {0x21, 0x085F}, {0x1F, 0x0865}};
    if (services(cpu, last, 5)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story5_0866(CpuState* cpu) {
    if (part_change(cpu, 0x0866, 2)) return;
    // MOV AX,20h; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 0x20, 0x0886)) return;
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV SI,1211h; MOV AX,0Dh; CALL call_host
    cpu->cycles += 8;
    save_all(cpu);
    cpu->ds = cpu->cs;
    cpu->si = STORY5_PART2_13_SI;
    if (service(cpu, 0x0D, 0x0896)) return;
    // POP ES; POP DS; POPA; PUSH DS; PUSH DX; MOV AX,CS; MOV DS,AX; MOV DX,1298h;
    // MOV AX,11h; CALL call_host
    cpu->cycles += 10;
    restore_all(cpu);
    story5_push16(cpu, cpu->ds);
    story5_push16(cpu, cpu->dx);
    cpu->ds = cpu->cs;
    cpu->dx = STORY5_PART2_17_DX;
    if (service(cpu, 0x11, 0x08A8)) return;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = story5_pop16(cpu);
    cpu->ds = story5_pop16(cpu);
    if (service(cpu, 0x12, 0x08B0)) return;
    // MOV SI,0706h; CALL service_0_local_ds
    cpu->cycles += 2;
    cpu->si = STORY5_PART2_0_SI;
    RT_NEAR_CALL(cpu, story5_0604, 0x08B6);
    // MOV CX,10h; MOV DX,80h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0x10;
    cpu->dx = 0x80;
    if (service(cpu, 4, 0x08C2)) return;
    // XOR CX,CX; XOR DX,DX; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = rt_flags_szp16(cpu, 0);
    if (service(cpu, 2, 0x08CC)) return;
    // MOV CX,1; MOV DX,1; MOV AX,32h; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 1;
    cpu->dx = 1;
    if (service(cpu, 0x32, 0x08D8)) return;
    // MOV BL,1; MOV AX,0Ah; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, 1);
    if (service(cpu, 0x0A, 0x08E0)) return;
    // MOV AX,7; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 7, 0x08E6)) return;
    // Services 74, 6, 76 with DL = 1 and 43 with DL = 0: MOV DL; MOV AX; CALL call_host
    static const uint16_t with_dl[4][3] = {{0x4A, 1, 0x08EE}, {6, 1, 0x08F6}, {0x4C, 1, 0x08FE}, {0x2B, 0, 0x0906}};
    for (const auto& c : with_dl) {
        cpu->cycles += 3;
        rt_set_lo(&cpu->dx, (uint8_t)c[1]);
        if (service(cpu, c[0], c[2])) return;
    }
    // MOV AX,0Fh, then 0909h
    cpu->cycles += 1;
    cpu->ax = 0x0F;
    part2_tail(cpu);
}

void story5_0909(CpuState* cpu) { part2_tail(cpu); }

void story5_091f(CpuState* cpu) {
    // CALL save_host_regs; CALL dispatch_camera_events
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0542, 0x0922);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_05af, 0x0925);
    // MOV DX,1; MOV AX,4Dh; CALL call_host
    cpu->cycles += 3;
    cpu->dx = 1;
    if (service(cpu, 0x4D, 0x092E)) return;
    // MOV DL,0; MOV AX,2Bh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 0);
    if (service(cpu, 0x2B, 0x0936)) return;
    // MOV DL,0; MOV [CS:82h],DL; MOV AX,27h; CALL call_host
    cpu->cycles += 4;
    rt_set_lo(&cpu->dx, 0);
    set_cs_byte(cpu, STORY5_PART, 0);
    if (service(cpu, 0x27, 0x0943)) return;
    // MOV BL,1; MOV AX,0Ah; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->bx, 1);
    if (service(cpu, 0x0A, 0x094B)) return;
    // CALL 0C25h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0c25, 0x094E);
    // Services 13, 24, 17, 18 and 0 with the overlay's data
    static const StoryStartServices tail = {
        STORY5_START_13_SI, STORY5_START_24_DX, STORY5_START_17_DX,
        STORY5_START_0_SI, {0x095E, 0x0970, 0x0979, 0x0981, 0x0987}};
    if (storylib_start_services(cpu, &story5_lib, story5_0604, &tail)) return;
    // MOV word [CS:0],09A5h; MOV CX,4; MOV DX,90h; MOV AX,4; CALL call_host
    cpu->cycles += 5;
    set_cs_word(cpu, STORY_MAIN_ENTRY, 0x09A5);
    cpu->cx = 4;
    cpu->dx = 0x90;
    if (service(cpu, 4, 0x099A)) return;
    // XOR CX,CX; XOR DX,DX; MOV AX,2; CALL call_host
    cpu->cycles += 4;
    cpu->cx = rt_flags_szp16(cpu, 0);
    cpu->dx = rt_flags_szp16(cpu, 0);
    if (service(cpu, 2, 0x09A4)) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void story5_09a5(CpuState* cpu) {
    // CALL save_host_regs; CALL dispatch_camera_events; CALL 0C25h
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0542, 0x09A8);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_05af, 0x09AB);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0c25, 0x09AE);
    // CMP byte [CS:82h],0; JNE out
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_PART), 0);
    if (rt_jne(cpu)) goto out;
    // CMP byte [CS:363Ch],1; JNE out
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_PAIR_SWITCH), 1);
    if (rt_jne(cpu)) goto out;
    {
        // MOV AL,[CS:363Dh]; INC AL; AND AL,3Fh; MOV [CS:363Dh],AL; CMP AL,1; JNE out
        cpu->cycles += 6;
        uint8_t al = rt_flags_inc8(cpu, cs_byte(cpu, STORY5_PAIR_PHASE));
        al = rt_flags_szp8(cpu, al & 0x3F);
        rt_set_lo(&cpu->ax, al);
        set_cs_byte(cpu, STORY5_PAIR_PHASE, al);
        rt_flags_cmp8(cpu, al, 1);
        if (rt_jne(cpu)) goto out;
    }
    // MOV BX,404Dh; MOV CX,238h; XOR DI,DI; MOV DL,FFh; MOV AX,10h; CALL call_host
    cpu->cycles += 6;
    cpu->bx = 0x404D;
    cpu->cx = 0x0238;
    cpu->di = rt_flags_szp16(cpu, 0);
    rt_set_lo(&cpu->dx, 0xFF);
    if (service(cpu, 0x10, 0x09DE)) return;
    // CMP DI,FFFFh; JE out
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
    if (rt_je(cpu)) goto out;
    // MOV byte [ES:DI+12h],FFh; MOV DL,FFh; MOV DI,140h; MOV CX,2C4h; MOV BX,C04Dh;
    // MOV AX,10h; CALL call_host
    cpu->cycles += 7;
    rt_write8(cpu, cpu->es, (uint16_t)(cpu->di + 0x12), 0xFF);
    rt_set_lo(&cpu->dx, 0xFF);
    cpu->di = 0x0140;
    cpu->cx = 0x02C4;
    cpu->bx = 0xC04D;
    if (service(cpu, 0x10, 0x09FA)) return;
    // CMP DI,FFFFh; JE out
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cpu->di, 0xFFFF);
    if (rt_je(cpu)) goto out;
    // MOV byte [ES:DI+12h],FFh
    cpu->cycles += 1;
    rt_write8(cpu, cpu->es, (uint16_t)(cpu->di + 0x12), 0xFF);
out:
    // RETF (0A05h)
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

// The texts: SI, DI, BX, CX, DX of each call of the text service.
const Story5Build story5_japanese_build = {{
    {STORY5_TEXT_1, 0x14, 0x0213, 0x00, 0x0305, 0x0A8A},
    {STORY5_TEXT_2, 0x32, 0x0105, 0x1C, 0x0103, 0x0AAA},
    {STORY5_TEXT_3, 0x14, 0x0411, 0x04, 0x0303, 0x0ACA},
    {STORY5_TEXT_4, 0x32, 0x0213, 0x00, 0x0103, 0x0AEA},
    {STORY5_TEXT_5, 0x14, 0x030F, 0x08, 0x0303, 0x0B0A},
    {STORY5_TEXT_6, 0x32, 0x0107, 0x18, 0x0103, 0x0B2A},
}};

void story5_0a06(CpuState* cpu) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0542, 0x0A09);
    // MOV byte [CS:363Eh],1; MOV AX,20h; CALL call_host
    cpu->cycles += 3;
    set_cs_byte(cpu, STORY5_SCENE_CLOCK, 1);
    if (service(cpu, 0x20, 0x0A15)) return;
    // MOV AX,CS; MOV DS,AX; MOV BX,1282h; MOV CX,0; MOV DX,1276h; MOV AX,0Eh; CALL call_host
    cpu->cycles += 7;
    cpu->ds = cpu->cs;
    cpu->bx = STORY5_SCENE_14_BX;
    cpu->cx = 0;
    cpu->dx = STORY5_SCENE_14_DX;
    if (service(cpu, 0x0E, 0x0A28)) return;
    // MOV word [CS:2],0B43h; MOV DL,1; MOV AX,2Fh; CALL call_host
    cpu->cycles += 4;
    set_cs_word(cpu, STORY_EVENT_ENTRY, 0x0B43);
    rt_set_lo(&cpu->dx, 1);
    if (service(cpu, 0x2F, 0x0A37)) return;
    // MOV CX,10h; MOV DX,80h; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = 0x10;
    cpu->dx = 0x80;
    if (service(cpu, 4, 0x0A43)) return;
    // Services 7, 75, 48 and 31
    static const uint16_t four[4][2] = {{7, 0x0A49}, {0x4B, 0x0A4F}, {0x30, 0x0A55}, {0x1F, 0x0A5B}};
    if (services(cpu, four, 4)) return;
    // MOV CX,78h
    cpu->cycles += 1;
    cpu->cx = 0x78;
    do {
        // clock: PUSH CX; MOV AX,30h; CALL call_host
        cpu->cycles += 3;
        story5_push16(cpu, cpu->cx);
        if (service(cpu, 0x30, 0x0A65)) return;
        // INC byte [CS:363Eh]; POP CX; LOOP clock
        cpu->cycles += 3;
        set_cs_byte(cpu, STORY5_SCENE_CLOCK, rt_flags_inc8(cpu, cs_byte(cpu, STORY5_SCENE_CLOCK)));
        cpu->cx = story5_pop16(cpu);
        rt_poll(cpu, 0x0A6B);
    } while (--cpu->cx);
    if (storylib_texts(cpu, &story5_lib, story5_build(cpu)->texts, STORY5_TEXTS)) return;
    scene_end(cpu);
}

void story5_0b0e(CpuState* cpu) {
    // PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV SI,text; then the sixth
    // text call (the general registers the entrant pushed)
    const StoryTextRow* sixth = &story5_build(cpu)->texts[5];
    cpu->cycles += 5;
    story5_push16(cpu, cpu->ds);
    story5_push16(cpu, cpu->es);
    cpu->ax = cpu->ds = cpu->cs;
    cpu->si = sixth->si;
    if (storylib_text_after_si(cpu, &story5_lib, sixth)) return;
    scene_end(cpu);
}

void story5_0c25(CpuState* cpu) {
    // MOV AX,CS; MOV DS,AX; CALL 0C39h; CALL 0C70h; CALL 0CB4h; CALL 0CF2h; CALL 0ECDh
    cpu->cycles += 3;
    cpu->ax = cpu->ds = cpu->cs;
    RT_NEAR_CALL(cpu, story5_0c39, 0x0C2C);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0c70, 0x0C2F);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0cb4, 0x0C32);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0cf2, 0x0C35);
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, story5_0ecd, 0x0C38);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story5_0c39(CpuState* cpu) {
    // CMP byte [CS:82h],0; JNE done
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_PART), 0);
    if (!rt_jne(cpu)) {
        // INC byte [CS:3631h]; AND byte [CS:3631h],0Fh; XOR AH,AH; MOV AL,[CS:3631h];
        // SHR AX,2; MOV BL,AL; MOV DL,FFh; MOV CX,1
        cpu->cycles += 8;
        set_cs_byte(cpu, STORY5_PART0_COUNTER, rt_flags_inc8(cpu, cs_byte(cpu, STORY5_PART0_COUNTER)));
        set_cs_byte(cpu, STORY5_PART0_COUNTER, rt_flags_szp8(cpu, cs_byte(cpu, STORY5_PART0_COUNTER) & 0x0F));
        rt_flags_szp8(cpu, 0);
        cpu->ax = cs_byte(cpu, STORY5_PART0_COUNTER);
        cpu->ax = rt_shr16(cpu, cpu->ax, 2);
        rt_set_lo(&cpu->bx, rt_lo(cpu->ax));
        rt_set_lo(&cpu->dx, 0xFF);
        cpu->cx = 1;
        do {
            // pass: PUSH CX; PUSH DX; MOV BH,5; MOV AX,36h; CALL call_host
            cpu->cycles += 5;
            story5_push16(cpu, cpu->cx);
            story5_push16(cpu, cpu->dx);
            rt_set_hi(&cpu->bx, 5);
            if (service(cpu, 0x36, 0x0C66)) return;
            // POP DX; DEC DL; ADD BL,4; POP CX; LOOP pass
            cpu->cycles += 5;
            cpu->dx = story5_pop16(cpu);
            rt_set_lo(&cpu->dx, rt_flags_dec8(cpu, rt_lo(cpu->dx)));
            rt_set_lo(&cpu->bx, rt_flags_add8(cpu, rt_lo(cpu->bx), 4));
            cpu->cx = story5_pop16(cpu);
            rt_poll(cpu, 0x0C6D);
        } while (--cpu->cx);
    }
    // done: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story5_0c70(CpuState* cpu) {
    // CMP byte [CS:82h],2; JNE done
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_PART), 2);
    if (!rt_jne(cpu)) {
        // INC byte [CS:3632h]; CMP byte [CS:3632h],28h; JB lookup
        cpu->cycles += 3;
        set_cs_byte(cpu, STORY5_PART2_COUNTER, rt_flags_inc8(cpu, cs_byte(cpu, STORY5_PART2_COUNTER)));
        rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_PART2_COUNTER), 0x28);
        if (!rt_jb(cpu)) {
            // MOV byte [CS:3632h],0
            cpu->cycles += 1;
            set_cs_byte(cpu, STORY5_PART2_COUNTER, 0);
        }
        // lookup: XOR AH,AH; MOV AL,[CS:3632h]; SHR AX,1; MOV SI,12CBh; ADD SI,AX;
        // MOV BL,[CS:SI]; MOV CX,0Ch; MOV DL,FFh
        cpu->cycles += 8;
        rt_flags_szp8(cpu, 0);
        cpu->ax = cs_byte(cpu, STORY5_PART2_COUNTER);
        cpu->ax = rt_shr16(cpu, cpu->ax, 1);
        cpu->si = rt_flags_add16(cpu, STORY5_PATTERN_PICTURES, cpu->ax);
        rt_set_lo(&cpu->bx, cs_byte(cpu, cpu->si));
        cpu->cx = 0x0C;
        rt_set_lo(&cpu->dx, 0xFF);
        do {
            // pass: PUSH CX; PUSH DX; MOV BH,3; MOV AX,36h; CALL call_host
            cpu->cycles += 5;
            story5_push16(cpu, cpu->cx);
            story5_push16(cpu, cpu->dx);
            rt_set_hi(&cpu->bx, 3);
            if (service(cpu, 0x36, 0x0CAA)) return;
            // POP DX; DEC DL; ADD BL,6; POP CX; LOOP pass
            cpu->cycles += 5;
            cpu->dx = story5_pop16(cpu);
            rt_set_lo(&cpu->dx, rt_flags_dec8(cpu, rt_lo(cpu->dx)));
            rt_set_lo(&cpu->bx, rt_flags_add8(cpu, rt_lo(cpu->bx), 6));
            cpu->cx = story5_pop16(cpu);
            rt_poll(cpu, 0x0CB1);
        } while (--cpu->cx);
    }
    // done: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story5_0cb4(CpuState* cpu) {
    // CMP byte [CS:82h],1; JNE done
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_PART), 1);
    if (!rt_jne(cpu)) {
        // INC byte [CS:3633h]; CMP byte [CS:3633h],3; JE third
        cpu->cycles += 3;
        set_cs_byte(cpu, STORY5_FLICKER, rt_flags_inc8(cpu, cs_byte(cpu, STORY5_FLICKER)));
        rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_FLICKER), 3);
        if (rt_je(cpu)) {
            // third: MOV byte [CS:3633h],0; MOV CX,[CS:7Eh]; MOV DX,[CS:80h]; MOV AX,9; CALL call_host
            cpu->cycles += 5;
            set_cs_byte(cpu, STORY5_FLICKER, 0);
            cpu->cx = cs_word(cpu, STORY5_HOST_CX);
            cpu->dx = cs_word(cpu, STORY5_HOST_DX);
            if (service(cpu, 9, 0x0CE2)) return;
            // RET
            cpu->cycles += 1;
            rt_ret(cpu, 0);
            return;
        }
        // JMP other; other: MOV CX,[CS:7Eh]; MOV DX,600h; MOV AX,9; CALL call_host
        cpu->cycles += 5;
        cpu->cx = cs_word(cpu, STORY5_HOST_CX);
        cpu->dx = 0x0600;
        if (service(cpu, 9, 0x0CF1)) return;
    }
    // done: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story5_0cf2(CpuState* cpu) {
    // CMP byte [CS:82h],2; JE go; JMP done
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_PART), 2);
    if (!rt_je(cpu)) {
        cpu->cycles += 1;
        goto done;
    }
    // go: CMP byte [CS:363Eh],0; JNE clock
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_SCENE_CLOCK), 0);
    if (rt_jne(cpu)) {
        // clock: MOV word [CS:3634h],0; CALL 0E3Ch
        cpu->cycles += 2;
        set_cs_word(cpu, STORY5_PATH_INDEX, 0);
        RT_NEAR_CALL(cpu, story5_0e3c, 0x0D12);
        // the leg record; MOV CX,[CS:7Eh]; MOV DX,[CS:80h]; MOV AX,40h;
        // SUB AL,[CS:363Eh]; JB stand
        cpu->cycles += 10;
        leg_record(cpu);
        cpu->cx = cs_word(cpu, STORY5_HOST_CX);
        cpu->dx = cs_word(cpu, STORY5_HOST_DX);
        cpu->ax = 0x40;
        rt_set_lo(&cpu->ax, rt_flags_sub8(cpu, 0x40, cs_byte(cpu, STORY5_SCENE_CLOCK)));
        if (!rt_jb(cpu)) {
            // SHR AX,4; ADD CX,AX (the speed)
            cpu->cycles += 2;
            cpu->ax = rt_shr16(cpu, cpu->ax, 4);
            cpu->cx = rt_flags_add16(cpu, cpu->cx, cpu->ax);
        }
        // stand: CMP CX,[CS:BX+4]; JAE again
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cpu->cx, cs_word(cpu, (uint16_t)(cpu->bx + 4)));
        if (!rt_jae(cpu)) {
            // MOV DX,[CS:80h]; MOV AX,2; CALL call_host
            cpu->cycles += 3;
            cpu->dx = cs_word(cpu, STORY5_HOST_DX);
            if (service(cpu, 2, 0x0D4F)) return;
            // MOV AX,9; CALL call_host
            cpu->cycles += 2;
            if (service(cpu, 9, 0x0D55)) return;
            // INC word [CS:3638h]; RET
            cpu->cycles += 2;
            set_cs_word(cpu, STORY5_LEG_FRAME, rt_flags_inc16(cpu, cs_word(cpu, STORY5_LEG_FRAME)));
            rt_ret(cpu, 0);
            return;
        }
        // again: SUB CX,[CS:BX+4]; JMP new
        cpu->cycles += 2;
        cpu->cx = rt_flags_sub16(cpu, cpu->cx, cs_word(cpu, (uint16_t)(cpu->bx + 4)));
        goto new_leg;
    }
    // JMP free; free: CALL 0E3Ch
    cpu->cycles += 2;
    RT_NEAR_CALL(cpu, story5_0e3c, 0x0D64);
    // the leg record; the camera's x AND FFFCh + 4 and y; CMP CX,[CS:BX+4]; JAE next
    cpu->cycles += 11;
    leg_record(cpu);
    cpu->cx = cs_word(cpu, STORY5_HOST_CX);
    camera_step(cpu);
    rt_flags_cmp16(cpu, cpu->cx, cs_word(cpu, (uint16_t)(cpu->bx + 4)));
    if (!rt_jae(cpu)) {
        // JMP same
        cpu->cycles += 1;
        goto same;
    }
    // next: SUB CX,[CS:BX+4]; INC word [CS:3634h]; CMP word [CS:3634h],1Ch; JNE new
    cpu->cycles += 4;
    cpu->cx = rt_flags_sub16(cpu, cpu->cx, cs_word(cpu, (uint16_t)(cpu->bx + 4)));
    set_cs_word(cpu, STORY5_PATH_INDEX, rt_flags_inc16(cpu, cs_word(cpu, STORY5_PATH_INDEX)));
    rt_flags_cmp16(cpu, cs_word(cpu, STORY5_PATH_INDEX), 0x1C);
    if (rt_je(cpu)) {
        // PUSHA; PUSH DS; PUSH ES; MOV DL,7; MOV AX,13h; CALL call_host
        cpu->cycles += 6;
        save_all(cpu);
        rt_set_lo(&cpu->dx, 7);
        if (service(cpu, 0x13, 0x0DAC)) return;
        // MOV AX,15h; CALL call_host
        cpu->cycles += 2;
        if (service(cpu, 0x15, 0x0DB2)) return;
        // PUSH DS; PUSH DX; MOV DX,12A4h; MOV AX,CS; MOV DS,AX; MOV AX,11h; CALL call_host
        cpu->cycles += 7;
        story5_push16(cpu, cpu->ds);
        story5_push16(cpu, cpu->dx);
        cpu->dx = STORY5_PATH_17_DX;
        cpu->ds = cpu->cs;
        if (service(cpu, 0x11, 0x0DC1)) return;
        // POP DX; POP DS; MOV AX,12h; CALL call_host
        cpu->cycles += 4;
        cpu->dx = story5_pop16(cpu);
        cpu->ds = story5_pop16(cpu);
        if (service(cpu, 0x12, 0x0DC9)) return;
        // MOV byte [CS:3632h],0; POP ES; POP DS; POPA
        cpu->cycles += 4;
        set_cs_byte(cpu, STORY5_PART2_COUNTER, 0);
        restore_all(cpu);
    }
new_leg:
    // new: CMP word [CS:3634h],2Bh; JBE leg
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY5_PATH_INDEX), 0x2B);
    if (!rt_jbe(cpu)) {
        // MOV word [CS:3634h],1Dh
        cpu->cycles += 1;
        set_cs_word(cpu, STORY5_PATH_INDEX, 0x1D);
    }
    // leg: the leg record; ADD CX,[CS:BX]; MOV DX,[CS:BX+2]; MOV AX,2; CALL call_host
    cpu->cycles += 9;
    leg_record(cpu);
    cpu->cx = rt_flags_add16(cpu, cpu->cx, cs_word(cpu, cpu->bx));
    cpu->dx = cs_word(cpu, (uint16_t)(cpu->bx + 2));
    if (service(cpu, 2, 0x0E01)) return;
    // MOV AX,9; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 9, 0x0E07)) return;
    // MOV CX,[CS:7Eh]; AND CX,FFFCh; ADD CX,4; MOV DX,[CS:80h]; MOV AX,37h; CALL call_host
    cpu->cycles += 6;
    cpu->cx = cs_word(cpu, STORY5_HOST_CX);
    camera_step(cpu);
    if (service(cpu, 0x37, 0x0E1D)) return;
    // MOV word [CS:3638h],0; RET
    cpu->cycles += 2;
    set_cs_word(cpu, STORY5_LEG_FRAME, 0);
    rt_ret(cpu, 0);
    return;
same:
    // same: MOV DX,[CS:80h]; MOV AX,2; CALL call_host
    cpu->cycles += 3;
    cpu->dx = cs_word(cpu, STORY5_HOST_DX);
    if (service(cpu, 2, 0x0E30)) return;
    // MOV AX,9; CALL call_host
    cpu->cycles += 2;
    if (service(cpu, 9, 0x0E36)) return;
    // INC word [CS:3638h]
    cpu->cycles += 1;
    set_cs_word(cpu, STORY5_LEG_FRAME, rt_flags_inc16(cpu, cs_word(cpu, STORY5_LEG_FRAME)));
done:
    // done: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story5_0e3c(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV SI,138Bh; MOV AL,[CS:363Ah]; CALL 0E81h
    cpu->cycles += 8;
    save_all(cpu);
    cpu->ax = cpu->ds = cpu->cs;
    cpu->si = STORY5_ANIM_A;
    rt_set_lo(&cpu->ax, cs_byte(cpu, STORY5_ANIM_A_COUNTER));
    RT_NEAR_CALL(cpu, story5_0e81, 0x0E4D);
    // INC byte [CS:363Ah]; CMP byte [CS:363Ah],1Dh; JB b
    cpu->cycles += 3;
    set_cs_byte(cpu, STORY5_ANIM_A_COUNTER, rt_flags_inc8(cpu, cs_byte(cpu, STORY5_ANIM_A_COUNTER)));
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_ANIM_A_COUNTER), 0x1D);
    if (!rt_jb(cpu)) {
        story5_0e5a(cpu);
        return;
    }
    animation_b(cpu);
}

void story5_0e5a(CpuState* cpu) {
    // MOV byte [CS:363Ah],0
    cpu->cycles += 1;
    set_cs_byte(cpu, STORY5_ANIM_A_COUNTER, 0);
    animation_b(cpu);
}

void story5_0e81(CpuState* cpu) {
    uint8_t al = rt_lo(cpu->ax);
    // CMP AL,3; JB anim
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, al, 3);
    if (rt_jb(cpu)) goto anim;
    // CMP AL,8; JA anim
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, al, 8);
    if (rt_ja(cpu)) goto anim;
    // CMP word [CS:80h],240h; JNE anim
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY5_HOST_DX), 0x0240);
    if (rt_jne(cpu)) goto anim;
    // CMP word [CS:7Eh],64h; JB call
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, STORY5_HOST_CX), 0x64);
    if (!rt_jb(cpu)) {
        // CMP word [CS:7Eh],0F0h; JB anim
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cs_word(cpu, STORY5_HOST_CX), 0xF0);
        if (rt_jb(cpu)) goto anim;
        // CMP word [CS:7Eh],154h; JA anim
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cs_word(cpu, STORY5_HOST_CX), 0x0154);
        if (rt_ja(cpu)) goto anim;
    }
    // call: PUSH AX; PUSH BX; PUSH DX; XOR DH,DH; MOV BX,16h; MOV AX,16h; CALL call_host
    cpu->cycles += 7;
    story5_push16(cpu, cpu->ax);
    story5_push16(cpu, cpu->bx);
    story5_push16(cpu, cpu->dx);
    rt_set_hi(&cpu->dx, rt_flags_szp8(cpu, 0));
    cpu->bx = 0x16;
    if (service(cpu, 0x16, 0x0EBA)) return;
    // POP DX; POP BX; POP AX
    cpu->cycles += 3;
    cpu->dx = story5_pop16(cpu);
    cpu->bx = story5_pop16(cpu);
    cpu->ax = story5_pop16(cpu);
anim:
    // anim: XOR AH,AH; SHL AX,1; ADD SI,AX; MOV SI,[CS:SI]; MOV AX,29h; CALL call_host
    cpu->cycles += 6;
    rt_set_hi(&cpu->ax, rt_flags_szp8(cpu, 0));
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
    cpu->si = cs_word(cpu, cpu->si);
    if (service(cpu, 0x29, 0x0ECC)) return;
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void story5_0ecd(CpuState* cpu) {
    // CMP byte [CS:82h],2; JNE done
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_PART), 2);
    if (rt_jne(cpu)) goto done;
    // MOV SI,[CS:3634h]; MOV BL,[CS:SI+12DFh]; XOR BH,BH; SHL BX,1; MOV BX,[CS:BX+0F53h];
    // MOV AX,[CS:3638h]
    cpu->cycles += 6;
    cpu->si = cs_word(cpu, STORY5_PATH_INDEX);
    rt_set_lo(&cpu->bx, cs_byte(cpu, (uint16_t)(cpu->si + STORY5_LEG_OF_INDEX)));
    rt_set_hi(&cpu->bx, rt_flags_szp8(cpu, 0));
    cpu->bx = rt_shl16(cpu, cpu->bx, 1);
    cpu->bx = cs_word(cpu, (uint16_t)(cpu->bx + STORY5_SPRITE_LISTS));
    cpu->ax = cs_word(cpu, STORY5_LEG_FRAME);
    for (;;) {
        // walk: CMP word [CS:BX],FFFFh; JE done
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cs_word(cpu, cpu->bx), 0xFFFF);
        if (rt_je(cpu)) goto done;
        // CMP [CS:BX],AX; JNE next
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cs_word(cpu, cpu->bx), cpu->ax);
        if (rt_jne(cpu)) goto next;
        // CMP byte [CS:363Fh],1; JNE draw; JMP next
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, cs_byte(cpu, STORY5_BIG_SPRITE_DONE), 1);
        if (!rt_jne(cpu)) {
            cpu->cycles += 1;
            goto next;
        }
        {
            // draw: PUSHA; PUSH DS; PUSH ES; MOV AX,[CS:BX+2]; MOV CX,[CS:BX+4];
            // ADD CX,[CS:7Eh]; MOV DI,[CS:BX+6]; ADD DI,[CS:80h]; MOV BH,40h;
            // MOV BL,AL; CMP AL,2Fh; JNE ff
            cpu->cycles += 12;
            save_all(cpu);
            uint16_t rec = cpu->bx;
            cpu->ax = cs_word(cpu, (uint16_t)(rec + 2));
            cpu->cx = rt_flags_add16(cpu, cs_word(cpu, (uint16_t)(rec + 4)), cs_word(cpu, STORY5_HOST_CX));
            cpu->di = rt_flags_add16(cpu, cs_word(cpu, (uint16_t)(rec + 6)), cs_word(cpu, STORY5_HOST_DX));
            cpu->bx = (uint16_t)(0x4000 | rt_lo(cpu->ax));
            rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x2F);
            if (rt_je(cpu)) {
                // MOV DL,18h; JMP one
                cpu->cycles += 2;
                rt_set_lo(&cpu->dx, 0x18);
            } else {
                // ff: MOV DL,FFh
                cpu->cycles += 1;
                rt_set_lo(&cpu->dx, 0xFF);
            }
            // one: PUSH AX; MOV AX,10h; CALL call_host
            cpu->cycles += 3;
            story5_push16(cpu, cpu->ax);
            if (service(cpu, 0x10, 0x0F31)) return;
            // POP AX; CMP AL,2Fh; JNE back
            cpu->cycles += 3;
            cpu->ax = story5_pop16(cpu);
            rt_flags_cmp8(cpu, rt_lo(cpu->ax), 0x2F);
            if (rt_je(cpu)) {
                // MOV DL,FFh; MOV BX,4031h; ADD DI,0Fh (DI as service 16 left it);
                // MOV AX,10h; CALL call_host
                cpu->cycles += 5;
                rt_set_lo(&cpu->dx, 0xFF);
                cpu->bx = 0x4031;
                cpu->di = rt_flags_add16(cpu, cpu->di, 0x0F);
                if (service(cpu, 0x10, 0x0F44)) return;
                // MOV byte [CS:363Fh],1
                cpu->cycles += 1;
                set_cs_byte(cpu, STORY5_BIG_SPRITE_DONE, 1);
            }
            // back: POP ES; POP DS; POPA
            cpu->cycles += 3;
            restore_all(cpu);
        }
    next:
        // next: ADD BX,8; JMP walk
        cpu->cycles += 2;
        cpu->bx = rt_flags_add16(cpu, cpu->bx, 8);
        rt_poll(cpu, 0x0F50);
    }
done:
    // done: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
