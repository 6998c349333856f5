// Host front end entry points used by the rest of the system.
#pragma once

// Shows a message box titled "Kesto" unless running headless or fast.
void host_error_box(const char* text);

// Queues an on-screen notice shown for the given number of seconds.
void host_osd_message(const char* text, int seconds);
