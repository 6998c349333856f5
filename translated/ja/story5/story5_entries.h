// The entry list of the fifth stage's story overlay "STORY5.COM", in address
// order (see runtime/core/entries.h for the columns). The story library's
// rows name the shared routines of translated/modules/storylib at this
// overlay's base 0526h; the scene code lies from 0708h to 0F52h.
#pragma once
#include "runtime/core/entries.h"

#define STORY5_ENTRIES(X, p)                                                          \
    X(p, 0, 0x0526, 0526, call_host, 0xd836fa5bf8eda80bull, 8)                        \
    X(p, 0, 0x0542, 0542, save_host_regs, 0xc44022a66e89ba40ull, 8)                   \
    X(p, 0, 0x0561, 0561, reset_host_record, 0x9daffac10494794eull, 8)                \
    X(p, 0, 0x05AF, 05af, dispatch_camera_events, 0x67d0e61ac9318ec5ull, 8)           \
    X(p, 0, 0x0604, 0604, service_0_local_ds, 0x47796780b384cd39ull, 8)               \
    X(p, 0, 0x0611, 0611, scene_intro, 0x1ec6a2d8520cd5fcull, 8)                      \
    X(p, 0, 0x0657, 0657, reset_then_service_7, 0x26c25f43e8c31ecfull, 8)             \
    X(p, 0, 0x0708, 0708, _, 0xf3ff1e5d0f15d7daull, 8) /* trigger: services 67, 22 */ \
    X(p, 0, 0x072C, 072c, _, 0xf270cde4aaf27836ull, 8) /* trigger: services 67, 22 */ \
    X(p, 0, 0x07B4, 07b4, _, 0x9cecf437aabcddb5ull, 8) /* trigger: object pair on */  \
    X(p, 0, 0x07BE, 07be, _, 0xc4235f646b5fa2f3ull, 8) /* trigger: object pair off */ \
    X(p, 0, 0x07C8, 07c8, _, 0x9eadb9a9868d1792ull, 8) /* trigger: part 1 */          \
    X(p, 0, 0x0866, 0866, _, 0x2d8a66c8235c22f4ull, 8) /* trigger: part 2 */          \
    X(p, 0, 0x0909, 0909, _, 0x9c14146f33729687ull, 8) /* inside 0866h */             \
    X(p, 0, 0x091F, 091f, start, 0x4091b935eab983eaull, 8)                            \
    X(p, 0, 0x09A5, 09a5, main_routine, 0x5c2f38eb136ab2b9ull, 8)                     \
    X(p, 0, 0x0A05, 0a05, far_return, 0xaf64864c86030d6aull, 1)                       \
    X(p, 0, 0x0A06, 0a06, _, 0xf566089fca69415full, 8) /* trigger: scene, 6 texts */  \
    X(p, 0, 0x0B0E, 0b0e, _, 0x824a64af1e4f882cull, 8, RT_EN_HASH(0x824a5baf1e4f78e1ull)) /* inside 0A06h */ \
    X(p, 0, 0x0B43, 0b43, ring_event, 0xb2f0bf727599b22eull, 8)                       \
    X(p, 0, 0x0C09, 0c09, _, 0x9158293cd355518dull, 8) /* inside 0B43h: the y step */ \
    X(p, 0, 0x0C25, 0c25, per_frame, 0xcb2575ac3334fe58ull, 8)                        \
    X(p, 0, 0x0C39, 0c39, _, 0x10aac291b66e85d8ull, 8) /* part 0: service-54 step */  \
    X(p, 0, 0x0C70, 0c70, _, 0x22d72191c0f72659ull, 8) /* part 2: the pattern */      \
    X(p, 0, 0x0CB4, 0cb4, _, 0x094ea491b2a20682ull, 8) /* part 1: the flicker */      \
    X(p, 0, 0x0CF2, 0cf2, _, 0x22dab991c0fa5e78ull, 8) /* part 2: the camera path */  \
    X(p, 0, 0x0E3C, 0e3c, _, 0x300e7217da370259ull, 8) /* the two animations */       \
    X(p, 0, 0x0E5A, 0e5a, _, 0xbbd59ea60f2fe3faull, 8) /* inside 0E3Ch */             \
    X(p, 0, 0x0E81, 0e81, _, 0xb8130b84eee1e4e5ull, 8) /* one animation step */       \
    X(p, 0, 0x0ECD, 0ecd, _, 0x22d6e391c0f6bcffull, 8) /* part 2: the path's sprites */
