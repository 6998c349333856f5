/*
 * Serves game files from memory and logs the names asked for and the end-of-interrupt arguments.
 * Static initialisers put the handlers in the machine record, and tests fill and read the globals.
 */
#include "tests/support/fakes/fakes_core.h"

#include <string.h>
#include <strings.h>

#include "runtime/core/machine.h"

std::vector<KtFakeGameFile> kt_game_files;
std::string kt_game_path = "/games/kesto";
std::vector<std::string> kt_game_reads;
std::vector<int> kt_pic_eois;

void kt_core_fakes_clear() {
    kt_game_files.clear();
    kt_game_path = "/games/kesto";
    kt_game_reads.clear();
    kt_pic_eois.clear();
}

// Copies at most length bytes of the first matching entry and returns the number copied, or -1
// without a match. The name is logged either way.
static int32_t fake_read_game_file(const char* name, void* buffer, int32_t length) {
    kt_game_reads.push_back(name);
    for (const KtFakeGameFile& f : kt_game_files) {
        if (strcasecmp(f.name.c_str(), name) != 0) continue;
        int32_t n = (int32_t)f.bytes.size();
        if (n > length) n = length;
        if (n > 0) memcpy(buffer, f.bytes.data(), (size_t)n);
        return n;
    }
    return -1;
}

static const char* fake_game_path() { return kt_game_path.c_str(); }

static void fake_pic_eoi(int slave) { kt_pic_eois.push_back(slave); }

[[maybe_unused]] static const bool core_fakes_wired =
    (rt_machine.read_game_file = fake_read_game_file, rt_machine.game_path = fake_game_path,
     rt_machine.pic_eoi = fake_pic_eoi, true);
