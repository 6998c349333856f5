// The story chapter of a program: the story overlays are "STORY<n>.COM"
// ("en/STORY10.COM" in the English build), and the number is the chapter.
// Registered for the registry's rt_story_chapter when the program starts.
#include <string.h>

#include "runtime/core/game.h"

static int story_chapter_of(const char* name) {
    const char* p = strstr(name, "STORY");
    if (!p) return -1;
    p += 5;
    int n = 0;
    while (*p >= '0' && *p <= '9' && n < 100000) n = n * 10 + (*p++ - '0');
    return n;
}

[[maybe_unused]] static const bool story_chapter_registered = (rt_chapter_of = story_chapter_of, true);
