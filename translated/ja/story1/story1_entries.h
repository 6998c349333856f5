// The entry list of the first stage's story overlay "STORY1.COM", in address
// order (see runtime/core/entries.h for the columns). The story library's
// rows name the shared routines of translated/modules/storylib at this
// overlay's base 0508h; the scene code follows from 06F2h.
#pragma once
#include "runtime/core/entries.h"

#define STORY1_ENTRIES(X, p)                                                          \
    X(p, 0, 0x0508, 0508, call_host, 0xa2860b57f688c8e7ull, 8)                        \
    X(p, 0, 0x0524, 0524, save_host_regs, 0x851f704d9299e5e2ull, 8)                   \
    X(p, 0, 0x0543, 0543, reset_host_record, 0x99d38cc071649a78ull, 8)                \
    X(p, 0, 0x0570, 0570, reset_host_record_short, 0x99d38cc071649a78ull, 8)          \
    X(p, 0, 0x0591, 0591, dispatch_camera_events, 0xe0fdbf20a5ec54dfull, 8)           \
    X(p, 0, 0x05E6, 05e6, service_0_local_ds, 0x47796780b384cd39ull, 8)               \
    X(p, 0, 0x05F3, 05f3, scene_intro, 0x1ec6a2d8520cd5fcull, 8)                      \
    X(p, 0, 0x0606, 0606, scene_intro_service_14, 0x7ac2b9b9f445d484ull, 8)           \
    X(p, 0, 0x0639, 0639, reset_then_service_7, 0x26c25f43e8c31ecfull, 8)             \
    X(p, 0, 0x0646, 0646, call_service_44, 0xd60e78484445acf3ull, 8)                  \
    X(p, 0, 0x06B0, 06b0, phase_offset_add, 0xaf48f52a24556fdaull, 8) /* also called anim_offset_forward */ \
    X(p, 0, 0x06BE, 06be, phase_offset_sub, 0xaf48f52a24556fdaull, 8) /* also called anim_offset_backward */ \
    X(p, 0, 0x06F2, 06f2, _, 0x7ca34c7605791290ull, 8) /* trigger: starts 08ACh */    \
    X(p, 0, 0x0712, 0712, reset_then_services_9_19, 0x75596db85b541a49ull, 8)         \
    X(p, 0, 0x0729, 0729, _, 0x3f87195f7ddb549cull, 8) /* camera: starts 086Fh */     \
    X(p, 0, 0x0742, 0742, set_flag10, 0xe2ccf41c89cee7b6ull, 8) /* camera: service 10, BL 1 */ \
    X(p, 0, 0x074B, 074b, clear_flag10, 0xe5bf01241915250eull, 8) /* camera: service 10, BL 0 */ \
    X(p, 0, 0x0754, 0754, _, 0xd6fd0b33e399781dull, 8) /* camera: service 8 */        \
    X(p, 0, 0x075E, 075e, _, 0x8dce54b74bba9bd6ull, 8) /* camera: the closing */      \
    X(p, 0, 0x07E6, 07e6, start, 0x0da298de263d92f8ull, 8)                            \
    X(p, 0, 0x0865, 0865, main_routine, 0xa1adca73efd01c32ull, 8) /* also called event_routine */ \
    X(p, 0, 0x086E, 086e, far_return, 0xaf64864c86030d6aull, 1)                       \
    X(p, 0, 0x086F, 086f, _, 0xb2cce47ede3f7d10ull, 8) /* main entry: nine frames */  \
    X(p, 0, 0x08AC, 08ac, _, 0xe553ceebb4718d00ull, 8) /* main entry: sequence */     \
    X(p, 0, 0x0990, 0990, per_frame, 0x300e4417da36b42full, 8) /* also called event_animate */ \
    X(p, 0, 0x099E, 099e, _, 0x0a853c47fd2baa1cull, 8) /* trigger: scene with texts */ \
    X(p, 0, 0x0A6A, 0a6a, ring_event, 0x18015ca6559f2460ull, 8)
