// The sixth stage's surface clingers: objects that walk along the map and
// turn back where it ends beside them (left or right, one body) or above
// them, or where their movement is blocked. Every 64 frames they switch to
// mode 1 and still step. Far-called once per object and frame; each ends
// with the JMP to the lone RETF at 1090h.
#include "translated/ja/enemy6/enemy6.h"

// 37C7h probes beyond its left side, 3831h beyond its right (383Eh: from
// its mode change, the mode and image in AX), 389Bh above its top.
void enemy6_37c7(CpuState* cpu) { enemy_crawl_left(cpu, &enemy6_crawl); }
void enemy6_3831(CpuState* cpu) { enemy_crawl_right(cpu, &enemy6_crawl); }
void enemy6_383e(CpuState* cpu) { enemy_crawl_right_from_mode(cpu, &enemy6_crawl); }
void enemy6_389b(CpuState* cpu) { enemy_crawl_top(cpu, &enemy6_crawl); }
