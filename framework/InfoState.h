#pragma once
// The coloured badge of a document's state: a filled box with a centred caption.
// The form gives it the value rule of its table once and sets Text to the
// record's state code whenever it shows a record; the badge shows the matching
// text ("AO" with "IN|未入库;AO|已入库" shows 已入库).
//
// Colours are numbers in the form 0x00BBGGRR; one with the top bit set names a
// system colour by the index in its low byte (0x80000012: the button text colour).

#include <QFont>
#include <QString>
#include <QVariantMap>
#include <QWidget>

class InfoState : public QWidget {
    Q_OBJECT
public:
    explicit InfoState(QWidget* parent = nullptr);

    QFont Font() const { return font(); }
    void Font(const QFont& f);
    int BorderColor() const { return borderColor_; }
    void BorderColor(int colour);
    int BackColor() const { return backColor_; }
    void BackColor(int colour);
    int FontColor() const { return fontColor_; }
    void FontColor(int colour);
    // 0 transparent, 1 opaque.
    int BackStyle() const { return backStyle_; }
    void BackStyle(int style);

    // Set: the state code to show, through the value rule. Read: the caption as
    // shown (已入库), not the code that was set.
    QString Text() const { return caption_; }
    void Text(const QString& code);
    // Setting the rule does not map the caption already shown again.
    QString ShowRule() const { return showRule_; }
    void ShowRule(const QString& rule) { showRule_ = rule; }

    // The settings a form keeps with the badge: "Font", "BorderColor",
    // "BackColor", "FontColor" and "Text" (the caption, put in without the rule).
    // Reading takes what is missing from the badge, "状态" for the caption.
    QVariantMap WriteProperties() const;
    void ReadProperties(const QVariantMap& bag);

    // A colour number as a colour.
    static QColor ToColor(int colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_ = QStringLiteral("状态");
    QString showRule_;
    int borderColor_ = 0x000000FF;
    int backColor_ = 0x00FFC0C0;
    int fontColor_ = static_cast<int>(0x80000012u);
    int backStyle_ = 1;
};
