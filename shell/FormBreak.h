#pragma once
#include <QDialog>
#include <QPixmap>
#include <QTimer>
#include <array>

class QFrame;
class QLabel;
class QPushButton;

// The Break Execution dialog, shown without being modal for the whole of a
// Run. It animates an hourglass and offers a Break button; the button only
// hides the dialog, and the run loop stops when it finds the dialog hidden.
class TfrmBreak : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBreak(QWidget* Owner = nullptr);

    static constexpr int FrameCount = 15;
    // How long each hourglass frame stays up, in sixtieths of a second: the
    // sand runs through 11 frames, rests below, and the glass turns over.
    static constexpr std::array<int, FrameCount> FrameRates = {14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 40, 5, 5, 5};
    // A frame's time in milliseconds.
    static constexpr int FrameMs(int Index) { return FrameRates[static_cast<size_t>(Index)] * 1000 / 60; }

    int FrameIndex() const { return FFrameIndex; }
    QTimer& Timer() { return FTimer; }

    // Puts frame FrameIndex up and starts its time from now.
    void ShowFrame();
    void TimerTimer();
    void btnBreakClick();

    QLabel* MixImage;
    QLabel* Label1;
    QFrame* Bevel1;
    QLabel* HGImage;
    QPushButton* btnBreak;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void FormShow();

    std::array<QPixmap, FrameCount> FHGImageList;
    QTimer FTimer;
    int FFrameIndex = 0;
};
