// The start-up with the three translated sound drivers, heard: a whole run
// of the launcher in a child process (fast time, the board's WAV capture,
// the OPNA register writes recorded), from the board check and the drivers'
// installs through the logo with its song and the opening with its two
// songs, the PCM sample and the fade after a key press, to a probe main
// program. The sounds are measured against what the songs and the sample
// hold: the notes' frequencies from the pitch table, their onsets from the
// note lengths and the music step, the sample's rate and length from the
// timer base, its rate divisor and its byte count.
#include <gtest/gtest.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/core/detect.h"
#include "runtime/core/registry.h"
#include "runtime/dos/console.h"
#include "runtime/dos/dos.h"
#include "runtime/dos/gamesrc.h"
#include "runtime/host/host.h"
#include "runtime/pc98/board.h"
#include "runtime/pc98/pc98.h"
#include "runtime/pc98/pic.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_sound_run.h"
#include "tests/support/kt_vornlogo.h"
#include "tests/support/kt_wav.h"
#include "tests/translated/ja/boot/boot_image.h"
#include "translated/en/boot/en_boot.h"
#include "translated/en/op/en_op.h"
#include "translated/ja/pdr/pdr.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/ja/ppsdrv/ppsdrv.h"
#include "translated/programs/programs.h"

namespace boot_sound_run_test {

namespace {

using npos_t = std::string::size_type;
constexpr npos_t npos = std::string::npos;
constexpr int64_t MS = 1000000;
constexpr double STEP_MS = 16.154;  // a music step at the install tempo C8h
constexpr double FRAME_MS = 17.724022;

// The PCM sample of the opening's PCM scene: 1F01h bytes at rate divisor
// 71h; the timer count is the timer base over the divisor.
constexpr int PCM_BYTES = KT_RUN_PCM_BYTES;
constexpr int PCM_COUNT = 34650 / 0x71;
constexpr double PCM_TICK_US = PCM_COUNT / 2.4576;
// Alternating nibbles 0 and Fh: a square wave at half the tick rate.
const double PCM_HZ = 1e6 / PCM_TICK_US / 2;

// ---------------------------------------------------------------------------
// What the child sees: the drivers' service calls as their entries get them,
// through twins whose INT 60h, 63h and 64h entries note the call and go on
// into the translation.

struct DriverCall {
    uint8_t vector, ah;
    int64_t ns;
};
std::vector<DriverCall> driver_calls;

void note_call(CpuState* cpu, uint8_t vector) {
    pc98_update_now(cpu);
    driver_calls.push_back({vector, rt_hi(cpu->ax), pc98_clock.now_ns});
}
void pmd_entry_probe(CpuState* cpu) {
    note_call(cpu, 0x60);
    RT_TAIL(cpu, pmdb2_0103);
}
void pdr_entry_probe(CpuState* cpu) {
    note_call(cpu, 0x63);
    RT_TAIL(cpu, pdr_0103);
}
void pps_entry_probe(CpuState* cpu) {
    note_call(cpu, 0x64);
    RT_TAIL(cpu, ppsdrv_0103);
}

// A twin of a driver over its image whose entry at `off` runs `fn` instead.
struct ProbedTwin {
    std::vector<ModuleEntry> rows;
    ModuleDescriptor twin;
};
void probed_twin(ProbedTwin* p, const ModuleDescriptor* real, const KtImage& image, uint16_t off,
                 TranslatedFn fn) {
    p->rows.clear();
    for (const ModuleEntry* e = real->entries; e->func; e++) {
        p->rows.push_back(*e);
        if (e->seg == 0 && e->off == off) p->rows.back().func = fn;
    }
    p->rows.push_back(ModuleEntry{});
    p->twin = rt_module_twin(real, image.file.data());
    p->twin.entries = p->rows.data();
    kt_program_add(&p->twin);
}

std::vector<int64_t> calls_of(uint8_t vector, uint8_t ah) {
    std::vector<int64_t> t;
    for (const DriverCall& c : driver_calls)
        if (c.vector == vector && c.ah == ah) t.push_back(c.ns);
    return t;
}

// A figure on its own line, whatever console text came before it.
void value(const char* name, long long v) { printf("\nV %s %lld\n", name, v); }

// The last value written to a first-bank register before `ns` (-1: none).
int reg_at(uint8_t reg, int64_t ns) {
    int v = -1;
    for (const KtOpnaWrite& w : kt_opna_writes()) {
        if (w.ns > ns) break;
        if (!w.bank && w.reg == reg) v = w.value;
    }
    return v;
}

// Writes of first-bank registers `a` and `b` in (from, to).
long writes_between(uint8_t a, uint8_t b, int64_t from, int64_t to) {
    long n = 0;
    for (const KtOpnaWrite& w : kt_opna_writes())
        n += !w.bank && w.ns > from && w.ns < to && (w.reg == a || w.reg == b);
    return n;
}

// What the opening must leave as it found: the vectors it hooks (0Ah) and
// points at its stubs (23h, 05h, 06h) and the master interrupt mask; taken
// at its start and again when the child ends.
struct MachineState {
    long long vectors[4];
    int mask;
};
const uint8_t STATE_VECTORS[4] = {0x0A, 0x23, 0x05, 0x06};
bool opening_started;
MachineState at_opening_start;
long long opening_named, launcher_named;  // rows of the loaded-program table at the opening's start

MachineState machine_state(CpuState* cpu) {
    MachineState m;
    for (int i = 0; i < 4; i++)
        m.vectors[i] = (long long)rt_read16(cpu, 0, (uint16_t)(4 * STATE_VECTORS[i] + 2)) << 16 |
                       rt_read16(cpu, 0, (uint16_t)(4 * STATE_VECTORS[i]));
    m.mask = pc98_pic.master_mask;
    return m;
}

CpuState* report_cpu;

void opening_start_probe(CpuState* cpu) {
    opening_started = true;
    at_opening_start = machine_state(cpu);
    uint16_t base = 0;
    opening_named = rt_module_find_base("en/OP.COM", &base) && base == cpu->cs;
    launcher_named = rt_module_find_base("en/BOOT.COM", &base);
    RT_TAIL(cpu, en_op_0100);
}

// The run's figures, printed when the child ends.
void report() {
    if (opening_started) {
        MachineState end = machine_state(report_cpu);
        for (int i = 0; i < 4; i++) {
            char name[32];
            snprintf(name, sizeof name, "vector%02x_kept", STATE_VECTORS[i]);
            value(name, end.vectors[i] == at_opening_start.vectors[i]);
        }
        value("mask_kept", end.mask == at_opening_start.mask);
        value("opening_named", opening_named);
        value("launcher_named", launcher_named);
    }
    std::vector<int64_t> starts = calls_of(0x60, 0x00), fades = calls_of(0x60, 0x02),
                         fade_queries = calls_of(0x60, 0x08), pcm = calls_of(0x63, 0x03);
    value("music_starts", (long long)starts.size());
    for (size_t i = 0; i < starts.size() && i < 4; i++) {
        char name[16];
        snprintf(name, sizeof name, "start%zu", i);
        value(name, starts[i]);
    }
    if (!starts.empty()) {
        // The first music step after the logo's start: timer B's first
        // reload after the start's own writes.
        for (const KtOpnaWrite& w : kt_opna_writes())
            if (!w.bank && w.reg == 0x26 && w.ns > starts[0] + MS) {
                value("first_step", w.ns);
                break;
            }
    }
    if (!fades.empty()) value("fade", fades.back());
    if (!fade_queries.empty()) value("fade_end", fade_queries.back());
    value("pcm_starts", (long long)pcm.size());
    if (!pcm.empty()) {
        // The sample's level writes: the run of register 0Ah writes a tick
        // apart from the first one after the start.
        int64_t first = -1, last = -1;
        long count = 0;
        for (const KtOpnaWrite& w : kt_opna_writes()) {
            if (w.bank || w.reg != 0x0A || w.ns < pcm[0]) continue;
            if (first < 0) first = w.ns;
            else if (w.ns - last > MS) break;
            last = w.ns;
            count++;
        }
        value("pcm_first", first);
        value("pcm_last", last);
        value("pcm_writes", count);
        value("pcm_last_level", reg_at(0x0A, last));
        // The song's SSG C tone and its drums, during the sound and after
        // it. With the effect driver resident the rhythm part plays its
        // drums as effects through it (INT 64h AH=01h).
        std::vector<int64_t> drums = calls_of(0x64, 0x01);
        auto drums_between = [&](int64_t from, int64_t to) {
            long n = 0;
            for (int64_t t : drums) n += t > from && t < to;
            return n;
        };
        value("drums_before", drums_between(pcm[0] - 1000 * MS, pcm[0]));
        value("ssg_c_during", writes_between(0x04, 0x05, first, last));
        value("drums_during", drums_between(first, last));
        value("ssg_c_after", writes_between(0x04, 0x05, last, last + 1000 * MS));
        value("drums_after", drums_between(last, last + 1000 * MS));
    }
    // The SSG A period in force in each opening song.
    if (starts.size() >= 3) {
        value("period_song1", reg_at(0x01, starts[1] + 500 * MS) << 8 | reg_at(0x00, starts[1] + 500 * MS));
        value("period_song2", reg_at(0x01, starts[2] + 500 * MS) << 8 | reg_at(0x00, starts[2] + 500 * MS));
    }
    fflush(stdout);
}

void probe_main_program(CpuState* cpu) {
    pc98_update_now(cpu);
    value("main_program", pc98_clock.now_ns);
    exit(0);
}

// The three drivers' images in the game folder, with twins whose service
// entries note each call.
class SoundDriversTest : public BootTest {
  protected:
    std::string wav_path;
    ProbedTwin pmd_twin, pdr_twin, pps_twin;

    void SetUp() override {
        BootTest::SetUp();
        wav_path = kt_temp_dir() + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
        KtImage pdr = kt_run_pdr_image(), pps = kt_run_pps_image(), pmd = kt_run_pmd_image();
        put_program("PDR.COM", pdr);
        probed_twin(&pdr_twin, &pdr_module, pdr, 0x0103, pdr_entry_probe);
        put_program("PPSDRV.COM", pps);
        probed_twin(&pps_twin, &ppsdrv_module, pps, 0x0103, pps_entry_probe);
        put_program("PMDB2.COM", pmd);
        probed_twin(&pmd_twin, &pmdb2_module, pmd, 0x0103, pmd_entry_probe);
    }
};

class BootSoundRun : public SoundDriversTest {
  protected:
    // The English launcher and opening (twins of their descriptors) and a
    // main program without translation, started until the EXEC limit; else
    // the Japanese ones and a probe main program that ends the run.
    bool english = false;
    ProbedTwin opening_twin;

    void SetUp() override {
        SoundDriversTest::SetUp();
        if (english) descriptor = &en_boot_module;
        install_for_drivers();
        // The logo with its song.
        KtImage logo = kt_logo_image();
        KtBytes song = kt_run_logo_song();
        song.resize(VORNLOGO_SONG_BYTES, 0);
        kt_image_put(logo, VORNLOGO_DATA_SEG * 16 + VORNLOGO_SONG, song);
        put_game_file("VORNLOGO.EXE", kt_logo_exe(logo));
        kt_program_twin(&vornlogo_module, logo);
        if (english) {
            KtImage op = kt_run_put_opening(game_dir, nullptr);
            probed_twin(&opening_twin, &en_op_module, op, 0x0100, opening_start_probe);
            put_untranslated("JO.EXE");
        } else {
            kt_run_put_opening(game_dir, &op_module);
            put_child("JO.EXE", probe_main_program);
        }
    }

    // The whole run in a child: the machine started there with the board,
    // its WAV and the scripted keys; the figures on standard output.
    KtChild run(const char* keys) {
        return kt_run_child([&] {
            kt_setenv("KESTO_WAV", wav_path.c_str());
            kt_setenv("KESTO_KEYS", keys);
            kt_setenv("KESTO_TRACE_IRQ", "1");
            kt_setenv("KESTO_MAX_FRAMES", "3000");
            kt_setenv("KESTO_EXEC_LIMIT", "3");
            start_machine("86");
            driver_calls.clear();
            opening_started = false;
            report_cpu = cpu;
            kt_opna_record();
            atexit(report);
            int32_t r = dos_run_file(cpu, "BOOT.COM", "");
            printf("run returned %d\n", (int)r);
        });
    }
};

class EnBootSoundRun : public BootSoundRun {
  protected:
    EnBootSoundRun() { english = true; }
};

size_t frame(int64_t ns) { return kt_wav_frames_in(ns); }
size_t frame_ms(double ms) { return kt_wav_frames_in((int64_t)(ms * MS)); }

// Starts of stretches of sound after at least 20 ms of silence, in [from, to) ms.
std::vector<double> onsets_ms(const KtWav& w, double from, double to) {
    std::vector<double> at;
    int quiet = 20;
    for (double t = from; t + 1 <= to; t += 1) {
        if (kt_wav_rms(w, frame_ms(t), frame_ms(t + 1)) > 20.0) {
            if (quiet >= 20) at.push_back(t);
            quiet = 0;
        } else {
            quiet++;
        }
    }
    return at;
}

// The strongest frequency between lo and hi Hz (steps of 1 Hz) in [from, to).
double peak_hz(const KtWav& w, size_t from, size_t to, double lo, double hi) {
    double best = lo, level = -1;
    for (double hz = lo; hz <= hi; hz += 1) {
        double l = kt_wav_tone_level(w, from, to, hz);
        if (l > level) level = l, best = hz;
    }
    return best;
}

// The fade after the key at frame 1065, which the scene's next skip test
// sees: started within 100 ms, ended (status FFh) after 1.79 to 1.92 s.
void expect_fade_after_key(std::map<std::string, long long>& v) {
    int64_t key = (int64_t)(1065 * FRAME_MS * MS);
    EXPECT_GT(v["fade"], key);
    EXPECT_LT(v["fade"], key + 100 * MS);
    double seconds = (double)(v["fade_end"] - v["fade"]) / 1e9;
    EXPECT_GE(seconds, 1.79);
    EXPECT_LE(seconds, 1.92);
}

// The key comes at frame 1065, in the second pass of the scene table while
// the PCM scene fades its picture in, before its sample.
TEST_F(BootSoundRun, TheLogosSongTheOpeningsSongsPcmAndFade) {
    KtChild r = run("1065:1C");
    std::map<std::string, long long> v = kt_pmd_values(r.out);
    ASSERT_EQ(v.count("main_program"), 1u) << r.out << r.err;
    EXPECT_EQ(r.exit_code, 0);
    KtWav w = kt_read_wav(wav_path);
    ASSERT_GT(w.frames(), frame(v["main_program"]));
    // Music starts: the logo's song, then the opening's first, second and
    // first again; no sample in the second pass.
    ASSERT_EQ(v["music_starts"], 4) << r.out;
    EXPECT_EQ(v["pcm_starts"], 1);

    {
        SCOPED_TRACE("the logo's song");
        // The start reloads timer B without stopping it (register 27h :=
        // 3Fh while both timers run), so the first step comes when the
        // period the install left running (timer B value 0: 256 x 288.5 us)
        // ends; the first note sounds within a frame of that step.
        double start = (double)v["start0"] / MS, step = (double)v["first_step"] / MS;
        EXPECT_GT(step, start);
        EXPECT_LT(step, start + 256 * 2304 / 7987.2);
        std::vector<double> on = onsets_ms(w, start - 50, start + 2000);
        ASSERT_GE(on.size(), 5u);
        EXPECT_GE(on[0], step - 1);
        EXPECT_LE(on[0], step + FRAME_MS);
        for (size_t i = 1; i < on.size(); i++) EXPECT_NEAR(on[i] - on[i - 1], 24 * STEP_MS, STEP_MS) << i;
        double hz = kt_run_ssg_hz(KT_RUN_LOGO_OCTAVE, KT_RUN_LOGO_SEMITONE);
        EXPECT_NEAR(kt_wav_tone_hz(w, frame_ms(on[1] + 20), frame_ms(on[1] + 150)), hz, hz * 0.01);
    }
    {
        SCOPED_TRACE("the songs of the music scenes");
        EXPECT_EQ(v["period_song1"], kt_run_ssg_period(KT_RUN_OP_OCTAVE, KT_RUN_SONG1_SEMITONE));
        EXPECT_EQ(v["period_song2"], kt_run_ssg_period(KT_RUN_OP_OCTAVE, KT_RUN_SONG2_SEMITONE));
        double f1 = kt_run_ssg_hz(KT_RUN_OP_OCTAVE, KT_RUN_SONG1_SEMITONE), f2 = kt_run_ssg_hz(KT_RUN_OP_OCTAVE, KT_RUN_SONG2_SEMITONE);
        // Before the sample, the first song; after the second music scene,
        // the second.
        size_t a = frame(v["start1"] + 300 * MS), b = frame(v["pcm_first"] - 100 * MS);
        size_t c = frame(v["start2"] + 300 * MS), d = frame(v["start2"] + 1300 * MS);
        EXPECT_GT(kt_wav_tone_level(w, a, b, f1), 4 * kt_wav_tone_level(w, a, b, f2));
        EXPECT_GT(kt_wav_tone_level(w, c, d, f2), 4 * kt_wav_tone_level(w, c, d, f1));
        EXPECT_NEAR(peak_hz(w, a, b, f1 * 0.95, f1 * 1.05), f1, f1 * 0.01);
        EXPECT_NEAR(peak_hz(w, c, d, f2 * 0.95, f2 * 1.05), f2, f2 * 0.01);
    }
    {
        SCOPED_TRACE("the PCM sample");
        // 2n - 1 levels a tick apart (the first level 0 equals the level
        // before it and is not written), then level 0 at the end.
        double length_us = (double)(v["pcm_last"] - v["pcm_first"]) / 1000;
        EXPECT_NEAR(length_us / PCM_TICK_US, 2 * PCM_BYTES - 2, (2 * PCM_BYTES - 2) * 0.01);
        EXPECT_NEAR(length_us / 1e6, 1.976, 1.976 * 0.01);
        EXPECT_EQ(v["pcm_writes"], 2 * PCM_BYTES - 1);
        EXPECT_EQ(v["pcm_last_level"], 0);
        size_t a = frame(v["pcm_first"] + 100 * MS), b = frame(v["pcm_last"] - 100 * MS);
        EXPECT_NEAR(peak_hz(w, a, b, PCM_HZ * 0.95, PCM_HZ * 1.05), PCM_HZ, PCM_HZ * 0.01);
        EXPECT_NEAR(PCM_HZ, 4016, 4016 * 0.01);
        size_t c = frame(v["pcm_last"] + 50 * MS), d = frame(v["pcm_last"] + 550 * MS);
        EXPECT_GT(kt_wav_tone_level(w, a, b, PCM_HZ), 10 * kt_wav_tone_level(w, c, d, PCM_HZ));
        // The song's SSG C and drums: silent during the sample, again after it.
        EXPECT_GT(v["drums_before"], 3);
        EXPECT_EQ(v["ssg_c_during"], 0);
        EXPECT_EQ(v["drums_during"], 0);
        EXPECT_GT(v["ssg_c_after"], 3);
        EXPECT_GT(v["drums_after"], 3);
        double fc = kt_run_ssg_hz(KT_RUN_SSG_C_OCTAVE, KT_RUN_SSG_C_SEMITONE);
        size_t e = frame(v["pcm_first"] - 600 * MS), f = frame(v["pcm_first"] - 100 * MS);
        EXPECT_LT(kt_wav_tone_level(w, a, b, fc), kt_wav_tone_level(w, e, f, fc) / 4);
        EXPECT_LT(kt_wav_tone_level(w, a, b, fc), kt_wav_tone_level(w, c, d, fc) / 4);
    }
    {
        SCOPED_TRACE("the fade after the key");
        expect_fade_after_key(v);
        EXPECT_GT(v["main_program"], v["fade_end"]);
        double early = kt_wav_rms(w, frame(v["fade"]), frame(v["fade"] + 300 * MS));
        double late = kt_wav_rms(w, frame(v["fade_end"] - 400 * MS), frame(v["fade_end"] - 100 * MS));
        EXPECT_LT(late, early * 0.5);
        EXPECT_LT(kt_wav_rms(w, frame(v["fade_end"] + 50 * MS), frame(v["main_program"])), 1.0);
    }
    {
        SCOPED_TRACE("IRQ 0 during the sample");
        // Every tick is taken within one period of its time, but the first
        // of a sound: the request that waited while IRQ 0 was masked.
        long b[6];
        size_t at = r.err.find("IRQ 0 lateness: ");
        ASSERT_NE(at, std::string::npos) << r.err;
        ASSERT_EQ(sscanf(r.err.c_str() + at, "IRQ 0 lateness: <5us %ld, <20us %ld, <50us %ld, <100us %ld, <500us %ld, more %ld",
                         &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]),
                  6);
        EXPECT_GT(b[0] + b[1] + b[2] + b[3], 2 * PCM_BYTES - 1);
        EXPECT_EQ(b[4], 0);
        EXPECT_LE(b[5], v["pcm_starts"]);
    }
}

// The English start-up: the same launcher and opening code under the English
// descriptors, every program in the order the launcher EXECs them, the
// opening's songs on the board, the key ending it with exit code 1 after the
// fade, the machine as the opening found it, and the main program started
// again until the EXEC limit.
TEST_F(EnBootSoundRun, TheEnglishLauncherRunsTheEnglishOpening) {
    KtChild r = run("1065:1C");
    std::map<std::string, long long> v = kt_pmd_values(r.out);
    ASSERT_EQ(v.count("opening_named"), 1u) << r.out << r.err;
    EXPECT_EQ(r.exit_code, 0);
    const char* const order[] = {"run BOOT.COM \"\": en/BOOT.COM at", "run ONGCHK.COM", "run PDR.COM", "run PPSDRV.COM",
                                 "run PMDB2.COM", "run VORNLOGO.EXE", "run OP.COM \"\": en/OP.COM at"};
    npos_t at = 0;
    for (const char* line : order) {
        npos_t next = r.err.find(line, at);
        ASSERT_NE(next, npos) << line << "\n" << r.err;
        at = next;
    }
    // The opening ends with code 1 (the key), after its fade.
    npos_t opening_exit = r.err.find("exit with code", at);
    ASSERT_NE(opening_exit, npos);
    EXPECT_EQ(r.err.compare(opening_exit, 16, "exit with code 1"), 0) << r.err.substr(opening_exit, 40);
    EXPECT_EQ(r.err.find("is not recompiled"), npos) << r.err;
    // The main program three times, then the limit.
    std::string jo = boot_exec_line("JO.EXE", "", 0);
    EXPECT_EQ(r.out.find(jo + jo + jo), r.out.find(jo)) << r.out;
    EXPECT_EQ(r.out.find(jo + jo + jo + jo), npos);
    EXPECT_NE(r.err.find("EXEC limit reached: stop"), npos);

    EXPECT_EQ(v["opening_named"], 1);
    EXPECT_EQ(v["launcher_named"], 1);
    ASSERT_EQ(v["music_starts"], 4) << r.out;
    EXPECT_EQ(v["pcm_starts"], 1);
    EXPECT_EQ(v["period_song1"], kt_run_ssg_period(KT_RUN_OP_OCTAVE, KT_RUN_SONG1_SEMITONE));
    EXPECT_EQ(v["period_song2"], kt_run_ssg_period(KT_RUN_OP_OCTAVE, KT_RUN_SONG2_SEMITONE));
    expect_fade_after_key(v);
    for (const char* kept : {"vector0a_kept", "vector23_kept", "vector05_kept", "vector06_kept", "mask_kept"})
        EXPECT_EQ(v[kept], 1) << kept;
}

// ---------------------------------------------------------------------------
// A program file started with the drivers that KESTO_DRIVERS names (the
// launcher's empty tails): a small program starts the logo's song and ends;
// the song plays on for KESTO_TAIL_SECONDS.

void start_song_and_end(CpuState* cpu) {
    kt_run_start_song(cpu, kt_run_logo_song());
    pc98_update_now(cpu);
    value("program_end", pc98_clock.now_ns);
    cpu->ax = 0x4C00;
    dos_int(cpu, 0x21);
}

const CodeFile no_code_files[] = {{nullptr, nullptr, 0}};

TEST_F(SoundDriversTest, AProgramFilesSongPlaysOnAfterItEnds) {
    put_child("SONG.COM", start_song_and_end);
    KtChild r = kt_run_child([&] {
        kt_setenv("KESTO_WAV", wav_path.c_str());
        kt_setenv("KESTO_SOUND", "86");
        kt_setenv("KESTO_DRIVERS", "PDR.COM;PPSDRV.COM;PMDB2.COM");
        kt_setenv("KESTO_TAIL_SECONDS", "1.5");
        disk_reset();
        rt_registry_set_code_files(no_code_files);
        kt_program_modules();
        driver_calls.clear();
        std::string argv0 = "kesto", program = game_dir + "/SONG.COM";
        char* argv[] = {&argv0[0], &program[0], nullptr};
        int rc = host_main(2, argv);
        value("rc", rc);
        value("end", pc98_clock.now_ns);
        value("music_starts", (long long)calls_of(0x60, 0x00).size());
        fflush(stdout);
        board_finish_wav();
    });
    std::map<std::string, long long> v = kt_pmd_values(r.out);
    ASSERT_EQ(v.count("end"), 1u) << r.out << r.err;
    EXPECT_EQ(v["rc"], 0);
    EXPECT_EQ(v["music_starts"], 1);
    // The three installs ran before the program, in the order named.
    size_t a = r.out.find("BOARD:KIND2 RESIDENT"), b = r.out.find("PPS INSTALLED"), c = r.out.find("RESIDENT KEYS");
    ASSERT_NE(c, std::string::npos) << r.out;
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    EXPECT_NE(r.err.find("[rt] program ended: the drivers play for 1.5 s more"), std::string::npos) << r.err;
    // The WAV goes on for the play-on: 1.5 s past the program's end, with
    // the song's notes at its step spacing and pitch to the last of them.
    KtWav w = kt_read_wav(wav_path);
    double end = (double)v["program_end"] / MS;
    EXPECT_NEAR((double)w.frames() / 55466 * 1000, end + 1500, 20);
    EXPECT_NEAR((double)v["end"] / MS, end + 1500, 20);
    std::vector<double> on = onsets_ms(w, end, end + 1500);
    ASSERT_GE(on.size(), 3u);
    EXPECT_GT(on.back(), end + 1500 - 24 * STEP_MS - STEP_MS);
    for (size_t i = 1; i < on.size(); i++) EXPECT_NEAR(on[i] - on[i - 1], 24 * STEP_MS, STEP_MS) << i;
    double hz = kt_run_ssg_hz(KT_RUN_LOGO_OCTAVE, KT_RUN_LOGO_SEMITONE);
    EXPECT_NEAR(kt_wav_tone_hz(w, frame_ms(on.back() + 20), frame_ms(on.back() + 150)), hz, hz * 0.01);
}

}  // namespace

}  // namespace boot_sound_run_test
