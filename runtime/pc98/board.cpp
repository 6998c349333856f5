// The sound board: ymfm's YM2608 kept on the machine's clock. The chip runs
// only up to the time a port access, timer expiry, interrupt check or frame
// end needs, and only while someone listens (audio stream, WAV file) or a
// driver waits for ADPCM playback.
#include "runtime/pc98/board_chip.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/core/log.h"
#include "runtime/core/front_end.h"
#include "runtime/core/settings.h"
#include "runtime/core/state_stream.h"
#include "runtime/pc98/pc98.h"

Board* board_instance;
int32_t opna_trace = -1;
uint8_t board_ssg_port_a = 0xFF;

static const char RHYTHM_ROM_NAME[] = "ym2608_adpcm_rom.bin";
// Largest frame count whose sizes still fit the 32-bit fields of a WAV header.
static const uint32_t WAV_MAX_FRAMES = (UINT32_MAX - 36) / 4;

Board::Board()
    : opna_chip(*this),
      chip_rate(0),
      time_ns(0),
      timer_deadline_ns{INT64_MAX, INT64_MAX},
      irq_line(0),
      audio_out(0),
      adpcm_started(0),
      address_latch{0, 0},
      irq_edges(0),
      timer_expiries{0, 0},
      chip_position(0),
      accum_left(0),
      accum_right(0),
      accum_count(0),
      rhythm_present(0),
      wav_file(nullptr),
      wav_frames(0) {
    memset(rhythm_rom, 0, sizeof rhythm_rom);
    out_buffer.reserve(BOARD_PUSH_BYTES / 2 + 2);
}

Board::~Board() {
    if (wav_file) fclose(wav_file);
}

void Board::ymfm_set_timer(uint32_t timer, int32_t clocks) {
    if (timer > 1) return;
    if (clocks < 0) {
        timer_deadline_ns[timer] = INT64_MAX;
        return;
    }
    uint64_t ns = (uint64_t)clocks * BOARD_CLOCK_NS_NUM / BOARD_CLOCK_NS_DEN;
    timer_deadline_ns[timer] = (int64_t)((uint64_t)time_ns + ns);
}

void Board::ymfm_update_irq(bool asserted) {
    if (asserted && !irq_line) irq_edges++;
    irq_line = asserted ? 1 : 0;
}

uint8_t Board::ymfm_external_read(ymfm::access_class type, uint32_t address) {
    switch (type) {
    case ymfm::ACCESS_IO: return address == 0 ? board_ssg_port_a : 0xFF;
    case ymfm::ACCESS_ADPCM_A: return rhythm_rom[address & 0x1FFF];
    case ymfm::ACCESS_ADPCM_B: return adpcm_ram[address & 0x3FFFF];
    default: return 0x00;
    }
}

void Board::ymfm_external_write(ymfm::access_class type, uint32_t address, uint8_t data) {
    if (type == ymfm::ACCESS_ADPCM_B) adpcm_ram[address & 0x3FFFF] = data;
}

// ---------------------------------------------------------------------------
// Output: out_buffer to the host stream and the WAV file.

static void board_close_wav(Board* b) {
    board_write_wav_header(b->wav_file, b->chip_rate / 3, b->wav_frames);
    if (fclose(b->wav_file) != 0) fprintf(stderr, "[opna] WAV file: closing failed (%s)\n", strerror(errno));
    b->wav_file = nullptr;
}

static void board_wav_append(Board* b, const int16_t* samples, uint32_t frames) {
    uint32_t room = WAV_MAX_FRAMES - b->wav_frames;
    uint32_t n = frames < room ? frames : room;
    if (n && fwrite(samples, 4, n, b->wav_file) != n) {
        fprintf(stderr, "[opna] WAV file: write failed (%s): capture stopped after %u frames\n", strerror(errno),
                b->wav_frames);
        board_close_wav(b);
        return;
    }
    b->wav_frames += n;
    if (n < frames) {
        fprintf(stderr, "[opna] WAV file: size limit of the format reached: capture stopped after %u frames\n",
                b->wav_frames);
        board_close_wav(b);
    }
}

static void board_push(Board* b) {
    if (b->out_buffer.empty()) return;
    int frames = (int)(b->out_buffer.size() / 2);
    rt_front_end.audio_push(b->out_buffer.data(), frames);
    if (b->wav_file) board_wav_append(b, b->out_buffer.data(), (uint32_t)frames);
    b->out_buffer.clear();
}

void Board::generate_to(int64_t t) {
    int64_t target = board_samples_at(t, chip_rate);
    if (!wav_file && !audio_out && !adpcm_started) {
        chip_position = target;
        return;
    }
    if (target - chip_position > (int64_t)chip_rate) chip_position = target - chip_rate;
    // The chip makes a run of samples in one call: its FM, ADPCM and SSG parts
    // each step as they would sample by sample, and nothing else happens
    // between two samples of the run.
    enum { RUN = 96 };
    ymfm::ym2608::output_data out[RUN];
    int32_t left = accum_left, right = accum_right, count = accum_count;
    while (chip_position < target) {
        int64_t owed = target - chip_position;
        uint32_t n = owed < RUN ? (uint32_t)owed : (uint32_t)RUN;
        opna_chip.generate(out, n);
        chip_position += n;
        for (uint32_t i = 0; i < n; i++) {
            int32_t s = board_ssg_level(out[i].data[2]);
            left = board_accumulate(left, out[i].data[0], s);
            right = board_accumulate(right, out[i].data[1], s);
            if (++count >= 3) {
                out_buffer.push_back(board_group_level(left));
                out_buffer.push_back(board_group_level(right));
                if (out_buffer.size() * 2 > BOARD_PUSH_BYTES) board_push(this);
                left = right = 0;
                count = 0;
            }
        }
    }
    accum_left = left, accum_right = right, accum_count = count;
}

// ---------------------------------------------------------------------------
// Entry points.

void board_init() {
    static int stats_registered, wav_registered;
    delete board_instance;  // only a test makes a second board
    board_instance = nullptr;

    Board* b = new Board();
    b->opna_chip.set_fidelity(ymfm::OPN_FIDELITY_MIN);
    b->opna_chip.reset();
    b->chip_rate = b->opna_chip.sample_rate(BOARD_CHIP_CLOCK);
    b->adpcm_ram.assign(BOARD_ADPCM_RAM_SIZE, 0);
    board_instance = b;
    board_load_rhythm_rom();
    if (settings_get("KESTO_TRACE_OPNA") && !stats_registered) {
        stats_registered = 1;
        atexit(board_print_stats);
    }
    const char* wav = settings().wav;
    if (wav) {
        b->wav_file = fopen(wav, "wb");
        if (b->wav_file) {
            board_write_wav_header(b->wav_file, b->chip_rate / 3, 0);
            if (!wav_registered) {
                wav_registered = 1;
                atexit(board_finish_wav);
            }
        }
    }
}

void board_catch_up(int64_t t) {
    Board* b = board_instance;
    for (;;) {
        uint32_t k = b->timer_deadline_ns[1] < b->timer_deadline_ns[0] ? 1 : 0;
        int64_t due = b->timer_deadline_ns[k];
        if (due > t) break;
        b->generate_to(due);
        b->time_ns = due;
        b->timer_deadline_ns[k] = INT64_MAX;
        b->timer_expiries[k]++;
        b->timer_expired(k);
    }
    b->generate_to(t);
}

void board_write(int index, uint8_t value, int64_t t) {
    Board* b = board_instance;
    if (!b) return;
    index &= 3;
    board_catch_up(t);
    b->time_ns = t;
    if (opna_trace < 0) opna_trace = settings_get("KESTO_TRACE_OPNA") ? 1 : 0;
    int bank = index >> 1;
    if (!(index & 1)) {
        b->address_latch[bank] = value;
    } else {
        uint32_t reg = (uint32_t)bank * 256 + b->address_latch[bank];
        if (reg == 0x100 && (value & 0x80)) {
            if (!b->adpcm_started) {
                b->adpcm_started = 1;
                fputs("[opna] ADPCM playback started: audio is generated from now on\n", stderr);
            }
        } else if (opna_trace && ((reg >= 0x24 && reg <= 0x26) || (reg >= 0x2D && reg <= 0x2F))) {
            fprintf(stderr, "[opna] %.3f s: %03x = %02x\n", t / 1e9, reg, value);
        }
        // Without the ROM the rhythm channels would decode its zero bytes
        // into a loud sawtooth: their key-ons are dropped so the drums stay silent.
        if (reg == 0x010 && !(value & 0x80) && !b->rhythm_present) return;
    }
    b->opna_chip.write(index, value);
}

uint8_t board_read(int index, int64_t t) {
    Board* b = board_instance;
    if (!b) return 0xFF;
    board_catch_up(t);
    b->time_ns = t;
    return b->opna_chip.read(index & 3);
}

uint32_t board_irq_edges(int64_t t) {
    if (!board_instance) return 0;
    board_catch_up(t);
    return board_instance->irq_edges;
}

int64_t board_next_event() {
    Board* b = board_instance;
    if (!b) return INT64_MAX;
    return b->timer_deadline_ns[0] < b->timer_deadline_ns[1] ? b->timer_deadline_ns[0] : b->timer_deadline_ns[1];
}

void board_flush_audio() {
    if (board_instance) board_push(board_instance);
}

uint32_t board_output_rate() { return board_instance ? board_instance->chip_rate / 3 : 55466; }

void board_set_audio_output(int flag) {
    if (board_instance) board_instance->audio_out = flag ? 1 : 0;
}

// ---------------------------------------------------------------------------
// WAV capture, statistics, rhythm ROM.

void board_write_wav_header(FILE* file, uint32_t rate, uint32_t frames) {
    uint8_t h[44];
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; i++) h[at + i] = (uint8_t)(v >> (8 * i));
    };
    auto put16 = [&](int at, uint16_t v) {
        h[at] = (uint8_t)v;
        h[at + 1] = (uint8_t)(v >> 8);
    };
    memcpy(h, "RIFF", 4);
    put32(4, frames * 4 + 36);
    memcpy(h + 8, "WAVEfmt ", 8);
    put32(16, 16);
    put16(20, 1);
    put16(22, 2);
    put32(24, rate);
    put32(28, rate * 4);
    put16(32, 4);
    put16(34, 16);
    memcpy(h + 36, "data", 4);
    put32(40, frames * 4);
    if (fseek(file, 0, SEEK_SET) != 0 || fwrite(h, 1, sizeof h, file) != sizeof h || fseek(file, 0, SEEK_END) != 0)
        fprintf(stderr, "[opna] WAV file: writing the header failed (%s)\n", strerror(errno));
}

void board_finish_wav() {
    Board* b = board_instance;
    if (!b || !b->wav_file) return;
    board_push(b);
    if (b->wav_file) board_close_wav(b);
}

void board_reset() {
    board_finish_wav();
    delete board_instance;
    board_instance = nullptr;
    board_ssg_port_a = 0xFF;
    opna_trace = -1;
}

void board_print_stats() {
    Board* b = board_instance;
    if (!b) return;
    fprintf(stderr, "[opna] timer A expired %lu times, timer B %lu times, IRQ edges %u\n",
            (unsigned long)b->timer_expiries[0], (unsigned long)b->timer_expiries[1], b->irq_edges);
}

static void board_rom_unusable(const char* path, const char* why, const char* notice) {
    memset(board_instance->rhythm_rom, 0, BOARD_RHYTHM_ROM_SIZE);
    board_instance->rhythm_present = 0;
    fprintf(stderr, "[rt] sound: rhythm ROM %s: %s, expected %zu bytes. Without it the drums are silent\n", path,
            why, (size_t)BOARD_RHYTHM_ROM_SIZE);
    rt_front_end.notice(notice, 10);
}

void board_load_rhythm_rom() {
    Board* b = board_instance;
    if (!b) return;
    char path[1024];
    int r = rt_front_end.find_rom("KESTO_RHYTHM_ROM", RHYTHM_ROM_NAME, nullptr, path, sizeof path);
    if (r < 0) return;
    if (r == 0) {
        fprintf(stderr,
                "[rt] sound: rhythm ROM %s (%zu bytes) not found in: %s. Put it in one of these folders or set "
                "KESTO_RHYTHM_ROM=<file>. Without it the drums of the stage songs are silent\n",
                RHYTHM_ROM_NAME, (size_t)BOARD_RHYTHM_ROM_SIZE, path);
        rt_front_end.notice("ym2608_adpcm_rom.bin (YM2608 rhythm ROM, 8192 bytes) not found: the drums are silent. "
                         "Put it next to the game image, or in roms/ next to the program (see README.txt).",
                         10);
        return;
    }
    int read = rt_front_end.read_rom(path, b->rhythm_rom, BOARD_RHYTHM_ROM_SIZE);
    if (read == HOST_ROM_CANNOT_READ) {
        board_rom_unusable(path, "cannot read", "ym2608_adpcm_rom.bin cannot be read: the drums are silent.");
    } else if (read == HOST_ROM_WRONG_SIZE) {
        board_rom_unusable(path, "wrong size",
                           "ym2608_adpcm_rom.bin has the wrong size (8192 bytes expected): the drums are silent.");
    } else {
        b->rhythm_present = 1;
        fprintf(stderr, "[rt] sound: rhythm ROM loaded (%s)\n", path);
    }
}

// ---------------------------------------------------------------------------
// Saver.

// The fields after the chip's own state, in their stored order.
struct BoardFields {
    int64_t time_ns;
    int64_t timer_deadline_ns[2];
    uint8_t irq_line;
    uint8_t adpcm_started;
    uint16_t address_latch[2];
    uint32_t irq_edges;
    int64_t chip_position;
    int32_t accum_left, accum_right, accum_count;
};
static const size_t BOARD_FIELD_BYTES = 8 + 16 + 1 + 1 + 4 + 4 + 8 + 4 + 4 + 4;

static void board_fields_io(BoardFieldIo io, void* ctx, BoardFields& f) {
    io(ctx, &f.time_ns, 8);
    io(ctx, f.timer_deadline_ns, 16);
    io(ctx, &f.irq_line, 1);
    io(ctx, &f.adpcm_started, 1);
    io(ctx, f.address_latch, 4);
    io(ctx, &f.irq_edges, 4);
    io(ctx, &f.chip_position, 8);
    io(ctx, &f.accum_left, 4);
    io(ctx, &f.accum_right, 4);
    io(ctx, &f.accum_count, 4);
}

// ---------------------------------------------------------------------------
// ymfm's saved chip state, field by field in the order the chip saves it,
// each with the values the chip itself can reach. A loaded state is checked
// against this before the chip sees any of it: ymfm trusts its saved state,
// and an unreachable value (an envelope state of another chip family, an
// accumulator beyond its clamp, a nibble index above 1) sends it into
// undefined behaviour or a timer of zero length.

enum ChipRule : uint8_t {
    CHIP_RANGE,        // lo..hi
    CHIP_PRESCALE,     // 2, 3 or 6
    CHIP_FM_REGISTER,  // a byte of the FM register array (below)
};
enum ChipKey : uint8_t { KEY_NONE, KEY_PRESCALE, KEY_TIMER_A, KEY_TIMER_B, KEY_IRQ_STATE, KEYS };

struct ChipField {
    const char* name;
    uint8_t bytes;      // 1, 2 or 4, little-endian
    uint8_t is_signed;
    uint16_t count;     // elements of the field
    int64_t lo, hi;
    uint8_t rule;
    uint8_t key;        // a value the board compares with its own fields
};

struct ChipRecord {
    const char* name;
    uint8_t repeat;  // channels or operators
    const ChipField* fields;
    uint8_t field_count;
};

static const int64_t U32 = UINT32_MAX;
static const ChipField CHIP_TOP[] = {
    {"address", 2, 0, 1, 0, 0x1FF, CHIP_RANGE, KEY_NONE},
    {"irq_enable", 1, 0, 1, 0, 0xFF, CHIP_RANGE, KEY_NONE},
    {"flag_control", 1, 0, 1, 0, 0x7F, CHIP_RANGE, KEY_NONE},
    {"last_fm", 4, 1, 2, -32768, 32767, CHIP_RANGE, KEY_NONE},
};
static const ChipField CHIP_FM[] = {
    {"env_counter", 4, 0, 1, 0, U32, CHIP_RANGE, KEY_NONE},
    {"status", 1, 0, 1, 0, 0xFF, CHIP_RANGE, KEY_NONE},
    {"clock_prescale", 1, 0, 1, 2, 6, CHIP_PRESCALE, KEY_PRESCALE},
    {"irq_mask", 1, 0, 1, 0, 0x1F, CHIP_RANGE, KEY_NONE},
    {"irq_state", 1, 0, 1, 0, 1, CHIP_RANGE, KEY_IRQ_STATE},
    {"timer_running[0]", 1, 0, 1, 0, 1, CHIP_RANGE, KEY_TIMER_A},
    {"timer_running[1]", 1, 0, 1, 0, 1, CHIP_RANGE, KEY_TIMER_B},
    {"total_clocks", 1, 0, 1, 0, 0xFF, CHIP_RANGE, KEY_NONE},
    {"lfo_counter", 4, 0, 1, 0, U32, CHIP_RANGE, KEY_NONE},
    {"lfo_am", 1, 0, 1, 0, 0x3F, CHIP_RANGE, KEY_NONE},
    {"registers", 1, 0, 0x200, 0, 0xFF, CHIP_FM_REGISTER, KEY_NONE},
};
// Operator 1's feedback memory holds its 14-bit signed output.
static const ChipField CHIP_FM_CHANNEL[] = {
    {"feedback", 2, 1, 3, -8191, 8191, CHIP_RANGE, KEY_NONE},
};
// The envelope states of this chip family are attack (1) to release (4):
// ymfm fills its rate cache for those only.
static const ChipField CHIP_FM_OPERATOR[] = {
    {"phase", 4, 0, 1, 0, U32, CHIP_RANGE, KEY_NONE},
    {"env_attenuation", 2, 0, 1, 0, 0x3FF, CHIP_RANGE, KEY_NONE},
    {"env_state", 1, 0, 1, 1, 4, CHIP_RANGE, KEY_NONE},
    {"ssg_inverted", 1, 0, 1, 0, 1, CHIP_RANGE, KEY_NONE},
    {"key_state", 1, 0, 1, 0, 1, CHIP_RANGE, KEY_NONE},
    {"keyon_live", 1, 0, 1, 0, 7, CHIP_RANGE, KEY_NONE},
};
static const ChipField CHIP_SSG[] = {
    {"registers", 1, 0, 0x10, 0, 0xFF, CHIP_RANGE, KEY_NONE},
    {"tone_count", 4, 0, 3, 0, 0xFFF, CHIP_RANGE, KEY_NONE},
    {"tone_state", 4, 0, 3, 0, 1, CHIP_RANGE, KEY_NONE},
    {"envelope_count", 4, 0, 1, 0, 0xFFFF, CHIP_RANGE, KEY_NONE},
    {"envelope_state", 4, 0, 1, 0, U32, CHIP_RANGE, KEY_NONE},
    {"noise_count", 4, 0, 1, 0, 63, CHIP_RANGE, KEY_NONE},
    {"noise_state", 4, 0, 1, 0, 0x1FFFF, CHIP_RANGE, KEY_NONE},
};
// The last SSG output: one of the SSG's amplitudes per channel.
static const ChipField CHIP_SSG_RESAMPLER[] = {
    {"sample_index", 4, 0, 1, 0, U32, CHIP_RANGE, KEY_NONE},
    {"last", 4, 1, 3, 0, 16382, CHIP_RANGE, KEY_NONE},
};
static const ChipField CHIP_ADPCM_A[] = {
    {"registers", 1, 0, 0x30, 0, 0xFF, CHIP_RANGE, KEY_NONE},
};
static const ChipField CHIP_ADPCM_A_CHANNEL[] = {
    {"playing", 4, 0, 1, 0, 1, CHIP_RANGE, KEY_NONE},
    {"nibble", 4, 0, 1, 0, 1, CHIP_RANGE, KEY_NONE},
    {"byte", 4, 0, 1, 0, 0xFF, CHIP_RANGE, KEY_NONE},
    {"address", 4, 0, 1, 0, U32, CHIP_RANGE, KEY_NONE},
    {"accumulator", 4, 1, 1, 0, 0xFFF, CHIP_RANGE, KEY_NONE},
    {"step_index", 4, 1, 1, 0, 48, CHIP_RANGE, KEY_NONE},
};
static const ChipField CHIP_ADPCM_B[] = {
    {"registers", 1, 0, 0x11, 0, 0xFF, CHIP_RANGE, KEY_NONE},
    {"status", 4, 0, 1, 0, 7, CHIP_RANGE, KEY_NONE},
    {"nibble", 4, 0, 1, 0, 1, CHIP_RANGE, KEY_NONE},
    {"byte", 4, 0, 1, 0, 0xFF, CHIP_RANGE, KEY_NONE},
    {"dummy_reads", 4, 0, 1, 0, 2, CHIP_RANGE, KEY_NONE},
    {"position", 4, 0, 1, 0, 0xFFFF, CHIP_RANGE, KEY_NONE},
    {"address", 4, 0, 1, 0, U32, CHIP_RANGE, KEY_NONE},
    {"accumulator", 4, 1, 1, -32768, 32767, CHIP_RANGE, KEY_NONE},
    {"previous_accumulator", 4, 1, 1, -32768, 32767, CHIP_RANGE, KEY_NONE},
    {"step", 4, 1, 1, 127, 24576, CHIP_RANGE, KEY_NONE},
};

#define CHIP_RECORD(name, repeat, fields) {name, repeat, fields, (uint8_t)(sizeof fields / sizeof fields[0])}
static const ChipRecord CHIP_LAYOUT[] = {
    CHIP_RECORD("chip", 1, CHIP_TOP),
    CHIP_RECORD("fm", 1, CHIP_FM),
    CHIP_RECORD("fm.channel", 6, CHIP_FM_CHANNEL),
    CHIP_RECORD("fm.operator", 24, CHIP_FM_OPERATOR),
    CHIP_RECORD("ssg", 1, CHIP_SSG),
    CHIP_RECORD("ssg_resampler", 1, CHIP_SSG_RESAMPLER),
    CHIP_RECORD("adpcm_a", 1, CHIP_ADPCM_A),
    CHIP_RECORD("adpcm_a.channel", 6, CHIP_ADPCM_A_CHANNEL),
    CHIP_RECORD("adpcm_b", 1, CHIP_ADPCM_B),
};
#undef CHIP_RECORD

// A byte of the FM register array, both banks alike: the high frequency
// bytes (A4h-A7h, ACh-AFh) are only ever set from a latch through 3Fh, and
// the latches (B8h-BFh) hold 0 or a latched byte with bit 7 set.
static bool chip_fm_register_ok(uint32_t index, int64_t v) {
    uint32_t low = index & 0xFF;
    if ((low & 0xF4) == 0xA4) return v <= 0x3F;
    if ((low & 0xF8) == 0xB8) return v == 0 || v >= 0x80;
    return true;
}

static bool chip_value_ok(const ChipField& f, uint32_t element, int64_t v) {
    switch (f.rule) {
    case CHIP_PRESCALE: return v == 2 || v == 3 || v == 6;
    case CHIP_FM_REGISTER: return chip_fm_register_ok(element, v);
    default: return v >= f.lo && v <= f.hi;
    }
}

// The name of one element of the layout, as log lines and tests write it:
// "fm.operator[5].env_state", "chip.last_fm[1]".
static void chip_element_name(char* out, size_t size, const ChipRecord& r, uint32_t rep, const ChipField& f,
                              uint32_t e) {
    char element[16] = "";
    if (f.count > 1) snprintf(element, sizeof element, "[%u]", e);
    if (r.repeat > 1)
        snprintf(out, size, "%s[%u].%s%s", r.name, rep, f.name, element);
    else
        snprintf(out, size, "%s.%s%s", r.name, f.name, element);
}

// Calls visit(offset, record, repetition, field, element) for every element
// in the saved order until it returns false; the offset past the last one
// visited, or the whole size.
template <typename Visit>
static size_t chip_walk(Visit visit) {
    size_t at = 0;
    for (const ChipRecord& r : CHIP_LAYOUT)
        for (uint32_t rep = 0; rep < r.repeat; rep++)
            for (uint8_t i = 0; i < r.field_count; i++)
                for (uint32_t e = 0; e < r.fields[i].count; e++) {
                    if (!visit(at, r, rep, r.fields[i], e)) return at;
                    at += r.fields[i].bytes;
                }
    return at;
}

size_t board_chip_state_size() {
    return chip_walk([](size_t, const ChipRecord&, uint32_t, const ChipField&, uint32_t) { return true; });
}

long board_chip_field_offset(const char* name) {
    char here[64];
    int found = 0;
    size_t at = chip_walk([&](size_t, const ChipRecord& r, uint32_t rep, const ChipField& f, uint32_t e) {
        chip_element_name(here, sizeof here, r, rep, f, e);
        found = strcmp(here, name) == 0;
        return !found;
    });
    return found ? (long)at : -1;
}

// Walks the saved chip state; 1 when it has exactly this layout and every
// value is one the chip can reach (keys[] gets the values the board compares
// with its own), else 0 with a log line naming the field.
static int board_chip_bytes_ok(const std::vector<uint8_t>& s, int64_t keys[KEYS]) {
    size_t size = board_chip_state_size();
    if (s.size() != size) {
        rt_log("sound board: the loaded chip state has %zu bytes, this chip saves %zu: the slot does not fit",
               s.size(), size);
        return 0;
    }
    int ok = 1;
    chip_walk([&](size_t at, const ChipRecord& r, uint32_t rep, const ChipField& f, uint32_t e) {
        uint32_t u = 0;
        for (uint32_t k = 0; k < f.bytes; k++) u |= (uint32_t)s[at + k] << (8 * k);
        int64_t v = u;
        if (f.is_signed) v = f.bytes == 4 ? (int64_t)(int32_t)u : f.bytes == 2 ? (int16_t)u : (int8_t)u;
        if (f.key != KEY_NONE) keys[f.key] = v;
        if (chip_value_ok(f, e, v)) return true;
        char name[64];
        chip_element_name(name, sizeof name, r, rep, f, e);
        rt_log("sound board: the loaded chip field %s is %lld, a value this chip never holds: the slot does not fit",
               name, (long long)v);
        ok = 0;
        return false;
    });
    return ok;
}

// The longest timer period: timer B's 4096 counts of 24 prescaled clocks at
// the largest prescaler (6), as ymfm_set_timer turns clocks into ns.
static const int64_t BOARD_TIMER_MAX_NS = (int64_t)((uint64_t)4096 * 24 * 6 * BOARD_CLOCK_NS_NUM / BOARD_CLOCK_NS_DEN);

// The board's own fields against each other, the chip's timers and the
// machine time; 1 when they agree, else 0 with a log line naming the field.
// A snapshot is taken with the board brought up to the machine time, so its
// position is exactly there and every running timer lies ahead of it.
static int board_fields_ok(const BoardFields& f, const int64_t keys[KEYS], int64_t now_ns, uint32_t rate) {
    const int32_t accum_max = 1 << 20;
    const char* bad = nullptr;
    if (f.time_ns < 0 || f.time_ns > now_ns)
        bad = "time_ns";
    else if (f.chip_position != board_samples_at(now_ns, rate))
        bad = "chip_position";
    else if (f.irq_line != keys[KEY_IRQ_STATE])
        bad = "irq_line";
    else if (f.adpcm_started > 1)
        bad = "adpcm_started";
    else if (f.address_latch[0] > 0xFF || f.address_latch[1] > 0xFF)
        bad = "address_latch";
    else if (f.accum_count < 0 || f.accum_count > 2)
        bad = "accum_count";
    else if (f.accum_left < -accum_max || f.accum_left > accum_max)
        bad = "accum_left";
    else if (f.accum_right < -accum_max || f.accum_right > accum_max)
        bad = "accum_right";
    for (int k = 0; k < 2 && !bad; k++) {
        int64_t d = f.timer_deadline_ns[k];
        int running = d != INT64_MAX;
        if (running != keys[KEY_TIMER_A + k] ||
            (running && (d <= now_ns || d <= f.time_ns || d - f.time_ns > BOARD_TIMER_MAX_NS)))
            bad = k ? "timer_deadline_ns[1]" : "timer_deadline_ns[0]";
    }
    if (!bad) return 1;
    rt_log("sound board: the loaded %s does not agree with the board's clock (time %lld ns, position %lld, timers "
           "%lld and %lld ns) and the machine time %lld ns: the slot does not fit",
           bad, (long long)f.time_ns, (long long)f.chip_position, (long long)f.timer_deadline_ns[0],
           (long long)f.timer_deadline_ns[1], (long long)now_ns);
    return 0;
}

static void board_chip_save(Board* b, std::vector<uint8_t>& bytes) {
    ymfm::ymfm_saved_state st(bytes, true);
    b->opna_chip.save_restore(st);
}

static void board_chip_restore(Board* b, std::vector<uint8_t>& bytes) {
    ymfm::ymfm_saved_state st(bytes, false);
    b->opna_chip.save_restore(st);
    // The restore does not re-derive the output pattern of the restored
    // prescaler; setting the fidelity again does.
    b->opna_chip.set_fidelity(ymfm::OPN_FIDELITY_MIN);
}

// A board's data loaded into a machine without a board is read past, so
// that the savers after this one stay in step.
static int board_skip_state(BoardFieldIo io, void* ctx, uint64_t bytes_left) {
    static uint8_t scratch[4096];
    uint32_t len = 0;
    io(ctx, &len, 4);
    uint64_t left = (uint64_t)len + BOARD_FIELD_BYTES + BOARD_ADPCM_RAM_SIZE;
    if (bytes_left < 5 || left > bytes_left - 5) return 0;
    while (left) {
        size_t n = left < sizeof scratch ? left : sizeof scratch;
        io(ctx, scratch, n);
        left -= n;
    }
    return 1;
}

int board_state_fields(BoardFieldIo io, void* ctx, int loading, uint64_t bytes_left, int64_t now_ns) {
    static std::vector<uint8_t> chip_bytes, chip_current, ram;
    Board* b = board_instance;
    uint8_t present = b ? 1 : 0;
    io(ctx, &present, 1);
    if (!present) return 1;
    if (!b) return loading ? board_skip_state(io, ctx, bytes_left) : 1;

    BoardFields f;
    f.time_ns = b->time_ns;
    memcpy(f.timer_deadline_ns, b->timer_deadline_ns, 16);
    f.irq_line = b->irq_line;
    f.adpcm_started = b->adpcm_started;
    memcpy(f.address_latch, b->address_latch, 4);
    f.irq_edges = b->irq_edges;
    f.chip_position = b->chip_position;
    f.accum_left = b->accum_left;
    f.accum_right = b->accum_right;
    f.accum_count = b->accum_count;

    if (!loading) {
        board_chip_save(b, chip_bytes);
        uint32_t len = (uint32_t)chip_bytes.size();
        io(ctx, &len, 4);
        io(ctx, chip_bytes.data(), len);
        board_fields_io(io, ctx, f);
        io(ctx, b->adpcm_ram.data(), BOARD_ADPCM_RAM_SIZE);
        return 1;
    }

    // Loading. The stored length must be what this chip saves, and the whole
    // block must be there; everything is read into copies and checked before
    // the board takes it.
    board_chip_save(b, chip_current);
    uint32_t len = 0;
    io(ctx, &len, 4);
    uint64_t block = (uint64_t)len + BOARD_FIELD_BYTES + BOARD_ADPCM_RAM_SIZE;
    if (len != chip_current.size() || bytes_left < 5 || block > bytes_left - 5) {
        rt_log("sound board: the loaded chip state length %lu does not fit (this chip saves %zu bytes, %llu bytes "
               "are left): the slot does not fit",
               (unsigned long)len, chip_current.size(), (unsigned long long)bytes_left);
        return 0;
    }
    chip_bytes = chip_current;
    io(ctx, chip_bytes.data(), len);
    board_fields_io(io, ctx, f);
    ram = b->adpcm_ram;
    io(ctx, ram.data(), BOARD_ADPCM_RAM_SIZE);
    int64_t keys[KEYS] = {0, 0, 0, 0, 0};
    if (!board_chip_bytes_ok(chip_bytes, keys) || !board_fields_ok(f, keys, now_ns, b->chip_rate)) return 0;
    board_chip_restore(b, chip_bytes);
    b->time_ns = f.time_ns;
    memcpy(b->timer_deadline_ns, f.timer_deadline_ns, 16);
    b->irq_line = f.irq_line;
    b->adpcm_started = f.adpcm_started;
    memcpy(b->address_latch, f.address_latch, 4);
    b->irq_edges = f.irq_edges;
    b->chip_position = f.chip_position;
    b->accum_left = f.accum_left;
    b->accum_right = f.accum_right;
    b->accum_count = f.accum_count;
    b->adpcm_ram.swap(ram);
    b->out_buffer.clear();
    return 1;
}

static void board_stream_io(void* ctx, void* field, size_t bytes) { state_io((StateStream*)ctx, field, bytes); }

int board_save_state(StateStream* stream) {
    int loading = state_is_loading(stream);
    uint64_t before = stream->position;
    uint64_t left = loading && before <= stream->length ? stream->length - before : 0;
    if (board_state_fields(board_stream_io, stream, loading, left, pc98_clock.now_ns)) return 1;
    // Values that do not fit leave the stream in step; a block that does not
    // fit the payload (read only up to its length) stops the rest.
    if (stream->position - before < 5 + BOARD_FIELD_BYTES + BOARD_ADPCM_RAM_SIZE) stream->error = 1;
    return 0;
}
