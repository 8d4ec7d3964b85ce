#pragma once
// The rules of the reply dispatcher that depend on nothing but the reply:
// which replies acknowledge the last command, what a reply says in the
// status line, and the order of the poll requests.

#include <QString>
#include <cstdint>
#include <optional>
#include <span>

// Replies the dispatcher takes as the answer to the waiting command as soon
// as they arrive. Poll replies answer nothing that waits, and the replies of
// the settings chains answer only when the chain takes them (a duplicate
// from a repeated request does not).
bool ReplyAcknowledges(std::uint8_t code);

// The status line text a reply sets; nothing when it sets none, or when the
// byte its text depends on is missing from a short reply. The ends of the
// settings read and write are not here: each is told only when its chain
// completes.
std::optional<QString> ReplyStatusText(std::span<const std::uint8_t> reply);

// The command as the user knows it, for messages about it ("0x%1" for one
// without a name).
QString CommandName(std::uint8_t code);

// The poll cycle: 0x0A, 0x0B, then the user registers while their page is
// open, then the watch list while the editor is visible. Returns the step
// that follows `step`; an unknown step restarts the cycle.
int NextPollStep(int step, bool userRegisterPageActive, bool editorVisible);
