// The file operations that keep the event document safe, which differ between
// platforms: whole reads, atomic replacement, and keeping a file under a new name.
#ifndef RALLYPLAN_PLATFORM_FILES_H_
#define RALLYPLAN_PLATFORM_FILES_H_

#include <string>

// Reads a regular file whole into *bytes. Returns false when it cannot be opened
// or read, or is not a regular file.
bool ReadWholeFile(const std::string& name, std::string* bytes);

// Returns true when `name` is a regular file holding at least one byte.
bool IsNonEmptyFile(const std::string& name);

// Makes `bytes` the content of `name`: written to a temporary file beside it,
// flushed to disk and moved over the old file, whose permission bits it keeps;
// a file that may not be written is not replaced. Returns false with the reason
// in *err, leaving the old file as it was.
bool ReplaceFileContents(const std::string& name, const std::string& bytes,
                         std::string* err);

// Gives the bytes of `name` the second name `kept`, by a link where the file
// system has them and by a copy otherwise, never over an existing file. Returns
// false with *taken set when `kept` exists, or with the reason in *err.
bool KeepUnderName(const std::string& name, const std::string& kept, bool* taken,
                   std::string* err);

#endif  // RALLYPLAN_PLATFORM_FILES_H_
