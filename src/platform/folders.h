// Folders and names as this system writes them: the parts of a name, the
// user's home and temporary folders, a name made absolute, the empty device.
#ifndef RALLYPLAN_PLATFORM_FOLDERS_H_
#define RALLYPLAN_PLATFORM_FOLDERS_H_

#include <string>

// The characters that end the folder part of a name ("/"; on Windows also "\"
// and a drive's ":"), and the one that a name put in a folder is joined with.
extern const char kFolderSeparators[];
extern const char kFolderSeparator[];

// The device that reads as empty input, as a shell redirects it ("/dev/null", "NUL").
extern const char kNoInputDevice[];

// Returns the folder part of `name` with its last separator ("data/" of
// "data/plan.xml"); empty when the name has none.
std::string FolderPart(const std::string& name);

// Returns `entry` in `folder`, joined by kFolderSeparator unless the folder's
// name ends in a separator already; `entry` alone when `folder` is empty.
std::string InFolder(const std::string& folder, const std::string& entry);

// Returns `name` made absolute (on POSIX with its folder's links resolved),
// which tells it from a name of the same text in another folder; `name` as
// it is when the system cannot say.
std::string AbsoluteName(const std::string& name);

// Returns the user's home folder ($HOME; %USERPROFILE%), empty when unset.
std::string HomeFolder();

// Returns the folder for temporary files: $TMPDIR, else /tmp; %TEMP%, else
// %TMP%, else C:\Windows\Temp.
std::string TemporaryFolder();

#endif  // RALLYPLAN_PLATFORM_FOLDERS_H_
