#pragma once

#include "WindowsApi.h"

#include <oleacc.h>

#include <string>

// What screen readers are told of a control, through Microsoft Active
// Accessibility: Narrator and NVDA read it directly or through UI
// Automation's proxy for it. Whatever is not said here, Windows' standard
// object for the window answers.
struct AccessibleFacts {
    long role = 0; // ROLE_SYSTEM_...; 0 leaves the standard one
    std::wstring name; // empty leaves the standard one (a button's caption)
    std::wstring description;
    std::wstring defaultAction; // with it, doing it clicks the control
};

// The answer to WM_GETOBJECT for the control's client area; 0 where the
// request is for another object, so that DefWindowProc answers it.
LRESULT answerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleFacts &facts);
