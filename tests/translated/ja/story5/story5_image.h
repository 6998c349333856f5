// A synthetic STORY5 image for the scene tests: the library and scene
// listing with small tables at the overlay's data offsets (legs, their
// index table and sprite lists, the animations' and the pattern's tables,
// the ring's tables). Nothing of the game's files.
#pragma once
#include "tests/support/kt_story.h"
#include "translated/ja/story5/story5.h"

// Leg L: start x 100h + 10h L, y 200h + L, end x 301h + 40h L; index i
// names leg i mod 5. The sprite lists lie from 3500h on.
inline uint16_t story5_leg_start(int leg) { return (uint16_t)(0x100 + 0x10 * leg); }
inline uint16_t story5_leg_y(int leg) { return (uint16_t)(0x200 + leg); }
inline uint16_t story5_leg_end(int leg) { return (uint16_t)(0x301 + 0x40 * leg); }
inline int story5_leg_of(int index) { return index % 5; }

struct Story5Sprite {
    uint16_t key;
    uint8_t picture;
    uint16_t dx, dy;
};
enum : uint16_t { STORY5_TEST_SPRITES = 0x3500 };

// The lists of the five legs: leg 0 two sprites at frames 0 and 2, leg 1 a
// picture-2Fh record between two others of its frame, leg 2 none, leg 3
// one at frame 1, leg 4 one at frame 0.
inline std::vector<std::vector<Story5Sprite>> story5_test_sprites() {
    return {{{0, 0x11, 0x10, 0x20}, {2, 0x12, 0x30, 0x08}},
            {{1, 0x13, 0x04, 0x05}, {1, 0x2F, 0x40, 0x50}, {1, 0x14, 0x06, 0x07}},
            {},
            {{1, 0x15, 0xFFF0, 0x10}},
            {{0, 0x16, 0x08, 0x08}}};
}

// `ends`: five other end x (null: story5_leg_end); the listing in the build
// of `module` (null: the Japanese).
inline KtStoryImage story5_test_image(const uint16_t* ends = nullptr, const ModuleDescriptor* module = nullptr) {
    KtStoryImage im = kt_story_image(kt_story_overlay_of(5, module), 5, true);
    kt_story_camera_events(im, 0, {});
    for (int i = 0; i < 44; i++) kt_image_put(im.image, (uint16_t)(STORY5_LEG_OF_INDEX + i), {(uint8_t)story5_leg_of(i)});
    for (int l = 0; l < 5; l++) {
        uint16_t r = (uint16_t)(STORY5_LEGS + 8 * l);
        kt_story_word(im, r, story5_leg_start(l));
        kt_story_word(im, (uint16_t)(r + 2), story5_leg_y(l));
        kt_story_word(im, (uint16_t)(r + 4), ends ? ends[l] : story5_leg_end(l));
        kt_story_word(im, (uint16_t)(r + 6), 0xA5A5);
    }
    uint16_t at = STORY5_TEST_SPRITES;
    std::vector<std::vector<Story5Sprite>> lists = story5_test_sprites();
    for (int l = 0; l < 5; l++) {
        kt_story_word(im, (uint16_t)(STORY5_SPRITE_LISTS + 2 * l), at);
        for (const Story5Sprite& s : lists[l]) {
            kt_story_word(im, at, s.key);
            kt_image_put(im.image, (uint16_t)(at + 2), {s.picture, 0x77});
            kt_story_word(im, (uint16_t)(at + 4), s.dx);
            kt_story_word(im, (uint16_t)(at + 6), s.dy);
            at = (uint16_t)(at + 8);
        }
        kt_story_word(im, at, 0xFFFF);
        at = (uint16_t)(at + 8);
    }
    for (int i = 0; i < 29; i++) kt_story_word(im, (uint16_t)(STORY5_ANIM_A + 2 * i), (uint16_t)(0x2000 + i));
    for (int i = 0; i < 26; i++) kt_story_word(im, (uint16_t)(STORY5_ANIM_B + 2 * i), (uint16_t)(0x3000 + i));
    for (int i = 0; i < 20; i++) kt_image_put(im.image, (uint16_t)(STORY5_PATTERN_PICTURES + i), {(uint8_t)(0x40 + i)});
    KtRingTables t = kt_ring_tables();
    kt_ring_put(im, t, STORY5_RING_ANGLES, STORY5_RING_RADII);
    kt_story_word(im, STORY5_SPRITE_X, 0x28);
    kt_story_word(im, STORY5_SPRITE_Y, 0x40);
    return im;
}

// The camera path as its description states it, one call at a time: the
// calls of services 2, 9, 55 and the one-time group, and the variables.
struct Story5PathModel {
    uint16_t index, frame;
    uint8_t pattern;
    const uint16_t* ends = nullptr;  // null: story5_leg_end
    std::vector<std::vector<uint16_t>> calls = {};  // {n, CX, DX} (group: {n})

    uint16_t end(int leg) const { return ends ? ends[leg] : story5_leg_end(leg); }
    void step(uint8_t clock, uint16_t camx, uint16_t camy) {
        calls.clear();
        uint16_t cx;
        int leg;
        bool wrapped;
        if (clock) {
            index = 0;
            leg = story5_leg_of(0);
            int s = clock <= 0x40 ? (0x40 - clock) >> 4 : 0;
            cx = (uint16_t)(camx + s);
            wrapped = cx >= end(leg);
            if (wrapped) cx = (uint16_t)(cx - end(leg));
        } else {
            leg = story5_leg_of(index);
            cx = (uint16_t)((camx & 0xFFFC) + 4);
            wrapped = cx >= end(leg);
            if (wrapped) {
                cx = (uint16_t)(cx - end(leg));
                index++;
                if (index == 28) {
                    for (uint16_t n : {19, 21, 17, 18}) calls.push_back({n});
                    pattern = 0;
                }
            }
        }
        if (!wrapped) {
            calls.push_back({2, cx, camy});
            calls.push_back({9, cx, camy});
            frame++;
            return;
        }
        if (index > 43) index = 29;
        leg = story5_leg_of(index);
        cx = (uint16_t)(story5_leg_start(leg) + cx);
        calls.push_back({2, cx, story5_leg_y(leg)});
        calls.push_back({9, cx, story5_leg_y(leg)});
        calls.push_back({55, (uint16_t)((camx & 0xFFFC) + 4), camy});
        frame = 0;
    }
    // The sprites of the current leg at the current frame (none once a
    // picture-2Fh record was drawn): {BX, x offset, y offset}, the pair's
    // second object as {4031h, ...}.
    std::vector<std::vector<uint16_t>> sprites(bool* done) const {
        std::vector<std::vector<uint16_t>> out;
        const std::vector<Story5Sprite> list = story5_test_sprites()[story5_leg_of(index)];
        for (const Story5Sprite& s : list) {
            if (s.key != frame || *done) continue;
            out.push_back({(uint16_t)(0x4000 | s.picture), s.dx, s.dy});
            if (s.picture == 0x2F) {
                out.push_back({0x4031, s.dx, s.dy});
                *done = true;
            }
        }
        return out;
    }
};
