// Host folder services on Linux.
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "runtime/core/folders.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"

namespace folders_linux_test {

// The expected folder comes from the kernel's own link to the running binary, so the check holds
// whatever the working directory or the way the program was started.
TEST(HostFolders, ExeDirIsTheFolderOfTheRunningProgram) {
    char real[PATH_MAX];
    ASSERT_NE(realpath("/proc/self/exe", real), nullptr);
    std::string expect(real);
    // The cut falls before the last slash, so "/x/bin/prog" gives "/x/bin" and the expected folder
    // carries no closing slash.
    expect = expect.substr(0, expect.rfind('/'));
    char out[1024];
    // The result is the length of the folder without its terminator.
    EXPECT_EQ(host_exe_dir(out, sizeof out), (int)expect.size());
    EXPECT_EQ(std::string(out), expect);
    EXPECT_NE(out[strlen(out) - 1], '/');
    // A buffer too small gives "" rather than a cut folder.
    char small[4];
    EXPECT_EQ(host_exe_dir(small, sizeof small), 0);
    EXPECT_STREQ(small, "");
}

// The rows pin the order of choice: a non-empty APPDATA first, then an absolute XDG_DATA_HOME,
// then HOME with /.local/share added, and "." when none of them serves.
TEST(HostFolders, AppdataFromTheEnvironment) {
    struct Case {
        const char *appdata, *xdg, *home, *result;
    } cases[] = {
        {"C:\\Users\\me\\AppData\\Roaming", "/xdg", "/home/me", "C:/Users/me/AppData/Roaming"},
        {"", "/xdg/data", "/home/me", "/xdg/data"},
        {nullptr, "relative", "/home/me", "/home/me/.local/share"},
        {nullptr, nullptr, "/home/me", "/home/me/.local/share"},
        {nullptr, nullptr, "", "."},
        {nullptr, nullptr, nullptr, "."},
    };
    // Each row sets all three variables, so neither the host's environment nor the row before can
    // decide the result.
    for (const Case& c : cases) {
        kt_setenv("APPDATA", c.appdata);
        kt_setenv("XDG_DATA_HOME", c.xdg);
        kt_setenv("HOME", c.home);
        char out[512];
        EXPECT_EQ(host_appdata_dir(out, sizeof out), 0);
        // The first row also shows that backslashes come back as forward slashes.
        EXPECT_STREQ(out, c.result);
    }
    kt_setenv("APPDATA", "/a/rather/long/folder");
    char small[8];
    EXPECT_EQ(host_appdata_dir(small, sizeof small), -1);
    EXPECT_STREQ(small, "");
    // With APPDATA out of the way and XDG_DATA_HOME still null from the last row, the folder has
    // to be built from HOME.
    kt_setenv("APPDATA", nullptr);
    kt_setenv("HOME", "/home/somebody");
    // Twenty bytes would hold the 14 characters of HOME and a terminator, but not the 13 of the
    // added part. The failure must leave "" and not the bare home folder.
    char tight[20];  // "/home/somebody/.local/share" needs 28
    EXPECT_EQ(host_appdata_dir(tight, sizeof tight), -1);
    EXPECT_STREQ(tight, "");
}

TEST(HostFolders, MkdirExistsWritableAndKinds) {
    std::string base = kt_new_dir("host");
    std::string d = base + "/d";
    EXPECT_EQ(host_mkdir(d.c_str()), 0);
    EXPECT_EQ(host_mkdir(d.c_str()), -1);  // exists
    // Just the last part of a path is created; a missing parent is a failure.
    EXPECT_EQ(host_mkdir((base + "/no/such").c_str()), -1);
    // A folder counts as existing here, not just a regular file.
    EXPECT_TRUE(host_file_exists(d.c_str()));
    EXPECT_FALSE(host_file_exists((base + "/none").c_str()));
    EXPECT_TRUE(host_is_writable(d.c_str()));
    EXPECT_FALSE(host_is_writable((base + "/none").c_str()));
    kt_write_text(base + "/f", "x");
    EXPECT_EQ(host_path_kind(d.c_str()), HOST_PATH_DIR);
    EXPECT_EQ(host_path_kind((base + "/f").c_str()), HOST_PATH_FILE);
    // A character device is neither a regular file nor a folder, which makes it a steady example
    // of the third kind.
    EXPECT_EQ(host_path_kind("/dev/null"), HOST_PATH_OTHER);
    EXPECT_EQ(host_path_kind((base + "/none").c_str()), HOST_PATH_NONE);
}

TEST(HostFolders, ReplaceFile) {
    std::string base = kt_new_dir("replace");
    kt_write_text(base + "/new", "new data");
    kt_write_text(base + "/old", "old data");
    // The target already exists, so success here means that it was overwritten.
    EXPECT_EQ(host_replace_file((base + "/new").c_str(), (base + "/old").c_str()), 0);
    EXPECT_FALSE(host_file_exists((base + "/new").c_str()));
    KtBytes got = kt_read_file(base + "/old");
    EXPECT_EQ(std::string(got.begin(), got.end()), "new data");
    // Onto a folder that does not exist, or from a missing file: -1, nothing moved.
    kt_write_text(base + "/a", "a");
    EXPECT_EQ(host_replace_file((base + "/a").c_str(), (base + "/missing/b").c_str()), -1);
    EXPECT_TRUE(host_file_exists((base + "/a").c_str()));
    EXPECT_EQ(host_replace_file((base + "/none").c_str(), (base + "/old").c_str()), -1);
    EXPECT_TRUE(host_file_exists((base + "/old").c_str()));
    // A folder is not a file to move.
    mkdir((base + "/dir").c_str(), 0777);
    EXPECT_EQ(host_replace_file((base + "/dir").c_str(), (base + "/old").c_str()), -1);
}

namespace {
// Context for collect: the names are gathered by kind, and stop_after is the number of entries
// after which to stop, with a negative value for no limit.
struct Listing {
    std::vector<std::string> files, others;
    int stop_after = -1;
};
int collect(void* p, const char* name, int is_file) {
    Listing* l = (Listing*)p;
    (is_file ? l->files : l->others).push_back(name);
    // A non-zero result ends the listing. With stop_after 1 the first name makes the total 1, 1 >=
    // 1 holds, and no second name is asked for.
    return l->stop_after >= 0 && (int)(l->files.size() + l->others.size()) >= l->stop_after;
}
}  // namespace

TEST(HostFolders, ListDir) {
    std::string base = kt_new_dir("list");
    kt_write_text(base + "/File.TXT", "x");
    kt_write_text(base + "/b", "y");
    mkdir((base + "/sub").c_str(), 0777);
    // A link to a file is expected among the files, so the kind is that of the target, not of the
    // link itself.
    EXPECT_EQ(symlink((base + "/b").c_str(), (base + "/link").c_str()), 0);
    // A link without a target must still be reported, as something other than a file.
    EXPECT_EQ(symlink((base + "/nowhere").c_str(), (base + "/dangling").c_str()), 0);
    Listing l;
    EXPECT_EQ(host_list_dir(base.c_str(), collect, &l), 0);
    // Folder order is up to the file system, so both lists are sorted before comparing. Capitals
    // sort first: "File.TXT" comes before "b".
    std::sort(l.files.begin(), l.files.end());
    std::sort(l.others.begin(), l.others.end());
    // The exact lists also prove that "." and ".." are not passed to the callback.
    EXPECT_EQ(l.files, (std::vector<std::string>{"File.TXT", "b", "link"}));
    EXPECT_EQ(l.others, (std::vector<std::string>{"dangling", "sub"}));
    Listing first;
    first.stop_after = 1;
    // A stop asked for by the callback still counts as success; -1 is for a folder that can't be
    // listed, such as a missing path or a plain file.
    EXPECT_EQ(host_list_dir(base.c_str(), collect, &first), 0);
    EXPECT_EQ(first.files.size() + first.others.size(), 1u);
    EXPECT_EQ(host_list_dir((base + "/none").c_str(), collect, &l), -1);
    EXPECT_EQ(host_list_dir((base + "/b").c_str(), collect, &l), -1);
}

}  // namespace folders_linux_test
