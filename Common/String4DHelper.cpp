/*
 * Builds display text for the console helpers declared in the header: byte strings, numbers,
 * vectors, matrices, GeData values and UTF-8 copies of a String. Byte strings are checked as UTF-8
 * by an automaton whose class and transition tables are computed at compile time from ClassOf and
 * Next. ByteStringToString picks UTF-8 or the host's 8-bit encoding from that result. The
 * string4d_detail functions give the header's argument templates their text for addresses and
 * integers.
 */
#include "String4DHelper.h"

#include <array>
#include <cstring>

namespace
{
// UTF-8 validation as a table-driven automaton. Every byte falls into one of twelve classes;
// a state is a multiple of twelve, so state + class indexes the transition table. The walk
// accepts in state 0; state 12 rejects and never leaves itself.
enum ByteClass : unsigned char
{
	kAscii,          // 00..7F
	kCont80,         // 80..8F
	kCont90,         // 90..9F
	kContA0,         // A0..BF
	kNeverValid,     // C0, C1, F5..FF
	kLead2,          // C2..DF
	kLeadE0,         // E0: next byte A0..BF (no overlong forms)
	kLead3,          // E1..EC, EE, EF
	kLeadED,         // ED: next byte 80..9F (no surrogates)
	kLeadF0,         // F0: next byte 90..BF (no overlong forms)
	kLead4,          // F1..F3
	kLeadF4,         // F4: next byte 80..8F (nothing beyond U+10FFFF)
	kClassCount
};

enum State : unsigned char
{
	kAccept = 0,
	kReject = 12,
	kNeed1 = 24,        // one continuation byte of any kind
	kNeed2 = 36,        // two continuation bytes of any kind
	kAfterE0 = 48,      // A0..BF, then one more
	kAfterED = 60,      // 80..9F, then one more
	kAfterF0 = 72,      // 90..BF, then two more
	kNeed3 = 84,        // three continuation bytes of any kind
	kAfterF4 = 96,      // 80..8F, then two more
	kStateEnd = 108
};

constexpr unsigned char ClassOf(unsigned byte)
{
	if (byte < 0x80) return kAscii;
	if (byte < 0x90) return kCont80;
	if (byte < 0xA0) return kCont90;
	if (byte < 0xC0) return kContA0;
	if (byte < 0xC2) return kNeverValid;
	if (byte < 0xE0) return kLead2;
	// The single lead bytes E0 and ED are tested before the E1..EF range check, because each
	// restricts its next byte differently.
	if (byte == 0xE0) return kLeadE0;
	if (byte == 0xED) return kLeadED;
	if (byte < 0xF0) return kLead3;
	if (byte == 0xF0) return kLeadF0;
	if (byte < 0xF4) return kLead4;
	if (byte == 0xF4) return kLeadF4;
	return kNeverValid;
}

constexpr std::array<unsigned char, 256> MakeClassTable()
{
	std::array<unsigned char, 256> table{};
	for (unsigned byte = 0; byte < 256; ++byte)
		table[byte] = ClassOf(byte);
	return table;
}

constexpr bool IsContinuation(unsigned cls)
{
	return cls == kCont80 || cls == kCont90 || cls == kContA0;
}

constexpr unsigned char Next(unsigned state, unsigned cls)
{
	switch (state)
	{
		case kAccept:
			switch (cls)
			{
				case kAscii: return kAccept;
				case kLead2: return kNeed1;
				case kLeadE0: return kAfterE0;
				case kLead3: return kNeed2;
				case kLeadED: return kAfterED;
				case kLeadF0: return kAfterF0;
				case kLead4: return kNeed3;
				case kLeadF4: return kAfterF4;
				default: return kReject;
			}
		// Each remaining state counts the continuation bytes still owed. The After states check
		// only the range of the first such byte and then fall to kNeed1 or kNeed2.
		case kNeed1: return IsContinuation(cls) ? kAccept : kReject;
		case kNeed2: return IsContinuation(cls) ? kNeed1 : kReject;
		case kNeed3: return IsContinuation(cls) ? kNeed2 : kReject;
		case kAfterE0: return cls == kContA0 ? kNeed1 : kReject;
		case kAfterED: return (cls == kCont80 || cls == kCont90) ? kNeed1 : kReject;
		case kAfterF0: return (cls == kCont90 || cls == kContA0) ? kNeed2 : kReject;
		case kAfterF4: return cls == kCont80 ? kNeed2 : kReject;
		default: return kReject;
	}
}

constexpr std::array<unsigned char, kStateEnd> MakeTransitionTable()
{
	std::array<unsigned char, kStateEnd> table{};
	// States step by kClassCount over nine rows, so state + class runs from 0 to 107 and stays
	// inside the 108-entry table.
	for (unsigned state = 0; state < kStateEnd; state += kClassCount)
		for (unsigned cls = 0; cls < kClassCount; ++cls)
			table[state + cls] = Next(state, cls);
	return table;
}

constexpr std::array<unsigned char, 256> kByteClass = MakeClassTable();
constexpr std::array<unsigned char, kStateEnd> kTransition = MakeTransitionTable();

static_assert(static_cast<int>(kClassCount) == static_cast<int>(kReject), "states are spaced by the number of classes");

String Text8Bit(const char* bytes)
{
	String text;
	text.SetCString(bytes, -1, STRINGENCODING_XBIT);
	return text;
}
} // namespace

Bool IsWellFormedUtf8(const char* bytes, size_t count)
{
	unsigned state = kAccept;
	for (size_t i = 0; i < count; ++i)
		state = kTransition[state + kByteClass[static_cast<unsigned char>(bytes[i])]];
	return state == kAccept;
}

String ByteStringToString(const char* bytes, size_t count)
{
	String text;
	// An empty input returns an empty String without running the encoding check.
	if (count == 0)
		return text;
	const STRINGENCODING encoding = IsWellFormedUtf8(bytes, count) ? STRINGENCODING_UTF8 : STRINGENCODING_XBIT;
	text.SetCString(bytes, static_cast<Int32>(count), encoding);
	return text;
}

String ByteStringToString(const char* text)
{
	if (text == nullptr)
		return String("(null)");
	return ByteStringToString(text, std::strlen(text));
}

String ToHexString(UInt64 value)
{
	char buffer[2 + 16 + 1];
	Int32 length = 0;
	buffer[length++] = '0';
	buffer[length++] = 'x';
	bool leading = true;
	for (int shift = 60; shift >= 0; shift -= 4)
	{
		const unsigned nibble = static_cast<unsigned>((value >> shift) & 0xF);
		// Leading zero nibbles are skipped, but the last nibble is always written, so 0 gives 0x0
		// and 0x1F0 gives the digits 1, F, 0 after the prefix. The buffer holds the prefix,
		// sixteen digits and the terminator.
		if (leading && nibble == 0 && shift > 0)
			continue;
		leading = false;
		buffer[length++] = static_cast<char>(nibble < 10 ? '0' + nibble : 'A' + nibble - 10);
	}
	buffer[length] = 0;
	return Text8Bit(buffer);
}

String FloatText(Float64 value)
{
	return String::FloatToString(value, -1, 7, false, '0');
}

String VectorToString(const Vector& v)
{
	return String("(") + FloatText(v.x) + String(", ") + FloatText(v.y) + String(", ") + FloatText(v.z) + String(")");
}

String MatrixToString(const Matrix& m)
{
	return String("\n off") + VectorToString(m.off) + String(" \n v1") + VectorToString(m.v1) + String(" \n v2") +
		VectorToString(m.v2) + String(" \n v3") + VectorToString(m.v3) + String("\n");
}

String GeDataToString(const GeData& data)
{
	const Int32 type = data.GetType();
	switch (type)
	{
		case DA_NIL: return String("DA_NIL");
		// The address text comes from AddressText, the same helper the builder uses for pointers.
		case DA_VOID: return String("(void*) ") + string4d_detail::AddressText(data.GetVoid());
		case DA_LONG: return String::IntToString(data.GetInt32());
		case DA_REAL: return FloatText(data.GetFloat());
		case DA_TIME:
		{
			const BaseTime time = data.GetTime();
			return FloatText(time.GetDenominator() == 0.0 ? 0.0 : time.GetNumerator() / time.GetDenominator());
		}
		case DA_VECTOR: return VectorToString(data.GetVector());
		case DA_MATRIX: return MatrixToString(data.GetMatrix());
		case DA_LLONG: return String::IntToString(data.GetInt64());
		case DA_BYTEARRAY: return String("DA_BYTEARRAY");
		case DA_STRING: return data.GetString();
		case DA_FILENAME: return data.GetFilename().GetString();
		// A container is named here, not expanded; ContainerToJson writes out its contents.
		case DA_CONTAINER: return String("DA_CONTAINER");
		case DA_ALIASLINK: return String("DA_ALIASLINK");
		case DA_MARKER: return String("DA_MARKER");
		case DA_MISSINGPLUG: return String("DA_MISSINGPLUG");
		default: return String("DA_>") + String::IntToString(type) + String("<");
	}
}

namespace string4d_detail
{
String AddressText(const void* address)
{
	return String::HexToString(static_cast<UInt64>(reinterpret_cast<uintptr_t>(address)), true);
}

String SignedText(Int64 value)
{
	return String::IntToString(value);
}

String UnsignedText(UInt64 value)
{
	return String::IntToString(value);
}
} // namespace string4d_detail

std::string Utf8Of(const String& text)
{
	const Int32 bytes = text.GetCStringLen(STRINGENCODING_UTF8);
	// The buffer gets one byte beyond the length for the terminator GetCString writes, and resize
	// then trims it back to the length. A String holding one two-byte UTF-8 character gives a
	// 3-byte buffer trimmed to 2.
	std::string utf8(static_cast<size_t>(bytes) + 1, '\0');
	text.GetCString(&utf8[0], bytes + 1, STRINGENCODING_UTF8);
	utf8.resize(static_cast<size_t>(bytes));
	return utf8;
}
