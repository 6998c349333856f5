// The story library's rows of "STORY6.COM" (see runtime/core/entries.h for the
// columns): the shared routines of translated/modules/storylib at this
// overlay's base 0512h.
#pragma once
#include "runtime/core/entries.h"

#define STORY6_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x0512, 0512, call_host, 0xde3bb30666cdbe4bull, 8) \
    X(p, 0, 0x052E, 052e, save_host_regs, 0xc8d2b8a5acb68b3cull, 8) \
    X(p, 0, 0x054D, 054d, reset_host_record, 0xf07226c0a27434caull, 8) \
    X(p, 0, 0x059B, 059b, dispatch_camera_events, 0xaf3c96c9260ef439ull, 8) \
    X(p, 0, 0x05F0, 05f0, service_0_local_ds, 0x47796780b384cd39ull, 8) \
    X(p, 0, 0x05FD, 05fd, scene_intro, 0x1ec6a2d8520cd5fcull, 8) \
    X(p, 0, 0x0643, 0643, reset_then_service_7, 0x26c25f43e8c31ecfull, 8) \
    X(p, 0, 0x0970, 0970, main_routine, 0xbc1b67105785266aull, 8) \
    X(p, 0, 0x0979, 0979, far_return, 0xaf64864c86030d6aull, 1)

// The overlay's scene code has no rows yet: it runs in the interpreter.
#define STORY6_ENTRIES(X, p) STORY6_LIBRARY_ENTRIES(X, p)
