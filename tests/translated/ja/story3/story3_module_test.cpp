// The descriptor of "STORY3.COM": its 32 rows, every stated hash reproduced
// from the listing of the library and the scene code, the short rows on the
// last bytes of their routines.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story3/story3.h"
#include "translated/programs/programs.h"

namespace story3_module_test {

namespace {

TEST(Story3Module, DescriptorWithEveryRowsBytesFromTheListing) {
    KtBytes code = kt_story_scene_code(kt_story_overlay(3), kt_story3_scene_listing);
    ASSERT_GE(code.size(), 0x0AF1u);
    std::vector<KtEntryRow> rows = KT_ENTRY_ROWS(STORY3_ENTRIES, story3);
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(STORY3_ENTRY_COUNT, 32);
    // The short rows: POP DX; POP BX; RETF, POP BX; RETF, service 27's
    // MOV AX; CALL; RET, and the lone RETFs.
    const struct {
        uint16_t off;
        size_t len;
    } short_rows[] = {{0x0710, 3}, {0x0711, 2}, {0x07FB, 7}, {0x0880, 1}, {0x088A, 1}};
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& r : rows) {
        size_t len = 8;
        for (const auto& s : short_rows)
            if (s.off == r.off) len = s.len;
        known.push_back({0, r.off, KtBytes(code.begin() + r.off, code.begin() + r.off + len)});
    }
    kt_expect_module(&story3_module, "STORY3.COM", 0, 0xfd1fb4f54bd94dabull, 0xFFFFFFF0u,
                     kt_with_code_bytes(rows, known));
    EXPECT_EQ((KtBytes(code.begin() + 0x0710, code.begin() + 0x0713)), (KtBytes{0x5A, 0x5B, 0xCB}));
    EXPECT_EQ(code[0x0880], 0xCB);
    EXPECT_EQ(code[0x0801], 0xC3);  // the closing's RET before the start routine
    EXPECT_EQ(story3_start, story3_0802);
    EXPECT_EQ(story3_main_routine, story3_0881);
    EXPECT_EQ(story3_per_frame, story3_088b);
    EXPECT_EQ(story3_ring_event, story3_0a14);
    EXPECT_EQ(story3_lib.per_frame_fn, story3_088b);
}

}  // namespace

}  // namespace story3_module_test
