// "Открыть сеть…" and "Сохранить сеть…": the network tables and the parameter fields
// in a network file (model/network_file.h).
#include <QFile>
#include <QSaveFile>

#include "app/mfUnit.h"
#include "model/network_events.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/file_dialog.h"

namespace {

const QString kFilters = QStringLiteral("Сеть Velmarin (*.json);;Все файлы (*)");

[[noreturn]] void FailOpen(const QString& path, const QString& problem) {
  throw Exception(QStringLiteral("Не удалось открыть сеть из файла \"%1\": %2").arg(path, problem));
}

QByteArray ReadLimited(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) FailOpen(path, file.errorString());
  if (file.size() > kMaxNetworkFileBytes)
    FailOpen(path, QStringLiteral("файл больше %1 байт").arg(kMaxNetworkFileBytes));
  const QByteArray bytes = file.read(kMaxNetworkFileBytes + 1);  // a device may lie about its size
  if (file.error() != QFileDevice::NoError) FailOpen(path, file.errorString());
  return bytes;
}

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
  file.repair = repair_intensities;
  return file;
}

void TForm1::ApplyNetworkFile(const NetworkFile& file) {
  for (int r = 0; r < kNodeCount; ++r)
    for (int c = 0; c < kNodeCount; ++c) connectivity[r][c] = file.connectivity[r][c];
  for (int i = 0; i < kNodeCount; ++i) node_rates[i] = file.node_intensities[i];
  link_rate = file.link_intensity;
  const double repair_all = repair_intensities.all;  // a field, not part of the file
  repair_intensities = file.repair;
  repair_intensities.all = repair_all;
  NotifyNetworkChanged();
  if (TabSheet2->isVisible()) TabSheet2Show(TabSheet2);  // texts typed there are replaced

  const NetworkParameters& p = file.parameters;
  edit_jstart->setText(IntToStr(p.start));
  edit_jend->setText(IntToStr(p.end));
  edit_ntests->setText(IntToStr(p.trials));
  edit_nbars->setText(IntToStr(p.intervals));
  edit_repair_speed->setText(FloatToStr(p.restoration_intensity));
  CheckBox1->setChecked(p.restoration);
}

void TForm1::action_open_networkClick(TObject*) {
  const QString path = AskFileToOpen(this, QStringLiteral("Открыть сеть"), kFilters);
  if (path.isEmpty()) return;
  NetworkFile file;
  const QString problem =
      ReadNetworkFile(ReadLimited(path), NetworkFileLimits{kMaxTrials, kMaxBars - 1}, file);
  if (!problem.isEmpty()) FailOpen(path, problem);
  ApplyNetworkFile(file);
}

// Written to a temporary file that replaces the old one only when complete.
void TForm1::action_save_networkClick(TObject*) {
  const QByteArray bytes = WriteNetworkFile(CurrentNetworkFile());
  const QString path = AskFileToSave(this, QStringLiteral("Сохранить сеть"), kFilters);
  if (path.isEmpty()) return;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw Exception(QStringLiteral("Не удалось сохранить сеть в файл \"%1\": %2")
                        .arg(path, file.errorString()));
}
