#pragma once
// The progress window of compressing a movie: a small modeless window,
// 200 × 80, with a label, a bar from 0 to 100 and an abort button. Its close
// box only hides it: the work goes on, and only the button stops it.

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace senki {

inline constexpr const char* kProgressCaption = "進行状況";
inline constexpr const char* kProgressLabel = "圧縮ＡＶＩファイル作成中...";
inline constexpr const char* kAbortCaption = "中断";

class ProgressWindow : public QWidget {
public:
    // `label` says what is being done.
    explicit ProgressWindow(const QString& label = QString::fromUtf8(kProgressLabel));

    // Shows the window centred on the screen.
    void showCentred();

    // The progress callback of the work: sets the bar to `percent`, repaints
    // the window at once and lets the application handle what is pending, a
    // click on the abort button among it. False once the button was clicked.
    bool report(int percent);
    bool abortRequested() const { return abortRequested_; }

private:
    QLabel* label_;
    QProgressBar* bar_;
    QPushButton* abortButton_;
    bool abortRequested_ = false;
};

}  // namespace senki
