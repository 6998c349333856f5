// The story library's listing, assembled at each overlay's values, against
// the descriptors: every library row's stated hash reproduced from the
// listing's bytes, the stated offsets where the listing puts them, and each
// module's layout record holding the overlay's values.
#include <gtest/gtest.h>

#include "tests/support/kt_story.h"
#include "translated/ja/story1/story1.h"
#include "translated/ja/story10/story10.h"
#include "translated/ja/story2/story2.h"
#include "translated/ja/story3/story3.h"
#include "translated/ja/story4/story4.h"
#include "translated/ja/story5/story5.h"
#include "translated/ja/story6/story6.h"
#include "translated/ja/story7/story7.h"
#include "translated/ja/story8/story8.h"
#include "translated/ja/story9/story9.h"
#include "translated/programs/programs.h"

namespace storylib_listing_test {

namespace {

struct Overlay {
    int n;
    const ModuleDescriptor* module;
    const StoryLibLayout* lay;
    uint64_t signature;
    uint32_t mask;
    std::vector<KtEntryRow> rows;    // the library's rows (STORY1: all rows)
    std::vector<uint16_t> offsets;   // where each library routine lies, as the overlays' tables give it
};

// The library rows of every overlay: the offsets of call_host, save, the two
// resets, the dispatch, service 0, the intro (and STORY1's inner entry),
// reset-then-7, service 44, the phase routines, the main routine and its
// far return, the 9-19 handler, STORY3's second far return and STORY10's
// lone near return, where the overlay has them.
std::vector<Overlay> overlays() {
    return {
        {1, &story1_module, &story1_lib, 0xecec0f81ab0f03cdull, 0xFFFFFFF0u, KT_ENTRY_ROWS(STORY1_ENTRIES, story1),
         {0x508, 0x524, 0x543, 0x570, 0x591, 0x5E6, 0x5F3, 0x606, 0x639, 0x646, 0x6B0, 0x6BE, 0x712, 0x865, 0x86E}},
        {2, &story2_module, &story2_lib, 0x6c41a192ac5b8f9dull, 0xFFFFFFF0u, KT_ENTRY_ROWS(STORY2_ENTRIES, story2),
         {0x544, 0x560, 0x57F, 0x5AC, 0x5CD, 0x622, 0x62F, 0x682, 0x6EC, 0x6FA, 0xC00}},
        {3, &story3_module, &story3_lib, 0xfd1fb4f54bd94dabull, 0xFFFFFFF0u, KT_ENTRY_ROWS(STORY3_ENTRIES, story3),
         {0x4E4, 0x500, 0x51F, 0x54C, 0x56D, 0x5C2, 0x5CF, 0x615, 0x880, 0x881, 0x88A}},
        {4, &story4_module, &story4_lib, 0x7c29eac96ab97958ull, 0xFFFFFFFCu, KT_ENTRY_ROWS(STORY4_ENTRIES, story4),
         {0x4EE, 0x50A, 0x529, 0x556, 0x577, 0x5CC, 0x5D9, 0x61F, 0x62C, 0x696, 0x6A4, 0x8A3, 0x8AC}},
        {5, &story5_module, &story5_lib, 0x4f6b609c325a44e9ull, 0xFFFFFFF0u, KT_ENTRY_ROWS(STORY5_ENTRIES, story5),
         {0x526, 0x542, 0x561, 0x5AF, 0x604, 0x611, 0x657, 0xA05}},
        {6, &story6_module, &story6_lib, 0x265df703534f5e05ull, 0xFFFFFFF0u, KT_ENTRY_ROWS(STORY6_ENTRIES, story6),
         {0x512, 0x52E, 0x54D, 0x59B, 0x5F0, 0x5FD, 0x643, 0x970, 0x979}},
        {7, &story7_module, &story7_lib, 0x87f2591fe2652597ull, 0xFFFFFFF0u, KT_ENTRY_ROWS(STORY7_ENTRIES, story7),
         {0x4D6, 0x4F2, 0x511, 0x53E, 0x55F, 0x5B4, 0x5C1, 0x607, 0x6AF, 0x892, 0x89B}},
        {8, &story8_module, &story8_lib, 0x50687562b8edb4e2ull, 0xFFFFFFF0u, KT_ENTRY_ROWS(STORY8_ENTRIES, story8),
         {0x4F4, 0x510, 0x52F, 0x57D, 0x5D2, 0x5DF, 0xA5E}},
        {9, &story9_module, &story9_lib, 0x1d8dd9bc7db84e65ull, 0xFFFFFFFCu, KT_ENTRY_ROWS(STORY9_ENTRIES, story9),
         {0x508, 0x524, 0x543, 0x570, 0x591, 0x5E6, 0x5F3, 0x639, 0x646, 0x6B0, 0x6BE, 0xC4B, 0xC54}},
        {10, &story10_module, &story10_lib, 0x284d22ad87ca6c25ull, 0xFFFFFFF0u, KT_ENTRY_ROWS(STORY10_ENTRIES, story10),
         {0x522, 0x53E, 0x55D, 0x58A, 0x5AB, 0x600, 0x60D, 0x652}},
    };
}

// The rows that are one far return (after a main routine, or the last byte
// of a scene routine that the listing does not hold).
bool far_return_row(int n, uint16_t off) {
    static const struct {
        int n;
        uint16_t off;
    } rows[] = {{1, 0x86E}, {2, 0xC00}, {3, 0x880}, {3, 0x88A}, {4, 0x8AC},
                {5, 0xA05}, {6, 0x979}, {7, 0x89B}, {8, 0xA5E}, {9, 0xC54}};
    for (const auto& r : rows)
        if (r.n == n && r.off == off) return true;
    return false;
}

TEST(StoryLibListing, EveryLibraryRowOfTheTenOverlaysReproducesItsStatedHash) {
    size_t library_rows = 0;
    for (const Overlay& o : overlays()) {
        SCOPED_TRACE(o.module->name);
        const KtStoryValues& v = kt_story_overlay(o.n);
        KtBytes code = kt_story_code(v, o.n == 1);
        ASSERT_GE(code.size(), (size_t)v.base + 0x1C4);
        // The lone returns that disarmed records get.
        EXPECT_EQ(code[v.base + 0x12F], 0xCB);
        EXPECT_EQ(code[v.base + 0x130], 0xC3);
        std::vector<KtCodeBytes> known;
        for (uint16_t off : o.offsets) {
            KtBytes b;
            if (far_return_row(o.n, off)) {
                b = {0xCB};
                if (off < code.size() && v.main_routine && off == v.main_routine + 9) {
                    EXPECT_EQ(code[off], 0xCB);
                }
            } else if (off == v.base + 0x130) {
                b = {code[off]};
            } else {
                ASSERT_LE((size_t)off + 8, code.size()) << std::hex << off;
                b = KtBytes(code.begin() + off, code.begin() + off + 8);
            }
            known.push_back({0, off, b});
        }
        library_rows += o.offsets.size();
        kt_expect_module(o.module, v.name, 0, o.signature, o.mask, kt_with_code_bytes(o.rows, known));
    }
    EXPECT_EQ(library_rows, 106u);
}

TEST(StoryLibListing, EachModulesRecordHoldsItsOverlaysValuesAndEntries) {
    for (const Overlay& o : overlays()) {
        SCOPED_TRACE(o.module->name);
        const KtStoryValues& v = kt_story_overlay(o.n);
        const StoryLibLayout& l = *o.lay;
        EXPECT_EQ(o.module->layout.as<StoryLibLayout>(), &l);
        EXPECT_STREQ(o.module->name, v.name);
        EXPECT_EQ(l.base, v.base);
        EXPECT_EQ(l.camera_event_table, v.camera_table);
        EXPECT_EQ(l.intro_14_bx, v.intro_14_bx);
        EXPECT_EQ(l.intro_14_dx, v.intro_14_dx);
        EXPECT_EQ(l.intro_24_dx, v.intro_24_dx);
        EXPECT_EQ(l.intro_17_dx, v.intro_17_dx);
        EXPECT_EQ(l.pattern_data, v.pattern);
        EXPECT_EQ(l.main_routine, v.main_routine);
        EXPECT_EQ(l.per_frame, v.per_frame);
        EXPECT_EQ(l.far_return, v.main_routine ? v.main_routine + 9 : 0);
        EXPECT_EQ(l.reset_9_19, v.reset_9_19);
        EXPECT_EQ(l.form_9_19, v.reset_9_19 ? (v.form_9_19_mov ? STORYLIB_919_MOV_CX_DX : STORYLIB_919_XOR_DX)
                                            : STORYLIB_919_NONE);
        EXPECT_EQ(l.cx_9_19, v.cx_9_19);
        EXPECT_EQ(l.dx_9_19, v.dx_9_19);
        // The library's own calls go to this module's entries.
        EXPECT_EQ(l.call_host, kt_story_entry(o.module, v.base));
        EXPECT_EQ(l.save_host_regs, kt_story_entry(o.module, v.base + 0x1C));
        EXPECT_EQ(l.reset_host_record, kt_story_entry(o.module, v.base + 0x3B));
        EXPECT_EQ(l.reset_host_record_short, kt_story_entry(o.module, v.base + 0x68));
        EXPECT_EQ(l.dispatch_camera_events, kt_story_entry(o.module, v.base + 0x89));
        EXPECT_EQ(l.phase_offset_add, kt_story_entry(o.module, v.base + 0x1A8));
        EXPECT_EQ(l.phase_offset_sub, kt_story_entry(o.module, v.base + 0x1B6));
        EXPECT_EQ(l.per_frame_fn, v.per_frame ? kt_story_entry(o.module, v.per_frame) : nullptr);
        EXPECT_NE(l.call_host, nullptr);
    }
}

// A changed byte of the listing no longer gives the stated hash.
TEST(StoryLibListing, AChangedByteOfTheListingFailsItsRow) {
    KtBytes code = kt_story_code(kt_story_overlay(7));
    ASSERT_GT(code.size(), 0x6B7u);
    KtBytes row(code.begin() + 0x6AF, code.begin() + 0x6B7);
    uint64_t stated = 0;
    for (const ModuleEntry* e = story7_module.entries; e->func; e++)
        if (e->off == 0x6AF) stated = e->code_hash;
    auto fnv = [](const KtBytes& b) {
        uint64_t h = 0xcbf29ce484222325ull;
        for (uint8_t x : b) h = (h ^ x) * 0x100000001b3ull;
        return h;
    };
    EXPECT_EQ(fnv(row), stated);
    row[6] ^= 0x01;  // MOV CX,0730h becomes 0731h
    EXPECT_NE(fnv(row), stated);
}

}  // namespace

}  // namespace storylib_listing_test
