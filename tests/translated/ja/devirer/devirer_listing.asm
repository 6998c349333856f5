; DEVIRER.ERA's decoder at its offsets (the shared text over this image's
; layout).
%ifnmacro offset_is
    ; assembled alone: the head at 0000h (the tests put the head
    ; before this text, which skips this block)
    %include "../../../support/kt_listing_alone.inc"
%endif
%define MAG 0
; the image's data and work area
%define SIG 03C2h
%define TABLE 03CAh
%define TABLE_A 03EAh
%define TABLE_B 040Ah
%define RES 042Ah
%define SAVED_SS 0432h
%define TILE 0436h
%define OUT 043Ah
%define CALLER_DS 043Ch
%define PSEGS 043Eh
%define CALLER_DI 0446h
%define RING_POS 044Ch
%define HDR_PTR 044Eh
%define FA 0452h
%define FB 0456h
%define UNITS 045Ah
%define FLAG_LINE 045Eh
%define RING 059Eh
%define MASK 46DEh
%define DOUBLING 46DFh
%define HCOPY 46E0h
%define DEST 4730h
; entries, return offsets and polling points
%define O_SCAN 0066h
%define O_RET_FP1 00A2h
%define O_RET_FP2 00B4h
%define O_RET_FP3 00C6h
%define O_PALETTE 011Fh
%define O_TABLES 0145h
%define O_RET_FLAGS 0189h
%define O_RET_UNITS 018Ch
%define O_LINES 018Dh
%define O_FLAGS 01BEh
%define O_FLAGS_ROTATE 01F0h
%define O_FLAGS_NEXT 01F3h
%define O_UNITS 0204h
%define O_UNITS_LOOP 026Bh
%define O_RET_PUT1 0279h
%define O_RET_PUT2 0283h
%define O_PUT 0290h
%define O_VRAM_LOOP 02F5h
%define O_BUFFERS 02FEh
%define O_BUFFERS_LOOP 033Ah
%define O_FAR_POINTER 0347h
%include "../../picdec_decoder.inc"
