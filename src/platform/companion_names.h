// Names of the files a run keeps beside the event document: the temporary file of
// a save and the lock of the run. Both fit in a file name of 255 bytes, whatever
// the document's own name.
#ifndef RALLYPLAN_PLATFORM_COMPANION_NAMES_H_
#define RALLYPLAN_PLATFORM_COMPANION_NAMES_H_

#include <string>

// Characters a save puts behind TemporaryPrefix to make its temporary file's name.
constexpr size_t kTemporaryRandomLength = 6;

// Returns the start of the names of the temporary files of the document whose
// name, without its folder, is `base`.
std::string TemporaryPrefix(const std::string& base);

// Returns the name, without its folder, of the lock file of the document `base`.
std::string LockFileName(const std::string& base);

// Returns the name, without its folder, of the `number`th recovery file (from 1)
// of the document `base`: beside the document when `tag` is empty, otherwise
// in a folder of many documents' files, told apart by `tag`.
std::string RecoveryFileName(const std::string& base, const std::string& tag, int number);

// Returns a short tag of `text`, the same for the same text.
std::string HashTag(const std::string& text);

// Returns true when `entry`, a name in the document's folder, is one of the
// temporary files of the document `base`: the prefix and then exactly
// kTemporaryRandomLength letters or digits.
bool IsTemporaryOf(const std::string& base, const std::string& entry);

#endif  // RALLYPLAN_PLATFORM_COMPANION_NAMES_H_
