// A visitor that lays the document out as TiXmlPrinter does, node for node, but
// appends straight to the caller's string: text that needs no escaping goes in
// whole, and what does goes through TinyXML's own escaping.
#include "document/document_printer.h"

namespace {

// The bytes TinyXML writes as entities or character references.
bool NeedsEscaping(const std::string& text) {
  for (const char c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'') return true;
  }
  return false;
}

class DocumentPrinter : public TiXmlVisitor {
 public:
  DocumentPrinter(const char* indent, const char* line_break, std::string* out)
      : indent_(indent), line_break_(line_break), out_(*out) {}

  bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* first) override {
    Indent();
    out_ += '<';
    out_ += element.Value();
    for (const TiXmlAttribute* attribute = first; attribute; attribute = attribute->Next()) {
      out_ += ' ';
      attribute->Print(nullptr, 0, &out_);
    }
    const TiXmlNode* child = element.FirstChild();
    if (!child) {
      out_ += " />";
      out_ += line_break_;
    } else {
      out_ += '>';
      const TiXmlText* text = child->ToText();
      if (text && element.LastChild() == child && !text->CDATA()) {
        // The text goes on this line, and the end tag right behind it.
        simple_text_ = true;
      } else {
        out_ += line_break_;
      }
    }
    ++depth_;
    return true;
  }

  bool VisitExit(const TiXmlElement& element) override {
    --depth_;
    if (!element.FirstChild()) return true;
    if (simple_text_) {
      simple_text_ = false;
    } else {
      Indent();
    }
    out_ += "</";
    out_ += element.Value();
    out_ += '>';
    out_ += line_break_;
    return true;
  }

  bool Visit(const TiXmlText& text) override {
    if (text.CDATA()) {
      Indent();
      out_ += "<![CDATA[";
      out_ += text.Value();
      out_ += "]]>";
      out_ += line_break_;
      return true;
    }
    if (!simple_text_) Indent();
    const std::string& value = text.ValueTStr();
    if (NeedsEscaping(value)) {
      TiXmlBase::EncodeString(value, &out_);
    } else {
      out_ += value;
    }
    if (!simple_text_) out_ += line_break_;
    return true;
  }

  bool Visit(const TiXmlDeclaration& declaration) override {
    Indent();
    declaration.Print(nullptr, 0, &out_);
    out_ += line_break_;
    return true;
  }

  bool Visit(const TiXmlComment& comment) override {
    Indent();
    out_ += "<!--";
    out_ += comment.Value();
    out_ += "-->";
    out_ += line_break_;
    return true;
  }

  bool Visit(const TiXmlUnknown& unknown) override {
    Indent();
    out_ += '<';
    out_ += unknown.Value();
    out_ += '>';
    out_ += line_break_;
    return true;
  }

 private:
  // The indent of every depth so far, repeated in one string: a line's indent
  // goes in as one piece.
  void Indent() {
    const size_t size = static_cast<size_t>(depth_) * indent_.size();
    while (indents_.size() < size) indents_ += indent_;
    out_.append(indents_, 0, size);
  }

  const std::string indent_;
  const std::string line_break_;
  std::string indents_;
  std::string& out_;
  int depth_ = 0;
  bool simple_text_ = false;
};

}  // namespace

void PrintDocument(const TiXmlDocument& document, const char* indent, const char* line_break,
                   std::string* out) {
  DocumentPrinter printer(indent, line_break, out);
  document.Accept(&printer);
}
