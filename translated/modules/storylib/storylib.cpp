// The story library's routines, one body each, at the base and with the
// entries of the overlay whose layout record they get.
#include "translated/modules/storylib/storylib.h"

namespace {

inline uint16_t cs_word(CpuState* cpu, uint16_t off) { return rt_read16(cpu, cpu->cs, off); }
inline void set_cs_word(CpuState* cpu, uint16_t off, uint16_t v) { rt_write16(cpu, cpu->cs, off, v); }

}  // namespace

void storylib_call_host(CpuState* cpu, const StoryLibLayout* lay) {
    // PUSH AX; MOV AX,[CS:host DS]; MOV [CS:X+1Ah],AX; MOV AX,[CS:host SI];
    // MOV [CS:X+18h],AX; POP AX; CALL FAR [CS:X+18h]
    cpu->cycles += 7;
    rt_push16(cpu, cpu->ax);
    set_cs_word(cpu, storylib_at(lay, STORYLIB_HOST_POINTER_SEG), cs_word(cpu, storylib_at(lay, STORYLIB_HOST_DS)));
    set_cs_word(cpu, storylib_at(lay, STORYLIB_HOST_POINTER), cs_word(cpu, storylib_at(lay, STORYLIB_HOST_SI)));
    cpu->ax = rt_pop16(cpu);
    rt_far_call_ptr(cpu, cpu->cs, storylib_at(lay, STORYLIB_HOST_POINTER), storylib_at(lay, STORYLIB_CALL_HOST_RETURN));
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void storylib_save_host_regs(CpuState* cpu, const StoryLibLayout* lay) {
    // MOV [CS:..],SI; DS; CX; DX; BP; ES; RET
    cpu->cycles += 7;
    set_cs_word(cpu, storylib_at(lay, STORYLIB_HOST_SI), cpu->si);
    set_cs_word(cpu, storylib_at(lay, STORYLIB_HOST_DS), cpu->ds);
    set_cs_word(cpu, storylib_at(lay, STORYLIB_HOST_CX), cpu->cx);
    set_cs_word(cpu, storylib_at(lay, STORYLIB_HOST_DX), cpu->dx);
    set_cs_word(cpu, storylib_at(lay, STORYLIB_HOST_BP), cpu->bp);
    set_cs_word(cpu, storylib_at(lay, STORYLIB_HOST_ES), cpu->es);
    rt_ret(cpu, 0);
}

void storylib_reset_host_record(CpuState* cpu, const StoryLibLayout* lay) {
    // PUSH BP; PUSH ES; MOV ES,[CS:host ES]; MOV BP,[CS:host BP];
    // MOV word [ES:BP+0/2/4/6],0; MOV word [ES:BP+8],X+12Fh; POP ES; POP BP; RET
    cpu->cycles += 12;
    rt_push16(cpu, cpu->bp);
    rt_push16(cpu, cpu->es);
    cpu->es = cs_word(cpu, storylib_at(lay, STORYLIB_HOST_ES));
    cpu->bp = cs_word(cpu, storylib_at(lay, STORYLIB_HOST_BP));
    for (uint16_t i = 0; i < 8; i += 2) rt_write16(cpu, cpu->es, (uint16_t)(cpu->bp + i), 0);
    rt_write16(cpu, cpu->es, (uint16_t)(cpu->bp + 8), storylib_at(lay, STORYLIB_LONE_FAR_RETURN));
    cpu->es = rt_pop16(cpu);
    cpu->bp = rt_pop16(cpu);
    rt_ret(cpu, 0);
}

void storylib_reset_host_record_short(CpuState* cpu, const StoryLibLayout* lay) {
    // PUSH BP; PUSH ES; MOV ES,[CS:host ES]; MOV BP,[CS:host BP];
    // MOV word [CS:BP+0/2],0; MOV word [CS:BP+4],X+130h; POP ES; POP BP; RET
    cpu->cycles += 10;
    rt_push16(cpu, cpu->bp);
    rt_push16(cpu, cpu->es);
    cpu->es = cs_word(cpu, storylib_at(lay, STORYLIB_HOST_ES));
    cpu->bp = cs_word(cpu, storylib_at(lay, STORYLIB_HOST_BP));
    set_cs_word(cpu, cpu->bp, 0);
    set_cs_word(cpu, (uint16_t)(cpu->bp + 2), 0);
    set_cs_word(cpu, (uint16_t)(cpu->bp + 4), storylib_at(lay, STORYLIB_LONE_NEAR_RETURN));
    cpu->es = rt_pop16(cpu);
    cpu->bp = rt_pop16(cpu);
    rt_ret(cpu, 0);
}

void storylib_dispatch_camera_events(CpuState* cpu, const StoryLibLayout* lay) {
    // MOV CX,[CS:camera x]; MOV DX,[CS:camera y]; SHR CX,2; SHR DX,4; PUSH DX;
    // MOV AX,26h; CALL call_host
    cpu->cycles += 7;
    cpu->cx = cs_word(cpu, storylib_at(lay, STORYLIB_HOST_CX));
    cpu->dx = cs_word(cpu, storylib_at(lay, STORYLIB_HOST_DX));
    cpu->cx = rt_shr16(cpu, cpu->cx, 2);
    cpu->dx = rt_shr16(cpu, cpu->dx, 4);
    rt_push16(cpu, cpu->dx);
    if (storylib_service(cpu, lay, 0x26, storylib_at(lay, STORYLIB_DISPATCH_SERVICE_38_RETURN))) return;
    // XOR DH,DH; MOV SI,table; SHL DX,1; ADD SI,DX; MOV SI,[CS:SI]; POP DX
    // (the walk's first CMP overwrites every flag these write)
    cpu->cycles += 6;
    cpu->si = cs_word(cpu, (uint16_t)(lay->camera_event_table + ((cpu->dx & 0x00FF) << 1)));
    cpu->dx = rt_pop16(cpu);
    for (;;) {
        // CMP word [CS:SI],FFFFh; JE done
        cpu->cycles += 2;
        uint16_t a = cs_word(cpu, cpu->si);
        rt_flags_cmp16(cpu, a, STORY_LIST_END);
        if (rt_je(cpu)) break;
        // CMP word [CS:SI],FFFEh; JE b
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, a, STORY_ANY);
        bool match = false;
        if (!rt_je(cpu)) {
            // CMP [CS:SI],CX; JNE next
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, a, cpu->cx);
            if (rt_jne(cpu)) goto next;
        }
        {
            // b: CMP word [CS:SI+2],FFFEh; JE match
            cpu->cycles += 2;
            uint16_t b = cs_word(cpu, (uint16_t)(cpu->si + 2));
            rt_flags_cmp16(cpu, b, STORY_ANY);
            if (rt_je(cpu)) {
                match = true;
            } else {
                // CMP [CS:SI+2],DX; JNE next
                cpu->cycles += 2;
                rt_flags_cmp16(cpu, b, cpu->dx);
                match = !rt_jne(cpu);
            }
        }
        if (match) {
            // MOV BP,SI; MOV [CS:host BP],BP; CALL [CS:SI+4]
            cpu->cycles += 3;
            cpu->bp = cpu->si;
            set_cs_word(cpu, storylib_at(lay, STORYLIB_HOST_BP), cpu->bp);
            RT_NEAR_CALL_INDIRECT(cpu, cs_word(cpu, (uint16_t)(cpu->si + 4)),
                                  storylib_at(lay, STORYLIB_DISPATCH_HANDLER_RETURN));
            // JMP done
            cpu->cycles += 1;
            break;
        }
    next:
        // ADD SI,6; JMP walk
        cpu->cycles += 2;
        cpu->si = rt_flags_add16(cpu, cpu->si, STORY_CAMERA_EVENT_BYTES);
        rt_poll(cpu, storylib_at(lay, STORYLIB_DISPATCH_LOOP_JUMP));
    }
    // done: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void storylib_service_0_local_ds(CpuState* cpu, const StoryLibLayout* lay) {
    // PUSH DS; MOV AX,CS; MOV DS,AX; MOV AX,0; CALL call_host
    cpu->cycles += 5;
    rt_push16(cpu, cpu->ds);
    cpu->ds = cpu->cs;
    if (storylib_service(cpu, lay, 0, storylib_at(lay, STORYLIB_SERVICE_0_RETURN))) return;
    // POP DS; RET
    cpu->cycles += 2;
    cpu->ds = rt_pop16(cpu);
    rt_ret(cpu, 0);
}

void storylib_scene_intro(CpuState* cpu, const StoryLibLayout* lay, StoryLibIntroStart start) {
    if (start == STORYLIB_INTRO_FROM_START) {
        // CALL save_host_regs
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, lay->save_host_regs, storylib_at(lay, STORYLIB_INTRO_SAVE_RETURN));
        // MOV AX,CS; MOV DS,AX; MOV DX,d; MOV AX,0Eh; MOV BX,d; MOV CX,0
        cpu->cycles += 6;
        cpu->ds = cpu->cs;
        cpu->dx = lay->intro_14_dx;
        cpu->ax = 0x0E;
        cpu->bx = lay->intro_14_bx;
        cpu->cx = 0;
    }
    // CALL call_host (service 14, or what AX holds when entered here)
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, lay->call_host, storylib_at(lay, STORYLIB_INTRO_SERVICE_14_RETURN));
    // MOV DX,d; MOV AX,18h; CALL call_host
    cpu->cycles += 3;
    cpu->dx = lay->intro_24_dx;
    if (storylib_service(cpu, lay, 0x18, storylib_at(lay, STORYLIB_INTRO_SERVICE_24_RETURN))) return;
    // PUSH DS; PUSH DX; MOV DX,d; MOV AX,CS; MOV DS,AX; MOV AX,11h; CALL call_host
    cpu->cycles += 7;
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->dx);
    cpu->dx = lay->intro_17_dx;
    cpu->ds = cpu->cs;
    if (storylib_service(cpu, lay, 0x11, storylib_at(lay, STORYLIB_INTRO_SERVICE_17_RETURN))) return;
    // POP DX; POP DS; MOV AX,39h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    if (storylib_service(cpu, lay, 0x39, storylib_at(lay, STORYLIB_INTRO_SERVICE_57_RETURN))) return;
    // MOV CX,3Ch
    cpu->cycles += 1;
    cpu->cx = 0x3C;
    do {
        // wait: PUSH CX; MOV AX,30h; CALL call_host
        cpu->cycles += 3;
        rt_push16(cpu, cpu->cx);
        if (storylib_service(cpu, lay, 0x30, storylib_at(lay, STORYLIB_INTRO_WAIT_RETURN))) return;
        // POP CX; LOOP wait
        cpu->cycles += 2;
        cpu->cx = rt_pop16(cpu);
        rt_poll(cpu, storylib_at(lay, STORYLIB_INTRO_LOOP_JUMP));
    } while (--cpu->cx);
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void storylib_reset_then_service_7(CpuState* cpu, const StoryLibLayout* lay) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, lay->save_host_regs, storylib_at(lay, STORYLIB_RESET_THEN_SERVICE_7 + 3));
    // CALL reset_host_record
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, lay->reset_host_record, storylib_at(lay, STORYLIB_RESET_THEN_SERVICE_7 + 6));
    // MOV AX,7; CALL call_host
    cpu->cycles += 2;
    if (storylib_service(cpu, lay, 7, storylib_at(lay, STORYLIB_RESET_THEN_SERVICE_7 + 0x0C))) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void storylib_call_service_44(CpuState* cpu, const StoryLibLayout* lay) {
    // MOV AX,2Ch; CALL call_host
    cpu->cycles += 2;
    if (storylib_service(cpu, lay, 0x2C, storylib_at(lay, STORYLIB_SERVICE_44_RETURN))) return;
    // OR DL,DL; JZ done
    cpu->cycles += 2;
    rt_flags_szp8(cpu, rt_lo(cpu->dx));
    if (!rt_jz(cpu)) {
        // Three pieces of frame p for slots FDh-FFh, three of frame 3 - p
        // for F7h-F9h; each: MOV SI,piece; CALL phase; MOV DL,slot;
        // MOV AX,25h; CALL call_host.
        uint16_t at = storylib_at(lay, STORYLIB_SERVICE_44_RETURN + 4);
        for (int k = 0; k < 6; k++, at = (uint16_t)(at + 14)) {
            bool forward = k < 3;
            int piece = forward ? k : k - 3;
            cpu->cycles += 2;
            cpu->si = (uint16_t)(lay->pattern_data + (forward ? 0 : 0x0B40) + piece * 0x140);
            if (rt_near_call(cpu, forward ? lay->phase_offset_add : lay->phase_offset_sub, (uint16_t)(at + 6))) return;
            cpu->cycles += 3;
            rt_set_lo(&cpu->dx, (uint8_t)((forward ? 0xFD : 0xF7) + piece));
            if (storylib_service(cpu, lay, 0x25, (uint16_t)(at + 14))) return;
        }
        // INC byte [CS:phase]; AND byte [CS:phase],3
        cpu->cycles += 2;
        uint16_t phase = storylib_at(lay, STORYLIB_PHASE);
        uint8_t p = rt_flags_inc8(cpu, rt_read8(cpu, cpu->cs, phase));
        rt_write8(cpu, cpu->cs, phase, rt_flags_szp8(cpu, p & 3));
    }
    // done: RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

namespace {

// XOR AH,AH; MOV AL,[CS:phase]; MOV DX,3C0h; MUL DX, then SI moved by AX.
void phase_product(CpuState* cpu, const StoryLibLayout* lay) {
    cpu->cycles += 6;
    cpu->ax = rt_read8(cpu, cpu->cs, storylib_at(lay, STORYLIB_PHASE));
    cpu->dx = 0x3C0;
    rt_mul16(cpu, cpu->dx);
}

}  // namespace

void storylib_phase_offset_add(CpuState* cpu, const StoryLibLayout* lay) {
    // ...; ADD SI,AX; RET
    phase_product(cpu, lay);
    cpu->si = rt_flags_add16(cpu, cpu->si, cpu->ax);
    rt_ret(cpu, 0);
}

void storylib_phase_offset_sub(CpuState* cpu, const StoryLibLayout* lay) {
    // ...; SUB SI,AX; RET
    phase_product(cpu, lay);
    cpu->si = rt_flags_sub16(cpu, cpu->si, cpu->ax);
    rt_ret(cpu, 0);
}

void storylib_main_routine(CpuState* cpu, const StoryLibLayout* lay) {
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, lay->save_host_regs, (uint16_t)(lay->main_routine + 3));
    // CALL dispatch_camera_events
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, lay->dispatch_camera_events, (uint16_t)(lay->main_routine + 6));
    // CALL the overlay's per-frame routine
    cpu->cycles += 1;
    if (lay->per_frame_fn)
        RT_NEAR_CALL(cpu, lay->per_frame_fn, (uint16_t)(lay->main_routine + 9));
    else
        RT_NEAR_CALL_INDIRECT(cpu, lay->per_frame, (uint16_t)(lay->main_routine + 9));
    // RETF (storylib_far_return)
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void storylib_far_return(CpuState* cpu) {
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void storylib_near_return(CpuState* cpu) {
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void storylib_reset_then_services_9_19(CpuState* cpu, const StoryLibLayout* lay) {
    uint16_t at = lay->reset_9_19;
    // CALL reset_host_record_short
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, lay->reset_host_record_short, (uint16_t)(at + 3));
    // XOR DX,DX; MOV CX,c (or MOV CX,c; MOV DX,d, one byte longer); MOV AX,9; CALL call_host
    cpu->cycles += 4;
    uint16_t back = (uint16_t)(at + 0x0E);
    if (lay->form_9_19 == STORYLIB_919_XOR_DX) {
        cpu->dx = rt_flags_szp16(cpu, 0);
    } else {
        cpu->dx = lay->dx_9_19;
        back = (uint16_t)(back + 1);
    }
    cpu->cx = lay->cx_9_19;
    if (storylib_service(cpu, lay, 9, back)) return;
    // MOV DL,7; MOV AX,13h; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, 7);
    if (storylib_service(cpu, lay, 0x13, (uint16_t)(back + 8))) return;
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The ring event routine.

namespace {

// ADD word [CS:y],2; CMP word [CS:y],limit; JB out; MOV word [CS:y],limit;
// out: RETF
void ring_fall(CpuState* cpu, const StoryRingLayout* ring) {
    cpu->cycles += 3;
    set_cs_word(cpu, ring->sprite_y, rt_flags_add16(cpu, cs_word(cpu, ring->sprite_y), 2));
    rt_flags_cmp16(cpu, cs_word(cpu, ring->sprite_y), ring->y_limit);
    if (!rt_jb(cpu)) {
        cpu->cycles += 1;
        set_cs_word(cpu, ring->sprite_y, ring->y_limit);
    }
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

void ring_body(CpuState* cpu, const StoryRingLayout* ring, bool picked) {
    const StoryLibLayout* lay = ring->lib;
    uint16_t start = ring->start;
    uint16_t counter = storylib_at(lay, STORYLIB_RING_COUNTER);
    // CALL save_host_regs
    cpu->cycles += 1;
    RT_NEAR_CALL(cpu, lay->save_host_regs, (uint16_t)(start + STORYRING_SAVE_RETURN));
    // OR AL,AL; JZ go
    cpu->cycles += 2;
    rt_flags_szp8(cpu, rt_lo(cpu->ax));
    if (!rt_jz(cpu)) {
        // JMP out
        cpu->cycles += 1;
        goto out;
    }
    // go: CMP word [CS:counter],78h; JAE count
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, counter), 120);
    if (!rt_jae(cpu)) {
        // INC word [CS:counter]
        cpu->cycles += 1;
        set_cs_word(cpu, counter, rt_flags_inc16(cpu, cs_word(cpu, counter)));
    }
    // count: CMP word [CS:counter],27h; JA single
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, counter), 39);
    if (!rt_ja(cpu)) {
        // MOV AX,[CS:counter]; SHL AX,2; AND AX,0FFh; MOV BX,[CS:counter];
        // SHR BX,1; AND BX,3; INC BX; MOV CX,12
        cpu->cycles += 8;
        cpu->ax = rt_shl16(cpu, cs_word(cpu, counter), 2);
        cpu->ax = rt_flags_szp16(cpu, cpu->ax & 0x00FF);
        cpu->bx = rt_shr16(cpu, cs_word(cpu, counter), 1);
        cpu->bx = rt_flags_szp16(cpu, cpu->bx & 3);
        cpu->bx = rt_flags_inc16(cpu, cpu->bx);
        cpu->cx = 12;
        do {
            // ring: PUSH AX; PUSH CX; MOV BP,AX; SHL BP,2; ADD BP,angles;
            // MOV DI,[CS:counter]; SHL DI,2; ADD DI,radii; MOV AX,[CS:BP];
            // MOV DX,[CS:DI]; IMUL DX; MOV CX,DX; MOV AX,[CS:BP+2];
            // MOV DX,[CS:DI+2]; IMUL DX; ADD CX,cx; ADD DX,cy; MOV AX,3Dh; CALL call_host
            cpu->cycles += 19;
            rt_push16(cpu, cpu->ax);
            rt_push16(cpu, cpu->cx);
            cpu->bp = rt_shl16(cpu, cpu->ax, 2);
            cpu->bp = rt_flags_add16(cpu, cpu->bp, storylib_at(lay, STORYLIB_RING_ANGLES));
            cpu->di = rt_shl16(cpu, cs_word(cpu, counter), 2);
            cpu->di = rt_flags_add16(cpu, cpu->di, storylib_at(lay, STORYLIB_RING_RADII));
            cpu->ax = cs_word(cpu, cpu->bp);
            cpu->dx = cs_word(cpu, cpu->di);
            rt_imul16(cpu, cpu->dx);
            cpu->cx = cpu->dx;
            cpu->ax = cs_word(cpu, (uint16_t)(cpu->bp + 2));
            cpu->dx = cs_word(cpu, (uint16_t)(cpu->di + 2));
            rt_imul16(cpu, cpu->dx);
            cpu->cx = rt_flags_add16(cpu, cpu->cx, ring->centre_x);
            cpu->dx = rt_flags_add16(cpu, cpu->dx, ring->centre_y);
            if (storylib_service(cpu, lay, 0x3D, (uint16_t)(start + STORYRING_SERVICE_61_RETURN))) return;
            // POP CX; POP AX; ADD AX,15h; AND AX,0FFh; LOOP ring
            cpu->cycles += 5;
            cpu->cx = rt_pop16(cpu);
            cpu->ax = rt_pop16(cpu);
            cpu->ax = rt_flags_add16(cpu, cpu->ax, 0x15);
            cpu->ax = rt_flags_szp16(cpu, cpu->ax & 0x00FF);
            rt_poll(cpu, (uint16_t)(start + STORYRING_LOOP_JUMP));
        } while (--cpu->cx);
        // RETF
        cpu->cycles += 1;
        rt_retf(cpu, 0);
        return;
    }
    {
        // single: TEST word [CS:counter],3; JNZ draw
        cpu->cycles += 2;
        rt_flags_szp16(cpu, cs_word(cpu, counter) & 3);
        if (rt_jnz(cpu)) goto draw;
        // CMP byte [CS:step],0Ah; JE draw
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, rt_read8(cpu, cpu->cs, ring->sprite_step), 10);
        if (rt_je(cpu)) goto draw;
        // CMP word [CS:y],64h; JE step
        cpu->cycles += 2;
        rt_flags_cmp16(cpu, cs_word(cpu, ring->sprite_y), 100);
        if (!rt_je(cpu)) {
            // CMP word [CS:y],limit; JNE draw
            cpu->cycles += 2;
            rt_flags_cmp16(cpu, cs_word(cpu, ring->sprite_y), ring->y_limit);
            if (rt_jne(cpu)) goto draw;
        }
        // step: INC byte [CS:step]
        cpu->cycles += 1;
        rt_write8(cpu, cpu->cs, ring->sprite_step, rt_flags_inc8(cpu, rt_read8(cpu, cpu->cs, ring->sprite_step)));
    }
draw:
    if (!picked) {
        // MOV BL,[CS:step]; MOV BH,0; ADD BX,6; MOV CX,[CS:x]; MOV DX,[CS:y]; MOV AX,3Dh; CALL call_host
        cpu->cycles += 7;
        cpu->bx = rt_flags_add16(cpu, rt_read8(cpu, cpu->cs, ring->sprite_step), 6);
        cpu->cx = cs_word(cpu, ring->sprite_x);
        cpu->dx = cs_word(cpu, ring->sprite_y);
        if (storylib_service(cpu, lay, 0x3D, (uint16_t)(start + STORYRING_SINGLE_RETURN))) return;
    } else {
        // MOV BL,[CS:step]; ADD BL,6; MOV AX,3; CALL call_host
        cpu->cycles += 4;
        rt_set_lo(&cpu->bx, rt_flags_add8(cpu, rt_read8(cpu, cpu->cs, ring->sprite_step), 6));
        if (storylib_service(cpu, lay, 3, (uint16_t)(start + STORYRING_PICKED_SERVICE_3_RETURN))) return;
        // MOV word [CS:x],32h; CMP CX,28h; JB left
        cpu->cycles += 3;
        set_cs_word(cpu, ring->sprite_x, 0x32);
        rt_flags_cmp16(cpu, cpu->cx, 0x28);
        if (!rt_jb(cpu)) {
            // ADD BL,0Bh; MOV word [CS:x],1Eh
            cpu->cycles += 2;
            rt_set_lo(&cpu->bx, rt_flags_add8(cpu, rt_lo(cpu->bx), 0x0B));
            set_cs_word(cpu, ring->sprite_x, 0x1E);
        }
        // left: MOV BH,0; MOV CX,[CS:x]; MOV DX,[CS:y]; MOV AX,3Dh; CALL call_host
        cpu->cycles += 5;
        rt_set_hi(&cpu->bx, 0);
        cpu->cx = cs_word(cpu, ring->sprite_x);
        cpu->dx = cs_word(cpu, ring->sprite_y);
        if (storylib_service(cpu, lay, 0x3D, (uint16_t)(start + STORYRING_PICKED_SINGLE_RETURN))) return;
    }
    // CMP word [CS:counter],34h; JBE out
    cpu->cycles += 2;
    rt_flags_cmp16(cpu, cs_word(cpu, counter), 52);
    if (!rt_jbe(cpu)) {
        ring_fall(cpu, ring);
        return;
    }
out:
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

}  // namespace

void storylib_ring_event(CpuState* cpu, const StoryRingLayout* ring) { ring_body(cpu, ring, false); }
void storylib_ring_event_picked(CpuState* cpu, const StoryRingLayout* ring) { ring_body(cpu, ring, true); }
void storylib_ring_fall(CpuState* cpu, const StoryRingLayout* ring) { ring_fall(cpu, ring); }

int storylib_services(CpuState* cpu, const StoryLibLayout* lay, const uint16_t (*calls)[2], int n) {
    for (int i = 0; i < n; i++) {
        cpu->cycles += 2;
        if (storylib_service(cpu, lay, calls[i][0], calls[i][1])) return 1;
    }
    return 0;
}

void storylib_save_all(CpuState* cpu) {
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
}

void storylib_restore_all(CpuState* cpu) {
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
}

namespace {

// PUSH CX; MOV AX,30h; CALL call_host; POP CX; LOOP, with the CX there is.
int frame_waits(CpuState* cpu, const StoryLibLayout* lay, uint16_t call_return, uint16_t loop_jump) {
    do {
        // PUSH CX; MOV AX,30h; CALL call_host
        cpu->cycles += 3;
        rt_push16(cpu, cpu->cx);
        if (storylib_service(cpu, lay, 0x30, call_return)) return 1;
        // POP CX; LOOP
        cpu->cycles += 2;
        cpu->cx = rt_pop16(cpu);
        rt_poll(cpu, loop_jump);
    } while (--cpu->cx);
    return 0;
}

}  // namespace

int storylib_wait_frames(CpuState* cpu, const StoryLibLayout* lay, uint16_t count, uint16_t call_return,
                         uint16_t loop_jump) {
    // MOV CX,count
    cpu->cycles += 1;
    cpu->cx = count;
    return frame_waits(cpu, lay, call_return, loop_jump);
}

// ---------------------------------------------------------------------------
// Text calls.

namespace {

// MOV CX; MOV DI; MOV BX; MOV DX; MOV AX,40h; CALL call_host, then
// POP ES; POP DS; POPA.
int text_after_si(CpuState* cpu, const StoryLibLayout* lay, const StoryTextRow* row) {
    cpu->cycles += 6;
    cpu->cx = row->cx;
    cpu->di = row->di;
    cpu->bx = row->bx;
    cpu->dx = row->dx;
    if (storylib_service(cpu, lay, 0x40, row->return_ip)) return 1;
    cpu->cycles += 3;
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    return 0;
}

}  // namespace

int storylib_text(CpuState* cpu, const StoryLibLayout* lay, const StoryTextRow* row) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV SI
    cpu->cycles += 6;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    cpu->ax = cpu->ds = cpu->cs;
    cpu->si = row->si;
    return text_after_si(cpu, lay, row);
}

int storylib_text_after_si(CpuState* cpu, const StoryLibLayout* lay, const StoryTextRow* row) {
    return text_after_si(cpu, lay, row);
}

int storylib_texts(CpuState* cpu, const StoryLibLayout* lay, const StoryTextRow* rows, int n) {
    for (int i = 0; i < n; i++)
        if (storylib_text(cpu, lay, &rows[i])) return 1;
    return 0;
}

// ---------------------------------------------------------------------------
// Cell animations.

void storylib_strip_cells(CpuState* cpu, const StoryStripLayout* strip, StoryStripStart start) {
    const StoryLibLayout* lay = strip->lib;
    if (start == STORYSTRIP_FROM_START) {
        // INC byte [CS:phase]; AND byte [CS:phase],3; XOR AH,AH; MOV AL,[CS:phase];
        // SHR AL,1; MOV DX,140h; MUL DX; MOV DL,slot; MOV SI,cells; ADD SI,AX; MOV CX,count
        cpu->cycles += 11;
        uint8_t p = rt_flags_inc8(cpu, rt_read8(cpu, cpu->cs, strip->phase));
        p = rt_flags_szp8(cpu, p & 3);
        rt_write8(cpu, cpu->cs, strip->phase, p);
        rt_set_hi(&cpu->ax, rt_flags_szp8(cpu, 0));
        rt_set_lo(&cpu->ax, (uint8_t)rt_shr8(cpu, p, 1));
        cpu->dx = 0x0140;
        rt_mul16(cpu, cpu->dx);
        rt_set_lo(&cpu->dx, strip->slot);
        cpu->si = rt_flags_add16(cpu, strip->cells, cpu->ax);
        cpu->cx = strip->count;
    }
    do {
        // cell: PUSH DX; PUSH SI; MOV AX,25h; CALL call_host
        cpu->cycles += 4;
        rt_push16(cpu, cpu->dx);
        rt_push16(cpu, cpu->si);
        if (storylib_service(cpu, lay, 0x25, (uint16_t)(strip->start + STORYSTRIP_SERVICE_RETURN))) return;
        // POP SI; ADD SI,280h; POP DX; DEC DL; LOOP cell
        cpu->cycles += 5;
        cpu->si = rt_flags_add16(cpu, rt_pop16(cpu), 0x0280);
        cpu->dx = rt_pop16(cpu);
        rt_set_lo(&cpu->dx, rt_flags_dec8(cpu, rt_lo(cpu->dx)));
        rt_poll(cpu, (uint16_t)(strip->start + STORYSTRIP_LOOP_JUMP));
    } while (--cpu->cx);
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}

void storylib_three_cells(CpuState* cpu, const StoryThreeCellsLayout* three) {
    const StoryLibLayout* lay = three->lib;
    // INC byte [CS:phase]; CMP byte [CS:phase],0Ch; JNE go
    cpu->cycles += 3;
    uint8_t p = rt_flags_inc8(cpu, rt_read8(cpu, cpu->cs, three->phase));
    rt_write8(cpu, cpu->cs, three->phase, p);
    rt_flags_cmp8(cpu, p, 0x0C);
    if (!rt_jne(cpu)) {
        // MOV byte [CS:phase],0
        cpu->cycles += 1;
        rt_write8(cpu, cpu->cs, three->phase, 0);
    }
    // go: XOR AH,AH; MOV AL,[CS:phase]; SHR AX,2; SHL AX,1; PUSH AX
    cpu->cycles += 5;
    rt_set_hi(&cpu->ax, rt_flags_szp8(cpu, 0));
    rt_set_lo(&cpu->ax, rt_read8(cpu, cpu->cs, three->phase));
    cpu->ax = rt_shr16(cpu, cpu->ax, 2);
    cpu->ax = rt_shl16(cpu, cpu->ax, 1);
    rt_push16(cpu, cpu->ax);
    // Each cell: (POP AX; PUSH AX;) MOV SI,table; ADD SI,AX; MOV SI,[CS:SI];
    // MOV DL,slot; MOV AX,25h; CALL call_host
    for (int i = 0; i < 3; i++) {
        cpu->cycles += i ? 8 : 6;
        if (i) {
            cpu->ax = rt_pop16(cpu);
            rt_push16(cpu, cpu->ax);
        }
        cpu->si = rt_flags_add16(cpu, three->tables[i], cpu->ax);
        cpu->si = rt_read16(cpu, cpu->cs, cpu->si);
        rt_set_lo(&cpu->dx, three->slots[i]);
        uint16_t back = (uint16_t)(three->start + STORYTHREE_SERVICE_RETURN_1 + i * STORYTHREE_SERVICE_STEP);
        if (storylib_service(cpu, lay, 0x25, back)) return;
    }
    // POP AX; RET
    cpu->cycles += 2;
    cpu->ax = rt_pop16(cpu);
    rt_ret(cpu, 0);
}

// ---------------------------------------------------------------------------
// The scene with texts.

namespace {

// Offsets after the optional service 2.
uint16_t scene_late(const StorySceneLayout* scene) {
    return (uint16_t)(scene->start + (scene->cx_2 ? STORYSCENE_SERVICE_2_BYTES : 0));
}

// From the last waits: 20 frame waits (from the MOV CX, with the caller's
// CX, or from the LOOP with the caller's CX), XOR DL,DL; MOV AX,2Fh;
// CALL call_host; RETF.
void scene_last_waits(CpuState* cpu, const StorySceneLayout* scene, StorySceneStart start) {
    const StoryLibLayout* lay = scene->lib;
    uint16_t end = (uint16_t)(scene_late(scene) + STORYSCENE_FIRST_TEXT + scene->count * STORYSCENE_TEXT_BYTES);
    uint16_t call_return = (uint16_t)(end + STORYSCENE_LAST_WAIT_RETURN);
    uint16_t loop_jump = (uint16_t)(end + STORYSCENE_LAST_WAIT_JUMP);
    if (start == STORYSCENE_AT_LAST_LOOP) {
        // LOOP: the passes left after it, if any
        cpu->cycles += 1;
        rt_poll(cpu, loop_jump);
        if (--cpu->cx && frame_waits(cpu, lay, call_return, loop_jump)) return;
    } else if (start == STORYSCENE_LAST_WAITS ? frame_waits(cpu, lay, call_return, loop_jump)
                                               : storylib_wait_frames(cpu, lay, 0x14, call_return, loop_jump)) {
        return;
    }
    // XOR DL,DL; MOV AX,2Fh; CALL call_host
    cpu->cycles += 3;
    rt_set_lo(&cpu->dx, rt_flags_szp8(cpu, 0));
    if (storylib_service(cpu, lay, 0x2F, (uint16_t)(end + STORYSCENE_LAST_47_RETURN))) return;
    // RETF
    cpu->cycles += 1;
    rt_retf(cpu, 0);
}

}  // namespace

int storylib_text_scene_head(CpuState* cpu, const StorySceneLayout* scene) {
    const StoryLibLayout* lay = scene->lib;
    uint16_t at = scene->start;
    uint16_t late = scene_late(scene);
    // CALL save_host_regs
    cpu->cycles += 1;
    if (rt_near_call(cpu, lay->save_host_regs, (uint16_t)(at + STORYSCENE_SAVE_RETURN))) return 1;
    // MOV AX,20h; CALL call_host
    cpu->cycles += 2;
    if (storylib_service(cpu, lay, 0x20, (uint16_t)(at + STORYSCENE_32_RETURN))) return 1;
    // MOV AX,CS; MOV DS,AX; MOV BX,b; MOV CX,0; MOV DX,d; MOV AX,0Eh; CALL call_host
    cpu->cycles += 7;
    cpu->ax = cpu->ds = cpu->cs;
    cpu->bx = scene->bx_14;
    cpu->cx = 0;
    cpu->dx = scene->dx_14;
    if (storylib_service(cpu, lay, 0x0E, (uint16_t)(at + STORYSCENE_14_RETURN))) return 1;
    // MOV word [CS:2],event; MOV DL,1; MOV AX,2Fh; CALL call_host
    cpu->cycles += 4;
    rt_write16(cpu, cpu->cs, STORY_EVENT_ENTRY, scene->event);
    rt_set_lo(&cpu->dx, 1);
    if (storylib_service(cpu, lay, 0x2F, (uint16_t)(at + STORYSCENE_47_RETURN))) return 1;
    // MOV CX,c; MOV DX,d; MOV AX,4; CALL call_host
    cpu->cycles += 4;
    cpu->cx = scene->cx_4;
    cpu->dx = scene->dx_4;
    if (storylib_service(cpu, lay, 4, (uint16_t)(at + STORYSCENE_4_RETURN))) return 1;
    if (scene->cx_2) {
        // MOV CX,c; XOR DX,DX; MOV AX,2; CALL call_host
        cpu->cycles += 4;
        cpu->cx = scene->cx_2;
        cpu->dx = rt_flags_szp16(cpu, 0);
        if (storylib_service(cpu, lay, 2, (uint16_t)(late + STORYSCENE_4_RETURN))) return 1;
    }
    // services 7, 75 and 31: MOV AX,n; CALL call_host
    static const uint16_t numbers[3] = {7, 0x4B, 0x1F};
    static const uint16_t returns[3] = {STORYSCENE_7_RETURN, STORYSCENE_75_RETURN, STORYSCENE_31_RETURN};
    for (int i = 0; i < 3; i++) {
        cpu->cycles += 2;
        if (storylib_service(cpu, lay, numbers[i], (uint16_t)(late + returns[i]))) return 1;
    }
    return storylib_wait_frames(cpu, lay, 0x78, (uint16_t)(late + STORYSCENE_WAIT_RETURN),
                                (uint16_t)(late + STORYSCENE_WAIT_JUMP));
}

void storylib_text_scene(CpuState* cpu, const StorySceneLayout* scene, StorySceneStart start) {
    const StoryLibLayout* lay = scene->lib;
    if (start == STORYSCENE_LAST_TEXT_AFTER_SI) {
        if (storylib_text_after_si(cpu, lay, &scene->texts[scene->count - 1])) return;
    } else if (start == STORYSCENE_FROM_START) {
        if (storylib_text_scene_head(cpu, scene)) return;
        if (storylib_texts(cpu, lay, scene->texts, scene->count)) return;
    }
    scene_last_waits(cpu, scene, start);
}

void storylib_text_scene_after_text(CpuState* cpu, const StorySceneLayout* scene, int done) {
    // POP ES; POP DS; POPA of text `done`, then the texts after it
    cpu->cycles += 3;
    storylib_restore_all(cpu);
    if (storylib_texts(cpu, scene->lib, scene->texts + done, scene->count - done)) return;
    scene_last_waits(cpu, scene, STORYSCENE_FROM_START);
}

// ---------------------------------------------------------------------------
// The start routines' last services.

int storylib_start_services(CpuState* cpu, const StoryLibLayout* lay, TranslatedFn service_0_local_ds,
                            const StoryStartServices* start) {
    // PUSHA; PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV SI,s (in either order); MOV AX,0Dh; CALL call_host
    cpu->cycles += 8;
    rt_pusha(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->es);
    cpu->ax = cpu->ds = cpu->cs;
    cpu->si = start->si_13;
    if (storylib_service(cpu, lay, 0x0D, start->returns[0])) return 1;
    // POP ES; POP DS; POPA; PUSH DS; PUSH DX; MOV AX,CS; MOV DS,AX; MOV DX,d; MOV AX,18h; CALL call_host
    cpu->cycles += 10;
    cpu->es = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    rt_popa(cpu);
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->dx);
    cpu->ax = cpu->ds = cpu->cs;
    cpu->dx = start->dx_24;
    if (storylib_service(cpu, lay, 0x18, start->returns[1])) return 1;
    // MOV DX,d; MOV AX,11h; CALL call_host
    cpu->cycles += 3;
    cpu->dx = start->dx_17;
    if (storylib_service(cpu, lay, 0x11, start->returns[2])) return 1;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    if (storylib_service(cpu, lay, 0x12, start->returns[3])) return 1;
    // MOV SI,s; CALL service_0_local_ds
    cpu->cycles += 2;
    cpu->si = start->si_0;
    return rt_near_call(cpu, service_0_local_ds, start->returns[4]);
}

// ---------------------------------------------------------------------------
// The closings' boxes.

int storylib_closing_boxes(CpuState* cpu, const StoryLibLayout* lay, const StoryClosingBoxes* closing) {
    // MOV AX,CS; MOV DS,AX, then three times MOV BX; MOV CX; MOV DX; MOV AX,0Eh; CALL call_host
    cpu->cycles += 2;
    cpu->ax = cpu->ds = cpu->cs;
    for (int i = 0; i < 3; i++) {
        cpu->cycles += 5;
        cpu->bx = closing->boxes[i][0];
        cpu->cx = closing->boxes[i][1];
        cpu->dx = closing->boxes[i][2];
        if (storylib_service(cpu, lay, 0x0E, closing->returns[i])) return 1;
    }
    // MOV AX,15h; CALL call_host
    cpu->cycles += 2;
    if (storylib_service(cpu, lay, 0x15, closing->returns[3])) return 1;
    // PUSH DS; PUSH DX; MOV AX,CS; MOV DS,AX; MOV DX,d (in either order); MOV AX,11h; CALL call_host
    cpu->cycles += 7;
    rt_push16(cpu, cpu->ds);
    rt_push16(cpu, cpu->dx);
    cpu->dx = closing->dx_17;
    cpu->ax = cpu->ds = cpu->cs;
    if (storylib_service(cpu, lay, 0x11, closing->returns[4])) return 1;
    // POP DX; POP DS; MOV AX,12h; CALL call_host
    cpu->cycles += 4;
    cpu->dx = rt_pop16(cpu);
    cpu->ds = rt_pop16(cpu);
    return storylib_service(cpu, lay, 0x12, closing->returns[5]);
}

// ---------------------------------------------------------------------------
// Service calls in the scene code's plain forms.

int storylib_services_in_turn(CpuState* cpu, const StoryLibLayout* lay, const uint16_t* n, int count, uint16_t at) {
    for (int i = 0; i < count; i++) {
        cpu->cycles += 2;
        if (storylib_service(cpu, lay, n[i], (uint16_t)(at + 6 * i + 6))) return 1;
    }
    return 0;
}

int storylib_service_byte(CpuState* cpu, const StoryLibLayout* lay, uint16_t* reg, uint8_t v, uint16_t n,
                          uint16_t at) {
    cpu->cycles += 3;
    rt_set_lo(reg, v);
    return storylib_service(cpu, lay, n, (uint16_t)(at + 8));
}

int storylib_service_cx_dx(CpuState* cpu, const StoryLibLayout* lay, uint16_t cx, uint16_t dx, uint16_t n,
                           uint16_t at) {
    cpu->cycles += 4;
    cpu->cx = cx;
    cpu->dx = dx;
    return storylib_service(cpu, lay, n, (uint16_t)(at + 0x0C));
}

int storylib_services_28_on(CpuState* cpu, const StoryLibLayout* lay, const uint16_t* dx, int count, uint16_t at) {
    for (int i = 0; i < count; i++) {
        cpu->cycles += 3;
        cpu->dx = dx[i];
        if (storylib_service(cpu, lay, (uint16_t)(0x1C + i), (uint16_t)(at + 9 * i + 9))) return 1;
    }
    return 0;
}
