// The encodings of a document file, read as loading reads them: UTF-16 known by
// its first bytes, any other by the name its declaration gives, converted to
// UTF-8; and its line ends, made LF.
#ifndef RALLYPLAN_DOCUMENT_FILE_ENCODING_H_
#define RALLYPLAN_DOCUMENT_FILE_ENCODING_H_

#include <cstddef>
#include <string>

#include "document/load_error.h"

// UTF-8's byte-order mark, which a file may begin with and is written back with.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

// Returns true when `bytes` begin with kByteOrderMark.
bool HasByteOrderMark(const std::string& bytes);

// Makes CR LF and a lone CR LF, as TinyXML's own file loading does.
void NormaliseLineEnds(std::string* bytes);

// Converts a document file's bytes to UTF-8, its declaration then naming UTF-8,
// so that every answer stored in it is of the encoding it names. `start` is
// where the text begins: behind a UTF-8 byte-order mark (which has said it is
// UTF-8 already), else 0. Returns false, the bytes as they were, with
// kCannotConvert, the place and what is wrong there in *error when they cannot
// be converted.
bool ConvertToUtf8Document(std::string* bytes, size_t start, LoadError* error);

#endif  // RALLYPLAN_DOCUMENT_FILE_ENCODING_H_
