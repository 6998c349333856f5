// The game check. GameCheck.*: the check of the user's game named by
// KESTO_GAME (skipped without it; scripts/check-game.sh runs them), the
// report written to KESTO_GAME_REPORT (else game-check.txt in the working
// folder) and printed. CheckGame.*: the check itself, on the English
// synthetic game with its program files assembled from the listings (each
// listing's own bytes at their offsets, the rest as the synthetic game's),
// and then with one byte changed in a routine of a stage overlay, the main
// program, a graphics driver and a story overlay.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <map>
#include <memory>

#include "runtime/core/insn_length.h"
#include "tests/check/check_game.h"
#include "tests/support/kt.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_game.h"

// The checkout's folder (tests/CMakeLists.txt generates it beside kt_shared_dir).
extern const char kt_source_dir[];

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

struct Assembled {
    std::string dir;
    std::vector<KtGameFile> files;
    std::vector<CodeFile> table;
};

// The English game with every listing of the registry in its program's file.
const Assembled& assembled() {
    static std::unique_ptr<Assembled> done;
    if (done) return *done;
    done.reset(new Assembled);
    done->files = kt_game_files(KT_GAME_ENGLISH);
    const std::vector<KtCheckListing>& rows = kt_check_listings();
    for (KtGameFile& f : done->files) {
        if (!f.real) continue;
        for (size_t r = 0; r < rows.size(); r++) {
            if (rows[r].program != f.real->name) continue;
            const KtCheckBytes& b = kt_check_assembled(r);
            EXPECT_EQ(b.error, "") << rows[r].program << " " << rows[r].what;
            for (size_t k = 0; k < b.bytes.size(); k++) {
                if (!b.held[k] || b.origin + k < f.real->load_offset) continue;
                size_t at = file_pos(f, (uint32_t)(b.origin + k));
                if (at >= f.data.size()) f.data.resize(at + 1);
                f.data[at] = b.bytes[k];
            }
        }
    }
    for (const KtGameFile& f : done->files)
        if (f.real) done->table.push_back({f.real, f.name.c_str(), rt_fnv1a(f.data.data(), f.data.size())});
    done->table.push_back({nullptr, nullptr, 0});
    return *done;
}

void write_game(const std::string& dir, const std::vector<KtGameFile>& files) {
    for (const KtGameFile& f : files) kt_write_file(dir + "/" + f.name, f.data);
}

KtCheckReport check(const std::string& name, const std::vector<KtGameFile>& files, const std::vector<CodeFile>& table,
                    const std::vector<std::string>& runners) {
    KtCheckSettings s;
    s.game = kt_new_dir(name);
    write_game(s.game, files);
    s.table = table.data();
    s.runners = runners;
    s.jobs = kt_check_processors();
    s.work = kt_new_dir(name + "-work");
    s.report_path = s.work + "/report.txt";
    return kt_check_game(s);
}

KtCheckReport clean_report() { return check("assembled", assembled().files, assembled().table, kt_check_runners()); }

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

void expect_changes_named(const KtCheckReport& clean);

// One test: the second check changes the routines the first found checked
// (each check runs the test programs' cases anew).
TEST(CheckGame, AssembledGameAgreesAndAChangedByteIsNamedWhereItLies) {
    const KtCheckReport r = clean_report();
    EXPECT_EQ(r.build, "English");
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
        if (!t.bytes.empty()) EXPECT_EQ(t.bytes, "same") << t.program << " " << std::hex << t.entry;
        if (!t.run.empty()) EXPECT_EQ(t.run, "agrees") << t.program << " " << std::hex << t.entry;
    }
    // Every kind of program has routines whose bytes and runs were checked.
    for (const Kind& k : KINDS) {
        int both = 0;
        for (const KtCheckRoutine& t : r.routines)
            if (k.of(t.program) && t.bytes == "same" && t.run == "agrees") both++;
        EXPECT_GT(both, 0) << k.what;
    }
    EXPECT_NE(r.text.find(" 0 differ, 0 runs disagree"), std::string::npos);
    if (HasFailure()) fputs(r.text.c_str(), stdout);
    expect_changes_named(r);
}

// A routine of the kind whose bytes are the same and whose run agrees, with
// a MOV of an immediate to a register among its first instructions before
// any conditional jump: the offset of the immediate's (low) byte.
struct Change {
    std::string program;
    uint16_t entry;
    uint32_t at;
    std::vector<std::string> runners;  // the test programs whose cases run it
};

bool pick_change(const KtCheckReport& r, const Kind& k, Change* out) {
    const Assembled& a = assembled();
    for (const KtCheckRoutine& t : r.routines) {
        if (!k.of(t.program) || t.bytes != "same" || t.run != "agrees") continue;
        const KtGameFile* f = nullptr;
        for (const KtGameFile& g : a.files)
            if (g.real && t.program == g.real->name) f = &g;
        if (!f) continue;
        uint32_t at = t.entry;
        for (int n = 0; n < 12; n++) {
            size_t pos = file_pos(*f, at);
            if (pos + 16 > f->data.size()) break;
            const uint8_t* code = &f->data[pos];
            unsigned len = rt_insn_length(code, 16, nullptr);
            int ends = 0;
            rt_insn_length(code, 16, &ends);
            if (code[0] >= 0xB0 && code[0] <= 0xBF) {
                *out = {t.program, t.entry, at + 1, t.runners};
                return true;
            }
            if (!len || ends || (code[0] >= 0x70 && code[0] <= 0x7F) || (code[0] >= 0xE0 && code[0] <= 0xE3)) break;
            at += len;
        }
    }
    return false;
}

// The assembled game with one byte changed in a routine of each kind that
// `clean` found the same and agreeing: the report names that routine with
// the byte's offset, and its run disagrees.
void expect_changes_named(const KtCheckReport& clean) {
    std::vector<KtGameFile> files = assembled().files;
    std::vector<CodeFile> table = assembled().table;
    std::vector<Change> changes;
    std::vector<std::string> runners;  // only those whose cases run the changed routines
    for (const Kind& k : KINDS) {
        Change c;
        if (!pick_change(clean, k, &c)) {
            ADD_FAILURE() << k.what << ": no routine to change";
            return;
        }
        for (KtGameFile& f : files)
            if (f.real && c.program == f.real->name) f.data[file_pos(f, c.at)] ^= 0x01;
        changes.push_back(c);
        for (const std::string& r : c.runners)
            for (const std::string& path : kt_check_runners())
                if (path.size() >= r.size() && path.compare(path.size() - r.size(), r.size(), r) == 0 &&
                    std::find(runners.begin(), runners.end(), path) == runners.end())
                    runners.push_back(path);
    }
    for (size_t i = 0; i + 1 < table.size(); i++)
        for (const KtGameFile& f : files)
            if (f.real == table[i].module && f.name == table[i].file_name)
                table[i].file_hash = rt_fnv1a(f.data.data(), f.data.size());
    KtCheckReport r = check("changed", files, table, runners);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.differ, (int)changes.size());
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
        bool changed = false;
        for (const Change& c : changes) changed = changed || (t.program == c.program && t.entry == c.entry);
        if (!changed && !t.bytes.empty()) EXPECT_EQ(t.bytes, "same") << t.program << " " << std::hex << t.entry;
    }
    EXPECT_NE(r.text.find("NOT ALL AGREED"), std::string::npos);
    if (::testing::Test::HasFailure()) fputs(r.text.c_str(), stdout);
}

// The table of docs/translation.md holds every place where a listing of the
// registry fills a room with NOPs; KESTO_WRITE_CHOICES=FILE writes the rows
// for pasting after a listing changed.
TEST(CheckGame, ChoicesTableHoldsEveryNopFillOfTheListings) {
    std::vector<std::string> rows = kt_check_nop_rows();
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

}  // namespace
