#pragma once
// Follows the open save file: tells when the game has written to it in
// place or put a new file in its place, once the writing has been quiet for
// a moment.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <tuple>

namespace senki {

class SaveWatcher : public QObject {
    Q_OBJECT
public:
    explicit SaveWatcher(QObject* parent = nullptr);

    // Follows `fileName` from now on, and no other file.
    void watch(const QString& fileName);
    const QString& fileName() const { return fileName_; }

signals:
    void changed();

private:
    using Signature = std::tuple<qint64, qint64, quint64>;  // size, modification time, inode
    Signature signature() const;
    void noticed();
    void settled();

    QFileSystemWatcher watcher_;
    QTimer settle_;
    QString fileName_;
    Signature last_{};
};

}  // namespace senki
