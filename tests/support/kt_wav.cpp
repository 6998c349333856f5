/*
 * Loads a WAV file whole and measures the pitch, level and loudness of frame ranges [from, to).
 * The accessors assume a 44-byte header followed by 4-byte frames of 16-bit left and right
 * samples, and the rate is taken as 55466 Hz, not read from the header.
 */
#include "tests/support/kt_wav.h"

#include <math.h>

#include "tests/support/kt_disk.h"

uint32_t KtWav::u32(size_t at) const {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | (uint32_t)bytes[at + 3] << 24;
}
uint16_t KtWav::u16(size_t at) const { return (uint16_t)(bytes[at] | bytes[at + 1] << 8); }
std::string KtWav::tag(size_t at, size_t n) const {
    return std::string(bytes.begin() + (long)at, bytes.begin() + (long)(at + n));
}
// The size test keeps the unsigned subtraction from wrapping, and an incomplete last frame is
// dropped.
size_t KtWav::frames() const { return bytes.size() < 44 ? 0 : (bytes.size() - 44) / 4; }
int16_t KtWav::left(size_t i) const { return (int16_t)u16(44 + 4 * i); }
int16_t KtWav::right(size_t i) const { return (int16_t)u16(46 + 4 * i); }

KtWav kt_read_wav(const std::string& path) {
    KtWav w;
    w.bytes = kt_read_file(path);
    return w;
}

double kt_wav_tone_hz(const KtWav& w, size_t from, size_t to) {
    double mean = 0;
    for (size_t i = from; i < to; i++) mean += w.left(i);
    mean /= (double)(to - from);
    double first = -1, last = -1;
    int crossings = 0;
    for (size_t i = from + 1; i < to; i++) {
        double a = w.left(i - 1) - mean, b = w.left(i) - mean;
        if (a < 0 && b >= 0) {
            // The crossing is placed between the samples by a straight line: a = -30 and b = 10
            // put it 0.75 of a frame after i - 1.
            double at = (double)(i - 1) + a / (a - b);
            if (first < 0) first = at;
            last = at;
            crossings++;
        }
    }
    if (crossings < 2) return 0;
    // N upward crossings span N - 1 periods: 11 of them over 554.66 frames give 1000 Hz.
    return (crossings - 1) * 55466.0 / (last - first);
}

double kt_wav_tone_level(const KtWav& w, size_t from, size_t to, double hz) {
    if (to > w.frames()) to = w.frames();
    if (to <= from) return 0;
    const double pi = 3.14159265358979323846;  // M_PI is not standard C++
    double step = 2 * pi * hz / 55466.0, re = 0, im = 0;
    for (size_t i = from; i < to; i++) {
        double a = step * (double)(i - from);
        re += w.left(i) * cos(a);
        im += w.left(i) * sin(a);
    }
    // Correlating with both cosine and sine makes the result independent of phase. The factor 2 /
    // N turns the sum into the tone's peak amplitude, most exactly when the range holds whole
    // periods.
    return 2 * sqrt(re * re + im * im) / (double)(to - from);
}

double kt_wav_rms(const KtWav& w, size_t from, size_t to) {
    double s = 0;
    for (size_t i = from; i < to; i++)
        s += (double)w.left(i) * w.left(i) + (double)w.right(i) * w.right(i);
    // Each frame adds two samples, hence the 2; the range must not be empty.
    return sqrt(s / (2.0 * (double)(to - from)));
}

// Rounds down: 1000000 ns is 55.466 frames and gives 55.
size_t kt_wav_frames_in(int64_t ns) { return (size_t)(ns * 55466 / 1000000000); }
