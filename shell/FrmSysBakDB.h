#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
class QToolButton;

// "数据备份": a backup of the open database under a proposed name ("ZQBAK" and
// today's date) in a folder the user picks. OK writes it and says how it went.
class FrmSysBakDB : public QDialog {
    Q_OBJECT
public:
    explicit FrmSysBakDB(QWidget* parent = nullptr);

    QLineEdit* txtDBPath = nullptr;
    QToolButton* Command3 = nullptr;
    QLineEdit* txtBakName = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
};
