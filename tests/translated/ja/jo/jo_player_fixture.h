// What the player tests share: the placed program with a direction table of
// the test's, a small map of the test's in the map region, the effects the
// fake music driver was asked for, and named player variables to set and
// expect in tables of cases.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/kt_jo.h"
#include "translated/ja/jo/jo.h"

// A player variable of the data segment: its offset and width.
struct JoVar {
    uint16_t off;
    int width;  // 1 byte, 2 word
    uint16_t value;
};
static inline JoVar B(uint16_t off, uint16_t v) { return {off, 1, v}; }
static inline JoVar W(uint16_t off, uint16_t v) { return {off, 2, v}; }

struct JoPlayerTest : KtJoTest {
    // The direction table (the image's, at rest, facing right): entry n for
    // input AND 0Fh; put_table writes a changed one.
    uint16_t table[16];

    void SetUp() override {
        KtJoTest::SetUp();
        place();
        memcpy(table, kt_jo_direction_table, sizeof table);
    }
    void put_table() {
        for (int i = 0; i < 16; i++) set_cs16((uint16_t)(JO_DIRECTION_TABLE + 2 * i), table[i]);
    }
    void set(const std::vector<JoVar>& vars) {
        for (const JoVar& v : vars) v.width == 1 ? set8(v.off, (uint8_t)v.value) : set16(v.off, v.value);
    }
    // "name=value" for each variable that differs from what is expected.
    std::string differ(const std::vector<JoVar>& vars) {
        std::string s;
        char buf[64];
        for (const JoVar& v : vars) {
            uint16_t got = v.width == 1 ? var8(v.off) : var16(v.off);
            if (got == v.value) continue;
            snprintf(buf, sizeof buf, "%04Xh=%04X (not %04X) ", v.off, got, v.value);
            s += buf;
        }
        return s;
    }

    // The map region: width x height cells, every tile and attribute 0.
    uint16_t map_seg() const { return (uint16_t)(L + JO_SEG_MAP); }
    uint16_t map_width = 0, map_height = 0;
    void map(uint16_t width, uint16_t height) {
        map_width = width;
        map_height = height;
        set16(JO_MAP_WIDTH, width);
        set16(JO_MAP_HEIGHT, height);
        set16(JO_MAP_CELLS, (uint16_t)(width * height));
        memset(cpu->mem + (size_t)map_seg() * 16, 0, 0xF008);
    }
    uint32_t attr_at(uint16_t col, uint16_t row, bool saved = false) const {
        return kt_lin(map_seg(), (uint16_t)((saved ? 0x7804 : 0) + 4 + map_width * map_height + row * map_width + col));
    }
    void attr(uint16_t col, uint16_t row, uint8_t v) { kt_poke8(*cpu, attr_at(col, row), v); }
    uint8_t attr_of(uint16_t col, uint16_t row, bool saved = false) { return kt_peek8(*cpu, attr_at(col, row, saved)); }
    void tile(uint16_t col, uint16_t row, uint8_t v) {
        kt_poke8(*cpu, kt_lin(map_seg(), (uint16_t)(4 + row * map_width + col)), v);
    }
    // A solid row of cells (all four quarters) from column c0 to c1.
    void floor_row(uint16_t row, uint16_t c0, uint16_t c1) {
        for (uint16_t c = c0; c <= c1; c++) attr(c, row, 0x0F);
    }

    // The effects asked of the music driver (INT 60h AH=03h, AL), in order.
    std::vector<int> effects() {
        std::vector<int> v;
        for (const KtIntCall& c : kt_int_calls_of(0x60))
            if ((c.ax >> 8) == 0x03) v.push_back(c.ax & 0xFF);
        return v;
    }
    void sound_on() {
        set8(JO_SOUND_FLAG, 1);
        kt_int_calls.clear();
    }
};
