#pragma once
// The progress window of a long job: a small modeless window, 200 × 80,
// with a label, a bar from 0 to 100 and an abort button. Its close box only
// hides it: the work goes on, and only the button stops it. The work runs on
// a worker thread (BackgroundJob); the window only shows how far it is.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace senki {

class BackgroundJob;

inline constexpr const char* kProgressCaption = "進行状況";
inline constexpr const char* kProgressLabel = "圧縮ＡＶＩファイル作成中...";
inline constexpr const char* kAbortCaption = "中断";

class ProgressWindow : public QWidget {
public:
    // `label` says what is being done.
    explicit ProgressWindow(const QString& label = QString::fromUtf8(kProgressLabel));

    // Shows the window centred on the screen.
    void showCentred();

    // Shows the percent of `job` on the bar; the abort button cancels it.
    void follow(BackgroundJob& job);
    void setPercent(int percent);

private:
    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* abortButton_;
};

}  // namespace senki
