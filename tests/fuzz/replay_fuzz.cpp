// Key recordings and the scripted-key texts through the start-up reader. The
// first byte picks the input: 0 a recording file (KESTO_LOAD), 1 KESTO_KEYS,
// 2 KESTO_STAGE, 3 KESTO_ENTER_AT (the texts end at the first NUL byte); a
// game folder with a continue file behind it. The keys read are then fed to
// the keyboard over the frames they name.
#include <stdlib.h>
#include <string.h>

#include "runtime/core/settings.h"
#include "runtime/host/replay.h"
#include "runtime/pc98/pc98.h"
#include "tests/fuzz/fuzz.h"

static void start(void*) {
    replay_init();
    replay_feed_frame(-1, 0);
    replay_feed_frame(0, 100000);
    replay_feed_frame(100000, INT32_MAX);
}

// One variable of the process's environment set to the first n bytes of
// value (to its first NUL), in a buffer of the harness's own: setenv keeps
// every value it was ever given, which grew a run's memory by each input's
// text.
static void put_variable(const char* name, const void* value, size_t n) {
    static char entry[4200];
    size_t k = strlen(name);
    if (n > sizeof entry - k - 2) n = sizeof entry - k - 2;
    memcpy(entry, name, k);
    entry[k] = '=';
    memcpy(entry + k + 1, value, n);
    entry[k + 1 + n] = 0;
    putenv(entry);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    if (size < 1) return 0;
    static const char* const variables[] = {"KESTO_LOAD", "KESTO_KEYS", "KESTO_STAGE", "KESTO_ENTER_AT"};
    fuzz_reset(nullptr, nullptr);
    for (const char* v : variables) unsetenv(v);
    uint8_t form = data[0] % 4;
    if (form == 0) {
        const char* path = fuzz_path("session.rec");
        if (!fuzz_write(path, data + 1, size - 1)) return 0;
        put_variable("KESTO_LOAD", path, strlen(path));
    } else {
        put_variable(variables[form], data + 1, size - 1 < 4095 ? size - 1 : 4095);
    }
    static const uint8_t continue_file[] = {1, 2, 3, 4, 5, 6, 7, 8};
    char cfg[600];
    strcpy(cfg, fuzz_game_dir());
    strcat(cfg, "/GAMEDATA.CFG");
    fuzz_write(cfg, continue_file, sizeof continue_file);
    settings_reload();
    fuzz_guard(start, nullptr);
    for (const char* v : variables) unsetenv(v);
    replay_reset();
    return 0;
}
