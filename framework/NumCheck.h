#pragma once
// A captioned box for whole numbers: a caption on the left, a text box that takes
// digits only, and an up/down spinner that steps the number by 1 within MinNum and
// MaxNum (0: no upper bound). The number lives in the text of the box.
//
// The form helpers know it by its class name and two properties: "value" (reset
// empties the box) and "LockNum" (no typing while set).

#include <QFont>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

class NumCheck : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE value RESET resetValue NOTIFY Change)
    Q_PROPERTY(bool LockNum READ LockNum WRITE LockNum)
    Q_PROPERTY(QString Caption READ Caption WRITE Caption)
    Q_PROPERTY(int MinNum READ MinNum WRITE MinNum)
    Q_PROPERTY(int MaxNum READ MaxNum WRITE MaxNum)

public:
    explicit NumCheck(QWidget* parent = nullptr);

    // Width of the number box in twips; setting it lays the control out again.
    double NumWidth() const;
    void NumWidth(double twips);
    QFont LabFont() const;
    void LabFont(const QFont& font);
    bool LockNum() const;
    void LockNum(bool locked);
    int MinNum() const { return minNum_; }
    void MinNum(int n) { minNum_ = n; }
    int MaxNum() const { return maxNum_; }
    void MaxNum(int n) { maxNum_ = n; }
    QString Caption() const;
    void Caption(const QString& caption);

    // The leading number of the text ("" gives 0), rounded to a whole number
    // with halves to even; setting it writes the number in decimal.
    int value() const;
    void value(int number);
    // Empties the box (what a form's clear does).
    void resetValue();

    // The settings a form keeps with the control: "Caption", "NumWidth", "MinNum",
    // "MaxNum", "LabFont", "LockNum" and "Value". Writing leaves out a caption,
    // width or value equal to its default; reading takes what is missing from the
    // defaults ("", 450, 0) or, for bounds, font and lock, from the control.
    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap& bag);

    // The parts, for layouts and tests.
    QLabel* labTxt() const { return labTxt_; }
    QLineEdit* txtNum() const { return txtNum_; }
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

    QSize sizeHint() const override;

public slots:
    void UpClickButton();
    void DownClickButton();

signals:
    void DownClick();
    void UpClick();
    void Change();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int px(double twips) const;
    double twips(int pixels) const;
    void layoutParts();
    bool onTypedKey(QEvent* event);

    QLabel* labTxt_ = nullptr;
    QLineEdit* txtNum_ = nullptr;
    QWidget* upDown_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* down_ = nullptr;
    int minNum_ = 0;
    int maxNum_ = 0;
};
