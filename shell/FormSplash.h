#pragma once
// The splash window: the banner, the program's icon and its name on white in a black frame. Shown for a
// moment at start-up without its OK button; with the button shown it is the About box.
#include <QDialog>

class QLabel;
class QPushButton;

class TfrmSplash : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* Owner = nullptr);

    // Shows the window as the start-up splash: above every window, taking no focus, OK hidden, painted at
    // once.
    void ShowAsSplash();
    // Shows the window modally as the About box, with its OK button; OK, Enter or Escape close it.
    int ExecuteAbout();

    QLabel* imgMIX;
    QWidget* Shape1;
    QLabel* imgIcon;
    QLabel* Image1;
    QLabel* lblVersion;
    QPushButton* btnOK;

    static constexpr QSize ClientSize{400, 260};

protected:
    void showEvent(QShowEvent* Event) override;

private:
    // Paints the pictures for the screen's pixel density, so they stay crisp on a scaled screen.
    void PaintPictures();
    qreal FPicturesRatio = 0;
};
