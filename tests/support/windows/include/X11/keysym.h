// The X keysym numbers of the keys that the window tests press, for the
// Windows test programs (where kt_x11_key turns them into Windows key
// messages).
#pragma once
#define XK_space 0x0020
#define XK_1 0x0031
#define XK_a 0x0061
#define XK_g 0x0067
#define XK_x 0x0078
#define XK_z 0x007a
#define XK_Return 0xff0d
#define XK_Escape 0xff1b
#define XK_Left 0xff51
#define XK_Up 0xff52
#define XK_Right 0xff53
#define XK_Down 0xff54
#define XK_KP_2 0xffb2
#define XK_KP_4 0xffb4
#define XK_KP_6 0xffb6
#define XK_KP_8 0xffb8
#define XK_F1 0xffbe
#define XK_F2 0xffbf
#define XK_F5 0xffc2
#define XK_F6 0xffc3
#define XK_F7 0xffc4
#define XK_F10 0xffc7
#define XK_F11 0xffc8
