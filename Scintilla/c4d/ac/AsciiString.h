#pragma once

#include <cstddef>

#include "c4d.h"

// Where the memory of a text buffer comes from: the host allocator.
class TextBufferAllocator
{
public:
	// A zero-filled block of `size` bytes, or null when the host has no memory.
	virtual void* Allocate(size_t size);
	// Returns a block to the host.
	virtual void Free(void* block);
	// The block resized to `newSize` bytes, or null (the old block stays valid).
	virtual void* Reallocate(void* block, size_t oldSize, size_t newSize);
};

// A growable zero-terminated byte buffer on the host allocator, into which the word
// providers write their answers. Throws std::runtime_error("out of memory in
// AsciiString.allocate") when the host cannot give memory.
class AsciiString
{
public:
	// Bytes of slack added to every growth.
	static constexpr size_t Slack = 16;

	AsciiString() = default;
	~AsciiString();
	AsciiString(const AsciiString&) = delete;
	AsciiString& operator=(const AsciiString&) = delete;

	// The text, never null ("" before anything was appended).
	const char* Text() const { return m_text ? m_text : ""; }
	size_t Length() const { return m_length; }
	size_t Capacity() const { return m_capacity; }
	bool IsEmpty() const { return m_length == 0; }

	void Append(char c);
	void Append(const char* bytes, size_t count);
	void Append(const char* text);

	// For editing the text in place: the buffer (null when nothing was ever allocated),
	// grown first if the text fills it.
	char* WritableText();
	// Takes the length from the zero-terminated text after an edit in place.
	void UpdateLength();

private:
	// Makes room for `count` more bytes and the terminating zero.
	void Reserve(size_t count);

	char* m_text = nullptr;
	size_t m_capacity = 0;
	size_t m_length = 0;
	TextBufferAllocator m_allocator;
};
