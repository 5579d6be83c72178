#include "map/owner_names.h"

#include "base/file_kind.h"
#include "base/json_writer.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

#include <sys/stat.h>

namespace senki {

namespace {

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A character that a name may not hold and that a refusal shows as its escape.
bool isUnshown(char32_t c)
{
    for (std::size_t range = 0; range + 1 < std::size(kUnshownCharacters); range += 2)
        if (c >= kUnshownCharacters[range] && c <= kUnshownCharacters[range + 1])
            return true;
    return false;
}

// A name or a value's name: 1 to kMaxOwnerNameLength characters, none of
// them unshown (a name stands on one line of every listing, the right way round).
bool isName(const QJsonValue& value)
{
    if (!value.isString())
        return false;
    const QList<uint> characters = value.toString().toUcs4();
    return !characters.isEmpty() && characters.size() <= kMaxOwnerNameLength &&
           std::none_of(characters.begin(), characters.end(), [](uint c) { return isUnshown(c); });
}

// A file's text as a refusal shows it: an unshown character written as its
// escape, so that nothing in the message is hidden, turned round, cut short
// or sent to a terminal as a command.
QString shownText(const QString& written)
{
    QString shown;
    for (const QChar c : written) {
        if (isUnshown(c.unicode()))
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

// Where the keys of a file's objects are written, found in one pass: a
// refusal names the line of a key, and a file may hold many thousands.
class KeyLines {
public:
    explicit KeyLines(const QByteArray& raw)
    {
        lineStarts_.push_back(0);
        for (qsizetype at = raw.indexOf('\n'); at >= 0; at = raw.indexOf('\n', at + 1))
            lineStarts_.push_back(at + 1);
        for (qsizetype at = raw.indexOf('"'); at >= 0; at = raw.indexOf('"', at + 1)) {
            const qsizetype open = at;
            for (++at; at < raw.size() && raw[at] != '"'; ++at)
                if (raw[at] == '\\')
                    ++at;
            qsizetype after = at + 1;
            while (after < raw.size() &&
                   (raw[after] == ' ' || raw[after] == '\t' || raw[after] == '\r' || raw[after] == '\n'))
                ++after;
            if (after < raw.size() && raw[after] == ':')
                keys_[raw.mid(open + 1, at - open - 1)].push_back(open);
        }
    }

    // The line (from 1) at byte `offset`.
    int lineAt(qsizetype offset) const
    {
        return int(std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset) - lineStarts_.begin());
    }

    // The line of the key `key` written plainly, the first from `from`; the
    // line of `from` when it is not written plainly.
    int lineOfKey(const QString& key, qsizetype from = 0) const
    {
        const auto written = keys_.constFind(key.toUtf8());
        if (written != keys_.constEnd()) {
            const auto at = std::lower_bound(written->begin(), written->end(), from);
            if (at != written->end())
                return lineAt(*at);
        }
        return lineAt(from);
    }

private:
    std::vector<qsizetype> lineStarts_;
    QHash<QByteArray, std::vector<qsizetype>> keys_;  // each key's openings, in order
};

std::optional<Rgb> colourOf(const QString& written)
{
    if (written.size() != 7 || written[0] != QLatin1Char('#'))
        return std::nullopt;
    bool ok = false;
    const uint value = written.mid(1).toUInt(&ok, 16);
    const bool hex = std::all_of(written.begin() + 1, written.end(), [](QChar c) {
        return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
               (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    });
    return ok && hex ? std::optional<Rgb>(value) : std::nullopt;
}

// How a JSON value was written, for a reason: a string as itself; as the
// reason shows it (shownText).
QString asWritten(const QJsonValue& value)
{
    if (value.isString())
        return shownText(value.toString());
    if (value.isDouble())
        return QString::number(value.toDouble());
    return shownText(
        QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
}

// A version that is not the one read, as the refusal shows it: a text in
// quotes, so that "1" is not taken for 1; '?' when there is none.
QString versionText(const QJsonValue& version)
{
    if (version.isUndefined())
        return QStringLiteral("?");
    return version.isString() ? QLatin1Char('"') + asWritten(version) + QLatin1Char('"') : asWritten(version);
}

// The owner code that `key` writes: 0 to 255, in plain decimal.
std::optional<std::uint8_t> ownerCodeOf(const QString& key)
{
    if (key.isEmpty() || key.size() > 3 || (key.size() > 1 && key[0] == QLatin1Char('0')) ||
        !std::all_of(key.begin(), key.end(), [](QChar c) { return c.isDigit() && c.unicode() < 0x80; }))
        return std::nullopt;
    const int code = key.toInt();
    return code <= 255 ? std::optional<std::uint8_t>(std::uint8_t(code)) : std::nullopt;
}

// Why `colour` cannot be `owner`'s among `palette` (the colours of the
// other owners as they will be), or nothing.
std::optional<QString> colourProblem(std::uint8_t owner, Rgb colour, const OwnerPalette& palette)
{
    if (owner >= kOwnerPaletteSize)
        return text(kNamesUnpaintedText).arg(owner);
    if (colour == kBorderColour)
        return text(kNamesOutlineColourText).arg(owner).arg(colourText(colour));
    if (colour == kOwnerPalette[owner])
        return std::nullopt;  // its own colour: no change
    for (int other = 0; other < kOwnerPaletteSize; ++other)
        if (other != owner && palette[std::size_t(other)] == colour)
            return text(kNamesTakenColourText).arg(owner).arg(colourText(colour)).arg(other);
    return std::nullopt;
}

// The first problem of a file, by its line.
struct Problem {
    int line;
    QString reason;
};

class NamesReader {
public:
    explicit NamesReader(const QByteArray& raw) : raw_(raw), keyLines_(raw) {}

    Result<OwnerNames> read()
    {
        QJsonParseError error{};
        const QJsonDocument document = QJsonDocument::fromJson(raw_, &error);
        if (error.error != QJsonParseError::NoError)
            return failAt(keyLines_.lineAt(error.offset), text(kNamesNotJsonText));
        const QJsonObject root = document.object();
        if (!document.isObject() || root.value(QStringLiteral("senki")).toString() != QString::fromUtf8(kNamesFileKind))
            return failAt(keyLines_.lineOfKey(QStringLiteral("senki")), text(kNamesNotNamesText));
        const QJsonValue version = root.value(QStringLiteral("version"));
        if (version != QJsonValue(kNamesFileVersion))
            return failAt(keyLines_.lineOfKey(QStringLiteral("version")),
                          text(kNamesVersionText).arg(versionText(version)));

        const qsizetype ownersAt = raw_.indexOf("\"owners\"");
        const QJsonValue owners = root.value(QStringLiteral("owners"));
        if (!owners.isUndefined() && !owners.isObject())
            note(keyLines_.lineOfKey(QStringLiteral("owners")), text(kNamesOwnersText));
        const QJsonObject entries = owners.toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            readOwner(entry.key(), entry.value(), keyLines_.lineOfKey(entry.key(), std::max<qsizetype>(ownersAt, 0)));
        checkColours();

        const QJsonValue values = root.value(QStringLiteral("values"));
        if (!values.isUndefined()) {
            const QJsonArray list = values.toArray();
            if (!values.isArray() || list.size() > kSeriesCount || !std::all_of(list.begin(), list.end(), isName))
                note(keyLines_.lineOfKey(QStringLiteral("values")), text(kNamesValuesText));
            for (const QJsonValue& value : list)
                names_.values.push_back(value.toString());
        }
        if (problem_)
            return failAt(problem_->line, problem_->reason);
        return names_;
    }

private:
    void readOwner(const QString& key, const QJsonValue& value, int line)
    {
        // What is wrong on a later line than a problem found is never told: the file is refused all the same.
        if (problem_ && line >= problem_->line)
            return;
        const std::optional<std::uint8_t> owner = ownerCodeOf(key);
        if (!owner) {
            note(line, text(kNamesOwnerCodeText).arg(shownText(key)));
            return;
        }
        const QJsonObject entry = value.toObject();
        const QJsonValue name = entry.value(QStringLiteral("name"));
        const QJsonValue colour = entry.value(QStringLiteral("colour"));
        if (!value.isObject() || (name.isUndefined() && colour.isUndefined())) {
            note(line, text(kNamesOwnerText).arg(*owner));
            return;
        }
        OwnerNaming naming;
        if (!name.isUndefined()) {
            if (!isName(name))
                note(line, text(kNamesNameText).arg(*owner));
            naming.name = name.toString();
        }
        if (!colour.isUndefined()) {
            naming.colour = colour.isString() ? colourOf(colour.toString()) : std::nullopt;
            if (!naming.colour)
                note(line, text(kNamesColourText).arg(*owner).arg(asWritten(colour)));
        }
        names_.owners[*owner] = naming;
        lines_[*owner] = line;
    }

    // Each colour against the map as it will be, with every colour given in place.
    void checkColours()
    {
        const OwnerPalette palette = names_.palette();
        for (const auto& [owner, naming] : names_.owners)
            if (naming.colour)
                if (const std::optional<QString> reason = colourProblem(owner, *naming.colour, palette))
                    note(lines_[owner], *reason);
    }

    void note(int line, const QString& reason)
    {
        if (!problem_ || line < problem_->line)
            problem_ = Problem{line, reason};
    }

    static Unexpected failAt(int line, const QString& reason)
    {
        return fail(text(kNamesLineText).arg(line).arg(reason).toStdString());
    }

    const QByteArray& raw_;
    KeyLines keyLines_;
    OwnerNames names_;
    std::map<std::uint8_t, int> lines_;
    std::optional<Problem> problem_;
};

}  // namespace

OwnerPalette OwnerNames::palette() const
{
    OwnerPalette colours = kOwnerPalette;
    for (const auto& [owner, naming] : owners)
        if (naming.colour && owner < kOwnerPaletteSize)
            colours[owner] = *naming.colour;
    return colours;
}

Result<OwnerNames> readOwnerNames(const QByteArray& text)
{
    if (text.size() > kMaxNamesFileBytes)
        return fail(senki::text(kNamesTooLargeText).arg(kMaxNamesFileBytes).toStdString());
    // Editors on Windows start a UTF-8 file with a byte order mark.
    const QByteArray raw = text.startsWith("\xEF\xBB\xBF") ? text.mid(3) : text;
    return NamesReader(raw).read();
}

Result<OwnerNames> loadOwnerNames(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        if (Result<> kind = checkNotSpecialFile(path, status.st_mode, "a names file"); !kind)
            return fail(kind.error());
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly))
        return fail("Cannot open file \"" + path.native() + "\": " + file.errorString().toStdString());
    Result<OwnerNames> names = readOwnerNames(file.read(kMaxNamesFileBytes + 1));
    if (!names)
        return fail(path.native() + ": " + names.error().message);
    return names;
}

std::optional<QString> namingProblem(const OwnerNames& names, std::uint8_t owner, const OwnerNaming& naming)
{
    if (!naming.name.isEmpty() && !isName(QJsonValue(naming.name)))
        return text(kNamesNameText).arg(owner);
    if (!naming.colour)
        return std::nullopt;
    OwnerNames changed = names;
    changed.owners[owner] = naming;
    return colourProblem(owner, *naming.colour, changed.palette());
}

QByteArray writeOwnerNames(const OwnerNames& names)
{
    const auto string = [](const QString& value) {
        JsonWriter json;
        json.value(value.toStdString());
        return json.text();
    };
    std::string out = "{\n  \"senki\": " + string(QString::fromUtf8(kNamesFileKind)) +
                      ",\n  \"version\": " + std::to_string(kNamesFileVersion) + ",\n  \"owners\": {";
    bool first = true;
    for (const auto& [owner, naming] : names.owners) {
        JsonWriter entry;
        entry.beginObject();
        if (!naming.name.isEmpty())
            entry.key("name").value(naming.name.toStdString());
        if (naming.colour)
            entry.key("colour").value(colourText(*naming.colour).toStdString());
        entry.endObject();
        out += (first ? "\n    \"" : ",\n    \"") + std::to_string(owner) + "\": " + entry.text();
        first = false;
    }
    out += first ? "}" : "\n  }";
    if (!names.values.empty()) {
        JsonWriter values;
        values.beginArray();
        for (const QString& value : names.values)
            values.value(value.toStdString());
        values.endArray();
        out += ",\n  \"values\": " + values.text();
    }
    out += "\n}\n";
    return QByteArray::fromStdString(out);
}

QString colourText(Rgb colour)
{
    return QStringLiteral("#%1").arg(colour & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
}

}  // namespace senki
