// The main program's verdict of a differential case whose listing is caught
// in the object terrain loop (47BDh) for ever: a blocked bottom steps the
// object's y move up by one line, a blocked top steps it down again, and the
// pass meets a pair of move words it has tried. The translation ends that
// loop at the first such turn (the object stays where it stands, blocked and
// standing); the listing's run steps up and down until its budget stops it,
// and the translation's run goes on past the loop. Such a case agrees when
// the two runs' polling points (keys and counts) agree up to that turn, the
// turn is the first of its call, and the listing's run goes on only in the
// loop from there to its stop. Every other case keeps the runner's verdict.
#pragma once
#include <stdint.h>

#include <string>
#include <vector>

#include "tests/support/kt_diff.h"

// The terrain loop's polling points: a step up after a blocked bottom, a
// step down after a blocked top, the x move dropped; and the solid objects'
// scan of the point test inside each pass.
enum : uint16_t {
    KT_JO_TERRAIN_UP = 0x484F,
    KT_JO_TERRAIN_DOWN = 0x486E,
    KT_JO_TERRAIN_X_DROPPED = 0x4885,
    KT_JO_TERRAIN_BODIES = 0x499E,
};

inline std::string kt_jo_terrain_judge(const KtDiffResult& r) {
    if (r.difference.empty()) return "";
    const std::vector<KtPoll>&lp = r.listing.polls, &tp = r.translation.polls;
    auto at = [&lp](size_t k) { return (uint16_t)(lp[k].key & 0xFFFF); };
    auto step = [](uint16_t off) { return off == KT_JO_TERRAIN_UP || off == KT_JO_TERRAIN_DOWN; };
    // The first polling point where the runs part.
    size_t m = 0;
    while (m < lp.size() && m < tp.size() && lp[m].key == tp[m].key && lp[m].cycles == tp[m].cycles) m++;
    if (r.listing.end != "stop" || m == 0 || m >= lp.size() || !step(at(m - 1))) return r.difference;
    // The call's steps up to there, the last first: a turn (up after down or
    // down after up) that no turn came before since the call began or the x
    // move was dropped.
    std::vector<uint16_t> steps;
    for (size_t k = m; k-- > 0;) {
        const uint16_t off = at(k);
        if (off == KT_JO_TERRAIN_BODIES) continue;
        if (!step(off) && off != KT_JO_TERRAIN_X_DROPPED) break;
        steps.push_back(off);
        if (!step(off) || steps.size() == 3) break;
    }
    if (steps.size() < 2 || !step(steps[1]) || steps[1] == steps[0] || (steps.size() == 3 && steps[2] == steps[0]))
        return r.difference;
    // The listing's run from there: the loop's two steps in turn (with the
    // point tests' scans), at least once more each, up to its stop.
    uint16_t last = steps[0];
    int more = 0;
    for (size_t k = m; k < lp.size(); k++) {
        const uint16_t off = at(k);
        if (off == KT_JO_TERRAIN_BODIES) continue;
        if (!step(off) || off == last) return r.difference;
        last = off;
        more++;
    }
    return more >= 2 ? "" : r.difference;
}
