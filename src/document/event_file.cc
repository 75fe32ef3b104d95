// Loading and saving the event document.
#include "document/event_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "document/names.h"

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kIndent[] = "    ";
// The same line ends on every platform, so the file is too.
constexpr char kLineBreak[] = "\r\n";
constexpr char kKeptSuffix[] = ".unreadable";

// TinyXML takes every "<?xml..." for a declaration, a stylesheet instruction
// too. Before parsing, the "x" of such an instruction in front of the root is
// swapped for a byte no XML file may hold, so that it is read as an uninterpreted
// node; the byte is swapped back afterwards.
constexpr char kLowerXMark = '\x01';
constexpr char kUpperXMark = '\x02';

// The library's own texts for the failures it reports.
struct LibraryErrors : TiXmlBase {
  static const char* Text(int code) { return errorString[code]; }
};

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool ReadRegularFile(const std::string& name, std::string* bytes) {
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

// CR LF and a lone CR become LF, as TinyXML's own file loading does.
void NormaliseLineEnds(std::string* bytes) {
  size_t out = 0;
  for (size_t i = 0; i < bytes->size(); ++i) {
    char c = (*bytes)[i];
    if (c == '\r') {
      c = '\n';
      if (i + 1 < bytes->size() && (*bytes)[i + 1] == '\n') ++i;
    }
    (*bytes)[out++] = c;
  }
  bytes->resize(out);
}

bool IsXmlNamedInstruction(const std::string& b, size_t p) {
  return p + 5 < b.size() && b.compare(p, 2, "<?") == 0 &&
         (b[p + 2] == 'x' || b[p + 2] == 'X') && (b[p + 3] == 'm' || b[p + 3] == 'M') &&
         (b[p + 4] == 'l' || b[p + 4] == 'L') && !IsXmlSpace(b[p + 5]);
}

void MarkPrologInstructions(std::string* bytes, size_t p) {
  std::string& b = *bytes;
  for (;;) {
    while (p < b.size() && IsXmlSpace(b[p])) ++p;
    size_t end;
    if (b.compare(p, 4, "<!--") == 0) {
      end = b.find("-->", p + 4);
      if (end != std::string::npos) end += 2;
    } else if (b.compare(p, 2, "<?") == 0 || b.compare(p, 2, "<!") == 0) {
      if (IsXmlNamedInstruction(b, p)) b[p + 2] = b[p + 2] == 'x' ? kLowerXMark : kUpperXMark;
      end = b.find('>', p);
    } else {
      return;
    }
    if (end == std::string::npos) return;
    p = end + 1;
  }
}

void UnmarkPrologInstructions(TiXmlDocument* document) {
  for (TiXmlNode* node = document->FirstChild(); node; node = node->NextSibling()) {
    TiXmlUnknown* unknown = node->ToUnknown();
    if (!unknown) continue;
    std::string value = unknown->ValueStr();
    if (value.size() < 2 || value[0] != '?') continue;
    if (value[1] == kLowerXMark) value[1] = 'x';
    else if (value[1] == kUpperXMark) value[1] = 'X';
    else continue;
    unknown->SetValue(value);
  }
}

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

bool CopyExclusive(const std::string& from, const std::string& to, std::string* err) {
  std::string bytes;
  if (!ReadRegularFile(from, &bytes)) {
    *err = Reason();
    return false;
  }
  const int fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    *err = Reason();
    return false;
  }
  const bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
  if (!ok) *err = Reason();
  close(fd);
  if (!ok) unlink(to.c_str());
  return ok;
}

}  // namespace

bool LoadEventDocument(TiXmlDocument* document, bool* byte_order_mark,
                       std::string* err) {
  *byte_order_mark = false;
  std::string bytes;
  if (!ReadRegularFile(document->ValueStr(), &bytes)) {
    *err = LibraryErrors::Text(TiXmlBase::TIXML_ERROR_OPENING_FILE);
    return false;
  }
  *byte_order_mark = bytes.compare(0, 3, kByteOrderMark) == 0;
  NormaliseLineEnds(&bytes);
  MarkPrologInstructions(&bytes, *byte_order_mark ? 3 : 0);
  document->Parse(bytes.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  if (document->Error()) {
    *err = document->ErrorDesc();
    return false;
  }
  UnmarkPrologInstructions(document);
  return true;
}

void BeginNewDocument(TiXmlDocument* document) {
  document->Clear();
  document->LinkEndChild(new TiXmlDeclaration(kXmlVersion, "", ""));
  TiXmlUnknown* stylesheet = new TiXmlUnknown();
  stylesheet->SetValue(kStylesheetInstruction);
  document->LinkEndChild(stylesheet);
}

std::string WriteEventDocument(const TiXmlDocument& document, bool byte_order_mark) {
  TiXmlPrinter printer;
  printer.SetIndent(kIndent);
  printer.SetLineBreak(kLineBreak);
  document.Accept(&printer);
  std::string bytes = byte_order_mark ? kByteOrderMark : "";
  bytes += printer.Str();
  return bytes;
}

bool SaveEventDocument(const TiXmlDocument& document, bool byte_order_mark,
                       std::string* err) {
  const std::string& name = document.ValueStr();
  // A rename would replace a file the organiser made read-only; writing in
  // place would fail, so the save fails as that would.
  if (access(name.c_str(), F_OK) == 0 && access(name.c_str(), W_OK) != 0) {
    *err = strerror(EACCES);
    return false;
  }
  const std::string bytes = WriteEventDocument(document, byte_order_mark);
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

bool KeepUnreadableFile(const std::string& name, std::string* kept_name,
                        std::string* err) {
  kept_name->clear();
  struct stat st;
  if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
    return true;
  }
  for (int i = 1; i < 10000; ++i) {
    std::string candidate = name + kKeptSuffix;
    if (i > 1) candidate += "-" + std::to_string(i);
    // A second link keeps the old bytes without reading them, and the save then
    // only replaces the name, never those bytes.
    if (link(name.c_str(), candidate.c_str()) == 0) {
      *kept_name = candidate;
      return true;
    }
    if (errno == EEXIST) continue;
    if (CopyExclusive(name, candidate, err)) {
      *kept_name = candidate;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  *err = "too many kept copies";
  return false;
}
