// The whole game of the first run once more with the three translated sound
// drivers resident: the machine with the sound board, the drivers started in
// the run's child through KESTO_DRIVERS as the front end does, the songs and
// effect data in the drivers' own forms. The game-over wait now ends on the
// music driver's own song status: the game-over song has no loop, so the
// driver answers FFh once its notes have played on the board, and the menu
// comes that long after the song's start.
#include <stdlib.h>
#include <string.h>

#include "runtime/host/host.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/bios.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_sound_run.h"
#include "tests/translated/ja/jo/jo_game_run_fixture.h"
#include "translated/ja/pdr/pdr.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/ja/ppsdrv/ppsdrv.h"
#include "translated/programs/programs.h"

namespace jo_game_run_sound_test {

namespace {

constexpr double STEP_MS = 16.154;     // a music step at the install tempo C8h
constexpr double FRAME_MS = 17.724022;  // a frame of the display
enum { GAME_OVER_STEPS = 192 };         // the game-over song's two notes
// The notes (octave, semitones), apart from those of the stage title's song.
enum { GAME_OVER_OCTAVE = 2, GAME_OVER_FIRST = 2, GAME_OVER_SECOND = 9 };

// Whether the drivers have translations: their descriptors carry entries.
const char* missing_driver() {
    const ModuleDescriptor* drivers[] = {&pdr_module, &ppsdrv_module, &pmdb2_module};
    for (const ModuleDescriptor* d : drivers)
        if (!d->entries || !d->entries[0].func) return d->name;
    return nullptr;
}

// The game-over song: SSG A at full volume, two notes of 96 steps each, no
// loop point: the part ends after them, and with it the song.
KtBytes game_over_song() {
    KtPmdSong song;
    song.parts.resize(7);
    KtBytes part = {KT_PMD_CMD_VOLUME, 15};
    for (const KtBytes& n :
         {kt_pmd_note(GAME_OVER_OCTAVE, GAME_OVER_FIRST, 96), kt_pmd_note(GAME_OVER_OCTAVE, GAME_OVER_SECOND, 96)})
        part.insert(part.end(), n.begin(), n.end());
    part.push_back(0x80);
    song.parts[6] = part;
    return kt_pmd_song(song);
}

// The SSG A period the board was last given (-1: none yet).
int ssg_a_period() {
    int lo = -1, hi = -1;
    for (const KtOpnaWrite& w : kt_opna_writes()) {
        if (w.bank) continue;
        if (w.reg == 0x00) lo = w.value;
        if (w.reg == 0x01) hi = w.value;
    }
    return lo < 0 || hi < 0 ? -1 : hi << 8 | lo;
}

// The music driver's answers as the program gets them, on the way back from
// the driver's own entry: "music start F" at each song start, "music status
// F AL P" at each change of the song status (AH=0Ah) after a start, with
// the SSG A period then.
int last_status = -1;
void music_watch(CpuState* cpu) {
    uint8_t ah = rt_hi(cpu->ax);
    kt_int_pass(cpu, 0x60);
    int f = (int)pc98_frame_counter();
    if (ah == 0x00) {
        printf("\nmusic start %d\n", f);
        last_status = -1;
    } else if (ah == 0x0A && rt_lo(cpu->ax) != last_status) {
        last_status = rt_lo(cpu->ax);
        printf("\nmusic status %d %d %d\n", f, last_status, ssg_a_period());
    } else {
        return;
    }
    fflush(stdout);
}

struct JoGameRunSound : JoGameRun {
    KtImage pdr, pps, pmd;

    JoGameRunSound() {
        drivers_resident = true;
        frame_limit = 1500;  // each game-over wait 3 s longer than with the fakes
    }
    void SetUp() override {
        JoGameRun::SetUp();
        pdr = kt_run_pdr_image();
        pps = kt_run_pps_image();
        pmd = kt_run_pmd_image();
        // The main program's effects through the music driver (AH=03h): a
        // service that only answers.
        kt_pmd_put_services(pmd, {{0x03, 0x22B5}});
        put_program("PDR.COM", pdr);
        put_program("PPSDRV.COM", pps);
        put_program("PMDB2.COM", pmd);
        // Every song the run loads in the music driver's byte code, every
        // effect file in the effect driver's records (of offset 0: they play
        // nothing): the stage title's song and effects and the game-over
        // song, under both boards' names (this board reads the songs under
        // the name with "2").
        for (const std::string n : {"", "2"}) {
            put_game_file("KTTTLSNG" + n, kt_run_logo_song());
            put_game_file("KTTTLEFF" + n, KtBytes(256 * 6, 0));
            put_game_file("KTSONGGO" + n, game_over_song());
        }
    }
    void in_child() override {
        kt_program_twin(&pdr_module, pdr);
        kt_program_twin(&ppsdrv_module, pps);
        kt_program_twin(&pmdb2_module, pmd);
        kt_setenv("KESTO_DRIVERS", "PDR.COM;PPSDRV.COM;PMDB2.COM");
        host_load_drivers(cpu);
        bios_init_music_buffers(cpu);
        // The handlers the drivers' vectors lead to, with their signatures.
        for (uint8_t v : {0x60, 0x63, 0x64}) {
            uint16_t off = rt_read16(cpu, 0, (uint16_t)(4 * v)), seg = rt_read16(cpu, 0, (uint16_t)(4 * v + 2));
            printf("\nvector %02X %04x:%04x %c%c%c\n", v, seg, off, rt_read8(cpu, seg, (uint16_t)(off + 2)),
                   rt_read8(cpu, seg, (uint16_t)(off + 3)), rt_read8(cpu, seg, (uint16_t)(off + 4)));
        }
        kt_int_hook(cpu, 0x60, music_watch);
        last_status = -1;
        kt_opna_record();
    }
};

struct MusicLine {
    bool start;
    int frame, status, period;
};
std::vector<MusicLine> music_lines(const std::string& out) {
    std::vector<MusicLine> v;
    for (const char* p = out.c_str(); *p;) {
        MusicLine m{};
        if (sscanf(p, "music start %d", &m.frame) == 1) {
            m.start = true;
            v.push_back(m);
        } else if (sscanf(p, "music status %d %d %d", &m.frame, &m.status, &m.period) == 3) {
            v.push_back(m);
        }
        const char* e = strchr(p, '\n');
        if (!e) break;
        p = e + 1;
    }
    return v;
}

TEST_F(JoGameRunSound, TitleGameOversRetrySaveAndContinue) {
    if (const char* name = missing_driver())
        GTEST_SKIP() << name << " has no translation here: the run with the sound drivers resident is skipped";
    std::vector<Line> lines;
    std::string keys = find_keys();
    if (HasFailure()) return;
    KtChild c = run_with(keys, frame_limit, &lines);
    check_whole_game(c, lines);
    // The drivers stayed resident, started before the program: each vector
    // leads to its driver's entry 0103h, which the driver's signature
    // follows; the music driver's apart from the PCM driver's segment (the
    // program asks the music driver only then).
    const struct {
        const char* file;
        unsigned vector;
        const char* signature;
    } drivers[] = {{"PDR.COM", 0x63, "PDR"}, {"PPSDRV.COM", 0x64, "PMP"}, {"PMDB2.COM", 0x60, "PMD"}};
    unsigned segs[3] = {0, 0, 0};
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(drivers[i].file);
        EXPECT_EQ(c.err.find(std::string("driver ") + drivers[i].file + " did not stay resident"), std::string::npos)
            << c.err;
        char text[16];
        snprintf(text, sizeof text, "\nvector %02X ", drivers[i].vector);
        const char* at = strstr(c.out.c_str(), text);
        ASSERT_NE(at, nullptr) << c.out;
        unsigned off = 0;
        char sig[4] = {0};
        ASSERT_EQ(sscanf(at + strlen(text), "%4x:%4x %3c", &segs[i], &off, sig), 3) << at;
        EXPECT_EQ(off, 0x0103u);
        EXPECT_EQ(std::string(sig), drivers[i].signature);
    }
    EXPECT_NE(segs[2], segs[0]);

    // Each game over: the game-over song loaded (the log's open of its file
    // names the frame) and started in that frame; the driver's status 0
    // while its notes play, FFh when they have played (the song's steps at
    // the install tempo), and the menu's first key read right after that,
    // none before.
    std::vector<MusicLine> music = music_lines(c.out);
    std::vector<int> loads;
    for (size_t p = c.err.find("\"A:KTSONGGO2\""); p != std::string::npos; p = c.err.find("\"A:KTSONGGO2\"", p + 1)) {
        size_t fr = c.err.find("(frame ", p);
        ASSERT_NE(fr, std::string::npos);
        loads.push_back(atoi(c.err.c_str() + fr + 7));
    }
    ASSERT_GE(loads.size(), 2u) << c.err;
    const double song_frames = GAME_OVER_STEPS * STEP_MS / FRAME_MS;
    for (size_t g = 0; g < loads.size(); g++) {
        SCOPED_TRACE("game over " + std::to_string(g + 1));
        size_t k = 0;
        while (k < music.size() && !(music[k].start && music[k].frame == loads[g])) k++;
        ASSERT_LT(k, music.size()) << "no song start at frame " << loads[g] << "\n" << c.out;
        // The status answers after the start, until the next start.
        std::vector<MusicLine> answers;
        for (size_t j = k + 1; j < music.size() && !music[j].start; j++) answers.push_back(music[j]);
        ASSERT_EQ(answers.size(), 2u) << c.out;
        EXPECT_EQ(answers[0].status, 0);
        EXPECT_GE(answers[0].frame, loads[g] + 25);  // the wait asks after its 25 frames
        EXPECT_EQ(answers[1].status, 0xFF);
        EXPECT_NEAR(answers[1].frame - loads[g], song_frames, 4);
        // The board plays the first note while the status is 0, and has had
        // the second when it is FFh.
        EXPECT_EQ(answers[0].period, kt_run_ssg_period(GAME_OVER_OCTAVE, GAME_OVER_FIRST));
        EXPECT_EQ(answers[1].period, kt_run_ssg_period(GAME_OVER_OCTAVE, GAME_OVER_SECOND));
        int menu = -1;
        for (const Line& l : lines)
            if (l.kind == "read menu" && l.a > loads[g]) {
                menu = l.a;
                break;
            }
        EXPECT_GT(menu, answers[1].frame);
        EXPECT_LE(menu, answers[1].frame + 6);
    }
}

}  // namespace

}  // namespace jo_game_run_sound_test
