// The rebuilt instructions of the map draw through the EGC (nasm
// source, offsets as in the driver, 00D6h-0676h).
#pragma once
#include <string>

std::string virura_map_listing_source();
