; The frame pacing at 018Dh.
%ifnmacro offset_is
    ; assembled alone: the head at 018Dh (the tests put the head
    ; before this text, which skips this block)
    %define KT_ORIGIN 0018Dh
    %include "../../../support/kt_listing_alone.inc"
%endif

    offset_is 0x018D
frame_wait:
    call 0x15AE
    offset_is 0x0190
    cmp ax, [0x2A8C]
    offset_is 0x0194
    jb frame_wait
    ret
    offset_is 0x0197
