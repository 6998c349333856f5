// The sound requests of the English build against their instructions
// rebuilt at their offsets and run by the interpreter, over the fake
// drivers: every wrapper with and without the sound flag, the effect hold's
// states, an FM effect while a PCM sample plays, the status answers, and the
// song and effect-data loads with the board's answer selecting the name.
// Both runs must agree in registers, memory, instruction counts and polling
// points; what reaches the drivers is checked against the description.
#include <gtest/gtest.h>

#include "tests/support/kt_diff.h"
#include "tests/support/kt_disk.h"
#include "tests/support/kt_jo.h"
#include "tests/support/kt_nasm.h"
#include "tests/support/kt_sound.h"
#include "tests/translated/en/jo/en_jo_sound_listing.h"
#include "translated/en/jo/en_jo.h"

namespace en_jo_sound_diff_test {

namespace {

// Fixture for the sound tests. SetUp puts the assembled instructions into the image, run compares
// them with the translated function for one entry, and the tests then look at three things that
// run leaves behind: the returned registers, the driver calls in calls, and the hold byte through
// hold().
struct EnJoSoundDiff : KtJoTest {
    EnJoSoundDiff() { program = &en_jo_module; }
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        kt_sound_install(cpu);
        const struct {
            std::string source;
            uint16_t at;
        } pieces[] = {{en_jo_readers_listing(data_seg()), 0x1945}, {en_jo_sound_listing(data_seg()), 0x68A8}};
        // A listing that does not assemble is fatal here, and gtest then skips the test body, so
        // no case runs against an image without its instructions.
        for (const auto& piece : pieces) {
            KtBytes bytes;
            std::string error;
            ASSERT_TRUE(kt_nasm("%define HOLD 0\n" + piece.source, &bytes, &error)) << error;
            kt_image_put(image, piece.at, bytes);
        }
    }
    void TearDown() override {
        // The fake drivers went in after the base set-up, so they come out before the base
        // tear-down.
        kt_int_reset();
        KtJoTest::TearDown();
    }
    // The hold byte lies in the program's load segment L, not in the data segment where the sound
    // flag is; run writes it at the same place.
    uint8_t hold() { return kt_peek8(*cpu, kt_lin(L, JO_EFFECT_BLOCK)); }
    // One case: the flag, the hold, marked registers (DS the caller's, not
    // the data segment), then `more`. Returns the translation's run; the
    // drivers' calls of one run, "60:04 64:03" style, in `calls`.
    KtDiffRun run(uint16_t entry, TranslatedFn fn, const char* name, uint8_t sound, uint8_t hold_before,
                  std::function<void(CpuState*)> more = {}) {
        KtDiffRoutine s = kt_diff_routine(twin, image, entry, fn);
        s.seg = L;
        s.callees = {{0x0F68, jo_load_file}};
        // Afterwards the list holds just the driver calls of this case, those of one run followed
        // by those of the other; the split below depends on it.
        kt_int_calls.clear();
        KtDiffResult r = kt_diff_case(cpu, s, {name, [&](CpuState* c) {
                                                   // ES is marked 0040h and DS 0050h, neither being the
                                                   // data segment, so a routine that read the sound
                                                   // flag through the caller's DS would miss the value
                                                   // written here. The case's own set-up runs last and
                                                   // can therefore replace any mark.
                                                   kt_jo_mark_registers(c, 0x0040);
                                                   c->ds = 0x0050;
                                                   c->ss = (uint16_t)(L + JO_SEG_STACK);
                                                   c->sp = JO_STACK_TOP;
                                                   rt_write8(c, data_seg(), JO_SOUND_FLAG, sound);
                                                   rt_write8(c, L, JO_EFFECT_BLOCK, hold_before);
                                                   if (more) more(c);
                                               }});
        EXPECT_EQ(r.difference, "") << name;
        EXPECT_EQ(r.listing.end, "return") << name;
        // Both runs called the drivers alike.
        const std::string both = kt_int_trace(kt_int_calls);
        // Each call prints as five characters with a space between, so two equal halves have the
        // separating space exactly in the middle: "60:04 64:03 60:04 64:03" is 23 long, and 23 / 2
        // = 11 is that space. An odd number of calls puts a colon there instead, and the check
        // fails.
        const size_t half = both.size() / 2;
        // With no calls there is no middle space, and substr(1) on an empty string would throw.
        if (both.empty()) {
            calls = "";
        } else {
            EXPECT_EQ(both[half], ' ') << name;
            calls = both.substr(0, half);
            EXPECT_EQ(both.substr(half + 1), calls) << name;
        }
        return r.translation;
    }
    std::string calls;
};

// Most rows come in pairs, with and without the sound flag. The two stops differ only without
// sound: 6956h leaves the hold at 1, 696Dh clears it. The start with the hold sets it even without
// sound, and the PCM stop reaches its driver whatever the flag says.
TEST_F(EnJoSoundDiff, WrappersAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint16_t entry;
        TranslatedFn fn;
        uint8_t sound, hold;
        const char* calls;
        uint8_t hold_after;
    } cases[] = {
        {"start", 0x68D3, jo_music_start, 1, 1, "60:00", 1},  // the hold stays
        {"start, no sound", 0x68D3, jo_music_start, 0, 0, "", 0},
        {"1Ah", 0x68EB, jo_68eb, 1, 0, "60:1a", 0},
        {"1Ah, no sound", 0x68EB, jo_68eb, 0, 0, "", 0},
        {"1Bh", 0x6903, jo_6903, 1, 0, "60:1b", 0},
        {"1Bh, no sound", 0x6903, jo_6903, 0, 0, "", 0},
        {"start with the hold", 0x691B, jo_music_start_exclusive, 1, 0, "60:04 60:00", 1},
        {"start with the hold, no sound", 0x691B, jo_music_start_exclusive, 0, 0, "", 1},
        {"fade", 0x693C, jo_music_fade_out, 1, 0, "60:02", 0},
        {"fade, no sound", 0x693C, jo_music_fade_out, 0, 0, "", 0},
        {"stop service", 0x6956, jo_6956, 1, 1, "60:01", 0},
        {"stop service, no sound: the hold stays", 0x6956, jo_6956, 0, 1, "", 1},
        {"stop", 0x696D, jo_music_stop, 1, 1, "60:01", 0},
        {"stop, no sound: the hold goes", 0x696D, jo_music_stop, 0, 1, "", 0},
        {"04h", 0x69D7, jo_69d7, 1, 0, "60:04", 0},
        {"04h, no sound", 0x69D7, jo_69d7, 0, 0, "", 0},
        {"PCM effect", 0x6A1A, jo_play_pcm_effect, 1, 1, "60:04 64:03", 1},
        {"PCM effect, no sound", 0x6A1A, jo_play_pcm_effect, 0, 0, "", 0},
        {"PCM stop", 0x6A3B, jo_pcm_effect_stop, 1, 0, "64:00", 0},
        {"PCM stop, no sound", 0x6A3B, jo_pcm_effect_stop, 0, 0, "64:00", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KtDiffRun t = run(c.entry, c.fn, c.name, c.sound, c.hold, [](CpuState* cp) { cp->dx = 0x9A07; });
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(hold(), c.hold_after);
        KtRegs marked;
        // The expected set starts as a copy of the result, so registers not named below compare
        // equal by themselves. The nine words set next are the real check: the marks, DX as this
        // case gave it, DS and ES.
        for (int i = 0; i < RT_REG_WORDS; i++) marked.w[i] = t.regs.w[i];
        marked.w[0] = 0x1111, marked.w[1] = 0x2222, marked.w[2] = 0x3333, marked.w[3] = 0x9A07;
        marked.w[4] = 0x5555, marked.w[5] = 0x6666, marked.w[6] = 0x7777, marked.w[9] = 0x0050, marked.w[10] = 0x0040;
        EXPECT_EQ(kt_changed(marked, t.regs), "");  // every register kept
    }
    // What the drivers were given: AL = DL for the fade; AL = DL, BH = DH,
    // BL = 0 for the PCM effect; AL the caller's for the PCM stop.
    run(0x693C, jo_music_fade_out, "fade speed", 1, 0, [](CpuState* cp) { cp->dx = 0x0005; });
    ASSERT_FALSE(kt_int_calls.empty());
    // AH is the function, 02h, and AL the speed from DL, 05h.
    EXPECT_EQ(kt_int_calls[0].ax, 0x0205);
    run(0x6A1A, jo_play_pcm_effect, "PCM effect 07h, 3", 1, 0, [](CpuState* cp) { cp->dx = 0x0307; });
    // Two runs of two calls each; index 1 is the first run's 64:03, after its 60:04.
    ASSERT_EQ(kt_int_calls.size(), 4u);
    // AX equals the DX given only by coincidence: its high byte is function 03h, its low byte DL.
    // DH shows up in BH.
    EXPECT_EQ(kt_int_calls[1].ax, 0x0307);
    EXPECT_EQ(kt_int_calls[1].bx, 0x0300);
    run(0x6A3B, jo_pcm_effect_stop, "PCM stop AL", 0, 0, [](CpuState* cp) { cp->ax = 0x5A5A; });
    ASSERT_FALSE(kt_int_calls.empty());
    // Only AH is replaced, by function 00h; the 5Ah in AL passes through.
    EXPECT_EQ(kt_int_calls[0].ax, 0x005A);
}

// The empty call lists show the order of the tests: without sound, or with the hold at exactly 1,
// the PCM status is not even asked for. Otherwise 63:02 comes first, and its answer decides
// whether 60:03 follows.
TEST_F(EnJoSoundDiff, FmEffectAgreesWithItsInstructions) {
    struct Case {
        const char* name;
        uint8_t sound, hold, pcm;
        const char* calls;
    } cases[] = {
        {"played", 1, 0, 0, "63:02 60:03"},
        {"a PCM sample plays: dropped", 1, 0, 1, "63:02"},
        {"the hold: dropped", 1, 1, 0, ""},
        {"a hold of 2 does not hold", 1, 2, 0, "63:02 60:03"},
        {"no sound", 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_sound.pcm_status = c.pcm;
        run(0x69AC, jo_play_effect, c.name, c.sound, c.hold, [](CpuState* cp) { cp->bx = 0x2217; });
        EXPECT_EQ(calls, c.calls);
        if (std::string(c.calls).find("60:03") != std::string::npos) {
            // Index 1 is the play call after the status question: function 03h with the effect
            // number 17h from BL; the 22h in BH is not passed on.
            EXPECT_EQ(kt_int_calls[1].ax, 0x0317);
        }
    }
    // The sequence below needs an idle PCM driver, or the effect after the stop would be dropped
    // for the wrong reason.
    kt_sound.pcm_status = 0;
    // The hold from the start with the hold, without sound too, until the
    // music stops; a plain start does not clear it.
    for (uint8_t sound : {1, 0}) {
        SCOPED_TRACE(sound);
        run(0x691B, jo_music_start_exclusive, "start with the hold", sound, 0);
        // run writes the hold before each case, so passing hold() carries the value over from the
        // step before.
        run(0x68D3, jo_music_start, "start", sound, hold());
        // The effect runs with sound on even in the pass without it, so only the hold can silence
        // it.
        run(0x69AC, jo_play_effect, "effect held", 1, hold());
        EXPECT_EQ(calls, "");
        run(0x696D, jo_music_stop, "stop", sound, hold());
        run(0x69AC, jo_play_effect, "effect after the stop", 1, hold());
        EXPECT_EQ(calls, "63:02 60:03");
    }
}

// The fake's state is 01h in the row without sound, so the FFh expected there comes from the
// routine itself. It looks like a song that has ended, but the hold is cleared only when the
// driver gives that answer.
TEST_F(EnJoSoundDiff, StatusAnswersAgreeWithTheirInstructions) {
    struct Case {
        const char* name;
        uint8_t sound, hold;
        int state;
        uint8_t al, hold_after;
    } cases[] = {
        {"playing", 1, 1, 0x01, 0x01, 1},
        {"ended: the hold goes", 1, 1, 0xFF, 0xFF, 0},
        {"no sound: FFh, the hold stays", 0, 1, 0x01, 0xFF, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_sound.song_state = c.state;
        KtDiffRun t = run(0x698B, jo_music_status, c.name, c.sound, c.hold);
        EXPECT_EQ(t.regs.w[0] & 0xFF, c.al);
        EXPECT_EQ(hold(), c.hold_after);
        EXPECT_EQ(t.regs.w[9], 0x0050);  // DS kept
        EXPECT_EQ(calls, c.sound ? "60:0a" : "");
    }
    for (uint8_t sound : {1, 0}) {
        SCOPED_TRACE(sound);
        kt_sound.effect_status = 0x05;
        // DX starts as FFFFh, so both of its bytes must be written: 0005h from the driver, or 0
        // without sound.
        KtDiffRun t = run(0x6A46, jo_pcm_effect_status, "PCM status", sound, 0, [](CpuState* cp) { cp->dx = 0xFFFF; });
        EXPECT_EQ(t.regs.w[3], sound ? 0x0005 : 0x0000);
        EXPECT_EQ(t.regs.w[10], 0x0040);  // ES kept
        EXPECT_EQ(calls, sound ? "64:02" : "");
    }
}

TEST_F(EnJoSoundDiff, LoadsAgreeWithTheirInstructions) {
    put_name(0x3000, "KTSONG");
    put_name(0x3010, "KTEFFECT");
    // The patterns and lengths differ, so the bytes found in memory tell which file was read.
    const KtBytes song = kt_pattern(0x200, 3), song2 = kt_pattern(0x180, 5), effects = kt_pattern(0x100, 4);
    put_game_file("KTSONG", song);
    put_game_file("KTSONG2", song2);
    put_game_file("KTEFFECT", effects);
    // The offsets are not zero, so data loaded at the start of the segment would fail the
    // comparisons below.
    kt_sound.song_off = 0x0010;
    kt_sound.effect_off = 0x0020;
    struct Case {
        const char* name;
        uint8_t board;
        const KtBytes* read;
    } cases[] = {
        {"board 1: the name with 2", 0x01, &song2},
        {"board FFh", 0xFF, &song},
        {"board 0", 0x00, &song},
        {"board 2", 0x02, &song},
    };
    // The name is passed in DS:DX, so these cases replace the foreign DS that run sets.
    auto name_at = [this](CpuState* cp) {
        cp->ds = data_seg();
        cp->dx = 0x3000;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kt_sound.status = c.board;
        KtDiffRun t = run(0x68A8, jo_load_music, c.name, 1, 1, name_at);
        EXPECT_EQ(calls, "60:01 60:04 60:06 60:09");
        EXPECT_EQ(hold(), 0);
        EXPECT_EQ(t.regs.w[3], 0x3000);
        EXPECT_EQ(t.regs.w[1], 0x2222);
        for (size_t i = 0; i < c.read->size(); i++)
            ASSERT_EQ(kt_peek8(*cpu, kt_lin(kt_sound.song_seg, (uint16_t)(0x10 + i))), (*c.read)[i]) << i;
        if (c.board == 1) {
            // The array has nine bytes: a leading zero, the seven characters of the name and the
            // closing zero, all compared.
            const char name[] = "\0KTSONG2";
            for (size_t i = 0; i < sizeof name; i++) EXPECT_EQ(var8((uint16_t)(JO_SONG_NAME + i)), (uint8_t)name[i]) << i;
        }
    }
    // Even with a board that would select the other name, no driver is called without sound and
    // the hold stays.
    kt_sound.status = 0x01;
    run(0x68A8, jo_load_music, "no sound", 0, 1, name_at);
    EXPECT_EQ(calls, "");
    EXPECT_EQ(hold(), 1);
    // The board answer is still set to 1, yet the effects come from the plain name. Like the song
    // load with sound, this one clears the hold and keeps DX.
    KtDiffRun t = run(0x69EF, jo_load_effects, "effects", 1, 1, [this](CpuState* cp) {
        cp->ds = data_seg();
        cp->dx = 0x3010;
    });
    EXPECT_EQ(calls, "60:01 60:04 64:04");
    EXPECT_EQ(hold(), 0);
    EXPECT_EQ(t.regs.w[3], 0x3010);
    for (size_t i = 0; i < effects.size(); i++)
        ASSERT_EQ(kt_peek8(*cpu, kt_lin(kt_sound.effect_seg, (uint16_t)(0x20 + i))), effects[i]) << i;
}

}  // namespace

}  // namespace en_jo_sound_diff_test
