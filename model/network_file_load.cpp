/*
 * Reads a network file from disk within the size limit and passes its bytes to ReadNetworkFile.
 * Failures to open, to read or to accept the content all leave through FailOpen, as one kind of
 * exception naming the path.
 */
#include "model/network_file_load.h"

#include <QFile>

#include "platform/errors.h"

namespace {

[[noreturn]] void FailOpen(const QString& path, const QString& problem) {
  throw Exception(QStringLiteral("Не удалось открыть сеть из файла \"%1\": %2").arg(path, problem));
}

QByteArray ReadLimited(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) FailOpen(path, file.errorString());
  if (file.size() > kMaxNetworkFileBytes)
    FailOpen(path, QStringLiteral("файл больше %1 байт").arg(kMaxNetworkFileBytes));
  // The extra byte lets ReadNetworkFile see that the limit is exceeded and refuse, instead of
  // parsing a cut-off document.
  const QByteArray bytes = file.read(kMaxNetworkFileBytes + 1);  // a device may lie about its size
  if (file.error() != QFileDevice::NoError) FailOpen(path, file.errorString());
  return bytes;
}

}  // namespace

void LoadNetworkFile(const QString& path, const NetworkFileLimits& limits, NetworkFile& out) {
  const QString problem = ReadNetworkFile(ReadLimited(path), limits, out);
  if (!problem.isEmpty()) FailOpen(path, problem);
}
