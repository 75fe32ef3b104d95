// The route sheet's html tree, written byte for byte as libxslt writes the
// same tree, and numbers as libxml2's XPath writes them. On Linux both are
// compared with the libraries themselves; a few fixed results, taken from
// there, check the same bytes on Windows.
#include "sheet/html_tree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <libxml/HTMLtree.h>
#include <libxml/tree.h>
#include <libxml/xmlIO.h>
#include <libxml/xpath.h>

#include <filesystem>
#include <fstream>

#include "sheet/sheet_platform.h"
#endif

namespace {

// Text stored in a document: accents, Š, Cyrillic, NBSP and €.
const std::string kAccents = "voil\xC3\xA0 \xC3\xA9t\xC3\xA9";
// Builds one tree in several ways and requires the same bytes from each. A Recipe records the
// building calls; Replay runs them into HtmlTree, ThroughLibxml2 into a libxml2 document, and
// Stylesheet turns them into a template that libxslt executes. All of them find nodes by the order
// of the Add calls, so that order is what ties them together. The named cases and the trees of
// RandomTree go through the same comparison. XPathNumber is tested likewise, against a table first
// and then against libxml2 over wide ranges.
const std::string kOthers = "\xC5\xA0ola \xD0\x96\xD1\x83\xD0\xBA 5\xC2\xA0\xE2\x82\xAC";

// A tree as a list of the calls that build it, so that the same tree can be
// built through HtmlTree, through libxml2's tree and through a stylesheet.
// Node 0 is the document; the n-th element added is node n.
class Recipe {
 public:
  using Node = size_t;
  // Counts up before returning: the first Add gives 1, since 0 stands for the document. `parent`
  // must be 0 or a number returned earlier, because the builders look it up in a list that grows
  // with each Add.
  Node Add(Node parent, const char* name) {
    calls_.push_back({kAdd, parent, name, ""});
    return ++elements_;
  }
  // `element` must not be 0: a document has no attributes, and the libxml2 and stylesheet builders
  // would have nowhere to put one.
  void Set(Node element, const char* name, const std::string& value) {
    calls_.push_back({kSet, element, name, value});
  }
  void Text(Node parent, const std::string& text) {
    calls_.push_back({kText, parent, nullptr, text});
  }

  enum Kind { kAdd, kSet, kText };
  struct Call {
    Kind kind;
    Node node;
    // Only the pointer is kept, so a name must outlive the recipe; the string literals used here
    // do. It is null for a text.
    const char* name;
    std::string value;
  };
  const std::vector<Call>& Calls() const { return calls_; }
  // Leaves the document out, so a table indexed by node number needs one entry more.
  size_t Elements() const { return elements_; }

 private:
  // Kept in call order, children and attributes of different elements mixed as they came. A
  // builder must replay them in this order, or the node numbers no longer fit.
  std::vector<Call> calls_;
  size_t elements_ = 0;
};

// Builds the tree in *tree.
void Replay(const Recipe& recipe, HtmlTree* tree) {
  // Entry 0 is the document, and each kAdd appends one entry, so nodes[n] is the handle of the
  // recipe's node n.
  std::vector<HtmlTree::Node> nodes = {HtmlTree::kDocument};
  for (const Recipe::Call& call : recipe.Calls()) {
    if (call.kind == Recipe::kAdd) nodes.push_back(tree->Add(nodes[call.node], call.name));
    if (call.kind == Recipe::kSet) tree->Set(nodes[call.node], call.name, call.value);
    if (call.kind == Recipe::kText) tree->Text(nodes[call.node], call.value);
  }
}

std::string ThroughHtmlTree(const Recipe& recipe) {
  HtmlTree tree;
  Replay(recipe, &tree);
  return tree.Html();
}

struct Case {
  const char* name;
  // Runs again for each use of the case and has to give the same calls each time, so it fills the
  // fresh Recipe it is given and keeps nothing.
  std::function<void(Recipe&)> build;
  // The bytes libxslt gives for it (Linux, libxslt 1.1.35, libxml2 2.9.14),
  // checked on every platform; null where only the comparison checks it.
  const char* expected;
};

// The shapes of the route sheet, and the rules of layout and escaping.
const Case kCases[] = {
    {"page head",
     [](Recipe& r) {
       const auto html = r.Add(0, "html");
       r.Set(html, "lang", "en");
       const auto head = r.Add(html, "head");
       const auto meta = r.Add(head, "meta");
       r.Set(meta, "name", "viewport");
       r.Set(meta, "content", "width=device-width");
       r.Text(r.Add(head, "title"), "Route sheet: " + kAccents);
       // The text of a style stays raw: the greater-than sign, the quotes and the ampersand come
       // out as written, whereas the ampersand of the heading below becomes an entity.
       r.Text(r.Add(head, "style"), "td > p, a[title=\"x\"] { content: '&' }\n@page { size: A4 }");
       const auto body = r.Add(html, "body");
       r.Text(r.Add(body, "h1"), "Hill & Dale");
       r.Text(r.Add(body, "h2"), "Checks");
       // A paragraph that begins and ends with text gets no line breaks inside, where they would
       // show as blanks; only the paragraph as a whole ends its line.
       const auto p = r.Add(body, "p");
       r.Text(p, "Start at ");
       r.Text(r.Add(p, "strong"), "08:30");
       r.Text(p, " sharp.");
       const auto ul = r.Add(body, "ul");
       r.Set(ul, "class", "warnings");
       r.Text(r.Add(ul, "li"), "one");
       r.Text(r.Add(r.Add(ul, "li"), "strong"), "two");
       // An empty li is written as its start tag alone, followed by a line break, without an end
       // tag.
       r.Add(ul, "li");
     },
     "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n"
     "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\n"
     "<meta name=\"viewport\" content=\"width=device-width\">\n"
     "<title>Route sheet: voil\xC3\xA0 \xC3\xA9t\xC3\xA9</title>\n"
     "<style>td > p, a[title=\"x\"] { content: '&' }\n@page { size: A4 }</style>\n"
     "</head>\n<body>\n<h1>Hill &amp; Dale</h1>\n<h2>Checks</h2>\n"
     "<p>Start at <strong>08:30</strong> sharp.</p>\n"
     "<ul class=\"warnings\">\n<li>one</li>\n<li><strong>two</strong></li>\n<li>\n</ul>\n"
     "</body>\n</html>\n"},
    {"table",
     [](Recipe& r) {
       // Without a head there is nowhere to put the content type, so no meta appears, and html,
       // body and table follow each other on one line.
       const auto table = r.Add(r.Add(r.Add(0, "html"), "body"), "table");
       r.Set(table, "class", "schedule");
       const auto colgroup = r.Add(table, "colgroup");
       r.Set(r.Add(colgroup, "col"), "style", "width:3em");
       r.Set(r.Add(colgroup, "col"), "class", "place");
       const auto head_row = r.Add(r.Add(table, "thead"), "tr");
       r.Text(r.Add(head_row, "th"), "No.");
       // An empty th keeps its end tag, unlike the empty li of the page head case.
       r.Set(r.Add(head_row, "th"), "class", "num");
       const auto tbody = r.Add(table, "tbody");
       const auto row = r.Add(tbody, "tr");
       r.Set(row, "class", "check");
       // The break before the end tag depends on the children. This cell begins with text and ends
       // with a span, so there is no break after its start tag but one before its end tag.
       auto td = r.Add(row, "td");
       r.Text(td, "Ridge");
       r.Add(td, "br");
       r.Set(r.Add(td, "span"), "class", "warn");
       r.Text(r.Add(td, "span"), "steep");
       // A span that is the only child gets no line breaks around it, so the cell stays on one
       // line.
       r.Text(r.Add(r.Add(row, "td"), "span"), "only a span");
       r.Add(row, "td");
       td = r.Add(row, "td");
       r.Text(td, "12");
       // The cell now ends with an element instead of text, which puts a line break between br and
       // the end tag.
       r.Add(td, "br");
       // A row with a single cell stays on one line, while the row above, with several, is broken
       // after its start tag.
       const auto second = r.Add(tbody, "tr");
       r.Text(r.Add(second, "td"), "2");
     },
     "<!DOCTYPE html>\n<html><body><table class=\"schedule\">\n<colgroup>\n"
     "<col style=\"width:3em\">\n<col class=\"place\">\n</colgroup>\n"
     "<thead><tr>\n<th>No.</th>\n<th class=\"num\"></th>\n</tr></thead>\n"
     "<tbody>\n<tr class=\"check\">\n"
     "<td>Ridge<br><span class=\"warn\"></span><span>steep</span>\n</td>\n"
     "<td><span>only a span</span></td>\n<td></td>\n<td>12<br>\n</td>\n</tr>\n"
     "<tr><td>2</td></tr>\n</tbody>\n</table></body></html>\n"},
    {"chart",
     [](Recipe& r) {
       const auto svg = r.Add(r.Add(0, "body"), "svg");
       r.Set(svg, "class", "chart");
       // The capital B has to survive: names of attributes are written as given, not folded to
       // lower case.
       r.Set(svg, "viewBox", "0 0 720 340");
       r.Set(svg, "role", "img");
       // A title is followed by a line break when something comes after it, even inside svg. The
       // one added last has nothing behind it and gets none.
       r.Text(r.Add(svg, "title"), "Total distance against time of day");
       // rect, line and circle are no html elements, so they get an end tag even when empty and no
       // line breaks around them.
       const auto rect = r.Add(svg, "rect");
       r.Set(rect, "width", "720");
       r.Set(rect, "fill", "none");
       const auto line = r.Add(svg, "line");
       r.Set(line, "stroke-dasharray", "2 3");
       const auto circle = r.Add(svg, "circle");
       r.Set(circle, "r", "2.5");
       const auto text = r.Add(svg, "text");
       r.Set(text, "text-anchor", "end");
       r.Text(text, "10:00");
       r.Add(svg, "line");
       r.Text(r.Add(svg, "title"), "last");
     },
     "<!DOCTYPE html>\n<body><svg class=\"chart\" viewBox=\"0 0 720 340\" role=\"img\">"
     "<title>Total distance against time of day</title>\n"
     "<rect width=\"720\" fill=\"none\"></rect><line stroke-dasharray=\"2 3\"></line>"
     "<circle r=\"2.5\"></circle><text text-anchor=\"end\">10:00</text><line></line>"
     "<title>last</title></svg></body>\n"},
    {"row times",
     [](Recipe& r) {
       const auto body = r.Add(0, "body");
       r.Text(r.Add(body, "h2"), "Crews");
       // A template is treated like an inline element: the heading after it follows on the same
       // line, though the heading before it is followed by a break.
       const auto list = r.Add(body, "template");
       r.Set(list, "class", "row-times");
       for (const char* label : {"Start", "1"}) {
         const auto entry = r.Add(list, "i");
         r.Text(entry, "570");
         r.Text(r.Add(entry, "b"), std::string("Check ") + label + ": A & B");
         r.Text(r.Add(entry, "u"), label);
       }
       r.Text(r.Add(body, "h2"), "Fuel dumps");
     },
     "<!DOCTYPE html>\n<body>\n<h2>Crews</h2>\n<template class=\"row-times\"><i>570"
     "<b>Check Start: A &amp; B</b><u>Start</u></i><i>570<b>Check 1: A &amp; B</b><u>1</u>"
     "</i></template><h2>Fuel dumps</h2>\n</body>\n"},
    {"escaping",
     [](Recipe& r) {
       const auto p = r.Add(0, "p");
       // The quotes around a value depend on what it holds: with double quotes only, it is put in
       // single quotes and nothing is escaped.
       r.Set(p, "title", "say \"when\"");
       r.Set(p, "class", "it's");
       // With both kinds inside, the value goes in double quotes and its own double quotes become
       // entities; the apostrophe stays.
       r.Set(p, "data-both", "\"it's\" & <x>");
       r.Set(p, "data-text", kAccents + " " + kOthers);
       // In a text the quotes stay as they are, but the greater-than sign is escaped, also where
       // it ends a CDATA mark.
       r.Text(p, "a & b < c > d \"q\" 'a' ]]> " + kAccents);
       r.Text(r.Add(p, "span"), kOthers);
     },
     "<!DOCTYPE html>\n<p title='say \"when\"' class=\"it's\" "
     "data-both=\"&quot;it's&quot; &amp; &lt;x&gt;\" data-text=\"voil\xC3\xA0 \xC3\xA9t\xC3\xA9 "
     "\xC5\xA0ola \xD0\x96\xD1\x83\xD0\xBA 5\xC2\xA0\xE2\x82\xAC\">a &amp; b &lt; c &gt; d "
     "\"q\" 'a' ]]&gt; voil\xC3\xA0 \xC3\xA9t\xC3\xA9<span>\xC5\xA0ola \xD0\x96\xD1\x83\xD0\xBA "
     "5\xC2\xA0\xE2\x82\xAC</span></p>\n"},
    {"line ends and tabs",
     [](Recipe& r) {
       const auto td = r.Add(r.Add(0, "tr"), "td");
       // CR, LF and tab come out raw in an attribute too, neither escaped nor turned into blanks.
       r.Set(td, "title", "a\r\nb\tc\rd\n");
       r.Text(td, "one\r\ntwo\tthree\rfour\n");
       // The line break inside b is its own text. The one after b in the expected bytes is layout,
       // since b is the last child of td.
       r.Text(r.Add(td, "b"), "\n");
     },
     "<!DOCTYPE html>\n<tr><td title=\"a\r\nb\tc\rd\n\">one\r\ntwo\tthree\rfour\n"
     "<b>\n</b>\n</td></tr>\n"},
    {"texts merged, empty texts dropped",
     [](Recipe& r) {
       const auto tr = r.Add(0, "tr");
       auto td = r.Add(tr, "td");
       // Empty texts make no node, so a and b become one text "ab" and the first child is that
       // text.
       r.Text(td, "");
       r.Text(td, "a");
       r.Text(td, "");
       r.Text(td, "b");
       td = r.Add(tr, "td");
       // If this left an empty text node, br would no longer be the first child and the breaks
       // around it would change.
       r.Text(td, "");
       r.Add(td, "br");
       r.Add(td, "br");
       r.Text(td, "x");
       r.Add(td, "br");
       // Must come out exactly like a cell to which nothing was added.
       r.Text(r.Add(tr, "td"), "");
     },
     nullptr},
    {"line breaks around blocks, inline and p-named elements",
     [](Recipe& r) {
       const auto div = r.Add(0, "div");
       // libxml2 decides on some breaks by whether the name of the element or of its parent starts
       // with the letter p. That covers p, pre and param alike, so blocks inside them are laid out
       // differently from those in div.
       const auto p = r.Add(div, "p");
       r.Add(p, "span");
       r.Add(p, "div");
       r.Add(p, "table");
       const auto pre = r.Add(div, "pre");
       r.Add(pre, "b");
       r.Add(pre, "ul");
       r.Text(pre, "x");
       r.Add(div, "param");
       r.Add(div, "hr");
       r.Text(div, "tail");
       r.Add(div, "table");
       r.Add(r.Add(div, "span"), "div");
       const auto ul = r.Add(div, "ul");
       r.Add(ul, "li");
       r.Add(ul, "li");
       // A name that html does not know, between two blocks, shows which breaks come from the list
       // and which are kept back by the unknown element.
       r.Add(div, "x-unknown");
       r.Add(div, "ol");
     },
     nullptr},
    {"empty elements drop their children",
     [](Recipe& r) {
       const auto td = r.Add(0, "td");
       // br and col have no content in html. What is added to them is accepted by the tree but
       // must not be written, and the text after them must still appear.
       const auto br = r.Add(td, "br");
       r.Text(br, "lost");
       r.Add(br, "span");
       r.Add(r.Add(td, "col"), "b");
       r.Text(td, "kept");
     },
     nullptr},
    {"content type already there",
     [](Recipe& r) {
       const auto head = r.Add(r.Add(0, "html"), "head");
       r.Add(head, "title");
       auto meta = r.Add(head, "meta");
       // Two declarations, in different spellings and with different character sets. Which one is
       // kept, changed or dropped is settled by comparing with htmlSetMetaEncoding in
       // ThroughLibxml2.
       r.Set(meta, "http-equiv", "content-type");
       r.Set(meta, "content", "text/html; charset=ISO-8859-1");
       meta = r.Add(head, "meta");
       r.Set(meta, "http-equiv", "Content-Type");
       r.Set(meta, "content", "text/html; charset=utf-8");
     },
     nullptr},
    {"content type already in UTF-8",
     [](Recipe& r) {
       // Html names mean the same in capitals, so the head and its meta must be recognised here as
       // in the other cases.
       const auto head = r.Add(r.Add(0, "HTML"), "Head");
       const auto meta = r.Add(head, "META");
       r.Set(meta, "HTTP-EQUIV", "Content-Type");
       r.Set(meta, "CONTENT", "text/html; charset=UTF-8");
     },
     nullptr},
    {"content type named only in capitals",
     [](Recipe& r) {
       const auto meta = r.Add(r.Add(r.Add(0, "html"), "head"), "meta");
       r.Set(meta, "CONTENT", "text/plain");
       r.Set(meta, "http-equiv", "Content-Type");
     },
     nullptr},
    {"head without html, html without head",
     [](Recipe& r) {
       // This head is not inside html, and the html beside it has no head, so neither is the usual
       // place for a content type.
       r.Add(0, "head");
       r.Text(r.Add(r.Add(0, "html"), "body"), "x");
     },
     nullptr},
    {"html without head",
     [](Recipe& r) {
       const auto html = r.Add(0, "html");
       r.Add(html, "body");
       r.Add(html, "body");
     },
     nullptr},
    {"empty head",
     [](Recipe& r) {
       const auto html = r.Add(0, "html");
       // Even an empty head is a place for the content type, so it is not empty in the output of
       // the libraries.
       r.Add(html, "head");
       r.Add(html, "body");
     },
     nullptr},
    {"uri and boolean attributes",
     [](Recipe& r) {
       const auto p = r.Add(0, "p");
       auto a = r.Add(p, "a");
       // A uri value takes other rules than a plain one: leading white space, the blank inside,
       // the quotes and the characters outside ASCII each have to come out as libxml2 escapes
       // them.
       r.Set(a, "href", " \tplan b.html?x=1&y=\"2\"#" + kOthers);
       // The name of an a is escaped as a uri as well; the span below has a name with blanks for
       // which that does not hold.
       r.Set(a, "name", "a b");
       a = r.Add(p, "A");
       r.Set(a, "NAME", "{a b}");
       // A uri of nothing but a blank, the edge of skipping leading white space.
       r.Set(a, "HREF", " ");
       r.Set(r.Add(p, "img"), "src", "chart [1].svg");
       r.Set(r.Add(p, "form"), "action", "/go?a=%20&b=<c>");
       r.Set(r.Add(p, "span"), "name", "not a uri");
       const auto td = r.Add(p, "td");
       // nowrap and selected are boolean attributes in html, value is not. The empty values show
       // where the name alone is written.
       r.Set(td, "nowrap", "nowrap");
       r.Set(td, "Selected", "");
       r.Set(td, "value", "");
     },
     nullptr},
    {"server-side includes and script macros in attributes",
     [](Recipe& r) {
       const auto p = r.Add(0, "p");
       // Server-side includes are passed through unescaped in an attribute, while the markup after
       // the include is escaped as usual.
       r.Set(p, "a", "<!--#echo var=\"x\" --> <b>");
       // The opening and closing marks share their hyphens here, and the next value never closes,
       // so a search for the end must neither overlap wrongly nor run past the value.
       r.Set(p, "b", "<!-->x");
       r.Set(p, "c", "<!-- open");
       // The second macro has an ampersand of its own, and the value after this one has no closing
       // brace: the search for the brace must stop at the end of the text.
       r.Set(p, "d", "&{width}; &{open & }");
       r.Set(p, "e", "&{never closed");
       // The exceptions hold for attributes only; in a text the same characters are escaped.
       r.Text(p, "<!-- not in a text --> &{x}");
     },
     nullptr},
    {"script and style raw, whatever their case",
     [](Recipe& r) {
       const auto head = r.Add(0, "head");
       r.Text(r.Add(head, "Style"), "a > b & c");
       r.Text(r.Add(head, "SCRIPT"), "if (a < b && c) {}");
       const auto script = r.Add(head, "script");
       r.Text(script, "x < 1");
       // The raw rule looks at the direct parent. This text belongs to b, so it is escaped
       // although b lies in a script.
       r.Text(r.Add(script, "b"), "<escaped>");
       r.Text(r.Add(head, "TD"), "<td>");
       r.Add(head, "Br");
       r.Add(head, "LI");
     },
     nullptr},
    {"an attribute set again keeps its place",
     [](Recipe& r) {
       const auto td = r.Add(0, "td");
       r.Set(td, "class", "first");
       r.Set(td, "style", "x");
       // Setting class again changes the value where it stands, before style, even when the value
       // is empty for a while. "Class" differs in case, so it is an attribute of its own.
       r.Set(td, "class", "");
       r.Set(td, "class", "last");
       r.Set(td, "Class", "another");
     },
     nullptr},
    {"several top-level nodes",
     [](Recipe& r) {
       // Texts and elements directly under the document, with no parent element to decide the
       // breaks between them.
       r.Text(0, "before");
       r.Add(0, "p");
       r.Add(0, "div");
       r.Add(0, "table");
       r.Text(0, "after");
     },
     nullptr},
    {"nothing at all", [](Recipe&) {}, ""},
};

std::string Built(const Case& c) {
  Recipe recipe;
  c.build(recipe);
  return ThroughHtmlTree(recipe);
}

TEST(HtmlTree, FixedBytesOfTheSheetsShapes) {
  for (const Case& c : kCases) {
    // Cases without fixed bytes are passed over here; only the comparison with the libraries
    // checks them.
    if (c.expected) {
      EXPECT_EQ(c.expected, Built(c)) << c.name;
    }
  }
}

TEST(HtmlTree, WrittenTwiceTheSame) {
  for (const Case& c : kCases) {
    Recipe recipe;
    c.build(recipe);
    HtmlTree tree;
    Replay(recipe, &tree);
    // Html must leave the tree as it was. If it put the content type into the tree while writing,
    // as htmlSetMetaEncoding does, the second text could differ.
    const std::string once = tree.Html();
    EXPECT_EQ(once, tree.Html()) << c.name;
  }
}

TEST(HtmlTree, TextsGrowInPlaceAfterOtherBytes) {
  // A text continued after other texts and values were stored keeps its bytes.
  HtmlTree tree;
  const auto p = tree.Add(HtmlTree::kDocument, "p");
  tree.Text(p, "ab");
  const auto span = tree.Add(p, "span");
  tree.Text(span, "inside");
  tree.Set(span, "class", "c");
  tree.Text(span, "more");
  // The span stands between, so "cd" starts a new text behind it instead of growing "ab".
  tree.Text(p, "cd");
  // A NUL ends the text as it would for a C string: of the three bytes only e is kept, and the g
  // after it joins on to give "cdeg".
  tree.Text(p, std::string("e\0f", 3));
  tree.Text(p, "g");
  EXPECT_EQ("<!DOCTYPE html>\n<p>ab<span class=\"c\">insidemore</span>cdeg</p>\n", tree.Html());
}

// Numbers as XPath's string() gives them, from libxml2 2.9.14 on Linux.
const struct {
  // The table holds libxml2's results, odd ones included: 9.3 gains a last digit while 46.7 does
  // not. The two forms do not meet evenly either: 2147483647 is written with an exponent, its
  // negative as a plain integer, and 999999999.5 is plain while 1e9 and a half is not.
  double value;
  const char* text;
} kNumbers[] = {
    {0, "0"},
    {-0.0, "0"},
    {1, "1"},
    {-1, "-1"},
    {12.5, "12.5"},
    {46.7, "46.7"},
    {9.3, "9.300000000000001"},
    {-0.07, "-0.07"},
    {0.1 + 0.2, "0.3"},
    {1.0 / 3, "0.333333333333333"},
    {-2.0 / 3, "-0.666666666666667"},
    {1e9, "1000000000"},
    {1e9 + 0.5, "1.0000000005e+09"},
    {999999999.5, "999999999.5"},
    {2147483647, "2.147483647e+09"},
    {2147483648.0, "2.147483648e+09"},
    {-2147483647, "-2147483647"},
    {-2147483648.0, "-2.147483648e+09"},
    {2.1e13, "2.1e+13"},
    {-2.1e13, "-2.1e+13"},
    {1e-5, "0.00001"},
    {0.000123, "0.000123"},
    {1e-6, "1e-06"},
    {-1.5e-7, "-1.5e-07"},
    {1e21, "1e+21"},
    {1e100, "1e+100"},
    {123456.789, "123456.789"},
    {1 + 1.0 / 65536, "1.000015258789062"},
    {5e-324, "4.94065645841247e-324"},
    {std::numeric_limits<double>::max(), "1.79769313486232e+308"},
    {std::nan(""), "NaN"},
    {std::numeric_limits<double>::infinity(), "Infinity"},
    {-std::numeric_limits<double>::infinity(), "-Infinity"},
};

TEST(XPathNumber, FixedTexts) {
  for (const auto& n : kNumbers) EXPECT_EQ(n.text, XPathNumber(n.value)) << n.text;
}

#ifndef _WIN32

// The same tree made with libxml2's own calls, and written as libxslt writes
// an html result (xsltSaveResultToString).
std::string ThroughLibxml2(const Recipe& recipe) {
  htmlDocPtr doc = htmlNewDocNoDtD(BAD_CAST "about:legacy-compat", nullptr);
  // libxml2 lets a document stand as the parent of nodes, so entry 0 can be passed to xmlAddChild
  // like any element.
  std::vector<xmlNodePtr> nodes = {reinterpret_cast<xmlNodePtr>(doc)};
  for (const Recipe::Call& call : recipe.Calls()) {
    const xmlChar* value = BAD_CAST call.value.c_str();
    if (call.kind == Recipe::kAdd) {
      xmlNodePtr element = xmlNewDocNode(doc, nullptr, BAD_CAST call.name, nullptr);
      nodes.push_back(xmlAddChild(nodes[call.node], element));
    } else if (call.kind == Recipe::kSet) {
      // xmlSetProp replaces the value of an attribute that is already there and keeps its place,
      // the rule the case of the attribute set again relies on.
      xmlSetProp(nodes[call.node], BAD_CAST call.name, value);
    } else if (*value) {
      // Merged into a text before it, as libxslt merges.
      xmlAddChild(nodes[call.node], xmlNewDocText(doc, value));
    }
  }
  // libxslt saves nothing of a result that holds only its doctype.
  if (!doc->children->next) {
    // The first child is the doctype, so without a next one nothing was added; the expected result
    // is then empty, with no doctype.
    xmlFreeDoc(doc);
    return "";
  }
  // Changes the tree itself by putting the content type into the head, so it comes after the whole
  // recipe and before the writing.
  htmlSetMetaEncoding(doc, BAD_CAST "UTF-8");
  xmlOutputBufferPtr out = xmlAllocOutputBuffer(nullptr);
  // The last argument turns on the line breaks of the html layout, matching indent="yes" in the
  // stylesheet.
  htmlDocContentDumpFormatOutput(out, doc, "UTF-8", 1);
  xmlOutputBufferFlush(out);
  // The content belongs to the buffer, so it is flushed first, then copied, and only then is the
  // buffer closed.
  std::string bytes(reinterpret_cast<const char*>(xmlOutputBufferGetContent(out)),
                    xmlOutputBufferGetSize(out));
  xmlOutputBufferClose(out);
  xmlFreeDoc(doc);
  return bytes;
}

// `text` as character data of XML; in an attribute (`attribute`) quotes and
// white space too, which the parser would otherwise change.
std::string XmlEscaped(const std::string& text, bool attribute) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      // Keeps the end mark of a CDATA section, which XML forbids in character data, from appearing
      // in a text.
      out += "&gt;";
    } else if (c == '\r') {
      // A parser turns a raw CR LF into LF; as a character reference the CR reaches the tree.
      out += "&#13;";
    } else if (attribute && c == '"') {
      out += "&quot;";
    } else if (attribute && c == '\t') {
      out += "&#9;";
    } else if (attribute && c == '\n') {
      // A raw tab or line end in an attribute would be read as a blank, so they are written as
      // references there. An apostrophe is left alone, which is why the caller keeps such texts
      // out of a select.
      out += "&#10;";
    } else {
      out += c;
    }
  }
  return out;
}

// The tree as a stylesheet's template that builds it: literal result
// elements, xsl:attribute, and xsl:text or xsl:value-of in turn for texts.
std::string Stylesheet(const Recipe& recipe) {
  // Each node's attributes, then its content: markup, or an element added.
  struct Element {
    std::string name, attributes;
    // A number other than 0 is a child element, written when its turn comes, and its string is
    // empty. 0 marks finished markup; it is free for that, since the document is never a child.
    std::vector<std::pair<size_t, std::string>> content;
  };
  std::vector<Element> elements(recipe.Elements() + 1);
  size_t added = 0;
  // Makes the texts alternate: the first goes into xsl:text, the second into xsl:value-of, and so
  // on, so adjoining texts from both instructions have to merge.
  int texts = 0;
  for (const Recipe::Call& call : recipe.Calls()) {
    Element& element = elements[call.node];
    if (call.kind == Recipe::kAdd) {
      // Counts elements in the same order as Recipe::Add, so `added` equals the number the recipe
      // returned for this element.
      elements[++added].name = call.name;
      element.content.push_back({added, ""});
    } else if (call.kind == Recipe::kSet) {
      // Collected apart from the content, because XSLT takes an attribute only before the
      // element's children, while a recipe may set one after adding them. Repeated settings stay
      // in order, and the last one wins.
      element.attributes += std::string("<xsl:attribute name=\"") + call.name + "\"><xsl:text>" +
                            XmlEscaped(call.value, false) + "</xsl:text></xsl:attribute>";
    } else if (++texts % 2 == 0 && call.value.find('\'') == std::string::npos) {
      // The text becomes an XPath literal in single quotes, which has no way to escape an
      // apostrophe; a text with one goes to xsl:text even when it is its turn here.
      element.content.push_back(
          {0, "<xsl:value-of select=\"'" + XmlEscaped(call.value, true) + "'\"/>"});
    } else {
      element.content.push_back({0, "<xsl:text>" + XmlEscaped(call.value, false) + "</xsl:text>"});
    }
  }
  // Calls itself for each child element, which a plain auto lambda could not do by name.
  std::function<std::string(size_t)> markup = [&](size_t n) {
    std::string inner = elements[n].attributes;
    for (const auto& part : elements[n].content) {
      inner += part.first ? markup(part.first) : part.second;
    }
    // The document has no tags of its own; its content goes straight into the template.
    if (n == 0) return inner;
    return "<" + elements[n].name + ">" + inner + "</" + elements[n].name + ">";
  };
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\n"
         "<xsl:output method=\"html\" encoding=\"UTF-8\" indent=\"yes\""
         " doctype-system=\"about:legacy-compat\"/>\n"
         "<xsl:template match=\"/\">" +
         markup(0) + "</xsl:template>\n</xsl:stylesheet>\n";
}

// Holds the path of one stylesheet file, which ThroughLibxslt writes anew for each tree and
// TearDown removes. The random part of the name keeps test runs at the same time from sharing it.
class HtmlTreeAgainstLibxslt : public testing::Test {
 protected:
  void SetUp() override {
    path_ = (std::filesystem::temp_directory_path() /
             ("rallyplan-html-tree-" + std::to_string(std::random_device()()) + ".xsl"))
                .string();
  }
  void TearDown() override { std::filesystem::remove(path_); }

  // What the sheet's own call of libxslt makes of the stylesheet for the tree.
  std::string ThroughLibxslt(const Recipe& recipe) {
    // The unnamed stream is closed at the end of this statement, so the stylesheet is complete on
    // disk before it is applied.
    std::ofstream(path_, std::ios::binary) << Stylesheet(recipe);
    std::string out, err;
    // The template reads nothing from its input, so any well-formed document will do. On failure
    // the error is reported and the comparison after it fails as well.
    EXPECT_TRUE(ApplyStylesheet(path_, "<event/>", "event.xml", {}, false, &out, &err)) << err;
    return out;
  }

  std::string path_;
};

TEST_F(HtmlTreeAgainstLibxslt, TheSheetsShapes) {
  for (const Case& c : kCases) {
    Recipe recipe;
    c.build(recipe);
    const std::string ours = ThroughHtmlTree(recipe);
    // Both libraries are asked: libxslt through a stylesheet, then libxml2's tree directly, so a
    // difference between the two results points to the builder at fault.
    EXPECT_EQ(ThroughLibxslt(recipe), ours) << c.name << "\n" << Stylesheet(recipe);
    EXPECT_EQ(ThroughLibxml2(recipe), ours) << c.name;
  }
}

// A random tree over names, attributes and texts that hit the serializer's rules.
Recipe RandomTree(std::mt19937* random, bool xml_characters_only) {
  static const char* const kNames[] = {
      "html", "head", "body", "meta", "title", "style", "script", "table", "colgroup", "col",
      "thead", "tbody", "tr", "th", "td", "p", "pre", "param", "h1", "ul", "li", "div",
      "span", "strong", "b", "i", "u", "a", "br", "hr", "img", "svg", "line", "rect",
      "text", "template", "TD", "Br", "P", "Style", "HEAD", "Li", "x-y"};
  static const char* const kAttributes[] = {"class", "style", "href", "src", "name", "action",
                                            "nowrap", "checked", "content", "http-equiv",
                                            "HREF", "Content", "title", "x"};
  static const std::vector<std::string> kTexts = {
      "a", " ", "\n", "\r\n", "\t", "&", "<b>", ">", "\"", "'", "\"'", kAccents, kOthers,
      "text/html", "Content-Type", "charset=UTF-8", "<!-- ssi -->", "<!--", "&{x}", "&{",
      "}", "", "/x?a=1&b=2#c", "  lead"};
  static const std::vector<std::string> kBytes = {"\x01", "\x1F", "\x7F", "\xC3", "\xFF"};
  // n must not be 0, as it is the divisor; the lists and `open` always have an entry. The results
  // run from 0 to n - 1.
  auto pick = [&](size_t n) { return static_cast<size_t>((*random)() % n); };
  auto text = [&] {
    std::string t;
    // One to three parts run together, so marks such as an opening include or brace may be closed,
    // cut short or nested by the part that follows.
    for (size_t parts = pick(3) + 1; parts > 0; --parts) {
      t += !xml_characters_only && pick(8) == 0 ? kBytes[pick(kBytes.size())]
                                                 : kTexts[pick(kTexts.size())];
    }
    return t;
  };
  Recipe recipe;
  // Elements are never taken out, so a later call may go back to an early element and continue it
  // after its children. The document counts as a parent too.
  std::vector<size_t> open = {0};
  for (size_t calls = pick(60); calls > 0; --calls) {
    const size_t parent = open[pick(open.size())];
    const size_t what = pick(10);
    // Of ten values, 0 to 4 add an element, 5 to 7 set an attribute and the rest add a text. An
    // attribute picked for the document becomes a text instead.
    if (what < 5) {
      open.push_back(recipe.Add(parent, kNames[pick(sizeof kNames / sizeof kNames[0])]));
    } else if (what < 8 && parent != 0) {
      recipe.Set(parent, kAttributes[pick(sizeof kAttributes / sizeof kAttributes[0])], text());
    } else {
      recipe.Text(parent, text());
    }
  }
  return recipe;
}

TEST_F(HtmlTreeAgainstLibxslt, RandomTrees) {
  // A fixed seed repeats the same sequence in each run, so a tree that fails can be made again.
  std::mt19937 random(20261220);
  for (int i = 0; i < 150; ++i) {
    // Limited to characters XML can hold, since these trees pass through a stylesheet that has to
    // parse.
    const Recipe recipe = RandomTree(&random, true);
    ASSERT_EQ(ThroughLibxslt(recipe), ThroughHtmlTree(recipe)) << Stylesheet(recipe);
  }
}

TEST(HtmlTree, RandomTreesAgainstLibxml2) {
  // Bytes no stylesheet can carry too: control characters, broken UTF-8.
  std::mt19937 random(7);
  for (int i = 0; i < 3000; ++i) {
    // These trees go to libxml2 by calls, not through a parser, so any bytes will do. With no file
    // to write, there can be many more of them than of the stylesheets.
    const Recipe recipe = RandomTree(&random, false);
    ASSERT_EQ(ThroughLibxml2(recipe), ThroughHtmlTree(recipe)) << i;
  }
}

std::string Libxml2Number(double value) {
  xmlChar* text = xmlXPathCastNumberToString(value);
  std::string out(reinterpret_cast<const char*>(text));
  // The text was allocated by libxml2 and must be freed by it, after the copy is made.
  xmlFree(text);
  return out;
}

TEST(XPathNumber, AgainstLibxml2) {
  for (const auto& n : kNumbers) EXPECT_EQ(Libxml2Number(n.value), XPathNumber(n.value)) << n.text;
  // Tenths and thirds as the stylesheet computes them, over the sheet's ranges.
  for (int i = -200000; i <= 200000; ++i) {
    // For i = 100, 137 tenths give 13.7, and the third below is 33.33 and so on. The tenths reach
    // about 27400 on either side of zero.
    const double tenth = std::round(i * 1.37) / 10;
    const double third = i / 3.0;
    ASSERT_EQ(Libxml2Number(tenth), XPathNumber(tenth)) << i;
    ASSERT_EQ(Libxml2Number(third), XPathNumber(third)) << i;
  }
  // A few decimals, as most numbers of a sheet have, at every scale.
  std::mt19937_64 decimals(3);
  for (int i = 0; i < 100000; ++i) {
    // A whole number from -1000000000 to 999999999, which the next line divides by a power of ten
    // with 0 to 7 places: 123456 with i % 8 = 3 gives 123.456.
    const int64_t whole = static_cast<int64_t>(decimals() % 2000000000) - 1000000000;
    const double v = static_cast<double>(whole) / std::pow(10.0, static_cast<double>(i % 8));
    ASSERT_EQ(Libxml2Number(v), XPathNumber(v)) << whole << " " << i % 8;
  }
  // Any double, and numbers near the edges of the two forms.
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> exponent(-12, 14);
  for (int i = 0; i < 200000; ++i) {
    // Spread evenly over the powers of ten from -12 to 14, so both changes between plain and
    // exponent form, near 1e-5 and 1e9, lie well inside. The sign alternates with i.
    const double near = std::pow(10.0, exponent(random)) * (i % 2 ? 1 : -1);
    uint64_t bits = random();
    double any;
    // Takes 64 random bits as a double, so NaN, infinities and the smallest values can come up
    // too; memcpy is the defined way to do this.
    memcpy(&any, &bits, sizeof any);
    ASSERT_EQ(Libxml2Number(near), XPathNumber(near)) << near;
    ASSERT_EQ(Libxml2Number(any), XPathNumber(any)) << any;
  }
  for (double edge : {1e9, 1e-5, 1.0, 10.0, 1e8, 1e-4}) {
    // The edge itself and the nearest double on each side of it: where a limit is off by one step
    // or compared the wrong way round, one of the three differs.
    for (double v : {std::nextafter(edge, 0.0), edge, std::nextafter(edge, 1e300)}) {
      EXPECT_EQ(Libxml2Number(v), XPathNumber(v)) << v;
      EXPECT_EQ(Libxml2Number(-v), XPathNumber(-v)) << v;
    }
  }
}

#endif  // _WIN32

}  // namespace
