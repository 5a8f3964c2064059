#pragma once

// Shows a notice to the player and returns once it has been closed: a system-modal message box
// with no owner window, an OK button and no icon. The texts are narrow ANSI strings.
void ShowNotice(const char* text, const char* caption);
