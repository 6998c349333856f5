// The effect driver: its descriptor, the INT 64h services against a model of
// what the PCM driver must receive (a recording INT 63h handler assembled
// with nasm), the data-file search, and the installation run by EXEC with
// tables of command tails.
#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>

#include <map>
#include <string>
#include <vector>

#include "runtime/core/registry.h"
#include "runtime/pc98/bios.h"
#include "runtime/pc98/board.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_pdr.h"
#include "tests/support/kt_pmd.h"
#include "tests/support/kt_polls.h"
#include "tests/support/kt_pps.h"
#include "tests/support/kt_wav.h"
#include "translated/ja/ppsdrv/ppsdrv.h"
#include "translated/programs/programs.h"

namespace ppsdrv_test {

namespace {

TEST(PpsdrvModule, DescriptorRows) {
    EXPECT_EQ(PPSDRV_ENTRY_COUNT, 11);
    kt_expect_module(&ppsdrv_module, "PPSDRV.COM", 0x100, 0xff133e923db167d3ull, 0xFFFFFFFFu,
                     KT_ENTRY_ROWS(PPSDRV_ENTRIES, ppsdrv));
    int n = 0;
    for (const ModuleEntry* e = ppsdrv_module.entries; e->func; e++, n++) {
        EXPECT_EQ(e->seg, 0);
        EXPECT_EQ(e->code_hash, RT_CODE_HASH_FROM_FILE);
        EXPECT_EQ(e->code_len, e->off == 0x0100 ? 3u : e->off == 0x0103 ? 2u : 8u) << std::hex << e->off;
    }
    EXPECT_EQ(n, 11);
}

// A PCM driver for the tests: "PDR" at its handler + 2; each INT 63h stores
// AX, BX, CX, DX, SI, DI, BP, DS and ES at 0080h and counts at 007Eh; AH=02h
// answers AL = the byte at 007Ch.
const char* const kPdrFake = R"(
bits 16
org 0
    jmp short start
    db 'PDR'
start:
    mov [cs:0x80], ax
    mov [cs:0x82], bx
    mov [cs:0x84], cx
    mov [cs:0x86], dx
    mov [cs:0x88], si
    mov [cs:0x8A], di
    mov [cs:0x8C], bp
    mov [cs:0x8E], ds
    mov [cs:0x90], es
    inc word [cs:0x7E]
    cmp ah, 2
    jnz done
    mov al, [cs:0x7C]
done:
    iret
)";

class PpsdrvTest : public KtPmdTest {
  protected:
    KtImage im = kt_pps_image();
    uint16_t ps = 0, fake = 0;  // the driver's segment, the fake PCM driver's
    ModuleDescriptor twin;

    void SetUp() override {
        KtPmdTest::SetUp();
        kt_setenv("KESTO_NO_INTERPRETER", nullptr);
    }
    // The driver resident as its installation leaves it, data at `data`.
    void place_pps(uint16_t data = PPS_BUFFER_FILE) {
        ps = kt_pps_place(cpu, im, &twin, data);
        cpu->cs = cpu->ds = cpu->es = cpu->ss = 0x0700;  // a caller
        cpu->sp = 0xFF00;
        cpu->flags = 0x0202;
    }
    void pdr_resident(bool on) {
        if (!fake) {
            fake = dos_lower_mem_top(0x20);
            kt_poke_bytes(*cpu, kt_lin(fake, 0), kt_nasm(kPdrFake));
        }
        kt_poke16(*cpu, 0x18C, on ? 0 : 0x1234);
        kt_poke16(*cpu, 0x18E, on ? fake : 0);
        kt_poke16(*cpu, kt_lin(fake, 0x7E), 0);
    }
    uint16_t seen(int i) { return kt_peek16(*cpu, kt_lin(fake, (uint16_t)(0x80 + 2 * i))); }
    uint16_t calls() { return kt_peek16(*cpu, kt_lin(fake, 0x7E)); }
    void record(uint8_t n, uint16_t offset, uint16_t length, uint8_t rate, uint8_t atten,
                uint16_t data = PPS_BUFFER_FILE) {
        kt_poke_bytes(*cpu, kt_lin(ps, (uint16_t)(data + 6 * n)),
                      {(uint8_t)offset, (uint8_t)(offset >> 8), (uint8_t)length, (uint8_t)(length >> 8), rate, atten});
    }
    // INT 64h from the caller; the return slots of the dispatch are not
    // registers the caller sees, so they are put back.
    void int64() {
        uint16_t ip = cpu->ret_ip, cs = cpu->ret_cs;
        dos_int(cpu, 0x64);
        cpu->ret_ip = ip;
        cpu->ret_cs = cs;
    }
};

// pps_play as a table: what the PCM driver receives (AH, AL = BH, BL, CX,
// ES:DX, DS, SI), or no request; the caller's registers come back.
TEST_F(PpsdrvTest, PlayHandsTheSampleToThePcmDriver) {
    place_pps();
    pdr_resident(true);
    struct {
        uint8_t rate, atten, bl, bh;
        int divisor;  // -1: nothing played
        uint8_t level;
    } cases[] = {
        {0x40, 0x00, 0x00, 0x00, 0x21, 0x00}, {0x40, 0x00, 0x00, 0x7F, 0xA0, 0x00},
        {0x30, 0x00, 0x00, 0xF8, 0x09, 0x00}, {0x30, 0x00, 0x00, 0xEF, 0x01, 0x00},
        {0x30, 0x00, 0x00, 0xE0, 0x01, 0x00}, {0x00, 0x00, 0x00, 0x7F, 0xFF, 0x00},
        {0x1F, 0x00, 0x00, 0x00, 0x00, 0x00}, {0x40, 0x0F, 0x00, 0x00, 0x21, 0x0F},
        {0x40, 0x0F, 0x01, 0x00, -1, 0}, {0x40, 0xF8, 0x09, 0x00, 0x21, 0x01},
    };
    for (uint8_t ah : {0x01, 0x03})
        for (auto& c : cases) {
            record(5, 0x1234, 0x0456, c.rate, c.atten);
            pdr_resident(true);
            cpu->ax = (uint16_t)(ah << 8 | 5);
            cpu->bx = (uint16_t)(c.bh << 8 | c.bl);
            cpu->cx = 0x1111;
            cpu->dx = 0x2222;
            cpu->si = 0x3333;
            cpu->di = 0x4444;
            cpu->bp = 0x5555;
            cpu->ds = 0x0701;
            cpu->es = 0x0702;
            KtRegs before = kt_regs(*cpu);
            int64();
            EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "") << (int)c.rate << " " << (int)c.bh;
            if (c.divisor < 0) {
                EXPECT_EQ(calls(), 0) << (int)c.atten << " " << (int)c.bl;
                continue;
            }
            ASSERT_EQ(calls(), 1) << (int)c.rate << " " << (int)c.bh;
            EXPECT_EQ(seen(0), ah << 8 | c.divisor) << (int)c.rate << " " << (int)c.bh;
            EXPECT_EQ(seen(1), c.divisor << 8 | c.level) << (int)c.rate << " " << (int)c.bh;
            EXPECT_EQ(seen(2), 0x0456);
            EXPECT_EQ(seen(3), (uint16_t)(PPS_BUFFER_FILE + 0x1234));
            EXPECT_EQ(seen(4), PPS_BUFFER_FILE + 30);
            EXPECT_EQ(seen(5), 0x4444);
            EXPECT_EQ(seen(6), 0x5555);
            EXPECT_EQ(seen(7), ps);
            EXPECT_EQ(seen(8), ps);
        }
    // A record whose offset is 0 plays nothing, whatever its other bytes.
    record(7, 0, 0x0456, 0x40, 0x00);
    pdr_resident(true);
    cpu->ax = 0x0107;
    cpu->bx = 0;
    int64();
    EXPECT_EQ(calls(), 0);
    // The data offset the installation chose is added to the record's offset.
    kt_poke16(*cpu, kt_lin(ps, PPS_DATA_OFFSET), PPS_BUFFER_NO_FILE);
    record(2, 0xFF00, 1, 0x40, 0, PPS_BUFFER_NO_FILE);
    pdr_resident(true);
    cpu->ax = 0x0102;
    cpu->bx = 0;
    int64();
    EXPECT_EQ(seen(3), (uint16_t)(PPS_BUFFER_NO_FILE + 0xFF00));
    EXPECT_EQ(seen(4), PPS_BUFFER_NO_FILE + 12);
}

TEST_F(PpsdrvTest, ServicesByAh) {
    place_pps();
    record(3, 0x0100, 0x0010, 0x40, 0x02);
    kt_poke16(*cpu, kt_lin(ps, PPS_DATA_SIZE), 0x2000);
    struct {
        uint16_t ax, bx;
        bool pdr;
        int calls;
        uint16_t seen_ax, seen_bx;  // what the PCM driver got
        uint16_t out_ax;            // AX the caller gets back
        const char* changed;        // registers the caller sees changed
    } cases[] = {
        {0xFF33, 0x1234, true, 0, 0, 0, 0xFF01, "ax"},
        {0x0503, 0x7F09, true, 1, 0x0121, 0x2102, 0x0503, ""},  // played as 01h, BL = BH = 0
        {0x0003, 0x1234, true, 1, 0x0003, 0x1234, 0x0003, ""},
        {0x0003, 0x1234, false, 0, 0, 0, 0x0003, ""},
        {0x0203, 0x1234, true, 1, 0x0203, 0x1234, 0x0277, "ax"},
        {0x0203, 0x1234, false, 0, 0, 0, 0x0200, "ax"},
    };
    for (auto& c : cases) {
        pdr_resident(c.pdr);
        kt_poke8(*cpu, kt_lin(fake, 0x7C), 0x77);
        cpu->ax = c.ax;
        cpu->bx = c.bx;
        KtRegs before = kt_regs(*cpu);
        int64();
        EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), c.changed) << std::hex << c.ax;
        EXPECT_EQ(cpu->ax, c.out_ax) << std::hex << c.ax;
        EXPECT_EQ(calls(), c.calls) << std::hex << c.ax;
        if (c.calls) {
            EXPECT_EQ(seen(0), c.seen_ax) << std::hex << c.ax;
            EXPECT_EQ(seen(1), c.seen_bx) << std::hex << c.ax;
        }
    }
    // AH=04h: the buffer in DS:DX and CX, DS not restored.
    cpu->ax = 0x0400;
    KtRegs before = kt_regs(*cpu);
    int64();
    EXPECT_EQ(kt_changed(before, kt_regs(*cpu)), "cx dx ds");
    EXPECT_EQ(cpu->ds, ps);
    EXPECT_EQ(cpu->dx, PPS_BUFFER_FILE);
    EXPECT_EQ(cpu->cx, 0x2000);
    // Interrupts are enabled first, also when the caller had them off.
    cpu->flags = 0x0002;
    cpu->ax = 0xFF00;
    uint16_t sp = cpu->sp;
    int64();
    EXPECT_EQ(cpu->flags & RT_IF, 0);  // the caller's flags come back with IRET
    EXPECT_EQ(cpu->sp, sp);
}

// ---------------------------------------------------------------------------
// The data file's search through the PMD directories.

TEST_F(PpsdrvTest, DataFileSearchTriesEachPmdDirectoryInOrder) {
    place_pps();
    put_game_file("DATA.PPS", KtBytes(16, 1));
    std::string longdir(130, 'L');
    struct Case {
        std::string env;
        std::string name;
        int found;
        std::string opened;
    };
    // A name too long to open, so that the search is reached.
    std::string far = std::string(126, 'P') + "\\DATA.PPS";
    std::vector<Case> table = {
        {"A=1|PMD=" + longdir + ";D2;D3|", far, 1, "D2\\DATA.PPS"},
        {"PMD=D1\\;X|", far, 1, "D1\\DATA.PPS"},
        {"PMD=" + longdir + ";" + longdir + "|", far, 0, ""},
        {"PMDX=D1|pmd=D1|", far, 0, ""},
        {"COMSPEC=C|", far, 0, ""},
        {"PMD=D9|", "DATA.PPS", 1, "DATA.PPS"},  // the first open finds it
    };
    uint16_t env = dos_lower_mem_top(0x40);
    for (const Case& c : table) {
        std::string e = c.env;
        for (char& ch : e)
            if (ch == '|') ch = 0;
        e.push_back(0);
        kt_poke_bytes(*cpu, kt_lin(env, 0), KtBytes(e.begin(), e.end()));
        // The name lies in the environment's segment, behind the strings.
        kt_poke_bytes(*cpu, kt_lin(env, 0x200), KtBytes(c.name.begin(), c.name.end()));
        kt_poke8(*cpu, kt_lin(env, (uint16_t)(0x200 + c.name.size())), 0);
        cpu->cs = ps;
        cpu->ds = cpu->es = env;
        cpu->dx = 0x200;
        std::string err = kt_pmd_stderr([&] { EXPECT_TRUE(kt_near_call(*cpu, pps_open_data_file)); });
        EXPECT_EQ(!(cpu->flags & RT_CF), c.found) << c.env;
        if (!c.found) continue;
        EXPECT_NE(err.find("open \"" + c.opened + "\" -> handle"), std::string::npos) << c.env << err;
        EXPECT_EQ(kt_peek16(*cpu, kt_lin(ps, PPS_FILE_HANDLE)), cpu->ax);
        EXPECT_EQ(cpu->ds, env);
        EXPECT_EQ(cpu->es, env);
        cpu->bx = cpu->ax;
        cpu->ax = 0x3E00;
        dos_int(cpu, 0x21);
    }
}

// ---------------------------------------------------------------------------
// Installation by EXEC.

// ---------------------------------------------------------------------------
// WAV: an effect played through the real PCM driver on the board.

class PpsdrvWav : public PpsdrvTest {
  protected:
    std::string wav_path;
    uint16_t pdr = 0;
    ModuleDescriptor pdr_twin;
    void SetUp() override {
        wav_path = kt_temp_dir() + "/ppsdrv_effect.wav";
        kt_setenv("KESTO_WAV", wav_path.c_str());
        PpsdrvTest::SetUp();
        kt_setenv("KESTO_WAV", nullptr);
        // One-stream levels: nibble v gives level v.
        uint8_t levels[256] = {0};
        for (int i = 0; i < 16; i++) levels[i] = (uint8_t)i;
        pdr = kt_pdr_place(cpu, kt_pdr_image(levels), &pdr_twin);
        place_pps();
    }
    // Emulated time on in 2-microsecond steps, so that each tick is taken on time.
    void run_us(int64_t us) {
        int64_t step = pc98_clock.cycles_per_ms / 500;
        int64_t cycles = us * pc98_clock.cycles_per_ms / 1000;
        cpu->flags |= RT_IF;
        for (int64_t done = 0; done < cycles; done += step) {
            cpu->cycles += (uint64_t)step;
            pc98_run_scheduler(cpu);
        }
    }
    // Effect 4 through INT 64h AH=01h; the times of its level writes.
    std::vector<int64_t> play(uint8_t bh, uint8_t bl) {
        size_t from = kt_opna_writes().size();
        cpu->ax = 0x0104;
        cpu->bx = (uint16_t)(bh << 8 | bl);
        int64();
        run_us(200000);
        std::vector<int64_t> t;
        for (size_t i = from; i < kt_opna_writes().size(); i++)
            if (!kt_opna_writes()[i].bank && kt_opna_writes()[i].reg == 0x0A) t.push_back(kt_opna_writes()[i].ns);
        return t;
    }
};

// Alternating nibbles 0 and Fh: a square wave at half the tick rate, for
// 2n - 1 ticks; the rate adjustment in BH changes the divisor, the
// attenuation offset in BL lowers the level.
TEST_F(PpsdrvWav, EffectSoundsAtItsRateForItsLength) {
    const int n = 400;
    record(4, 0x0100, n, 0x83, 0x00);  // rate 83h: divisor 100
    kt_poke_bytes(*cpu, kt_lin(ps, PPS_BUFFER_FILE + 0x0100), KtBytes(n, 0x0F));
    kt_opna_record();
    std::vector<int64_t> plain = play(0x00, 0x00);
    std::vector<int64_t> faster = play(0x0A, 0x00);  // divisor 110
    std::vector<int64_t> softer = play(0x00, 0x04);
    board_finish_wav();
    KtWav w = kt_read_wav(wav_path);
    struct Case {
        const std::vector<int64_t>* writes;
        double hz, period_us;
    } cases[] = {{&plain, 3551.0, 346 / 2.4576}, {&faster, 3901.0, 315 / 2.4576}};
    for (const Case& c : cases) {
        ASSERT_GE(c.writes->size(), 2u);
        int64_t a = c.writes->front(), b = c.writes->back();
        EXPECT_NEAR(kt_wav_tone_hz(w, kt_wav_frames_in(a + 5000000), kt_wav_frames_in(a + 50000000)), c.hz, c.hz * 0.01);
        EXPECT_NEAR((double)(b - a) / 1000.0 / c.period_us + 1, 2 * n - 1, 1.0);
    }
    int64_t a = plain.front(), s = softer.front();
    double loud = kt_wav_rms(w, kt_wav_frames_in(a + 5000000), kt_wav_frames_in(a + 50000000));
    double soft = kt_wav_rms(w, kt_wav_frames_in(s + 5000000), kt_wav_frames_in(s + 50000000));
    EXPECT_GT(loud, 100.0);
    EXPECT_LT(soft, loud * 0.6);
    EXPECT_GT(soft, loud * 0.05);
}

class PpsdrvInstall : public KtProgramTest {
  protected:
    KtImage im = kt_pps_image();
    void SetUp() override {
        KtProgramTest::SetUp();
        kt_program_twin(&ppsdrv_module, im);
        KtBytes small(100), big(3000), k1(1024), k1b(1025);
        for (size_t i = 0; i < big.size(); i++) big[i] = (uint8_t)(i * 7 + 1);
        for (size_t i = 0; i < small.size(); i++) small[i] = (uint8_t)(i + 3);
        for (size_t i = 0; i < k1b.size(); i++) k1b[i] = (uint8_t)(i ^ 0x5A);
        for (size_t i = 0; i < k1.size(); i++) k1[i] = k1b[i];
        put_game_file("DATA.PPS", small);
        put_game_file("X.PPS", small);
        put_game_file("NAME.PPS", small);
        put_game_file("NAME.X", big);
        put_game_file("BIG.PPS", big);
        put_game_file("K1.PPS", k1);
        put_game_file("K1B.PPS", k1b);
    }
    int run(const char* tail) { return run_image(im.file, "PPSDRV.COM", tail); }
    uint16_t rseg() { return kt_peek16(*cpu, 0x192); }
    uint16_t kept() {
        int b = dos_find_block(rseg());
        return b >= 0 ? dos_blocks[b].paragraphs : 0;
    }
};

TEST_F(PpsdrvInstall, FirstRunTails) {
    struct Case {
        const char* tail;
        int code;
        const char* out;
        long size, offset, kept;  // -1: not checked
        const char* file;         // the file whose bytes the buffer holds
        int sizes, fits;          // installed: size and fit options taken (02EAh, 02BDh)
    };
    const Case cases[] = {
        {"", 0x300, "PPS INSTALLED", 0x400, 0x01EB, (0x01EB + 0x400 + 0x10) >> 4, nullptr, 0, 0},
        {" /32", 0x300, "PPS INSTALLED", 0x8000, 0x01EB, (0x01EB + 0x8000 + 0x10) >> 4, nullptr, 1, 0},
        {" -63", 0x300, "PPS INSTALLED", 0xFC00, 0x01EB, (0x01EB + 0xFC00 + 0x10) >> 4, nullptr, 1, 0},
        {" /8/16", 0x300, "PPS INSTALLED", 0x4000, 0x01EB, (0x01EB + 0x4000 + 0x10) >> 4, nullptr, 2, 0},
        {" /0", 2, "PPS BADSIZE", -1, -1, -1, nullptr, 0, 0},
        {" /64", 2, "PPS BADSIZE", -1, -1, -1, nullptr, 0, 0},
        {" /300", 2, "PPS BADSIZE", -1, -1, -1, nullptr, 0, 0},
        {" /32X", 0x300, "PPS INSTALLED", 0x8000, 0x025C, (0x026C + 0x8000) >> 4, "X.PPS", 1, 0},
        {"  DATA", 0x300, "PPS INSTALLED", 0x400, 0x025C, (0x026C + 0x400) >> 4, "DATA.PPS", 0, 0},
        // A tail of one character, the name alone (length byte 1).
        {"X", 0x300, "PPS INSTALLED", 0x400, 0x025C, (0x026C + 0x400) >> 4, "X.PPS", 0, 0},
        {" /f DATA", 0x300, "PPS INSTALLED", 0x400, 0x025C, 0x26 + (100 >> 4), "DATA.PPS", 0, 1},
        {" A.B\\NAME", 0x300, "PPS INSTALLED", 0x400, 0x025C, -1, "NAME.PPS", 0, 0},
        {" NAME.X,DATA", 0x300, "PPS INSTALLED", 0x400, 0x025C, 0x26 + (3000 >> 4), "NAME.X", 0, 0},
        {" BIG", 0x300, "PPS INSTALLED", 0x400, 0x025C, 0x26 + (3000 >> 4), "BIG.PPS", 0, 0},
        {" /63 BIG", 0x300, "PPS INSTALLED", 0xFC00, 0x025C, (0x026C + 0xFC00) >> 4, "BIG.PPS", 1, 0},
        {" /f", 2, "PPS FITNOFILE", -1, -1, -1, nullptr, 0, 0},
        {" /q", 2, "PPS BADOPT", -1, -1, -1, nullptr, 0, 0},
        {" /", 2, "PPS BADOPT", -1, -1, -1, nullptr, 0, 0},
        {" /R", 2, "PPS NOTRES", -1, -1, -1, nullptr, 0, 0},
        {" MISSING", 2, "PPS NOTFOUND", -1, -1, -1, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        KtChild ch = kt_run_child([&] {
            KtPollRecorder rec;
            int code = run(c.tail);
            uint16_t s = rseg();
            printf("\nV sizes %zu\nV fits %zu\n", kt_poll_count(0x02EA), kt_poll_count(0x02BD));
            printf("\nV code %d\nV vector %d\nV size %d\nV offset %d\nV kept %u\nV tail %d\n", code,
                   kt_peek16(*cpu, 0x190), kt_peek16(*cpu, kt_lin(s, PPS_DATA_SIZE)),
                   kt_peek16(*cpu, kt_lin(s, PPS_DATA_OFFSET)), kept(), kt_peek8(*cpu, kt_lin(s, 0x80)));
            printf("V tail_ok %d\n", memcmp(cpu->mem + kt_lin(s, 0x81), "PPSDRV TAIL", 12) == 0);
            if (c.file) {
                KtBytes f = kt_read_file(game_dir + "/" + c.file);
                bool same = true;
                for (size_t i = 0; i < f.size(); i++) same &= kt_peek8(*cpu, kt_lin(s, (uint16_t)(0x025C + i))) == f[i];
                printf("V data_ok %d\n", same);
            }
            fflush(stdout);
        });
        std::map<std::string, long long> v = kt_pmd_values(ch.out);
        EXPECT_EQ(v["code"], c.code) << "\"" << c.tail << "\"\n" << ch.out << ch.err;
        EXPECT_EQ(ch.out.find(c.out), 0u) << "\"" << c.tail << "\"\n" << ch.out;
        if (c.code != 0x300) {
            EXPECT_NE(v["vector"], 0x0103) << c.tail;
            continue;
        }
        EXPECT_EQ(v["vector"], 0x0103) << c.tail;
        EXPECT_EQ(v["tail"], 0x0F) << c.tail;
        EXPECT_EQ(v["tail_ok"], 1) << c.tail;
        EXPECT_EQ(v["size"], c.size) << c.tail;
        EXPECT_EQ(v["offset"], c.offset) << c.tail;
        EXPECT_EQ(v["sizes"], c.sizes) << c.tail;
        EXPECT_EQ(v["fits"], c.fits) << c.tail;
        if (c.kept >= 0) {
            EXPECT_EQ(v["kept"], c.kept) << c.tail;
        }
        if (c.file) {
            EXPECT_EQ(v["data_ok"], 1) << c.tail;
        }
        if (std::string(c.tail) == " BIG") {
            EXPECT_NE(ch.err.find("larger than the buffer"), std::string::npos) << ch.err;
        }
    }
}

TEST_F(PpsdrvInstall, ResidentCopyLoadRefusalsAndRemoval) {
    ASSERT_EQ(run(" /1"), 0x300);
    uint16_t s = rseg();
    ASSERT_EQ(kt_peek16(*cpu, kt_lin(s, PPS_DATA_SIZE)), 1024);
    uint8_t after = kt_peek8(*cpu, kt_lin(s, 0x01EB + 1024));
    int rows = rt_loaded_count;
    struct {
        const char* tail;
        int code;
        const char* out;
    } cases[] = {
        {"", 2, "PPS ALREADY"},       {" /32", 2, "PPS RESIDENT"}, {" /f DATA", 2, "PPS RESIDENT"},
        {" MISSING", 2, "PPS NOTFOUND"}, {" K1", 0, "PPS LOADED"},    {" K1B", 2, "PPS TOOLARGE"},
    };
    for (auto& c : cases) {
        int code = -1;
        std::string out = kt_pmd_stdout([&] { code = run(c.tail); });
        EXPECT_EQ(code, c.code) << c.tail << out;
        EXPECT_EQ(out.find(c.out), 0u) << c.tail << out;
        EXPECT_EQ(rseg(), s) << c.tail;
    }
    // Both files' first 1024 bytes lie in the buffer; nothing past it.
    KtBytes k1 = kt_read_file(game_dir + "/K1B.PPS");
    bool same = true;
    for (int i = 0; i < 1024; i++) same &= kt_peek8(*cpu, kt_lin(s, (uint16_t)(0x01EB + i))) == k1[i];
    EXPECT_TRUE(same);
    EXPECT_EQ(kt_peek8(*cpu, kt_lin(s, 0x01EB + 1024)), after);
    EXPECT_EQ(rt_loaded_count, rows);
    // Removal: INT 64h back to the zero words, the copy's block and row gone.
    int code = -1;
    std::string out = kt_pmd_stdout([&] { code = run(" /R"); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out.find("PPS REMOVED"), 0u) << out;
    EXPECT_EQ(kt_peek16(*cpu, 0x190), 0);
    EXPECT_EQ(kt_peek16(*cpu, 0x192), 0);
    EXPECT_LT(dos_find_block(s), 0);
    EXPECT_EQ(rt_loaded_count, rows - 1);
    for (int i = 0; i < rt_loaded_count; i++) EXPECT_NE(rt_loaded_modules[i].base, s);
    // The machine's own answer now: AH=04h gives the fallback buffer.
    cpu->ax = 0x0400;
    cpu->dx = 0x1234;
    dos_int(cpu, 0x64);
    EXPECT_EQ(cpu->dx, 0);
    EXPECT_EQ(cpu->ds, bios_effect_segment);
    out = kt_pmd_stdout([&] { code = run(" /R"); });
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out.find("PPS NOTRES"), 0u) << out;
}

// A buffer of nearly 64 KB stays resident whole: the program's own sum of
// its end wraps to a few paragraphs, which would leave the buffer that
// INT 64h AH=04h reports in memory the driver does not keep.
TEST_F(PpsdrvInstall, ABufferOfNearly64KBStaysResidentWhole) {
    im = kt_pps_image(0xFFF0);
    struct Case {
        const char* tail;
        long kept, offset;
    } cases[] = {
        {"", (0x01EB + 0xFFF0 + 0x10) >> 4, PPS_BUFFER_NO_FILE},
        {" DATA", (0x026C + 0xFFF0) >> 4, PPS_BUFFER_FILE},
        {" /f DATA", 0x26 + (100 >> 4), PPS_BUFFER_FILE},
    };
    for (const Case& c : cases) {
        KtChild ch = kt_run_child([&] {
            int code = run(c.tail);
            printf("\nV code %d\nV kept %u\nV offset %d\n", code, kept(),
                   kt_peek16(*cpu, kt_lin(rseg(), PPS_DATA_OFFSET)));
            fflush(stdout);
        });
        std::map<std::string, long long> v = kt_pmd_values(ch.out);
        EXPECT_EQ(v["code"], 0x300) << "\"" << c.tail << "\"\n" << ch.out << ch.err;
        EXPECT_EQ(v["kept"], c.kept) << "\"" << c.tail << "\"";
        EXPECT_EQ(v["offset"], c.offset) << "\"" << c.tail << "\"";
    }
}

// A data file that only the search through the PMD directories finds is
// read into the driver's buffer, although the search leaves the
// environment's segment in DS. The program's start is the test's: its entry
// writes PMD into the environment block DOS gave it, and INT 21h goes
// through a handler of the test's that refuses the first open of the name
// from the tail (as on a drive without the file) and hands every other
// call to DOS.
const uint16_t HOOK_SEG = 0x9000;
int refused_opens = 0;

void int21_refusing_the_first_open(CpuState* cpu) {
    if (cpu->ax == 0x3D00 && cpu->dx == PPS_FILE_NAME && refused_opens++ == 0) {
        rt_iret(cpu);
        cpu->ax = 2;
        cpu->flags |= RT_CF;
        return;
    }
    kt_poke16(*cpu, 0x84, 0x0100 + 4 * 0x21);
    kt_poke16(*cpu, 0x86, 0xF000);
    dos_int(cpu, 0x21);
    kt_poke16(*cpu, 0x84, 0x0100);
    kt_poke16(*cpu, 0x86, HOOK_SEG);
    uint16_t cf = cpu->flags & RT_CF;
    rt_iret(cpu);
    cpu->flags = (uint16_t)((cpu->flags & ~RT_CF) | cf);
}

void start_with_pmd_directories(CpuState* cpu) {
    static const char env[] = "PMD=D1;D2\0";
    uint16_t seg = rt_read16(cpu, cpu->ds, 0x002C);
    for (uint16_t i = 0; i < sizeof env; i++) rt_write8(cpu, seg, i, (uint8_t)env[i]);
    kt_poke16(*cpu, 0x84, 0x0100);
    kt_poke16(*cpu, 0x86, HOOK_SEG);
    RT_TAIL(cpu, ppsdrv_0100);
}

TEST_F(PpsdrvInstall, AFileFoundThroughThePmdDirectoriesIsReadIntoTheBuffer) {
    kt_program_clear();
    kt_twin_com("PPSDRV.COM", im.file, start_with_pmd_directories);
    KtBytes hook(32, 0xCF);
    kt_poke_bytes(*cpu, kt_lin(HOOK_SEG, 0x0100), hook);
    rt_module_add(kt_twin("INT21", 0x100, hook.data(), 0, 0x0100, int21_refusing_the_first_open), HOOK_SEG, 0x20);
    refused_opens = 0;
    int code = -1;
    std::string err = kt_pmd_stderr([&] { code = run(" DATA"); });
    ASSERT_EQ(code, 0x300) << err;
    EXPECT_EQ(refused_opens, 1) << err;
    EXPECT_NE(err.find("open \"D1\\DATA.PPS\" -> handle"), std::string::npos) << err;
    uint16_t s = rseg();
    EXPECT_EQ(kt_peek16(*cpu, 0x190), PPS_INT64_HANDLER);
    EXPECT_EQ(kt_peek16(*cpu, kt_lin(s, PPS_DATA_OFFSET)), PPS_BUFFER_FILE);
    EXPECT_EQ(kept(), (0x026C + 0x0400) >> 4);
    KtBytes f = kt_read_file(game_dir + "/DATA.PPS");
    KtBytes buffer(cpu->mem + kt_lin(s, PPS_BUFFER_FILE), cpu->mem + kt_lin(s, PPS_BUFFER_FILE) + f.size());
    EXPECT_EQ(buffer, f);
}

}  // namespace

}  // namespace ppsdrv_test
