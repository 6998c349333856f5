// The descriptors of the stage overlays 2 to 10 and of the English build's
// 4, 9 and 10: name, load offset, signature and mask, their library rows
// (the rows whose library functions are still missing counted with them),
// lengths, the stated hashes against the library listing's bytes, the
// signature over the first 32 bytes, the entries each module resolves and
// the layout values each one runs the library with.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <map>
#include <set>
#include <string>

#include "runtime/core/dispatch.h"
#include "runtime/core/registry.h"
#include "tests/support/kt.h"
#include "tests/support/kt_enemy10_listing.h"
#include "tests/support/kt_enemy3_listing.h"
#include "tests/support/kt_enemy_rig.h"
#include "translated/en/enemy10/en_enemy10.h"
#include "translated/en/enemy4/en_enemy4.h"
#include "translated/en/enemy9/en_enemy9.h"
#include "translated/ja/enemy2/enemy2.h"
#include "translated/ja/enemy3/enemy3.h"
#include "translated/ja/enemy4/enemy4.h"
#include "translated/ja/enemy5/enemy5.h"
#include "translated/ja/enemy6/enemy6.h"
#include "translated/ja/enemy7/enemy7.h"
#include "translated/ja/enemy8/enemy8.h"
#include "translated/ja/enemy9/enemy9.h"
#include "translated/modules/storylib/storylib.h"

namespace stage_overlays_test {

namespace {

// A row of an entry list: offset, hash and length as one build sees them.
struct ListRow {
    uint16_t off;
    uint64_t hash;
    unsigned len;
};
using Rows = std::vector<ListRow>;
#define KT_LIST_ROW_both(off, hash, len, en_hash) ListRow{off, hash, len},
#define KT_LIST_ROW_enh KT_LIST_ROW_both
#define KT_LIST_ROW_ja KT_LIST_ROW_both
#define KT_LIST_ROW_en(off, hash, len, en_hash)
#define KT_LIST_ROW_(p, seg, off, name, role, hash, len, ...) \
    RT_ENTRY_BY_KIND(KT_LIST_ROW_, RT_ENTRY_KIND(__VA_ARGS__))(off, hash, len, RT_ENTRY_MARK_HASH(__VA_ARGS__))
#define KT_LIST_EN_ROW_both(off, hash, len, en_hash) ListRow{off, hash, len},
#define KT_LIST_EN_ROW_en KT_LIST_EN_ROW_both
#define KT_LIST_EN_ROW_enh(off, hash, len, en_hash) ListRow{off, en_hash, len},
#define KT_LIST_EN_ROW_ja(off, hash, len, en_hash)
#define KT_LIST_EN_ROW_(p, seg, off, name, role, hash, len, ...) \
    RT_ENTRY_BY_KIND(KT_LIST_EN_ROW_, RT_ENTRY_KIND(__VA_ARGS__))(off, hash, len, RT_ENTRY_MARK_HASH(__VA_ARGS__))
#define KT_LIST(LIST) Rows{LIST(KT_LIST_ROW_, ~)}
#define KT_LIST_EN(LIST) Rows{LIST(KT_LIST_EN_ROW_, ~)}

// Every function of the library by its offset, from the library's own list.
const std::map<uint16_t, TranslatedFn>& library_functions() {
    static const std::map<uint16_t, TranslatedFn> fns = {
#define KT_LIB_FN_(off, name, role, ...) {off, enemylib_##name},
        ENEMYLIB_ENTRIES(KT_LIB_FN_)
#undef KT_LIB_FN_
    };
    return fns;
}

using Lengths = std::vector<std::pair<uint16_t, unsigned>>;

struct Overlay {
    const ModuleDescriptor* module;
    const char* name;
    uint64_t signature;
    std::vector<KtEntryRow> rows;  // the descriptor's rows as its list gives them
    Rows listed;                   // the library rows
    unsigned library_rows;         // the count the overlay's description states
    bool stated;                   // its hashes are stated (else from the file)
    // Where the lengths are not pinned by stated hashes: the library rows
    // shorter than 8 bytes, as the description lists them.
    Lengths shorter;
    uint16_t type_table, section_table, value_table;
    Rows stage = {};  // the stage's own rows translated so far (hashes stated or from the file)
    const KtEnemyLibrary& (*stage_listing)() = kt_enemy2_stage;  // the listing that holds them
};

const Lengths shorter6 = {{0x0027, 7}, {0x0028, 6}, {0x002D, 1}, {0x00A6, 5}, {0x00AB, 7}, {0x01D2, 5},
                          {0x01F4, 7}, {0x034C, 6}, {0x0380, 1}, {0x03FF, 2}, {0x0401, 3}, {0x0581, 5},
                          {0x09B8, 1}, {0x09E8, 3}, {0x0A01, 3}, {0x0A6C, 1}, {0x0C04, 1}, {0x0C80, 1},
                          {0x0C89, 7}, {0x1090, 1}, {0x127F, 7}, {0x1286, 7}};
const Lengths shorter7 = {{0x0027, 7}, {0x0028, 6}, {0x002D, 1}, {0x00AB, 7}, {0x00EB, 2}, {0x01B0, 3},
                          {0x01F4, 7}, {0x034C, 6}, {0x0580, 1}, {0x0581, 5}, {0x09B8, 1}, {0x0A6C, 1},
                          {0x0B74, 1}, {0x0C04, 1}, {0x0C80, 1}, {0x0C89, 7}, {0x1090, 1}, {0x127F, 7},
                          {0x1286, 7}};
const Lengths shorter8 = {{0x0027, 7}, {0x0028, 6}, {0x002D, 1}, {0x00AB, 7}, {0x00EB, 2}, {0x01F4, 7},
                          {0x034C, 6}, {0x050D, 6}, {0x0512, 1}, {0x0581, 5}, {0x09E8, 3}, {0x0A6C, 1},
                          {0x0C80, 1}, {0x0C89, 7}, {0x1090, 1}, {0x127F, 7}, {0x1286, 7}};
const Lengths shorter9 = {{0x0027, 7}, {0x0028, 6}, {0x002D, 1}, {0x00AB, 7}, {0x00AE, 4}, {0x01AE, 5},
                          {0x01B0, 3}, {0x01C2, 7}, {0x01D2, 5}, {0x01E6, 7}, {0x01F4, 7}, {0x01F6, 5},
                          {0x034C, 6}, {0x0581, 5}, {0x0A6C, 1}, {0x0C80, 1}, {0x0C89, 7}, {0x1090, 1},
                          {0x127F, 7}, {0x1286, 7}};
const Lengths shorter10 = {{0x0027, 7}, {0x0028, 6}, {0x002D, 1}, {0x00AB, 7}, {0x01F4, 7}, {0x034C, 6},
                           {0x03FF, 2}, {0x0581, 5}, {0x05FF, 2}, {0x09E8, 3}, {0x0A6C, 1}, {0x0C80, 1},
                           {0x0C89, 7}, {0x1090, 1}, {0x127F, 7}, {0x1286, 7}};

const std::vector<Overlay>& overlays() {
    static const std::vector<Overlay> all = {
        {&enemy2_module, "ENEMY2.COM", 0xee7c246b0d2df3f0ull, KT_ENTRY_ROWS(ENEMY2_ENTRIES, enemy2),
         KT_LIST(ENEMY2_LIBRARY_ENTRIES), 139, true, {},
         0x3137, 0x3C69, 0x36DF, KT_LIST(ENEMY2_STAGE_ENTRIES)},
        {&enemy3_module, "ENEMY3.COM", 0x0f9469c3ca16ec98ull, KT_ENTRY_ROWS(ENEMY3_ENTRIES, enemy3),
         KT_LIST(ENEMY3_LIBRARY_ENTRIES), 180, true, {},
         0x2D87, 0x3BDD, 0x3311, KT_LIST(ENEMY3_STAGE_ENTRIES), kt_enemy3_stage},
        {&enemy4_module, "ENEMY4.COM", 0x18c470f37a94358cull, KT_ENTRY_ROWS(ENEMY4_ENTRIES, enemy4),
         KT_LIST(ENEMY4_LIBRARY_ENTRIES), 163, true, {},
         0x2E59, 0x3EC9, 0x3479, KT_LIST(ENEMY4_STAGE_ENTRIES), kt_enemy4_stage},
        {&enemy5_module, "ENEMY5.COM", 0xf3de1d0237d4bc85ull, KT_ENTRY_ROWS(ENEMY5_ENTRIES, enemy5),
         KT_LIST(ENEMY5_LIBRARY_ENTRIES), 192, true, {},
         0x30A3, 0x43D0, 0x37B5, KT_LIST(ENEMY5_STAGE_ENTRIES), kt_enemy5_stage},
        {&enemy6_module, "ENEMY6.COM", 0xff114e7c9f7ddc70ull, KT_ENTRY_ROWS(ENEMY6_ENTRIES, enemy6),
         KT_LIST(ENEMY6_LIBRARY_ENTRIES), 170, false, shorter6,
         0x2D2B, 0x3D66, 0x3303, KT_LIST(ENEMY6_STAGE_ENTRIES), kt_enemy6_stage},
        {&enemy7_module, "ENEMY7.COM", 0xade5b9cebbfd9731ull, KT_ENTRY_ROWS(ENEMY7_ENTRIES, enemy7),
         KT_LIST(ENEMY7_LIBRARY_ENTRIES), 152, false, shorter7,
         0x2BF9, 0x37CF, 0x31B9, KT_LIST(ENEMY7_STAGE_ENTRIES), kt_enemy7_stage},
        {&enemy8_module, "ENEMY8.COM", 0x6b93c3f9b673b9ceull, KT_ENTRY_ROWS(ENEMY8_ENTRIES, enemy8),
         KT_LIST(ENEMY8_LIBRARY_ENTRIES), 130, false, shorter8,
         0x3113, 0x3EA0, 0x371F, KT_LIST(ENEMY8_STAGE_ENTRIES), kt_enemy8_stage},
        {&enemy9_module, "ENEMY9.COM", 0x307c1f3cfdd615e8ull, KT_ENTRY_ROWS(ENEMY9_ENTRIES, enemy9),
         KT_LIST(ENEMY9_LIBRARY_ENTRIES), 140, false, shorter9,
         0x2CCF, 0x3DA4, 0x3311, KT_LIST(ENEMY9_STAGE_ENTRIES), kt_enemy9_stage},
        {&enemy10_module, "ENEMY10.COM", 0x78a13bd855e5b50bull, KT_ENTRY_ROWS(ENEMY10_ENTRIES, enemy10),
         KT_LIST(ENEMY10_LIBRARY_ENTRIES), 135, false, shorter10,
         0x30A7, 0x4020, 0x35ED, KT_LIST(ENEMY10_STAGE_ENTRIES), kt_enemy10_stage},
        // The English build's: their twins' rows and values.
        {&en_enemy4_module, "en/ENEMY4.COM", 0x18c470f37a94358cull, KT_ENTRY_EN_ROWS(ENEMY4_ENTRIES, enemy4),
         KT_LIST_EN(ENEMY4_LIBRARY_ENTRIES), 163, true, {},
         0x2E59, 0x3EC9, 0x3479, KT_LIST_EN(ENEMY4_STAGE_ENTRIES), kt_en_enemy4_stage},
        {&en_enemy9_module, "en/ENEMY9.COM", 0x307c1f3cfdd615e8ull, KT_ENTRY_EN_ROWS(ENEMY9_ENTRIES, enemy9),
         KT_LIST_EN(ENEMY9_LIBRARY_ENTRIES), 140, false, shorter9,
         0x2CCF, 0x3DA4, 0x3311, KT_LIST_EN(ENEMY9_STAGE_ENTRIES), kt_en_enemy9_stage},
        {&en_enemy10_module, "en/ENEMY10.COM", 0x78a13bd855e5b50bull,
         KT_ENTRY_EN_ROWS(ENEMY10_ENTRIES, enemy10), KT_LIST_EN(ENEMY10_LIBRARY_ENTRIES),
         136, false, shorter10, 0x30A7, 0x4020, 0x35ED, KT_LIST_EN(ENEMY10_STAGE_ENTRIES), kt_en_enemy10_stage},
    };
    return all;
}

// The hashes that en/ENEMY10 states where its rows' hashes are not taken
// from the file, and the row only it has.
const std::map<uint16_t, uint64_t> en_enemy10_stated = {
    {0x01BB, 0x337a37cd113ce4d1ull}, {0x03FF, 0x0a719707b6d4a059ull}, {0x05FF, 0x0a70e207b6d36ccaull}};

TEST(StageOverlays, DescriptorsAndLibraryRows) {
    for (const Overlay& o : overlays()) {
        SCOPED_TRACE(o.name);
        // The library rows make the full table, each offset once.
        EXPECT_EQ(o.listed.size(), o.library_rows);
        std::set<uint16_t> offsets;
        for (const ListRow& r : o.listed) EXPECT_TRUE(offsets.insert(r.off).second) << std::hex << r.off;
        for (uint16_t off : offsets) EXPECT_LT(off, 0x1836) << std::hex << off;
        // The descriptor is the library rows, then the stage's own rows
        // translated so far.
        ASSERT_EQ(o.rows.size(), o.listed.size() + o.stage.size());
        // Stated hashes: each recomputed from the listing's bytes at this
        // overlay's values.
        const KtEnemyLibrary& lib = kt_enemy_library(kt_enemy_layout(o.name));
        ASSERT_FALSE(lib.bytes.empty());
        std::vector<KtCodeBytes> code;
        for (const ListRow& r : o.listed) {
            bool english_stated = o.module == &en_enemy10_module && en_enemy10_stated.count(r.off);
            if (!o.stated && !english_stated) {
                EXPECT_EQ(r.hash, RT_CODE_HASH_FROM_FILE) << std::hex << r.off;
                continue;
            }
            if (english_stated) {
                EXPECT_EQ(r.hash, en_enemy10_stated.at(r.off)) << std::hex << r.off;
            }
            ASSERT_NE(r.hash, RT_CODE_HASH_FROM_FILE) << std::hex << r.off;
            bool held = true;
            for (unsigned k = 0; k < r.len; k++) held = held && lib.held[r.off + k];
            EXPECT_TRUE(held) << std::hex << r.off << ": a stated row outside the listing";
            if (!held) continue;
            KtBytes bytes(lib.bytes.begin() + r.off, lib.bytes.begin() + r.off + r.len);
            EXPECT_EQ(kt_enemy_code_hash(lib.bytes, r.off, (int)r.len), r.hash) << std::hex << r.off;
            code.push_back({0, r.off, bytes});
        }
        // The stage's rows against the stage listing's bytes.
        for (const ListRow& r : o.stage) {
            const KtEnemyLibrary& st = o.stage_listing();
            ASSERT_LE((size_t)r.off + r.len, st.bytes.size()) << std::hex << r.off;
            if (!o.stated) {  // taken from the file: the listing's bytes are not the game's
                EXPECT_EQ(r.hash, RT_CODE_HASH_FROM_FILE) << std::hex << r.off;
                // Hashed from the verified file: the listing holds the row's bytes.
                bool held = true;
                for (unsigned k = 0; k < r.len; k++) held = held && st.held[r.off + k];
                EXPECT_TRUE(held) << std::hex << r.off << ": a stage row outside the listing";
                continue;
            }
            EXPECT_EQ(kt_enemy_code_hash(st.bytes, r.off, (int)r.len), r.hash) << std::hex << r.off;
            code.push_back({0, r.off, KtBytes(st.bytes.begin() + r.off, st.bytes.begin() + r.off + r.len)});
        }
        kt_expect_module(o.module, o.name, 0, o.signature, 0xFFC003FFu, kt_with_code_bytes(o.rows, code));
        // Lengths where no stated hash pins them: as the description lists them.
        if (!o.shorter.empty()) {
            std::map<uint16_t, unsigned> want(o.shorter.begin(), o.shorter.end());
            unsigned found = 0;
            for (const ListRow& r : o.listed) {
                auto it = want.find(r.off);
                EXPECT_EQ(r.len, it == want.end() ? 8u : it->second) << std::hex << r.off;
                if (it != want.end()) found++;
                // A one-byte entry is a lone RET or RETF.
                if (r.len == 1 && lib.held[r.off]) {
                    uint8_t b = lib.bytes[r.off];
                    EXPECT_TRUE(b == 0xC3 || b == 0xCB) << std::hex << r.off;
                }
            }
            EXPECT_EQ(found, want.size());
        }
        for (size_t i = 0; i < o.listed.size(); i++)
            EXPECT_EQ(o.module->entries[i].code_len, o.listed[i].len) << std::hex << o.listed[i].off;
    }
}

// The fourth and fifth overlays' rows by the part of the library they lie
// in: the host link and the falls, the serial walks, the marked walk with
// the tick that runs it, the object set-up to the spawn entry, the
// behaviour entries and helpers.
TEST(StageOverlays, FourthAndFifthRowsByPart) {
    auto by_part = [](const Overlay& o) {
        std::vector<unsigned> n(5, 0);
        for (const ListRow& r : o.listed) {
            if (r.off < 0x00AB) n[0]++;
            else if (r.off < 0x00B2 || (r.off >= 0x029D && r.off < 0x0353)) n[2]++;
            else if (r.off < 0x029D) n[1]++;
            else if (r.off < 0x1090) n[3]++;
            else n[4]++;
        }
        return n;
    };
    const std::vector<Overlay>& all = overlays();
    EXPECT_EQ(by_part(all[2]), (std::vector<unsigned>{15, 18, 17, 78, 35}));
    EXPECT_EQ(by_part(all[3]), (std::vector<unsigned>{18, 34, 18, 86, 36}));
    EXPECT_EQ(by_part(all[9]), by_part(all[2]));
}

// The English overlays: en/ENEMY4 and en/ENEMY9 have their twins' rows,
// en/ENEMY10 its twin's and 01BBh.
TEST(StageOverlays, EnglishRowsAreTheirTwins) {
    const std::vector<Overlay>& all = overlays();
    auto same = [](const Rows& a, const Rows& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); i++)
            if (a[i].off != b[i].off || a[i].len != b[i].len || a[i].hash != b[i].hash) return false;
        return true;
    };
    EXPECT_TRUE(same(all[9].listed, all[2].listed));
    EXPECT_TRUE(same(all[10].listed, all[7].listed));
    Rows en10;
    for (const ListRow& r : all[11].listed)
        if (r.off != 0x01BB) en10.push_back({r.off, en_enemy10_stated.count(r.off) ? 0 : r.hash, r.len});
    Rows ja10;
    for (const ListRow& r : all[8].listed) ja10.push_back({r.off, r.hash, r.len});
    EXPECT_TRUE(same(en10, ja10));
    EXPECT_EQ(all[11].listed.size(), all[8].listed.size() + 1);
    // The four routines that show texts have each build's own function.
    EXPECT_EQ(ENEMY10_ENTRY_COUNT, 159);
    EXPECT_EQ(EN_ENEMY10_ENTRY_COUNT, ENEMY10_ENTRY_COUNT + 1);
    const struct {
        uint16_t off;
        TranslatedFn ja, en;
    } texts[] = {{0x36F5, enemy10_36f5, en_enemy10_36f5}, {0x3800, enemy10_3800, en_enemy10_3800},
                 {0x3F3C, enemy10_3f3c, en_enemy10_3f3c}, {0x3F8D, enemy10_3f8d, en_enemy10_3f8d}};
    for (const auto& t : texts) {
        EXPECT_EQ(rt_find_entry(&enemy10_module, 0, t.off), t.ja) << std::hex << t.off;
        EXPECT_EQ(rt_find_entry(&en_enemy10_module, 0, t.off), t.en) << std::hex << t.off;
        EXPECT_NE(t.ja, t.en) << std::hex << t.off;
    }
    EXPECT_EQ(en_enemy10_01bb, enemylib_01bb);
    EXPECT_EQ(rt_find_entry(&enemy10_module, 0, 0x01BB), nullptr);
    EXPECT_EQ(rt_find_entry(&en_enemy10_module, 0, 0x01BB), enemylib_01bb);
}

// Images of every overlay side by side, each a twin of its descriptor: a
// change in the saved host registers (0Ah-15h) keeps the module, a change in
// the header or the host link's first bytes loses it.
class StageOverlaySignatures : public KtProgramTest {};

TEST_F(StageOverlaySignatures, BytesTenToTwentyOneDoNotCount) {
    const std::vector<Overlay>& all = overlays();
    std::vector<KtImage> images;
    std::vector<const ModuleDescriptor*> twins;
    for (size_t i = 0; i < all.size(); i++) {
        KtEnemyImage im = kt_enemy_image(all[i].name, (uint8_t)i);
        kt_enemy_header(im, (uint16_t)(0x100 + i), 0x200, 0x300, 0x400, 0x500);
        kt_enemy_put_library(im);
        images.push_back(im.image);
        twins.push_back(kt_program_twin(all[i].module, im.image));
    }
    const uint16_t seg = 0x4000;
    for (size_t i = 0; i < all.size(); i++) {
        SCOPED_TRACE(all[i].name);
        EXPECT_EQ(twins[i]->signature_mask, 0xFFC003FFu);
        EXPECT_EQ(twins[i]->entries, all[i].module->entries);
        KtBytes head(images[i].file.begin(), images[i].file.begin() + 32);
        kt_poke_bytes(*cpu, kt_lin(seg, 0), head);
        EXPECT_EQ(rt_find_module_by_signature(cpu, seg), twins[i]);
        for (uint16_t b = 0x0A; b < 0x16; b++) kt_poke8(*cpu, kt_lin(seg, b), (uint8_t)(0x5A + b));
        EXPECT_EQ(rt_find_module_by_signature(cpu, seg), twins[i]);
        for (uint16_t b = 0; b < 32; b++) {
            if (b >= 0x0A && b < 0x16) continue;
            uint8_t was = head[b];
            kt_poke8(*cpu, kt_lin(seg, b), (uint8_t)(was ^ 0x01));
            EXPECT_NE(rt_find_module_by_signature(cpu, seg), twins[i]) << "byte " << b;
            kt_poke8(*cpu, kt_lin(seg, b), was);
        }
    }
}

// Each module in its twin image: every listed row resolves to the library's
// function of its offset; offsets other overlays list resolve to nothing, so a far call there takes the interpreter, which is
// fatal without it.
class StageOverlayEntries : public KtEnemyTest {
  protected:
    void SetUp() override {
        KtEnemyTest::SetUp();
        kt_setenv("KESTO_NO_INTERPRETER", nullptr);
    }
    void TearDown() override {
        rt_dispatch_set_interpreter(nullptr);
        rt_dispatch_reset();
        KtEnemyTest::TearDown();
    }
    void put(const Overlay& o) {
        overlay(o.name, o.module);
        kt_enemy_put_library(im);
        place();
    }
};

// Offsets that other overlays list and these do not.
const std::map<std::string, std::vector<uint16_t>> not_listed = {
    {"ENEMY2.COM", {0x09B8, 0x0618, 0x0709}},
    {"ENEMY3.COM", {0x00C2, 0x05B8, 0x1812}},
    {"ENEMY9.COM", {0x08F8}},
    {"ENEMY10.COM", {0x058A, 0x0607, 0x01BB}},
};

std::vector<uint16_t> interpreted;
void record_interpret(CpuState* cpu, uint16_t ip) {
    interpreted.push_back(ip);
    rt_retf(cpu, 0);
}

TEST_F(StageOverlayEntries, EachModuleResolvesExactlyItsOwnEntries) {
    for (const Overlay& o : overlays()) {
        SCOPED_TRACE(o.name);
        put(o);
        for (const ListRow& r : o.listed) {
            const ModuleDescriptor* m = nullptr;
            uint16_t base = 0;
            auto want = library_functions().find(r.off);
            ASSERT_NE(want, library_functions().end()) << std::hex << r.off;
            EXPECT_EQ(rt_resolve(cpu, host.overlay, r.off, &m, &base), want->second) << std::hex << r.off;
            EXPECT_EQ(m, twin);
            EXPECT_EQ(base, host.overlay);
        }
        std::vector<uint16_t> absent;
        auto it = not_listed.find(o.name);
        if (it != not_listed.end()) absent.insert(absent.end(), it->second.begin(), it->second.end());
        for (uint16_t off : absent) {
            const ModuleDescriptor* m = nullptr;
            uint16_t base = 0;
            EXPECT_EQ(rt_resolve(cpu, host.overlay, off, &m, &base), nullptr) << std::hex << off;
            EXPECT_EQ(m, twin) << std::hex << off;
        }
    }
}

TEST_F(StageOverlayEntries, OffsetsWithoutARowTakeTheInterpreter) {
    for (const auto& n : not_listed) {
        const Overlay* o = nullptr;
        for (const Overlay& each : overlays())
            if (n.first == each.name) o = &each;
        ASSERT_NE(o, nullptr);
        SCOPED_TRACE(o->name);
        put(*o);
        KtChild r = kt_run_child([&] {
            interpreted.clear();
            rt_dispatch_set_interpreter(record_interpret);
            for (uint16_t off : n.second) rt_far_call_checked(cpu, host.overlay, off, 0x4321);
            for (uint16_t off : interpreted) printf("%04x ", off);
        });
        EXPECT_EQ(r.exit_code, 0) << r.err;
        std::string want;
        for (uint16_t off : n.second) {
            char line[96];
            snprintf(line, sizeof line, "%04x ", off);
            want += line;
            snprintf(line, sizeof line, "%s: far call to 0000:%04x is not recompiled: interpreted", o->name, off);
            EXPECT_NE(r.err.find(line), std::string::npos) << r.err;
        }
        EXPECT_EQ(r.out, want);
        for (uint16_t off : n.second) {
            KtChild f = kt_run_child([&] {
                kt_setenv("KESTO_NO_INTERPRETER", "1");
                rt_far_call_checked(cpu, host.overlay, off, 0x4321);
            });
            char line[96];
            snprintf(line, sizeof line, "%s: far call to unknown address %04x:%04x", o->name, host.overlay, off);
            EXPECT_EQ(f.exit_code, 3);
            EXPECT_NE(f.err.find(line), std::string::npos) << f.err;
        }
    }
    // The English tenth overlay runs 01BBh translated.
    put(overlays()[11]);
    const ModuleDescriptor* m = nullptr;
    uint16_t base = 0;
    EXPECT_EQ(rt_resolve(cpu, host.overlay, 0x01BB, &m, &base), enemylib_01bb);
}

// The library's values under each module: the layout the running module's
// record holds, and what a marked walk, an object's set-up and a drop read
// with it. Decoys at every other overlay's offsets must not be read.
TEST_F(StageOverlayEntries, LayoutUnderEachModule) {
    for (int n : {17}) host.enemy[n] = kt_host_answer_dl(0);
    for (const Overlay& o : overlays()) {
        SCOPED_TRACE(o.name);
        overlay(o.name, o.module);
        kt_enemy_put_library(im);
        const uint16_t marked = 0x1E00, descriptor = 0x1E20, decoy = 0x1E40;
        for (int j = 0; j < KT_STAGE_OVERLAYS; j++) {
            const EnemyLibLayout& l = *kt_enemy_layout(j);
            kt_enemy_word(im, l.section_table, decoy);
            kt_enemy_word(im, (uint16_t)(l.type_table + 2), decoy);
            kt_enemy_word(im, (uint16_t)(l.value_table + 6), 0xDEC0);
        }
        kt_enemy_word(im, o.section_table, marked);
        kt_enemy_word(im, marked, 0xFFFF);
        kt_enemy_word(im, decoy, 0xFFFF);
        kt_enemy_word(im, (uint16_t)(o.type_table + 2), descriptor);
        kt_enemy_word(im, (uint16_t)(o.value_table + 6), 0x1234);
        place();
        const EnemyLibLayout* l = enemylib_layout(cpu);
        EXPECT_EQ(l, o.module->layout.as<EnemyLibLayout>());
        EXPECT_EQ(l->type_table, o.type_table);
        EXPECT_EQ(l->section_table, o.section_table);
        EXPECT_EQ(l->value_table, o.value_table);
        // The marked walk stops at the first word of section 0's list.
        ASSERT_TRUE(call(enemylib_schedule_walk_marked));
        EXPECT_EQ(cpu->bp, marked);
        // The set-up of type 1 reads its descriptor's offset into BP.
        place();
        cpu->ax = 0xFF01;
        cpu->si = kt_host_record(obj);
        ASSERT_TRUE(call(enemylib_init_object));
        EXPECT_EQ(cpu->bp, descriptor);
        // A drop of a type-3 object carrying nothing passes type 3's word
        // to service 1.
        place();
        host.calls.clear();
        set8(ENEMY_OBJ_IN_USE, 1);
        set8(ENEMY_OBJ_TYPE, 3);
        set8(ENEMY_OBJ_CARRIED, 0xFF);
        cpu->si = kt_host_record(obj);
        ASSERT_TRUE(call(enemylib_drop_carried));
        std::vector<KtHostCall> ones = kt_host_calls_of(1);
        ASSERT_FALSE(ones.empty());
        EXPECT_EQ(ones[0].regs.w[3], 0x1234);  // DX
    }
}

// The layout is the record's: every stage overlay's record holds one of the
// enemy library's kind, and no other record does (a story overlay's holds the
// story library's). Under a record whose layout is of another library, the
// enemy library stops as it does outside any stage overlay.
TEST_F(StageOverlayEntries, OnlyTheStageOverlaysRecordsHoldTheEnemyLibrarysLayout) {
    std::set<const ModuleDescriptor*> stages(kt_stage_overlays, kt_stage_overlays + KT_STAGE_OVERLAYS);
    const ModuleDescriptor* story = nullptr;
    for (int i = 0; rt_all_modules[i]; i++) {
        const ModuleDescriptor* m = rt_all_modules[i];
        SCOPED_TRACE(m->name);
        EXPECT_EQ(m->layout.as<EnemyLibLayout>() != nullptr, stages.count(m) == 1);
        if (m->layout.as<StoryLibLayout>()) story = m;
    }
    EXPECT_EQ(stages.size(), (size_t)KT_STAGE_OVERLAYS);
    ASSERT_NE(story, nullptr);
    overlay("ENEMY1.COM", &enemy1_module);
    place();
    KtChild r = kt_run_child([&] {
        cpu->module = story;
        cpu->si = kt_host_record(0);
        call(enemylib_init_object);
    });
    EXPECT_NE(r.exit_code, 0);
    EXPECT_NE(r.err.find(std::string(story->name) + ": the enemy library runs in a program that is no stage overlay"),
              std::string::npos)
        << r.err;
}

}  // namespace

#undef KT_LIST
#undef KT_LIST_EN
#undef KT_LIST_EN_ROW_
#undef KT_LIST_EN_ROW_both
#undef KT_LIST_EN_ROW_en
#undef KT_LIST_EN_ROW_enh
#undef KT_LIST_EN_ROW_ja
#undef KT_LIST_ROW_
#undef KT_LIST_ROW_both
#undef KT_LIST_ROW_en
#undef KT_LIST_ROW_enh
#undef KT_LIST_ROW_ja

}  // namespace stage_overlays_test
