// The entry list of the fourth stage's story overlay "STORY4.COM", in address
// order (see runtime/core/entries.h for the columns). The story library's
// rows name the shared routines of translated/modules/storylib at this
// overlay's base 04EEh (with its main routine at 08A3h); the scene code
// follows from 06F1h.
#pragma once
#include "runtime/core/entries.h"

#define STORY4_ENTRIES(X, p)                                                              \
    X(p, 0, 0x04EE, 04ee, call_host, 0x5efb70ffdc8e9d4bull, 8)                            \
    X(p, 0, 0x050A, 050a, save_host_regs, 0x117d33f22357aa38ull, 8)                       \
    X(p, 0, 0x0529, 0529, reset_host_record, 0x433472c0405426a6ull, 8)                    \
    X(p, 0, 0x0556, 0556, reset_host_record_short, 0x433472c0405426a6ull, 8)              \
    X(p, 0, 0x0577, 0577, dispatch_camera_events, 0x2f5684cfb1072a3dull, 8)               \
    X(p, 0, 0x05CC, 05cc, service_0_local_ds, 0x47796780b384cd39ull, 8)                   \
    X(p, 0, 0x05D9, 05d9, scene_intro, 0x1ec6a2d8520cd5fcull, 8)                          \
    X(p, 0, 0x061F, 061f, reset_then_service_7, 0x26c25f43e8c31ecfull, 8)                 \
    X(p, 0, 0x062C, 062c, call_service_44, 0xd60e78484445acf3ull, 8)                      \
    X(p, 0, 0x0696, 0696, phase_offset_add, 0x70aaa4941568c454ull, 8) /* also called add_frame_offset */ \
    X(p, 0, 0x06A4, 06a4, phase_offset_sub, 0x70aaa4941568c454ull, 8) /* also called sub_frame_offset */ \
    X(p, 0, 0x06F1, 06f1, _, 0xf324e61184426652ull, 8) /* trigger: services 19 and 9 */  \
    X(p, 0, 0x070C, 070c, _, 0x4cb2ade0d864d773ull, 8) /* camera: the closing */          \
    X(p, 0, 0x0823, 0823, start, 0x1df09fa8cdc0bf7full, 8)                                \
    X(p, 0, 0x08A3, 08a3, main_routine, 0x95be4f3a636cf804ull, 8) /* also called event_routine */ \
    X(p, 0, 0x08AC, 08ac, far_return, 0xaf64864c86030d6aull, 1)                           \
    X(p, 0, 0x08AD, 08ad, per_frame, 0x300e4417da36b42full, 8)                            \
    X(p, 0, 0x08C1, 08c1, _, 0xce050c567e76b06aull, 8) /* one-cell animation */           \
    X(p, 0, 0x08F8, 08f8, _, 0x84b7e8725c0f55abull, 8) /* three-cell animation */         \
    X(p, 0, 0x094D, 094d, _, 0xc05fe5a205093792ull, 8) /* trigger: scene with a text */
