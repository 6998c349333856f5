// The English build's second story overlay "en/STORY2.COM": the Japanese
// rows and hashes with the two English-only rows, their hashes taken from
// the English file; the two inner entries 0920h (the closing's service-16
// call) and 0D2Eh (the LOOP of the scene's last wait) against the listing;
// the build record and the English texts of 0C42h.
#include <gtest/gtest.h>

#include "runtime/core/detect.h"
#include "runtime/core/registry.h"
#include "tests/support/kt_story.h"
#include "translated/en/story2/en_story2.h"
#include "translated/programs/programs.h"

namespace {

using namespace kt_call;

KtBytes english_code() { return kt_story_scene_code(kt_story_overlay_en(2), kt_story2_scene_listing); }

TEST(EnStory2Module, JapaneseRowsAndTheTwoEnglishOnlyOnes) {
    KtBytes code = english_code();
    ASSERT_GE(code.size(), 0x0E16u);
    std::vector<KtEntryRow> rows = KT_ENTRY_EN_ROWS(STORY2_ENTRIES, story2);
    ASSERT_EQ(rows.size(), 41u);
    EXPECT_EQ(EN_STORY2_ENTRY_COUNT, 41);
    EXPECT_EQ(STORY2_ENTRY_COUNT, 39);
    // Every shared row's bytes from the English listing give the Japanese
    // hash; the English-only rows leave theirs to the file.
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& r : rows) {
        if (r.off == 0x0920 || r.off == 0x0D2E) continue;
        size_t len = r.off == 0x0C00 ? 1 : r.off == 0x0C0F ? 3 : 8;
        known.push_back({0, r.off, KtBytes(code.begin() + r.off, code.begin() + r.off + len)});
    }
    kt_expect_module(&en_story2_module, "en/STORY2.COM", 0, 0x6c41a192ac5b8f9dull, 0xFFFFFFF0u,
                     kt_with_code_bytes(rows, known));
    // Each shared row is the Japanese row, function and hash; the Japanese
    // table has neither English-only entry.
    int j = 0;
    for (const ModuleEntry* e = en_story2_module.entries; e->func; e++) {
        SCOPED_TRACE(e->off);
        if (e->off == 0x0920 || e->off == 0x0D2E) {
            EXPECT_EQ(e->code_hash, RT_CODE_HASH_FROM_FILE);
            EXPECT_EQ(e->code_len, 8);
            EXPECT_EQ(kt_story_entry(&story2_module, e->off), nullptr);
            continue;
        }
        const ModuleEntry& ja = story2_module.entries[j++];
        EXPECT_EQ(e->off, ja.off);
        EXPECT_EQ(e->func, ja.func);
        EXPECT_EQ(e->code_hash, ja.code_hash);
        EXPECT_EQ(e->code_len, ja.code_len);
    }
    EXPECT_EQ(j, 39);
    EXPECT_EQ(kt_story_entry(&en_story2_module, 0x0920), en_story2_0920);
    EXPECT_EQ(kt_story_entry(&en_story2_module, 0x0D2E), en_story2_0d2e);
    // The builds' listings differ only in the three moved texts' offsets:
    // MOV SI of texts 2-4 at 0CCAh, 0CEAh, 0D0Ah, immediates 34B9h/34ACh,
    // 34FAh/34F1h, 358Eh/3587h differing in their low bytes.
    std::vector<size_t> differ = kt_story_builds_differ(2);
    EXPECT_EQ(differ, (std::vector<size_t>{0x0CCB, 0x0CEB, 0x0D0B}));
    kt_story_expect_outside_rows(rows, differ);
}

TEST(EnStory2Module, BuildRecordFollowsTheRunningModule) {
    CpuState c{};
    c.module = &en_story2_module;
    EXPECT_EQ(story2_build(&c), &story2_english_build);
    c.module = &story2_module;
    EXPECT_EQ(story2_build(&c), &story2_japanese_build);
    const uint16_t en[4] = {0x3490, 0x34AC, 0x34F1, 0x3587}, ja[4] = {0x3490, 0x34B9, 0x34FA, 0x358E};
    for (int i = 0; i < STORYSCENE_TEXTS; i++) {
        EXPECT_EQ(story2_english_build.texts[i].si, en[i]) << i;
        EXPECT_EQ(story2_japanese_build.texts[i].si, ja[i]) << i;
        EXPECT_EQ(story2_english_build.texts[i].return_ip, story2_japanese_build.texts[i].return_ip);
        EXPECT_EQ(story2_english_build.texts[i].bx, story2_japanese_build.texts[i].bx);
    }
}

struct EnStory2 : KtStoryTest {
    KtStoryImage im = kt_story_scene_image(kt_story_overlay_en(2), kt_story2_scene_listing, 2);

    void SetUp() override {
        KtStoryTest::SetUp();
        story.script[48] = [](CpuState*) {};
        kt_story_camera_events(im, 0, {});
    }
    std::function<void(CpuState*)> regs(std::function<void(CpuState*)> more) {
        return [this, more](CpuState* c) {
            entry_regs(c, kt_story_overlay_en(2), 0x0400, 0x0080);
            more(c);
        };
    }
    // The translated run's calls (the second half of a differential run's).
    std::vector<KtStoryCall> translated() {
        return std::vector<KtStoryCall>(story.calls.begin() + (long)(story.calls.size() / 2), story.calls.end());
    }
    static std::vector<uint16_t> numbers(const std::vector<KtStoryCall>& calls) {
        std::vector<uint16_t> out;
        for (const KtStoryCall& c : calls) out.push_back(c.number);
        return out;
    }
    uint64_t cost(TranslatedFn fn, std::function<void(CpuState*)> setup) {
        return KtStoryTest::cost(im, &en_story2_module, fn, true, setup);
    }
};

// Service 16's registers as the code before 0920h sets them.
void at_0920(CpuState* c) {
    c->ax = 0x10;
    c->bx = 0x2F;
    c->cx = 0x01BC;
    rt_set_lo(&c->dx, 0x18);
    c->di = 0x40;
}

TEST_F(EnStory2, TheClosingFromItsServiceSixteenCall) {
    diff_expect(diff(im, &en_story2_module, 0x0920, en_story2_0920, true), {{"0920h", regs(at_0920)}});
    std::vector<KtStoryCall> c = translated();
    ASSERT_EQ(numbers(c), (std::vector<uint16_t>{16, 76, 27}));
    EXPECT_EQ(bx(c[0]), 0x2F);
    EXPECT_EQ(cx(c[0]), 0x01BC);
    EXPECT_EQ(dx(c[0]), 0x0018);  // DH as the entry found it (0 here)
    EXPECT_EQ(di(c[0]), 0x40);
    EXPECT_EQ(dx(c[1]) & 0xFF, 1);
    EXPECT_EQ(di(c[2]), 0);
    EXPECT_EQ(bx(c[2]), 0x0170);
    EXPECT_EQ(cx(c[2]), 0x000C);
    EXPECT_EQ(dx(c[2]), 0x0070);
    // 11 instructions of its own; 0908h, with the caller's DX, 20.
    EXPECT_EQ(cost(en_story2_0920, at_0920), 11u);
    diff_expect(diff(im, &en_story2_module, 0x0908, en_story2_0908, true),
                {{"DX 4321h", regs([](CpuState* r) { r->dx = 0x4321; })}});
    c = translated();
    ASSERT_EQ(numbers(c), (std::vector<uint16_t>{9, 16, 76, 27}));
    EXPECT_EQ(dx(c[0]), 0x4321);
    EXPECT_EQ(dx(c[1]), 0x4318);  // DL 18h, DH the caller's
    EXPECT_EQ(cost(en_story2_0908, [](CpuState*) {}), 20u);
}

// The LOOP of the last wait entered with CX = n: n - 1 waits, then service
// 47 with DL = 0 and RETF, 5 instructions a LOOP (5n in all, the end's 4
// with them).
TEST_F(EnStory2, TheLastWaitFromItsLoop) {
    KtDiffRoutine s = diff(im, &en_story2_module, 0x0D2E, en_story2_0d2e, true);
    for (uint16_t n : {1, 2, 3}) {
        SCOPED_TRACE(n);
        diff_expect(s, {{"CX " + std::to_string(n), regs([n](CpuState* c) {
                             c->cx = n;
                             c->dx = 0x55AA;
                         })}});
        std::vector<uint16_t> want(n - 1, 48);
        want.push_back(47);
        std::vector<KtStoryCall> c = translated();
        EXPECT_EQ(numbers(c), want);
        EXPECT_EQ(dx(c.back()), 0x5500);
        for (size_t i = 0; i + 1 < c.size(); i++) EXPECT_EQ(cx(c[i]), n - 1 - i);  // as pushed
        EXPECT_EQ(cost(en_story2_0d2e, [n](CpuState* r) { r->cx = n; }), 5u * n);
    }
}

// 0C42h hands service 64 its build's four rows, 120 waits before and 20
// after them; the Japanese module its own.
TEST_F(EnStory2, TheSceneHandsEachBuildItsOwnTexts) {
    const struct {
        const ModuleDescriptor* m;
        uint16_t si[4];
    } builds[] = {{&en_story2_module, {0x3490, 0x34AC, 0x34F1, 0x3587}},
                  {&story2_module, {0x3490, 0x34B9, 0x34FA, 0x358E}}};
    for (const auto& b : builds) {
        SCOPED_TRACE(b.m->name);
        KtStoryImage image = kt_story_scene_image(kt_story_overlay_of(2, b.m), kt_story2_scene_listing, 2);
        kt_story_camera_events(image, 0, {});
        place(image, b.m);
        story.calls.clear();
        ASSERT_TRUE(kt_far_call(*cpu, story.area, kt_story_entry(b.m, 0x0C42)));
        expect_text_scene({32, 14, 47, 4, 2, 7, 75, 31}, {{b.si[0], 0x14, 0x0210, 6, 0x0305},
                                                        {b.si[1], 0x32, 0x0211, 4, 0x0103},
                                                        {b.si[2], 0x14, 0x0310, 6, 0x0303},
                                                        {b.si[3], 0x32, 0x0212, 2, 0x0103}});
        EXPECT_EQ(word(STORY_EVENT_ENTRY), 0x0D39);
    }
}

// Build detection over a synthetic English file (the English listing's
// image) activates the English descriptor and takes 0920h's and 0D2Eh's
// hashes from the file; the other rows keep the Japanese ones.
struct EnStory2File : KtStoryTest {};

TEST_F(EnStory2File, TheEnglishOnlyRowsHashesComeFromTheFile) {
    KtStoryImage file = kt_story_scene_image(kt_story_overlay_en(2), kt_story2_scene_listing, 2);
    put_game_file("STORY2.COM", file.image.file);
    kt_expect_hashes_from_file(&en_story2_module, "STORY2.COM", file.image);
    rt_registry_set_code_files(nullptr);
    rt_registry_reset();
}

}  // namespace
