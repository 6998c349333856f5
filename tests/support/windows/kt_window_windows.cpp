// The window-test helpers on Windows: keys and the close request go to this
// process's window as the messages Windows would send it; the system's own
// window management carries out full-screen switches.
#include <windows.h>

#include <X11/keysym.h>

#include "tests/support/kt_window.h"

std::string kt_display_problem() {
    if (GetSystemMetrics(SM_CXSCREEN) <= 0) return "no screen for windows";
    return "";
}

static BOOL CALLBACK find_own(HWND w, LPARAM out) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(w)) return TRUE;
    *(HWND*)out = w;
    return FALSE;
}

// The window of this process (the tests open one at a time); the X window
// number has no meaning here.
static HWND own_window() {
    HWND w = nullptr;
    EnumWindows(find_own, (LPARAM)&w);
    return w;
}

struct KeyMessage {
    unsigned long keysym;
    UINT vk;
    UINT scan;  // set-1 scan code, 0xE0xx for extended keys
};

static const KeyMessage keys[] = {
    {XK_space, VK_SPACE, 0x39},     {XK_1, '1', 0x02},          {XK_a, 'A', 0x1E},
    {XK_g, 'G', 0x22},              {XK_x, 'X', 0x2D},          {XK_z, 'Z', 0x2C},
    {XK_Return, VK_RETURN, 0x1C},   {XK_Escape, VK_ESCAPE, 0x01}, {XK_Left, VK_LEFT, 0xE04B},
    {XK_Up, VK_UP, 0xE048},         {XK_Right, VK_RIGHT, 0xE04D}, {XK_Down, VK_DOWN, 0xE050},
    {XK_KP_2, VK_NUMPAD2, 0x50},    {XK_KP_4, VK_NUMPAD4, 0x4B},  {XK_KP_6, VK_NUMPAD6, 0x4D},
    {XK_KP_8, VK_NUMPAD8, 0x48},    {XK_F1, VK_F1, 0x3B},         {XK_F2, VK_F2, 0x3C},
    {XK_F5, VK_F5, 0x3F},           {XK_F6, VK_F6, 0x40},         {XK_F7, VK_F7, 0x41},
    {XK_F10, VK_F10, 0x44},         {XK_F11, VK_F11, 0x57},
};

bool kt_x11_key(unsigned long, unsigned long keysym, bool down) {
    HWND w = own_window();
    if (!w) return false;
    for (const KeyMessage& k : keys) {
        if (k.keysym != keysym) continue;
        LPARAM l = 1 | (LPARAM)(k.scan & 0xFF) << 16;
        if (k.scan & 0xE000) l |= 1 << 24;
        if (!down) l |= (LPARAM)3 << 30;
        // F10 is a system key on Windows.
        UINT msg = k.vk == VK_F10 ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
        return PostMessageW(w, msg, k.vk, l) != 0;
    }
    return false;
}

bool kt_x11_close(unsigned long) {
    HWND w = own_window();
    return w && PostMessageW(w, WM_CLOSE, 0, 0);
}

bool kt_wm_start(unsigned long) { return true; }
void kt_wm_stop() {}

bool kt_x11_screen_size(int* w, int* h) {
    *w = GetSystemMetrics(SM_CXSCREEN);
    *h = GetSystemMetrics(SM_CYSCREEN);
    return *w > 0 && *h > 0;
}
