// Qt's own windows speak Chinese: the standard buttons, a text box's context menu
// and the file dialog the first run opens.
#include "core/ModStart.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Loads Qt's Chinese translations into the application, then builds Qt widgets and reads their
// captions; the loading comes first because these widgets take their texts when they are built.
TEST(QtTextsTest, QtsOwnWindowsShowChineseOnceLoaded) {
    ASSERT_TRUE(ModStart::LoadQtTranslations()) << "Qt's Chinese translations are not installed";
    EXPECT_TRUE(ModStart::LoadQtTranslations());  // a second call adds nothing

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    EXPECT_EQ(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    // The access key mark is removed, so the check holds with or without it.
    EXPECT_EQ(buttons.button(QDialogButtonBox::Yes)->text().remove(u'&'), QStringLiteral("是(Y)"));

    QLineEdit box;
    // The caller owns the menu that Qt creates here.
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList captions;
    // A caption may carry its shortcut after a tab, as in "Undo", tab, "Ctrl+Z"; only the part
    // before the tab is kept.
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) captions << a->text().section(u'\t', 0, 0);
    EXPECT_TRUE(captions.first().startsWith(QStringLiteral("撤消"))) << captions.join(u',').toStdString();
    EXPECT_TRUE(captions.last().startsWith(QStringLiteral("全选"))) << captions.join(u',').toStdString();

    QFileDialog folders(nullptr, QStringLiteral("请选择数据库文件夹"));
    // A native dialog has no QLabel children to search.
    folders.setOption(QFileDialog::DontUseNativeDialog);
    folders.setFileMode(QFileDialog::Directory);
    QStringList labels;
    for (QLabel* l : folders.findChildren<QLabel*>()) labels << l->text();
    EXPECT_TRUE(labels.contains(QStringLiteral("查找范围："))) << labels.join(u',').toStdString();
}

}  // namespace
