#pragma once
#include <QDialog>

// "软件预置": two numbering switches for materials. Nothing in it acts; it
// closes by its close box only.
class FrmSysInfoSet : public QDialog {
    Q_OBJECT
public:
    explicit FrmSysInfoSet(QWidget* parent = nullptr);
};
