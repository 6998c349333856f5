// The seven scene entries and the sequence every scene runs: the host link,
// the host's registers saved on its own stack, the display set up, service
// 72 for the PCM flag, the scene's script run and the closing wait, then the
// exit, which returns to the host.
#include "translated/ja/vorada/vorada.h"

// The common sequence from `at` (00E8h, where the prefixes lead; the inner
// entries 010Ah, 010Eh, 012Ch and 013Ch).
static void sequence_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x00E8:
        // MOV CS:[30C2h],SS; MOV CS:[30C4h],SP; MOV DX,CS; MOV DS,DX; MOV ES,DX; CALL 3161h
        cpu->cycles += 6;
        vorada_write16(cpu, cpu->cs, VORADA_HOST_SS, cpu->ss);
        vorada_write16(cpu, cpu->cs, VORADA_HOST_SP, cpu->sp);
        cpu->dx = cpu->cs;
        cpu->ds = cpu->dx;
        cpu->es = cpu->dx;
        RT_NEAR_CALL(cpu, vorada_3161, 0x00FB);
        // CALL 3231h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_3231, 0x00FE);
        // MOV AX,[30D0h]; MOV [3858h],AX; MOV DI,4390h; MOV CX,10
        cpu->cycles += 4;
        cpu->ax = vorada_read16(cpu, cpu->ds, VORADA_PICTURE_BUF_SEG);
        vorada_write16(cpu, cpu->ds, VORADA_PICTURE_FREE, cpu->ax);
        cpu->di = VORADA_PICTURE_TABLE;
        cpu->cx = 10;
        [[fallthrough]];
    case 0x010A:
        // XOR AX,AX; REP STOSW
        cpu->cycles += 2;
        cpu->ax = vorada_logic16(cpu, 0);
        rt_rep_stosw(cpu);
        [[fallthrough]];
    case 0x010E:
        // MOV CX,FFFFh; MOV AX,72; CALL 000Eh
        cpu->cycles += 3;
        cpu->cx = 0xFFFF;
        cpu->ax = VORADA_SERVICE_PCM;
        RT_NEAR_CALL(cpu, vorada_000e, 0x0117);
        // MOV [3FFDh],CL; PUSH SI; MOV CL,0Fh; MOV DI,0; POP SI; CALL 40A6h
        cpu->cycles += 6;
        vorada_write8(cpu, cpu->ds, VORADA_PCM_FLAG, rt_lo(cpu->cx));
        vorada_push16(cpu, cpu->si);
        rt_set_cl(cpu, 0x0F);
        cpu->di = 0;
        cpu->si = vorada_pop16(cpu);
        RT_NEAR_CALL(cpu, vorada_40a6, 0x0125);
        // CMP byte [013Fh],0; JNZ 013Ch
        cpu->cycles += 2;
        vorada_cmp8(cpu, vorada_read8(cpu, cpu->ds, VORADA_NO_CLOSING_WAIT), 0);
        if (rt_jne(cpu)) goto exit_013c;
        [[fallthrough]];
    case 0x012C:
        // MOV CX,300
        cpu->cycles += 1;
        cpu->cx = 300;
        for (;;) {
            // CALL 31C0h
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, vorada_31c0, 0x0132);
            // JNC 0137h
            cpu->cycles += 1;
            if (rt_jc(cpu)) {
                // JMP 3014h
                cpu->cycles += 1;
                RT_TAIL(cpu, vorada_3014);
            }
            // CALL 4501h
            cpu->cycles += 1;
            RT_NEAR_CALL(cpu, vorada_4501, 0x013A);
            // LOOP 012Fh
            cpu->cycles += 1;
            vorada_poll(cpu, 0x013A);
            cpu->cx = (uint16_t)(cpu->cx - 1);
            if (cpu->cx == 0) break;
        }
        [[fallthrough]];
    default:
    exit_013c:
        // JMP 3014h
        cpu->cycles += 1;
        RT_TAIL(cpu, vorada_3014);
    }
}

// Scenes 0-5 from `step` bytes into the entry: CALL 0026h, PUSHA (+3),
// PUSH DS (+4), PUSH ES (+5), MOV SI,script (+6), JMP 00E8h (+9).
static void scene_from(CpuState* cpu, int scene, int step) {
    const uint16_t entry = (uint16_t)(0x0070 + 11 * scene);
    switch (step) {
    case 0:
        // CALL 0026h
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_0026, (uint16_t)(entry + 3));
        [[fallthrough]];
    case 3:
        cpu->cycles += 1;
        rt_pusha(cpu);
        [[fallthrough]];
    case 4:
        cpu->cycles += 1;
        vorada_push16(cpu, cpu->ds);
        [[fallthrough]];
    case 5:
        cpu->cycles += 1;
        vorada_push16(cpu, cpu->es);
        [[fallthrough]];
    case 6:
        cpu->cycles += 1;
        cpu->si = vorada_build(cpu)->scene_scripts[scene];
        [[fallthrough]];
    default:
        // JMP 00E8h
        cpu->cycles += 1;
        sequence_from(cpu, 0x00E8);
    }
}

void vorada_0070(CpuState* cpu) { scene_from(cpu, 0, 0); }
void vorada_007b(CpuState* cpu) { scene_from(cpu, 1, 0); }
void vorada_0080(CpuState* cpu) { scene_from(cpu, 1, 5); }
void vorada_0086(CpuState* cpu) { scene_from(cpu, 2, 0); }
void vorada_0091(CpuState* cpu) { scene_from(cpu, 3, 0); }
void vorada_009c(CpuState* cpu) { scene_from(cpu, 4, 0); }
void vorada_00a0(CpuState* cpu) { scene_from(cpu, 4, 4); }
void vorada_00a7(CpuState* cpu) { scene_from(cpu, 5, 0); }
void vorada_00b0(CpuState* cpu) { scene_from(cpu, 5, 9); }

// Scene 6 from `at` (00B2h, 00B6h, 00B7h, 00B8h): no skip, no closing
// wait, its own text delays and the vsync hook before the script offset;
// then through the two-byte instruction at 00E6h into the sequence.
static void scene6_from(CpuState* cpu, uint16_t at) {
    switch (at) {
    case 0x00B2:
        // CALL 0026h; PUSHA
        cpu->cycles += 1;
        RT_NEAR_CALL(cpu, vorada_0026, 0x00B5);
        cpu->cycles += 1;
        rt_pusha(cpu);
        [[fallthrough]];
    case 0x00B6:
        cpu->cycles += 1;
        vorada_push16(cpu, cpu->ds);
        [[fallthrough]];
    case 0x00B7:
        cpu->cycles += 1;
        vorada_push16(cpu, cpu->es);
        [[fallthrough]];
    default:
        // MOV byte CS:[31DAh],0; MOV byte CS:[013Fh],1; MOV word CS:[409Eh],10;
        // MOV word CS:[40A0h],12; MOV word CS:[40A2h],40; MOV word CS:[40A4h],80;
        // CALL 30DAh
        cpu->cycles += 7;
        vorada_write8_00(cpu, cpu->cs, VORADA_SKIP_ENABLED);
        vorada_write8_01(cpu, cpu->cs, VORADA_NO_CLOSING_WAIT);
        vorada_write16(cpu, cpu->cs, VORADA_TEXT_DELAYS, 10);
        vorada_write16(cpu, cpu->cs, VORADA_TEXT_DELAYS + 2, 12);
        vorada_write16(cpu, cpu->cs, VORADA_TEXT_DELAYS + 4, 40);
        vorada_write16(cpu, cpu->cs, VORADA_TEXT_DELAYS + 6, 80);
        RT_NEAR_CALL(cpu, vorada_30da, 0x00E3);
        // MOV SI,script; (00E6h) the two-byte instruction without effect
        cpu->cycles += 2;
        cpu->si = vorada_build(cpu)->scene_scripts[6];
        sequence_from(cpu, 0x00E8);
    }
}

void vorada_00b2(CpuState* cpu) { scene6_from(cpu, 0x00B2); }
void vorada_00b6(CpuState* cpu) { scene6_from(cpu, 0x00B6); }
void vorada_00b7(CpuState* cpu) { scene6_from(cpu, 0x00B7); }
void vorada_00b8(CpuState* cpu) { scene6_from(cpu, 0x00B8); }
void vorada_010a(CpuState* cpu) { sequence_from(cpu, 0x010A); }
void vorada_010e(CpuState* cpu) { sequence_from(cpu, 0x010E); }
void vorada_012c(CpuState* cpu) { sequence_from(cpu, 0x012C); }
void vorada_013c(CpuState* cpu) { sequence_from(cpu, 0x013C); }
