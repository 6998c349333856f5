// The story library's rows of "STORY7.COM" (see runtime/core/entries.h for the
// columns): the shared routines of translated/modules/storylib at this
// overlay's base 04D6h.
#pragma once
#include "runtime/core/entries.h"

#define STORY7_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x04D6, 04d6, call_host, 0xa1cbb265b40a54ebull, 8) \
    X(p, 0, 0x04F2, 04f2, save_host_regs, 0xb7813fed94780690ull, 8) \
    X(p, 0, 0x0511, 0511, reset_host_record, 0x3d770ac1f014395eull, 8) \
    X(p, 0, 0x053E, 053e, reset_host_record_short, 0x3d770ac1f014395eull, 8) \
    X(p, 0, 0x055F, 055f, dispatch_camera_events, 0x9b88c8d4da6030f5ull, 8) \
    X(p, 0, 0x05B4, 05b4, service_0_local_ds, 0x47796780b384cd39ull, 8) \
    X(p, 0, 0x05C1, 05c1, scene_intro, 0x1ec6a2d8520cd5fcull, 8) \
    X(p, 0, 0x0607, 0607, reset_then_service_7, 0x26c25f43e8c31ecfull, 8) \
    X(p, 0, 0x06AF, 06af, reset_then_services_9_19, 0xd4e7624b0a4e8ebbull, 8) \
    X(p, 0, 0x0892, 0892, main_routine, 0xda499a35c94fa3bbull, 8) \
    X(p, 0, 0x089B, 089b, far_return, 0xaf64864c86030d6aull, 1)

// The overlay's scene code has no rows yet: it runs in the interpreter.
#define STORY7_ENTRIES(X, p) STORY7_LIBRARY_ENTRIES(X, p)
