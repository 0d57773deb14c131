/*
 * Keeps the scheme window in step with the network tables and the main window's start and end
 * fields, and passes edits back to the tables. Refresh reads the fields, hands the tables to the
 * view, then refills the path list and the pair table. Edits from clicks, the Space key and the
 * menus change a copy from CurrentNetworkTables, which goes to StoreNetworkTables together with a
 * description. The edit methods do not redraw anything themselves: a redraw comes from the signals
 * connected in BindHandlers.
 */
#include "ui/scheme_window.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QVBoxLayout>

#include "app/mfUnit.h"
#include "model/network_events.h"
#include "model/network_links.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/events.h"
#include "platform/file_dialog.h"
#include "ui/network_store.h"
#include "ui/scheme_accessible.h"
#include "ui/scheme_image.h"

namespace {

// The node a start or end field names, -1 when it names none.
int NodeOf(const QString& text) {
  // Spaces around the number are allowed: " 3 " gives 3. An empty field, text, a negative number
  // or one not below kNodeCount gives -1, which the view and FillPaths treat as no node.
  bool ok = false;
  const int node = text.trimmed().toInt(&ok);
  return ok && node >= 0 && node < kNodeCount ? node : -1;
}

QString PairName(int a, int b) {
  return QStringLiteral("%1–%2").arg(a).arg(b);
}

QString KindText(const ConnMatrix& m, int a, int b) {
  switch (KindOf(m, a, b)) {
    case LinkKind::kNone:
      return QStringLiteral("нет");
    case LinkKind::kTwoWay:
      return QStringLiteral("двусторонняя");
    case LinkKind::kForward:
      return QStringLiteral("односторонняя %1 → %2").arg(a).arg(b);
    // The nodes are swapped so that the arrow always points the way the link leads.
    case LinkKind::kBackward:
      return QStringLiteral("односторонняя %1 → %2").arg(b).arg(a);
    // Leaves the switch for the common text at the end, used when the pair holds an entry other
    // than 0 and 1.
    case LinkKind::kOther:
      break;
  }
  return QStringLiteral("не 0 и не 1: не проходится");
}

// Connects `signal` to `handler` with the default error handling of every handler.
template <class Sender, class Signal, class Handler>
void On(Sender* sender, Signal signal, QObject* context, Handler handler) {
  // The generic lambda takes all of the signal's arguments and passes them on, so a handler must
  // accept each of them even if unused, as the int of currentRowChanged and the bool of clicked.
  // The connection ends when `context` is destroyed.
  QObject::connect(sender, signal, context,
                   [handler](auto... args) { HandleEvent([&] { handler(args...); }); });
}

}  // namespace

QString PathText(const PathRow& row) {
  QStringList nodes;
  // Stops at the first -1 or after kNodeCount entries, so a path through all nodes needs no
  // terminator.
  for (int n = 0; n < kNodeCount && row[n] != -1; ++n) nodes << IntToStr(row[n]);
  return nodes.join(QStringLiteral(" → "));
}

TLinksTable::TLinksTable(QWidget* parent) : QTableWidget(kPairCount, 4, parent) {
  setHorizontalHeaderLabels({QStringLiteral("a–b"), QStringLiteral("a → b"),
                             QStringLiteral("b → a"), QStringLiteral("Связь")});
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setStretchLastSection(true);
  setEditTriggers(NoEditTriggers);
  setTabKeyNavigation(false);  // Tab leaves the table, the arrows move in it
  setSelectionBehavior(SelectRows);
  setSelectionMode(SingleSelection);
  // Every cell gets its item here, once. FillLinksTable relies on it and calls setText on item()
  // without a null check.
  for (int row = 0; row < kPairCount; ++row)
    for (int col = 0; col < columnCount(); ++col) setItem(row, col, new QTableWidgetItem);
}

void TLinksTable::keyPressEvent(QKeyEvent* event) {
  // Only a bare Space with a current row toggles; Space with a modifier and all other keys keep
  // the table's normal behaviour.
  if (event->key() == Qt::Key_Space && currentRow() >= 0 && event->modifiers() == Qt::NoModifier)
    emit toggleRequested(currentRow());
  else
    QTableWidget::keyPressEvent(event);
}

Tform_scheme::Tform_scheme(TForm1* main)
    : TForm(main), main_(main), edit_jstart_(main->edit_jstart), edit_jend_(main->edit_jend) {
  InstallSchemeAccessibility();
  setObjectName(QStringLiteral("form_scheme"));
  setWindowTitle(QStringLiteral("Схема сети"));

  auto* central = new QWidget(this);
  auto* layout = new QHBoxLayout(central);
  scheme_view = new TSchemeView(central);
  scheme_view->setObjectName(QStringLiteral("scheme_view"));
  scheme_view->setAccessibleName(QStringLiteral("Схема сети"));
  layout->addWidget(scheme_view, 3);

  auto* side = new QVBoxLayout;
  text_paths = new QLabel(central);
  text_paths->setObjectName(QStringLiteral("text_paths"));
  text_paths->setWordWrap(true);
  list_paths = new QListWidget(central);
  list_paths->setObjectName(QStringLiteral("list_paths"));
  list_paths->setAccessibleName(QStringLiteral("Простые пути"));
  text_paths->setBuddy(list_paths);
  auto* links_label = new QLabel(QStringLiteral("&Связи (пробел меняет):"), central);
  links_table = new TLinksTable(central);
  links_table->setObjectName(QStringLiteral("links_table"));
  links_table->setAccessibleName(QStringLiteral("Связи"));
  links_label->setBuddy(links_table);
  btn_save_image = new QPushButton(QStringLiteral("Сохранить &изображение…"), central);
  btn_save_image->setObjectName(QStringLiteral("btn_save_image"));
  btn_save_image->setAccessibleName(QStringLiteral("Сохранить изображение"));
  side->addWidget(text_paths);
  side->addWidget(list_paths, 2);
  side->addWidget(links_label);
  side->addWidget(links_table, 3);
  side->addWidget(btn_save_image);
  layout->addLayout(side, 2);
  setCentralWidget(central);
  resize(820, 480);

  addActions({main->action_undo, main->action_redo});  // the network's undo works here too
  // Refresh needs all the widgets above to exist, and the column widths are fitted after it
  // because the cells are empty until then. Later refreshes do not refit the columns.
  BindHandlers();
  Refresh();
  links_table->resizeColumnsToContents();
}

// Tables, the two fields and a newly taken analysis all lead to a full Refresh. The view's,
// table's, list's and button's signals go through On, so an exception in their handlers ends up in
// HandleEvent.
void Tform_scheme::BindHandlers() {
  connect(&network_events(), &NetworkEvents::changed, this, &Tform_scheme::Refresh);
  connect(edit_jstart_, &QLineEdit::textChanged, this, &Tform_scheme::Refresh);
  connect(edit_jend_, &QLineEdit::textChanged, this, &Tform_scheme::Refresh);
  On(main_, &TForm1::analysisTaken, this, [this] { Refresh(); });
  On(scheme_view, &TSchemeView::linkClicked, this, [this](int a, int b) { LinkClick(a, b); });
  On(scheme_view, &TSchemeView::nodeMenuRequested, this,
     [this](int node, QPoint pos) { NodeMenu(node, pos); });
  On(scheme_view, &TSchemeView::linkMenuRequested, this,
     [this](int a, int b, QPoint pos) { LinkMenu(a, b, pos); });
  On(links_table, &TLinksTable::toggleRequested, this, [this](int row) { links_tableToggle(row); });
  On(list_paths, &QListWidget::currentRowChanged, this, [this](int) { list_pathsChange(); });
  On(btn_save_image, &QPushButton::clicked, this, [this](bool) { btn_save_imageClick(); });
}

void Tform_scheme::Refresh() {
  const int start = NodeOf(edit_jstart_->text());
  const int end = NodeOf(edit_jend_->text());
  // The analysis is asked for with the present tables, link rate and nodes, and its answer goes
  // straight in as the importance; null there means no tint.
  scheme_view->ShowNetwork(
      connectivity, node_rates, start, end,
      main_->LastAnalysis().For(connectivity, node_rates, link_rate, start, end));
  // Must follow ShowNetwork, which keeps the old highlight: FillPaths replaces it on both of its
  // ways out.
  FillPaths(start, end);
  FillLinksTable();
}

// Searches the paths again and keeps the user's choice if that path still exists. The choice is
// remembered by text, because row numbers shift: when "0 → 1 → 8" disappears, "0 → 2 → 8" may move
// from row 1 to row 0.
void Tform_scheme::FillPaths(int start, int end) {
  const QString chosen = list_paths->currentItem() ? list_paths->currentItem()->text() : QString();
  // Clearing and refilling would otherwise fire currentRowChanged for intermediate rows. With the
  // signals blocked, list_pathsChange has to be called by hand at the end.
  const QSignalBlocker quiet(list_paths);
  list_paths->clear();
  if (start < 0 || end < 0) {
    // Discards the previous search's rows, so that list_pathsChange cannot highlight one of them.
    found_.path_count = 0;
    text_paths->setText(QStringLiteral("Начальный или конечный узел не задан"));
    scheme_view->HighlightPath({});
    return;
  }
  FindNetworkPaths(connectivity, start, end, node_rates, link_rate, found_);
  QString summary =
      found_.too_many_paths
          ? QStringLiteral("Путей больше %1: расчёт откажется. Первые %1:").arg(kMaxPaths)
          : QStringLiteral("Простых путей %1 → %2: %3").arg(start).arg(end).arg(found_.path_count);
  if (found_.too_many_items)
    summary += QStringLiteral(
        "\nЭлементов отказа больше, чем может обработать программа: "
        "расчёт откажется.");
  text_paths->setText(summary);
  int row_to_choose = -1;
  for (int r = 0; r < found_.path_count; ++r) {
    const QString text = PathText(found_.paths[r]);
    list_paths->addItem(text);
    if (text == chosen) row_to_choose = r;
  }
  // -1 when the old path is gone or none was chosen; this clears the selection, and
  // list_pathsChange then clears the highlight.
  list_paths->setCurrentRow(row_to_choose);
  list_pathsChange();
}

void Tform_scheme::FillLinksTable() {
  for (int row = 0; row < kPairCount; ++row) {
    const auto [a, b] = PairAt(row);
    const QString texts[] = {PairName(a, b), IntToStr(connectivity[a][b]),
                             IntToStr(connectivity[b][a]), KindText(connectivity, a, b)};
    for (int col = 0; col < 4; ++col) links_table->item(row, col)->setText(texts[col]);
    // Gives a screen reader the whole link as one phrase on the first column, in place of the bare
    // pair name.
    links_table->item(row, 0)->setData(
        Qt::AccessibleTextRole,
        QStringLiteral("связь %1: %2").arg(PairName(a, b), KindText(connectivity, a, b)));
  }
}

// Shared by clicks in the picture, Space in the table and the link menu. The toggle is made in a
// copy, so when ToggleLink returns false nothing is stored.
void Tform_scheme::LinkClick(int a, int b) {
  NetworkTables after = CurrentNetworkTables();
  if (ToggleLink(after.connectivity, a, b))
    StoreNetworkTables(after, QStringLiteral("связь %1").arg(PairName(a, b)));
}

void Tform_scheme::links_tableToggle(int row) {
  const auto [a, b] = PairAt(row);
  LinkClick(a, b);
}

// Copies the chosen row up to its first -1. With no current row the path stays empty, which
// removes the highlight from the view.
void Tform_scheme::list_pathsChange() {
  const int row = list_paths->currentRow();
  std::vector<int> path;
  if (row >= 0 && row < found_.path_count)
    for (int n = 0; n < kNodeCount && found_.paths[row][n] != -1; ++n)
      path.push_back(found_.paths[row][n]);
  scheme_view->HighlightPath(path);
}

void Tform_scheme::NodeMenu(int node, QPoint global_pos) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("menu_node"));
  QAction* start = menu.addAction(QStringLiteral("&Начальный узел"));
  QAction* end = menu.addAction(QStringLiteral("&Конечный узел"));
  menu.addSeparator();
  QAction* rate = menu.addAction(QStringLiteral("&Интенсивность отказа…"));
  // exec() waits for the choice and returns null when the menu is dismissed, which matches none of
  // the actions below.
  QAction* chosen = menu.exec(global_pos);
  if (chosen == start)
    StoreFieldText(edit_jstart_, IntToStr(node), QStringLiteral("начальный узел %1").arg(node));
  if (chosen == end)
    StoreFieldText(edit_jend_, IntToStr(node), QStringLiteral("конечный узел %1").arg(node));
  if (chosen == rate) NodeRateClick(node);
}

void Tform_scheme::LinkMenu(int a, int b, QPoint global_pos) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("menu_link"));
  const LinkKind kind = KindOf(connectivity, a, b);
  // A disabled entry used as a caption: it shows both matrix entries and the kind of link but
  // cannot be chosen.
  menu.addAction(QStringLiteral("Связь %1: [%2][%3] = %4, [%3][%2] = %5 (%6)")
                     .arg(PairName(a, b))
                     .arg(a)
                     .arg(b)
                     .arg(connectivity[a][b])
                     .arg(connectivity[b][a])
                     .arg(KindText(connectivity, a, b)))
      ->setEnabled(false);
  // Stays null unless the link is two-way; other links get a disabled hint instead.
  QAction* remove = nullptr;
  if (kind == LinkKind::kTwoWay)
    remove = menu.addAction(QStringLiteral("&Убрать связь"));
  else
    menu.addAction(QStringLiteral("Щелчок её не меняет: правка в «Таблицах»"))->setEnabled(false);
  // The order matters. exec() has to come first, or the menu would never open for a link without
  // the remove action. The test of `remove` is needed too: dismissing the menu returns null, which
  // would equal a null `remove` and toggle the link.
  if (menu.exec(global_pos) == remove && remove) LinkClick(a, b);
}

void Tform_scheme::NodeRateClick(int node) {
  QInputDialog dialog(this);
  dialog.setObjectName(QStringLiteral("dialog_node_rate"));
  dialog.setWindowTitle(QStringLiteral("Интенсивность отказа"));
  dialog.setLabelText(QStringLiteral("Интенсивность отказа узла %1:").arg(node));
  dialog.setTextValue(FloatToStr(node_rates[node]));
  if (dialog.exec() != QDialog::Accepted) return;
  // The tables are read after the dialog closes, not before it opens. If StrToFloat throws on the
  // text, only this copy is lost and nothing is stored.
  NetworkTables after = CurrentNetworkTables();
  after.node_rates[node] = StrToFloat(dialog.textValue());
  StoreNetworkTables(after, QStringLiteral("интенсивность узла %1").arg(node));
}

// Passes the live scene, with the tint and path highlight it has at the moment.
void Tform_scheme::SaveImage(const QString& file_name) {
  SaveSchemeImage(*scheme_view->scene(), file_name);
}

void Tform_scheme::btn_save_imageClick() {
  const QString name =
      AskFileToSave(this, QStringLiteral("Сохранить изображение"),
                    QStringLiteral("PNG (*.png);;SVG (*.svg)"), QStringLiteral("схема.png"));
  if (name.isEmpty()) return;
  // Lower-cased, so "схема.PNG" is accepted. Only the part after the last dot counts, and a name
  // without one is refused.
  const QString suffix = QFileInfo(name).suffix().toLower();
  if (suffix != QLatin1String("png") && suffix != QLatin1String("svg"))
    throw Exception(QStringLiteral("Не удалось сохранить изображение в файл %1: тип файла "
                                   "задаётся расширением .png или .svg")
                        .arg(name));
  SaveImage(name);
}
