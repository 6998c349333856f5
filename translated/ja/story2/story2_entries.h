// The story library's rows of "STORY2.COM" (see runtime/core/entries.h for the
// columns): the shared routines of translated/modules/storylib at this
// overlay's base 0544h.
#pragma once
#include "runtime/core/entries.h"

#define STORY2_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x0544, 0544, call_host, 0xdef6a3f8a94d348full, 8) \
    X(p, 0, 0x0560, 0560, save_host_regs, 0x4f959bace5b22dfeull, 8) \
    X(p, 0, 0x057F, 057f, reset_host_record, 0xf649a8c40bc340e4ull, 8) \
    X(p, 0, 0x05AC, 05ac, reset_host_record_short, 0xf649a8c40bc340e4ull, 8) \
    X(p, 0, 0x05CD, 05cd, dispatch_camera_events, 0x5b6ac2983f8d5c63ull, 8) \
    X(p, 0, 0x0622, 0622, service_0_local_ds, 0x47796780b384cd39ull, 8) \
    X(p, 0, 0x062F, 062f, scene_intro, 0x1ec6a2d8520cd5fcull, 8) \
    X(p, 0, 0x0682, 0682, call_service_44, 0xd60e78484445acf3ull, 8) \
    X(p, 0, 0x06EC, 06ec, phase_offset_add, 0x2dfca335ed93b89eull, 8) \
    X(p, 0, 0x06FA, 06fa, phase_offset_sub, 0x2dfca335ed93b89eull, 8) \
    X(p, 0, 0x0C00, 0c00, far_return, 0xaf64864c86030d6aull, 1)

// The overlay's scene code has no rows yet: it runs in the interpreter.
#define STORY2_ENTRIES(X, p) STORY2_LIBRARY_ENTRIES(X, p)
