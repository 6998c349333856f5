// The continue-file rule (see the header).
#include "translated/ja/jo/jo_continue_rule.h"

#include <string.h>

// Builds a record from the reference bytes, and reads one back by rebuilding it from the stage
// found and comparing.
void replay_continue_record(const uint8_t* original, int stage_index, uint8_t* record) {
    uint8_t stage = (uint8_t)stage_index;
    for (int i = 0; i < JO_CONTINUE_SIZE; i++)
        record[i] = (uint8_t)(replay_continue_adds(i) ? original[i] + stage : original[i] - stage);
}

int replay_continue_stage(const uint8_t* original, const uint8_t* record) {
    // The cast wraps modulo 256: reference 250 and record 3 give stage 9, while 5 and 2 give 253,
    // refused below.
    int stage = (uint8_t)(record[0] - original[0]);
    if (stage >= JO_STAGE_COUNT) return -1;
    uint8_t expected[JO_CONTINUE_SIZE];
    replay_continue_record(original, stage, expected);
    return memcmp(expected, record, JO_CONTINUE_SIZE) == 0 ? stage : -1;
}
