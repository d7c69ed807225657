/*
 * Keeps a zero-terminated byte buffer on the host allocator. The buffer grows only when the new
 * bytes and the terminator would not fit, and each growth adds Slack bytes, so repeated small
 * appends seldom reallocate.
 */
#include "AsciiString.h"

#include <cstring>
#include <stdexcept>

void* TextBufferAllocator::Allocate(size_t size)
{
	return HostAllocClear(static_cast<Int64>(size), __FILE__, __LINE__);
}

void TextBufferAllocator::Free(void* block)
{
	DeleteMem(block);
}

void* TextBufferAllocator::Reallocate(void* block, size_t, size_t newSize)
{
	return HostRealloc(block, static_cast<Int64>(newSize), __FILE__, __LINE__);
}

AsciiString::~AsciiString()
{
	if (m_text)
		m_allocator.Free(m_text);
}

void AsciiString::Reserve(size_t count)
{
	// The strict less-than keeps one byte for the terminator. With length 10 and capacity 27, up
	// to 16 more bytes fit; 17 more grows the block to 10 + 17 + 16 = 43.
	if (m_capacity != 0 && m_length + count < m_capacity)
		return;
	const size_t capacity = m_length + count + Slack;
	void* block = m_capacity == 0 ? m_allocator.Allocate(capacity)
	                              : m_allocator.Reallocate(m_text, m_capacity, capacity);
	if (!block)
		throw std::runtime_error("out of memory in AsciiString.allocate");
	m_text = static_cast<char*>(block);
	m_capacity = capacity;
}

void AsciiString::Append(char c)
{
	Append(&c, 1);
}

void AsciiString::Append(const char* bytes, size_t count)
{
	Reserve(count);
	if (count != 0)
		std::memcpy(m_text + m_length, bytes, count);
	m_length += count;
	// This write always lands inside the block, because Reserve left at least one byte beyond the
	// new length.
	m_text[m_length] = '\0';
}

void AsciiString::Append(const char* text)
{
	Append(text, text ? std::strlen(text) : 0);
}

char* AsciiString::WritableText()
{
	if (m_capacity != 0)
		Reserve(0);
	return m_text;
}

void AsciiString::UpdateLength()
{
	m_length = m_text ? std::strlen(m_text) : 0;
}
