#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

namespace shell {
// The program's own version numbers.
inline constexpr int VersionMajor = 2;
inline constexpr int VersionMinor = 6;
inline constexpr int VersionRevision = 17;

// The About box's title text: the application title, the version line.
QString AboutTitle(int major, int minor, int revision);
}  // namespace shell

// "关于": the application title and the program's version.
class FrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit FrmAbout(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    QPushButton* cmdOK = nullptr;
};
