// The surface crawlers that two stage overlays carry as the same code at
// their own offsets: objects that walk along the map and turn back where it
// ends beside them (left or right) or above them, or where their movement
// is blocked; every 64 frames they take mode 1/1 and still step. With them
// the near probe they ask about a point beside them. Each overlay passes
// its layout record from one-line entry functions of its own.
#pragma once
#include "translated/modules/enemylib/enemylib.h"

struct EnemyCrawlLayout {
    uint16_t left;           // the crawler probing beyond its left side: first byte
    uint16_t right;          // beyond its right side
    uint16_t top;            // above its top
    uint16_t probe;          // the near probe's first byte
    TranslatedFn probe_fn;   // the overlay's entry at `probe`
    TranslatedFn retf;       // the lone RETF that all end at with a near JMP
};

// The side crawlers, far-called with DS:SI = the record: the counter masked
// to 0-63 and mode 1/1 at 0; on the ground or blocked it turns unasked;
// else it asks the near probe about the point 12 above (x + dx, y + dy)
// moved out by the half width + 1 to its side, and turns when that is
// empty. It steps along its direction.
void enemy_crawl_left(CpuState* cpu, const EnemyCrawlLayout* lay);
void enemy_crawl_right(CpuState* cpu, const EnemyCrawlLayout* lay);
// The right one entered at its mode change (its first byte + 0Dh) with the
// mode and image in AX, nothing saved.
void enemy_crawl_right_from_mode(CpuState* cpu, const EnemyCrawlLayout* lay);
// As the side crawlers, the point (half height + 5) above (x + dx, y + dy)
// asked of service 6 directly, and only a block turning it unasked.
void enemy_crawl_top(CpuState* cpu, const EnemyCrawlLayout* lay);
// Near: service 6 about (CX, DX - 12); AL as it answers, DX = y - 12.
void enemy_crawl_probe(CpuState* cpu, const EnemyCrawlLayout* lay);
