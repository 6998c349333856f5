// Fixture of the menu, title and picture tests: the program placed with its
// world, the fake graphics driver loaded, the sound flag set (effects and
// songs reach the fake drivers), keys held by the input word they give, a
// script of input words handed out one per page flip, and the effects and
// driver calls as the tests read them.
#pragma once
#include <gtest/gtest.h>

#include "runtime/pc98/keyboard.h"
#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"

struct JoMenusTest : KtJoTest {
    void SetUp() override {
        KtJoTest::SetUp();
        place();
        own_module = cpu->module;
        put_world();
        EXPECT_TRUE(call(jo_install_vsync));  // the waits count the vertical syncs
        set8(JO_SOUND_FLAG, 1);
        EXPECT_TRUE(call(jo_load_driver));
        kt_jo_calls.clear();
        kt_int_calls.clear();
        hold(0);
    }
    // Holds the keys that give exactly this input word (bits 0-5).
    static void hold(uint16_t word) {
        static const uint8_t keys[6] = {0x43, 0x4B, 0x46, 0x48, 0x29, 0x2A};  // 8 2 4 6 on the keypad, Z, X
        for (int i = 0; i < KEY_CODES; i++) host_key_set_held((uint8_t)i, 0);
        for (int b = 0; b < 6; b++)
            if (word >> b & 1) host_key_set_held(keys[b], 1);
    }
    // The input words of the frames: words[0] is held from now on, each page
    // flip (service 2) after the first `skip` flips holds the next one, the
    // last stays. `flips` counts the flips seen.
    const ModuleDescriptor* own_module = nullptr;
    std::vector<uint16_t> words;
    int flips = 0;
    std::function<void(int)> on_flip;  // called with the count after each flip
    void script(std::vector<uint16_t> w, int skip = 0) {
        // A run stopped inside a far call leaves CS, the program and the
        // stack there.
        cpu->cs = L;
        cpu->load_seg = L;
        cpu->module = own_module;
        cpu->ds = cpu->es = data_seg();
        cpu->ss = (uint16_t)(L + JO_SEG_STACK);
        cpu->sp = JO_STACK_TOP;
        words = std::move(w);
        flips = 0;
        hold(words.empty() ? 0 : words[0]);
        kt_jo_answer(kt_jo_grp(0, 2), [this, skip](CpuState* c) {
            flips++;
            size_t k = flips > skip ? (size_t)(flips - skip) : 0;
            if (!words.empty()) hold(words[k < words.size() ? k : words.size() - 1]);
            if (on_flip) on_flip(flips);
            kt_jo_retf(c);
        });
    }
    // The effects played since the last clear, in order.
    static std::vector<int> effects() {
        std::vector<int> v;
        for (const KtIntCall& c : kt_int_calls)
            if (c.vector == 0x60 && c.ax >> 8 == 0x03) v.push_back(c.ax & 0xFF);
        return v;
    }
    // The driver calls of service n, in order.
    static std::vector<KtJoCall> grp_calls(int n) {
        std::vector<KtJoCall> v;
        for (const KtJoCall& c : kt_jo_calls_of(kt_jo_grp_names[0]))
            if (c.off == kt_jo_grp(0, n)) v.push_back(c);
        return v;
    }
    // A double-byte string at DS:off, ended by 00h.
    void put_string(uint16_t off, std::vector<uint16_t> codes) {
        for (uint16_t c : codes) {
            put8(off++, (uint8_t)(c >> 8));
            put8(off++, (uint8_t)c);
        }
        put8(off, 0);
    }
};
