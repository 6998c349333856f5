/*
 * Checks a game's program files against the assembled listings and against differential runs, and
 * gives one report. kt_check_game identifies each file by its hash, loads it at segment 0 and cuts
 * it into spans from one module entry to the next. The listings, gathered here and from the test
 * programs unless the caller brings them, are laid over the image byte by byte, while the test
 * programs run as child processes and note their cases in files in the work folder. Both results
 * meet per program and entry offset, so every map is keyed by that pair. The helpers at the end
 * choose the test programs, their suite filters and the number of parallel jobs, and list the NOPs
 * that the listings hold.
 */
#include "tests/check/check_game.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <functional>
#include <thread>

#include "runtime/core/insn_length.h"
#include "runtime/core/module.h"
#include "runtime/core/registry.h"
#include "runtime/dos/gamesrc.h"
#include "tests/support/kt_check.h"
#include "tests/support/kt_disk.h"
#ifndef _WIN32
#include <dirent.h>
#include <sched.h>
#include <unistd.h>

#include "tests/support/kt_proc.h"
#endif

namespace {

// Pads to four digits but lets a fifth through, since program offsets reach 20 bits: 590h gives
// "0590h", 12345h gives "12345h".
std::string hex4(unsigned v) {
    char b[16];
    snprintf(b, sizeof b, "%04Xh", v & 0xFFFFFu);
    return b;
}

// The disk layer hands the file over either as an open stream, which is read to its end and closed
// here, or as bytes in memory, which are copied. Returns false with `out` untouched when the file
// cannot be opened, and otherwise replaces what `out` held.
bool read_game_file(const char* name, KtBytes* out) {
    DosFile row;
    if (!disk_open_game_file(name, &row)) return false;
    out->clear();
    if (row.file) {
        uint8_t buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, row.file)) > 0) out->insert(out->end(), buf, buf + n);
        fclose(row.file);
    } else {
        out->assign(row.data, row.data + row.size);
    }
    return true;
}

#ifndef _WIN32  // only the disassembler and the runners' programs write files
// fclose is called before `ok` is looked at, so the file is closed after a short write too. Its
// result counts because buffered bytes may reach the disk only then.
bool write_file(const std::string& path, const KtBytes& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return fclose(f) == 0 && ok;
}
#endif

// One instruction as ndisasm shows it, from `bytes` at program offset `at`
// (the bytes in hexadecimal where ndisasm is not there).
std::string disassemble(const KtBytes& bytes, uint16_t at, const std::string& work) {
    std::string hex;
    char b[4];
    for (size_t k = 0; k < bytes.size() && k < 6; k++) {
        snprintf(b, sizeof b, "%02X", bytes[k]);
        hex += b;
    }
#ifndef _WIN32
    // The file name is fixed, so two calls at a time with the same work folder would overwrite
    // each other's bytes. kt_check_game calls this from its own thread only, after the parallel
    // runs have ended.
    std::string path = work + "/insn.bin";
    if (write_file(path, bytes)) {
        char origin[16];
        snprintf(origin, sizeof origin, "0x%X", at);
        std::string cmd = "ndisasm -b 16 -o " + std::string(origin) + " " + kt_sh_word(path) + " 2>/dev/null";
        if (FILE* p = popen(cmd.c_str(), "r")) {
            char line[256] = {0};
            bool got = fgets(line, sizeof line, p) != nullptr;
            pclose(p);
            // "00000590  B80100            mov ax,0x1"
            char addr[32], code[64];
            int used = 0;
            // %n is not counted by sscanf, so two conversions mean success, and `used` is then
            // where the instruction text starts, after the address and the code bytes. The example
            // line above yields "mov ax,0x1 (B80100)".
            if (got && sscanf(line, "%31s %63s %n", addr, code, &used) == 2) {
                std::string text = line + used;
                text.erase(text.find_last_not_of(" \r\n") + 1);
                return text + " (" + code + ")";
            }
        }
    }
#else
    (void)at;
    (void)work;
#endif
    return hex;
}

// One table row whose hash matched, with the file as it lies on the disk (the test programs get
// these bytes) and the image made from it (the listings are compared with this one, which is
// unpacked if the file was packed).
struct Program {
    const CodeFile* row;
    std::string name;  // module name
    KtBytes file;
    KtImage image;  // loaded at segment 0
};

// `end` is exclusive. A `before` span has no entry of its own: `entry` is 0 there and nothing says
// where its instructions start, so callers leave it out of runs and of instruction walks.
struct Span {
    uint32_t start, end;  // program offsets
    uint16_t entry;
    bool before;  // the bytes before the first entry
};

// Cuts a program at its entry offsets. Entries 100h and 250h with an image end of 400h give 0 to
// 100h (before), 100h to 250h and 250h to 400h. A module without entries gives no spans at all.
std::vector<Span> spans_of(const ModuleDescriptor* m, uint32_t image_end) {
    std::vector<uint32_t> at;
    for (const ModuleEntry* e = m->entries; e && e->func; e++) at.push_back((uint32_t)e->seg * 16 + e->off);
    std::sort(at.begin(), at.end());
    // Two rows may name the same offset; without this the first of them would get an empty span.
    // It relies on the sort above, as unique drops neighbours only.
    at.erase(std::unique(at.begin(), at.end()), at.end());
    std::vector<Span> spans;
    if (at.empty()) return spans;
    if (at[0] > 0) spans.push_back({0, at[0], 0, true});
    for (size_t i = 0; i < at.size(); i++)
        spans.push_back({at[i], i + 1 < at.size() ? at[i + 1] : std::max(image_end, at[i]), (uint16_t)at[i], false});
    return spans;
}

std::string routine_name(const std::string& program, const Span& s) {
    return program + " " + (s.before ? "before " + hex4(s.end) : hex4(s.entry));
}

#ifndef _WIN32
// fn(i) for every i below n, `jobs` at a time.
void run_all(size_t n, int jobs, const std::function<void(size_t)>& fn) {
    // The shared counter hands each index out once, to whichever thread is free, so a long item
    // does not hold up the others. fn runs on several threads at a time and must write only to
    // what belongs to its own index.
    std::atomic<size_t> next(0);
    auto work = [&] {
        for (size_t i; (i = next++) < n;) fn(i);
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too: 4 jobs over 10 items make 3 threads, and 1
    // job makes none. There are never more workers than items.
    for (int j = 1; j < jobs && j < (int)n; j++) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
}

std::string base_name(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
#endif

}  // namespace

// Returns this program's own listings first, then those of each runner in the order given. A
// listing counts as known when program and `what` both match, and the first one found is kept, so
// the many runners that share listings do not repeat them.
std::vector<KtCheckAssembled> kt_check_gather_listings(const std::vector<std::string>& runners, const std::string& work,
                                                       int jobs, std::vector<std::string>* problems) {
    std::vector<KtCheckAssembled> all;
    const std::vector<KtCheckListing>& rows = kt_check_listings();
    for (size_t r = 0; r < rows.size(); r++)
        all.push_back({rows[r].program, rows[r].what, kt_check_assembled(r), kt_check_segment_words(r)});
#ifndef _WIN32
    std::vector<std::string> files(runners.size());
    std::vector<int> codes(runners.size());
    run_all(runners.size(), jobs, [&](size_t i) {
        files[i] = work + "/listings-" + base_name(runners[i]) + ".txt";
        // A file left by an earlier run must go first, or its listings could be taken for those of
        // this one. The name comes from the runner's base name, so runners handled together need
        // different base names.
        remove(files[i].c_str());
        KtSpawn sp;
        sp.argv = {runners[i]};
        sp.env = {{"KESTO_CHECK_LISTINGS", files[i].c_str()}, {"KESTO_CHECK_DIFF", nullptr},
                  {"KESTO_HEADLESS", "1"}, {"KESTO_GAME", nullptr}, {"KT_FIXTURES", nullptr}};
        sp.err_mode = KT_STDERR_DEVNULL;
        codes[i] = kt_spawn(sp).exit_code;
    });
    // Read only after all the children have ended and in runner order, so that neither the result
    // nor the choice between duplicates depends on which child finished first. A runner that
    // failed adds a problem and no listings; the others still count.
    for (size_t i = 0; i < runners.size(); i++) {
        if (codes[i] != 0) {
            if (problems) problems->push_back(base_name(runners[i]) + ": its listings could not be read");
            continue;
        }
        for (const KtCheckAssembled& a : kt_check_read_listings(files[i])) {
            bool known = false;
            for (const KtCheckAssembled& b : all) known = known || (b.program == a.program && b.what == a.what);
            if (!known) all.push_back(a);
        }
    }
#else
    (void)runners;
    (void)work;
    (void)jobs;
    (void)problems;
#endif
    return all;
}

// Finds the first match, or null. Bytes before the first entry are stored with entry 0, so asking
// for entry 0 gives that row when the program has no entry at 0. The pointer goes into `routines`
// and lasts only as long as that vector is left unchanged.
const KtCheckRoutine* KtCheckReport::routine(const std::string& program, uint16_t entry) const {
    for (const KtCheckRoutine& r : routines)
        if (r.program == program && r.entry == entry) return &r;
    return nullptr;
}

// The order matters: programs are identified first, then listings gathered, then cases run, since
// the filters need the program names and the children need the assembled listings. Problems are
// collected and the check goes on; only a game that cannot be located ends it at once.
KtCheckReport kt_check_game(const KtCheckSettings& s) {
    KtCheckReport rep;
    std::string& out = rep.text;
    out += "Game check of " + s.game + "\n";
    disk_reset();
    if (!disk_locate_game(s.game.c_str())) {
        rep.problems.push_back(s.game + ": neither a game folder nor a disk image");
        out += rep.problems.back() + "\n";
        return rep;
    }
    // The code files: each known file name read once, matched by its hash.
    std::vector<Program> programs;
    std::map<std::string, KtBytes> files;
    std::map<std::string, bool> matched;
    for (const CodeFile* c = s.table; c->module; c++) {
        if (!files.count(c->file_name)) {
            KtBytes bytes;
            // A file that the game does not have is passed over in silence, as the table names
            // files of several programs and builds. It becomes a problem only when no program at
            // all is found.
            if (!read_game_file(c->file_name, &bytes)) continue;
            files[c->file_name] = bytes;
        }
        const KtBytes& bytes = files[c->file_name];
        // The hash covers at most the first RT_CODE_FILE_BUFFER bytes, so the table's hashes have
        // to be taken over the same stretch for longer files.
        size_t n = bytes.size() < (size_t)RT_CODE_FILE_BUFFER ? bytes.size() : (size_t)RT_CODE_FILE_BUFFER;
        // emplace leaves an existing entry alone. Several rows may share a file name, and a later
        // row with another hash must not undo the match of an earlier one.
        matched.emplace(c->file_name, false);
        if (rt_fnv1a(bytes.data(), n) != c->file_hash) continue;
        matched[c->file_name] = true;
        Program p{c, c->module->name, bytes, {0, {}}};
        std::string error;
        if (!kt_check_load_image(bytes, c->module->load_offset, 0, &p.image, &error)) {
            rep.problems.push_back(std::string(c->file_name) + ": " + error);
            continue;
        }
        programs.push_back(p);
        // One program with a module name under "en/" makes the whole build English. Japanese is
        // the default for any build that has programs but none of those.
        if (strncmp(c->module->name, "en/", 3) == 0) rep.build = "English";
    }
    disk_reset();
    for (const auto& m : matched)
        if (!m.second) rep.problems.push_back(m.first + ": not the file of a known build (its hash matches no row)");
    if (programs.empty()) rep.problems.push_back("no program file of a known build found");
    else if (rep.build.empty()) rep.build = "Japanese";
    out += "Build: " + (rep.build.empty() ? std::string("none") : rep.build) + ", " + std::to_string(programs.size()) +
           " programs\n";
    // The listings, the test programs' own among them.
    std::vector<KtCheckAssembled> gathered;
    // A caller that passes its own listings saves the start of every runner for this step; the
    // runners may still be started below for their cases.
    if (!s.listings && !programs.empty()) gathered = kt_check_gather_listings(s.runners, s.work, s.jobs, &rep.problems);
    const std::vector<KtCheckAssembled>& rows = s.listings ? *s.listings : gathered;
    for (const std::string& p : rep.problems) out += "problem: " + p + "\n";

    // The differential cases, run by the test programs in check mode.
    std::map<std::pair<std::string, uint16_t>, std::string> runs;  // "agrees" or the first difference
    // `case_count` counts cases that ran on the file's bytes, `listing_count` those that did not.
    // They are kept apart so that an entry with only the second kind is not reported as agreeing.
    std::map<std::pair<std::string, uint16_t>, int> case_count, listing_count;
    std::map<std::pair<std::string, uint16_t>, std::set<std::string>> ran_by;
    std::map<std::pair<std::string, uint16_t>, std::map<std::string, std::set<std::string>>> ran_tests;
    std::map<std::pair<std::string, uint16_t>, std::string> alone;  // why a differential check does not run it
#ifndef _WIN32
    if (!s.runners.empty() && !programs.empty()) {
        std::string list = s.work + "/programs.txt";
        FILE* f = fopen(list.c_str(), "w");
        for (size_t i = 0; f && i < programs.size(); i++) {
            std::string path = s.work + "/program" + std::to_string(i) + ".bin";
            write_file(path, programs[i].file);
            fprintf(f, "%s\t%s\n", programs[i].name.c_str(), path.c_str());
        }
        if (f) fclose(f);
        // The listings, assembled once for every test program.
        std::string assembled = s.work + "/listings.txt";
        std::string text;
        for (const KtCheckAssembled& a : rows) text += kt_check_listing_line(a.program, a.what, a.bytes, a.words);
        kt_write_text(assembled, text);
        // The test programs, `jobs` at a time, each noting its cases in a
        // file of its own: of each only the suites whose cases run a program
        // of the build (none: it is not started). A program's generated
        // suites (Generated/...) run as a process of their own beside the
        // rest: they hold most of its cases.
        const size_t n = s.runners.size();
        // Filters and names have one slot per runner, cases, parts and times have two: 2 * i for
        // the ordinary suites and 2 * i + 1 for the generated ones. Index i of the parallel run
        // therefore belongs to runner i / 2.
        std::vector<std::string> names(n), filters(n), cases(2 * n), parts(2 * n);
        std::vector<long> took(2 * n);
        std::vector<std::string> build_programs;
        for (const Program& p : programs) build_programs.push_back(p.name);
        for (size_t i = 0; i < n; i++) {
            names[i] = base_name(s.runners[i]);
            filters[i] = kt_check_runner_filter(names[i], build_programs);
            // When `only` is given it replaces the computed filter altogether, and a runner that
            // is not in it gets an empty one and is not started.
            if (!s.only.empty()) filters[i] = s.only.count(names[i]) ? s.only.at(names[i]) : "";
            // Deals the patterns out by prefix: "A.*:Generated/B.*:C.*" becomes "A.*:C.*" in the
            // first slot and "Generated/B.*" in the second. An empty filter leaves both slots
            // empty.
            for (size_t at = 0; at < filters[i].size();) {
                size_t end = filters[i].find(':', at);
                if (end == std::string::npos) end = filters[i].size();
                std::string& part = parts[2 * i + (filters[i].compare(at, 10, "Generated/") == 0)];
                part += (part.empty() ? "" : ":") + filters[i].substr(at, end - at);
                at = end + 1;
            }
            for (size_t k = 0; k < 2; k++) {
                cases[2 * i + k] = s.work + "/cases-" + names[i] + (k ? "-generated" : "") + ".txt";
                // Removed even for a slot that will not be started, since both files of a runner
                // are read afterwards and old notes would be counted as new cases.
                remove(cases[2 * i + k].c_str());
            }
        }
        // The cases' polling traces run to hundreds of megabytes: backed by
        // large pages, their memory costs a fraction of the time.
        std::string tunables = "glibc.malloc.hugetlb=1";
        if (const char* t = getenv("GLIBC_TUNABLES"))
            if (*t) tunables = std::string(t) + ":" + tunables;
        run_all(2 * n, s.jobs, [&](size_t i) {
            if (parts[i].empty()) return;
            KtSpawn sp;
            sp.argv = {s.runners[i / 2]};
            sp.argv.push_back("--gtest_filter=" + parts[i]);
            sp.env = {{"KESTO_CHECK_DIFF", cases[i].c_str()}, {"KESTO_CHECK_PROGRAMS", list.c_str()},
                      {"KESTO_CHECK_LISTINGS", nullptr}, {"KESTO_CHECK_ASSEMBLED", assembled.c_str()},
                      {"KESTO_HEADLESS", "1"}, {"KESTO_GAME", nullptr},
                      {"KT_FIXTURES", nullptr}, {"GLIBC_TUNABLES", tunables.c_str()}};
            sp.err_mode = KT_STDERR_DEVNULL;
            time_t start = time(nullptr);
            kt_spawn(sp);
            took[i] = (long)(time(nullptr) - start);
        });
        for (size_t i = 0; i < n; i++) {
            if (filters[i].empty()) {
                out += "left out " + names[i] + ": its cases run none of this build's programs\n";
                continue;
            }
            // The two processes of a runner may overlap, so the longer time is shown and not the
            // sum.
            out += "ran the cases of " + names[i] + " (" + std::to_string(std::max(took[2 * i], took[2 * i + 1])) +
                   " s)\n";
            // The cases in order; a "judged" line gives the case before it
            // the verdict its caller reached (a tolerance of its own).
            std::vector<std::vector<std::string>> noted;
            for (size_t part = 0; part < 2; part++) {
                FILE* c = fopen(cases[2 * i + part].c_str(), "r");
                char line[8192];
                while (c && fgets(line, sizeof line, c)) {
                    line[strcspn(line, "\r\n")] = 0;
                    // case, module, entry, stretches replaced, test, case name,
                    // difference; judged, difference.
                    std::vector<std::string> f;
                    char* p = line;
                    // Splits at tabs by hand so that empty fields survive: a case that agrees ends
                    // in a tab with nothing after it, and its seventh field must come out as "".
                    // The seventh field takes the rest of the line, further tabs included.
                    for (int k = 0; k < 7; k++) {
                        char* tab = k < 6 ? strchr(p, '\t') : nullptr;
                        if (tab) *tab = 0;
                        f.push_back(p);
                        if (!tab) break;
                        p = tab + 1;
                    }
                    // The verdict replaces the noted difference. "judged" with an empty second
                    // field turns a case that differed into one that agrees, which is why cases
                    // are first collected and only counted once the files are read.
                    if (f[0] == "judged" && f.size() == 2 && !noted.empty()) noted.back()[6] = f[1];
                    if (f[0] == "alone" && f.size() == 4)
                        alone[std::make_pair(f[1], (uint16_t)strtoul(f[2].c_str(), nullptr, 16))] = f[3];
                    if (f.size() == 7 && f[0] == "case") noted.push_back(f);
                }
                if (c) fclose(c);
            }
            for (const std::vector<std::string>& f : noted) {
                auto key = std::make_pair(f[1], (uint16_t)strtoul(f[2].c_str(), nullptr, 16));
                // With no stretch replaced by the file's bytes the case ran on the listing alone.
                // It says nothing about this game file, so it gives no verdict and is only
                // counted.
                if (f[3] == "0") {
                    listing_count[key]++;
                    rep.cases_on_listing++;
                    continue;
                }
                rep.cases++;
                case_count[key]++;
                ran_by[key].insert(names[i]);
                ran_tests[key][names[i]].insert(f[4]);
                std::string& r = runs[key];
                // The first difference stays. For the results agrees, X, agrees, Y the entry ends
                // with X, as neither a later agreement nor a later difference replaces it.
                if (!f[6].empty() && (r.empty() || r == "agrees")) r = "case \"" + f[5] + "\": " + f[6];
                else if (r.empty()) r = "agrees";
            }
        }
    }
#endif

    // Per program: listings, code hashes, runs.
    for (const Program& p : programs) {
        const ModuleDescriptor* m = p.row->module;
        // Called without a buffer, only to ask whether the file is packed; a negative result means
        // it is not.
        bool packed = rt_unpack_code_file(p.file.data(), (int32_t)p.file.size(), nullptr, 0) >= 0;
        out += "\n" + p.name + " (file " + p.row->file_name + ", " + std::to_string(p.file.size()) + " bytes" +
               (packed ? ", packed: " + std::to_string(p.image.file.size()) + " bytes unpacked" : "") + ")\n";
        // The listings' bytes over the program, in one view.
        const size_t size = 0x100000;
        // One int per program offset: -1 where no listing holds a byte, otherwise the byte. It
        // stays empty until a listing of this program assembles, so the code below tests
        // view.empty() before indexing.
        std::vector<int> view;
        std::vector<std::string> listed;
        for (size_t r = 0; r < rows.size(); r++) {
            if (rows[r].program != p.name) continue;
            const KtCheckBytes& b = rows[r].bytes;
            if (!b.error.empty()) {
                rep.problems.push_back(p.name + ": listing \"" + rows[r].what + "\" does not assemble: " + b.error);
                out += "  problem: " + rep.problems.back() + "\n";
                continue;
            }
            if (view.empty()) view.assign(size, -1);
            listed.push_back(rows[r].what);
            for (size_t k = 0; k < b.bytes.size(); k++) {
                // A listing may have gaps between its stretches; `held` marks the bytes it really
                // states. The filler in a gap must not be compared with the file.
                if (!b.held[k] || b.origin + k >= size) continue;
                int& v = view[b.origin + k];
                // Listings may overlap if they agree. Where they do not, the conflict is reported
                // and the byte of the later listing is the one compared with the file.
                if (v >= 0 && v != b.bytes[k]) {
                    rep.problems.push_back(p.name + ": listings hold different bytes at " + hex4((unsigned)(b.origin + k)));
                    out += "  problem: " + rep.problems.back() + "\n";
                }
                v = b.bytes[k];
            }
        }
        out += "  listings: " + std::to_string(listed.size());
        for (size_t i = 0; i < listed.size(); i++) out += (i ? "; " : " (") + listed[i] + (i + 1 == listed.size() ? ")" : "");
        out += "\n";
        const uint32_t load = p.image.load_offset;
        // Turns a program offset into a byte of the loaded image, or -1 outside it. With a load
        // offset of 100h, position 100h is the image's first byte and 0FFh gives -1.
        auto real_at = [&](uint32_t pos) -> int {
            return pos >= load && pos - load < p.image.file.size() ? p.image.file[pos - load] : -1;
        };
        int p_same = 0, p_differ = 0, p_agree = 0, p_disagree = 0, p_without = 0, p_listing_only = 0, p_alone = 0;
        for (const Span& sp : spans_of(m, (uint32_t)(load + p.image.file.size()))) {
            KtCheckRoutine rt{p.name, sp.entry, "", "", "", {}, {}};
            long first = -1;
            // Keeps "nothing listed" apart from "all listed bytes equal". A span no listing
            // touches leaves `bytes` empty and counts neither as same nor as differing; "same"
            // speaks for the listed bytes only, not for gaps in the span.
            bool any = false;
            for (uint32_t pos = sp.start; pos < sp.end && pos < size && !view.empty(); pos++) {
                if (view[pos] < 0) continue;
                any = true;
                if (view[pos] != real_at(pos)) {
                    first = pos;
                    break;
                }
            }
            if (any && first < 0) {
                rt.bytes = "same";
                p_same++;
            } else if (first >= 0) {
                // The instruction that holds the byte, counted from the entry
                // over the listing's bytes.
                uint32_t insn = sp.before ? (uint32_t)first : sp.start;
                KtBytes mine, theirs;
                for (;;) {
                    uint8_t code[16];
                    for (int k = 0; k < 16; k++) {
                        // The listing's byte where there is one, else the file's, else 0, so that
                        // gaps do not throw the instruction lengths off.
                        int v = insn + k < size && view[insn + k] >= 0 ? view[insn + k] : real_at(insn + k);
                        code[k] = (uint8_t)(v < 0 ? 0 : v);
                    }
                    unsigned len = rt_insn_length(code, 16, nullptr);
                    // A length of 0 means the bytes could not be decoded; the text then starts at
                    // the last instruction start reached.
                    if (!len || insn + len > (uint32_t)first) break;
                    insn += len;
                }
                for (uint32_t k = 0; k < 16; k++) {
                    int v = insn + k < size && view[insn + k] >= 0 ? view[insn + k] : real_at(insn + k);
                    int r = real_at(insn + k);
                    mine.push_back((uint8_t)(v < 0 ? 0 : v));
                    if (r >= 0) theirs.push_back((uint8_t)r);
                }
                char b[8];
                snprintf(b, sizeof b, "%02X", (unsigned)view[first]);
                std::string file_byte = "the file ends";
                if (real_at((uint32_t)first) >= 0) {
                    char fb[8];
                    snprintf(fb, sizeof fb, "%02X", (unsigned)real_at((uint32_t)first));
                    file_byte = fb;
                }
                rt.bytes = "differs at " + hex4((unsigned)first) + " (listing " + b + ", file " + file_byte +
                           "): listing " + disassemble(mine, (uint16_t)insn, s.work) + ", file " +
                           (theirs.empty() ? std::string("nothing") : disassemble(theirs, (uint16_t)insn, s.work));
                p_differ++;
            }
            if (!sp.before) {
                auto key = std::make_pair(p.name, sp.entry);
                auto r = runs.find(key);
                if (r != runs.end()) {
                    rt.run = r->second;
                    rt.runners.assign(ran_by[key].begin(), ran_by[key].end());
                    rt.tests = ran_tests[key];
                    if (rt.run == "agrees") p_agree++;
                    else p_disagree++;
                } else if (listing_count.count(key)) {
                    p_listing_only++;
                } else {
                    p_without++;
                }
                auto a = alone.find(key);
                // The reason is shown only for an entry without a verdict; a run that did take
                // place counts for more than the table's note.
                if (rt.run.empty() && a != alone.end()) {
                    rt.alone = a->second;
                    p_alone++;
                }
            }
            if (!rt.bytes.empty() || !rt.run.empty()) {
                out += "  " + routine_name(p.name, sp) + ":";
                if (!rt.bytes.empty()) out += " bytes " + rt.bytes + ";";
                if (!rt.run.empty()) {
                    auto key = std::make_pair(p.name, sp.entry);
                    out += " run " + rt.run + " (" + std::to_string(case_count[key]) + " cases)";
                } else if (!rt.alone.empty()) {
                    out += " not run alone: " + rt.alone;
                }
                out += "\n";
            }
            // Stored even when neither bytes nor a run say anything about it, so a caller can look
            // up entries that nothing covers.
            rep.routines.push_back(rt);
        }
        // Code hashes as the entry rows state them.
        int h_match = 0, h_differ = 0, h_file = 0;
        for (const ModuleEntry* e = m->entries; e && e->func; e++) {
            uint32_t pos = (uint32_t)e->seg * 16 + e->off;
            if (e->code_hash == RT_CODE_HASH_FROM_FILE || e->code_len == RT_CODE_LEN_FROM_FILE) {
                h_file++;
                continue;
            }
            if (e->code_len == 0) continue;
            // The buffer holds 8 bytes and the hash is taken over code_len of them, so a row must
            // not state a length above 8.
            uint8_t code[8];
            bool inside = true;
            for (unsigned k = 0; k < e->code_len && k < 8; k++) {
                int v = real_at(pos + k);
                inside = inside && v >= 0;
                code[k] = (uint8_t)(v < 0 ? 0 : v);
            }
            if (inside && rt_fnv1a(code, e->code_len) == e->code_hash) {
                h_match++;
                continue;
            }
            h_differ++;
            bool listed = !view.empty();
            // A differing hash whose bytes are all in the listings is counted a second time on its
            // own, as the byte comparison covers the same place.
            for (unsigned k = 0; k < e->code_len && listed; k++) listed = pos + k < size && view[pos + k] >= 0;
            if (listed) rep.hashes_differ_listed++;
            out += "  " + p.name + " " + hex4(pos) + ": the stated code hash differs from the file's " +
                   std::to_string(e->code_len) + " bytes" + (listed ? " (which the listings hold)" : "") + "\n";
        }
        out += "  code hashes: " + std::to_string(h_match) + " match, " + std::to_string(h_differ) + " differ, " +
               std::to_string(h_file) + " taken from the file\n";
        out += "  routines: " + std::to_string(p_same) + " the same, " + std::to_string(p_differ) + " differ; runs: " +
               std::to_string(p_agree) + " agree, " + std::to_string(p_disagree) + " disagree; " +
               std::to_string(p_without) + " entries without a differential case";
        if (p_listing_only) out += ", " + std::to_string(p_listing_only) + " whose cases hold no listing of the registry";
        if (p_alone) out += " (" + std::to_string(p_alone) + " of them named by a table as not run alone)";
        out += "\n";
        rep.same += p_same;
        rep.differ += p_differ;
        rep.agree += p_agree;
        rep.disagree += p_disagree;
        rep.without_case += p_without + p_listing_only;
        rep.alone += p_alone;
        rep.hashes_match += h_match;
        rep.hashes_differ += h_differ;
        rep.hashes_from_file += h_file;
    }
    char line[640];
    snprintf(line, sizeof line,
             "\ncheck: %d routines the same, %d differ, %d runs disagree (%d agree over %d cases; %d entries "
             "without a differential case on the file's bytes, checked by their bytes only, %d of them named by a "
             "table as not run alone; code hashes: %d match, "
             "%d differ, %d taken from the file; %zu problems): %s\n",
             rep.same, rep.differ, rep.disagree, rep.agree, rep.cases, rep.without_case, rep.alone, rep.hashes_match,
             rep.hashes_differ, rep.hashes_from_file, rep.problems.size(), rep.ok() ? "all agreed" : "NOT ALL AGREED");
    out += line;
    // The report file is a copy for the reader. If it cannot be opened the result is unchanged,
    // since the caller has the same text in the report.
    if (!s.report_path.empty()) {
        FILE* f = fopen(s.report_path.c_str(), "w");
        if (f) {
            fputs(out.c_str(), f);
            fclose(f);
        }
    }
    return rep;
}

std::vector<std::string> kt_check_runners() {
    // The test programs beside this one of the translated programs and the
    // shared libraries (test_translated_ja_*, _en_*, _modules_*): their
    // differential cases and their own listings. The English whole game's
    // runs hold neither.
    std::vector<std::string> r;
#ifndef _WIN32
    char self[4096];
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    // readlink does not end its result with a zero byte, which is why one byte of the buffer is
    // kept back for it. Without a result the list stays empty and no cases are run.
    if (n <= 0) return r;
    self[n] = 0;
    std::string dir(self, strrchr(self, '/') ? (size_t)(strrchr(self, '/') - self) : 0);
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            std::string name = e->d_name;
            if (!kt_check_is_runner(name)) continue;
            // The program itself, not ctest's files beside it.
            if (name.find_first_of(".[") != std::string::npos) continue;
            r.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    // readdir promises no order; sorting keeps the report and the choice between duplicate
    // listings the same from run to run.
    std::sort(r.begin(), r.end());
#endif
    return r;
}

// Builds a Google Test filter from the suites that run at least one of the given programs: suites
// A and B give "A.*:B.*". An empty result means that the runner has nothing to do, and
// kt_check_game then does not start it.
std::string kt_check_runner_filter(const std::string& runner, const std::vector<std::string>& programs) {
    std::string filter;
    for (const KtCheckSuiteRow* r = kt_check_suite_rows; r->runner; r++) {
        if (runner != r->runner) continue;
        bool runs = false;
        for (const std::string& p : programs) runs = runs || kt_check_listed(r->programs, p);
        if (runs) filter += (filter.empty() ? "" : ":") + std::string(r->suite) + ".*";
    }
    return filter;
}

// Makes one table row for each unbroken run of NOPs in the listings. The bytes are decoded from
// the entries on and not searched for 90h, because that value also occurs inside instructions, as
// in B8 90 90 (mov ax,9090h).
std::vector<std::string> kt_check_nop_rows(const std::vector<KtCheckAssembled>& rows) {
    std::map<std::string, std::map<uint32_t, uint8_t>> held;  // program -> offset -> byte
    for (size_t r = 0; r < rows.size(); r++) {
        const KtCheckBytes& b = rows[r].bytes;
        for (size_t k = 0; k < b.bytes.size(); k++)
            if (b.held[k]) held[rows[r].program][(uint32_t)(b.origin + k)] = b.bytes[k];
    }
    std::vector<std::string> out;
    for (const auto& p : held) {
        const ModuleDescriptor* m = nullptr;
        for (const ModuleDescriptor* const* d = rt_registry_all(); *d; d++)
            if (p.first == (*d)->name) m = *d;
        if (!m) continue;
        // The instructions from each entry on over the listing's own bytes,
        // up to the next entry or the first byte the listing does not hold.
        std::set<uint32_t> nops;
        auto byte_at = [&](uint32_t at) -> int {
            auto it = p.second.find(at);
            return it == p.second.end() ? -1 : it->second;
        };
        // The end is the top of the 1 MB space as no file is at hand here; the walk in the last
        // span stops at the first byte that is not held.
        for (const Span& sp : spans_of(m, 0x100000)) {
            if (sp.before) continue;
            for (uint32_t at = sp.start; at < sp.end;) {
                uint8_t code[16];
                bool whole = true;
                for (int k = 0; k < 16; k++) {
                    int v = byte_at(at + k);
                    code[k] = (uint8_t)(v < 0 ? 0 : v);
                    if (v < 0 && k == 0) whole = false;
                }
                if (!whole) break;
                unsigned len = rt_insn_length(code, 16, nullptr);
                if (!len) break;
                // Zeros filled in above only complete the 16 bytes for the decoder. An instruction
                // that reaches into them is not wholly listed, so the walk of this span ends
                // there.
                bool held_all = true;
                for (unsigned k = 0; k < len; k++) held_all = held_all && byte_at(at + k) >= 0;
                if (!held_all) break;
                if (len == 1 && code[0] == 0x90) nops.insert(at);
                at += len;
            }
        }
        uint32_t start = 0, count = 0;
        auto flush = [&] {
            if (!count) return;
            out.push_back("| " + hex4(start) + " | " + p.first + " | " + std::to_string(count) + " NOP" +
                          (count > 1 ? "s" : "") + " | the described steps are shorter than the room to the next "
                          "stated offset |");
            count = 0;
        };
        // The set runs in ascending order, which the joining needs. NOPs at 0591h, 0592h, 0593h
        // and 05A0h give two rows, 3 NOPs at 0591h and 1 NOP at 05A0h; the call after the loop
        // writes the last run.
        for (uint32_t at : nops) {
            if (count && at == start + count) {
                count++;
                continue;
            }
            flush();
            start = at, count = 1;
        }
        flush();
    }
    return out;
}

// A positive KESTO_CHECK_JOBS wins; zero, a negative number or plain text is ignored. Next comes
// the affinity mask, which counts the processors this process may use and not all the machine has.
// The result is at least 1, even where the library cannot tell and returns 0.
int kt_check_processors() {
    if (const char* jobs = getenv("KESTO_CHECK_JOBS"))
        if (atoi(jobs) > 0) return atoi(jobs);
#ifndef _WIN32
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set) > 0 ? CPU_COUNT(&set) : 1;
#endif
    unsigned n = std::thread::hardware_concurrency();
    return n ? (int)n : 1;
}
