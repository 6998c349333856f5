; The text routines of the driver without the EGC, rebuilt from their steps
; at its offsets: every entry, return offset and polling key its
; description states asserted.
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "kt_listing_alone.inc"
%endif

cpu 186
%define CHAR 0x4731
%define CHAR_FETCH_RET 0x4757
%define CHAR_WIDEN_RET 0x475D
%define CHAR_SHADOW_RET 0x4772
%define CHAR_GLYPH_RET 0x478B
%define TALL 0x4792
%define TALL_FETCH_RET 0x47B8
%define TALL_WIDEN_RET 0x47BE
%define TALL_SHADOW_RET 0x47D3
%define TALL_GLYPH_RET 0x47EC
%define LONE_RETF 0x47F3
%define FETCH 0x47F4
%define FETCH_CONVERT_RET 0x480A
%define FETCH_DOUBLE_LOOP 0x482F
%define FETCH_SINGLE_LOOP 0x4854
%define CONVERT 0x4861
%define CONVERT_SECOND 0x4880
%define WIDEN 0x4890
%define WIDEN_LOOP 0x48AA
%define SHIFT_LOOP 0x48CB
%define WIDEN_RET 0x48D0
%define TALL_ROWS 0x48D1
%define TALL_COLOUR_RET 0x48ED
%define TALL_LOOP 0x4902
%define TALL_OFF_RET 0x4907
%define BOTH 0x490B
%define BOTH_RET1 0x4928
%define BOTH_RET2 0x492F
%define ROWS 0x493B
%define ROWS_COLOUR_RET 0x4944
%define ROWS_LOOP 0x494E
%define ROWS_OFF_RET 0x4953
%define TILE_COLOUR 0x46EC
%define GRCG_OFF 0x472C
%define GLYPH_WIDE 0x4957
%define GLYPH_SHIFTED 0x4997
%define GLYPH_RAW 0x49B7
%define TEXT_COLOUR 0x49D7
%define LINE_OFFSETS 0x5446
%define WIDEN_TABLE 0x5766
%define PAGE 0x5990
%define LINE dl
%define TRAIL_LOW 0x1F
%define ROW_STEP 0x20
%include "kt_grp_text.inc"
