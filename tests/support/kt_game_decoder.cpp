// The picture decoder of the synthetic game (apart from kt_game.cpp: its
// pixel type is the picture tests' own).
#include "tests/support/kt_game.h"
#include "tests/translated/picdec_rig.h"
#include "translated/ja/magload/magload.h"

KtImage kt_game_magload_image() {
    KtPicBytes mag = picrig::rig_image(&magload_layout, MAGLOAD_IMAGE_END, picrig::rig_options(&magload_layout));
    return KtImage{0, KtBytes(mag.begin(), mag.end())};
}
