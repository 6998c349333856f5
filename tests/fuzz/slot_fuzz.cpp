// Save slots through the slot load. The input is a slot file (a gzip-packed
// one is unpacked first) or, without the slot magic, a bare snapshot payload.
// The header is made to fit this machine (version, game id, fingerprint,
// length and payload hash are recomputed, as anyone editing a slot can), so
// every input reaches the snapshot itself.
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

#include "runtime/core/module.h"
#include "runtime/core/registry.h"
#include "runtime/host/slots.h"
#include "runtime/host/snapshot.h"
#include "runtime/pc98/pc98.h"
#include "tests/fuzz/fuzz.h"
#include "tests/support/kt_fnv_blocks.h"

enum : size_t { MAX_SLOT = 16u << 20 };

static uint8_t* slot_bytes;
static size_t slot_size;

// gzip data unpacked into slot_bytes (a file of at most MAX_SLOT bytes with
// the header); 0 on failure.
static int gunzip(const uint8_t* data, size_t size) {
    z_stream z;
    memset(&z, 0, sizeof z);
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return 0;
    z.next_in = (Bytef*)data;
    z.avail_in = (uInt)size;
    z.next_out = slot_bytes;
    z.avail_out = (uInt)(MAX_SLOT - sizeof(StateFileHeader));
    int r = inflate(&z, Z_FINISH);
    slot_size = z.total_out;
    inflateEnd(&z);
    return r == Z_STREAM_END;
}

// The load, then 30 ms of machine time in three scheduler calls: the board
// makes its sound from the restored chip state.
static void load(void*) {
    state_load_slot(&fuzz_cpu, 1);
    for (int i = 0; i < 3; i++) {
        fuzz_cpu.cycles += (uint64_t)pc98_clock.cycles_per_ms * 10;
        rt_poll_deadline = 0;
        pc98_run_scheduler(&fuzz_cpu);
    }
}

// The machine as the host starts it with the sound board, made once and kept
// in memory (the save-state snapshot): every input starts from it. Its
// blocks' hash tables make the header's payload hash cheap for the inputs
// that mostly repeat a snapshot of this machine.
static uint8_t* start_state;
static uint64_t start_length;
static KtFnvBlocks known_blocks;
static void fuzz_start() {
    if (!start_state) {
        fuzz_reset(nullptr, "86");
        pc98_settle_clocks(&fuzz_cpu);
        StateStream s;
        memset(&s, 0, sizeof s);
        state_serialize_machine(&fuzz_cpu, &s);
        if (s.error) abort();
        start_state = s.data;
        start_length = s.length;
        if (!kt_fnv_blocks_make(&known_blocks, start_state, start_length)) abort();
        return;
    }
    fuzz_reset_host();
    StateStream in;
    memset(&in, 0, sizeof in);
    in.loading = 1;
    in.data = start_state;
    in.length = in.capacity = start_length;
    if (!state_serialize_machine(&fuzz_cpu, &in) || in.error || in.position != in.length) abort();
    pc98_resync_after_load();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_init();
    if (!slot_bytes && !(slot_bytes = (uint8_t*)malloc(MAX_SLOT))) abort();
    fuzz_start();
    state_slots_reset();
    pc98_clock.max_frames = -1;

    // The file's bytes: the input's own, or unpacked into slot_bytes.
    const uint8_t* file = data;
    if (size >= 2 && data[0] == 0x1F && data[1] == 0x8B) {
        if (!gunzip(data, size)) return 0;
        file = slot_bytes;
    } else {
        if (size > MAX_SLOT - sizeof(StateFileHeader)) return 0;
        slot_size = size;
    }
    StateFileHeader h;
    const uint8_t* payload;
    size_t payload_size;
    if (slot_size >= sizeof h && memcmp(file, "KESTOSAV", 8) == 0) {
        memcpy(&h, file, sizeof h);
        payload = file + sizeof h;
        payload_size = slot_size - sizeof h;
    } else {
        memset(&h, 0, sizeof h);
        memcpy(h.magic, "KESTOSAV", 8);
        payload = file;
        payload_size = slot_size;
    }
    h.version = STATE_VERSION;
    memset(h.game_id, 0, sizeof h.game_id);
    memcpy(h.game_id, rt_language_dir(), 2);
    h.fingerprint = state_fingerprint(&fuzz_cpu);
    h.payload_length = payload_size;
    h.payload_hash = kt_fnv_blocks_hash(&known_blocks, payload, payload_size);

    char path[STATE_PATH_SIZE];
    if (state_slot_path(1, path, sizeof path) != 0) abort();
    if (!fuzz_write_after(path, (const uint8_t*)&h, sizeof h, payload, payload_size)) return 0;
    fuzz_guard(load, nullptr);
    return 0;
}
