/*
 * Turns a BaseContainer into indented, JSON-like text for logging. ContainerToJson walks the
 * entries by index and hands each to EntryText, which writes the id, the DataTypeName, an optional
 * id_string or plugin_name, and the DataToJson value. DataToJson calls ContainerToJson again for
 * sub-containers, so the nesting follows the data. Depth only adds leading tabs to entry lines.
 * String values, file names, id_strings and plugin names are quoted by EscapeJsonString.
 */
#include "ContainerToJson.h"

#include "String4DHelper.h"
#include "c4d_description.h"

namespace
{
// Value types the dump names beyond the plain GeData kinds.
constexpr Int32 kTypeColor = 3;
constexpr Int32 kTypeDescId = CUSTOMDATATYPE_DESCID;
constexpr Int32 kTypeColorProfile = 200000266;
constexpr Int32 kTypeUnitScale = 200000275;

// Ids above four blanks are shown as their four characters.
constexpr Int32 kLowestFourCC = 0x20202020;
// Containers under ids from here on may belong to a registered plugin.
constexpr Int32 kLowestPluginId = 1000000;

String Tabs(Int32 count)
{
	String text;
	for (Int32 i = 0; i < count; ++i)
		text += String("\t");
	return text;
}

String Quoted(const char* text)
{
	return EscapeJsonString(String(text));
}

// The first level's id of a description id value, or false when the value holds none (no
// DescID, or one without levels).
Bool FirstDescLevel(const GeData& data, Int32& id)
{
	// The dynamic_cast yields null for custom data of any other class, so only a real DescID
	// reaches the depth check.
	const DescID* descId = dynamic_cast<const DescID*>(data.GetCustomDataType(kTypeDescId));
	if (descId == nullptr || descId->GetDepth() < 1)
		return false;
	id = (*descId)[0].id;
	return true;
}

// The module file name of the plugin registered under the id, or an empty String.
String PluginFileName(Int32 id)
{
	BasePlugin* plugin = FindPlugin(id, PLUGINTYPE_ANY);
	if (plugin == nullptr)
		return String();
	return plugin->GetFilename().GetString();
}

String EntryText(Int32 id, const GeData& value, Int32 depth)
{
	const String indent = Tabs(depth + 1);
	// Member lines are indented depth + 1 tabs, and the id stays decimal even when an id_string
	// follows. For depth 0 and id 5 the first line is a tab, "5":, a tab and an opening brace.
	String text = indent + String("\"") + String::IntToString(id) + String("\":\t {\n");
	text += indent + String("\"type\":\t\"") + DataTypeName(value) + String("\",\n");
	const bool isContainer = value.GetType() == DA_CONTAINER;
	// Ids are compared as signed Int32, so only positive ids above the four-blank value get an
	// id_string. An id of 1 or any negative id gets none, and container entries never get one.
	if (!isContainer && id > kLowestFourCC)
		text += indent + String("\"id_string\":\t") + EscapeJsonString(FourCCToString(id)) + String(",\n");
	// Only container entries with ids of at least kLowestPluginId look up a plugin. The member
	// appears only when that lookup gives a non-empty file name.
	if (isContainer && id >= kLowestPluginId)
	{
		const String fileName = PluginFileName(id);
		if (fileName.GetLength() > 0)
			text += indent + String("\"plugin_name\":\t") + EscapeJsonString(fileName) + String(",\n");
	}
	// The value is the last member and so has no trailing comma. The closing brace gets no newline
	// here; ContainerToJson adds the separator or the final newline.
	text += indent + String("\"value\":\t") + DataToJson(value, depth + 1) + String("\n");
	text += indent + String("}");
	return text;
}
} // namespace

String ContainerToJson(const BaseContainer* container, Int32 depth)
{
	if (container == nullptr)
		return String();
	String text("{\n");
	// The index runs until GetIndexId reports NOTOK or no data exists at that index, so an empty
	// container gives "{\n\n}\n". The comma goes before every entry but the first, which keeps a
	// trailing comma out of the object.
	for (Int32 index = 0;; ++index)
	{
		const Int32 id = container->GetIndexId(index);
		if (id == NOTOK)
			break;
		// The entry's own value: with repeated ids, each entry shows what it holds.
		const GeData* value = container->GetIndexData(index);
		if (value == nullptr)
			break;
		if (index > 0)
			text += String(",\n");
		text += EntryText(id, *value, depth);
	}
	text += String("\n}\n");
	return text;
}

String DataTypeName(const GeData& data)
{
	const Int32 type = data.GetType();
	switch (type)
	{
		case DA_NIL: return String("NIL");
		case DA_LONG: return String("Int32");
		case DA_REAL: return String("REAL");
		case DA_TIME: return String("BASETIME ");
		case DA_VECTOR: return String("VECTOR");
		case DA_MATRIX: return String("MATRIX");
		case DA_BYTEARRAY: return String("BYTEARRAY");
		case DA_STRING: return String("STRING");
		case DA_FILENAME: return String("FILENAME");
		case DA_CONTAINER: return String("CONTAINER");
		case DA_ALIASLINK: return String("ALIASLINK");
		case DA_MARKER: return String("MARKER");
		case DA_MISSINGPLUG: return String("MISSINGPLUG");
		case kTypeDescId: return String("CUSTOMDATATYPE_DESCID");
		case kTypeColorProfile: return String("CUSTOMDATATYPE_COLORPROFILE");
		case kTypeUnitScale: return String("CUSTOMDATATYPE_UNITSCALE");
		default:
			// EntryText wraps this name in quotes, so the "type" member of such an entry reads as
			// an empty string.
			GePrint(String("Unknown:") + String::IntToString(type));
			return String();
	}
}

String DataToJson(const GeData& data, Int32 depth)
{
	const Int32 type = data.GetType();
	switch (type)
	{
		case DA_NIL: return Quoted("DA_NIL");
		case kTypeColor:
		case DA_VECTOR: return VectorToJson(data.GetVector());
		case DA_LONG: return String::IntToString(data.GetInt32());
		case DA_REAL: return FloatText(data.GetFloat());
		case DA_TIME:
		{
			const BaseTime time = data.GetTime();
			// A time is written as seconds, numerator over denominator, and a zero denominator
			// gives 0 instead of a division. For 45 over 30 the text is 1.5 with seven decimals.
			return FloatText(time.GetDenominator() == 0.0 ? 0.0 : time.GetNumerator() / time.GetDenominator());
		}
		case DA_MATRIX: return MatrixToJson(data.GetMatrix());
		case DA_BYTEARRAY: return Quoted("DA_BYTEARRAY");
		case DA_STRING: return EscapeJsonString(data.GetString());
		case DA_FILENAME: return EscapeJsonString(data.GetFilename().GetString());
		// An entry hands its value on at its container's depth + 1, so a sub-container ends up
		// two levels below the container that holds it.
		case DA_CONTAINER: return ContainerToJson(data.GetContainer(), depth + 1);
		case DA_ALIASLINK: return Quoted("DTYPE_BASELISTLINK");
		case DA_MARKER: return Quoted("DA_MARKER");
		case DA_MISSINGPLUG: return Quoted("DA_MISSINGPLUG");
		case kTypeDescId:
		{
			Int32 id = 0;
			if (!FirstDescLevel(data, id))
				return Quoted("CUSTOMDATATYPE_DESCID");
			// Only the first level is shown: level ids 1000 and 20 give "DescID 1000".
			return EscapeJsonString(String("DescID ") + String::IntToString(id));
		}
		case kTypeColorProfile: return Quoted("CUSTOMDATATYPE_COLORPROFILE");
		case kTypeUnitScale: return Quoted("CUSTOMDATATYPE_UNITSCALE");
		default: return EscapeJsonString(String("Unknown ") + String::IntToString(type));
	}
}

String FourCCToString(Int32 id)
{
	const UInt32 bits = static_cast<UInt32>(id);
	char bytes[5] = {};
	Int32 length = 0;
	// For the bytes 00 41 42 00, the first zero is skipped while nothing has been collected, 41
	// and 42 are kept, and the last zero ends the loop, giving two characters. An id of 0 gives an
	// empty String.
	for (int shift = 24; shift >= 0; shift -= 8)
	{
		const char byte = static_cast<char>((bits >> shift) & 0xFF);
		if (byte == 0)
		{
			if (length == 0)
				continue;
			break;
		}
		bytes[length++] = byte;
	}
	String text;
	text.SetCString(bytes, length, STRINGENCODING_8BIT);
	return text;
}

String VectorToJson(const Vector& v)
{
	return String("[") + FloatText(v.x) + String(", ") + FloatText(v.y) + String(", ") + FloatText(v.z) + String("]");
}

String MatrixToJson(const Matrix& m)
{
	return String("[\n ") + VectorToJson(m.off) + String(",\n") + VectorToJson(m.v1) + String(",\n") + VectorToJson(m.v2) +
		String(",\n") + VectorToJson(m.v3) + String("\n]");
}

String EscapeJsonString(const String& text)
{
	String escaped("\"");
	const Int32 length = text.GetLength();
	for (Int32 i = 0; i < length; ++i)
	{
		const auto c = text[i];
		switch (c)
		{
			case 8: escaped += String("\\b"); break;
			case 9: escaped += String("\\t"); break;
			case 10: escaped += String("\\n"); break;
			case 12: escaped += String("\\f"); break;
			case 13: escaped += String("\\r"); break;
			case '"': escaped += String("\\\""); break;
			case '/': escaped += String("\\/"); break;
			case '\\': escaped += String("\\\\"); break;
			default: escaped += String(1, c); break;
		}
	}
	escaped += String("\"");
	return escaped;
}
