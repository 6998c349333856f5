/*
 * Puts one object into a known state, scripts the player's place, runs a routine by far call and
 * checks the outcome. A case goes through fresh, put, call_polled and expect in that order, since
 * fresh wipes records, scripts and noted calls. The record helpers at the end let spawned objects
 * be compared and printed.
 */
#include "tests/translated/ja/enemy1/enemy1_stage_rig.h"

void KtEnemyStage::SetUp() {
    KtEnemyTest::SetUp();
    obj = SLOT;
    place();
    fresh();
}

void KtEnemyStage::fresh(uint16_t px, uint16_t py) {
    kt_host_clear_records(cpu);
    set8(ENEMY_OBJ_IN_USE, 1);
    set8(ENEMY_OBJ_PARENT, 0xFF);
    set8(ENEMY_OBJ_CARRIED, 0xFF);
    set16(ENEMY_OBJ_X, OX);
    set16(ENEMY_OBJ_Y, OY);
    set8(ENEMY_OBJ_DIRECTION, 64);
    set8(ENEMY_OBJ_SPEED_X, 8);
    set8(ENEMY_OBJ_SPEED_Y, 4);
    host.calls.clear();
    // Scripts are dropped before player() installs service 0; the other way round its answer would
    // be lost.
    for (auto& s : host.enemy) s = nullptr;
    player(px, py);
}

void KtEnemyStage::player(uint16_t px, uint16_t py) {
    host.enemy[0] = [px, py](CpuState* c) { c->cx = px, c->dx = py, c->bx = 0x8000; };
}

void KtEnemyStage::put(const KtFields& fields) {
    for (const auto& f : fields) {
        // The mark bit picks the width and is masked off the offset: W(0x10) is 0x110 and writes a
        // word at 0x10.
        if (f.first & KT_STAGE_WORD)
            set16(f.first & 0xFF, (uint16_t)f.second);
        else
            set8(f.first, (uint8_t)f.second);
    }
}

std::vector<uint16_t> KtEnemyStage::call_polled(TranslatedFn fn) {
    // Must exist before the call, so that its polls are recorded.
    KtPollRecorder rec;
    far(fn);
    std::vector<uint16_t> out;
    // The stage's own code: the library's loops and the main program's
    // object loop lie elsewhere.
    for (const KtPoll& p : kt_polls())
        if ((p.key >> 16) == host.overlay && (uint16_t)p.key >= 0x37DE) out.push_back((uint16_t)p.key);
    return out;
}

void KtEnemyStage::expect(const KtFields& after, const std::vector<uint16_t>& services, uint16_t end_jump,
                          const std::vector<uint16_t>& polls) {
    // Expected values are cut to the field's width, so -1 matches a byte of 0xFF or a word of
    // 0xFFFF.
    for (const auto& f : after)
        EXPECT_EQ(field(f.first), f.second & ((f.first & KT_STAGE_WORD) ? 0xFFFF : 0xFF))
            << "field +" << (f.first & 0xFF);
    EXPECT_EQ(kt_host_numbers(), services);
    if (end_jump)
        EXPECT_EQ(polls, std::vector<uint16_t>{end_jump});
    else
        EXPECT_TRUE(polls.empty());
}

bool operator==(const KtStageRecord& a, const KtStageRecord& b) {
    // A member added to the record must be compared here too, or differences in it pass unnoticed.
    return a.slot == b.slot && a.type == b.type && a.parent == b.parent && a.x == b.x && a.y == b.y &&
           a.direction == b.direction && a.carried == b.carried;
}

std::ostream& operator<<(std::ostream& o, const KtStageRecord& s) {
    // The casts make bytes print as numbers; type 50 would otherwise show as the character 2.
    return o << "{slot " << s.slot << " type " << (int)s.type << " parent " << (int)s.parent << " at " << s.x
             << "," << s.y << " dir " << (int)s.direction << " carried " << (int)s.carried << "}";
}

KtStageRecord kt_stage_record(CpuState* cpu, int slot) {
    return {slot,
            kt_host_rec8(cpu, slot, ENEMY_OBJ_TYPE),
            kt_host_rec8(cpu, slot, ENEMY_OBJ_PARENT),
            kt_host_rec16(cpu, slot, ENEMY_OBJ_X),
            kt_host_rec16(cpu, slot, ENEMY_OBJ_Y),
            kt_host_rec8(cpu, slot, ENEMY_OBJ_DIRECTION),
            kt_host_rec8(cpu, slot, ENEMY_OBJ_CARRIED)};
}
