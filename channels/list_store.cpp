// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Telvane developers
#include "channels/list_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

namespace tv {

namespace {

FileError errorFor(const std::string& path, int err) { return FileError{path, std::strerror(err), err}; }

bool refusesNewFiles(const FileError& e) { return e.code == EACCES || e.code == EPERM || e.code == EROFS; }

// Makes each missing folder above path, for the user alone.
std::optional<FileError> makeFoldersAbove(const std::string& path) {
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return errorFor(folder, errno);
  }
  return std::nullopt;
}

// Creates a new file beside path under a name nobody else uses. Returns -1
// with errno set when the folder does not take a new file.
int createTemporary(const std::string& path, std::string& name) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = path + ".tmp.";
    for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    // O_EXCL: never reuse a file that is there; mode 0666 lets the umask decide.
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// errno is ECANCELED when stop turned true.
bool writeAll(int fd, std::string_view bytes, const std::atomic<bool>& stop) {
  constexpr std::size_t kChunk = 4 << 20;
  while (!bytes.empty()) {
    if (stop) {
      errno = ECANCELED;
      return false;
    }
    const ssize_t n = ::write(fd, bytes.data(), std::min(bytes.size(), kChunk));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;  // a write that makes no progress would loop forever
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the rename itself survive a power cut. The new content is already in
// place either way, so a failure here is not reported.
void syncFolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<FileError> replaceFile(const std::string& path, std::string_view bytes, const std::atomic<bool>& stop) {
  std::string temporary;
  const int fd = createTemporary(path, temporary);
  if (fd < 0) return errorFor(path, errno);

  bool done = writeAll(fd, bytes, stop);
  // The flush to disk is the slow part; a program that ends does not wait for it.
  if (done && stop) {
    done = false;
    errno = ECANCELED;
  }
  if (done) done = ::fsync(fd) == 0;
  int err = errno;
  if (::close(fd) != 0 && done) {
    done = false;
    err = errno;
  }
  // rename refuses to put a file over a folder (EISDIR), leaving the folder as it was.
  if (done && ::rename(temporary.c_str(), path.c_str()) != 0) {
    done = false;
    err = errno;
  }
  if (!done) {
    ::unlink(temporary.c_str());
    return errorFor(path, err);
  }
  syncFolderOf(path);
  return std::nullopt;
}

Stored storeList(const std::string& besideProgram, const std::string& inDataFolder, std::string_view bytes,
                 const std::atomic<bool>& stop) {
  Stored stored;
  std::optional<FileError> error = replaceFile(besideProgram, bytes, stop);
  if (!error) {
    stored.path = besideProgram;
    return stored;
  }
  stored.failures.push_back(std::move(*error));
  if (!refusesNewFiles(stored.failures.back()) || inDataFolder.empty()) return stored;
  error = makeFoldersAbove(inDataFolder);
  if (!error) error = replaceFile(inDataFolder, bytes, stop);
  if (error) {
    stored.failures.push_back(std::move(*error));
    return stored;
  }
  stored.path = inDataFolder;
  stored.inDataFolder = true;
  return stored;
}

FileRead readFile(const std::string& path) {
  FileRead result;
  // O_NONBLOCK: opening a pipe put in the file's place must not wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    result.error = errorFor(path, errno);
    return result;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    result.error = errorFor(path, errno);
  else if (S_ISDIR(st.st_mode))
    result.error = errorFor(path, EISDIR);
  else if (!S_ISREG(st.st_mode))
    result.error = FileError{path, "not a regular file", 0};
  if (result.error) {
    ::close(fd);
    return result;
  }
  result.bytes.reserve(static_cast<std::size_t>(st.st_size));
  char chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.error = errorFor(path, errno);
      result.bytes.clear();
      break;
    }
    if (n == 0) break;
    result.bytes.append(chunk, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return result;
}

}  // namespace tv
