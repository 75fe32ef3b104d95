// The start of a run, before its first question: the refusals, the document's
// lock, and what earlier runs left beside it (temporary files of killed saves,
// recovery files of failed ones, kept copies of files that could not be read).
#ifndef RALLYPLAN_WIZARD_RUN_START_H_
#define RALLYPLAN_WIZARD_RUN_START_H_

#include <tinyxml.h>

#include <string>

#include "platform/files.h"

// Makes sure that the run's answers can be saved to `document` and that no other
// run edits it, and removes what killed writes of it and of its sheet left.
// Returns true holding its lock in *lock; false after saying why on standard error.
bool BeginEditing(const std::string& document, DocumentLock* lock);

// Loads the document, or begins a new one after saying why and keeping the
// bytes of a file that could not be read; then names the recovery files of
// earlier runs, none of which is loaded. When `read_before` holds the bytes from
// which the document was already loaded, before the run's lock, that document
// is kept if the file still holds them, and loaded again if it does not.
// Returns false, after saying why, when the file is too large to load or could
// not be kept, so that nothing may be written over it.
bool LoadOrBegin(TiXmlDocument* document, bool* byte_order_mark,
                 const std::string* read_before = nullptr);

// Returns how the answers kept in the recovery file `kept` are used: "put that
// file in the place of '<document>', or edit it with rallyplan '<kept>'."
std::string HowToUseRecoveryFile(const std::string& document, const std::string& kept);

#endif  // RALLYPLAN_WIZARD_RUN_START_H_
