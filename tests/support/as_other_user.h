// Permissions are checked with the file system user id, so that root too meets a
// folder it may not write while one of these lives.
#pragma once

#include <sys/fsuid.h>
#include <unistd.h>

class AsOtherUser {
 public:
  AsOtherUser() : old_(setfsuid(geteuid() == 0 ? 65534 : geteuid())) {}
  ~AsOtherUser() { setfsuid(old_); }
  AsOtherUser(const AsOtherUser&) = delete;
  AsOtherUser& operator=(const AsOtherUser&) = delete;

 private:
  int old_;
};
