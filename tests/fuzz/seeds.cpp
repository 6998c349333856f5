// fuzz-seeds OUT: writes the seed corpora of the fuzz targets into
// OUT/<target>/, made the way the tests make their fixtures: FAT volumes in
// their three containers, nasm-built COM and MZ programs and an EXEPACK file,
// a slot saved by this machine, a recording written by the recorder, ROM
// files of the right and wrong sizes, and small guest programs that use the
// timer, the display, the sound board and DOS.
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "runtime/core/settings.h"
#include "runtime/host/replay.h"
#include "runtime/host/slots.h"
#include "runtime/pc98/pc98.h"
#include "tests/fuzz/fuzz.h"
#include "tests/runtime/dos/dos_programs.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_exepack.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_op.h"
#include "tests/fuzz/diff_fuzz.h"
#include "tests/fuzz/picture_fuzz.h"
#include "tests/support/kt_pmd.h"
#include "translated/ja/jo/jo_continue_rule.h"
#include "tests/fuzz/scene_fuzz.h"
#include "tests/fuzz/song_fuzz.h"
#include "tests/fuzz/stage_fuzz.h"
#include "tests/support/kt_enemy.h"
#include "tests/support/kt_game.h"
#include "tests/support/kt_jo_stage.h"
#include "tests/support/kt_story.h"
#include "translated/ja/enemy1/enemy1.h"
#include "translated/ja/devirer/devirer.h"
#include "translated/ja/magload/magload.h"
#include "translated/modules/storylib/storylib.h"

static std::string out_dir;
static int failures;
// The time the seeds that hold one carry: 1990-01-01 00:00 UTC.
static const int64_t SEED_TIME = 631152000;

static void seed(const char* target, const std::string& name, const KtBytes& bytes) {
    std::string dir = out_dir + "/" + target;
    mkdir(dir.c_str(), 0755);
    kt_write_file(dir + "/seed-" + name, bytes);
}

static KtBytes with_selector(uint8_t selector, const KtBytes& bytes) {
    KtBytes b(1, selector);
    b.insert(b.end(), bytes.begin(), bytes.end());
    return b;
}

static KtBytes nasm(const std::string& source) {
    KtBytes bin;
    std::string err;
    if (!kt_nasm(source, &bin, &err)) {
        fprintf(stdout, "fuzz-seeds: nasm failed: %s\n", err.c_str());
        failures++;
    }
    return bin;
}

static void disk_seeds() {
    KtFat f = kt_fat_make(512, 1, 16, 2, 100);
    kt_fat_add_file(f, 0, "BOOT    COM", kt_bytes("boot"), 2);
    kt_fat_add_file(f, 1, "JO      EXE", kt_pattern(1500, 2), 10);
    kt_fat_dirent(kt_fat_root(f, 2), "GAME       ", 0x10, 20, 0);
    kt_fat_set(f, 20, 0xFFF);
    kt_fat_dirent(kt_fat_cluster(f, 20), "OTHER   DAT", 0x20, 21, 3);
    kt_fat_set(f, 21, 0xFFF);
    seed("disk", "raw", with_selector(2, f.image));
    seed("disk", "hdi", with_selector(0, kt_wrap_hdi(f.image, KtHdi{512, 17, 8, 0, 1, 0, 1})));
    seed("disk", "d88", with_selector(1, kt_wrap_d88(f.image, 512, 8, {3, 1, 2, 4, 5, 6, 7, 8})));
    // The game in a folder three levels down, made by mkfs.fat and mtools.
    KtBytes tools = kt_mkfs(KtMkfs{12, 512, 1, 160, 64}, {{"README.TXT", kt_bytes("readme")},
                                                          {"A/B/C/BOOT.COM", kt_bytes("boot")},
                                                          {"A/B/C/GAMEDATA.CFG", kt_pattern(16, 3)}});
    if (tools.empty()) failures++;
    seed("disk", "mkfs", with_selector(2, tools));
    // A game folder: BOOT.COM and an image beside it.
    KtBytes folder(1, 3);
    auto record = [&](const char* name, const KtBytes& bytes) {
        folder.push_back((uint8_t)strlen(name));
        folder.insert(folder.end(), name, name + strlen(name));
        size_t n = bytes.size() < 0xFFFF ? bytes.size() : 0xFFFF;
        folder.push_back((uint8_t)n);
        folder.push_back((uint8_t)(n >> 8));
        folder.insert(folder.end(), bytes.begin(), bytes.begin() + n);
    };
    record("BOOT.COM", kt_bytes("boot"));
    record("GAMEDATA.CFG", kt_pattern(16, 4));
    seed("disk", "folder", folder);
    KtBytes images(1, 3);
    folder.swap(images);
    record("a.hdm", f.image);
    record("B.HDI", kt_wrap_hdi(f.image, KtHdi{512, 17, 8, 0, 1, 0, 1}));
    seed("disk", "folder-images", folder);
}

static void program_seeds() {
    seed("program", "com", nasm(dos_com_source("seed")));
    seed("program", "mz", nasm(dos_mz_source("seed")));
    seed("program", "mz-maxall", nasm(dos_mz_source("max", "0FFFFh")));
    KtExepack o;
    o.relocations = {{0x40, 0}, {0x10, 0x1000}};
    KtBytes body = kt_pattern(0x300, 7);
    memset(body.data() + 0x100, 0, 0x100);  // a run to pack
    KtBytes packed = kt_exepack(body, o);
    if (packed.empty()) failures++;
    seed("program", "exepack", packed);
}

// Guest programs for the interpreter: each loops so that the run reaches the
// frame limit, through the machine's parts.
static void interp_seeds() {
    const char* const programs[][2] = {
        {"timer", R"(org 100h
    cli
    mov ax, 2508h          ; timer handler
    mov dx, tick
    int 21h
    mov al, 36h            ; PIT channel 0, mode 3
    out 77h, al
    mov ax, 4000
    out 71h, al
    mov al, ah
    out 71h, al
    in al, 02h
    and al, 0FEh           ; unmask IRQ 0
    out 02h, al
    sti
idle: cmp word [count], 100
    jb idle
    mov ax, 4C00h
    int 21h
tick: inc word [cs:count]
    mov al, 20h
    out 00h, al
    iret
count: dw 0
)"},
        {"vsync", R"(org 100h
    mov ax, 250Ah
    mov dx, vsync
    int 21h
    in al, 02h
    and al, 0FBh
    out 02h, al
    sti
    out 64h, al
again:
    cmp byte [seen], 0
    je again
    mov byte [seen], 0
    out 64h, al
    jmp again
vsync: mov byte [cs:seen], 1
    mov al, 20h
    out 00h, al
    iret
seen: db 0
)"},
        {"grcg", R"(org 100h
    mov al, 80h            ; GRCG on, TDW
    out 7Ch, al
    mov al, 0FFh
    out 7Eh, al
    out 7Eh, al
    mov ax, 0A800h
    mov es, ax
    xor di, di
    mov cx, 4000h
    rep stosw
    mov al, 0
    out 7Ch, al
l:  in al, 0A0h
    test al, 20h
    jz l
    jmp l
)"},
        {"opna", R"(org 100h
    mov dx, 188h
    mov al, 29h
    out dx, al
    mov dx, 18Ah
    mov al, 80h
    out dx, al
    mov si, regs
next: lodsw
    cmp ax, 0FFFFh
    je spin
    mov dx, 188h
    out dx, al
    mov dx, 18Ah
    mov al, ah
    out dx, al
    jmp next
spin: mov dx, 188h
    in al, dx
    jmp spin
regs: db 07h, 38h, 08h, 0Fh, 00h, 80h, 01h, 01h
    db 30h, 71h, 40h, 10h, 50h, 1Fh, 60h, 05h, 70h, 02h, 80h, 11h
    db 0B0h, 32h, 0B4h, 0C0h, 0A4h, 22h, 0A0h, 69h, 28h, 0F0h
    db 10h, 3Fh, 11h, 3Fh, 18h, 0DFh
    dw 0FFFFh
)"},
        {"dos", R"(org 100h
    mov ah, 09h
    mov dx, text
    int 21h
    mov ah, 3Ch
    xor cx, cx
    mov dx, name
    int 21h
    jc done
    mov bx, ax
    mov ah, 40h
    mov cx, 5
    mov dx, text
    int 21h
    mov ah, 3Eh
    int 21h
    mov ah, 4Ah
    mov bx, 1000h
    push cs
    pop es
    int 21h
    mov ah, 48h
    mov bx, 10h
    int 21h
done: jmp done
text: db 'kesto$'
name: db 'FUZZ.DAT', 0
)"},
    };
    for (const auto& p : programs) seed("interp", p[0], nasm(p[1]));
}

static void slot_seeds() {
    // The fuzz target's own machine, its sound board set up and run a little.
    fuzz_reset(nullptr, "86");
    state_slots_reset();
    pc98_clock.max_frames = -1;
    const uint8_t regs[][2] = {{0x29, 0x80}, {0x07, 0x38}, {0x08, 0x0F}, {0x00, 0x80}, {0x30, 0x71},
                               {0x40, 0x10}, {0x50, 0x1F}, {0x60, 0x05}, {0x70, 0x02}, {0x80, 0x11},
                               {0xB0, 0x32}, {0xB4, 0xC0}, {0xA4, 0x22}, {0xA0, 0x69}, {0x28, 0xF0},
                               {0x24, 0x10}, {0x25, 0x01}, {0x27, 0x15}, {0x10, 0x3F}, {0x11, 0x3F}};
    for (const auto& r : regs) {
        pc98_out8(&fuzz_cpu, 0x188, r[0]);
        pc98_out8(&fuzz_cpu, 0x18A, r[1]);
    }
    for (int i = 0; i < 3000; i++) pc98_idle_step(&fuzz_cpu);
    // The calendar's base and the save time fixed, so that every build writes
    // the same seed.
    replay_state.clock_base = SEED_TIME;
    state_save_slot(&fuzz_cpu, 1);
    char path[STATE_PATH_SIZE];
    state_slot_path(1, path, sizeof path);
    KtBytes slot = kt_read_file(path);
    if (slot.size() <= sizeof(StateFileHeader)) failures++;
    else {
        int64_t when = SEED_TIME;
        memcpy(slot.data() + offsetof(StateFileHeader, save_time), &when, sizeof when);
    }
    seed("slot", "board", slot);
}

static void replay_seeds() {
    std::string path = fuzz_path("session.rec");
    fuzz_reset(nullptr, nullptr);
    setenv("KESTO_SAVE", path.c_str(), 1);
    settings_reload();
    replay_reset();
    replay_state.clock_base = 1700000000;
    replay_state.stage = 3;
    replay_state.continue_length = 4;
    memcpy(replay_state.continue_file, "\x01\x02\x03\x04", 4);
    for (int i = 0; i < 20; i++) replay_apply_key(10 * i, (uint8_t)(0x1C + i % 4), i % 2 == 0);
    replay_apply_key(205, REPLAY_GOD_CODE, 1);
    replay_save_session(300);
    unsetenv("KESTO_SAVE");
    KtBytes rec = kt_read_file(path);
    if (rec.empty()) failures++;
    seed("replay", "recording", with_selector(0, rec));
    seed("replay", "keys", with_selector(1, kt_bytes("10:1c, 20:3a:5,30:f0:1")));
    seed("replay", "stage", with_selector(2, kt_bytes("4")));
    seed("replay", "enter-at", with_selector(3, kt_bytes("120")));
    replay_reset();
}

static void rom_seeds() {
    seed("rom", "font", with_selector(0, kt_pattern(288768, 8)));
    seed("rom", "font-short", with_selector(0, kt_pattern(1000, 9)));
    seed("rom", "rhythm", with_selector(1, kt_pattern(8192, 10)));
    seed("rom", "rhythm-long", with_selector(1, kt_pattern(9000, 11)));
}

// Pictures from the picture tests' encoder over their busy pictures, which
// use every reference position: both formats, both destinations, the line
// doubling, an offset window.
static void picture_seeds() {
    struct P {
        const char* name;
        bool mag;
        uint8_t dest, ah, mode;
        int width, lines;
        uint16_t x1, y1;
    };
    const P pictures[] = {
        {"mag-vram", true, 0, 0x0F, 0, 64, 40, 0, 0},      {"mag-buffers", true, 1, 0x0F, 0, 40, 24, 16, 3},
        {"mag-planes", true, 0, 0x0A, 0, 32, 30, 80, 37},  {"mag-doubling", true, 1, 0x0F, 1, 40, 30, 0, 0},
        {"mag-wide", true, 0, 0x0F, 0, 640, 24, 0, 0},     {"mgx-vram", false, 0, 0, 0, 64, 40, 0, 0},
        {"mgx-buffers", false, 1, 0, 0, 40, 24, 16, 3},    {"mgx-doubling", false, 0, 0, 1, 40, 30, 8, 8},
    };
    for (const P& p : pictures) {
        KtPicOptions o = fuzz_picture_options(p.mag ? &magload_layout : &mgxload_layout);
        o.mag = p.mag;
        o.mode = p.mode;
        o.x1 = p.x1;
        o.y1 = p.y1;
        o.x2 = (uint16_t)(p.x1 + p.width - 1);
        o.y2 = (uint16_t)(p.y1 + p.lines - 1);
        KtPicEncoded e = kt_pic_encode(picrig::rig_busy_picture(p.width, p.lines, 3), o);
        KtBytes b = {(uint8_t)((p.mag ? 0 : 1) | p.dest << 1), p.ah};
        b.insert(b.end(), e.file.begin(), e.file.end());
        seed("picture", p.name, b);
    }
}

// Songs from the song builder in the driver's byte code: notes and rests on
// FM and SSG parts, voice, volume, tempo, pan and envelope commands, a loop,
// the rhythm part; with a voice file of 32-byte voice records.
static void song_seeds() {
    auto cat = [](std::vector<KtBytes> parts) {
        KtBytes b;
        for (const KtBytes& p : parts) b.insert(b.end(), p.begin(), p.end());
        return b;
    };
    KtBytes voices;
    for (uint8_t n = 0; n < 4; n++) {
        KtPmdVoice v;
        v.number = n;
        v.fb_alg = (uint8_t)(n << 3 | (n + 4));
        KtBytes b = kt_pmd_voice_block(v);
        b.resize(32, 0);
        voices.insert(voices.end(), b.begin(), b.end());
    }
    KtBytes fm = cat({kt_pmd_command(KT_PMD_CMD_VOICE, {1}), kt_pmd_command(KT_PMD_CMD_VOLUME, {100}),
                      kt_pmd_command(KT_PMD_CMD_PAN, {3}), kt_pmd_note(4, 0, 12), kt_pmd_note(4, 4, 12),
                      kt_pmd_rest(6), kt_pmd_note(4, 7, 24), {0x80}});
    KtBytes ssg = cat({kt_pmd_command(KT_PMD_CMD_SSG_ENVELOPE, {2, 0, 1, 1}), kt_pmd_note(5, 2, 8),
                       kt_pmd_command(KT_PMD_CMD_DETUNE, {4, 0}), kt_pmd_note(5, 9, 8), {0x80}});
    KtBytes looped = cat({kt_pmd_command(KT_PMD_CMD_LOOP_POINT), kt_pmd_command(KT_PMD_CMD_TEMPO, {0xD0}),
                          kt_pmd_note(3, 5, 6), kt_pmd_command(KT_PMD_CMD_TRANSPOSE, {2}),
                          kt_pmd_note(3, 5, 6), {0x80}});
    struct S {
        std::string name;
        KtPmdSong song;
    };
    KtPmdSong one;
    one.flag = 1;
    one.parts = {fm};
    KtPmdSong all;
    all.parts = {fm, fm, fm, looped, looped, fm, ssg, ssg, ssg};
    KtPmdSong inst;
    inst.flag = 1;
    inst.parts = {fm, looped};
    inst.instruments = true;
    {
        std::vector<KtPmdVoice> v(2);
        v[0].number = 1;
        v[1].number = 2;
        inst.instrument_table = kt_pmd_instruments(v);
    }
    KtPmdSong rhythm = kt_pmd_rhythm_song({{0x81, 12, 0x82, 12, 0xFF}}, {0x00, 0x00, 0xFF}, all);
    // Every command byte (FFh down to C4h) in every part kind's data, each
    // with three operand bytes and a note after it.
    std::vector<S> songs = {{"fm", one}, {"all-parts", all}, {"instruments", inst}, {"rhythm", rhythm}};
    for (uint8_t operand : {0x01, 0x40}) {
        KtBytes every;
        for (int c = 0xFF; c >= 0xC4; c--) {
            every.insert(every.end(), {(uint8_t)c, operand, 0x01, 0x01});
            KtBytes note = kt_pmd_note(4, c % 12, 3);
            every.insert(every.end(), note.begin(), note.end());
        }
        every.push_back(0x80);
        KtPmdSong parts;
        parts.parts.assign(10, every);
        KtPmdSong song = kt_pmd_rhythm_song({every}, {0x00, 0x00, 0xFF}, parts);
        songs.push_back({operand == 1 ? "every-command" : "every-command-40", song});
    }
    // Each command byte alone in every part kind's data (the ten parts and
    // the rhythm patterns), three times with other operands, each time
    // before a note: a command that leaves its part or jumps does not hide
    // the others.
    for (int c = 0xFF; c >= 0xC4; c--) {
        KtBytes part;
        for (const KtBytes& operands :
             {KtBytes{0x02, 0x01, 0x00}, KtBytes{0x40, 0x03, 0x02}, KtBytes{0x03, 0x05, 0x84}}) {
            part.push_back((uint8_t)c);
            part.insert(part.end(), operands.begin(), operands.end());
            KtBytes note = kt_pmd_note(4, (uint8_t)((c + operands[0]) % 12), 6);
            part.insert(part.end(), note.begin(), note.end());
        }
        part.push_back(0x80);
        KtPmdSong parts;
        parts.parts.assign(10, part);
        char name[24];
        snprintf(name, sizeof name, "command-%02X", c);
        songs.push_back({name, kt_pmd_rhythm_song({part}, {0x00, 0x00, 0xFF}, parts)});
    }
    std::vector<KtPmdSong> modulations;
    // The modulations of each part kind under the bytes that the target's
    // command tables give their handlers: the LFO in each waveform, with and
    // without a delay, on the pitch and the volume, swept, stepping per note
    // and per tick, across notes; the hardware LFO; the SSG envelopes in
    // both forms per note and per tick; portamento and ties; each over long
    // notes.
    {
        const KtImage image = fuzz_song_image();
        const uint16_t tables[3] = {PMD_FM_COMMAND_TABLE, PMD_SSG_COMMAND_TABLE, PMD_ADPCM_COMMAND_TABLE};
        const char* const kinds[3] = {"fm", "ssg", "adpcm"};
        for (int k = 0; k < 3; k++) {
            auto cmd = [&](uint16_t handler, const KtBytes& operands) {
                uint8_t c = fuzz_song_command(image, tables[k], handler);
                return c ? kt_pmd_command(c, operands) : KtBytes{};
            };
            std::vector<KtBytes> steps = {cmd(0x13F0, {0xF4}), cmd(0x13A8, {1}), cmd(0x13EB, {k == 0 ? (uint8_t)110 : (uint8_t)12}),
                                          cmd(0x0FA3, {1}), cmd(0x0FB7, {2, 4, 6, 0x5A, 3}), kt_pmd_note(4, 0, 24),
                                          cmd(0x0FA3, {0}), cmd(0x1505, {2, 1, 1, 2}), kt_pmd_note(4, 2, 20),
                                          cmd(0x12E5, {0x0B, 0x33}), cmd(0x129D, {0x77}), kt_pmd_note(4, 4, 12)};
            for (uint8_t w = 0; w < 4; w++) {
                steps.push_back(cmd(0x0FB2, {w}));
                steps.push_back(cmd(0x0F96, {(uint8_t)(w & 1)}));
                steps.push_back(cmd(0x0F8B, {(uint8_t)(w >> 1)}));
                steps.push_back(cmd(0x14D3, {(uint8_t)(w & 1 ? 0 : 3), 1, (uint8_t)(3 + 4 * w), 6}));
                steps.push_back(cmd(0x117F, {2, (uint8_t)(w & 2 ? 0xFF : 1)}));
                steps.push_back(cmd(0x14F2, {(uint8_t)(1 + w + (w == 3 ? 3 : 0))}));
                steps.push_back(kt_pmd_note(4, (uint8_t)(5 + w), 20));
                steps.push_back(cmd(0x13F5, {}));
                steps.push_back(kt_pmd_note(4, (uint8_t)(5 + w), 12));
                steps.push_back(cmd(k == 1 ? 0x1212 : 0x11A7, {kt_pmd_note(4, 1, 1)[0], kt_pmd_note(5, 1, 1)[0], 30}));
            }
            steps.push_back(cmd(0x14F2, {0}));
            steps.push_back(kt_pmd_note(3, 9, 12));
            steps.push_back({0x80});
            KtBytes part;
            for (const KtBytes& b : steps) part.insert(part.end(), b.begin(), b.end());
            KtPmdSong song;
            song.parts.assign(10, KtBytes{0x80});
            for (int p : k == 0 ? std::vector<int>{0, 3, 5} : k == 1 ? std::vector<int>{6, 8} : std::vector<int>{9})
                song.parts[(size_t)p] = part;
            songs.push_back({std::string("modulation-") + kinds[k], song});
            modulations.push_back(song);
        }
    }
    // The rhythm sequence back at its loop point: a pattern and the
    // sequence's end in turn; the loop with only empty patterns, and the
    // loop with no pattern at all (both end at the read bound in the
    // sequence).
    {
        const KtImage image = fuzz_song_image();
        const uint8_t lp = fuzz_song_command(image, PMD_RHYTHM_COMMAND_TABLE, 0x1468);
        if (lp) {
            KtPmdSong parts;
            parts.parts.assign(10, KtBytes{0x80});
            parts.parts[0] = looped;
            songs.push_back({"rhythm-loop", kt_pmd_rhythm_song({{0x81, 6, 0x00, 3, 0x82, 6, 0xFF}, {0xFF}}, {lp, 0x00, 0x01, 0x80}, parts)});
            songs.push_back({"rhythm-loop-empty", kt_pmd_rhythm_song({{0xFF}}, {lp, 0x00, 0x80}, parts)});
            songs.push_back({"rhythm-loop-bare", kt_pmd_rhythm_song({{0xFF}}, {lp, 0x80}, parts)});
            // The bound met at an empty pattern's end (the reads past the
            // loop point alternate between it and the sequence's end).
            songs.push_back({"rhythm-loop-pattern", kt_pmd_rhythm_song({{0xFF}}, {0x00, lp, 0x00, 0x80}, parts)});
        }
    }
    for (const S& x : songs) {
        KtBytes b = kt_pmd_song(x.song);
        KtBytes in = {(uint8_t)b.size(), (uint8_t)(b.size() >> 8)};
        in.insert(in.end(), b.begin(), b.end());
        in.insert(in.end(), voices.begin(), voices.end());
        seed("song", x.name, with_selector(0, in));
    }
    // Songs with calls of the drivers' services while they play (selector 80h
    // + 3k): the song, the voice file and FM effect data, then the calls.
    // The FM effect data: the offsets of effects 0 and 1, then their FM byte
    // code.
    KtBytes fm_effects = {4, 0, (uint8_t)(4 + fm.size()), 0};
    fm_effects.insert(fm_effects.end(), fm.begin(), fm.end());
    fm_effects.insert(fm_effects.end(), looped.begin(), looped.end());
    // The memo texts of a song: the trailer that the header's word 18h
    // points past (the memo table's offset, the version byte and FEh), the
    // table and its two texts; the instrument table after the trailer.
    KtBytes memo = kt_pmd_song(inst);
    {
        auto rel = [&](size_t at) { return (uint16_t)(at - 1); };  // offsets from the song base
        auto put_word = [&](size_t at, uint16_t w) { memo[at] = (uint8_t)w, memo[at + 1] = (uint8_t)(w >> 8); };
        size_t t0 = memo.size();
        for (const char* t : {"MEMO ONE", "SECOND TEXT"}) memo.insert(memo.end(), t, t + strlen(t) + 1);
        size_t t1 = t0 + strlen("MEMO ONE") + 1, table = memo.size();
        memo.insert(memo.end(), {(uint8_t)rel(t0), (uint8_t)(rel(t0) >> 8), (uint8_t)rel(t1), (uint8_t)(rel(t1) >> 8), 0, 0});
        size_t trailer = memo.size();
        memo.insert(memo.end(), {(uint8_t)rel(table), (uint8_t)(rel(table) >> 8), 0x48, 0xFE});
        memo.insert(memo.end(), inst.instrument_table.begin(), inst.instrument_table.end());
        put_word(1 + 0x18, (uint16_t)(rel(trailer) + 4));
    }
    struct Call {
        uint8_t wait, vector;
        uint16_t ax, bx, cx, dx;
        Call(uint8_t w, uint8_t v, uint16_t a, uint16_t b = 0, uint16_t c = 0, uint16_t d = 0)
            : wait(w), vector(v), ax(a), bx(b), cx(c), dx(d) {}
    };
    enum : uint8_t { INT60 = 0, INT64 = 1, INT63 = 2 };
    auto with_calls = [&](const KtBytes& song, const std::vector<Call>& calls) {
        KtBytes in;
        for (const KtBytes* part : {&song, (const KtBytes*)&voices, (const KtBytes*)&fm_effects}) {
            in.push_back((uint8_t)part->size());
            in.push_back((uint8_t)(part->size() >> 8));
            in.insert(in.end(), part->begin(), part->end());
        }
        for (const Call& c : calls)
            in.insert(in.end(), {c.wait, c.vector, (uint8_t)c.ax, (uint8_t)(c.ax >> 8), (uint8_t)c.bx, (uint8_t)(c.bx >> 8),
                                 (uint8_t)c.cx, (uint8_t)(c.cx >> 8), (uint8_t)c.dx, (uint8_t)(c.dx >> 8)});
        return with_selector(0x81, in);
    };
    const KtBytes all_parts = kt_pmd_song(rhythm), every = kt_pmd_song(songs[4].song);
    // The queries, the fade, pause and resume, the skip, a stop and a start.
    seed("song", "calls-services",
         with_calls(all_parts, {{10, INT60, 0x0500}, {10, INT60, 0x0600}, {10, INT60, 0x0700}, {10, INT60, 0x0800},
                                {10, INT60, 0x0900}, {10, INT60, 0x0A00}, {10, INT60, 0x0B00}, {10, INT60, 0x0E00},
                                {10, INT60, 0x1000}, {10, INT60, 0x1600}, {10, INT60, 0x1A00}, {60, INT60, 0x1B00},
                                {20, INT60, 0x1D03}, {20, INT60, 0x0214}, {90, INT60, 0x0100}, {20, INT60, 0x0000}}));
    seed("song", "calls-states",
         with_calls(every, {{10, INT60, 0x1100}, {10, INT60, 0x1200}, {10, INT60, 0x1500}, {10, INT60, 0x1700},
                            {10, INT60, 0x1801}, {10, INT60, 0x1700}, {10, INT60, 0x1940}, {10, INT60, 0x02F0},
                            {40, INT60, 0x0800}, {10, INT60, 0x1A00}, {10, INT60, 0x1A00}, {40, INT60, 0x1B00},
                            {10, INT60, 0x1B00}, {10, INT60, 0x1D40}, {10, INT60, 0x1D01}, {10, INT60, 0x1F00}}));
    // Every part masked, some given back, the rhythm section both ways.
    {
        std::vector<Call> masks;
        for (uint16_t n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}) masks.push_back({8, INT60, (uint16_t)(0x1E00 | n)});
        for (uint16_t n : {0x80, 0x83, 0x86, 0x8B}) masks.push_back({30, INT60, (uint16_t)(0x1E00 | n)});
        seed("song", "calls-masks", with_calls(all_parts, masks));
        std::vector<Call> again;
        for (uint16_t n : {0x89, 0x09, 0x89, 0x80, 0x00, 0x00, 0x80, 0x80, 0x10, 0x1A, 0x08, 0x88, 0x0B, 0x8B, 0x05, 0x85})
            again.push_back({12, INT60, (uint16_t)(0x1E00 | n)});
        seed("song", "calls-masks-again", with_calls(every, again));
    }
    // The driver's own effects and those through the effect driver, the
    // ADPCM effect, the FM effect replaced and stopped.
    seed("song", "calls-effects",
         with_calls(all_parts, {{10, INT60, 0x0300}, {30, INT60, 0x0301}, {30, INT60, 0x0302}, {30, INT60, 0x0400},
                                {10, INT60, 0x1801}, {10, INT60, 0x0381}, {30, INT60, 0x0382}, {30, INT60, 0x0400},
                                {10, INT60, 0x0C01, 0, 0x03C0, 0x2000}, {60, INT60, 0x0D00}, {60, INT60, 0x0D01},
                                {60, INT60, 0x0F00}, {10, INT64, 0x0100}, {30, INT64, 0x0101}, {30, INT64, 0x0000},
                                {10, INT60, 0x0C02, 0, 0x0140, 0x0800}}));
    // The ADPCM effect over an ADPCM part that keeps playing (short notes
    // and rests in a loop): the part goes on silent under the effect while
    // it sounds, and takes its notes back at the effect's end flag; a slow
    // effect, a fast one, one replacing another, the part masked and given
    // back meanwhile.
    {
        KtPmdSong song;
        song.parts.assign(11, KtBytes{0x80});
        song.parts[0] = looped;
        // The ADPCM part's command bytes as the target's ADPCM table names
        // the loop point (1468h) and the volume (13EBh).
        const KtImage image = fuzz_song_image();
        KtBytes part;
        for (uint16_t h : {0x1468, 0x13EB}) {
            uint8_t c = fuzz_song_command(image, PMD_ADPCM_COMMAND_TABLE, h);
            if (c) part = cat({part, kt_pmd_command(c, h == 0x13EB ? KtBytes{200} : KtBytes{})});
        }
        song.parts[9] = cat({part, kt_pmd_note(4, 0, 2), kt_pmd_rest(1), kt_pmd_note(4, 5, 3), kt_pmd_note(5, 2, 2), {0x80}});
        seed("song", "calls-adpcm-effect",
             with_calls(kt_pmd_song(song),
                        {{10, INT60, 0x0C01, 0, 0x03C0, 0x0080}, {120, INT60, 0x0800}, {120, INT60, 0x0800},
                         {10, INT60, 0x0C02, 0, 0x0240, 0x6000}, {60, INT60, 0x0800}, {10, INT60, 0x0C03, 0, 0x01FF, 0x0100},
                         {20, INT60, 0x0C00, 0, 0x0340, 0x0200}, {30, INT60, 0x1E09}, {60, INT60, 0x0800},
                         {10, INT60, 0x1E89}, {30, INT60, 0x0C01, 0, 0x0280, 0x1000}, {120, INT60, 0x0800}}));
    }
    // The PCM driver's linked starts while the song plays (its parts masked
    // and given back), a second start while one plays, a start alone.
    seed("song", "calls-pcm",
         with_calls(all_parts, {{10, INT63, 0x0371, 0, 0x0200}, {40, INT63, 0x0340, 2, 0x0300}, {200, INT63, 0x0171, 0, 0x0100},
                                {100, INT63, 0x0000}, {10, INT63, 0x0371, 1, 0x0400}, {20, INT63, 0x0200},
                                {20, INT63, 0x0371, 0, 0x0100, 0x0100}}));
    // The modulation songs played for nine seconds (calls that only ask for
    // the fade level).
    for (size_t k = 0; k < modulations.size(); k++)
        seed("song", "calls-modulation-" + std::to_string(k),
             with_calls(kt_pmd_song(modulations[k]), std::vector<Call>(16, Call(255, INT60, 0x0800))));
    // The memo texts and the skip to a bar of a song that has them.
    seed("song", "calls-memo",
         with_calls(memo, {{10, INT60, 0x1C00}, {10, INT60, 0x1C01}, {10, INT60, 0x1C02}, {10, INT60, 0x1CFF},
                           {10, INT60, 0x1D02}, {10, INT60, 0x1D00}, {10, INT60, 0x1DC8}}));
    // Effect files: four records (offset from the data, length, rate,
    // attenuation) over a square wave and a ramp after them.
    KtBytes effects = {4};
    const uint8_t records[4][6] = {{24, 0, 0x40, 0, 0x40, 0x00},
                                   {24, 0, 0x80, 0, 0x30, 0x04},
                                   {0x98, 0, 0x60, 0, 0x20, 0x00},
                                   {0x98, 0, 0x01, 0, 0xF8, 0x0F}};
    for (const auto& r : records) effects.insert(effects.end(), r, r + 6);
    for (int i = 0; i < 0x80; i++) effects.push_back((uint8_t)(i & 1 ? 0xF0 : 0x0F));
    for (int i = 0; i < 0x60; i++) effects.push_back((uint8_t)(i * 0x11 / 6));
    seed("song", "effects", with_selector(1, effects));
    // PCM samples: alone and linked to the music driver.
    for (uint8_t linked : {0, 1}) {
        KtBytes pcm = {0x71, 0x00, 0x00, 0x02};
        for (int i = 0; i < 0x200; i++) pcm.push_back((uint8_t)(i & 2 ? 0xF7 : 0x7F));
        seed("song", linked ? "pcm-linked" : "pcm", with_selector(linked ? 0x80 : 2, pcm));
    }
}

// Continue files: the record of each stage from the rule over the target's
// reference record, one turned byte, short and long files; the records and
// the turned one also with the game's save after the read; packed files;
// no file at all.
static void continue_seeds() {
    uint8_t reference[JO_CONTINUE_SIZE];
    for (int i = 0; i < JO_CONTINUE_SIZE; i++) reference[i] = (uint8_t)(0x35 + 29 * i);
    for (int stage = 0; stage < JO_STAGE_COUNT; stage++) {
        uint8_t record[JO_CONTINUE_SIZE];
        replay_continue_record(reference, stage, record);
        KtBytes b = {(uint8_t)((stage * 3) % 10)};
        b.insert(b.end(), record, record + JO_CONTINUE_SIZE);
        seed("continue", "stage-" + std::to_string(stage), b);
        // Without the stage select, with the game's save after the read.
        KtBytes saved = b;
        saved[0] = 0xC0;
        seed("continue", "saved-stage-" + std::to_string(stage), saved);
        if (stage == 4) {
            b[6] ^= 0x10;
            seed("continue", "turned", b);
            KtBytes saved = b;
            saved[0] = 0xC0;
            seed("continue", "saved-turned", saved);
            b.resize(9);
            seed("continue", "short", b);
            b.resize(40, 0x5A);
            b[0] = 0x80;
            seed("continue", "long-no-select", b);
        }
    }
    // The packed form ("LZ" 1Ah, lengths, the LZSS stream), which the
    // program's loader unpacks: a record alone; one with a copy of the zero
    // ring and a copy that overlaps its own output, longer than the 18 bytes
    // the reader takes, so that the unpacking stops at that limit inside a
    // copy and inside a literal; the stream cut short; the header cut inside
    // its lengths; a packed stage select and a packed record before the save.
    {
        uint8_t record[JO_CONTINUE_SIZE];
        replay_continue_record(reference, 6, record);
        const KtBytes plain(record, record + JO_CONTINUE_SIZE);
        KtBytes runs = plain;
        runs.insert(runs.end(), 6, 0x00);
        runs.insert(runs.end(), {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0x33});
        KtBytes long_literal = plain;
        for (int i = 0; i < 12; i++) long_literal.push_back((uint8_t)(0x91 + 7 * i));
        KtLzssWriter copy_at_limit;  // the record's 16 literals, then a copy of 10 across the limit
        for (uint8_t c : plain) copy_at_limit.literal(c);
        copy_at_limit.ref(0x0FEE, 10);
        struct P {
            const char* name;
            uint8_t select;
            KtBytes file;
        };
        const P packed[] = {
            {"packed", 0x86, kt_lzss_pack(plain)},
            {"packed-runs", 0x86, kt_lzss_pack(runs)},
            {"packed-long-literals", 0x80, kt_lzss_pack(long_literal)},
            {"packed-copy-at-limit", 0x80, kt_lzss_file(copy_at_limit.stream, 26)},
            {"packed-cut", 0x86, [&] {
                 KtBytes f = kt_lzss_pack(runs);
                 f.resize(f.size() - 5);
                 return f;
             }()},
            {"packed-header-cut", 0x80, KtBytes{'L', 'Z', 0x1A, 0x10}},
            {"packed-signature-only", 0x80, KtBytes{'L', 'Z'}},
            {"packed-select", 3, kt_lzss_pack(plain)},
            {"packed-saved", 0xC0, kt_lzss_pack(runs)},
            {"no-file", 0xA0, KtBytes{}},
        };
        for (const P& p : packed) {
            KtBytes b = {p.select};
            b.insert(b.end(), p.file.begin(), p.file.end());
            seed("continue", p.name, b);
        }
    }
}

// Scene scripts as the whole scene test writes them: every command with a
// picture, a cel file and a record, as scene 0's script and as each other
// scene's; a picture and the closing alone; text and waits; a picture, then
// a near call to the sprite scroll, the text roll or the plane roll; the
// framed picture; cel channels with their scripts; the text roll over a text
// the script puts in place; the sprite scroll from its gliding cel's frame.
// The picture from the
// picture encoder, the cel file another.
static void scene_seeds() {
    auto w = [](uint16_t v) { return KtBytes{(uint8_t)v, (uint8_t)(v >> 8)}; };
    auto str = [](const char* t) {
        KtBytes b(t, t + strlen(t));
        b.push_back(0);
        return b;
    };
    auto cat = [](const std::vector<KtBytes>& parts) {
        KtBytes b;
        for (const KtBytes& p : parts) b.insert(b.end(), p.begin(), p.end());
        return b;
    };
    const uint16_t x1 = 320, y1 = 40, width = 8, lines = 16, pal = VORADA_PALETTE;
    KtPicOptions o = fuzz_picture_options(&magload_layout);
    o.x1 = x1;
    o.y1 = y1;
    o.x2 = (uint16_t)(x1 + 8 * width - 1);
    o.y2 = (uint16_t)(y1 + lines - 1);
    KtPicPixels pic = kt_pixels(8 * width, lines, [](int x, int y) { return (uint8_t)((x / 2 + y * 3) % 15 + 1); });
    KtBytes mag = kt_pic_encode(pic, o).file;
    o.x1 = 0;
    o.y1 = 0;
    o.x2 = 31;
    o.y2 = 7;
    KtBytes cel = kt_pic_encode(picrig::rig_busy_picture(32, 8, 5), o).file;
    const KtBytes every = cat({
        {0x07}, str("P1.MAG"), w(0xFFFF), w(0xFFFF), w(pal),
        {0x03, 0x0C}, {0x04}, w(80 * 300 + 8), {0x41, 0x88, 0x9F},
        {0x05, 0x02},
        {0x06}, w(80 * 360), w(10), w(16), {0x03},
        {0x0F}, w(0x1F00), {0x01}, w(0x1234),
        {0x10}, str("ONE"), str("TWO"),
        {0x11}, str("P1.MAG"), w(8), w(10), {0x05},
        {0x12}, w(0x0005), w(pal), {0x19, 0x05}, w(pal),
        {0x09, 0x05}, w(0x0F00), {0x0A, 0x05},
        {0x0C}, w(pal), {0x0B}, w(pal), {0x0D},
        {0x0E}, str("C1.CEL"), {0x14, 0x07}, {0x15, 0x01, 0x02},
        {0x16}, {0x17}, {0x18}, w(5), {0x1A},
        {0x01}, w(0), w(80 * 200), w(4), w(8), w(1), {0x02},
        {0x13}, w(FUZZ_SCENE_RET), {0x00},
    });
    const KtBytes picture = cat({{0x07}, str("P1.MAG"), w(0xFFFF), w(0xFFFF), w(pal), {0x0C}, w(pal), {0x00}});
    // Two cel channels (0Fh: state, countdown, script) over the cel bank,
    // their scripts after the script's end (cels with countdowns, a jump
    // back), run by a wait of 60 frames; scene 0's script, whose place the
    // scripts' offsets name.
    KtBytes channels;
    {
        auto channels_at = [&](uint16_t first, uint16_t second) {
            return cat({{0x07}, str("P1.MAG"), w(0xFFFF), w(0xFFFF), w(pal), {0x0E}, str("C1.CEL"),
                        {0x0F}, w(VORADA_CEL_CHANNELS), {0x01}, w(first),
                        {0x0F}, w(VORADA_CEL_CHANNELS + 4), {0x01}, w(second), {0x05, 60}, {0x00}});
        };
        const uint16_t first = (uint16_t)(FUZZ_SCENE_SCRIPT + channels_at(0, 0).size()), second = (uint16_t)(first + 7);
        channels = cat({channels_at(first, second), {0x00, 0x02, 0x01, 0x03, 0xFF}, w(first), {0x01, 0x05, 0x00, 0x01, 0xFF},
                        w(second)});
    }
    // The framed picture (08h, the operands of 07h), then the plain one.
    const KtBytes framed = cat({{0x08}, str("P1.MAG"), w(0xFFFF), w(0xFFFF), w(pal), {0x08}, str("P1.MAG"), w(16),
                                w(8), w(pal), {0x07}, str("P1.MAG"), w(0xFFFF), w(0xFFFF), w(pal), {0x00}});
    const KtBytes text = cat({{0x04}, w(80 * 300 + 8), {0x41, 0x88, 0x9F}, {0x10}, str("ONE"), str("TWO"),
                              {0x18}, w(5), {0x16}, {0x0E}, str("C1.CEL"), {0x11}, str("C1.CEL"), w(8), w(10),
                              {0x05}, {0x00}});
    auto calling = [&](uint16_t routine) {
        return cat({{0x07}, str("P1.MAG"), w(0xFFFF), w(0xFFFF), w(pal), {0x0E}, str("C1.CEL"), {0x13}, w(routine),
                    {0x00}});
    };
    const KtBytes sprite = calling(0x0140), text_roll = calling(0x03CA), plane_roll = calling(0x0406);
    // The sprite scroll entered behind its set-up (its fade test, AL the
    // call's operand byte) with its frame count put at 149 by command 0Fh:
    // the gliding cel's frames, which the scroll reaches only past the
    // target's frame limit from its start.
    const KtBytes glide = cat({{0x0F}, w(0x03BE), {149}, w(0), calling(0x0203)});
    // The text roll over a text of its own: command 0Fh puts a word at its
    // operand + 2 (the byte at + 1 made 0), so the text's words are put from
    // the last down, each step's word over the one before's 0; a double-byte
    // and a one-byte character, two lines.
    KtBytes rolled_text;
    {
        const uint8_t t[8] = {0x82, 0xA0, 'K', 0x0D, 'E', 0x0D, 0x00, 0x00};
        for (int k = 6; k >= 0; k -= 2)
            rolled_text = cat({rolled_text, {0x0F}, w((uint16_t)(VORADA_TEXT_ROLL_FIRST + k - 2)), {0x00},
                               w((uint16_t)(t[k] | t[k + 1] << 8))});
        rolled_text = cat({rolled_text, text_roll});
    }
    const struct {
        const char* name;
        const KtBytes& script;
        int scene;
    } scripts[] = {{"every-command", every, 0},          {"picture", picture, 0},
                   {"text-and-cels", text, 0},           {"every-command-scene-1", every, 1},
                   {"every-command-scene-2", every, 2},  {"every-command-scene-3", every, 3},
                   {"every-command-scene-4", every, 4},  {"every-command-scene-5", every, 5},
                   {"every-command-scene-6", every, 6},  {"sprite-scroll", sprite, 0},
                   {"text-roll", text_roll, 0},          {"plane-roll", plane_roll, 0},
                   {"picture-framed", framed, 0},        {"picture-framed-scene-3", framed, 3},
                   {"cel-channels", channels, 0},        {"text-roll-text", rolled_text, 0},
                   {"sprite-scroll-glide", glide, 0}};
    for (int build = 0; build < 2; build++)
    for (const auto& x : scripts) {
        KtBytes b = {(uint8_t)(build | x.scene << 1)};
        KtBytes n = w((uint16_t)x.script.size());
        b.insert(b.end(), n.begin(), n.end());
        b.insert(b.end(), x.script.begin(), x.script.end());
        KtBytes m = w((uint16_t)mag.size());
        b.insert(b.end(), m.begin(), m.end());
        b.insert(b.end(), mag.begin(), mag.end());
        b.insert(b.end(), cel.begin(), cel.end());
        seed("scene", std::string(build ? "en-" : "ja-") + x.name, b);
    }
}

// Stages inside the main program (the stage target's input: stage and
// build, overlay, map, story, doors, keys): every stage of both builds
// with the synthetic game's overlay (its real code) and map and its own
// story, under key scripts that differ from stage to stage; the first stage
// also with doors on the floor line, and with overlays from the enemy image
// builder whose behaviour table names the first stage's own routines and
// the library's, type descriptors, directions, the attached parts' places
// and a schedule of two sections the walk reaches (one with walkers only).
// The keys of a key script s over `frames` frames: right held (with bit 6
// let go one stretch of 64 frames in four), the whip swung in turns of
// 4 + (s & 7) frames, a jump of 6 frames every 16 + 8 * (s >> 3 & 7).
static std::vector<uint8_t> script_keys(uint8_t s, int frames) {
    std::vector<uint16_t> keys;
    int whip = 4 + (s & 7), jump = 16 + 8 * ((s >> 3) & 7);
    for (int t = 0; t < frames; t++)
        keys.push_back((uint16_t)((!(s & 0x40) || (t / 64) % 4 != 3 ? FUZZ_STAGE_RIGHT : 0) |
                                 ((t / whip) % 2 == 0 ? FUZZ_STAGE_WHIP : 0) | (t % jump < 6 ? FUZZ_STAGE_JUMP : 0)));
    return fuzz_stage_stretches(keys);
}

// Three seconds of the stage.
enum { STAGE_SEED_FRAMES = 180 };

// Whether the last play stalled: the main program's stage loop made no pass
// in the play's last STALL_FRAMES frames, as when a routine's call left the
// stage (a host service past the table runs whatever code the word behind it
// names, such as the title's menu). The stage title holds the passes 12
// frames, a busy stage's pass takes up to 6; a play of STALL_FRAMES or
// fewer never stalls.
enum { STALL_FRAMES = 30 };
static bool stage_stalled() {
    FuzzStageCamera frames[STAGE_SEED_FRAMES];
    const int n = fuzz_stage_cameras(frames, STAGE_SEED_FRAMES);
    return n > STALL_FRAMES && frames[n - 1].passes == frames[n - 1 - STALL_FRAMES].passes;
}

// The input of a stage (an empty story: the synthetic game's own).
static KtBytes stage_input_keys(int build, int stage, const KtBytes& enemy, const KtBytes& map,
                                const std::vector<std::array<uint16_t, 3>>& doors, const std::vector<uint8_t>& keys,
                                const KtBytes& story = {}, bool wide = false) {
    KtBytes list;
    for (const auto& d : doors)
        list.insert(list.end(), {(uint8_t)d[0], (uint8_t)(d[0] >> 8), (uint8_t)d[1], (uint8_t)(d[1] >> 8), 1, (uint8_t)d[2]});
    list.insert(list.end(), {0xFF, 0xFF});
    const KtBytes& door_list = list;
    KtBytes b = {(uint8_t)((wide ? FUZZ_STAGE_WIDE : 0) + 10 * build + stage - 1)};
    for (const KtBytes* part : {&enemy, &map, &story, &door_list}) {
        b.push_back((uint8_t)part->size());
        b.push_back((uint8_t)(part->size() >> 8));
        b.insert(b.end(), part->begin(), part->end());
    }
    b.insert(b.end(), keys.begin(), keys.end());
    return b;
}

static KtBytes stage_input(int build, int stage, uint8_t script, const KtBytes& enemy, const KtBytes& map,
                           const std::vector<std::array<uint16_t, 3>>& doors = {}, int frames = STAGE_SEED_FRAMES) {
    return stage_input_keys(build, stage, enemy, map, doors, script_keys(script, frames));
}

static KtBytes trimmed(KtBytes b) {
    while (!b.empty() && b.back() == 0) b.pop_back();
    return b;
}

// The keys of a wide key script s (every key the player reads): the whip
// held for the stage title's first 40 frames, then turns of 8 frames through
// a table of keys from entry s on: walks, crouches and low jumps, the
// upward attack, the pause pressed, let go, pressed and let go, the slower
// and the faster speed key.
static std::vector<uint8_t> wide_script_keys(uint8_t s, int frames) {
    enum : uint16_t { R = FUZZ_STAGE_RIGHT, W = FUZZ_STAGE_WHIP, J = FUZZ_STAGE_JUMP, L = FUZZ_STAGE_LEFT };
    enum : uint16_t { U = FUZZ_STAGE_UP, D = FUZZ_STAGE_DOWN, P = FUZZ_STAGE_PAUSE };
    static const uint16_t turns[] = {L, L | J, 0, D, D | J, U, U | W, R, D | W, L | W, P, 0, P, 0,
                                     D | L, U | R, FUZZ_STAGE_SLOWER, R | J, FUZZ_STAGE_FASTER, U | L, W | J, D | R};
    const int n = sizeof turns / sizeof *turns;
    std::vector<uint16_t> keys;
    for (int t = 0; t < frames; t++) keys.push_back(t < 40 ? W : turns[((t - 40) / 8 + s) % n]);
    return fuzz_stage_stretches(keys, true);
}

// The attribute byte of map cell (x, y) (the map file: width and height
// words, the tile bytes, then the attribute bytes); nullptr off the map.
static uint8_t* map_attribute(KtBytes& map, int x, int y) {
    if (map.size() < 4) return nullptr;
    const int w = map[0] | map[1] << 8, h = map[2] | map[3] << 8;
    const size_t at = 4 + (size_t)w * (size_t)h + (size_t)y * (size_t)w + (size_t)x;
    return x >= 0 && y >= 0 && x < w && y < h && at < map.size() ? &map[at] : nullptr;
}

static void stage_seeds() {
    for (int build = 0; build < 2; build++) {
        KtGameBuild gb = build ? KT_GAME_ENGLISH : KT_GAME_JAPANESE;
        for (int stage = 1; stage <= 10; stage++) {
            KtBytes enemy = trimmed(kt_game_stage_overlay(gb, stage).file);
            KtBytes map = kt_game_file(kt_game_stage_map(stage, gb), gb)->data;
            uint8_t script = (uint8_t)(0x11 * stage + 0x40 * build);
            seed("stage", std::string(build ? "en" : "ja") + "-stage-" + std::to_string(stage),
                 stage_input(build, stage, script, enemy, map));
            seed("stage", std::string(build ? "en" : "ja") + "-wide-stage-" + std::to_string(stage),
                 stage_input_keys(build, stage, enemy, map, {},
                                  wide_script_keys((uint8_t)(3 * stage + build), STAGE_SEED_FRAMES), {}, true));
        }
    }
    // The stage's map in the packed form, which the main program's loader
    // unpacks: the first two stages' maps of each build, the English
    // second one's stream cut short.
    for (int build = 0; build < 2; build++) {
        KtGameBuild gb = build ? KT_GAME_ENGLISH : KT_GAME_JAPANESE;
        for (int stage = 1; stage <= 2; stage++) {
            KtBytes map = kt_lzss_pack(kt_game_file(kt_game_stage_map(stage, gb), gb)->data);
            if (build && stage == 2) map.resize(map.size() / 2);
            seed("stage", std::string(build ? "en" : "ja") + "-packed-map-" + std::to_string(stage),
                 stage_input(build, stage, (uint8_t)(0x21 * stage + build), trimmed(kt_game_stage_overlay(gb, stage).file),
                             map, {}, STAGE_SEED_FRAMES / 2));
        }
    }
    // The game lost and saved: every open cell of the first stage's first 60
    // columns deadly, so that the lives run out within the play; then, in
    // the game-over menu, the choice moved down once and confirmed (the
    // jump in the Japanese build, the whip in the English one), which
    // writes the continue file.
    for (int build = 0; build < 2; build++) {
        KtGameBuild gb = build ? KT_GAME_ENGLISH : KT_GAME_JAPANESE;
        KtBytes map = kt_game_file(kt_game_stage_map(1, gb), gb)->data;
        const int w = map[0] | map[1] << 8, h = map[2] | map[3] << 8;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w && x < 60; x++)
                if (uint8_t* a = map_attribute(map, x, y))
                    if ((*a & 0x0F) == 0) *a |= 0x80;
        const uint16_t confirm = build ? FUZZ_STAGE_WHIP : FUZZ_STAGE_JUMP;
        std::vector<uint16_t> keys(20, FUZZ_STAGE_WHIP);
        while (keys.size() < STAGE_SEED_FRAMES)
            for (auto turn : {std::pair<uint16_t, int>{FUZZ_STAGE_DOWN, 4 + build}, {0, 4 + 3 * build}, {confirm, 4},
                              {0, 4 + 4 * build}})
                keys.insert(keys.end(), (size_t)turn.second, turn.first);
        seed("stage", std::string(build ? "en" : "ja") + "-game-over-save",
             stage_input_keys(build, 1, trimmed(kt_game_stage_overlay(gb, 1).file), map, {},
                              fuzz_stage_stretches(keys, true), {}, true));
    }
    KtBytes enemy = trimmed(kt_jo_stage_enemy().file), map = kt_jo_stage_map();
    seed("stage", "ja-doors",
         stage_input(0, 1, 0x1B, enemy, map, {{40, KT_JO_STAGE_FLOOR_ROW - 3, 0}, {70, KT_JO_STAGE_FLOOR_ROW - 3, 1}}));
    seed("stage", "en-no-doors", stage_input(1, 1, 0x45, enemy, map));

    enum : uint16_t { BEHAVIOURS = 0x2800, FLOOR = KT_JO_STAGE_FLOOR_Y };
    struct G {
        int group;
        std::vector<uint16_t> routines;
    };
    const G groups[] = {{1, {0x37DE, 0x3809}}, {2, {0x3A67}}, {3, {0x3A9C}}, {4, {0x41DD}},
                        {5, {0x3FE4, 0x3F6E}}, {6, {0x3F7D, 0x428B}}, {7, {0x40A4}}, {8, {0x428E}},
                        {9, {0x1090}}, {10, {0x3904, 0x3B2F}}, {11, {0x3F6E}}};
    struct T {
        int type, group;
        uint8_t cls, gravity, map, contact, speed_x, speed_y;
    };
    const T types[] = {{1, 1, 1, 1, 1, 1, 8, 0},    {2, 2, 1, 0, 0, 0, 0, 0},   {3, 4, 1, 0, 0, 0, 0, 0},
                       {4, 6, 1, 0, 0, 0, 0, 0},    {5, 10, 1, 1, 1, 1, 4, 0},  {6, 8, 1, 0, 0, 0, 0, 0},
                       {23, 9, 0, 0, 0, 0, 0, 0},   {48, 7, 4, 0, 0, 0, 0, 0},  {49, 7, 4, 0, 0, 0, 0, 0},
                       {51, 11, 0, 1, 0, 0, 0, 0},  {52, 11, 0, 1, 0, 0, 0, 0}, {53, 11, 0, 1, 0, 0, 0, 0},
                       {54, 11, 0, 1, 0, 0, 0, 0},  {55, 11, 0, 1, 0, 0, 0, 0}, {56, 5, 0, 0, 0, 0, 0, 32},
                       {75, 3, 0, 0, 0, 0, 16, 0}};
    for (int walkers_only = 0; walkers_only < 2; walkers_only++) {
        KtEnemyImage im = kt_enemy_image("ENEMY1.COM");
        KtImage code = kt_jo_stage_enemy();
        im.image.file.assign(code.file.begin(), code.file.begin() + std::min<size_t>(code.file.size(), 0x2700));
        kt_enemy_header(im, 0x2700, BEHAVIOURS, 0x00AB, 0x0C89, 0x0175);
        kt_jo_stage_pictures(im, 0x2700, 0x27F0);
        uint16_t at = BEHAVIOURS + 2 * 20;
        for (const G& g : groups) {
            kt_enemy_word(im, (uint16_t)(BEHAVIOURS + 2 * g.group), at);
            for (uint16_t r : g.routines) kt_enemy_word(im, at, r), at += 2;
        }
        for (const T& t : types) {
            KtEnemyType d{};
            d.cls = t.cls, d.strength = 100, d.gravity = t.gravity, d.map_collision = t.map;
            d.contact = t.contact, d.group = (uint8_t)t.group, d.half_width = 8, d.half_height = 8;
            d.speed_x = t.speed_x, d.speed_y = t.speed_y;
            d.aux = d.exit = d.tick = 0x428B;
            kt_enemy_type(im, t.type, d);
        }
        kt_enemy_direction(im, 0, 0, (int16_t)0xC000);
        for (int n = 0; n < 4; n++) {
            kt_enemy_word(im, (uint16_t)(ENEMY1_PART_OFFSETS + 4 * n), (uint16_t)(4 * n - 8));
            kt_enemy_word(im, (uint16_t)(ENEMY1_PART_OFFSETS + 4 * n + 2), (uint16_t)(-4 * n - 4));
        }
        const uint16_t y = FLOOR - 12;
        if (walkers_only) {
            kt_enemy_section(im, 0, {{60, y, 1, 0, 0xFF}, {100, y, 5, 0, 0xFF}}, {{130, y, 1, 192, 0xFF}});
            kt_enemy_section(im, 1, {{250, y, 1, 0, 0xFF}}, {});
        } else {
            kt_enemy_section(im, 0,
                             {{40, y, 1, 0, 0xFF}, {60, 200, 3, 0, 0xFF}, {80, 250, 2, 192, 0xFF},
                              {100, y, 5, 0, 0xFF}, {120, 260, 4, 64, 0xFF}},
                             {{90, y, 1, 192, 0xFF}});
            kt_enemy_section(im, 1, {{160, y, 1, 0, 0xFF}, {180, 260, 6, 0, 0xFF}}, {});
        }
        seed("stage", walkers_only ? "ja-walkers" : "ja-first-stage",
             stage_input(0, 1, walkers_only ? 0x09 : 0x52, trimmed(im.image.file), map));
    }

    // The stage's own routines of the overlays of stages 1 to 10 (and of the
    // English build's own 4, 9 and 10): each a group's four modes, a type of
    // each group, and a schedule that spawns one object of each type inside
    // the stage's start window in every section; the behaviour table, the
    // types and the lists in the longest stretch of unused bytes past the
    // library. The window is the camera as the stage target's machine shows
    // it when the stage has run a while, with the synthetic game's own data
    // and a held button (which leaves the stage title and keeps the player
    // in place). Every other group runs the library's far return in its
    // four modes: a routine may give its object a type of the overlay's own
    // data, whose group this table does not name. Routines that end a play
    // (a near routine called far, a tail entry that needs its caller's
    // registers, a division by a value the caller gives) are left out, each
    // found by a play of its own: the game's data calls them otherwise. A
    // routine whose play stalls the stage's loop gets a seed of its own, so
    // that the routines beside it run.
    enum : uint16_t {
        LIBRARY_END = 0x1837, DATA_AREA = 0x4600, FAR_RETURN = 0x1090, GROUPS_A_SEED = 17, DEFEAT = 0x0A86,
        OUTCOME_TABLE = 0x0AA2
    };
    enum { CAMERA_FRAMES = 60, FILTER_FRAMES = 20, WINDOW_LINES = 128, SPAWN_STEP = 4, OTHER_TYPES = 100 };
    const struct {
        int build, stage;
    } overlays[] = {{0, 1}, {0, 2}, {0, 3}, {0, 4},  {0, 5}, {0, 6}, {0, 7},
                    {0, 8}, {0, 9}, {0, 10}, {1, 4}, {1, 9}, {1, 10}};
    for (const auto& o : overlays) {
        KtGameBuild gb = o.build ? KT_GAME_ENGLISH : KT_GAME_JAPANESE;
        KtImage base = kt_game_stage_overlay(gb, o.stage);
        const KtBytes& map = kt_game_file(kt_game_stage_map(o.stage, gb), gb)->data;
        FuzzStageCamera camera[CAMERA_FRAMES];
        {
            KtBytes own = stage_input_keys(o.build, o.stage, trimmed(base.file), map, {},
                                           fuzz_stage_stretches(std::vector<uint16_t>(CAMERA_FRAMES, FUZZ_STAGE_WHIP)));
            fuzz_stage_input(own.data(), own.size());
            if (fuzz_stage_cameras(camera, CAMERA_FRAMES) != CAMERA_FRAMES) {
                fprintf(stdout, "fuzz-seeds: stage %d of build %d: its own data did not play\n", o.stage, o.build);
                failures++;
                continue;
            }
        }
        const FuzzStageCamera at = camera[CAMERA_FRAMES - 1];
        // A ladder where the player stands (the climbable bit in the cells
        // of his column and its neighbours, up to 7 rows over his head),
        // climbed up and down with the whip, the sideways keys and a jump
        // on it, in the wide form.
        {
            KtBytes ladder = map;
            const int column = at.player_x / 4, row = (at.player_y - 20) / 16;
            for (int x = column - 1; x <= column + 2; x++)
                for (int y = row - 7; y <= row; y++)
                    if (uint8_t* a = map_attribute(ladder, x, y)) *a |= 0x20;
            enum : uint16_t { R = FUZZ_STAGE_RIGHT, W = FUZZ_STAGE_WHIP, J = FUZZ_STAGE_JUMP, L = FUZZ_STAGE_LEFT };
            enum : uint16_t { U = FUZZ_STAGE_UP, D = FUZZ_STAGE_DOWN };
            std::vector<uint16_t> keys(CAMERA_FRAMES, W);
            for (auto turn : {std::pair<uint16_t, int>{R, 2}, {U, 30}, {U | W, 6}, {U, 10}, {L, 6}, {R, 6}, {W | J, 4},
                              {D, 20}, {J, 4}, {U, 10}, {D | W, 8}, {D, 12}})
                keys.insert(keys.end(), (size_t)turn.second, turn.first);
            seed("stage", std::string(o.build ? "en" : "ja") + "-ladder-stage-" + std::to_string(o.stage),
                 stage_input_keys(o.build, o.stage, trimmed(base.file), ladder, {}, fuzz_stage_stretches(keys, true), {},
                                  true));
        }
        std::vector<uint16_t> routines;
        // The library's entries once, with the first stage's; the starts of
        // its outcome actions.
        static const uint16_t outcomes[] = {0x0ADC, 0x0AF6, 0x0B10, 0x0B2A, 0x0B44, 0x0B5D, 0x0B75, 0x0B8D, 0x0BA5,
                                            0x0BBD, 0x0BD5, 0x0BED, 0x0C05, 0x0C1D, 0x0C36, 0x0C4E, 0x0C67};
        const bool library = o.build == 0 && o.stage == 1;
        for (const ModuleEntry* e = fuzz_stage_enemy_module(o.build, o.stage)->entries; e->func; e++)
            if (e->seg == 0 && (e->off >= LIBRARY_END || library)) routines.push_back(e->off);
        uint16_t free_at = 0, free_len = 0;
        for (uint16_t p = LIBRARY_END; p < DATA_AREA;) {
            uint16_t end = p;
            while (end < DATA_AREA && kt_image_at(base, end) == 0) end++;
            if (end - p > free_len) free_at = p, free_len = (uint16_t)(end - p);
            p = (uint16_t)(end + 1);
        }
        uint16_t table = (uint16_t)((free_at + 15) & ~15);
        if (free_len < 0x300) {
            fprintf(stdout, "fuzz-seeds: stage %d: no room for the routines' data\n", o.stage);
            failures++;
            continue;
        }
        char name[24];
        snprintf(name, sizeof name, "%sENEMY%d.COM", o.build && (o.stage == 4 || o.stage >= 9) ? "en/" : "", o.stage);
        const EnemyLibLayout* layout = kt_enemy_image(name).layout;
        // The data put there (rows, types, four sections' lists) stays clear
        // of the tables whose words it fills.
        {
            const unsigned end = table + 0x100 + 24 * (GROUPS_A_SEED + 1) + 4 * (7 * GROUPS_A_SEED + 4);
            auto clear = [&](unsigned at, unsigned bytes) { return at + bytes <= table || at >= end; };
            if (end > (unsigned)free_at + free_len || !clear(layout->type_table, 2 * (GROUPS_A_SEED + 1)) ||
                !clear(layout->section_table, 4 * 4)) {
                fprintf(stdout, "fuzz-seeds: %s: the routines' data at %04Xh meets the overlay's tables\n", name, table);
                failures++;
                continue;
            }
        }
        // The type words filled for the overlay's other types, as many as
        // stay below the routines' data.
        const int other_types = layout->type_table < table && (table - layout->type_table) / 2 < OTHER_TYPES
                                    ? (table - layout->type_table) / 2
                                    : OTHER_TYPES;
        const uint8_t script_base = (uint8_t)(0x13 * o.stage);
        // The input of routines `list`, keys from script s.
        auto input = [&](const std::vector<uint16_t>& list, uint8_t s, int frames) {
            KtEnemyImage im = kt_enemy_image(name);
            im.image = base;
            im.next = (uint16_t)(table + 0x100);
            // Past the rows, up to the lists, the far return too: a routine
            // may give its object a mode past the four of its row.
            for (uint16_t w = (uint16_t)(table + 2 * 32); w < im.next; w += 2) kt_enemy_word(im, w, FAR_RETURN);
            std::vector<KtJoStageGroup> groups;
            std::vector<KtEnemySpawn> spawns;
            for (size_t k = 0; k < list.size(); k++) {
                int group = k < 8 ? (int)k + 1 : (int)k + 2;  // group 9 left to the closings' sweeps
                groups.push_back({group, {list[k], list[k], list[k], list[k]}});
                KtEnemyType d{};
                // Every other type falls to the first blow (its defeat and outcome).
                d.cls = 1, d.strength = k % 2 ? 1 : 100, d.flags = 1, d.group = (uint8_t)group, d.half_width = 8,
                d.half_height = 8;
                d.aux = d.exit = d.tick = FAR_RETURN;
                // With the library's entries that type dies through the
                // library's defeat, whose outcome action the type's word
                // of the library's outcome table names.
                if (library && k % 2) {
                    d.exit = DEFEAT;
                    const uint16_t w = (uint16_t)(OUTCOME_TABLE + 2 * (k + 1));
                    if ((kt_image_at(im.image, w) | kt_image_at(im.image, (uint16_t)(w + 1))) == 0)
                        kt_enemy_word(im, w, outcomes[(k / 2) % (sizeof outcomes / sizeof *outcomes)]);
                }
                kt_enemy_type(im, (int)k + 1, d);
                spawns.push_back({(uint16_t)(at.x + SPAWN_STEP * k), (uint16_t)(at.y + WINDOW_LINES), (uint8_t)(k + 1),
                                  (uint8_t)(k * 32), 0xFF});
            }
            kt_jo_stage_groups_idle(im, table, FAR_RETURN, groups);
            // Every other type the overlay's own data leaves without a
            // descriptor gets a harmless one: a routine may turn its object
            // into a type of the stage's own.
            {
                KtEnemyType d{};
                d.aux = d.exit = d.tick = FAR_RETURN;
                uint16_t at = im.next;
                kt_image_put(im.image, at, kt_enemy_type_bytes(d));
                im.next = (uint16_t)(at + 24);
                for (int t = (int)list.size() + 1; t < other_types; t++) {
                    uint16_t w = (uint16_t)(im.layout->type_table + 2 * t);
                    if ((kt_image_at(im.image, w) | kt_image_at(im.image, (uint16_t)(w + 1))) == 0) kt_enemy_word(im, w, at);
                }
            }
            kt_enemy_word(im, 2, table);
            for (int sec = 0; sec < 4; sec++) kt_enemy_section(im, sec, spawns, {});
            return stage_input(o.build, o.stage, s, trimmed(im.image.file), map, {}, frames);
        };
        // The lists that `list` splits into, by halves, whose plays of
        // `frames` are not refused and do not stall; a routine refused alone
        // is dropped, or kept alone with `keep`; one whose play stalls alone
        // is kept (it has run up to there).
        std::vector<uint16_t> dropped;
        auto playing = [&](auto&& self, const std::vector<uint16_t>& list, int frames, bool keep,
                           std::vector<std::vector<uint16_t>>& out) -> void {
            KtBytes in = input(list, script_base, frames);
            fuzz_stage_input(in.data(), in.size());
            const bool refused = fuzz_stage_refused(), stalled = !refused && stage_stalled();
            if ((!refused && !stalled) || (list.size() == 1 && (keep || stalled))) {
                out.push_back(list);
            } else if (list.size() == 1) {
                dropped.push_back(list[0]);
            } else {
                size_t half = list.size() / 2;
                self(self, std::vector<uint16_t>(list.begin(), list.begin() + (long)half), frames, keep, out);
                self(self, std::vector<uint16_t>(list.begin() + (long)half, list.end()), frames, keep, out);
            }
        };
        // Short plays first (a refusal mostly comes at the objects' first
        // frames), then the whole play of each list left, split where its
        // routines are refused or stall together; one refused alone later on
        // has run up to there and stays.
        std::vector<std::vector<uint16_t>> short_lists, seeds;
        for (size_t first = 0; first < routines.size(); first += GROUPS_A_SEED)
            playing(playing,
                    std::vector<uint16_t>(routines.begin() + (long)first,
                                          routines.begin() + (long)std::min(routines.size(), first + GROUPS_A_SEED)),
                    FILTER_FRAMES, false, short_lists);
        for (const auto& list : short_lists) playing(playing, list, STAGE_SEED_FRAMES, true, seeds);
        if (!dropped.empty()) {
            fprintf(stdout, "fuzz-seeds: %s: left out, each refused in a play of its own:", name);
            for (uint16_t r : dropped) fprintf(stdout, " %04Xh", r);
            fprintf(stdout, "\n");
        }
        for (size_t k = 0; k < seeds.size(); k++)
            seed("stage",
                 std::string(o.build ? "en" : "ja") + "-stage-" + std::to_string(o.stage) + "-routines-" +
                     std::to_string(k),
                 input(seeds[k], script_base, STAGE_SEED_FRAMES));
        if (!library) continue;
        // The overlay with every group idle, its data from the routines'
        // table on.
        auto idle_overlay = [&] {
            KtEnemyImage im = kt_enemy_image(name);
            im.image = base;
            im.next = (uint16_t)(table + 0x100);
            kt_jo_stage_groups_idle(im, table, FAR_RETURN, {});
            return im;
        };
        // The overlay of the gifts: type 1 falls to the first blow, its
        // defeat running the library's outcome action `first` (type 3 the
        // same with `third`, when not 0); type 2 the shots can hit, of class
        // `target_class`; the objects as `spawns` place them, still.
        auto gifts = [&](uint16_t first, uint16_t third, uint8_t target_class, const std::vector<KtEnemySpawn>& spawns) {
            KtEnemyImage im = idle_overlay();
            KtEnemyType d{};
            d.cls = 1, d.strength = 1, d.flags = 1, d.group = 1, d.half_width = 8, d.half_height = 8;
            d.aux = d.tick = FAR_RETURN;
            d.exit = DEFEAT;
            kt_enemy_type(im, 1, d);
            kt_enemy_word(im, (uint16_t)(OUTCOME_TABLE + 2), first);
            if (third) {
                kt_enemy_type(im, 3, d);
                kt_enemy_word(im, (uint16_t)(OUTCOME_TABLE + 6), third);
            }
            d.strength = 100, d.exit = FAR_RETURN, d.cls = target_class;
            kt_enemy_type(im, 2, d);
            {
                KtEnemyType h{};
                h.aux = h.exit = h.tick = FAR_RETURN;
                uint16_t a = im.next;
                kt_image_put(im.image, a, kt_enemy_type_bytes(h));
                im.next = (uint16_t)(a + 24);
                for (int t = 3; t < other_types; t++) {
                    uint16_t w = (uint16_t)(im.layout->type_table + 2 * t);
                    if ((kt_image_at(im.image, w) | kt_image_at(im.image, (uint16_t)(w + 1))) == 0) kt_enemy_word(im, w, a);
                }
            }
            kt_enemy_word(im, 2, table);
            for (int sec = 0; sec < 4; sec++) kt_enemy_section(im, sec, spawns, {});
            return trimmed(im.image.file);
        };
        const uint16_t px = at.player_x, py = at.player_y;
        // Each special weapon given and fired: three objects of a type that
        // falls to the first blow at the player's start, whose defeat runs
        // the library's outcome action that gives the weapon, two that the
        // shots can hit (the homing shot's targets), all still; the whip held
        // while they come, then both buttons twice standing still, then a
        // walk. In both builds (the first stage's overlay is the same).
        for (int weapon = 1; weapon <= 4; weapon++) {
            const KtBytes overlay = gifts(outcomes[7 + weapon - 1], 0, 1,  // 0B8Dh: weapon 1
                                          {{(uint16_t)(px + 3), (uint16_t)(py - 8), 1, 0, 0xFF},
                                           {(uint16_t)(px + 5), (uint16_t)(py - 20), 1, 0, 0xFF},
                                           {(uint16_t)(px + 3), (uint16_t)(py - 32), 1, 0, 0xFF},
                                           {(uint16_t)(px + 30), (uint16_t)(py - 8), 2, 0, 0xFF},
                                           {(uint16_t)(px + 40), (uint16_t)(py - 60), 2, 0, 0xFF}});
            std::vector<uint16_t> keys(CAMERA_FRAMES, FUZZ_STAGE_WHIP);
            for (int rest : {52, 8}) {
                keys.insert(keys.end(), 8, 0);
                keys.insert(keys.end(), 4, FUZZ_STAGE_WHIP | FUZZ_STAGE_JUMP);
                keys.insert(keys.end(), (size_t)rest, 0);
            }
            while (keys.size() < STAGE_SEED_FRAMES)
                keys.push_back(keys.size() % 16 < 12 ? FUZZ_STAGE_RIGHT : FUZZ_STAGE_WHIP);
            for (int b = 0; b < 2; b++) {
                KtGameBuild wb = b ? KT_GAME_ENGLISH : KT_GAME_JAPANESE;
                const KtBytes& wmap = kt_game_file(kt_game_stage_map(1, wb), wb)->data;
                seed("stage", std::string(b ? "en" : "ja") + "-weapon-" + std::to_string(weapon),
                     stage_input_keys(b, 1, overlay, wmap, {}, fuzz_stage_stretches(keys)));
            }
        }
        // The homing shot at its targets: the fourth weapon and magic points
        // (the outcome actions of types 1 and 3) given at the player's start,
        // three targets of a class the shot takes in the camera window; the
        // whip swung upwards and crouching while they come, then attacks
        // standing still, each first frame of which sends the shot at a
        // target.
        {
            const KtBytes overlay = gifts(outcomes[10], outcomes[14], 4,  // 0BD5h weapon 4, 0C36h 50 points
                                          {{(uint16_t)(px + 3), (uint16_t)(py - 8), 3, 0, 0xFF},
                                           {(uint16_t)(px + 5), (uint16_t)(py - 20), 1, 0, 0xFF},
                                           {(uint16_t)(px + 3), (uint16_t)(py - 32), 3, 0, 0xFF},
                                           {(uint16_t)(px + 12), (uint16_t)(py - 56), 2, 0, 0xFF},
                                           {(uint16_t)(px + 16), (uint16_t)(py - 8), 2, 0, 0xFF},
                                           {(uint16_t)(px + 30), (uint16_t)(py - 40), 2, 0, 0xFF}});
            std::vector<uint16_t> keys(CAMERA_FRAMES, FUZZ_STAGE_WHIP);
            for (size_t t = 0; t < 40; t++)
                keys.push_back((uint16_t)((t % 20 < 10 ? FUZZ_STAGE_UP : FUZZ_STAGE_DOWN) | FUZZ_STAGE_WHIP));
            while (keys.size() < STAGE_SEED_FRAMES) keys.push_back(keys.size() % 15 < 12 ? 0 : FUZZ_STAGE_WHIP);
            for (int b = 0; b < 2; b++) {
                KtGameBuild wb = b ? KT_GAME_ENGLISH : KT_GAME_JAPANESE;
                seed("stage", std::string(b ? "en" : "ja") + "-homing",
                     stage_input_keys(b, 1, overlay, kt_game_file(kt_game_stage_map(1, wb), wb)->data, {},
                                      fuzz_stage_stretches(keys, true), {}, true));
            }
            // A life and stage time given the same way (0B75h with 0C1Dh, in
            // the Japanese build; 0C4Eh, the time's top, with 0B75h in the
            // English one), under the same keys.
            for (int b = 0; b < 2; b++) {
                KtGameBuild wb = b ? KT_GAME_ENGLISH : KT_GAME_JAPANESE;
                const KtBytes counters = gifts(outcomes[6], outcomes[b ? 15 : 13], 1,
                                               {{(uint16_t)(px + 3), (uint16_t)(py - 8), 3, 0, 0xFF},
                                                {(uint16_t)(px + 5), (uint16_t)(py - 20), 1, 0, 0xFF},
                                                {(uint16_t)(px + 3), (uint16_t)(py - 32), 3, 0, 0xFF}});
                seed("stage", std::string(b ? "en" : "ja") + "-life-and-time",
                     stage_input_keys(b, 1, counters, kt_game_file(kt_game_stage_map(1, wb), wb)->data, {},
                                      fuzz_stage_stretches(keys, true), {}, true));
            }
        }
        // Solid bodies: two still blocks beside the player (type 1), a body
        // that falls onto him (type 2, solid, with gravity and the map), and
        // two falling objects that meet the blocks (type 3); then walks and
        // jumps against and onto the blocks.
        {
            KtEnemyImage im = idle_overlay();
            KtEnemyType d{};
            d.cls = 1, d.strength = 100, d.group = 1, d.half_width = 8, d.half_height = 8, d.always_run = 1;
            d.aux = d.exit = d.tick = FAR_RETURN;
            kt_enemy_type(im, 1, d);
            d.gravity = 1, d.map_collision = 1;
            kt_enemy_type(im, 2, d);
            d.always_run = 0;
            kt_enemy_type(im, 3, d);
            kt_enemy_word(im, 2, table);
            const std::vector<KtEnemySpawn> spawns = {{(uint16_t)(px + 8), (uint16_t)(py - 8), 1, 0, 0xFF},
                                                      {(uint16_t)(px + 14), (uint16_t)(py - 24), 1, 0, 0xFF},
                                                      {(uint16_t)px, (uint16_t)(py - 60), 2, 0, 0xFF},
                                                      {(uint16_t)(px + 8), (uint16_t)(py - 70), 3, 0, 0xFF},
                                                      {(uint16_t)(px + 14), (uint16_t)(py - 90), 3, 0, 0xFF}};
            for (int sec = 0; sec < 4; sec++) kt_enemy_section(im, sec, spawns, {});
            std::vector<uint16_t> keys(CAMERA_FRAMES, FUZZ_STAGE_WHIP);
            for (auto turn : {std::pair<uint16_t, int>{FUZZ_STAGE_RIGHT, 30}, {FUZZ_STAGE_RIGHT | FUZZ_STAGE_JUMP, 10},
                              {FUZZ_STAGE_RIGHT, 20}, {FUZZ_STAGE_LEFT, 20}, {FUZZ_STAGE_LEFT | FUZZ_STAGE_JUMP, 10},
                              {FUZZ_STAGE_RIGHT | FUZZ_STAGE_JUMP, 20}, {FUZZ_STAGE_RIGHT, 10}})
                keys.insert(keys.end(), (size_t)turn.second, turn.first);
            for (int b = 0; b < 2; b++) {
                KtGameBuild wb = b ? KT_GAME_ENGLISH : KT_GAME_JAPANESE;
                seed("stage", std::string(b ? "en" : "ja") + "-solid-bodies",
                     stage_input_keys(b, 1, trimmed(im.image.file), kt_game_file(kt_game_stage_map(1, wb), wb)->data, {},
                                      fuzz_stage_stretches(keys, true), {}, true));
            }
        }
        // Doors opened: keys of kinds 0 and 1 (the outcome actions of types 1
        // and 3) given at the player's start, a locked door of kind 0 in his
        // column and one of kind 1 two columns to his left, each three rows
        // high from the row over his head; then short steps right and left
        // (a door opens to a player that starts to move into it).
        {
            const KtBytes overlay = gifts(outcomes[0], outcomes[1], 1,  // 0ADCh kind 0, 0AF6h kind 1
                                          {{(uint16_t)(px + 3), (uint16_t)(py - 8), 1, 0, 0xFF},
                                           {(uint16_t)(px + 5), (uint16_t)(py - 20), 3, 0, 0xFF},
                                           {(uint16_t)(px + 3), (uint16_t)(py - 32), 1, 0, 0xFF}});
            const uint16_t column = (uint16_t)(px / 4), row = (uint16_t)((py - 24) / 16 - 1);
            std::vector<uint16_t> keys(CAMERA_FRAMES, FUZZ_STAGE_WHIP);
            for (auto turn : {std::pair<uint16_t, int>{0, 8}, {FUZZ_STAGE_RIGHT, 4}, {0, 12}, {FUZZ_STAGE_LEFT, 4}, {0, 12},
                              {FUZZ_STAGE_LEFT, 12}, {0, 12}, {FUZZ_STAGE_RIGHT, 40}})
                keys.insert(keys.end(), (size_t)turn.second, turn.first);
            for (int b = 0; b < 2; b++) {
                KtGameBuild wb = b ? KT_GAME_ENGLISH : KT_GAME_JAPANESE;
                seed("stage", std::string(b ? "en" : "ja") + "-keys-doors",
                     stage_input_keys(b, 1, overlay, kt_game_file(kt_game_stage_map(1, wb), wb)->data,
                                      {{column, row, 0}, {(uint16_t)(column - 2), row, 1}},
                                      fuzz_stage_stretches(keys, true), {}, true));
            }
        }
    }
}

// The story overlays' records (the stage target's story part): for each
// overlay of both builds, from the synthetic game's own, trigger lists (the
// word of every section) of boxes over the player's column a few frames into
// the stage, every row, naming the overlay's scene entries, a few a list
// (the frame's trigger walk runs each in turn); the entries refused as
// trigger handlers each in a camera-event list (the word of every list) of a
// record that matches every camera place. The names the scene code's
// services load (service 13's record, 14's sheet and table, 24's tiles,
// 17's palette) and the texts it shows (64), where the image leaves them
// empty, are filled first, so that a scene does not stop at a request for a
// disk; the records' picture slots that they leave out get a sheet, so that
// the scenes' own loads into those slots find them placed. Entries refused
// both ways stay (they run up to there) and are named: inner entries that
// need their caller's registers or stack, and scenes that meet the test
// world's stand-ins.
static void story_seeds() {
    enum : uint16_t { LIBRARY_BYTES = 0x1C4, NAMES_BYTES = 14, RECORD_BYTES = 20, LISTS_BYTES = 0x100 };
    enum { HANDLERS_A_SEED = 4, BOX_FRAME = 12 };
    for (int build = 0; build < 2; build++)
    for (int stage = 1; stage <= 10; stage++) {
        const KtGameBuild gb = build ? KT_GAME_ENGLISH : KT_GAME_JAPANESE;
        char file[16];
        snprintf(file, sizeof file, "STORY%d.COM", stage);
        const KtGameFile& f = *kt_game_file(file, gb);
        const KtStoryValues& v = kt_story_overlay_of(stage, f.real);
        const KtBytes enemy = trimmed(kt_game_stage_overlay(gb, stage).file);
        const KtBytes& map = kt_game_file(kt_game_stage_map(stage, gb), gb)->data;
        KtImage story{0, f.data};
        story.file.resize(KT_STORY_IMAGE_BYTES, 0);
        auto word = [&](uint16_t at) { return (uint16_t)(kt_image_at(story, at) | kt_image_at(story, (uint16_t)(at + 1)) << 8); };
        auto clear = [&](uint16_t at, uint16_t bytes) {
            if (at < v.base || at + bytes > KT_STORY_IMAGE_BYTES) return false;
            for (uint16_t i = 0; i < bytes; i++)
                if (kt_image_at(story, (uint16_t)(at + i))) return false;
            return true;
        };
        // Each service call (MOV AX,n; CALL call_host) with the operand
        // register's last load (MOV r16,imm16) in the bytes before it.
        struct Call {
            uint8_t n;
            int dx, bx, si;
        };
        std::vector<Call> calls;
        for (uint16_t p = v.base + LIBRARY_BYTES; p + 6 <= KT_STORY_IMAGE_BYTES; p++) {
            if (kt_image_at(story, p) != 0xB8 || kt_image_at(story, (uint16_t)(p + 2)) != 0 ||
                kt_image_at(story, (uint16_t)(p + 3)) != 0xE8 || (uint16_t)(p + 6 + word((uint16_t)(p + 4))) != v.base)
                continue;
            auto load = [&](uint8_t op) {
                for (uint16_t q = (uint16_t)(p - 3); q + 20 > p && q >= 3; q--)
                    if (kt_image_at(story, q) == op) return (int)word((uint16_t)(q + 1));
                return -1;
            };
            calls.push_back({kt_image_at(story, (uint16_t)(p + 1)), load(0xBA), load(0xBB), load(0xBE)});
        }
        KtBytes record;  // the first service-13 record the image holds
        std::vector<uint16_t> records;  // where the records lie, the image's and their copies
        for (const Call& c : calls)
            if (c.n == 0x0D && c.si >= 0 && !clear((uint16_t)c.si, RECORD_BYTES)) {
                for (uint16_t i = 0; record.size() < RECORD_BYTES; i++) record.push_back(kt_image_at(story, (uint16_t)(c.si + i)));
                records.push_back((uint16_t)c.si);
            }
        auto name = [&](int at, const char* n) {
            if (at >= 0 && clear((uint16_t)at, NAMES_BYTES)) kt_jo_stage_name(story, (uint16_t)at, n);
        };
        for (const Call& c : calls) {
            if (c.n == 0x0D && c.si >= 0 && !record.empty() && clear((uint16_t)c.si, RECORD_BYTES)) {
                kt_image_put(story, (uint16_t)c.si, record);
                records.push_back((uint16_t)c.si);
            }
            if (c.n == 0x0E) name(c.dx, "SHEET0"), name(c.bx, "TABLE0");
            if (c.n == 0x18) name(c.dx, kt_jo_stage_names[0]);
            if (c.n == 0x11) name(c.dx, kt_jo_stage_names[1]);
        }
        // A text of one-byte and double-byte characters, a new line and two pages.
        const KtBytes text = {'K', ' ', 0x0D, 0x82, 0xA0, 0x09, 0x81, 0x40, 'E', ' ', 0};
        for (const Call& c : calls)
            if (c.n == 0x40 && c.si >= 0 && clear((uint16_t)c.si, (uint16_t)text.size())) kt_image_put(story, (uint16_t)c.si, text);
        // The lists in the middle of the longest stretch of zeros left.
        uint16_t free_at = 0, free_len = 0;
        for (uint16_t p = v.base; p < KT_STORY_IMAGE_BYTES;) {
            uint16_t end = p;
            while (end < KT_STORY_IMAGE_BYTES && kt_image_at(story, end) == 0) end++;
            if (end - p > free_len) free_at = p, free_len = (uint16_t)(end - p);
            p = (uint16_t)(end + 1);
        }
        if (free_len < 2 * LISTS_BYTES) {
            fprintf(stdout, "fuzz-seeds: %s: no room for the lists\n", f.real->name);
            failures++;
            continue;
        }
        const uint16_t lists = (uint16_t)((free_at + free_len / 2 - LISTS_BYTES / 2) & ~15);
        // The record's picture slots 3 to 5 that it leaves out (FFFFh) get
        // a sheet and its table, named after the lists, so that the scene
        // code's own loads into those slots (service 14) find them placed.
        {
            const uint16_t sheet = (uint16_t)(lists + LISTS_BYTES), table = (uint16_t)(sheet + 16);
            kt_jo_stage_name(story, sheet, "SHEET0");
            kt_jo_stage_name(story, table, "TABLE0");
            for (uint16_t r : records)
                for (uint16_t w = 8; w < RECORD_BYTES; w += 4)
                    if (word((uint16_t)(r + w)) == 0xFFFF)
                        kt_image_put(story, (uint16_t)(r + w),
                                     {(uint8_t)sheet, (uint8_t)(sheet >> 8), (uint8_t)table, (uint8_t)(table >> 8)});
        }
        const uint8_t script = (uint8_t)(0x17 * stage + 0x40 * build + 3);
        uint16_t column = 0;  // the player's at BOX_FRAME
        // The scene entries: all but the library's block and the routines
        // that every play runs (the start, the main routine, its step).
        std::vector<uint16_t> entries;
        for (const ModuleEntry* e = f.real->entries; e->func; e++)
            if (e->seg == 0 && (e->off < v.base || e->off >= v.base + LIBRARY_BYTES) && e->off != word(0) &&
                e->off != v.main_routine && e->off != v.per_frame)
                entries.push_back(e->off);
        // The input of `list`: as trigger handlers, every box over `column`
        // and every row, or as camera-event handlers.
        auto input = [&](const std::vector<uint16_t>& list, bool camera) {
            KtImage im = story;
            uint16_t at = lists;
            std::vector<uint16_t> words;
            for (size_t k = 0; k < list.size(); k++) {
                if (camera) {
                    words.insert(words.end(), {STORY_ANY, STORY_ANY, list[k]});
                } else {
                    words.insert(words.end(), {column, 0, 0, 0xFFFE, list[k]});
                }
            }
            words.push_back(STORY_LIST_END);
            for (size_t k = 0; k < words.size(); k++)
                kt_image_put(im, (uint16_t)(at + 2 * k), {(uint8_t)words[k], (uint8_t)(words[k] >> 8)});
            const uint16_t empty = (uint16_t)(at + 2 * words.size());
            kt_image_put(im, empty, {0xFF, 0xFF});
            for (uint16_t o = 8; o < (uint16_t)(v.base - 0x4B0); o += 2) {
                uint16_t list_at = (o < v.camera_table) != camera ? at : empty;
                kt_image_put(im, o, {(uint8_t)list_at, (uint8_t)(list_at >> 8)});
            }
            return stage_input_keys(build, stage, enemy, map, {}, script_keys(script, STAGE_SEED_FRAMES), im.file);
        };
        // The player's column under the keys, with no record in any list.
        {
            KtBytes none = input({}, false);
            fuzz_stage_input(none.data(), none.size());
            FuzzStageCamera path[BOX_FRAME + 1];
            int frames = fuzz_stage_cameras(path, BOX_FRAME + 1);
            if (frames <= BOX_FRAME) {
                fprintf(stdout, "fuzz-seeds: %s: the stage played %d frames\n", f.real->name, frames);
                failures++;
                continue;
            }
            column = (uint16_t)(path[BOX_FRAME].player_x >> 2);
        }
        // The lists that `list` splits into, by halves, whose plays run
        // their whole length; an entry whose play alone ends early stays (it
        // has run up to its end) but for one refused as a trigger handler,
        // which is tried as a camera-event handler.
        std::vector<uint16_t> refused, left_out;
        auto playing = [&](auto&& self, const std::vector<uint16_t>& list, bool camera,
                           std::vector<std::vector<uint16_t>>& out) -> void {
            KtBytes in = input(list, camera);
            fuzz_stage_input(in.data(), in.size());
            FuzzStageCamera frames[STAGE_SEED_FRAMES];
            bool whole = !fuzz_stage_refused() && fuzz_stage_cameras(frames, STAGE_SEED_FRAMES) == STAGE_SEED_FRAMES;
            if (whole) {
                out.push_back(list);
            } else if (list.size() > 1) {
                size_t half = list.size() / 2;
                self(self, std::vector<uint16_t>(list.begin(), list.begin() + (long)half), camera, out);
                self(self, std::vector<uint16_t>(list.begin() + (long)half, list.end()), camera, out);
            } else if (!camera && fuzz_stage_refused()) {
                refused.push_back(list[0]);
            } else {
                if (fuzz_stage_refused()) left_out.push_back(list[0]);
                out.push_back(list);
            }
        };
        std::string prefix = std::string(build ? "en" : "ja") + "-story-" + std::to_string(stage);
        for (bool camera : {false, true}) {
            const std::vector<uint16_t>& tried = camera ? refused : entries;
            std::vector<std::vector<uint16_t>> seeds;
            const size_t group = camera ? 1 : HANDLERS_A_SEED;
            for (size_t first = 0; first < tried.size(); first += group)
                playing(playing,
                        std::vector<uint16_t>(tried.begin() + (long)first,
                                              tried.begin() + (long)std::min(tried.size(), first + group)),
                        camera, seeds);
            for (size_t k = 0; k < seeds.size(); k++)
                seed("stage", prefix + (camera ? "-camera-" : "-triggers-") + std::to_string(k),
                     input(seeds[k], camera));
        }
        if (!left_out.empty()) {
            fprintf(stdout, "fuzz-seeds: %s: refused as a trigger and a camera event:", f.real->name);
            for (uint16_t r : left_out) fprintf(stdout, " %04Xh", r);
            fprintf(stdout, "\n");
        }
    }
}

// The diff target: of every registered program, eight of the entries its
// generated check runs, spread over them (the short runs start from every
// seed, and the fuzzer reaches the others through the entry's word), their
// state drawn from the image's seed alone (the input ends at the head) and
// from 1024 bytes of the seed's draws (the stage overlays' state draws its
// registers after some 900 bytes of the main program's data).
enum { FUZZ_DIFF_SEEDS = 8 };
static void diff_seeds() {
    const std::vector<const KtGenProgram*>& programs = kt_generated_programs();
    FuzzDiffRig rig;
    for (size_t p = 0; p < programs.size() && p < 256; p++) {
        const KtGenProgram& program = *programs[p];
        rig.begin(program);
        const std::vector<size_t> entries = fuzz_diff_runnable(rig.cpu, program);
        rig.end(program);
        const size_t seeds = std::min(entries.size(), (size_t)FUZZ_DIFF_SEEDS);
        for (size_t i = 0; i < seeds; i++) {
            const size_t k = i * entries.size() / seeds;
            const uint32_t image_seed = (uint32_t)(k * 2654435761u + p);
            KtBytes head = {(uint8_t)p, (uint8_t)k, (uint8_t)(k >> 8), (uint8_t)image_seed, (uint8_t)(image_seed >> 8),
                            (uint8_t)(image_seed >> 16), (uint8_t)(image_seed >> 24)};
            const std::string name = std::string(programs[p]->module->name) + "-" + std::to_string(k);
            std::string file;
            for (char c : name) file += (c == '/' || c == '.') ? '-' : c;
            seed("diff", file, head);
            KtGenRand r{image_seed};
            for (int w = 0; w < 128; w++) {
                uint64_t v = r.next();
                for (int b = 0; b < 8; b++) head.push_back((uint8_t)(v >> (8 * b)));
            }
            seed("diff", file + "-state", head);
        }
    }
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: fuzz-seeds OUT\n");
        return 2;
    }
    out_dir = argv[1];
    mkdir(out_dir.c_str(), 0755);
    fuzz_init();
    disk_seeds();
    program_seeds();
    interp_seeds();
    slot_seeds();
    replay_seeds();
    rom_seeds();
    picture_seeds();
    song_seeds();
    continue_seeds();
    scene_seeds();
    stage_seeds();
    story_seeds();
    diff_seeds();
    if (failures) fprintf(stdout, "fuzz-seeds: %d seeds could not be made\n", failures);
    return failures ? 1 : 0;
}
