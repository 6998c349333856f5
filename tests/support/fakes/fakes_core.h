// Stand-ins for what the registry, build detection and BIOS stub reach
// outside the core: the game-file source and the interrupt controllers'
// default end-of-interrupt, in the core's machine record. Linked only into
// the core's own tests.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

// The game data as build detection sees it: file names matched without
// regard to case, as the real source does.
struct KtFakeGameFile {
    std::string name;
    std::vector<uint8_t> bytes;
};
extern std::vector<KtFakeGameFile> kt_game_files;
extern std::string kt_game_path;  // the record's game path; "/games/kesto" after kt_core_fakes_clear
extern std::vector<std::string> kt_game_reads;  // names asked for, in order

// Arguments of the record's end of interrupt, in order.
extern std::vector<int> kt_pic_eois;

void kt_core_fakes_clear();
