// The kanji font ROM: window index, font byte reads, user-defined characters
// with font_generation, the read trace, and loading "FONT.ROM".
#include <sys/stat.h>

#include "runtime/core/folders.h"
#include "runtime/host/notices.h"
#include "runtime/dos/gamesrc.h"
#include "tests/runtime/pc98/video_test.h"

namespace font_test {

namespace {

using Font = VideoTest;

static void set_window(uint8_t high, uint8_t low, uint8_t line) {
    kv_out(0xA3, high);
    kv_out(0xA1, low);
    kv_out(0xA5, line);
}

TEST_F(Font, WindowIndexFollowsCodeAndLine) {
    struct Case {
        uint8_t high, low, line;
        uint32_t index;
    } cases[] = {
        {0x00, 0x41, 0x03, 0x0C13},
        {0x00, 0xFF, 0x1F, 0x800 + 0xFF * 16 + 0x0F},
        {0x30, 0x21, 0x25, 150565},  // bit 5 set: the left half
        {0x30, 0x21, 0x05, 150565 + 16},
        {0x01, 0x20, 0x00, (96 + 32 + 64) * 32 + 16},
        {0x5C, 0x7F, 0x0F, (0x5C * 96 + 0x7F + 64) * 32 + 31},  // the last byte of the image
        {0x5C, 0x7F, 0x2F, (0x5C * 96 + 0x7F + 64) * 32 + 15},
        {0x5D, 0x21, 0x00, 0},
        {0x30, 0x1F, 0x00, 0},
        {0x30, 0x80, 0x00, 0},
        {0x80, 0x21, 0x00, 0},
        // A single-byte character through A3h (A1h = 00h): its 8 x 16 glyph.
        {0x41, 0x00, 0x03, 0x800 + 0x41 * 16 + 3},
        {0x41, 0x00, 0x2F, 0x800 + 0x41 * 16 + 15},
        {0xFF, 0x00, 0x00, 0x800 + 0xFF * 16},
        {0x56, 0x00, 0x07, 0x800 + 0x56 * 16 + 7},
    };
    for (const Case& c : cases) {
        set_window(c.high, c.low, c.line);
        EXPECT_EQ(video_kanji_rom_offset(), c.index) << std::hex << (int)c.high << ":" << (int)c.low;
    }
    EXPECT_EQ((0x5C * 96 + 0x7F + 64) * 32 + 31, VIDEO_FONT_SIZE - 1);
}

TEST_F(Font, PortA9ReadsTheImageAndZeroOutsideIt) {
    std::vector<uint8_t> image = kv_font_image();
    memcpy(video_kanji.font_rom, image.data(), image.size());
    uint8_t v = 0;
    set_window(0x30, 0x21, 0x25);
    ASSERT_TRUE(video_port_in(0xA9, &v));
    EXPECT_EQ(v, image[150565]);
    set_window(0x00, 0x41, 0x03);
    video_port_in(0xA9, &v);
    EXPECT_EQ(v, image[0x0C13]);
    set_window(0x41, 0x00, 0x03);  // the same glyph line through A3h
    video_port_in(0xA9, &v);
    EXPECT_EQ(v, image[0x0C13]);
    ASSERT_NE(image[0], 0);
    for (auto hl : {std::make_pair(0x5D, 0x21), std::make_pair(0x30, 0x1F)}) {
        set_window((uint8_t)hl.first, (uint8_t)hl.second, 0);
        video_port_in(0xA9, &v);
        EXPECT_EQ(v, 0);
    }
}

// A cell code from A1h up reads cell A1h AND 7Fh of its row (the half-width
// katakana of row 0Ah that a single-byte code of 80h or above names); 80h-A0h
// name nothing and read 00h; the cells 20h-7Fh and row 0 read as before.
TEST_F(Font, HighCellCodesReadTheirLowCell) {
    std::vector<uint8_t> image = kv_font_image();
    memcpy(video_kanji.font_rom, image.data(), image.size());
    auto read = [](uint8_t high, uint8_t low, uint8_t line) {
        set_window(high, low, line);
        uint8_t v = 0;
        video_port_in(0xA9, &v);
        return v;
    };
    auto cell = [&](uint8_t high, uint8_t low, uint8_t line) {
        return image[(size_t)(high * 96 + low + 64) * 32 + ((line & 0x20) ? 0 : 16) + (line & 0x0F)];
    };
    for (uint8_t line : {0x20, 0x2F, 0x00, 0x0F}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(read(0x0A, 0xB1, line), cell(0x0A, 0x31, line));
        EXPECT_EQ(read(0x0A, 0xDF, line), cell(0x0A, 0x5F, line));
        EXPECT_EQ(read(0x0A, 0xA1, line), cell(0x0A, 0x21, line));
        EXPECT_EQ(read(0x01, 0xFF, line), cell(0x01, 0x7F, line));
        EXPECT_EQ(read(0x5C, 0xC0, line), cell(0x5C, 0x40, line));
        for (int low = 0x80; low <= 0xA0; low++) EXPECT_EQ(read(0x0A, (uint8_t)low, line), 0) << low;
        for (int low = 0x20; low <= 0x7F; low++)
            ASSERT_EQ(read(0x0A, (uint8_t)low, line), cell(0x0A, (uint8_t)low, line)) << low;
        EXPECT_EQ(read(0x5D, 0xB1, line), 0);  // past the last row
        EXPECT_EQ(read(0x80, 0xB1, line), 0);
    }
    // Row 0: the single-byte glyph of A1h itself, also from 80h up.
    for (int low : {0x41, 0xB1, 0xFF}) {
        EXPECT_EQ(read(0x00, (uint8_t)low, 0x03), image[0x800 + (size_t)low * 16 + 3]) << low;
    }
    // The index of the window (writes of user characters) keeps its rule.
    set_window(0x56, 0xA1, 0x03);
    EXPECT_EQ(video_kanji_rom_offset(), 0u);
    uint32_t generation = video_kanji.font_generation;
    kv_out(0xA9, 0x5A);
    EXPECT_EQ(video_kanji.font_generation, generation);
    EXPECT_EQ(read(0x56, 0xA1, 0x03), cell(0x56, 0x21, 0x03));
}

TEST_F(Font, UserCharactersChangeTheImageAndItsGeneration) {
    struct Case {
        uint8_t high, low, line, value;
        bool changes;
    } cases[] = {
        {0x56, 0x21, 0x03, 0xA5, true},
        {0x56, 0x21, 0x03, 0xA5, false},  // the same byte again
        {0x57, 0x7F, 0x2F, 0x3C, true},
        {0x30, 0x21, 0x03, 0x11, false},  // not a user row
        {0x00, 0x41, 0x03, 0x11, false},
        {0x56, 0x1F, 0x03, 0x11, false},  // invalid window position
        {0xD6, 0x21, 0x03, 0x11, false},
        {0x56, 0x00, 0x03, 0x11, false},  // a single-byte glyph, not a user character
    };
    for (const Case& c : cases) {
        set_window(c.high, c.low, c.line);
        uint32_t index = video_kanji_rom_offset();
        uint32_t generation = video_kanji.font_generation;
        uint8_t old = index ? video_kanji.font_rom[index] : 0;
        kv_out(0xA9, c.value);
        EXPECT_EQ(video_kanji.font_generation - generation, c.changes ? 1u : 0u) << std::hex << (int)c.high;
        if (index) {
            EXPECT_EQ(video_kanji.font_rom[index], c.changes ? c.value : old);
        }
        uint8_t v;
        video_port_in(0xA9, &v);
        if (c.changes) {
            EXPECT_EQ(v, c.value);
        }
    }
    EXPECT_EQ(video_kanji.font_rom[0], 0);
}

TEST_F(Font, ReadTraceListsEachCodeOnce) {
    KtChild r = kt_run_child([] {
        kt_setenv("KESTO_TRACE_FONT", "");
        uint8_t v;
        video_port_out(0xA3, 0x30);
        video_port_out(0xA1, 0x21);
        video_port_out(0xA5, 0x25);
        video_port_in(0xA9, &v);
        video_port_out(0xA5, 0x26);
        video_port_in(0xA9, &v);  // same code, another line: no new line
        video_port_out(0xA3, 0x00);
        video_port_out(0xA1, 0x41);
        video_port_in(0xA9, &v);
        kt_setenv("KESTO_TRACE_FONT", nullptr);  // looked up at every read
        video_port_out(0xA1, 0x42);
        video_port_in(0xA9, &v);
    });
    EXPECT_EQ(r.err,
              "[font] read A3=30 A1=21 line=25 frame 0\n"
              "[font] read A3=00 A1=41 line=26 frame 0\n");
    KtChild many = kt_run_child([] {
        kt_setenv("KESTO_TRACE_FONT", "1");
        uint8_t v;
        for (int c = 0; c < 600; c++) {
            video_port_out(0xA3, (uint8_t)(c >> 8));
            video_port_out(0xA1, (uint8_t)c);
            video_port_in(0xA9, &v);
        }
    });
    EXPECT_EQ(std::count(many.err.begin(), many.err.end(), '\n'), VIDEO_FONT_TRACE_MAX);
}

// Runs the loader in a child process with the given settings; the child
// prints "image" when the image equals the synthetic font, "zero" when it is
// all zero, "other" otherwise, then each queued notice as "|text|seconds".
static KtChild load_font(const char* font_rom, const char* rom_dir = nullptr, const char* game_dir = nullptr) {
    return kt_run_child([=] {
        kt_setenv("KESTO_FONT_ROM", font_rom);
        kt_setenv("KESTO_ROM_DIR", rom_dir);
        if (game_dir) disk_set_game_dir(game_dir);
        memset(video_kanji.font_rom, 0x77, sizeof video_kanji.font_rom);
        host_osd_reset();
        video_load_kanji_rom();
        std::vector<uint8_t> image = kv_font_image();
        bool zero = true;
        for (uint8_t b : video_kanji.font_rom) zero &= b == 0;
        bool same = memcmp(video_kanji.font_rom, image.data(), image.size()) == 0;
        printf("%s", same ? "image" : zero ? "zero" : "other");
        for (int i = 0; i < host_osd_count; i++)
            printf("|%s|%d", host_osd_queue[i].text, (int)host_osd_queue[i].seconds);
    });
}

static const std::string NOTICE_WRONG_SIZE = "|FONT.ROM has the wrong size (288768 bytes expected): all text is empty.|10";
static const std::string NOTICE_UNREADABLE = "|FONT.ROM cannot be read: all text is empty.|10";
static const std::string NOTICE_NOT_FOUND =
    "|FONT.ROM (PC-98 kanji font ROM, 288768 bytes) not found: all text is empty. Put it next to the game image, "
    "or in roms/ next to the program (see README.txt).|10";

TEST_F(Font, LoaderAcceptsOnlyTheExactSize) {
    std::vector<uint8_t> image = kv_font_image();
    std::vector<uint8_t> longer = image;
    longer.push_back(0);
    std::vector<uint8_t> shorter(image.begin(), image.end() - 1);
    std::string exact = kv_write_file("exact.rom", image);
    std::string more = kv_write_file("more.rom", longer);
    std::string less = kv_write_file("less.rom", shorter);
    std::string empty = kv_write_file("empty.rom", {});
    std::string missing = kt_temp_dir() + "/missing.rom";
    std::string folder = kt_temp_dir() + "/folder.rom";
    mkdir(folder.c_str(), 0755);
    const std::string tail = ", expected 288768 bytes. Without it all text is empty\n";
    struct Case {
        std::string path, err, result;
    } cases[] = {
        {exact, "[rt] video: kanji ROM loaded (" + exact + ")\n", "image"},
        {more, "[rt] video: kanji ROM " + more + ": wrong size" + tail, "zero" + NOTICE_WRONG_SIZE},
        {less, "[rt] video: kanji ROM " + less + ": wrong size" + tail, "zero" + NOTICE_WRONG_SIZE},
        {empty, "[rt] video: kanji ROM " + empty + ": wrong size" + tail, "zero" + NOTICE_WRONG_SIZE},
        {missing, "[rt] video: kanji ROM " + missing + ": cannot read" + tail, "zero" + NOTICE_UNREADABLE},
        {folder, "[rt] video: kanji ROM " + folder + ": cannot read" + tail, "zero" + NOTICE_UNREADABLE},
    };
    for (const Case& c : cases) {
        KtChild r = load_font(c.path.c_str());
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, c.result) << c.path;
    }
}

TEST_F(Font, EmptyVariableSwitchesTheFontOffSilently) {
    KtChild r = load_font("");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "other");  // the image is left as it was
}

TEST_F(Font, LoaderSearchesTheRomFolders) {
    std::string rom_dir = kt_temp_dir() + "/roms-r";
    std::string game_dir = kt_temp_dir() + "/game-g";
    mkdir(rom_dir.c_str(), 0755);
    mkdir(game_dir.c_str(), 0755);
    char exe[1024];
    host_exe_dir(exe, sizeof exe);
    std::string exe_dir = exe;
    KtChild none = load_font(nullptr, rom_dir.c_str(), game_dir.c_str());
    EXPECT_EQ(none.err, "[rt] video: kanji ROM FONT.ROM (288768 bytes) not found in: " + rom_dir + ", " + game_dir +
                            ", " + exe_dir + "/roms, " + exe_dir +
                            ". Put it in one of these folders or set KESTO_FONT_ROM=<file>. Without it all text is "
                            "empty\n");
    EXPECT_EQ(none.out, "other" + NOTICE_NOT_FOUND);
    // A lower-case name in the game folder is found and named as it is.
    std::string path = game_dir + "/font.rom";
    FILE* f = fopen(path.c_str(), "wb");
    std::vector<uint8_t> image = kv_font_image();
    fwrite(image.data(), 1, image.size(), f);
    fclose(f);
    KtChild found = load_font(nullptr, rom_dir.c_str(), game_dir.c_str());
    EXPECT_EQ(found.err, "[rt] video: kanji ROM loaded (" + path + ")\n");
    EXPECT_EQ(found.out, "image");
    remove(path.c_str());
}

}  // namespace

}  // namespace font_test
