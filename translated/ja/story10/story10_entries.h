// The entry list of "STORY10.COM" (see runtime/core/entries.h for the
// columns): the story library's rows, the shared routines of
// translated/modules/storylib at this overlay's base 0522h, then the scene
// code's.
#pragma once
#include "runtime/core/entries.h"

#define STORY10_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x0522, 0522, call_host, 0x3dac705fcbd7146bull, 8) \
    X(p, 0, 0x053E, 053e, save_host_regs, 0xfde465fdd7bfaeacull, 8) \
    X(p, 0, 0x055D, 055d, reset_host_record, 0x7b09d6c0f0f41f7aull, 8) \
    X(p, 0, 0x058A, 058a, reset_host_record_short, 0x7b09d6c0f0f41f7aull, 8) \
    X(p, 0, 0x05AB, 05ab, dispatch_camera_events, 0xa7efa97237e8a489ull, 8) \
    X(p, 0, 0x0600, 0600, service_0_local_ds, 0x47796780b384cd39ull, 8) \
    X(p, 0, 0x060D, 060d, scene_intro, 0x1ec6a2d8520cd5fcull, 8) \
    X(p, 0, 0x0652, 0652, near_return, 0xaf647e4c8602ffd2ull, 1)

// The scene code's rows translated so far (the others run in the interpreter).
#define STORY10_SCENE_ENTRIES(X, p)                                                         \
    X(p, 0, 0x0AEA, 0aea, start, 0xc013b90cccc239aaull, 8)                                  \
    X(p, 0, 0x0B69, 0b69, main_routine, 0xa190b16d0e6293c7ull, 8)                           \
    X(p, 0, 0x0F2E, 0f2e, _, 0x65c6092a3c4681afull, 8) /* object hook: the final scene */   \
    X(p, 0, 0x0F43, 0f43, _, 0x398baa2e1379e6cfull, 8) /* object hook: the finale count */ \
    X(p, 0, 0x0F4B, 0f4b, _, 0xaf647e4c8602ffd2ull, 1) /* a lone near return */             \
    X(p, 0, 0x0F4C, 0f4c, finale, 0x3d6a8533775ff03eull, 8)                                 \
    X(p, 0, 0x0FA3, 0fa3, ring_event, 0xcb86dfc6199ef50eull, 8)

#define STORY10_ENTRIES(X, p) STORY10_LIBRARY_ENTRIES(X, p) STORY10_SCENE_ENTRIES(X, p)
