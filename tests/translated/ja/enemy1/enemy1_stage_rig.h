// The stage's own routines under test: one object in use at a known place,
// the host's answers scripted per case, the routine far-called as the main
// program calls it, and what the case expects of the record, the services
// and the movement checked against the routine's description.
#pragma once
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "tests/support/kt_polls.h"
#include "tests/translated/ja/enemy1/enemy1_rig.h"

// What a spawn request leaves in a record: its slot, type (AL), parent
// (AH), place (CX, DX), direction (BH) and carried kind (BL).
struct KtStageRecord {
    int slot;
    uint8_t type, parent;
    uint16_t x, y;
    uint8_t direction, carried;
};
bool operator==(const KtStageRecord& a, const KtStageRecord& b);
std::ostream& operator<<(std::ostream& o, const KtStageRecord& s);
KtStageRecord kt_stage_record(CpuState* cpu, int slot);

// A record field in a case: a byte, or a word when marked with W().
enum : int { KT_STAGE_WORD = 0x100 };
constexpr int W(int field) { return field | KT_STAGE_WORD; }
using KtFields = std::vector<std::pair<int, int>>;

class KtEnemyStage : public KtEnemyTest {
  public:
    enum { SLOT = 3 };
    enum : uint16_t { OX = 200, OY = 100 };
    // One step of enemylib_step_x at speed s in direction d: s x 2000h, to
    // the right below 128, to the left above, none at 0 and 128.
    static int32_t step_x(int s, int d) { return d == 0 || d == 128 ? 0 : (d < 128 ? 1 : -1) * s * 0x2000; }

  protected:
    void SetUp() override;
    // The object fresh: in use at (OX, OY), fractions 0, direction 64,
    // horizontal speed 8 (one pixel per step), vertical speed 4, no parent,
    // gravity and ground flags 0; the other records free; no scripts, no
    // calls noted; the player at (px, py) for service 0.
    void fresh(uint16_t px = 0, uint16_t py = 0);
    void player(uint16_t px, uint16_t py);
    void put(const KtFields& fields);
    int field(int f) { return (f & KT_STAGE_WORD) ? f16(f & 0xFF) : f8(f); }
    // The main program's far call of `fn` for the object; the polling points
    // passed on the way, by offset.
    std::vector<uint16_t> call_polled(TranslatedFn fn);
    // The horizontal movement of this frame in 1/65536 pixel, as words +34
    // (pixels) and +44 (fraction) hold it from a fresh start.
    int32_t moved_x() { return (int32_t)(((uint32_t)f16(ENEMY_OBJ_DX) << 16) | f16(ENEMY_OBJ_X_FRACTION)); }
    int32_t moved_y() { return (int32_t)(((uint32_t)f16(ENEMY_OBJ_DY) << 16) | f16(ENEMY_OBJ_Y_FRACTION)); }
    // The checks of one case: every field of `after` (the others as they
    // were put), the services asked in order, and the one polling point of
    // the routine's end at `end_jump` (none when 0).
    void expect(const KtFields& after, const std::vector<uint16_t>& services, uint16_t end_jump,
                const std::vector<uint16_t>& polls);
};
