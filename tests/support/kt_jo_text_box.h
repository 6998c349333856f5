// The main program's text box (enemy service 34) as the graphics driver
// sees it in a stage run with `trace_driver` (box at CX, DI; BL, BH its
// size; DH the colour): per page the frame twice, each time followed by a
// page flip; the frame's rows 8 lines apart, each piece where the sheet
// service left CX (1 + piece % 3 on); then each character from (x + 2, y +
// 4), 4 apart (a character takes two bytes of the text); 00h ends the text
// without a flip.
#pragma once
#include <ostream>
#include <vector>

#include "tests/support/kt_jo_stage.h"

struct KtJoBoxPiece {
    int what;
    unsigned code, x, y, colour;
    bool operator==(const KtJoBoxPiece& o) const {
        return what == o.what && code == o.code && x == o.x && y == o.y && colour == o.colour;
    }
};
inline std::ostream& operator<<(std::ostream& os, const KtJoBoxPiece& p) {
    return os << "{" << p.what << " " << std::hex << p.code << std::dec << " at " << p.x << "," << p.y << "}";
}
inline std::vector<KtJoBoxPiece> kt_jo_model_box(unsigned x0, unsigned y0, unsigned bx, unsigned dx, const KtBytes& text) {
    std::vector<KtJoBoxPiece> v;
    unsigned w = (uint8_t)(2 * (bx & 0xFF) + 2), h = (uint8_t)(2 * (bx >> 8) + 1);
    for (int k = 0; k < 2; k++) {
        unsigned y = y0;
        for (unsigned r = 0; r < h; r++, y += 8) {
            unsigned first = r == 0 ? 0x3F : r + 1 == h ? 0x45 : 0x42, x = x0;
            for (unsigned c = 0; c < w; c++) {
                unsigned piece = first + (c == 0 ? 0 : c + 1 == w ? 2 : 1);
                v.push_back({15, piece, x, y, 0});
                x += 1 + piece % 3;
            }
        }
        v.push_back({2, 0, 0, 0, 0});
    }
    unsigned x = x0 + 2, y = y0 + 4;
    for (size_t i = 0; text[i]; i += 2, x += 4) v.push_back({26, text[i], x, y, dx >> 8});
    return v;
}
// The pieces and characters the driver received during traced call `service`.
inline std::vector<KtJoBoxPiece> kt_jo_box_drawn(const KtJoStageRunResult& a, size_t service) {
    std::vector<KtJoBoxPiece> got;
    for (const KtJoStageDriverCall& d : a.driver)
        if (d.service == (int)service) got.push_back({d.what, d.code, d.x, d.y, d.colour});
    return got;
}
