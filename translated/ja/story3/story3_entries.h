// The story library's rows of "STORY3.COM" (see runtime/core/entries.h for the
// columns): the shared routines of translated/modules/storylib at this
// overlay's base 04E4h.
#pragma once
#include "runtime/core/entries.h"

#define STORY3_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x04E4, 04e4, call_host, 0x1b2d896b90f0f40full, 8) \
    X(p, 0, 0x0500, 0500, save_host_regs, 0xe6cc0b9aa97a685eull, 8) \
    X(p, 0, 0x051F, 051f, reset_host_record, 0xb6bbc8c234c42d84ull, 8) \
    X(p, 0, 0x054C, 054c, reset_host_record_short, 0xb6bbc8c234c42d84ull, 8) \
    X(p, 0, 0x056D, 056d, dispatch_camera_events, 0x6fb17d27c84c5c03ull, 8) \
    X(p, 0, 0x05C2, 05c2, service_0_local_ds, 0x47796780b384cd39ull, 8) \
    X(p, 0, 0x05CF, 05cf, scene_intro, 0x1ec6a2d8520cd5fcull, 8) \
    X(p, 0, 0x0615, 0615, reset_then_service_7, 0x26c25f43e8c31ecfull, 8) \
    X(p, 0, 0x0880, 0880, _, 0xaf64864c86030d6aull, 1) \
    X(p, 0, 0x0881, 0881, main_routine, 0x5055eb81c60bf8e4ull, 8) \
    X(p, 0, 0x088A, 088a, far_return, 0xaf64864c86030d6aull, 1)

// The overlay's scene code has no rows yet: it runs in the interpreter.
#define STORY3_ENTRIES(X, p) STORY3_LIBRARY_ENTRIES(X, p)
