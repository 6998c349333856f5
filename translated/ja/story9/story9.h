// The story overlay "STORY9.COM": a flat image that the main program reads
// into its story area and far-calls. Its story library lies at 0508h
// (translated/modules/storylib); these are its entries under this overlay's names.
#pragma once
#include "translated/ja/story9/story9_entries.h"
#include "translated/modules/storylib/storylib.h"

RT_DECLARE_ENTRIES(STORY9_ENTRIES, story9)

enum { STORY9_ENTRY_COUNT = RT_ENTRY_COUNT(STORY9_ENTRIES) };

extern const StoryLibLayout story9_lib;
extern const ModuleEntry story9_entries[];
