// The polling-key census of the English main program's tests: the one list
// of the polling keys its routines are known to have (the offsets of the
// jumps that close their loops, and the backward tail jumps, which poll as
// every backward jump does), and the keys the recorder noted in a test's
// ranges that the list does not name.
#pragma once
#include <stdint.h>

#include <set>
#include <vector>

#include "tests/support/kt_polls.h"

inline const std::set<uint16_t> en_jo_known_keys = {
    0x010D, 0x0194, 0x091C,                                  // the frame loop, the pacing, the decimal reader
    0x011D, 0x0136, 0x0140,                                  // the game-over sequence
    0x0238,                                                  // the stage-clear path's jump to the stage start
    0x03F7, 0x0625, 0x0402, 0x0630, 0x04CC, 0x063E, 0x067E,  // the title
    0x079C, 0x07BB, 0x07C3, 0x07D2,                          // the game-over menu
    0x0831, 0x13EC,                                          // the continue file, the file writer
    0x08C5, 0x08EC,                                          // the strings
    0x0EE7, 0x0EF4, 0x0F01, 0x5173,                          // the random numbers
    0x1026, 0x1078, 0x10BA, 0x10BE, 0x1195, 0x119E,          // the file layer
    0x1355, 0x1357,                                          // the compressed-file reader
    0x14DF,                                                  // the copy to extended memory
    0x15AA,                                                  // the vertical-sync wait
    0x1753, 0x1A45, 0x1A9F, 0x1B17, 0x1BA0,                  // the loaders and the decoder calls
    0x1962,                                                  // the music file's other name, its copy loop
    0x1BD5, 0x1C02, 0x1CB4, 0x1E03,                          // the input
    0x246B, 0x2687, 0x2773, 0x277B, 0x2782,                  // player drawing, shots cleared, pause
    0x2EE1, 0x304C, 0x30CE, 0x3242, 0x39E6,                  // doors, collision, view, directions, platforms
    0x3A9C, 0x3E06,                                          // the death wait, the contact scan
    0x3CA6, 0x6BFF,                                          // the story calls
    0x3ECC, 0x3F12, 0x4129,                                  // the shots
    0x4422, 0x4440, 0x6CB9,                                  // the camera services
    0x444B, 0x4463, 0x448F, 0x44B8, 0x44D8, 0x44E0,          // the tally
    0x45FB, 0x4638, 0x4673, 0x4684, 0x4EAD,                  // the object drawing
    0x4749, 0x4A7E, 0x4A88, 0x4AB7, 0x4BA7,                  // the object passes
    0x4ABA,                                                  // the tail jump to 3E18h
    0x479C, 0x484F, 0x486E, 0x4885, 0x499E, 0x50E4, 0x50EC,  // the object movement
    0x5233,                                                  // the spawn clear
    0x5711,                                                  // the doors drawn
    0x5759, 0x5812, 0x5817, 0x588B, 0x5890, 0x5996,          // the status display
    0x5B8A,                                                  // the tries
    0x5D70, 0x5DD4, 0x5DDE, 0x5DF8, 0x5E92, 0x5EDE,          // the stage title
    0x5F2E, 0x5F36, 0x5F3E, 0x5F56,                          //
    0x601C, 0x6039, 0x6056, 0x6073, 0x6091, 0x6099,          // the title's line copy and plane mask
    0x60F1, 0x6314,                                          // the visual scene's restart, the picture
    0x61A4, 0x61F2, 0x6209, 0x6214, 0x621F, 0x6223,          // the text box scene
    0x6263, 0x6274, 0x629E,                                  //
    0x6570, 0x65A2, 0x65F7, 0x6680,                          // the map services
    0x6B2D, 0x6BDB,                                          // the tail jumps to 5063h and 5348h
    0x6DD8,                                                  // the direction finder
};

inline bool en_jo_known_key(uint16_t off) { return en_jo_known_keys.count(off) != 0; }

// The part of the program a census test looks at.
struct EnJoKeyRange {
    uint16_t first, last;
};

// The keys of the program (segment `cs`) noted in the ranges that the list
// does not name, in the order met.
template <size_t N>
std::vector<uint16_t> en_jo_unknown_keys(uint16_t cs, const EnJoKeyRange (&ranges)[N]) {
    std::vector<uint16_t> out;
    for (const KtPoll& p : kt_polls()) {
        if (p.key >> 16 != cs) continue;
        uint16_t off = (uint16_t)p.key;
        for (const EnJoKeyRange& r : ranges)
            if (off >= r.first && off <= r.last && !en_jo_known_key(off)) out.push_back(off);
    }
    return out;
}
