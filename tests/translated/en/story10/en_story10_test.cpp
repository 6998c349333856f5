// The English build's tenth story overlay "en/STORY10.COM": the Japanese
// rows with 0706h's English hash, which the English listing reproduces; the
// build record; the texts of the four text handlers and of their inner
// entries 0706h and 0908h, each build its own.
#include <gtest/gtest.h>

#include "runtime/core/registry.h"
#include "tests/support/kt_story.h"
#include "translated/en/story10/en_story10.h"
#include "translated/programs/programs.h"

namespace {

using namespace kt_call;

TEST(EnStory10Module, JapaneseRowsWithTheEnglishHashOf0706) {
    std::vector<KtEntryRow> rows = KT_ENTRY_EN_ROWS(STORY10_ENTRIES, story10);
    kt_story_expect_descriptor(10, &en_story10_module, rows, 33, 0x284d22ad87ca6c25ull, {0x0652, 0x0F4B});
    // Every row the Japanese one but 0706h's hash.
    kt_story_expect_rows_but_one_hash(&en_story10_module, &story10_module, 33, 0x0706, 0x9d405fdef676eec9ull);
    EXPECT_EQ(kt_story_entry(&story10_module, 0x0706), story10_0706);
    // Both builds' 0706h bytes give their stated hash: MOV BX (0113h or
    // 0110h); MOV DH,0Ch; MOV DL,03h; MOV AX,0040h.
    for (int en = 0; en < 2; en++) {
        KtBytes code = kt_story_code(en ? kt_story_overlay_en(10) : kt_story_overlay(10), true);
        KtBytes at(code.begin() + 0x0706, code.begin() + 0x070E);
        EXPECT_EQ(at, (KtBytes{0xBB, (uint8_t)(en ? 0x13 : 0x10), 0x01, 0xB6, 0x0C, 0xB2, 0x03, 0xB8}));
        EXPECT_EQ(rt_fnv1a(at.data(), at.size()), en ? 0x9d405fdef676eec9ull : 0x12ded92b4dca2c64ull);
    }
    // Apart from 0706h's BX, the builds' listings differ only in the moved
    // texts' offsets and 06F0h's CX, outside every other hashed byte.
    kt_story_expect_moved_operands(10, {EN_STORY10_TEXT_0717, EN_STORY10_TEXT_073E, EN_STORY10_TEXT_08F5_1,
                                        EN_STORY10_TEXT_08F5_2, EN_STORY10_TEXT_08F5_3, EN_STORY10_TEXT_08F5_4,
                                        EN_STORY10_TEXT_08F5_5, 0x0113, 0x0000});
    std::vector<KtEntryRow> others;
    for (const KtEntryRow& r : rows)
        if (r.off != 0x0706) others.push_back(r);
    kt_story_expect_outside_rows(others, kt_story_builds_differ(10));
}

TEST(EnStory10Module, BuildRecordFollowsTheRunningModule) {
    CpuState c{};
    c.module = &en_story10_module;
    EXPECT_EQ(story10_build(&c), &story10_english_build);
    c.module = &story10_module;
    EXPECT_EQ(story10_build(&c), &story10_japanese_build);
}

struct EnStory10Texts : KtStoryTest {
    // The text calls so far, the services after them.
    std::vector<uint16_t> numbers_after_texts() {
        std::vector<uint16_t> n;
        for (const KtStoryCall& c : story.calls)
            if (c.number != 64) n.push_back(c.number);
        return n;
    }
};

// Each build's rows: SI, DI, BX, CX, DX of the eight text calls.
struct BuildTexts {
    const ModuleDescriptor* m;
    std::vector<std::vector<uint16_t>> rows;
};
std::vector<BuildTexts> build_texts() {
    return {{&en_story10_module,
             {{0x258E, 0x14, 0x0113, 0x00, 0x0C03}, {0x2605, 0x14, 0x0210, 0x06, 0x0303},
              {0x262C, 0x14, 0x020F, 0x08, 0x0303}, {0x2663, 0x14, 0x020E, 0x0A, 0x0303},
              {0x25D9, 0x32, 0x020B, 0x10, 0x0103}, {0x2694, 0x14, 0x0310, 0x06, 0x0303},
              {0x25B6, 0x14, 0x0112, 0x02, 0x0C03}, {0x2765, 0x14, 0x0112, 0x02, 0x0303}}},
            {&story10_module,
             {{0x258E, 0x14, 0x0110, 0x06, 0x0C03}, {0x2601, 0x14, 0x0210, 0x06, 0x0303},
              {0x2623, 0x14, 0x020F, 0x08, 0x0303}, {0x2658, 0x14, 0x020E, 0x0A, 0x0303},
              {0x25D6, 0x32, 0x020B, 0x10, 0x0103}, {0x268D, 0x14, 0x0310, 0x06, 0x0303},
              {0x25B0, 0x14, 0x0112, 0x02, 0x0C03}, {0x2743, 0x14, 0x0112, 0x02, 0x0303}}}};
}

// The four handlers hand service 64 their build's rows; 08F5h ends with
// services 19 and 9.
TEST_F(EnStory10Texts, TheHandlersHandEachBuildItsOwnTexts) {
    for (const BuildTexts& b : build_texts()) {
        SCOPED_TRACE(b.m->name);
        KtStoryImage im = kt_story_image(kt_story_overlay_of(10, b.m), 10, true);
        kt_story_camera_events(im, 0, {});
        size_t first = 0;
        const struct {
            uint16_t at;
            size_t texts;
        } handlers[4] = {{0x06F0, 1}, {0x0717, 1}, {0x073E, 1}, {0x08F5, 5}};
        for (const auto& h : handlers) {
            SCOPED_TRACE(h.at);
            place(im, b.m);
            cpu->bp = 0x3400;
            story.calls.clear();
            ASSERT_TRUE(kt_far_call(*cpu, story.area, kt_story_entry(b.m, h.at)));
            EXPECT_EQ(text_calls(), (std::vector<std::vector<uint16_t>>(b.rows.begin() + (long)first,
                                                                       b.rows.begin() + (long)(first + h.texts))));
            EXPECT_EQ(numbers_after_texts(), (h.at == 0x08F5 ? std::vector<uint16_t>{19, 9} : std::vector<uint16_t>{}));
            first += h.texts;
        }
    }
}

// 0706h makes 06F0h's text from its MOV BX on: the build's BX, DX = 0C03h,
// SI, DI and CX as entered; 0908h the first of 08F5h's from its MOV DI on:
// DI = 14h, the build's BX, DX = 0303h, SI, CX and DS as entered, then
// texts 2 to 5 and services 19 and 9. Both pop the frame they find.
TEST_F(EnStory10Texts, TheInnerEntriesTakeWhatTheyAreEnteredWith) {
    for (const BuildTexts& b : build_texts()) {
        SCOPED_TRACE(b.m->name);
        KtStoryImage im = kt_story_image(kt_story_overlay_of(10, b.m), 10, true);
        kt_story_camera_events(im, 0, {});
        place(im, b.m);
        place(im, nullptr);
        // PUSHA (AX, CX, DX, BX, SP, BP, SI, DI), DS, ES.
        const std::vector<uint16_t> frame = {0x1111, 0x2222, 0x3333, 0x4444, 0xFEF0, 0x6666, 0x7777, 0x8888,
                                             story.area, 0x0456};
        story.calls.clear();
        cpu->si = 0x4321;
        cpu->di = 0x0101;
        cpu->cx = 0x0707;
        cpu->ds = story.area;
        ASSERT_TRUE(kt_story_far_call_inner(cpu, story.area, kt_story_entry(b.m, 0x0706), frame));
        EXPECT_EQ(text_calls(), (std::vector<std::vector<uint16_t>>{{0x4321, 0x0101, b.rows[0][2], 0x0707, 0x0C03}}));
        EXPECT_EQ(numbers_after_texts(), std::vector<uint16_t>{});
        EXPECT_EQ(cpu->bx, 0x4444);  // the POPA's frame
        EXPECT_EQ(cpu->es, 0x0456);
        story.calls.clear();
        cpu->si = 0x4322;
        cpu->di = 0x0202;
        cpu->cx = 0x0808;
        ASSERT_TRUE(kt_story_far_call_inner(cpu, story.area, kt_story_entry(b.m, 0x0908), frame));
        std::vector<std::vector<uint16_t>> want = {{0x4322, 0x14, b.rows[3][2], 0x0808, 0x0303}};
        want.insert(want.end(), b.rows.begin() + 4, b.rows.end());
        EXPECT_EQ(text_calls(), want);
        EXPECT_EQ(numbers_after_texts(), (std::vector<uint16_t>{19, 9}));
    }
}

}  // namespace
