; MAGLOAD.COM's decoder at its offsets (the shared text over this image's
; layout).
%ifnmacro offset_is
    ; assembled alone: the head at 0000h (the tests put the head
    ; before this text, which skips this block)
    %include "../../../support/kt_listing_alone.inc"
%endif
%define MAG 1
; the image's data and work area
%define SIG 0428h
%define TABLE 0430h
%define TABLE_A 0450h
%define TABLE_B 0470h
%define EXP_SECOND 0490h
%define EXP_FIRST 0690h
%define RES 0890h
%define SAVED_SS 0898h
%define TILE 089Ch
%define OUT 08A0h
%define CALLER_DS 08A2h
%define PSEGS 08A4h
%define CALLER_DI 08ACh
%define RING_POS 08B2h
%define HDR_PTR 08B4h
%define FA 08B8h
%define FB 08BCh
%define UNITS 08C0h
%define FLAG_LINE 08C4h
%define RING 0A04h
%define MASK 4B44h
%define DOUBLING 4B45h
%define HCOPY 4B46h
%define DEST 4B96h
%define MODE 4B97h
; entries, return offsets and polling points
%define O_SCAN 0070h
%define O_RET_FP1 00ACh
%define O_RET_FP2 00BEh
%define O_RET_FP3 00D0h
%define O_PALETTE 0129h
%define O_TABLES 014Fh
%define O_RET_FLAGS 018Bh
%define O_RET_UNITS 018Eh
%define O_LINES 018Fh
%define O_FLAGS 01C0h
%define O_FLAGS_ROTATE 01F2h
%define O_FLAGS_NEXT 01F5h
%define O_UNITS 0206h
%define O_UNITS_LOOP 0295h
%define O_RET_PUT1 02BBh
%define O_RET_PUT2 02C5h
%define O_PUT 02D2h
%define O_VRAM_LOOP 0338h
%define O_BUFFERS 0341h
%define O_BUFFERS_LOOP 03A0h
%define O_FAR_POINTER 03ADh
%include "../../picdec_decoder.inc"
