// Checks that both builds' fourth-stage runs make of the first section: each
// schedule record born once, on the frame its walk's window first holds it,
// and the circle watcher turning by 4 between heads a frame apart.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/kt_jo_stage.h"

struct Enemy4RunRecord {
    unsigned type, x, reach;  // reach: camera x + 112 (marked walk), + 110 (serial)
    bool exact_x;             // born at its schedule x (the side wave is not)
};

inline void enemy4_expect_births(const std::vector<KtJoStageHead>& heads, const std::vector<KtJoStageBirth>& b,
                                 std::initializer_list<Enemy4RunRecord> records) {
    for (const Enemy4RunRecord& rec : records) {
        SCOPED_TRACE("type " + std::to_string(rec.type));
        int n = 0;
        for (const KtJoStageBirth& o : b) {
            if (o.type != rec.type) continue;
            n++;
            const KtJoStageHead* spawned = kt_jo_stage_head_before(heads, o.frame);
            ASSERT_NE(spawned, nullptr);
            const KtJoStageHead* before = kt_jo_stage_head_before(heads, spawned->frame);
            ASSERT_NE(before, nullptr);
            EXPECT_GE(spawned->camera_x + rec.reach, rec.x) << "frame " << o.frame;
            EXPECT_LT(before->camera_x + rec.reach, rec.x) << "frame " << o.frame;
            if (rec.exact_x) {
                EXPECT_EQ(o.x, rec.x);
            }
        }
        EXPECT_EQ(n, 1);
    }
}

inline void enemy4_expect_watcher_turns(const std::vector<KtJoStageHead>& heads, unsigned watcher) {
    bool turned = false;
    for (size_t i = 1; i < heads.size(); i++)
        for (const KtJoStageObject& o : heads[i].objects)
            for (const KtJoStageObject& p : heads[i - 1].objects)
                if (o.slot == p.slot && o.type == watcher && p.type == watcher && p.mode == 0 && o.mode == 0 &&
                    heads[i].frame == heads[i - 1].frame + 1) {
                    EXPECT_EQ(o.direction, (p.direction + 4) & 0xFF);
                    turned = true;
                }
    EXPECT_TRUE(turned);
}
