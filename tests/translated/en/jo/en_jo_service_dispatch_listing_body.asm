; The enemy dispatcher at 45B0h, or with STORY 1 the story dispatcher at
; 63FCh: service AX of its table called, then RETF.
%ifnmacro offset_is
    ; assembled alone: the enemy dispatcher's head at 45B0h (the tests put the head and STORY
    ; before this text, which skips this block)
    %define KT_ORIGIN 045B0h
    %include "../../../support/kt_listing_alone.inc"
    %define STORY 0
%endif

%if STORY
    %define TABLE 0x6360
    %define BACK 0x6408
    %define NEXT 0x640A
    offset_is 0x63FC
%else
    %define TABLE 0x4540
    %define BACK 0x45BC
    %define NEXT 0x45BE
    offset_is 0x45B0
%endif
    push bp
    mov bp, TABLE
    shl ax, 1
    add bp, ax
    call [cs:bp]
    offset_is BACK
    pop bp
    retf
    offset_is NEXT
