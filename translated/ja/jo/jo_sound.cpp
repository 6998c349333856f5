// The sound wrappers: every music, effect and status request of the program
// goes through one of these routines, which issue INT 60h (music), INT 63h
// (PCM status) and INT 64h (effects) only while jo_sound_flag is set. The
// effect block in the code segment keeps effects quiet while an exclusive
// song plays.
#include "translated/ja/jo/jo.h"

// PUSHA; PUSH DS; PUSH ES; MOV AX,L+06E7h; MOV ES,AX; CMP byte ES:[2A92h],0:
// the guard of the wrappers that save all. Nonzero with sound; AX = the
// data segment then (AL at the interrupt is its low byte).
static int guard(CpuState* cpu) {
    cpu->cycles += 6;
    jo_save_all(cpu);
    cpu->ax = jo_data_seg(cpu);
    cpu->es = cpu->ax;
    rt_flags_cmp8(cpu, jo_read8(cpu, cpu->es, JO_SOUND_FLAG), 0);
    return !rt_je(cpu);
}

// POP ES; POP DS; POPA; RET
static void leave(CpuState* cpu) {
    cpu->cycles += 4;
    jo_restore_all(cpu);
    rt_ret(cpu, 0);
}

// The guard, MOV AH,ah; INT vector, the restore.
static void guarded_int(CpuState* cpu, uint8_t vector, uint8_t ah) {
    // JZ (the end)
    cpu->cycles += 1;
    if (guard(cpu)) {
        // MOV AH,ah; INT vector
        cpu->cycles += 2;
        rt_set_ah(cpu, ah);
        dos_int(cpu, vector);
    }
    leave(cpu);
}

// jo_load_music and jo_load_effects: the song stopped, the driver's buffer
// asked for (INT vector, AH = ah) and the named file read into it.
struct BufferLoad {
    uint8_t vector, ah;
    TranslatedFn reader;
    uint16_t stop_ret, service_ret, reader_ret;
};

static void buffer_load(CpuState* cpu, const BufferLoad* b) {
    // JZ (the end)
    cpu->cycles += 1;
    if (guard(cpu)) {
        // PUSH DS; PUSH DX; CALL jo_music_stop
        cpu->cycles += 3;
        jo_push16(cpu, cpu->ds);
        jo_push16(cpu, cpu->dx);
        RT_NEAR_CALL(cpu, jo_music_stop, b->stop_ret);
        // CALL jo_69d7
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_69d7, b->service_ret);
        // MOV AH,ah; INT vector; MOV AX,DS; MOV ES,AX; MOV BX,DX; POP DX;
        // POP DS; CALL (the reader)
        cpu->cycles += 2;
        rt_set_ah(cpu, b->ah);
        dos_int(cpu, b->vector);
        cpu->cycles += 6;
        cpu->ax = cpu->ds;
        cpu->es = cpu->ax;
        cpu->bx = cpu->dx;
        cpu->dx = jo_pop16(cpu);
        cpu->ds = jo_pop16(cpu);
        RT_NEAR_CALL(cpu, b->reader, b->reader_ret);
    }
    leave(cpu);
}

static const BufferLoad music_load = {0x60, 0x06, jo_read_song, 0x68BD, 0x68C0, 0x68CF};
static const BufferLoad effects_load = {0x64, 0x04, jo_read_effects, 0x6A04, 0x6A07, 0x6A16};

// jo_load_music: DS:DX = the song's JoFileName.
void jo_68a8(CpuState* cpu) { buffer_load(cpu, &music_load); }

// jo_music_start.
void jo_68d3(CpuState* cpu) { guarded_int(cpu, 0x60, 0x00); }

// The time-stop weapon's start.
void jo_68eb(CpuState* cpu) { guarded_int(cpu, 0x60, 0x1A); }

// Issued once per player frame while no special weapon runs.
void jo_6903(CpuState* cpu) { guarded_int(cpu, 0x60, 0x1B); }

// jo_music_start_exclusive: effects blocked (also without sound), then the
// song started.
void jo_691b(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; CALL jo_69d7
    cpu->cycles += 4;
    jo_save_all(cpu);
    RT_NEAR_CALL(cpu, jo_69d7, 0x6921);
    // MOV byte CS:[69D6h],1; MOV AX,L+06E7h; MOV ES,AX; CMP byte ES:[2A92h],0;
    // JZ (the end)
    cpu->cycles += 5;
    jo_cs_put8(cpu, JO_EFFECT_BLOCK, 1);
    cpu->ax = jo_data_seg(cpu);
    cpu->es = cpu->ax;
    rt_flags_cmp8(cpu, jo_read8(cpu, cpu->es, JO_SOUND_FLAG), 0);
    if (!rt_je(cpu)) {
        // MOV AH,00h; INT 60h
        cpu->cycles += 2;
        rt_set_ah(cpu, 0x00);
        dos_int(cpu, 0x60);
    }
    leave(cpu);
}

// jo_music_fade_out: DL = the speed.
void jo_693c(CpuState* cpu) {
    // JZ (the end)
    cpu->cycles += 1;
    if (guard(cpu)) {
        // MOV AL,DL; MOV AH,02h; INT 60h
        cpu->cycles += 3;
        rt_set_al(cpu, rt_dl(cpu));
        rt_set_ah(cpu, 0x02);
        dos_int(cpu, 0x60);
    }
    leave(cpu);
}

// The music stopped only with sound (so without it the effect block stays).
void jo_6956(CpuState* cpu) {
    // JZ (the end)
    cpu->cycles += 1;
    if (guard(cpu)) {
        // CALL jo_music_stop
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_music_stop, 0x6969);
    }
    leave(cpu);
}

// jo_music_stop: the effect block cleared (also without sound), the song
// stopped.
void jo_696d(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV byte CS:[69D6h],0; MOV AX,L+06E7h;
    // MOV ES,AX; CMP byte ES:[2A92h],0; JZ (the end)
    cpu->cycles += 8;
    jo_save_all(cpu);
    jo_cs_put8(cpu, JO_EFFECT_BLOCK, 0);
    cpu->ax = jo_data_seg(cpu);
    cpu->es = cpu->ax;
    rt_flags_cmp8(cpu, jo_read8(cpu, cpu->es, JO_SOUND_FLAG), 0);
    if (!rt_je(cpu)) {
        // MOV AH,01h; INT 60h
        cpu->cycles += 2;
        rt_set_ah(cpu, 0x01);
        dos_int(cpu, 0x60);
    }
    leave(cpu);
}

// jo_music_status: AL = the music driver's answer (FFh without sound); the
// answer FFh ends the effect block. Only DS is kept.
void jo_698b(CpuState* cpu) {
    // PUSH DS; MOV AX,L+06E7h; MOV DS,AX; CMP byte [2A92h],0; JNZ (the query)
    cpu->cycles += 5;
    jo_push16(cpu, cpu->ds);
    cpu->ax = jo_data_seg(cpu);
    cpu->ds = cpu->ax;
    rt_flags_cmp8(cpu, jo_var8(cpu, JO_SOUND_FLAG), 0);
    if (rt_je(cpu)) {
        // MOV AL,FFh; POP DS; RET
        cpu->cycles += 3;
        rt_set_al(cpu, 0xFF);
        cpu->ds = jo_pop16(cpu);
        rt_ret(cpu, 0);
        return;
    }
    // MOV AH,0Ah; INT 60h; CMP AL,FFh; JNZ (the end)
    cpu->cycles += 2;
    rt_set_ah(cpu, 0x0A);
    dos_int(cpu, 0x60);
    cpu->cycles += 2;
    rt_flags_cmp8(cpu, rt_al(cpu), 0xFF);
    if (rt_je(cpu)) {
        // MOV byte CS:[69D6h],0
        cpu->cycles += 1;
        jo_cs_put8(cpu, JO_EFFECT_BLOCK, 0);
    }
    // POP DS; RET
    cpu->cycles += 2;
    cpu->ds = jo_pop16(cpu);
    rt_ret(cpu, 0);
}

// jo_play_effect: effect BL through the music driver, unless the effect
// block is 1 or a PCM sample plays.
void jo_69ac(CpuState* cpu) {
    // JZ (the end)
    cpu->cycles += 1;
    if (guard(cpu)) {
        // CMP byte CS:[69D6h],1; JZ (the end)
        cpu->cycles += 2;
        rt_flags_cmp8(cpu, jo_cs8(cpu, JO_EFFECT_BLOCK), 1);
        if (!rt_je(cpu)) {
            // MOV AH,02h; INT 63h; OR AL,AL; JNZ (the end)
            cpu->cycles += 2;
            rt_set_ah(cpu, 0x02);
            dos_int(cpu, 0x63);
            cpu->cycles += 2;
            rt_set_al(cpu, rt_flags_szp8(cpu, rt_al(cpu)));
            if (rt_je(cpu)) {
                // MOV AL,BL; MOV AH,03h; INT 60h
                cpu->cycles += 3;
                rt_set_al(cpu, rt_bl(cpu));
                rt_set_ah(cpu, 0x03);
                dos_int(cpu, 0x60);
            }
        }
    }
    leave(cpu);
}

// Issued before every song load, exclusive start and effect-driver effect.
void jo_69d7(CpuState* cpu) { guarded_int(cpu, 0x60, 0x04); }

// jo_load_effects: DS:DX = the JoFileName of an effect-data file.
void jo_69ef(CpuState* cpu) { buffer_load(cpu, &effects_load); }

// jo_play_pcm_effect: effect DL with the second argument DH through the
// effect driver, BL = 0.
void jo_6a1a(CpuState* cpu) {
    // JZ (the end)
    cpu->cycles += 1;
    if (guard(cpu)) {
        // CALL jo_69d7
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, jo_69d7, 0x6A2D);
        // MOV AL,DL; MOV BH,DH; MOV BL,0; MOV AH,03h; INT 64h
        cpu->cycles += 5;
        rt_set_al(cpu, rt_dl(cpu));
        rt_set_bh(cpu, rt_dh(cpu));
        rt_set_bl(cpu, 0);
        rt_set_ah(cpu, 0x03);
        dos_int(cpu, 0x64);
    }
    leave(cpu);
}

// jo_pcm_effect_stop: with or without sound; AL is the caller's.
void jo_6a3b(CpuState* cpu) {
    // PUSHA; PUSH DS; PUSH ES; MOV AH,00h; INT 64h
    cpu->cycles += 5;
    jo_save_all(cpu);
    rt_set_ah(cpu, 0x00);
    dos_int(cpu, 0x64);
    leave(cpu);
}

// jo_pcm_effect_status: DX = 0 without sound, else DL = the effect
// driver's status; AX changed, ES kept.
void jo_6a46(CpuState* cpu) {
    // PUSH ES; XOR DX,DX; MOV AX,L+06E7h; MOV ES,AX; CMP byte ES:[2A92h],0;
    // JZ (the end) (the CMP sets the flags)
    cpu->cycles += 6;
    jo_push16(cpu, cpu->es);
    cpu->dx = 0;
    cpu->ax = jo_data_seg(cpu);
    cpu->es = cpu->ax;
    rt_flags_cmp8(cpu, jo_read8(cpu, cpu->es, JO_SOUND_FLAG), 0);
    if (!rt_je(cpu)) {
        // MOV AH,02h; INT 64h; MOV DL,AL
        cpu->cycles += 2;
        rt_set_ah(cpu, 0x02);
        dos_int(cpu, 0x64);
        cpu->cycles += 1;
        rt_set_dl(cpu, rt_al(cpu));
    }
    // POP ES; RET
    cpu->cycles += 2;
    cpu->es = jo_pop16(cpu);
    rt_ret(cpu, 0);
}
