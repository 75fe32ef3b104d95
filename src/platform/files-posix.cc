// File operations on POSIX.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/companion_names.h"

namespace {

// As many links as the kernel itself follows in one name.
constexpr int kMaxLinks = 40;

std::string Reason() { return strerror(errno); }

std::string DirectoryOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

std::string BaseOf(const std::string& name) {
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string Join(const std::string& directory, const std::string& entry) {
  return directory.back() == '/' ? directory + entry : directory + "/" + entry;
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

// Makes a rename in `directory` last through a power cut.
void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// Gives the temporary file the old file's owner, group and permission bits. An
// owner the user may not give is left as it is; the mode is set all the same.
bool TakeOverOwnerAndMode(int fd, const std::string& target) {
  struct stat st;
  if (stat(target.c_str(), &st) != 0) return fchmod(fd, NewFileMode()) == 0;
  // A user who may not give the owner may still give a group of their own.
  if (fchown(fd, st.st_uid, st.st_gid) != 0 &&
      fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
    // Neither is allowed: the file becomes the user's, with the old mode.
  }
  // After the owner: changing it clears the set-user-ID and set-group-ID bits.
  return fchmod(fd, st.st_mode & 07777) == 0;
}

}  // namespace

bool ReadWholeFile(const std::string& name, std::string* bytes) {
  // Not blocking, so that a FIFO in the document's place cannot hold the run.
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // One buffer of the whole size, not one after another as the bytes come in.
  if (ok) bytes->reserve(bytes->size() + static_cast<size_t>(st.st_size) + kReadRoom);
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

uint64_t RegularFileSize(const std::string& name) {
  struct stat st;
  if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool FileExists(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0;
}

bool ResolveLinks(const std::string& name, std::string* target, std::string* err) {
  std::string current = name;
  for (int i = 0; i <= kMaxLinks; ++i) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = current;
      return true;
    }
    char to[PATH_MAX];
    const ssize_t n = readlink(current.c_str(), to, sizeof to);
    if (n < 0 || n == sizeof to) {
      *err = n < 0 ? Reason() : strerror(ENAMETOOLONG);
      return false;
    }
    // A relative target is read from the link's own folder.
    const std::string next(to, static_cast<size_t>(n));
    const bool relative = next[0] != '/' && current.find('/') != std::string::npos;
    current = relative ? Join(DirectoryOf(current), next) : next;
  }
  *err = strerror(ELOOP);
  return false;
}

bool CheckCanSave(const std::string& name, std::string* err) {
  std::string target;
  if (!ResolveLinks(name, &target, err)) return false;
  if (BaseOf(target).empty()) {
    *err = "it is not the name of a file";
    return false;
  }
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      *err = "it is not a regular file";
      return false;
    }
    if (access(target.c_str(), W_OK) != 0) {
      *err = "it may not be written (" + Reason() + ")";
      return false;
    }
  } else if (errno != ENOENT) {
    *err = Reason();
    return false;
  }
  const std::string directory = DirectoryOf(target);
  if (stat(directory.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    *err = "its folder '" + directory + "' does not exist";
    return false;
  }
  if (access(directory.c_str(), W_OK | X_OK) != 0) {
    *err = "its folder '" + directory + "' may not be written (" + Reason() + ")";
    return false;
  }
  return true;
}

bool ReplaceFileContents(const std::string& name, const std::string& bytes,
                         std::string* err) {
  std::string target;
  if (!ResolveLinks(name, &target, err)) return false;
  // A rename would replace a file the organiser made read-only; writing in
  // place would fail, so the save fails as that would.
  if (access(target.c_str(), F_OK) == 0 && access(target.c_str(), W_OK) != 0) {
    *err = strerror(EACCES);
    return false;
  }
  const std::string directory = DirectoryOf(target);
  std::string temporary = Join(directory, TemporaryPrefix(BaseOf(target))) +
                          std::string(kTemporaryRandomLength, 'X');
  const int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    *err = Reason();
    return false;
  }
  bool ok = TakeOverOwnerAndMode(fd, target) && WriteAll(fd, bytes) && fsync(fd) == 0;
  if (!ok) *err = Reason();
  if (close(fd) != 0 && ok) {
    ok = false;
    *err = Reason();
  }
  if (ok && rename(temporary.c_str(), target.c_str()) != 0) {
    ok = false;
    *err = Reason();
  }
  if (!ok) {
    unlink(temporary.c_str());
    return false;
  }
  SyncDirectory(directory);
  return true;
}

bool KeepUnderName(const std::string& name, const std::string& kept, bool* taken,
                   std::string* err) {
  *taken = false;
  // The bytes of the file the links lead to: a link to the link would show the
  // new file once the save replaces the target.
  std::string target;
  if (!ResolveLinks(name, &target, err)) return false;
  // A second link keeps the old bytes without reading them, and the save then
  // only replaces the name, never those bytes.
  if (link(target.c_str(), kept.c_str()) == 0) return true;
  if (errno == EEXIST) {
    *taken = true;
    return false;
  }
  return CopyToNewFile(target, kept, taken, err);
}

bool CopyToNewFile(const std::string& name, const std::string& copy, bool* taken,
                   std::string* err) {
  *taken = false;
  std::string bytes;
  if (!ReadWholeFile(name, &bytes)) {
    *err = Reason();
    return false;
  }
  const int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    *taken = errno == EEXIST;
    *err = Reason();
    return false;
  }
  bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  if (!ok) *err = Reason();
  if (close(fd) != 0 && ok) {
    ok = false;
    *err = Reason();
  }
  if (!ok) unlink(copy.c_str());
  return ok;
}

bool LockDocument(const std::string& name, DocumentLock* lock, bool* held_elsewhere,
                  std::string* err) {
  *held_elsewhere = false;
  std::string target;
  if (!ResolveLinks(name, &target, err)) return false;
  // A file of its own: the document itself is replaced by a rename, and a lock
  // on it would stay with the old file.
  const std::string file = Join(DirectoryOf(target), LockFileName(BaseOf(target)));
  for (int attempt = 0; attempt < 10; ++attempt) {
    const int fd = open(file.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
      *err = "its lock file '" + file + "' could not be made (" + Reason() + ")";
      return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      *held_elsewhere = errno == EWOULDBLOCK;
      if (!*held_elsewhere) *err = Reason();
      close(fd);
      return false;
    }
    // The run before may have removed the file between our open and our lock:
    // a lock on a removed file holds nobody off, so take the one there now.
    struct stat held, there;
    if (fstat(fd, &held) == 0 && stat(file.c_str(), &there) == 0 &&
        held.st_dev == there.st_dev && held.st_ino == there.st_ino) {
      lock->handle = fd;
      lock->file = file;
      return true;
    }
    close(fd);
  }
  *held_elsewhere = true;
  return false;
}

void UnlockDocument(DocumentLock* lock) {
  if (lock->handle < 0) return;
  // Removed while still held, so that no other run takes a lock on it.
  unlink(lock->file.c_str());
  close(static_cast<int>(lock->handle));
  lock->handle = -1;
}

int RemoveLeftoverTemporaries(const std::string& name) {
  std::string target, err;
  if (!ResolveLinks(name, &target, &err)) return 0;
  const std::string directory = DirectoryOf(target);
  const std::string base = BaseOf(target);
  DIR* folder = opendir(directory.c_str());
  if (!folder) return 0;
  int removed = 0;
  while (const dirent* entry = readdir(folder)) {
    if (!IsTemporaryOf(base, entry->d_name)) continue;
    const std::string path = Join(directory, entry->d_name);
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(path.c_str()) == 0) {
      ++removed;
    }
  }
  closedir(folder);
  return removed;
}
