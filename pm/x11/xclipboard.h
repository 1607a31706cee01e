// The CLIPBOARD selection of the display. A thread of its own, on a
// connection of its own, owns the selection and answers other clients'
// requests at any time, whatever the process's queue threads are doing;
// it also receives the answers to this process's requests.
#pragma once

#include <chrono>
#include <string>

namespace pm::x11 {

// Starts the clipboard's thread and window on first use; marker is written
// as the window's pm state property, so pm lists it among the object
// windows. False when the display cannot be reached.
bool ClipboardStart(const std::string& marker);

// Makes text (bytes as pm keeps them: UTF-8 when valid, else Latin-1) the
// content of the selection; false when the server refused the ownership.
bool ClipboardOffer(const std::string& text);

// The selection has no owner afterwards (only released if this process
// owned it or nobody else took it since).
void ClipboardRelease();

// The selection's text as UTF-8: the own text while the server still names
// this process the owner. Waits for another owner's answer at most `bound`
// (longer transfers in pieces restart it with every piece); false when
// there is no owner, no text, or no answer.
bool ClipboardFetch(std::string& out, std::chrono::milliseconds bound);

} // namespace pm::x11
