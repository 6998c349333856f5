; The display controller and GRCG routines of the driver without the EGC, rebuilt from
; their steps at its offsets: every entry, return offset and polling key
; its description states asserted.
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "kt_listing_alone.inc"
%endif

cpu 186
%define GDC_ROUTINES
%define SCROLL_RET 0x4689
%define GDC_COMMAND 0x468E
%define GDC_PARAM 0x4699
%define SCROLL_SEQ 0x46AA
%define LEN_BITS 0x46D4
%define COLOUR_SERVICE 0x46D6
%define COLOUR_TABLE 0x4D60
%include "kt_grp_grcg.inc"
