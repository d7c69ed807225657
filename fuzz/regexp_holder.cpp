// Fuzz target for the regular-expression holder and the Python code text its Execute search
// runs over. Input: one byte of options (bit 0 multiline, bit 1 extended), one byte of
// pattern length, the pattern, then the subject. Checks, beyond "no crash" and "ends": the
// one-, two- and four-capture finds agree on the answer, the position and group 1; a find that
// ran out of steps found nothing; a second find answers the same. The code text keeps every
// character of the subject or makes it one blank, and keeps every line end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "PythonCodeText.h"
#include "RegExpC4D.h"
#include "host/world.h"

namespace
{
void Check(bool condition)
{
	if (!condition)
		std::abort();
}

bool IsContinuation(char c)
{
	return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

void CheckCodeText(const std::string& text)
{
	const std::string code = PythonCodeText(text);
	size_t in = 0;
	size_t out = 0;
	while (in < text.size()) {
		size_t end = in + 1;
		while (end < text.size() && IsContinuation(text[end]))
			++end;
		Check(out < code.size());
		if (code.compare(out, end - in, text, in, end - in) == 0) {
			out += end - in;
		} else {
			Check(code[out] == ' ' && text[in] != '\n' && text[in] != '\r');
			++out;
		}
		in = end;
	}
	Check(out == code.size());
}

void CheckHolder(const std::string& pattern, const std::string& subject, bool multiline, bool extended)
{
	RegExpC4D holder;
	if (!holder.Compile(String(pattern.data(), static_cast<Int32>(pattern.size()), STRINGENCODING_UTF8), multiline,
			extended))
		return;
	const String text(subject.data(), static_cast<Int32>(subject.size()), STRINGENCODING_UTF8);

	Int32 position1 = -1;
	String capture1;
	const Bool found1 = holder.FindNext(text, position1, capture1);
	if (holder.WasTooComplex()) {
		Check(!found1);
		return;
	}
	// The budget is the same for every find, so the same find answers the same.
	Int32 again = -1;
	String captureAgain;
	Check(holder.FindNext(text, again, captureAgain) == found1 && !holder.WasTooComplex());
	if (found1)
		Check(again == position1 && captureAgain == capture1);

	Int32 position2 = -1;
	String first, second;
	const Bool found2 = holder.FindNext(text, position2, first, second);
	String groups[4];
	Int32 position4 = -1;
	const Bool found4 = holder.FindNext(text, position4, groups[0], groups[1], groups[2], groups[3]);
	Check(found2 == found1 && found4 == found1);
	if (found1) {
		Check(position2 == position1 && position4 == position1);
		Check(first == capture1 && groups[0] == capture1 && groups[1] == second);
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool quiet = (host::SetConsoleEcho(false), true);
	(void)quiet;
	if (size < 2)
		return 0;
	const bool multiline = (data[0] & 1) != 0;
	const bool extended = (data[0] & 2) != 0;
	const size_t patternLength = data[1] < size - 2 ? data[1] : size - 2;
	const std::string pattern(reinterpret_cast<const char*>(data) + 2, patternLength);
	const std::string subject(reinterpret_cast<const char*>(data) + 2 + patternLength, size - 2 - patternLength);
	// Execute hands the scanner a host String's UTF-8, which is always valid.
	CheckCodeText(String(subject.data(), static_cast<Int32>(subject.size()), STRINGENCODING_UTF8).ToUtf8());
	CheckHolder(pattern, subject, multiline, extended);
	host::ClearConsole();
	return 0;
}
