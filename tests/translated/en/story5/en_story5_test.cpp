// The English build's fifth story overlay "en/STORY5.COM": the Japanese rows
// with 0B0Eh's English hash, which the English listing reproduces; the
// build record; 0A06h's six texts and 0B0Eh's sixth, each build its own.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_story.h"
#include "translated/en/story5/en_story5.h"
#include "translated/programs/programs.h"

namespace {

using namespace kt_call;

TEST(EnStory5Module, JapaneseRowsWithTheEnglishHashOf0B0E) {
    std::vector<KtEntryRow> rows = KT_ENTRY_EN_ROWS(STORY5_ENTRIES, story5);
    kt_story_expect_descriptor(5, &en_story5_module, rows, 30, 0x4f6b609c325a44e9ull, {0x0A05});
    // Every row the Japanese one but 0B0Eh's hash.
    kt_story_expect_rows_but_one_hash(&en_story5_module, &story5_module, 30, 0x0B0E, 0x824a5baf1e4f78e1ull);
    EXPECT_EQ(kt_story_entry(&story5_module, 0x0B0E), story5_0b0e);
    // 0B0Eh's bytes: PUSH DS; PUSH ES; MOV AX,CS; MOV DS,AX; MOV SI,3790h.
    KtBytes en = kt_story_scene_code(kt_story_overlay_en(5), kt_story5_scene_listing);
    EXPECT_EQ(KtBytes(en.begin() + 0x0B0E, en.begin() + 0x0B16), (KtBytes{0x1E, 0x06, 0x8C, 0xC8, 0x8E, 0xD8, 0xBE, 0x90}));
    EXPECT_EQ(en[0x0B16], 0x37);
}

TEST(EnStory5Module, BuildRecordFollowsTheRunningModule) {
    CpuState c{};
    c.module = &en_story5_module;
    EXPECT_EQ(story5_build(&c), &story5_english_build);
    c.module = &story5_module;
    EXPECT_EQ(story5_build(&c), &story5_japanese_build);
}

struct EnStory5Scene : KtStoryTest {
    void SetUp() override {
        KtStoryTest::SetUp();
        story.script[48] = [](CpuState*) {};
    }
};

// 0A06h hands service 64 its build's six rows; entered at 0B0Eh it makes the
// sixth alone, its POPA taking the frame the entrant pushed, then 20 waits
// and 47.
TEST_F(EnStory5Scene, TheTextsOfEachBuild) {
    const struct {
        const ModuleDescriptor* m;
        uint16_t si[6];
    } builds[] = {{&en_story5_module, {0x3640, 0x367E, 0x3689, 0x3706, 0x3737, 0x3790}},
                  {&story5_module, {0x3640, 0x367D, 0x3689, 0x3714, 0x3757, 0x37AF}}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.m->name);
        KtStoryImage im = kt_story_image(kt_story_overlay_of(5, b.m), 5, true);
        kt_story_camera_events(im, 0, {});
        place(im, b.m);
        story.calls.clear();
        ASSERT_TRUE(kt_far_call(*cpu, story.area, kt_story_entry(b.m, 0x0A06)));
        const uint16_t rows[6][4] = {{0x14, 0x0213, 0x00, 0x0305}, {0x32, 0x0105, 0x1C, 0x0103},
                                     {0x14, 0x0411, 0x04, 0x0303}, {0x32, 0x0213, 0x00, 0x0103},
                                     {0x14, 0x030F, 0x08, 0x0303}, {0x32, 0x0107, 0x18, 0x0103}};
        std::vector<std::vector<uint16_t>> want;
        for (int i = 0; i < 6; i++) want.push_back({b.si[i], rows[i][0], rows[i][1], rows[i][2], rows[i][3]});
        EXPECT_EQ(text_calls(), want);
        EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0B43);
        place(im, nullptr);
        story.calls.clear();
        const std::vector<uint16_t> frame = {0x1111, 0x2222, 0x3333, 0x4444, 0xFEF0, 0x6666, 0x7777, 0x8888};
        ASSERT_TRUE(kt_story_far_call_inner(cpu, story.area, kt_story_entry(b.m, 0x0B0E), frame));
        EXPECT_EQ(text_calls(), (std::vector<std::vector<uint16_t>>{want[5]}));
        std::vector<uint16_t> want_numbers(21, 48);
        want_numbers.front() = 64;
        want_numbers.push_back(47);
        EXPECT_EQ(kt_host_story_numbers(story), want_numbers);
        // The POPA's frame: DI, SI, BP, (SP), BX, DX, CX, AX as pushed last
        // to first; BX and SI reach the waits unchanged.
        EXPECT_EQ(bx(kt_host_story_calls_of(story, 48)[0]), 0x4444);
        EXPECT_EQ(si(kt_host_story_calls_of(story, 48)[0]), 0x7777);
    }
}

}  // namespace
