// What a walk over the matches of a regular expression shares with the searches it makes.
#ifndef REGEXWALKBUDGET_H
#define REGEXWALKBUDGET_H

#include <cstdint>

struct RegexWalkBudget {
	// About a second of matching: steps of the matcher counted once the walk counts them.
	static constexpr uint64_t kSteps = 60000000;

	uint64_t stepsLeft = kSteps;
	bool counting = false;
	// Written by each search: whether the pattern's newline convention takes CR LF as one
	// line end, so that the walk steps over it as one character.
	bool crlfIsNewline = true;
};

#endif
