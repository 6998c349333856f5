/*
 * Builds a synthetic driver image and songs in host memory, places them in the emulated machine
 * and records what reaches the sound chip. A test changes the image through the put functions
 * first, since place() copies it into the driver's segment, and only then calls put_song, which
 * reads the music address that place() stores. From there int60 enters the driver and run_ns lets
 * its timers run. The recorder is file-level state outside the fixture, so TearDown detaches it
 * after each test.
 */
#include "tests/support/kt_pmd.h"

#include <stdio.h>

#include "runtime/core/registry.h"
#include "runtime/dos/dos.h"
#include "runtime/pc98/board.h"
#include "runtime/pc98/pc98.h"
#include "translated/ja/pdr/pdr.h"
#include "translated/ja/pmdb2/pmdb2.h"
#include "translated/programs/programs.h"

// ---------------------------------------------------------------------------
// Image.

const KtBytes kt_pmd_silence_list = {0x00, 0x04, 0x08, 0x0C, 0x01, 0x05, 0x09,
                                     0x0D, 0x02, 0x06, 0x0A, 0x0E, 0xFF};
// An offset is 4 x operator + channel. This list leaves out channel 2 counted from 0, which is
// 02h, 06h, 0Ah and 0Eh of the full list.
const KtBytes kt_pmd_silence_list_fm_effect = {0x00, 0x04, 0x08, 0x0C, 0x01, 0x05, 0x09, 0x0D, 0xFF};

// Rows are AH and routine. Values of AH that do not appear, such as 03h, 04h and 0Ch, are not
// written to the tables; 1Eh is added by kt_pmd_put_pcm_links.
const std::vector<KtPmdService> kt_pmd_services = {
    {0x00, 0x079B}, {0x01, 0x09AC}, {0x02, 0x074C}, {0x05, 0x22B5}, {0x06, 0x22BC},
    {0x07, 0x22C9}, {0x08, 0x22E1}, {0x09, 0x22EE}, {0x0A, 0x22F9}, {0x0B, 0x22D5},
    {0x0E, 0x2304}, {0x10, 0x2310}, {0x11, 0x231C}, {0x12, 0x2323}, {0x13, 0x232A},
    {0x14, 0x2347}, {0x15, 0x2364}, {0x16, 0x239C}, {0x17, 0x2371}, {0x18, 0x2378},
    {0x19, 0x22E9}, {0x1A, 0x242C}, {0x1B, 0x2441}, {0x1C, 0x24E3}, {0x1D, 0x2540},
};

// Both tables get the same routine, so a service resolves alike with and without a board. Rows are
// words, low byte first: AH = 02h with 074Ch puts 4Ch 07h at offset 4 of each table. Rows not
// named in the list keep their contents, so calls can be added up.
void kt_pmd_put_services(KtImage& image, const std::vector<KtPmdService>& services) {
    for (const KtPmdService& s : services) {
        KtBytes w = {(uint8_t)s.routine, (uint8_t)(s.routine >> 8)};
        kt_image_put(image, (uint16_t)(PMD_BOARD_SERVICE_TABLE + 2 * s.ah), w);
        kt_image_put(image, (uint16_t)(PMD_SERVICE_TABLE + 2 * s.ah), w);
    }
}

// Rows of the part-mask table are three bytes long, so row 8 starts at +24 and row 10 at +30. Call
// it before place(), as it changes only the host copy of the image.
void kt_pmd_put_pcm_links(KtImage& image) {
    kt_image_put(image, PMD_PART_MASK_TABLE + 3 * 8, {8, 3, 4});
    kt_image_put(image, PMD_PART_MASK_TABLE + 3 * 10, {10, 0, 5});
    kt_pmd_put_services(image, {{0x1E, 0x2580}});
    kt_image_put(image, PMD_RHYTHM_TABLE, {0x18, 0xDF, 0x01});
}

// Where the FM voice load of the image logs its calls: a pointer in the
// bytes no routine of the driver uses, the log in the effect area's tail.
enum : uint16_t { KT_PMD_VOICE_LOG_POINTER = 0x2786, KT_PMD_VOICE_LOG = 0xA300 };

// Jump displacements count from the byte after the jump: 0103h + 3A53h = 3B56h and 0105h + 0Fh =
// 0114h. The code bytes are therefore tied to their offsets and cannot be moved alone.
KtImage kt_pmd_image() {
    KtImage im = kt_image(0x100, PMD_DATA_AREAS - 0x100);
    // JMP 3B56h; JMP SHORT 0114h; "PMD"; the header fields as the file has
    // them; the first bytes of the INT 60h entry.
    kt_image_put(im, 0x0100, {0xE9, 0x53, 0x3A, 0xEB, 0x0F, 'P', 'M', 'D'});
    kt_image_put(im, 0x0114, {0x2E, 0xFE, 0x06, 0xDC, 0x31, 0x80, 0xFC, 0x1F, 0x73, 0x1B, 0x2E, 0x80});
    // RET bytes at the part loops and the effect step, for listings that
    // run through them.
    for (uint16_t off : {0x0146, 0x0AD6, 0x0C09, 0x0D2A, 0x0637}) kt_image_put(im, off, {0xC3});
    // 073Dh: MOV AL,[31B0h]; RET. 0742h: MOV AH,[31ABh]; MOV AL,[31ACh]; RET.
    kt_image_put(im, 0x073D, {0xA0, 0xB0, 0x31, 0xC3});
    kt_image_put(im, 0x0742, {0x8A, 0x26, 0xAB, 0x31, 0xA0, 0xAC, 0x31, 0xC3});
    // The FM voice load logs DI, DL and the channel byte.
    kt_image_put(im, 0x1B82, kt_nasm("bits 16\norg 0x1B82\n"
                                     "push ax\npush bx\nmov bx,[0x2786]\nmov [bx],di\nmov [bx+2],dl\n"
                                     "mov al,[0x313C]\nmov [bx+3],al\nadd word [0x2786],4\n"
                                     "pop bx\npop ax\nret\n"));
    // The FM effect stop only marks the effect as ended.
    kt_image_put(im, 0x28B0, {0xC6, 0x06, 0xB8, 0x31, 0x00, 0xC3});
    kt_image_put(im, PMD_SILENCE_LIST, kt_pmd_silence_list);
    kt_image_put(im, PMD_SILENCE_LIST_FM_EFFECT, kt_pmd_silence_list_fm_effect);
    // The log pointer is part of the image, so each place() sets it back to A300h. The stub at
    // 1B82h adds 4 bytes a call: DI at +0, DL at +2 and the channel byte at +3. After two calls
    // the pointer reads A308h, which gives the call count as (pointer - A300h) / 4.
    kt_image_put(im, KT_PMD_VOICE_LOG_POINTER, {(uint8_t)KT_PMD_VOICE_LOG, (uint8_t)(KT_PMD_VOICE_LOG >> 8)});
    // The part table: records 0-10.
    for (int n = 0; n < 11; n++) {
        // Records lie back to back, so row n of the table is the first record plus n record sizes,
        // stored low byte first.
        uint16_t rec = (uint16_t)(PMD_PART_RECORDS + PMD_PART_RECORD_SIZE * n);
        kt_image_put(im, (uint16_t)(PMD_PART_TABLE + 2 * n), {(uint8_t)rec, (uint8_t)(rec >> 8)});
    }
    kt_pmd_put_services(im, kt_pmd_services);
    return im;
}

// The install's data in the image: texts, tables and the tail text.
KtImage kt_pmd_install_image() {
    // Starts from the resident image, so the driver routines and service tables are there as well.
    // The texts end in "$", the end mark of the DOS print function 09h.
    KtImage im = kt_pmd_image();
    struct {
        uint16_t off;
        const char* text;
    } texts[] = {
        {0x459E, "NOBOARD$"}, {0x45D7, "BANNER$"}, {0x465A, "LVL ? PORT ?$"}, {0x466B, " END$"},
        {0x4683, "HOW0$"}, {0x4689, "HOW1$"}, {0x468F, "HOW2$"}, {0x46A3, " EFFECTS$"},
        {0x46C2, " A460$"}, {0x46DE, " DELAY=$"}, {0x4702, " PROD=$"}, {0x470A, " NS$"},
        {0x4753, "TAKEN$"}, {0x477C, "SMALL$"}, {0x47A8, "LARGE$"}, {0x483E, " RESIDENT$"},
        {0x486D, " KEYS$"}, {0x489A, "BADOPT$"}, {0x4D50, "SET$"}, {0x4D66, "/$"},
        {0x4D69, "FM=$"}, {0x4D9B, "SSG=$"}, {0x4DB3, "PCM=$"}, {0x4DCB, "RHY=$"},
        {0x4DE3, "RS=$"}, {0x4E0D, "ON$"}, {0x4E12, "OFF$"}, {0x4E1B, "KEYS=$"},
        {0x4E41, "ON$"}, {0x4E48, "OFF$"}, {0x4E51, "STOP=$"}, {0x4E73, "FAST=$"},
        {0x4E95, "FADE=$"}, {0x4EB8, "ON$"}, {0x4EBF, "OFF$"}, {0x4EC8, "CLI=$"},
        {0x4EED, "ON$"}, {0x4EF4, "OFF$"}, {0x4EFD, "PPS=$"}, {0x4F0C, "ON$"},
        {0x4F13, "OFF$"}, {0x4F1C, "DELAY=$"}, {0x4F42, " P=$"}, {0x4F49, "!$"},
        {0x4F4F, "TB=$"},
    };
    for (auto& t : texts) kt_image_put_text(im, t.off, t.text);
    // Three words, low byte first: 4683h, 4689h and 468Fh, the offsets of the texts HOW0, HOW1 and
    // HOW2 above. Moving one of those texts means changing its word here.
    kt_image_put(im, 0x467D, {0x83, 0x46, 0x89, 0x46, 0x8F, 0x46});
    // Level rows: character, IRQ number, vector offset.
    kt_image_put(im, 0x4F70, {'0', 0x03, 0x2C, 0x00, '1', 0x05, 0x34, 0x00,
                              '2', 0x0A, 0x48, 0x00, '3', 0x0C, 0x50, 0x00});
    // The install's options and the resident copy's.
    kt_image_put(im, 0x4F80, {'M', 0xEB, 0x42, 'V', 0xF8, 0x42, 'E', 0x05, 0x43, 'D', 0x12, 0x43,
                              'K', 0x4D, 0x43, 'N', 0x50, 0x43, 0x00});
    // A row is an option letter and a word, low byte first, and 00h ends the table. D, K and N
    // carry the same words as in the install's table.
    kt_image_put(im, 0x4FA8, {'D', 0x12, 0x43, 'K', 0x4D, 0x43, 'N', 0x50, 0x43, 0x00});
    // The explicit length 9 keeps the 00h after the eight characters; a string made from the
    // literal alone would drop it.
    kt_image_put_text(im, 0x4FD8, std::string("PMD TAIL", 9));
    return im;
}

// ---------------------------------------------------------------------------
// Songs.

KtBytes kt_pmd_note(uint8_t octave, uint8_t semitone, uint8_t length) {
    // The octave is the high nibble and the semitone the low one: octave 4, semitone 9, length 24
    // gives 49h 18h. Keep the octave at 0-7, because a first byte of 80h or more is the end byte
    // or a command, and the semitone at 0-11, because 0Fh is the rest.
    return {(uint8_t)(octave << 4 | semitone), length};
}
KtBytes kt_pmd_rest(uint8_t length) { return {0x0F, length}; }

// The operands follow the command byte inline and nothing here checks their number. It must match
// what the command's handler reads, or the part is read out of step from there on.
KtBytes kt_pmd_command(uint8_t command, const KtBytes& operands) {
    KtBytes b = {command};
    b.insert(b.end(), operands.begin(), operands.end());
    return b;
}

// The table runs backwards from command FFh at row 0. Command DAh is row FFh - DAh = 37, so its
// word is at +74.
void kt_pmd_put_command(KtImage& image, uint16_t table, uint8_t command, uint16_t handler) {
    kt_image_put(image, (uint16_t)(table + 2 * (0xFF - command)), {(uint8_t)handler, (uint8_t)(handler >> 8)});
}

// The header is 12 words, 11 parts and the pattern table, which makes 18h bytes; the
// instrument-table word adds 2.
static uint16_t header_size(const KtPmdSong& song) { return song.instruments ? 0x1A : 0x18; }

// Must stay in step with kt_pmd_song, where a missing or empty part takes one byte, the 80h. With
// no instruments, 5 bytes in part 0 and part 1 empty, part 2 is at 18h + 5 + 1 = 1Eh. An n of 11
// gives the offset of the pattern table.
uint16_t kt_pmd_song_part_offset(const KtPmdSong& song, int n) {
    uint16_t at = header_size(song);
    for (int i = 0; i < n; i++)
        at = (uint16_t)(at + (i < (int)song.parts.size() && !song.parts[i].empty() ? song.parts[i].size() : 1));
    return at;
}

// The pattern table is one word per pattern, followed by the patterns themselves, with offsets
// from the song base. With ten empty parts, a 3-byte sequence and two patterns, the table is at
// 18h + 10 + 3 = 25h, the first pattern at 29h and, if that one has 6 bytes, the second at 2Fh.
// The instruments flag must be final as well, since it moves everything by 2. Patterns are copied
// as given, without an added end byte.
KtPmdSong kt_pmd_rhythm_song(const std::vector<KtBytes>& patterns, const KtBytes& sequence, KtPmdSong song) {
    song.parts.resize(11);
    song.parts[10] = sequence;
    uint16_t at = (uint16_t)(kt_pmd_song_part_offset(song, 11) + 2 * patterns.size());
    KtBytes table, body;
    for (const KtBytes& p : patterns) {
        table.push_back((uint8_t)at);
        table.push_back((uint8_t)(at >> 8));
        body.insert(body.end(), p.begin(), p.end());
        at = (uint16_t)(at + p.size());
    }
    table.insert(table.end(), body.begin(), body.end());
    song.rhythm_patterns = table;
    return song;
}

// Header and body grow side by side, with `at` holding the offset the next piece will have. The
// flag byte comes before the song base and is not counted, so offset 18h is index 19h of the
// result. Parts past the eleventh are ignored.
KtBytes kt_pmd_song(const KtPmdSong& song) {
    KtBytes header, body;
    auto word = [](KtBytes& b, uint16_t w) {
        b.push_back((uint8_t)w);
        b.push_back((uint8_t)(w >> 8));
    };
    uint16_t at = header_size(song);
    for (int n = 0; n < 11; n++) {
        word(header, at);
        KtBytes data = n < (int)song.parts.size() && !song.parts[n].empty() ? song.parts[n] : KtBytes{0x80};
        body.insert(body.end(), data.begin(), data.end());
        at = (uint16_t)(at + data.size());
    }
    word(header, at);
    body.insert(body.end(), song.rhythm_patterns.begin(), song.rhythm_patterns.end());
    at = (uint16_t)(at + song.rhythm_patterns.size());
    // Without the flag the instrument table is left out even if it has bytes, matching the shorter
    // header.
    if (song.instruments) {
        word(header, at);
        body.insert(body.end(), song.instrument_table.begin(), song.instrument_table.end());
    }
    KtBytes out = {song.flag};
    out.insert(out.end(), header.begin(), header.end());
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// ---------------------------------------------------------------------------
// OPNA register writes.

static std::vector<KtOpnaWrite> opna_writes;
static std::vector<KtOpnaPortWrite> opna_port_writes;
// The register last selected in each bank. It is kept across recordings and follows only address
// writes made while the observer is attached, so a recording should begin with an address write.
static uint8_t opna_address[2];

// Port bit 2 picks the bank and bit 1 tells data from address: 188h is bank 0 address, 18Eh is
// bank 1 data. An address write only updates the latch; the data write that follows makes the
// register entry. Several data writes after one address each give an entry with that same
// register.
static void observe(uint16_t port, uint8_t value, int64_t ns) {
    opna_port_writes.push_back({port, value, ns});
    int bank = (port >> 2) & 1;
    if (!(port & 2)) {
        opna_address[bank] = value;
        return;
    }
    opna_writes.push_back({bank, opna_address[bank], value, ns});
}

void kt_opna_record() {
    opna_writes.clear();
    opna_port_writes.clear();
    pc98_opna_write_observer = observe;
}
// Both lists stay readable after the stop; the next kt_opna_record clears them.
void kt_opna_stop() { pc98_opna_write_observer = nullptr; }
// A reference to the live list: it grows while recording goes on and empties at the next
// kt_opna_record, so copy it to compare two recordings.
const std::vector<KtOpnaWrite>& kt_opna_writes() { return opna_writes; }
const std::vector<KtOpnaPortWrite>& kt_opna_port_writes() { return opna_port_writes; }

// Values are two lower-case hex digits, as in "28=f0 2:10=80". An entry takes at most 7 characters
// and its end byte, well inside the buffer.
std::string kt_opna_text(const std::vector<KtOpnaWrite>& writes) {
    std::string s;
    char b[16];
    for (const KtOpnaWrite& w : writes) {
        snprintf(b, sizeof b, "%s%02x=%02x", w.bank ? "2:" : "", w.reg, w.value);
        if (!s.empty()) s += ' ';
        s += b;
    }
    return s;
}

// The first flush sends text already buffered to the old stream, so it is not taken for output of
// fn; the second gets the text of fn out before it is read. The test framework allows one capture
// of a stream at a time, so fn must not capture stderr itself.
std::string kt_pmd_stderr(const std::function<void()>& fn) {
    fflush(stderr);
    ::testing::internal::CaptureStderr();
    fn();
    fflush(stderr);
    return ::testing::internal::GetCapturedStderr();
}

std::string kt_pmd_stdout(const std::function<void()>& fn) {
    fflush(stdout);
    ::testing::internal::CaptureStdout();
    fn();
    fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

// A line counts only when a newline comes before it. When a name occurs twice the later value
// wins, and a line without a number after the name is skipped.
std::map<std::string, long long> kt_pmd_values(const std::string& out) {
    std::map<std::string, long long> v;
    size_t at = 0;
    while ((at = out.find("\nV ", at)) != std::string::npos) {
        char name[32];
        long long value;
        if (sscanf(out.c_str() + at, "\nV %31s %lld", name, &value) == 2) v[name] = value;
        // Steps past the newline just matched, or the same line would be found forever.
        at++;
    }
    return v;
}

// ---------------------------------------------------------------------------
// Sample data for the board.

std::string kt_pmd_rhythm_rom() {
    std::string path = kt_temp_dir() + "/kt_rhythm_rom.bin";
    KtBytes rom(8192);
    // As 37 is odd, each block of 256 bytes holds every byte value once and then the pattern
    // repeats: byte 0 is 11, byte 7 is 270 - 256 = 14.
    for (size_t i = 0; i < rom.size(); i++) rom[i] = (uint8_t)(i * 37 + 11);
    FILE* f = fopen(path.c_str(), "wb");
    if (f) {
        fwrite(rom.data(), 1, rom.size(), f);
        fclose(f);
    }
    return path;
}

// Needs at least one byte: for an empty list the stop address would fall one unit before the
// start.
void kt_pmd_adpcm_write(CpuState* cpu, uint16_t unit, const KtBytes& bytes) {
    auto reg = [cpu](uint8_t r, uint8_t v) {
        pc98_out8(cpu, 0x18C, r);
        pc98_out8(cpu, 0x18E, v);
    };
    // The last unit written, inclusive, with a partial unit rounded up: 10 bytes from unit 20h
    // take 3 units and stop at 22h.
    uint16_t stop = (uint16_t)(unit + (bytes.size() + 3) / 4 - 1);
    reg(0x00, 0x01);  // reset
    reg(0x00, 0x60);  // memory write, external memory
    reg(0x01, 0x00);
    reg(0x02, (uint8_t)unit);
    reg(0x03, (uint8_t)(unit >> 8));
    reg(0x04, (uint8_t)stop);
    reg(0x05, (uint8_t)(stop >> 8));
    // The limit address goes to its highest value, so the transfer does not wrap before the stop
    // address.
    reg(0x0C, 0xFF);
    reg(0x0D, 0xFF);
    // Register 08h takes the bytes one after another and the chip advances the address itself, so
    // the start and stop addresses have to be set before this loop.
    for (uint8_t b : bytes) reg(0x08, b);
    reg(0x00, 0x00);
    reg(0x10, 0x80);  // flags cleared
}

// ---------------------------------------------------------------------------
// Fixture.

void KtPmdTest::SetUp() {
    KtProgramTest::SetUp();
    // The driver is not placed yet, which leaves a test room to change `image` before its first
    // place().
    start_machine("opna");
}

// The observer and these settings are globals that outlive the fixture, so they go back to their
// defaults for the next test.
void KtPmdTest::TearDown() {
    kt_opna_stop();
    pc98_opna_busy_reads = 0;
    board_ssg_port_a = 0xFF;
    KtProgramTest::TearDown();
}

void KtPmdTest::place() {
    // Only on the first call. Later the vectors at 50h and 180h hold the driver's own entries, and
    // saving them again would make the "previous" handler the driver itself.
    if (!seg) {
        // 1000h paragraphs are 64 KB, the whole segment, since the stack starts at FFF0h.
        seg = dos_lower_mem_top(0x1000);
        const uint8_t* first32 = image.file.data();
        twin = rt_module_twin(&pmdb2_module, first32);
        rt_module_add(&twin, seg, 0x1000);
        for (int i = 0; i < 2; i++) {
            // A vector is at 4 x its number, offset word first and then segment: 50h is INT 14h,
            // 180h is INT 60h.
            old_board_vector[i] = kt_peek16(*cpu, 0x50 + 2 * i);
            old_int60_vector[i] = kt_peek16(*cpu, 0x180 + 2 * i);
        }
        old_slave_mask = pc98_in8(cpu, 0x0A);
    }
    kt_place_image(*cpu, seg, 0x100, image.file, 0xFFF0, &twin);
    cpu->flags = 0x0002;  // the installation works with interrupts disabled
    // Defaults and the values the board set-up leaves.
    struct {
        uint16_t off;
        uint8_t v;
    } bytes[] = {
        {PMD_OWN_EFFECT_STATE, 0}, {PMD_EFFECT_DRIVER, 0}, {PMD_REQUESTS, 0},
        {PMD_EOI_SPECIFIC, 0x64}, {PMD_MASK_BIT, 0x10}, {PMD_MASK_BIT_INVERTED, 0xEF},
        {PMD_BOARD_FOUND, 1}, {PMD_KEY_CHECKS, 1}, {PMD_FM_VOLUME_DOWN, 0},
        {PMD_SSG_VOLUME_DOWN, 0}, {PMD_ADPCM_VOLUME_DOWN, 0}, {PMD_RHYTHM_VOLUME_DOWN, 0},
        {PMD_FM_EFFECT, 0xFF}, {PMD_FM_EFFECT_ON, 0}, {PMD_KEEP_CLI, 0}, {PMD_ADPCM_EFFECT, 0xFF},
        {PMD_FADE_STOPS, 1}, {PMD_RHYTHM_SECTION, 1}, {PMD_ADPCM_STATE, 0}, {PMD_STOP_KEYS, 0x10},
        {PMD_FAST_KEYS, 0x10}, {PMD_HOOK_BITS, 0}, {PMD_TIMER_B_FAST, 0xFA}, {PMD_BOARD_IRQ, 0x0C},
    };
    // Written after the image is copied, so these values win over image bytes at the same offsets.
    // A test that wants another value sets it after place().
    for (auto& b : bytes) put_byte(b.off, b.v);
    struct {
        uint16_t off, v;
    } words[] = {
        {PMD_PORT_ADDRESS1, 0x0188}, {PMD_PORT_DATA1, 0x018A}, {PMD_PORT_ADDRESS2, 0x018C},
        {PMD_PORT_DATA2, 0x018E}, {PMD_PORT_ADDRESS, 0x0188}, {PMD_PORT_DATA, 0x018A},
        {PMD_EOI_PORT, 0x0008}, {PMD_MASK_PORT, 0x000A}, {PMD_MUSIC_AREA, 0x3B57},
        {PMD_VOICE_AREA, 0x7B56}, {PMD_EFFECT_AREA, 0x9B56}, {PMD_STEP_HOOK, 0},
        {PMD_STEP_HOOK + 2, 0}, {PMD_TICK_HOOK, 0}, {PMD_TICK_HOOK + 2, 0},
        {PMD_WRITE_DELAY, 27}, {PMD_DELAY_TICKS, 83}, {PMD_BOARD_VECTOR, 0x0050},
    };
    for (auto& w : words) put_word(w.off, w.v);
    // The voice area cleared, the effect area's offset words and end byte.
    for (uint32_t i = 0; i < 0x2000; i++) put_byte((uint16_t)(0x7B56 + i), 0);
    // The 128 words fill 100h bytes and each holds 0100h, the offset of the end byte that follows
    // them, so each entry leads to an effect that ends at once. The literal addresses here must
    // agree with the voice and effect area words above.
    for (int i = 0; i < 128; i++) put_word((uint16_t)(0x9B56 + 2 * i), 0x0100);
    put_byte(0x9B56 + 0x100, 0x80);
    // The vectors: the previous ones saved in the header.
    put_word(PMD_OLD_BOARD_VECTOR, old_board_vector[0]);
    put_word(PMD_OLD_BOARD_VECTOR + 2, old_board_vector[1]);
    kt_poke16(*cpu, 0x50, 0x28DC);
    kt_poke16(*cpu, 0x52, seg);
    put_word(PMD_OLD_INT60, old_int60_vector[0]);
    put_word(PMD_OLD_INT60 + 2, old_int60_vector[1]);
    kt_poke16(*cpu, 0x180, 0x0103);
    kt_poke16(*cpu, 0x182, seg);
    // The chip set up as the installation's last step does it.
    EXPECT_TRUE(call(pmd_clear_song_state));
    EXPECT_TRUE(call(pmd_init_chip));
    cpu->dx = 0x07BF;
    EXPECT_TRUE(call(pmd_write_opna));
    // Clears IF again for the calls that follow, whatever flags the calls before it left.
    cpu->flags = 0x0002;
    EXPECT_TRUE(call(pmdb2_09c0));
    EXPECT_TRUE(call(pmd_timer_init));
    // The board's line unmasked: the master's line 7, the slave's line 4; the
    // line's previous mask bit in the chain flag.
    pc98_out8(cpu, 0x02, (uint8_t)(pc98_in8(cpu, 0x02) & 0x7F));
    pc98_out8(cpu, 0x0A, (uint8_t)(pc98_in8(cpu, 0x0A) & 0xEF));
    // Uses the mask saved on the first call; reading the port now would give the bit just cleared.
    put_byte(PMD_CHAIN_FLAG, old_slave_mask & 0x10);
    cpu->sp = 0xFFF0;
    // Reserved bit 1 and IF. Interrupts come on last because the timers already run, and the
    // vectors, masks and stack must be ready for the first one.
    cpu->flags = 0x0202;
}

// Call it after place(), which sets the music area word. That word is the song base, 3B57h, so the
// flag byte goes to 3B56h. The voice area starts at 7B56h, which leaves 4000h bytes for flag and
// song.
void KtPmdTest::put_song(const KtPmdSong& song) {
    KtBytes b = kt_pmd_song(song);
    uint16_t at = (uint16_t)(word_at(PMD_MUSIC_AREA) - 1);
    kt_poke_bytes(*cpu, kt_lin(seg, at), b);
}

void KtPmdTest::int60() { dos_int(cpu, 0x60); }

// The time is turned into CPU cycles, rounded down. With 10000 cycles per ms, 2500000 ns is 25000
// cycles, run as 10000, 10000 and 5000. The scheduler runs after each step, so timer events are
// not held back until the end. The caller's flags are put back afterwards, including a cleared IF.
void KtPmdTest::run_ns(int64_t ns) {
    int64_t cycles = ns * pc98_clock.cycles_per_ms / 1000000;
    int64_t step = pc98_clock.cycles_per_ms;
    uint16_t flags = cpu->flags;
    cpu->flags |= RT_IF;
    for (int64_t done = 0; done < cycles; done += step) {
        cpu->cycles += (uint64_t)(cycles - done < step ? cycles - done : step);
        pc98_run_scheduler(cpu);
    }
    cpu->flags = flags;
}

// ---------------------------------------------------------------------------
// Pitch and voice tables, the test's command bytes, instrument tables.

const uint16_t kt_pmd_fnumbers[12] = {618, 655, 694, 735, 779, 825, 874, 926, 981, 1040, 1101, 1167};

void kt_pmd_put_fm_tables(KtImage& image) {
    for (int s = 0; s < 12; s++)
        kt_image_put(image, (uint16_t)(0x2AD5 + 2 * s), {(uint8_t)kt_pmd_fnumbers[s], (uint8_t)(kt_pmd_fnumbers[s] >> 8)});
    // Carriers in the key-on layout, level masks in the register order.
    kt_image_put(image, 0x2B1D, {0x80, 0x80, 0x80, 0x80, 0xA0, 0xE0, 0xE0, 0xF0});
    // The same carriers in another bit order, indexed by algorithm. Key-on bits 4-7 are slots 1-4,
    // while here each nibble runs from slot 1 at the top through 3 and 2 to slot 4 at the bottom.
    // Algorithm 4 has carriers 2 and 4: A0h above, 33h here. A change to one table needs the
    // matching change in the other.
    kt_image_put(image, 0x2B25, {0x11, 0x11, 0x11, 0x11, 0x33, 0x77, 0x77, 0xFF});
}

// The two portamento commands share byte DAh but sit in separate tables, so each part type reaches
// its own routine. The other four rows go to the same routine in both tables.
void kt_pmd_put_pitch_commands(KtImage& image) {
    kt_pmd_put_command(image, PMD_FM_COMMAND_TABLE, KT_PMD_CMD_FM_PORTAMENTO, 0x11A7);
    kt_pmd_put_command(image, PMD_SSG_COMMAND_TABLE, KT_PMD_CMD_SSG_PORTAMENTO, 0x1212);
    for (uint16_t table : {PMD_FM_COMMAND_TABLE, PMD_SSG_COMMAND_TABLE}) {
        kt_pmd_put_command(image, table, KT_PMD_CMD_TRANSPOSE, 0x146C);
        kt_pmd_put_command(image, table, KT_PMD_CMD_TRANSPOSE_ADD, 0x1471);
        kt_pmd_put_command(image, table, KT_PMD_CMD_DETUNE, 0x13FB);
        kt_pmd_put_command(image, table, KT_PMD_CMD_DETUNE_ADD, 0x1400);
    }
}

// The six rows follow the order of the chip's registers 30h to 80h, with feedback and algorithm
// last: 6 x 4 + 1 = 25 bytes.
KtBytes kt_pmd_voice_block(const KtPmdVoice& v) {
    KtBytes b;
    for (const uint8_t* row : {v.dt_ml, v.tl, v.ks_ar, v.dr, v.sr, v.sl_rr}) b.insert(b.end(), row, row + 4);
    b.push_back(v.fb_alg);
    return b;
}

// Records follow the order of the list, with no sorting, no check for repeated numbers and no end
// mark.
KtBytes kt_pmd_instruments(const std::vector<KtPmdVoice>& voices) {
    KtBytes b;
    for (const KtPmdVoice& v : voices) {
        b.push_back(v.number);
        KtBytes block = kt_pmd_voice_block(v);
        b.insert(b.end(), block.begin(), block.end());
    }
    return b;
}

const uint16_t kt_pmd_ssg_periods[12] = {256, 242, 228, 215, 203, 192, 181, 171, 161, 152, 144, 136};

// Words are low byte first, so 256 is stored as 00h 01h; the other periods fit in the low byte.
void kt_pmd_put_ssg_periods(KtImage& image) {
    for (int s = 0; s < 12; s++)
        kt_image_put(image, (uint16_t)(0x2AED + 2 * s),
                     {(uint8_t)kt_pmd_ssg_periods[s], (uint8_t)(kt_pmd_ssg_periods[s] >> 8)});
}

void kt_pmd_put_loop_commands(KtImage& image) {
    for (uint16_t table : {PMD_FM_COMMAND_TABLE, PMD_SSG_COMMAND_TABLE}) {
        kt_pmd_put_command(image, table, KT_PMD_CMD_LOOP_START, 0x1405);
        kt_pmd_put_command(image, table, KT_PMD_CMD_LOOP_END, 0x141B);
        kt_pmd_put_command(image, table, KT_PMD_CMD_LOOP_EXIT, 0x1447);
        kt_pmd_put_command(image, table, KT_PMD_CMD_LOOP_POINT, 0x1468);
    }
}

// Includes the loop commands, but not the pitch commands. The command bytes of the three sets do
// not overlap, so kt_pmd_put_pitch_commands can be applied to the same image.
void kt_pmd_put_song_commands(KtImage& image) {
    for (uint16_t table : {PMD_FM_COMMAND_TABLE, PMD_SSG_COMMAND_TABLE}) {
        kt_pmd_put_command(image, table, KT_PMD_CMD_VOICE, 0x13A8);
        kt_pmd_put_command(image, table, KT_PMD_CMD_VOLUME, 0x13EB);
        kt_pmd_put_command(image, table, KT_PMD_CMD_TEMPO, 0x13F0);
        kt_pmd_put_command(image, table, KT_PMD_CMD_PAN, 0x1555);
        kt_pmd_put_command(image, table, KT_PMD_CMD_SSG_ENVELOPE, 0x1505);
    }
    kt_pmd_put_loop_commands(image);
}
