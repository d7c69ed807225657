// Feeds arbitrary bytes to String's decoders, encoders, number parsers and editing calls.
// Invariants: the UTF-8 form of any decoded text reads back to the same characters, byte
// lengths agree with what GetCString writes, a text held as UTF-8 answers as the same text held
// as code points, and nothing reads or writes out of bounds.
#include <cstdint>
#include <cstring>
#include <vector>

#include "c4d.h"

namespace
{
void Check(bool condition)
{
  if (!condition)
    __builtin_trap();
}

const STRINGENCODING kEncodings[] = {STRINGENCODING_XBIT, STRINGENCODING_8BIT, STRINGENCODING_7BIT,
                                     STRINGENCODING_7BITHEX, STRINGENCODING_UTF8, STRINGENCODING_HTML};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  if (size > 1 << 16)
    return 0;
  const auto* bytes = reinterpret_cast<const Char*>(data);
  const Int32 count = static_cast<Int32>(size);
  for (STRINGENCODING encoding : kEncodings)
  {
    const String text(bytes, count, encoding);
    const std::string utf8 = text.ToUtf8();
    Check(String(utf8.data(), static_cast<Int32>(utf8.size()), STRINGENCODING_UTF8) == text);

    for (STRINGENCODING out : kEncodings)
    {
      const Int32 length = text.GetCStringLen(out);
      std::vector<Char> buffer(static_cast<std::size_t>(length) + 1, 'x');
      Check(text.GetCString(buffer.data(), length + 1, out) == length);
      Check(buffer[static_cast<std::size_t>(length)] == 0);
      const Int32 small = static_cast<Int32>(size % 7);
      std::vector<Char> cut(static_cast<std::size_t>(small) + 1);
      Check(text.GetCString(cut.data(), small, out) <= (small > 0 ? small - 1 : 0));
    }

    Bool error = false;
    text.ToInt32(&error);
    text.ToInt64(&error);
    text.ToFloat(&error);

    const Int32 a = size > 0 ? static_cast<Int32>(data[0]) - 64 : 0;
    const Int32 b = size > 1 ? static_cast<Int32>(data[1]) - 64 : 0;
    Int32 pos = 0;
    const String pattern = text.SubStr(a, b);
    text.FindFirst(pattern, &pos, b);
    text.FindLast(pattern, &pos, a);

    // The text held as UTF-8 and held as code points answers alike.
    const String bytesForm(utf8.data(), static_cast<Int32>(utf8.size()), STRINGENCODING_UTF8);
    const String charsForm(text.CodePoints());
    Check(bytesForm == charsForm && charsForm == bytesForm && bytesForm.Compare(charsForm) == 0);
    Check(bytesForm.Compare(pattern) == charsForm.Compare(pattern));
    Int32 bytesPos = -1;
    Int32 charsPos = -1;
    Check(bytesForm.FindFirst(pattern, &bytesPos, b) == charsForm.FindFirst(pattern, &charsPos, b));
    Check(bytesPos == charsPos);
    Check(bytesForm.SubStr(a, b).CodePoints() == charsForm.SubStr(a, b).CodePoints());
    Check(bytesForm.CodePoints() == charsForm.CodePoints());
    String edited(text);
    edited.Delete(a, b);
    edited.Insert(b, pattern);
    Check(edited.GetLength() >= 0);
    Check(text.ToUpper().GetLength() == text.GetLength());
  }

  if (size >= sizeof(Float64) + 3)
  {
    Float64 value;
    std::memcpy(&value, data, sizeof value);
    const Int32 before = static_cast<std::int8_t>(data[8]);
    const Int32 after = static_cast<std::int8_t>(data[9]);
    const String text = String::FloatToString(value, before, after, (data[10] & 1) != 0, static_cast<Char>(data[10] >> 1));
    Check(text.Content());
  }
  return 0;
}
