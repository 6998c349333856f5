// The game check. GameCheck.*: the check of the user's game named by
// KESTO_GAME (skipped without it; scripts/check-game.sh runs them), the
// report written to KESTO_GAME_REPORT (else game-check.txt in the working
// folder) and printed. CheckGame.*: the check itself, on the synthetic game
// of each build with its program files assembled from the listings (each
// listing's own bytes at their offsets, its segment words relocated, the
// rest as the synthetic game's; the opening's picture decoder packed as the
// game stores it), and then with one byte changed in a routine of a stage
// overlay, the main program, a graphics driver, a story overlay and the
// packed decoder.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "runtime/core/detect.h"
#include "runtime/core/insn_length.h"
#include "runtime/core/registry.h"
#include "runtime/dos/exepack.h"
#include "tests/check/check_game.h"
#include "tests/support/kt.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_game.h"
#include "tests/support/kt_op.h"
#include "translated/programs/programs.h"

// The checkout's folder (tests/CMakeLists.txt generates it beside kt_shared_dir).
extern const char kt_source_dir[];

namespace check_game_test {

namespace {

// ---------------------------------------------------------------------------
// The user's game.

const KtCheckReport& user_report() {
    static std::unique_ptr<KtCheckReport> done;
    if (done) return *done;
    const char* report = getenv("KESTO_GAME_REPORT");
    KtCheckSettings s;
    s.game = getenv("KESTO_GAME");
    s.table = rt_all_code_files();
    s.runners = kt_check_runners();
    s.jobs = kt_check_processors();
    s.work = kt_new_dir("game-check");
    s.report_path = report && *report ? report : "game-check.txt";
    done.reset(new KtCheckReport(kt_check_game(s)));
    fputs(done->text.c_str(), stdout);
    printf("The report is in %s\n", s.report_path.c_str());
    return *done;
}

#define KT_NEEDS_GAME()                                                               \
    do {                                                                              \
        const char* g = getenv("KESTO_GAME");                                         \
        if (!g || !*g) GTEST_SKIP() << "KESTO_GAME does not name the game's files"; \
    } while (0)

TEST(GameCheck, EveryCodeFileBelongsToAKnownBuild) {
    KT_NEEDS_GAME();
    const KtCheckReport& r = user_report();
    EXPECT_FALSE(r.build.empty());
    for (const std::string& p : r.problems) ADD_FAILURE() << p;
}

TEST(GameCheck, ListingsHoldTheFilesBytes) {
    KT_NEEDS_GAME();
    const KtCheckReport& r = user_report();
    EXPECT_GT(r.same + r.differ, 0);
    for (const KtCheckRoutine& t : r.routines)
        if (!t.bytes.empty() && t.bytes != "same") ADD_FAILURE() << t.program << " " << std::hex << t.entry << "h: " << t.bytes;
}

TEST(GameCheck, StatedCodeHashesMatchTheFiles) {
    KT_NEEDS_GAME();
    EXPECT_EQ(user_report().hashes_differ, 0) << "the report names the entries";
}

TEST(GameCheck, TranslationsAgreeWithTheFilesCode) {
    KT_NEEDS_GAME();
    const KtCheckReport& r = user_report();
    for (const KtCheckRoutine& t : r.routines)
        if (!t.run.empty() && t.run != "agrees") ADD_FAILURE() << t.program << " " << std::hex << t.entry << "h: " << t.run;
}

// ---------------------------------------------------------------------------
// The check on the assembled synthetic game.

// The file position of program offset `at` (an MZ file's image after its header).
size_t file_pos(const KtGameFile& f, uint32_t at) {
    const KtBytes& d = f.data;
    size_t header = d.size() >= 28 && d[0] == 'M' && d[1] == 'Z' ? (size_t)(d[8] | d[9] << 8) * 16 : 0;
    return header + at - f.real->load_offset;
}

// Every listing the check holds against the files: the registry's and the
// test programs' own (gathered once per process).
const std::vector<KtCheckAssembled>& listings() {
    static std::unique_ptr<std::vector<KtCheckAssembled>> done;
    if (done) return *done;
    std::vector<std::string> problems;
    done.reset(new std::vector<KtCheckAssembled>(
        kt_check_gather_listings(kt_check_runners(), kt_new_dir("listings"), kt_check_processors(), &problems)));
    for (const std::string& p : problems) ADD_FAILURE() << p;
    return *done;
}

// The program offsets of the segment words in the listings of `program`
// that hold segments: the words that move with the load segment.
std::vector<uint32_t> segment_words(const std::string& program) {
    std::vector<uint32_t> at;
    const std::vector<KtCheckListing>& rows = kt_check_listings();
    for (size_t r = 0; r < rows.size(); r++) {
        if (rows[r].program != program) continue;
        std::vector<uint32_t> words = kt_check_segment_words(r);
        at.insert(at.end(), words.begin(), words.end());
    }
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
}

// An MZ file with relocation rows for the image offsets `at` besides its
// own (none twice), its header grown to hold them.
KtBytes with_relocations(const KtBytes& f, const std::vector<uint32_t>& at) {
    auto rd = [&f](size_t o) { return (uint16_t)(f[o] | f[o + 1] << 8); };
    size_t header = (size_t)rd(8) * 16, count = rd(6), table = rd(0x18);
    size_t total = (size_t)rd(4) * 512 - (rd(2) ? 512 - rd(2) : 0);
    std::vector<uint16_t> rows;  // offset, segment
    std::set<uint32_t> known;
    for (size_t i = 0; i < count; i++) {
        rows.push_back(rd(table + 4 * i));
        rows.push_back(rd(table + 4 * i + 2));
        known.insert((uint32_t)rows[rows.size() - 1] * 16 + rows[rows.size() - 2]);
    }
    for (uint32_t a : at) {
        if (known.count(a)) continue;
        rows.push_back((uint16_t)(a & 15));
        rows.push_back((uint16_t)(a >> 4));
    }
    size_t grown = (0x1C + 2 * rows.size() + 15) / 16 * 16;
    KtBytes out(f.begin(), f.begin() + 0x1C);
    for (uint16_t w : rows) {
        out.push_back((uint8_t)w);
        out.push_back((uint8_t)(w >> 8));
    }
    out.resize(grown, 0);
    out.insert(out.end(), f.begin() + (long)header, f.end());
    auto wr = [&out](size_t o, size_t v) {
        out[o] = (uint8_t)v;
        out[o + 1] = (uint8_t)(v >> 8);
    };
    total = total - header + grown;
    wr(2, total % 512);
    wr(4, (total + 511) / 512);
    wr(6, rows.size() / 2);
    wr(8, grown / 16);
    wr(0x18, 0x1C);
    return out;
}

struct Assembled {
    std::vector<KtGameFile> files;
    std::vector<CodeFile> table;
};

// The image bytes of a program file that the game stores packed ("LZ",
// 1Ah), unpacked; false for a file stored as it runs.
bool unpacked(const KtBytes& file, KtBytes* out) {
    out->assign(RT_CODE_FILE_BUFFER, 0);
    int32_t n = rt_unpack_code_file(file.data(), (int32_t)file.size(), out->data(), (int32_t)out->size());
    if (n < 0) return false;
    out->resize((size_t)n);
    return true;
}

// Byte `at` (a program offset) of a program file set by fn, a packed file
// unpacked for it and packed again.
void change_byte(KtGameFile& f, uint32_t at, const std::function<void(uint8_t&)>& fn) {
    KtBytes plain;
    if (!unpacked(f.data, &plain)) {
        size_t pos = file_pos(f, at);
        if (pos >= f.data.size()) f.data.resize(pos + 1);
        fn(f.data[pos]);
        return;
    }
    size_t pos = at - f.real->load_offset;
    if (pos >= plain.size()) plain.resize(pos + 1);
    fn(plain[pos]);
    f.data = kt_lzss_pack(plain);
}

// The game of `build` with every listing in its program's file: each
// listing's own bytes at their offsets, the segment words relocated.
const Assembled& assembled(KtGameBuild build) {
    static std::unique_ptr<Assembled> done[2];
    if (done[build]) return *done[build];
    done[build].reset(new Assembled);
    Assembled& a = *done[build];
    a.files = kt_game_files(build);
    // The opening's picture decoder, which the synthetic game holds as a
    // data file: here a program of the check, packed as the game stores it.
    for (KtGameFile& f : a.files)
        if (f.name == kt_op_decoder_file) {
            KtBytes plain;
            EXPECT_TRUE(unpacked(f.data, &plain));
            f.real = &devirer_module;
        }
    const std::vector<KtCheckAssembled>& rows = listings();
    for (KtGameFile& f : a.files) {
        if (!f.real) continue;
        std::vector<uint32_t> words = segment_words(f.real->name);
        bool mz = f.data.size() >= 28 && f.data[0] == 'M' && f.data[1] == 'Z';
        if (mz && !words.empty()) {
            EXPECT_FALSE(exepack_detect(f.data.data(), f.data.size())) << f.name;
            f.data = with_relocations(f.data, words);
        }
        for (const KtCheckAssembled& r : rows) {
            if (r.program != f.real->name) continue;
            const KtCheckBytes& b = r.bytes;
            EXPECT_EQ(b.error, "") << r.program << " " << r.what;
            KtBytes plain;
            bool packed = unpacked(f.data, &plain);
            for (size_t k = 0; k < b.bytes.size(); k++) {
                if (!b.held[k] || b.origin + k < f.real->load_offset) continue;
                size_t at = packed ? b.origin + k - f.real->load_offset : file_pos(f, (uint32_t)(b.origin + k));
                KtBytes& image = packed ? plain : f.data;
                if (at >= image.size()) image.resize(at + 1);
                image[at] = b.bytes[k];
            }
            if (packed) f.data = kt_lzss_pack(plain);
        }
    }
    for (const KtGameFile& f : a.files)
        if (f.real) a.table.push_back({f.real, f.name.c_str(), rt_fnv1a(f.data.data(), f.data.size())});
    a.table.push_back({nullptr, nullptr, 0});
    return a;
}

void write_game(const std::string& dir, const std::vector<KtGameFile>& files) {
    for (const KtGameFile& f : files) kt_write_file(dir + "/" + f.name, f.data);
}

KtCheckReport check(const std::string& name, const std::vector<KtGameFile>& files, const std::vector<CodeFile>& table,
                    const std::vector<std::string>& runners, const std::map<std::string, std::string>& only = {}) {
    KtCheckSettings s;
    s.game = kt_new_dir(name);
    write_game(s.game, files);
    s.table = table.data();
    s.runners = runners;
    s.only = only;
    s.jobs = kt_check_processors();
    s.work = kt_new_dir(name + "-work");
    s.report_path = s.work + "/report.txt";
    s.listings = &listings();
    return kt_check_game(s);
}

// The programs that a generated differential check runs: those of the
// suites' rows of the generated suites (kt_check_runners.cpp).
std::vector<std::string> generated_programs() {
    std::vector<std::string> out;
    for (const KtCheckSuiteRow* row = kt_check_suite_rows; row->runner; row++) {
        if (strncmp(row->suite, "Generated/", 10) != 0) continue;
        for (const char* p = row->programs; *p;) {
            size_t n = strcspn(p, " ");
            if (n) out.emplace_back(p, n);
            p += n;
            while (*p == ' ') p++;
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Whether only the generated suites run the routine's cases.
bool generated_only(const KtCheckRoutine& t) {
    if (t.tests.empty()) return false;
    for (const auto& p : t.tests)
        for (const std::string& test : p.second)
            if (test.rfind("Generated/", 0) != 0) return false;
    return true;
}

// The kinds of program the changed bytes go into.
struct Kind {
    const char* what;
    const char* part;  // in the module name
    const char* other;  // or this (null: none)
    bool of(const std::string& program) const {
        return program.find(part) != std::string::npos || (other && program.find(other) != std::string::npos);
    }
};
const Kind KINDS[] = {{"a stage overlay", "ENEMY", nullptr},
                      {"the main program", "JO.EXE", nullptr},
                      {"a graphics driver", "VIRURA.COM", "GRPGDC.COM"},
                      {"a story overlay", "STORY", nullptr}};

void expect_changes_named(KtGameBuild build, const KtCheckReport& clean);

// The check of the assembled game of `build`, then of the same game with a
// byte changed in a routine of each kind (each check runs the test
// programs' cases anew).
void expect_assembled_game_checked(KtGameBuild build, const char* name) {
    const KtCheckReport r = check("assembled", assembled(build).files, assembled(build).table, kt_check_runners());
    EXPECT_EQ(r.build, name);
    for (const std::string& p : r.problems) ADD_FAILURE() << p;
    EXPECT_EQ(r.differ, 0);
    EXPECT_EQ(r.disagree, 0);
    EXPECT_GT(r.agree, 0);
    // The synthetic files hold stand-ins where no listing holds the code:
    // there the stated hashes cannot match, wherever a listing holds the
    // entry's bytes they must.
    EXPECT_EQ(r.hashes_differ_listed, 0);
    EXPECT_GT(r.hashes_match, 0);
    for (const KtCheckRoutine& t : r.routines) {
        if (!t.bytes.empty()) {
            EXPECT_EQ(t.bytes, "same") << t.program << " " << std::hex << t.entry;
        }
        if (!t.run.empty()) {
            EXPECT_EQ(t.run, "agrees") << t.program << " " << std::hex << t.entry;
        }
    }
    // Every kind of program has routines whose bytes and runs were checked.
    for (const Kind& k : KINDS) {
        int both = 0;
        for (const KtCheckRoutine& t : r.routines)
            if (k.of(t.program) && t.bytes == "same" && t.run == "agrees") both++;
        EXPECT_GT(both, 0) << k.what;
    }
    // Of a program that a generated check runs, every routine whose bytes
    // a listing holds ran on the file's bytes, or its table names why it is
    // not run alone, which the report gives.
    for (const std::string& program : generated_programs()) {
        for (const KtCheckRoutine& t : r.routines) {
            if (t.program != program || t.bytes.empty() || !t.run.empty()) continue;
            if (t.alone.empty()) {
                ADD_FAILURE() << program << " " << std::hex << t.entry
                              << "h: its bytes are a listing's, but no case ran it and its table names no reason";
                continue;
            }
            char name[16];
            snprintf(name, sizeof name, " %04Xh", t.entry);
            EXPECT_NE(r.text.find(program + name + ": bytes same; not run alone: " + t.alone), std::string::npos)
                << program << name;
        }
    }
    // The picture decoder, stored packed, is held unpacked as the opening
    // runs it: its first instruction the same, its stated hash matching.
    const KtCheckRoutine* decoder = r.routine("DEVIRER.ERA", 0);
    EXPECT_TRUE(decoder && decoder->bytes == "same") << (decoder ? decoder->bytes : "no row");
    EXPECT_EQ(r.text.find("DEVIRER.ERA 0000h: the stated code hash differs"), std::string::npos);
    EXPECT_NE(r.text.find(" 0 differ, 0 runs disagree"), std::string::npos);
    if (::testing::Test::HasFailure()) {
        fputs(r.text.c_str(), stdout);
    } else {
        // The time each test program took, and the summary.
        for (size_t at = 0; (at = r.text.find("ran the cases", at)) != std::string::npos; at++)
            fputs(r.text.substr(at, r.text.find('\n', at) - at + 1).c_str(), stdout);
        fputs(r.text.substr(r.text.rfind("\ncheck:") + 1).c_str(), stdout);
    }
    expect_changes_named(build, r);
}

TEST(CheckGame, AssembledGameAgreesAndAChangedByteIsNamedWhereItLies) {
    expect_assembled_game_checked(KT_GAME_ENGLISH, "English");
}

TEST(CheckGame, JapaneseAssembledGameAgreesAndAChangedByteIsNamedWhereItLies) {
    expect_assembled_game_checked(KT_GAME_JAPANESE, "Japanese");
}

// A routine of the kind whose bytes are the same and whose run agrees, with
// a MOV of an immediate (not a segment) to a register among its first
// instructions before any conditional jump: the offset of the immediate's
// (low) byte. Of those the one that the fewest tests run (the first of
// equals), as the changed game runs only them.
struct Change {
    std::string program;
    uint16_t entry;
    uint32_t at;
    std::map<std::string, std::set<std::string>> tests;  // the test programs and tests whose cases run it
};

size_t test_count(const Change& c) {
    size_t n = 0;
    for (const auto& t : c.tests) n += t.second.size();
    return n;
}

bool pick_change(KtGameBuild build, const KtCheckReport& r, const std::function<bool(const KtCheckRoutine&)>& of,
                 Change* out) {
    const Assembled& a = assembled(build);
    bool found = false;
    for (const KtCheckRoutine& t : r.routines) {
        if (!of(t) || t.bytes != "same" || t.run != "agrees") continue;
        const KtGameFile* f = nullptr;
        for (const KtGameFile& g : a.files)
            if (g.real && t.program == g.real->name) f = &g;
        if (!f) continue;
        // A segment word is not the program's own value: the loader sets it.
        const std::vector<uint32_t> words = segment_words(t.program);
        // Within the routine: up to the next entry.
        uint32_t next = 0x100000;
        for (const KtCheckRoutine& u : r.routines)
            if (u.program == t.program && u.entry > t.entry && u.entry < next) next = u.entry;
        uint32_t at = t.entry;
        for (int n = 0; n < 12 && at < next; n++) {
            size_t pos = file_pos(*f, at);
            if (pos + 16 > f->data.size()) break;
            const uint8_t* code = &f->data[pos];
            unsigned len = rt_insn_length(code, 16, nullptr);
            int ends = 0;
            rt_insn_length(code, 16, &ends);
            if (code[0] >= 0xB0 && code[0] <= 0xBF && at + 2 <= next &&
                !std::binary_search(words.begin(), words.end(), at + 1)) {
                Change c = {t.program, t.entry, at + 1, t.tests};
                if (!found || test_count(c) < test_count(*out)) *out = c;
                found = true;
                break;
            }
            if (!len || ends || (code[0] >= 0x70 && code[0] <= 0x7F) || (code[0] >= 0xE0 && code[0] <= 0xE3)) break;
            at += len;
        }
    }
    return found;
}

// The assembled game with one byte changed in a routine of each kind that
// `clean` found the same and agreeing: the report names that routine with
// the byte's offset, and its run disagrees.
void expect_changes_named(KtGameBuild build, const KtCheckReport& clean) {
    std::vector<KtGameFile> files = assembled(build).files;
    std::vector<CodeFile> table = assembled(build).table;
    std::vector<Change> changes;
    // Only the tests whose cases run the changed routines, of their programs.
    std::vector<std::string> runners;
    std::map<std::string, std::string> only;
    // Each kind, and a routine that only a generated check runs where the
    // build has one (of a program of its own).
    std::vector<std::pair<std::string, std::function<bool(const KtCheckRoutine&)>>> kinds;
    for (const Kind& k : KINDS) kinds.push_back({k.what, [k](const KtCheckRoutine& t) { return k.of(t.program); }});
    bool generated = false;
    for (const KtCheckRoutine& t : clean.routines) generated = generated || generated_only(t);
    if (generated)
        kinds.push_back({"a routine only a generated check runs", [&changes](const KtCheckRoutine& t) {
                             for (const Change& c : changes)
                                 if (c.program == t.program && c.entry == t.entry) return false;
                             return generated_only(t);
                         }});
    for (const auto& k : kinds) {
        Change c;
        if (!pick_change(build, clean, k.second, &c)) {
            ADD_FAILURE() << k.first << ": no routine to change";
            return;
        }
        for (KtGameFile& f : files)
            if (f.real && c.program == f.real->name) change_byte(f, c.at, [](uint8_t& b) { b ^= 0x01; });
        changes.push_back(c);
        for (const auto& t : c.tests) {
            const std::string& r = t.first;
            for (const std::string& path : kt_check_runners())
                if (path.size() >= r.size() && path.compare(path.size() - r.size(), r.size(), r) == 0 &&
                    std::find(runners.begin(), runners.end(), path) == runners.end())
                    runners.push_back(path);
            for (const std::string& test : t.second) only[r] += (only[r].empty() ? "" : ":") + test;
        }
    }
    // The packed picture decoder's first jump one byte longer: named in the
    // unpacked image, its stated hash no longer matching (no case runs it).
    const Change decoder = {"DEVIRER.ERA", 0, 1, {}};
    for (KtGameFile& f : files)
        if (f.real && decoder.program == f.real->name) change_byte(f, decoder.at, [](uint8_t& b) { b ^= 0x01; });
    for (size_t i = 0; i + 1 < table.size(); i++)
        for (const KtGameFile& f : files)
            if (f.real == table[i].module && f.name == table[i].file_name)
                table[i].file_hash = rt_fnv1a(f.data.data(), f.data.size());
    KtCheckReport r = check("changed", files, table, runners, only);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.differ, (int)changes.size() + 1);
    const KtCheckRoutine* d = r.routine(decoder.program, decoder.entry);
    EXPECT_TRUE(d && d->bytes.rfind("differs at 0001h", 0) == 0) << (d ? d->bytes : "no row");
    EXPECT_NE(r.text.find("DEVIRER.ERA 0000h: the stated code hash differs from the file's 2 bytes (which the listings "
                          "hold)"),
              std::string::npos);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.program);
        const KtCheckRoutine* t = r.routine(c.program, c.entry);
        if (!t) {
            ADD_FAILURE() << "no row of the routine";
            continue;
        }
        char at[16];
        snprintf(at, sizeof at, "%04Xh", c.at);
        EXPECT_EQ(t->bytes.rfind(std::string("differs at ") + at, 0), 0u) << t->bytes;
        EXPECT_NE(t->run, "agrees");
        EXPECT_FALSE(t->run.empty());
    }
    // Every other routine's bytes are still the same.
    for (const KtCheckRoutine& t : r.routines) {
        bool changed = t.program == decoder.program && t.entry == decoder.entry;
        for (const Change& c : changes) changed = changed || (t.program == c.program && t.entry == c.entry);
        if (!changed && !t.bytes.empty()) {
            EXPECT_EQ(t.bytes, "same") << t.program << " " << std::hex << t.entry;
        }
    }
    EXPECT_NE(r.text.find("NOT ALL AGREED"), std::string::npos);
    if (::testing::Test::HasFailure()) {
        fputs(r.text.c_str(), stdout);
        return;
    }
    for (const Change& c : changes) {
        const KtCheckRoutine* t = r.routine(c.program, c.entry);
        printf("changed %s %04Xh at %04Xh: run %s\n", c.program.c_str(), c.entry, c.at, t ? t->run.substr(0, 120).c_str() : "");
    }
}

// The check starts of each test program the suites that run a program of
// the build found, nothing of one whose suites run none or that has no
// rows; the rows name check runners and known programs.
TEST(CheckGame, TestProgramsRunTheSuitesOfTheBuildsPrograms) {
    const std::vector<std::string> english = {"en/BOOT.COM", "en/OP.COM", "en/JO.EXE", "ENEMY1.COM"};
    const struct {
        const char* runner;
        std::vector<std::string> programs;
        const char* filter;  // null: some suites
    } cases[] = {
        {"test_translated_ja_op", english, ""},
        {"test_translated_ja_op", {"OP.COM"}, nullptr},
        {"test_translated_ja_boot", {"en/BOOT.COM"}, "BothBuilds/BootListingTest.*:Generated/KtGenerated_en_boot_module.*"},
        {"test_translated_ja_boot", {"BOOT.COM"}, "BothBuilds/BootListingTest.*:Generated/KtGenerated_boot_module.*"},
        {"test_translated_ja_boot", {}, ""},
        {"test_no_rows", english, ""},
    };
    for (const auto& c : cases) {
        std::string f = kt_check_runner_filter(c.runner, c.programs);
        if (c.filter) {
            EXPECT_EQ(f, c.filter) << c.runner << " " << c.programs.size();
        } else {
            EXPECT_FALSE(f.empty()) << c.runner;
        }
    }
    std::set<std::pair<std::string, std::string>> seen;
    for (const KtCheckSuiteRow* r = kt_check_suite_rows; r->runner; r++) {
        EXPECT_TRUE(kt_check_is_runner(r->runner)) << r->runner;
        EXPECT_TRUE(seen.insert({r->runner, r->suite}).second) << r->runner << " " << r->suite << " twice";
        std::string list = r->programs;
        EXPECT_FALSE(list.empty()) << r->suite;
        for (size_t at = 0; at < list.size();) {
            size_t end = list.find(' ', at);
            std::string name = list.substr(at, end == std::string::npos ? std::string::npos : end - at);
            bool known = false;
            for (const ModuleDescriptor* const* d = rt_registry_all(); *d; d++) known = known || name == (*d)->name;
            EXPECT_TRUE(known) << r->runner << " " << r->suite << ": " << name;
            at = end == std::string::npos ? list.size() : end + 1;
        }
    }
}

// The table of docs/translation.md holds every place where a listing of the
// registry fills a room with NOPs; KESTO_WRITE_CHOICES=FILE writes the rows
// for pasting after a listing changed.
TEST(CheckGame, ChoicesTableHoldsEveryNopFillOfTheListings) {
    std::vector<std::string> rows = kt_check_nop_rows(listings());
    EXPECT_GT(rows.size(), 10u);
    if (const char* w = getenv("KESTO_WRITE_CHOICES")) {
        std::string text;
        for (const std::string& r : rows) text += r + "\n";
        kt_write_text(w, text);
    }
    std::string doc;
    for (uint8_t b : kt_read_file(std::string(kt_source_dir) + "/docs/translation.md")) doc += (char)b;
    for (const std::string& r : rows) EXPECT_NE(doc.find(r), std::string::npos) << "not in docs/translation.md: " << r;
}

// The table of encodings and values of docs/translation.md names every
// listing source whose notes record a choice: a comment of a nasm file
// (.asm, .inc) or of a C++ file of listings (its name holds "listing")
// saying that the instructions fill a room, space or distance, naming a
// room, a form or an encoding, or calling the instructions this program's
// choice. The file is named in backticks in a row of that table.
TEST(CheckGame, ChoicesTableNamesEveryListingThatNotesAChoice) {
    namespace fs = std::filesystem;
    const std::regex note(
        "\\bfill(s|ed)?\\b[^.;()]{0,60}\\b(room|rooms|space|distance|exactly|bytes up)\\b|\\brooms?\\b|\\bforms?\\b|"
        "\\bencodings?\\b|MASM's direction|no code hash|program's choice",
        std::regex::icase);
    std::string doc;
    for (uint8_t b : kt_read_file(std::string(kt_source_dir) + "/docs/translation.md")) doc += (char)b;
    size_t from = doc.find("Encodings and values");
    ASSERT_NE(from, std::string::npos);
    const std::string table = doc.substr(from, doc.find("\n\n", doc.find("| ---", from)) - from);
    std::vector<std::string> noted;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(std::string(kt_source_dir) + "/tests")) {
        if (!e.is_regular_file()) continue;
        const std::string name = e.path().filename().string(), ext = e.path().extension().string();
        const bool nasm = ext == ".asm" || ext == ".inc";
        const bool cpp = (ext == ".h" || ext == ".cpp") && name.find("listing") != std::string::npos &&
                         name.find("_test.cpp") == std::string::npos;
        if (!nasm && !cpp) continue;
        std::string text;
        for (uint8_t b : kt_read_file(e.path().string())) text += (char)b;
        bool notes = false;
        for (size_t at = 0; at < text.size() && !notes;) {
            size_t end = text.find('\n', at);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(at, end - at);
            at = end + 1;
            size_t lead = line.find_first_not_of(" \t");
            if (lead == std::string::npos) continue;
            // A nasm comment, or a C++ comment, or a nasm comment inside a
            // C++ string of listing text.
            size_t c = std::string::npos;
            if (nasm) c = line.find(';');
            else if (line.compare(lead, 2, "//") == 0) c = lead;
            else if (line[lead] == '"') c = line.find(';', lead);
            notes = c != std::string::npos && std::regex_search(line.substr(c), note);
        }
        if (notes) noted.push_back(name);
    }
    std::sort(noted.begin(), noted.end());
    EXPECT_GT(noted.size(), 20u);
    for (const std::string& n : noted)
        EXPECT_NE(table.find("`" + n + "`"), std::string::npos)
            << n << " notes a choice that the table of encodings and values does not name";
}

}  // namespace

#undef KT_NEEDS_GAME

}  // namespace check_game_test
