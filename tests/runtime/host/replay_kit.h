// Shared set-up of the key-recorder and play-aid tests: the DOS fixture's
// game and save folders, every setting of the recorder unset, the recorder,
// keyboard and notices empty, and helpers to run frame ends and read files.
#pragma once
#include <gtest/gtest.h>

#include <string.h>

#include <string>

#include "runtime/pc98/keyboard.h"
#include "runtime/host/notices.h"
#include "runtime/host/play_aids.h"
#include "runtime/host/replay.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_dos.h"

static const char* const replay_kit_settings[] = {
    "KESTO_LOAD",   "KESTO_SAVE",      "KESTO_SAVE_AT",   "KESTO_STAGE", "KESTO_KEYS",
    "KESTO_ENTER_AT", "KESTO_GODMODE", "KESTO_MAX_FRAMES", "KESTO_FAST",  "KESTO_EGC",
    "KESTO_CYCLES", "KESTO_GPU_CHECK", "KESTO_WAV",       "KESTO_DUMP_EVERY", "KESTO_TRACE_IRQ",
};

struct ReplayTest : KtDosTest {
    std::string dir;  // a folder of this test's own
    std::string appdata;
    bool had_appdata = false;

    void SetUp() override {
        KtDosTest::SetUp();
        for (const char* name : replay_kit_settings) kt_setenv(name, nullptr);
        if (const char* v = getenv("APPDATA")) {
            had_appdata = true;
            appdata = v;
        }
        kt_setenv("APPDATA", (kt_temp_dir() + "/appdata").c_str());
        dir = kt_new_dir(std::string("replay_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        replay_reset();
        memset(&host_keyboard, 0, sizeof host_keyboard);
        host_osd_reset();
    }
    void TearDown() override {
        replay_reset();
        for (const char* name : replay_kit_settings) kt_setenv(name, nullptr);
        memset(&host_keyboard, 0, sizeof host_keyboard);
        host_osd_reset();
        KtDosTest::TearDown();
        kt_setenv("APPDATA", had_appdata ? appdata.c_str() : nullptr);
    }
    // Frame ends from+1 to `to`, one frame each.
    static void feed(int32_t from, int32_t to) {
        for (int32_t f = from + 1; f <= to; f++) replay_feed_frame(f - 1, f);
    }
    static std::string text_of(const std::string& path) {
        KtBytes b = kt_read_file(path);
        return std::string(b.begin(), b.end());
    }
    static void write_text(const std::string& path, const std::string& text) {
        kt_write_file(path, KtBytes(text.begin(), text.end()));
    }
    // A list as recording lines "frame code pressed".
    static std::string lines(const KeyList& list) {
        std::string s;
        char line[64];
        for (size_t i = 0; i < list.count; i++) {
            const KeyChange& c = list.items[i];
            snprintf(line, sizeof line, "%ld %02x %u\n", (long)c.frame, (unsigned)c.code, (unsigned)c.pressed);
            s += line;
        }
        return s;
    }
    std::string save_file(const char* name) { return save_dir + "/" + name; }
};

// Captured error stream of a piece of work.
template <typename Fn>
static std::string replay_kit_stderr(Fn fn) {
    ::testing::internal::CaptureStderr();
    fn();
    return ::testing::internal::GetCapturedStderr();
}
