; The cell puts of the EGC build, rebuilt from their steps at its
; offsets: every entry its description states asserted, and the tile
; store behind them.
%ifnmacro offset_is
    ; assembled alone: the head at 0 (the tests put the head
    ; before this text, which skips this block)
    %include "kt_listing_alone.inc"
%endif

cpu 186
%define CELL_PUT 0x12B2
%define TILES_LOCKED 0x59DC
%include "kt_grp_cells.inc"
