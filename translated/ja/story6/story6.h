// The story overlay "STORY6.COM": a flat image that the main program reads
// into its story area and far-calls. Its story library lies at 0512h
// (translated/modules/storylib); these are its entries under this overlay's names.
#pragma once
#include "translated/ja/story6/story6_entries.h"
#include "translated/modules/storylib/storylib.h"

RT_DECLARE_ENTRIES(STORY6_ENTRIES, story6)

enum { STORY6_ENTRY_COUNT = RT_ENTRY_COUNT(STORY6_ENTRIES) };

extern const StoryLibLayout story6_lib;
extern const ModuleEntry story6_entries[];
