/*
 * Reads and writes the viewer's remembered state through default-constructed QSettings, with each
 * kind under its own key prefix. It covers movie and war page choices, file dialog folders, recent
 * files, window layout, and per-save data. Per-save entries are keyed by saveKey, the canonical
 * path while the file exists, so two spellings of one existing path share settings. Every reader
 * supplies defaults for absent keys, so each remembered function works before anything was ever
 * stored.
 */
#include "ui/app_settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <vector>

namespace senki {

namespace {
const QString kShareMovie = QStringLiteral("shareMovie/");
const QString kWarPage = QStringLiteral("warPage/");
const QString kRecentFiles = QStringLiteral("recentFiles");
const QString kWindow = QStringLiteral("window/");
const QString kShownRecords = QStringLiteral("shownRecords");

// A save as the settings name it: its canonical path while it exists.
QString saveKey(const QString& save)
{
    // canonicalFilePath is empty for a file that no longer exists, so the path as given is used
    // then; it then matches only an entry stored under that same spelling.
    const QString path = QFileInfo(save).canonicalFilePath();
    return path.isEmpty() ? save : path;
}

// A save's own group of settings, by its canonical path.
QString namesGroup(const QString& save)
{
    // The key is hashed to SHA-1 hex so that a path with its slashes becomes one flat group name
    // rather than nested groups.
    return QStringLiteral("names/") +
           QString::fromLatin1(QCryptographicHash::hash(saveKey(save).toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QLatin1Char('/');
}

QString folderKey(FolderRole role)
{
    return role == FolderRole::Saves ? QStringLiteral("folders/saves") : QStringLiteral("folders/exports");
}
}  // namespace

MovieRequest rememberedShareMovie()
{
    const QSettings settings;
    MovieRequest request;
    // Format is read first because the scale's default depends on it.
    request.format = MovieFormat(settings.value(kShareMovie + "format", int(request.format)).toInt());
    request.scale = settings.value(kShareMovie + "scale", sharpScale(request.format)).toInt();
    request.first = settings.value(kShareMovie + "first", request.first).toInt();
    // With no stored value, the last record is -1 rather than the request's own default.
    request.last = settings.value(kShareMovie + "last", -1).toInt();
    request.framesPerRecord = settings.value(kShareMovie + "framesPerRecord", request.framesPerRecord).toInt();
    request.frameRate = settings.value(kShareMovie + "frameRate", request.frameRate).toInt();
    request.holdSeconds = settings.value(kShareMovie + "holdSeconds", request.holdSeconds).toDouble();
    request.lengthSeconds = settings.value(kShareMovie + "lengthSeconds", 0).toDouble();
    // Only a stored 1 gives Action pace; any other value, or none, gives Even.
    request.pace = settings.value(kShareMovie + "pace", 0).toInt() == 1 ? MoviePace::Action : MoviePace::Even;
    request.title = settings.value(kShareMovie + "title").toString().toStdString();
    request.maxBytes = settings.value(kShareMovie + "maxBytes", 0).toLongLong();
    request.legend = settings.value(kShareMovie + "legend", false).toBool();
    request.captions = settings.value(kShareMovie + "captions", false).toBool();
    request.chapters = settings.value(kShareMovie + "chapters", false).toBool();
    request.frontLines = settings.value(kShareMovie + "frontLines", false).toBool();
    return request;
}

void rememberShareMovie(const MovieRequest& request)
{
    QSettings settings;
    settings.setValue(kShareMovie + "format", int(request.format));
    settings.setValue(kShareMovie + "scale", request.scale);
    settings.setValue(kShareMovie + "first", request.first);
    settings.setValue(kShareMovie + "last", request.last);
    settings.setValue(kShareMovie + "framesPerRecord", request.framesPerRecord);
    settings.setValue(kShareMovie + "frameRate", request.frameRate);
    settings.setValue(kShareMovie + "holdSeconds", request.holdSeconds);
    settings.setValue(kShareMovie + "lengthSeconds", request.lengthSeconds);
    settings.setValue(kShareMovie + "pace", int(request.pace));
    settings.setValue(kShareMovie + "title", QString::fromStdString(request.title));
    settings.setValue(kShareMovie + "maxBytes", qlonglong(request.maxBytes));
    settings.setValue(kShareMovie + "legend", request.legend);
    settings.setValue(kShareMovie + "captions", request.captions);
    settings.setValue(kShareMovie + "chapters", request.chapters);
    settings.setValue(kShareMovie + "frontLines", request.frontLines);
}

WarPageOptions rememberedWarPage()
{
    const QSettings settings;
    WarPageOptions options;
    options.firstRecord = settings.value(kWarPage + "first", options.firstRecord).toInt();
    // A stored -1, which is how rememberWarPage writes an absent last record, leaves lastRecord at
    // its default.
    if (const int last = settings.value(kWarPage + "last", -1).toInt(); last >= 0)
        options.lastRecord = last;
    // Clamped to 1..kMaxWarPageZoom, so a stale or edited value never reaches the page out of
    // range.
    options.zoom = std::clamp(settings.value(kWarPage + "zoom", options.zoom).toInt(), 1, kMaxWarPageZoom);
    options.title = settings.value(kWarPage + "title").toString().toStdString();
    return options;
}

void rememberWarPage(const WarPageOptions& options)
{
    QSettings settings;
    settings.setValue(kWarPage + "first", options.firstRecord);
    settings.setValue(kWarPage + "last", options.lastRecord.value_or(-1));
    settings.setValue(kWarPage + "zoom", options.zoom);
    settings.setValue(kWarPage + "title", QString::fromStdString(options.title));
}

QString startingFolder(FolderRole role)
{
    const QString remembered = QSettings().value(folderKey(role)).toString();
    // A remembered folder that was deleted or renamed is skipped in favour of the documents
    // folder, then the home folder.
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void rememberFolderOf(FolderRole role, const QString& file)
{
    // Stores the file's folder as an absolute path, not the file itself.
    QSettings().setValue(folderKey(role), QFileInfo(file).absolutePath());
}

QStringList recentFiles()
{
    // Cut to kRecentFileCount entries even when more were stored.
    return QSettings().value(kRecentFiles).toStringList().mid(0, kRecentFileCount);
}

void addRecentFile(const QString& file)
{
    // Entries are absolute but not canonical paths. Opening a file again moves its entry to the
    // front instead of adding a duplicate, and the list keeps at most kRecentFileCount entries.
    const QString path = QFileInfo(file).absoluteFilePath();
    QStringList files = recentFiles();
    files.removeAll(path);
    files.prepend(path);
    QSettings().setValue(kRecentFiles, files.mid(0, kRecentFileCount));
}

void removeRecentFile(const QString& file)
{
    QStringList files = recentFiles();
    // Matches by the same absolute path that addRecentFile stores.
    files.removeAll(QFileInfo(file).absoluteFilePath());
    QSettings().setValue(kRecentFiles, files);
}

WindowLayout rememberedWindowLayout()
{
    const QSettings settings;
    WindowLayout layout;
    layout.geometry = settings.value(kWindow + "geometry").toByteArray();
    layout.view = settings.value(kWindow + "view").toString();
    layout.highlightChanges = settings.value(kWindow + "highlightChanges", false).toBool();
    return layout;
}

void rememberWindowLayout(const WindowLayout& layout)
{
    QSettings settings;
    settings.setValue(kWindow + "geometry", layout.geometry);
    settings.setValue(kWindow + "view", layout.view);
    settings.setValue(kWindow + "highlightChanges", layout.highlightChanges);
}

RememberedNames rememberedNames(const QString& save)
{
    const QSettings settings;
    const QString group = namesGroup(save);
    return {settings.value(group + "file").toString(), settings.value(group + "text").toByteArray()};
}

void rememberNames(const QString& save, const RememberedNames& names)
{
    QSettings settings;
    const QString group = namesGroup(save);
    settings.setValue(group + "file", names.file);
    settings.setValue(group + "text", names.text);
}

namespace {

// One entry of the shownRecords settings array: a saveKey and the record last shown for it.
struct ShownRecord {
    QString save;
    std::int32_t record;
};

// The saves and their records, the one shown last first.
std::vector<ShownRecord> shownRecords(QSettings& settings)
{
    std::vector<ShownRecord> shown;
    // beginReadArray returns 0 when the array was never written, which gives an empty list.
    const int count = settings.beginReadArray(kShownRecords);
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        shown.push_back({settings.value("save").toString(), settings.value("record").toInt()});
    }
    settings.endArray();
    return shown;
}

}  // namespace

std::optional<std::int32_t> rememberedRecord(const QString& save)
{
    QSettings settings;
    const QString key = saveKey(save);
    for (const ShownRecord& shown : shownRecords(settings))
        if (shown.save == key)
            return shown.record;
    return std::nullopt;
}

void rememberRecord(const QString& save, std::int32_t record)
{
    QSettings settings;
    const QString key = saveKey(save);
    std::vector<ShownRecord> shown = shownRecords(settings);
    // The save's old entry is dropped and a new one leads the list, keeping the order most recent
    // first; beyond kRememberedSaves, the oldest entries fall off the end.
    std::erase_if(shown, [&key](const ShownRecord& entry) { return entry.save == key; });
    shown.insert(shown.begin(), {key, record});
    shown.resize(std::min(shown.size(), std::size_t(kRememberedSaves)));
    // The whole old array is removed first, so a shorter list leaves no stale entries behind from
    // a longer one.
    settings.remove(kShownRecords);
    settings.beginWriteArray(kShownRecords, int(shown.size()));
    for (int i = 0; i < int(shown.size()); ++i) {
        settings.setArrayIndex(i);
        settings.setValue("save", shown[std::size_t(i)].save);
        settings.setValue("record", shown[std::size_t(i)].record);
    }
    settings.endArray();
}

}  // namespace senki
