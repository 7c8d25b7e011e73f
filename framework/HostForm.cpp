/*
 * Climbs from the control's parent, so a control that is itself a window never counts as its own
 * form.
 */
#include "framework/HostForm.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace framework {

QWidget* HostForm(QWidget* control) {
    for (QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (w->isWindow()) return w;
        if (qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
    }
    return nullptr;
}

}  // namespace framework
