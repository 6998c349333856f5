#include "runtime/dos/exepack.h"

#include <gtest/gtest.h>
#include <string.h>

#include "tests/support/kt_disk.h"
#include "tests/support/kt_exepack.h"

namespace exepack_test {

namespace {

uint16_t w16(const KtBytes& b, size_t at) { return (uint16_t)(b[at] | (b[at + 1] << 8)); }

void put16(KtBytes& b, uint32_t v) {
    b.push_back((uint8_t)v);
    b.push_back((uint8_t)(v >> 8));
}

// A packed file around hand-written packed data: MZ header of 2 paragraphs,
// the data as the code segment, the EXEPACK header (real CS:IP 0001:0002,
// SS:SP 0003:0400), a stub, the text and 16 relocation groups.
struct Frame {
    KtBytes data;  // whole paragraphs
    uint16_t dest_paragraphs;
    int form = 16;
    uint16_t skip = 1;
    std::vector<uint16_t> groups = std::vector<uint16_t>(16, 0);  // counts; offsets 10h, 20h ...
};

KtBytes frame(const Frame& f) {
    KtBytes file(32, 0);
    file[0] = 'M';
    file[1] = 'Z';
    file[0x08] = 2;
    file[0x0A] = 0x34;  // min allocation 1234h
    file[0x0B] = 0x12;
    file[0x0C] = 0x78;  // max allocation 5678h
    file[0x0D] = 0x56;
    file.insert(file.end(), f.data.begin(), f.data.end());
    file.resize(file.size() + (size_t)(f.skip - 1) * 16, 0);
    uint16_t cs = (uint16_t)((file.size() - 32) / 16);
    file[0x16] = (uint8_t)cs;
    file[0x17] = (uint8_t)(cs >> 8);
    size_t at = file.size();
    put16(file, 0x0002);  // real IP
    put16(file, 0x0001);  // real CS
    put16(file, 0);
    put16(file, 0);  // block length, below
    put16(file, 0x0400);
    put16(file, 0x0003);
    put16(file, f.dest_paragraphs);
    if (f.form == 18) put16(file, f.skip);
    file.push_back('R');
    file.push_back('B');
    file.insert(file.end(), 10, 0x90);
    const char* text = "Packed file is corrupt";
    file.insert(file.end(), text, text + 22);
    for (size_t k = 0; k < 16; k++) {
        put16(file, f.groups[k]);
        for (uint16_t i = 0; i < f.groups[k]; i++) put16(file, 0x10 * (i + 1));
    }
    size_t block = file.size() - at;
    file[at + 6] = (uint8_t)block;
    file[at + 7] = (uint8_t)(block >> 8);
    return file;
}

KtBytes unpack(const KtBytes& file, size_t capacity = 0x80000) {
    KtBytes out(capacity + 1, 0xEE);
    size_t n = exepack_unpack(file.data(), file.size(), out.data(), capacity);
    out.resize(n);
    return out;
}

KtBytes cat(std::initializer_list<KtBytes> parts) {
    KtBytes r;
    for (auto& p : parts) r.insert(r.end(), p.begin(), p.end());
    return r;
}

KtBytes text(const char* s) { return KtBytes(s, s + strlen(s)); }

// "AB", then a fill of 26 'x', then a copy of "WXYZ", 13 bytes and 3 FFh.
KtBytes vector_fill_copy() {
    return cat({text("AB"), {'x', 26, 0, 0xB1}, text("WXYZ"), {4, 0, 0xB2}, {0xFF, 0xFF, 0xFF}});
}

}  // namespace

TEST(Exepack, HandVectorFillThenCopyGivesExactImage) {
    KtBytes file = frame({vector_fill_copy(), 2});
    ASSERT_TRUE(exepack_detect(file.data(), file.size()));
    KtBytes out = unpack(file);
    KtBytes header(32, 0);
    header[0] = 'M', header[1] = 'Z';
    header[0x02] = 64;     // total 64 bytes
    header[0x04] = 1;      // one page
    header[0x08] = 2;      // 32-byte header
    header[0x0A] = 0x34, header[0x0B] = 0x12;
    header[0x0C] = 0x78, header[0x0D] = 0x56;
    header[0x0E] = 0x03;   // real SS
    header[0x11] = 0x04;   // real SP 0400h
    header[0x14] = 0x02;   // real IP
    header[0x16] = 0x01;   // real CS
    header[0x18] = 28;
    KtBytes body = cat({text("AB"), KtBytes(26, 'x'), text("WXYZ")});
    EXPECT_EQ(out, cat({header, body}));
}

TEST(Exepack, HandVectorOverlappingCopyGoesFromTheTop) {
    // The copy's 23 bytes lie 4 bytes below their target: a copy from the
    // bottom up would read bytes it has already overwritten.
    KtBytes data = cat({text("Q"), {'z', 8, 0, 0xB1}, text("abcdefghijklmnopqrstuvw"), {23, 0, 0xB2}, {0xFF}});
    ASSERT_EQ(data.size(), 32u);
    Frame f{data, 2};
    f.form = 18;
    KtBytes out = unpack(frame(f));
    ASSERT_EQ(out.size(), 64u);
    EXPECT_EQ(KtBytes(out.begin() + 32, out.end()), cat({text("Q"), KtBytes(8, 'z'), text("abcdefghijklmnopqrstuvw")}));
}

TEST(Exepack, RelocationGroupsBecomeTheTableInGroupOrder) {
    Frame f{vector_fill_copy(), 2};
    f.groups[0] = 2;
    f.groups[3] = 1;
    f.groups[15] = 1;
    KtBytes out = unpack(frame(f));
    // 28 + 4 x 4 = 44 bytes round up to a header of 48.
    ASSERT_EQ(out.size(), 48u + 32u);
    EXPECT_EQ(w16(out, 0x06), 4);
    EXPECT_EQ(w16(out, 0x08), 3);
    EXPECT_EQ(w16(out, 0x02), 80);
    uint16_t expect[8] = {0x10, 0x0000, 0x20, 0x0000, 0x10, 0x3000, 0x10, 0xF000};
    for (int i = 0; i < 8; i++) EXPECT_EQ(w16(out, 28 + 2 * i), expect[i]) << i;
    EXPECT_EQ(w16(out, 44), 0);
    EXPECT_EQ(out[48], 'A');
}

TEST(Exepack, ZeroCountRecordsOnlyMoveTheReadPosition) {
    // A zero fill and a zero copy on top of the fill/copy vector: 13 + 4 + 3
    // = 20 bytes of data, then 12 FFh to the paragraph.
    KtBytes data = cat({text("AB"), {'x', 26, 0, 0xB1}, text("WXYZ"), {4, 0, 0xB2}, {'?', 0, 0, 0xB0}, {0, 0, 0xB2}});
    data.resize(32, 0xFF);
    KtBytes out = unpack(frame({data, 2}));
    ASSERT_EQ(out.size(), 64u);
    EXPECT_EQ(KtBytes(out.begin() + 32, out.end()), cat({text("AB"), KtBytes(26, 'x'), text("WXYZ")}));
}

TEST(Exepack, AtMostSixteenTrailingFFsAreSkipped) {
    // Exactly 16 FFh above a zero copy: all skipped, the copy is found.
    KtBytes sixteen = cat({text("AB"), {'x', 26, 0, 0xB1}, text("WXYZ"), {4, 0, 0xB2}, {0, 0, 0xB2}, KtBytes(16, 0xFF)});
    ASSERT_EQ(sixteen.size(), 32u);
    EXPECT_EQ(unpack(frame({sixteen, 2})).size(), 64u);
    // 17 FFh above a sound copy: the seventeenth is taken as a command and
    // refused; with one FFh the same data unpacks.
    KtBytes data = cat({text("ABCD"), {'x', 24, 0, 0xB1}, text("WXYZ"), {4, 0, 0xB2}});
    EXPECT_EQ(unpack(frame({cat({data, KtBytes(1, 0xFF)}), 2})).size(), 64u);
    KtBytes seventeen = cat({data, KtBytes(17, 0xFF)});
    ASSERT_EQ(seventeen.size(), 32u);
    EXPECT_EQ(unpack(frame({seventeen, 2})).size(), 0u);
}

TEST(Exepack, CorruptInputsAreRefused) {
    struct Case {
        const char* what;
        KtBytes file;
    };
    std::vector<Case> cases;
    KtBytes good = frame({vector_fill_copy(), 2});
    size_t hdr = kt_exepack_header_at(good);
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        KtBytes f = good;
        size_t i = at;
        for (uint8_t b : bytes) f[i++] = b;
        return f;
    };
    auto data = [&](KtBytes d, uint16_t paras = 2) { return frame({d, paras}); };
    cases.push_back({"unknown command", with(32 + 12, {0xB4})});
    cases.push_back({"no final record", with(32 + 5, {0xB0})});
    cases.push_back({"fill leaves output below input", with(32 + 3, {27})});
    cases.push_back({"fill longer than the room", data(cat({text("AB"), {'x', 40, 0, 0xB1}, KtBytes(10, 0xFF)}))});
    cases.push_back({"copy source before the start", data(cat({text("ABCD"), {9, 0, 0xB3}, KtBytes(9, 0xFF)}))});
    cases.push_back({"fill byte before the start", data(cat({{0, 0, 0xB1}, KtBytes(13, 0xFF)}))});
    cases.push_back({"only FFh", data(KtBytes(16, 0xFF))});
    cases.push_back({"packed data longer than the program", data(vector_fill_copy(), 0)});
    cases.push_back({"text missing", with(hdr + 16 + 10, {'p'})});
    cases.push_back({"block length 21", with(hdr + 6, {21, 0})});
    {
        KtBytes f = good;
        f.resize(f.size() - 3);  // ends inside the last group count
        cases.push_back({"groups run past the end", f});
    }
    {
        Frame fr{vector_fill_copy(), 2};
        fr.form = 18;
        fr.skip = 2;  // C = 2 paragraphs, packed length 16
        cases.push_back({"sound 18-byte form", frame(fr)});
        KtBytes f = frame(fr);
        f[kt_exepack_header_at(f) + 0x0E] = 9;  // C x 16 - 8 x 16 < 0
        cases.push_back({"negative packed length", f});
        fr.data = {};
        fr.skip = 3;  // C = 2: C x 16 - 2 x 16 = 0
        cases.push_back({"packed length 0", frame(fr)});
    }
    for (size_t i = 0; i < cases.size(); i++) {
        bool sound = strcmp(cases[i].what, "sound 18-byte form") == 0;
        EXPECT_EQ(unpack(cases[i].file).size() != 0, sound) << cases[i].what;
    }
}

TEST(Exepack, TotalAboveTheCapacityFails) {
    KtBytes file = frame({vector_fill_copy(), 2});
    EXPECT_EQ(unpack(file, 63).size(), 0u);
    EXPECT_EQ(unpack(file, 64).size(), 64u);
}

TEST(Exepack, HeaderAndDetection) {
    KtBytes good = frame({vector_fill_copy(), 2});
    size_t hdr = kt_exepack_header_at(good);
    EXPECT_EQ(exepack_header(good.data(), good.size()), good.data() + hdr);
    KtBytes no_rb = good;
    no_rb[hdr + 0x0E] = 'X';
    EXPECT_FALSE(exepack_detect(no_rb.data(), no_rb.size()));
    KtBytes mz27(good.begin(), good.begin() + 27);
    EXPECT_FALSE(exepack_detect(mz27.data(), mz27.size()));
    // Too short for an 18-byte header at (H + C) x 16.
    EXPECT_FALSE(exepack_detect(good.data(), hdr + 17));
    EXPECT_TRUE(exepack_detect(good.data(), hdr + 18));
    KtBytes not_mz = good;
    not_mz[0] = 'Z';
    EXPECT_FALSE(exepack_detect(not_mz.data(), not_mz.size()));
}

TEST(Exepack, RoundTripOfRandomBodiesWithRuns) {
    for (uint32_t seed = 1; seed <= 60; seed++) {
        // Random bytes broken by runs of random length; sizes up to 20 KB.
        KtBytes noise = kt_pattern(20000, seed);
        KtBytes body;
        size_t size = 64 + noise[0] * 70 + noise[1];
        for (size_t i = 2; body.size() < size; i++) {
            uint8_t b = noise[i % noise.size()];
            if (b < 40)
                body.insert(body.end(), 5 + noise[(i + 1) % noise.size()] % 300, noise[(i + 2) % noise.size()]);
            else
                body.push_back(b);
        }
        body.resize(size);
        KtExepack o;
        o.form = seed % 3 == 0 ? 16 : 18;
        o.skip = seed % 4 == 1 ? 2 : 1;
        o.min_prefix = seed % 5 == 0 ? 100 : 0;
        o.real_ip = (uint16_t)seed;
        o.real_cs = 0x10;
        o.real_ss = 0x20;
        o.real_sp = 0x300;
        for (uint32_t r = 0; r < seed % 7; r++) o.relocations.push_back({(uint16_t)(r * 6), (uint16_t)((r % 3) * 0x1000)});
        KtBytes file = kt_exepack(body, o);
        ASSERT_FALSE(file.empty()) << seed;
        ASSERT_TRUE(exepack_detect(file.data(), file.size())) << seed;
        KtBytes out = unpack(file);
        ASSERT_FALSE(out.empty()) << seed;
        size_t n = o.relocations.size();
        size_t header = (28 + 4 * n + 15) & ~(size_t)15;
        size_t dest = (size + 15) / 16 * 16;
        ASSERT_EQ(out.size(), header + dest) << seed;
        KtBytes expect = body;
        expect.resize(dest, 0);
        EXPECT_EQ(KtBytes(out.begin() + (long)header, out.end()), expect) << seed;
        EXPECT_EQ(w16(out, 0x02), out.size() & 0x1FF);
        EXPECT_EQ(w16(out, 0x04), (out.size() + 511) >> 9);
        EXPECT_EQ(w16(out, 0x06), n);
        EXPECT_EQ(w16(out, 0x08), header >> 4);
        EXPECT_EQ(w16(out, 0x0C), 0xFFFF);
        EXPECT_EQ(w16(out, 0x0E), 0x20);
        EXPECT_EQ(w16(out, 0x10), 0x300);
        EXPECT_EQ(w16(out, 0x14), seed);
        EXPECT_EQ(w16(out, 0x16), 0x10);
        // Relocations in group order, each group in file order.
        size_t k = 0;
        for (uint16_t g = 0; g < 3; g++)
            for (auto& r : o.relocations)
                if (r.second == g * 0x1000) {
                    EXPECT_EQ(w16(out, 28 + 4 * k), r.first) << seed;
                    EXPECT_EQ(w16(out, 30 + 4 * k), r.second) << seed;
                    k++;
                }
    }
}

TEST(Exepack, AtMost4096RelocationsAreTaken) {
    KtBytes body = cat({text("prefix"), KtBytes(200, 0), text("tail")});
    KtExepack o;
    o.group_counts = {3000, 3000, 7};
    KtBytes out = unpack(kt_exepack(body, o));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(w16(out, 0x06), 4096);
    EXPECT_EQ(w16(out, 28 + 4 * 2999 + 2), 0x0000);
    EXPECT_EQ(w16(out, 28 + 4 * 3000), 0);  // first entry of group 1
    EXPECT_EQ(w16(out, 28 + 4 * 3000 + 2), 0x1000);
    EXPECT_EQ(w16(out, 28 + 4 * 4095), 2 * 1095);
    EXPECT_EQ(w16(out, 0x08), (28 + 4 * 4096 + 15) >> 4);

    // Once 4096 are taken no further group is started: a file that ends
    // right after them is sound.
    o.group_counts = {4096, 5};
    KtBytes file = kt_exepack(body, o);
    size_t groups_at = kt_exepack_header_at(file) + 18 + 18 + 22;
    file.resize(groups_at + 2 + 2 * 4096);
    EXPECT_FALSE(unpack(file).empty());
    file.pop_back();
    EXPECT_TRUE(unpack(file).empty());
}

}  // namespace exepack_test
