// The story library's rows of "STORY8.COM" (see runtime/core/entries.h for the
// columns): the shared routines of translated/modules/storylib at this
// overlay's base 04F4h.
#pragma once
#include "runtime/core/entries.h"

#define STORY8_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x04F4, 04f4, call_host, 0x7d52bc0129b0c94full, 8) \
    X(p, 0, 0x0510, 0510, save_host_regs, 0x1877f8f2d1a0cf8eull, 8) \
    X(p, 0, 0x052F, 052f, reset_host_record, 0xec95f8c00f44c2b4ull, 8) \
    X(p, 0, 0x057D, 057d, dispatch_camera_events, 0x1040cfce63432113ull, 8) \
    X(p, 0, 0x05D2, 05d2, service_0_local_ds, 0x47796780b384cd39ull, 8) \
    X(p, 0, 0x05DF, 05df, scene_intro, 0x1ec6a2d8520cd5fcull, 8) \
    X(p, 0, 0x0A5E, 0a5e, far_return, 0xaf64864c86030d6aull, 1)

// The overlay's scene code has no rows yet: it runs in the interpreter.
#define STORY8_ENTRIES(X, p) STORY8_LIBRARY_ENTRIES(X, p)
