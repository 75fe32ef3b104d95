// File operations on POSIX.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string Reason() { return strerror(errno); }

std::string DirectoryOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

// The mode a new file gets from the process's umask.
mode_t NewFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool ReadWholeFile(const std::string& name, std::string* bytes) {
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  char buffer[65536];
  while (ok) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    bytes->append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return ok;
}

bool IsNonEmptyFile(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool ReplaceFileContents(const std::string& name, const std::string& bytes,
                         std::string* err) {
  // A rename would replace a file the organiser made read-only; writing in
  // place would fail, so the save fails as that would.
  if (access(name.c_str(), F_OK) == 0 && access(name.c_str(), W_OK) != 0) {
    *err = strerror(EACCES);
    return false;
  }
  const std::string directory = DirectoryOf(name);
  const size_t slash = name.rfind('/');
  std::string temporary = directory + "/." +
                          (slash == std::string::npos ? name : name.substr(slash + 1)) +
                          ".XXXXXX";
  const int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    *err = Reason();
    return false;
  }
  struct stat st;
  const mode_t mode = stat(name.c_str(), &st) == 0 ? (st.st_mode & 07777) : NewFileMode();
  bool ok = fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && fsync(fd) == 0;
  if (!ok) *err = Reason();
  if (close(fd) != 0 && ok) {
    ok = false;
    *err = Reason();
  }
  if (ok && rename(temporary.c_str(), name.c_str()) != 0) {
    ok = false;
    *err = Reason();
  }
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  // Make the rename itself last through a power cut.
  const int dir_fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return true;
}

bool KeepUnderName(const std::string& name, const std::string& kept, bool* taken,
                   std::string* err) {
  *taken = false;
  // A second link keeps the old bytes without reading them, and the save then
  // only replaces the name, never those bytes.
  if (link(name.c_str(), kept.c_str()) == 0) return true;
  if (errno == EEXIST) {
    *taken = true;
    return false;
  }
  std::string bytes;
  if (!ReadWholeFile(name, &bytes)) {
    *err = Reason();
    return false;
  }
  const int fd = open(kept.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    *taken = errno == EEXIST;
    *err = Reason();
    return false;
  }
  const bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  if (!ok) *err = Reason();
  close(fd);
  if (!ok) unlink(kept.c_str());
  return ok;
}
