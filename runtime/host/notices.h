// The queue of on-screen notices: at most four, in arrival order. The window
// draws them and removes each once it has been shown for its time.
#pragma once
#include <stdint.h>

enum { HOST_OSD_MAX = 4, HOST_OSD_TEXT = 256 };

struct OsdMessage {
    char text[HOST_OSD_TEXT];  // NUL-terminated, at most 255 characters; may hold line feeds
    int32_t seconds;           // time on screen once drawn
    uint64_t expiry;           // host tick in ms at which it goes; 0 = not drawn yet
};

extern OsdMessage host_osd_queue[HOST_OSD_MAX];
extern int32_t host_osd_count;

// host_osd_message(text, seconds) is declared in host.h.

// Empties the queue (tests).
void host_osd_reset();
