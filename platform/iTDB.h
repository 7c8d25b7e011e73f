#pragma once
// The captioned field box of the data forms: a caption on the left and one entry
// on the right, which is a text box, a drop-down list, a check box or a date box
// with a tick box. Besides its value the box carries the binding a form gives it
// at design time (the field it shows, the kind of that field, whether it is
// required, saved, cleared and tested for repeated values, how it is shown and how
// a find dialog compares it), read by the record binding. It knows nothing of
// what the values mean.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace platform {
class Connection;
}

class iTDB : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString FName READ FName WRITE setFName)
    Q_PROPERTY(int FType READ FType WRITE setFType)
    Q_PROPERTY(int iType READ iType WRITE setiType)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int CaptionWidth READ CaptionWidth WRITE setCaptionWidth)
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY Change USER true)
    Q_PROPERTY(bool IsAllowNull READ IsAllowNull WRITE setIsAllowNull)
    Q_PROPERTY(bool IsSave READ IsSave WRITE setIsSave)
    Q_PROPERTY(bool IsClear READ IsClear WRITE setIsClear)
    Q_PROPERTY(bool IsCheckRepeat READ IsCheckRepeat WRITE setIsCheckRepeat)
    Q_PROPERTY(bool IsCheckRepeatSelf READ IsCheckRepeatSelf WRITE setIsCheckRepeatSelf)
    Q_PROPERTY(int ComboStyle READ ComboStyle WRITE setComboStyle)
    Q_PROPERTY(QString ShowFormat READ ShowFormat WRITE setShowFormat)
    Q_PROPERTY(QString ShowRule READ ShowRule WRITE setShowRule)
    Q_PROPERTY(int findstyle READ findstyle WRITE setfindstyle)
    Q_PROPERTY(int LinkCode READ LinkCode WRITE setLinkCode)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)
    Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex)

public:
    // Kinds of entry (iType).
    enum Kind { TextBox = 0, DropDown = 1, CheckBox = 2, DateBox = 3 };
    // Kinds of value (FType).
    enum ValueType { TextValue = 0, NumberValue = 1, DateValue = 2, YesNoValue = 3 };
    // ComboStyle of a drop-down that only takes what its list offers.
    static constexpr int ListOnly = 2;

    explicit iTDB(QWidget* parent = nullptr);
    ~iTDB() override;

    // The box that holds a widget (the widget itself, or one of the box's own
    // parts, such as the focused entry); nullptr when it belongs to no box.
    static iTDB* owning(QWidget* widget);

    QString FName() const { return fName_; }
    void setFName(const QString& name) { fName_ = name; }
    int FType() const { return fType_; }
    void setFType(int type) { fType_ = type; }
    int iType() const { return iType_; }
    // Changing the kind rebuilds the entry; the list items stay, the value is
    // carried over where the new kind can hold it.
    void setiType(int kind);

    QString Caption() const;
    void setCaption(const QString& caption);
    // Width of the caption in pixels; -1 (the default) sizes it to its text.
    int CaptionWidth() const { return captionWidth_; }
    void setCaptionWidth(int pixels);

    // The value as text: a text box's or drop-down's text, "1"/"0" for a check
    // box, "yyyy/MM/dd" for a ticked date box and "" for an unticked one.
    QString Text() const;
    void setText(const QString& text);

    bool IsAllowNull() const { return isAllowNull_; }
    void setIsAllowNull(bool on) { isAllowNull_ = on; }
    bool IsSave() const { return isSave_; }
    void setIsSave(bool on) { isSave_ = on; }
    bool IsClear() const { return isClear_; }
    void setIsClear(bool on) { isClear_ = on; }
    bool IsCheckRepeat() const { return isCheckRepeat_; }
    void setIsCheckRepeat(bool on) { isCheckRepeat_ = on; }
    bool IsCheckRepeatSelf() const { return isCheckRepeatSelf_; }
    void setIsCheckRepeatSelf(bool on) { isCheckRepeatSelf_ = on; }
    int ComboStyle() const { return comboStyle_; }
    void setComboStyle(int style);
    QString ShowFormat() const { return showFormat_; }
    void setShowFormat(const QString& pattern) { showFormat_ = pattern; }
    QString ShowRule() const { return showRule_; }
    void setShowRule(const QString& rule) { showRule_ = rule; }
    // Comparison of a find dialog: 0 none, 1 like, 2 =, 3 <>, 4 >, 5 <, 6 >=, 7 <=.
    int findstyle() const { return findStyle_; }
    void setfindstyle(int style) { findStyle_ = style; }
    // How the box's find condition joins those before it: 0 " ", 1 " and ", 2 " or ", 3 " Not ".
    int LinkCode() const { return linkCode_; }
    void setLinkCode(int code) { linkCode_ = code; }

    // A locked box shows its value but takes no typing, picking or ticking.
    bool Locked() const { return locked_; }
    void setLocked(bool on);

    // The drop-down list.
    void AddItem(const QString& text);
    // Empties the list (the value of a free-text drop-down stays).
    void Clear();
    int ListCount() const { return static_cast<int>(items_.size()); }
    QString List(int index) const;
    const QStringList& Items() const { return items_; }
    // The selected position, -1 for none. Setting -1 removes the selection.
    int ListIndex() const;
    void setListIndex(int index);

    // Binds the drop-down to a list table: fills the list from the list query and
    // keeps the rest for the save, which adds a newly typed value to that table.
    // The list's table is the one the query reads. A failing query throws.
    void BindComboList(const QString& listSql, const QString& saveFields, const QString& keyField,
                       const QString& whereSql, bool isAutoSave, platform::Connection* conn);
    platform::Connection* mComboAdoCn() const { return comboConn_; }
    QString mComboTableName() const { return comboTable_; }
    QString mComboWhereSQL() const { return comboWhere_; }
    QString mComboKeyField() const { return comboKeyField_; }
    // Pairs of a field name, ":" and a value, joined by Tab, marking a new row as this list's.
    QString mComboSaveField() const { return comboSaveFields_; }
    bool mComboIsAutoSave() const { return comboAutoSave_; }

    // Takes the focus (the entry gets it).
    void SetFocus();
    // The entry widget itself, for layouts and tests.
    QWidget* editor() const { return editor_; }

public slots:
    // Ends the edit under way: a typed date is taken, the entry gives up the focus
    // and LostFocus is raised, so the value is final before a save or a cancel.
    void ExitFocus();

signals:
    // The value changed, by typing, picking, ticking or through Text.
    void Change();
    // The user picked an item of the drop-down list or clicked the check box.
    void Click();
    // The entry finished its edit (it lost the focus, or ExitFocus was called).
    void LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildEditor();
    void applyLocked();
    QString dateText() const;

    QLabel* caption_ = nullptr;
    QWidget* editor_ = nullptr;
    QPointer<QLineEdit> line_;
    QPointer<QComboBox> combo_;
    QPointer<QCheckBox> check_;
    QPointer<QDateEdit> date_;
    int captionWidth_ = -1;

    QString fName_;
    int fType_ = TextValue;
    int iType_ = TextBox;
    bool isAllowNull_ = true;
    bool isSave_ = true;
    bool isClear_ = true;
    bool isCheckRepeat_ = false;
    bool isCheckRepeatSelf_ = false;
    int comboStyle_ = 0;
    QString showFormat_;
    QString showRule_;
    int findStyle_ = 1;
    int linkCode_ = 1;
    bool locked_ = false;
    QStringList items_;

    platform::Connection* comboConn_ = nullptr;
    QString comboTable_, comboWhere_, comboKeyField_, comboSaveFields_;
    bool comboAutoSave_ = false;

    bool lostFocusRaised_ = false;
};
