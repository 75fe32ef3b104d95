// The command lines of the programs, read as GNU programs read theirs.
#include "options/option_parser.h"

#include <cstdlib>
#include <cstring>

namespace {

// Compares the whole name, dashes included, so an abbreviation finds nothing. Entries with a null
// long_name are skipped first, since comparing a std::string with a null pointer is undefined.
const OptionSpec* LongOption(const OptionSyntax& syntax, const std::string& name) {
  for (size_t i = 0; i < syntax.size; ++i) {
    const OptionSpec& spec = syntax.table[i];
    if (spec.long_name && name == spec.long_name) return &spec;
  }
  return nullptr;
}

// A short_name of 0 marks an entry without a letter, so it is passed over before the comparison.
const OptionSpec* ShortOption(const OptionSyntax& syntax, char letter) {
  for (size_t i = 0; i < syntax.size; ++i) {
    const OptionSpec& spec = syntax.table[i];
    if (spec.short_name != 0 && spec.short_name == letter) return &spec;
  }
  return nullptr;
}

// Always returns false, so that a reader can record the fault and stop in one return statement.
// Options and operands already in *parsed stay there for the caller to act on.
bool Fault(OptionFault::Kind kind, const char* argument, const std::string& name,
           const OptionSpec* spec, ParsedCommandLine* parsed) {
  parsed->fault.kind = kind;
  parsed->fault.argument = argument;
  parsed->fault.name = name;
  parsed->fault.spec = spec;
  return false;
}

// Reads the long option argv[*i] ("--name" or "--name=value"), and its value
// from the next argument when it takes one and has no "=".
bool ReadLongOption(int argc, char** argv, int* i, const OptionSyntax& syntax,
                    ParsedCommandLine* parsed) {
  const char* arg = argv[*i];
  // The name ends at the first "=", so the value may hold more of them: "--output=a=b" gives the
  // name "--output" and the value "a=b".
  const char* equals = strchr(arg, '=');
  const std::string name = equals ? std::string(arg, equals - arg) : std::string(arg);
  const OptionSpec* spec = LongOption(syntax, name);
  if (!spec) return Fault(OptionFault::kUnknownOption, arg, name, nullptr, parsed);
  if (!spec->takes_value && equals) {
    return Fault(OptionFault::kValueNotTaken, arg, name, spec, parsed);
  }
  GivenOption given{spec, name, ""};
  // Tests for the "=" and not for a non-empty value: "--output=" gives an empty value and leaves
  // the next argument alone.
  if (equals) {
    given.value = equals + 1;
  } else if (spec->takes_value) {
    if (*i + 1 == argc) return Fault(OptionFault::kMissingValue, arg, name, spec, parsed);
    // Moves the index of the loop in ParseOptions too, so that the value is not read again as an
    // option or operand.
    given.value = argv[++*i];
  }
  parsed->options.push_back(given);
  return true;
}

// Reads the short options of argv[*i] ("-h", "-hV", "-oFILE", "-o FILE"): the
// letters up to one that takes a value, which is the rest of the argument or
// else the next one.
bool ReadShortOptions(int argc, char** argv, int* i, const OptionSyntax& syntax,
                      ParsedCommandLine* parsed) {
  const char* arg = argv[*i];
  for (const char* letter = arg + 1; *letter; ++letter) {
    const std::string name = std::string("-") + *letter;
    const OptionSpec* spec = ShortOption(syntax, *letter);
    if (!spec) return Fault(OptionFault::kUnknownOption, arg, name, nullptr, parsed);
    GivenOption given{spec, name, ""};
    if (spec->takes_value) {
      // The rest is taken as it stands, an "=" included: "-ofile" gives "file", "-o=file" gives
      // "=file".
      if (letter[1] != '\0') {
        given.value = letter + 1;
      } else if (*i + 1 < argc) {
        given.value = argv[++*i];
      } else {
        return Fault(OptionFault::kMissingValue, arg, name, spec, parsed);
      }
      parsed->options.push_back(given);
      return true;
    }
    // Kept before the next letter is looked up, so in "-hx" with an unknown "x" the "-h" still
    // comes before the fault.
    parsed->options.push_back(given);
  }
  return true;
}

}  // namespace

bool ParseOptions(int argc, char** argv, const OptionSyntax& syntax, ParsedCommandLine* parsed) {
  *parsed = ParsedCommandLine();
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (strcmp(arg, "--") == 0) {
      for (++i; i < argc; ++i) parsed->operands.push_back(argv[i]);
      return true;
    }
    // An empty argument has no dash at its start and is an operand too.
    if (arg[0] != '-' || (arg[1] == '\0' && syntax.lone_dash_is_operand)) {
      parsed->operands.push_back(arg);
      continue;
    }
    // Must come before the short options are read: with no letter after the dash, ReadShortOptions
    // would return true and the "-" would be dropped unreported.
    if (arg[1] == '\0') return Fault(OptionFault::kUnknownOption, arg, arg, nullptr, parsed);
    const bool read = arg[1] == '-' ? ReadLongOption(argc, argv, &i, syntax, parsed)
                                    : ReadShortOptions(argc, argv, &i, syntax, parsed);
    if (!read) return false;
  }
  return true;
}

std::string OptionFaultText(const OptionFault& fault) {
  switch (fault.kind) {
    case OptionFault::kNone:
      break;
    case OptionFault::kUnknownOption:
    case OptionFault::kValueNotTaken:
      return "unknown option '" + fault.argument + "'";
    case OptionFault::kMissingValue:
      return fault.name + " needs " +
             (fault.spec && fault.spec->value_name ? fault.spec->value_name : "a value");
  }
  return "";
}

std::string UsageErrorText(const std::string& program, const std::string& why) {
  // One line and a pointer to the help, as GNU programs answer a wrong option.
  return program + ": " + why + "\nTry '" + program + " --help'.\n";
}

bool TakeBoundedNumber(const GivenOption& given, int low, int high, int* value, std::string* err) {
  const char* const text = given.value.c_str();
  // At most nine characters, leading zeros counted: 999999999 fits a 32-bit long, so neither
  // strtol nor the cast to int can overflow.
  bool plain = *text != '\0' && strlen(text) <= 9;
  for (const char* p = text; plain && *p; ++p) plain = *p >= '0' && *p <= '9';
  const long number = plain ? strtol(text, nullptr, 10) : 0;
  // `plain` is tested again because refused text leaves `number` at 0, which may lie within the
  // range. *value is set only on success.
  if (!plain || number < low || number > high) {
    *err = given.name + " takes a whole number from " + std::to_string(low) + " to " +
           std::to_string(high) + ", not '" + given.value + "'";
    return false;
  }
  *value = static_cast<int>(number);
  return true;
}
