#pragma once

// What the window tests start from: the fakes of the seams, and the windows opened as the program opens them.
// A test of logic includes "fakes.h" instead, and links no widget.
#include "fakes.h"

#include <memory>
#include <QStringList>

class MainWindow;
// The main window on a test program, loaded, shown and made active, as the window tests start from.
std::unique_ptr<MainWindow> openMainWindow(Services& services);

// Answers the password prompt (PassReq) once the waiting command has shown it: each text is typed and
// confirmed with Enter, "<cancel>" clicks Cancel. A prompt left without an answer is closed, so that a
// failing test ends instead of waiting.
void whenAsked(const QStringList& typed);
