// The sound board: ymfm's YM2608 kept on the machine's clock. The chip runs
// only up to the time a port access, timer expiry, interrupt check or frame
// end needs, and only while someone listens (audio stream, WAV file) or a
// driver waits for ADPCM playback.
#include "runtime/pc98/board_chip.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "runtime/host/audio.h"
#include "runtime/host/host.h"
#include "runtime/host/rom.h"
#include "runtime/host/state_stream.h"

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
    host_audio_push(b->out_buffer.data(), frames);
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
    ymfm::ym2608::output_data out;
    while (chip_position < target) {
        opna_chip.generate(&out, 1);
        chip_position++;
        int32_t s = board_ssg_level(out.data[2]);
        accum_left += out.data[0] + s;
        accum_right += out.data[1] + s;
        if (++accum_count >= 3) {
            out_buffer.push_back(board_group_level(accum_left));
            out_buffer.push_back(board_group_level(accum_right));
            if (out_buffer.size() * 2 > BOARD_PUSH_BYTES) board_push(this);
            accum_left = accum_right = 0;
            accum_count = 0;
        }
    }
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
    if (getenv("KESTO_TRACE_OPNA") && !stats_registered) {
        stats_registered = 1;
        atexit(board_print_stats);
    }
    const char* wav = getenv("KESTO_WAV");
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
    if (opna_trace < 0) opna_trace = getenv("KESTO_TRACE_OPNA") ? 1 : 0;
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
    host_osd_message(notice, 10);
}

void board_load_rhythm_rom() {
    Board* b = board_instance;
    if (!b) return;
    char path[1024];
    int r = host_find_rom("KESTO_RHYTHM_ROM", RHYTHM_ROM_NAME, nullptr, path, sizeof path);
    if (r < 0) return;
    if (r == 0) {
        fprintf(stderr,
                "[rt] sound: rhythm ROM %s (%zu bytes) not found in: %s. Put it in one of these folders or set "
                "KESTO_RHYTHM_ROM=<file>. Without it the drums of the stage songs are silent\n",
                RHYTHM_ROM_NAME, (size_t)BOARD_RHYTHM_ROM_SIZE, path);
        host_osd_message("ym2608_adpcm_rom.bin (YM2608 rhythm ROM, 8192 bytes) not found: the drums are silent. "
                         "Put it next to the game image, or in roms/ next to the program (see README.txt).",
                         10);
        return;
    }
    int read = host_read_rom(path, b->rhythm_rom, BOARD_RHYTHM_ROM_SIZE);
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

static bool board_fields_ok(const BoardFields& f) {
    const int32_t accum_max = 1 << 20;
    return f.time_ns >= 0 && f.timer_deadline_ns[0] >= 0 && f.timer_deadline_ns[1] >= 0 && f.irq_line <= 1 &&
           f.adpcm_started <= 1 && f.chip_position >= 0 && f.accum_count >= 0 && f.accum_count <= 2 &&
           f.accum_left >= -accum_max && f.accum_left <= accum_max && f.accum_right >= -accum_max &&
           f.accum_right <= accum_max;
}

// ymfm's chip state ends with the six rhythm (ADPCM-A) channels, 24 bytes
// each with the step-table index in their last 4 bytes, followed by the
// ADPCM-B block (17 register bytes and nine 32-bit fields). The step index
// selects a table entry, so a loaded one must be in range.
static const size_t CHIP_ADPCM_B_BYTES = 0x11 + 9 * 4;
static const size_t CHIP_ADPCM_A_CHANNEL_BYTES = 24;

static bool board_chip_bytes_ok(const std::vector<uint8_t>& s) {
    size_t tail = CHIP_ADPCM_B_BYTES + 6 * CHIP_ADPCM_A_CHANNEL_BYTES;
    if (s.size() < tail) return false;
    for (size_t c = 0; c < 6; c++) {
        const uint8_t* p = &s[s.size() - tail + c * CHIP_ADPCM_A_CHANNEL_BYTES + 20];
        uint32_t step = p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24;
        if (step > 48) return false;
    }
    return true;
}

// Every FM operator's envelope state indexes a rate table.
static bool board_chip_envelopes_ok(Board* b) {
    auto* fm = b->opna_chip.debug_fm_engine();
    for (uint32_t i = 0; i < ymfm::ym2608::fm_engine::OPERATORS; i++)
        if ((uint32_t)fm->debug_operator(i)->debug_eg_state() >= ymfm::EG_STATES) return false;
    return true;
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

int board_state_fields(BoardFieldIo io, void* ctx, int loading, uint64_t bytes_left) {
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
    if (len != chip_current.size() || bytes_left < 5 || block > bytes_left - 5) return 0;
    chip_bytes = chip_current;
    io(ctx, chip_bytes.data(), len);
    board_fields_io(io, ctx, f);
    ram = b->adpcm_ram;
    io(ctx, ram.data(), BOARD_ADPCM_RAM_SIZE);
    if (!board_fields_ok(f) || !board_chip_bytes_ok(chip_bytes)) return 0;
    board_chip_restore(b, chip_bytes);
    if (!board_chip_envelopes_ok(b)) {
        board_chip_restore(b, chip_current);
        return 0;
    }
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
    uint64_t left = loading && stream->position <= stream->length ? stream->length - stream->position : 0;
    if (board_state_fields(board_stream_io, stream, loading, left)) return 1;
    stream->error = 1;  // the payload does not fit this board: the load is refused
    return 0;
}
