// The conformance check, with libxml2's parser and no handlers but for errors.
#include "document/xml_check.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <climits>

#include "platform/out_of_memory.h"

namespace {

struct CheckState {
  bool found = false;
  XmlFault fault;
};

// Keeps the first fault. Warnings do not count, nor namespace errors: a file
// with them is well-formed and comes back from TinyXML as it was. An entity
// that no declaration names does: TinyXML would keep its reference as text.
void OnError(void* context, xmlErrorPtr error) {
  CheckState* state = static_cast<CheckState*>(static_cast<xmlParserCtxtPtr>(context)->_private);
  if (state->found || error->level < XML_ERR_ERROR || error->domain == XML_FROM_NAMESPACE) {
    return;
  }
  state->found = true;
  state->fault.line = error->line;
  state->fault.column = error->int2;
  std::string message = error->message ? error->message : "not well-formed";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
  state->fault.message = message;
}

// Only what the check needs: the parser's own well-formedness checks, and the
// declarations of an internal subset so that the entities it names are known.
void KeepOnlyDeclarationHandlers(xmlSAXHandler* sax) {
  sax->startElement = nullptr;
  sax->endElement = nullptr;
  sax->startElementNs = nullptr;
  sax->endElementNs = nullptr;
  sax->characters = nullptr;
  sax->ignorableWhitespace = nullptr;
  sax->cdataBlock = nullptr;
  sax->comment = nullptr;
  sax->processingInstruction = nullptr;
  sax->reference = nullptr;
  sax->warning = nullptr;
  sax->error = nullptr;
  sax->fatalError = nullptr;
  sax->serror = OnError;
}

void IgnoreMessage(void*, const char*, ...) {}

}  // namespace

bool CheckWellFormed(const std::string& bytes, XmlFault* fault) {
  xmlInitParser();
  if (bytes.size() > INT_MAX) {
    *fault = XmlFault{1, 1, "the file is too large"};
    return false;
  }
  // The library's own line for a copy it cannot make is not shown: running out
  // of memory is told once, as everywhere.
  const xmlGenericErrorFunc shown = xmlGenericError;
  void* const shown_context = xmlGenericErrorContext;
  xmlSetGenericErrorFunc(nullptr, IgnoreMessage);
  xmlParserCtxtPtr context =
      xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
  xmlSetGenericErrorFunc(shown_context, shown);
  if (!context) {
    if (!bytes.empty()) EndOutOfMemory();
    *fault = XmlFault{1, 1, "Document is empty"};
    return false;
  }
  CheckState state;
  context->_private = &state;
  // No XML_PARSE_DTDLOAD or XML_PARSE_NOENT: nothing outside the file is read.
  xmlCtxtUseOptions(context, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  KeepOnlyDeclarationHandlers(context->sax);
  xmlParseDocument(context);
  if (context->errNo == XML_ERR_NO_MEMORY) EndOutOfMemory();
  const bool well_formed = context->wellFormed && !state.found;
  if (!well_formed && !state.found) state.fault = XmlFault{1, 1, "not well-formed"};
  if (context->myDoc) xmlFreeDoc(context->myDoc);
  xmlFreeParserCtxt(context);
  if (!well_formed) *fault = state.fault;
  return well_formed;
}
