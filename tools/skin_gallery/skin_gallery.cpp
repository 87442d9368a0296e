// Shows each skinned control kind in each look: cantivo_skin_gallery [picture.png]
// With a picture name the window is drawn into that file instead of being shown.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>

#include <functional>
#include <vector>

#include "skin/engine/skin_state.h"
#include "skin/engine/skinner.h"

using namespace cantivo::skin;

namespace {

// Column titles, in the order of the look numbers that setLook takes: 0, 1 and 2 are drawn states
// and 3 disables the widget.
const char* const kLooks[] = {"normal", "hot", "pressed", "disabled"};

// Forces one look onto a widget after skinning, and does nothing to a widget without a SkinState.
// Look 3 only disables the widget. A button takes the look in its fade's OLDSTATE and shows the
// matching entry of its pictures, indexed by look, so it is called with 0 to 2 there. Any other
// kind stores the look in its own OLDSTATE. The update asks for the repaint that shows it.
void setLook(QWidget* w, int look) {
  SkinState* state = SkinState::of(w);
  if (!state) return;
  if (look == 3) {
    w->setEnabled(false);
    return;
  }
  if (state->kind == WindowKind::kButton) {
    state->fade.OLDSTATE = look;
    state->shown = state->pictures[size_t(look)];
  } else {
    state->OLDSTATE = look;
  }
  w->update();
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // CANTIVO_SHARE, when set, replaces the share folder built into the program.
  const QString share = qEnvironmentVariable("CANTIVO_SHARE", QStringLiteral(CANTIVO_SHARE_DIR));
  SkinEngine::instance().setSkinFolder(share + QStringLiteral("/skins/default/pic/"));

  QWidget window;
  window.setWindowTitle(QStringLiteral("Skin gallery"));
  auto* grid = new QGridLayout(&window);
  // Each widget with its column number, kept so that the looks can be set after SkinAttach, once
  // the widgets have their skin state.
  std::vector<std::pair<QWidget*, int>> looks;
  for (int col = 0; col < 4; ++col) grid->addWidget(new QLabel(QLatin1String(kLooks[col])), 0, col + 1);
  int row = 1;
  // Adds one row: its name in column 0 and four widgets from make, one per look column; make
  // receives the column number.
  auto addRow = [&](const QString& name, const std::function<QWidget*(int)>& make) {
    grid->addWidget(new QLabel(name), row, 0);
    for (int col = 0; col < 4; ++col) {
      QWidget* w = make(col);
      grid->addWidget(w, row, col + 1);
      looks.emplace_back(w, col);
    }
    ++row;
  };
  addRow(QStringLiteral("button"), [](int) {
    auto* b = new QPushButton(QStringLiteral("&Open"));
    b->setFixedSize(75, 23);
    return b;
  });
  addRow(QStringLiteral("edit combo"), [](int) {
    auto* c = new QComboBox;
    c->setEditable(true);
    c->setEditText(QStringLiteral("text"));
    c->setFixedSize(120, 21);
    return c;
  });
  addRow(QStringLiteral("list combo"), [](int) {
    auto* c = new QComboBox;
    c->addItems({QStringLiteral("Item"), QStringLiteral("Other")});
    c->setFixedSize(120, 21);
    return c;
  });
  // Rows 0, 1 and 2 show unchecked, checked and partly checked boxes; the tristate flag lets the
  // partly checked state be set.
  for (int check = 0; check < 3; ++check) {
    addRow(QStringLiteral("check %1").arg(check), [check](int) {
      auto* c = new QCheckBox(QStringLiteral("Check"));
      c->setTristate(true);
      c->setCheckState(Qt::CheckState(check == 2 ? Qt::PartiallyChecked
                                                 : (check ? Qt::Checked : Qt::Unchecked)));
      c->setFixedSize(120, 20);
      return c;
    });
  }
  for (int checked = 0; checked < 2; ++checked) {
    addRow(QStringLiteral("option %1").arg(checked), [checked](int) {
      auto* o = new QRadioButton(QStringLiteral("Option"));
      // Without this, the four checked options of a row, all children of one window, would uncheck
      // each other and leave one checked.
      o->setAutoExclusive(false);
      o->setChecked(checked);
      o->setFixedSize(120, 20);
      return o;
    });
  }
  auto* table = new QTableView;
  // The model is owned by the table, so it goes with it.
  auto* model = new QStandardItemModel(3, 4, table);
  model->setHorizontalHeaderLabels({QStringLiteral("normal"), QStringLiteral("hot"),
                                    QStringLiteral("pressed"), QStringLiteral("more")});
  table->setModel(model);
  table->horizontalHeader()->setDefaultSectionSize(60);
  table->setFixedSize(300, 110);
  grid->addWidget(new QLabel(QStringLiteral("header, grid")), row, 0);
  grid->addWidget(table, row++, 1, 1, 3);
  grid->addWidget(new QLabel(QStringLiteral("progress")), row, 0);
  // Bars at 0, 15000 and 30000 of 30000: empty, half and full.
  for (int i = 0; i < 3; ++i) {
    auto* bar = new QProgressBar;
    bar->setRange(0, 30000);
    bar->setValue(15000 * i);
    bar->setFixedSize(100, 16);
    grid->addWidget(bar, row, i + 1);
  }
  auto* vertical = new QProgressBar;
  vertical->setOrientation(Qt::Vertical);
  vertical->setRange(0, 30000);
  vertical->setValue(15000);
  vertical->setFixedSize(16, 100);
  // The vertical bar sits in column 4 and spans three rows.
  grid->addWidget(vertical, row++, 4, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("line edit")), row, 0);
  grid->addWidget(new QLineEdit(QStringLiteral("text")), row++, 1, 1, 2);

  window.show();
  SkinEngine::instance().SkinAttach(&window);
  for (auto& [w, look] : looks) setLook(w, look);
  // Sections 1 and 2 of the header are given HMINDEX and HDINDEX, the sections titled hot and
  // pressed.
  if (SkinState* header = SkinState::of(table->horizontalHeader())) {
    header->header.setItemCount(4);
    header->header.HMINDEX = 1;
    header->header.HDINDEX = 2;
    header->header.repaintAll();
  }
  if (argc > 1) {
    // Pending paint events are handled first, so the grab shows the skinned widgets; the window is
    // unskinned before either exit.
    QApplication::processEvents();
    const bool ok = window.grab().save(QString::fromLocal8Bit(argv[1]));
    SkinEngine::instance().UnskinWindow(&window);
    return ok ? 0 : 1;
  }
  const int rc = app.exec();
  SkinEngine::instance().UnskinWindow(&window);
  return rc;
}
