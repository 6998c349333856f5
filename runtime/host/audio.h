// Audio output: one SDL audio stream of interleaved signed 16-bit stereo
// frames (4 bytes each) at the sound board's output rate.
#pragma once
#include <stdint.h>

struct SDL_AudioStream;

// Opens the default playback device as the stream (the audio step of
// host_init): nothing when KESTO_MUTE is set or SDL's audio does not start.
// On success the sound board starts generating samples. Returns 1 when a
// stream is open (also when one was open already), else 0.
int host_audio_init();
// Queues the frames unless more than a fifth of a second is queued already;
// nothing without a stream.
void host_audio_push(const int16_t* samples, int frames);
// -1.0 without a stream; else the seconds of sound queued.
double host_audio_queued_seconds();
// Empties the stream (after a state load).
void host_audio_clear();
// The open stream, or null.
SDL_AudioStream* host_audio_stream();
