// Fuzz target for the completion word provider: the input, cut at bytes 0x01, gives a keyword
// list, then prototype and name pairs, and last a prefix. Every query must leave a
// zero-terminated answer whose length is its text's, and the keyword list must stay sorted
// without repeats.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DefaultAutoComplete.h"

namespace
{

std::vector<std::string> Pieces(const uint8_t* data, size_t size)
{
	std::vector<std::string> pieces(1);
	for (size_t i = 0; i < size; ++i)
	{
		if (data[i] == 0x01)
			pieces.emplace_back();
		else if (data[i] != 0)
			pieces.back() += static_cast<char>(data[i]);
	}
	return pieces;
}

void CheckAnswer(const AsciiString& out)
{
	if (std::strlen(out.Text()) != out.Length())
		std::abort();
	if (out.Capacity() != 0 && out.Length() >= out.Capacity())
		std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::vector<std::string> pieces = Pieces(data, size);
	DefaultAutoComplete provider(false, true);
	provider.AddKeywords(0, pieces.front().c_str());
	for (size_t i = 1; i + 2 < pieces.size(); i += 2)
		provider.AddPrototype(pieces[i].c_str(), pieces[i + 1].c_str());

	const DefaultAutoComplete::WordList& keywords = provider.Keywords();
	if (std::adjacent_find(keywords.begin(), keywords.end(), std::greater_equal<std::string>()) != keywords.end())
		std::abort();

	const std::string& prefix = pieces.back();
	const Int32 length = static_cast<Int32>(prefix.size());
	for (Int32 used : {length, length / 2, 0})
	{
		for (bool withArguments : {false, true})
		{
			AsciiString out;
			provider.GetWords(out, prefix.c_str(), used, withArguments, ' ');
			CheckAnswer(out);
		}
		AsciiString prototypes;
		provider.GetPrototypes(prototypes, '\n', prefix.c_str(), used);
		CheckAnswer(prototypes);
	}
	return 0;
}
