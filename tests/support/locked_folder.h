// A save into a folder the saving user may not write: permissions are checked with the
// file system user id, so that root too meets such a folder.
#pragma once

#include <gtest/gtest.h>
#include <sys/fsuid.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <functional>

#include "tests/support/file_dialog_driver.h"

class AsOtherUser {
 public:
  AsOtherUser() : old_(setfsuid(geteuid() == 0 ? 65534 : geteuid())) {}
  ~AsOtherUser() { setfsuid(old_); }
  AsOtherUser(const AsOtherUser&) = delete;
  AsOtherUser& operator=(const AsOtherUser&) = delete;

 private:
  int old_;
};

// Makes `parent`/locked holding `file_name` with "old contents", runs `save` on that file
// as another user who may read the folder but not write it, and checks that the file is
// left as it was and alone. Returns what the save's dialogs showed.
inline FileDialogRun SaveIntoLockedFolder(
    const QString& parent, const QString& file_name,
    const std::function<FileDialogRun(const QString& path)>& save) {
  const QString folder = QDir(parent).filePath("locked");
  const QString path = QDir(folder).filePath(file_name);
  EXPECT_TRUE(QDir().mkdir(folder));
  {
    QFile old(path);
    EXPECT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
  }
  EXPECT_TRUE(QFile::setPermissions(parent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadOther | QFile::ExeOther));
  EXPECT_TRUE(QFile::setPermissions(
      folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
  FileDialogRun run;
  {
    AsOtherUser other;
    run = save(path);
  }
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile old(path);
  EXPECT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), "old contents");
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({file_name}));
  return run;
}
