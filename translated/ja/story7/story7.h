// The story overlay "STORY7.COM": a flat image that the main program reads
// into its story area and far-calls. Its story library lies at 04D6h
// (translated/modules/storylib); these are its entries under this overlay's names.
#pragma once
#include "translated/ja/story7/story7_entries.h"
#include "translated/modules/storylib/storylib.h"

RT_DECLARE_ENTRIES(STORY7_ENTRIES, story7)

enum { STORY7_ENTRY_COUNT = RT_ENTRY_COUNT(STORY7_ENTRIES) };

extern const StoryLibLayout story7_lib;
extern const ModuleEntry story7_entries[];
