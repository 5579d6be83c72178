// A file's name shown as it is written, whatever it holds: markup stays
// characters in message boxes, labels and tooltips, an ampersand stays an
// ampersand in menus and buttons, and a record text of any length is read
// at once.

#include "ui/dialogs.h"
#include "ui/record_spin_box.h"
#include "ui/welcome_panel.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QTimer>

#include <gtest/gtest.h>

namespace senki {
namespace {

const QString kMarkupName = QStringLiteral("/saves/<img src=spoof.png><h1>Saved OK.sav");
const QString kAmpersandName = QStringLiteral("/saves/War & Peace.sav");

TEST(LiteralTextTest, AMessageBoxShowsAFileNameAsWritten)
{
    QtDialogs dialogs;
    Qt::TextFormat format = Qt::AutoText;
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        shown = box->text();
        box->accept();
    });
    dialogs.showMessage(nullptr, MessageKind::Error, {}, kMarkupName + QStringLiteral(" を開けません"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(shown, kMarkupName + QStringLiteral(" を開けません"));
}

TEST(LiteralTextTest, TheRecentSavesShowTheirNamesAsWritten)
{
    QWidget window;
    WelcomePanel panel(&window);
    panel.showRecentFiles({kMarkupName, kAmpersandName});
    const QList<QPushButton*> buttons = panel.findChildren<QPushButton*>();
    QStringList tips;
    QStringList texts;
    for (const QPushButton* button : buttons) {
        tips << QTextDocumentFragment::fromHtml(button->toolTip()).toPlainText();
        texts << button->text();
    }
    EXPECT_TRUE(tips.contains(kMarkupName)) << tips.join('\n').toStdString();
    EXPECT_TRUE(tips.contains(kAmpersandName));
    EXPECT_TRUE(texts.contains(QStringLiteral("War && Peace.sav  (/saves)"))) << "the ampersand, not a shortcut";
}

TEST(LiteralTextTest, ARecordTextOfAnyLengthIsReadAtOnce)
{
    RecordSpinBox box;
    box.setRange(0, 100);
    box.setValue(5);
    // Pasted: a date with 28,000 blanks inside, which once overflowed the stack.
    box.findChild<QLineEdit*>()->setText(QStringLiteral("1940") + QString(28000, QLatin1Char(' ')) +
                                         QStringLiteral("/3"));
    EXPECT_EQ(box.value(), 5);
    QString text = QStringLiteral("1940") + QString(28000, QChar(0x3000)) + QStringLiteral("/3");
    int position = 0;
    EXPECT_EQ(static_cast<QAbstractSpinBox&>(box).validate(text, position), QValidator::Intermediate);
}

}  // namespace
}  // namespace senki
