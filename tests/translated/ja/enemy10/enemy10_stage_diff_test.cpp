// ENEMY10's movers, launchers, flyer, dialogue and closings against their
// listing in the differential runner, over the frames, places, phases and
// answers on either side of each threshold. The mended paths (a spawn that
// found no record before a delay store, a phase other than 0 and 1, a
// call-back segment of 0) differ from the listing by design and are checked
// in the routines' own tests.
#include "tests/translated/ja/enemy10/enemy10_rig.h"

namespace enemy10_stage_diff_test {

namespace {

using Prep = std::function<void(CpuState*)>;
// The pieces join into one label, so every piece after the first brings its own leading space:
// num("frame", 31) + num(" x", 150) gives "frame 31 x 150". Byte values come in as int and print
// as numbers, not characters; F0h reads 240.
std::string num(const char* what, int v) { return std::string(what) + " " + std::to_string(v); }

// Each test fills a list of cases, a label and a Prep that sets up the machine, and hands it to
// run(), which has the routine at one listing offset and its translation compared over the list.
// at() supplies the common object state, and a case adds only what it varies.
struct KtEnemy10StageRuns : KtEnemy10Diff {
    // The image with the stage's tables filled: the wobble's words, the
    // path's pairs and the wave's bytes, all distinct.
    KtEnemyImage tables() {
        KtEnemyImage im = stage_image();
        // The words run from -20 (FFECh) to 25, so both signs occur, and a wrong index gives a
        // different word.
        for (int k = 0; k < 16; k++) kt_enemy_word(im, (uint16_t)(ENEMY10_WOBBLE_TABLE + 2 * k), (uint16_t)(k * 3 - 20));
        // An entry is two words, four bytes: x at +0 from -70 to 85, y at +2 from 40 to -53.
        for (int k = 0; k < 32; k++) {
            kt_enemy_word(im, (uint16_t)(ENEMY10_PATH_TABLE + 4 * k), (uint16_t)(k * 5 - 70));
            kt_enemy_word(im, (uint16_t)(ENEMY10_PATH_TABLE + 4 * k + 2), (uint16_t)(40 - k * 3));
        }
        // The byte wraps from k = 29 on (264 becomes 8), yet the 32 values stay distinct because 9
        // is odd.
        for (int k = 0; k < 32; k++) im.image.file[ENEMY10_WAVE_TABLE + k] = (uint8_t)(k * 9 + 3);
        return im;
    }
    // `pushed` holds words for the stack of a routine entered partway, after its caller or its own
    // start has saved registers. far_call is false for a routine that ends in a near return, which
    // takes one word off the stack, not two.
    void run(uint16_t entry, TranslatedFn fn, const std::vector<KtDiffCase>& cases, bool far_call = true,
             std::vector<uint16_t> pushed = {}) {
        KtEnemyImage im = tables();
        KtDiffRoutine s = diff(im, e10, entry, fn, far_call);
        s.pushed = pushed;
        // The trace prints the entry in decimal: 3865h shows as 14437.
        SCOPED_TRACE(entry);
        expect(s, cases);
    }
    // The object in use at (x, y) with a frame counter and `more`.
    Prep at(uint16_t x, uint16_t y, uint16_t frame, Prep more = nullptr) {
        // The Prep runs only after at() has returned, so the values and `more` are captured by
        // copy.
        return regs([=](CpuState* c) {
            obj8(c, ENEMY_OBJ_IN_USE, 1);
            obj8(c, ENEMY_OBJ_SPEED_X, 5);
            obj8(c, ENEMY_OBJ_SPEED_Y, 3);
            obj8(c, ENEMY_OBJ_DIRECTION, 0x40);
            obj16(c, ENEMY_OBJ_X, x);
            obj16(c, ENEMY_OBJ_Y, y);
            obj16(c, ENEMY_OBJ_FRAME, frame);
            obj8(c, ENEMY_OBJ_MODE, 5);
            obj8(c, ENEMY_OBJ_STRENGTH, 4);
            kt_host_set_player(c, 250, 140);
            // Last, so that a case can replace any of the defaults set above it.
            if (more) more(c);
        });
    }
};

TEST_F(KtEnemy10StageRuns, HoverFlyerAndColumnJumper) {
    std::vector<KtDiffCase> hover;
    // With the camera at x 200 these are view x -50, 12, 44 and 100, inside and outside the band
    // 12 to 75 that the stage run checks. Counters 1 and 32 are frames of choice, and at 31 the
    // flier stands still.
    for (uint16_t f : {1, 31, 32})
        for (uint16_t x : {150, 212, 244, 300})
            for (uint8_t draw : {0, 2})
                hover.push_back({num("frame", f) + num(" x", x) + num(" draw", draw),
                                 at(x, 150, f, [=](CpuState* c) {
                                     answer(c, 23, draw);
                                     obj8(c, ENEMY10_OBJ_STATE, 0x50);
                                     obj16(c, ENEMY_OBJ_DX, 0);
                                 })});
    run(0x3865, enemy10_3865, hover);
    std::vector<KtDiffCase> column;
    for (uint16_t f : {1, 2, 9, 10, 80})
        for (uint8_t c0 : {0, 4})
            for (uint8_t draw : {0, 3})
                column.push_back({num("frame", f) + num(" column", c0) + num(" draw", draw),
                                  at(260, 150, f, [=](CpuState* c) {
                                      answer(c, 23, draw);
                                      obj8(c, ENEMY10_OBJ_STATE, c0);
                                      obj16(c, ENEMY10_OBJ_SAVED, 240);
                                  })});
    run(0x3A56, enemy10_3a56, column);
    // Camera (200, 100): view x 79/80 is x 279/280, view y 16/17 and 175/176
    // y 116/117 and 275/276; 150 lies left of the camera.
    std::vector<KtDiffCase> bounce;
    for (uint16_t x : {150, 279, 280})
        for (uint16_t y : {50, 116, 117, 275, 276})
            for (uint16_t f : {100})
                bounce.push_back({num("x", x) + num(" y", y) + num(" frame", f), at(x, y, f, [](CpuState* c) {
                                      // The default 40h would hide a sideways mirror, as 80h - 40h
                                      // is 40h again. 30h tells the outcomes apart: 50h for 80h -
                                      // d, D0h for 0 - d and B0h for both.
                                      obj8(c, ENEMY_OBJ_DIRECTION, 0x30);
                                  })});
    run(0x3EDD, enemy10_3edd, bounce);
}

TEST_F(KtEnemy10StageRuns, Launchers) {
    std::vector<KtDiffCase> ring;
    // The ring's objects leave on frame 76. Pairing each frame with both pattern steps shows a
    // routine that tests only one of the two.
    for (uint16_t f : {75, 76, 77})
        for (uint8_t pattern : {78, 79})
            ring.push_back({num("frame", f) + num(" pattern", pattern),
                            at(260, 150, f, [=](CpuState* c) { obj8(c, ENEMY_OBJ_ANIM_STEP, pattern); })});
    run(0x394F, enemy10_394f, ring);
    std::vector<KtDiffCase> row;
    for (uint16_t f : {4, 5, 6, 17, 18, 19})
        for (uint8_t pattern : {44, 45})
            for (uint8_t d : {0x10, 0xF0})
                row.push_back({num("frame", f) + num(" pattern", pattern) + num(" d", d),
                               at(260, 150, f, [=](CpuState* c) {
                                   obj8(c, ENEMY_OBJ_ANIM_STEP, pattern);
                                   obj8(c, ENEMY_OBJ_DIRECTION, d);
                               })});
    run(0x3AE8, enemy10_3ae8, row);
    std::vector<KtDiffCase> gun;
    // In each 128 frames the stream starts at 96 and the pairs at 120, so both sides of each are
    // here. The phase is drawn where the counter is a multiple of 128, hence 128 itself; on the
    // other frames the preset pattern byte stands.
    for (uint16_t f : {1, 95, 96, 119, 120, 128})
        for (uint8_t pattern : {0, 1})
            for (uint8_t draw : {0, 2})
                for (uint8_t seen : {0, 5})
                    gun.push_back({num("frame", f) + num(" pattern", pattern) + num(" draw", draw) + num(" seen", seen),
                                   at(260, 150, f, [=](CpuState* c) {
                                       answer(c, 23, draw);
                                       obj8(c, ENEMY10_OBJ_PATTERN, pattern);
                                       obj8(c, ENEMY10_OBJ_STATE, seen);
                                   })});
    run(0x3DE2, enemy10_3de2, gun);
    std::vector<KtDiffCase> effect;
    for (uint8_t seen : {0, 4, 5})
        effect.push_back({num("seen", seen), at(260, 150, 100, [=](CpuState* c) {
                              obj8(c, ENEMY10_OBJ_STATE, seen);
                              c->ax = 12;
                              c->bx = 0x2B;
                              rt_set_hi(&c->dx, 0);
                          })});
    // far_call is spelled out only because the stack words follow it.
    run(0x3E74, enemy10_3e74, effect, true, {0x7777, 0x8888});
    std::vector<KtDiffCase> wave;
    for (uint16_t f : {0, 5, 31, 33})
        for (uint8_t bh : {0x80, 0xF0})
            wave.push_back({num("frame", f) + num(" bh", bh), at(260, 150, f, [=](CpuState* c) { rt_set_hi(&c->bx, bh); })});
    run(0x3EA7, enemy10_3ea7, wave, false);
}

TEST_F(KtEnemy10StageRuns, ThreeModeFlyer) {
    // Camera y 100: view y 130 is y 230, 192 is 292, 100 is 200.
    std::vector<KtDiffCase> entry;
    // Phase 2 is compared here too, unlike in the jump's list below.
    for (uint8_t phase : {0, 1, 2})
        for (uint16_t y : {229, 230, 292, 293, 200, 201})  // view y 130, 192, 100
            for (uint16_t f : {59, 60})
                entry.push_back({num("phase", phase) + num(" y", y) + num(" frame", f),
                                 at(260, y, f, [=](CpuState* c) { obj8(c, ENEMY10_OBJ_STATE, phase); })});
    run(0x3BD0, enemy10_3bd0, entry);
    std::vector<KtDiffCase> path;
    // The path has 32 pairs, so 31 is the last and 32 and 45 lie past its end.
    for (uint16_t f : {0, 1, 31, 32, 45})
        for (uint8_t draw : {0, 5})
            path.push_back({num("frame", f) + num(" draw", draw), at(260, 150, f, [=](CpuState* c) {
                                answer(c, 23, draw);
                                obj16(c, ENEMY10_OBJ_ANCHOR_X, 30);
                                // FFF0h is -16 as a signed word, an anchor above the view's top.
                                // Counted from the camera (200, 100), frame 1 with its pair (-65,
                                // 37) would give x 200 + 30 - 65 = 165 and y 100 - 16 + 37 = 121.
                                obj16(c, ENEMY10_OBJ_ANCHOR_Y, 0xFFF0);
                            })});
    run(0x3C7D, enemy10_3c7d, path);
    std::vector<KtDiffCase> jump;
    for (uint8_t phase : {0, 1})
        for (uint16_t f : {29, 30, 60, 61})
            for (uint16_t y : {100, 101, 285, 292})
                jump.push_back({num("phase", phase) + num(" frame", f) + num(" y", y),
                                at(260, y, f, [=](CpuState* c) {
                                    obj8(c, ENEMY10_OBJ_STATE, phase);
                                    obj8(c, ENEMY_OBJ_GRAVITY, 1);
                                    obj8(c, ENEMY_OBJ_FALL_SPEED, 6);
                                    obj16(c, ENEMY10_OBJ_SAVED, 17);
                                })});
    run(0x3D59, enemy10_3d59, jump);
}

TEST_F(KtEnemy10StageRuns, DialogueAndClosings) {
    std::vector<KtDiffCase> dialogue;
    for (uint16_t f : {3, 4})
        for (uint8_t pattern : {51, 52, 53, 59, 60, 61})
            for (uint8_t speed : {0x00, 0xFE})
                dialogue.push_back({num("frame", f) + num(" pattern", pattern) + num(" speed", speed),
                                    at(260, 150, f, [=](CpuState* c) {
                                        obj8(c, ENEMY_OBJ_ANIM_STEP, pattern);
                                        obj8(c, ENEMY_OBJ_FALL_SPEED, speed);
                                    })});
    run(0x36F5, enemy10_36f5, dialogue);
    // 3800h: a saved DS above a PUSHA frame (AX CX DX BX SP BP SI DI).
    uint16_t rec = kt_host_record(OBJ);
    // The words follow the PUSHA order with DS last. SI has to be the object's own record, since
    // the routine goes on with the restored registers; POPA discards the SP word, so 0 fills its
    // place.
    run(0x3800, enemy10_3800, {{"after call 6", at(260, 150, 9)}}, true,
        {0x1111, 0x2222, 0x3333, KT_HOST_OBJECT_TABLE, 0, 0x5555, rec, KT_HOST_ENEMY_DISPATCH, host.data});
    // The call-backs name the lone RETF at 0A6Ch of the overlay itself.
    Prep back = [this](CpuState* c) {
        obj16(c, ENEMY10_OBJ_CALLBACK_OFF, 0x0A6C);
        // The segment must not be 0, which takes the mended path. The RETF returns at once, so the
        // code after the far call is compared as well.
        obj16(c, ENEMY10_OBJ_CALLBACK_SEG, host.overlay);
        // Four other records are in use with different types, so a change the closing makes to the
        // rest of the table shows in the comparison.
        for (int s = 10; s < 14; s++) rec8(c, s, ENEMY_OBJ_IN_USE, 1);
        rec8(c, 10, ENEMY_OBJ_TYPE, 50);
        rec8(c, 10, ENEMY_OBJ_CLASS, 0x04);
        rec8(c, 11, ENEMY_OBJ_TYPE, 47);
        rec8(c, 12, ENEMY_OBJ_TYPE, 46);
        rec8(c, 13, ENEMY_OBJ_TYPE, 60);
        obj8(c, ENEMY_OBJ_TYPE, 3);
        obj8(c, ENEMY_OBJ_CARRIED, 0xFF);
    };
    run(0x3F3C, enemy10_3f3c, {{"call-back", at(260, 150, 9, back)}});
    run(0x3F8D, enemy10_3f8d, {{"two texts", at(260, 150, 9, back)}});
    run(0x3FED, enemy10_3fed, {{"call-back", at(260, 150, 9, back)}});
    // 4006h with the dispatcher in the cell, as the last service left it.
    run(0x4006, enemy10_4006, {{"dispatcher", at(260, 150, 9, [=](CpuState* c) {
                                    back(c);
                                    c->ax = 9;
                                    rt_set_lo(&c->dx, 7);
                                })}});
}

}  // namespace

}  // namespace enemy10_stage_diff_test
