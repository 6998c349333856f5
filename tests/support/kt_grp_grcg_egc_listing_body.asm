; The display controller and GRCG routines of the EGC build, rebuilt from
; their steps at its offsets: every entry, return offset and polling key
; its description states asserted. The display controller's part only
; where GDC_ROUTINES is defined before (the English build: the Japanese
; one's stands in its own listing).
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "kt_listing_alone.inc"
%endif

cpu 186
%define SCROLL_RET 0x46D6
%define GDC_COMMAND 0x46DB
%define GDC_PARAM 0x46E6
%define SCROLL_SEQ 0x46F7
%define LEN_BITS 0x4721
%define COLOUR_SERVICE 0x4723
%define COLOUR_TABLE 0x4DAD
%include "kt_grp_grcg.inc"
