// WAV captures of the sound board (16-bit stereo PCM, 44-byte header) read
// back and measured: the left channel's tone frequency and the RMS level of
// a stretch of frames.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

struct KtWav {
    std::vector<uint8_t> bytes;
    uint32_t u32(size_t at) const;
    uint16_t u16(size_t at) const;
    std::string tag(size_t at, size_t n) const;
    size_t frames() const;  // stereo frames after the header
    int16_t left(size_t i) const;
    int16_t right(size_t i) const;
};

KtWav kt_read_wav(const std::string& path);
// Frequency of the left channel over frames [from, to): rising crossings of
// the mean, interpolated between samples; 0 with fewer than two crossings.
double kt_wav_tone_hz(const KtWav& w, size_t from, size_t to);
// Amplitude of the left channel's component at `hz` over frames [from, to)
// (a single-bin Fourier sum over the stretch): a sine of peak A gives about
// A, a square wave of peak-to-peak 2A about 4A/pi; for telling one tone in a
// mix of several.
double kt_wav_tone_level(const KtWav& w, size_t from, size_t to, double hz);
// RMS of both channels over frames [from, to).
double kt_wav_rms(const KtWav& w, size_t from, size_t to);
// Output frames (55466 per second) in `ns` nanoseconds of machine time.
size_t kt_wav_frames_in(int64_t ns);
