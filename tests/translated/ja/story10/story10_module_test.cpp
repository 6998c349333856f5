// The descriptor of "STORY10.COM": its 33 rows, the stated hashes
// reproduced from the listing of the library and the scene code.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story10/story10.h"
#include "translated/programs/programs.h"

namespace story10_module_test {

namespace {

TEST(Story10Module, DescriptorWithTheRowsBytesFromTheListing) {
    KtBytes code = kt_story_code(kt_story_overlay(10), true);
    ASSERT_GE(code.size(), (size_t)STORY10_SPRITE_X);
    std::vector<KtEntryRow> rows = KT_ENTRY_ROWS(STORY10_ENTRIES, story10);
    ASSERT_EQ(rows.size(), 33u);
    EXPECT_EQ(STORY10_ENTRY_COUNT, 33);
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& r : rows) {
        if (r.off < 0x06F0) continue;  // the library's rows: the library's own test
        size_t len = r.off == 0x0F4B ? 1 : 8;
        known.push_back({0, r.off, KtBytes(code.begin() + r.off, code.begin() + r.off + len)});
    }
    kt_expect_module(&story10_module, "STORY10.COM", 0, 0x284d22ad87ca6c25ull, 0xFFFFFFF0u,
                     kt_with_code_bytes(rows, known));
    EXPECT_EQ(code[0x0F4B], 0xC3);
    // 0CB5h: CALL save_host_regs; MOV AH,50h; MOV AL,[CS:2334h]; MUL AH.
    EXPECT_EQ(KtBytes(code.begin() + 0x0CB5, code.begin() + 0x0CC0),
              (KtBytes{0xE8, 0x86, 0xF8, 0xB4, 0x50, 0x2E, 0xA0, 0x34, 0x23, 0xF6, 0xE4}));
    // The two closings begin alike: one stated hash for both.
    EXPECT_EQ(KtBytes(code.begin() + 0x09AE, code.begin() + 0x09B6),
              KtBytes(code.begin() + 0x0A43, code.begin() + 0x0A4B));
    EXPECT_EQ(story10_start, story10_0aea);
    EXPECT_EQ(story10_main_routine, story10_0b69);
    EXPECT_EQ(story10_finale, story10_0f4c);
    EXPECT_EQ(story10_ring_event, story10_0fa3);
}

}  // namespace

}  // namespace story10_module_test
