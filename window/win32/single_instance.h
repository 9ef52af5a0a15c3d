// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy per user session: a second start brings the running
// window to the front, restored if it was minimised and with the keyboard
// on "Hesapla ", and ends without a window of its own. Where no running copy
// answers, the start opens a window of its own: the user is never left with
// nothing.
#pragma once

#include <windows.h>

namespace velkari::win32 {

// The session's mutex a running copy holds. "Local\": the namespace of the
// user's own session.
inline constexpr wchar_t kRunningCopyMutex[] = L"Local\\Velkari.RunningCopy";

// What the running copy's window answers ComeToFrontMessage() with: no
// window that does not know the message gives it (DefWindowProc gives 0).
inline constexpr LRESULT kComeToFrontAnswer = 0x564C4B52;

// How long a second start waits for the running copy's window to appear and
// answer before it opens one of its own.
inline constexpr DWORD kRunningCopyAnswerMs = 2000;

// Whether this process is to open the window. It is when no other copy
// holds the session's mutex (this one then holds it to its end), and also
// when one holds it but no window of the program's answers within
// kRunningCopyAnswerMs: a copy that is hung, on another desktop, or
// another program holding the same name. Otherwise the running copy's
// window has been asked to come to the front, with the foreground right of
// this start (which the user just started) handed on to it, and this start
// is to end.
bool BecomeTheRunningCopy();

// The message a second start sends to the running copy's window.
UINT ComeToFrontMessage();

// What the running copy's window does with that message: shows `window`
// again, maximised over its work area, if it is minimised (or maximises it
// if it is not), and brings it to the front. The caller puts the keyboard
// on "Hesapla " and answers kComeToFrontAnswer.
void ComeToFront(HWND window);

}  // namespace velkari::win32
