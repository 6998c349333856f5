// The descriptor of "STORY9.COM": its 27 rows, the stated hashes reproduced
// from the listing of the library and the scene code.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story9/story9.h"
#include "translated/programs/programs.h"

namespace story9_module_test {

namespace {

TEST(Story9Module, DescriptorWithTheRowsBytesFromTheListing) {
    KtBytes code = kt_story_code(kt_story_overlay(9), true);
    ASSERT_GE(code.size(), 0x0CF9u);
    std::vector<KtEntryRow> rows = KT_ENTRY_ROWS(STORY9_ENTRIES, story9);
    ASSERT_EQ(rows.size(), 27u);
    EXPECT_EQ(STORY9_ENTRY_COUNT, 27);
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& r : rows) {
        size_t len = r.off == 0x0C54 ? 1 : r.off == 0x0CF5 ? 4 : 8;
        known.push_back({0, r.off, KtBytes(code.begin() + r.off, code.begin() + r.off + len)});
    }
    kt_expect_module(&story9_module, "STORY9.COM", 0, 0x1d8dd9bc7db84e65ull, 0xFFFFFFFCu,
                     kt_with_code_bytes(rows, known));
    // 0C08h sets DS through DX before DX gets service 24's data offset:
    // MOV DX,CS; MOV DS,DX; MOV DX,0E4Bh.
    EXPECT_EQ(KtBytes(code.begin() + 0x0C08, code.begin() + 0x0C0F),
              (KtBytes{0x8C, 0xCA, 0x8E, 0xDA, 0xBA, 0x4B, 0x0E}));
    // 0C0Fh is the start routine's service 24 (MOV AX,18h; CALL call_host; MOV DX,0E1Ch).
    EXPECT_EQ(KtBytes(code.begin() + 0x0C0F, code.begin() + 0x0C17),
              (KtBytes{0xB8, 0x18, 0x00, 0xE8, 0xF3, 0xF8, 0xBA, 0x1C}));
    EXPECT_EQ(story9_start, story9_0bcc);
    EXPECT_EQ(story9_closing, story9_086a);
    EXPECT_EQ(story9_per_frame, story9_0c55);
}

}  // namespace

}  // namespace story9_module_test
