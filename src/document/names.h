// Names of the event document's elements and attributes, and its fixed texts.
#ifndef RALLYPLAN_DOCUMENT_NAMES_H_
#define RALLYPLAN_DOCUMENT_NAMES_H_

constexpr char kDefaultFileName[] = "rallyplan.xml";

// Top level of a new document.
constexpr char kXmlVersion[] = "1.0";
// The stylesheet instruction, as held between "<" and ">".
constexpr char kStylesheetInstruction[] =
    "?xml-stylesheet href=\"rallyplan.xsl\" type=\"text/xsl\"?";
constexpr char kRoot[] = "event";

// Under the root.
constexpr char kHeader[] = "header";
constexpr char kChecks[] = "checks";
constexpr char kFuelLocation[] = "fuel-location";
constexpr char kTtLocation[] = "tt-location";

// Under header.
constexpr char kDate[] = "date";
constexpr char kTitle[] = "title";
constexpr char kSeries[] = "series";

// Under checks, and under each check.
constexpr char kCheck[] = "check";
constexpr char kOpen[] = "open";
constexpr char kLocation[] = "location";
constexpr char kNumber[] = "number";
constexpr char kDistance[] = "distance";
constexpr char kAverage[] = "average";
constexpr char kTime[] = "time";
constexpr char kFuel[] = "fuel";
constexpr char kPosition[] = "position";  // attribute of fuel
constexpr char kDescription[] = "description";
constexpr char kGeneral[] = "general";
constexpr char kTt[] = "tt";
constexpr char kWarning[] = "warning";
constexpr char kFinish[] = "finish";
constexpr char kGrade[] = "grade";

// Text of the start check's number; the others read "Check " and their number.
constexpr char kStartLabel[] = "Start";
constexpr char kCheckLabel[] = "Check ";

// Asked at a check and again in the list of fuel dumps.
constexpr char kFuelNumberQuestion[] = "Enter Fuel Dump number      ";

#endif  // RALLYPLAN_DOCUMENT_NAMES_H_
