// Audio output through one SDL audio stream. The emulation thread only puts
// data, asks how much is queued and clears it; SDL's audio thread drains it.
#include "runtime/host/audio.h"

#include <SDL3/SDL.h>
#include <stdlib.h>

#include "runtime/core/log.h"
#include "runtime/core/settings.h"
#include "runtime/pc98/board.h"

// One static stream serves as both the output and the on/off switch: while it is null, a push or a
// clear does nothing and the queue time reads -1.0. host_audio_init opens it and then switches on
// the board's sample output. host_audio_push looks at the queue before it puts, so a producer that
// runs ahead loses frames and does not add delay.
static SDL_AudioStream* audio_stream;
static int audio_put_failed;  // the put failure is logged once

int host_audio_init() {
    if (audio_stream) return 1;
    if (settings().mute) return 0;
    if (!SDL_InitSubSystem(SDL_INIT_AUDIO)) return 0;
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_SAMPLE_FRAMES, "1024");
    SDL_AudioSpec want;
    want.format = SDL_AUDIO_S16LE;
    want.channels = 2;
    want.freq = (int)board_output_rate();
    audio_stream = SDL_OpenAudioDeviceStream(SDL_AUDIO_DEVICE_DEFAULT_PLAYBACK, &want, nullptr, nullptr);
    if (!audio_stream) {
        rt_log("SDL audio: %s (no sound)", SDL_GetError());
        return 0;
    }
    SDL_ResumeAudioStreamDevice(audio_stream);
    board_set_audio_output(1);
    rt_log("SDL audio: %d Hz stereo", want.freq);
    return 1;
}

void host_audio_push(const int16_t* samples, int frames) {
    if (!audio_stream || frames <= 0) return;
    // In bytes, 4 per frame for a fifth of a second: at 44100 Hz, 44100 * 4 / 5 = 35280. The test
    // comes before the put, so a push is taken or dropped whole, and the queue can end up above
    // the limit by one push.
    int limit = (int)(board_output_rate() * 4 / 5);
    int queued = SDL_GetAudioStreamQueued(audio_stream);
    if (queued < 0 || queued > limit) return;
    if (!SDL_PutAudioStreamData(audio_stream, samples, frames * 4) && !audio_put_failed) {
        audio_put_failed = 1;
        rt_log("SDL audio: %s (samples dropped)", SDL_GetError());
    }
}

double host_audio_queued_seconds() {
    if (!audio_stream) return -1.0;
    int queued = SDL_GetAudioStreamQueued(audio_stream);
    if (queued < 0) queued = 0;
    return queued / (board_output_rate() * 4.0);
}

void host_audio_clear() {
    if (audio_stream) SDL_ClearAudioStream(audio_stream);
}

SDL_AudioStream* host_audio_stream() { return audio_stream; }
