// The story library's rows of "STORY10.COM" (see runtime/core/entries.h for the
// columns): the shared routines of translated/modules/storylib at this
// overlay's base 0522h.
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

// The overlay's scene code has no rows yet: it runs in the interpreter.
#define STORY10_ENTRIES(X, p) STORY10_LIBRARY_ENTRIES(X, p)
