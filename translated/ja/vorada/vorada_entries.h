// The entry list of the visual-scene overlay "VORADA.COM", in address order
// (see runtime/core/entries.h for the columns). Every code hash is taken from
// the user's file once build detection has verified it. The list grows row by
// row to all the overlay's entries.
#pragma once
#include "runtime/core/entries.h"

#define VORADA_ENTRIES(X, p)                                                                  \
    X(p, 0, 0x000E, 000e, call_host, RT_CODE_HASH_FROM_FILE, 8) /* host-service stub */       \
    X(p, 0, 0x000F, 000f, _, RT_CODE_HASH_FROM_FILE, 8)         /* first copy */              \
    X(p, 0, 0x0013, 0013, _, RT_CODE_HASH_FROM_FILE, 8)         /* store to 30C8h */          \
    X(p, 0, 0x0017, 0017, _, RT_CODE_HASH_FROM_FILE, 8)         /* second copy */             \
    X(p, 0, 0x0020, 0020, _, RT_CODE_HASH_FROM_FILE, 6)         /* the far call */            \
    X(p, 0, 0x0025, 0025, _, RT_CODE_HASH_FROM_FILE, 1)         /* where the host returns */  \
    X(p, 0, 0x0026, 0026, set_host, RT_CODE_HASH_FROM_FILE, 8)  /* host link from the entry */ \
    X(p, 0, 0x002C, 002c, _, RT_CODE_HASH_FROM_FILE, 8)         /* store of DS */             \
    X(p, 0, 0x0031, 0031, _, RT_CODE_HASH_FROM_FILE, 8)         /* DI += 0Fh */               \
    X(p, 0, 0x0034, 0034, _, RT_CODE_HASH_FROM_FILE, 8)         /* second push of AX */       \
    X(p, 0, 0x003B, 003b, _, RT_CODE_HASH_FROM_FILE, 8)         /* BX = ES */                 \
    X(p, 0, 0x003F, 003f, _, RT_CODE_HASH_FROM_FILE, 8)         /* DI AND 000Fh */            \
    X(p, 0, 0x0046, 0046, _, RT_CODE_HASH_FROM_FILE, 8)         /* the buffer stores */       \
    X(p, 0, 0x0067, 0067, _, RT_CODE_HASH_FROM_FILE, 8)         /* the last store */          \
    X(p, 0, 0x0070, 0070, main, RT_CODE_HASH_FROM_FILE, 8)         /* scene 0 */ \
    X(p, 0, 0x007B, 007b, _, RT_CODE_HASH_FROM_FILE, 8)            /* scene 1 */ \
    X(p, 0, 0x0080, 0080, _, RT_CODE_HASH_FROM_FILE, 6)            /* scene 1: push of ES */ \
    X(p, 0, 0x0086, 0086, _, RT_CODE_HASH_FROM_FILE, 8)            /* scene 2 */ \
    X(p, 0, 0x0091, 0091, _, RT_CODE_HASH_FROM_FILE, 8)            /* scene 3 */ \
    X(p, 0, 0x009C, 009c, _, RT_CODE_HASH_FROM_FILE, 8)            /* scene 4 */ \
    X(p, 0, 0x00A0, 00a0, _, RT_CODE_HASH_FROM_FILE, 7)            /* scene 4: push of DS */ \
    X(p, 0, 0x00A7, 00a7, _, RT_CODE_HASH_FROM_FILE, 8)            /* scene 5 */ \
    X(p, 0, 0x00B0, 00b0, _, RT_CODE_HASH_FROM_FILE, 2)            /* scene 5: jump to the sequence */ \
    X(p, 0, 0x00B2, 00b2, _, RT_CODE_HASH_FROM_FILE, 8)            /* scene 6 */ \
    X(p, 0, 0x00B6, 00b6, _, RT_CODE_HASH_FROM_FILE, 8)            /* scene 6: push of DS */ \
    X(p, 0, 0x00B7, 00b7, _, RT_CODE_HASH_FROM_FILE, 8)            /* scene 6: push of ES */ \
    X(p, 0, 0x00B8, 00b8, _, RT_CODE_HASH_FROM_FILE, 8)            /* scene 6: its own set-up */ \
    X(p, 0, 0x010A, 010a, _, RT_CODE_HASH_FROM_FILE, 8)            /* sequence: picture table clear */ \
    X(p, 0, 0x010E, 010e, _, RT_CODE_HASH_FROM_FILE, 8)            /* sequence: service 72 */ \
    X(p, 0, 0x012C, 012c, _, RT_CODE_HASH_FROM_FILE, 8)            /* sequence: closing wait */ \
    X(p, 0, 0x013C, 013c, _, RT_CODE_HASH_FROM_FILE, 3)            /* sequence: jump to the exit */ \
    X(p, 0, 0x0140, 0140, sprite_scroll, RT_CODE_HASH_FROM_FILE, 8) \
    X(p, 0, 0x0148, 0148, _, RT_CODE_HASH_FROM_FILE, 8)            /* after the pages are cleared */ \
    X(p, 0, 0x0198, 0198, _, RT_CODE_HASH_FROM_FILE, 8)            /* band tiling loop */ \
    X(p, 0, 0x01B2, 01b2, _, RT_CODE_HASH_FROM_FILE, 8)            /* first band copy: BX = 0 */ \
    X(p, 0, 0x01B8, 01b8, _, RT_CODE_HASH_FROM_FILE, 8)            /* first band copy: DX = 0190h */ \
    X(p, 0, 0x0203, 0203, _, RT_CODE_HASH_FROM_FILE, 8)            /* fade: test for fading out */ \
    X(p, 0, 0x0205, 0205, _, RT_CODE_HASH_FROM_FILE, 8)            /* fade: its branch */ \
    X(p, 0, 0x020A, 020a, _, RT_CODE_HASH_FROM_FILE, 8)            /* fade out: level load */ \
    X(p, 0, 0x020E, 020e, _, RT_CODE_HASH_FROM_FILE, 8)            /* fade out: palette call */ \
    X(p, 0, 0x0211, 0211, _, RT_CODE_HASH_FROM_FILE, 8)            /* fade out: after the palette call */ \
    X(p, 0, 0x0275, 0275, _, RT_CODE_HASH_FROM_FILE, 8)            /* after the erase strip */ \
    X(p, 0, 0x02E9, 02e9, _, RT_CODE_HASH_FROM_FILE, 8)            /* flip after the retrace */ \
    X(p, 0, 0x0300, 0300, _, RT_CODE_HASH_FROM_FILE, 8)            /* end: pages cleared */ \
    X(p, 0, 0x0303, 0303, _, RT_CODE_HASH_FROM_FILE, 7)            /* end: scroll reset */ \
    X(p, 0, 0x0308, 0308, _, RT_CODE_HASH_FROM_FILE, 2)            /* end: POPA */ \
    X(p, 0, 0x0309, 0309, _, RT_CODE_HASH_FROM_FILE, 1)            /* end: RET */ \
    X(p, 0, 0x030A, 030a, copy_band_row, RT_CODE_HASH_FROM_FILE, 8) \
    X(p, 0, 0x030C, 030c, _, RT_CODE_HASH_FROM_FILE, 8)            /* band row: after the pushes */ \
    X(p, 0, 0x0314, 0314, _, RT_CODE_HASH_FROM_FILE, 8)            /* band row: after the first plane */ \
    X(p, 0, 0x0328, 0328, _, RT_CODE_HASH_FROM_FILE, 3)            /* band row: CX restored */ \
    X(p, 0, 0x032B, 032b, copy_band, RT_CODE_HASH_FROM_FILE, 8) \
    X(p, 0, 0x0330, 0330, _, RT_CODE_HASH_FROM_FILE, 8)            /* band: push of DI */ \
    X(p, 0, 0x0344, 0344, draw_column_sprite, RT_CODE_HASH_FROM_FILE, 8) \
    X(p, 0, 0x0375, 0375, _, RT_CODE_HASH_FROM_FILE, 8)            /* column sprite: a visible line */ \
    X(p, 0, 0x03CA, 03ca, text_roll, RT_CODE_HASH_FROM_FILE, 8) \
    X(p, 0, 0x03E8, 03e8, _, RT_CODE_HASH_FROM_FILE, 8)            /* text roll: vsync wait */ \
    X(p, 0, 0x03FF, 03ff, _, RT_CODE_HASH_FROM_FILE, 7)            /* text roll: last fade */ \
    X(p, 0, 0x0402, 0402, _, RT_CODE_HASH_FROM_FILE, 4)            /* text roll: POP ES */ \
    X(p, 0, 0x0403, 0403, _, RT_CODE_HASH_FROM_FILE, 3)            /* text roll: POP DS */ \
    X(p, 0, 0x0404, 0404, _, RT_CODE_HASH_FROM_FILE, 2)            /* text roll: POPA */ \
    X(p, 0, 0x0405, 0405, _, RT_CODE_HASH_FROM_FILE, 1)            /* text roll: RET */ \
    X(p, 0, 0x0406, 0406, plane_roll, RT_CODE_HASH_FROM_FILE, 8) \
    X(p, 0, 0x0407, 0407, _, RT_CODE_HASH_FROM_FILE, 8)            /* plane roll: push of DS */ \
    X(p, 0, 0x0408, 0408, _, RT_CODE_HASH_FROM_FILE, 8)            /* plane roll: push of ES */ \
    X(p, 0, 0x040A, 040a, _, RT_CODE_HASH_FROM_FILE, 8)            /* plane roll: first flip */ \
    X(p, 0, 0x0475, 0475, _, RT_CODE_HASH_FROM_FILE, 8)            /* plane roll: final key wait */ \
    X(p, 0, 0x0489, 0489, plane_roll_line, RT_CODE_HASH_FROM_FILE, 8) \
    X(p, 0, 0x048A, 048a, _, RT_CODE_HASH_FROM_FILE, 8)            /* roll line: after push of DS */ \
    X(p, 0, 0x04D6, 04d6, plane_roll_advance, RT_CODE_HASH_FROM_FILE, 8) \
    X(p, 0, 0x0500, 0500, _, RT_CODE_HASH_FROM_FILE, 8)            /* advance: new plane, offset 0 */ \
    X(p, 0, 0x0506, 0506, _, RT_CODE_HASH_FROM_FILE, 8)            /* advance: plane segment load */ \
    X(p, 0, 0x0509, 0509, _, RT_CODE_HASH_FROM_FILE, 8)            /* advance: next plane segment */ \
    X(p, 0, 0x3014, 3014, exit, RT_CODE_HASH_FROM_FILE, 8)      /* the way back to the host */ \
    X(p, 0, 0x305F, 305f, _, RT_CODE_HASH_FROM_FILE, 3)         /* exit: POP DS; POPA; RETF */ \
    X(p, 0, 0x30DA, 30da, hook_vsync, RT_CODE_HASH_FROM_FILE, 8)                              \
    X(p, 0, 0x3122, 3122, unhook_vsync, RT_CODE_HASH_FROM_FILE, 8)                            \
    X(p, 0, 0x3148, 3148, vsync_irq, RT_CODE_HASH_FROM_FILE, 8)                               \
    X(p, 0, 0x3160, 3160, _, RT_CODE_HASH_FROM_FILE, 1)         /* the default hook */        \
    X(p, 0, 0x3161, 3161, probe_board, RT_CODE_HASH_FROM_FILE, 8)                             \
    X(p, 0, 0x3177, 3177, pcm_start, RT_CODE_HASH_FROM_FILE, 8)                               \
    X(p, 0, 0x319A, 319a, pcm_busy, RT_CODE_HASH_FROM_FILE, 8)                                \
    X(p, 0, 0x31B0, 31b0, pcm_stop, RT_CODE_HASH_FROM_FILE, 8)                                \
    X(p, 0, 0x31C0, 31c0, check_skip, RT_CODE_HASH_FROM_FILE, 8) /* also called skip_test */   \
    X(p, 0, 0x31DB, 31db, text_reset, RT_CODE_HASH_FROM_FILE, 8)                              \
    X(p, 0, 0x3217, 3217, text_shift_up, RT_CODE_HASH_FROM_FILE, 8)                           \
    X(p, 0, 0x3231, 3231, display_init, RT_CODE_HASH_FROM_FILE, 8) /* also called set_display */ \
    X(p, 0, 0x325F, 325f, _, RT_CODE_HASH_FROM_FILE, 8)         /* display set-up: clear */   \
    X(p, 0, 0x3273, 3273, _, RT_CODE_HASH_FROM_FILE, 8)         /* display set-up: scroll */  \
    X(p, 0, 0x327D, 327d, scroll_reset, RT_CODE_HASH_FROM_FILE, 8)                            \
    X(p, 0, 0x32A5, 32a5, scroll, RT_CODE_HASH_FROM_FILE, 7) /* also called scroll_lines */    \
    X(p, 0, 0x32AC, 32ac, scroll_update, RT_CODE_HASH_FROM_FILE, 8)                           \
    X(p, 0, 0x3328, 3328, scroll_apply, RT_CODE_HASH_FROM_FILE, 8)                            \
    X(p, 0, 0x3373, 3373, _, RT_CODE_HASH_FROM_FILE, 8)         /* scroll: parameter 6 on */  \
    X(p, 0, 0x338B, 338b, gdc_param, RT_CODE_HASH_FROM_FILE, 8)                               \
    X(p, 0, 0x3396, 3396, clear_pages, RT_CODE_HASH_FROM_FILE, 8)                             \
    X(p, 0, 0x33A7, 33a7, clear_page, RT_CODE_HASH_FROM_FILE, 8)                              \
    X(p, 0, 0x33C6, 33c6, flip_pages, RT_CODE_HASH_FROM_FILE, 8)                              \
    X(p, 0, 0x33E5, 33e5, find_mag_header, RT_CODE_HASH_FROM_FILE, 8)                         \
    X(p, 0, 0x33FB, 33fb, set_origin, RT_CODE_HASH_FROM_FILE, 8)                              \
    X(p, 0, 0x3423, 3423, mesh_picture, RT_CODE_HASH_FROM_FILE, 8)                            \
    X(p, 0, 0x3480, 3480, mesh_line, RT_CODE_HASH_FROM_FILE, 8)                               \
    X(p, 0, 0x3497, 3497, place_picture, RT_CODE_HASH_FROM_FILE, 8)                           \
    X(p, 0, 0x34CD, 34cd, draw_frame, RT_CODE_HASH_FROM_FILE, 8)                              \
    X(p, 0, 0x3518, 3518, frame_top_left, RT_CODE_HASH_FROM_FILE, 8)                          \
    X(p, 0, 0x355A, 355a, frame_top_right, RT_CODE_HASH_FROM_FILE, 8)                         \
    X(p, 0, 0x35AE, 35ae, frame_bottom_left, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x35FD, 35fd, frame_bottom_right, RT_CODE_HASH_FROM_FILE, 8)                      \
    X(p, 0, 0x360A, 360a, _, RT_CODE_HASH_FROM_FILE, 8)         /* bottom right, at its line */ \
    X(p, 0, 0x365E, 365e, frame_top_edge, RT_CODE_HASH_FROM_FILE, 8)                          \
    X(p, 0, 0x3673, 3673, _, RT_CODE_HASH_FROM_FILE, 8)         /* top edge, inner pass */    \
    X(p, 0, 0x3685, 3685, frame_left_edge, RT_CODE_HASH_FROM_FILE, 8)                         \
    X(p, 0, 0x36A5, 36a5, frame_bottom_edge, RT_CODE_HASH_FROM_FILE, 8)                       \
    X(p, 0, 0x36DB, 36db, frame_right_edge, RT_CODE_HASH_FROM_FILE, 8)                        \
    X(p, 0, 0x370D, 370d, shadow_right, RT_CODE_HASH_FROM_FILE, 8)                            \
    X(p, 0, 0x375C, 375c, shadow_bottom, RT_CODE_HASH_FROM_FILE, 8)                           \
    X(p, 0, 0x37A3, 37a3, frame_vline, RT_CODE_HASH_FROM_FILE, 8)                             \
    X(p, 0, 0x37BD, 37bd, frame_hline, RT_CODE_HASH_FROM_FILE, 8)                             \
    X(p, 0, 0x37E6, 37e6, shadow_line, RT_CODE_HASH_FROM_FILE, 8)                             \
    X(p, 0, 0x3804, 3804, load_picture, RT_CODE_HASH_FROM_FILE, 8)                            \
    X(p, 0, 0x385A, 385a, show_picture, RT_CODE_HASH_FROM_FILE, 8)                            \
    X(p, 0, 0x387C, 387c, show_page_pass, RT_CODE_HASH_FROM_FILE, 8)                          \
    X(p, 0, 0x389E, 389e, draw_picture, RT_CODE_HASH_FROM_FILE, 8)                            \
    X(p, 0, 0x38BE, 38be, copy_shown_rect, RT_CODE_HASH_FROM_FILE, 8)                         \
    X(p, 0, 0x38FF, 38ff, copy_shown_plane, RT_CODE_HASH_FROM_FILE, 8)                        \
    X(p, 0, 0x397D, 397d, copy_block, RT_CODE_HASH_FROM_FILE, 8)                              \
    X(p, 0, 0x39EC, 39ec, copy_plane_rect, RT_CODE_HASH_FROM_FILE, 8)                         \
    X(p, 0, 0x3A08, 3a08, scroll_window, RT_CODE_HASH_FROM_FILE, 8)                           \
    X(p, 0, 0x3A55, 3a55, window_shift_plane, RT_CODE_HASH_FROM_FILE, 8)                      \
    X(p, 0, 0x3A65, 3a65, window_clear_bottom, RT_CODE_HASH_FROM_FILE, 8)                     \
    X(p, 0, 0x3A76, 3a76, set_tile_colour, RT_CODE_HASH_FROM_FILE, 8) /* also called set_tiles */ \
    X(p, 0, 0x3AA9, 3aa9, draw_glyph, RT_CODE_HASH_FROM_FILE, 8)                              \
    X(p, 0, 0x3C02, 3c02, _, RT_CODE_HASH_FROM_FILE, 1)         /* the glyph fetch's RET */   \
    X(p, 0, 0x3E37, 3e37, sjis_to_jis, RT_CODE_HASH_FROM_FILE, 8)                             \
    X(p, 0, 0x3E48, 3e48, put_small_glyph, RT_CODE_HASH_FROM_FILE, 8)                         \
    X(p, 0, 0x3EFE, 3efe, put_glyph, RT_CODE_HASH_FROM_FILE, 8)                               \
    X(p, 0, 0x3F1E, 3f1e, put_glyph_page, RT_CODE_HASH_FROM_FILE, 8)                          \
    X(p, 0, 0x3F3A, 3f3a, put_glyph_plane, RT_CODE_HASH_FROM_FILE, 8)                         \
    X(p, 0, 0x3FFE, 3ffe, draw_char, RT_CODE_HASH_FROM_FILE, 8) /* also called put_char */     \
    X(p, 0, 0x4000, 4000, _, RT_CODE_HASH_FROM_FILE, 8)         /* character: after two pushes */ \
    X(p, 0, 0x406E, 406e, _, RT_CODE_HASH_FROM_FILE, 8)         /* character: the plain pair's tail */ \
    X(p, 0, 0x40A6, 40a6, run_text, RT_CODE_HASH_FROM_FILE, 8)                                \
    X(p, 0, 0x43A4, 43a4, fill_box, RT_CODE_HASH_FROM_FILE, 8)                                \
    X(p, 0, 0x43D4, 43d4, put_cel, RT_CODE_HASH_FROM_FILE, 8)                                 \
    X(p, 0, 0x4414, 4414, put_cel_plane, RT_CODE_HASH_FROM_FILE, 8)                           \
    X(p, 0, 0x446D, 446d, set_palette, RT_CODE_HASH_FROM_FILE, 8)                             \
    X(p, 0, 0x4492, 4492, clamp_level, RT_CODE_HASH_FROM_FILE, 8)                             \
    X(p, 0, 0x44A1, 44a1, fade, RT_CODE_HASH_FROM_FILE, 8) /* also called palette_fade */      \
    X(p, 0, 0x4501, 4501, wait_frame, RT_CODE_HASH_FROM_FILE, 8) /* also called frame_tick */  \
    X(p, 0, 0x459F, 459f, scroll_text, RT_CODE_HASH_FROM_FILE, 8) /* also called text_scroll */ \
    X(p, 0, 0x4604, 4604, put_text_char, RT_CODE_HASH_FROM_FILE, 8)
