// Tests of the document printer against TinyXML's own printer: the saved file
// must not change by a byte.
#include "document/document_printer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Gives the reference text. The indent and line break must be set before Accept, because the
// printer writes its layout while it visits the nodes.
std::string LibraryPrint(const TiXmlDocument& document, const char* indent,
                         const char* line_break) {
  TiXmlPrinter printer;
  printer.SetIndent(indent);
  printer.SetLineBreak(line_break);
  document.Accept(&printer);
  return printer.Str();
}

// Compares under three layouts: blanks with CR LF, a tab with LF, and no layout. The output string
// starts out as "before", so the comparison also fails if PrintDocument replaces what the string
// already holds instead of appending to it.
void ExpectSameAsLibrary(const TiXmlDocument& document, const std::string& what) {
  const char* const kLayouts[][2] = {{"    ", "\r\n"}, {"\t", "\n"}, {"", ""}};
  for (const auto& layout : kLayouts) {
    std::string printed = "before";
    PrintDocument(document, layout[0], layout[1], &printed);
    EXPECT_EQ("before" + LibraryPrint(document, layout[0], layout[1]), printed) << what;
  }
}

}  // namespace

TEST(PrintDocument, ParsedDocumentsComeOutAsTinyXmlPrintsThem) {
  const char* const kDocuments[] = {
      // One document in two pieces.
      ("<?xml version=\"1.0\" ?>\n<?xml-stylesheet href=\"rallyplan.xsl\" type=\"text/xsl\"?>"
       "<event><header><date>12 April</date><series>Club</series><series /></header></event>"),
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?><e />",
      "<e><a>x &amp; y &lt;z&gt; &quot;q&quot; &apos;s&apos;</a></e>",
      "<e><a>tab&#x9;and&#x1;control</a><b>&#0;</b></e>",
      "<e><a>à é Š Кириллица\xC2\xA0€</a></e>",
      "<e><fuel position=\"after\">3</fuel><t a='say \"hi\"' b=\"it's &amp; &lt;\" /></e>",
      "<e><a><![CDATA[<raw> & ]]></a><b>text<![CDATA[c]]></b></e>",
      "<e><a>one<i>two</i>three</a><b><c><d>deep</d></c></b></e>",
      "<e><!--a comment--><a><!--inside-->text</a><!DOCTYPE x><?pi data?></e>",
      "<!--top--><e>\n   spaced    text   \n</e><!--after-->",
  };
  for (const char* xml : kDocuments) {
    TiXmlDocument document;
    document.Parse(xml, nullptr, TIXML_ENCODING_UTF8);
    // Stops at a document that does not parse, since comparing two prints of a half-read tree
    // would prove nothing.
    ASSERT_FALSE(document.Error()) << xml << ": " << document.ErrorDesc();
    ExpectSameAsLibrary(document, xml);
  }
}

// Builds the tree by hand to get nodes that a parse would not give, such as two neighbouring
// texts, which the parser would read as one. LinkEndChild hands each node to its parent, so
// nothing is deleted here.
TEST(PrintDocument, BuiltDocumentsComeOutAsTinyXmlPrintsThem) {
  TiXmlDocument document;
  document.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  TiXmlElement* root = new TiXmlElement("event");
  document.LinkEndChild(root);
  // Two texts side by side, a CDATA text alone, controls and quotes in values.
  TiXmlElement* two = new TiXmlElement("two");
  two->LinkEndChild(new TiXmlText("first"));
  two->LinkEndChild(new TiXmlText("second"));
  root->LinkEndChild(two);
  TiXmlElement* cdata = new TiXmlElement("cdata");
  TiXmlText* raw = new TiXmlText("<kept>");
  // Marks the text as CDATA, so its angle brackets are to be printed raw and not as entities.
  raw->SetCDATA(true);
  cdata->LinkEndChild(raw);
  root->LinkEndChild(cdata);
  TiXmlElement* control = new TiXmlElement("control");
  // The literal is split because a hex escape takes in every hex digit that follows: unsplit, the
  // b after \x01 would become part of the escape. The 9 counts the joined bytes: five letters and
  // four control characters.
  control->LinkEndChild(
      new TiXmlText(std::string("a\x01"
                                "b\x1F"
                                "c\td\ne",
                                9)));
  control->SetAttribute("q", "\"both' quotes\"");
  root->LinkEndChild(control);
  root->LinkEndChild(new TiXmlElement("empty"));
  ExpectSameAsLibrary(document, "built");
}
