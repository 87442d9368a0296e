#pragma once

#include <QDialog>
#include <QTimer>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "midi/playbar/play_bar_controller.h"

class QLabel;

namespace cantivo::lang {
class LanguageService;
}

namespace cantivo::midi {

// What the play bar moves on the main window.
class PlayBarPage {
public:
    virtual ~PlayBarPage() = default;
    virtual void showCursorLine(int x, int y1, int y2) = 0;
    virtual void hideCursorLine() = 0;
    virtual void scrollToTop(int y) = 0;
    virtual void showPageImage(int page) = 0;
    virtual void restorePage() = 0;
};

class SliderPart;
class ButtonPart;

// `frmplaybar`: the small modal window of play, pause and stop buttons, the position slider and
// the time display, driving the player every 200 ms while the page follows the music.
class frmplaybar : public QDialog, private PlayBarView {
    Q_OBJECT
public:
    frmplaybar(const lang::LanguageService& lang, synth::MidiFilePlayer& player, PlayBarPage& page,
               std::string midiPath, std::vector<PlayCursorRecord> cursor, QWidget* parent = nullptr);
    ~frmplaybar() override;

    // Opens the file and starts playing; false with a reason when it cannot be played.
    bool Load(std::string& error);

    PlayBarController& controller() { return controller_; }
    QTimer& statusTimer() { return timer_; }
    QLabel* labmsg() const { return labmsg_; }
    QLabel* audioNote() const { return audio_; }
    QWidget* imgzuobiao() const;
    QWidget* imgzz() const;
    QWidget* imgMIDI(int index) const;
    int pressedButton() const { return pressed_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    friend class SliderPart;
    friend class ButtonPart;

    // PlayBarView
    void setPressedButton(Button button) override;
    void setLabel(const std::string& text) override;
    void setThumbLeft(double twips) override;
    void showCursorLine(int x, int y1, int y2) override { page_.showCursorLine(x, y1, y2); }
    void hideCursorLine() override { page_.hideCursorLine(); }
    void scrollToTop(int y) override { page_.scrollToTop(y); }
    void showPageImage(int page) override { page_.showPageImage(page); }
    void restorePage() override { page_.restorePage(); }
    void closeBar() override;

    const lang::LanguageService& lang_;
    synth::MidiFilePlayer& player_;
    PlayBarPage& page_;
    PlayBarController controller_;
    QTimer timer_;
    SliderPart* track_ = nullptr;
    SliderPart* thumb_ = nullptr;
    std::array<ButtonPart*, 3> buttons_{};
    QLabel* labmsg_ = nullptr;
    QLabel* audio_ = nullptr;
    int pressed_ = -1;
};

}  // namespace cantivo::midi
