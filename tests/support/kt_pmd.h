// Test support for the music driver "PMDB2.COM": a synthetic image (its
// first 32 bytes with the jumps and the "PMD" bytes, RET bytes at the part
// loops, the tables each test fills), a placing helper that leaves the
// driver in memory as its installation does, a song builder in the part byte
// code, and a recorder of the OPNA register writes with their machine time.
#pragma once
#include <stdint.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/kt_program.h"

// ---------------------------------------------------------------------------
// Image.

// The image from 0100h to the data areas (3B56h): the near jump to the
// install at 0100h, the short jump at 0103h, "PMD" at 0105h; RET at the
// four part loops (0146h, 0AD6h, 0C09h, 0D2Ah) and at the FM voice load
// (1B82h); the two small reads 073Dh (AL := bar count) and 0742h (AH :=
// status, AL := loop count); both service tables naming the service routines
// by AH as `services` gives them (0 leaves a row 0); check bytes 0; the two
// operator lists (operators 0-3 of each channel; the second without channel 3).
KtImage kt_pmd_image();

// kt_pmd_image with the installation's data: its texts, the level rows, the
// option tables of the install and of the resident copy, the tail text.
KtImage kt_pmd_install_image();

// The board service table rows that the programs of the game use, by AH.
struct KtPmdService {
    uint8_t ah;
    uint16_t routine;
};
// The routines of the services 22B5h-2578h and the start and stop by AH, as
// the tests' own tables name them (any order the driver's tables could have).
extern const std::vector<KtPmdService> kt_pmd_services;
// Writes the board table (2277h) and the table without a board (2748h).
void kt_pmd_put_services(KtImage& image, const std::vector<KtPmdService>& services);
// What the PCM driver's linked start needs of the music driver: service 1Eh
// (2580h) and rows 8 and 10 of the part-mask table naming records 8 (SSG C)
// and 10 (rhythm); and the rhythm table's row for the bass drum (bit 0).
void kt_pmd_put_pcm_links(KtImage& image);

// Operator offsets of the two silence lists.
extern const KtBytes kt_pmd_silence_list;            // 12 bytes and FFh
extern const KtBytes kt_pmd_silence_list_fm_effect;  // 8 bytes and FFh

// ---------------------------------------------------------------------------
// Songs in the byte code of the FM and SSG parts.

KtBytes kt_pmd_note(uint8_t octave, uint8_t semitone, uint8_t length);
KtBytes kt_pmd_rest(uint8_t length);
// A command byte (81h-FFh) with its operand bytes.
KtBytes kt_pmd_command(uint8_t command, const KtBytes& operands = {});
// The handler of command c in a command table of the image (0DBEh FM, 0E36h
// rhythm, 0EAEh SSG, 0250h ADPCM): the word at table + 2 x (FFh - c).
void kt_pmd_put_command(KtImage& image, uint16_t table, uint8_t command, uint16_t handler);

struct KtPmdSong {
    uint8_t flag = 0;             // the byte before the song: 0 all parts, else FM only
    std::vector<KtBytes> parts;   // up to 11, in the order of the part table;
                                  // a missing or empty part is the end byte 80h
    KtBytes rhythm_patterns = {0xFF};  // the rhythm pattern table
    bool instruments = false;     // with the instrument-table word
    KtBytes instrument_table;
};
// The music buffer: the flag byte, then at the song base the header (part
// offsets from 18h, or 1Ah with the instrument word), the parts in order, the
// pattern table and the instrument table. Offsets are relative to the base.
KtBytes kt_pmd_song(const KtPmdSong& song);
// Offset (relative to the song base) of part n's data in kt_pmd_song's layout.
uint16_t kt_pmd_song_part_offset(const KtPmdSong& song, int n);
// The rhythm part's sequence and its patterns put into a song whose other
// parts are set already (the pattern offsets depend on them).
KtPmdSong kt_pmd_rhythm_song(const std::vector<KtBytes>& patterns, const KtBytes& sequence,
                             KtPmdSong song = KtPmdSong());

// ---------------------------------------------------------------------------
// OPNA register writes.

struct KtOpnaWrite {
    int bank;     // 0 first (188h/18Ah), 1 second (18Ch/18Eh)
    uint8_t reg;
    uint8_t value;
    int64_t ns;   // machine time of the data write
};
// Starts recording every register write (address and data pairs) through the
// port observer; clears what was recorded.
void kt_opna_record();
void kt_opna_stop();
const std::vector<KtOpnaWrite>& kt_opna_writes();
// Every port write as it came: (port, value, ns).
struct KtOpnaPortWrite {
    uint16_t port;
    uint8_t value;
    int64_t ns;
};
const std::vector<KtOpnaPortWrite>& kt_opna_port_writes();
// "r=v" list of the recorded writes, "2:10=80" for the second bank.
std::string kt_opna_text(const std::vector<KtOpnaWrite>& writes);

// What fn writes to the error stream (the log).
std::string kt_pmd_stderr(const std::function<void()>& fn);
// What fn writes to standard output (the DOS console).
std::string kt_pmd_stdout(const std::function<void()>& fn);
// The "V name value" lines of a child run's output, by name.
std::map<std::string, long long> kt_pmd_values(const std::string& out);

// ---------------------------------------------------------------------------
// Sample data for the board.

// A synthetic rhythm ROM of 8192 bytes (byte i = i x 37 + 11) in the test's
// temporary folder, for KESTO_RHYTHM_ROM; returns its path.
std::string kt_pmd_rhythm_rom();
// Writes bytes into the ADPCM RAM from address unit `unit` on (4 bytes a
// unit, the RAM layout of register 01h bits 1-0 = 0 that the driver plays
// with) through the chip's memory-write mode on the second bank's ports,
// then leaves the ADPCM channel reset and its flags cleared.
void kt_pmd_adpcm_write(CpuState* cpu, uint16_t unit, const KtBytes& bytes);

// ---------------------------------------------------------------------------
// Fixture: the machine with the OPNA board and the driver in place.

class KtPmdTest : public KtProgramTest {
  protected:
    KtImage image = kt_pmd_image();
    uint16_t seg = 0;  // the driver's segment (its PSP)
    ModuleDescriptor twin;
    // The vectors and the slave mask before the first place().
    uint16_t old_board_vector[2] = {0, 0}, old_int60_vector[2] = {0, 0};
    uint8_t old_slave_mask = 0xFF;

    void SetUp() override;
    void TearDown() override;

    // Copies the image to seg:0100h as a resident program (the twin in the
    // loaded-program table), CS = DS = ES = SS = seg, SP = FFF0h, and leaves
    // the work area, the data areas, the vectors (INT 60h at 0103h, INT 14h
    // at 28DCh, the previous ones saved) and the interrupt masks as the
    // installation leaves them; the chip is initialised through the driver's
    // own routines, its timers run, and interrupts are enabled. 3149h = 0 (no
    // effect driver).
    void place();
    // Near call of a driver routine with the return checked.
    bool call(TranslatedFn fn) { return kt_near_call(*cpu, fn, 0xBEEF); }
    // The music buffer: the song into it (at word 3186h - 1).
    void put_song(const KtPmdSong& song);
    // INT 60h from outside the driver: CS = a caller segment, registers as set.
    void int60();
    // Moves emulated time on by `ns` nanoseconds through the scheduler, in
    // steps of at most 1 ms, with interrupts enabled.
    void run_ns(int64_t ns);

    uint8_t byte_at(uint16_t off) { return kt_peek8(*cpu, kt_lin(seg, off)); }
    uint16_t word_at(uint16_t off) { return kt_peek16(*cpu, kt_lin(seg, off)); }
    void put_byte(uint16_t off, uint8_t v) { kt_poke8(*cpu, kt_lin(seg, off), v); }
    void put_word(uint16_t off, uint16_t v) { kt_poke16(*cpu, kt_lin(seg, off), v); }
};

// ---------------------------------------------------------------------------
// Pitch and voice tables, the test's command bytes, instrument tables.

// The F-number table at 2AD5h (026Ah for semitone 0, equal steps of a
// semitone above it: 618 x 2^(s/12) rounded), the carrier table at 2B1Dh and
// the level-mask table at 2B25h of the eight algorithms.
extern const uint16_t kt_pmd_fnumbers[12];
void kt_pmd_put_fm_tables(KtImage& image);

// Command bytes of the test's command tables and the routines they name.
enum : uint8_t {
    KT_PMD_CMD_FM_PORTAMENTO = 0xDA,   // FM table: 11A7h
    KT_PMD_CMD_SSG_PORTAMENTO = 0xDA,  // SSG table: 1212h
    KT_PMD_CMD_TRANSPOSE = 0xF5,       // 146Ch
    KT_PMD_CMD_TRANSPOSE_ADD = 0xE7,   // 1471h
    KT_PMD_CMD_DETUNE = 0xFA,          // 13FBh
    KT_PMD_CMD_DETUNE_ADD = 0xD5,      // 1400h
};
// Writes those rows into the FM and SSG command tables of the image.
void kt_pmd_put_pitch_commands(KtImage& image);

// A 25-byte FM voice block: detune/multiple, total levels, key scale/attack,
// decay, sustain rate, sustain level/release of slots 1, 3, 2, 4 (register
// order), then feedback and algorithm.
struct KtPmdVoice {
    uint8_t number = 0;
    uint8_t dt_ml[4] = {0x01, 0x01, 0x01, 0x01};
    uint8_t tl[4] = {0x00, 0x7F, 0x7F, 0x7F};
    uint8_t ks_ar[4] = {0x1F, 0x1F, 0x1F, 0x1F};
    uint8_t dr[4] = {0x00, 0x00, 0x00, 0x00};
    uint8_t sr[4] = {0x00, 0x00, 0x00, 0x00};
    uint8_t sl_rr[4] = {0x0F, 0x0F, 0x0F, 0x0F};
    uint8_t fb_alg = 0x07;  // algorithm 7: every slot a carrier
};
KtBytes kt_pmd_voice_block(const KtPmdVoice& v);
// An instrument table of 26-byte records: the voice number, then its block.
KtBytes kt_pmd_instruments(const std::vector<KtPmdVoice>& voices);
// The SSG tone period table at 2AEDh: 0100h for note 0 of octave 0, equal
// semitone steps below it (256 / 2^(s/12) rounded).
extern const uint16_t kt_pmd_ssg_periods[12];
void kt_pmd_put_ssg_periods(KtImage& image);
// The loop commands under the test's command bytes (FM and SSG tables).
enum : uint8_t {
    KT_PMD_CMD_LOOP_START = 0xF9,  // 1405h, word w
    KT_PMD_CMD_LOOP_END = 0xF8,    // 141Bh, n, counter, word j
    KT_PMD_CMD_LOOP_EXIT = 0xF7,   // 1447h, word w
    KT_PMD_CMD_LOOP_POINT = 0xF6,  // 1468h
};
void kt_pmd_put_loop_commands(KtImage& image);
// Further commands of a song under the test's command bytes (FM and SSG tables).
enum : uint8_t {
    KT_PMD_CMD_VOICE = 0xFF,         // 13A8h, voice number
    KT_PMD_CMD_VOLUME = 0xFD,        // 13EBh, volume
    KT_PMD_CMD_TEMPO = 0xFC,         // 13F0h, timer-B value
    KT_PMD_CMD_PAN = 0xEC,           // 1555h, 1 right, 2 left, 3 both
    KT_PMD_CMD_SSG_ENVELOPE = 0xF0,  // 1505h, attack time, level, decay period, release period
};
void kt_pmd_put_song_commands(KtImage& image);
