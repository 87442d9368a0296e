/*
 * Builds the play bar dialog from painted child widgets placed in twips, and sends every click,
 * drag and timer tick to PlayBarController. The controller answers through the PlayBarView
 * overrides, which move the thumb, set the time label, mark the pressed button and pass page
 * actions to PlayBarPage. Mouse positions are turned from pixels into twips for the controller,
 * and thumb positions come back in twips and are rounded to pixels. Load starts the controller and
 * then the status timer. Closing or destroying the window stops the timer before unloading the
 * controller.
 */
#include "midi/playbar_ui/frm_playbar.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "core/lang/language_service.h"
#include "widgets/dialogs/widget_captions.h"

namespace cantivo::midi {

namespace {

// One factor is used both ways: mouse x times kTwips goes to the controller, and twips divided by
// kTwips becomes a thumb pixel position.
constexpr int kTwips = dialogs::kTwipsPerPixel;
// The controller receives this track. Its left edge, width and thumb width equal the geometry the
// constructor gives the track and thumb widgets, so thumb positions computed from it land on the
// drawn track.
const SliderTrack kTrack{240, 3975, 375};
constexpr int kButtonTwips = 360;
// Buttons start 480 twips apart and each is 360 twips wide, which leaves a 120-twip gap between
// them.
constexpr std::array<int, 3> kButtonX = {240, 720, 1200};
constexpr int kButtonY = 600;

}  // namespace

// The slider's track `imgzuobiao` or its thumb `imgzz`.
class SliderPart : public QWidget {
public:
    SliderPart(frmplaybar& bar, bool thumb) : QWidget(&bar), bar_(bar), thumb_(thumb) {
        setObjectName(thumb ? QStringLiteral("imgzz") : QStringLiteral("imgzuobiao"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the one-pixel antialiased outline inside the widget instead
        // of being cut off at its edges.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (thumb_) {
            p.setPen(QColor(40, 40, 40));
            p.setBrush(QColor(230, 160, 30));
            p.drawRoundedRect(r, 2, 2);
        } else {
            p.setPen(QColor(120, 120, 120));
            p.setBrush(QColor(200, 200, 200));
            p.drawRoundedRect(r, 3, 3);
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        // position() is relative to the part that was clicked, so x is a twip offset within the
        // track or the thumb, not within the dialog.
        const double x = e->position().x() * kTwips;
        if (thumb_) {
            bar_.controller_.thumbMouseDown(x);
        } else {
            bar_.controller_.trackMouseDown(x);
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        // Without mouse tracking, Qt delivers moves only while some button is held. The flag tells
        // the controller whether the left one is down.
        if (thumb_) bar_.controller_.thumbMouseMove(e->buttons() & Qt::LeftButton, e->position().x() * kTwips);
    }

private:
    frmplaybar& bar_;
    bool thumb_;
};

// One of `imgMIDI(0..2)`: play, pause, stop; the pressed one is drawn raised.
class ButtonPart : public QWidget {
public:
    ButtonPart(frmplaybar& bar, int index) : QWidget(&bar), bar_(bar), index_(index) {
        setObjectName(QStringLiteral("imgMIDI%1").arg(index));
        setCursor(Qt::PointingHandCursor);
    }
    // Repaints only on a change, so setPressedButton can call this on all three buttons every
    // time.
    void setPressed(bool pressed) {
        if (pressed_ == pressed) return;
        pressed_ = pressed;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(rect());
        if (pressed_) {
            p.fillRect(r, palette().button());
            p.setPen(palette().light().color());
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topLeft(), r.bottomLeft());
            p.setPen(palette().dark().color());
            p.drawLine(r.bottomLeft() + QPointF(0, -1), r.bottomRight() + QPointF(0, -1));
            p.drawLine(r.topRight() + QPointF(-1, 0), r.bottomRight() + QPointF(-1, 0));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 90, 30));
        // The glyph box keeps the middle 40% of the width and 44% of the height. For example, a
        // 30-pixel button gets a box from 9 to 21 horizontally.
        const QRectF g = r.adjusted(r.width() * 0.3, r.height() * 0.28, -r.width() * 0.3, -r.height() * 0.28);
        switch (index_) {
            case 0: {
                QPainterPath path;
                path.moveTo(g.topLeft());
                path.lineTo(g.right(), g.center().y());
                path.lineTo(g.bottomLeft());
                path.closeSubpath();
                p.drawPath(path);
                break;
            }
            case 1:
                p.drawRect(QRectF(g.left(), g.top(), g.width() * 0.35, g.height()));
                p.drawRect(QRectF(g.right() - g.width() * 0.35, g.top(), g.width() * 0.35, g.height()));
                break;
            default: p.drawRect(g); break;
        }
    }
    void mousePressEvent(QMouseEvent*) override {
        // The index is cast straight to PlayBarView::Button, so button k stands for enum value k.
        bar_.controller_.buttonDown(static_cast<PlayBarView::Button>(index_));
    }

private:
    frmplaybar& bar_;
    int index_;
    bool pressed_ = false;
};

frmplaybar::frmplaybar(const lang::LanguageService& lang, synth::MidiFilePlayer& player, PlayBarPage& page,
                       std::string midiPath, std::vector<PlayCursorRecord> cursor, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      lang_(lang),
      player_(player),
      page_(page),
      controller_(player, *this, std::move(midiPath), std::move(cursor), kTrack) {
    setObjectName(QStringLiteral("frmplaybar"));
    setWindowTitle(QStringLiteral("播放控制"));
    setModal(true);

    // The track is created before the thumb, so the thumb, as the later sibling, is drawn above
    // it.
    track_ = new SliderPart(*this, false);
    track_->setGeometry(dialogs::TwipsRect(240, 240, 3975, 120));
    thumb_ = new SliderPart(*this, true);
    thumb_->setGeometry(dialogs::TwipsRect(240, 240, 375, 120));
    for (int k = 0; k < 3; ++k) {
        buttons_[static_cast<std::size_t>(k)] = new ButtonPart(*this, k);
        buttons_[static_cast<std::size_t>(k)]->setGeometry(
            dialogs::TwipsRect(kButtonX[static_cast<std::size_t>(k)], kButtonY, kButtonTwips, kButtonTwips));
    }
    labmsg_ = new QLabel(QStringLiteral("0/0"), this);
    labmsg_->setObjectName(QStringLiteral("labmsg"));
    labmsg_->setGeometry(dialogs::TwipsRect(1680, 600, 2535, 375));
    labmsg_->setAlignment(Qt::AlignCenter);
    labmsg_->setFrameShape(QFrame::Box);
    labmsg_->setAutoFillBackground(true);
    QPalette colours = labmsg_->palette();
    colours.setColor(QPalette::Window, QColor(0, 192, 0));
    colours.setColor(QPalette::WindowText, QColor(255, 255, 0));
    labmsg_->setPalette(colours);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(15.75);
    font.setStyleHint(QFont::SansSerif);
    labmsg_->setFont(font);

    audio_ = new QLabel(this);
    audio_->setTextFormat(Qt::PlainText);  // a language text and the system's reason
    audio_->setObjectName(QStringLiteral("labaudio"));
    audio_->setWordWrap(true);
    audio_->setGeometry(dialogs::TwipsRect(240, 1080, 3975, 420));
    audio_->hide();
    // The fixed size leaves out the audio note. Load grows the height to 1560 twips when the note
    // is shown.
    setFixedSize(dialogs::TwipsRect(0, 0, 4470, 1185).size());

    // The timer only gets its interval and handler here. It starts in Load, so StatusUpdate never
    // runs before the controller has loaded.
    timer_.setInterval(PlayBarController::kUpdateIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] { controller_.StatusUpdate(); });
    dialogs::ApplyLangToForm(*this, lang_);
}

frmplaybar::~frmplaybar() {
    // Unload also runs in closeEvent, so a window that is closed and then destroyed unloads twice.
    // The timer is stopped first so no tick reaches an unloaded controller.
    timer_.stop();
    controller_.Unload();
}

QWidget* frmplaybar::imgzuobiao() const { return track_; }
QWidget* frmplaybar::imgzz() const { return thumb_; }
QWidget* frmplaybar::imgMIDI(int index) const { return buttons_.at(static_cast<std::size_t>(index)); }

bool frmplaybar::Load(std::string& error) {
    // On failure the timer is never started and the audio note stays hidden.
    if (!controller_.Load(error)) return false;
    // A non-empty problem does not stop Load: the note shows the language text, its tooltip shows
    // the system's reason, and playback status updates still start.
    const std::string problem = player_.audioProblem();
    if (!problem.empty()) {
        audio_->setText(lang_.GetLangText(QStringLiteral("Msg_NoAudioDevice")));
        audio_->setToolTip(lang::plainToolTip(QString::fromStdString(problem)));
        audio_->show();
        setFixedSize(dialogs::TwipsRect(0, 0, 4470, 1560).size());
    }
    timer_.start();
    return true;
}

void frmplaybar::setPressedButton(Button button) {
    pressed_ = button;
    // pressed_ starts at -1, so no button is drawn raised until the controller first sets one.
    for (int k = 0; k < 3; ++k) buttons_[static_cast<std::size_t>(k)]->setPressed(k == button);
}

void frmplaybar::setLabel(const std::string& text) { labmsg_->setText(QString::fromStdString(text)); }

void frmplaybar::setThumbLeft(double twips) {
    // Rounds to the nearest pixel and keeps the thumb's current y.
    thumb_->move(static_cast<int>(std::lround(twips / kTwips)), thumb_->y());
}

void frmplaybar::closeBar() {
    // Closing from inside the status handler: the event loop closes the window next.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void frmplaybar::closeEvent(QCloseEvent* event) {
    // Stops the timer and unloads before the base class handles the close, so no tick arrives
    // while the window is closing.
    timer_.stop();
    controller_.Unload();
    QDialog::closeEvent(event);
}

}  // namespace cantivo::midi
