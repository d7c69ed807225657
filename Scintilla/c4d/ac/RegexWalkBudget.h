// What a walk over the matches of a regular expression shares with the searches it makes.
#ifndef REGEXWALKBUDGET_H
#define REGEXWALKBUDGET_H

#include "c4d_general.h"

struct RegexWalkBudget {
	// The matching time a walk may take before it is too complex: the host's clock, read only
	// while the matcher runs, so that what the walk does between its searches (the spell
	// checker's lookups, building marks) is not charged.
	static constexpr Float64 kMatchingMs = 1500.0;
	// Start positions tried in one call of the matcher: a few at first, more while they go
	// quickly, fewer when they do not, so that the clock is read often enough whatever each
	// start costs and seldom when starts are cheap.
	static constexpr int kFirstStarts = 16;
	static constexpr int kMostStarts = 16 * 1024;

	Float64 usedMs = 0.0;
	int startsPerCall = kFirstStarts;
	// Written by each search: whether the pattern's newline convention takes CR LF as one
	// line end, so that the walk steps over it as one character.
	bool crlfIsNewline = true;
};

#endif
