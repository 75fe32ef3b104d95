// rallyplan-sheet: applies the route sheet stylesheet with libxslt.
#include "sheet/sheet.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef RALLYPLAN_DATA_DIR
#define RALLYPLAN_DATA_DIR "/usr/local/share/rallyplan"
#endif

namespace {

constexpr char kStylesheetName[] = "rallyplan.xsl";
constexpr char kUsage[] = "usage: rallyplan-sheet DOCUMENT [OUTPUT]\n";

std::string g_parse_errors;

void CollectError(void*, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_parse_errors += text;
}

bool IsFile(const std::string& name) {
  struct stat st;
  return stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The first line of what libxml2 reported, without its line end.
std::string FirstLine(const std::string& text) {
  const size_t end = text.find('\n');
  return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

std::string SheetNameFor(const std::string& document) {
  const size_t slash = document.rfind('/');
  const size_t dot = document.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) {
    return document.substr(0, dot) + ".html";
  }
  return document + ".html";
}

std::string FindStylesheet(const std::string& program) {
  char resolved[PATH_MAX];
  std::string folder = ".";
  const ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
  if (n > 0) {
    folder.assign(resolved, static_cast<size_t>(n));
  } else if (realpath(program.c_str(), resolved)) {
    folder = resolved;
  }
  if (folder.find('/') != std::string::npos) folder.erase(folder.rfind('/'));
  const std::string candidates[] = {
      folder + "/" + kStylesheetName,
      folder + "/../share/rallyplan/" + kStylesheetName,
      std::string(RALLYPLAN_DATA_DIR) + "/" + kStylesheetName,
  };
  for (const std::string& candidate : candidates) {
    if (IsFile(candidate)) return candidate;
  }
  return "";
}

bool MakeSheet(const std::string& stylesheet, const std::string& document,
               const std::string& output, std::string* err) {
  if (!IsFile(document)) {
    *err = "cannot read '" + document + "': " +
           (access(document.c_str(), F_OK) == 0 ? "not a file" : strerror(ENOENT));
    return false;
  }
  if (output == document || SameFile(output, document)) {
    *err = "the sheet would be written over the document '" + document + "'";
    return false;
  }
  g_parse_errors.clear();
  xmlSetGenericErrorFunc(nullptr, CollectError);
  xsltSetGenericErrorFunc(nullptr, CollectError);
  // The document is the organiser's text, not a program: no network, no
  // external entities, and the stylesheet may write nothing of its own.
  xmlDocPtr doc = xmlReadFile(document.c_str(), nullptr, XML_PARSE_NONET);
  if (!doc) {
    *err = "cannot read '" + document + "': " + FirstLine(g_parse_errors);
    return false;
  }
  xsltStylesheetPtr style = xsltParseStylesheetFile(
      reinterpret_cast<const xmlChar*>(stylesheet.c_str()));
  if (!style) {
    xmlFreeDoc(doc);
    *err = "cannot read the stylesheet '" + stylesheet + "': " + FirstLine(g_parse_errors);
    return false;
  }
  xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
  xsltTransformContextPtr context = xsltNewTransformContext(style, doc);
  xsltSetCtxtSecurityPrefs(prefs, context);
  xmlDocPtr result = xsltApplyStylesheetUser(style, doc, nullptr, nullptr, nullptr, context);
  bool ok = result != nullptr;
  if (!ok) *err = "cannot apply the stylesheet: " + FirstLine(g_parse_errors);
  xmlChar* html = nullptr;
  int size = 0;
  if (ok && xsltSaveResultToString(&html, &size, result, style) != 0) {
    ok = false;
    *err = "cannot write the sheet";
  }
  if (ok) {
    FILE* out = fopen(output.c_str(), "wb");
    if (!out || fwrite(html, 1, static_cast<size_t>(size), out) != static_cast<size_t>(size) ||
        fclose(out) != 0) {
      *err = "cannot write '" + output + "': " + strerror(errno);
      ok = false;
    }
  }
  xmlFree(html);
  if (result) xmlFreeDoc(result);
  xsltFreeTransformContext(context);
  xsltFreeSecurityPrefs(prefs);
  xsltFreeStylesheet(style);
  xmlFreeDoc(doc);
  return ok;
}

int RunSheet(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    fputs(kUsage, stderr);
    return 2;
  }
  const std::string document = argv[1];
  const std::string output = argc == 3 ? argv[2] : SheetNameFor(document);
  const std::string stylesheet = FindStylesheet(argv[0]);
  if (stylesheet.empty()) {
    fprintf(stderr, "rallyplan-sheet: cannot find %s beside the program or in %s\n",
            kStylesheetName, RALLYPLAN_DATA_DIR);
    return 1;
  }
  std::string err;
  if (!MakeSheet(stylesheet, document, output, &err)) {
    fprintf(stderr, "rallyplan-sheet: %s\n", err.c_str());
    return 1;
  }
  printf("Route sheet written to '%s'.\n", output.c_str());
  return 0;
}
