// One pass over a document's markup before TinyXML reads it: what TinyXML would
// read otherwise than XML means it, and how deep its elements nest.
#ifndef RALLYPLAN_DOCUMENT_MARKUP_SCAN_H_
#define RALLYPLAN_DOCUMENT_MARKUP_SCAN_H_

#include <cstddef>
#include <string>
#include <vector>

// Far beyond any event document, and shallow enough for TinyXML's recursive
// parser on every platform's stack.
constexpr int kMaxElementDepth = 256;

struct MarkupScan {
  // Where the first construct lies that TinyXML cannot read as XML means it, or
  // that nests too deep; npos when there is none.
  size_t fault_offset = std::string::npos;
  // What is wrong there; empty when there is no fault.
  std::string fault;
  // True when the fault is nesting deeper than kMaxElementDepth.
  bool too_deep = false;
  // Offsets of the "x" of every processing instruction named "xml..." other
  // than the declaration, which TinyXML would take for a declaration.
  std::vector<size_t> xml_named_instructions;
  // True when one of them stands inside an element.
  bool xml_named_inside_elements = false;
};

// Scans `bytes` in one linear pass and fills *scan. Once a fault is found the
// scan stops there, so nothing behind it is known.
void ScanMarkup(const std::string& bytes, MarkupScan* scan);

// The line and column (both from 1, the column counted in UTF-8 characters) of
// `offset` in `bytes`, whose first line begins at `start`.
void LineAndColumn(const std::string& bytes, size_t start, size_t offset, int* line, int* column);

#endif  // RALLYPLAN_DOCUMENT_MARKUP_SCAN_H_
