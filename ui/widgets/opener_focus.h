// The focus goes back where it came from: a window, dialog or box that
// another window opened hands the activation back to that window when it
// closes. Qt on X11 leaves the next active window to the window manager,
// which may pick any other window of the program (one hidden behind a
// maximised window too), and a request to activate a window that is answered
// after the window has gone leaves the activation, and the keys, with it.
#pragma once

class QWidget;

// Installs the rule for the whole application; later calls do nothing.
void ReturnFocusToOpeners();

// Names the window a parentless window is shown on behalf of (the download
// progress box, for the window that started the download); without one the
// opener is the parent's window, else the window that was active when it
// was shown.
void SetOpener(QWidget *window, QWidget *opener);
