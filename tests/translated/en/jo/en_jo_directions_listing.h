// The direction handlers that the player's jump table reaches, and the two
// walks, rebuilt from their description at their offsets (3632h-369Fh,
// 37F6h-3872h), every entry and return offset pinned by offset_is; the
// shared steps they call (3872h, 3884h, 38B2h, 38E0h, 38FCh and the down
// step 374Bh) are not held.
//
// Where the described instructions do not fill the space to the next stated
// offset: the right and left handlers hold three NOPs before their facing
// calls (to 3660h and 367Eh), which run; after the RETs of 3632h, 364Bh,
// 3669h, 3687h, 3693h and of the walks, the bytes to the next entry are not
// described (00h here). The walks' instructions after their calls are this
// program's choice within the bytes they have.
#pragma once
#include <string>

#include "tests/translated/en/jo/en_jo_listing.h"

static inline std::string en_jo_directions_listing() {
    return en_jo_listing_head(0x3632, {}) + R"(
%macro SIDEWAYS 5
    call %1
    cmp byte [0x29F6], 0
    jnz %%end
    mov byte [0x25F6], 1
    mov ax, %2
    nop
    nop
    nop
    call 0x38E0
    offset_is %4
    call %3
    offset_is %5
%%end:
    ret
%endmacro
%macro DOWN 3
    mov ax, %1
    call 0x38E0
    offset_is %2
    call 0x374B
    offset_is %3
    ret
%endmacro
    offset_is 0x3632
neutral:
    mov byte [0x2602], 1
    mov byte [0x25F6], 0
    cmp byte [0x2601], 0
    jz .end
    mov byte [0x2601], 4
.end:
    ret
    gap_to 0x364B
    offset_is 0x364B
right:
    SIDEWAYS 0x3884, 0x0001, walk_right, 0x3663, 0x3666
    gap_to 0x3669
left:
    SIDEWAYS 0x38B2, 0xFFFF, walk_left, 0x3681, 0x3684
    gap_to 0x3687
down_right:
    DOWN 0x0001, 0x368D, 0x3690
    gap_to 0x3693
down_left:
    DOWN 0xFFFF, 0x3699, 0x369C
    gap_to 0x369F
    gap_to 0x37F6
walk_left:
    call 0x3872
    offset_is 0x37F9
    call 0x38B2
    offset_is 0x37FC
    mov ax, 0xFFFF
    call 0x38E0
    offset_is 0x3802
    call 0x38FC
    offset_is 0x3805
    mov ax, [0x2A07]
    sub ax, 1
    mov dx, 1
    jnb .step
    mov word [0x2A07], 0
    ret
.step:
    cmp word [0x2A0B], 0xFFFF
    jae .end
    cmp word [0x2A0F], 0x8000
    ja .end
    cmp byte [0x25FB], 0
    jnz .end
    dec word [0x2A0B]
.end:
    ret
    gap_to 0x3833
walk_right:
    call 0x3872
    offset_is 0x3836
    call 0x3884
    offset_is 0x3839
    mov ax, 0x0001
    call 0x38E0
    offset_is 0x383F
    call 0x38FC
    offset_is 0x3842
    mov ax, [0x2A07]
    inc ax
    mov dx, 1
    cmp ax, 0x48
    jb .step
    mov word [0x2A07], 0x48
    ret
.step:
    cmp word [0x2A0B], 1
    jae .end
    cmp word [0x2A0F], 0x8000
    jb .end
    cmp byte [0x25FB], 0
    jnz .end
    inc word [0x2A0B]
.end:
    ret
    gap_to 0x3872
)";
}
