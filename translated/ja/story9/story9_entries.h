// The entry list of the ninth stage's story overlay "STORY9.COM", in address
// order (see runtime/core/entries.h for the columns). The story library's
// rows name the shared routines of translated/modules/storylib at this
// overlay's base 0508h; the scene code follows from 0702h.
#pragma once
#include "runtime/core/entries.h"

#define STORY9_ENTRIES(X, p)                                                                    \
    X(p, 0, 0x0508, 0508, call_host, 0xa2860b57f688c8e7ull, 8)                                  \
    X(p, 0, 0x0524, 0524, save_host_regs, 0x851f704d9299e5e2ull, 8)                             \
    X(p, 0, 0x0543, 0543, reset_host_record, 0x99d38cc071649a78ull, 8)                          \
    X(p, 0, 0x0570, 0570, reset_host_record_short, 0x99d38cc071649a78ull, 8)                    \
    X(p, 0, 0x0591, 0591, dispatch_camera_events, 0xe0fdbf20a5ec54dfull, 8)                     \
    X(p, 0, 0x05E6, 05e6, service_0_local_ds, 0x47796780b384cd39ull, 8)                         \
    X(p, 0, 0x05F3, 05f3, scene_intro, 0x1ec6a2d8520cd5fcull, 8)                                \
    X(p, 0, 0x0639, 0639, reset_then_service_7, 0x26c25f43e8c31ecfull, 8)                       \
    X(p, 0, 0x0646, 0646, call_service_44, 0xd60e78484445acf3ull, 8)                            \
    X(p, 0, 0x06B0, 06b0, phase_offset_add, 0xaf48f52a24556fdaull, 8) /* also called add_frame_offset */ \
    X(p, 0, 0x06BE, 06be, phase_offset_sub, 0xaf48f52a24556fdaull, 8) /* also called sub_frame_offset */ \
    X(p, 0, 0x0702, 0702, _, 0xd0d05f539b6ec9ccull, 8) /* trigger: services 19 and 9 */         \
    X(p, 0, 0x073B, 073b, _, 0x93c52bdaaf457d87ull, 8) /* trigger: scene, 39 with DL 1 */       \
    X(p, 0, 0x07C3, 07c3, _, 0xe3273ba37a9fe253ull, 8) /* trigger: scene, 39 with DL 2 */       \
    X(p, 0, 0x0800, 0800, _, 0xbfd4d449d0a31bfbull, 8) /* inside it: DS from DX */              \
    X(p, 0, 0x086A, 086a, closing, 0x657fcc32077cc215ull, 8)                                    \
    X(p, 0, 0x0BCC, 0bcc, start, 0x30e46d9200dc1416ull, 8)                                      \
    X(p, 0, 0x0C00, 0c00, _, 0xc40bffbdd20bcdaeull, 8) /* inside the start: its service 13 */   \
    X(p, 0, 0x0C08, 0c08, _, 0xd1144c9c4a2f4172ull, 8) /* inside the start: after its pushes */ \
    X(p, 0, 0x0C0F, 0c0f, _, 0x3464806486ceb058ull, 8) /* inside the start: its service 24 */   \
    X(p, 0, 0x0C3F, 0c3f, _, 0x68f2a78c4b5c453cull, 8) /* inside the start: its service 2 */    \
    X(p, 0, 0x0C4B, 0c4b, main_routine, 0xa95a692307ab5bf3ull, 8) /* also called event_routine */ \
    X(p, 0, 0x0C54, 0c54, far_return, 0xaf64864c86030d6aull, 1)                                 \
    X(p, 0, 0x0C55, 0c55, per_frame, 0x300e4417da36b42full, 8)                                  \
    X(p, 0, 0x0C69, 0c69, _, 0x0c3f8539502af701ull, 8) /* the four-pattern step */              \
    X(p, 0, 0x0CA0, 0ca0, _, 0x3ad9f9253dbaf76aull, 8) /* the three-pattern step */             \
    X(p, 0, 0x0CF5, 0cf5, _, 0x84c72cf8e47ee670ull, 4) /* saves the host's registers */
