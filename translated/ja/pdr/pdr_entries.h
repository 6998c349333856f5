// The PCM driver's entry list: segment, offset, name, role, code hash, code
// length (see runtime/core/entries.h). No code hash of the driver is known
// here: each is taken at start-up from the verified "PDR.COM" over the
// stated length.
#pragma once
#include "runtime/core/entries.h"

#define PDR_ENTRIES(X, p)                                                                      \
    X(p, 0, 0x0100, 0100, install, RT_CODE_HASH_FROM_FILE, 3)        /* JMP to the install */  \
    X(p, 0, 0x0103, 0103, int63_entry, RT_CODE_HASH_FROM_FILE, 2)    /* INT 63h */             \
    X(p, 0, 0x013A, 013a, _, RT_CODE_HASH_FROM_FILE, 6)              /* stop without test */   \
    X(p, 0, 0x0140, 0140, _, RT_CODE_HASH_FROM_FILE, 8)              /* stop, registers kept */ \
    X(p, 0, 0x0150, 0150, end_playback, RT_CODE_HASH_FROM_FILE, 8)   /* mask, silence */       \
    X(p, 0, 0x0188, 0188, set_timer, RT_CODE_HASH_FROM_FILE, 6)      /* mode 3, count CX */    \
    X(p, 0, 0x018C, 018c, _, RT_CODE_HASH_FROM_FILE, 2)              /* count only */          \
    X(p, 0, 0x01BB, 01bb, begin_playback, RT_CODE_HASH_FROM_FILE, 8) /* fresh or mixing */     \
    X(p, 0, 0x027F, 027f, mute_music_parts, RT_CODE_HASH_FROM_FILE, 8)   /* INT 60h AH=1Eh */  \
    X(p, 0, 0x0294, 0294, unmute_music_parts, RT_CODE_HASH_FROM_FILE, 8) /* parts given back */ \
    X(p, 0, 0x02C1, 02c1, check_music_driver, RT_CODE_HASH_FROM_FILE, 8) /* CF: unusable */    \
    X(p, 0, 0x02DC, 02dc, _, RT_CODE_HASH_FROM_FILE, 8)              /* at the last test */    \
    X(p, 0, 0x02E3, 02e3, _, RT_CODE_HASH_FROM_FILE, 8)              /* at INT 60h AH=09h */   \
    X(p, 0, 0x02FC, 02fc, playback_irq, RT_CODE_HASH_FROM_FILE, 8)   /* vector 08h */          \
    X(p, 0, 0x0373, 0373, _, RT_CODE_HASH_FROM_FILE, 8)              /* level write, IRET */   \
    X(p, 0, 0x0882, 0882, measure_speed, RT_CODE_HASH_FROM_FILE, 8)  /* slow-machine test */   \
    X(p, 0, 0x08A8, 08a8, detect_board, RT_CODE_HASH_FROM_FILE, 8)   /* OPNA port */           \
    X(p, 0, 0x0944, 0944, probe_opna_id, RT_CODE_HASH_FROM_FILE, 8)  /* register FFh = 01h */  \
    X(p, 0, 0x0ACD, 0acd, parse_number, RT_CODE_HASH_FROM_FILE, 8)   /* decimal byte */        \
    X(p, 0, 0x0AFD, 0afd, print_number, RT_CODE_HASH_FROM_FILE, 8)   /* AX in decimal */       \
    X(p, 0, 0x0B0B, 0b0b, _, RT_CODE_HASH_FROM_FILE, 8)              /* last three digits */   \
    X(p, 0, 0x0B20, 0b20, print_digit, RT_CODE_HASH_FROM_FILE, 8)    /* one digit */           \
    X(p, 0, 0x0B64, 0b64, uninstall, RT_CODE_HASH_FROM_FILE, 8)      /* resident copy removed */ \
    X(p, 0, 0x0BF4, 0bf4, timer_irq, RT_CODE_HASH_FROM_FILE, 8)      /* install tick counter */ \
    X(p, 0, 0x0C00, 0c00, calibrate_delay, RT_CODE_HASH_FROM_FILE, 8) /* write delay */        \
    X(p, 0, 0x0C0C, 0c0c, _, RT_CODE_HASH_FROM_FILE, 8)              /* after its CLI */       \
    X(p, 0, 0x0CB5, 0cb5, calibration_tick, RT_CODE_HASH_FROM_FILE, 4) /* BX + 1 */
