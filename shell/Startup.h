#pragma once
#include <QPointer>

class MDIMain;

namespace shell {

// Hands start-up the windows of this layer: the database-folder dialog, the login
// and the main window.
void InstallStartupForms();

// The main window once start-up has shown it; null before and after.
MDIMain* MainWindow();

}  // namespace shell
