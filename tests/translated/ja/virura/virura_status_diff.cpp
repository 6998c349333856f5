/*
 * Decides whether the listing's run and the translation's run of one case agree when the routine
 * polls the display status. One function condenses the verdict into a string, empty for agreement;
 * another runs each case from a prepared start, hands that string to the game check and repeats
 * the comparison as separate expectations. Both collapse repeated polls first.
 */
#include "tests/translated/ja/virura/virura_status_diff.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/pc98/pc98.h"
#include "tests/support/kt_check.h"

// Keeps the first poll of each run of equal keys, with that poll's cycles: keys A A B A become A B
// A.
static std::vector<KtPoll> collapsed(const std::vector<KtPoll>& polls) {
    std::vector<KtPoll> out;
    for (const KtPoll& p : polls)
        if (out.empty() || out.back().key != p.key) out.push_back(p);
    return out;
}

std::string virura_status_reads_difference(const KtDiffResult& r, uint64_t stretch) {
    const std::string& d = r.difference;
    // The polling-point line is the last part compared: anything before it differs for real.
    std::string why = d.empty() || d.rfind("polling point", 0) == 0 ? "" : d;
    std::vector<KtPoll> lp = collapsed(r.listing.polls), tp = collapsed(r.translation.polls);
    if (why.empty() && lp.size() != tp.size()) why = "polling points (status reads collapsed) differ in number";
    // The sizes are equal if this loop runs, so one index serves both lists. With a stretch of 40,
    // a listing count of 1000 admits 1000 to 1040.
    for (size_t i = 0; why.empty() && i < lp.size(); i++)
        if (lp[i].key != tp[i].key || tp[i].cycles < lp[i].cycles || tp[i].cycles > lp[i].cycles + stretch)
            why = "polling point " + std::to_string(i) + " (status reads collapsed) differs";
    return why;
}

void virura_status_reads_start(CpuState* c) {
    c->cycles += 100000;
    pc98_ports.status_last_cycles = 0;
}

void expect_same_with_status_reads(CpuState* cpu, const KtDiffRoutine& s, const std::vector<KtDiffCase>& inputs,
                                   uint64_t stretch) {
    for (const KtDiffCase& given : inputs) {
        SCOPED_TRACE(given.name);
        // Long after the last status read.
        KtDiffCase input{given.name, [given](CpuState* c) {
                             // Runs before the case's own setup, which can therefore still change
                             // the cycles.
                             virura_status_reads_start(c);
                             given.setup(c);
                         }};
        KtDiffResult r = kt_diff_case(cpu, s, input);
        std::string d = r.difference;
        // The polling-point line is the last part compared: anything before it differs for real.
        EXPECT_TRUE(d.empty() || d.rfind("polling point", 0) == 0) << d;
        std::vector<KtPoll> lp = collapsed(r.listing.polls), tp = collapsed(r.translation.polls);
        // The game check's verdict of the case, as judged here.
        kt_check_diff_judged(virura_status_reads_difference(r, stretch));
        // A failing ASSERT leaves the function and skips the remaining cases, so the verdict is
        // handed over before it.
        ASSERT_EQ(lp.size(), tp.size());
        ASSERT_FALSE(lp.empty());
        for (size_t i = 0; i < lp.size(); i++) {
            EXPECT_EQ(lp[i].key, tp[i].key) << i;
            EXPECT_GE(tp[i].cycles, lp[i].cycles) << i;
            EXPECT_LE(tp[i].cycles, lp[i].cycles + stretch) << i;
        }
        EXPECT_EQ(r.listing.cycles, r.translation.cycles);
        EXPECT_EQ(r.listing.end, "return");
    }
}
