// The title and the game-over menu in the English build, over the fake
// driver with the image's one-byte texts: the lines as the string routines
// draw them (82h:byte, two columns apart), moves by whole input words, the
// cursor stopping without a sound, and, under the polling recorder, the
// census of the polling keys met in the routines of the menus, the string
// routines, the continue file and the text box: only the keys these
// routines are known to have.
#include <string.h>

#include "tests/support/kt_polls.h"
#include "tests/translated/en/jo/en_jo_census.h"
#include "tests/translated/ja/jo/jo_menus_fixture.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_menus_test {

namespace {

// The routines of the menus and the text routines, by range (their keys
// in en_jo_known_keys).
const EnJoKeyRange known[] = {
    {0x02A9, 0x069F},  // the title
    {0x06A0, 0x07D4},  // the game-over menu
    {0x07D5, 0x089C},  // the continue file
    {0x08A4, 0x08F1},  // the strings
    {0x1387, 0x1421},  // the file writer
    {0x5B7A, 0x5B8D},  // the tries
    {0x6103, 0x62AD},  // the text box
};

std::vector<uint16_t> unknown_keys(uint16_t cs) { return en_jo_unknown_keys(cs, known); }

// A line as the string routines draw it: each byte 82h:byte, 2 columns on.
std::vector<std::pair<uint16_t, uint16_t>> line(const char* text, uint16_t x) {
    std::vector<std::pair<uint16_t, uint16_t>> v;
    for (size_t i = 0; text[i]; i++) v.push_back({(uint16_t)(0x8200 | (uint8_t)text[i]), (uint16_t)(x + 2 * i)});
    return v;
}
const char* text_at(uint16_t off) {
    for (const KtJoText& t : kt_jo_english_texts)
        if (t.off == off) return t.text;
    return "";
}

struct EnJoMenus : JoMenusTest {
    EnJoMenus() {
        program = &en_jo_module;
        kt_jo_put_english_texts(image);
    }
    // The characters of service n drawn at line y, in order.
    static std::vector<std::pair<uint16_t, uint16_t>> drawn(int n, uint16_t y, size_t last) {
        std::vector<KtJoCall> calls = grp_calls(n);
        std::vector<std::pair<uint16_t, uint16_t>> v;
        for (const KtJoCall& c : calls)
            if (c.regs.di == y) {
                EXPECT_EQ(c.regs.dx & 0xFF, 2);  // DL the colour
                v.push_back({c.regs.bx, c.regs.cx});
            }
        if (v.size() > last) v.erase(v.begin(), v.end() - (long)last);
        return v;
    }
};

TEST_F(EnJoMenus, TitleMenuLinesMovesAndTheNewGame) {
    set8(JO_STAGE, 7);
    // Down, down, down at 2, up, up, up at 0, a direction with a button,
    // then button 10h on choice 0.
    script({0x02, 0x02, 0x02, 0x01, 0x01, 0x01, 0x21, 0x10}, 1);
    kt_jo_calls.clear();
    {
        KtPollRecorder rec;
        EXPECT_FALSE(run(jo_title));
        EXPECT_EQ(unknown_keys(L), std::vector<uint16_t>{});
        EXPECT_EQ(kt_poll_count(0x0402), 7u);  // the frames before the confirmation
        size_t chars = strlen(text_at(0x0022)) + strlen(text_at(0x0031)) + strlen(text_at(0x0012));
        // The set-up's lines and seven frames' (the confirming one draws none).
        EXPECT_EQ(kt_poll_count(0x08C5), 8 * chars);
    }
    EXPECT_EQ(var8(JO_STAGE), 0);
    EXPECT_EQ(effects(), (std::vector<int>{0x23, 0x23, 0x23, 0x23, 0x2E}));
    const uint16_t ys[3] = {0x115, 0x138, 0x15B};
    const uint16_t offs[3] = {0x0022, 0x0031, 0x0012};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(text_at(offs[i]));
        auto want = line(text_at(offs[i]), 0x17);
        EXPECT_EQ(drawn(27, ys[i], want.size()), want);
    }
}

TEST_F(EnJoMenus, GameOverMenuLinesAndMoves) {
    for (int i = 0; i < 8; i++) set8((uint16_t)(0x00A8 + i), (uint8_t)(0xB0 + i));
    // Up at 0, down, down, down at 2; the fourth frame's drawing stops the run.
    script({0x01, 0x02, 0x02, 0x02});
    kt_jo_calls.clear();
    {
        KtPollRecorder rec;
        kt_jo_stop_at(kt_jo_grp(0, 9), 5);
        EXPECT_TRUE(run(jo_game_over_menu));
        EXPECT_EQ(unknown_keys(L), std::vector<uint16_t>{});
        EXPECT_EQ(kt_poll_count(0x079C), 4u);
        size_t chars = strlen(text_at(0x007B)) + strlen(text_at(0x008A)) + strlen(text_at(0x0099));
        EXPECT_EQ(kt_poll_count(0x08EC), 4 * chars);
    }
    EXPECT_EQ(var16(JO_PLAYER_VIEW_Y), 2);
    EXPECT_EQ(effects(), (std::vector<int>{0x23, 0x23}));
    const uint16_t ys[3] = {0x6D, 0x7E, 0x8F};
    const uint16_t offs[3] = {0x007B, 0x008A, 0x0099};
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(text_at(offs[i]));
        auto want = line(text_at(offs[i]), 0x1C);
        EXPECT_EQ(drawn(26, ys[i], want.size()), want);
    }
}

}  // namespace

}  // namespace en_jo_menus_test
