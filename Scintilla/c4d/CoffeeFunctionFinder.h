// The function a COFFEE text defines first, for running a selection: found by reading the
// text's tokens once, so that any text, however long or odd, answers in time linear in its length.
#ifndef COFFEEFUNCTIONFINDER_H
#define COFFEEFUNCTIONFINDER_H

#include <string>

constexpr int COFFEE_CALL_PARAMETERS = 3;

struct CoffeeFunctionHeader {
	std::string name;
	// The parameter names in order; empty where the definition has fewer.
	std::string parameters[COFFEE_CALL_PARAMETERS];
};

// The first definition at the top level of `utf8` (outside every brace block): a name that is
// no keyword, "(", up to COFFEE_CALL_PARAMETERS parameter names separated by commas, ")" and a
// body in braces that closes. Comments and string literals are no code: their braces and
// words do not count. A definition with more parameters is passed over with its body. False
// when there is none, also when the first body or a block comment does not close.
bool FindCoffeeFunction(const std::string& utf8, CoffeeFunctionHeader& found);

#endif
