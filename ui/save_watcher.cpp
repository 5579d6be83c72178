#include "ui/save_watcher.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace senki {

namespace {
constexpr int kQuietMilliseconds = 300;
}  // namespace

SaveWatcher::SaveWatcher(QObject* parent) : QObject(parent)
{
    settle_.setSingleShot(true);
    settle_.setInterval(kQuietMilliseconds);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &SaveWatcher::noticed);
    // A file put in the save's place by a rename shows in its folder only.
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &SaveWatcher::noticed);
    connect(&settle_, &QTimer::timeout, this, &SaveWatcher::settled);
}

void SaveWatcher::watch(const QString& fileName)
{
    if (!watcher_.files().isEmpty())
        watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty())
        watcher_.removePaths(watcher_.directories());
    fileName_ = QFileInfo(fileName).absoluteFilePath();
    watcher_.addPath(fileName_);
    watcher_.addPath(QFileInfo(fileName_).absolutePath());
    last_ = signature();
}

SaveWatcher::Signature SaveWatcher::signature() const
{
    struct stat status {};
    if (::stat(QFile::encodeName(fileName_).constData(), &status) != 0)
        return {};
    return {qint64(status.st_size), qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec,
            quint64(status.st_ino)};
}

void SaveWatcher::noticed()
{
    // A replaced file is a new one to the watcher: follow it again.
    if (!watcher_.files().contains(fileName_) && QFileInfo::exists(fileName_))
        watcher_.addPath(fileName_);
    settle_.start();
}

void SaveWatcher::settled()
{
    const Signature now = signature();
    if (now == last_)
        return;  // another file of the folder changed
    last_ = now;
    emit changed();
}

}  // namespace senki
