// What the scene target and its seeds share: the overlay image of the whole
// scene test (scene table, page bytes, skip enabled, the fades' palette),
// where scene 0's script lies in it and the room of each scene's script.
#pragma once
#include "tests/support/kt_program.h"
#include "translated/ja/vorada/vorada.h"

enum : uint16_t {
    FUZZ_SCENE_SCRIPT = 0x0632,  // scene 0's script
    FUZZ_SCENE_RET = 0x1180,     // a RET, for the script's near call (command 13h)
};
// The script's room: up to that RET.
enum : size_t { FUZZ_SCENE_SCRIPT_MAX = FUZZ_SCENE_RET - FUZZ_SCENE_SCRIPT };

// The room of scene n's script in a build's overlay: scene 0's up to that
// RET, the others' up to the next scene's script, the last one's up to the
// text roll's texts.
inline size_t fuzz_scene_script_room(const VoradaBuild& build, int n) {
    if (n == 0) return FUZZ_SCENE_SCRIPT_MAX;
    uint16_t end = n + 1 < VORADA_SCENE_COUNT ? build.scene_scripts[n + 1] : (uint16_t)VORADA_TEXT_ROLL_FIRST;
    return (size_t)(end - build.scene_scripts[n]);
}

inline KtImage fuzz_scene_overlay() {
    KtImage overlay = kt_image(0, 0x4605);
    for (uint16_t n = 0; n < VORADA_SCENE_COUNT; n++) {
        uint16_t at = (uint16_t)(0x70 + 11 * n);
        kt_image_put(overlay, (uint16_t)(2 * n), {(uint8_t)at, (uint8_t)(at >> 8)});
    }
    kt_image_put_text(overlay, 0x000E, "kt vorada whole scene");
    kt_image_put(overlay, VORADA_SHOWN_PAGE, {0, 1});
    kt_image_put(overlay, VORADA_SKIP_ENABLED, {1});
    for (uint16_t i = 0; i < 48; i++) kt_image_put(overlay, (uint16_t)(VORADA_PALETTE + i), {(uint8_t)(i % 16)});
    for (uint16_t i = 0; i < 8; i++) kt_image_put(overlay, (uint16_t)(0x409E + i), {(uint8_t)(i % 2 ? 0 : 2)});
    kt_image_put(overlay, FUZZ_SCENE_RET, {0xC3});
    return overlay;
}
