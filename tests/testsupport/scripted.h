#pragma once

// What the window tests start from: the fakes of the seams, and the windows opened as the program opens them.
// A test of logic includes "fakes.h" instead, and links no widget.
#include "fakes.h"

#include <memory>

class MainWindow;
// The main window on a test program, loaded, shown and made active, as the window tests start from.
std::unique_ptr<MainWindow> openMainWindow(Services& services);
