// Log line, fatal error and HLT.
#include <gtest/gtest.h>

#include "runtime/core/log.h"
#include "tests/support/fakes/fakes.h"
#include "tests/support/kt.h"

namespace log_test {

namespace {

TEST(Log, LineHasThePrefixAndNoLengthLimit) {
    std::string big(5000, 'x');
    // Both lines are written by one child: the 5000 letters have to arrive whole, with the prefix
    // ahead and the newline behind.
    KtChild r = kt_run_child([&] {
        rt_log("pc98: %s %d", "tick", 7);
        rt_log("%s", big.c_str());
    });
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "[rt] pc98: tick 7\n[rt] " + big + "\n");
}

TEST(Fatal, CutsLongTextsAndShowsTheBox) {
    std::string big(2000, 'y');
    KtChild r = kt_run_child([&] {
        // Registered ahead of rt_fatal, which ends the child: the handler runs during that exit
        // and reports the box text's length on standard output. 2000 letters become 1023 in both
        // places.
        atexit([] { fprintf(stdout, "box:%zu", kt_fakes.last_error_box.size()); });
        rt_fatal("%s", big.c_str());
    });
    EXPECT_EQ(r.exit_code, RT_EXIT_FATAL);
    EXPECT_EQ(r.err, "rt fatal: " + big.substr(0, 1023) + "\n");
    EXPECT_EQ(r.out, "box:1023");
}

TEST(Hlt, EndsWithCodeTwo) {
    KtChild r = kt_run_child([] { rt_hlt(); });
    EXPECT_EQ(r.exit_code, RT_EXIT_HLT);
    EXPECT_EQ(r.err, "[rt] HLT executed: stop\n");
}

}  // namespace

}  // namespace log_test
