// The ten Japanese story overlays loaded in turn into one fake main program,
// stage 1 to 10: each image is found by its module's signature, the found
// module has every row of its descriptor, and no row of another overlay is
// reached while it is loaded.
#include <gtest/gtest.h>

#include "runtime/core/dispatch.h"
#include "tests/support/kt_story.h"
#include "translated/programs/programs.h"

namespace storylib_overlays_test {

namespace {

struct StoryOverlaysInTurn : KtStoryTest {};

TEST_F(StoryOverlaysInTurn, EachFoundByItsSignatureAndNoOtherRowReached) {
    const ModuleDescriptor* modules[KT_STORY_OVERLAYS] = {&story1_module, &story2_module, &story3_module,
                                                          &story4_module, &story5_module, &story6_module,
                                                          &story7_module, &story8_module, &story9_module,
                                                          &story10_module};
    for (int n = 1; n <= KT_STORY_OVERLAYS; n++) {
        SCOPED_TRACE(n);
        const ModuleDescriptor* real = modules[n - 1];
        KtStoryImage im = kt_story_image(kt_story_overlay(n), (uint8_t)n, kt_story_scene_listing_of(n) != nullptr);
        kt_host_put_story(cpu, im.image, real);
        const ModuleDescriptor* twin = host.overlay_module;
        ASSERT_NE(twin, nullptr);
        EXPECT_STREQ(twin->name, real->name);
        // Found by the signature alone: an offset that is no entry.
        const ModuleDescriptor* found = nullptr;
        uint16_t base = 0;
        EXPECT_EQ(rt_resolve(cpu, story.area, 0x3000, &found, &base), nullptr);
        EXPECT_EQ(found, twin);
        // Every row of the descriptor reaches its own function.
        size_t rows = 0;
        for (const ModuleEntry* e = real->entries; e->func; e++, rows++) {
            found = nullptr;
            EXPECT_EQ(rt_resolve(cpu, story.area, e->off, &found, &base), e->func) << std::hex << e->off;
            EXPECT_EQ(found, twin);
        }
        size_t twin_rows = 0;
        for (const ModuleEntry* e = twin->entries; e->func; e++) twin_rows++;
        EXPECT_EQ(twin_rows, rows);
        // The rows of the other overlays: their functions are never reached.
        for (int m = 1; m <= KT_STORY_OVERLAYS; m++) {
            if (m == n) continue;
            for (const ModuleEntry* e = modules[m - 1]->entries; e->func; e++) {
                TranslatedFn fn = rt_resolve(cpu, story.area, e->off, &found, &base);
                EXPECT_NE(fn, e->func) << "STORY" << m << " " << std::hex << e->off;
                EXPECT_EQ(fn, kt_story_entry(real, e->off)) << "STORY" << m << " " << std::hex << e->off;
            }
        }
    }
}

}  // namespace

}  // namespace storylib_overlays_test
