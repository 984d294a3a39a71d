// The program's entry: start-up order, the start-up task and the event loop.
#pragma once

#include <string>

// Runs the program; returns when the main window's event loop ends. The
// application object stays alive until the process ends, because worker
// tasks may still hand results to it.
int ProgramMain(int &argc, char **argv);

// The program's start from programDir, on the application object already
// made: refused with a message, before anything of the folder is touched,
// while another copy runs from the same folder; else it shows the main window
// and runs the event loop. Returns the program's exit status.
int RunProgram(const std::string &programDir);

// Starts the start-up task of the main window (frMainWnd must exist).
void StartInitialization();
