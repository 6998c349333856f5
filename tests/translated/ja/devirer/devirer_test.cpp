// The opening's picture decoder over pictures from the test's own encoder:
// decoded planes against the source pixels, results, failures, polling.
#include <gtest/gtest.h>

#include "runtime/pc98/pc98.h"
#include "tests/translated/picdec_rig.h"
#include "translated/ja/devirer/devirer.h"
#include "translated/programs/programs.h"

using namespace picrig;

// The listing's text, assembled after the head.
extern const char* const devirer_listing;

namespace {

class DevirerTest : public KtProgramTest {
  protected:
    KtPicOptions opts() {
        KtPicOptions o = rig_options(&mgxload_layout);
        o.mag = false;
        return o;
    }
    KtPicEncoded decode(const DecodeCase& c, KtPicOptions o, bool place = true) {
        return rig_decode(cpu, &mgxload_layout, MGXLOAD_IMAGE_END, mgxload_0000, c, o, place);
    }
};

TEST_F(DevirerTest, Descriptor) {
    kt_expect_module(&devirer_module, "DEVIRER.ERA", 0, 0xde0e3f325daeb448ull, 0xFFFFFFFFu,
                     KT_ENTRY_ROWS(DEVIRER_ENTRIES, mgxload));
    EXPECT_EQ(DEVIRER_ENTRY_COUNT, 6);
    const uint64_t hashes[6] = {0x0a70de07b6d365feull, 0x805fc6aedd292bb7ull, 0x76b7fcccc121ba0aull,
                                0x2611b2a35ca1ae8cull, 0x393d088ff9ca9d61ull, 0xc07a1fbe9ab9c376ull};
    const uint16_t offs[6] = {0x0000, 0x0002, 0x01BE, 0x0204, 0x0290, 0x0347};
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(devirer_entries[i].off, offs[i]);
        EXPECT_EQ(devirer_entries[i].code_hash, hashes[i]);
        EXPECT_EQ(devirer_entries[i].code_len, i == 0 ? 2 : 8);
    }
}

// The game stores the decoder packed; the game check holds this listing
// against the file unpacked, as the opening runs it.
// The decoder's listing (devirer_listing.asm over the shared text of both
// decoders) in the game check's registry: the generated check runs every
// entry it holds against the translation.
[[maybe_unused]] const bool decoder_checked =
    kt_check_register("DEVIRER.ERA", "decoder", [] { return kt_listing_head(0) + devirer_listing; });

// The first instruction's listing holds the two bytes the stated hash of
// entry 0000h covers.
TEST_F(DevirerTest, FirstInstructionsListingHoldsTheStatedHash) {
    expect_entry_jump(devirer_entries);
    KtBytes b;
    std::string error;
    ASSERT_TRUE(kt_nasm(entry_jump_listing(), &b, &error)) << error;
    EXPECT_EQ(rt_fnv1a(b.data(), b.size()), devirer_entries[0].code_hash);
}

// The decoder's listing holds the bytes that every stated code hash of the
// entries covers.
TEST_F(DevirerTest, DecoderListingHoldsEveryStatedHash) {
    KtBytes b;
    std::string error;
    ASSERT_TRUE(kt_nasm(kt_listing_head(0) + devirer_listing, &b, &error)) << error;
    for (const ModuleEntry* e = devirer_entries; e->func; e++) {
        ASSERT_LE((size_t)e->off + e->code_len, b.size());
        EXPECT_EQ(rt_fnv1a(b.data() + e->off, e->code_len), e->code_hash) << std::hex << e->off;
    }
}

TEST_F(DevirerTest, PicturesInVramAndPlaneBuffers) {
    const DecodeCase cases[] = {
        // name, W, lines, x1, y1, x2, y2, mode, AL, AH, DX
        {"full picture, VRAM", 80, 400, 0, 0, 639, 399, 0, 0, 0, 400},
        {"full picture, buffers", 80, 400, 0, 0, 639, 399, 0, 1, 0, 400},
        {"x1 = 4, x2 = 11", 2, 30, 4, 0, 11, 29, 0, 0, 0, 30},
        {"width 1", 1, 20, 16, 3, 23, 22, 0, 1, 0, 20},
        {"away from the corner", 24, 50, 80, 37, 271, 86, 0, 0, 0, 50},
        {"width 5: flag-A bits carry on", 5, 40, 8, 8, 47, 47, 0, 1, 0, 40},
        {"doubling, y2 - y1 = 199", 40, 200, 0, 0, 319, 199, 1, 0, 0, 200},
        {"doubling, y2 - y1 = 200", 40, 201, 0, 0, 319, 200, 1, 1, 0, 201},
        {"doubling, y2 - y1 = 250", 10, 201, 160, 0, 239, 250, 1, 0, 0, 201},
        {"y2 - y1 = 450 decodes 400", 10, 400, 0, 0, 79, 450, 0, 1, 0, 400},
    };
    for (const DecodeCase& c : cases) {
        KtPicEncoded e = decode(c, opts());
        if (c.width_bytes == 80 && c.al == 0) {
            for (int n = 1; n < 16; n++) EXPECT_GT(e.ref_uses[n], 0) << "reference " << n;
            EXPECT_GT(e.stream_units, 0);
        }
    }
}

// A flag-B byte whose XOR leaves its flag byte unchanged is still consumed.
TEST_F(DevirerTest, EmptyFlagBBytes) {
    KtPicOptions o = opts();
    o.empty_xor = [](int line, int column) { return (line + column) % 3 == 0; };
    DecodeCase c = {"empty XORs", 7, 60, 0, 0, 55, 59, 0, 1, 0, 60};
    KtPicEncoded e = decode(c, o);
    EXPECT_GT(e.flag_b_bytes, 60 * 7 / 3);
}

// A second call reaches lines that only the first call decoded.
TEST_F(DevirerTest, SecondCallReadsTheFirstCallsRing) {
    KtPicOptions o = opts();
    DecodeCase first = {"first", 20, 16, 0, 0, 159, 15, 0, 1, 0, 16, 7};
    KtPicEncoded e1 = decode(first, o);
    KtPicOptions o2 = opts();
    o2.ring_before = e1.ring_after;
    o2.comment = "second picture";
    DecodeCase second = {"second", 20, 8, 0, 100, 159, 107, 0, 0, 0, 8, 7};
    KtPicEncoded e2 = decode(second, o2, false);
    int up = 0;
    for (int n = 3; n < 16; n++) up += e2.ref_uses[n];
    EXPECT_GT(up, 0) << "no reference to the first call's lines";
}

// Two neighbouring columns that agree in one unit and differ in the other,
// and a first column of colour 0 right after the tile reset.
TEST_F(DevirerTest, TileCache) { rig_tile_cache(cpu, &mgxload_layout, MGXLOAD_IMAGE_END, mgxload_0000); }

TEST_F(DevirerTest, Failures) { rig_failures(cpu, &mgxload_layout, MGXLOAD_IMAGE_END, mgxload_0000); }

TEST_F(DevirerTest, PictureStopsAtThePlanesEnd) {
    rig_plane_end(cpu, &mgxload_layout, MGXLOAD_IMAGE_END, mgxload_0000);
}

// A handler on INT 0Ah armed every frame runs during a long decode.
TEST_F(DevirerTest, PollingPointsRunTheScheduler) {
    KtPollRecorder rec;
    DecodeCase c = {"polled", 80, 100, 0, 0, 639, 99, 0, 0, 0, 100};
    decode(c, opts());
    const uint16_t keys[] = {0x0066, 0x011F, 0x0145, 0x018D, 0x01F0, 0x01F3, 0x026B, 0x02F5};
    for (uint16_t k : keys) EXPECT_GT(kt_poll_count(k), 0u) << std::hex << k;
    EXPECT_EQ(kt_poll_count(0x018D), 100u);
    EXPECT_EQ(kt_poll_count(0x011F), 48u);
}

// A handler on INT 0Ah armed every frame runs during a long decode, and the
// picture still comes out right.
TEST_F(DevirerTest, VsyncHandlerRunsDuringTheDecode) { rig_polled_decode(cpu, &mgxload_layout, MGXLOAD_IMAGE_END, mgxload_0000); }

}  // namespace
