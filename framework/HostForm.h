#pragma once
class QWidget;

namespace framework {

// The form a control sits on: its nearest window, or the widget that an MDI
// sub-window holds; nullptr for a control on no form.
QWidget* HostForm(QWidget* control);

}  // namespace framework
