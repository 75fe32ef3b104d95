// Re-planning an event: a run that begins at a later check, at a check put in
// there or after one taken out, with everything before it kept as stored.
#ifndef RALLYPLAN_WIZARD_REPLAN_H_
#define RALLYPLAN_WIZARD_REPLAN_H_

#include <tinyxml.h>

#include <string>

#include "wizard/check_loop.h"

// Where a run begins, as its command line asks.
struct Replan {
  enum Kind { kFromStart, kCheck, kInsert, kDelete };
  Kind kind = kFromStart;
  int number = 0;  // check N, counted from 1 after the start
};

// Returns the option of `kind` as typed: "--check", "--insert" or "--delete".
const char* ReplanOption(Replan::Kind kind);

// Checks that a run over the document's `checks` can begin as `replan` asks: N
// is one of its checks (for --insert, also one past the last), the start check
// holds a start time and every check before N a distance, since without them
// the walk would end before check N. Returns false with why in *err, a line
// that begins with the option and N and names the document `name`.
bool CheckReplan(TiXmlHandle checks, const Replan& replan, const std::string& name,
                 std::string* err);

// Loads `document` from its file as a run does, and checks it with CheckReplan,
// before anything is asked, written or locked; nothing is loaded for a run from
// the start. Returns true with the file's bytes as read in *file_bytes (empty for
// a run from the start) and whether it began with a byte-order mark in
// *byte_order_mark; false with why in *err.
bool CheckReplanOfFile(TiXmlDocument* document, const Replan& replan, bool* byte_order_mark,
                       std::string* file_bytes, std::string* err);

// Makes the edit of a checked `replan`: a new, empty check put in as check N, or
// check N taken out with everything in it, its distance added to the next
// check's so that the route keeps its length. Returns the line that
// RunReplannedLoop shows when check N is reached (empty for a run from the start).
std::string BeginReplan(TiXmlHandle checks, const Replan& replan);

// Runs the walk through the checks from *state, as the start check left it.
// With a replan, the checks before N are walked quietly (the header and the
// start are the caller's to walk so), `line` is shown, and the ordinary dialogue
// goes on from check N's banner; a new check's distance, once answered, is taken
// off the leg after it. Without one, the check loop.
void RunReplannedLoop(TiXmlHandle checks, const Replan& replan, const std::string& line,
                      CheckLoopState* state);

#endif  // RALLYPLAN_WIZARD_REPLAN_H_
