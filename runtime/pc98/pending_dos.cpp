// Weak minimal top of DOS memory for the BIOS part's fallback buffers until
// the DOS part's own definition lands.
#include "runtime/dos/dos.h"

__attribute__((weak)) uint16_t dos_lower_mem_top(uint16_t paragraphs) {
    static uint16_t top = 0xA000;
    top = (uint16_t)(top - paragraphs);
    return top;
}
