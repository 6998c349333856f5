// The entry list of the second stage's story overlay "STORY2.COM", in address
// order (see runtime/core/entries.h for the columns). The story library's
// rows name the shared routines of translated/modules/storylib at this
// overlay's base 0544h; the scene code follows from 0742h, with the inner
// entries of its routines. 09E0h is the library's main routine at this
// overlay's values (its RETF at 09E9h has no row). Two inner entries only
// the English build's table lists: 0920h and 0D2Eh.
#pragma once
#include "runtime/core/entries.h"

#define STORY2_ENTRIES(X, p)                                                                \
    X(p, 0, 0x0544, 0544, call_host, 0xdef6a3f8a94d348full, 8)                              \
    X(p, 0, 0x0560, 0560, save_host_regs, 0x4f959bace5b22dfeull, 8)                         \
    X(p, 0, 0x057F, 057f, reset_host_record, 0xf649a8c40bc340e4ull, 8)                      \
    X(p, 0, 0x05AC, 05ac, reset_host_record_short, 0xf649a8c40bc340e4ull, 8)                \
    X(p, 0, 0x05CD, 05cd, dispatch_camera_events, 0x5b6ac2983f8d5c63ull, 8)                 \
    X(p, 0, 0x0622, 0622, service_0_local_ds, 0x47796780b384cd39ull, 8)                     \
    X(p, 0, 0x062F, 062f, scene_intro, 0x1ec6a2d8520cd5fcull, 8)                            \
    X(p, 0, 0x0682, 0682, call_service_44, 0xd60e78484445acf3ull, 8)                        \
    X(p, 0, 0x06EC, 06ec, phase_offset_add, 0x2dfca335ed93b89eull, 8) /* also called anim_offset_forward */ \
    X(p, 0, 0x06FA, 06fa, phase_offset_sub, 0x2dfca335ed93b89eull, 8) /* also called anim_offset_backward */ \
    /* trigger handlers: service 9 with CX FFFFh and their own DX */                        \
    X(p, 0, 0x0742, 0742, _, 0x613c6393926a65a0ull, 8)                                      \
    X(p, 0, 0x0752, 0752, _, 0xebde587b45404470ull, 8)                                      \
    X(p, 0, 0x0762, 0762, _, 0xf22b6fbdf165c00bull, 8)                                      \
    X(p, 0, 0x0772, 0772, _, 0x78c84f96cd49aaabull, 8)                                      \
    X(p, 0, 0x0782, 0782, _, 0x64ceecdf85d32c4bull, 8)                                      \
    X(p, 0, 0x0792, 0792, _, 0x10d0b8d4eab0592bull, 8)                                      \
    X(p, 0, 0x07A2, 07a2, _, 0x935169b3d1ce6f0bull, 8)                                      \
    X(p, 0, 0x07B2, 07b2, _, 0x19ee498cadb259abull, 8)                                      \
    X(p, 0, 0x07F2, 07f2, _, 0xfcc9b31b2ab41245ull, 8)                                      \
    X(p, 0, 0x0802, 0802, _, 0x168b484ad51065e2ull, 8) /* trigger: timed cycle restarted */ \
    X(p, 0, 0x0808, 0808, _, 0x81a2c004360a6780ull, 8) /* its tail */                       \
    X(p, 0, 0x0817, 0817, _, 0x8a1d9baad0ecc260ull, 8) /* trigger: the second mode */       \
    X(p, 0, 0x08A5, 08a5, _, 0x979757e75123dce6ull, 8) /* trigger: the closing */           \
    X(p, 0, 0x0908, 0908, _, 0x02c3b1220840a2faull, 8) /* its end, with the caller's DX */  \
    X(p, 0, 0x0920, 0920, _, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY) /* its service-16 call */ \
    X(p, 0, 0x093D, 093d, _, 0x5201b4cecd9a3ef6ull, 8) /* camera: the scripted sequence */  \
    X(p, 0, 0x095A, 095a, start, 0xfa31b96684432078ull, 8)                                  \
    X(p, 0, 0x09E0, 09e0, main_routine, 0x9b7e7926cb587d4full, 8) /* also called event_routine */ \
    X(p, 0, 0x09EA, 09ea, _, 0xde9c8eb702c56a31ull, 8) /* main entry: timed cycle */        \
    X(p, 0, 0x0A7F, 0a7f, _, 0xcf17fc1af7420a33ull, 8) /* main entry: scripted sequence */  \
    X(p, 0, 0x0B11, 0b11, _, 0xd616d34076f7710eull, 8) /* main entry: after the closing */  \
    X(p, 0, 0x0B75, 0b75, _, 0x54f2b7d84ecd9091ull, 8) /* main entry: then this */          \
    X(p, 0, 0x0BB6, 0bb6, _, 0x6d47d41a07fd55b1ull, 8) /* trigger: fifteen passes */        \
    X(p, 0, 0x0C00, 0c00, far_return, 0xaf64864c86030d6aull, 1)                             \
    X(p, 0, 0x0C01, 0c01, per_frame, 0x300e4417da36b42full, 8) /* also called event_animate */ \
    X(p, 0, 0x0C08, 0c08, _, 0xeb8220d219ecb9a4ull, 8) /* from its first call */            \
    X(p, 0, 0x0C0F, 0c0f, _, 0x907e9018d4306e3aull, 3) /* POP DS; POPA; RET */              \
    X(p, 0, 0x0C12, 0c12, _, 0x8d545a9703c3d018ull, 8) /* one-slot animation */             \
    X(p, 0, 0x0C42, 0c42, _, 0x5bde34154f07b91aull, 8) /* trigger: scene with texts */      \
    X(p, 0, 0x0D2E, 0d2e, _, RT_CODE_HASH_FROM_FILE, 8, RT_EN_ONLY) /* its last wait's LOOP */ \
    X(p, 0, 0x0D39, 0d39, ring_event, 0x2c36294d8f774a67ull, 8)
