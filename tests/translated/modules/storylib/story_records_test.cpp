// The records of the ten story overlays, one table: each record's rows with
// their bytes taken from the listing of the library and the scene code (so
// every stated hash is reproduced), the signature and its mask, the short
// rows' lengths, the role names as the offsets' functions, the layout
// values that the record holds, and the listing's bytes where a row's
// length or a shared hash rests on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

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

namespace story_records_test {

namespace {

struct Role {
    const char* name;
    TranslatedFn got, want;
};
struct Value {
    const char* name;
    long got, want;
};
struct CodeAt {
    uint16_t off;
    KtBytes bytes;
};
struct Record {
    int n;
    const ModuleDescriptor* module;
    std::vector<KtEntryRow> rows;
    size_t count;
    int entry_count;  // the header's count of the table
    uint64_t signature;
    uint32_t mask;
    // The code the rows' bytes come from. Without one, the descriptor check
    // of the story kit runs: the scene listing's code, and the signature
    // kept when the entry words change.
    std::function<KtBytes()> code;
    size_t code_size;                                  // at least this long
    std::vector<uint16_t> far_returns;                 // rows of one byte
    std::vector<std::pair<uint16_t, size_t>> lengths;  // other short rows
    uint16_t own_rows_from;  // rows below this are the library's (its own test)
    std::vector<Role> roles;
    std::vector<Value> values;
    std::vector<CodeAt> bytes;
    std::vector<std::pair<uint16_t, uint16_t>> alike;  // two offsets of eight equal bytes
};

KtBytes plain_code(int n) { return kt_story_code(kt_story_overlay(n), true); }

// The last byte before each of these entries of STORY2 is its
// predecessor's return.
std::vector<CodeAt> story2_ends() {
    const struct {
        uint16_t off;
        uint8_t last;
    } ends[] = {{0x0817, 0xCB}, {0x08A5, 0xCB}, {0x093D, 0xCB}, {0x095A, 0xC3}, {0x09E0, 0xCB},
                {0x09EA, 0xCB}, {0x0A7F, 0xCB}, {0x0B11, 0xCB}, {0x0B75, 0xCB}, {0x0BB6, 0xCB},
                {0x0C01, 0xCB}, {0x0C12, 0xC3}, {0x0C42, 0xC3}, {0x0D39, 0xCB}, {0x0E16, 0xCB}};
    std::vector<CodeAt> out;
    for (const auto& e : ends) out.push_back({(uint16_t)(e.off - 1), {e.last}});
    return out;
}

const std::vector<Record>& records() {
    static const std::vector<Record> table = {
        {1, &story1_module, KT_ENTRY_ROWS(STORY1_ENTRIES, story1), 27, STORY1_ENTRY_COUNT, 0xecec0f81ab0f03cdull,
         0xFFFFFFF0u, [] { return plain_code(1); }, 0x0B47, {0x086E}, {}, 0,
         {{"start", story1_start, story1_07e6},
          {"main_routine", story1_main_routine, story1_0865},
          {"per_frame", story1_per_frame, story1_0990},
          {"ring_event", story1_ring_event, story1_0a6a},
          {"reset_then_services_9_19", story1_reset_then_services_9_19, story1_0712}},
         {}, {}, {}},
        {2, &story2_module, KT_ENTRY_ROWS(STORY2_ENTRIES, story2), 39, STORY2_ENTRY_COUNT, 0x6c41a192ac5b8f9dull,
         0xFFFFFFF0u, [] { return kt_story_scene_code(kt_story_overlay(2), kt_story2_scene_listing); }, 0x0E16,
         {0x0C00}, {{0x0C0F, 3}}, 0,
         {{"start", story2_start, story2_095a},
          {"main_routine", story2_main_routine, story2_09e0},
          {"per_frame", story2_per_frame, story2_0c01},
          {"ring_event", story2_ring_event, story2_0d39},
          {"lib.per_frame_fn", story2_lib.per_frame_fn, story2_0c01}},
         {{"lib.main_routine", story2_lib.main_routine, 0x09E0}}, story2_ends(), {}},
        // The short rows: POP DX; POP BX; RETF, POP BX; RETF, service 27's
        // MOV AX; CALL; RET, and the lone RETFs.
        {3, &story3_module, KT_ENTRY_ROWS(STORY3_ENTRIES, story3), 32, STORY3_ENTRY_COUNT, 0xfd1fb4f54bd94dabull,
         0xFFFFFFF0u, [] { return kt_story_scene_code(kt_story_overlay(3), kt_story3_scene_listing); }, 0x0AF1,
         {0x0880, 0x088A}, {{0x0710, 3}, {0x0711, 2}, {0x07FB, 7}}, 0,
         {{"start", story3_start, story3_0802},
          {"main_routine", story3_main_routine, story3_0881},
          {"per_frame", story3_per_frame, story3_088b},
          {"ring_event", story3_ring_event, story3_0a14},
          {"lib.per_frame_fn", story3_lib.per_frame_fn, story3_088b}},
         {},
         // ... and the closing's RET before the start routine.
         {{0x0710, {0x5A, 0x5B, 0xCB}}, {0x0880, {0xCB}}, {0x0801, {0xC3}}},
         {}},
        {4, &story4_module, KT_ENTRY_ROWS(STORY4_ENTRIES, story4), 20, STORY4_ENTRY_COUNT, 0x7c29eac96ab97958ull,
         0xFFFFFFFCu, [] { return kt_story_scene_code(kt_story_overlay(4), kt_story4_scene_listing); }, 0x09D8,
         {0x08AC}, {}, 0,
         {{"start", story4_start, story4_0823},
          {"main_routine", story4_main_routine, story4_08a3},
          {"per_frame", story4_per_frame, story4_08ad},
          // The main routine's third call goes to the per-frame routine's entry.
          {"lib.per_frame_fn", story4_lib.per_frame_fn, story4_08ad}},
         {}, {}, {}},
        // The ring's values: its y step lies where the inner entry is.
        {5, &story5_module, KT_ENTRY_ROWS(STORY5_ENTRIES, story5), 30, STORY5_ENTRY_COUNT, 0x4f6b609c325a44e9ull,
         0xFFFFFFF0u, nullptr, 0, {0x0A05}, {}, 0,
         {{"start", story5_start, story5_091f},
          {"main_routine", story5_main_routine, story5_09a5},
          {"per_frame", story5_per_frame, story5_0c25},
          {"ring_event", story5_ring_event, story5_0b43}},
         {{"ring.start", story5_ring.start, 0x0B43},
          {"ring.start + STORYRING_FALL", story5_ring.start + STORYRING_FALL, 0x0C09},
          {"ring.centre_x", story5_ring.centre_x, 0x28},
          {"ring.centre_y", story5_ring.centre_y, 0x52},
          {"ring.sprite_x", story5_ring.sprite_x, 0x0C20},
          {"ring.sprite_y", story5_ring.sprite_y, 0x0C22},
          {"ring.sprite_step", story5_ring.sprite_step, 0x0C24},
          {"ring.y_limit", story5_ring.y_limit, 0x9F}},
         {}, {}},
        {6, &story6_module, KT_ENTRY_ROWS(STORY6_ENTRIES, story6), 22, STORY6_ENTRY_COUNT, 0x265df703534f5e05ull,
         0xFFFFFFF0u, nullptr, 0, {0x0979}, {}, 0,
         {{"start", story6_start, story6_08e9},
          {"main_routine", story6_main_routine, story6_0970},
          {"per_frame", story6_per_frame, story6_0a0d},
          {"ring_event", story6_ring_event, story6_0ba5},
          {"lib.per_frame_fn", story6_lib.per_frame_fn, story6_0a0d}},
         {{"ring.start", story6_ring.start, 0x0BA5},
          {"ring.centre_x", story6_ring.centre_x, 0x28},
          {"ring.centre_y", story6_ring.centre_y, 0x52},
          {"ring.y_limit", story6_ring.y_limit, 175}},
         {}, {}},
        {7, &story7_module, KT_ENTRY_ROWS(STORY7_ENTRIES, story7), 17, STORY7_ENTRY_COUNT, 0x87f2591fe2652597ull,
         0xFFFFFFF0u, nullptr, 0, {0x089B}, {}, 0,
         {{"start", story7_start, story7_07db},
          {"main_routine", story7_main_routine, story7_0892},
          {"per_frame", story7_per_frame, story7_089d},
          {"ring_event", story7_ring_event, story7_09df},
          {"lib.per_frame_fn", story7_lib.per_frame_fn, story7_089d}},
         {{"ring.start", story7_ring.start, 0x09DF},
          {"ring.centre_x", story7_ring.centre_x, 0x32},
          {"ring.centre_y", story7_ring.centre_y, 0x52},
          {"ring.y_limit", story7_ring.y_limit, 0x9F}},
         {}, {}},
        // The far return 0A5Eh is the last instruction of the per-frame routine.
        {8, &story8_module, KT_ENTRY_ROWS(STORY8_ENTRIES, story8), 21, STORY8_ENTRY_COUNT, 0x50687562b8edb4e2ull,
         0xFFFFFFF0u, [] { return plain_code(8); }, STORY8_SPRITE_X, {0x0A5E}, {}, 0,
         {{"start", story8_start, story8_09c1},
          {"closing", story8_closing, story8_083c},
          {"ring_event", story8_ring_event, story8_0c7a}},
         {}, {{0x0A5E, {0xCB}}}, {}},
        {9, &story9_module, KT_ENTRY_ROWS(STORY9_ENTRIES, story9), 27, STORY9_ENTRY_COUNT, 0x1d8dd9bc7db84e65ull,
         0xFFFFFFFCu, [] { return plain_code(9); }, 0x0CF9, {0x0C54}, {{0x0CF5, 4}}, 0,
         {{"start", story9_start, story9_0bcc},
          {"closing", story9_closing, story9_086a},
          {"per_frame", story9_per_frame, story9_0c55}},
         {},
         // 0C08h sets DS through DX before DX gets service 24's data offset:
         // MOV DX,CS; MOV DS,DX; MOV DX,0E4Bh. 0C0Fh is the start routine's
         // service 24 (MOV AX,18h; CALL call_host; MOV DX,0E1Ch).
         {{0x0C08, {0x8C, 0xCA, 0x8E, 0xDA, 0xBA, 0x4B, 0x0E}},
          {0x0C0F, {0xB8, 0x18, 0x00, 0xE8, 0xF3, 0xF8, 0xBA, 0x1C}}},
         {}},
        // The library's rows are the library's own test's. 0CB5h: CALL
        // save_host_regs; MOV AH,50h; MOV AL,[CS:2334h]; MUL AH. The two
        // closings begin alike: one stated hash for both.
        {10, &story10_module, KT_ENTRY_ROWS(STORY10_ENTRIES, story10), 33, STORY10_ENTRY_COUNT,
         0x284d22ad87ca6c25ull, 0xFFFFFFF0u, [] { return plain_code(10); }, STORY10_SPRITE_X, {0x0F4B}, {}, 0x06F0,
         {{"start", story10_start, story10_0aea},
          {"main_routine", story10_main_routine, story10_0b69},
          {"finale", story10_finale, story10_0f4c},
          {"ring_event", story10_ring_event, story10_0fa3}},
         {},
         {{0x0F4B, {0xC3}}, {0x0CB5, {0xE8, 0x86, 0xF8, 0xB4, 0x50, 0x2E, 0xA0, 0x34, 0x23, 0xF6, 0xE4}}},
         {{0x09AE, 0x0A43}}},
    };
    return table;
}

size_t row_length(const Record& r, uint16_t off) {
    for (uint16_t f : r.far_returns)
        if (f == off) return 1;
    for (const auto& l : r.lengths)
        if (l.first == off) return l.second;
    return 8;
}

void expect_rows_and_code(const Record& r) {
    EXPECT_EQ((size_t)r.entry_count, r.count);
    if (!r.code) {
        kt_story_expect_descriptor(r.n, r.module, r.rows, r.count, r.signature, r.far_returns, r.mask, r.lengths);
        return;
    }
    KtBytes code = r.code();
    ASSERT_GE(code.size(), r.code_size);
    ASSERT_EQ(r.rows.size(), r.count);
    std::vector<KtCodeBytes> known;
    for (const KtEntryRow& row : r.rows) {
        if (row.off < r.own_rows_from) continue;
        size_t len = row_length(r, row.off);
        ASSERT_LE(row.off + len, code.size()) << std::hex << row.off;
        known.push_back({0, row.off, KtBytes(code.begin() + row.off, code.begin() + row.off + len)});
    }
    kt_expect_module(r.module, ("STORY" + std::to_string(r.n) + ".COM").c_str(), 0, r.signature, r.mask,
                     kt_with_code_bytes(r.rows, known));
    for (const CodeAt& b : r.bytes) {
        ASSERT_LE(b.off + b.bytes.size(), code.size()) << std::hex << b.off;
        EXPECT_EQ(KtBytes(code.begin() + b.off, code.begin() + b.off + b.bytes.size()), b.bytes)
            << std::hex << b.off;
    }
    for (const auto& a : r.alike) {
        ASSERT_LE((size_t)std::max(a.first, a.second) + 8, code.size());
        EXPECT_EQ(KtBytes(code.begin() + a.first, code.begin() + a.first + 8),
                  KtBytes(code.begin() + a.second, code.begin() + a.second + 8))
            << std::hex << a.first << " " << a.second;
    }
}

TEST(StoryRecords, EachRecordsRowsWithTheirBytesFromTheListingRolesAndValues) {
    for (const Record& r : records()) {
        SCOPED_TRACE("STORY" + std::to_string(r.n));
        expect_rows_and_code(r);
        // The role names are the offsets' functions.
        for (const Role& role : r.roles) EXPECT_EQ(role.got, role.want) << role.name;
        for (const Value& v : r.values) EXPECT_EQ(v.got, v.want) << v.name;
    }
}

}  // namespace

}  // namespace story_records_test
