// On-screen notices: a fifth notice pushes out the oldest, shown or not.
#include "runtime/host/notices.h"

#include <string.h>

#include "runtime/host/host.h"

// New notices are appended to a fixed array kept in arrival order, with the count as the next free
// index.
OsdMessage host_osd_queue[HOST_OSD_MAX];
int32_t host_osd_count;

void host_osd_message(const char* text, int seconds) {
    if (host_osd_count < 0 || host_osd_count > HOST_OSD_MAX) host_osd_count = 0;
    if (host_osd_count == HOST_OSD_MAX) {
        memmove(&host_osd_queue[0], &host_osd_queue[1], sizeof(OsdMessage) * (HOST_OSD_MAX - 1));
        host_osd_count--;
    }
    OsdMessage& m = host_osd_queue[host_osd_count++];
    size_t n = text ? strlen(text) : 0;
    // Longer text is cut to 255 bytes to leave room for the NUL; null text gives an empty notice.
    if (n > HOST_OSD_TEXT - 1) n = HOST_OSD_TEXT - 1;
    if (n) memcpy(m.text, text, n);
    m.text[n] = 0;
    m.seconds = seconds;
    // After a shift this slot still holds a copy of the previous last notice, so its expiry must
    // be cleared.
    m.expiry = 0;
}

void host_osd_reset() {
    memset(host_osd_queue, 0, sizeof host_osd_queue);
    host_osd_count = 0;
}
