// PPSDRV's generated differential check: every entry its listings hold, run
// against them from drawn states (tests/support/kt_generated.h).
//
// The player, the services and the PCM driver's test find the PCM driver in
// three states of four: INT 63h on a handler of its own (a short jump over
// the bytes "PDR" at its offset + 2, then AX and BX kept in its segment, so
// that the comparison of memory sees each request, IRET) in a segment of
// its own, which both runs enter.
//
// The installation runs on the fixture's game folder (three data files)
// with the image's texts, default extension and own tail, from a command
// tail of a table, an environment of a table and, three states in four, a
// resident copy on INT 64h whose buffer service answers. Its runs end at the
// program's end (an exit or keep-resident outside a DOS run), which both
// reach within a budget that takes the time of the file services.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "tests/support/kt_generated.h"
#include "tests/support/kt_pps.h"
#include "translated/ja/ppsdrv/ppsdrv.h"
#include "translated/programs/programs.h"

namespace ppsdrv_generated_test {

const uint16_t FAKE_DRIVER_SEG = 0x2000;
const uint16_t ENV_SEG = 0x2400;
const uint16_t HOOK_SEG = 0x2800;
// Instructions and the emulated time of the opens and reads.
const uint64_t FILE_BUDGET = 400000;

// The game folder: two data files smaller than the buffers of most states,
// and one larger.
struct PpsdrvGenerated : KtProgramTest {
    void SetUp() override {
        KtProgramTest::SetUp();
        KtBytes small(100), other(600);
        for (size_t i = 0; i < small.size(); i++) small[i] = (uint8_t)(i + 3);
        for (size_t i = 0; i < other.size(); i++) other[i] = (uint8_t)(i * 7 + 1);
        put_game_file("DATA.PPS", small);
        put_game_file("NAME.X", other);
        KtBytes big(3000);
        for (size_t i = 0; i < big.size(); i++) big[i] = (uint8_t)(i * 5 + 2);
        put_game_file("BIG.PPS", big);
    }
};

// The bytes no listing holds: the texts, the default extension, the own
// tail and the buffer words of the driver's image.
void ppsdrv_data(KtImage* image, const std::vector<bool>& held, KtGenRand&) {
    const KtImage own = kt_pps_image();
    kt_gen_copy_unheld(image->file, held, own.file);
}

void with_pcm_driver(CpuState* c, KtGenRand& rand) {
    if (rand.below(4) == 0) return;
    const uint8_t handler[] = {0xEB, 0x03, 'P',  'D',  'R',                // JMP SHORT +3; the signature
                               0x2E, 0xA3, 0x20, 0x00,                     // MOV CS:[0020h],AX
                               0x2E, 0x89, 0x1E, 0x22, 0x00, 0xCF};        // MOV CS:[0022h],BX; IRET
    for (unsigned i = 0; i < sizeof handler; i++) rt_write8(c, FAKE_DRIVER_SEG, (uint16_t)i, handler[i]);
    rt_write16(c, 0, 0x018C, 0x0000);
    rt_write16(c, 0, 0x018E, FAKE_DRIVER_SEG);
}

// The installation's resident-copy test finds a copy in three states of
// four: INT 64h on bytes "PMP" at its offset + 2, behind them the copy's old
// vector; the copy's AH=04h answers DS:DX = its buffer at 0200h, CX = its
// size (every service answers so).
void put_resident_copy(CpuState* c, KtGenRand& rand, uint16_t size) {
    if (rand.below(4) == 0) return;
    const uint8_t handler[] = {0xEB, 0x07, 'P',  'M',  'P',  0x34, 0x12, 0x78, 0x56,  // JMP +7; "PMP"; old vector
                               0xBA, 0x00, 0x02, 0xB9, (uint8_t)size, (uint8_t)(size >> 8),  // MOV DX; MOV CX
                               0x0E, 0x1F, 0xCF};                                         // PUSH CS; POP DS; IRET
    for (unsigned i = 0; i < sizeof handler; i++) rt_write8(c, FAKE_DRIVER_SEG, (uint16_t)(0x10 + i), handler[i]);
    // The copy is the same program: its read-error text where the program's is.
    const KtImage own = kt_pps_image();
    for (uint16_t o = PPS_MSG_READ_ERROR; o < PPS_BUFFER_FILE; o++)
        rt_write8(c, FAKE_DRIVER_SEG, o, kt_image_at(own, o));
    rt_write16(c, 0, 0x0190, 0x0010);
    rt_write16(c, 0, 0x0192, FAKE_DRIVER_SEG);
}
void with_resident_copy(CpuState* c, KtGenRand& rand) { put_resident_copy(c, rand, 0x0400); }

// An environment of the table at ENV_SEG ('|' stands for 00h): without the
// variable, with directories that do not hold the file, empty directories,
// the name in lower case or longer.
void put_environment(CpuState* c, KtGenRand& rand) {
    static const char* const envs[] = {
        "COMSPEC=A:\\COMMAND.COM||", "PMD=D1;D2||", "A=1|PMD=X\\;Y||", "PMDX=D1|pmd=D1||", "PMD=||", "PMD=;D2||",
    };
    const char* e = envs[rand.below(6)];
    for (uint16_t i = 0; e[i]; i++) rt_write8(c, ENV_SEG, i, e[i] == '|' ? 0 : (uint8_t)e[i]);
}

// INT 21h through a handler of the state's at HOOK_SEG:0000h, which hands
// every service to DOS (the vector put back for the call, the service's
// flags returned by RETF 2) but passes a LOOP, a polling point, before the
// program's end (AH=4Ch, 31h): the runs' end outside a DOS run compares no
// counts, the polling point compares the count of the blocks before it.
// With the byte at HOOK_SEG:0080h set (`failing`) it fails every read
// (AH=3Fh) with CF and AX = 5, as a read of a bad disk.
void put_int21_handler(CpuState* c, bool failing) {
    static const uint8_t handler[] = {
        0x80, 0xFC, 0x3F, 0x75, 0x0F,                                // CMP AH,3Fh; JNZ service
        0x2E, 0x80, 0x3E, 0x80, 0x00, 0x00, 0x74, 0x07,              // CMP byte CS:[0080h],0; JZ service
        0xB8, 0x05, 0x00, 0xF9, 0xCA, 0x02, 0x00,                    // MOV AX,5; STC; RETF 2
        0x80, 0xFC, 0x4C, 0x74, 0x0B, 0x80, 0xFC, 0x31, 0x74, 0x06,  // service: CMP AH,4Ch; JZ end; CMP AH,31h; JZ end
        0xE8, 0x0E, 0x00, 0xCA, 0x02, 0x00,                          // CALL dos; RETF 2
        0xB9, 0x02, 0x00, 0xE2, 0xFE, 0xE8, 0x03, 0x00, 0xCA, 0x02, 0x00,  // end: MOV CX,2; LOOP $; CALL dos
        0x06, 0x50, 0xB8, 0x00, 0x00, 0x8E, 0xC0,                    // dos: PUSH ES; PUSH AX; MOV AX,0; MOV ES,AX
        0x26, 0xC7, 0x06, 0x84, 0x00, 0x84, 0x01,                    // the vector F000:0184h
        0x26, 0xC7, 0x06, 0x86, 0x00, 0x00, 0xF0,
        0x58, 0x07, 0xCD, 0x21,                                      // POP AX; POP ES; INT 21h
        0x06, 0x50, 0xB8, 0x00, 0x00, 0x8E, 0xC0,                    // PUSH ES; PUSH AX; MOV AX,0; MOV ES,AX
        0x26, 0xC7, 0x06, 0x84, 0x00, 0x00, 0x00,                    // the vector 2800:0000h
        0x26, 0xC7, 0x06, 0x86, 0x00, 0x00, 0x28,
        0x58, 0x07, 0xC3,                                            // POP AX; POP ES; RET
    };
    static_assert(HOOK_SEG == 0x2800, "the handler's own vector");
    for (unsigned i = 0; i < sizeof handler; i++) rt_write8(c, HOOK_SEG, (uint16_t)i, handler[i]);
    rt_write8(c, HOOK_SEG, 0x0080, failing);
    rt_write16(c, 0, 0x0084, 0x0000);
    rt_write16(c, 0, 0x0086, HOOK_SEG);
}

// A program's start: a command tail of `tails` at PSP 0080h (length, text,
// 0Dh), the environment at PSP 002Ch, a resident copy or none, the buffer
// size and the fit flag; DF clear as DOS starts a program.
void put_start(CpuState* c, KtGenRand& rand, const std::vector<const char*>& tails, uint16_t resident_size,
               uint16_t size, bool failing_reads) {
    const char* t = tails[rand.below((uint32_t)tails.size())];
    uint16_t n = (uint16_t)strlen(t);
    rt_write8(c, c->ds, 0x0080, (uint8_t)n);
    for (uint16_t i = 0; i < n; i++) rt_write8(c, c->ds, (uint16_t)(0x0081 + i), (uint8_t)t[i]);
    rt_write8(c, c->ds, (uint16_t)(0x0081 + n), 0x0D);
    rt_write16(c, c->ds, 0x002C, ENV_SEG);
    put_environment(c, rand);
    put_resident_copy(c, rand, resident_size);
    rt_write16(c, c->cs, PPS_DATA_SIZE, size);
    rt_write8(c, c->cs, PPS_FIT_FLAG, (uint8_t)rand.below(3));
    c->flags &= (uint16_t)~RT_DF;
    put_int21_handler(c, failing_reads);
}

// No tail names a file that only the search through the PMD directories
// finds, every file fits the buffers and every read succeeds: the
// translation reads a file found so into its own segment (the program's
// read would go to the environment's, left in DS by the search), keeps what
// a file larger than the buffer needs (the program keeps only the buffer),
// puts back the byte past a resident copy's buffer that the program's read
// overwrites, and prints a read error's message from its own segment.
void install_setup(CpuState* c, KtGenRand& rand) {
    static const std::vector<const char*> tails = {
        "",      " /32",     " -63",        " /8/16",     " /0",       " /64",       " /300",        " /32X",
        "  DATA", "X",       " /f DATA",    " /F",        " /q",       " /",         " /R",          " r",
        " MISSING", " NAME.X,DATA", " A.B\\DATA", " /2 /f DATA", "   ", " /1DATA", " DATA.PPS /R", " -R/q",
    };
    static const uint16_t sizes[] = {0x0400, 0x2000, 0xFC00};
    put_start(c, rand, tails, 0x0400, sizes[rand.below(3)], false);
}

// The resident copy's buffer sizes of those states: DATA.PPS (100 bytes)
// overfills the first two, fills the third.
const uint16_t RESIDENT_SIZES[4] = {0x0040, 0x0063, 0x0064, 0x0400};

// The same from states that reach those departures, but the search's: a
// file larger than the buffer, a buffer of nearly 64 KB (its end wraps in
// the program's sum), a resident copy's buffer that the file fills or
// overfills, and one state in six whose reads fail.
void install_mends_setup(CpuState* c, KtGenRand& rand) {
    static const std::vector<const char*> tails = {" BIG", " /1 BIG", " /f BIG", " DATA", "", " /63 NAME.X"};
    static const uint16_t sizes[] = {0x0400, 0xFE10, 0xFFF0};
    put_start(c, rand, tails, RESIDENT_SIZES[rand.below(4)], sizes[rand.below(3)], rand.below(6) == 0);
}

// Where the translation departs on purpose from the program's own count or
// read, the runs agree but there: at the keep-resident only DX differs, the
// translation keeping more paragraphs (a file larger than the buffer, a
// buffer whose end wraps); at the refusal of a file too large for a resident
// copy's buffer (0200h in its segment) only the byte past that buffer
// differs, which the program's read overwrote and the translation put back;
// at the read error of a load into a resident copy only DS differs, which
// the translation sets to its own segment so that the message printed is
// the running program's (the copy's segment, left by its buffer service,
// would print the copy's bytes at 0242h, effect data where the copy keeps
// its buffer from 01EBh).
std::string judge_mends(const KtDiffResult& r) {
    if (r.difference.empty()) return "";
    const KtRegs& l = r.listing.regs;
    const KtRegs& t = r.translation.regs;
    const bool one_line = r.difference.find('\n') + 1 == r.difference.size();
    const uint16_t ax = l.w[0], dx = l.w[3];
    if (one_line && ax == 0x3100 && kt_changed(l, t) == "dx" && t.w[3] > dx) return "";
    // DS is word 9, SS (the program's segment, as the state starts) word 11.
    if (one_line && ax == 0x4C01 && kt_changed(l, t) == "ds" && l.w[9] == FAKE_DRIVER_SEG && t.w[9] == l.w[11])
        return "";
    for (uint16_t size : RESIDENT_SIZES) {
        char at[40];
        snprintf(at, sizeof at, "memory differs at %05xh:", (unsigned)(FAKE_DRIVER_SEG * 16u + 0x0200 + size));
        if (one_line && ax == 0x4C02 && dx == PPS_MSG_TOO_LARGE && r.difference.rfind(at, 0) == 0 &&
            r.difference.find("bytes differ") == std::string::npos)
            return "";
    }
    return r.difference;
}

// The data file's open: a name of a table (found at once, found only
// through the search, as its name is too long for DOS, or nowhere) behind
// the program's buffers, so that the search's path does not run into it,
// and an environment of the table.
void open_setup(CpuState* c, KtGenRand& rand) {
    static const std::string names[] = {
        "DATA.PPS", "MISSING.PPS", "D1\\DATA.PPS", "A:X.PPS", std::string(121, 'P') + "\\DATA.PPS", "P:\\Q\\NAME.X",
    };
    const std::string& name = names[rand.below(6)];
    const uint16_t at = 0x0A10;
    for (size_t i = 0; i <= name.size(); i++) rt_write8(c, c->cs, (uint16_t)(at + i), (uint8_t)name.c_str()[i]);
    c->dx = at;
    c->es = ENV_SEG;
    put_environment(c, rand);
    c->flags &= (uint16_t)~RT_DF;
}

void clear_df(CpuState* c, KtGenRand&) { c->flags &= (uint16_t)~RT_DF; }

// INT 64h: a service number of a table (every service, and numbers of no
// service that play like 01h), the buffer at either place the installation
// leaves it, and for the effect AL a record that plays three times in four
// (a sample offset not 0, an attenuation below 10h).
void service_setup(CpuState* c, KtGenRand& rand) {
    static const uint8_t services[] = {0x00, 0x01, 0x02, 0x03, 0x04, 0xFF, 0x05, 0x80, 0xFE, 0x7F};
    rt_set_hi(&c->ax, services[rand.below(sizeof services)]);
    with_pcm_driver(c, rand);
    const uint16_t data = rand.below(2) ? PPS_BUFFER_NO_FILE : PPS_BUFFER_FILE;
    rt_write16(c, c->cs, PPS_DATA_OFFSET, data);
    const uint16_t record = (uint16_t)(data + 6 * rt_lo(c->ax));
    const bool plays = rand.below(4) != 0;
    rt_write16(c, c->cs, record, plays ? (uint16_t)(1 + rand.below(0x400)) : (uint16_t)rand.below(2));
    rt_write16(c, c->cs, (uint16_t)(record + 2), rand.word());
    rt_write8(c, c->cs, (uint16_t)(record + 4), (uint8_t)rand.word());
    rt_write8(c, c->cs, (uint16_t)(record + 5), plays ? (uint8_t)rand.below(0x10) : (uint8_t)rand.word());
    if (plays) rt_set_lo(&c->bx, 0);
}

const KtGenProgram ppsdrv_generated = [] {
    KtGenProgram p = kt_gen_program(
        &ppsdrv_module,
        {
            // The jump to the installation, from states that reach where the
            // translation departs on purpose.
            kt_gen_row(0x0100)
                .with_setup(install_mends_setup)
                .with_judge(judge_mends)
                .with_states(32)
                .with_budget(FILE_BUDGET),
            kt_gen_row(0x0103).interrupt().with_setup(service_setup).with_states(48),
            kt_gen_row(0x0146).with_setup(with_pcm_driver),
            kt_gen_row(0x0190).with_setup(with_pcm_driver),
            kt_gen_row(0x01C7).with_setup(with_pcm_driver),
            kt_gen_row(0x025C).with_setup(install_setup).with_states(48).with_budget(FILE_BUDGET),
            kt_gen_row(0x039B).near_call().with_setup(clear_df),
            kt_gen_row(0x03B2).near_call().with_setup(open_setup).with_states(24).with_budget(FILE_BUDGET),
            kt_gen_row(0x04E2).with_setup(with_resident_copy),
        });
    p.image_bytes = (uint32_t)kt_pps_image().file.size();
    p.data = ppsdrv_data;
    return p;
}();
KT_GENERATED_DIFF_ON(PpsdrvGenerated, ppsdrv_module, ppsdrv_generated);

}  // namespace ppsdrv_generated_test
