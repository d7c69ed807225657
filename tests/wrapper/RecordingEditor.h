#pragma once

#include <functional>
#include <map>
#include <ostream>
#include <vector>

#include "CScintilla.h"

// One message as the wrapper sent it.
struct SentMessage
{
	UInt32 message;
	uptr_t wParam;
	sptr_t lParam;

	bool operator==(const SentMessage& other) const
	{
		return message == other.message && wParam == other.wParam && lParam == other.lParam;
	}
};

inline std::ostream& operator<<(std::ostream& os, const SentMessage& m)
{
	return os << "{" << m.message << ", " << static_cast<sptr_t>(m.wParam) << ", " << m.lParam << "}";
}

// Stands in for the editor control: records every message and answers from a table (per
// message) or from a responder function; unknown messages answer 0.
class RecordingEditor : public CScintilla
{
public:
	std::vector<SentMessage> sent;
	std::map<UInt32, sptr_t> answers;
	std::function<sptr_t(UInt32, uptr_t, sptr_t)> responder;

	sptr_t SendEditorMessage(UInt32 message, uptr_t wParam, sptr_t lParam) override
	{
		sent.push_back({message, wParam, lParam});
		if (responder)
			return responder(message, wParam, lParam);
		const auto answer = answers.find(message);
		return answer == answers.end() ? 0 : answer->second;
	}

	std::vector<UInt32> Messages() const
	{
		std::vector<UInt32> messages;
		for (const SentMessage& m : sent)
			messages.push_back(m.message);
		return messages;
	}

	bool Sent(UInt32 message) const
	{
		for (const SentMessage& m : sent)
			if (m.message == message)
				return true;
		return false;
	}

	Int32 SelectionLength() const { return m_selectionLength; }
	Int32 BookmarkHandle(Int32 index) const { return m_bookmarkHandles[index]; }
};
