// The entry list of the third stage's story overlay "STORY3.COM", in address
// order (see runtime/core/entries.h for the columns). The story library's
// rows name the shared routines of translated/modules/storylib at this
// overlay's base 04E4h (with its main routine at 0881h); the scene code
// follows from 06E7h, with the inner entries of its routines.
#pragma once
#include "runtime/core/entries.h"

#define STORY3_ENTRIES(X, p)                                                                \
    X(p, 0, 0x04E4, 04e4, call_host, 0x1b2d896b90f0f40full, 8)                              \
    X(p, 0, 0x0500, 0500, save_host_regs, 0xe6cc0b9aa97a685eull, 8)                         \
    X(p, 0, 0x051F, 051f, reset_host_record, 0xb6bbc8c234c42d84ull, 8)                      \
    X(p, 0, 0x054C, 054c, reset_host_record_short, 0xb6bbc8c234c42d84ull, 8)                \
    X(p, 0, 0x056D, 056d, dispatch_camera_events, 0x6fb17d27c84c5c03ull, 8)                 \
    X(p, 0, 0x05C2, 05c2, service_0_local_ds, 0x47796780b384cd39ull, 8)                     \
    X(p, 0, 0x05CF, 05cf, scene_intro, 0x1ec6a2d8520cd5fcull, 8)                            \
    X(p, 0, 0x0615, 0615, reset_then_service_7, 0x26c25f43e8c31ecfull, 8)                   \
    X(p, 0, 0x06E7, 06e7, _, 0xf2fef3118421ad2cull, 8) /* trigger: services 12 and 22 */   \
    X(p, 0, 0x0700, 0700, _, 0x8ed032418d708567ull, 8) /* its service-12 call */            \
    X(p, 0, 0x0710, 0710, _, 0xe426ad1a24feafabull, 3) /* POP DX; POP BX; RETF */           \
    X(p, 0, 0x0711, 0711, _, 0x0961b507b5eda023ull, 2) /* POP BX; RETF */                   \
    X(p, 0, 0x0713, 0713, _, 0xfd807ae329f826faull, 8) /* trigger: services 19 and 9 */    \
    X(p, 0, 0x072E, 072e, _, 0xc4a879d52aec0d33ull, 8) /* camera: the closing */            \
    X(p, 0, 0x0780, 0780, _, 0xe66316c80ba07257ull, 8) /* its second service 14 */          \
    X(p, 0, 0x07E0, 07e0, _, 0xf99ce695749ec778ull, 8) /* its service-6 call */             \
    X(p, 0, 0x07FB, 07fb, _, 0x8c5e460ee3ca1e60ull, 7) /* its service 27 */                 \
    X(p, 0, 0x0802, 0802, start, 0xb522b4ff9bfaae5eull, 8)                                  \
    X(p, 0, 0x0808, 0808, _, 0xedf6fd01ebaa7615ull, 8) /* the start without save, walk */   \
    X(p, 0, 0x0841, 0841, _, 0x44c5a14a7cf6d197ull, 8) /* the start at its PUSH DS */       \
    X(p, 0, 0x0845, 0845, _, 0xf886a005465a328aull, 8) /* the start at MOV DS,SI */         \
    X(p, 0, 0x0880, 0880, _, 0xaf64864c86030d6aull, 1) /* another far_return: the RETF of the start */ \
    X(p, 0, 0x0881, 0881, main_routine, 0x5055eb81c60bf8e4ull, 8) /* also called event_routine */ \
    X(p, 0, 0x088A, 088a, far_return, 0xaf64864c86030d6aull, 1)                             \
    X(p, 0, 0x088B, 088b, per_frame, 0x300e4417da36b42full, 8)                              \
    X(p, 0, 0x089C, 089c, _, 0xd86ef2209e217914ull, 8) /* strip animation */               \
    X(p, 0, 0x08C0, 08c0, _, 0xd4b09a74a135009aull, 8) /* its loop */                       \
    X(p, 0, 0x08D3, 08d3, _, 0xc73e8db92d97e573ull, 8) /* three-part animation */           \
    X(p, 0, 0x0928, 0928, _, 0x0db10ef51921a21cull, 8) /* trigger: scene with texts */      \
    X(p, 0, 0x09E8, 09e8, _, 0x8b226d27e8c449e4ull, 8) /* its fourth text after SI */       \
    X(p, 0, 0x0A01, 0a01, _, 0xd68a8bb6c9f3efb5ull, 8) /* its last waits */                 \
    X(p, 0, 0x0A14, 0a14, ring_event, 0x4454f0b14f3627c6ull, 8)
