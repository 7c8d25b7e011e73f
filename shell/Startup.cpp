/*
 * Registers callbacks through which the core start-up code opens this layer's windows, so core
 * need not include them. The main window is remembered here for MainWindow to return.
 */
#include "shell/Startup.h"

#include "core/ModStart.h"
#include "masterdata/FrmSelImage.h"
#include "platform/ModalDialogs.h"
#include "shell/FrmLogin.h"
#include "shell/FrmSysSetDBPath.h"
#include "shell/MDIMain.h"

#include <memory>

namespace shell {
namespace {
// A QPointer turns null by itself when the window is deleted on closing.
QPointer<MDIMain> mainWindow;
}  // namespace

void InstallStartupForms() {
    // The picture picker lives above core; core's picture import reaches it through this hook.
    FrmSelImage::Install();
    ModStart::StartupForms forms;
    forms.showDBPathDialog = [](bool isInitSet) {
        FrmSysSetDBPath dialog;
        dialog.IsInitSet = isInitSet;
        return platform::showModal(dialog) == QDialog::Accepted;
    };
    forms.showLogin = [](bool isLogin) {
        FrmLogin dialog;
        dialog.IsLogin = isLogin;
        platform::showModal(dialog);
    };
    forms.showMainWindow = [] {
        // Owned here until Load returns, so an exception in Load frees the window; after release,
        // closing it deletes it.
        auto window = std::make_unique<MDIMain>();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->Load();
        mainWindow = window.release();
        mainWindow->showMaximized();
    };
    ModStart::SetStartupForms(std::move(forms));
}

MDIMain* MainWindow() { return mainWindow; }

}  // namespace shell
