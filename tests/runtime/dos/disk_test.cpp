// Disk images and FAT reading: real volumes from mkfs.fat/mtools in the
// three containers, hand-made volumes for the edge cases the tools cannot
// make, and every fatal text of a bad image.
#include <string.h>

#include <gtest/gtest.h>

#include "runtime/dos/disk.h"
#include "runtime/dos/gamesrc.h"
#include "tests/support/kt.h"
#include "tests/support/kt_disk.h"

namespace disk_test {

namespace {

// Loaded files stay in the global table disk_files, which lives on between tests, so it is emptied
// on both sides of each one.
struct DiskTest : ::testing::Test {
    void SetUp() override { disk_reset(); }
    void TearDown() override { disk_reset(); }
};

// Copies a loaded file, so the result outlives disk_reset. A missing file and an empty one both
// give an empty vector; a test that must tell them apart asks disk_find_file or the count.
KtBytes file_bytes(const char* name) {
    int i = disk_find_file(name);
    if (i < 0) return {};
    return KtBytes(disk_files[i].data, disk_files[i].data + disk_files[i].size);
}

// The extension in name matters: disk_load_image picks the container by it.
std::string save_image(const std::string& name, const KtBytes& bytes) {
    std::string path = kt_new_dir("img") + "/" + name;
    kt_write_file(path, bytes);
    return path;
}

// Loads an image in a child and returns what it wrote.
KtChild load_in_child(const std::string& path) {
    // A fatal ends the process, so the load runs in a child. What it loads is not seen here; a
    // test that needs the files prints from inside the child.
    return kt_run_child([&] { disk_load_image(path.c_str()); });
}

void expect_fatal(const KtChild& r, const std::string& text) {
    EXPECT_EQ(r.exit_code, 3) << r.err;
    EXPECT_NE(r.err.find("rt fatal: " + text + "\n"), std::string::npos) << r.err;
}

// 3000 bytes end inside a sector, 70000 pass 64 KiB, EMPTY.DAT has no data at all and one name is
// in lower case.
const std::vector<KtFile> kGameFiles = {
    {"BOOT.COM", kt_pattern(3000, 1)},
    {"JO.EXE", kt_pattern(70000, 2)},
    {"gamedata.cfg", kt_pattern(16, 3)},
    {"EMPTY.DAT", {}},
};

void expect_game_files() {
    // The count is what proves EMPTY.DAT: file_bytes would give the same empty vector if it were
    // missing.
    EXPECT_EQ(disk_file_count, 4);
    for (const KtFile& f : kGameFiles) EXPECT_EQ(file_bytes(f.path.c_str()), f.data) << f.path;
    // Names are found without regard to case and kept in their 8.3 form.
    EXPECT_GE(disk_find_file("boot.com"), 0);
    EXPECT_GE(disk_find_file("GAMEDATA.CFG"), 0);
    EXPECT_STREQ(disk_files[disk_find_file("gamedata.cfg")].name, "GAMEDATA.CFG");
}

}  // namespace

TEST_F(DiskTest, Pc98FloppyHdmIsFat12With1024ByteSectors) {
    KtBytes vol = kt_mkfs_2hd(kGameFiles);
    // 77 cylinders, 2 sides, 8 sectors of 1024 bytes: 77 * 2 * 8 * 1024 = 1261568.
    ASSERT_EQ(vol.size(), 1261568u);
    FatVolume v;
    ASSERT_EQ(disk_fat_mount(&v, vol.data(), vol.size(), 0), 0);
    EXPECT_EQ(v.bytes_per_sector, 1024u);
    EXPECT_TRUE(v.fat12);
    disk_fat_unmount(&v);
    disk_load_image(save_image("GAME.HDM", vol).c_str());
    expect_game_files();
}

TEST_F(DiskTest, EverySectorSizeAndBothFatKinds) {
    struct Case {
        KtMkfs fs;
        bool fat12;
    } cases[] = {
        {{12, 512, 1, 1440, 224}, true},   {{12, 1024, 1, 1232, 192}, true}, {{12, 2048, 2, 4096, 256}, true},
        {{16, 512, 1, 8192, 512}, false},  {{16, 1024, 1, 16384, 512}, false},
        {{16, 2048, 1, 32768, 512}, false},
    };
    for (const Case& c : cases) {
        // expect_game_files does not know the row, so the trace names it in a failure.
        SCOPED_TRACE(testing::Message() << "FAT" << c.fs.fat_bits << " sector " << c.fs.sector_size);
        disk_reset();
        KtBytes vol = kt_mkfs(c.fs, kGameFiles);
        ASSERT_FALSE(vol.empty());
        FatVolume v;
        ASSERT_EQ(disk_fat_mount(&v, vol.data(), vol.size(), 0), 0);
        EXPECT_EQ(v.bytes_per_sector, (uint32_t)c.fs.sector_size);
        EXPECT_EQ(v.fat12 != 0, c.fat12);
        disk_fat_unmount(&v);
        disk_load_image(save_image("game.img", vol).c_str());
        expect_game_files();
    }
}

TEST_F(DiskTest, HandMadeVolumeWith256ByteSectors) {
    // Two sectors of 256 bytes make a cluster of 512, so DATA.BIN with 513 bytes takes clusters 20
    // and 21 and uses one byte of the second.
    KtFat f = kt_fat_make(256, 2, 64, 4, 300);
    KtBytes boot = kt_pattern(1500, 9), data = kt_pattern(513, 10);
    kt_fat_add_file(f, 0, "BOOT    COM", boot, 2);
    kt_fat_add_file(f, 1, "DATA    BIN", data, 20);
    disk_load_image(save_image("small.hdm", f.image).c_str());
    EXPECT_EQ(file_bytes("BOOT.COM"), boot);
    EXPECT_EQ(file_bytes("DATA.BIN"), data);
}

TEST_F(DiskTest, ClusterCountDecidesFat12OrFat16) {
    // The kind follows from the cluster count alone: 4084 is the last FAT12 count and 4085 the
    // first FAT16 one.
    for (uint32_t clusters : {4084u, 4085u}) {
        KtFat f = kt_fat_make(512, 1, 16, 16, clusters);
        FatVolume v;
        ASSERT_EQ(disk_fat_mount(&v, f.image.data(), f.image.size(), 0), 0);
        EXPECT_EQ(v.cluster_count, clusters);
        EXPECT_EQ(v.fat12 != 0, clusters == 4084) << clusters;
        // A file in the last cluster reads back through the FAT of that kind.
        KtBytes last = kt_pattern(512, clusters);
        // Clusters are numbered from 2, so the last one is count + 1: 4085 for 4084 clusters.
        kt_fat_add_file(f, 0, "BOOT    COM", last, clusters + 1);
        disk_fat_unmount(&v);
        disk_reset();
        disk_load_image(save_image("edge.hdm", f.image).c_str());
        EXPECT_EQ(file_bytes("BOOT.COM"), last) << clusters;
    }
}

TEST_F(DiskTest, ImpossibleBootSectorsAreNoFileSystem) {
    struct Case {
        const char* what;
        // Byte offset of the field in the boot sector; value is stored there in width bytes, low
        // byte first. 384 = 0180h becomes 80h, 01h.
        size_t at;
        int width;
        uint32_t value;
    } cases[] = {
        {"sector size 384", 0x0B, 2, 384}, {"sector size 4096", 0x0B, 2, 4096}, {"0 sectors per cluster", 0x0D, 1, 0},
        {"0 FATs", 0x10, 1, 0},            {"0 reserved sectors", 0x0E, 2, 0},  {"0 sectors per FAT", 0x16, 2, 0},
        {"total at the data area", 0x13, 2, 6},
    };
    for (const Case& c : cases) {
        // A fresh volume for each row, so one bad field at a time is tested. In the last row 6
        // sectors is just where the data area starts, which leaves no cluster.
        KtFat f = kt_fat_make(512, 1, 16, 2, 100);
        f.image[c.at] = (uint8_t)c.value;
        if (c.width == 2) f.image[c.at + 1] = (uint8_t)(c.value >> 8);
        FatVolume v;
        EXPECT_EQ(disk_fat_mount(&v, f.image.data(), f.image.size(), 0), -1) << c.what;
    }
    KtFat f = kt_fat_make(512, 1, 16, 2, 100);
    FatVolume v;
    EXPECT_EQ(disk_fat_mount(&v, f.image.data(), 511, 0), -1) << "boot sector cut short";
}

TEST_F(DiskTest, HdiWithPartitionPastTheFirstCylinder) {
    KtBytes vol = kt_mkfs({16, 512, 4, 20480, 512}, kGameFiles);
    KtHdi g = {512, 17, 8, 1, 0, 0, 0};
    KtBytes hdi = kt_wrap_hdi(vol, g);
    size_t start, length;
    uint64_t offset;
    ASSERT_EQ(disk_hdi_volume(hdi.data(), hdi.size(), &start, &length, &offset), 0);
    // start is where the disk data begins, after the 4096-byte header; offset is the partition's
    // place in that data, one cylinder of 512 * 17 * 8 = 69632 bytes. The volume is thus at file
    // byte 73728.
    EXPECT_EQ(start, 4096u);
    EXPECT_EQ(offset, 512u * 17 * 8);
    disk_load_image(save_image("GAME.HDI", hdi).c_str());
    expect_game_files();
}

TEST_F(DiskTest, HdiSecondPartitionEntryWhenTheFirstIsEmpty) {
    KtBytes vol = kt_mkfs({16, 512, 4, 20480, 512}, kGameFiles);
    // The final 1 puts the partition in the second table entry. Head and sector are not 0 either,
    // so the volume does not begin on a cylinder boundary.
    KtHdi g = {512, 17, 8, 2, 3, 5, 1};
    disk_load_image(save_image("second.hdi", kt_wrap_hdi(vol, g)).c_str());
    expect_game_files();
}

TEST_F(DiskTest, HdiGeometryThatOverflowsIsNoPartitionTable) {
    KtBytes vol = kt_mkfs({16, 512, 4, 20480, 512}, kGameFiles);
    KtBytes hdi = kt_wrap_hdi(vol, {512, 17, 8, 1, 0, 0, 0});
    // sectors per track and heads near 2^32: the partition offset overflows.
    for (int i = 0; i < 4; i++) hdi[20 + i] = hdi[24 + i] = 0xFF;
    size_t start, length;
    uint64_t offset;
    // Cylinder 1 starts at heads times sectors times 512, far above 2^64 here. A product that
    // wrapped could land back inside the file, so it has to be refused, not compared.
    EXPECT_EQ(disk_hdi_volume(hdi.data(), hdi.size(), &start, &length, &offset), -1);
}

TEST_F(DiskTest, D88TrackStoredOutOfSectorOrder) {
    KtBytes vol = kt_mkfs_2hd(kGameFiles);
    // Each track of 8 sectors is stored as 3, 1, 2, 8 and so on; flattening puts them back in
    // number order, which makes the result equal to vol.
    KtBytes d88 = kt_wrap_d88(vol, 1024, 8, {3, 1, 2, 8, 7, 4, 5, 6});
    size_t n = 0;
    uint8_t* flat = disk_d88_flatten(d88.data(), d88.size(), &n);
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(n, vol.size());
    EXPECT_EQ(memcmp(flat, vol.data(), n), 0);
    free(flat);
    disk_load_image(save_image("GAME.D88", d88).c_str());
    expect_game_files();
}

TEST_F(DiskTest, D88SectorsWithEqualNumbersKeepStoredOrder) {
    // One track of three 256-byte sectors numbered 3, 1, 1.
    KtBytes img(0x2B0, 0);
    img[0x20] = 0xB0, img[0x21] = 0x02;
    const uint8_t numbers[3] = {3, 1, 1};
    for (int s = 0; s < 3; s++) {
        uint8_t h[16] = {};
        // Byte 2 is the sector number, byte 4 the sectors in the track, and bytes 0Eh and 0Fh the
        // data size, here 0100h.
        h[2] = numbers[s];
        h[4] = 3;
        h[0x0F] = 1;  // 256 bytes
        img.insert(img.end(), h, h + 16);
        img.insert(img.end(), 256, (uint8_t)('a' + s));
    }
    size_t n = 0;
    uint8_t* flat = disk_d88_flatten(img.data(), img.size(), &n);
    ASSERT_NE(flat, nullptr);
    ASSERT_EQ(n, 768u);
    // The two sectors numbered 1 come first, b before c as stored, then number 3 with a. The sort
    // must be stable for this.
    EXPECT_EQ(flat[0], 'b');
    EXPECT_EQ(flat[256], 'c');
    EXPECT_EQ(flat[512], 'a');
    free(flat);
}

TEST_F(DiskTest, D88BadTrackTables) {
    KtBytes good = kt_wrap_d88(kt_mkfs_2hd({{"BOOT.COM", kt_bytes("x")}}), 1024, 8);
    struct Case {
        const char* what;
        void (*spoil)(KtBytes&);
    } cases[] = {
        {"shorter than the header", [](KtBytes& b) { b.resize(0x2AF); }},
        {"track header past the end", [](KtBytes& b) { b[0x20] = 0xF8, b[0x21] = b[0x22] = b[0x23] = 0xFF; }},
        {"more than 64 sectors", [](KtBytes& b) { b[0x2B0 + 4] = 65; }},
        {"sector data past the end", [](KtBytes& b) { b.resize(b.size() - 1); }},
        {"repeated tracks overflow the output",
         [](KtBytes& b) {
             // Each entry is valid by itself, but 164 copies of an 8 KiB track make 1343488 bytes,
             // more than the file holds.
             for (int t = 0; t < 164; t++) memcpy(&b[0x20 + 4 * t], &b[0x20], 4);
         }},
    };
    for (const Case& c : cases) {
        KtBytes b = good;
        c.spoil(b);
        // Starts at 1 so that the 0 below shows the failing call set it.
        size_t n = 1;
        EXPECT_EQ(disk_d88_flatten(b.data(), b.size(), &n), nullptr) << c.what;
        EXPECT_EQ(n, 0u) << c.what;
    }
    KtBytes b = good;
    b.resize(0x2AF);
    std::string path = save_image("bad.d88", b);
    expect_fatal(load_in_child(path), path + ": not a valid D88 floppy image");
}

TEST_F(DiskTest, BadImagesAndTheirTexts) {
    // Cut down in two rows: 511 bytes end inside the boot sector, while 5 KiB keep it but not the
    // whole root folder, which gives a different text.
    KtBytes vol = kt_mkfs_2hd({{"BOOT.COM", kt_bytes("x")}});
    std::string missing = kt_temp_dir() + "/missing.hdm";
    expect_fatal(load_in_child(missing), "cannot read " + missing);

    struct Case {
        const char* name;
        KtBytes bytes;
        const char* text;
    } cases[] = {
        {"tiny.hdi", KtBytes(27, 1), ": no PC-98 partition table in this HDI image"},
        {"noentry.hdi", [] {
             KtBytes b = kt_wrap_hdi(KtBytes(4096, 0), {512, 17, 8, 1, 0, 0, 0});
             // The partition table is the second 512-byte sector of the disk data, behind the
             // 4096-byte header.
             memset(&b[4096 + 512], 0, 512);
             return b;
         }(), ": no PC-98 partition table in this HDI image"},
        {"header.hdi", [] {
             KtBytes b(4096, 0);
             b[8] = 0x01, b[9] = 0x20;  // header size 8193 beyond the file
             return b;
         }(), ": no PC-98 partition table in this HDI image"},
        {"short.hdi", [] {
             KtBytes b = kt_wrap_hdi(KtBytes(100, 0), {512, 17, 8, 0, 0, 0, 0});
             b[12] = 0x00, b[13] = 0x02, b[14] = b[15] = 0;  // data size 512 < sector + 512
             return b;
         }(), ": no PC-98 partition table in this HDI image"},
        {"zero.hdm", KtBytes(4096, 0), ": no FAT file system"},
        {"cut.hdm", KtBytes(vol.begin(), vol.begin() + 511), ": no FAT file system"},
        {"past.hdi", kt_wrap_hdi(vol, {512, 17, 8, 200, 0, 0, 0}), ": no FAT file system"},
        {"root.hdm", KtBytes(vol.begin(), vol.begin() + 1024 * 5), ": the root folder is outside the image"},
    };
    // past.hdi: the partition starts beyond the disk data.
    {
        // Index 6 is the past.hdi row, so a row added above it must move this number.
        KtBytes& b = cases[6].bytes;
        // Leaves two cylinders of disk data, while the partition starts at cylinder 200.
        b.resize(4096 + 512 * 17 * 8 * 2);
        // The data size in the header claims FFFFFFFFh, so the bytes really present have to set
        // the limit.
        b[12] = b[13] = b[14] = b[15] = 0xFF;
    }
    for (const Case& c : cases) {
        std::string path = save_image(c.name, c.bytes);
        expect_fatal(load_in_child(path), path + c.text);
    }
}

TEST_F(DiskTest, BrokenChainsSkipTheFileWithALogLine) {
    KtFat f = kt_fat_make(512, 1, 32, 4, 200);
    KtBytes two = kt_pattern(1024, 5);
    kt_fat_add_file(f, 0, "BOOT    COM", kt_bytes("boot"), 2);
    kt_fat_add_file(f, 1, "LOOP    DAT", two, 10);
    kt_fat_set(f, 10, 10);  // 10 -> 10: the chain never ends
    kt_fat_add_file(f, 2, "RANGE   DAT", two, 20);
    kt_fat_set(f, 20, 500);  // beyond the cluster count
    kt_fat_add_file(f, 3, "SHORT   DAT", two, 30);
    kt_fat_set(f, 30, 0);  // free cluster: ends after one cluster of two
    kt_fat_add_file(f, 4, "CROSS   DAT", two, 40);
    // Two clusters long and properly ended, this chain is at fault just for sharing cluster 2 with
    // BOOT.COM.
    kt_fat_set(f, 40, 2);  // enters BOOT.COM's cluster
    kt_fat_add_file(f, 5, "START   DAT", two, 50);
    kt_fat_dirent(kt_fat_root(f, 5), "START   DAT", 0x20, 1, 1024);  // start below 2
    kt_fat_add_file(f, 6, "HUGE    DAT", two, 60);
    kt_fat_dirent(kt_fat_root(f, 6), "HUGE    DAT", 0x20, 60, 0x80000000u);  // does not fit
    kt_fat_add_file(f, 7, "GOOD    DAT", two, 70);
    kt_fat_set(f, 71, 70);  // loops only past the clusters its size needs
    std::string path = save_image("chains.hdm", f.image);
    KtChild r = kt_run_child([&] {
        disk_load_image(path.c_str());
        printf("%d %d\n", disk_file_count, file_bytes("GOOD.DAT") == two);
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    // A broken file is logged and left out, and the load goes on; BOOT.COM and GOOD.DAT make the
    // 2.
    EXPECT_EQ(r.out, "2 1\n");
    for (const char* name : {"LOOP.DAT", "RANGE.DAT", "SHORT.DAT", "CROSS.DAT", "START.DAT", "HUGE.DAT"})
        EXPECT_NE(r.err.find(std::string("[rt] disk: ") + name + ": broken FAT chain, file skipped\n"),
                  std::string::npos)
            << name << r.err;
    EXPECT_NE(r.err.find("[rt] disk: " + path + ": 2 files\n"), std::string::npos) << r.err;
}

TEST_F(DiskTest, NameBytesInTheLogAreEscaped) {
    KtFat f = kt_fat_make(512, 1, 16, 2, 100);
    kt_fat_add_file(f, 0, "BOOT    COM", kt_bytes("boot"), 2);
    // The name starts with the sequence that clears a terminal, then has a Shift-JIS pair. In the
    // log its trailing spaces are gone and the dot is in place. The loop set below is what makes
    // the loader log it.
    kt_fat_add_file(f, 1, "\x1b[2J\x82\xa0  DAT", kt_pattern(1024, 6), 10);
    kt_fat_set(f, 10, 10);
    std::string path = save_image("names.hdm", f.image);
    KtChild r = load_in_child(path);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_NE(r.err.find("[rt] disk: \\x1b[2J\\x82\\xa0.DAT: broken FAT chain, file skipped\n"), std::string::npos)
        << r.err;
}

TEST_F(DiskTest, ChainPastTheVolumeBytesIsBroken) {
    KtFat f = kt_fat_make(512, 1, 16, 2, 100);
    kt_fat_add_file(f, 0, "BOOT    COM", kt_bytes("boot"), 2);
    // The chain is 100, 101, and 101 is the last of the 100 clusters. The mount below still
    // succeeds; the missing bytes show when the file is read.
    kt_fat_add_file(f, 1, "TAIL    DAT", kt_pattern(1024, 4), 100);
    f.image.resize(f.image.size() - 512);  // the last cluster is cut off
    FatVolume v;
    ASSERT_EQ(disk_fat_mount(&v, f.image.data(), f.image.size(), 0), 0);
    size_t n = 7;
    EXPECT_EQ(disk_fat_read_file(&v, 100, &n, 1024), nullptr);
    EXPECT_EQ(n, 0u);
    // Four bytes asked, one cluster of 512 returned: the caller has to cut the data to the size in
    // the folder entry.
    uint8_t* boot = disk_fat_read_file(&v, 2, &n, 4);
    ASSERT_NE(boot, nullptr);
    EXPECT_EQ(n, 512u);  // whole clusters
    free(boot);
    disk_fat_unmount(&v);
}

TEST_F(DiskTest, LoopingFolderChainIsRejected) {
    KtFat f = kt_fat_make(512, 1, 16, 2, 100);
    kt_fat_set(f, 5, 6);
    kt_fat_set(f, 6, 5);
    FatVolume v;
    ASSERT_EQ(disk_fat_mount(&v, f.image.data(), f.image.size(), 0), 0);
    size_t n = 0;
    // -1 gives no size, so the end mark is what stops the read, and a loop has none.
    EXPECT_EQ(disk_fat_read_file(&v, 5, &n, -1), nullptr);
    disk_fat_unmount(&v);
}

TEST_F(DiskTest, BootFolderFourLevelsDownIsFoundFiveIsNot) {
    KtBytes root_file = kt_bytes("root");
    for (int depth : {4, 5}) {
        SCOPED_TRACE(depth);
        disk_reset();
        std::string folder;
        // A depth of 4 gives L1/L2/L3/L4/, the deepest folder the search reaches.
        for (int i = 1; i <= depth; i++) folder += "L" + std::to_string(i) + "/";
        KtBytes vol = kt_mkfs_2hd({{"README.TXT", root_file}, {folder + "BOOT.COM", kt_bytes("boot")},
                                   {folder + "OTHER.DAT", kt_bytes("other")}});
        std::string path = save_image("deep.hdm", vol);
        if (depth == 4) {
            disk_load_image(path.c_str());
            EXPECT_EQ(disk_file_count, 2);
            EXPECT_EQ(file_bytes("OTHER.DAT"), kt_bytes("other"));
            // Once a folder with BOOT.COM is found, its files alone are loaded.
            EXPECT_LT(disk_find_file("README.TXT"), 0);
        } else {
            // The root's files are loaded instead, and the game is not found.
            KtChild r = kt_run_child([&] {
                disk_load_image(path.c_str());
                printf("%d\n", disk_find_file("README.TXT") >= 0);
                disk_reset();
                disk_locate_game(path.c_str());
            });
            EXPECT_EQ(r.out, "1\n");
            expect_fatal(r, path + ": BOOT.COM not found in the disk images");
        }
    }
}

TEST_F(DiskTest, FolderEntriesPointingUpTheTreeEndTheSearch) {
    // A root of 16 folder entries that all point at one folder whose own 16
    // entries point back at it: each folder is searched once.
    KtFat f = kt_fat_make(512, 1, 16, 2, 50);
    // 0xFFF ends a FAT12 chain: the folder is one cluster, which holds 512 / 32 = 16 entries.
    kt_fat_set(f, 2, 0xFFF);
    for (int i = 0; i < 16; i++) {
        char name[12];
        snprintf(name, sizeof name, "DIR%02d      ", i);
        kt_fat_dirent(kt_fat_root(f, i), name, 0x10, 2, 0);
        // Points at cluster 2 itself. Without a memory of visited folders, four levels of 16
        // entries would mean 16^4 = 65536 searches.
        kt_fat_dirent(kt_fat_cluster(f, 2) + 32 * i, name, 0x10, 2, 0);
    }
    FatVolume v;
    ASSERT_EQ(disk_fat_mount(&v, f.image.data(), f.image.size(), 0), 0);
    // chain_serial goes up by one for each chain read, so the difference counts the reads.
    uint32_t before = v.chain_serial;
    EXPECT_EQ(disk_fat_find_boot(&v, kt_fat_root(f, 0), 512, 0), 0);
    EXPECT_LE(v.chain_serial - before, 4u);
    disk_fat_unmount(&v);
}

TEST_F(DiskTest, FolderChainsSharingOneTailAreReadOnce) {
    // MANY holds 8000 folders, each one cluster of its own and then one shared
    // tail of 8000 clusters: read in full, each would copy all of the tail.
    // The first is read, the second crosses its chain and ends the search of
    // MANY. LOOPY's chain loops: skipped. GAME, after them, holds BOOT.COM.
    const uint32_t folders = 8000, tail = 8000, many = 2, pages = folders * 32 / 512;
    // With 500 clusters for MANY the numbers are own 502, shared 8502, loopy 16502, game 16503 and
    // boot 16504.
    const uint32_t own = many + pages, shared = own + folders, loopy = shared + tail, game = loopy + 1,
                   boot = game + 1;
    KtFat f = kt_fat_make(512, 1, 16, 72, boot + 1);
    // The end marks below are FFFFh, which needs the 16-bit entries of FAT16.
    ASSERT_FALSE(f.fat12);
    for (uint32_t i = 0; i < pages; i++) kt_fat_set(f, many + i, i + 1 < pages ? many + i + 1 : 0xFFFF);
    for (uint32_t i = 0; i < folders; i++) {
        char name[12];
        snprintf(name, sizeof name, "D%05u     ", i);
        kt_fat_dirent(kt_fat_cluster(f, many) + 32 * i, name, 0x10, own + i, 0);
        kt_fat_set(f, own + i, shared);
    }
    for (uint32_t i = 0; i < tail; i++) kt_fat_set(f, shared + i, i + 1 < tail ? shared + i + 1 : 0xFFFF);
    kt_fat_set(f, loopy, loopy);
    kt_fat_set(f, game, 0xFFFF);
    kt_fat_set(f, boot, 0xFFFF);
    memcpy(kt_fat_cluster(f, boot), "boot", 4);
    kt_fat_dirent(kt_fat_cluster(f, game), "BOOT    COM", 0x20, boot, 4);
    kt_fat_dirent(kt_fat_root(f, 0), "MANY       ", 0x10, many, 0);
    kt_fat_dirent(kt_fat_root(f, 1), "LOOPY      ", 0x10, loopy, 0);
    kt_fat_dirent(kt_fat_root(f, 2), "GAME       ", 0x10, game, 0);

    FatVolume v;
    ASSERT_EQ(disk_fat_mount(&v, f.image.data(), f.image.size(), 0), 0);
    uint32_t before = v.chain_serial;
    EXPECT_EQ(disk_fat_find_boot(&v, kt_fat_root(f, 0), 512, 0), 1);
    // MANY, D00000, D00001, LOOPY, GAME and the file BOOT.COM.
    EXPECT_EQ(v.chain_serial - before, 6u);
    disk_fat_unmount(&v);
    disk_reset();

    std::string path = save_image("tail.hdm", f.image);
    KtChild r = kt_run_child([&] {
        disk_load_image(path.c_str());
        printf("%d %d\n", disk_file_count, file_bytes("BOOT.COM") == kt_bytes("boot"));
    });
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, "1 1\n");
    const std::string crossed = "[rt] disk: D00001: broken FAT chain, folder skipped with the rest of its folder\n";
    size_t at = r.err.find(crossed);
    EXPECT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(crossed, at + 1), std::string::npos) << "logged once";
    // Shows that the search of MANY ended at D00001, while LOOPY and GAME in the root were still
    // visited.
    EXPECT_EQ(r.err.find("D00002"), std::string::npos);
    EXPECT_NE(r.err.find("[rt] disk: LOOPY: broken FAT chain, folder skipped\n"), std::string::npos) << r.err;
}

TEST_F(DiskTest, DirectoryEntriesThatAreNotFiles) {
    KtFat f = kt_fat_make(512, 1, 16, 2, 50);
    kt_fat_add_file(f, 0, "BOOT    COM", kt_bytes("boot"), 2);
    kt_fat_dirent(kt_fat_root(f, 1), "VOLUME  LBL", 0x08, 0, 0);
    kt_fat_dirent(kt_fat_root(f, 2), "Al\0o\0n\0g\0\0\0", 0x0F, 0, 0);
    // E5h marks a deleted entry. The literal is split because the E that follows would be read as
    // another hex digit.
    kt_fat_add_file(f, 3, "\xE5" "ELETEDDAT", kt_bytes("gone"), 5);
    // 05h in first place stands for a real E5h, a valid Shift-JIS lead byte.
    kt_fat_add_file(f, 4, "\x05" "SJIS   DAT", kt_bytes("e5"), 6);
    kt_fat_add_file(f, 5, "NOEXT      ", kt_bytes("n"), 7);
    kt_fat_add_file(f, 6, "ZERO    DAT", {}, 8);  // size 0, start cluster 0
    kt_fat_add_file(f, 8, "AFTER   END", kt_bytes("never"), 9);  // row 7 is 00h: the end
    disk_load_image(save_image("entries.hdm", f.image).c_str());
    EXPECT_EQ(disk_file_count, 4);
    EXPECT_EQ(file_bytes("\xE5SJIS.DAT"), kt_bytes("e5"));
    EXPECT_EQ(file_bytes("NOEXT"), kt_bytes("n"));
    ASSERT_GE(disk_find_file("ZERO.DAT"), 0);
    EXPECT_EQ(disk_files[disk_find_file("ZERO.DAT")].size, 0);
    EXPECT_LT(disk_find_file("AFTER.END"), 0);
}

TEST_F(DiskTest, FatNames) {
    struct Case {
        // Eleven bytes, name and extension, padded with spaces. Each part ends at its first space:
        // "AB CD   " gives AB and "E F" gives E. No dot is written for an empty extension.
        const char* raw;
        const char* name;
    } cases[] = {
        {"BOOT    COM", "BOOT.COM"}, {"README     ", "README"},  {"\x05" "ABC    TXT", "\xE5" "ABC.TXT"},
        {"        COM", ".COM"},     {"AB CD   E F", "AB.E"},     {"12345678123", "12345678.123"},
    };
    for (const Case& c : cases) {
        uint8_t e[32] = {};
        memcpy(e, c.raw, 11);
        char out[13];
        EXPECT_EQ(disk_fat_name(e, out), (int)strlen(c.name));
        EXPECT_STREQ(out, c.name);
    }
}

TEST_F(DiskTest, ImageKindAndPathOrder) {
    EXPECT_EQ(disk_image_kind("a.D88"), DISK_IMAGE_D88);
    EXPECT_EQ(disk_image_kind("x/game.Hdi"), DISK_IMAGE_HDI);
    EXPECT_EQ(disk_image_kind("game.hdm"), DISK_IMAGE_RAW);
    // Nothing before the dot means there is no extension, so this counts as raw.
    EXPECT_EQ(disk_image_kind(".d88"), DISK_IMAGE_RAW);
    // B is 42h and a is 61h: paths sort by byte value, unlike the lookup of file names, which
    // ignores case.
    EXPECT_LT(disk_name_compare("/x/B.HDI", "/x/a.hdi"), 0);
    EXPECT_LT(disk_name_compare("/x/a.d88", "/x/a.hdm"), 0);
    // Bytes compare as unsigned, or E0h would be negative and come before z.
    EXPECT_GT(disk_name_compare("/x/\xE0.hdi", "/x/z.hdi"), 0);
    EXPECT_EQ(disk_name_compare("same", "same"), 0);
}

}  // namespace disk_test
