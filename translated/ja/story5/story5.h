// The story overlay "STORY5.COM": a flat image that the main program reads
// into its story area and far-calls. Its story library lies at 0526h
// (translated/modules/storylib); these are its entries under this overlay's names.
#pragma once
#include "translated/ja/story5/story5_entries.h"
#include "translated/modules/storylib/storylib.h"

RT_DECLARE_ENTRIES(STORY5_ENTRIES, story5)

enum { STORY5_ENTRY_COUNT = RT_ENTRY_COUNT(STORY5_ENTRIES) };

extern const StoryLibLayout story5_lib;
extern const ModuleEntry story5_entries[];
