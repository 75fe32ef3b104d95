// The reports of libxml2 and libxslt, kept for the sheet's messages.
#include "sheet/library_messages.h"

#include <libxml/xmlerror.h>

#include <cstdarg>
#include <cstdio>

namespace {

// The libraries report through a global handler, so what it collects is global too.
std::string g_messages;

}  // namespace

void StartCollectingLibraryMessages() {
  g_messages.clear();
  xmlSetGenericErrorFunc(nullptr, CollectLibraryMessage);
}

void CollectLibraryMessage(void*, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_messages += text;
}

std::string FirstLibraryMessage() { return g_messages.substr(0, g_messages.find('\n')); }
