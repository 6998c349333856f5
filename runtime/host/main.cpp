// The kesto program.
#include "runtime/core/log.h"

static const char* const KESTO_VERSION = "0.1.0";

int main(int, char**) {
    rt_log("kesto %s", KESTO_VERSION);
    rt_log("the game's programs are not translated yet: nothing to run");
    return 1;
}
