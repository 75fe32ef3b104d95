// The route sheet on Linux: libxslt applies the stylesheet.
#include "sheet/sheet_platform.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxslt/extensions.h>
#include <libxslt/extra.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "sheet/library_messages.h"
#include "sheet/sheet_walk.h"

#ifndef RALLYPLAN_DATA_DIR
#define RALLYPLAN_DATA_DIR "/usr/local/share/rallyplan"
#endif

const char kSheetDataDir[] = RALLYPLAN_DATA_DIR;

namespace {

// The stylesheet walks the checks in blocks, so its depth grows slowly with
// their number; these limits are far above what any event needs.
constexpr int kMaxTemplateDepth = 100000;
constexpr int kMaxTemplateVars = 10000000;

// Makes the stylesheet write plain text: the method of its xsl:output.
void UseTextOutput(xmlDocPtr style) {
  xmlNodePtr root = xmlDocGetRootElement(style);
  for (xmlNodePtr node = root ? root->children : nullptr; node; node = node->next) {
    if (node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST "output") &&
        node->ns && xmlStrEqual(node->ns->href, XSLT_NAMESPACE)) {
      xmlSetProp(node, BAD_CAST "method", BAD_CAST "text");
      xmlUnsetProp(node, BAD_CAST "doctype-system");
      xmlUnsetProp(node, BAD_CAST "indent");
    }
  }
}

// An XPath string literal for a value, which the caller has checked holds no quote.
std::string Literal(const std::string& value) { return "'" + value + "'"; }

}  // namespace

bool ApplyStylesheet(const std::string& stylesheet, const std::string& document,
                     const std::string& document_name,
                     const std::vector<std::pair<std::string, std::string>>& parameters,
                     bool text, std::string* out, std::string* err) {
  for (const auto& parameter : parameters) {
    if (parameter.second.find_first_of("'\"") != std::string::npos) {
      *err = "a parameter holds a quote";
      return false;
    }
  }
  // The document is read as the program's own sheet reads it; the stylesheet
  // may write nothing of its own.
  xmlDocPtr doc = ReadSheetDocument(document, document_name, err);
  if (!doc) return false;
  StartCollectingLibraryMessages();
  xsltSetGenericErrorFunc(nullptr, CollectLibraryMessage);
  xmlDocPtr style_doc = xmlReadFile(stylesheet.c_str(), nullptr, XML_PARSE_NONET);
  if (style_doc && text) UseTextOutput(style_doc);
  xsltStylesheetPtr style = style_doc ? xsltParseStylesheetDoc(style_doc) : nullptr;
  if (!style) {
    if (style_doc) xmlFreeDoc(style_doc);
    xmlFreeDoc(doc);
    *err = "cannot read the stylesheet '" + stylesheet + "': " + FirstLibraryMessage();
    return false;
  }
  std::vector<std::string> texts;
  for (const auto& parameter : parameters) {
    texts.push_back(parameter.first);
    texts.push_back(Literal(parameter.second));
  }
  std::vector<const char*> params;
  for (const std::string& t : texts) params.push_back(t.c_str());
  params.push_back(nullptr);

  xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
  xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
  // The stylesheet's one extension, under the name browsers give it.
  xsltRegisterExtModuleFunction(BAD_CAST "node-set", BAD_CAST "http://exslt.org/common",
                                xsltFunctionNodeSet);
  xsltMaxDepth = kMaxTemplateDepth;
  xsltMaxVars = kMaxTemplateVars;
  xsltTransformContextPtr context = xsltNewTransformContext(style, doc);
  xsltSetCtxtSecurityPrefs(prefs, context);
  context->maxTemplateDepth = kMaxTemplateDepth;
  context->maxTemplateVars = kMaxTemplateVars;
  xmlDocPtr result =
      xsltApplyStylesheetUser(style, doc, params.data(), nullptr, nullptr, context);
  bool ok = result != nullptr && context->state != XSLT_STATE_ERROR;
  if (!ok) *err = "cannot apply the stylesheet: " + FirstLibraryMessage();
  xmlChar* bytes = nullptr;
  int size = 0;
  if (ok && xsltSaveResultToString(&bytes, &size, result, style) != 0) {
    ok = false;
    *err = "cannot make the sheet";
  }
  if (ok) out->assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
  xmlFree(bytes);
  if (result) xmlFreeDoc(result);
  xsltFreeTransformContext(context);
  xsltFreeSecurityPrefs(prefs);
  xsltFreeStylesheet(style);
  xmlFreeDoc(doc);
  return ok;
}

std::string ProgramFolder(const std::string& program) {
  char resolved[PATH_MAX];
  std::string path = ".";
  const ssize_t n = readlink("/proc/self/exe", resolved, sizeof resolved - 1);
  if (n > 0) {
    path.assign(resolved, static_cast<size_t>(n));
  } else if (realpath(program.c_str(), resolved)) {
    path = resolved;
  }
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool PathExists(const std::string& name) {
  struct stat st;
  return lstat(name.c_str(), &st) == 0;
}
