// The floor the wizard is measured against: TinyXML's own load of a document and
// its print back with the printer settings of the event file (4 blanks, CR LF),
// written to a file, and nothing else.
//
// Usage: rallyplan_floor IN OUT
#include <tinyxml.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: rallyplan_floor IN OUT\n");
    return 2;
  }
  TiXmlDocument document;
  if (!document.LoadFile(argv[1])) {
    fprintf(stderr, "%s: %s\n", argv[1], document.ErrorDesc());
    return 1;
  }
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\r\n");
  document.Accept(&printer);
  FILE* out = fopen(argv[2], "wb");
  if (!out) {
    perror(argv[2]);
    return 1;
  }
  const bool written = fwrite(printer.CStr(), 1, printer.Size(), out) == printer.Size();
  if (fclose(out) != 0 || !written) {
    perror(argv[2]);
    return 1;
  }
  return 0;
}
