// The entry list of "STORY10.COM" (see runtime/core/entries.h for the
// columns): the story library's rows, the shared routines of
// translated/modules/storylib at this overlay's base 0522h, then the scene
// code's.
#pragma once
#include "runtime/core/entries.h"

#define STORY10_LIBRARY_ENTRIES(X, p) \
    X(p, 0, 0x0522, 0522, call_host, 0x3dac705fcbd7146bull, 8) \
    X(p, 0, 0x053E, 053e, save_host_regs, 0xfde465fdd7bfaeacull, 8) \
    X(p, 0, 0x055D, 055d, reset_host_record, 0x7b09d6c0f0f41f7aull, 8) \
    X(p, 0, 0x058A, 058a, reset_host_record_short, 0x7b09d6c0f0f41f7aull, 8) \
    X(p, 0, 0x05AB, 05ab, dispatch_camera_events, 0xa7efa97237e8a489ull, 8) \
    X(p, 0, 0x0600, 0600, service_0_local_ds, 0x47796780b384cd39ull, 8) \
    X(p, 0, 0x060D, 060d, scene_intro, 0x1ec6a2d8520cd5fcull, 8) \
    X(p, 0, 0x0652, 0652, near_return, 0xaf647e4c8602ffd2ull, 1)

// The scene code's rows.
#define STORY10_SCENE_ENTRIES(X, p)                                                         \
    X(p, 0, 0x06F0, 06f0, _, 0xcab363f750e47675ull, 8) /* text */                           \
    X(p, 0, 0x0706, 0706, _, 0x12ded92b4dca2c64ull, 8, RT_EN_HASH(0x9d405fdef676eec9ull)) /* inner: 06F0h's text call */ \
    X(p, 0, 0x0717, 0717, _, 0x0407b859ff716397ull, 8) /* text */                           \
    X(p, 0, 0x073E, 073e, _, 0xb74f87836d5f048aull, 8) /* text */                           \
    X(p, 0, 0x0765, 0765, _, 0x59fa5b41917cb2d6ull, 8) /* scene change */                   \
    X(p, 0, 0x07DF, 07df, _, 0xe7fdbfaaf91f759bull, 8) /* scene change */                   \
    X(p, 0, 0x08DC, 08dc, _, 0xb25e11e4995f4a94ull, 8) /* scene change */                   \
    X(p, 0, 0x08F5, 08f5, _, 0x00cb6d0ca85834d7ull, 8) /* five texts */                     \
    X(p, 0, 0x0908, 0908, _, 0xd4efbb5dbf6141e8ull, 8) /* inner: its first text call */     \
    X(p, 0, 0x09AE, 09ae, _, 0xe5d56e4e690a7d8full, 8) /* closing, hooked spawn */          \
    X(p, 0, 0x0A43, 0a43, _, 0xe5d56e4e690a7d8full, 8) /* closing */                        \
    X(p, 0, 0x0AEA, 0aea, start, 0xc013b90cccc239aaull, 8)                                  \
    X(p, 0, 0x0B69, 0b69, main_routine, 0xa190b16d0e6293c7ull, 8) /* also called event_routine */ \
    X(p, 0, 0x0B73, 0b73, _, 0x42ef2e005d231e72ull, 8) /* particles */                      \
    X(p, 0, 0x0BF1, 0bf1, _, 0x4d4a1ad2721ef845ull, 8) /* inner: the finale part */         \
    X(p, 0, 0x0C0B, 0c0b, _, 0x8a48041f502a4127ull, 8) /* inner: service 68's table byte */ \
    X(p, 0, 0x0CB5, 0cb5, _, 0x0cc6d2837cc4953dull, 8) /* wobble scroll */                  \
    X(p, 0, 0x0D2E, 0d2e, _, 0x33ae654b5d3d391full, 8) /* scroll-in */                      \
    X(p, 0, 0x0D89, 0d89, _, 0xe510a21ecff87182ull, 8) /* final scene */                    \
    X(p, 0, 0x0E0D, 0e0d, _, 0x0e9afe7423df39a6ull, 8) /* inner: its second spawn */        \
    X(p, 0, 0x0F2E, 0f2e, _, 0x65c6092a3c4681afull, 8) /* object hook: the final scene */   \
    X(p, 0, 0x0F43, 0f43, _, 0x398baa2e1379e6cfull, 8) /* object hook: the finale count */ \
    X(p, 0, 0x0F4B, 0f4b, _, 0xaf647e4c8602ffd2ull, 1) /* a lone near return */             \
    X(p, 0, 0x0F4C, 0f4c, finale, 0x3d6a8533775ff03eull, 8)                                 \
    X(p, 0, 0x0FA3, 0fa3, ring_event, 0xcb86dfc6199ef50eull, 8)

#define STORY10_ENTRIES(X, p) STORY10_LIBRARY_ENTRIES(X, p) STORY10_SCENE_ENTRIES(X, p)
