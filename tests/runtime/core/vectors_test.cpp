// The processor test vectors (8086, and the 80186 additions captured on an
// 80286) through the interpreter, file by file, and the skip rules that say
// where this system's definition differs from the processors'.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/kt.h"
#include "tests/support/vectors/vectors.h"

namespace vectors_test {

namespace {

// Lists the vector files of both folders as full paths. A folder that cannot be opened is passed
// over, so a tree without vectors gives an empty list, which the tests below treat as a skip. The
// list is sorted because readdir promises no order.
std::vector<std::string> vector_files() {
    std::vector<std::string> files;
    for (const char* sub : {"8086", "80286"}) {
        std::string dir = std::string(kt_shared_dir) + "/vectors/" + sub;
        DIR* d = opendir(dir.c_str());
        if (!d) continue;
        while (dirent* e = readdir(d)) {
            std::string n = e->d_name;
            // ".json.gz" has 8 characters, so the length check keeps n.size() - 8 from wrapping
            // below zero and drops a file with nothing before the suffix.
            if (n.size() > 8 && n.compare(n.size() - 8, 8, ".json.gz") == 0) files.push_back(dir + "/" + n);
        }
        closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct Vectors : ::testing::TestWithParam<std::string> {};

TEST_P(Vectors, EveryCasePassesOrFollowsASkipRule) {
    KtVectorResult r;
    ASSERT_TRUE(kt_vectors_run_file(GetParam(), &r)) << r.error;
    std::string failures;
    for (const KtVectorFailure& f : r.failures)
        failures += "case " + std::to_string(f.idx) + " (" + f.name + "): " + f.detail + "\n";
    EXPECT_EQ(r.failed, 0) << failures;
    // Without this a file that yields no cases would pass.
    EXPECT_GT(r.passed + r.skipped, 0);
}

// Builds the name gtest shows for one file. The folder is part of it so that equal opcode files of
// the two processors get different names, as gtest demands.
std::string file_test_name(const ::testing::TestParamInfo<std::string>& info) {
    // ".../8086/D2.4.json.gz" -> "i8086_D2_4"
    const std::string& p = info.param;
    size_t slash = p.find_last_of('/');
    size_t dir = p.find_last_of('/', slash - 1);
    // For "/v/8086/D2.4.json.gz" slash is 7 and dir is 2, which gives substr(3, 4) = "8086";
    // ".json" is found at 12, so 12 - 7 - 1 = 4 characters give "D2.4".
    std::string n = "i" + p.substr(dir + 1, slash - dir - 1) + "_" + p.substr(slash + 1, p.find(".json") - slash - 1);
    // gtest takes letters, digits and underscores in a name. The cast keeps isalnum defined for
    // bytes from 80h up.
    for (char& c : n)
        if (!isalnum((unsigned char)c)) c = '_';
    return n;
}

// The folders are read while the tests are registered, not when they run, so each file becomes a
// test of its own.
INSTANTIATE_TEST_SUITE_P(Files, Vectors, ::testing::ValuesIn(vector_files()), file_test_name);
// With no vector files the suite has no instance, which gtest would otherwise report as a failure.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Vectors);

TEST(VectorFiles, ArePresent) {
    // Absent vectors skip, but a partial set of 300 files or fewer fails.
    if (vector_files().empty()) GTEST_SKIP() << "no vectors under " << kt_shared_dir << "/vectors";
    EXPECT_GT(vector_files().size(), 300u);
}

// The skip rules stay narrow: over all files they take a small minority of
// the cases (a rule that grew too wide would hide real faults).
TEST(VectorFiles, SkipsAreASmallMinority) {
    std::vector<std::string> files = vector_files();
    if (files.empty()) GTEST_SKIP() << "no vectors under " << kt_shared_dir << "/vectors";
    long passed = 0, skipped = 0;
    for (const std::string& f : files) {
        KtVectorResult r;
        ASSERT_TRUE(kt_vectors_run_file(f, &r, 0)) << r.error;
        // Failed cases count as run here: this test measures the share of skips, and the tests per
        // file report the failures.
        passed += r.passed + r.failed;
        skipped += r.skipped;
    }
    // Skips must stay under one fifth. Of 100 cases, 19 skipped pass (95 < 100) and 20 do not (100
    // < 100 is false).
    EXPECT_LT(skipped * 5, passed + skipped) << skipped << " of " << passed + skipped << " skipped";
}

// Each rule applies only where the system's definition differs.
TEST(VectorRules, ApplyOnlyWhereTheSystemDiffers) {
    // Many rows come in pairs that differ in one input, to mark the edge of a rule. CL of 32 is
    // skipped for the 8086, which shifts by the full count, but not for the 80286, which masks it
    // to five bits. A changed SP and CS marks a DIV that faulted, yet alone skips nothing, as the
    // far call row shows.
    struct Case {
        const char* what;
        const char* arch;
        std::vector<unsigned> bytes;
        // In flags CF is 0x01, AF 0x10 and OF 0x0800.
        unsigned ax, cx, flags;
        bool sp_changed, cs_changed;
        bool skipped;
    } cases[] = {
        {"push sp 8086", "8086", {0x54}, 0, 0, 0, true, false, true},
        {"push bp", "8086", {0x55}, 0, 0, 0, true, false, false},
        {"push sp by FF /6", "8086", {0xFF, 0xF4}, 0, 0, 0, true, false, true},
        {"push [si] by FF /6", "8086", {0xFF, 0x34}, 0, 0, 0, true, false, false},
        {"shl al, cl 31", "8086", {0xD2, 0xE0}, 0, 31, 0, false, false, false},
        {"shl al, cl 32", "8086", {0xD2, 0xE0}, 0, 32, 0, false, false, true},
        {"shl al, cl 32 on 80286", "80286", {0xD2, 0xE0}, 0, 32, 0, false, false, false},
        {"shift /6", "8086", {0xD0, 0xF0}, 0, 0, 0, false, false, true},
        {"shift /4", "8086", {0xD0, 0xE0}, 0, 0, 0, false, false, false},
        {"shift /6 on 80286", "80286", {0xC0, 0xF0, 1}, 0, 0, 0, false, false, false},
        {"div that faulted", "8086", {0xF6, 0xF3}, 0, 0, 0, true, true, true},
        {"div that did not", "8086", {0xF6, 0xF3}, 0, 0, 0, false, false, false},
        {"rep idiv", "8086", {0xF3, 0xF6, 0xFB}, 0, 0, 0, false, false, true},
        {"rep idiv on 80286", "80286", {0xF3, 0xF6, 0xFB}, 0, 0, 0, false, false, false},
        {"rep div", "8086", {0xF3, 0xF6, 0xF3}, 0, 0, 0, false, false, false},
        {"into, OF clear", "8086", {0xCE}, 0, 0, 0, false, false, false},
        {"into, OF set", "8086", {0xCE}, 0, 0, 0x0800, true, true, true},
        {"int 21h", "8086", {0xCD, 0x21}, 0, 0, 0, true, true, true},
        {"lea from a register", "8086", {0x8D, 0xC0}, 0, 0, 0, false, false, true},
        {"lea from memory", "8086", {0x8D, 0x00}, 0, 0, 0, false, false, false},
        {"les from a register", "8086", {0xC4, 0xC0}, 0, 0, 0, false, false, true},
        {"call far from a register", "8086", {0xFF, 0xD8}, 0, 0, 0, true, true, true},
        {"call far from memory", "8086", {0xFF, 0x18}, 0, 0, 0, true, true, false},
        {"mov cs, ax", "8086", {0x8E, 0xC8}, 0, 0, 0, false, true, true},
        {"mov es, ax", "8086", {0x8E, 0xC0}, 0, 0, 0, false, false, false},
        {"80286 exception on a word at FFFFh", "80286", {0x6D}, 0, 0, 0, true, true, true},
        {"far call", "8086", {0x9A, 0, 0, 0, 0}, 0, 0, 0, true, true, false},
        {"daa 9Ah with AF", "8086", {0x27}, 0x9A, 0, 0x10, false, false, true},
        {"daa 9Ah without AF", "8086", {0x27}, 0x9A, 0, 0, false, false, false},
        {"daa 9Ah with AF and CF", "8086", {0x27}, 0x9A, 0, 0x11, false, false, false},
        {"das 03h with AF", "8086", {0x2F}, 0x03, 0, 0x10, false, false, true},
        {"das 13h with AF", "8086", {0x2F}, 0x13, 0, 0x10, false, false, false},
        {"80186 opcode as 8086 alias", "8086", {0x68, 0, 0}, 0, 0, 0, true, false, true},
        {"push imm on 80286", "80286", {0x68, 0, 0}, 0, 0, 0, true, false, false},
        {"esc", "8086", {0xD8, 0xC0}, 0, 0, 0, false, false, true},
        {"ff /7", "8086", {0xFF, 0xF8}, 0, 0, 0, false, false, true},
    };
    for (const Case& c : cases) {
        KtVectorCase vc;
        vc.arch = c.arch;
        vc.bytes = c.bytes;
        vc.ax = c.ax;
        vc.cx = c.cx;
        vc.flags = c.flags;
        vc.final_sp_changed = c.sp_changed;
        vc.final_cs_changed = c.cs_changed;
        vc.addresses_alias = false;
        const char* why = kt_vector_skip_reason(vc);
        // Compares whether a rule applied, not which one; the reason is only printed.
        EXPECT_EQ(why != nullptr, c.skipped) << c.what << ": " << (why ? why : "not skipped");
    }
}

}  // namespace

}  // namespace vectors_test
