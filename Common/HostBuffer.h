// A zeroed block on the host allocator, freed when the holder goes.
#ifndef HOSTBUFFER_H
#define HOSTBUFFER_H

#include "c4d.h"

class HostBuffer {
public:
	explicit HostBuffer(Int32 size) : m_bytes(NewMemClear(Char, size)) {}
	~HostBuffer() { DeleteMem(m_bytes); }
	HostBuffer(const HostBuffer&) = delete;
	HostBuffer& operator=(const HostBuffer&) = delete;

	// Null when the host could not give the block.
	Char* Get() const { return m_bytes; }

private:
	Char* m_bytes;
};

#endif
