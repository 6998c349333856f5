/*
 * Moves raw bytes between a saver's fields and one buffer, appending when writing and advancing a
 * read position when loading.
 */
#include "runtime/core/state_stream.h"

#include <stdlib.h>
#include <string.h>

enum : uint64_t { STATE_FIRST_CAPACITY = 0x200000 };

void state_io(StateStream* s, void* buffer, size_t n) {
    if (s->error) return;
    if (s->loading) {
        // Subtracting instead of adding avoids wrap-around: with length 10, position 8 and n 4, 8
        // > 6 is an error and the field keeps its value.
        if (n > s->length || s->position > s->length - n) {
            s->error = 1;
            return;
        }
        if (n) memcpy(buffer, s->data + s->position, n);
        s->position += n;
        return;
    }
    if (n > UINT64_MAX - s->length) {
        s->error = 1;
        return;
    }
    uint64_t need = s->length + n;
    if (need > s->capacity) {
        uint64_t capacity = s->capacity ? s->capacity * 2 : STATE_FIRST_CAPACITY;
        while (capacity < need && capacity <= UINT64_MAX / 2) capacity *= 2;
        uint8_t* grown = capacity < need || capacity > SIZE_MAX
                             ? nullptr
                             : (uint8_t*)realloc(s->data, (size_t)capacity);
        // A failed realloc leaves the old block in place, so data and length still describe what
        // was written.
        if (!grown) {
            s->error = 1;
            return;
        }
        s->data = grown;
        s->capacity = capacity;
    }
    if (n) memcpy(s->data + s->length, buffer, n);
    s->length = need;
}

int state_is_loading(StateStream* s) { return s->loading != 0; }
