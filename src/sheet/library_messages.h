// What libxml2 and libxslt report, collected in place of being printed, so that
// a message to the user can name the first fault in one line.
#ifndef RALLYPLAN_SHEET_LIBRARY_MESSAGES_H_
#define RALLYPLAN_SHEET_LIBRARY_MESSAGES_H_

#include <string>

// Forgets what was collected, and has libxml2's reports collected from now on.
void StartCollectingLibraryMessages();

// The handler libxml2 and libxslt call with a printf format (xsltSetGenericErrorFunc
// takes it too).
void CollectLibraryMessage(void* context, const char* format, ...);

// Returns the first line of what was reported since the start, without its line end.
std::string FirstLibraryMessage();

#endif  // RALLYPLAN_SHEET_LIBRARY_MESSAGES_H_
