/*
 * Assembles the self-contained war page. The HTML template, style and script are read from the Qt
 * resources. The style and script are hashed into a Content-Security-Policy. fillTemplate then
 * puts the policy, the escaped caption, title and date, the style, the JSON data and the script
 * into the template's fields. writeWarPage builds the page in memory and hands its bytes to
 * writeFileAtomically.
 */
#include "export/war_page.h"

#include "base/atomic_file.h"

#include "export/war_page_data.h"
#include "history/calendar.h"
#include "history/history_store.h"

#include <QCryptographicHash>
#include <QFile>

#include <map>

namespace senki {

namespace {

Result<QByteArray> pageResource(const char* name)
{
    // Parts are looked up under the :/web/ resource prefix, so they are built into the program.
    QFile file(QStringLiteral(":/web/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return fail(std::string("the page part \"") + name + "\" is missing from the program");
    return file.readAll();
}

QByteArray escapeHtml(const std::string& text)
{
    // Goes from UTF-8 through QString so that &, <, > and quotes become entities before the text
    // enters the HTML.
    return QString::fromStdString(text).toHtmlEscaped().toUtf8();
}

// The source of an inline script or style as a Content-Security-Policy
// allows it.
QByteArray sourceHash(const QByteArray& source)
{
    // The hash covers the exact bytes that are inserted, so the style and script must go into the
    // page unchanged for the policy to admit them.
    return "'sha256-" + QCryptographicHash::hash(source, QCryptographicHash::Sha256).toBase64() + "'";
}

// Replaces each {{NAME}} of `page` once; an inserted value is never searched
// again.
Result<QByteArray> fillTemplate(const QByteArray& page, const std::map<QByteArray, QByteArray>& values)
{
    QByteArray filled;
    qsizetype at = 0;
    // Each search resumes at `at`, just past the last field's closing braces, so braces inside an
    // inserted value are never reached.
    for (qsizetype open = page.indexOf("{{"); open >= 0; open = page.indexOf("{{", at)) {
        const qsizetype close = page.indexOf("}}", open);
        // An unclosed {{ and a name missing from `values` both fail with the offset of the opening
        // braces. For example, {{CSP}} at byte 10 gives close 15, looks up "CSP" and sets `at` to
        // 17.
        const auto value = close < 0 ? values.end() : values.find(page.mid(open + 2, close - open - 2));
        if (value == values.end())
            return fail("the page template has an unknown field at byte " + std::to_string(open));
        filled += page.mid(at, open - at);
        filled += value->second;
        at = close + 2;
    }
    // The text after the last field is copied as it is.
    return filled + page.mid(at);
}

}  // namespace

Result<QByteArray> buildWarPage(const HistoryStore& history, const WarPageOptions& options)
{
    if (!history.loaded())
        return fail("there is no history to export");
    const std::int32_t first = options.firstRecord;
    // With no last record given, the range runs to the history's last record.
    const std::int32_t last = options.lastRecord.value_or(history.lastIndex());
    // The order is checked together with both ends, so a reversed range gets the same message as
    // one the history does not hold.
    if (!history.holdsRecord(first) || !history.holdsRecord(last) || first > last)
        return fail("records " + std::to_string(first) + " to " + std::to_string(last) +
                    " are not in the history, which holds records 0 to " + std::to_string(history.lastIndex()));
    if (options.zoom < 1 || options.zoom > kMaxWarPageZoom)
        return fail("the zoom must be 1 to " + std::to_string(kMaxWarPageZoom) + ", not " +
                    std::to_string(options.zoom));

    Result<QByteArray> page = pageResource("page.html");
    Result<QByteArray> style = pageResource("page.css");
    Result<QByteArray> script = pageResource("page.js");
    // All three parts are read before any is checked. The first missing part, in page, style,
    // script order, is the one reported.
    for (const Result<QByteArray>* part : {&page, &style, &script})
        if (!*part)
            return fail(part->error());

    // As web/src/page_file.mjs writes it: the page's own export gives the same bytes.
    const QByteArray policy = "default-src 'none'; script-src " + sourceHash(*script) +
                              " 'wasm-unsafe-eval'; style-src " + sourceHash(*style) +
                              "; worker-src blob:; img-src data:; base-uri 'none'; form-action 'none'";
    // The caption and date come from the first record only; the data block carries the whole
    // range.
    return fillTemplate(*page, {
                                   {"CSP", policy},
                                   {"CAPTION", escapeHtml(recordCaption(first))},
                                   {"TITLE", escapeHtml(options.title)},
                                   {"DATE", escapeHtml(recordDateText(first))},
                                   {"STYLE", *style},
                                   {"DATA", warPageData(history, first, last, options.zoom, options.names)},
                                   {"SCRIPT", *script},
                               });
}

Result<std::int64_t> writeWarPage(const HistoryStore& history, const WarPageOptions& options,
                                  const std::filesystem::path& path, const std::function<bool()>& stillWanted)
{
    const Result<QByteArray> page = buildWarPage(history, options);
    if (!page)
        return fail(page.error());
    // The returned size is that of the bytes handed to the write, given only once the write
    // succeeds.
    if (Result<> written = writeFileAtomically(path, page->constData(), std::size_t(page->size()), stillWanted);
        !written)
        return fail(written.error());
    return std::int64_t(page->size());
}

}  // namespace senki
