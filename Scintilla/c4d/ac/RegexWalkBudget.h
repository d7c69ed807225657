// What a walk over the matches of a regular expression shares with the searches it makes.
#ifndef REGEXWALKBUDGET_H
#define REGEXWALKBUDGET_H

#include "c4d_general.h"

struct RegexWalkBudget {
	// The matching time a walk may take before it is too complex: the host's clock, read only
	// while the matcher runs, so that what the walk does between its searches (the spell
	// checker's lookups, building marks) is not charged.
	static constexpr Float64 kMatchingMs = 1500.0;

	Float64 usedMs = 0.0;
	// Written by each search: whether the pattern's newline convention takes CR LF as one
	// line end, so that the walk steps over it as one character.
	bool crlfIsNewline = true;
};

#endif
