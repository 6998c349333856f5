#pragma once
#include <string>

// The block layer of the driver without the EGC as a nasm listing (org 0).
std::string grpgdc_blocks_listing_source();
