// The entry list of the seventh stage's story overlay "STORY7.COM", in
// address order (see runtime/core/entries.h for the columns). The story
// library's rows name the shared routines of translated/modules/storylib at
// this overlay's base 04D6h; the scene code lies from 06C7h to 0AD7h.
#pragma once
#include "runtime/core/entries.h"

#define STORY7_ENTRIES(X, p)                                                         \
    X(p, 0, 0x04D6, 04d6, call_host, 0xa1cbb265b40a54ebull, 8)                       \
    X(p, 0, 0x04F2, 04f2, save_host_regs, 0xb7813fed94780690ull, 8)                  \
    X(p, 0, 0x0511, 0511, reset_host_record, 0x3d770ac1f014395eull, 8)               \
    X(p, 0, 0x053E, 053e, reset_host_record_short, 0x3d770ac1f014395eull, 8)         \
    X(p, 0, 0x055F, 055f, dispatch_camera_events, 0x9b88c8d4da6030f5ull, 8)          \
    X(p, 0, 0x05B4, 05b4, service_0_local_ds, 0x47796780b384cd39ull, 8)              \
    X(p, 0, 0x05C1, 05c1, scene_intro, 0x1ec6a2d8520cd5fcull, 8)                     \
    X(p, 0, 0x0607, 0607, reset_then_service_7, 0x26c25f43e8c31ecfull, 8)            \
    X(p, 0, 0x06AF, 06af, reset_then_services_9_19, 0xd4e7624b0a4e8ebbull, 8)        \
    X(p, 0, 0x06C7, 06c7, _, 0x0411cf550659931bull, 8) /* camera: the closing */     \
    X(p, 0, 0x07DB, 07db, start, 0x43fc51db68b05f26ull, 8)                           \
    X(p, 0, 0x0892, 0892, main_routine, 0xda499a35c94fa3bbull, 8) /* also called event_routine */ \
    X(p, 0, 0x089B, 089b, far_return, 0xaf64864c86030d6aull, 1)                      \
    X(p, 0, 0x089D, 089d, per_frame, 0x300e4417da36b42full, 8)                       \
    X(p, 0, 0x08BA, 08ba, _, 0xf94fd21633fa5364ull, 8) /* three-cell animation */    \
    X(p, 0, 0x08F3, 08f3, _, 0xe0d4215f4a54378cull, 8) /* trigger: scene, 4 texts */ \
    X(p, 0, 0x09DF, 09df, ring_event, 0x50331ef1eb3383bcull, 8)
