// The module's C functions, which web/src/core.mjs offers to the page as
// plain functions. Texts come in as UTF-8 bytes that the page copies into a
// buffer of the module's; texts go out NUL-terminated, numbers that may pass
// 2^31 as doubles, and answers of several numbers in a struct of the module
// that the page reads at the address given. A war stays in the module's
// memory until the page closes it.

#include "core/war_columns.h"
#include "history/calendar.h"
#include "history/history_store.h"
#include "history/record_text.h"
#include "history/save_layout.h"

#include <cstdlib>
#include <string>
#include <utility>

#define SENKI_EXPORT(name) extern "C" __attribute__((export_name(name)))

namespace {

// The last text asked for, until the next one.
std::string answerText;

struct RecordAnswer {
    double record = 0;  // the record named, held or not
    std::int32_t byNumber = 0;
};
RecordAnswer recordAnswer;

struct LayoutAnswer {
    double historyOffset = 0;
    double historyLength = 0;  // 0 when the file holds no whole record behind its fixed part
    double records = 0;
    double trailingBytes = 0;
};
LayoutAnswer layoutAnswer;

// The history area the page is copying in, until it opens the war.
std::vector<std::uint8_t> pendingHistory;

enum class SaveReading : std::int32_t { History, NoHistory, TooLarge };

}  // namespace

SENKI_EXPORT("buffer") void* buffer(std::size_t length)
{
    return std::malloc(length);
}

SENKI_EXPORT("release") void release(void* buffer)
{
    std::free(buffer);
}

SENKI_EXPORT("record_date_text") const char* recordDateText(double index)
{
    answerText = senki::recordDateText(std::int64_t(index));
    return answerText.c_str();
}

SENKI_EXPORT("record_caption") const char* recordCaption(double index)
{
    answerText = senki::recordCaption(std::int64_t(index));
    return answerText.c_str();
}

// How `length` bytes of UTF-8 at `text` name a record of 0..lastIndex: the
// RecordText::Reading's value, with the record in record_answer().
SENKI_EXPORT("read_record_text")
std::int32_t readRecordText(const char* text, std::size_t length, std::int32_t lastIndex)
{
    const senki::RecordText read = senki::readRecordText(std::string_view(text, length), lastIndex);
    recordAnswer = {double(read.record), read.byNumber};
    return std::int32_t(read.reading);
}

SENKI_EXPORT("record_answer") const RecordAnswer* recordAnswerOf()
{
    return &recordAnswer;
}

// Where the history lies in a file of `fileLength` bytes that begins with
// `headLength` bytes at `head`, in layout_answer(), and whether it is one to open.
SENKI_EXPORT("save_layout") std::int32_t saveLayout(const std::uint8_t* head, std::size_t headLength, double fileLength)
{
    const senki::SaveLayout layout = senki::layoutOfSave(head, headLength, std::int64_t(fileLength));
    layoutAnswer = {double(layout.historyOffset), double(layout.historyLength), double(layout.records()),
                    double(layout.trailingBytes())};
    const SaveReading reading = !layout.hasHistory() ? SaveReading::NoHistory
                                : layout.tooLarge()  ? SaveReading::TooLarge
                                                     : SaveReading::History;
    return std::int32_t(reading);
}

SENKI_EXPORT("layout_answer") const LayoutAnswer* layoutAnswerOf()
{
    return &layoutAnswer;
}

// Whether a save read again, its history area now `rereadBytes` long, was
// caught half written where the history shown was `shownBytes` long.
SENKI_EXPORT("caught_half_written") std::int32_t caughtHalfWritten(double rereadBytes, double shownBytes)
{
    return senki::caughtHalfWritten(std::int64_t(rereadBytes), std::int64_t(shownBytes));
}

// Where the page copies a history area of `length` bytes before open_war.
SENKI_EXPORT("history_area") std::uint8_t* historyArea(std::size_t length)
{
    pendingHistory.assign(length, 0);
    return pendingHistory.data();
}

// The war of the history area copied in; null when it holds no whole record.
SENKI_EXPORT("open_war") senki::WarColumns* openWar()
{
    if (pendingHistory.size() < std::size_t(senki::kRecordSize))
        return nullptr;
    senki::HistoryStore store;
    store.replace(std::exchange(pendingHistory, {}));
    return new senki::WarColumns(senki::warColumns(store));
}

SENKI_EXPORT("war_records") std::int32_t warRecords(const senki::WarColumns* war)
{
    return war->records;
}

SENKI_EXPORT("war_owners") const std::uint8_t* warOwners(const senki::WarColumns* war)
{
    return war->owners.data();
}

SENKI_EXPORT("war_values") const std::int32_t* warValues(const senki::WarColumns* war)
{
    return war->values.data();
}

SENKI_EXPORT("war_trailing_bytes") std::int32_t warTrailingBytes(const senki::WarColumns* war)
{
    return war->trailingBytes;
}

SENKI_EXPORT("close_war") void closeWar(senki::WarColumns* war)
{
    delete war;
}
