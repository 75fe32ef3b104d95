// File operations on POSIX.
#include "platform/files.h"

#include <acl/libacl.h>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/companion_names.h"

namespace {

// As many links as the kernel itself follows in one name.
constexpr int kMaxLinks = 40;
// Why a folder, FIFO or device is not read as a file.
constexpr char kNotRegular[] = "not a regular file";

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

// The read, write and execute bits of one ACL entry.
mode_t BitsOf(acl_entry_t entry) {
  acl_permset_t permissions;
  if (acl_get_permset(entry, &permissions) != 0) return 0;
  return (acl_get_perm(permissions, ACL_READ) == 1 ? 04 : 0) |
         (acl_get_perm(permissions, ACL_WRITE) == 1 ? 02 : 0) |
         (acl_get_perm(permissions, ACL_EXECUTE) == 1 ? 01 : 0);
}

// The permission bits the access ACL `acl` gives the file's group, as the
// group's own entry and the mask allow them together.
mode_t GroupBitsOf(acl_t acl) {
  mode_t group = 07, mask = 07;
  acl_entry_t entry;
  for (int which = ACL_FIRST_ENTRY; acl_get_entry(acl, which, &entry) == 1;
       which = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    if (acl_get_tag_type(entry, &tag) != 0) continue;
    if (tag == ACL_GROUP_OBJ) group = BitsOf(entry);
    if (tag == ACL_MASK) mask = BitsOf(entry);
  }
  return (group & mask) << 3;
}

// Gives the file `fd` the permission bits `mode` and the access ACL of `from`,
// where it has one beyond its bits. With an ACL, the group bits of st_mode are
// its mask, wider than the group's own entry: the bits set first give the group
// only its own, so that a new file whose ACL cannot be set widens nothing.
bool TakeOverModeAndAcl(int fd, const std::string& from, mode_t mode) {
  acl_t acl = acl_get_file(from.c_str(), ACL_TYPE_ACCESS);
  mode_t plain;
  const bool extended = acl && acl_equiv_mode(acl, &plain) == 1;
  if (extended) mode = (mode & ~S_IRWXG) | GroupBitsOf(acl);
  const bool ok = fchmod(fd, mode) == 0;
  if (ok && extended) acl_set_fd(fd, acl);
  if (acl) acl_free(acl);
  return ok;
}

// Copies the extended attributes of `from` that may be set onto the file `fd`;
// the ACL's own attributes went with the ACL. One that may not be set is left.
void TakeOverExtendedAttributes(int fd, const std::string& from) {
  const ssize_t size = listxattr(from.c_str(), nullptr, 0);
  if (size <= 0) return;
  std::string names(static_cast<size_t>(size), '\0');
  const ssize_t got = listxattr(from.c_str(), &names[0], names.size());
  for (size_t at = 0; got > 0 && at < static_cast<size_t>(got); at += strlen(&names[at]) + 1) {
    const char* name = &names[at];
    if (strncmp(name, "system.posix_acl_", 17) == 0) continue;
    const ssize_t length = getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) continue;
    std::string value(static_cast<size_t>(length), '\0');
    const ssize_t read = getxattr(from.c_str(), name, &value[0], value.size());
    if (read >= 0) fsetxattr(fd, name, value.data(), static_cast<size_t>(read), 0);
  }
}

// Gives the temporary file the old file's owner, group, permission bits, ACL and
// extended attributes. An owner the user may not give is left as it is; the
// rest is set all the same.
bool TakeOverOwnerAndMode(int fd, const std::string& target) {
  struct stat st;
  if (stat(target.c_str(), &st) != 0) return fchmod(fd, NewFileMode()) == 0;
  // A user who may not give the owner may still give a group of their own.
  if (fchown(fd, st.st_uid, st.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
    // Neither is allowed: the file becomes the user's, with the old mode.
  }
  // After the owner: changing it clears the set-user-ID and set-group-ID bits.
  if (!TakeOverModeAndAcl(fd, target, st.st_mode & 07777)) return false;
  TakeOverExtendedAttributes(fd, target);
  return true;
}

// Returns true when `folder` is the folder of this process's own open files,
// /proc/self/fd (which /dev/fd and /dev/stdout lead to).
bool IsOwnOpenFiles(const struct stat& folder) {
  struct stat own;
  return stat("/proc/self/fd", &own) == 0 && own.st_dev == folder.st_dev &&
         own.st_ino == folder.st_ino;
}

// Returns true when a link of the owner `link_owner` in `folder` may be
// followed: not in a sticky folder that others may write (/tmp), unless it is
// the follower's own link or the folder owner's, as the kernel's
// protected_symlinks rule has it.
bool MayFollow(uid_t link_owner, const struct stat& folder) {
  const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
  return !shared || link_owner == geteuid() || link_owner == folder.st_uid;
}

// Follows `name` as ResolveLinks does. A link among the process's own open
// files ends the walk there, with its number in *own_file; otherwise that is -1.
bool WalkLinks(const std::string& name, std::string* target, int* own_file, std::string* err) {
  *own_file = -1;
  std::string current = name;
  for (int i = 0; i <= kMaxLinks; ++i) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = current;
      return true;
    }
    const std::string directory = DirectoryOf(current);
    struct stat folder;
    if (stat(directory.c_str(), &folder) == 0) {
      if (IsOwnOpenFiles(folder)) {
        // Opened again by name, a file open for appending would be written
        // from its start: the caller writes into the open file itself.
        const std::string number = BaseOf(current);
        char* end = nullptr;
        const long file = strtol(number.c_str(), &end, 10);
        if (!number.empty() && *end == '\0' && file >= 0 && file <= INT_MAX) {
          *own_file = static_cast<int>(file);
          *target = current;
          return true;
        }
      }
      if (!MayFollow(st.st_uid, folder)) {
        *err = "'" + current + "' is another user's link in the shared folder '" + directory +
               "', which is not followed";
        return false;
      }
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
    current = relative ? Join(directory, next) : next;
  }
  *err = strerror(ELOOP);
  return false;
}

// Returns true when the user may replace the file `st` in the folder `folder`:
// in a sticky folder only its owner, the folder's owner or root may, as the
// kernel has it.
bool MayReplaceIn(const struct stat& st, const struct stat& folder) {
  const uid_t user = geteuid();
  return !(folder.st_mode & S_ISVTX) || user == 0 || st.st_uid == user || folder.st_uid == user;
}

// What a file beside the document gives each of those the document names: the
// document's own read and write (its sheet), or read and write to those who may
// write the document and nothing to the rest (its lock). Execute never.
enum class Carried { kReadAndWrite, kToWriters };

mode_t Carry(mode_t bits, Carried carried) {
  if (carried == Carried::kReadAndWrite) return bits & 06;
  return (bits & 02) ? 06 : 0;
}

// One entry of an access ACL: whom it names and what it lets them do, as the
// mask leaves it.
struct AccessEntry {
  acl_tag_t tag;
  id_t id;
  mode_t bits;
};

// The access ACL of `name` (`st`), or the one its bits make where it has none.
std::vector<AccessEntry> AccessOf(const std::string& name, const struct stat& st) {
  acl_t acl = acl_get_file(name.c_str(), ACL_TYPE_ACCESS);
  if (!acl) acl = acl_from_mode(st.st_mode);
  std::vector<AccessEntry> entries;
  mode_t mask = 07;
  acl_entry_t entry;
  for (int which = ACL_FIRST_ENTRY; acl && acl_get_entry(acl, which, &entry) == 1;
       which = ACL_NEXT_ENTRY) {
    acl_tag_t tag;
    if (acl_get_tag_type(entry, &tag) != 0) continue;
    if (tag == ACL_MASK) {
      mask = BitsOf(entry);
      continue;
    }
    id_t id = static_cast<id_t>(-1);
    if (tag == ACL_USER || tag == ACL_GROUP) {
      void* qualifier = acl_get_qualifier(entry);
      if (!qualifier) continue;
      id = tag == ACL_USER ? *static_cast<uid_t*>(qualifier) : *static_cast<gid_t*>(qualifier);
      acl_free(qualifier);
    }
    entries.push_back({tag, id, BitsOf(entry)});
  }
  if (acl) acl_free(acl);
  for (AccessEntry& e : entries) {
    if (e.tag == ACL_USER || e.tag == ACL_GROUP || e.tag == ACL_GROUP_OBJ) e.bits &= mask;
  }
  return entries;
}

// The permission bits of a new file beside `from` (`st`), made by its owner for
// the group of `from`: the group's and the others' as `carried` gives them.
mode_t PlainBitsBeside(const struct stat& st, Carried carried) {
  return S_IRUSR | S_IWUSR | Carry((st.st_mode >> 3) & 07, carried) << 3 |
         Carry(st.st_mode & 07, carried);
}

// Gives the open file `fd` the access that `from` gives, carried as `carried`:
// the owner of `fd` reads and writes it; the owner and group of `from`, when
// they are not those of `fd`, and every user and group its ACL names get an
// entry of their own; the others what `from` gives them. Where no ACL can be
// set the bits stand alone, narrower, never wider. Returns false when `from`
// cannot be read or the bits cannot be set.
bool GiveAccessOf(int fd, const std::string& from, Carried carried) {
  struct stat source, own;
  if (stat(from.c_str(), &source) != 0 || fstat(fd, &own) != 0) return false;
  mode_t owner = 06, group = 0, other = 0;
  std::vector<AccessEntry> named;
  // One entry for each user or group, what all of theirs give it together.
  const auto name = [&](acl_tag_t tag, id_t id, mode_t bits) {
    if (!bits) return;
    for (AccessEntry& e : named) {
      if (e.tag == tag && e.id == id) {
        e.bits |= bits;
        return;
      }
    }
    named.push_back({tag, id, bits});
  };
  for (const AccessEntry& e : AccessOf(from, source)) {
    const mode_t bits = Carry(e.bits, carried);
    switch (e.tag) {
      case ACL_USER_OBJ:
        if (source.st_uid != own.st_uid) name(ACL_USER, source.st_uid, bits);
        break;
      case ACL_USER:
        if (e.id != own.st_uid) name(ACL_USER, e.id, bits);
        break;
      case ACL_GROUP_OBJ:
        if (source.st_gid == own.st_gid) {
          group = bits;
        } else {
          name(ACL_GROUP, source.st_gid, bits);
        }
        break;
      case ACL_GROUP:
        name(ACL_GROUP, e.id, bits);
        break;
      case ACL_OTHER:
        other = bits;
        break;
      default:
        break;
    }
  }
  // The bits first, the group's own entry in them rather than the mask: a file
  // whose ACL cannot be set is left narrower, never wider.
  if (fchmod(fd, owner << 6 | group << 3 | other) != 0) return false;
  // Set even with no entry named, to replace what a default ACL of the folder gave.
  acl_t acl = acl_init(static_cast<int>(named.size()) + 4);
  if (!acl) return true;
  bool built = true;
  const auto add = [&](acl_tag_t tag, id_t id, mode_t bits) {
    acl_entry_t entry;
    acl_permset_t permissions;
    if (acl_create_entry(&acl, &entry) != 0 || acl_set_tag_type(entry, tag) != 0 ||
        acl_get_permset(entry, &permissions) != 0 || acl_clear_perms(permissions) != 0) {
      built = false;
      return;
    }
    if (bits & 04) acl_add_perm(permissions, ACL_READ);
    if (bits & 02) acl_add_perm(permissions, ACL_WRITE);
    if (tag == ACL_USER || tag == ACL_GROUP) {
      if (acl_set_qualifier(entry, &id) != 0) built = false;
    }
    if (acl_set_permset(entry, permissions) != 0) built = false;
  };
  add(ACL_USER_OBJ, 0, owner);
  add(ACL_GROUP_OBJ, 0, group);
  add(ACL_OTHER, 0, other);
  for (const AccessEntry& e : named) add(e.tag, e.id, e.bits);
  if (built && !named.empty()) built = acl_calc_mask(&acl) == 0;
  if (built && acl_valid(acl) == 0) acl_set_fd(fd, acl);
  acl_free(acl);
  return true;
}

// Gives the new file `fd` beside the document `document` the document's owner
// and group, where the user may give them, and the access `carried` from it.
bool TakeOverAccessOf(int fd, const std::string& document, Carried carried, bool owner_too) {
  struct stat st;
  if (stat(document.c_str(), &st) != 0) return false;
  if (!(owner_too && fchown(fd, st.st_uid, st.st_gid) == 0) &&
      fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
    // Not a group of the user's: the file keeps the user's own.
  }
  return GiveAccessOf(fd, document, carried);
}

}  // namespace

bool ReadWholeFile(const std::string& name, std::string* bytes, uint64_t most, std::string* err) {
  std::string ignored;
  if (!err) err = &ignored;
  // Not blocking, so that a FIFO in the document's place cannot hold the run.
  const int fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    *err = Reason();
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (!ok) *err = Reason();
  if (ok && !S_ISREG(st.st_mode)) {
    *err = kNotRegular;
    ok = false;
  }
  if (ok && static_cast<uint64_t>(st.st_size) > most) {
    close(fd);
    errno = EFBIG;
    *err = Reason();
    return false;
  }
  // One buffer of the whole size, not one after another as the bytes come in.
  if (ok) bytes->reserve(bytes->size() + static_cast<size_t>(st.st_size) + kReadRoom);
  char buffer[65536];
  // The size was looked at before: a file growing since then stops at one byte past.
  uint64_t left = most + 1;
  while (ok) {
    const size_t want = left < sizeof buffer ? static_cast<size_t>(left) : sizeof buffer;
    const ssize_t n = read(fd, buffer, want);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      if (!ok) *err = Reason();
      break;
    }
    bytes->append(buffer, static_cast<size_t>(n));
    left -= static_cast<uint64_t>(n);
    if (left == 0) {
      ok = false;
      errno = EFBIG;
      *err = Reason();
    }
  }
  close(fd);
  return ok;
}

bool IsNonEmptyFile(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

bool IsOwnNonEmptyFile(const std::string& name) {
  // Never through a link: another user's link in /tmp may lead to any file of
  // the user's own.
  struct stat st;
  return lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
         st.st_uid == geteuid();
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

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

const std::string* InputAtOutput(const std::string& output,
                                 const std::vector<std::string>& inputs) {
  struct stat out;
  const bool there = NamesStandardOutput(output) ? fstat(STDOUT_FILENO, &out) == 0
                                                 : stat(output.c_str(), &out) == 0;
  for (const std::string& input : inputs) {
    if (input.empty()) continue;
    if (input == output) return &input;
    struct stat in;
    // Only a regular file is written over; a device or FIFO takes what comes.
    if (there && S_ISREG(out.st_mode) && stat(input.c_str(), &in) == 0 && in.st_dev == out.st_dev &&
        in.st_ino == out.st_ino) {
      return &input;
    }
  }
  return nullptr;
}

bool ResolveLinks(const std::string& name, std::string* target, std::string* err) {
  int own_file;
  return WalkLinks(name, target, &own_file, err);
}

bool CheckCanSave(const std::string& name, std::string* err) {
  std::string target;
  int own_file;
  if (!WalkLinks(name, &target, &own_file, err)) return false;
  if (BaseOf(target).empty()) {
    *err = "it is not the name of a file";
    return false;
  }
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists) {
    if (!S_ISREG(st.st_mode) || own_file >= 0) {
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
  struct stat folder;
  if (stat(directory.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    *err = "its folder '" + directory + "' does not exist";
    return false;
  }
  if (access(directory.c_str(), W_OK | X_OK) != 0) {
    *err = "its folder '" + directory + "' may not be written (" + Reason() + ")";
    return false;
  }
  if (exists && !MayReplaceIn(st, folder)) {
    *err = "it is another user's file in the shared folder '" + directory +
           "', where only its owner may replace it";
    return false;
  }
  return true;
}

namespace {

// Replaces the file `name` leads to as ReplaceFileContents does; the new file
// takes the access of `access_of` (see ReplaceFileBeside) when it is not null,
// otherwise that of the file it replaces.
bool ReplaceFile(const std::string& name, const std::string& bytes, const std::string* access_of,
                 std::string* err) {
  std::string target;
  if (!ResolveLinks(name, &target, err)) return false;
  // Never a regular file renamed over a FIFO or a device (as root, /dev/null).
  struct stat st;
  const bool exists = stat(target.c_str(), &st) == 0;
  if (exists && !S_ISREG(st.st_mode)) {
    *err = "it is not a regular file";
    return false;
  }
  // A rename would replace a file the organiser made read-only; writing in
  // place would fail, so the save fails as that would.
  if (exists && access(target.c_str(), W_OK) != 0) {
    *err = strerror(EACCES);
    return false;
  }
  const std::string directory = DirectoryOf(target);
  std::string temporary =
      Join(directory, TemporaryPrefix(BaseOf(target))) + std::string(kTemporaryRandomLength, 'X');
  const int fd = mkstemp(&temporary[0]);
  if (fd < 0) {
    *err = Reason();
    return false;
  }
  // Held while it is written, so that the start of a run, clearing what killed
  // writes left, leaves it be; a killed writer's hold ends with it.
  flock(fd, LOCK_EX | LOCK_NB);
  const bool given = access_of ? TakeOverAccessOf(fd, *access_of, Carried::kReadAndWrite, true)
                               : TakeOverOwnerAndMode(fd, target);
  bool ok = given && WriteAll(fd, bytes) && fsync(fd) == 0;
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

}  // namespace

bool ReplaceFileContents(const std::string& name, const std::string& bytes, std::string* err) {
  return ReplaceFile(name, bytes, nullptr, err);
}

bool ReplaceFileBeside(const std::string& name, const std::string& bytes,
                       const std::string& document, std::string* err) {
  return ReplaceFile(name, bytes, &document, err);
}

// Returns the open file of this process that the output `name` names ("-" is
// standard output), or -1 for a file to open by its name.
int OwnOutputFile(const std::string& name) {
  if (name == "-") return STDOUT_FILENO;
  std::string target, err;
  int own_file = -1;
  WalkLinks(name, &target, &own_file, &err);
  return own_file;
}

bool WriteOutputFile(const std::string& name, const std::string& bytes, const std::string& document,
                     std::string* err) {
  int fd = STDOUT_FILENO;
  std::string target;
  if (name != "-" && !WalkLinks(name, &target, &fd, err)) return false;
  const bool own = fd >= 0;
  if (!own) {
    struct stat st;
    if (stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode) || S_ISDIR(st.st_mode)) {
      return ReplaceFileBeside(name, bytes, document, err);
    }
    // A FIFO or device takes the bytes as they come; renaming over it would
    // put a regular file in its place.
    fd = open(target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      *err = Reason();
      return false;
    }
  }
  if (fd == STDOUT_FILENO) fflush(stdout);
  bool ok = WriteAll(fd, bytes);
  if (!ok) *err = Reason();
  if (!own && close(fd) != 0 && ok) {
    ok = false;
    *err = Reason();
  }
  return ok;
}

bool NamesStandardOutput(const std::string& name) { return OwnOutputFile(name) == STDOUT_FILENO; }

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

bool WriteNewFile(const std::string& name, const std::string& bytes, bool* taken,
                  std::string* err) {
  *taken = false;
  const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
  if (!ok) unlink(name.c_str());
  return ok;
}

bool CopyToNewFile(const std::string& name, const std::string& copy, bool* taken,
                   std::string* err) {
  *taken = false;
  std::string bytes;
  if (!ReadWholeFile(name, &bytes, kLargestFileRead, err)) return false;
  return WriteNewFile(copy, bytes, taken, err);
}

bool RemoveFile(const std::string& name) { return unlink(name.c_str()) == 0; }

bool LockDocument(const std::string& name, DocumentLock* lock, bool* held_elsewhere,
                  std::string* err) {
  *held_elsewhere = false;
  std::string target;
  if (!ResolveLinks(name, &target, err)) return false;
  // A file of its own: the document itself is replaced by a rename, and a lock
  // on it would stay with the old file.
  const std::string directory = DirectoryOf(target);
  const std::string file = Join(directory, LockFileName(BaseOf(target)));
  // Who may take the lock: those who may write the document, or with no
  // document yet, its folder; a user who may only read it must not lock its
  // owner out, so the lock is opened for writing.
  struct stat st;
  std::string writers = target;
  bool known = stat(target.c_str(), &st) == 0;
  if (!known) {
    writers = directory;
    known = stat(directory.c_str(), &st) == 0;
  }
  // Never waiting on a FIFO, never through a link; a file left by a run that
  // died is opened as it is, not created, which a sticky folder may refuse.
  const int flags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  for (int attempt = 0; attempt < 10; ++attempt) {
    int fd = open(file.c_str(), flags);
    if (fd < 0 && errno == ENOENT) {
      // Made with its bits at once, so that a run killed right after leaves a
      // lock the others may take.
      const mode_t mode = known ? PlainBitsBeside(st, Carried::kToWriters) : S_IRUSR | S_IWUSR;
      const mode_t mask = umask(0);
      fd = open(file.c_str(), flags | O_CREAT | O_EXCL, mode);
      const int code = errno;
      umask(mask);
      errno = code;
      if (fd < 0 && errno == EEXIST) continue;
    }
    struct stat held;
    if (fd < 0) {
      const int code = errno;
      *err = "its lock file '" + file + "' could not be made (" + strerror(code) + ")";
      const bool there = lstat(file.c_str(), &held) == 0;
      if (code == ELOOP) {
        *err = "its lock file '" + file + "' is a link; remove it";
      } else if (there && !S_ISREG(held.st_mode)) {
        *err = "its lock file '" + file + "' is not a regular file; remove it";
      } else if (code == EACCES && there && held.st_uid != geteuid()) {
        *err = "its lock file '" + file + "' is another user's (user ID " +
               std::to_string(held.st_uid) +
               ") and may not be opened; unless that user is editing the document, remove it";
      }
      return false;
    }
    if (fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
      close(fd);
      *err = "its lock file '" + file + "' is not a regular file; remove it";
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
    struct stat there;
    if (stat(file.c_str(), &there) == 0 && held.st_dev == there.st_dev &&
        held.st_ino == there.st_ino) {
      // Ours, new or left by a run of ours: only the document's writers may
      // open it, whatever bits an older run gave it.
      if (known && held.st_uid == geteuid()) {
        TakeOverAccessOf(fd, writers, Carried::kToWriters, false);
      }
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
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    // One still being written (a sheet rallyplan-sheet writes, under no lock
    // of the document) is held by its writer, and left.
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0) {
      close(fd);
      continue;
    }
    if (unlink(path.c_str()) == 0) ++removed;
    if (fd >= 0) close(fd);
  }
  closedir(folder);
  return removed;
}

namespace {

// Opens the file `name` leads to as an append writes it. Returns the file, or
// -1 with the reason in *err.
int OpenToAppend(const std::string& name, std::string* err) {
  std::string target;
  if (!ResolveLinks(name, &target, err)) return -1;
  const int fd = open(target.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) *err = Reason();
  return fd;
}

}  // namespace

bool CheckCanAppend(const std::string& name, std::string* err) {
  const int fd = OpenToAppend(name, err);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool AppendToFile(const std::string& name, const std::string& bytes, std::string* err) {
  const int fd = OpenToAppend(name, err);
  if (fd < 0) return false;
  struct stat st;
  bool ok = true;
  if (fstat(fd, &st) != 0) {
    ok = false;
    *err = Reason();
  } else if (!S_ISREG(st.st_mode)) {
    ok = false;
    *err = "it is not a regular file";
  } else if (!WriteAll(fd, bytes) || fdatasync(fd) != 0) {
    ok = false;
    *err = Reason();
    // Never a part of the bytes left behind: the file as it was.
    if (ftruncate(fd, st.st_size) == 0) fdatasync(fd);
  }
  if (close(fd) != 0 && ok) {
    ok = false;
    *err = Reason();
  }
  return ok;
}
