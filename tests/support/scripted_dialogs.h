/*
 * Stands in for the Dialogs interface so that a test drives each dialog without a user. Each
 * override first records what it was offered (settings and offered name, previous options, initial
 * record, current naming) in a public vector, then answers. File, text, record and naming dialogs
 * pop the front of their queue, while the compression, share-movie and war-page choices call a
 * function with the previous options. A test fills the queues and sets the functions before the
 * code under test opens a dialog, then inspects the recorded vectors and messages.
 */
#pragma once
// Dialogs answered by the test instead of a user: file dialogs, texts and
// records answer from queues (an empty queue cancels), the choices of
// compression, of a movie to share and of a war page from functions, and
// every message box is recorded.

#include "ui/dialogs.h"

#include <QApplication>
#include <QWidget>

#include <deque>
#include <functional>
#include <vector>

namespace senki::testing {

class ScriptedDialogs : public Dialogs {
public:
    struct Message {
        MessageKind kind;
        QString caption;
        QString text;
        bool progressWindowVisible;  // whether a progress window was still on screen
    };

    void showMessage(QWidget*, MessageKind kind, const QString& caption, const QString& text) override
    {
        // Whether the progress window is visible is read when the message arrives, so a test can
        // tell a message shown during a long task from one shown after its window closed.
        messages.push_back({kind, caption, text, progressWindowVisible()});
    }

    QString chooseFile(QWidget*, const FileDialogSettings& settings, const QString& offered) override
    {
        fileSettings.push_back(settings);
        offeredNames.push_back(offered);
        // chooseFile returns a plain QString, so its cancel is an empty string rather than
        // nullopt.
        if (fileAnswers.empty())
            return {};
        // Answers are used first in, first out: with fileAnswers holding "a.sav" then "b.avi", the
        // first call gets "a.sav" and the second "b.avi". The offer is recorded before the queue
        // is checked, so offeredNames has one entry per call, cancelled or not.
        const QString answer = fileAnswers.front();
        fileAnswers.pop_front();
        return answer;
    }

    std::optional<CompressionOptions> chooseCompression(QWidget*, const std::filesystem::path&,
                                                        const CompressionOptions& previous) override
    {
        offeredCompressions.push_back(previous);
        // An unset function cancels. A set one sees the previous options, so a test can accept
        // them as they are or return them changed.
        return compressionAnswer ? compressionAnswer(previous) : std::nullopt;
    }

    std::optional<QString> askText(QWidget*, const QString&, const QString& label, const QString& initial) override
    {
        askedTexts.push_back({label, initial});
        if (textAnswers.empty())
            return std::nullopt;
        const QString answer = textAnswers.front();
        textAnswers.pop_front();
        return answer;
    }

    std::optional<MovieRequest> chooseShareMovie(QWidget*, const HistoryStore&, const WarSummary&,
                                                 const TerritoryPainter&, const MovieRequest& previous) override
    {
        offeredShareMovies.push_back(previous);
        return shareMovieAnswer ? shareMovieAnswer(previous) : std::nullopt;
    }

    std::optional<WarPageOptions> chooseWarPage(QWidget*, const HistoryStore&, const WarPageOptions& previous) override
    {
        offeredWarPages.push_back(previous);
        return warPageAnswer ? warPageAnswer(previous) : std::nullopt;
    }

    std::optional<std::int32_t> chooseRecord(QWidget*, const HistoryStore&, const QString&, const QString&,
                                             std::int32_t initial) override
    {
        offeredRecords.push_back(initial);
        if (recordAnswers.empty())
            return std::nullopt;
        const std::int32_t answer = recordAnswers.front();
        recordAnswers.pop_front();
        return answer;
    }

    std::optional<OwnerNaming> chooseOwnerNaming(QWidget*, std::uint8_t code, const OwnerNaming& current,
                                                 std::optional<Rgb>) override
    {
        offeredNamings.push_back({code, current});
        if (namingAnswers.empty())
            return std::nullopt;
        const OwnerNaming answer = namingAnswers.front();
        namingAnswers.pop_front();
        return answer;
    }

    // Looks among top-level widgets for one named "progressWindow". A window that exists but is
    // hidden gives false.
    static bool progressWindowVisible()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->objectName() == QStringLiteral("progressWindow") && widget->isVisible())
                return true;
        return false;
    }

    std::vector<Message> messages;
    std::deque<QString> fileAnswers;
    std::vector<FileDialogSettings> fileSettings;
    std::vector<QString> offeredNames;
    // Left empty, this function makes every compression choice cancel, and the same holds for
    // shareMovieAnswer and warPageAnswer.
    std::function<std::optional<CompressionOptions>(const CompressionOptions&)> compressionAnswer;
    std::vector<CompressionOptions> offeredCompressions;
    std::function<std::optional<MovieRequest>(const MovieRequest&)> shareMovieAnswer;
    std::deque<QString> textAnswers;                      // an empty queue cancels
    std::vector<std::pair<QString, QString>> askedTexts;  // label and initial text
    std::vector<MovieRequest> offeredShareMovies;
    std::function<std::optional<WarPageOptions>(const WarPageOptions&)> warPageAnswer;
    std::vector<WarPageOptions> offeredWarPages;
    std::deque<std::int32_t> recordAnswers;  // an empty queue cancels
    std::vector<std::int32_t> offeredRecords;
    std::deque<OwnerNaming> namingAnswers;  // an empty queue cancels
    std::vector<std::pair<std::uint8_t, OwnerNaming>> offeredNamings;
};

}  // namespace senki::testing
