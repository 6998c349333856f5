// The surface crawlers over an overlay's layout record (see enemy_crawl.h).
// Offsets of calls and jumps are the routine's first byte plus their place
// in the code, the same in every overlay that has it.
#include "translated/modules/enemylib/enemy_crawl.h"

#include "translated/modules/enemylib/enemy_family.h"

namespace {

// CALL 0032h; AND WORD [SI+32],3Fh; JNZ: the counter masked in place; ZF
// when 0. Nonzero: return at once.
int save_and_mask(CpuState* cpu, uint16_t start) {
    if (enemy_family_call(cpu, enemylib_save_host_regs, (uint16_t)(start + 3))) return 1;
    cpu->cycles += 2;
    enemylib_set_obj16(cpu, ENEMY_OBJ_FRAME, enemylib_logic16(cpu, (uint16_t)(enemylib_obj16(cpu, ENEMY_OBJ_FRAME) & 0x3F)));
    return 0;
}

// The end: after the probe (`probed`) OR AL,AL; JNZ to the step; the turn
// (ADD BYTE [SI+10],80h) when the point is empty or the probe was not
// asked; CALL 0652h returning to `stepped`, the JMP there.
void crawl_end(CpuState* cpu, const EnemyCrawlLayout* lay, bool probed, uint16_t stepped) {
    bool turn = true;
    if (probed) {
        cpu->cycles += 2;
        enemylib_logic8(cpu, rt_lo(cpu->ax));
        turn = rt_je(cpu) != 0;
    }
    if (turn) {
        cpu->cycles += 1;
        enemylib_set_obj8(cpu, ENEMY_OBJ_DIRECTION, enemylib_add8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_DIRECTION), 0x80));
    }
    if (enemy_family_call(cpu, enemylib_step_direction, stepped)) return;
    cpu->cycles += 1;
    enemylib_poll(cpu, stepped);
    rt_tail_next = lay->retf;
}

// A side crawler from its first byte `at` (`at_mode`: entered at its mode
// change with the AX found, nothing saved).
void crawl_side(CpuState* cpu, const EnemyCrawlLayout* lay, uint16_t at, bool right, bool at_mode) {
    if (!at_mode) {
        if (save_and_mask(cpu, at)) return;
        if (!rt_je(cpu)) goto probe;
        // MOV AH,1; MOV AL,1 (or AL first: the same two bytes)
        cpu->cycles += 2;
        cpu->ax = 0x0101;
    }
    // CALL 074Ah
    if (enemy_family_call(cpu, enemylib_set_mode, (uint16_t)(at + 16))) return;
probe:
    // CMP BYTE [SI+7],1; JZ; CMP BYTE [SI+6],1; JZ
    cpu->cycles += 2;
    enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_ON_GROUND), 1);
    if (!rt_je(cpu)) {
        cpu->cycles += 2;
        enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    }
    if (rt_je(cpu)) {
        crawl_end(cpu, lay, false, (uint16_t)(at + 62));
        return;
    }
    // MOV CX,[SI+42]; ADD CX,[SI+34]; MOV DX,[SI+46]; ADD DX,[SI+36];
    // MOV AL,[SI+38]; XOR AH,AH; INC AX; SUB CX,AX (left) or ADD CX,AX
    // (right); CALL the near probe. (Where the DX pair follows the side
    // instead, only the flags differ, and the probe's SUB overwrites them.)
    cpu->cycles += 8;
    cpu->cx = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), enemylib_obj16(cpu, ENEMY_OBJ_DX));
    cpu->dx = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), enemylib_obj16(cpu, ENEMY_OBJ_DY));
    cpu->ax = (uint16_t)(enemylib_obj8(cpu, ENEMY_OBJ_HALF_WIDTH) + 1);  // ADD/SUB overwrite XOR's and INC's flags
    cpu->cx = right ? enemylib_add16(cpu, cpu->cx, cpu->ax) : enemylib_sub16(cpu, cpu->cx, cpu->ax);
    if (enemy_family_call(cpu, lay->probe_fn, (uint16_t)(at + 51))) return;
    crawl_end(cpu, lay, true, (uint16_t)(at + 62));
}

}  // namespace

void enemy_crawl_left(CpuState* cpu, const EnemyCrawlLayout* lay) { crawl_side(cpu, lay, lay->left, false, false); }
void enemy_crawl_right(CpuState* cpu, const EnemyCrawlLayout* lay) { crawl_side(cpu, lay, lay->right, true, false); }
void enemy_crawl_right_from_mode(CpuState* cpu, const EnemyCrawlLayout* lay) { crawl_side(cpu, lay, lay->right, true, true); }

void enemy_crawl_top(CpuState* cpu, const EnemyCrawlLayout* lay) {
    const uint16_t b = lay->top;
    if (save_and_mask(cpu, b)) return;
    if (rt_je(cpu)) {
        // MOV AH,1; MOV AL,1; CALL 074Ah
        cpu->cycles += 2;
        cpu->ax = 0x0101;
        if (enemy_family_call(cpu, enemylib_set_mode, (uint16_t)(b + 16))) return;
    }
    // CMP BYTE [SI+6],1; JZ the turn
    cpu->cycles += 2;
    enemylib_sub8(cpu, enemylib_obj8(cpu, ENEMY_OBJ_BLOCKED), 1);
    if (rt_je(cpu)) {
        crawl_end(cpu, lay, false, (uint16_t)(b + 61));
        return;
    }
    // MOV CX,[SI+42]; ADD CX,[SI+34]; MOV DX,[SI+46]; ADD DX,[SI+36];
    // MOV AL,[SI+40]; XOR AH,AH; ADD AX,5; SUB DX,AX; MOV AX,6; CALL 0016h
    cpu->cycles += 9;
    cpu->cx = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_X), enemylib_obj16(cpu, ENEMY_OBJ_DX));
    cpu->dx = enemylib_add16(cpu, enemylib_obj16(cpu, ENEMY_OBJ_Y), enemylib_obj16(cpu, ENEMY_OBJ_DY));
    cpu->ax = (uint16_t)(enemylib_obj8(cpu, ENEMY_OBJ_HALF_HEIGHT) + 5);  // SUB overwrites XOR's and ADD's flags
    cpu->dx = enemylib_sub16(cpu, cpu->dx, cpu->ax);
    cpu->ax = 6;
    if (enemy_family_call(cpu, enemylib_call_host, (uint16_t)(b + 50))) return;
    crawl_end(cpu, lay, true, (uint16_t)(b + 61));
}

void enemy_crawl_probe(CpuState* cpu, const EnemyCrawlLayout* lay) {
    // SUB DX,12; MOV AX,6; CALL 0016h
    cpu->cycles += 2;
    cpu->dx = enemylib_sub16(cpu, cpu->dx, 12);
    cpu->ax = 6;
    if (enemy_family_call(cpu, enemylib_call_host, (uint16_t)(lay->probe + 9))) return;
    // RET
    cpu->cycles += 1;
    rt_ret(cpu, 0);
}
