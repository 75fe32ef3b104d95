// Why an event document could not be loaded, as data: what failed, where, and the
// words of the check that found it. It becomes sentences only where it is shown.
#ifndef RALLYPLAN_DOCUMENT_LOAD_ERROR_H_
#define RALLYPLAN_DOCUMENT_LOAD_ERROR_H_

#include <string>

struct LoadError {
  enum Kind {
    kNone,
    kTooLarge,        // larger than kLargestFileRead: not read at all
    kCannotOpen,      // no such file
    kCannotRead,      // a file that is there, which the system would not read: why in `reason`
    kCannotConvert,   // an encoding with no conversion to UTF-8, or bytes no character of it
    kNestedTooDeep,   // elements nested deeper than kMaxElementDepth
    kNotReadWhole,    // TinyXML would read it only in part
    kNotWellFormed,   // not XML, by the conformance check
    kBadDeclaration,  // a declaration TinyXML would write back broken
    kParser,          // TinyXML's own failure, told in `library_text`
  };
  Kind kind = kNone;
  // TinyXML's description of its failure (kParser).
  std::string library_text;
  // The system's words for why it would not read the file (kCannotRead).
  std::string reason;
  // Where the first fault is, both from 1, the column in characters; 0 when no
  // place is known (no file, nothing in it, too large).
  int line = 0;
  int column = 0;
  // What is wrong there, in the words of the check that found it.
  std::string fault;
};

// Returns why a file that is there could not be read, in the system's words
// `reason`: "it is not a readable file (<reason>)".
std::string NotReadableText(const std::string& reason);

// Returns what failed as TinyXML words its own failures ("Error document
// empty."), or why the file was not read at all.
std::string LoadErrorText(const LoadError& error);

// Returns the line that says where the first fault is, beginning with a blank
// (" The first fault is at line 5, column 20: ..."), or "" when no place is known.
std::string FaultPlaceLine(const LoadError& error);

#endif  // RALLYPLAN_DOCUMENT_LOAD_ERROR_H_
