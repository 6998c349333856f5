// The English build's launcher runs the same code at the same offsets as the
// Japanese one: its entries are the Japanese launcher's functions.
#pragma once
#include "translated/ja/boot/boot.h"

RT_DECLARE_EN_ALIASES(BOOT_ENTRIES, boot)
