/*
 * Makes disk images, files and per-test folders for tests. A gtest listener points kt_test_folder
 * at the running test's folder, and kt_new_dir numbers its subfolders there. kt_mkfs looks for a
 * stored volume under its recipe and, except on Windows, otherwise runs the external tools through
 * kt_sh and stores the result. The kt_fat_ functions edit a KtFat in memory; kt_fat_make comes
 * first, because it sets the offsets the others use. The kt_wrap_ functions put a container around
 * volume bytes from either source.
 */
#include "tests/support/kt_disk.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "runtime/core/module.h"
#include "tests/support/kt.h"
#include "tests/support/kt_fixture.h"

// A file that cannot be opened gives the same empty result as an empty file.
KtBytes kt_read_file(const std::string& path) {
    KtBytes out;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return out;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    fclose(f);
    return out;
}

void kt_write_file(const std::string& path, const KtBytes& bytes) {
    FILE* f = fopen(path.c_str(), "wb");
    // ASSERT_NE returns from this function alone: the test is marked failed, but the caller goes
    // on.
    ASSERT_NE(f, nullptr) << path;
    if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

void kt_write_text(const std::string& path, const std::string& text) { kt_write_file(path, kt_bytes(text)); }

KtBytes kt_bytes(const std::string& text) { return KtBytes(text.begin(), text.end()); }

KtBytes kt_pattern(size_t length, uint32_t seed) {
    KtBytes out(length);
    // A state of 0 would stay 0 for good; the + 1 makes seed 0 start from 1, whose first step
    // gives 0x42021 and so the byte 0x21.
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < length; i++) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        out[i] = (uint8_t)x;
    }
    return out;
}

int kt_sh(const std::string& command) {
    int rc = system(command.c_str());
    // system() returns a wait status, not the exit code. A shell ended by a signal gives -1, which
    // a test for != 0 also catches.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::string kt_sh_word(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += "'\\''";
        else out += c;
    }
    return out + "'";
}

namespace {

// The running test's folder (empty between tests) and the number of folders
// kt_new_dir made in it.
std::string kt_test_folder;
int kt_test_folders_made;

// Gives each test a folder of its own as it starts, named by a hash of the
// test's full name: a repeat of the test gets it again, emptied, and a
// Windows child run (the test run again from its start in a process of its
// own) finds the folder its parent made, as the parent left it.
struct KtTestFolders : ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        std::string full = std::string(test.test_suite_name()) + "." + test.name();
        char hex[20];
        snprintf(hex, sizeof hex, "%016llx", (unsigned long long)rt_fnv1a(full.data(), full.size()));
        kt_test_folder = kt_run_dir() + "/" + hex;
        if (kt_run_dir_owned()) kt_remove_tree(kt_test_folder);
        mkdir(kt_test_folder.c_str(), 0777);
        kt_test_folders_made = 0;
    }
    void OnTestEnd(const ::testing::TestInfo&) override { kt_test_folder.clear(); }
};

// Runs before main, so the listener, which gtest then owns, is there for the first test.
// OnTestStart comes before a fixture's SetUp, which can therefore call kt_new_dir.
const bool kt_test_folders_given = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new KtTestFolders);
    return true;
}();

}  // namespace

std::string kt_temp_dir() { return kt_test_folder.empty() ? kt_run_dir() : kt_test_folder; }

std::string kt_new_dir(const std::string& name) {
    // Numbered from 1 in each test: the names do not depend on the tests that
    // ran before, so that a Windows child run makes the same names as its
    // parent. Outside a test the numbers go on through the run.
    static int made_outside;
    // One counter serves all names: "game" and then "save" in a new test give game.1 and save.2.
    int n = kt_test_folder.empty() ? ++made_outside : ++kt_test_folders_made;
    std::string dir = kt_temp_dir() + "/" + name + "." + std::to_string(n);
    mkdir(dir.c_str(), 0777);
    return dir;
}

// What a volume is made from, as one text: the fixture's name.
static std::string mkfs_recipe(const KtMkfs& o, const std::vector<KtFile>& files) {
    std::string r = std::to_string(o.fat_bits) + " " + std::to_string(o.sector_size) + " " +
                    std::to_string(o.sectors_per_cluster) + " " + std::to_string(o.kib) + " " +
                    std::to_string(o.root_entries);
    // The size before the bytes keeps contents with newlines from passing for another file's line.
    for (const KtFile& f : files) r += "\n" + f.path + " " + std::to_string(f.data.size()) + " " + std::string(f.data.begin(), f.data.end());
    return r;
}

// The tools' environment: a fixed time for every date and time they write
// (dosfstools and mtools take it from SOURCE_DATE_EPOCH), so that a volume
// made twice is the same bytes; mtools' check of the volume's geometry off.
static const char MKFS_ENV[] = "SOURCE_DATE_EPOCH=631152000 TZ=UTC MTOOLS_SKIP_CHECK=1 ";

KtBytes kt_mkfs(const KtMkfs& o, const std::vector<KtFile>& files) {
    const std::string recipe = mkfs_recipe(o, files);
#ifdef _WIN32
    KtBytes stored;
    std::string error;
    if (!kt_fixture_load("mkfs", recipe, &stored, &error)) ADD_FAILURE() << error;
    return stored;
#endif
    KtBytes made_before;
    if (kt_fixture_stored("mkfs", recipe, &made_before)) return made_before;
    std::string dir = kt_new_dir("mkfs");
    std::string img = dir + "/volume.img";
    std::string log = dir + "/log.txt";
    char options[256];
    snprintf(options, sizeof options, "mkfs.fat -C -F %d -S %d -s %d -r %d -f 2 -M 0xF8 -i 12345678 ", o.fat_bits, o.sector_size,
             o.sectors_per_cluster, o.root_entries);
    std::string cmd = MKFS_ENV + std::string(options) + kt_sh_word(img) + " " + std::to_string(o.kib) + " >" + kt_sh_word(log) + " 2>&1";
    if (kt_sh(cmd) != 0) {
        ADD_FAILURE() << cmd << "\n" << std::string((const char*)kt_read_file(log).data(), kt_read_file(log).size());
        return {};
    }
    std::vector<std::string> made;
    for (size_t i = 0; i < files.size(); i++) {
        const std::string& p = files[i].path;
        // Parents come first: GAME/DATA/A.BIN gives GAME, then GAME/DATA.
        for (size_t s = p.find('/'); s != std::string::npos; s = p.find('/', s + 1)) {
            std::string folder = p.substr(0, s);
            bool seen = false;
            for (const std::string& m : made) seen |= m == folder;
            if (seen) continue;
            made.push_back(folder);
            if (kt_sh(std::string(MKFS_ENV) + "mmd -i " + kt_sh_word(img) + " " + kt_sh_word("::" + folder) + " >>" + kt_sh_word(log) + " 2>&1") != 0) {
                ADD_FAILURE() << "mmd " << folder;
                return {};
            }
        }
        std::string src = dir + "/file" + std::to_string(i);
        kt_write_file(src, files[i].data);
        if (kt_sh(std::string(MKFS_ENV) + "mcopy -o -i " + kt_sh_word(img) + " " + kt_sh_word(src) + " " + kt_sh_word("::" + p) + " >>" + kt_sh_word(log) + " 2>&1") != 0) {
            ADD_FAILURE() << "mcopy " << p;
            return {};
        }
    }
    KtBytes image = kt_read_file(img);
    // The failures above return early, so a half-filled volume is not stored.
    kt_fixture_store("mkfs", recipe, image);
    return image;
}

KtBytes kt_mkfs_2hd(const std::vector<KtFile>& files) { return kt_mkfs({12, 1024, 1, 1232, 192}, files); }

// Low byte first on any host. Bits above 15 are dropped, which put32 relies on for its lower half.
static void put16(uint8_t* p, uint32_t v) {
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
static void put32(uint8_t* p, uint32_t v) {
    put16(p, v);
    put16(p + 2, v >> 16);
}

KtBytes kt_wrap_hdi(const KtBytes& volume, const KtHdi& g) {
    const uint32_t header = 4096;
    // The sector counts from 0 here. With 512-byte sectors, 17 per track and 8 heads, cylinder 1,
    // head 0, sector 0 is byte 136 * 512 = 69632.
    uint64_t offset = (uint64_t)g.sector_size * (((uint64_t)g.cylinder * g.heads + g.head) * g.sectors_per_track + g.sector);
    uint64_t data = offset + volume.size();
    uint64_t cylinder_bytes = (uint64_t)g.sector_size * g.sectors_per_track * g.heads;
    // Rounded up to count a partly filled last cylinder: in that geometry a 1 MiB volume ends at
    // byte 1118208, just past 16 cylinders, which gives 17.
    uint32_t cylinders = (uint32_t)((data + cylinder_bytes - 1) / cylinder_bytes);
    KtBytes out(header + offset, 0);
    out.insert(out.end(), volume.begin(), volume.end());
    put32(&out[8], header);
    put32(&out[12], (uint32_t)data);
    put32(&out[16], (uint32_t)g.sector_size);
    put32(&out[20], (uint32_t)g.sectors_per_track);
    put32(&out[24], (uint32_t)g.heads);
    put32(&out[28], cylinders);
    // Written after the volume is in place, so the partition has to start beyond this row, or the
    // row would overwrite volume bytes.
    uint8_t* e = &out[header + g.sector_size + 32 * g.entry];
    e[0] = 0xA0;  // bootable MS-DOS partition
    e[1] = 0x91;
    e[8] = (uint8_t)g.sector;
    e[9] = (uint8_t)g.head;
    put16(e + 10, (uint32_t)g.cylinder);
    e[12] = (uint8_t)(g.sectors_per_track - 1);
    e[13] = (uint8_t)(g.heads - 1);
    put16(e + 14, cylinders - 1);
    memcpy(e + 16, "MS-DOS 6.20     ", 16);
    return out;
}

KtBytes kt_wrap_d88(const KtBytes& volume, int sector_size, int per_track, const std::vector<int>& order) {
    const size_t track_bytes = (size_t)sector_size * per_track;
    const size_t tracks = (volume.size() + track_bytes - 1) / track_bytes;
    // 0x20 header bytes and 164 track offsets of 4 bytes make 0x2B0, hence the loop's limit.
    // Offsets of unused tracks stay 0.
    KtBytes out(0x2B0, 0);
    memcpy(&out[0], "KTEST", 5);
    out[0x1B] = 0x20;  // 2HD
    int n = 0;
    while ((128 << n) < sector_size) n++;
    for (size_t t = 0; t < tracks && t < 164; t++) {
        put32(&out[0x20 + 4 * t], (uint32_t)out.size());
        for (int i = 0; i < per_track; i++) {
            int r = order.empty() ? i + 1 : order[(size_t)i];
            uint8_t h[16] = {};
            h[0] = (uint8_t)(t / 2);
            h[1] = (uint8_t)(t % 2);
            h[2] = (uint8_t)r;
            h[3] = (uint8_t)n;
            put16(h + 4, (uint32_t)per_track);
            put16(h + 0x0E, (uint32_t)sector_size);
            out.insert(out.end(), h, h + 16);
            // The data goes by sector number, not by place in the track: with order {2, 1} sector
            // 2 is stored first and still holds the volume's second sector.
            size_t from = t * track_bytes + (size_t)(r - 1) * sector_size;
            for (int b = 0; b < sector_size; b++) out.push_back(from + b < volume.size() ? volume[from + b] : 0);
        }
    }
    put32(&out[0x1C], (uint32_t)out.size());
    return out;
}

KtFat kt_fat_make(uint32_t bps, uint32_t spc, uint32_t root_entries, uint32_t spf, uint32_t clusters) {
    KtFat f;
    f.bps = bps;
    f.spc = spc;
    f.reserved = 1;
    f.fats = 2;
    f.root_entries = root_entries;
    f.spf = spf;
    f.clusters = clusters;
    f.fat12 = clusters <= 4084;
    uint32_t root_sectors = (root_entries * 32 + bps - 1) / bps;
    // With bps 512, spc 1, 224 root entries, spf 9 and 2847 clusters, the root takes 14 sectors,
    // data starts at 1 + 18 + 14 = 33 and the total is 2880. The caller's spf has to hold clusters
    // + 2 entries.
    uint32_t data_start = f.reserved + f.fats * spf + root_sectors;
    f.total = data_start + clusters * spc;
    f.image.assign((size_t)f.total * bps, 0);
    f.fat_offset = (size_t)f.reserved * bps;
    f.root_offset = (size_t)(f.reserved + f.fats * spf) * bps;
    f.data_offset = (size_t)data_start * bps;
    uint8_t* b = f.image.data();
    b[0] = 0xEB, b[1] = 0x3C, b[2] = 0x90;
    memcpy(b + 3, "KTEST   ", 8);
    put16(b + 0x0B, bps);
    b[0x0D] = (uint8_t)spc;
    put16(b + 0x0E, f.reserved);
    b[0x10] = (uint8_t)f.fats;
    put16(b + 0x11, root_entries);
    // A total too large for 16 bits leaves the short field 0, which sends readers to the 32-bit
    // one.
    if (f.total < 0x10000)
        put16(b + 0x13, f.total);
    else
        put32(b + 0x20, f.total);
    b[0x15] = 0xF8;
    put16(b + 0x16, spf);
    // Entries 0 and 1 belong to no cluster; entry 0 repeats the media byte 0xF8. kt_fat_set needs
    // the image and layout fields filled in by now.
    kt_fat_set(f, 0, f.fat12 ? 0xFF8 : 0xFFF8);
    kt_fat_set(f, 1, f.fat12 ? 0xFFF : 0xFFFF);
    return f;
}

void kt_fat_set(KtFat& f, uint32_t n, uint32_t value) {
    for (uint32_t k = 0; k < f.fats; k++) {
        uint8_t* fat = &f.image[f.fat_offset + (size_t)k * f.spf * f.bps];
        if (f.fat12) {
            // An entry takes a byte and a half, so the neighbour's 4 bits in the shared byte must
            // survive. Setting 0xABC for n = 2 changes the low 12 bits of bytes 3 and 4; for n =
            // 3, the high 12 bits of bytes 4 and 5.
            uint8_t* p = fat + n + n / 2;
            uint32_t w = (uint32_t)(p[0] | p[1] << 8);
            w = n & 1 ? (w & 0x000F) | (value & 0xFFF) << 4 : (w & 0xF000) | (value & 0xFFF);
            put16(p, w);
        } else {
            put16(fat + 2 * n, value);
        }
    }
}

uint8_t* kt_fat_cluster(KtFat& f, uint32_t n) {
    // Data starts with cluster 2; a smaller n would wrap. The pointer lasts until f.image is
    // resized or reassigned.
    return &f.image[f.data_offset + (size_t)(n - 2) * f.spc * f.bps];
}

void kt_fat_dirent(uint8_t* e, const char* name83, uint8_t attr, uint32_t cluster, uint32_t size) {
    memcpy(e, name83, 11);
    e[0x0B] = attr;
    put16(e + 0x1A, cluster);
    put32(e + 0x1C, size);
}

uint8_t* kt_fat_root(KtFat& f, int index) { return &f.image[f.root_offset + 32 * (size_t)index]; }

void kt_fat_add_file(KtFat& f, int index, const char* name83, const KtBytes& data, uint32_t first) {
    uint32_t cluster_bytes = f.bps * f.spc;
    // Rounded up: 2500 bytes in 1024-byte clusters take 3. With first = 5 the chain runs 5, 6, 7,
    // end, and the last copy is 452 bytes. The clusters are overwritten unchecked, so the caller
    // picks free ones.
    uint32_t count = (uint32_t)((data.size() + cluster_bytes - 1) / cluster_bytes);
    for (uint32_t i = 0; i < count; i++) {
        kt_fat_set(f, first + i, i + 1 < count ? first + i + 1 : (f.fat12 ? 0xFFF : 0xFFFF));
        size_t from = (size_t)i * cluster_bytes;
        size_t n = data.size() - from < cluster_bytes ? data.size() - from : cluster_bytes;
        memcpy(kt_fat_cluster(f, first + i), data.data() + from, n);
    }
    // An empty file has no chain, which first cluster 0 states.
    kt_fat_dirent(kt_fat_root(f, index), name83, 0x20, data.empty() ? 0 : first, (uint32_t)data.size());
}
