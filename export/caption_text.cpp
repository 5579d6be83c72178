/*
 * Fits a chronicle event's sentence to the caller's width test by cutting the two named owners'
 * names one character shorter at a time until the line fits.
 */
#include "export/caption_text.h"

#include "chronicle/chronicle_text.h"

#include <QList>

#include <algorithm>

namespace senki {

namespace {

// `names` with each name longer than `characters` cut to that many and "…".
OwnerNames cutNames(OwnerNames names, qsizetype characters)
{
    for (auto& [owner, naming] : names.owners) {
        // Counted in code points, so a character outside the BMP is never split into half a
        // surrogate pair.
        const QList<uint> letters = QString::fromStdString(naming.name).toUcs4();
        if (letters.size() > characters)
            naming.name = (QString::fromUcs4(letters.data(), characters) + QStringLiteral("…")).toStdString();
    }
    return names;
}

}  // namespace

QString fittedEventText(const WarEvent& event, const OwnerLook& look, const std::function<bool(const QString&)>& fits)
{
    QString line = warEventText(event, look);
    if (fits(line))
        return line;
    qsizetype longest = 0;
    for (const auto& [owner, naming] : look.names().owners)
        if (owner == event.owner || owner == event.fromOwner)
            longest = std::max(longest, QString::fromStdString(naming.name).toUcs4().size());
    // Starts one below the longer of the two names: with names of 7 and 4 characters it tries 6,
    // 5, … 1, and keeps the last line tried even if none fits.
    for (qsizetype characters = longest - 1; characters >= 1; --characters) {
        line = warEventText(event, OwnerLook(cutNames(look.names(), characters)));
        if (fits(line))
            break;
    }
    return line;
}

}  // namespace senki
