// The rebuilt instructions of the map draws (nasm source, offsets as in the
// driver, 00D6h-0676h and the processor map draw's cells from 0C58h).
#pragma once
#include <string>

std::string virura_map_listing_source();
