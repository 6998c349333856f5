// The burst into nine pieces that two stage overlays carry as the same
// routines at their own offsets, with its three far-called ends: each end
// drops what the object carries and bursts it, then becomes type 18-20 or
// type 21 (effect 1Bh), or (set to mode 1/1 before the burst) keeps its
// type. The burst itself is near and called only by these ends. Each
// overlay passes its layout record from one-line entry functions of its own.
#pragma once
#include "translated/modules/enemylib/enemylib.h"

struct EnemyBurstLayout {
    uint16_t to_18_20;   // the end that becomes type 18-20
    uint16_t to_21;      // the end that becomes type 21
    uint16_t keep_type;  // the end that keeps the type, in mode 1/1
    uint16_t burst;      // the burst's first byte
    uint8_t type;        // the pieces' type
    bool speed_ax_first; // the speed's draw saves AX before DX (else DX first)
    TranslatedFn burst_fn;  // the overlay's entry of the burst, which the ends call
};

// The ends, far-called with DS:SI = the record; each ends with its own RETF,
// without a polling point.
void enemy_burst_end_18_20(CpuState* cpu, const EnemyBurstLayout* lay);
void enemy_burst_end_21(CpuState* cpu, const EnemyBurstLayout* lay);
void enemy_burst_end_keep(CpuState* cpu, const EnemyBurstLayout* lay);
// The burst (near): nine pieces of the layout's type (flags FFh, nothing
// carried) from the object's place, each taking the eighth record not
// reserved: four with a drawn direction (a draw below 64, less 32) and a
// drawn fall speed (a draw below 8, less 12), then directions 64, 192, 32,
// 224 and 0 with speeds -7, -7, -8, -8 and -9. A piece that finds no record
// gets no speed (DI = FFFFh). Then the object is stopped and effect 17h
// made; SI, DS and BP come back as they were.
void enemy_burst(CpuState* cpu, const EnemyBurstLayout* lay);
