// Reading and writing the event document file, the organiser's only copy of the plan.
#ifndef RALLYPLAN_DOCUMENT_EVENT_FILE_H_
#define RALLYPLAN_DOCUMENT_EVENT_FILE_H_

#include <tinyxml.h>

#include <string>

#include "document/load_error.h"

// Loads the document from the file name it was constructed with. Returns false
// with what failed in *error: before reading, when the file is larger than
// kLargestFileRead; when it is missing, or there but cannot be read (why in
// error->reason); when it cannot be converted to
// UTF-8, is empty, is not well-formed XML, nests too deep or cannot be read
// whole, with the place of the first fault when there is one.
// *byte_order_mark tells whether the file began with one, so that it can be
// written back. When `file_bytes` is given, it receives the file's bytes as read.
bool LoadEventDocument(TiXmlDocument* document, bool* byte_order_mark, LoadError* error,
                       std::string* file_bytes = nullptr);

// Empties the document and gives it the declaration and the stylesheet instruction.
void BeginNewDocument(TiXmlDocument* document);

// Returns the bytes of the document as they are saved.
std::string WriteEventDocument(const TiXmlDocument& document, bool byte_order_mark);

// Saves the document under its file name, replacing the old file only once the
// new one is whole on disk (ReplaceFileContents). Returns false with the reason
// in *err, leaving the old file as it was.
bool SaveEventDocument(const TiXmlDocument& document, bool byte_order_mark, std::string* err);

// Keeps the bytes of a file that could not be loaded under a new name beside it,
// never over an earlier kept copy. Returns true with that name in *kept_name, or
// with it empty when there was no file or nothing in it; false with the reason in
// *err when no copy could be made.
bool KeepUnreadableFile(const std::string& name, std::string* kept_name, std::string* err);

#endif  // RALLYPLAN_DOCUMENT_EVENT_FILE_H_
