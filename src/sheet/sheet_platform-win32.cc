// The route sheet on Windows: MSXML 6, which every Windows has, applies the
// stylesheet through COM.
#include "sheet/sheet_platform.h"

#include <windows.h>
#include <objbase.h>
#include <msxml2.h>

#include "platform/files.h"

const char kSheetDataDir[] = "the program's folder";

namespace {

// MSXML 6's classes; the mingw-w64 headers name only the older versions.
const CLSID kDomDocument60 = {
    0x88d96a05, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
const CLSID kFreeThreadedDomDocument60 = {
    0x88d96a06, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};
const CLSID kXslTemplate60 = {
    0x88d96a08, 0xf192, 0x11d4, {0xa6, 0x5f, 0x00, 0x40, 0x96, 0x32, 0x51, 0xe5}};

// Their interfaces, which mingw-w64's libraries do not define.
const IID kIidDomDocument2 = {
    0x2933bf95, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};
const IID kIidXslTemplate = {
    0x2933bf93, 0x7b36, 0x11d2, {0xb2, 0x0e, 0x00, 0xc0, 0x4f, 0x98, 0x3e, 0x60}};

// Releases a COM pointer when it goes out of scope.
template <typename T>
struct Held {
  T* p = nullptr;
  ~Held() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
};

// A BSTR for a UTF-8 text, freed when it goes out of scope.
struct Text {
  BSTR b = nullptr;
  explicit Text(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()),
                                      nullptr, 0);
    b = SysAllocStringLen(nullptr, static_cast<UINT>(n));
    if (b && n > 0) {
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), b, n);
    }
  }
  ~Text() { SysFreeString(b); }
};

std::string Utf8(const wchar_t* text, int length) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n > 0 ? n : 0), '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, &out[0], n, nullptr, nullptr);
  return out;
}

std::string HresultText(HRESULT hr) {
  char text[32];
  snprintf(text, sizeof text, "error 0x%08lx", static_cast<unsigned long>(hr));
  return text;
}

// What the parser said about a document that did not load, with its line.
std::string ParseError(IXMLDOMDocument2* doc) {
  Held<IXMLDOMParseError> error;
  if (FAILED(doc->get_parseError(&error.p)) || !error.p) return "not well-formed";
  BSTR reason = nullptr;
  long line = 0, column = 0;
  error->get_reason(&reason);
  error->get_line(&line);
  error->get_linepos(&column);
  std::string text = reason ? Utf8(reason, static_cast<int>(SysStringLen(reason))) : "";
  SysFreeString(reason);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
    text.pop_back();
  }
  return text + " (line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
}

bool SetProperty(IXMLDOMDocument2* doc, const wchar_t* name, VARIANT value) {
  BSTR b = SysAllocString(name);
  const HRESULT hr = doc->setProperty(b, value);
  SysFreeString(b);
  return SUCCEEDED(hr);
}

VARIANT Bool(bool value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BOOL;
  v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

// A COM object as a VARIANT, not counted: the object outlives it.
VARIANT Unknown(IUnknown* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = object;
  return v;
}

// A stream over a copy of `bytes`, for MSXML to parse: loading from memory
// keeps the name from being read as a URL.
bool StreamOf(const std::string& bytes, IStream** stream) {
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size() ? bytes.size() : 1);
  if (!memory) return false;
  void* p = GlobalLock(memory);
  if (!bytes.empty()) memcpy(p, bytes.data(), bytes.size());
  GlobalUnlock(memory);
  if (FAILED(CreateStreamOnHGlobal(memory, TRUE, stream))) {
    GlobalFree(memory);
    return false;
  }
  return true;
}

// Parses `bytes` into a new DOM of class `clsid` that never resolves a DTD or
// an external entity. White space is kept, as libxml2 keeps it: without it
// MSXML drops the blanks and line ends of xsl:text, and a document's text that
// is only blanks or begins with a tab. Returns false with the reason in *err.
bool LoadDom(const CLSID& clsid, const std::string& bytes, IXMLDOMDocument2** doc,
             std::string* err) {
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, kIidDomDocument2,
                                reinterpret_cast<void**>(doc));
  if (FAILED(hr)) {
    *err = "MSXML 6 is not available (" + HresultText(hr) + ")";
    return false;
  }
  (*doc)->put_async(VARIANT_FALSE);
  (*doc)->put_resolveExternals(VARIANT_FALSE);
  (*doc)->put_validateOnParse(VARIANT_FALSE);
  (*doc)->put_preserveWhiteSpace(VARIANT_TRUE);
  SetProperty(*doc, L"ProhibitDTD", Bool(true));
  Held<IStream> stream;
  if (!StreamOf(bytes, &stream.p)) {
    *err = "out of memory";
    return false;
  }
  VARIANT_BOOL loaded = VARIANT_FALSE;
  hr = (*doc)->load(Unknown(stream.p), &loaded);
  if (FAILED(hr) || loaded != VARIANT_TRUE) {
    *err = ParseError(*doc);
    return false;
  }
  return true;
}

// Makes the stylesheet write plain text: the method of its xsl:output.
void UseTextOutput(IXMLDOMDocument2* style) {
  VARIANT namespaces;
  VariantInit(&namespaces);
  namespaces.vt = VT_BSTR;
  namespaces.bstrVal = SysAllocString(L"xmlns:xsl='http://www.w3.org/1999/XSL/Transform'");
  SetProperty(style, L"SelectionNamespaces", namespaces);
  VariantClear(&namespaces);
  BSTR path = SysAllocString(L"/xsl:stylesheet/xsl:output");
  Held<IXMLDOMNode> node;
  style->selectSingleNode(path, &node.p);
  SysFreeString(path);
  Held<IXMLDOMElement> output;
  if (!node.p || FAILED(node->QueryInterface(IID_IXMLDOMElement,
                                             reinterpret_cast<void**>(&output.p)))) {
    return;
  }
  BSTR method = SysAllocString(L"method"), doctype = SysAllocString(L"doctype-system"),
       indent = SysAllocString(L"indent");
  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(L"text");
  output->setAttribute(method, text);
  output->removeAttribute(doctype);
  output->removeAttribute(indent);
  VariantClear(&text);
  SysFreeString(method);
  SysFreeString(doctype);
  SysFreeString(indent);
}

// The bytes the processor wrote to its output stream.
bool StreamBytes(IStream* stream, std::string* out) {
  HGLOBAL memory = nullptr;
  STATSTG stat;
  if (FAILED(GetHGlobalFromStream(stream, &memory)) ||
      FAILED(stream->Stat(&stat, STATFLAG_NONAME))) {
    return false;
  }
  const char* p = static_cast<const char*>(GlobalLock(memory));
  if (!p) return false;
  out->assign(p, static_cast<size_t>(stat.cbSize.QuadPart));
  GlobalUnlock(memory);
  return true;
}

bool Transform(IXMLDOMDocument2* style, IXMLDOMDocument2* doc,
               const std::vector<std::pair<std::string, std::string>>& parameters,
               std::string* out, std::string* err) {
  Held<IXSLTemplate> xslt;
  HRESULT hr = CoCreateInstance(kXslTemplate60, nullptr, CLSCTX_INPROC_SERVER, kIidXslTemplate,
                                reinterpret_cast<void**>(&xslt.p));
  if (FAILED(hr)) {
    *err = "MSXML 6 is not available (" + HresultText(hr) + ")";
    return false;
  }
  Held<IXSLProcessor> processor;
  if (FAILED(hr = xslt->putref_stylesheet(style)) ||
      FAILED(hr = xslt->createProcessor(&processor.p))) {
    *err = "cannot read the stylesheet (" + HresultText(hr) + ")";
    return false;
  }
  processor->put_input(Unknown(doc));
  for (const auto& parameter : parameters) {
    Text name(parameter.first), value(parameter.second);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = value.b;
    if (FAILED(hr = processor->addParameter(name.b, v, nullptr))) {
      *err = "cannot set the parameter " + parameter.first + " (" + HresultText(hr) + ")";
      return false;
    }
  }
  // Written to a stream, the result comes in the stylesheet's own encoding, UTF-8.
  Held<IStream> stream;
  if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream.p))) {
    *err = "out of memory";
    return false;
  }
  VARIANT_BOOL done = VARIANT_FALSE;
  if (FAILED(hr = processor->put_output(Unknown(stream.p))) || FAILED(hr = processor->transform(&done)) ||
      done != VARIANT_TRUE) {
    *err = "cannot apply the stylesheet (" + HresultText(hr) + ")";
    return false;
  }
  if (!StreamBytes(stream.p, out)) {
    *err = "cannot make the sheet";
    return false;
  }
  // The same bytes as on Linux: no byte-order mark.
  if (out->compare(0, 3, "\xEF\xBB\xBF") == 0) out->erase(0, 3);
  return true;
}

}  // namespace

bool ApplyStylesheet(const std::string& stylesheet, const std::string& document,
                     const std::string& document_name,
                     const std::vector<std::pair<std::string, std::string>>& parameters,
                     bool text, std::string* out, std::string* err) {
  std::string style_bytes;
  if (!ReadWholeFile(stylesheet, &style_bytes)) {
    *err = "cannot read the stylesheet '" + stylesheet + "'";
    return false;
  }
  const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  bool ok;
  {
    Held<IXMLDOMDocument2> doc, style;
    std::string why;
    ok = LoadDom(kDomDocument60, document, &doc.p, &why);
    if (!ok) {
      *err = "cannot read '" + document_name + "': " + why;
    } else if (!(ok = LoadDom(kFreeThreadedDomDocument60, style_bytes, &style.p, &why))) {
      *err = "cannot read the stylesheet '" + stylesheet + "': " + why;
    } else {
      if (text) UseTextOutput(style.p);
      ok = Transform(style.p, doc.p, parameters, out, err);
    }
  }
  if (SUCCEEDED(init)) CoUninitialize();
  return ok;
}

std::string ProgramFolder(const std::string&) {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  if (n == 0 || n >= sizeof path) return ".";
  std::string folder(path, n);
  const size_t slash = folder.find_last_of("\\/");
  return slash == std::string::npos ? "." : folder.substr(0, slash);
}

namespace {

bool FileIdentity(const std::string& name, BY_HANDLE_FILE_INFORMATION* info) {
  HANDLE file = CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  const bool ok = GetFileInformationByHandle(file, info) != 0;
  CloseHandle(file);
  return ok;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION ia, ib;
  if (!FileIdentity(a, &ia) || !FileIdentity(b, &ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
         ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
}

bool PathExists(const std::string& name) {
  return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}
