// kt_sh_word: any text passes through the shell as one word, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/kt_disk.h"

TEST(KtShWord, AnyTextIsOneWordOfTheCommand) {
    const std::string dir = kt_new_dir("words");
    const std::string out = dir + "/out.txt";
    const char* texts[] = {"plain", "my games/kesto", "it's", "'", "''", "a\\b", "$HOME `x` $(y) *", "\"q\"",
                           "ゲーム", " lead and trail ", "line\nbreak", ""};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        // One argument, printed as it came.
        ASSERT_EQ(kt_sh("printf '%s|%d' " + kt_sh_word(t) + " \"$(set -- " + kt_sh_word(t) + "; echo $#)\" > " + kt_sh_word(out)), 0);
        KtBytes got = kt_read_file(out);
        EXPECT_EQ(std::string(got.begin(), got.end()), std::string(t) + "|1");
    }
}
