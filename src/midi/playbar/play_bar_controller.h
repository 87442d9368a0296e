#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "midi/events/play_cursor.h"
#include "midi/playbar/play_bar_math.h"
#include "platform/synth/midi_file_player.h"

namespace cantivo::midi {

// What the play bar moves: its own slider, buttons and time display, and on the main window the
// page picture and the cursor line `linePlayPos`.
class PlayBarView {
public:
    enum Button { kPlay = 0, kPause = 1, kStop = 2 };

    virtual ~PlayBarView() = default;
    virtual void setPressedButton(Button button) = 0;
    virtual void setLabel(const std::string& text) = 0;
    virtual void setThumbLeft(double twips) = 0;
    // The cursor line from (x, y1) to (x, y2), twips at zoom 1.
    virtual void showCursorLine(int x, int y1, int y2) = 0;
    virtual void hideCursorLine() = 0;
    // Scrolls the page so that y is at the top of the view.
    virtual void scrollToTop(int y) = 0;
    // Clears the canvas and shows the page's picture "m<page>.tmp".
    virtual void showPageImage(int page) = 0;
    // Back to the page itself: page 0 selected and redrawn, the view reset.
    virtual void restorePage() = 0;
    virtual void closeBar() = 0;
};

// The play bar `frmplaybar` without its widgets: it plays "data.tmp" through the player, follows
// the position with the cursor records of "pos.x", and offers play, pause, stop and seeking.
class PlayBarController {
public:
    static constexpr int kUpdateIntervalMs = 200;

    PlayBarController(synth::MidiFilePlayer& player, PlayBarView& view, std::string midiPath,
                      std::vector<PlayCursorRecord> cursor, SliderTrack track = {});

    // Load: opens the file and starts playing; false with a reason when it cannot be played.
    bool Load(std::string& error);
    // `StatusUpdate`, every 200 ms.
    void StatusUpdate();
    // `imgMIDI` MouseDown.
    void buttonDown(PlayBarView::Button button);
    // A click on the track at x twips from its left edge.
    void trackMouseDown(double x);
    // Dragging the thumb: the press and each move, x twips from the thumb's left edge.
    void thumbMouseDown(double x);
    void thumbMouseMove(bool leftButton, double x);
    // Unload: stops, closes and gives the page back. Safe to call twice.
    void Unload();

    std::size_t cursorIndex() const { return index_; }
    int pageOnShow() const { return pageOnShow_; }
    double thumbLeft() const { return thumbLeft_; }
    bool unloaded() const { return unloaded_; }

private:
    // Playback is over (its end, or Stop): rewound, the cursor line hidden, the bar closed.
    void endPlayback();
    void restart();
    void seekTo(double thumbLeft);

    synth::MidiFilePlayer& player_;
    PlayBarView& view_;
    std::string path_;
    std::vector<PlayCursorRecord> cursor_;
    SliderTrack track_;

    std::size_t index_ = 0;
    int lastPosition_ = 0;
    long drift_ = 0;
    int pageOnShow_ = 0;
    bool playing_ = false;
    bool ended_ = false;
    double grabX_ = 0;
    double thumbLeft_ = 0;
    bool unloaded_ = false;
};

}  // namespace cantivo::midi
