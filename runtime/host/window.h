// The front end's window: host_init opens SDL, the window, its presentation
// (GPU or 2D renderer), gamepads and sound; host_frame (both declared in
// runtime/pc98/pc98.h) drains the events and presents once per frame end.
#pragma once

struct SDL_Window;
union SDL_Event;

// The window, or null (headless, or not started).
SDL_Window* host_window();
// 1 while the GPU presentation is active.
int host_gpu_active();
// F11: full screen <-> windowed.
void host_window_toggle_fullscreen();
// One event of the queue: quit, keys, gamepads; everything else is ignored.
void host_handle_event(const SDL_Event* event);
