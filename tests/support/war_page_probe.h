#pragma once
// The history of a synthetic save as the programs load it, and the parts of a
// war page read back for tests.

#include "history/history_loader.h"
#include "history/history_store.h"
#include "tools/savegen/synthetic_save.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <string>

namespace senki::testing {

// Writes a save of `records` records of the war numbered `seed` to `path`
// and loads its history.
inline HistoryStore savedHistory(const std::string& path, int records, std::uint64_t seed = 1)
{
    savegen::SaveOptions options;
    options.records = records;
    options.seed = seed;
    options.block544Count = 2;
    options.block720Count = 1;
    std::string error;
    EXPECT_TRUE(savegen::writeSaveFile(path, options, error)) << error;
    HistoryStore history;
    Result<SaveFileContents> contents = readSaveFile(path);
    EXPECT_TRUE(contents && contents->hasHistory());
    if (contents && contents->hasHistory())
        history.replace(std::move(contents->historyArea));
    return history;
}

// The text between the first `open` at or after `from` and the next `close`;
// empty when either is missing.
inline QByteArray between(const QByteArray& text, const QByteArray& open, const QByteArray& close, qsizetype from = 0)
{
    const qsizetype start = text.indexOf(open, from);
    const qsizetype end = start < 0 ? -1 : text.indexOf(close, start + open.size());
    return end < 0 ? QByteArray() : text.mid(start + open.size(), end - start - open.size());
}

inline QJsonObject pageData(const QByteArray& page)
{
    return QJsonDocument::fromJson(between(page, "<script type=\"application/json\" id=\"war-data\">", "</script>"))
        .object();
}

}  // namespace senki::testing
