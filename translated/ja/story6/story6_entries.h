// The entry list of the sixth stage's story overlay "STORY6.COM", in address
// order (see runtime/core/entries.h for the columns). The story library's
// rows name the shared routines of translated/modules/storylib at this
// overlay's base 0512h; the scene code lies from 071Ch to 0C81h.
#pragma once
#include "runtime/core/entries.h"

#define STORY6_ENTRIES(X, p)                                                           \
    X(p, 0, 0x0512, 0512, call_host, 0xde3bb30666cdbe4bull, 8)                         \
    X(p, 0, 0x052E, 052e, save_host_regs, 0xc8d2b8a5acb68b3cull, 8)                    \
    X(p, 0, 0x054D, 054d, reset_host_record, 0xf07226c0a27434caull, 8)                 \
    X(p, 0, 0x059B, 059b, dispatch_camera_events, 0xaf3c96c9260ef439ull, 8)            \
    X(p, 0, 0x05F0, 05f0, service_0_local_ds, 0x47796780b384cd39ull, 8)               \
    X(p, 0, 0x05FD, 05fd, scene_intro, 0x1ec6a2d8520cd5fcull, 8)                       \
    X(p, 0, 0x0643, 0643, reset_then_service_7, 0x26c25f43e8c31ecfull, 8)              \
    X(p, 0, 0x071C, 071c, _, 0x1566badf409f8143ull, 8) /* trigger: sequence 1 */       \
    X(p, 0, 0x073F, 073f, _, 0x01a14220be158ea2ull, 8) /* trigger: sequence 2 */       \
    X(p, 0, 0x0762, 0762, _, 0x27e33a812da2c891ull, 8) /* trigger: sequence 3 */       \
    X(p, 0, 0x0785, 0785, _, 0xd322e9607ebad213ull, 8) /* trigger: sequence 4 */       \
    X(p, 0, 0x07A8, 07a8, _, 0x4f7b2d11c49764d5ull, 8) /* trigger: sequence 5 */       \
    X(p, 0, 0x07CB, 07cb, _, 0x2e7c84589357264cull, 8) /* trigger: the closing */      \
    X(p, 0, 0x08E9, 08e9, start, 0x691ff6a04a6f91a3ull, 8)                             \
    X(p, 0, 0x0970, 0970, main_routine, 0xbc1b67105785266aull, 8) /* also called event_routine */ \
    X(p, 0, 0x0979, 0979, far_return, 0xaf64864c86030d6aull, 1)                        \
    X(p, 0, 0x097A, 097a, _, 0x1ffbd37453604ee7ull, 8) /* main entry: sequences */     \
    X(p, 0, 0x09DD, 09dd, _, 0xf0a74065a01b097bull, 8) /* one sequence step */         \
    X(p, 0, 0x0A0D, 0a0d, per_frame, 0xc65946acc17e57bdull, 8)                         \
    X(p, 0, 0x0A24, 0a24, _, 0xe71d4226ac1f6fa3ull, 8) /* 30 calls of service 54 */    \
    X(p, 0, 0x0A4D, 0a4d, _, 0x395b1558672b42ddull, 8) /* trigger: scene, 7 texts */   \
    X(p, 0, 0x0BA5, 0ba5, ring_event, 0x8e221d8a7c6bd1e0ull, 8)
