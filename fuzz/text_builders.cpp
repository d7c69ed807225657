// Fuzzes the byte-string reading of the text builders, the JSON-like escaping and the
// container dump. Checks, beyond "no crash": a well-formed UTF-8 input reads back to the same
// bytes, any other input reads as one character per byte; escaping reverses exactly; a dump
// of any container built from the input is framed by "{\n" and "\n}\n".
#include "ContainerToJson.h"
#include "String4DHelper.h"
#include "host/world.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
void Check(bool condition)
{
	if (!condition)
		std::abort();
}

// Reads values off the fuzz input; zeros once it runs out.
class Reader
{
public:
	Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
	bool Done() const { return m_pos >= m_size; }
	uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
	Int32 Int()
	{
		UInt32 value = 0;
		for (int i = 0; i < 4; ++i)
			value = (value << 8) | Byte();
		return static_cast<Int32>(value);
	}
	std::string Bytes(size_t count)
	{
		std::string bytes;
		while (count-- > 0 && !Done())
			bytes.push_back(static_cast<char>(Byte()));
		return bytes;
	}

private:
	const uint8_t* m_data;
	size_t m_size;
	size_t m_pos = 0;
};

void CheckByteString(const std::string& bytes)
{
	const String text = ByteStringToString(bytes.data(), bytes.size());
	if (IsWellFormedUtf8(bytes.data(), bytes.size()))
	{
		Check(text.ToUtf8() == bytes);
		return;
	}
	Check(text.GetLength() == static_cast<Int32>(bytes.size()));
	for (size_t i = 0; i < bytes.size(); ++i)
		Check(static_cast<UInt32>(text[static_cast<Int32>(i)]) == static_cast<unsigned char>(bytes[i]));
}

// Reverses EscapeJsonString; false when the text is not one quoted, escaped string.
bool Unescape(const String& quoted, String& text)
{
	const Int32 length = quoted.GetLength();
	if (length < 2 || quoted[0] != '"' || quoted[length - 1] != '"')
		return false;
	text = String();
	for (Int32 i = 1; i < length - 1; ++i)
	{
		Utf32Char c = quoted[i];
		if (c == '"')
			return false;
		if (c == '\\')
		{
			if (++i >= length - 1)
				return false;
			switch (quoted[i])
			{
				case 'b': c = 8; break;
				case 't': c = 9; break;
				case 'n': c = 10; break;
				case 'f': c = 12; break;
				case 'r': c = 13; break;
				case '"': c = '"'; break;
				case '/': c = '/'; break;
				case '\\': c = '\\'; break;
				default: return false;
			}
		}
		text += c;
	}
	return true;
}

void Fill(BaseContainer& bc, Reader& in, int depth)
{
	while (!in.Done())
	{
		const uint8_t op = in.Byte();
		const Int32 id = in.Int();
		switch (op % 9)
		{
			case 0: bc.InsData(id, GeData(in.Int())); break;
			case 1: bc.InsData(id, GeData(static_cast<Float64>(in.Int()) / 7.0)); break;
			case 2: bc.InsData(id, GeData(String(in.Bytes(in.Byte() % 16).c_str()))); break;
			case 3: bc.InsData(id, GeData(Vector(in.Int(), in.Int(), in.Int()))); break;
			case 4: bc.InsData(id, GeData(BaseTime(in.Int(), in.Byte()))); break;
			case 5: bc.InsData(id, GeData(static_cast<Int64>(in.Int()) * 65536)); break;
			case 6:
				if (depth < 4)
				{
					BaseContainer sub;
					Fill(sub, in, depth + 1);
					bc.InsData(id, GeData(sub));
				}
				break;
			case 7: return;
			default: bc.InsData(id, GeData()); break;
		}
	}
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static const bool ready = [] {
		host::ResetWorld();
		host::SetConsoleEcho(false);
		return true;
	}();
	(void)ready;

	const std::string bytes(reinterpret_cast<const char*>(data), size);
	CheckByteString(bytes);
	const std::string terminated = bytes.c_str();
	const String built = MakeString(terminated.c_str(), String(), static_cast<Int32>(size));
	Check(built.GetLength() >= 3);

	const String text = ByteStringToString(bytes.data(), bytes.size());
	String back;
	Check(Unescape(EscapeJsonString(text), back));
	Check(back == text);

	Reader in(data, size);
	BaseContainer bc;
	Fill(bc, in, 0);
	const std::string dump = ContainerToJson(&bc, 0).ToUtf8();
	Check(dump.compare(0, 2, "{\n") == 0);
	Check(dump.size() >= 5 && dump.compare(dump.size() - 3, 3, "\n}\n") == 0);
	host::ClearConsole();
	return 0;
}
