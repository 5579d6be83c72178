/*
 * Builds a fixed-width panel that floats over its parent with a heading, a hint, an open button
 * and a list of recent saves, and keeps it centred. The constructor installs the panel as an event
 * filter on the parent, so each resize of the parent centres it again. showRecentFiles rebuilds
 * the list and centres too, since the panel's height changes. Clicks come out as openRequested or
 * as recentFileRequested carrying the file's path.
 */
#include "ui/welcome_panel.h"

#include "ui/plain_text.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace senki {

namespace {
constexpr int kMargin = 16;
constexpr int kWidth = 380;
}  // namespace

WelcomePanel::WelcomePanel(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("welcomePanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFixedWidth(kWidth);

    auto* heading = new QLabel(QStringLiteral("セーブデータを開いてください"), this);
    QFont bold = heading->font();
    bold.setBold(true);
    // pixelSize() is -1 for a font sized in points, so 16 is used then.
    bold.setPixelSize(bold.pixelSize() > 0 ? bold.pixelSize() + 4 : 16);
    heading->setFont(bold);
    auto* hint = new QLabel(QStringLiteral("トルメリア (1.01 以降) のセーブファイル (*.sav) を「開く...」で選ぶか、"
                                           "このウィンドウにドロップしてください。ゲームが書き足すと、新しい記録も"
                                           "表示されます。"),
                            this);
    hint->setWordWrap(true);
    auto* open = new QPushButton(QStringLiteral("開く..."), this);
    open->setObjectName(QStringLiteral("welcomeOpenButton"));
    connect(open, &QPushButton::clicked, this, &WelcomePanel::openRequested);
    recent_ = new QWidget(this);
    // A layout made with recent_ as parent installs itself there; showRecentFiles reaches it
    // through recent_->layout().
    new QVBoxLayout(recent_);
    recent_->layout()->setContentsMargins(0, 0, 0, 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(heading);
    layout->addWidget(hint);
    layout->addWidget(open, 0, Qt::AlignLeft);
    layout->addWidget(recent_);
    // parent must not be null: it is used here and in centre().
    parent->installEventFilter(this);
    // Puts the panel above siblings created before it.
    raise();
}

void WelcomePanel::showRecentFiles(const QStringList& files)
{
    QLayout* list = recent_->layout();
    // takeAt(0) until it returns null empties the list; deleting each item's widget removes the
    // old label and buttons.
    while (QLayoutItem* item = list->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!files.isEmpty())
        list->addWidget(new QLabel(QStringLiteral("最近使ったファイル:"), recent_));
    for (const QString& file : files) {
        auto* button = new QPushButton(
            literalMenuText(QStringLiteral("%1  (%2)")
                                .arg(QFileInfo(file).fileName(), QDir::toNativeSeparators(QFileInfo(file).path()))),
            recent_);
        button->setFlat(true);
        button->setToolTip(literalToolTip(QDir::toNativeSeparators(file)));
        button->setStyleSheet(QStringLiteral("text-align: left"));
        // file is captured by value, so each button emits its own path.
        connect(button, &QPushButton::clicked, this, [this, file] { emit recentFileRequested(file); });
        list->addWidget(button);
    }
    recent_->setVisible(!files.isEmpty());
    centre();
}

bool WelcomePanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        centre();
    return QFrame::eventFilter(watched, event);
}

void WelcomePanel::centre()
{
    // adjustSize first, so the size reflects the new content. A 1000x700 parent with a 380x200
    // panel places it at (310, 250).
    adjustSize();
    const QWidget* area = parentWidget();
    move((area->width() - width()) / 2, (area->height() - height()) / 2);
}

}  // namespace senki
