; The cell puts of the driver without the EGC, rebuilt from their steps at its
; offsets: every entry its description states asserted.
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "kt_listing_alone.inc"
%endif

cpu 186
%define CELL_PUT 0x1265
%include "kt_grp_cells.inc"
