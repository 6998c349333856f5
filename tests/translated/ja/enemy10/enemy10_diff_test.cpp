// ENEMY10's stage routines against their listing in the differential
// runner: the listing's bytes run in the interpreter and the translated
// entry from the same image, registers and host answers, over the frames on
// either side of each routine's thresholds.
#include "tests/translated/ja/enemy10/enemy10_rig.h"

namespace enemy10_diff_test {

namespace {

using Setup = std::function<void(CpuState*)>;

// The object moving (at 300, 150, facing `d`) on `frame`, then `more`.
Setup with(uint16_t frame, Setup more = nullptr, uint8_t d = 64) {
    return moving(d, [=](CpuState* c) {
        obj16(c, ENEMY_OBJ_FRAME, frame);
        obj8(c, ENEMY_OBJ_MODE, 5);
        if (more) more(c);
    });
}
std::string num(const char* what, int v) { return std::string(what) + " " + std::to_string(v); }

using KtEnemy10Runs = KtEnemy10Diff;

TEST_F(KtEnemy10Runs, ShortMovers) {
    std::vector<KtDiffCase> speed;
    for (uint16_t f : {4, 5, 6})
        for (uint8_t s : {0x05, 0x81})
            speed.push_back({num("frame", f) + num(" speed", s), regs(with(f, [=](CpuState* c) {
                                 obj8(c, ENEMY_OBJ_SPEED_X, s);
                                 obj8(c, ENEMY_OBJ_SPEED_Y, (uint8_t)(s + 0x40));
                             }))});
    stage(0x39EC, enemy10_39ec, speed);
    std::vector<KtDiffCase> aim;
    for (uint16_t delay : {0, 1, 4, 0xFFFF, 0x8000})
        for (uint8_t dl : {0x10, 0xC0})
            aim.push_back({num("delay", delay) + num(" aim", dl), regs(with(2, [=](CpuState* c) {
                               obj16(c, ENEMY10_OBJ_DELAY, delay);
                               answer(c, 28, dl);
                           }))});
    stage(0x3A12, enemy10_3a12, aim);
    std::vector<KtDiffCase> pause;
    for (uint16_t f : {17, 18, 19, 400}) pause.push_back({num("frame", f), regs(with(f))});
    stage(0x3A40, enemy10_3a40, pause);
    std::vector<KtDiffCase> level;
    for (uint16_t f : {4, 5})
        for (uint8_t d : {0x00, 0x30, 0x7F, 0x80, 0xB0, 0xFF}) level.push_back({num("frame", f) + num(" d", d), regs(with(f, nullptr, d))});
    stage(0x3BB7, enemy10_3bb7, level);
    std::vector<KtDiffCase> marker;
    for (uint16_t f : {1, 2, 3, 4, 7, 8, 9}) marker.push_back({num("frame", f), regs(with(f))});
    stage(0x3B7E, enemy10_3b7e, marker);
    std::vector<KtDiffCase> straight;
    for (uint8_t d : {0x40, 0x10, 0x80, 0xF0}) straight.push_back({num("direction", d), regs(with(3, nullptr, d))});
    stage(0x3F33, enemy10_3f33, straight);
    std::vector<KtDiffCase> expire;
    for (uint16_t f : {99, 100, 101}) expire.push_back({num("frame", f), regs(with(f))});
    stage(0x3F28, enemy10_3f28, expire, false);
}

}  // namespace

}  // namespace enemy10_diff_test
