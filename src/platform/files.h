// The file operations that keep the event document safe, which differ between
// platforms: whole reads, atomic replacement, keeping a file under a new name, and
// the checks and the lock that come before a run asks anything.
#ifndef RALLYPLAN_PLATFORM_FILES_H_
#define RALLYPLAN_PLATFORM_FILES_H_

#include <cstdint>
#include <string>
#include <vector>

// Room that ReadWholeFile leaves behind the bytes, so that a few more appended
// by the caller need no new buffer.
constexpr size_t kReadRoom = 64;

// The largest file ReadWholeFile reads: 4,000 times a large event.
constexpr uint64_t kLargestFileRead = uint64_t{256} << 20;

// Reads a regular file whole into *bytes, as the system lets another program
// read it while holding it open, writing it or not (on Windows, a file opened
// with every sharing). Returns false, with why in *err when it is given, when it
// cannot be opened or read, is not a regular file, or is larger than `most`
// bytes, which is found before anything is read; of a file that grows while it
// is read, no more than one byte past `most` is read.
bool ReadWholeFile(const std::string& name, std::string* bytes, uint64_t most = kLargestFileRead,
                   std::string* err = nullptr);

// Returns true when `name` is a regular file holding at least one byte.
bool IsNonEmptyFile(const std::string& name);

// Returns true when `name` itself, never a link, is a regular file holding at
// least one byte that belongs to the user running (on Windows, whoever it
// belongs to).
bool IsOwnNonEmptyFile(const std::string& name);

// Returns the size in bytes of `name` when it is a regular file, otherwise 0.
uint64_t RegularFileSize(const std::string& name);

// Returns true when `name`, after following links, is there, whatever it is.
bool FileExists(const std::string& name);

// Returns true when both names exist and are the same file, links followed: a
// second name of an output may still be its input.
bool SameFile(const std::string& a, const std::string& b);

// Follows `name` through symbolic links, chains included, to the file that a
// save replaces: the last link's target, which need not exist. A name that is
// no link is its own target. Returns false with the reason in *err.
bool ResolveLinks(const std::string& name, std::string* target, std::string* err);

// Checks that a save of `name` can succeed, before anything is asked: an
// existing file (after following links) is a regular file that may be written,
// and its folder exists and may be written. Returns false with why in *err.
bool CheckCanSave(const std::string& name, std::string* err);

// Makes `bytes` the content of `name`, or of the file its links lead to (which
// must be a regular file, or none yet): written
// to a temporary file beside that file, flushed to disk and moved over it,
// keeping its permission bits and, where allowed, its owner and group; a file
// that may not be written is not replaced. Returns false with the reason in
// *err, leaving the old file as it was.
bool ReplaceFileContents(const std::string& name, const std::string& bytes, std::string* err);

// Appends `bytes` to the regular file `name` (to the file its links lead to),
// flushed to disk. Returns false with the reason in *err, the file cut back to
// what it held, when the bytes could not all be written.
bool AppendToFile(const std::string& name, const std::string& bytes, std::string* err);

// Checks that AppendToFile could write the existing file `name` now: it is
// opened for writing as AppendToFile opens it (on Windows with the same
// sharing, so that a file another program holds open is found) and closed,
// none of its bytes or times changed. Returns false with the system's reason
// in *err.
bool CheckCanAppend(const std::string& name, std::string* err);

// Makes `bytes` the content of `name` as ReplaceFileContents does, for a file
// made from the document `document` (its route sheet): the new file takes the
// document's owner and group where the user may give them, and each user, group
// and class the document's bits and ACL name may read and write it as far as
// they may read and write the document, never more, whatever the replaced file
// or the umask allowed. Returns false with the reason in *err.
bool ReplaceFileBeside(const std::string& name, const std::string& bytes,
                       const std::string& document, std::string* err);

// Writes `bytes`, made from the document `document`, to an output the user
// named: "-" is standard output, a file this process has open (/dev/stdout) is
// written where it stands, a FIFO or device as it is; only a regular file, or
// none yet, is replaced, as ReplaceFileBeside does. Returns false with the
// reason in *err.
bool WriteOutputFile(const std::string& name, const std::string& bytes, const std::string& document,
                     std::string* err);

// Returns the first of `inputs` (empty names skipped) that writing the output
// `output` would write over, or null when it is none of them: the same name, or
// the same regular file by another name (a hard or symbolic link, ./x for x, a
// name in another case where the file system ignores case), or with "-" and
// /dev/stdout, the file standard output is. Every program asks it of each
// output before it writes anything: no output may be one of its inputs.
const std::string* InputAtOutput(const std::string& output, const std::vector<std::string>& inputs);

// Returns true when the output `name` is standard output ("-", /dev/stdout).
bool NamesStandardOutput(const std::string& name);

// Gives the bytes of `name` (of the file its links lead to) the second name
// `kept`, by a link where the file system has them and by CopyToNewFile
// otherwise, never over an existing file. Returns false with *taken set when
// `kept` exists, or with the reason in *err.
bool KeepUnderName(const std::string& name, const std::string& kept, bool* taken, std::string* err);

// Writes `bytes` into a new file `name`, readable by the user only, flushed to
// disk; an existing file is never written over. Returns false with *taken set
// when `name` exists, or with the reason in *err, leaving nothing behind.
bool WriteNewFile(const std::string& name, const std::string& bytes, bool* taken, std::string* err);

// Copies the bytes of `name` into a new file `copy`, flushed to disk; an
// existing `copy` is never written over. Returns false with *taken set when
// `copy` exists, or with the reason in *err.
bool CopyToNewFile(const std::string& name, const std::string& copy, bool* taken, std::string* err);

// Removes the file `name` (a link itself, not what it leads to). Returns false
// when it could not be removed.
bool RemoveFile(const std::string& name);

// One run's hold on one document, which the system lets go of when the process
// ends, however it ends.
struct DocumentLock {
  intptr_t handle = -1;
  std::string file;  // the lock file, beside the document's target
};

// Takes the lock of the document `name` (of the file its links lead to), for
// the rest of the run. Returns false with *held_elsewhere set when another run
// holds it, or with the reason in *err.
bool LockDocument(const std::string& name, DocumentLock* lock, bool* held_elsewhere,
                  std::string* err);

// Lets go of the lock and removes its file.
void UnlockDocument(DocumentLock* lock);

// Removes the temporary files that earlier, killed writes of `name` (a
// document, the sheet beside it, an output) left beside its target: regular
// files of their names only, none still held by a writer. Call it for a
// document only while holding its lock; an output's writer that no lock covers
// may lose its temporary between making and holding it, and its write then
// fails and says so. Returns how many.
int RemoveLeftoverTemporaries(const std::string& name);

#endif  // RALLYPLAN_PLATFORM_FILES_H_
