// Tests of the element field editors on small documents.
#include "editors/field_editors.h"

#include <gtest/gtest.h>

#include "test_support.h"

// Runs the field editors on one-line documents and compares the whole root as compact text, so
// that a stray or misplaced node shows as well as a wrong value. Edit parses into document_, lets
// EditText ask with the scripted answers and returns the root as it stands afterwards. The other
// tests call the lower functions on elements directly and compare pointers or marks too, to tell a
// kept node from a new one. An element given out through `result` belongs to document_.
class FieldEditorsTest : public testing::Test {
 protected:
  // Asks `name` under the root of `xml` with `answers`; returns the root afterwards.
  std::string Edit(const char* xml, const char* name, const std::string& answers,
                   TiXmlElement** result = nullptr) {
    TiXmlElement* root = Parse(&document_, xml);
    ScriptedConsole captured(answers);
    TiXmlElement* element = EditText(TiXmlHandle(root), name, "Q");
    output_ = captured.Text();
    if (result) *result = element;
    return Compact(*root);
  }
  TiXmlDocument document_;
  std::string output_;
};

TEST_F(FieldEditorsTest, MissingElementIsAppendedOrLeavesNoTrace) {
  EXPECT_EQ("<header><title>T</title><date>12 April</date></header>",
            Edit("<header><title>T</title></header>", "date", "12 April\n"));
  // A bare Enter on a missing date must not leave an empty date element behind.
  EXPECT_EQ("<header><title>T</title></header>",
            Edit("<header><title>T</title></header>", "date", "\n"));
}

TEST_F(FieldEditorsTest, StoredTextKeptInPlaceOrErasedWithItsAttributes) {
  TiXmlElement* element = nullptr;
  // Entering the stored text again keeps date before title; removing and appending it would put it
  // last.
  EXPECT_EQ("<h><date>d</date><title>T</title></h>",
            Edit("<h><date>d</date><title>T</title></h>", "date", "d\n", &element));
  EXPECT_NE(nullptr, element);
  EXPECT_EQ("<h><fuel position=\"after\">2</fuel></h>",
            Edit("<h><fuel position=\"after\">1</fuel></h>", "fuel", "2\n"));
  // Two blanks erase the whole element: its position attribute and the x inside it go with the
  // text.
  EXPECT_EQ("<h><t>T</t></h>",
            Edit("<h><fuel position=\"after\">1<x/></fuel><t>T</t></h>", "fuel", "  \n", &element));
  // The first Edit left a non-null pointer here, so null shows what EditText returned for the
  // erased element.
  EXPECT_EQ(nullptr, element);
}

TEST_F(FieldEditorsTest, OnlyALeadingTextIsTheStoredValue) {
  TiXmlDocument document;
  TiXmlElement* root = Parse(&document, "<r><a><!--c-->text</a><b>one<i/>two</b></r>");
  // The comment comes first in a, so the text behind it does not count.
  EXPECT_EQ("", StoredValue(root->FirstChildElement("a")));
  EXPECT_EQ("one", StoredValue(root->FirstChildElement("b")));
  EXPECT_EQ("<h><a>new</a></h>", Edit("<h><a><!--c-->text<x/></a></h>", "a", "new\n"));
}

TEST(FindOrAppendChild, LookupStopsAtTheFirstChildNodeOfThatValue) {
  TiXmlDocument document;
  TiXmlElement* root = Parse(&document, "<h>date<date>real</date></h>");
  // The first child whose value is "date" is the text, not an element, so a new element is
  // appended although a date element stands behind it.
  TiXmlElement* found = FindOrAppendChild(TiXmlHandle(root), "date");
  EXPECT_EQ(nullptr, found->FirstChild());
  EXPECT_EQ(found, root->LastChild());
  EXPECT_EQ("<h>date<date>real</date><date /></h>", Compact(*root));
}

TEST(ReplaceText, KeepsPlaceAndAttributes) {
  TiXmlDocument document;
  TiXmlElement* root = Parse(&document, "<c><number a=\"1\">Check 2<b/></number><x/></c>");
  TiXmlHandle place(nullptr);
  TiXmlElement* number = FindOrAppendChild(TiXmlHandle(root), "number", &place);
  EXPECT_EQ(number, place.ToElement());
  ReplaceText(TiXmlHandle(root), "number", "Check 3");
  EXPECT_EQ(number, root->FirstChild());
  EXPECT_EQ("<c><number a=\"1\">Check 3</number><x /></c>", Compact(*root));
}

// Only a lone plain text with equal characters is kept. A CDATA section holding v, or v followed
// by a comment, is replaced although its value matches.
TEST(SetText, TheSameTextLeavesItsNodeAnythingElseIsReplaced) {
  struct Case {
    const char* xml;
    const char* text;
    const char* expected;
    bool same_node;
  };
  const Case kCases[] = {
      {"<a>v</a>", "v", "<a>v</a>", true},
      {"<a k=\"1\">v</a>", "v", "<a k=\"1\">v</a>", true},
      {"<a>w</a>", "v", "<a>v</a>", false},
      {"<a />", "v", "<a>v</a>", false},
      {"<a><![CDATA[v]]></a>", "v", "<a>v</a>", false},
      {"<a>v<!--c--></a>", "v", "<a>v</a>", false},
      {"<a>v<b /></a>", "v", "<a>v</a>", false},
      {"<a><!--v--></a>", "v", "<a>v</a>", false},
  };
  for (const Case& c : kCases) {
    TiXmlDocument document;
    TiXmlElement* a = Parse(&document, c.xml);
    // A mark on the node, since a new one may come at the same address.
    int mark = 0;
    // An empty element has no child to mark, and the text made for it carries no user data, so the
    // comparison below gives false.
    if (a->FirstChild()) a->FirstChild()->SetUserData(&mark);
    SetText(a, c.text);
    EXPECT_EQ(c.expected, Compact(*a)) << c.xml;
    EXPECT_EQ(c.same_node, a->FirstChild()->GetUserData() == &mark) << c.xml;
  }
}

TEST(NextOrAppendSibling, StepsOverOtherNodesOrAppendsBehindEveryChild) {
  TiXmlDocument document;
  TiXmlElement* root =
      Parse(&document, "<checks><check>1</check><!--c--><x/><check>2</check><y/></checks>");
  TiXmlHandle checks(root);
  TiXmlElement* first = root->FirstChildElement("check");
  TiXmlElement* second = NextOrAppendSibling(checks, first, "check");
  EXPECT_EQ("2", StoredValue(second));
  TiXmlElement* third = NextOrAppendSibling(checks, second, "check");
  EXPECT_EQ(third, root->LastChild()) << "behind <y/>, not right behind the current one";
  EXPECT_EQ(nullptr, third->FirstChild());
}
