// The rebuilt instructions of the driver's display, flip, retrace wait,
// screen save, clear and palette routines (nasm source, offsets as in the
// driver).
#pragma once
#include <string>

std::string virura_display_listing_source();
