// The story library's rows of "STORY5.COM" (see runtime/core/entries.h for the
// columns): the shared routines of translated/modules/storylib at this
// overlay's base 0526h.
#pragma once
#include "runtime/core/entries.h"

#define STORY5_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x0526, 0526, call_host, 0xd836fa5bf8eda80bull, 8) \
    X(p, 0, 0x0542, 0542, save_host_regs, 0xc44022a66e89ba40ull, 8) \
    X(p, 0, 0x0561, 0561, reset_host_record, 0x9daffac10494794eull, 8) \
    X(p, 0, 0x05AF, 05af, dispatch_camera_events, 0x67d0e61ac9318ec5ull, 8) \
    X(p, 0, 0x0604, 0604, service_0_local_ds, 0x47796780b384cd39ull, 8) \
    X(p, 0, 0x0611, 0611, scene_intro, 0x1ec6a2d8520cd5fcull, 8) \
    X(p, 0, 0x0657, 0657, reset_then_service_7, 0x26c25f43e8c31ecfull, 8) \
    X(p, 0, 0x0A05, 0a05, far_return, 0xaf64864c86030d6aull, 1)

// The overlay's scene code has no rows yet: it runs in the interpreter.
#define STORY5_ENTRIES(X, p) STORY5_LIBRARY_ENTRIES(X, p)
