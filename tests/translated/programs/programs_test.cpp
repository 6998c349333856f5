// The real list of translated programs and the code-file table.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "runtime/core/detect.h"
#include "runtime/core/registry.h"
#include "translated/programs/programs.h"

namespace programs_test {

// Checks the null-terminated program list and the code-file table against expected values written
// out here. The list tests gather the records into a vector through one helper, which keeps list
// order, so an index there is also an index into rt_all_modules. The other expectations rest on
// that order: the 33 Japanese programs come first, the 18 "en/" ones follow, and the code-file
// table runs in step with both. Adding, removing or moving a program therefore means changing the
// counts and the fixed indices too.
static std::vector<const ModuleDescriptor*> all() {
    std::vector<const ModuleDescriptor*> v;
    for (int i = 0; rt_all_modules[i]; i++) v.push_back(rt_all_modules[i]);
    return v;
}

TEST(AllModules, FiftyOneProgramsInTheirFixedOrder) {
    static const char* const order[] = {
        "BOOT.COM", "ONGCHK.COM", "VORNLOGO.EXE", "OP.COM", "DEVIRER.ERA", "PDR.COM",
        "PPSDRV.COM", "PMDB2.COM", "ENEMY10.COM", "ENEMY1.COM", "ENEMY2.COM", "ENEMY3.COM",
        "ENEMY4.COM", "ENEMY5.COM", "ENEMY6.COM", "ENEMY7.COM", "ENEMY8.COM", "ENEMY9.COM",
        "VIRURA.COM", "GRPGDC.COM", "JO.EXE", "MAGLOAD.COM", "STORY10.COM", "STORY1.COM",
        "STORY2.COM", "STORY3.COM", "STORY4.COM", "STORY5.COM", "STORY6.COM", "STORY7.COM",
        "STORY8.COM", "STORY9.COM", "VORADA.COM", "en/BOOT.COM", "en/OP.COM", "en/JO.EXE",
        "en/VIRURA.COM", "en/VORADA.COM", "en/STORY1.COM", "en/STORY2.COM", "en/STORY3.COM",
        "en/STORY4.COM", "en/STORY5.COM", "en/STORY6.COM", "en/STORY7.COM", "en/STORY8.COM",
        "en/STORY9.COM", "en/STORY10.COM", "en/ENEMY4.COM", "en/ENEMY9.COM", "en/ENEMY10.COM",
    };
    std::vector<const ModuleDescriptor*> mods = all();
    // Stops the test on a wrong count, since the loop below indexes all 51 places.
    ASSERT_EQ(mods.size(), 51u);
    for (int i = 0; i < 51; i++) EXPECT_STREQ(mods[i]->name, order[i]) << i;
    // The names above are only text; the two ends are also compared by address, which ties them to
    // the actual record objects.
    EXPECT_EQ(mods[0], &boot_module);
    EXPECT_EQ(mods[50], &en_enemy10_module);
}

TEST(AllModules, LoadOffsetsAndSignatureMasks) {
    for (const ModuleDescriptor* m : all()) {
        SCOPED_TRACE(m->name);
        // English programs are held to the same expectations as their Japanese namesakes:
        // "en/STORY4.COM" is judged as "STORY4.COM".
        std::string base = strncmp(m->name, "en/", 3) == 0 ? m->name + 3 : m->name;
        bool exec = base == "BOOT.COM" || base == "ONGCHK.COM" || base == "OP.COM" ||
                    base == "PDR.COM" || base == "PPSDRV.COM" || base == "PMDB2.COM";
        EXPECT_EQ(m->load_offset, exec ? 0x100 : 0);
        uint32_t mask = 0xFFFFFFFF;
        // The prefix takes in ENEMY1 to ENEMY10; this mask has bits 10 to 21 clear.
        if (base.compare(0, 5, "ENEMY") == 0) mask = 0xFFC003FF;
        if (base.compare(0, 5, "STORY") == 0)
            mask = base == "STORY4.COM" || base == "STORY9.COM" ? 0xFFFFFFFC : 0xFFFFFFF0;
        if (base == "PMDB2.COM") mask = 0xFFFEFFFF;
        EXPECT_EQ(m->signature_mask, mask);
        ASSERT_NE(m->entries, nullptr);
    }
}

TEST(AllModules, EnglishProgramsShareTheSignaturesOfTheirJapaneseOnes) {
    std::vector<const ModuleDescriptor*> mods = all();
    for (const ModuleDescriptor* en : mods) {
        if (strncmp(en->name, "en/", 3) != 0) continue;
        const ModuleDescriptor* ja = nullptr;
        // An exact match on the name after "en/", so "en/STORY1.COM" finds "STORY1.COM" and not
        // "STORY10.COM".
        for (const ModuleDescriptor* m : mods)
            if (strcmp(m->name, en->name + 3) == 0) ja = m;
        ASSERT_NE(ja, nullptr) << en->name;
        EXPECT_EQ(en->signature, ja->signature) << en->name;
        EXPECT_EQ(en->signature_mask, ja->signature_mask) << en->name;
        EXPECT_EQ(en->load_offset, ja->load_offset) << en->name;
    }
    // Among the Japanese programs every signature is its own.
    for (size_t i = 0; i < 33; i++)
        for (size_t k = i + 1; k < 33; k++)
            EXPECT_NE(mods[i]->signature, mods[k]->signature) << mods[i]->name << mods[k]->name;
}

TEST(CodeFiles, OneRowPerProgramInListOrder) {
    const CodeFile* rt_code_files = rt_all_code_files();
    int rows = 0;
    while (rt_code_files[rows].module) rows++;
    ASSERT_EQ(rows, 51);
    for (int i = 0; i < 51; i++) {
        const CodeFile& f = rt_code_files[i];
        SCOPED_TRACE(f.module->name);
        EXPECT_EQ(f.module, rt_all_modules[i]);
        // Both builds' rows carry the same bare file name, "JO.EXE" for rows 20 and 35, so the
        // name alone can't tell them apart.
        const char* file = strncmp(f.module->name, "en/", 3) == 0 ? f.module->name + 3 : f.module->name;
        EXPECT_STREQ(f.file_name, file);
        // Comparing with the earlier rows only still covers every pair once.
        for (int k = 0; k < i; k++) EXPECT_NE(f.file_hash, rt_code_files[k].file_hash);
    }
    EXPECT_EQ(rt_code_files[0].file_hash, 0xa88d18b59788067eull);
    EXPECT_EQ(rt_code_files[20].file_hash, 0x79af906d79ba33a0ull);  // JO.EXE
    EXPECT_EQ(rt_code_files[35].file_hash, 0x61d728af376f686aull);  // en/JO.EXE
    EXPECT_EQ(rt_code_files[50].file_hash, 0x1f3a9958800e4264ull);  // en/ENEMY10.COM
}

}  // namespace programs_test
