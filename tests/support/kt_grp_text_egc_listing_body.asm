; The text routines of the EGC driver, rebuilt from their steps at its
; offsets: every entry, return offset and polling key its description
; states asserted. The English build's differ in the code conversion alone
; (ENGLISH_CONVERSION defined before this text).
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "kt_listing_alone.inc"
%endif

cpu 186
%define CHAR 0x477E
%define CHAR_FETCH_RET 0x47A4
%define CHAR_WIDEN_RET 0x47AA
%define CHAR_SHADOW_RET 0x47BF
%define CHAR_GLYPH_RET 0x47D8
%define TALL 0x47DF
%define TALL_AFTER_PUSHA 0x47E0
%define TALL_FETCH_RET 0x4805
%define TALL_WIDEN_RET 0x480B
%define TALL_SHADOW_RET 0x4820
%define TALL_SECOND_COPY 0x4830
%define TALL_GLYPH_RET 0x4839
%define LONE_RETF 0x4840
%define FETCH 0x4841
%define FETCH_CONVERT_RET 0x4857
%define FETCH_DOUBLE_LOOP 0x487C
%define FETCH_SINGLE_LOOP 0x48A1
%define CONVERT 0x48AE
%define WIDEN 0x48DD
%define WIDEN_LOOP 0x48F7
%define SHIFT_LOOP 0x4918
%define TALL_ROWS 0x491E
%define TALL_COLOUR_RET 0x493A
%define TALL_LOOP 0x494F
%define TALL_OFF_RET 0x4954
%define BOTH 0x4958
%define BOTH_RET1 0x4975
%define BOTH_RET2 0x497C
%define ROWS 0x4988
%define ROWS_COLOUR_RET 0x4991
%define ROWS_LOOP 0x499B
%define ROWS_OFF_RET 0x49A0
%define TILE_COLOUR 0x4739
%define GRCG_OFF 0x4779
%define GLYPH_WIDE 0x49A4
%define GLYPH_SHIFTED 0x49E4
%define GLYPH_RAW 0x4A04
%define TEXT_COLOUR 0x4A24
%define LINE_OFFSETS 0x5493
%define WIDEN_TABLE 0x57B3
%define PAGE 0x59DD
%define LINE bl
%ifdef ENGLISH_CONVERSION
; 82h:nn (nn 00h-7Fh) to the font's 09h:nn
%define TRAIL_LOW 0x00
%define ROW_STEP 0x1A
%else
%define TRAIL_LOW 0x1F
%define ROW_STEP 0x20
%endif
%include "kt_grp_text.inc"
