// The entry list of the eighth stage's story overlay "STORY8.COM", in address
// order (see runtime/core/entries.h for the columns). The story library's
// rows name the shared routines of translated/modules/storylib at this
// overlay's base 04F4h; the scene code follows from 06F2h.
#pragma once
#include "runtime/core/entries.h"

#define STORY8_ENTRIES(X, p)                                                                   \
    X(p, 0, 0x04F4, 04f4, call_host, 0x7d52bc0129b0c94full, 8)                                 \
    X(p, 0, 0x0510, 0510, save_host_regs, 0x1877f8f2d1a0cf8eull, 8)                            \
    X(p, 0, 0x052F, 052f, reset_host_record, 0xec95f8c00f44c2b4ull, 8)                         \
    X(p, 0, 0x057D, 057d, dispatch_camera_events, 0x1040cfce63432113ull, 8)                    \
    X(p, 0, 0x05D2, 05d2, service_0_local_ds, 0x47796780b384cd39ull, 8)                        \
    X(p, 0, 0x05DF, 05df, scene_intro, 0x1ec6a2d8520cd5fcull, 8)                               \
    X(p, 0, 0x06F2, 06f2, _, 0x2aa697988c829b5aull, 8) /* trigger: camera to (50h, 540h) */    \
    X(p, 0, 0x0731, 0731, _, 0xac6bf8ea9851225cull, 8) /* trigger: camera to (A0h, 540h) */    \
    X(p, 0, 0x0770, 0770, _, 0xdb3dfce026588e8bull, 8) /* trigger: scene state 1 */            \
    X(p, 0, 0x083C, 083c, closing, 0xa672c31998c3b227ull, 8)                                   \
    X(p, 0, 0x0901, 0901, _, 0x7cae5d9f826c42f9ull, 8) /* inside the closing: service 17 on */ \
    X(p, 0, 0x09C1, 09c1, start, 0xfda95909b4e3f057ull, 8)                                     \
    X(p, 0, 0x0A52, 0a52, _, 0x47cb7f950e7f8659ull, 8) /* main entry: every frame */           \
    X(p, 0, 0x0A5E, 0a5e, far_return, 0xaf64864c86030d6aull, 1)                                \
    X(p, 0, 0x0A5F, 0a5f, _, 0x6c3af0b0882d5ac2ull, 8) /* service 9, DX alternating */         \
    X(p, 0, 0x0A94, 0a94, _, 0x331754ac6e151c3dull, 8) /* DS = CS, the cell animation */       \
    X(p, 0, 0x0A9C, 0a9c, _, 0x737f2cb08be57b31ull, 8) /* the 31-cell animation */             \
    X(p, 0, 0x0B36, 0b36, _, 0x67fff54e8516784eull, 8) /* event: the object table */           \
    X(p, 0, 0x0B6E, 0b6e, _, 0xef98eb0c8aab09daull, 8) /* trigger: the text scene */           \
    X(p, 0, 0x0C01, 0c01, _, 0x123402ea3f39bdaaull, 8) /* inside it: after text 2 */           \
    X(p, 0, 0x0C7A, 0c7a, ring_event, 0xf467f9edd5217792ull, 8)
