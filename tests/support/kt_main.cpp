// Test programs run headless: a fatal error must never wait on a message box.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "tests/support/kt.h"
#include "tests/support/kt_check.h"

int main(int argc, char** argv) {
    setenv("KESTO_HEADLESS", "1", 0);
    // The user-data folder of a test run is its own, never the real one in
    // the home folder (tests that check the folder choice set these
    // themselves): also on Windows, which sets APPDATA for every program. The
    // copies of a test program that the folder tests run keep the APPDATA
    // they are given; a Windows child run makes its parent's folder's name.
    std::string user_data = kt_run_dir() + "/appdata";
    bool given = getenv("KT_FILES_CHILD") || getenv("KT_PLATFORM_CHILD");
    setenv("APPDATA", user_data.c_str(), !given);
    ::testing::InitGoogleTest(&argc, argv);
    kt_check_set_runner(argc > 0 ? argv[0] : "");
    // The game check's runs of the differential cases (tests/check).
    kt_check_child_start();
    return RUN_ALL_TESTS();
}
