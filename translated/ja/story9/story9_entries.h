// The story library's rows of "STORY9.COM" (see runtime/core/entries.h for the
// columns): the shared routines of translated/modules/storylib at this
// overlay's base 0508h.
#pragma once
#include "runtime/core/entries.h"

#define STORY9_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x0508, 0508, call_host, 0xa2860b57f688c8e7ull, 8) \
    X(p, 0, 0x0524, 0524, save_host_regs, 0x851f704d9299e5e2ull, 8) \
    X(p, 0, 0x0543, 0543, reset_host_record, 0x99d38cc071649a78ull, 8) \
    X(p, 0, 0x0570, 0570, reset_host_record_short, 0x99d38cc071649a78ull, 8) \
    X(p, 0, 0x0591, 0591, dispatch_camera_events, 0xe0fdbf20a5ec54dfull, 8) \
    X(p, 0, 0x05E6, 05e6, service_0_local_ds, 0x47796780b384cd39ull, 8) \
    X(p, 0, 0x05F3, 05f3, scene_intro, 0x1ec6a2d8520cd5fcull, 8) \
    X(p, 0, 0x0639, 0639, reset_then_service_7, 0x26c25f43e8c31ecfull, 8) \
    X(p, 0, 0x0646, 0646, call_service_44, 0xd60e78484445acf3ull, 8) \
    X(p, 0, 0x06B0, 06b0, phase_offset_add, 0xaf48f52a24556fdaull, 8) \
    X(p, 0, 0x06BE, 06be, phase_offset_sub, 0xaf48f52a24556fdaull, 8) \
    X(p, 0, 0x0C4B, 0c4b, main_routine, 0xa95a692307ab5bf3ull, 8) \
    X(p, 0, 0x0C54, 0c54, far_return, 0xaf64864c86030d6aull, 1)

// The overlay's scene code has no rows yet: it runs in the interpreter.
#define STORY9_ENTRIES(X, p) STORY9_LIBRARY_ENTRIES(X, p)
