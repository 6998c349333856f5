// Songs played by the placed driver on the real board: pause and resume load
// the FM voices, skipping to a bar plays active parts, and the WAV capture
// measures pitch, timing, volume, portamento and LFO of one FM part.
#include <gtest/gtest.h>

#include <math.h>

#include "tests/support/kt_pmd.h"
#include "tests/support/kt_wav.h"
#include "translated/ja/pmdb2/pmdb2.h"

namespace pmdb2_play_test {

namespace {

class Pmdb2Play : public KtPmdTest {
  protected:
    std::string wav_path;
    bool with_wav = false;
    void SetUp() override {
        wav_path = kt_temp_dir() + "/pmdb2_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
        if (with_wav) kt_setenv("KESTO_WAV", wav_path.c_str());
        KtPmdTest::SetUp();
        kt_setenv("KESTO_WAV", nullptr);
        kt_pmd_put_fm_tables(image);
        kt_pmd_put_ssg_periods(image);
        kt_pmd_put_pitch_commands(image);
        kt_pmd_put_song_commands(image);
        place();
    }
    static uint16_t rec(int n) { return (uint16_t)(PMD_PART_RECORDS + PMD_PART_RECORD_SIZE * n); }
    // An FM-only song of the given FM parts with the instrument table of
    // `voices`, started, then paused and resumed so that the voices load.
    void start(const std::vector<KtBytes>& parts, const std::vector<KtPmdVoice>& voices) {
        KtPmdSong song;
        song.flag = 1;
        song.parts = parts;
        song.instruments = true;
        song.instrument_table = kt_pmd_instruments(voices);
        put_song(song);
        cpu->flags = 0x0002;
        ASSERT_TRUE(call(pmd_song_start));
        ASSERT_TRUE(call(pmd_pause));
        ASSERT_TRUE(call(pmd_resume));
        cpu->flags = 0x0202;
    }
};

// Resume loads the voice of every FM part (the extra parts of channel 3
// included) and leaves channel 6 to a playing FM effect.
TEST_F(Pmdb2Play, ResumeReloadsEveryFmPartsVoice) {
    std::vector<KtPmdVoice> voices;
    for (uint8_t n = 1; n <= 9; n++) {
        KtPmdVoice v;
        v.number = n;
        v.fb_alg = (uint8_t)(n << 3 | 7);
        voices.push_back(v);
    }
    KtPmdSong song;
    song.flag = 1;
    song.instruments = true;
    song.instrument_table = kt_pmd_instruments(voices);
    put_song(song);
    ASSERT_TRUE(call(pmd_song_start));
    const uint16_t records[] = {0x3212, 0x3252, 0x3292, 0x34D2, 0x3512, 0x3552, 0x32D2, 0x3312, 0x3352};
    for (int i = 0; i < 9; i++) {
        put_byte((uint16_t)(records[i] + PMD_PART_VOICE), (uint8_t)(i + 1));
        put_byte((uint16_t)(records[i] + PMD_PART_SLOTS), 0xF0);
        put_byte((uint16_t)(records[i] + PMD_PART_SLOT_MASK), 0xFF);
    }
    for (uint8_t effect : {0, 1}) {
        SCOPED_TRACE(effect ? "FM effect playing" : "no FM effect");
        put_byte(PMD_PLAYING, 0);
        put_byte(PMD_PAUSED, 1);
        put_byte(PMD_FM_EFFECT_ON, effect);
        put_byte(PMD_CH3_ALGORITHM, 0x2A);
        kt_opna_record();
        ASSERT_TRUE(call(pmd_resume));
        std::string fb;
        for (const KtOpnaWrite& w : kt_opna_writes()) {
            if (w.reg < 0xB0 || w.reg > 0xB2) continue;
            char b[16];
            snprintf(b, sizeof b, "%s%02x=%02x ", w.bank ? "2:" : "", w.reg, w.value);
            fb += b;
        }
        // The parts of channel 3 write 3162h unchanged while 3163h is set.
        std::string want = "b0=0f b1=17 b2=2a b2=2a b2=2a b2=2a 2:b0=3f 2:b1=47 ";
        if (!effect) want += "2:b2=4f ";
        EXPECT_EQ(fb, want);
        EXPECT_EQ(byte_at(PMD_PLAYING), 1);
        EXPECT_EQ(byte_at(PMD_CH3_KEEP_B2), 0);
        // The carriers of algorithm 7 recorded in each record loaded.
        EXPECT_EQ(byte_at((uint16_t)(0x3252 + 0x33)), 0xF0);
    }
}

// Skipping to a bar plays the song's steps silently at once.
TEST_F(Pmdb2Play, SkipToBarPlaysActiveParts) {
    KtPmdSong song;
    song.flag = 1;
    song.parts = {{0x40, 48, 0x42, 48, 0x80}};
    put_song(song);
    ASSERT_TRUE(call(pmd_song_start));
    uint16_t start = word_at(rec(0));
    put_word((uint16_t)(rec(0) + 0x02), start);
    put_byte(PMD_FADE_LEVEL, 0x10);
    kt_opna_record();
    cpu->ax = 0x1D02;
    cpu->flags = 0x0002;  // no timer-B step of its own in between
    ASSERT_TRUE(call(pmd_skip_to_bar));
    EXPECT_EQ(byte_at(PMD_CALLER_AL), 0);
    EXPECT_EQ(byte_at(PMD_BAR), 2);
    EXPECT_EQ(byte_at(PMD_FADE_LEVEL), 0x10);
    EXPECT_EQ(byte_at(PMD_LOOP_COUNT), 1);  // 192 steps: two full loops of 96
    // The part read its notes on the way: key-ons of both notes.
    int key_ons = 0;
    for (const KtOpnaWrite& w : kt_opna_writes())
        if (w.reg == 0x28 && (w.value & 0xF0)) key_ons++;
    EXPECT_EQ(key_ons, 4);
    EXPECT_EQ(word_at(rec(0)), start + 4);
}

// The skip's quick results and the resume's refusals: the result in AL and
// in the caller's AL, and the count of the path (each result is put in AL
// and stored by one MOV before the RET, results 1 and 0 jumping forward to
// it; each failed test of the resume falls into a near JMP to its RET).
TEST_F(Pmdb2Play, SkipToBarsQuickResultsAndResumesRefusals) {
    struct Skip {
        uint8_t loop_count, bar, al, want;
        uint64_t count;
    } skips[] = {
        {0xFF, 0, 5, 2, 5},  // no song
        {0x00, 5, 5, 1, 8},  // at the bar already
        {0x00, 6, 5, 1, 8},  // past it
    };
    for (const Skip& c : skips) {
        put_byte(PMD_LOOP_COUNT, c.loop_count);
        put_byte(PMD_BAR, c.bar);
        put_byte(PMD_CALLER_AL, 0x77);
        cpu->ax = (uint16_t)(0x1D00 | c.al);
        const uint64_t before = cpu->cycles;
        ASSERT_TRUE(call(pmd_skip_to_bar));
        EXPECT_EQ(cpu->cycles - before, c.count) << (int)c.loop_count << " " << (int)c.bar;
        EXPECT_EQ(cpu->ax & 0xFF, c.want);
        EXPECT_EQ(byte_at(PMD_CALLER_AL), c.want);
    }
    struct Resume {
        uint8_t playing, paused;
        uint64_t count;
    } resumes[] = {{1, 0, 4}, {1, 1, 4}, {0, 0, 6}};
    for (const Resume& c : resumes) {
        put_byte(PMD_PLAYING, c.playing);
        put_byte(PMD_PAUSED, c.paused);
        const uint64_t before = cpu->cycles;
        ASSERT_TRUE(call(pmd_resume));
        EXPECT_EQ(cpu->cycles - before, c.count) << (int)c.playing << " " << (int)c.paused;
        EXPECT_EQ(byte_at(PMD_PLAYING), c.playing);
        EXPECT_EQ(byte_at(PMD_PAUSED), c.paused);
    }
}

// ---------------------------------------------------------------------------
// WAV.

class Pmdb2Wav : public Pmdb2Play {
  protected:
    void SetUp() override {
        with_wav = true;
        Pmdb2Play::SetUp();
    }
    // Algorithm 7, one carrier (slot 1), no feedback.
    static KtPmdVoice sine() { return KtPmdVoice(); }
    KtWav finish() {
        board_finish_wav();
        return kt_read_wav(wav_path);
    }
    // Machine times of the key-ons and of every frequency write (high byte).
    std::vector<int64_t> key_ons() {
        std::vector<int64_t> t;
        for (const KtOpnaWrite& w : kt_opna_writes())
            if (w.reg == 0x28 && (w.value & 0xF0)) t.push_back(w.ns);
        return t;
    }
    std::vector<int64_t> pitch_writes() {
        std::vector<int64_t> t;
        for (const KtOpnaWrite& w : kt_opna_writes())
            if (w.reg == 0xA4 && !w.bank) t.push_back(w.ns);
        return t;
    }
    static size_t frame(int64_t ns) { return kt_wav_frames_in(ns); }
};

constexpr int64_t MS = 1000000;
constexpr double C4 = 261.52;  // block 4, F-number 618

// The tone of F-number sum f at block 4 after the driver's normalisation:
// 618 added or taken away per block, the result at its block.
double fm_hz(int f) {
    int block = 4;
    while (f < 618) f += 618, block--;
    while (f >= 1236) f -= 618, block++;
    return C4 * f / 618.0 * pow(2.0, block - 4);
}

TEST_F(Pmdb2Wav, NotePitchTranspositionAndOctaveWrap) {
    // The third note: 10h moved up eight octaves is 90h, which plays as 10h.
    start({{0x40, 40, KT_PMD_CMD_TRANSPOSE, 12, 0x40, 40, KT_PMD_CMD_TRANSPOSE, 96, 0x10, 40, 0x80}}, {sine()});
    kt_opna_record();
    run_ns(2100 * MS);
    KtWav w = finish();
    std::vector<int64_t> on = key_ons();
    ASSERT_GE(on.size(), 3u);
    const double want[] = {C4, 2 * C4, C4 / 8};
    for (int i = 0; i < 3; i++) {
        double hz = kt_wav_tone_hz(w, frame(on[i] + 50 * MS), frame(on[i] + 550 * MS));
        EXPECT_NEAR(hz, want[i], want[i] * 0.01) << i;
    }
}

TEST_F(Pmdb2Wav, NotesStartTwelveTicksApartAtTheInstallTempo) {
    start({{0x40, 12, 0x42, 12, 0x80}}, {sine()});
    kt_opna_record();
    run_ns(600 * MS);
    KtWav w = finish();
    std::vector<int64_t> on = key_ons();
    ASSERT_GE(on.size(), 2u);
    double ms = (double)(on[1] - on[0]) / MS;
    EXPECT_NEAR(ms, 12 * 16.154, 16.154);
    // The second note sounds from its key-on: the tone changes there.
    double hz = kt_wav_tone_hz(w, frame(on[1] + 20 * MS), frame(on[1] + 150 * MS));
    EXPECT_NEAR(hz, C4 * kt_pmd_fnumbers[2] / 618.0, 3.0);
}

TEST_F(Pmdb2Wav, EightTotalLevelStepsHalveTheAmplitude) {
    start({{0x40, 24, 0x40, 24, 0x80}}, {sine()});
    kt_opna_record();
    put_byte((uint16_t)(rec(0) + 0x12), 127);
    run_ns(200 * MS);  // the first note keyed on at 127
    put_byte((uint16_t)(rec(0) + 0x12), 119);
    run_ns(500 * MS);
    KtWav w = finish();
    std::vector<int64_t> on = key_ons();
    ASSERT_GE(on.size(), 2u);
    double a = kt_wav_rms(w, frame(on[0] + 50 * MS), frame(on[0] + 300 * MS));
    double b = kt_wav_rms(w, frame(on[1] + 50 * MS), frame(on[1] + 300 * MS));
    ASSERT_GT(a, 100.0);
    EXPECT_NEAR(b / a, 0.50, 0.03);
}

// The expected F-number offset after k ticks of a portamento, as the
// description of the step gives it.
std::vector<int> portamento_model(int change, int length) {
    int step = change / length, rest = change % length, off = 0;
    std::vector<int> v = {0};
    for (int k = 1; k < length; k++) {
        off += step;
        if (rest > 0) {
            rest--;
            off++;
        } else if (rest < 0) {
            rest++;
            off--;
        }
        v.push_back(off);
    }
    return v;
}

TEST_F(Pmdb2Wav, PortamentoRisesTickByTick) {
    start({{KT_PMD_CMD_FM_PORTAMENTO, 0x40, 0x50, 8, 0x50, 24, 0x80}}, {sine()});
    kt_opna_record();
    run_ns(700 * MS);
    KtWav w = finish();
    std::vector<int64_t> t = pitch_writes();
    ASSERT_GE(t.size(), 9u);
    std::vector<int> off = portamento_model(618, 8);
    double last = 0;
    for (int k = 0; k < 8; k++) {
        double hz = kt_wav_tone_hz(w, frame(t[k] + 1 * MS), frame(t[k + 1]));
        double want = C4 * (618 + off[k]) / 618.0;
        EXPECT_NEAR(hz, want, want * 0.03) << "tick " << k;
        EXPECT_GT(hz, last) << "tick " << k;
        last = hz;
    }
    // The note after it sounds at 50h: 523 Hz.
    double hz = kt_wav_tone_hz(w, frame(t[8] + 20 * MS), frame(t[8] + 300 * MS));
    EXPECT_NEAR(hz, 2 * C4, 2 * C4 * 0.01);
}

TEST_F(Pmdb2Wav, TrianglePitchLfoSwingsWithItsPeriod) {
    start({{0x40, 60, 0x80}}, {sine()});
    kt_opna_record();
    // Triangle, step 20, depth 4, speed 1: the value moves 20 per tick and
    // turns every 8 ticks after the first 4: a period of 16 ticks.
    const uint16_t r = rec(0);
    put_byte((uint16_t)(r + 0x18), 0);
    put_byte((uint16_t)(r + 0x19), 1);
    put_byte((uint16_t)(r + 0x1A), 20);
    put_byte((uint16_t)(r + 0x1B), 4);
    put_byte((uint16_t)(r + 0x14), 0);
    put_byte((uint16_t)(r + 0x15), 1);
    put_byte((uint16_t)(r + 0x16), 20);
    put_byte((uint16_t)(r + 0x17), 4);
    put_byte((uint16_t)(r + 0x3A), 0);
    put_byte((uint16_t)(r + 0x1C), 0x01);
    run_ns(900 * MS);
    KtWav w = finish();
    std::vector<int64_t> t = pitch_writes();
    ASSERT_GE(t.size(), 41u);
    // The model: 20, 40, 60, 80, 60, ... from the second tick on.
    int value = 0, step = 20, depth = 4;
    double lo = 1e9, hi = 0;
    int lo_at = 0, hi_at = 0;
    for (int k = 1; k < 40; k++) {
        value += step;
        if (--depth == 0) {
            depth = 8;
            step = -step;
        }
        double hz = kt_wav_tone_hz(w, frame(t[k] + 1 * MS), frame(t[k + 1]));
        double want = fm_hz(618 + value);
        EXPECT_NEAR(hz, want, want * 0.03) << "tick " << k;
        if (k >= 16 && k < 32 && hz < lo) lo = hz, lo_at = k;
        if (k >= 8 && k < 24 && hz > hi) hi = hz, hi_at = k;
    }
    EXPECT_NEAR(hi / lo, fm_hz(618 + 80) / fm_hz(618 - 80), 0.05);
    EXPECT_EQ(lo_at - hi_at, 8);  // half a period from the top to the bottom
}

// Songs that load their voices with the voice command.
class Pmdb2SongWav : public Pmdb2Wav {
  protected:
    // A song of the given parts (FM only unless `ssg`) and the sine voice 0.
    void play(const std::vector<KtBytes>& parts, bool ssg = false) {
        KtPmdSong song;
        song.flag = ssg ? 0 : 1;
        song.parts = parts;
        song.instruments = true;
        song.instrument_table = kt_pmd_instruments({sine()});
        put_song(song);
        cpu->flags = 0x0002;
        ASSERT_TRUE(call(pmd_song_start));
        cpu->flags = 0x0202;
        kt_opna_record();
    }
    static double rms(const KtWav& w, size_t from, size_t to, bool left) {
        double sum = 0;
        for (size_t i = from; i < to; i++) {
            double v = left ? w.left(i) : w.right(i);
            sum += v * v;
        }
        return to > from ? sqrt(sum / (double)(to - from)) : 0;
    }
};

TEST_F(Pmdb2SongWav, TempoCommandSetsTheStepLength) {
    play({{KT_PMD_CMD_VOICE, 0, KT_PMD_CMD_TEMPO, 0xC0, 0x40, 12, 0x42, 12, 0x80}});
    run_ns(700 * MS);
    KtWav w = finish();
    std::vector<int64_t> on = key_ons();
    ASSERT_GE(on.size(), 2u);
    EXPECT_NEAR((double)(on[1] - on[0]) / MS, 12 * 18.46, 18.46);
    EXPECT_NEAR(kt_wav_tone_hz(w, frame(on[0] + 30 * MS), frame(on[0] + 200 * MS)), C4, C4 * 0.01);
}

TEST_F(Pmdb2SongWav, PanSendsTheNoteToOneSide) {
    play({{KT_PMD_CMD_VOICE, 0, KT_PMD_CMD_PAN, 1, 0x40, 24, KT_PMD_CMD_PAN, 2, 0x40, 24, 0x80}});
    run_ns(900 * MS);
    KtWav w = finish();
    std::vector<int64_t> on = key_ons();
    ASSERT_GE(on.size(), 2u);
    for (int i = 0; i < 2; i++) {
        size_t a = frame(on[i] + 30 * MS), b = frame(on[i] + 300 * MS);
        double left = rms(w, a, b, true), right = rms(w, a, b, false);
        double loud = i == 0 ? right : left, quiet = i == 0 ? left : right;
        EXPECT_GT(loud, 100.0) << i;
        EXPECT_LT(quiet, loud * 0.01) << i;
    }
}

TEST_F(Pmdb2SongWav, LoopOfThreeAroundOneNote) {
    // p: FF 00 | F9 w | 40 6 | F8 3 c j | 42 6 | 80
    const uint16_t p = 0x1A;  // the first part, after the header with the instrument word
    play({{KT_PMD_CMD_VOICE, 0, KT_PMD_CMD_LOOP_START, (uint8_t)(p + 8), 0, 0x40, 6, KT_PMD_CMD_LOOP_END, 3, 0,
           (uint8_t)(p + 3), 0, 0x42, 6, 0x80}});
    run_ns(700 * MS);
    KtWav w = finish();
    std::vector<int64_t> on = key_ons();
    ASSERT_GE(on.size(), 4u);
    const double want[] = {C4, C4, C4, C4 * kt_pmd_fnumbers[2] / 618.0};
    for (int i = 0; i < 4; i++)
        EXPECT_NEAR(kt_wav_tone_hz(w, frame(on[i] + 10 * MS), frame(on[i] + 80 * MS)), want[i], want[i] * 0.02) << i;
    for (int i = 1; i < 4; i++) EXPECT_NEAR((double)(on[i] - on[i - 1]) / MS, 6 * 16.154, 16.154) << i;
}

// A software envelope with decay period 4: the level falls one step every 4
// play steps, so the RMS over successive windows of 4 steps falls until the
// tone is gone.
TEST_F(Pmdb2SongWav, SsgEnvelopeDecaysStepByStep) {
    std::vector<KtBytes> parts(7);
    parts[6] = {KT_PMD_CMD_VOLUME, 15, KT_PMD_CMD_SSG_ENVELOPE, 0, 0, 4, 0, 0x00, 120, 0x80};
    play(parts, true);
    run_ns(1300 * MS);
    KtWav w = finish();
    int64_t start = -1;
    for (const KtOpnaWrite& wr : kt_opna_writes())
        if (wr.reg == 0x01 && start < 0) start = wr.ns;
    ASSERT_GE(start, 0);
    const int64_t window = 4 * 16154000LL;
    double last = 1e9;
    int falling = 0;
    for (int k = 0; k < 16; k++) {
        int64_t a = start + k * window + 8 * MS, b = start + (k + 1) * window;
        double r = kt_wav_rms(w, frame(a), frame(b));
        if (r < last * 0.95) falling++;
        if (k == 15) {
            EXPECT_LT(r, 1.0);
        }
        last = r;
    }
    EXPECT_GE(falling, 14);
}

}  // namespace

namespace {

// A damaged song found by fuzzing: its parts read command AFh, which lies
// past the command tables of the SSG, ADPCM and rhythm parts and names no
// routine. Each part ends there and the driver logs the command once per
// table, however often the parts come back to it. The note of the commands
// logged holds a bit for every command byte of each table: it held half of
// them, so that a command above 7Fh marked the next table's bits, and for
// the ADPCM table a byte past the note (seen by AddressSanitizer).
TEST_F(Pmdb2Play, DamagedSongWithCommandsPastTheTables) {
    const KtBytes song = {0x00, 0xAF, 0x18, 0x00, 0x27, 0x72, 0x00, 0x93,
                          0x00, 0x00, 0x18, 0x00, 0x27, 0x72, 0x80, 0x00};
    kt_pmd_put_services(image, kt_pmd_services);
    place();
    kt_poke_bytes(*cpu, kt_lin(seg, (uint16_t)(word_at(PMD_MUSIC_AREA) - 1)), song);
    std::string err = kt_pmd_stderr([&] {
        cpu->ax = 0x0000;
        cpu->flags = 0x0002;
        int60();
        run_ns(1000000000);
    });
    for (const char* table : {"0EAEh", "0250h", "0E36h"}) {
        const std::string line = std::string("command AFh lies past the command table at ") + table;
        size_t at = err.find(line);
        EXPECT_NE(at, std::string::npos) << table << "\n" << err;
        EXPECT_EQ(err.find(line, at + 1), std::string::npos) << table << "\n" << err;
    }
}

}  // namespace

}  // namespace pmdb2_play_test
