// Where the answers of a run whose save failed are kept: a recovery file beside
// the document, else in the user's home folder, else in the temporary folder,
// which later runs of the same document name.
#ifndef RALLYPLAN_DOCUMENT_RECOVERY_FILE_H_
#define RALLYPLAN_DOCUMENT_RECOVERY_FILE_H_

#include <string>
#include <vector>

// Writes `bytes`, the document `name` as its save would have written it, into a
// new recovery file, never over an earlier one. Returns true with the file's
// name in *kept; false with why the last place failed in *err.
bool KeepRecoveryFile(const std::string& name, const std::string& bytes, std::string* kept,
                      std::string* err);

// Returns the names of the recovery files of the document `name` that are there
// and belong to the user running.
std::vector<std::string> FindRecoveryFiles(const std::string& name);

#endif  // RALLYPLAN_DOCUMENT_RECOVERY_FILE_H_
