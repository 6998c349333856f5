// The save-state stream: one traversal of saver functions serves both saving
// (fields appended to a growing buffer) and loading (fields filled from a
// payload). An error is sticky: every later transfer does nothing.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct StateStream {
    uint32_t loading;   // 0 writing, 1 reading
    uint8_t* data;      // writing: the buffer (the user frees it); reading: the payload
    uint64_t length;    // writing: bytes written; reading: bytes available
    uint64_t capacity;  // writing: bytes allocated; reading: equal to length
    uint64_t position;  // reading: next byte; 0 when writing
    uint32_t error;     // sticky error flag
};

// Copies n bytes between the field and the stream in the stream's direction.
void state_io(StateStream* stream, void* buffer, size_t n);
// Nonzero when the stream is reading.
int state_is_loading(StateStream* stream);
