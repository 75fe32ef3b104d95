// Names of the temporary and lock files beside the event document.
#include "platform/companion_names.h"

#include <cstdint>
#include <cstdio>

namespace {

// The longest file name the file systems we run on take, in bytes.
constexpr size_t kNameMax = 255;
constexpr char kTemporaryMark[] = ".rallyplan-";
constexpr char kLockMark[] = ".rallyplan-lock";
constexpr char kRecoveryMark[] = ".recovered";
// Room for "." + stem + the longer of the two marks and the random part.
constexpr size_t kStemMax = kNameMax - 1 - (sizeof kTemporaryMark - 1) - kTemporaryRandomLength;
constexpr size_t kHashLength = 16;

std::string Hash(const std::string& text, size_t length) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  char hex[kHashLength + 1];
  snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(hex, length);
}

// The document's name, or for a name too long to take the marks, as much of it
// as fits and a hash of the whole, so that two long names still differ.
std::string Stem(const std::string& base, size_t stem_max = kStemMax) {
  if (base.size() <= stem_max) return base;
  size_t keep = stem_max - 1 - kHashLength;
  // Never cut a UTF-8 character in two.
  while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80) --keep;
  return base.substr(0, keep) + "~" + Hash(base, kHashLength);
}

bool IsLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

std::string TemporaryPrefix(const std::string& base) { return "." + Stem(base) + kTemporaryMark; }

std::string LockFileName(const std::string& base) { return "." + Stem(base) + kLockMark; }

std::string RecoveryFileName(const std::string& base, const std::string& tag, int number) {
  std::string end = (tag.empty() ? "" : "." + tag) + kRecoveryMark;
  if (number > 1) end += "-" + std::to_string(number);
  return Stem(base, kNameMax - end.size()) + end;
}

std::string HashTag(const std::string& text) { return Hash(text, 8); }

bool IsTemporaryOf(const std::string& base, const std::string& entry) {
  const std::string prefix = TemporaryPrefix(base);
  if (entry.size() != prefix.size() + kTemporaryRandomLength) return false;
  if (entry.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = prefix.size(); i < entry.size(); ++i) {
    if (!IsLetterOrDigit(entry[i])) return false;
  }
  return true;
}
