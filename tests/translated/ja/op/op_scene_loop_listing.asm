bits 16
org 001E0h
%macro offset_is 1
times -((%1) - ($ - $$ + 001E0h)) * ((%1) - ($ - $$ + 001E0h)) db 0
%endmacro
%ifndef GAP_FILL
%define GAP_FILL 0
%endif
%macro gap_to 1
times (%1) - ($ - $$ + 001E0h) db GAP_FILL
%endmacro
%include "op_scene_loop.inc"
