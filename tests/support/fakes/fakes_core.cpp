#include "tests/support/fakes/fakes_core.h"

#include <string.h>
#include <strings.h>

#include "runtime/dos/files.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/pc98/pic.h"

std::vector<KtGameFile> kt_game_files;
std::string kt_game_path = "/games/kesto";
std::vector<std::string> kt_game_reads;
std::vector<int> kt_pic_eois;

void kt_core_fakes_clear() {
    kt_game_files.clear();
    kt_game_path = "/games/kesto";
    kt_game_reads.clear();
    kt_pic_eois.clear();
}

int32_t dos_read_game_file(const char* name, void* buffer, int32_t length) {
    kt_game_reads.push_back(name);
    for (const KtGameFile& f : kt_game_files) {
        if (strcasecmp(f.name.c_str(), name) != 0) continue;
        int32_t n = (int32_t)f.bytes.size();
        if (n > length) n = length;
        if (n > 0) memcpy(buffer, f.bytes.data(), (size_t)n);
        return n;
    }
    return -1;
}

const char* disk_game_path() { return kt_game_path.c_str(); }

void pic_default_eoi(int slave) { kt_pic_eois.push_back(slave); }
