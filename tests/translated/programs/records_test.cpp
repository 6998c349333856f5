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
#include "runtime/core/registry.h"
#include "translated/ja/jo/jo.h"
#include "translated/programs/programs.h"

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
        if (ja->build) EXPECT_NE(en->build, ja->build);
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
            if (rows) EXPECT_LT(std::make_pair(e[-1].seg, e[-1].off), std::make_pair(e->seg, e->off));
            EXPECT_GE(at, m->load_offset);
            unsigned len = e->code_len == RT_CODE_LEN_FROM_FILE ? 1 : e->code_len;
            EXPECT_LE(at + len, end);
        }
        EXPECT_GT(rows, 0);
    }
}
