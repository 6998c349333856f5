// The rebuilt instructions of the driver's routines whose steps are given
// exactly (nasm source, offsets as in the driver).
#pragma once
#include <string>

std::string virura_listing_source();
