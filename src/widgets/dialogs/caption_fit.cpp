#include "widgets/dialogs/caption_fit.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>

#include <algorithm>
#include <vector>

#include "widgets/owner_drawn/owner_drawn_mark.h"

namespace cantivo::dialogs {
namespace {

// Controls that overlap by this much at most still count as side by side.
constexpr int kTouching = 2;

QString withoutMnemonics(const QString& caption) {
  QString shown;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] == QLatin1Char('&') && ++i == caption.size()) break;
    shown += caption[i];
  }
  return shown;
}

// The width a Qt button needs: its own width less the room its style leaves the caption, plus
// the caption.
int buttonWidth(const QAbstractButton& button, QStyle::SubElement contents) {
  QStyleOptionButton option;
  option.initFrom(&button);
  option.text = button.text();
  option.icon = button.icon();
  option.iconSize = button.iconSize();
  const int room = button.style()->subElementRect(contents, &option, &button).width();
  const int text = button.fontMetrics().horizontalAdvance(withoutMnemonics(button.text()));
  int icon = 0;
  if (!button.icon().isNull()) icon = button.iconSize().width() + 4;
  return button.width() - room + text + icon;
}

// The width the control's caption needs, or 0 when it has none to fit.
int captionWidth(const QWidget& w) {
  if (auto* label = qobject_cast<const QLabel*>(&w)) {
    if (label->text().isEmpty() || label->wordWrap()) return 0;
    return label->sizeHint().width();
  }
  if (auto* mark = qobject_cast<const widgets::OwnerDrawnMark*>(&w)) {
    return mark->Caption().isEmpty() ? 0 : mark->sizeHint().width();
  }
  if (auto* button = qobject_cast<const QAbstractButton*>(&w); button && !button->text().isEmpty()) {
    if (qobject_cast<const QPushButton*>(&w)) return buttonWidth(*button, QStyle::SE_PushButtonContents);
    if (qobject_cast<const QCheckBox*>(&w)) return buttonWidth(*button, QStyle::SE_CheckBoxContents);
    if (qobject_cast<const QRadioButton*>(&w)) return buttonWidth(*button, QStyle::SE_RadioButtonContents);
  }
  return 0;
}

bool isCaptioned(const QWidget& w) { return qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w); }

// A container whose children are placed by hand: a plain widget, frame or group box.
bool isPlainContainer(const QWidget& w) {
  const QMetaObject* type = w.metaObject();
  const bool plain = type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject ||
                     qobject_cast<const QGroupBox*>(&w);
  return plain && !w.layout() && !w.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty();
}

struct Placed {
  QWidget* widget;
  QRect old;
  int left;
  int width;
  int end() const { return left + width; }
};

bool sameRows(const QRect& a, const QRect& b) { return a.top() < b.bottom() + 1 && b.top() < a.bottom() + 1; }

QSize arrange(QWidget& box);

// The size the child needs, its own children arranged first when it is a plain container.
QSize needed(QWidget& child) {
  if (isPlainContainer(child)) return arrange(child);
  const int width = captionWidth(child);
  QSize size = child.size();
  if (width > size.width()) size.setWidth(width);
  if (auto* label = qobject_cast<QLabel*>(&child); label && label->wordWrap() && !label->text().isEmpty()) {
    size.setHeight(std::max(size.height(), label->heightForWidth(size.width())));
  }
  return size;
}

// Places the box's children so that each gets the width it needs and returns the size the box
// needs for them.
QSize arrange(QWidget& box) {
  std::vector<Placed> items;
  std::vector<int> heights;
  for (QWidget* child : box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (child->isWindow()) continue;
    const QSize size = needed(*child);
    items.push_back({child, child->geometry(), child->x(), std::max(child->width(), size.width())});
    heights.push_back(std::max(child->height(), size.height()));
  }
  std::vector<size_t> order(items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return items[a].old.x() < items[b].old.x(); });

  // Column by column from the left: each keeps its gap to whatever stood left of it in its rows,
  // and controls that started at one x still do.
  for (size_t from = 0; from < order.size();) {
    size_t to = from;
    while (to < order.size() && items[order[to]].old.x() == items[order[from]].old.x()) ++to;
    int left = items[order[from]].old.x();
    for (size_t k = from; k < to; ++k) {
      const Placed& c = items[order[k]];
      for (size_t j = 0; j < from; ++j) {
        const Placed& s = items[order[j]];
        const int oldEnd = s.old.x() + s.old.width();
        if (oldEnd > c.old.x() + kTouching || !sameRows(s.old, c.old)) continue;
        left = std::max(left, s.end() + c.old.x() - oldEnd);
      }
    }
    for (size_t k = from; k < to; ++k) items[order[k]].left = left;
    from = to;
  }

  // The box keeps the margin its children left at its right and bottom; children that already
  // reached past an edge (parked there until needed) leave that edge alone.
  const QSize oldSize = box.size();
  int oldRight = 0, newRight = 0, oldBottom = 0, newBottom = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    const Placed& p = items[i];
    if (p.old.x() + p.old.width() <= oldSize.width()) {
      oldRight = std::max(oldRight, p.old.x() + p.old.width());
      newRight = std::max(newRight, p.end());
    }
    if (p.old.y() + p.old.height() <= oldSize.height()) {
      oldBottom = std::max(oldBottom, p.old.y() + p.old.height());
      newBottom = std::max(newBottom, p.old.y() + heights[i]);
    }
  }
  QSize size = oldSize;
  size.setWidth(std::max(oldSize.width(), newRight + std::max(0, oldSize.width() - oldRight)));
  size.setHeight(std::max(oldSize.height(), newBottom + std::max(0, oldSize.height() - oldBottom)));
  if (auto* group = qobject_cast<QGroupBox*>(&box)) size = size.expandedTo(group->minimumSizeHint());

  // What reached the right edge follows it.
  for (Placed& p : items) {
    const int oldEnd = p.old.x() + p.old.width();
    if (oldRight == 0 || oldEnd < oldRight - 1) continue;
    const int follow = size.width() - (oldSize.width() - oldEnd) - p.end();
    if (follow <= 0) continue;
    // A caption in the right half is right-aligned: it moves; one that spans the box stretches.
    if (isCaptioned(*p.widget) && p.old.x() > oldSize.width() / 2) {
      p.left += follow;
    } else {
      p.width += follow;
    }
  }
  for (size_t i = 0; i < items.size(); ++i) {
    const Placed& p = items[i];
    const QRect placed(p.left, p.old.y(), p.width, heights[i]);
    if (placed != p.old) p.widget->setGeometry(placed);
  }
  return size;
}

// Fits the captions of the window it filters when the window shows: the filter sees the show
// before the window does, so a dialog centres itself with its fitted size.
class CaptionFitter : public QObject {
 public:
  explicit CaptionFitter(QWidget& window) : QObject(&window) {
    setObjectName(QLatin1String(kFitterName));
    window.installEventFilter(this);
  }
  static constexpr char kFitterName[] = "cantivoCaptionFitter";

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && watched == parent()) FitCaptions(*static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

void KeepCaptionsFitted(QWidget& window) {
  FitCaptions(window);
  if (!window.findChild<CaptionFitter*>(QLatin1String(CaptionFitter::kFitterName), Qt::FindDirectChildrenOnly)) {
    new CaptionFitter(window);
  }
}

void FitCaptions(QWidget& window) {
  if (window.layout()) return;
  const QSize size = arrange(window);
  if (size == window.size()) return;
  if (window.minimumSize() == window.maximumSize()) {
    window.setFixedSize(size);
  } else {
    window.resize(size);
  }
}

}  // namespace cantivo::dialogs
