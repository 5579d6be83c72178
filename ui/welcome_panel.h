#pragma once
// What the window shows until a save is open: how to open one (the button,
// a drop on the window) and the saves opened last, centred over the map.

#include <QFrame>
#include <QStringList>

namespace senki {

class WelcomePanel : public QFrame {
    Q_OBJECT
public:
    // Floats over `parent` and stays centred on it.
    explicit WelcomePanel(QWidget* parent);

    // The saves offered to open again, newest first.
    void showRecentFiles(const QStringList& files);

signals:
    void openRequested();
    void recentFileRequested(const QString& fileName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void centre();

    QWidget* recent_;
};

}  // namespace senki
