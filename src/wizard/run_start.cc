// What a run does before its first question.
#include "wizard/run_start.h"

#include "console/prompt.h"
#include "document/event_file.h"
#include "document/recovery_file.h"
#include "sheet/route_sheet.h"

namespace {

constexpr char kLoadFailed[] = "Could not load test file '";
constexpr char kLoadError[] = "'. Error='";
constexpr char kCreating[] = "'. Creating.";
constexpr char kKeptEarlier[] = " An earlier run could not save '";
constexpr char kKeptEarlierIn[] = "'; its answers are kept in '";
constexpr char kNotLoaded[] = "', which this run does not load. To use them, ";
constexpr char kPutInPlace[] = "put that file in the place of '";
constexpr char kOrEdit[] = "', or edit it with rallyplan '";

// Says, on standard error, why the run does not edit the document at all.
void RefuseToEdit(const std::string& name, const std::string& why) {
  PrintError("Could not edit '" + name + "': " + why + "; nothing was asked or written.");
}

// Says which answers of earlier runs whose save failed are kept in recovery files.
void MentionRecoveryFiles(const std::string& name) {
  for (const std::string& kept : FindRecoveryFiles(name)) {
    PrintLine(
        {kKeptEarlier, name, kKeptEarlierIn, kept, kNotLoaded, HowToUseRecoveryFile(name, kept)});
  }
}

// Begins a new document after saying why the file could not be loaded, keeping
// its bytes under a new name. Returns false when they could not be kept.
bool BeginInstead(TiXmlDocument* document, const LoadError& error) {
  const std::string& name = document->ValueStr();
  PrintLine(kLoadFailed + name);
  PrintLine(kLoadError + LoadErrorText(error));
  PrintLine(kCreating);
  const std::string place = FaultPlaceLine(error);
  if (!place.empty()) PrintLine(place);
  std::string kept, err;
  if (!KeepUnreadableFile(name, &kept, &err)) {
    PrintError("Could not keep a copy of '" + name + "': " + err + "; it was left as it was.");
    return false;
  }
  if (!kept.empty()) PrintLine(" The file that could not be read is kept as '" + kept + "'.");
  BeginNewDocument(document);
  return true;
}

}  // namespace

std::string HowToUseRecoveryFile(const std::string& document, const std::string& kept) {
  return kPutInPlace + document + kOrEdit + kept + "'.";
}

bool BeginEditing(const std::string& document, DocumentLock* lock) {
  std::string err;
  bool held_elsewhere = false;
  if (CheckCanSave(document, &err) && LockDocument(document, lock, &held_elsewhere, &err)) {
    // The sheet's too, which a run killed while writing it left.
    RemoveLeftoverTemporaries(document);
    RemoveLeftoverTemporaries(SheetNameFor(document));
    return true;
  }
  RefuseToEdit(document, held_elsewhere ? "it is being edited by another run" : err);
  return false;
}

bool LoadOrBegin(TiXmlDocument* document, bool* byte_order_mark, const std::string* read_before) {
  if (read_before && !read_before->empty()) {
    // Another run may have saved the file between that load and our lock.
    std::string now;
    if (ReadWholeFile(document->ValueStr(), &now) && now == *read_before) {
      MentionRecoveryFiles(document->ValueStr());
      return true;
    }
    document->Clear();
  }
  LoadError error;
  if (!LoadEventDocument(document, byte_order_mark, &error)) {
    // Refused before anything is read, and nothing kept aside: no copy of a file
    // that large is worth the room, and a file that is there but cannot be read
    // (another program holds it, the user may not read it) is the event still,
    // which a new document saved in its place would wipe out.
    if (error.kind == LoadError::kTooLarge || error.kind == LoadError::kCannotRead) {
      RefuseToEdit(document->ValueStr(), LoadErrorText(error));
      return false;
    }
    if (!BeginInstead(document, error)) return false;
    *byte_order_mark = false;
  }
  MentionRecoveryFiles(document->ValueStr());
  return true;
}
