// The story library's rows of "STORY4.COM" (see runtime/core/entries.h for the
// columns): the shared routines of translated/modules/storylib at this
// overlay's base 04EEh.
#pragma once
#include "runtime/core/entries.h"

#define STORY4_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x04EE, 04ee, call_host, 0x5efb70ffdc8e9d4bull, 8) \
    X(p, 0, 0x050A, 050a, save_host_regs, 0x117d33f22357aa38ull, 8) \
    X(p, 0, 0x0529, 0529, reset_host_record, 0x433472c0405426a6ull, 8) \
    X(p, 0, 0x0556, 0556, reset_host_record_short, 0x433472c0405426a6ull, 8) \
    X(p, 0, 0x0577, 0577, dispatch_camera_events, 0x2f5684cfb1072a3dull, 8) \
    X(p, 0, 0x05CC, 05cc, service_0_local_ds, 0x47796780b384cd39ull, 8) \
    X(p, 0, 0x05D9, 05d9, scene_intro, 0x1ec6a2d8520cd5fcull, 8) \
    X(p, 0, 0x061F, 061f, reset_then_service_7, 0x26c25f43e8c31ecfull, 8) \
    X(p, 0, 0x062C, 062c, call_service_44, 0xd60e78484445acf3ull, 8) \
    X(p, 0, 0x0696, 0696, phase_offset_add, 0x70aaa4941568c454ull, 8) \
    X(p, 0, 0x06A4, 06a4, phase_offset_sub, 0x70aaa4941568c454ull, 8) \
    X(p, 0, 0x08A3, 08a3, main_routine, 0x95be4f3a636cf804ull, 8) \
    X(p, 0, 0x08AC, 08ac, far_return, 0xaf64864c86030d6aull, 1)

// The overlay's scene code has no rows yet: it runs in the interpreter.
#define STORY4_ENTRIES(X, p) STORY4_LIBRARY_ENTRIES(X, p)
