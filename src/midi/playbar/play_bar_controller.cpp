/*
 * Drives playback of one MIDI file and keeps the play bar and page view in step with it. Load
 * opens the file and starts the player. StatusUpdate is polled on a timer: it reads the player's
 * mode and position, picks a cursor record from them plus a drift, and moves the cursor line,
 * scroll position, page picture and thumb. Buttons, track clicks and thumb drags go through seekTo
 * or restart. After endPlayback or Unload sets its flag, StatusUpdate, buttonDown, track clicks
 * and thumb moves do nothing.
 */
#include "midi/playbar/play_bar_controller.h"

namespace cantivo::midi {

using Mode = synth::MidiFilePlayer::Mode;

PlayBarController::PlayBarController(synth::MidiFilePlayer& player, PlayBarView& view, std::string midiPath,
                                     std::vector<PlayCursorRecord> cursor, SliderTrack track)
    : player_(player), view_(view), path_(std::move(midiPath)), cursor_(std::move(cursor)), track_(track) {
    thumbLeft_ = track_.left;
}

bool PlayBarController::Load(std::string& error) {
    view_.setPressedButton(PlayBarView::kPlay);
    view_.setThumbLeft(thumbLeft_);
    // The label shows 00:00/00:00 before opening, so it has text even when opening fails.
    view_.setLabel(timeLabel(0, 0));
    if (!player_.open(path_, error)) return false;
    view_.setLabel(timeLabel(0, player_.lengthMs()));
    if (!player_.play()) {
        error = "the MIDI file cannot be played";
        return false;
    }
    return true;
}

void PlayBarController::StatusUpdate() {
    if (unloaded_ || ended_) return;
    const Mode mode = player_.mode();
    if (mode != Mode::Playing) {
        // Paused, or stopped before playing was ever seen (a file with nothing in it): nothing
        // changes; Stop closes the bar then.
        if (mode == Mode::Stopped && playing_) endPlayback();
        return;
    }
    playing_ = true;
    const int position = player_.positionMs();
    const int length = player_.lengthMs();
    // The drift grows on every poll and is reset only when the player reports a new position, so
    // the cursor keeps moving while the reported position stands still.
    if (position != lastPosition_) {
        lastPosition_ = position;
        drift_ = 0;
    }
    view_.setLabel(timeLabel(position, length));
    if (!cursor_.empty()) {
        index_ = cursorRecordIndex(position, length, cursor_.size(), drift_);
        const PlayCursorRecord& r = cursor_[index_];
        view_.showCursorLine(r.x, r.y, r.h);
        view_.scrollToTop(r.y);
        // The page picture is reloaded only when the record's page differs from the one on show.
        if (r.page != pageOnShow_) {
            view_.showPageImage(r.page);
            pageOnShow_ = r.page;
        }
        thumbLeft_ = thumbLeftFor(index_, cursor_.size(), track_);
        view_.setThumbLeft(thumbLeft_);
    }
    drift_ += driftPerInterval(length, cursor_.size(), kUpdateIntervalMs);
    view_.setPressedButton(PlayBarView::kPlay);
}

void PlayBarController::endPlayback() {
    ended_ = true;
    playing_ = false;
    player_.stop();
    thumbLeft_ = track_.left;
    view_.setThumbLeft(thumbLeft_);
    view_.hideCursorLine();
    pageOnShow_ = 0;
    view_.setPressedButton(PlayBarView::kStop);
    view_.closeBar();
}

void PlayBarController::restart() {
    player_.stop();
    player_.close();
    std::string error;
    // The open error is discarded here.
    if (player_.open(path_, error)) player_.play();
}

void PlayBarController::buttonDown(PlayBarView::Button button) {
    if (unloaded_ || ended_) return;
    view_.setPressedButton(button);
    switch (button) {
        case PlayBarView::kPlay:
            // While Play is already sounding, only the pressed button is set. At position 0 the
            // file is reopened and played from the start; otherwise playback resumes from where it
            // paused.
            if (player_.mode() == Mode::Playing) return;
            if (player_.positionMs() == 0) {
                restart();
            } else {
                player_.play();
            }
            break;
        case PlayBarView::kPause: player_.pause(); break;
        // Stop closes the bar whether or not the player was ever seen playing.
        case PlayBarView::kStop: endPlayback(); break;
    }
}

void PlayBarController::seekTo(double left) {
    thumbLeft_ = clampThumb(left, track_);
    view_.setThumbLeft(thumbLeft_);
    const int from = positionForThumb(thumbLeft_, track_, player_.lengthMs());
    // A thumb at the track's left, or a track or length of 0, gives 0, and playing then starts
    // over from a reopened file instead of a seek.
    if (from == 0) {
        restart();
        return;
    }
    player_.seek(from);
    player_.play();
}

void PlayBarController::trackMouseDown(double x) {
    // x is measured from the track's left edge, so it is shifted into the thumb's coordinates.
    if (!unloaded_ && !ended_) seekTo(track_.left + x);
}

void PlayBarController::thumbMouseDown(double x) { grabX_ = x; }

void PlayBarController::thumbMouseMove(bool leftButton, double x) {
    // The thumb moves by the pointer's distance from where it was grabbed.
    if (leftButton && !unloaded_ && !ended_) seekTo(thumbLeft_ + x - grabX_);
}

void PlayBarController::Unload() {
    // A second call does nothing, so the player is stopped and closed once.
    if (unloaded_) return;
    unloaded_ = true;
    player_.stop();
    player_.close();
    view_.hideCursorLine();
    pageOnShow_ = 0;
    view_.restorePage();
}

}  // namespace cantivo::midi
