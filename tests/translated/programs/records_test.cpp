// Every record of the list of programs: what makes each one its own within
// its build, how an English record stands to its Japanese parent, and where
// its entry rows lie.
#include <gtest/gtest.h>
#include <string.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/detect.h"
#include "runtime/core/entries.h"
#include "runtime/core/registry.h"
#include "translated/ja/boot/boot_entries.h"
#include "translated/ja/devirer/devirer_entries.h"
#include "translated/ja/enemy1/enemy1_entries.h"
#include "translated/ja/enemy2/enemy2_entries.h"
#include "translated/ja/enemy3/enemy3_entries.h"
#include "translated/ja/enemy4/enemy4_entries.h"
#include "translated/ja/enemy5/enemy5_entries.h"
#include "translated/ja/enemy6/enemy6_entries.h"
#include "translated/ja/enemy7/enemy7_entries.h"
#include "translated/ja/enemy8/enemy8_entries.h"
#include "translated/ja/enemy9/enemy9_entries.h"
#include "translated/ja/enemy10/enemy10_entries.h"
#include "translated/ja/grpgdc/grpgdc_entries.h"
#include "translated/ja/jo/jo.h"
#include "translated/ja/jo/jo_entries.h"
#include "translated/ja/magload/magload_entries.h"
#include "translated/ja/ongchk/ongchk_entries.h"
#include "translated/ja/op/op_entries.h"
#include "translated/ja/pdr/pdr_entries.h"
#include "translated/ja/pmdb2/pmdb2_entries.h"
#include "translated/ja/ppsdrv/ppsdrv_entries.h"
#include "translated/ja/story1/story1_entries.h"
#include "translated/ja/story10/story10_entries.h"
#include "translated/ja/story2/story2_entries.h"
#include "translated/ja/story3/story3_entries.h"
#include "translated/ja/story4/story4_entries.h"
#include "translated/ja/story5/story5_entries.h"
#include "translated/ja/story6/story6_entries.h"
#include "translated/ja/story7/story7_entries.h"
#include "translated/ja/story8/story8_entries.h"
#include "translated/ja/story9/story9_entries.h"
#include "translated/ja/virura/virura_entries.h"
#include "translated/ja/vorada/vorada_entries.h"
#include "translated/ja/vornlogo/vornlogo_entries.h"
#include "translated/modules/enemylib/enemylib_entries.h"
#include "translated/programs/programs.h"

namespace records_test {

namespace {

std::vector<const ModuleDescriptor*> records(bool english) {
    std::vector<const ModuleDescriptor*> v;
    for (int i = 0; rt_all_modules[i]; i++)
        if ((rt_all_modules[i]->parent != nullptr) == english) v.push_back(rt_all_modules[i]);
    return v;
}

std::vector<std::pair<uint16_t, uint16_t>> offsets(const ModuleDescriptor* m) {
    std::vector<std::pair<uint16_t, uint16_t>> v;
    for (const ModuleEntry* e = m->entries; e->func; e++) v.push_back({e->seg, e->off});
    return v;
}

// One row of an entry list as written: its address, its role name (_ for
// none) and which builds have it (both, en, ja or enh).
struct RoleRow {
    uint16_t seg, off;
    const char* role;
    const char* kind;
};
#define KT_ROLE_STR_(x) #x
#define KT_ROLE_STR(x) KT_ROLE_STR_(x)
#define KT_ROLE_ROW_(p, seg, off, name, role, hash, len, ...) \
    RoleRow{seg, off, #role, KT_ROLE_STR(RT_ENTRY_KIND(__VA_ARGS__))},
#define KT_ROLE_ROWS(LIST) std::vector<RoleRow>{LIST(KT_ROLE_ROW_, ~)}
// The enemy library's own list (offset, name, role, hash, length): one
// segment, every row in both builds.
#define KT_LIBRARY_ROLE_ROW_(off, name, role, hash, len) RoleRow{0, off, #role, "both"},
#define KT_LIBRARY_ROLE_ROWS(LIST) std::vector<RoleRow>{LIST(KT_LIBRARY_ROLE_ROW_)}

bool listed(const ModuleDescriptor* m) {
    for (int i = 0; rt_all_modules[i]; i++)
        if (rt_all_modules[i] == m) return true;
    return false;
}

}  // namespace

TEST(ProgramRecords, NamesFilesHashesAndSignaturesAreEachBuildsOwn) {
    for (bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        std::vector<const ModuleDescriptor*> build = records(english);
        ASSERT_EQ(build.size(), english ? 18u : 33u);
        std::set<std::string> names, files;
        std::set<uint64_t> hashes, signatures;
        for (const ModuleDescriptor* m : build) {
            SCOPED_TRACE(m->name);
            EXPECT_EQ(strncmp(m->name, "en/", 3) == 0, english);
            EXPECT_TRUE(names.insert(m->name).second);
            EXPECT_TRUE(files.insert(rt_module_file_name(m)).second);
            EXPECT_NE(m->file_hash, 0u);
            EXPECT_TRUE(hashes.insert(m->file_hash).second);
            EXPECT_TRUE(signatures.insert(m->signature).second);
        }
    }
    // No code file of one build is taken for the other's.
    std::set<uint64_t> all;
    for (int i = 0; rt_all_modules[i]; i++) EXPECT_TRUE(all.insert(rt_all_modules[i]->file_hash).second);
}

// The English build's entries lie where the Japanese program's do, but for
// the addresses only the English code has: OP.COM's two inside its main
// routine, STORY2.COM's two and ENEMY10.COM's one.
TEST(ProgramRecords, EachEnglishRecordStandsOnItsJapaneseParent) {
    struct Extra {
        const char* name;
        std::vector<uint16_t> offsets;
    } extras[] = {{"OP.COM", {0x013E, 0x01E0}}, {"STORY2.COM", {0x0920, 0x0D2E}}, {"ENEMY10.COM", {0x01BB}}};
    for (const ModuleDescriptor* en : records(true)) {
        SCOPED_TRACE(en->name);
        const ModuleDescriptor* ja = en->parent;
        ASSERT_TRUE(listed(ja));
        EXPECT_EQ(ja->parent, nullptr);
        EXPECT_EQ(std::string("en/") + ja->name, en->name);
        EXPECT_EQ(en->load_offset, ja->load_offset);
        EXPECT_EQ(en->signature, ja->signature);
        EXPECT_EQ(en->signature_mask, ja->signature_mask);
        EXPECT_NE(en->file_hash, ja->file_hash);
        // Its own build record where the program has one; the library's
        // values at the same offsets.
        EXPECT_EQ(en->build != nullptr, ja->build != nullptr);
        if (ja->build) {
            EXPECT_NE(en->build, ja->build);
        }
        EXPECT_EQ(en->layout, ja->layout);
        std::vector<std::pair<uint16_t, uint16_t>> expected = offsets(ja);
        for (const Extra& x : extras)
            if (strcmp(x.name, ja->name) == 0)
                for (uint16_t off : x.offsets) expected.push_back({0, off});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(offsets(en), expected);
    }
}

// Shared code reads the build record from the running program's record.
TEST(ProgramRecords, TheRunningRecordGivesTheBuildRecord) {
    CpuState cpu = {};
    int with_build = 0;
    for (const ModuleDescriptor* en : records(true)) {
        if (!en->parent->build) continue;
        SCOPED_TRACE(en->name);
        with_build++;
        cpu.module = en;
        EXPECT_EQ(rt_program_build(&cpu, en->parent), en->build);
        cpu.module = en->parent;
        EXPECT_EQ(rt_program_build(&cpu, en->parent), en->parent->build);
    }
    EXPECT_EQ(with_build, 13);  // the main program, the driver, the scene overlay, ten stories
}

// Rows in address order, each inside the program's code: from the load
// offset on, and within the area the main program reads an overlay into
// (else one segment).
TEST(ProgramRecords, EveryEntryRowLiesInsideItsProgram) {
    const uint32_t enemy_area = (JO_SEG_DRIVER_AREA - JO_SEG_ENEMY_AREA) * 16u;
    const uint32_t driver_area = (JO_SEG_STORY_AREA - JO_SEG_DRIVER_AREA) * 16u;
    const uint32_t story_area = (JO_SEG_END - JO_SEG_STORY_AREA) * 16u;
    for (int i = 0; rt_all_modules[i]; i++) {
        const ModuleDescriptor* m = rt_all_modules[i];
        SCOPED_TRACE(m->name);
        std::string file = rt_module_file_name(m);
        uint32_t end = m->load_offset + 0x10000u;
        if (file.compare(0, 5, "ENEMY") == 0 || file == "VORADA.COM") end = enemy_area;
        if (file == "VIRURA.COM" || file == "GRPGDC.COM" || file == "MAGLOAD.COM") end = driver_area;
        if (file.compare(0, 5, "STORY") == 0) end = story_area;
        if (file == "JO.EXE") end = JO_SEG_ENEMY_AREA * 16u;
        int rows = 0;
        for (const ModuleEntry* e = m->entries; e->func; e++, rows++) {
            uint32_t at = e->seg * 16u + e->off;
            SCOPED_TRACE(testing::Message() << std::hex << e->seg << ":" << e->off);
            if (rows) {
                EXPECT_LT(std::make_pair(e[-1].seg, e[-1].off), std::make_pair(e->seg, e->off));
            }
            EXPECT_GE(at, m->load_offset);
            unsigned len = e->code_len == RT_CODE_LEN_FROM_FILE ? 1 : e->code_len;
            EXPECT_LE(at + len, end);
        }
        EXPECT_GT(rows, 0);
    }
}

// A routine has one name beside its offset: no two rows of one build of a
// program carry the same role name, the rows that only one build has
// included.
TEST(ProgramRecords, EachRoleNameNamesOneRoutine) {
    struct List {
        const char* program;
        std::vector<RoleRow> rows;
    } lists[] = {
        {"boot", KT_ROLE_ROWS(BOOT_ENTRIES)},
        {"ongchk", KT_ROLE_ROWS(ONGCHK_ENTRIES)},
        {"pdr", KT_ROLE_ROWS(PDR_ENTRIES)},
        {"ppsdrv", KT_ROLE_ROWS(PPSDRV_ENTRIES)},
        {"pmdb2", KT_ROLE_ROWS(PMDB2_ENTRIES)},
        {"vornlogo", KT_ROLE_ROWS(VORNLOGO_ENTRIES)},
        {"op", KT_ROLE_ROWS(OP_ENTRIES)},
        {"magload", KT_ROLE_ROWS(MAGLOAD_ENTRIES)},
        {"grpgdc", KT_ROLE_ROWS(GRPGDC_ENTRIES)},
        {"jo", KT_ROLE_ROWS(JO_ENTRIES)},
        {"vorada", KT_ROLE_ROWS(VORADA_ENTRIES)},
        {"virura", KT_ROLE_ROWS(VIRURA_ENTRIES)},
        {"devirer", KT_ROLE_ROWS(DEVIRER_ENTRIES)},
        {"story1", KT_ROLE_ROWS(STORY1_ENTRIES)},
        {"story2", KT_ROLE_ROWS(STORY2_ENTRIES)},
        {"story3", KT_ROLE_ROWS(STORY3_ENTRIES)},
        {"story4", KT_ROLE_ROWS(STORY4_ENTRIES)},
        {"story5", KT_ROLE_ROWS(STORY5_ENTRIES)},
        {"story6", KT_ROLE_ROWS(STORY6_ENTRIES)},
        {"story7", KT_ROLE_ROWS(STORY7_ENTRIES)},
        {"story8", KT_ROLE_ROWS(STORY8_ENTRIES)},
        {"story9", KT_ROLE_ROWS(STORY9_ENTRIES)},
        {"story10", KT_ROLE_ROWS(STORY10_ENTRIES)},
        {"enemy1", KT_ROLE_ROWS(ENEMY1_ENTRIES)},
        {"enemy2", KT_ROLE_ROWS(ENEMY2_ENTRIES)},
        {"enemy3", KT_ROLE_ROWS(ENEMY3_ENTRIES)},
        {"enemy4", KT_ROLE_ROWS(ENEMY4_ENTRIES)},
        {"enemy5", KT_ROLE_ROWS(ENEMY5_ENTRIES)},
        {"enemy6", KT_ROLE_ROWS(ENEMY6_ENTRIES)},
        {"enemy7", KT_ROLE_ROWS(ENEMY7_ENTRIES)},
        {"enemy8", KT_ROLE_ROWS(ENEMY8_ENTRIES)},
        {"enemy9", KT_ROLE_ROWS(ENEMY9_ENTRIES)},
        {"enemy10", KT_ROLE_ROWS(ENEMY10_ENTRIES)},
        {"enemylib", KT_LIBRARY_ROLE_ROWS(ENEMYLIB_ENTRIES)},
    };
    for (const List& l : lists) {
        for (bool english : {false, true}) {
            SCOPED_TRACE(std::string(l.program) + (english ? " English" : " Japanese"));
            std::set<std::string> roles;
            for (const RoleRow& r : l.rows) {
                if (strcmp(r.kind, english ? "ja" : "en") == 0) continue;
                ASSERT_TRUE(strcmp(r.kind, "both") == 0 || strcmp(r.kind, "enh") == 0 ||
                            strcmp(r.kind, english ? "en" : "ja") == 0)
                    << r.kind;
                if (strcmp(r.role, "_") == 0) continue;
                EXPECT_TRUE(roles.insert(r.role).second)
                    << r.role << " at " << std::hex << r.seg << ":" << r.off;
            }
        }
    }
}

#undef KT_LIBRARY_ROLE_ROWS
#undef KT_LIBRARY_ROLE_ROW_
#undef KT_ROLE_ROWS
#undef KT_ROLE_ROW_
#undef KT_ROLE_STR
#undef KT_ROLE_STR_

}  // namespace records_test
