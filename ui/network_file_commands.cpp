// "Открыть сеть…" and "Сохранить сеть…": the network tables and the parameter fields
// in a network file (model/network_file.h).
#include <QFileInfo>
#include <QSaveFile>

#include "app/mfUnit.h"
#include "model/network_file_load.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/file_dialog.h"
#include "platform/question_box.h"
#include "ui/network_store.h"
#include "ui/tables_view.h"

namespace {

const QString kFilters = QStringLiteral("Сеть Velmarin (*.json);;Все файлы (*)");
const QString kDiscardQuestion =
    QStringLiteral("Несохранённые изменения таблиц будут потеряны. Открыть сеть?");

}  // namespace

// The tables as stored and the parameter fields as the read transfer converts them.
NetworkFile TForm1::CurrentNetworkFile() {
  NetworkFile file;
  NetworkParameters& p = file.parameters;
  ConvertParameterFields(p.start, p.end, p.trials, p.intervals, p.restoration_intensity);
  p.restoration = CheckBox1->Checked();
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) file.connectivity[r][c] = connectivity[r][c];
  for (int i = 0; i < kNodeCount; ++i) file.node_intensities[i] = node_rates[i];
  file.link_intensity = link_rate;
  p.seed = set_seed;
  p.element_choice = element_choice;
  file.repair = repair_intensities;
  return file;
}

// The tables as one undo step; the topology check box shows a built-in matrix.
void TForm1::ApplyNetworkFile(const NetworkFile& file) {
  NetworkTables after;
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) after.connectivity[r][c] = file.connectivity[r][c];
  for (int i = 0; i < kNodeCount; ++i) after.node_rates[i] = file.node_intensities[i];
  after.link_rate = file.link_intensity;
  after.repair = file.repair;
  after.repair.all = repair_intensities.all;  // a field, not part of the file
  StoreNetworkTables(after, network_file_name.isEmpty()
                                ? QStringLiteral("открытие сети")
                                : QStringLiteral("открытие сети «%1»").arg(network_file_name));
  if (TabSheet2->isVisible()) TabSheet2Show(TabSheet2);  // texts typed there are replaced
  ShowTopologyOf(after.connectivity);

  const NetworkParameters& p = file.parameters;
  edit_jstart->setText(IntToStr(p.start));
  edit_jend->setText(IntToStr(p.end));
  edit_ntests->setText(IntToStr(p.trials));
  edit_nbars->setText(IntToStr(p.intervals));
  edit_repair_speed->setText(FloatToStr(p.restoration_intensity));
  CheckBox1->setChecked(p.restoration);
  if (p.seed) SetSeed(p.seed);
  SetElementChoice(p.element_choice);
}

// Typed texts not yet stored would be replaced: the user is asked first.
void TForm1::action_open_networkClick(TObject*) {
  if (tables_view->HasUnstoredEdits() && !AskYesNo(this, kDiscardQuestion)) return;
  const QString path =
      AskFileToOpen(this, QStringLiteral("Открыть сеть"), kFilters, network_file_name);
  if (path.isEmpty()) return;
  OpenNetwork(path);
}

void TForm1::OpenNetwork(const QString& path) {
  NetworkFile file;
  LoadNetworkFile(path, NetworkFileLimits{kMaxTrials, kMaxBars - 1}, file);
  network_file_name = QFileInfo(path).fileName();
  ApplyNetworkFile(file);
}

// Written to a temporary file that replaces the old one only when complete.
void TForm1::action_save_networkClick(TObject*) {
  const QByteArray bytes = WriteNetworkFile(CurrentNetworkFile());
  const QString path =
      AskFileToSave(this, QStringLiteral("Сохранить сеть"), kFilters,
                    network_file_name.isEmpty() ? QStringLiteral("сеть.json") : network_file_name);
  if (path.isEmpty()) return;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw Exception(QStringLiteral("Не удалось сохранить сеть в файл \"%1\": %2")
                        .arg(path, file.errorString()));
  network_file_name = QFileInfo(path).fileName();
}
